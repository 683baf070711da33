#pragma once
// TFormCorpSeek (" 빠른검색"): the modal quick search of the companies on a
// data set of its own. Kind 1 looks for names, date and telephones (ZNM65),
// or after "/" a company number; with "1번 검색항목에 연속검색 기능을 사용합니다."
// a search that finds nothing goes on to the addresses, the other items and
// the number. Kind 2 looks in the addresses (ZNM66), kind 3 in the other
// items (ZNM64). A caller's condition (FilterOn > 0, Filter) limits every
// search. One hit is chosen at once; "선 택[F12]" (Enter or a double click in
// the list) closes with OK and gives ResultRecNo, ResultNo and ResultName.
//
// The last search is kept per PC (ZNSTRING.INI [CorpSeek], the kind in
// ZNFOUND.INI CorpSeek, the list's layout CorpSeek): opened again, the window
// shows the last hits at the company last chosen.

#include "core/kit/TxForm.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/DataSet.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormCorpSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormCorpSeek(QWidget* parent = nullptr);
    ~TFormCorpSeek() override;

    // Set by the caller.
    int FilterOn = 0;
    QString Filter;
    // The answer after "선 택[F12]".
    qint64 ResultRecNo = 0;
    QString ResultNo;   // ZNM05 as stored
    QString ResultName; // ZNM01 trimmed

    TxEdit* EditSeek = nullptr; // "찾을 자료는[F8]"
    QPushButton* ButtonSeek = nullptr;
    QLabel* LabelResult = nullptr;
    QCheckBox* CheckBoxNext = nullptr; // continued search
    QCheckBox* CheckBoxSort = nullptr; // name order
    QRadioButton* RadioKind[3] = {};
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "선 택[F12]"
    QPushButton* ButtonCancel = nullptr; // "취 소[Esc]"

    // The search kind chosen, 1 to 3; 0 for none.
    int Kind() const;
    void RunSearch();
    void Choose();
    qb::tables::DataSet& Table() { return m_table; }

    // The columns of the company lists (the quick search and the duplicate list).
    static QList<qb::kit::TxColumn> Columns();

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void applyOrder();
    void restoreLastSearch();

    qb::kit::SeekRow m_seek;
    qb::tables::DataSet m_table;
    qint64 m_count = 0;
};
