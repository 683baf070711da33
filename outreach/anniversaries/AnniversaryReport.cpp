/*
 * Prints a set of anniversary rows as a report with matching Excel rows, and keeps the choices
 * that shape it in one section of an INI file. The options name a template; PrintAnniversaries
 * picks the layout class from that name and passes the heading, which DMReportTitle can build from
 * the same options. The layout classes hold only line numbers of a text template and an index
 * limit, while the shared Execute hangs callbacks on TxDBReport that print header, records and
 * foot from those lines. The callbacks share the page number, the row counter and the
 * first-on-page flag, which live only as long as Execute runs.
 */
#include "outreach/anniversaries/AnniversaryReport.h"

#include "core/report/xDBReport.h"
#include "core/report/xPrintForm.h"
#include "core/report/xPrtOn.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QDir>

namespace qb::outreach {

namespace {

const QString kAnniversaryReportSection = QStringLiteral("DMMakePSet");
const QString kDefaultTitle = QStringLiteral("기념일현황");

QString optionsPath() {
    return xProgramLogFile(QStringLiteral("DMMakePSet.INI"));
}

// Accepts "y" in either case with blanks around it; other text, blank included, becomes "N".
// Loaded options can therefore be compared with exactly these two letters.
QString yesNo(const QString& value) {
    return xTrim(value).toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
}

// The values of a row as the record lines show them, with the Excel captions.
aReplaceItems rowValues(const tables::DataSet& t, int seq) {
    auto f = [&t](const char* field) { return t.shownField(QString::fromLatin1(field)); };
    // ZNDM39 chooses the address: "1" takes the workplace lines ZNDM22 and ZNDM23, any other
    // value, blank included, the home lines ZNDM32 and ZNDM33.
    const QString address = xTrim(f("ZNDM39")) == QLatin1String("1")
                                ? xTrim(f("ZNDM22")) + QLatin1Char(' ') + xTrim(f("ZNDM23"))
                                : xTrim(f("ZNDM32")) + QLatin1Char(' ') + xTrim(f("ZNDM33"));
    // The order matters, because a layout's lastValue is an index into this list: 0 is the row
    // number, 7 is .D09 and 10 is .ADDR. An item inserted in between shifts what both layouts send
    // to Excel.
    return {
        xSeqItem(seq, 3),
        {QStringLiteral(".D01"), f("ZNMS06"), QStringLiteral("성명")},
        {QStringLiteral(".D02"), f("ZNDM02"), QStringLiteral("성")},
        {QStringLiteral(".D03"), f("ZNMS04"), QStringLiteral("참고")},
        {QStringLiteral(".D04"), f("ZNDM04"), QStringLiteral("연령")},
        {QStringLiteral(".D05"), f("ZNDM05") + QLatin1Char('/') + f("ZNDM06") + QLatin1Char(' ') + f("ZNMS03"),
         QStringLiteral("양력/음력/구분")},
        {QStringLiteral(".D08"), f("ZNDM08"), QStringLiteral("전화번호#1")},
        {QStringLiteral(".D09"), f("ZNDM09"), QStringLiteral("전화번호#2")},
        {QStringLiteral(".D11"), f("ZNDM11"), QStringLiteral("휴대폰번호")},
        {QStringLiteral(".D12"), f("ZNDM12"), QStringLiteral("고객분류")},
        {QStringLiteral(".ADDR"), address, QStringLiteral("주소")},
    };
}

} // namespace

TDMReportOptions LoadDMReportOptions(const QString& defaultTitle) {
    const qb::IniFile ini(optionsPath());
    TDMReportOptions o;
    const QString form = xTrim(ini.readString(kAnniversaryReportSection, QStringLiteral("RFORM"), QStringLiteral("0")));
    // Only a stored "1" selects the long layout. A missing entry reads as "0" and the short layout
    // is saved as "2", so both end up here as ZNPRT#05.
    o.TemplateName = form == QLatin1String("1") ? QStringLiteral("ZNPRT#04") : QStringLiteral("ZNPRT#05");
    o.TitleOK = yesNo(ini.readString(kAnniversaryReportSection, QStringLiteral("RTITLEOK"), QStringLiteral("N")));
    o.Title = ini.readString(kAnniversaryReportSection, QStringLiteral("RTITLE"), defaultTitle);
    o.NoRange = yesNo(ini.readString(kAnniversaryReportSection, QStringLiteral("RNOSCOPE"), QStringLiteral("N")));
    o.NoLine = yesNo(ini.readString(kAnniversaryReportSection, QStringLiteral("RNOLINE"), QStringLiteral("N")));
    return o;
}

QString DMReportOptionsFile() {
    return optionsPath();
}

bool SaveDMReportOptions(const TDMReportOptions& o) {
    // The folder has to exist before the file can be written. The result of mkpath is not looked
    // at; the caller learns of a failure from the write.
    QDir().mkpath(xProgramLogDir());
    return qb::writeIniEntries(optionsPath(), kAnniversaryReportSection,
                        {{QStringLiteral("RFORM"),
                          o.TemplateName == QLatin1String("ZNPRT#04") ? QStringLiteral("1") : QStringLiteral("2")},
                         {QStringLiteral("RTITLEOK"), o.TitleOK},
                         {QStringLiteral("RTITLE"), o.Title},
                         {QStringLiteral("RNOSCOPE"), o.NoRange},
                         {QStringLiteral("RNOLINE"), o.NoLine}});
}

// With TitleOK "N" and a range text of "3월" the result is "기념일현황 ( 3월 )". An entered title is used
// as it stands, even when it is empty.
QString DMReportTitle(const TDMReportOptions& o, const QString& rangeText) {
    QString title = o.TitleOK == QLatin1String("Y") ? o.Title : kDefaultTitle;
    if (o.NoRange == QLatin1String("N") && !xIsBlank(rangeText))
        title += QStringLiteral(" ( ") + rangeText + QStringLiteral(" )");
    return title;
}

void TZNPrtAnniversary::Execute(const QString& title) {
    if (!Table) return;
    QStringList form;
    // The last foot line has the highest template number, 12 in the long layout and 10 in the
    // short one. Template numbers count from 1 and the form list from 0, so the last index needed
    // is 11 or 9.
    const int lines = m_shape.footLines.last();
    if (!xLoadPrintForm(xPrintFormPath(QString::fromLatin1(m_shape.fileName)), form, lines - 1)) return;

    tables::DataSet& t = *Table;
    int page = 1;
    int counter = 0;
    bool firstOnPage = true;
    report::TxDBReport r;
    // Prints template line n just below the last printed line. A line that the template lacks
    // comes back from value() as an empty string.
    auto line = [&](int n, const aReplaceItems& values) {
        r.PrtOn->PrtText(r.PrtOn->CurLine() + 1, 1, xReplaceFields(form.value(n - 1), values));
    };
    r.Title = title;
    r.JobName = QString::fromLatin1(m_shape.jobName);
    r.Table = Table;
    r.FooterLines = 6;
    r.RangeFree = NoRangeDefault;
    r.OnStart = [&] {
        page = 1;
        counter = 0;
    };
    r.OnHeader = [&] {
        // The title is centred over the width of the template's fourth line, index 3.
        const aReplaceItems head = {
            {QStringLiteral(".DATE"), xDateStr(Clock::today()), {}},
            {QStringLiteral(".TITLE"), xCenter(title, xLength(form.value(3))), {}},
            {QStringLiteral(".PG"), QString::number(page).rightJustified(3), {}},
        };
        for (int i = 0; i < m_shape.headerLines; ++i)
            r.PrtOn->PrtText(i + 1, 1, xReplaceFields(form.value(i), head));
        // Raised after the header is printed, so the first header shows 1 and the next one 2.
        ++page;
        firstOnPage = true;
    };
    r.OnRecord = [&] {
        ++counter;
        const aReplaceItems values = rowValues(t, counter);
        // The separator is printed before a record rather than after it, so none stands directly
        // under the header or between the last record and the foot.
        if (!firstOnPage && NoLine != QLatin1String("Y")) line(m_shape.separatorLine, {});
        for (int n : m_shape.recordLines)
            line(n, values);
        // The sheet's first column is the row number: it goes under a key of
        // its own, since the Excel row leaves the printed ".SEQ" out.
        aReplaceItems excel = values;
        excel.first().Placeholder = QStringLiteral(".NO");
        r.PrtOn->PrtRow(excel, m_shape.lastValue);
        firstOnPage = false;
    };
    r.OnFooter = [&] {
        for (int n : m_shape.footLines)
            line(n, {});
    };
    r.Execute();
}

TZNPrt04::TZNPrt04() : TZNPrtAnniversary({"ZNPRT#04", "znprt#04.txt", 7, 8, {9, 10}, {11, 12}, 10}) {}

// One line per record here: header 1 to 6, separator 7, record 8, foot 9 and 10. Excel gets the
// values up to index 7, the second phone number.
TZNPrt05::TZNPrt05() : TZNPrtAnniversary({"ZNPRT#05", "znprt#05.txt", 6, 7, {8}, {9, 10}, 7}) {}

void PrintAnniversaries(tables::DataSet& rows, const TDMReportOptions& options, const QString& title) {
    auto run = [&](TZNPrtAnniversary& p) {
        p.Table = &rows;
        p.NoRangeDefault = true;
        p.NoLine = options.NoLine;
        p.Execute(title);
    };
    if (options.TemplateName == QLatin1String("ZNPRT#04")) {
        TZNPrt04 p;
        run(p);
    } else {
        TZNPrt05 p;
        run(p);
    }
}

} // namespace qb::outreach
