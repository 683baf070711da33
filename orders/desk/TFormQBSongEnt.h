#pragma once
// TFormQBSongEnt (" 엑셀을 불러와서 일괄 승인작업"): the courier's sheet of
// delivery keys (column A) and waybill numbers (column B) read back and
// applied as the approvals of those deliveries. The first sheet row holds
// headings; the other columns are ignored. The delivery window shows it
// modally and reloads its pending list afterwards.
//
// On show the open dialog comes up at once. The save applies the rows through
// the import rule (ImportRule.h): each row with a key and a number into the
// delivery of that key; a key no delivery has, a key longer than its field,
// a key a row above had already, a number that cannot be a waybill number
// or a delivery another PC holds refuses the row, and the rest goes on. No
// row rewrites a waybill number unseen: a delivery that holds another number
// (approved already), and a number another delivery holds or a row above
// gave, refuse the row; a delivery approved with the row's number already is
// passed over as already there. The closing message counts the rows and
// names the refused ones; the window closes.

#include "core/kit/TxForm.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBSongEnt : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBSongEnt(QWidget* parent = nullptr);

    // F2: the open dialog, then LoadFile; cancelling changes nothing.
    void OpenClicked();
    // The first sheet into the grid as it stands from cell A1; a file that
    // cannot be read gives the message and changes nothing.
    bool LoadFile(const QString& path);
    // F12: the rows applied, the closing message, the window closed.
    void SaveClicked();

    // The import log; DVERR.TXT in the user's home folder unless set.
    QString LogFile;

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QLabel* LabelNote = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;

  private:
    QString m_folder;
    QList<QStringList> m_rows; // the sheet from A1, row 0 its headings
};
