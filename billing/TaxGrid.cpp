/*
 * Supplies headings and ready-made columns for ZNTAX.DBF fields. TaxColumn() looks up its heading
 * through TaxCaption(), so a caption changed in the table there reaches each grid column built
 * this way.
 */
#include "billing/TaxGrid.h"

#include <QHash>

namespace qb::billing {

QString TaxCaption(const QString& field) {
    // Built once, on the first call, and then shared. The lookup is exact about case, unlike
    // ECashCaption(), so names must be given in capitals. A field that is not listed, such as
    // ZNTAX11, comes back as its own name and heads the column with that.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ZNTAX01"), QStringLiteral("영수증번호")}, {QStringLiteral("ZNTAX02"), QStringLiteral("발행일자")},
        {QStringLiteral("ZNTAX03"), QStringLiteral("업체번호")},   {QStringLiteral("ZNTAX04"), QStringLiteral("사업자번호")},
        {QStringLiteral("ZNTAX05"), QStringLiteral("업체상호")},   {QStringLiteral("ZNTAX06"), QStringLiteral("대표자명")},
        {QStringLiteral("ZNTAX07"), QStringLiteral("주소1")},      {QStringLiteral("ZNTAX08"), QStringLiteral("주소2")},
        {QStringLiteral("ZNTAX09"), QStringLiteral("업태")},       {QStringLiteral("ZNTAX10"), QStringLiteral("종목")},
        {QStringLiteral("ZNTAX13"), QStringLiteral("공급가")},     {QStringLiteral("ZNTAX14"), QStringLiteral("부가세")},
        {QStringLiteral("ZNTAX15"), QStringLiteral("합계금액")},   {QStringLiteral("ZNTAX16"), QStringLiteral("이전미수")},
        {QStringLiteral("ZNTAX17"), QStringLiteral("입금금액")},   {QStringLiteral("ZNTAX18"), QStringLiteral("결제잔액")},
        {QStringLiteral("ZNTAX19"), QStringLiteral("기타사항1")},  {QStringLiteral("ZNTAX20"), QStringLiteral("기타사항2")},
        {QStringLiteral("ZNTAX21"), QStringLiteral(" 발행")},      {QStringLiteral("ZNTAX23"), QStringLiteral("결제")},
        {QStringLiteral("ZNTAX24"), QStringLiteral("담당자명")},   {QStringLiteral("ZNTAX25"), QStringLiteral("휴대폰")},
        {QStringLiteral("ZNTAX26"), QStringLiteral("이메일")},     {QStringLiteral("ZNTAX27"), QStringLiteral("전송결과")},
        {QStringLiteral("ZNTAX28"), QStringLiteral("연동문서번호")}, {QStringLiteral("ZNTAX29"), QStringLiteral("발행상태")},
        {QStringLiteral("ZNTAX34"), QStringLiteral("종사업장")},
    };
    return captions.value(field, field);
}

// Only amounts get an alignment and a format here; a text column keeps the defaults of
// kit::TxColumn.
kit::TxColumn TaxColumn(const char* field, int width, bool amount) {
    const QString f = QLatin1String(field);
    return amount ? kit::TxColumn(f, TaxCaption(f), width, 'R', kTaxAmountFormat)
                  : kit::TxColumn(f, TaxCaption(f), width);
}

} // namespace qb::billing
