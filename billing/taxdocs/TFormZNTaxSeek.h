#pragma once
// TFormZNTaxSeek (" 빠른검색"): finds one trade document of ZNTAX.DBF by a
// part of its number, business number or trade name, by its issue date, or
// by its counterparty number ("/" and the number). The caller sets the scope,
// runs it modally (result 1 "선택[F12]", 2 "취소[Esc]") and reads FoundRecNo
// and Picked. A search replaces the caller's scope while the dialog is open;
// choosing or cancelling puts it back. The dialog has a data set of its own,
// opened on show and closed on close; the search choice is kept in
// ZNFOUND.INI [SET] ZNTaxSeek4.

#include "billing/taxdocs/TaxDocuments.h"
#include "core/kit/TxForm.h"
#include "core/kit/xSeekRow.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNTaxSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNTaxSeek(QWidget* parent = nullptr);
    ~TFormZNTaxSeek() override;

    // The caller's range: the filter applies while the count is above 0.
    qint64 ScopeCount = 0;
    QString ScopeFilter;
    // Results of a choice.
    qint64 FoundRecNo = 0;
    qb::billing::TaxCounterparty Picked;

    // The search text and the result line as after a change of the choice.
    void ResetSearch();
    // Searches the box's text; one hit is chosen at once.
    void RunSearch();
    // Takes the current document and closes with result 1 (nothing current:
    // the dialog stays).
    void Choose();
    void Cancel();

    qb::tables::DataSet& Table() { return *m_table; }

    qb::kit::TxDBGrid* Grid = nullptr;
    TxEdit* EditSeek = nullptr;        // "찾을 자료는[F8]"
    QPushButton* ButtonSeek = nullptr; // "▷"
    QLabel* LabelResult = nullptr;
    QGroupBox* GroupChoice = nullptr;    // "검색항목[ALT+?]"
    QRadioButton* RadioNumber = nullptr; // "1.영수증번호+사업자번호+업체상호+/업체번호"
    QRadioButton* RadioDate = nullptr;   // "2.발행일자"
    QPushButton* ButtonOK = nullptr;     // "선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    // The caller's range back on the table.
    void restoreScope();

    qb::kit::SeekRow m_seek;
    std::unique_ptr<qb::tables::DataSet> m_table;
};
