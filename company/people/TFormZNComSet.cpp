/*
 * Edits the captions of all the detail values in one modal window. FormShow fills the boxes from
 * LoadDetailCaptions, and SaveCaptions gathers the texts in the same order for SaveDetailCaptions.
 * The position in Boxes is the only link between a box and its value: index 0 is value 1, so the
 * constructor must go on appending the boxes in the order of the values.
 */
#include "company/people/TFormZNComSet.h"

#include "company/people/DetailRecords.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::company {

TFormZNComSet::TFormZNComSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNComSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNComSet"), 280, 300);

    GroupBox1 = new QGroupBox(QStringLiteral(" 항목명을 다음과 같이 변경하여 표시합니다 "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    // Two columns of ten: values 1 to 10 left, 11 to 20 right.
    for (int n = 1; n <= kDetailCount; ++n) {
        auto* label = new QLabel(QStringLiteral("%1. %2").arg(n).arg(detailDefaultCaption(n)), GroupBox1);
        TxEdit* box = entryBox(GroupBox1, QStringLiteral("xEdit%1").arg(n), 12);
        box->SetImeMode(TxEdit::ImeMode::Alpha);
        box->setFixedWidth(110);
        // Each value takes two grid columns, label and box. Value 10 gives row 9 and col 0; value
        // 11 gives row 0 and col 2, with its box in grid column 3.
        const int row = (n - 1) % 10;
        const int col = (n - 1) / 10 * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(box, row, col + 1);
        Boxes << box;
    }
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonSave, [this] { SaveCaptions(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBox1);
    l->addLayout(buttons);
    setFixedSize(520, 400);
}

TFormZNComSet::~TFormZNComSet() = default;

void TFormZNComSet::FormShow() {
    const QStringList captions = LoadDetailCaptions(xServerName());
    // QStringList::value returns an empty string for an index past the end, so a list shorter than
    // Boxes leaves the remaining boxes blank.
    for (int i = 0; i < Boxes.size(); ++i)
        Boxes[i]->SetText(captions.value(i));
    Boxes.first()->setFocus();
}

void TFormZNComSet::SaveCaptions() {
    QStringList captions;
    for (TxEdit* box : std::as_const(Boxes))
        captions << box->Text();
    // When the write fails the window stays open with the typed texts, so the user can save again
    // or cancel.
    if (!SaveDetailCaptions(xServerName(), captions)) {
        xMessage(QStringLiteral("환경설정을 저장할 수 없습니다."));
        return;
    }
    accept();
}

} // namespace qb::company
