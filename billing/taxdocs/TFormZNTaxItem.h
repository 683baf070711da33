#pragma once
// TFormZNTaxItem (" 거래내역"): enters a new trade document or changes the
// register's current one: the counterparty, up to 20 item lines with their
// amounts and VAT, the totals, the issue kind, the payment kind and the e-tax
// state. The register creates it per use, sets the public fields, runs it
// modally and frees it; "자료저장[F12]" closes it with result 1 once the
// document is written (TaxDocuments), "저장취소[Esc]" with result 2 and
// nothing written. A refused save keeps the window open with what was typed;
// a document is stored only with a supply and VAT that add up to its total.

#include "billing/taxdocs/TaxDocuments.h"
#include "core/kit/TxForm.h"
#include "core/main/xModuleHooks.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFormZNTaxSeek;
class TxEdit;

class TFormZNTaxItem : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int RowCount = qb::billing::kTaxLineRows;

    explicit TFormZNTaxItem(QWidget* parent = nullptr);
    ~TFormZNTaxItem() override;

    // Set before showing.
    QString Mode; // "신규" a new document, "수정" the header's current record
    qb::tables::DataSet* HeaderTable = nullptr;
    qb::tables::DataSet* LineTable = nullptr;
    TSGSet Settings;
    TPickSaupEvent OnPickSaup;

    // The proposed number into the number box, which takes the focus.
    void NextDocumentNo();
    // A row's VAT from its amount (rows 1 to 20), then the totals.
    void LineVat(int row);
    // The totals of the rows into "공급가", "부가세", "합계" (and the balance).
    void SumLines();
    // The document as the boxes hold it.
    qb::billing::TaxDocument Entry() const;

    void SaveClick();
    void CancelClick();
    void SeekClick(); // "세금계산서 발행내역"
    void SaupClick(); // "사업자 정보"
    void CalendarClick();

    // The header boxes, by field.
    QLabel* LabelZNTAX03 = nullptr;    // "업체번호" (kind C) or "관리번호" (kind P)
    QPushButton* ButtonDate = nullptr; // "*발행일자": the calendar
    TxEdit* xEditZNTAX01 = nullptr;
    TxEdit* xEditZNTAX02 = nullptr;
    TxEdit* xEditZNTAX03 = nullptr;
    TxEdit* xEditZNTAX04 = nullptr;
    TxEdit* xEditZNTAX34 = nullptr;
    TxEdit* xEditZNTAX05 = nullptr;
    TxEdit* xEditZNTAX06 = nullptr;
    TxEdit* xEditZNTAX07 = nullptr;
    TxEdit* xEditZNTAX08 = nullptr;
    TxEdit* xEditZNTAX09 = nullptr;
    TxEdit* xEditZNTAX10 = nullptr;
    TxEdit* xEditZNTAX19 = nullptr;
    TxEdit* xEditZNTAX20 = nullptr;
    TxEdit* xEditZNTAX24 = nullptr;
    TxEdit* xEditZNTAX25 = nullptr;
    TxEdit* xEditZNTAX26 = nullptr;
    QComboBox* ComboZNTAX21 = nullptr; // 발행구분
    QComboBox* ComboZNTAX23 = nullptr; // 결제구분
    QComboBox* ComboZNTAX29 = nullptr; // 전자발행상태
    TxEdit* xEditZNTAX13 = nullptr;    // 공급가
    TxEdit* xEditZNTAX14 = nullptr;    // 부가세
    TxEdit* xEditZNTAX15 = nullptr;    // 합계
    TxEdit* xEditZNTAX16 = nullptr;    // 이전미수
    TxEdit* xEditZNTAX17 = nullptr;    // 입금금액
    TxEdit* xEditZNTAX18 = nullptr;    // 결제잔액
    QLabel* LabelBizError = nullptr;   // beside the business number
    QLabel* LabelSubError = nullptr;   // beside the sub-workplace number

    struct LineRow {
        TxEdit* Date = nullptr;
        TxEdit* Item = nullptr;
        TxEdit* Spec = nullptr;
        TxEdit* Price = nullptr;
        TxEdit* Qty = nullptr;
        TxEdit* Unit = nullptr;
        TxEdit* Amount = nullptr;
        QCheckBox* Included = nullptr; // "포함"
        TxEdit* Vat = nullptr;
    };
    std::array<LineRow, RowCount> Rows; // Rows[0] is row 1

    QPushButton* ButtonSeek = nullptr;   // "세금계산서 발행내역"
    QPushButton* ButtonSaup = nullptr;   // "사업자 정보"
    QPushButton* ButtonSave = nullptr;   // "자료저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "저장취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    QWidget* buildHeader();
    QWidget* buildLines();
    QWidget* buildTotals();
    void bindLines();
    void bindHeader();
    void setEntryOrder();

    void showHeader(const qb::billing::TaxDocument& doc);
    void showParty(const qb::billing::TaxCounterparty& p, bool withNotes);
    void showLine(int row, const qb::billing::TaxLine& line);
    void clearLine(int row);
    qb::billing::TaxLine lineOf(int row) const;
    void setPartyKind(const QString& kind);
    // A row's amount from its unit price and quantity, then its VAT.
    // The line's amount from its unit price and quantity; a figure the line
    // cannot hold is refused where `typed` took it (refuseFigure).
    void lineAmount(int row, TxEdit* typed);
    // The message, the line's amount blank, the focus back on `typed` with
    // its figure kept and selected.
    void refuseFigure(int row, TxEdit* typed, const QString& text);
    // False, the line at fault refused (unless a refusal was shown since
    // `shownBefore`), when a line's figures pass what it can hold.
    bool linesHold(int shownBefore);
    // False, with a message and the total taken again, when the supply and
    // VAT do not add up to the total; a total typed alone gives both first.
    bool totalsHold();
    // A total typed alone (supply and VAT still 0): both shown, as a line's VAT is worked out.
    void showTotalSplit();
    int m_refusals = 0;
    void priceExit(int row);
    void qtyExit(int row);
    void applyBalance();
    void checkBizNo(TxEdit* box, QLabel* error);
    void focusNumber();
    bool isNew() const;
    qb::billing::TaxDocuments& docs();

    std::unique_ptr<qb::billing::TaxDocuments> m_docs;
    qint64 m_recNo = 0;               // the header record being changed
    QString m_itemBefore;             // an item box's text when it was entered
    TFormZNTaxSeek* m_seek = nullptr; // created on first use, owned by this window
};
