/*
 * Holds the rules for reading, writing, searching, importing and deleting counselling records,
 * apart from any window. An entry is a plain set of field texts: it comes from a stored record,
 * from a new proposal or from a sheet row, and WriteFrontEntry puts it into the table's current
 * record and rebuilds the search key. Filters and searches are returned as query text for the
 * caller to apply. The range functions share one walk in day order, which collects record numbers
 * before anything is deleted. Small settings live in INI files that are opened anew for each call.
 */
#include "company/counselling/FrontRecords.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace qb::company {

namespace {

// Serves both as the name of the day field and as the tag of the index ordered by it.
const QString kFrontDayTag = QStringLiteral("ZNFRONT01");
// The same text is written, read back and used in the filters; changing it would leave the
// finished records already stored unrecognised.
const QString kFrontFinished = QStringLiteral("완료");

// Inputs shown and written trimmed.
bool frontTrimmedField(const QString& field) {
    static const QStringList trimmed = {"ZNFRONT03", "ZNFRONT04", "ZNFRONT06", "ZNFRONT09", "ZNFRONT11",
                                        "ZNFRONT13", "ZNFRONT14", "ZNFRONT15", "ZNFRONT16"};
    return trimmed.contains(field);
}

qb::IniFile frontIni(const QString& name) {
    // The directory is made first, so that a setting can be saved before anything else has created
    // it.
    paths::makeDir(xProgramLogDir());
    return qb::IniFile(xProgramLogFile(name));
}

const QString kFrontIni = QStringLiteral("ZNFRONT.INI");
const QString kFrontIniSection = QStringLiteral("ZNFRONT");

// A time cell that Excel wrote as text behind a double quote: its characters
// 2 to 6. A time a spreadsheet keeps as a time of day comes with its seconds
// ("14:30:00"): the field holds the minute.
QString frontImportTime(const QString& cell) {
    // A cell reading "14:30 with its leading quote gives 14:30.
    if (cell.startsWith(QLatin1Char('"'))) return cell.mid(1, 5);
    // Both hour digits are required: 14:30:00 becomes 14:30, while 9:30:00 does not match and
    // comes back unchanged.
    static const QRegularExpression withSeconds(QStringLiteral("^\\s*(\\d\\d:\\d\\d):\\d\\d\\s*$"));
    const QRegularExpressionMatch m = withSeconds.match(cell);
    return m.hasMatch() ? m.captured(1) : cell;
}

} // namespace

const QStringList& FrontInputFields() {
    static const QStringList fields = [] {
        QStringList f;
        // The number is padded to two digits, so 7 gives ZNFRONT07.
        for (int n = 1; n <= 16; ++n)
            f << QStringLiteral("ZNFRONT%1").arg(n, 2, 10, QLatin1Char('0'));
        return f;
    }();
    return fields;
}

QString FrontSearchKey(const tables::DataSet& table) {
    // The comma keeps the end of the telephone and the start of the mobile from reading as one
    // number. For "AB C", "Price list", "02-123-4567" and "01" the key is
    // "ABCPricelist021234567,01".
    QString key = table.field(QStringLiteral("ZNFRONT04")) + table.field(QStringLiteral("ZNFRONT06")) +
                  table.shownField(QStringLiteral("ZNFRONT05")) + QLatin1Char(',') +
                  table.shownField(QStringLiteral("ZNFRONT12"));
    // This also removes the padding of the fields. FrontSeekQuery strips blanks and hyphens from
    // the searched text in the same way; the two must change together.
    key = xReplace(key, QStringLiteral(" "), QString());
    return xReplace(key, QStringLiteral("-"), QString());
}

void WriteFrontEntry(tables::DataSet& table, const FrontEntry& entry) {
    // A field absent from the entry is written as empty text, so an entry has to carry all sixteen
    // or it blanks the others.
    for (const QString& field : FrontInputFields())
        table.setField(field, entry.fields.value(field));
    table.setField(QStringLiteral("ZNFRONT77"), entry.finished ? kFrontFinished : QString());
    table.setField(QStringLiteral("ZNFRONT99"), QStringLiteral("good"));
    // The key from the fields as they now stand in the record, padded.
    table.setField(QStringLiteral("ZNFRONT65"), FrontSearchKey(table));
    table.setField(QStringLiteral("ZNFRONT88"), entry.memo);
}

FrontEntry ReadFrontEntry(const tables::DataSet& table) {
    FrontEntry e;
    for (const QString& field : FrontInputFields()) {
        const QString v = table.field(field);
        e.fields.insert(field, frontTrimmedField(field) ? xTrim(v) : v);
    }
    // Any other mark, such as one taken from an imported sheet, reads as not finished.
    e.finished = xTrim(table.field(QStringLiteral("ZNFRONT77"))) == kFrontFinished;
    e.memo = table.field(QStringLiteral("ZNFRONT88"));
    return e;
}

FrontEntry NewFrontEntry(const QDateTime& now, const QString& lastCounsellor, const FrontCaller& caller) {
    FrontEntry e;
    // Every field is present from the start, as WriteFrontEntry expects; the lines below only
    // replace values.
    for (const QString& field : FrontInputFields())
        e.fields.insert(field, QString());
    e.set("ZNFRONT01", xDateStr(now.date()));
    e.set("ZNFRONT02", now.toString(QStringLiteral("HH:mm")));
    e.set("ZNFRONT03", xTrim(lastCounsellor));
    e.set("ZNFRONT04", xTrim(caller.Name));
    e.set("ZNFRONT10", caller.GuestNo);
    e.set("ZNFRONT12", QStringLiteral("01"));
    // "010-1234-5678" replaces the "01" in the mobile. "02-123-4567" goes to the telephone and
    // leaves the "01" standing, as does an empty number.
    if (caller.Phone.left(2) == QLatin1String("01"))
        e.set("ZNFRONT12", caller.Phone);
    else
        e.set("ZNFRONT05", caller.Phone);
    return e;
}

QString FrontLastCounsellor() {
    const QString stored =
        xTrim(frontIni(QStringLiteral("ZNSTRING.INI")).readString(FrontSection, QStringLiteral("Name"), "_"));
    // The underscore is the default for a missing entry, so a missing name and a stored "_" both
    // propose nobody.
    return stored == QLatin1String("_") ? QString() : stored;
}

void SaveFrontLastCounsellor(const QString& name) {
    frontIni(QStringLiteral("ZNSTRING.INI")).writeString(FrontSection, QStringLiteral("Name"), name);
}

QString FrontReportForm() {
    return xTrim(frontIni(kFrontIni).readString(kFrontIniSection, QStringLiteral("RFORM"), QStringLiteral("1")));
}

void SaveFrontReportForm(const QString& form) {
    frontIni(kFrontIni).writeString(kFrontIniSection, QStringLiteral("RFORM"), form);
}

int FrontWidthOf(const QString& stored) {
    // A stored 900 gives 1022, 1100 stays 1100 and 2000 gives 1154. The limits apply on reading;
    // SaveFrontWidth writes the number as given.
    return std::clamp(xStrToInt(xTrim(stored)), 1022, 1154);
}

int FrontWidth() {
    return FrontWidthOf(frontIni(kFrontIni).readString(kFrontIniSection, QStringLiteral("WIDTH"),
                                                       QStringLiteral("1022")));
}

void SaveFrontWidth(int width) {
    frontIni(kFrontIni).writeString(kFrontIniSection, QStringLiteral("WIDTH"), QString::number(width));
}

QString FrontStateFilter(FrontState state) {
    switch (state) {
    case FrontState::All:
        break;
    case FrontState::Open:
        // Open is everything without the finished word, so blank and other marks count as open
        // too.
        return QStringLiteral("ZNFRONT77 <> ") + xQuoted(kFrontFinished);
    case FrontState::Finished:
        return QStringLiteral("ZNFRONT77 = ") + xQuoted(kFrontFinished);
    }
    return QString();
}

QString FrontStateWord(FrontState state) {
    switch (state) {
    case FrontState::All:
        return QStringLiteral("ALL");
    case FrontState::Finished:
        return QStringLiteral("YES");
    case FrontState::Open:
        break;
    }
    return QStringLiteral("NOT");
}

FrontState FrontStateOfWord(const QString& word) {
    const QString w = xTrim(word).toUpper();
    if (w == QLatin1String("ALL")) return FrontState::All;
    if (w == QLatin1String("YES")) return FrontState::Finished;
    // An empty or unknown word falls back to the open records, just like "NOT".
    return FrontState::Open;
}

FrontSameQuery SameGuestQuery(const QString& guestNo) {
    // A blank number would match every record that has no customer number, so it is refused with a
    // message in place of a query.
    if (xIsBlank(guestNo))
        return {{},
                QStringLiteral("현재 위치의 고객번호가 공백이므로 동일한 고객번호의\r이전 상담자료를 찾을수 가 "
                               "없습니다\r고객번호가 있는 위치에서만 이 작업을 할 수 있습니다.")};
    return {xLiteral(guestNo) + QStringLiteral(" = ZNFRONT10"), {}};
}

FrontSameQuery SamePhoneQuery(const QString& phone, const QString& mobile) {
    // The numbers are counted together, hyphens included. An empty telephone with the bare "01" of
    // a new record has 2 characters and is refused.
    if (xTrim(phone + mobile).size() < 7)
        return {{},
                QStringLiteral("현재 위치의 전화번호가 비정상적이므로 동일한 전화번호의\r이전 상담자료를 찾을수 "
                               "가 없습니다\r전화번호나 휴대폰번호가 7자리 이상인 위치에서만 이 작업을 할 수 "
                               "있습니다.")};
    // A blank telephone would match every record without one: the mobile
    // stands in for it.
    const QString number = xLiteral(xIsBlank(phone) ? mobile : phone);
    // arg() fills both places with the same number, so a number noted once as telephone and once
    // as mobile is still found. The .or. is not bracketed as a whole; a caller joining it to
    // another condition must add brackets.
    return {QStringLiteral("( %1 = ZNFRONT05 ) .or. ( %1 = ZNFRONT12 )").arg(number), {}};
}

QString SameGuestTooFewText() {
    return QStringLiteral("동일한 고객번호의 이전 상담자료를 찾을 수 가 없습니다.");
}

QString SamePhoneTooFewText() {
    return QStringLiteral("동일한 전화번호의 이전 상담자료를 찾을 수 가 없습니다.");
}

QString FrontSeekQuery(int item, const QString& text, const QString& within) {
    // Blank text gives no query at all, even when there is a condition in within.
    if (xTrim(text).isEmpty()) return QString();
    QString t;
    QString field;
    switch (item) {
    case 2:
        // Dots and hyphens stay in the day. As the query looks for a piece of the field, a year
        // and month alone find every day of that month.
        t = xTrim(text);
        field = QStringLiteral("ZNFRONT01");
        break;
    case 3:
    case 4:
        t = xReplace(text, QStringLiteral(" "), QString());
        field = item == 3 ? QStringLiteral("ZNFRONT03") : QStringLiteral("ZNFRONT88");
        break;
    default:
        // Item 1, and any number outside 2 to 4, searches the key, with the text stripped as the
        // key is: "123-45" becomes "12345".
        t = xReplace(xReplace(text, QStringLiteral(" "), QString()), QStringLiteral("-"), QString());
        field = QStringLiteral("ZNFRONT65");
        break;
    }
    QString q = xQuoted(t) + QStringLiteral(" $ ") + field;
    // The brackets hold a condition with .or., such as the one from SamePhoneQuery, together;
    // without them part of it could match regardless of the searched text.
    if (!xIsBlank(within)) q += QStringLiteral(" .and. ( ") + within + QStringLiteral(" )");
    return q;
}

const QList<TFormDBF2Excel::FieldPair>& FrontExcelColumns() {
    // The order is a contract with ImportFrontRow, which reads its cells by position: entry 3 is
    // the customer number, entry 17 the memo. A column moved here must be moved there too.
    static const QList<TFormDBF2Excel::FieldPair> columns = {
        {QStringLiteral("ZNFRONT01"), QStringLiteral("상담일자")},
        {QStringLiteral("ZNFRONT02"), QStringLiteral("상담시간")},
        {QStringLiteral("ZNFRONT03"), QStringLiteral("상 담 자")},
        {QStringLiteral("ZNFRONT10"), QStringLiteral("고객번호")},
        {QStringLiteral("ZNFRONT04"), QStringLiteral("고객정보")},
        {QStringLiteral("ZNFRONT05"), QStringLiteral("전화번호")},
        {QStringLiteral("ZNFRONT12"), QStringLiteral("휴 대 폰")},
        {QStringLiteral("ZNFRONT06"), QStringLiteral("상담제목")},
        {QStringLiteral("ZNFRONT11"), QStringLiteral("기타사항1")},
        {QStringLiteral("ZNFRONT13"), QStringLiteral("기타사항2")},
        {QStringLiteral("ZNFRONT14"), QStringLiteral("기타사항3")},
        {QStringLiteral("ZNFRONT15"), QStringLiteral("기타사항4")},
        {QStringLiteral("ZNFRONT16"), QStringLiteral("기타사항5")},
        {QStringLiteral("ZNFRONT07"), QStringLiteral("처리일자")},
        {QStringLiteral("ZNFRONT08"), QStringLiteral("처리시간")},
        {QStringLiteral("ZNFRONT09"), QStringLiteral("처 리 자")},
        {QStringLiteral("ZNFRONT77"), QStringLiteral("구분")},
        {QStringLiteral("ZNFRONT88"), QStringLiteral("상담내용")},
    };
    return columns;
}

qb::excel::RowOutcome ImportFrontRow(qb::excel::ImportRun& run, tables::DataSet& table,
                                     const TFormExcel2DBF::Cells& cells) {
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> out;
        for (const TFormDBF2Excel::FieldPair& column : FrontExcelColumns())
            out.insert(column.field, column.caption);
        return out;
    }();
    run.setCaptions(captions);
    const QString time = frontImportTime(cells[1]);
    const QString doneTime = frontImportTime(cells[14]);
    // Only a row lacking both day and time is skipped as blank; with one of them present it goes
    // on to the checks.
    if (xIsBlank(cells[0] + time)) return run.blank();

    // Set before the date and number cells are converted, since those can refuse the row.
    run.nameRow(QStringList({xTrim(cells[0]), xTrim(time), xTrim(cells[2])}).join(QLatin1Char(' ')));
    const QString day = qb::excel::DateCell(cells[0], QStringLiteral("상담일자"));
    FrontEntry e;
    // The numbers are cell entries counted from 0, so 2 is the sheet's third column.
    const QList<std::pair<const char*, int>> trimmed = {
        {"ZNFRONT03", 2},  {"ZNFRONT04", 4},  {"ZNFRONT06", 7},  {"ZNFRONT11", 8},  {"ZNFRONT13", 9},
        {"ZNFRONT14", 10}, {"ZNFRONT15", 11}, {"ZNFRONT16", 12}, {"ZNFRONT09", 15}};
    for (const auto& [field, cell] : trimmed)
        e.set(field, xTrim(cells[cell]));
    e.set("ZNFRONT01", day);
    e.set("ZNFRONT02", time);
    e.set("ZNFRONT07", qb::excel::DateCell(cells[13], QStringLiteral("처리일자")));
    e.set("ZNFRONT08", doneTime);
    // The cell is checked against the field's width before it is padded, so an overlong number is
    // refused and not cut.
    e.set("ZNFRONT10", xPadLeft(qb::excel::CodeCell(cells[3], table.fieldWidth(QStringLiteral("ZNFRONT10")),
                                                    QStringLiteral("고객번호")),
                                10));
    e.set("ZNFRONT05", xPhoneFormat(qb::excel::PhoneCell(cells[5], run.caption(QStringLiteral("ZNFRONT05")))));
    e.set("ZNFRONT12", xPhoneFormat(qb::excel::PhoneCell(cells[6], run.caption(QStringLiteral("ZNFRONT12")))));
    e.memo = cells[17];
    // Lone line feeds become the CR LF that memos are kept with. Text that already has CR LF is
    // left alone, because replacing its line feeds would double the carriage returns.
    if (!e.memo.contains(QStringLiteral("\r\n"))) e.memo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString state = xTrim(cells[16]);
    // The time is a code of its field's width: a longer one cut would meet
    // another session's record.
    const qb::excel::RowKey key{
        kFrontDayTag,
        3,
        {{QStringLiteral("ZNFRONT01"), day},
         {QStringLiteral("ZNFRONT02"), time, true, false, ' ', QStringLiteral("상담시간")},
         {QStringLiteral("ZNFRONT03"), xTrim(cells[2])}}};
    return run.store(table, key, [&] {
        WriteFrontEntry(table, e);
        // Has to follow WriteFrontEntry, which blanks the mark because the entry's finished flag
        // is never set here; the sheet's own word is then stored.
        table.setField(QStringLiteral("ZNFRONT77"), state);
    });
}

bool FrontDayBlank(const QString& day) {
    // An empty date mask begins with a space, which sorts before "0"; so does an empty string.
    return day < QLatin1String("0000.00.00");
}

namespace {

// The records of the range as the table lets them through, in day order.
QList<qint64> frontDayRecords(tables::DataSet& table, const QString& from, QString to) {
    if (FrontDayBlank(to)) to = from;
    const int order = table.order();
    // Puts the caller's order back on every way out, unless the table has been closed meanwhile.
    const auto restore = qScopeGuard([&] {
        if (table.active()) table.setOrder(order);
    });
    table.setOrderTag(kFrontDayTag);
    QList<qint64> records;
    table.seek(from);
    for (; !table.eof(); table.skip(1)) {
        const QString day = table.field(kFrontDayTag);
        // Days are fixed-width texts with the year first, so comparing text compares dates. In day
        // order the range is contiguous and the first day outside ends the walk; a start later
        // than the end gives no records.
        if (day < from || day > to) break;
        records << table.recNo();
    }
    return records;
}

} // namespace

int CountFrontDays(tables::DataSet& table, const QString& from, const QString& to) {
    const qint64 rec = table.eof() ? 0 : table.recNo();
    const int n = int(frontDayRecords(table, from, to).size());
    // The walk has moved the table. Its order is already restored here, so the return is made
    // under the caller's order.
    if (rec > 0) table.go(rec);
    return n;
}

int DeleteFrontDays(tables::DataSet& table, const QString& from, QString to) {
    // The records of the range first, then each deleted under its lock.
    const QList<qint64> records = frontDayRecords(table, from, to);
    for (qint64 rec : records) {
        // Going by record number keeps the loop independent of the index while records are being
        // deleted.
        table.go(rec);
        table.writeRecord(false, [&] { table.remove(); });
    }
    // The table would otherwise be left on the record just deleted; an empty range skips this
    // step.
    if (!records.isEmpty()) table.goBottom();
    return int(records.size());
}

QStringList FrontMemoLines(const QString& memo, int width) {
    QString text = memo;
    // CR LF must be replaced first: done the other way round, each one would turn into two line
    // ends and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Drops the single empty piece after a closing line end, so "a", CR LF, "b", CR LF gives two
    // lines and an empty memo gives none. Further empty lines at the end are kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    while (lines.size() > 100)
        lines.removeLast();
    // Lines are cut, not wrapped: at 67 bytes a line keeps 33 Hangul syllables, and the rest of it
    // is not returned.
    for (QString& line : lines)
        line = qb::cp949::left(line, width);
    return lines;
}

} // namespace qb::company
