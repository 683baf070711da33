/*
 * Turns a chosen range into a title and a query, and prints the matching records through a text
 * template whose placeholders are filled from table fields. Execute loads the template, opens and
 * filters the main table, hooks the page events to the report driver and runs it. The caller's
 * record event collects items with NextRecord and the field lists and prints them with
 * PrintRecord, which also adds up the sums that PrintFooter shows. Page, Count, the sums and
 * FirstOfPage carry over between those calls. Report is set only while the driver runs, so the
 * print methods work only from its events.
 */
#include "orders/reports/OrderReports.h"

#include "core/report/xDBReport.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

namespace qb::orders {

namespace {

// Only the value is quoted. Field and operator go into the query as they are, so they have to be
// the program's own text, not typed input.
QString condition(const QString& field, const QString& op, const QString& value) {
    return field + QLatin1Char(' ') + op + QLatin1Char(' ') + xQuoted(value);
}

QString settingsFile() {
    return xProgramLogFile(QStringLiteral("QBTYPE.INI"));
}

} // namespace

// ---------------------------------------------------------------- the range

QString OrderReportScope::Title(const QString& prefix) const {
    switch (Mode) {
    case Range::Day:
        return prefix + QStringLiteral("( 일별: ") + Day + QStringLiteral(" )");
    case Range::Month:
        return prefix + QStringLiteral("( 월별: ") + Month + QStringLiteral(" )");
    case Range::Period:
        return prefix + QStringLiteral("( 기간별: ") + From + QStringLiteral(" ~ ") + To +
               QStringLiteral(" )");
    case Range::All:
        break;
    }
    return prefix + QStringLiteral("( 전체기간 )");
}

// For customer 00012 and month 2024.02 on QBH03 this gives ( QBH05 = 00012 ) .and. ( QBH03 >
// 2024.02.00 .and. QBH03 < 2024.02.32 ), with each value quoted. The brackets keep a two-sided
// date condition together when it is joined to the customer's. The customer's field is QBH05
// whatever dateField names, so GuestNo suits only a main table that has it. An empty result means
// no restriction.
QString OrderReportScope::Filter(const QString& dateField, bool needDate) const {
    const QString& f = dateField;
    QString dates;
    switch (Mode) {
    case Range::Day:
        dates = condition(f, QStringLiteral("="), Day);
        break;
    case Range::Month:
        dates = condition(f, QStringLiteral(">"), Month + QStringLiteral(".00")) + QStringLiteral(" .and. ") +
                condition(f, QStringLiteral("<"), Month + QStringLiteral(".32"));
        break;
    case Range::Period:
        dates = condition(f, QStringLiteral(">="), From) + QStringLiteral(" .and. ") +
                condition(f, QStringLiteral("<="), To);
        break;
    case Range::All:
        // With exact comparison off every text equals "" and none is greater
        // than it: a date is there when it is greater than "0".
        if (needDate && GuestNo.isEmpty()) dates = condition(f, QStringLiteral(">"), QStringLiteral("0"));
        break;
    }
    QStringList parts;
    if (!GuestNo.isEmpty())
        parts << QStringLiteral("( ") + condition(QStringLiteral("QBH05"), QStringLiteral("="), GuestNo) +
                     QStringLiteral(" )");
    if (!dates.isEmpty()) parts << QStringLiteral("( ") + dates + QStringLiteral(" )");
    return parts.join(QStringLiteral(" .and. "));
}

// ---------------------------------------------------------------- settings

OrderReportSettings OrderReportSettings::load(const QString& section) {
    const IniFile ini(settingsFile());
    OrderReportSettings s;
    // Numbers below the lowest valid one are raised to it: a stored RFORM of -1 becomes 0 and a
    // SORT of 0 becomes 1.
    s.Form = std::max(0, xStrToInt(ini.readString(section, QStringLiteral("RFORM"), QStringLiteral("0"))));
    // Only an exact capital Y counts; any other text leaves the separators on.
    s.NoLine = ini.readString(section, QStringLiteral("RNOLINE"), QStringLiteral("N")) == QLatin1String("Y");
    s.Sort = std::max(1, xStrToInt(ini.readString(section, QStringLiteral("SORT"), QStringLiteral("1"))));
    return s;
}

void OrderReportSettings::save(const QString& section) const {
    // The folder is made first, since the settings file cannot be written into one that is not
    // there.
    paths::makeDir(xProgramLogDir());
    writeIniEntries(settingsFile(), section,
                    {{QStringLiteral("RFORM"), QString::number(Form)},
                     {QStringLiteral("RNOLINE"), NoLine ? QStringLiteral("Y") : QStringLiteral("N")},
                     {QStringLiteral("SORT"), QString::number(Sort)}});
}

// Commas go in from the right: 1234567 gets one at index 4, then one at index 1. With its sign,
// -1234567 becomes "-1,234,567", ten characters, and one blank in front fills the eleven of the
// default mask. Only the length of the mask matters here. The sign is put on last, because
// grouping "-123456" with it would give "-,123,456".
QString ReportAmount(qint64 value, const QString& mask) {
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    if (value < 0) digits.prepend(QLatin1Char('-'));
    return digits.size() < mask.size() ? xPadLeft(digits, int(mask.size())) : digits;
}

// Looks the fields up afresh on each call; in a loop over records, one ReportItems kept across the
// loop saves that.
void AppendReportItems(aReplaceItems& items, const tables::DataSet& ds, const QList<ReportField>& fields,
                       bool found) {
    ReportItems(ds, fields).append(items, found);
}

// Fills the mutable cache at the first append, not in the constructor, so a ReportItems can be
// made before its data set is open. The data set is only pointed to and must outlive the object,
// while the field list is a copy.
void ReportItems::resolve() const {
    m_items.clear();
    m_items.reserve(m_fields.size());
    for (const ReportField& f : m_fields) {
        const QString name = QLatin1String(f.field);
        Item item;
        item.placeholder = QLatin1String(f.placeholder);
        item.caption = QString::fromUtf8(f.caption);
        item.mask = QLatin1String(f.mask);
        item.place = m_ds->fieldPlace(name);
        item.width = m_ds->fieldWidth(name);
        item.phone = m_ds->isPhoneField(name);
        // No mask makes a text, exactly "999" a bundle count, and any other mask an amount. A new
        // count mask such as "9999" would therefore print as an amount, with commas.
        item.kind = !f.mask                                       ? Item::Text
                    : QLatin1String(f.mask) == QLatin1String("999") ? Item::Bundle
                                                                    : Item::Amount;
        m_items.append(item);
    }
    m_resolved = true;
}

// Items are added behind those already in the list, in field order. The fields are looked up even
// when found is false, because the blanks take the field's width, so the data set must be open in
// that case too.
void ReportItems::append(aReplaceItems& items, bool found) const {
    if (!m_resolved) resolve();
    for (const Item& f : m_items) {
        QString value;
        if (!found) {
            value = xSpace(f.width); // a blank keeps the columns after it in place
        } else if (f.kind == Item::Text) {
            value = m_ds->fieldAt(f.place);
            // A bare telephone mask shows as blanks as wide as the field (TxCursor::shownField).
            if (f.phone && xPhoneValue(value).isEmpty()) value = QString(value.size(), QLatin1Char(' '));
        } else if (f.kind == Item::Bundle) {
            value = xFormat(m_ds->fieldAt(f.place), f.mask);
        } else {
            value = ReportAmount(m_ds->integerAt(f.place), f.mask);
        }
        items.append({f.placeholder, value, f.caption});
    }
}

// The lists are built once and handed out by reference, so callers may keep the reference. The .H,
// .M and .D placeholders do not clash, so the items of an order, a customer and a delivery can
// fill one template line together.
const QList<ReportField>& OrderReportFields(bool withGoods) {
    static const QList<ReportField> all = {{".H01", "QBH01", "접수번호"},
                                           {".H02", "QBH02", "상태"},
                                           {".H03", "QBH03", "접수일자"},
                                           {".H04", "QBH04", "접수시간"},
                                           {".H05", "QBH05", "고객번호"},
                                           {".H06", "QBH06", "접수자"},
                                           {".H07", "QBH07", "영수증"},
                                           {".H08", "QBH08", "영수번호"},
                                           {".H09", "QBH09", "영수결과"},
                                           {".H10", "QBH10", "영수상태"},
                                           {".H31", "QBH31", "품목명"},
                                           {".H32", "QBH32", "묶음", "999"},
                                           {".H33", "QBH33", "판매금액", "999,999,999"},
                                           {".H34", "QBH34", "택배금액", "999,999,999"},
                                           {".H41", "QBH41", "입금일자"},
                                           {".H42", "QBH42", "입금은행"},
                                           {".H43", "QBH43", "입금자명"}};
    // Under a customer's deliveries the order's state is "접수" and its own
    // customer and goods are the deliveries'.
    static const QList<ReportField> header = {
        {".H01", "QBH01", "접수번호"}, {".H02", "QBH02", "접수"},     {".H03", "QBH03", "접수일자"},
        {".H04", "QBH04", "접수시간"}, {".H06", "QBH06", "접수자"},   {".H07", "QBH07", "영수증"},
        {".H08", "QBH08", "영수번호"}, {".H09", "QBH09", "영수결과"}, {".H10", "QBH10", "영수상태"},
        {".H41", "QBH41", "입금일자"}, {".H42", "QBH42", "입금은행"}, {".H43", "QBH43", "입금자명"}};
    return withGoods ? all : header;
}

const QList<ReportField>& GuestReportFields() {
    static const QList<ReportField> fields = {
        {".M02", "QBM02", "등록일자"},       {".M03", "QBM03", "고객명"},
        {".M04", "QBM04", "고객등급"},       {".M05", "QBM05", "최근거래일"},
        {".M06", "QBM06", "소개처번호"},     {".M21", "QBM21", "우편번호"},
        {".M22", "QBM22", "주소(행정구역)"}, {".M23", "QBM23", "주소(상세주소)"},
        {".M24", "QBM24", "전화번호"},       {".M25", "QBM25", "휴대폰1"},
        {".M26", "QBM26", "휴대폰2"},        {".M18", "ZNM18", "E-Mail"}};
    return fields;
}

// Shares its .M placeholders with GuestReportFields, so one set of items should take one of the
// two lists, not both. .M18 reads ZNM18, whereas the others read QB plus their own name.
const QList<ReportField>& OrdererReportFields() {
    static const QList<ReportField> fields = {
        {".M01", "QBM01", "주문자고객"},     {".M03", "QBM03", "주문자고객명"},
        {".M21", "QBM21", "주문자우편번호"}, {".M22", "QBM22", "주문자행정주소"},
        {".M23", "QBM23", "주문자상세주소"}, {".M24", "QBM24", "주문자전화번호"},
        {".M25", "QBM25", "주문자휴대폰1"},  {".M26", "QBM26", "주문자휴대폰2"},
        {".M18", "ZNM18", "주문자eMail"}};
    return fields;
}

// Both lists carry the same delivery fields in the same sequence; the longer one adds QBD01, QBD03
// and QBD05. The sequence is not numerical, .D38 standing before .D31 for instance, and sorting it
// would move the spreadsheet columns.
const QList<ReportField>& DeliveryReportFields(bool onItsOwn) {
    static const QList<ReportField> underOrder = {{".D02", "QBD02", "배송"},
                                                  {".D38", "QBD38", "배송일자"},
                                                  {".D31", "QBD31", "품목명"},
                                                  {".D32", "QBD32", "묶음", "999"},
                                                  {".D37", "QBD37", "택배송장번호"},
                                                  {".D35", "QBD35", "선불"},
                                                  {".D36", "QBD36", "도착점코드"},
                                                  {".D41", "QBD41", "배송메시지"},
                                                  {".D42", "QBD42", "배송예정일"},
                                                  {".D33", "QBD33", "판매금액", "999,999,999"},
                                                  {".D34", "QBD34", "택배비", "999,999,999"},
                                                  {".D21", "QBD21", "우편번호"},
                                                  {".D22", "QBD22", "행정주소"},
                                                  {".D23", "QBD23", "상세주소"},
                                                  {".D24", "QBD24", "전화번호"},
                                                  {".D25", "QBD25", "휴대폰1"},
                                                  {".D26", "QBD26", "휴대폰2"}};
    static const QList<ReportField> own = {{".D01", "QBD01", "접수번호"},
                                           {".D02", "QBD02", "상태"},
                                           {".D03", "QBD03", "배송지고객"},
                                           {".D05", "QBD05", "배송자고객명"},
                                           {".D38", "QBD38", "배송일자"},
                                           {".D31", "QBD31", "품목명"},
                                           {".D32", "QBD32", "묶음", "999"},
                                           {".D37", "QBD37", "택배송장번호"},
                                           {".D35", "QBD35", "선불"},
                                           {".D36", "QBD36", "도착점코드"},
                                           {".D41", "QBD41", "배송메시지"},
                                           {".D42", "QBD42", "배송예정일"},
                                           {".D33", "QBD33", "판매금액", "999,999,999"},
                                           {".D34", "QBD34", "택배비", "999,999,999"},
                                           {".D21", "QBD21", "배송지우편번호"},
                                           {".D22", "QBD22", "배송지행정주소"},
                                           {".D23", "QBD23", "배송지상세주소"},
                                           {".D24", "QBD24", "배송지전화"},
                                           {".D25", "QBD25", "배송지휴대폰1"},
                                           {".D26", "QBD26", "배송지휴대폰2"}};
    return onItsOwn ? own : underOrder;
}

// ---------------------------------------------------------------- the run

bool OrderReportRun::Execute(const OrderReportLayout& layout, const QString& title, OpenProc openMain,
                             int order, const QString& filter,
                             const std::function<void(report::TxDBReport&)>& events) {
    Layout = layout;
    Title = title;
    // Loading comes first, so a template that fails to load ends the run before a table is opened.
    if (!xLoadPrintForm(xPrintFormPath(QLatin1String(layout.Template)), Lines, layout.LinesRead - 1))
        return false;
    openMain(xServerName(), Table, false, false);
    // The table is closed however the method ends, also when the driver throws. Declared before r
    // and done, this guard acts last: Report is cleared, then the driver goes, then the table it
    // points to is closed.
    const auto closeTable = qScopeGuard([this] { Table.close(); });
    Table.setOrder(order);
    Table.setQuery(filter);
    // Comes after the order and the query, so the run starts at the first matching record in the
    // chosen order.
    Table.goTop();

    report::TxDBReport r;
    r.Title = title;
    r.JobName = QLatin1String(layout.JobName);
    r.TemplateName = QLatin1String(layout.Template);
    r.Table = &Table;
    r.FooterLines = 9;
    r.Landscape = false;
    r.RangeFree = false;
    // The counters start over with the driver's start event. FirstOfPage is left to PrintHeader,
    // and NoLine and HeaderItems are not touched at all, so the caller sets those two before the
    // run.
    r.OnStart = [this] {
        Sum33 = Sum34 = 0;
        Page = 1;
        Count = 0;
    };
    r.OnHeader = [this] { PrintHeader(); };
    r.OnFooter = [this] { PrintFooter(); };
    // The run's own events are already in place, so the callback can add to them or replace one.
    // Report is still null here: the callback may set things up but not print. An empty
    // std::function would throw.
    events(r);
    Report = &r;
    const auto done = qScopeGuard([this] { Report = nullptr; });
    r.Execute();
    return true;
}

// Page is raised after printing, so during the body of page 1 it already holds 2. The header lines
// go to fixed page lines from 1, whereas PrintLine goes on from the current line, so the header
// has to come first on a page.
void OrderReportRun::PrintHeader() {
    aReplaceItems items{
        {QStringLiteral(".HEAD"), xCenter(Title, xLength(Lines.value(6)) - 4), {}},
        {QStringLiteral(".DATE"), Clock::today().toString(QStringLiteral("yyyy.MM.dd")), {}},
        {QStringLiteral(".PG"), xIntToStrPad(Page, 3), {}},
    };
    items += HeaderItems;
    for (int i = 0; i < Layout.HeaderLines; ++i)
        Report->PrtOn->PrtText(i + 1, 1, xReplaceFields(Lines.value(i), items));
    ++Page;
    FirstOfPage = true;
}

// QStringList::value gives an empty string outside the list, so a template shorter than the layout
// expects yields an empty line, not a crash. Without items the line is printed unaltered, as the
// separator is.
void OrderReportRun::PrintLine(int n, const aReplaceItems& items) {
    const QString& line = Lines.value(n - 1);
    Report->PrtOn->PrtText(Report->PrtOn->CurLine() + 1, 1,
                           items.isEmpty() ? line : xReplaceFields(line, items));
}

// Counts as it is called, so it is called once for each printed record; a second call would skip a
// number. The caller appends the field items to the list returned.
aReplaceItems OrderReportRun::NextRecord() {
    return {xSeqItem(++Count, 3)};
}

// With lastOfGroup false the FirstOfPage flag stays as it was. Three records on a fresh page
// passed with false, true, true: the first prints no separator and leaves the flag set, the second
// prints none and clears it, the third gets one above it.
void OrderReportRun::PrintRecord(const aReplaceItems& items, const tables::DataSet& amounts,
                                 const char* goods, const char* freight, bool lastOfGroup) {
    if (!FirstOfPage && !NoLine) PrintLine(Layout.Separator);
    for (int i = 0; i < Layout.RecordLines; ++i)
        PrintLine(Layout.Record + i, items);
    // The row receives all the items, including those whose placeholder the template does not use.
    Report->PrtOn->PrtRow(items);
    // The sums run on over the whole report and are not reset at a new page. The amounts may come
    // from another data set than Table, which must still stand on the record being printed.
    Sum33 += amounts.integer(QLatin1String(goods));
    Sum34 += amounts.integer(QLatin1String(freight));
    if (lastOfGroup) FirstOfPage = false;
}

// The foot follows directly below the last line printed. While the main table still stands on a
// record, as when BreakPage splits a long group of deliveries, only the footer lines appear. A
// filter that matches nothing leaves the table at its end, so a foot printed then shows totals of
// 0.
void OrderReportRun::PrintFooter() {
    const aReplaceItems sums{
        {QStringLiteral(".SUM33"), ReportAmount(Sum33), {}},
        {QStringLiteral(".SUM34"), ReportAmount(Sum34), {}},
    };
    if (Table.eof()) {
        PrintLine(Layout.Totals, sums);
        PrintLine(Layout.Totals + 1, sums);
    }
    PrintLine(Layout.Footer, sums);
    PrintLine(Layout.Footer + 1, sums);
}

bool OrderReportRun::PageFull() const {
    return Report->PrtOn->CurLine() > Report->PrtOn->LastLine - Report->FooterLines;
}

// The foot has to be printed before NewPage to land on the old page. PrintHeader then takes the
// next page number and sets FirstOfPage, so the record that follows gets no separator.
void OrderReportRun::BreakPage() {
    PrintFooter();
    Report->PrtOn->NewPage();
    PrintHeader();
}

} // namespace qb::orders
