#pragma once
// FamilyRecords: the family members of one owner (a customer: owner key "M"
// + its number). Up to 20 members, row n keyed by a letter ("1" to "9", then
// "A" to "K"), each in ZNFAM.DBF; a member's birthday is also an anniversary
// row "생일기념" of the owner in ZNMS.DBF and a line in this year's planner,
// so that the anniversary list and the direct-mail labels see it. A birthday
// "0000.00.00" deletes the member.
//
// Two PCs may show the same family. Load keeps each member's rows as read,
// and Save checks the rows it writes against them under their locks: a
// member another PC changed, added or deleted since stops the save before
// anything is written (kit::RecordChanged, kit::RecordDeleted).

#include "core/requests/xYearMemo.h"
#include "core/tables/DataSet.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace qb::orders {

class RecordDeletion;

inline constexpr int kFamilyRows = 20;

// One row of the family window, as its boxes hold it.
struct FamilyRow {
    QString Name;     // ZNFAM07
    QString Relation; // ZNFAM03
    QString Birthday; // ZNFAM04 "YYYY.MM.DD"
    QString Calendar; // ZNFAM05 "양", "음" or blank
    QString Note;     // ZNFAM06
    bool operator==(const FamilyRow&) const = default;
};
using FamilyRows = std::array<FamilyRow, kFamilyRows>;

// The key letter of row n (1 to 20).
QString familyRowLetter(int row);

class FamilyRecords {
  public:
    FamilyRecords(QString dataFolder, QString ownerKey, QString ownerName);

    // The rows as stored: relation, note and name trimmed; empty rows for
    // members that are not there. The family and anniversary rows read are
    // kept as the start of a change (see above).
    FamilyRows Load();
    // Writes the rows that differ from `read` (the rows as loaded), in row
    // order: first this year's planner lines (the old line out, the new one
    // in), then the anniversary rows, then the family rows. A blank birthday
    // keeps the member without anniversary; "0000.00.00" deletes the member
    // with its anniversary and line; a row without relation and name that is
    // not stored is passed over. Every stored row it writes is locked and
    // checked against the last Load first: a record another user holds
    // locked raises the engine's error, one another user changed, added or
    // deleted since raises as above; nothing is written then.
    void Save(const FamilyRows& read, const FamilyRows& now);
    // Removes every anniversary row of the owner (with its planner line) and
    // every family row; all are locked first, so a row another user holds
    // leaves everything in place and raises the engine's error.
    void DeleteAll();

    // The window's note on deleting a member.
    static QString deleteHint();
    // The anniversary key of row n: owner key, "생일기념" padded to 20, letter.
    QString anniversaryKey(int row) const;

  private:
    // The fields a member's anniversary row and family row are written with.
    void writeAnniversary(tables::DataSet& d, int row, const FamilyRow& r) const;
    static void writeMember(tables::DataSet& d, const FamilyRow& r);

    QString m_folder;
    QString m_owner;
    QString m_ownerName;
    // Each member's rows as Load read them (record 0: none was there).
    std::array<tables::RecordImage, kFamilyRows> m_family;
    std::array<tables::RecordImage, kFamilyRows> m_anniversaries;
};

// The anniversary rows (ZNMS.DBF) and family rows (ZNFAM.DBF) of an owner,
// gathered for a deletion with other rows, and the planner lines that go with
// the anniversaries. The tables stay open while the object lives.
class OwnerAnniversaries {
  public:
    // `ownerName`: the owner's name as it stands now, which the planner lines
    // may carry instead of a row's stored one.
    OwnerAnniversaries(const QString& dataFolder, const QString& ownerKey, const QString& ownerName);
    ~OwnerAnniversaries();
    // Adds the rows to the deletion.
    void addTo(RecordDeletion& deletion);
    // After the deletion: removes the planner lines of each anniversary, as
    // deleting it in the anniversary window does: on its own date and on this
    // year's day.
    void removePlannerLines();

  private:
    QString m_folder;
    QString m_ownerName;
    std::unique_ptr<tables::DataSet> m_znms;
    std::unique_ptr<tables::DataSet> m_znfam;
    QList<qint64> m_anniversaries;
    QList<qint64> m_family;
    QList<YearMemoAnniversary> m_rows;
};

// This year's planner line of a stored anniversary: the current year with the
// month and day of `date` ("YYYY.MM.DD").
QString thisYearsDay(const QString& date);

} // namespace qb::orders
