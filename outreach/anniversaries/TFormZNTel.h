#pragma once
// TFormZNTel (" 수신내역"): the telephone calls received from one customer
// ("M") or one company ("C"), as the caller-ID edition logged them: first the
// history ZNCID.DBF, then the recent calls ZNCIDT.DBF, each in date and time
// order, at most MaxCalls in all. A call marked "B" shows its number on
// yellow. "엑셀로 저장[F5]" writes the list to <program>\DOC\DOLVEN-수신내역-<no>.XLS;
// "닫기[Esc]" closes. The cards open it modally with OwnerKind and OwnerNo
// (xShowCalls, core/requests/xOutreachWindows.h); it only reads the two tables.

#include "core/kit/TxForm.h"

class QPushButton;

namespace qb::kit {
class TxStringGrid;
}
namespace qb::tables {
class DataSet;
}

namespace qb::outreach {

class TFormZNTel : public kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int MaxCalls = 3000;

    explicit TFormZNTel(QWidget* parent = nullptr);
    ~TFormZNTel() override;

    QString OwnerKind; // "M" customer, "C" company: compared with CIDMODE
    QString OwnerNo;   // the number as stored: compared with CIDSERI

    kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QPushButton* ButtonExcel = nullptr;
    QPushButton* ButtonClose = nullptr;

    // The grid's columns and its room for MaxCalls calls.
    void SetupGrid();
    // Reads the calls of the owner into the grid.
    void LoadCalls();
    // The filter of the owner's calls.
    QString CallFilter() const;
    // The export's file.
    QString ExcelFileName() const;
    void ExcelClick();

  protected:
    void FormShow() override;

  private:
    // Adds the owner's calls of one table to `rows` (at most MaxCalls in all);
    // `marked` receives the rows whose call is marked "B".
    void readCalls(void (*open)(const QString&, tables::DataSet&, bool, bool), QList<QStringList>& rows,
                   QList<int>& marked) const;
    void fitColumns();
};

// The received-call list for the entry xShowCalls: created, shown modally and freed.
void ShowCalls(QWidget* parent, const QString& kind, const QString& number);

} // namespace qb::outreach
