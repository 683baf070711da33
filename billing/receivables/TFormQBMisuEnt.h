#pragma once
// TFormQBMisuEnt (" 엑셀로 승인작업"): payments from a spreadsheet, for
// example a bank's list of deposits rearranged by the user. The first sheet
// of an .XLS file is shown as it lies on the sheet, cell A1 in the top left
// corner: the first row holds the captions, column A the order numbers, and
// from the second row on each row is one payment (A order number, B amount,
// C date, D bank, E payer; further columns are shown and ignored; a caption
// row naming those five columns, as the lists' exports do, places them). The save
// writes each row into its order through OrderPayments under the import
// rule (ImportRule.h), shows its closing message, which names the rows left
// out, and closes the window.
//
// The receivables window creates it, shows it modally and frees it; the file
// dialog comes up as soon as it is shown.

#include "billing/receivables/OrderPayments.h"
#include "core/kit/TxForm.h"
#include "platform/xls/xlsreader.h"

class QLabel;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBMisuEnt : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBMisuEnt(QWidget* parent = nullptr);
    ~TFormQBMisuEnt() override;

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QPushButton* ButtonOpen = nullptr;  // "  XLS 열기[F2]"
    QPushButton* ButtonSave = nullptr;  // "  자료저장[F12]"
    QPushButton* ButtonClose = nullptr; // " 닫기[Esc]"
    QLabel* LabelCells = nullptr;

    // "  XLS 열기[F2]": the file dialog, then LoadFile.
    void OpenClicked();
    // The first sheet into the grid; a file the reader refuses gives the
    // message and leaves the grid as it was. False then.
    bool LoadFile(const QString& path);
    // "  자료저장[F12]": the rows into their orders, the closing message.
    void SaveClicked();

    // The import log; DVERR.TXT in the user's home folder unless set.
    QString LogFile;

  protected:
    void FormShow() override;

  private:
    QString m_folder;
    qb::xls::CellFlags m_flags; // of the sheet's cells, from A1
};
