// Fuzz target for what the web text-message gateways read of their services'
// replies: the bytes as a reply (the links get it as UTF-8 text), read as
// every kind of answer. Whatever the bytes, nothing crashes, and what is taken
// is what the links may count on: codes and prices that are the reply's
// number, balances and prices in range, and a batch's counts that say what
// went (between 0 and the batch, summing to it) or nothing at all.

#include "outreach/messages/SmsReplies.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace qb::outreach;

namespace {

void checkSmsBatch(const QString& reply, int size) {
    const TMunjaneBatch b = MunjaneBatch(reply, size);
    switch (b.Result) {
    case TMunjaneBatch::State::Taken:
        if (b.Code <= 0 || b.Sent < 0 || b.Failed < 0 || b.Sent + b.Failed != size) std::abort();
        break;
    case TMunjaneBatch::State::Refused:
        if (b.Code > 0 || b.Sent != 0 || b.Failed != 0) std::abort();
        break;
    case TMunjaneBatch::State::Unknown:
        if (b.Code <= 0 || b.Sent != 0 || b.Failed != 0) std::abort();
        break;
    }
    // A reply written from counts that add up reads back as those counts.
    const int sent = int(uint32_t(reply.size()) % uint32_t(size + 1));
    const TMunjaneBatch back =
        MunjaneBatch(QStringLiteral("1|%1|%2").arg(sent).arg(size - sent), size);
    if (back.Result != TMunjaneBatch::State::Taken || back.Sent != sent) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString shown = SmsReplyShown(reply);
    if (shown.size() > 81 || shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1Char('\r'))) std::abort();

    if (const std::optional<qint64> n = SmsWholeNumber(reply, -1000, 1000)) {
        bool ok = false;
        if (*n < -1000 || *n > 1000 || reply.trimmed().toLongLong(&ok) != *n || !ok) std::abort();
    }
    if (const std::optional<int> code = MSoftNumber(reply)) {
        bool ok = false;
        if (reply.trimmed().toLongLong(&ok) != *code || !ok) std::abort();
    }
    if (const std::optional<TMSoftPrices> p = MSoftPrices(reply)) {
        if (p->Sms < 0 || p->Mms < 0 || (p->Lms && *p->Lms < 0)) std::abort();
    }

    const TMunjaneReply r = MunjaneReply(reply);
    if (r.Read && !reply.contains(QLatin1Char('|'))) std::abort();

    const TMunjaneBalance b = MunjaneBalance(reply);
    if (b.Read) {
        for (const double price : {b.Sms, b.Lms, b.Mms})
            if (!std::isfinite(price) || price < 0 || price > 1000000) std::abort();
        if (!std::isfinite(b.Balance) || b.Balance < INT_MIN || b.Balance > INT_MAX || b.Free < 0 ||
            b.Free > INT_MAX)
            std::abort();
        // What the balance pays for stays a count a label can show.
        if (b.Sms >= 0.01 && b.Balance > 0 && std::floor(b.Balance / b.Sms) > 1e12) std::abort();
    }

    for (const int batch : {1, 3, 500})
        checkSmsBatch(reply, batch);

    const QString name = MunjaneUploadName(reply);
    if (!name.isEmpty() && (name != name.trimmed() || !r.Read || r.Code != 1)) std::abort();
    return 0;
}
