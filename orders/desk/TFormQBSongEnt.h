#pragma once
// TFormQBSongEnt (" 엑셀을 불러와서 일괄 승인작업"): the courier's sheet of
// delivery keys (column A) and waybill numbers (column B) read back and
// applied as the approvals of those deliveries. The first sheet row holds
// headings; the other columns are ignored. The delivery window shows it
// modally and reloads its pending list afterwards.
//
// On show the open dialog comes up at once. The save applies every row with
// a key and a number, tells which keys no delivery has and which numbers
// cannot be waybill numbers, and closes the window.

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

    static QString unreadableText();
    // The closing message: `rows` counts the data rows with a key and a number;
    // `missing` lists keys, `refused` each key with the cell it gave.
    static QString closingText(int rows, const QStringList& missing, const QStringList& refused);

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
