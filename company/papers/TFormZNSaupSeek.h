#pragma once
// TFormZNSaupSeek (" 빠른검색"): picks a business registration of any owner,
// for the tax-invoice and cash-receipt windows (through the main window's
// PickSaupRecord). The search finds a piece of the registration number,
// representative, trade name or cash-receipt identification (blanks and "-"
// ignored, the search text HJDOC65), or, after "/", an owner number (the
// number's first record, whatever its kind). One registration found is chosen
// at once; several are listed. "자료선택[F12]" (Enter or a double click in the
// list) closes with 1 and keeps the chosen record's fourteen values;
// "작업취소[Esc]" closes with 2. The list is in trade-name order; the order
// a number search selects stays.

#include "core/kit/TxForm.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNSaupSeek : public qb::kit::TxForm, public TSaupSeekResult {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNSaupSeek(QWidget* parent = nullptr);
    ~TFormZNSaupSeek() override;

    // The values of the registration chosen (empty before a choice).
    TSaupRecord SaupRecord() const override { return m_chosen; }

    // The search of the text in the search box, as Enter starts it.
    void Search();
    // Takes the current registration and closes with 1; nothing on an empty list.
    void Choose();

    qb::tables::DataSet& Table() { return m_table; }

    TxEdit* xEditSeek = nullptr; // "찾을 자료는[F8]"
    QPushButton* ButtonSeek = nullptr;
    QLabel* LabelResult = nullptr;
    QRadioButton* RadioButtonText = nullptr; // "&1.등록번호+대표자명+상호+신분확인+/관리번호", Alt+1
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "자료선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "작업취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    qb::kit::SeekRow m_seek;
    qb::tables::DataSet m_table;
    TSaupRecord m_chosen;
};
