/*
 * Checks a chosen width against the tables, has TaxDocuments plan the new numbers, and then
 * carries the plan out one document at a time behind a progress window. The opener must set both
 * tables before Run, which otherwise returns without a word. Nothing is written until the width
 * has passed its checks and the plan has come back without clashes. From then on a scope guard
 * puts the orders and the current record back on whichever path Run ends.
 */
#include "billing/taxdocs/TFormZNTaxChange.h"

#include "billing/taxdocs/TaxDocuments.h"
#include "core/kit/TxCursor.h"
#include "core/kit/xMessage.h"
#include "core/kit/xProgressTerm.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using qb::billing::TaxDocuments;

TFormZNTaxChange::TFormZNTaxChange(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNTaxChange"));
    setWindowTitle(QStringLiteral(" 문서번호정리"));
    setPositionKey(QStringLiteral("ZNTaxChange"), 200, 200);

    auto* l = new QVBoxLayout(this);
    for (const char* line : {"문서번호는 숫자가 아닌 문자형식으로 저장되므로 이 작업이 필요합니다.",
                             "10, 500, 9, 2000 등의 문서번호가 있는 경우 가장 마지막 문서번호는 9입니다",
                             "2000을 가장 마지막 문서로 정하고 싶다면 0010, 0500, 0009, 2000 등의 형식으로",
                             "전체 자릿수를 동일하게 새로 정리하셔야 합니다.",
                             "자릿수를 4로 지정하면 10→0010, 500→0500, 9→0009, 2000→2000"})
        l->addWidget(new QLabel(QString::fromUtf8(line), this));
    ComboDigits = new QComboBox(this);
    ComboDigits->setObjectName(QStringLiteral("ComboDigits"));
    ComboDigits->setEditable(true);
    // The list offers 5 to 10, but the box is editable, so another width such as 4 can be typed.
    // Run therefore checks the text itself and does not rely on the list.
    for (int d = 5; d <= 10; ++d)
        ComboDigits->addItem(QString::number(d));
    ComboDigits->setCurrentText(QStringLiteral("10"));
    auto* digits = new QHBoxLayout;
    digits->addWidget(new QLabel(QStringLiteral("자릿수를"), this));
    digits->addWidget(ComboDigits);
    digits->addWidget(new QLabel(QStringLiteral("자리로 정리합니다. ( 최대 10자리까지 가능 )"), this));
    digits->addStretch(1);
    l->addLayout(digits);
    ButtonRun = newButton("ButtonRun", QStringLiteral("진행[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    ButtonHelp = newButton("ButtonHelp", QStringLiteral("도움말[F1]"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonRun);
    buttons->addWidget(ButtonCancel);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonRun, [this] { Run(); });
    // The window closes with 2 when cancelled and with 1 at the end of Run, so the two results
    // must stay distinct.
    onClick(ButtonCancel, [this] { done(2); });
    onClick(ButtonHelp, [] { xShowHelp(QStringLiteral("u_cow161"), QStringLiteral("u")); });
    bindKey(Qt::Key_F12, ButtonRun);
    bindKey(Qt::Key_Escape, ButtonCancel);
    bindKey(Qt::Key_F1, ButtonHelp);
}

void TFormZNTaxChange::Run() {
    if (!HeaderTable || !LineTable || !HeaderTable->active()) return;
    const int digits = xStrToInt(ComboDigits->currentText());
    const qint64 count = HeaderTable->recCount();
    // 10^digits - 1, held below any count past 10^18.
    qint64 largest = 0;
    for (int i = 0; i < digits && largest < 1'000'000'000'000'000'000LL; ++i)
        largest = largest * 10 + 9;
    // Three digits give 999 as the largest number, so 1,000 documents are refused while 999 still
    // fit.
    if (largest < count) {
        xMessage(QStringLiteral("자릿수가 전체 자료갯수보다 적으므로 처리가불가능합니다"));
        return;
    }
    // Only a typed width gets here, since the list ends at 10.
    if (digits > 10) {
        xMessage(QStringLiteral("10자리보다 크게 할 수 없습니다.\r저장 가능한 자릿수가 10 이하로 다시 지정하십시오."));
        return;
    }
    TaxDocuments docs(*HeaderTable, *LineTable);
    const TaxDocuments::RenumberPlan plan = docs.PlanRenumber(digits);
    if (!plan.clashes.isEmpty()) {
        xMessage(TaxDocuments::ClashText(plan.clashes));
        return;
    }

    // The register's grid leaves the tables alone meanwhile; their orders and
    // the register's record come back afterwards.
    qb::kit::ControlsDisabled detached(*HeaderTable);
    const int headerOrder = HeaderTable->order();
    const int lineOrder = LineTable->order();
    // 0 stands for "no current record"; the guard then goes to the last record, as it does when
    // the old record can't be reached.
    const qint64 current = HeaderTable->eof() ? 0 : HeaderTable->recNo();
    TFormProgressTerm progress(this);
    // Declared after the progress window and the detached grid, so it is destroyed before them:
    // the tables are back in place before the grid is attached again. It also runs when a
    // renumbering throws.
    const auto restore = qScopeGuard([&] {
        LineTable->setOrder(lineOrder);
        HeaderTable->setOrder(headerOrder);
        if (current == 0 || !HeaderTable->go(current)) HeaderTable->goBottom();
        progress.close();
    });
    progress.show();
    progress.SetTitle(QStringLiteral("관리번호 자동변경"));
    // The bar runs over record numbers, not over the number of changes, so the maximum is the
    // record count even when few documents change.
    progress.SetMax(int(count));
    for (const TaxDocuments::Renumbering& change : plan.changes) {
        progress.SetPosition(int(change.recNo));
        // Tested before each document, so a stop falls between two documents and not inside one.
        if (progress.Cancelled) break;
        docs.RenumberDocument(change);
    }
    xMessage(QStringLiteral("작업을 완료하였습니다."));
    done(1);
}
