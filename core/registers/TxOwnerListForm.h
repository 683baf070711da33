#pragma once
// TxOwnerListForm: a list window of one owner's rows (a company's
// transactions, serial shipments, employees and related persons; a
// customer's anniversaries), opened on the owner's number as stored. The
// owner is watched (xOwnerCheck): a save while another PC gave it a new
// number writes nothing, says so and goes on under the new number; one whose
// owner another PC deleted writes nothing and says so. A refresh of the list
// and a print of the owner's rows follow a renumber first, so they never
// come out empty or short for it.
//
// The window watches its owner when its tables open (watchOwner), checks it
// inside a save's writer (checkOwner) and shows its rows under a new number
// in ReopenOnOwner.

#include "core/kit/TxListForm.h"
#include "core/registers/xOwnerCheck.h"

class TxOwnerListForm : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    using TxListForm::TxListForm;

    // A save of a row of the owner: when the owner has another number now,
    // or none holds it, nothing is written, the user is told, the edit ends
    // and (renumbered) ReopenOnOwner shows the rows under the new number.
    bool SaveShown(const std::function<void()>& save) override;
    // The owner followed first.
    void RefreshList() override;

  protected:
    // The owner, watched (xOwnerCheck::company(folder, number) and the like).
    void watchOwner(xOwnerCheck owner) { m_owner = std::move(owner); }
    // Inside a save's writer: raises OwnerRenumbered (see xOwnerCheck::check).
    void checkOwner() const { m_owner.check(); }
    // Before the owner's rows are read for a print or a count: after another
    // PC's renumber the window goes on under the new number.
    void followOwner();
    const xOwnerCheck& owner() const { return m_owner; }
    // The rows under `newNo`; by default the list read again.
    virtual void ReopenOnOwner(const QString& newNo);

  private:
    void reopen(const QString& newNo);

    xOwnerCheck m_owner;
    bool m_reopening = false;
};
