#pragma once
// xOwnerCheck: a window that belongs to an owner record (a company's
// transactions, serial shipments, employees, documents or memo; a customer's
// orders, family, anniversaries or documents) writes its rows under the
// owner's number as the window was opened with it. Another PC may give the
// owner a new number meanwhile (xChangeNo), or delete it: the rows a renumber
// moves are those stored then, not the one this window is about to write.
//
// The check finds the owner's record when the window opens and, while a save
// holds its row locked (or right before it writes), reads that record again:
// when it holds another number now the save raises OwnerRenumbered with
// nothing written, and the window tells the user (the record was renumbered,
// not deleted) and opens again on the new number. An owner deleted since, or
// a number no owner held when the window opened, raises OwnerRenumbered
// without a new number: nothing is ever stored under a number no owner holds.
//
// What reads the owner's rows (a list's refresh, a statement, a count) asks
// follow() first: after a renumber it goes on under the new number.

#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

// Raised by xOwnerCheck::check from inside a save's writer.
struct OwnerRenumbered {
    QString oldNo; // as the window had it
    QString newNo; // as stored now; empty when no owner holds the number
    bool gone() const { return newNo.trimmed().isEmpty(); }
};

class xOwnerCheck {
  public:
    // Opens the owner's table read-only, ordered by its number's tag.
    using Opener = std::function<void(qb::tables::DataSet&)>;

    xOwnerCheck() = default;
    // `numberField`: the owner's number field ("ZNM05", "QBM01"); `kind` the
    // word the user is told ("업체", "고객").
    xOwnerCheck(Opener open, QString numberField, QString kind);

    // The customers (QBM01) and the companies (ZNM05) of a data folder; the
    // owner of `number` watched when one is given.
    static xOwnerCheck customer(const QString& folder, const QString& number = QString());
    static xOwnerCheck company(const QString& folder, const QString& number = QString());
    // The owner of a key that starts with the owner's kind: "M" + customer
    // number, "C" + company number; watched at once. Another key: none.
    static xOwnerCheck ofKey(const QString& folder, const QString& ownerKey);

    // Finds the owner of `number` (as typed or stored) and keeps its place.
    // A blank number is not watched.
    void watch(const QString& number);
    // Raises OwnerRenumbered when the watched owner holds another number
    // now, was deleted, or was not found (and still is not).
    void check() const;
    // For a read of the owner's rows: true when another PC renumbered the
    // owner, whose new number is watched from now on (number()).
    bool follow();
    // The number watched, as stored; empty when none.
    const QString& number() const { return m_number; }
    const QString& kind() const { return m_kind; }

    // A save of the owner's rows: the owner checked, then `save` (which may
    // check again under its lock). When the owner has another number, or
    // none holds it, nothing was written: the user is told, a renumbered
    // owner is watched under its new number and `reopen` shows its rows
    // under it. True when `save` ran through.
    bool save(const std::function<void()>& save, const std::function<void(const QString& newNo)>& reopen);
    // What a refused save does, for a window that runs its save itself: the
    // user told, the new number watched; it is given back (empty when gone).
    QString refused(const OwnerRenumbered& r);

  private:
    // Finds the live record holding m_number; 0 when none.
    qint64 find() const;

    Opener m_open;
    QString m_field;
    QString m_kind;
    QString m_number;
    mutable qint64 m_recNo = 0;
};

// What the user is told: `owner` names the kind ("업체", "고객"); a gone
// owner is told as such.
QString xOwnerRenumberedText(const QString& owner, const OwnerRenumbered& r);
// A window opened on a number no owner holds: the owner was deleted, or
// renumbered since the number was read.
QString xOwnerMissingText(const QString& owner, const QString& number);
