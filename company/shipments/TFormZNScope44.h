#pragma once
// TFormZNScope44 (" 범위설정"): the range of a shipment report, a day, a month
// or a period, in the group " 발행일자 범위지정 " (or the opener's own title).
// After it closes the opener reads ScopeKind (0 cancelled, 1 day, 2 month,
// 3 period), ScopeFrom (the day "YYYY.MM.DD", the month "YYYY.MM" or the
// period's first day) and ScopeTo (the period's last day).

#include "core/kit/xZNScope92.h"

class TFormZNScope44 : public TFormZNScope92 {
    Q_OBJECT
  public:
    explicit TFormZNScope44(QWidget* parent = nullptr);

    // Set by the opener; blank keeps the usual title.
    QString ScopeTitle;

    QString ScopeFrom;
    QString ScopeTo;

    void done(int result) override;

  protected:
    void FormShow() override;
};
