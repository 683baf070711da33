/*
 * Turns a chosen date range into a report title and a table filter, and prints the report from a
 * text template. Execute loads the template, opens the table with the order and filter, lets the
 * report class attach its events and then runs the driver. During that run the events call the
 * print methods, which fill placeholders from the current record and pass finished lines to the
 * driver's printer. Template lines, table, page number and driver pointer are the shared state of
 * one run, and the pointer is set only while the driver is at work.
 */
#include "billing/cashreceipts/ECashReport.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "core/report/xDBReport.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/seams/clock.h"

namespace qb::billing {

namespace {

const QString kDateField = QStringLiteral("ZNEC01");

QString part(const QString& field, const QString& op, const QString& value) {
    return field + QLatin1Char(' ') + op + QLatin1Char(' ') + xQuoted(value);
}

// The placeholder of a field and its Excel caption; the amounts' masks.
struct RecordField {
    const char* field;
    const char* caption;
    const char* mask; // null: the text as stored
};
// RecordItems walks this table in order and makes each placeholder from the last two characters of
// the field name, so a name must end in its two digits. A field with a mask is read as an integer,
// one without as text.
const RecordField kRecordFields[] = {
    {"ZNEC01", "발행일자", nullptr},
    {"ZNEC02", "년월", nullptr},
    {"ZNEC03", "구분", nullptr},
    {"ZNEC04", "신분확인", nullptr},
    {"ZNEC05", "승인번호", nullptr},
    {"ZNEC06", "공급가액", "999,999,999"},
    {"ZNEC07", "부가가치세", "99,999,999"},
    {"ZNEC08", "봉사료", "99,999,999"},
    {"ZNEC09", "합계금액", "999,999,999"},
    {"ZNEC10", "승인상태", nullptr},
    {"ZNEC11", "원거래", nullptr},
    {"ZNEC12", "원거래일", nullptr},
    {"ZNEC13", "취소사유", nullptr},
    {"ZNEC14", "고객번호", nullptr},
    {"ZNEC15", "고객명", nullptr},
    {"ZNEC16", "구분", nullptr},
    {"ZNEC17", "품목", nullptr},
    {"ZNEC18", "문서번호", nullptr},
};

} // namespace

// ---------------------------------------------------------------- range

QString ECashReportScope::Title(const QString& report) const {
    switch (RangeKind) {
    case 1:
        return report + QStringLiteral(" ( 일별: ") + FromDate + QStringLiteral(" )");
    case 2:
        return report + QStringLiteral(" ( 월별: ") + FromDate + QStringLiteral(" )");
    case 3:
        return report + QStringLiteral(" ( 기간: ") + FromDate + QStringLiteral(" ~ ") + ToDate +
               QStringLiteral(" )");
    default:
        return report;
    }
}

QString ECashReportScope::Filter() const {
    QStringList parts;
    switch (RangeKind) {
    case 1:
        parts << part(kDateField, QStringLiteral("="), FromDate);
        break;
    case 2:
        parts << part(kDateField, QStringLiteral(">"), FromDate + QStringLiteral(".00"))
              << part(kDateField, QStringLiteral("<"), FromDate + QStringLiteral(".32"));
        break;
    case 3:
        parts << part(kDateField, QStringLiteral(">="), FromDate)
              << part(kDateField, QStringLiteral("<="), ToDate);
        break;
    default:
        // An empty filter places no restriction on the table, so a caller has to stop on a
        // cancelled range instead of passing this on to Execute.
        return QString();
    }
    // Compared as stored: padded to the field's width, a customer number on the left.
    if (!IdNo.isEmpty())
        parts << part(QStringLiteral("ZNEC04"), QStringLiteral("="), xPadRight(xNoQuotes(IdNo), 20));
    if (!Item.isEmpty())
        parts << part(QStringLiteral("ZNEC17"), QStringLiteral("="), xPadRight(xNoQuotes(Item), 20));
    if (!GuestNo.isEmpty())
        parts << part(QStringLiteral("ZNEC14"), QStringLiteral("="), xPadLeft(xNoQuotes(GuestNo), 10));
    // "N" takes every state but the approved one, so failed, cancelled and to-be-cancelled
    // receipts are all in it. "A" adds no condition.
    if (StateOption == QLatin1String("Y"))
        parts << part(QStringLiteral("ZNEC10"), QStringLiteral("="), ecash::Approved);
    else if (StateOption == QLatin1String("N"))
        parts << part(QStringLiteral("ZNEC10"), QStringLiteral("<>"), ecash::Approved);
    return parts.join(QStringLiteral(" .and. "));
}

QString ECashAmount(qint64 value, const QString& mask) {
    QString m = mask;
    // Digits are counted without the sign. 1234567890 has ten and the mask "999,999,999" only nine
    // places; its first comma stands at index 3, so "9," goes in front and the mask becomes
    // "9,999,999,999". With "99,999,999" the comma is at index 2 and a plain "9" is enough.
    const qsizetype digits = QString::number(value < 0 ? -value : value).size();
    while (m.count(QLatin1Char('9')) < digits) {
        const qsizetype group = m.indexOf(QLatin1Char(','));
        m.prepend(group == 3 ? QStringLiteral("9,") : QStringLiteral("9"));
    }
    return xFormat(QString::number(value), m);
}

// ---------------------------------------------------------------- the run

bool ECashReportRun::Execute(const QString& jobName, int lastIndex, const QString& title,
                             const QString& order, const QString& filter,
                             const std::function<void(report::TxDBReport&)>& events) {
    Title = title;
    if (!xLoadPrintForm(xPrintFormPath(jobName), Lines, lastIndex)) return false;
    OpenZNECASH(xServerName(), Table, false, false);
    // Guards run in reverse order of declaration: Report is cleared first, then the driver is
    // destroyed, and the table it points to is closed last, also when the run throws.
    const auto closeTable = qScopeGuard([this] { Table.close(); });
    Table.setOrderTag(order);
    Table.setQuery(filter);
    report::TxDBReport r;
    r.Title = Title;
    r.JobName = jobName;
    r.FooterLines = 8;
    r.Table = &Table;
    // Report is still null here, so the callback may only attach handlers; the print methods work
    // once r.Execute has started.
    events(r);
    Report = &r;
    const auto done = qScopeGuard([this] { Report = nullptr; });
    r.Execute();
    return true;
}

void ECashReportRun::PrintHeader() {
    const aReplaceItems items{
        {QStringLiteral(".TITLE"), xCenter(Title, xLength(Lines.value(3))), {}},
        {QStringLiteral(".DATE"), Clock::today().toString(QStringLiteral("yyyy.MM.dd")), {}},
        {QStringLiteral(".PG"), xIntToStrPad(Page, 3), {}},
    };
    // The header goes to fixed page lines, while PrintLine continues from the printer's current
    // line. A template with fewer than six lines gives empty text for the rest, because value()
    // tolerates an index out of range.
    for (int i = 0; i < 6; ++i)
        Report->PrtOn->PrtText(i + 1, 1, xReplaceFields(Lines.value(i), items));
    ++Page;
}

void ECashReportRun::PrintLine(int n, const aReplaceItems& items) {
    const QString& line = Lines.value(n - 1);
    Report->PrtOn->PrtText(Report->PrtOn->CurLine() + 1, 1,
                           items.isEmpty() ? line : xReplaceFields(line, items));
}

aReplaceItems ECashReportRun::RecordItems(const QString& seq) const {
    aReplaceItems items{{QStringLiteral(".SEQ"), seq, QStringLiteral("순번"), true}};
    for (const RecordField& f : kRecordFields) {
        const QString name = QLatin1String(f.field);
        const QString value =
            f.mask ? ECashAmount(Table.integer(name), QLatin1String(f.mask)) : Table.field(name);
        // "ZNEC06" becomes ".EC06", with its amount already masked as text; Amount gives the same
        // field as a plain number.
        items.append({QStringLiteral(".EC") + name.right(2), value, QString::fromUtf8(f.caption)});
    }
    return items;
}

qint64 ECashReportRun::Amount(const char* field) const {
    return Table.integer(QLatin1String(field));
}

} // namespace qb::billing
