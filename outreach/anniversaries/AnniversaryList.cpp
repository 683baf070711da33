/*
 * Builds the filters, titles and column texts of the anniversary list and recomputes its rows for
 * a given year. The filter functions only compose expression text, and a range is added to the
 * filter already in force. The last range travels through an INI file between LoadDMRange and
 * SaveDMRange. RecomputeAnniversaries changes the rows in one bulk pass, taking dates and age from
 * AnniversaryRecords and the addressee copy from the owner tables passed in.
 */
#include "outreach/anniversaries/AnniversaryList.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "outreach/anniversaries/AnniversaryRecords.h"
#include "platform/ini/inifile.h"

#include <QDate>
#include <QDir>

#include <algorithm>

namespace qb::outreach {

namespace {

const QString kAnniversaryListSection = QStringLiteral("DMMAKE");
const QString kBlankMarker = QStringLiteral("_");

qb::IniFile rangeIni() {
    return qb::IniFile(xProgramLogFile(QStringLiteral("ZNDMMAKE.INI")));
}

// A missing INI entry is read with the marker as its default, so missing, marked and empty values
// all end up blank.
QString unmarked(const QString& value) {
    const QString v = xTrim(value);
    return v == kBlankMarker ? QString() : v;
}

// The addressee copy's slots 0 to 16 as the row keeps them.
const char* const kCopyFields[17] = {"ZNMS06", "ZNDM02", "ZNDM08", "ZNDM09", "ZNDM11", "ZNDM12",
                                     "ZNDM21", "ZNDM22", "ZNDM23", "ZNDM24", "ZNDM25", "ZNDM26",
                                     "ZNDM31", "ZNDM32", "ZNDM33", "ZNDM39", "ZNDM49"};

} // namespace

// Both tests compare text. A blank sorts before a digit, so an empty date fails while "1900.01.01"
// passes.
QString DMDefaultFilter() {
    return QStringLiteral("( ( ZNMS01 > \"          \" ) .and. ( ZNMS02 > \"1900.00.00\" ) )");
}

QString DMDefaultTitle() {
    return QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다");
}

// Conditions are appended with .and., so `current` must be a complete filter and not empty;
// DMDefaultFilter() is a fitting start.
QString DMRangeFilter(const QString& current, const TDMRange& range) {
    QString f = current;
    const QString content = xTrim(range.Content);
    const QString grade = xTrim(range.CustomerClass);
    if (!content.isEmpty()) f += QStringLiteral(" .and. ( ZNMS04 = %1)").arg(xQuoted(content));
    if (!grade.isEmpty()) f += QStringLiteral(" .and. ( ZNDM12 = %1)").arg(xQuoted(grade));
    // Added even when content and class are blank. Both ends are included, and text order equals
    // date order in the form "YYYY.MM.DD".
    f += QStringLiteral(" .and. ( ( ZNDM05 >= %1) .and. ( ZNDM05 <= %2) )")
             .arg(xQuoted(range.FromDate), xQuoted(range.ToDate));
    return f;
}

QString DMRangeTitle(const TDMRange& range) {
    QString t = range.FromDate + QLatin1Char('~') + range.ToDate;
    if (!xIsBlank(range.Content)) t += QStringLiteral(" / ") + xTrim(range.Content);
    return t;
}

TDMRange LoadDMRange(const QDate& today) {
    const qb::IniFile ini = rangeIni();
    const QString month = today.toString(QStringLiteral("yyyy.MM"));
    TDMRange r;
    r.FromDate = ini.readString(kAnniversaryListSection, QStringLiteral("FROMDATE"), month + QStringLiteral(".01"));
    // Day 31 serves every month because the bound is only compared as text: "2024.02.31" still
    // lies after "2024.02.29".
    r.ToDate = ini.readString(kAnniversaryListSection, QStringLiteral("TODATE"), month + QStringLiteral(".31"));
    r.Content = unmarked(ini.readString(kAnniversaryListSection, QStringLiteral("DESC"), kBlankMarker));
    r.CustomerClass = unmarked(ini.readString(kAnniversaryListSection, QStringLiteral("BUNRU"), kBlankMarker));
    return r;
}

void SaveDMRange(const TDMRange& range) {
    // The folder may not exist yet on a first save.
    QDir().mkpath(xProgramLogDir());
    qb::writeIniEntries(rangeIni().path(), kAnniversaryListSection,
                        {{QStringLiteral("FROMDATE"), range.FromDate},
                         {QStringLiteral("TODATE"), range.ToDate},
                         {QStringLiteral("DESC"), range.Content},
                         {QStringLiteral("BUNRU"), range.CustomerClass}});
}

QString DMSelectText(const QString& markField, const QString& selMark) {
    // Without the test for an empty mark, every row with a blank mark field would show as
    // selected.
    return !selMark.isEmpty() && xTrim(markField) == selMark ? QStringLiteral("선택") : QString();
}

QString DMMailText(const QString& flag) {
    const QString f = xTrim(flag);
    if (f == QLatin1String("0")) return QStringLiteral("제외");
    if (f == QLatin1String("1")) return QStringLiteral("직장");
    if (f == QLatin1String("2")) return QStringLiteral("자택");
    if (f == QLatin1String("3")) return QStringLiteral("모두");
    // A blank flag ends here too, since only "0" to "3" have words.
    return QStringLiteral("오류");
}

QString DMSmsText(const QString& flag) {
    return xTrim(flag) == QLatin1String("0") ? QStringLiteral("제외") : QString();
}

TDMSeek DMSeekQuery(int item, const QString& text) {
    const QString t = xTrim(text);
    switch (item) {
    case 1:
        // The key is padded on the left to the ten places of the number: "123" is sought as seven
        // blanks and "123".
        return {QStringLiteral("ZNMS00"), xPadLeft(t, 10), QString()};
    case 3:
        // The $ operator asks whether the left text occurs within the right one, so this finds the
        // text anywhere in the note.
        return {QStringLiteral("ZNMS08"), QString(), xQuoted(t) + QStringLiteral(" $ ZNMS08")};
    case 4:
        return {QStringLiteral("ZNDM05"), QString(), xQuoted(t) + QStringLiteral(" = ZNDM05")};
    // Item 2 and unknown items search the name.
    default:
        return {QStringLiteral("ZNMS06"), QString(), xQuoted(t) + QStringLiteral(" $ ZNMS06")};
    }
}

// Every row gets its number, kind and age again; dates and addressee copy change only when they
// can be determined. Written counts all rows passed, including those also counted as Unconverted.
TDMRecomputeResult RecomputeAnniversaries(tables::DataSet& rows, const QList<TDMOwners>& owners, int year,
                                          const std::function<void(qint64)>& progress) {
    TDMRecomputeResult result;
    rows.bulkChange(DMDefaultFilter(), [&](tables::DataSet& row) {
        if (progress) progress(result.Written + 1);
        const QString key = row.field(QStringLiteral("ZNMS01"));
        // The owner key is one letter for the kind followed by ten places for the number, blanks
        // included: "M       123" splits into "M" and "       123".
        const QString kind = key.left(1);
        const QString number = key.mid(1, 10);
        const QString date = xTrim(row.field(QStringLiteral("ZNMS02")));
        // Only "N" marks a single event; a blank field counts as yearly.
        const bool yearly = xTrim(row.field(QStringLiteral("ZNMS05"))) != QLatin1String("N");
        const TAnniversaryDates dates =
            AnniversaryDates(date, row.field(QStringLiteral("ZNMS03")), yearly, year);

        row.setField(QStringLiteral("ZNMS00"), number);
        if (dates.ok()) {
            row.setField(QStringLiteral("ZNDM05"), dates.Solar);
            row.setField(QStringLiteral("ZNDM06"), dates.Lunar);
        } else {
            // The solar and lunar dates of the row stay as they were.
            ++result.Unconverted;
        }
        row.setField(QStringLiteral("ZNDM04"), AnniversaryAge(date, year));
        row.setField(QStringLiteral("ZNDM13"), kind);
        ++result.Written;

        const auto mine = std::find_if(owners.cbegin(), owners.cend(),
                                       [&kind](const TDMOwners& o) { return o.Kind == kind; });
        // Leaves the addressee copy alone, but the dates and age set above still count.
        if (mine == owners.cend() || !mine->Table) return;
        // An owner that is gone leaves the row its texts: only the flags say
        // that nothing is to be sent to it.
        tables::DataSet& master = *mine->Table;
        // The order matters: the table must be open and the number not blank before a seek is
        // tried, and the last two tests look at the record the seek reached.
        const bool ownerThere = master.active() && !xTrim(number).isEmpty() && master.seek(number) &&
                                !master.eof() && !master.deleted();
        if (ownerThere) {
            aDMRecord copy;
            if (mine->Fill) mine->Fill(master, number, copy);
            // Slot 0 goes to ZNMS06, so the row also takes over the owner's current name.
            for (int i = 0; i < 17; ++i)
                row.setField(QString::fromLatin1(kCopyFields[i]), copy[size_t(i)]);
        } else {
            row.setField(QStringLiteral("ZNDM39"), QStringLiteral("0"));
            row.setField(QStringLiteral("ZNDM49"), QStringLiteral("0"));
        }
    });
    return result;
}

} // namespace qb::outreach
