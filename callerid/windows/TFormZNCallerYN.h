#pragma once
// TFormZNCallerYN (" 자동닫기-확인"): asked when a registered caller rings
// while the user works in other windows. "Y" rejects the running dialogs,
// closes every shown window but the caller bar, the engine and itself (each
// saving its state as on any close) and opens the caller's record; "N" only
// hides it. Created once at start, on top, shown without waiting; while it
// is shown it is modal, in front of the pop-up, and takes the keys.

#include "callerid/engine/CallerViews.h"
#include "core/kit/TxForm.h"

class QPlainTextEdit;
class QPushButton;

namespace qb::callerid {

class TFormZNCallerYN : public kit::TxForm, public TCallerAutoCloseView {
    Q_OBJECT
  public:
    explicit TFormZNCallerYN(QWidget* parent = nullptr);

    // ---- set by the opener before showing
    QString OwnerNo;
    QString OwnerKind;
    QString Line;
    QString CidKey;
    TOpenRecordEvent OnOpenRecord;

    // The engine's alert: fields from the call, the caller text, shown.
    void Confirm(const TCallerPopupArgs& args) override;

    void YesClick();
    void NoClick();

    QPlainTextEdit* MemoCID2 = nullptr;
    QPushButton* AdvSmoothButtonYes = nullptr;
    QPushButton* AdvSmoothButtonNo = nullptr;
};

} // namespace qb::callerid
