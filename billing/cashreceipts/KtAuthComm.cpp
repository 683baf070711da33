/*
 * Keeps the run's library pointer and answers with a built-in fallback, whose merchant check
 * writes a failure reply, while none is installed.
 */
#include "billing/cashreceipts/KtAuthComm.h"

#include "platform/text/cp949.h"

#include <cstring>

namespace qb::billing {

namespace {

KtAuthCommMissing& missing() {
    static KtAuthCommMissing lib;
    return lib;
}

KtAuthComm* installed = nullptr;

} // namespace

std::int32_t KtAuthCommMissing::CaAuthOpenRequestA(char* reply) {
    std::memset(reply, 0, kAuthReplySize);
    std::memcpy(reply + 20, "-1", 2);
    // In code page 949 the text takes 14 + 1 + 4 = 19 bytes, within the 20 left after offset 24.
    const QByteArray text = cp949::leftBytes(cp949::encode(u"ktauthcomm.dll 없음"), 20);
    std::memcpy(reply + 24, text.constData(), size_t(text.size()));
    return -1;
}

KtAuthComm& ktAuthComm() {
    return installed ? *installed : missing();
}

void setKtAuthComm(KtAuthComm* library) {
    installed = library;
}

} // namespace qb::billing
