#pragma once
// TFormZNSMSExcel (" 문자메시지"): reads a list of receivers from an Excel
// (.XLS) file for a gateway window: mobile numbers in column A, names in
// column B, from the sheet's first row on (a title row is read like any
// other). The gateway window creates it, shows it modally and, when Loaded,
// turns Rows into its receiver table; empty mobiles are its to skip.

#include "core/kit/TxForm.h"

#include <QList>

class QLabel;
class QPushButton;

struct TSmsExcelRow {
    QString Mobile; // column A, trimmed
    QString Name;   // column B as it stands
};

class TFormZNSMSExcel : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNSMSExcel(QWidget* parent = nullptr);

    QList<TSmsExcelRow> Rows; // at most 69,999
    bool Loaded = false;      // a list was taken over

    QPushButton* SpeedButtonOpen = nullptr; // "엑셀불러오기[F12]"
    QPushButton* SpeedButtonExit = nullptr; // "취소[Esc]"

    // Chooses a file and reads it; closes the dialog when a list was read.
    void SpeedButtonOpenClick();
    void SpeedButtonExitClick();
    // Reads the first sheet of the file; an unreadable file is reported and
    // gives false, Rows untouched.
    bool LoadXls(const QString& file);

    static QString UnreadableText();

  private:
    QList<QStringList> m_sheet; // the rows from column A on
};
