// xChoice: a choice box showing a value read from a record.
#include "core/kit/xChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Marks the entry showStored added for a value the list lacks.
constexpr int kStoredOnlyRole = Qt::UserRole + 0x51;

} // namespace

void showStored(QComboBox* box, const QString& value) {
    const QString wanted = value.trimmed();
    {
        // The entry of an earlier value the list lacked goes unseen: what the
        // window hears of is the entry shown now.
        const QSignalBlocker quiet(box);
        for (int i = box->count() - 1; i >= 0; --i)
            if (box->itemData(i, kStoredOnlyRole).toBool() && box->itemText(i).trimmed() != wanted)
                box->removeItem(i);
    }
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).trimmed() == wanted) {
            box->setCurrentIndex(i);
            return;
        }
    }
    if (wanted.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    box->addItem(wanted);
    box->setItemData(box->count() - 1, true, kStoredOnlyRole);
    box->setCurrentIndex(box->count() - 1);
}
