#pragma once
// TFormZNCallerAll (" CID 수신내역"): every logged call in one grid, the
// history table's rows first, then the recent calls (the newest 200,000 in
// all). From it the user opens the caller's record, deletes a call (its row
// stays, in red), bulk-deletes a range of the history, fills in the callers
// of numbers registered since, and exports the grid to Excel. Modal.
// The grid holds where each call lies and reads the calls it shows; closing
// the window gives the memory of the list back to the system.
//
// TFormZNCallerComp (" 일괄삭제", the kit's bulk delete by days): deletes
// every call of a day range and says how many went: "T" from the recent
// calls, "A" (the browser's) from both tables, anything else from the
// history. A blank end deletes nothing. Modal.

#include "callerid/engine/CallerViews.h"
#include "callerid/windows/CallHistory.h"
#include "core/kit/TxDaysDeleteDialog.h"
#include "core/kit/TxForm.h"

#include <memory>

namespace qb::kit {
class TxStringGrid;
}
namespace qb::tables {
class DataSet;
}

class QPushButton;
class TxEdit;

namespace qb::callerid {

class TFormZNCallerAll : public kit::TxForm {
    Q_OBJECT
  public:
    enum Column {
        ColSeq,
        ColDateTime,
        ColTele,
        ColLine,
        ColSeri,
        ColName,
        ColAddr,
        ColData,
        ColSNum,
        ColMode,
        ColBuff,
        ColStat,
        ColTable,
        ColRecNo,
        ColumnCount
    };
    static constexpr int MaxRows = 200000;

    explicit TFormZNCallerAll(QWidget* parent = nullptr);
    ~TFormZNCallerAll() override;

    // ---- set by the opener
    QString LookupFlag; // ADDNO, handed to the lookup
    TOpenRecordEvent OnOpenRecord;
    TLookupEvent OnLookup;
    // Rows the grid holds at most (tests make it small).
    int RowLimit = MaxRows;

    void LoadCalls();
    void OpenClick();
    void DeleteClick();
    void BulkDeleteClick();
    void RecheckClick();
    void ExcelClick();
    // The file F7 proposes: <program>\DOC\CID-YY-MM-DD.XLS.
    static QString ExcelFileName();

    kit::TxStringGrid* Grid = nullptr;
    QPushButton* ButtonOpen = nullptr;     // "고객정보[F3]"
    QPushButton* ButtonDelete = nullptr;   // "자료삭제[F4]"
    QPushButton* ButtonBulk = nullptr;     // "일괄삭제[F5]"
    QPushButton* ButtonRecheck = nullptr;  // "고객정보재확인[F6]"
    QPushButton* ButtonExcel = nullptr;    // "엑셀로 저장[F7]"
    QPushButton* ButtonClose = nullptr;    // "창닫기[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    // The cells of a data row (from 1) as the call reads now.
    QStringList rowCells(int r);
    void selectRow(int r);
    void markDeleted(int r);
    void fitColumns();
    int m_lastRow = 0;
    QList<THistoryRef> m_calls;
    std::unique_ptr<tables::DataSet> m_history, m_recent; // open while the list shows them
};

class TFormZNCallerComp : public kit::TxDaysDeleteDialog {
    Q_OBJECT
  public:
    explicit TFormZNCallerComp(QWidget* parent = nullptr);

    QString TableKind; // "T" the recent calls, "A" both tables, else the history
    int Deleted() const { return m_deleted; }

  protected:
    qint64 countDays(const QString& from, const QString& to) override;
    qint64 deleteDays(const QString& from, const QString& to) override;

  private:
    // Each table the range is taken from, opened.
    void forEachTable(const std::function<void(tables::DataSet&)>& act);
    int m_deleted = 0;
};

} // namespace qb::callerid
