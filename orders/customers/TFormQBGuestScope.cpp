/*
 * Describes the conditions a user can set on customers and turns a set of them into one filter
 * expression. Rows is the single source: the dialog is built from it and FilterOf reads it again,
 * so the shown rows and the filter stay matched by position. The fields, kinds and choice
 * expressions given here decide what each condition tests.
 */
#include "orders/customers/TFormQBGuestScope.h"

#include "core/tables/TableCatalogue.h"

namespace {

// Starts a row that tests one field, the one named by its key. Callers then add lengths, masks or
// choices, and may replace the field list, as the address row does.
TScopeRow row(const char* caption, const char* key, TScopeRow::Kind kind) {
    TScopeRow r;
    r.caption = QString::fromUtf8(caption);
    r.key = QString::fromLatin1(key);
    r.kind = kind;
    r.fields = {r.key};
    return r;
}

QString q(const char* word) {
    return QLatin1Char('"') + QString::fromUtf8(word) + QLatin1Char('"');
}

} // namespace

QList<TScopeRow> TFormQBGuestScope::Rows() {
    using Kind = TScopeRow::Kind;
    const QString date = QStringLiteral("9999.99.99");

    TScopeRow number = row("고객번호", "QBM01", Kind::Range);
    number.length = 10;
    number.alignRight = true;
    TScopeRow registered = row("등록일자", "QBM02", Kind::Range);
    registered.mask = date;
    TScopeRow lastTrade = row("최근거래일", "QBM05", Kind::Range);
    lastTrade.mask = date;
    TScopeRow name = row("고 객 명%", "QBM03", Kind::Contains);
    name.length = 26;
    name.trimmed = true;
    name.hangul = true;
    TScopeRow grade = row("고객등급", "QBM04", Kind::Exact);
    grade.length = 10;
    grade.hangul = true;
    // The field's stored length comes from the table catalogue, apart from the entry limit of 10
    // above. The pointer is used unchecked, so QBM04 must stay in the catalogue.
    grade.width = qb::tables::table(u"QBM").field("QBM04")->length;
    TScopeRow post = row("우편번호", "QBM21", Kind::Range);
    // Either form of postcode, five digits or the old six with their "-".
    post.length = 7;
    post.trimmed = true;
    TScopeRow address = row("고객주소%", "QBM22", Kind::Contains);
    // One text is looked for in both address fields, the district part and the detail part.
    address.fields = {QStringLiteral("QBM22"), QStringLiteral("QBM23")};
    address.length = 30;
    address.trimmed = true;
    address.hangul = true;
    TScopeRow mail = row("디엠발송", "ZNM39", Kind::Choice);
    // The first choice accepts everything except "0", so a customer whose field is still blank
    // counts as one to be mailed.
    mail.choices = {{QStringLiteral("발송대상만"), QStringLiteral("2"), QStringLiteral("( ZNM39 <> \"0\" )")},
                    {QStringLiteral("발송제외만"), QStringLiteral("0"), QStringLiteral("( ZNM39 = \"0\" )")}};
    mail.defaultValue = QStringLiteral("0");
    mail.defaultChoice = 0;
    TScopeRow email = row("E - Mail%", "ZNM18", Kind::Contains);
    email.length = 30;
    TScopeRow receipt = row("영 수 증", "QBM07", Kind::Choice);
    // The third choice joins the first two with .or., and the fourth is its exact opposite: a
    // customer with a blank QBM07 fails both equalities and so falls under the fourth. A new
    // receipt kind has to be added to both combined expressions.
    receipt.choices = {
        {QStringLiteral("전자세금계산서"), QStringLiteral("전자세금"), QStringLiteral("( QBM07 = ") + q("전자세금") + " )"},
        {QStringLiteral("현금영수증"), QStringLiteral("현금영수"), QStringLiteral("( QBM07 = ") + q("현금영수") + " )"},
        {QStringLiteral("발행대상자"), QStringLiteral("발급대상"),
         QStringLiteral("( (  QBM07 = ") + q("전자세금") + QStringLiteral(" ) .or. ( QBM07 = ") + q("현금영수") +
             QStringLiteral(" ) )")},
        // The customers without a receipt kind.
        {QStringLiteral("발행안함"), QStringLiteral("발행안함"),
         QStringLiteral("( ( QBM07 <> ") + q("전자세금") + QStringLiteral(" ) .and. ( QBM07 <> ") + q("현금영수") +
             QStringLiteral(" ) )")},
    };
    receipt.defaultChoice = 3;
    return {number, registered, lastTrade, name, grade, post, address, mail, email, receipt};
}

// Conditions are matched to rows by position, so the list must follow the order of Rows.
QString TFormQBGuestScope::FilterOf(const QList<TScopeCondition>& conditions) {
    return xScopeFilter(Rows(), conditions);
}

TFormQBGuestScope::TFormQBGuestScope(QWidget* parent) : TxScopeDialog(parent) {
    setObjectName(QStringLiteral("FormQBGuestScope"));
    setWindowTitle(QStringLiteral(" 다중선택 조건 ( ...이면서 ...인 )"));
    setPositionKey(QStringLiteral("QBGuestScope"), 150, 370);
    setRows(Rows(), QStringLiteral("QBSCOPE.INI"), QStringLiteral("QBGuestScope"));
}
