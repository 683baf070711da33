#pragma once
// The program's clock and random numbers. Keys, stamps and selection marks are
// made from these, so tests fix them here instead of racing the real clock.

#include <QDateTime>
#include <functional>

namespace qb {

class Clock {
public:
    // Local time, with milliseconds.
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Tests: a fixed instant, or a function asked on every call.
    static void setFixed(const QDateTime& when);
    static void setSource(std::function<QDateTime()> source);
    static void reset();
};

class Random {
public:
    // A uniformly drawn integer in [0, bound); 0 for bound <= 0.
    static int bounded(int bound);

    // Tests: a source returning the number for a bound (its result is taken
    // modulo the bound), or a fixed start for the real generator (the same
    // numbers on every run).
    static void setSource(std::function<int(int)> source);
    static void setFixedStart(quint32 start);
    static void reset();
};

} // namespace qb
