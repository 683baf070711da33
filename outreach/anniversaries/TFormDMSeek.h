#pragma once
// TFormDMSeek (" 빠른검색"): the quick search of the anniversary list on a
// data set of its own: by number (a seek), name, note or solar date. One
// match is chosen at once, several are counted and the grid takes the focus;
// "자료선택[F12]" (Enter or a double click in the grid) chooses the current
// row, whose record number is FoundRecNo. The item is kept in ZNFOUND.INI
// [SET] DMMakeSeek.

#include "core/kit/TxForm.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/DataSet.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::outreach {

class TFormDMSeek : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormDMSeek(QWidget* parent = nullptr);
    ~TFormDMSeek() override;

    qint64 FoundRecNo = 0;

    TxEdit* EditSeek = nullptr; // "찾을 자료는[F8]"
    QPushButton* ButtonSeek = nullptr; // "▷"
    QLabel* LabelResult = nullptr;
    QRadioButton* RadioItem[4] = {};
    kit::TxDBGrid* Grid = nullptr;
    QPushButton* ButtonOK = nullptr;     // "자료선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "작업취소[Esc]"

    // The chosen search item, 1 to 4.
    int Item() const;
    void RunSearch();
    void Choose();

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    kit::SeekRow m_seek;
    tables::DataSet m_table;
};

} // namespace qb::outreach
