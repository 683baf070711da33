#pragma once
// TFormZNECashSeek (" 빠른검색"): finds a cash receipt by a piece of its
// receipt number, identity number, approval number or name (blanks and "-"
// ignored, the search text ZNEC65), by its issue date, or by "/" and a
// customer number. One receipt found is chosen at once; several are listed.
// "선택[F12]" (Enter or a double-click in the list) closes with 1 and the
// chosen receipt's values; "취소[Esc]" closes with 2.
//
// A customer number is matched as stored, right-aligned in 10 characters.
// The window works on a data set of its own in issue-date order; a caller's
// filter (UseQuery, Query) stays in force while searching.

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

class TFormZNECashSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNECashSeek(QWidget* parent = nullptr);
    ~TFormZNECashSeek() override;

    // In: the caller's filter to keep.
    bool UseQuery = false;
    QString Query;
    // Out after a choice.
    qint64 FoundRecNo = 0;
    QString FoundGuestNo;   // ZNEC14 as stored
    QString FoundName;      // ZNEC15 trimmed
    QString FoundKind;      // ZNEC03 as stored
    QString FoundIdNo;      // ZNEC04 trimmed
    QString FoundOwnerKind; // ZNEC16

    // The search of the text in the search box, as Enter starts it.
    void RunSearch();
    // Takes the current receipt and closes with 1; nothing on an empty list.
    void Choose();

    qb::tables::DataSet& Table() { return m_table; }

    TxEdit* xEditSeek = nullptr; // "찾을 자료는[F8]"
    QPushButton* ButtonSeek = nullptr;
    QRadioButton* RadioButtonText = nullptr; // "&1.", Alt+1
    QRadioButton* RadioButtonDate = nullptr; // "&2.", Alt+2
    QLabel* LabelResult = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    // The caller's filter, or none.
    QString callerQuery() const;
    // `part` within the caller's filter.
    QString withCaller(const QString& part) const;
    void setQuery(const QString& query);
    void cancel();

    qb::kit::SeekRow m_seek;
    qb::tables::DataSet m_table;
};
