#pragma once
// TFormZNScope93 (" 기간별 세부내역서"): the range of the money ledger's period
// report. The opener sets FromDate and ToDate ("YYYY.MM.DD"); the dialog
// shows them with the choices kept in ZNSTRING.INI [ZNScope93]: NOZNB02,
// NOZNB03, NOZNB13 ("Y": no subtotals by summary, none by remark, no
// balance), BUGA ("1" VAT entries only, "2" entries without VAT only, else
// all) and the summary and remark filters SCOPE02 and SCOPE03 ("_": none).
// The two filters are read as stored: the settings' reader upper-cases, and a
// filter of Latin letters would then never match its entries again.
//
// "설정[F12]" takes the boxes and sets Accepted; "취소[Esc]" leaves it false.
// Either way the choices are written back when the dialog closes.
// "테이블" picks the summary from the list "ZNB021"; "공 백" empties both
// filter boxes.

#include "core/kit/TxForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::ledgers {

class TFormZNScope93 : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNScope93(QWidget* parent = nullptr);

    QString FromDate;
    QString ToDate;
    QString VatChoice = QStringLiteral("3"); // "1", "2" or "3"
    QString NoSummaryTotals = QStringLiteral("Y");
    QString NoRemarkTotals = QStringLiteral("Y");
    QString NoBalance = QStringLiteral("Y");
    QString SummaryFilter; // blank: no filter
    QString RemarkFilter;
    bool Accepted = false;

    static QString Section() { return QStringLiteral("ZNScope93"); }

    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    QCheckBox* CheckBoxNoZNB02 = nullptr; // "적요별 소계를 출력하지 않습니다."
    QCheckBox* CheckBoxNoZNB03 = nullptr; // "비고별 소계를 출력하지 않습니다."
    QCheckBox* CheckBoxNoZNB13 = nullptr; // "잔액 항목을 출력하지 않습니다."
    QRadioButton* RadioButtonVat = nullptr;   // "부가세가 포함된 자료만 인쇄합니다."
    QRadioButton* RadioButtonNoVat = nullptr; // "부가세가 포함되지 않은 자료만 인쇄합니다."
    QRadioButton* RadioButtonAll = nullptr;   // "모든 자료를 인쇄합니다."
    TxEdit* xEditZNB02 = nullptr; // the summary filter
    TxEdit* xEditZNB03 = nullptr; // the remark filter
    QPushButton* ButtonTable = nullptr;
    QPushButton* ButtonBlank = nullptr;
    QPushButton* ButtonSet = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void Set();
    void PickSummary();

  protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace qb::ledgers
