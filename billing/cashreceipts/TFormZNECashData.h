#pragma once
// TFormZNECashData (" 현금영수증 거래내역"): enters a new cash receipt (Mode
// "신규") or changes the list's current one ("수정") in the list's data set.
// It only stores the receipt; approval is the service window's send.
//
// - A new receipt is proposed the next receipt number, this month, kind
//   "사업" and zero amounts.
// - Leaving the supply amount or the VAT sets the total to their sum; a total
//   typed while both are 0 gives them (the VAT within it at ten per cent, the
//   supply the rest), on leaving it and at the save. A save whose supply and
//   VAT do not add up to the total is refused, the total taken again.
//   Leaving the identity number sets the kind: "사업"
//   for a valid business registration number (or none), "개인" otherwise.
// - The customer part comes from an earlier receipt ("현금영수증 발행내역",
//   the quick search) or from a business registration (OnPickSaup).
// - "자료저장[F12]" refuses an empty receipt number and one another record
//   holds (a new receipt offers the next free number instead), writes through
//   ECashRecords and closes with 1; "저장취소[Esc]" closes with 2. The list's
//   data set is left on the saved receipt and in its order.

#include "core/kit/TxForm.h"
#include "core/main/xModuleHooks.h"

class QComboBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::tables {
class DataSet;
}
namespace qb::billing {
struct ReceiptEntry;
}

class TFormZNECashData : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNECashData(QWidget* parent = nullptr);

    // Set by the list before showing.
    QString Mode = QStringLiteral("신규");
    qb::tables::DataSet* Table = nullptr;
    TPickSaupEvent OnPickSaup;

    // The next receipt number into the number box, focused.
    void NextReceiptNo();
    // Stores the boxes into the data set (appended in "신규" mode); false when
    // a new receipt's number was taken meanwhile (nothing written).
    bool WriteReceipt();
    // The boxes as the table's fields.
    qb::billing::ReceiptEntry Entry() const;

    TxEdit* xEditNo = nullptr;     // " 문서번호", ZNEC18
    TxEdit* xEditMonth = nullptr;  // "해당년월", ZNEC02
    TxEdit* xEditName = nullptr;   // "고객명", ZNEC15
    TxEdit* xEditIdNo = nullptr;   // "신분확인", ZNEC04
    TxEdit* xEditSupply = nullptr; // "공급가액", ZNEC06
    TxEdit* xEditVat = nullptr;    // "부가세", ZNEC07
    TxEdit* xEditTotal = nullptr;  // "합계금액", ZNEC09
    QComboBox* ComboBoxKind = nullptr;
    QLabel* LabelGuestNo = nullptr;       // "고객번호" (ZNEC16 "P") or "업체번호" ("C")
    TxEdit* xEditGuestNo = nullptr;       // ZNEC14, read-only
    TxEdit* xEditItem = nullptr;          // "품목", ZNEC17
    QPushButton* ButtonHistory = nullptr; // "현금영수증 발행내역"
    QPushButton* ButtonSaup = nullptr;    // "사업자 정보"
    QPushButton* ButtonSave = nullptr;    // "자료저장[F12]"
    QPushButton* ButtonCancel = nullptr;  // "저장취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void ButtonSaveClick();
    void ButtonHistoryClick();
    void ButtonSaupClick();
    void setKind(const QString& kind);
    // The supply and VAT of a total typed alone into their boxes.
    void showWorkedOut();
    void focusNo();
    QString dataFolder() const;
};
