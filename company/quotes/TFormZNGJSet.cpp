/*
 * Edits the quotation settings in two tabs, the print layout and the supplier block. FormShow
 * fills the controls from the stored settings each time the window opens, Entered turns the
 * controls back into a settings value, and SaveClick writes that value and closes. The supplier
 * fields are built from one key list and afterwards matched to their values by position alone.
 */
#include "company/quotes/TFormZNGJSet.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qb::company {

TFormZNGJSet::TFormZNGJSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNGJSet"));
    setWindowTitle(QStringLiteral(" 견적서 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNGJSet"), 190, 280);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* layoutPage = new QWidget;
    ListBoxForm = new QListWidget(layoutPage);
    ListBoxForm->setObjectName(QStringLiteral("ListBoxForm"));
    // The row number is what gets stored as the layout, so the captions must stand in layout
    // order, with row 0 for "0".
    ListBoxForm->addItems(QuoteLayoutCaptions());
    auto* lp = new QVBoxLayout(layoutPage);
    lp->addWidget(new QLabel(QStringLiteral("1. 견적서에 사용할 양식을 선택하세요."), layoutPage));
    lp->addWidget(ListBoxForm, 1);
    for (const char* line : {"견적서에 회사로고를 넣으려면 레포트양식으로 제작 의뢰하셔야 합니다.",
                             "일반양식은 텍스트 편집기(메모장)로 수정이 가능하나  ",
                             "레포트 양식은 이미지형식으로 제작된 관계로 수정작업이 필요하면 ",
                             "고객지원실로 문의하셔야 합니다."})
        lp->addWidget(new QLabel(QString::fromUtf8(line), layoutPage));

    auto* supplierPage = new QWidget;
    auto* sp = new QVBoxLayout(supplierPage);
    sp->addWidget(new QLabel(QStringLiteral("견적서에 인쇄할 공급자정보를 입력하세요 "), supplierPage));
    auto* form = new QFormLayout;
    for (const QuoteSettingKey& k : QuoteSupplierKeys()) {
        auto* e = new TxEdit(supplierPage);
        // Drops the four characters "SGS_" from the key: SGS_FRNO gives xEditFRNO.
        e->setObjectName(QStringLiteral("xEdit") + QLatin1String(k.key).mid(4));
        e->SetMaxLength(k.length);
        e->SetKeyEnter(true);
        // This order ties each field to its value in LoadSettings and Entered, so the key list and
        // the supplier value functions must agree on it.
        SupplierEdits << e;
        form->addRow(QString::fromUtf8(k.caption), e);
    }
    sp->addLayout(form);
    sp->addStretch(1);

    PageControl1->addTab(layoutPage, QStringLiteral(" 1.기본설정  "));
    PageControl1->addTab(supplierPage, QStringLiteral(" 2.공급자정보 "));

    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(buttons);
    setFixedSize(520, 440);

    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormZNGJSet::FormShow() {
    LoadSettings();
    PageControl1->setCurrentIndex(StartPage);
}

void TFormZNGJSet::LoadSettings() {
    const QuoteSettings s = LoadQuoteSettings();
    const int item = xStrToInt(s.form);
    // A stored number outside the list selects the first layout, and saving then stores "0" in its
    // place.
    ListBoxForm->setCurrentRow(item >= 0 && item < ListBoxForm->count() ? item : 0);
    const QStringList values = QuoteSupplierValues(s);
    for (int i = 0; i < SupplierEdits.size(); ++i)
        SupplierEdits[i]->SetText(values[i]);
}

QuoteSettings TFormZNGJSet::Entered() const {
    QuoteSettings s;
    // With nothing selected currentRow is -1, which is stored as "0".
    s.form = QString::number(std::max(0, ListBoxForm->currentRow()));
    QStringList values;
    for (TxEdit* e : SupplierEdits)
        values << e->Text();
    SetQuoteSupplierValues(s, values);
    return s;
}

void TFormZNGJSet::SaveClick() {
    if (!SaveQuoteSettings(Entered())) {
        xMessage(QStringLiteral("설정을 저장할 수 없습니다: ") + QuoteSettingsFile());
        return;
    }
    // Reached only after the write succeeded, so a caller such as PrintQuote can take ResultOK to
    // mean that the settings are stored.
    done(ResultOK);
}

} // namespace qb::company
