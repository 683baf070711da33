#pragma once
// The customer-table workload of the benchmark reference note: the QBM
// table's 24 fields, the values of record n, the MINSTD sequences, the twelve
// tags of its production index, and small timing helpers. Header-only, for
// the benchmark programs.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qbm {

using Clock = std::chrono::steady_clock;

struct Field {
    const char* name;
    char type;
    int len;
};

inline constexpr Field kFields[24] = {
    {"QBM01", 'C', 10}, {"QBM02", 'C', 10}, {"QBM03", 'C', 20}, {"QBM04", 'C', 8},  {"QBM05", 'C', 10},
    {"QBM06", 'C', 10}, {"QBM07", 'C', 8},  {"QBM21", 'C', 7},  {"QBM22", 'C', 40}, {"QBM23", 'C', 50},
    {"QBM24", 'C', 14}, {"QBM25", 'C', 14}, {"QBM26", 'C', 14}, {"QBM41", 'N', 12}, {"QBM42", 'N', 12},
    {"ZNM18", 'C', 34}, {"ZNM39", 'C', 1},  {"ZNM49", 'C', 1},  {"ZNM55", 'C', 60}, {"ZNM80", 'C', 1},
    {"ZNM81", 'C', 7},  {"ZNM82", 'C', 40}, {"ZNM83", 'C', 50}, {"ZNM99", 'C', 4}};

// The twelve tags of QBM.NSX, in creation order: field index, descending.
struct Tag {
    const char* name;
    int field;
    bool descending;
};
inline constexpr Tag kTags[12] = {{"QBM01", 0, false}, {"QBM02", 1, false},  {"QBM03", 2, false},
                                  {"QBM04", 3, false}, {"QBM05", 4, false},  {"QBM21", 7, false},
                                  {"QBM22", 8, false}, {"QBM24", 10, false}, {"QBM25", 11, false},
                                  {"QBM41", 13, true}, {"QBM42", 14, true},  {"ZNM55", 18, false}};

inline std::vector<std::string>& words() {
    static std::vector<std::string> w;
    return w;
}

[[noreturn]] inline void die(const char* what, const QString& why = QString()) {
    std::fprintf(stderr, "benchmark: %s %s\n", what, qPrintable(why));
    std::exit(1);
}

inline void loadWords(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) die("cannot read the word list", f.fileName());
    words().clear();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) words().push_back(line.toStdString());
    if (words().size() != 24) die("the word list needs 24 lines");
}

inline const std::string& W(std::int64_t i) {
    return words()[size_t(i % 24)];
}
inline std::string D(std::int64_t x) {
    return std::to_string(x);
}
inline std::string Z(int k, std::int64_t x) {
    std::string s = std::to_string(x);
    return s.size() >= size_t(k) ? s : std::string(size_t(k) - s.size(), '0') + s;
}
inline std::string Left2(const std::string& s) {
    return s.substr(0, 2);
}

struct Rec {
    std::string v[24];
    std::int64_t qbm41 = 0, qbm42 = 0;
};

inline Rec makeRecord(std::int64_t n) {
    Rec r;
    const std::int64_t c = n / 24;
    const std::string p = Z(8, (7919 * n + 1234) % 100000000);
    const std::int64_t q = (104729 * n + 5678) % 10000000;
    const std::string P = "010-" + p.substr(0, 4) + "-" + p.substr(4, 4);
    const std::string Q = "02-" + Z(3, q / 10000) + "-" + Z(4, q % 10000);
    std::string s = W(7 * n) + " " + W(11 * n + 3 + c);
    if (s.size() > 15) s = W(7 * n);
    std::string q01 = D(n);
    q01 = std::string(10 - q01.size(), ' ') + q01;
    auto digits = [](const std::string& x) {
        std::string o;
        for (char ch : x)
            if (ch != '-') o += ch;
        return o;
    };
    r.qbm41 = 100 * ((104729 * n) % 1000000);
    r.qbm42 = ((7919 * n) % 200001) - 100000;
    const std::string v[24] = {q01,
                               "G" + Z(4, (37 * n) % 1000),
                               s + " " + D(c % 9973),
                               Z(4, 2000 + n % 25) + Z(2, 1 + (7 * n) % 12) + Z(2, 1 + (13 * n) % 28),
                               "S" + Z(3, (31 * n) % 200),
                               "AREA" + Z(2, n % 17),
                               Z(4, 2020 + n % 6) + Z(2, 1 + (5 * n) % 12) + Z(2, 1 + (11 * n) % 28),
                               Z(3, (7919 * n) % 1000) + "-" + Z(3, (104729 * n) % 1000),
                               W(5 * n) + " " + W(13 * n + 7) + " " + D(1 + n % 999) + "-" +
                                   D(1 + (3 * n) % 50),
                               "cust" + D(n) + "@mail" + D(n % 50) + ".example.kr",
                               P,
                               Q,
                               "031-" + Z(3, n % 1000) + "-" + Z(4, (7 * n) % 10000),
                               D(r.qbm41),
                               D(r.qbm42),
                               "NOTE " + D(n % 1000),
                               n % 5 == 0 ? "Y" : "N",
                               n % 3 == 0 ? "A" : (n % 3 == 1 ? "B" : "C"),
                               digits(P) + digits(Q),
                               D(n % 2),
                               "K" + Z(6, n % 1000000),
                               "Building " + D(n % 500) + " Floor " + D(1 + n % 20),
                               n % 10 == 0 ? "remark " + D(n) : std::string(),
                               Z(4, (3 * n) % 10000)};
    for (int i = 0; i < 24; ++i)
        r.v[i] = v[i];
    return r;
}

struct Minstd {
    std::uint64_t x;
    std::uint64_t next() { return x = (48271 * x) % 2147483647; }
};

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace qbm
