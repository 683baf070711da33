#include "callerid/engine/KtCallerService.h"


namespace qb::callerid {

namespace {

// Stands in while no client of the service is registered: no login ever
// succeeds and there is nothing to list.
class KtCallerServiceMissing final : public TKtCallerService {
  public:
    // The answer -1 has no entry in the table below, so KtCaptionText turns it into the general
    // failure text "기타요청실패".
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

namespace {

struct KtResultTexts {
    int code;
    const char* full;  // the settings window's login test
    const char* short_; // the engine's caption
};

const KtResultTexts kKtResultTexts[] = {
    {200, "서버로 요청성공함", "서버요청성공"},
    {301, "다른 위치에서 로그인", "다른위치사용"},
    {401, "미등록 아이디로 로그인", "미등록아이디"},
    {402, "비밀번호 오류횟수 초과(5회 제한)", "비번오류5회"},
    {403, "임시비밀번호 로그인", "임시비번로그인"},
    {404, "임시비밀번호 설정", "임시비번설정"},
    {405, "비밀번호 오류", "비밀번호오류"},
    {407, "접속 IP 오류", "접속IP오류"},
    {408, "미등록 PC", "미등록PC"},
    {500, "기타(https/http 요청실패)", "기타http실패"},
    {502, "협정 만료일이 지났음", "협정만료일"},
    {503, "인증키 유효기간이 지났음", "인증키유효기간"},
    {504, "인증키 비활성", "인증키비활성"},
    {505, "인증키 타입이 틀릴 경우", "인증키타입"},
};

const KtResultTexts* ktResultOf(int code) {
    for (const KtResultTexts& t : kKtResultTexts)
        if (t.code == code) return &t;
    // Null tells the two text functions to use their general failure wording.
    return nullptr;
}

} // namespace

QString KtLoginResultText(int code) {
    const KtResultTexts* t = ktResultOf(code);
    return t ? QString::fromUtf8(t->full) : QStringLiteral("기타 요청 실패");
}

QString KtCaptionText(int code) {
    const KtResultTexts* t = ktResultOf(code);
    return t ? QString::fromUtf8(t->short_) : QStringLiteral("기타요청실패");
}

} // namespace qb::callerid
