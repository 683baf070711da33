#pragma once
// TFormQBSongTak: the pending deliveries in the courier's standard Excel
// layout, to save as an .XLS file that the shop uploads to the courier. The
// delivery window fills it (SetSheet), sets the courier's name and shows it
// modally. The file goes to the TEMP folder of the user's home unless the
// user picks another.

#include "core/kit/TxForm.h"

#include <QList>
#include <QStringList>

class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBSongTak : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBSongTak(QWidget* parent = nullptr);

    // Heads the caption, the save button and the file name.
    QString CourierWord;

    // The sheet: row 0 the headings, then the deliveries.
    void SetSheet(const QList<QStringList>& rows);

    // F12: the file name asked, then the whole grid written, headings and
    // running numbers included.
    void SaveExcel();
    // The proposed file: <home>/TEMP/<courier word>YY-MM-DD-HHMM.XLS (now).
    QString DefaultFile() const;

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;

  private:
    QList<QStringList> m_rows;
};
