#pragma once
// TFormQBScope02 (" 범위설정"): the order dates of the dormant-customer list,
// from the month's first day to today unless changed. "설정[F12]" closes with
// 1 and fills the results; "취소[Esc]" closes with 2. TFormQBScope01 adds to
// it what the best-customer list asks.

#include "core/kit/TxForm.h"

class QGroupBox;
class QPushButton;
class TxEdit;

class TFormQBScope02 : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormQBScope02(QWidget* parent = nullptr);

    QString FromDate;
    QString ToDate;

    QGroupBox* GroupBoxDate = nullptr;
    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    QPushButton* ButtonSet = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    TFormQBScope02(QWidget* parent, const QString& positionKey, int defTop, int defLeft);
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
    // The dates read into the results; then the dialog closes with ResultOK.
    virtual void setClicked();
    // Where Enter in the end date goes.
    virtual QWidget* afterDates() const;
    // The window's rows: the dates, what a derived dialog adds, the buttons.
    void addRow(QWidget* row);

  private:
    void build();
};
