#pragma once
// SaupRecords: the business registrations of customers and companies in
// HJDOC.DBF, one per owner. An owner's registration is found by its full key
// on tag HJDOC01: the owner number right-aligned in ten characters followed by
// the kind letter, "C" for a company and a blank for a customer, compared
// exactly. So a customer and a company with the same number keep two records,
// and a customer without one never reaches the company's.
//
// The fourteen values of a registration travel as a TSaupRecord
// (core/main/xModuleHooks.h), in the form the picker hands them over: the owner
// number, the registration and sub-workplace numbers, the mobile and the
// cash-receipt kind as stored, the others trimmed.

#include "core/main/xModuleHooks.h"

#include <QString>

#include <optional>

namespace qb::tables {
class DataSet;
struct RecordImage;
}

namespace qb::company {

// The owner number as stored (trimmed, right-aligned in ten) and the kind
// letter ("C", or a blank for any other kind).
QString SaupOwnerNo(const QString& ownerNo);
QString SaupOwnerKind(const QString& ownerKind);
// The key on tag HJDOC01: owner number + kind letter.
QString SaupKey(const QString& ownerNo, const QString& ownerKind);

// The search text HJDOC65: registration number, representative, trade name and
// cash-receipt identification joined by ",", every blank and "-" removed.
QString SaupSearchText(const TSaupRecord& values);

// The fourteen values of the record the data set stands on.
TSaupRecord SaupValues(const tables::DataSet& hjdoc);

class SaupRecords {
  public:
    explicit SaupRecords(QString dataFolder);

    // The owner's registration; none when the owner has no live record.
    // `shown` takes the record as read, the start of a change of it.
    std::optional<TSaupRecord> Find(const QString& ownerNo, const QString& ownerKind,
                                    tables::RecordImage* shown = nullptr) const;
    // Stores the values as the owner's registration (HJDOC01 and HJDOC35 from
    // the owner, HJDOC65 made from the values; values.HJDOC01 is not read),
    // appending the record when the owner has none. True when appended. A blank
    // owner number stores nothing: false. A record another user holds locked
    // raises the engine's error; nothing is written then. With the record as
    // Find showed it, another user's change or deletion of it since writes
    // nothing either (kit::RecordChanged, kit::RecordDeleted).
    bool Save(const QString& ownerNo, const QString& ownerKind, const TSaupRecord& values,
              const tables::RecordImage* shown = nullptr) const;

  private:
    QString m_folder;
};

// What the picker does with a typed search text.
struct SaupSeek {
    enum class Kind {
        Blank,  // nothing to search: "찾을 자료가 공백입니다. ..."
        Number, // "/" and an owner number: `value` is the number right-aligned in ten
        Text,   // `value` is the query on HJDOC65
    };
    Kind kind = Kind::Blank;
    QString value;
};
// Blanks are removed first; a text starting with "/" is a number; any other
// loses its "-" and reaches the query only as a literal (xQuoted), so a double
// quote typed cannot end it. A text with nothing left to look for is blank.
SaupSeek SaupSeekOf(const QString& typed);

} // namespace qb::company
