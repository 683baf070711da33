#pragma once
// TFormZNinitHelp (" 통합계좌관리 회원가입 "): the account-management service
// that a partner company offers the program's users. The program does not
// talk to it; the window explains how to join and keeps the folder of the
// service's own program init.exe in ZNUSER.INI [AUTOINIT] PATH, telling
// whether init.exe is there ("정상") or not ("실패"). "확인[Esc]" stores the
// folder and ends with the OK result; closing through the frame stores
// nothing. The main menu creates it, shows it modally and frees it.

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;
class QTabWidget;

class TFormZNinitHelp : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNinitHelp(QWidget* parent = nullptr);

    // The folder shown; "C:/" until one is stored or chosen.
    QString Folder;
    // "정상" when init.exe lies in the folder (found without regard to case), else "실패".
    QString Status() const;

    // "경로찾기": the folder of a chosen program file, then the status again.
    void ChooseFolder();
    // "확인[Esc]": stores the folder and ends with the OK result; a failed
    // save is said and the window stays.
    void SaveFolder();

    QTabWidget* PageControl = nullptr;
    QLabel* LabelFolder = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonOK = nullptr;

  protected:
    void FormShow() override;

  private:
    void showFolder();
};
