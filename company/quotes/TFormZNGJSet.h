#pragma once
// TFormZNGJSet (" 견적서 환경설정"): the quotation settings of this PC,
// <program>\LOG\ZNGJ.INI [ZNGJ]: the layout on page 1, the supplier block
// the printed quotation shows on page 2. "저장[F12]" writes every key and
// closes with result 1; "취소[Esc]" closes with 2. A file that cannot be
// written is named and the window stays open with what was typed.

#include "company/quotes/QuotePrint.h"
#include "core/kit/TxForm.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class TxEdit;

namespace qb::company {

class TFormZNGJSet : public kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNGJSet(QWidget* parent = nullptr);

    // The page shown first: 0 the layout, 1 the supplier.
    int StartPage = 0;

    // The keys into the controls, and back.
    void LoadSettings();
    QuoteSettings Entered() const;
    void SaveClick();

    QTabWidget* PageControl1 = nullptr;
    QListWidget* ListBoxForm = nullptr;  // SGS_GFORM
    QList<TxEdit*> SupplierEdits;        // SGS_FRNO ... SGS_FRDAM
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
};

} // namespace qb::company
