#pragma once
// TFormZNScope91 (" 예금관리 범위설정"): the shared range dialog with a
// description beside the day, month or period. After it closes the opener
// reads ScopeKind (0 cancelled, 1 day, 2 month, 3 period), FirstText,
// SecondText and ScopeText (the description, blank for all of them).

#include "core/kit/xZNScope92.h"

class QToolButton;

class TFormZNScope91 : public TFormZNScope92 {
    Q_OBJECT
  public:
    explicit TFormZNScope91(QWidget* parent = nullptr);

    QString FirstText;
    QString SecondText;
    QString ScopeText;

    // The pick list of descriptions; a pick replaces the description.
    void PickDescription();

    QGroupBox* GroupBoxZNB02 = nullptr;
    QToolButton* StaticTextZNB02 = nullptr; // "*적   요"
    TxEdit* xEditZNB02 = nullptr;

    void done(int result) override;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
};
