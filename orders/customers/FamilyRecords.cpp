/*
 * Keeps a member's family row, anniversary row and planner line in step. Loading remembers the
 * stored records next to the values shown, and saving uses these to check each row it will
 * overwrite or delete. A save runs in phases: collect the changed rows, lock them, update the
 * planner, then write and append. Deleting a whole owner goes through a second class, which copies
 * the anniversaries before their rows disappear, because the planner lines are found from those
 * copies.
 */
#include "orders/customers/FamilyRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "orders/desk/RecordDeletion.h"
#include "platform/seams/clock.h"

namespace qb::orders {

using tables::DataSet;

namespace {

const QString kBirthday = QStringLiteral("생일기념");
const QString kAnniversaryTag = QStringLiteral("ZNMS01+ZNMS04+ZNMS07");
const QString kFamilyTag = QStringLiteral("ZNFAM01+ZNFAM02");
const QString kDeleteDate = QStringLiteral("0000.00.00");

bool isDeleteDate(const QString& date) {
    return xTrim(date) == kDeleteDate;
}

void openAnniversaries(const QString& folder, DataSet& ds) {
    OpenZNMS(folder, ds, true, false);
    ds.setOrderTag(QStringLiteral("ZNMS01"));
}

void openFamily(const QString& folder, DataSet& ds) {
    OpenZNFAM(folder, ds, true, false);
    ds.setOrderTag(QStringLiteral("ZNFAM01"));
}

// Positions the data set on the record whose key in the current order is
// `key` (trailing blanks aside); false when none, or only a deleted one.
bool seekKey(DataSet& ds, const QString& key, const QString& keyFields) {
    ds.seek(key);
    if (ds.eof() || ds.deleted()) return false;
    QString have;
    // The position a seek leaves is not proof of a match, so the key is rebuilt from the fields
    // named in the tag, in tag order, and compared with the one wanted.
    for (const QString& f : keyFields.split(QLatin1Char('+')))
        have += ds.field(f);
    return xTrimRight(have) == xTrimRight(key);
}

// The planner line a stored anniversary row stands for, on this year's day.
YearMemoLine storedLine(const DataSet& znms, const QString& mode) {
    YearMemoLine l;
    l.Mode = mode;
    l.Date = thisYearsDay(znms.field(QStringLiteral("ZNMS02")));
    l.Calendar = znms.field(QStringLiteral("ZNMS03"));
    l.Content = znms.field(QStringLiteral("ZNMS04"));
    l.Note = znms.field(QStringLiteral("ZNMS08"));
    l.Person = znms.field(QStringLiteral("ZNMS06"));
    return l;
}

} // namespace

// Row 9 gives "9", row 10 gives "A", row 12 gives "C" and row 20 gives "K". A row outside 1 to 20
// gives an empty string, which would make an incomplete key.
QString familyRowLetter(int row) {
    if (row >= 1 && row <= 9) return QString::number(row);
    if (row >= 10 && row <= kFamilyRows) return QString(QChar(u'A' + (row - 10)));
    return QString();
}

// Six characters from position 5 are the month and day with their leading dot: in 2024,
// "1980.05.17" becomes "2024" + ".05.17".
QString thisYearsDay(const QString& date) {
    return QString::number(Clock::today().year()) + xCopyPad(date, 5, 6);
}

FamilyRecords::FamilyRecords(QString dataFolder, QString ownerKey, QString ownerName)
    : m_folder(std::move(dataFolder)), m_owner(std::move(ownerKey)), m_ownerName(std::move(ownerName)) {}

QString FamilyRecords::deleteHint() {
    return QStringLiteral("생년월일을 '0000.00.00'으로 입력하면 저장되지\n않으며 자동으로 삭제되어집니다.");
}

// The parts follow the field order of kAnniversaryTag. Padding the kind to 20 keeps the row letter
// at a fixed place, and a change here must be matched in the tag and in writeAnniversary.
QString FamilyRecords::anniversaryKey(int row) const {
    return m_owner + xPadRight(kBirthday, 20) + familyRowLetter(row);
}

FamilyRows FamilyRecords::Load() {
    FamilyRows rows;
    DataSet fam;
    openFamily(m_folder, fam);
    DataSet ms;
    openAnniversaries(m_folder, ms);
    for (int n = 1; n <= kFamilyRows; ++n) {
        // Both images are cleared first, so a repeated load cannot leave the record of a member
        // who has since gone. The anniversary image is taken even when the family row turns out to
        // be missing.
        m_family[size_t(n - 1)] = {};
        m_anniversaries[size_t(n - 1)] = {};
        if (seekKey(ms, anniversaryKey(n), kAnniversaryTag)) m_anniversaries[size_t(n - 1)] = ms.image();
        if (!seekKey(fam, m_owner + familyRowLetter(n), kFamilyTag)) continue;
        m_family[size_t(n - 1)] = fam.image();
        FamilyRow& r = rows[size_t(n - 1)];
        r.Relation = xTrim(fam.field(QStringLiteral("ZNFAM03")));
        r.Birthday = fam.field(QStringLiteral("ZNFAM04"));
        r.Calendar = fam.field(QStringLiteral("ZNFAM05"));
        r.Note = xTrim(fam.field(QStringLiteral("ZNFAM06")));
        r.Name = xTrim(fam.field(QStringLiteral("ZNFAM07")));
    }
    return rows;
}

void FamilyRecords::Save(const FamilyRows& read, const FamilyRows& now) {
    // Rows are compared whole, so a changed note alone also rewrites the member's anniversary and
    // planner line. With no difference the tables are not even opened.
    QList<int> changed;
    for (int n = 1; n <= kFamilyRows; ++n)
        if (!(read[size_t(n - 1)] == now[size_t(n - 1)])) changed << n;
    if (changed.isEmpty()) return;

    DataSet ms;
    openAnniversaries(m_folder, ms);
    DataSet fam;
    openFamily(m_folder, fam);
    // Every stored row the save writes is found by its key, locked and
    // checked against the row as shown before any is written.
    tables::RowLocks locks;
    const auto remove = [](DataSet& d) { d.remove(); };
    QList<int> newAnniversaries;
    QList<int> newMembers;
    QList<YearMemoLine> oldLines; // this year's planner lines of the anniversaries rewritten
    for (const int n : changed) {
        const FamilyRow& r = now[size_t(n - 1)];
        const bool drop = isDeleteDate(r.Birthday);
        if (drop || !xIsBlank(r.Birthday)) {
            const bool there = seekKey(ms, anniversaryKey(n), kAnniversaryTag);
            // The image from Load is handed over even when the seek found nothing, so a row that
            // vanished or appeared in the meantime is noticed as well.
            ms.keepShownRow(m_anniversaries[size_t(n - 1)], there);
            if (there) {
                // The old planner line is built now, while the row still holds its old date and
                // relation; after the write it could no longer be derived.
                oldLines << storedLine(ms, QStringLiteral("D"));
                // These writers run only at writeAll. They refer to the caller's `now` array,
                // which stays alive until Save returns.
                if (drop)
                    locks.add(ms, {ms.recNo()}, remove);
                else
                    locks.add(ms, {ms.recNo()}, [this, &r, n](DataSet& d) { writeAnniversary(d, n, r); });
            } else if (!drop) {
                newAnniversaries << n;
            }
        }
        const bool there = seekKey(fam, m_owner + familyRowLetter(n), kFamilyTag);
        fam.keepShownRow(m_family[size_t(n - 1)], there);
        if (there)
            locks.add(fam, {fam.recNo()}, drop ? tables::RowLocks::Writer(remove)
                                               : [&r](DataSet& d) { writeMember(d, r); });
        else if (!drop && !xIsBlank(r.Relation + r.Name))
            newMembers << n;
    }
    // This must come before the planner updates: a failure here leaves planner and tables as they
    // were, while later steps already write.
    locks.lockAll();

    // This year's planner: the members' old lines out, the new ones in.
    for (const YearMemoLine& line : std::as_const(oldLines))
        UpdateYearMemo(m_folder, line);
    for (const int n : changed) {
        const FamilyRow& r = now[size_t(n - 1)];
        // A deleted member or one without a birthday gets no new line; for a deleted one the loop
        // above has already taken the old line out.
        if (isDeleteDate(r.Birthday) || xIsBlank(r.Birthday)) continue;
        YearMemoLine add;
        add.Mode = QStringLiteral("A");
        add.Date = thisYearsDay(r.Birthday);
        add.Calendar = r.Calendar;
        add.Content = kBirthday;
        add.Note = r.Relation;
        add.Person = m_ownerName;
        UpdateYearMemo(m_folder, add);
    }

    // The anniversary rows, then the family rows.
    locks.writeAll();
    // New rows have no stored record to lock, so they are appended after the locked rows have been
    // written.
    for (const int n : std::as_const(newAnniversaries))
        ms.append([&](DataSet& d) { writeAnniversary(d, n, now[size_t(n - 1)]); });
    for (const int n : std::as_const(newMembers))
        fam.append([&](DataSet& d) {
            // Only a new row needs its key set; writeMember leaves owner and letter alone because
            // a stored row already carries them.
            d.setField(QStringLiteral("ZNFAM01"), m_owner);
            d.setField(QStringLiteral("ZNFAM02"), familyRowLetter(n));
            writeMember(d, now[size_t(n - 1)]);
        });
}

void FamilyRecords::writeAnniversary(DataSet& d, int n, const FamilyRow& r) const {
    d.setField(QStringLiteral("ZNMS01"), m_owner);
    d.setField(QStringLiteral("ZNMS02"), r.Birthday);
    // Month and day without the year, five characters from position 6: "1980.05.17" gives "05.17".
    d.setField(QStringLiteral("ZNMS02M"), xCopyPad(r.Birthday, 6, 5));
    d.setField(QStringLiteral("ZNMS03"), r.Calendar);
    d.setField(QStringLiteral("ZNMS04"), kBirthday);
    d.setField(QStringLiteral("ZNMS05"), QStringLiteral("Y"));
    d.setField(QStringLiteral("ZNMS06"), m_ownerName);
    d.setField(QStringLiteral("ZNMS07"), familyRowLetter(n));
    d.setField(QStringLiteral("ZNMS08"), r.Relation);
}

void FamilyRecords::writeMember(DataSet& d, const FamilyRow& r) {
    d.setField(QStringLiteral("ZNFAM03"), r.Relation);
    d.setField(QStringLiteral("ZNFAM04"), r.Birthday);
    d.setField(QStringLiteral("ZNFAM05"), r.Calendar);
    d.setField(QStringLiteral("ZNFAM06"), r.Note);
    d.setField(QStringLiteral("ZNFAM07"), r.Name);
}

// The planner lines go last, so a lock that is refused raises before any of them is touched.
void FamilyRecords::DeleteAll() {
    OwnerAnniversaries rows(m_folder, m_owner, m_ownerName);
    RecordDeletion deletion;
    rows.addTo(deletion);
    deletion.lockAll();
    deletion.deleteAll();
    rows.removePlannerLines();
}

// ---------------------------------------------------------------- an owner's rows

OwnerAnniversaries::OwnerAnniversaries(const QString& dataFolder, const QString& ownerKey,
                                       const QString& ownerName)
    : m_folder(dataFolder), m_ownerName(ownerName), m_znms(std::make_unique<DataSet>()),
      m_znfam(std::make_unique<DataSet>()) {
    openAnniversaries(m_folder, *m_znms);
    openFamily(m_folder, *m_znfam);
    const QString owner = xTrimRight(ownerKey);
    // The whole field must equal the owner, trailing blanks aside, so "M12" does not take the rows
    // of "M123".
    m_anniversaries = rowsOfKey(*m_znms, ownerKey, [&](const DataSet& d) {
        return xTrimRight(d.field(QStringLiteral("ZNMS01"))) == owner;
    });
    // The anniversaries are copied into memory here because removePlannerLines runs after the rows
    // are deleted.
    for (const qint64 rec : std::as_const(m_anniversaries)) {
        m_znms->go(rec);
        m_rows << StoredYearMemoAnniversary(*m_znms);
    }
    m_family = rowsOfKey(*m_znfam, ownerKey, [&](const DataSet& d) {
        return xTrimRight(d.field(QStringLiteral("ZNFAM01"))) == owner;
    });
}

OwnerAnniversaries::~OwnerAnniversaries() = default;

void OwnerAnniversaries::addTo(RecordDeletion& deletion) {
    deletion.add(*m_znms, m_anniversaries);
    deletion.add(*m_znfam, m_family);
}

void OwnerAnniversaries::removePlannerLines() {
    // The year is read once, so a run across midnight at New Year uses the same year for all rows.
    const int year = Clock::today().year();
    for (const YearMemoAnniversary& row : std::as_const(m_rows))
        RemoveAnniversaryLines(m_folder, row, m_ownerName, year);
}

} // namespace qb::orders
