#pragma once
// TFormZNScope94 (" 기념일현황 범위설정"): the range of the anniversary list,
// a period of this year's solar dates, a content and a customer class. The
// list sets the four fields before showing it and reads them back; it acts
// only when "설정[F12]" set Confirmed. Enter in a blank content or class box,
// or a click on its caption, picks from the code lists "ZNMS04" and "ZNM04".

#include "core/kit/TxForm.h"

class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::outreach {

class TFormZNScope94 : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNScope94(QWidget* parent = nullptr);
    ~TFormZNScope94() override;

    QString FromDate;
    QString ToDate;
    QString Content;
    QString CustomerClass;
    bool Confirmed = false;

    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    TxEdit* xEditContent = nullptr;
    TxEdit* xEditClass = nullptr;
    QToolButton* StaticTextContent = nullptr; // "*기념내용"
    QToolButton* StaticTextClass = nullptr;   // "*고객분류"
    QPushButton* ButtonOK = nullptr;          // "설정[F12]"
    QPushButton* ButtonCancel = nullptr;      // "취소[Esc]"

    void Confirm();
    void Pick(TxEdit* box, const QString& code);

  protected:
    void FormShow() override;
};

} // namespace qb::outreach
