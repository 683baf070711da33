// The anniversary lines of the yearly day planner.
#include "core/requests/xYearMemo.h"

#include "core/kit/TxCursor.h"
#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace {

// The answer of xCalendarPick that YearMemoDay takes for a lunar date without a solar day; it
// turns it into an empty text.
const QString kNoDate = QStringLiteral("0000.00.00");
const QString kLineEnd = QStringLiteral("\r\n");

bool isDayText(const QString& date) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    return re.match(date).hasMatch();
}

// Whether the planner table of a year is there (removing never creates one).
bool yearTableExists(const QString& dataFolder, int year) {
    const auto where = qb::tables::periodPath(qb::tables::table(u"OpenTIMEZN"), dataFolder, year);
    return where && qb::paths::exists(where->path());
}

// Unlike YearMemoFileLine this looks for no equal line, so adding the same text twice leaves it in
// the memo twice.
void addLine(const QString& dataFolder, int year, const QString& day, const QString& text) {
    qb::tables::DataSet ds;
    OpenTIMEZN(dataFolder, ds, true, false, year);
    ds.setOrderTag(QStringLiteral("DATE"));
    // YearMemoNewDay leaves the appended row current, so the memo read next belongs to the day in
    // either case.
    if (!YearMemoSeekDay(ds, day)) YearMemoNewDay(ds, day);
    const QString memo = ds.field(QStringLiteral("MEMO1"));
    YearMemoWriteDay(ds, xIsBlank(memo) ? text : memo + kLineEnd + text);
}

void removeLine(const QString& dataFolder, int year, const QString& day, const QString& text) {
    if (!yearTableExists(dataFolder, year)) return;
    qb::tables::DataSet ds;
    OpenTIMEZN(dataFolder, ds, true, false, year);
    ds.setOrderTag(QStringLiteral("DATE"));
    if (!YearMemoSeekDay(ds, day)) return;
    bool removed = false;
    const QString memo = YearMemoWithoutLine(ds.field(QStringLiteral("MEMO1")), text, &removed);
    // When no line matched, a memo with text is not rewritten. A memo that was blank already still
    // goes to YearMemoWriteDay, which deletes the row if it holds no appointment either.
    if (removed || xIsBlank(memo)) YearMemoWriteDay(ds, memo);
}

} // namespace

bool YearMemoSeekDay(qb::tables::DataSet& ds, const QString& day) {
    // A hit of the seek is not enough: the row must not be marked deleted, and its whole DATE must
    // be the day.
    return ds.seek(day) && !ds.deleted() && ds.fieldTrim(QStringLiteral("DATE")) == day;
}

void YearMemoNewDay(qb::tables::DataSet& ds, const QString& day, const QString& lunar) {
    QString lunarDay = lunar;
    if (xIsBlank(lunarDay)) {
        bool leap = false;
        lunarDay = xCalendarPick(day, leap, QStringLiteral("N"));
    }
    // DataSet::append runs this writer twice, first to check the values and then to write them, so
    // it does nothing but set fields.
    ds.append([&](qb::tables::DataSet& d) {
        d.setField(QStringLiteral("DATE"), day);
        d.setField(QStringLiteral("LUNAR"), lunarDay);
        // Empty slots as the planner writes them, so that its first
        // appointment does not rewrite the other slots of the day.
        for (int n = 1; n <= 30; ++n)
            d.setField(QStringLiteral("H%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("  :  "));
    });
}

QString YearMemoWithoutLine(const QString& memo, const QString& text, bool* removed) {
    // "\r\n" stands first, so that a Windows line end is taken as one break and leaves no empty
    // line between its two characters.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QString wanted = xTrim(text);
    QStringList kept;
    bool any = false;
    for (const QString& l : memo.split(lineEnd)) {
        if (xTrim(l).compare(wanted, Qt::CaseInsensitive) == 0)
            any = true;
        else
            kept << l;
    }
    if (removed) *removed = any;
    // Without a match the memo goes back with its own line breaks. After a match the rest is
    // joined anew: "a\nB\nc" without "b" becomes "a\r\nc".
    return any ? kept.join(kLineEnd) : memo;
}

bool YearMemoDayHasSlots(const qb::kit::TxCursor& row) {
    for (int n = 1; n <= 30; ++n) {
        const QString slot = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // An empty slot is stored as "  :  ", which trims to ":", so a lone colon counts as no
        // time.
        const QString time = xTrim(row.field(QLatin1Char('H') + slot));
        if (!time.isEmpty() && time != QLatin1String(":")) return true;
        if (!xIsBlank(row.field(QLatin1Char('T') + slot))) return true;
    }
    return false;
}

void YearMemoWriteDay(qb::tables::DataSet& ds, const QString& memo) {
    // A day's appointments keep its row when its last line goes.
    if (xIsBlank(memo) && !YearMemoDayHasSlots(ds)) {
        ds.change([](qb::tables::DataSet& d) { d.remove(); });
        return;
    }
    ds.change([&](qb::tables::DataSet& d) {
        d.setField(QStringLiteral("MEMO1"), memo);
        d.setField(QStringLiteral("STR1"), xMemoToText(memo, 0));
    });
}

void YearMemoFileLine(qb::tables::DataSet& ds, const QString& day, const QString& text,
                      const QString& lunar) {
    // Filing a line again moves it to the end: "a\r\nb" with "a" filed once more becomes "b\r\na".
    if (!YearMemoSeekDay(ds, day)) YearMemoNewDay(ds, day, lunar);
    const QString rest = YearMemoWithoutLine(ds.field(QStringLiteral("MEMO1")), text);
    YearMemoWriteDay(ds, xIsBlank(rest) ? text : xTrim(rest) + kLineEnd + text);
}

QString YearMemoText(const YearMemoLine& line) {
    QString text = QLatin1Char('(') + xTrim(line.Content);
    if (!xIsBlank(line.Note)) text += QLatin1Char('/') + xTrim(line.Note);
    return text + QLatin1Char(')') + xTrim(line.Person);
}

QString YearMemoDay(const QString& date, const QString& calendar) {
    const QString text = xTrim(date);
    if (!isDayText(text)) return QString();
    if (xTrim(calendar) == QStringLiteral("음")) {
        bool leap = false;
        const QString solar = xCalendarPick(text, leap, QStringLiteral("R"));
        return solar == kNoDate ? QString() : solar;
    }
    const int y = text.left(4).toInt();
    const int m = text.mid(5, 2).toInt();
    const int d = text.mid(8, 2).toInt();
    // With d held to 31 the run-on stays within the first days of the next month: 02.31 of a
    // common year becomes 03.03.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return QString();
    // Counting from the first of the month lets QDate do the run-on: 2023.02.29 is 2023.02.01 plus
    // 28 days, that is 2023.03.01.
    return xDateStr(QDate(y, m, 1).addDays(d - 1));
}

bool UpdateYearMemo(const QString& dataFolder, const YearMemoLine& line) {
    const bool add = line.Mode == QLatin1String("A");
    if (!add && line.Mode != QLatin1String("D")) return false;
    const QString day = YearMemoDay(line.Date, line.Calendar);
    if (day.isEmpty()) return false;
    const QString text = YearMemoText(line);
    // The table goes by the solar day and not by the date given: the lunar day 2023.12.10 falls in
    // January 2024 and belongs to the table of 2024.
    const int year = day.left(4).toInt();
    if (add) {
        addLine(dataFolder, year, day, text);
        return true;
    }
    removeLine(dataFolder, year, day, text);
    // Lines of lunar days that fell into the next year were once written into
    // the table of the year the date names.
    const int named = xTrim(line.Date).left(4).toInt();
    // A solar date does not get here with two years: December has 31 days, so no day allowed by
    // YearMemoDay runs past the year's end.
    if (named != year) removeLine(dataFolder, named, day, text);
    return true;
}

QString YearMemoSameDay(int year, const QString& date) {
    // The result may be a day the year lacks, such as 2023.02.29 from 2020.02.29; UpdateYearMemo
    // settles that through YearMemoDay.
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + xTrim(date).mid(4, 6);
}

YearMemoAnniversary StoredYearMemoAnniversary(const qb::kit::TxCursor& row) {
    YearMemoAnniversary s;
    s.Date = row.field(QStringLiteral("ZNMS02"));
    s.Calendar = row.field(QStringLiteral("ZNMS03"));
    s.Content = row.field(QStringLiteral("ZNMS04"));
    s.Note = row.field(QStringLiteral("ZNMS08"));
    s.Person = row.field(QStringLiteral("ZNMS06"));
    // Whatever is not "N" counts as yearly, a blank field included.
    s.Yearly = xTrim(row.field(QStringLiteral("ZNMS05"))) != QLatin1String("N");
    return s;
}

void RemoveAnniversaryLines(const QString& dataFolder, const YearMemoAnniversary& row, const QString& ownerName,
                            int year) {
    const QString date = xTrim(row.Date);
    QStringList people = {xTrim(row.Person)};
    // The owner is added only as a second name; when both are equal but for letter case, one pass
    // finds the lines of both.
    if (xTrim(ownerName).compare(people.first(), Qt::CaseInsensitive) != 0)
        people << xTrim(ownerName);
    QStringList days = {date};
    if (row.Yearly && date.left(4).toInt() != year) days << YearMemoSameDay(year, date);
    // Up to two days with two names make four removals. A blank or malformed date does no harm
    // here: UpdateYearMemo returns false for it before a table is opened.
    for (const QString& day : std::as_const(days))
        for (const QString& person : std::as_const(people))
            UpdateYearMemo(dataFolder, {QStringLiteral("D"), day, row.Calendar, row.Content, row.Note, person});
}
