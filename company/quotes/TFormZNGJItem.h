#pragma once
// TFormZNGJItem (" 견적서 문서관리"): enters a new quotation ("신규"), copies
// the list's current one under a new number ("복사") or changes it ("수정"):
// the header, 30 item rows and the totals with their VAT. The list window
// creates it per use with the mode, its two data sets and the product
// picker, runs it modally and frees it. "저장[F12]" closes it with result 1
// once the quotation is written (QuoteRecords); "취소[Esc]" with result 2 and
// nothing written. A refused save (a number the user will not change, an
// amount too large) keeps the window open with what was typed.
//
// Each row keeps a record of its five values: a figure typed into a row's
// box goes into its record, leaving the product name takes the name and the
// specification, leaving the unit price or the quantity makes the amount unit
// price x quantity. The totals are the editor's own figures, worked out from
// the records and the VAT rule or typed over in their boxes. What the save
// stores comes from the records and those figures, never read back from a
// box, which shows a figure wider than itself as "#".

#include "company/quotes/QuoteRecords.h"
#include "core/kit/TxForm.h"
#include "core/main/xModuleHooks.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TxEdit;

namespace qb::company {

class TFormZNGJItem : public kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNGJItem(QWidget* parent = nullptr);
    ~TFormZNGJItem() override;

    // Set before showing.
    QString Mode; // "신규", "복사" or "수정"
    tables::DataSet* QuoteTable = nullptr;
    tables::DataSet* RowTable = nullptr;
    TPickGoodProc OnPickGood;

    // The row records' sum under the VAT rule: the editor's totals, shown in
    // the three total boxes.
    void SumTotals();
    // The product picker for row 1 to 30 with the typed text; on a choice
    // the row's boxes take the product. True when one was chosen.
    bool PickRow(int row, const QString& typed);
    // The quotation as the boxes and row records hold it.
    Quote Entry() const;
    // The record of row 1 to 30.
    const QuoteRow& RowRecord(int row) const { return m_rows[size_t(row - 1)]; }

    void SaveClick();
    void CancelClick();
    void CalendarClick();

    TxEdit* xEditZNGJ01 = nullptr;
    QToolButton* LabelZNGJ02 = nullptr; // "*견적일자": the calendar
    TxEdit* xEditZNGJ02 = nullptr;
    TxEdit* xEditZNGJ04 = nullptr;
    TxEdit* xEditZNGJ05 = nullptr;
    QComboBox* ComboBoxZNGJ12 = nullptr;
    TxEdit* xEditZNGJ07 = nullptr;
    TxEdit* xEditZNGJ10 = nullptr;
    TxEdit* xEditZNGJ11 = nullptr;
    QPlainTextEdit* MemoZNGJ88 = nullptr;

    struct RowBoxes {
        QToolButton* Label = nullptr; // the row's number: the product list
        TxEdit* Name = nullptr;
        TxEdit* Spec = nullptr;
        TxEdit* Dans = nullptr; // unit price
        TxEdit* Suea = nullptr; // quantity
        TxEdit* Cost = nullptr; // amount
    };
    std::array<RowBoxes, kQuoteRows> Rows; // Rows[0] is row 1
    QScrollArea* ScrollRows = nullptr;

    QCheckBox* CheckBoxName = nullptr;   // "제품명을 한글로 입력합니다."
    QCheckBox* CheckBoxSpec = nullptr;   // "제품규격을 한글로 입력합니다."
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    QWidget* buildHeader();
    QWidget* buildRows();
    QWidget* buildFoot();
    void bindRows();
    void showHeader(const Quote& q);
    void showRow(int row);
    void nameExit(int row);
    void numberExit(int row);
    void applyLanguage();
    bool isNew() const;
    QuoteRecords records() const;

    void bindFigure(TxEdit* box, std::function<void(qint64)> typed);

    QuoteRows m_rows;
    QuoteTotals m_totals;
    qint64 m_recNo = 0; // the header being changed
};

} // namespace qb::company
