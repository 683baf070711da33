/*
 * Checks an anniversary, works out its solar and lunar dates for a year, and stores it with its
 * planner lines. AnniversaryDates is the core: Check uses it to refuse dates that cannot be
 * converted, and Write uses it to fill the row. Write itself refuses nothing, so Check has to come
 * first. OwnerCopy supplies the addressee copy that Write takes. AddLines and RemoveLines keep the
 * planner in the same data folder in step.
 */
#include "outreach/anniversaries/AnniversaryRecords.h"

#include "core/kit/TxCursor.h"
#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/requests/xYearMemo.h"

#include <QDate>
#include <QStringList>

namespace qb::outreach {

namespace {

const QString kSolar = QStringLiteral("양");
const QString kLunar = QStringLiteral("음");
const QString kTryAgain = QStringLiteral("\r\r확인 후 다시 작업바랍니다.");

// Needs a solar date that is not empty; both callers test for that first.
QString lunarOf(const QString& solar) {
    bool leap = false;
    return xCalendarPick(solar, leap, QStringLiteral("N"));
}

// A date as a person may have one: a real solar day, or a lunar day of a
// month of 29 or 30 days (the calendar runs a 30th of a short month on).
bool isPossibleDay(const QString& date, bool lunar) {
    // "2023.02.30" fails here as a solar day, while the lunar branch below accepts a 30th in any
    // month.
    if (!lunar) return QDate::fromString(date, QStringLiteral("yyyy.MM.dd")).isValid();
    if (YearMemoDay(date, QString()).isEmpty()) return false; // not "YYYY.MM.DD" with a month and day
    return date.mid(8, 2).toInt() <= 30;
}

bool isSolar(const QString& calendar) {
    // Anything but the solar mark, a blank included, takes the lunar branch in AnniversaryDates.
    return xTrim(calendar) == kSolar;
}

// The planner line of one anniversary on one day.
YearMemoLine memoLine(const QString& mode, const QString& date, const QString& calendar,
                      const QString& content, const QString& note, const QString& person) {
    return {mode, date, calendar, content, note, person};
}

} // namespace

// A single event converts its own date and ignores `year`; a yearly one is first moved to that
// year. An empty Solar means that the conversion failed.
TAnniversaryDates AnniversaryDates(const QString& date, const QString& calendar, bool yearly, int year) {
    TAnniversaryDates out;
    const QString own = xTrim(date);
    if (!yearly) {
        if (isSolar(calendar)) {
            out.Solar = YearMemoDay(own, kSolar);
            out.Lunar = out.Solar.isEmpty() ? QString() : lunarOf(out.Solar);
        } else {
            out.Solar = YearMemoDay(own, kLunar);
            out.Lunar = own;
        }
        return out;
    }
    if (isSolar(calendar)) {
        out.Solar = YearMemoDay(YearMemoSameDay(year, own), kSolar);
        out.Lunar = out.Solar.isEmpty() ? QString() : lunarOf(out.Solar);
        return out;
    }
    out.Lunar = YearMemoSameDay(year, own);
    out.Solar = YearMemoDay(out.Lunar, kLunar);
    // A day late in the lunar year falls in the next solar year, so the lunar year before is used
    // instead. For 2024, lunar 12.15 gives solar 2025.01.14; the second try with 2023.12.15 gives
    // 2024.01.25. Lunar may therefore carry the year before `year`.
    if (!out.Solar.isEmpty() && out.Solar.left(4).toInt() > year) {
        out.Lunar = YearMemoSameDay(year - 1, own);
        out.Solar = YearMemoDay(out.Lunar, kLunar);
    }
    return out;
}

QString AnniversaryAge(const QString& date, int year) {
    // The first year counts as 1 and the text is padded to three places: 1990 in 2024 gives " 35".
    return QString::asprintf("%3d", year - xTrim(date).left(4).toInt() + 1);
}

AnniversaryRecords::AnniversaryRecords(QString dataFolder, TAnniversaryOwner owner)
    : m_folder(std::move(dataFolder)), m_owner(std::move(owner)) {}

QString AnniversaryRecords::OwnerNumber() const {
    return m_owner.OwnerKey.mid(1, 10);
}

// An empty result means the input is good; otherwise it is the message for the first rule broken.
QString AnniversaryRecords::Check(const TAnniversaryInput& in, int year) {
    const QString calendar = xTrim(in.Calendar);
    if (!calendar.isEmpty() && calendar != kSolar && calendar != kLunar)
        return QStringLiteral("양음구분은 '양', '음' 또는 공백(모름)으로 입력하세요.") + kTryAgain;
    const QString date = xTrim(in.Date);
    if (!isPossibleDay(date, calendar == kLunar))
        return QStringLiteral("기념일자 %1 은(는) 올바른 날짜가 아닙니다.").arg(date) + kTryAgain;
    // Both days must convert: the date as entered and the one it has in `year`.
    if (YearMemoDay(date, calendar).isEmpty() || !AnniversaryDates(date, calendar, in.Yearly, year).ok())
        return QStringLiteral("기념일자 %1 은(는) 양력과 음력을 서로 바꿀 수 없는 날짜입니다.\r"
                              "(음력은 1900년부터 2050년까지 바꿀 수 있습니다)")
                   .arg(date) +
               kTryAgain;
    return QString();
}

aDMRecord AnniversaryRecords::OwnerCopy() const {
    aDMRecord copy;
    // Both flags start at "0", the value RecomputeAnniversaries gives to rows whose owner is gone,
    // so an owner without a table or fill hook is sent nothing.
    copy[15] = copy[16] = QStringLiteral("0");
    if (!m_owner.OpenMasterTable || !m_owner.FillDMRecordHook) return copy;
    tables::DataSet master;
    m_owner.OpenMasterTable(m_folder, master, false, false);
    // The order is set before the hook runs, since the hook gets the table and a number to look
    // up.
    if (!m_owner.KeyField.isEmpty()) master.setOrderTag(m_owner.KeyField);
    m_owner.FillDMRecordHook(master, OwnerNumber(), copy);
    return copy;
}

// Only sets fields on the row; committing is left to the caller. Unlike the yearly recomputation,
// it also stores dates that came out empty.
void AnniversaryRecords::Write(kit::TxCursor& row, const TAnniversaryInput& in, const aDMRecord& copy,
                               int year) const {
    const QString date = xTrim(in.Date);
    const TAnniversaryDates dates = AnniversaryDates(date, in.Calendar, in.Yearly, year);
    const auto set = [&row](const char* field, const QString& value) {
        row.setField(QString::fromLatin1(field), value);
    };
    set("ZNMS00", OwnerNumber());
    set("ZNMS01", m_owner.OwnerKey);
    set("ZNMS02", date);
    set("ZNMS02M", date.mid(5, 5));
    set("ZNMS03", in.Calendar);
    set("ZNMS04", xTrim(in.Content));
    set("ZNMS05", in.Yearly ? QStringLiteral("Y") : QStringLiteral("N"));
    set("ZNMS06", m_owner.OwnerName);
    set("ZNMS08", xTrim(in.Note));
    set("ZNDM04", AnniversaryAge(date, year));
    set("ZNDM05", dates.Solar);
    set("ZNDM06", dates.Lunar);
    set("ZNDM13", m_owner.OwnerKey.left(1));
    // The addressee copy, slots 1 to 16 (slot 0, the name, is the owner's name above).
    static const char* const slotFields[17] = {nullptr,  "ZNDM02", "ZNDM08", "ZNDM09", "ZNDM11", "ZNDM12",
                                          "ZNDM21", "ZNDM22", "ZNDM23", "ZNDM24", "ZNDM25", "ZNDM26",
                                          "ZNDM31", "ZNDM32", "ZNDM33", "ZNDM39", "ZNDM49"};
    // Starts at 1 because slot 0 has no field name in the table above.
    for (size_t i = 1; i < copy.size(); ++i)
        set(slotFields[i], copy[i]);
}

void AnniversaryRecords::AddLines(const TAnniversaryInput& in, int year) const {
    const QString date = xTrim(in.Date);
    UpdateYearMemo(m_folder, memoLine(QStringLiteral("A"), date, in.Calendar, in.Content, in.Note,
                                      m_owner.OwnerName));
    // A yearly event gets a second line in the current year. When the date already lies in that
    // year, this would be the same line again.
    if (in.Yearly && date.left(4).toInt() != year)
        UpdateYearMemo(m_folder, memoLine(QStringLiteral("A"), YearMemoSameDay(year, date), in.Calendar, in.Content,
                                          in.Note, m_owner.OwnerName));
}

void AnniversaryRecords::RemoveLines(const TStoredAnniversary& row, int year) const {
    // Works from the stored row, so the lines removed are those of the anniversary as it was
    // saved, under the owner's name that AddLines also uses.
    RemoveAnniversaryLines(m_folder, row, m_owner.OwnerName, year);
}

} // namespace qb::outreach
