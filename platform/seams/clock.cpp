/*
 * Serves time and random numbers from replaceable sources, falling back to the system clock and
 * Qt's global generator. One mutex guards the state of both classes, but each has its own reset,
 * which leaves the other's sources in place.
 */
#include "platform/seams/clock.h"

#include <QMutex>
#include <QRandomGenerator>

namespace qb {
namespace {

QMutex& clockLock() {
    static QMutex m;
    return m;
}
std::function<QDateTime()>& clockSource() {
    static std::function<QDateTime()> f;
    return f;
}
std::function<int(int)>& randomSource() {
    static std::function<int(int)> f;
    return f;
}
QRandomGenerator*& repeatable() {
    static QRandomGenerator* g = nullptr;
    return g;
}

} // namespace

QDateTime Clock::now() {
    std::function<QDateTime()> f;
    {
        // The source is copied under the lock and called after it is released, so it may itself
        // use Clock or Random.
        QMutexLocker l(&clockLock());
        f = clockSource();
    }
    return f ? f() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& when) {
    setSource([when] { return when; });
}

void Clock::setSource(std::function<QDateTime()> source) {
    QMutexLocker l(&clockLock());
    clockSource() = std::move(source);
}

void Clock::reset() { setSource({}); }

int Random::bounded(int bound) {
    // Also keeps the modulo below from dividing by zero.
    if (bound <= 0) return 0;
    QMutexLocker l(&clockLock());
    if (randomSource()) {
        // This source runs with the lock held, and the mutex is not recursive, so it must not call
        // Clock or Random. The remainder keeps the sign of the dividend: for bound 10, 13 gives 3,
        // and -1 gives -1, which becomes 9.
        int v = randomSource()(bound) % bound;
        return v < 0 ? v + bound : v;
    }
    // A source set by setSource takes precedence over a fixed start.
    if (repeatable()) return int(repeatable()->bounded(bound));
    return int(QRandomGenerator::global()->bounded(bound));
}

void Random::setSource(std::function<int(int)> source) {
    QMutexLocker l(&clockLock());
    randomSource() = std::move(source);
}

void Random::setFixedStart(quint32 start) {
    QMutexLocker l(&clockLock());
    delete repeatable();
    repeatable() = new QRandomGenerator(start);
}

void Random::reset() {
    QMutexLocker l(&clockLock());
    randomSource() = {};
    delete repeatable();
    repeatable() = nullptr;
}

} // namespace qb
