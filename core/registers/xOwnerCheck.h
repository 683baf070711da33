#pragma once
// xOwnerCheck: a window that belongs to an owner record (a company's
// transactions or serial shipments, a customer's order) writes its rows under
// the owner's number as the window was opened with it. Another PC may give
// the owner a new number meanwhile (xChangeNo): the rows it moves are those
// stored then, not the one this window is about to write. The check finds the
// owner's record when the window opens and, while a save holds its row
// locked, reads that record again: when it holds another number now the
// save raises OwnerRenumbered with nothing written, and the window tells the
// user (the record was renumbered, not deleted) and opens again on the new
// number. An owner that is gone or deleted is not this check's business.

#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

// Raised by xOwnerCheck::check from inside a save's writer.
struct OwnerRenumbered {
    QString oldNo; // as the window had it
    QString newNo; // as stored now
};

class xOwnerCheck {
  public:
    // Opens the owner's table read-only, ordered by its number's tag.
    using Opener = std::function<void(qb::tables::DataSet&)>;

    xOwnerCheck() = default;
    // `numberField`: the owner's number field ("ZNM05", "QBM01").
    xOwnerCheck(Opener open, QString numberField);

    // Finds the owner of `number` (as typed or stored) and keeps its place;
    // a number no live record holds is not watched.
    void watch(const QString& number);
    // Raises OwnerRenumbered when the watched record holds another number.
    void check() const;
    // The number watched, as stored; empty when none.
    const QString& number() const { return m_number; }

  private:
    Opener m_open;
    QString m_field;
    QString m_number;
    qint64 m_recNo = 0;
};

// What the user is told: `owner` names the kind ("업체", "고객").
QString xOwnerRenumberedText(const QString& owner, const OwnerRenumbered& r);
