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

#include <QFile>
#include <QStringList>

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

// Reads the files through once (not timed), so that an operation finds them
// in the page cache on both sides: where the system pages out file pages
// left idle for a while (this machine's DAMON does after a minute), a large
// table read minutes after the operation before would otherwise be read
// from the disk in part, by one side more than the other.
inline void readThrough(const QStringList& paths) {
    std::vector<char> buffer(std::size_t(1) << 20);
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        while (f.read(buffer.data(), qint64(buffer.size())) > 0) {
        }
    }
}

} // namespace bench_figures
