#pragma once
// TFormCorpMainSet (" 환경설정"): the company card's settings of this PC
// (CorpCardSettings), on three pages. "저장[F12]" stores every key and closes
// with OK; "취소[Esc]" closes with Cancel and stores nothing.

#include "company/card/CorpCardSettings.h"
#include "core/kit/TxForm.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFormCorpMainSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormCorpMainSet(QWidget* parent = nullptr);
    ~TFormCorpMainSet() override;

    QTabWidget* Pages = nullptr;
    QCheckBox* CheckBoxNoZip = nullptr;
    QCheckBox* CheckBoxGoMemo = nullptr;
    QCheckBox* CheckBoxAddPic = nullptr;
    QCheckBox* CheckBoxCorpMode = nullptr;
    QLineEdit* EditCorpWord = nullptr;
    // By field digits ("07" .. "44"; "01" .. "35" for the duplicate checks).
    QHash<QString, QCheckBox*> CheckBoxOwn;
    QHash<QString, QLineEdit*> EditWord;
    QHash<QString, QCheckBox*> CheckBoxHangul;
    QHash<QString, QCheckBox*> CheckBoxDuplicate;
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

    // The controls' settings, as a save stores them.
    qb::company::CorpCardSettings Settings() const;
    void Save();

  protected:
    void FormShow() override;
};
