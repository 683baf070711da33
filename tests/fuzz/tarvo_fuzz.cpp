// Fuzz target for what the waybill control reads from outside: the courier
// service's answers (authorisation, number block, order save), stored waybill
// numbers, fares, tracking lists, the job's header lines and its records.
// Whatever the bytes, nothing crashes, a taken block yields a next number
// with its check digit, and a tracking list holds only quoted numbers.

#include "courier/service/TarvoEdi.h"
#include "courier/service/WaybillFiles.h"
#include "platform/text/cp949.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace qb::courier;

namespace {

void checkNext(const QString& current, const QString& end) {
    const std::optional<QString> next = nextWaybillNumber(current, end);
    if (!next || next->isEmpty()) return;
    if (!isWaybillNumber(*next)) std::abort();
    const qint64 base = next->left(10).toLongLong();
    if (next->right(1).toInt() != waybillCheckDigit(base)) std::abort();
    if (base != current.left(10).toLongLong() + 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes); // the service answers in UTF-8

    (void)readAuthAnswer(text);
    const SaveAnswer save = readSaveAnswer(text);
    if (save.kind == SaveAnswer::Refused && save.refusal.contains(QChar(kWaybillSeparator))) std::abort();
    if (const std::optional<SlipBlock> block = readBlockAnswer(text)) {
        if (!isWaybillNumber(block->first)) std::abort();
        checkNext(block->first, block->end);
    }
    const qsizetype half = text.size() / 2;
    checkNext(text.left(half), text.mid(half));

    if (const std::optional<qint64> fare = wholeFare(text)) (void)fareDisplayCode(text);
    const QString list = traceQueryList(text);
    if (!list.isEmpty()) {
        const QStringList quoted = list.split(QLatin1Char(','));
        if (quoted.size() > 1001) std::abort();
        for (const QString& q : quoted) {
            const QString n = q.mid(1, q.size() - 2);
            if (!q.startsWith(QLatin1Char('\'')) || !q.endsWith(QLatin1Char('\'')) ||
                (n.size() != 10 && n.size() != 11))
                std::abort();
            for (QChar c : n)
                if (!c.isDigit()) std::abort();
        }
    }

    // The job as the bridge reads it: its header numbers, then each record.
    const WaybillJobFile::Lines job = WaybillJobFile::parse(bytes);
    if (const std::optional<WaybillJobHeader> h = WaybillJobHeader::read(job.header))
        if (!std::isfinite(h->pTop) || !std::isfinite(h->pLeft)) std::abort();
    for (const QString& line : job.header)
        (void)leadingNumber(line);
    for (const QString& line : job.parcels) {
        const std::optional<WaybillRecord> r = WaybillRecord::split(line.mid(kWaybillKeyWidth));
        if (!r) continue;
        if (orderSaveArguments(*r, line.left(8), line.left(4), QDate(2026, 12, 12)).size() != 31)
            std::abort();
        (void)shipmentCheck(*r, line.left(8));
    }
    return 0;
}
