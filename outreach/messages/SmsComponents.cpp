// What the component gateways share.
#include "outreach/messages/SmsComponents.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/ini/inifile.h"

namespace qb::outreach {

QString xSmsClassMissing(const QString& progId) {
    return QStringLiteral("클래스가 등록되어있지 않습니다 (") + progId + QLatin1Char(')');
}

QString xSmsRegisterMissing(const QString& library) {
    return xRegisterDllFailure(library);
}

QString xSmsComponentMissing(const QString& service, const QString& library, const QString& reason) {
    return service + QStringLiteral(" 문자서비스의 구성요소(") + library +
           QStringLiteral(")를 사용할 수 없어 문자메시지를 보낼 수 없습니다.\r\r") + reason +
           QStringLiteral("\r\r프로그램이 설치된 폴더에 파일을 넣고 [레지스터등록] 버튼으로 등록하거나\r"
                          "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 문자서비스를 선택하세요.");
}

void xSmsRegisterAgain(const QString& library, const QString& label, bool registered) {
    // An unregistered class skips the question and goes straight to registration. For a registered
    // one, answering no leaves the registry untouched.
    if (registered &&
        !xMessageYN(label + QStringLiteral(" - 레지스터에 이미 등록되어있습니다.\r\r"
                                           "클라스가 등록되어있지 않습니다. 라는 오류가 나타난 경우라면\r"
                                           "[ 예/Yes ]를 선택하여 등록작업을 다시 하십시오.\r"
                                           "클라스와 관련된 오류가 아니라면 이 작업을 다시 할 필요가\r"
                                           "없으며 고객지원실로 문의바랍니다.\r\r"
                                           "위의 내용을 무시하고 레지스터 등록작업을 다시 하시겠습니까 ?")))
        return;
    xRegisterDll(library);
}

TSmsLabels xSmsLabels(qint64 balance, qint64 count, qint64 price) {
    // A zero comes out as an empty text, so a price that could not be read and was set to 0 shows
    // no figure at all.
    const auto shown = [](qint64 n) {
        return xTrim(qb::kit::formatDisplay(QString::number(n), QStringLiteral("###,###")));
    };
    // Filled by position: the order must follow the fields of TSmsLabels (Cost, Count, Price).
    // They take the same type, so a swap would compile and show the wrong figures.
    return {shown(balance), shown(count), shown(price)};
}

QString xSmsBalanceText(const TSmsLabels& labels) {
    // The price is printed before the count, unlike the order of xSmsLabels. An empty label leaves
    // its caption with nothing behind it.
    return QStringLiteral("사용 가능한 금액 : ") + labels.Cost + QStringLiteral("\r\r건당 금액 : ") +
           labels.Price + QStringLiteral("\r\r사용 가능한 횟수 : ") + labels.Count;
}

} // namespace qb::outreach
