#pragma once
// TFormZNDocPath (" 환경설정"): this PC's document folder, ZNDOC.INI [ZNDOC]
// PATH. Without a setting it offers the server's DOCRUN on a data folder
// named "\\server\...", else the data folder's DOCRUN. "위치변경" takes the
// folder of a file picked in it; "확인[F12]" writes PATH and closes with 1,
// "작업취소[Esc]" closes with 2.

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;
class TxEdit;

class TFormZNDocPath : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNDocPath(QWidget* parent = nullptr);
    ~TFormZNDocPath() override;

    void ChooseFolder(); // "위치변경"
    void SaveClick();    // "확인[F12]"

    QLabel* LabelData = nullptr; // "→ " + the data folder
    TxEdit* xEditPath = nullptr; // "경로명"
    QPushButton* ButtonChoose = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};
