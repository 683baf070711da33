#pragma once
// TFormZNComSet (" 환경설정"): the captions of the twenty detail values, as
// every PC shows them (<data>\LOG\ZNCOM.INI [FORM]). "저장[F12]" writes them.

#include "core/kit/TxForm.h"

#include <QList>

class QGroupBox;
class QPushButton;
class TxEdit;

namespace qb::company {

class TFormZNComSet : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNComSet(QWidget* parent = nullptr);
    ~TFormZNComSet() override;

    // "저장[F12]": the captions written, the window closed with OK.
    void SaveCaptions();

    QGroupBox* GroupBox1 = nullptr;
    QList<TxEdit*> Boxes; // values 1 to 20
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};

} // namespace qb::company
