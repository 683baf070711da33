/*
 * Keeps the list on its owner's rows when the owner's number changes: a refused save and a refresh
 * both lead to reopen, which calls ReopenOnOwner under a flag that stops a second follow.
 */
#include "core/registers/TxOwnerListForm.h"

#include <QScopeGuard>

bool TxOwnerListForm::SaveShown(const std::function<void()>& save) {
    try {
        return TxListForm::SaveShown(save);
    } catch (const OwnerRenumbered& r) {
        const QString now = m_owner.refused(r);
        EnterBrowse();
        if (now.isEmpty())
            ShowCurrent();
        else
            reopen(now);
        return false;
    }
}

void TxOwnerListForm::followOwner() {
    if (!m_reopening && m_owner.follow()) reopen(m_owner.number());
}

void TxOwnerListForm::RefreshList() {
    followOwner();
    TxListForm::RefreshList();
}

void TxOwnerListForm::reopen(const QString& newNo) {
    // The window's reopen reads the list again, which follows nothing more.
    m_reopening = true;
    // Lowered also when ReopenOnOwner throws; otherwise followOwner would do nothing from then on.
    const auto done = qScopeGuard([this] { m_reopening = false; });
    ReopenOnOwner(newNo);
}

void TxOwnerListForm::ReopenOnOwner(const QString&) {
    RefreshList();
    ShowCurrent();
}
