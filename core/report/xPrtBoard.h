#pragma once
// TFormPrtBoard: the screen preview of a text report. It reads the work file
// that TxPrtOn wrote for the target "SCR" and shows one page at a time.

#include "core/kit/TxForm.h"

#include <QFile>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class TFormPrtBoard : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormPrtBoard(QWidget* parent = nullptr);
    ~TFormPrtBoard() override;

    QString FileName; // the work file
    int PageCount = 1;

    // Shows page n: the lines between the n-th page marker and the next.
    void ShowPage(int page);

    QLabel* LabelPage = nullptr;
    QPlainTextEdit* MemoPage = nullptr;
    QScrollBar* ScrollBarPage = nullptr;
    QPushButton* ButtonFirst = nullptr;
    QPushButton* ButtonLast = nullptr;
    QPushButton* ButtonSmaller = nullptr;
    QPushButton* ButtonSmall = nullptr;
    QPushButton* ButtonNormal = nullptr;
    QPushButton* ButtonLarge = nullptr;
    QPushButton* ButtonDone = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void setMemoSize(int points);
    QFile m_file;
};
