#include "callerid/KtCallerService.h"

#include <QHash>

namespace qb::callerid {

namespace {

// Stands in while no client of the service is registered: no login ever
// succeeds and there is nothing to list.
class KtCallerServiceMissing final : public TKtCallerService {
  public:
    // With the login refused here and the lists below empty, a caller needs no separate branch for
    // an absent service.
    int Login(int, const QString&, const QString&, const QString&) override { return kKtNotAvailable; }
    void Logout() override {}
    void ShowSettingsDialog() override {}
    void SignUp(const QString&) override {}
    QList<TKtMissedItem> MissedCalls() override { return {}; }
    QList<TKtMissedItem> UnreadTexts() override { return {}; }
    void AcknowledgeCall(const QString&) override {}
    void AcknowledgeText(const QString&) override {}
    QStringList Lines() override { return {}; }
};

} // namespace

std::unique_ptr<TKtCallerService> NewKtCallerService() {
    if (auto made = qb::components::createAs<TKtCallerService>(kKtCallerClass)) return made;
    return std::make_unique<KtCallerServiceMissing>();
}

QString KtLoginResultText(int code) {
    static const QHash<int, QString> texts = {
        {200, QStringLiteral("서버로 요청성공함")},
        {301, QStringLiteral("다른 위치에서 로그인")},
        {401, QStringLiteral("미등록 아이디로 로그인")},
        {402, QStringLiteral("비밀번호 오류횟수 초과(5회 제한)")},
        {403, QStringLiteral("임시비밀번호 로그인")},
        {404, QStringLiteral("임시비밀번호 설정")},
        {405, QStringLiteral("비밀번호 오류")},
        {407, QStringLiteral("접속 IP 오류")},
        {408, QStringLiteral("미등록 PC")},
        {500, QStringLiteral("기타(https/http 요청실패)")},
        {502, QStringLiteral("협정 만료일이 지났음")},
        {503, QStringLiteral("인증키 유효기간이 지났음")},
        {504, QStringLiteral("인증키 비활성")},
        {505, QStringLiteral("인증키 타입이 틀릴 경우")},
    };
    // A code outside the table gets this general failure text, so the result is not blank for an
    // unknown code.
    return texts.value(code, QStringLiteral("기타 요청 실패"));
}

} // namespace qb::callerid
