#pragma once
// What a benchmark hands to scripts/bench-figures, which runs every benchmark
// and prints their figures as one table. With QB_BENCH_FIGURES set in the
// environment, a benchmark prints, beside its own lines, one line per
// operation:
//
//   @figure PROGRAM SIZE OP WHAT OURS BESIDE BESIDE-NAME REFERENCE RAW
//
// separated by tabs: OURS, BESIDE (what ours is compared with, SQLite as a
// rule) and RAW (a pass over the bytes in memory) are the times in ms of each
// round, separated by commas; REFERENCE is the ratio to SQLite an independent
// engine of the same file family reaches. "-" where there is none.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_figures {

inline bool wanted() {
    static const bool w = std::getenv("QB_BENCH_FIGURES") != nullptr;
    return w;
}

inline std::string list(const std::vector<double>& ms) {
    if (ms.empty()) return "-";
    std::string out;
    char one[32];
    for (const double v : ms) {
        std::snprintf(one, sizeof one, "%s%.4f", out.empty() ? "" : ",", v);
        out += one;
    }
    return out;
}

inline void print(const char* program, long long size, const char* op, const char* what,
                  const std::vector<double>& ours, const std::vector<double>& beside,
                  const char* besideName = "SQLite", double reference = -1,
                  const std::vector<double>& raw = {}) {
    if (!wanted()) return;
    char ref[32] = "-";
    if (reference >= 0) std::snprintf(ref, sizeof ref, "%.2f", reference);
    std::printf("@figure\t%s\t%lld\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", program, size, op, what,
                list(ours).c_str(), list(beside).c_str(), besideName, ref, list(raw).c_str());
    std::fflush(stdout);
}

} // namespace bench_figures
