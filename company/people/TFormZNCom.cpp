/*
 * Shows a company's detail values in a grid of boxes, fills some from pick lists and saves them
 * together. The constructor builds the boxes in value order, so index n - 1 means value n in
 * Boxes, CaptionTexts and the lists passed to and from the record functions. showDetails loads
 * captions, values and the row image Shown in one go, and SaveDetails hands that image back so the
 * save is judged against what the boxes were filled from. After a conflict or a renumbering the
 * window reloads through showDetails and stays open.
 */
#include "company/people/TFormZNCom.h"

#include "company/people/DetailRecords.h"
#include "company/people/TFormZNComMenu.h"
#include "company/people/TFormZNComSet.h"
#include "core/kit/TxListForm.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::company {

TFormZNCom::TFormZNCom(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCom"));
    setWindowTitle(QStringLiteral(" 기타내역"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNCom"), 120, 390);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    for (int n = 1; n <= kDetailCount; ++n) {
        TxEdit* box = entryBox(this, QStringLiteral("xEdit%1").arg(n), kDetailWidth);
        box->SetImeMode(TxEdit::ImeMode::Hangul);
        box->setFixedWidth(170);
        QWidget* caption = nullptr;
        if (n <= kDetailPickCount) {
            QToolButton* b = clickableCaption(this, QStringLiteral("StaticText%1").arg(n), QString());
            // A click on the caption moves on from the box afterwards, while Enter in the box
            // passes false to PickValue.
            onClick(b, [this, n] { PickValue(n, true); });
            box->OnKeyDown = [this, n, box](int& key, Qt::KeyboardModifiers) {
                // Enter opens the list in a blank box alone; with text in it the key is left to
                // its normal handling.
                if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(box->Text())) return;
                // The key is used up here, so the Enter that opens the list does not also act on
                // the box.
                key = 0;
                kit::guarded([this, n] { PickValue(n, false); });
            };
            PickCaptions << b;
            caption = b;
        } else {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("Label%1").arg(n));
            Captions << l;
            caption = l;
        }
        // Two columns of ten.
        const int row = (n - 1) % 10;
        // Each value takes two grid columns, the caption and its box: value 10 lands in row 9,
        // column 0, and value 11 in row 0, column 2.
        const int col = (n - 1) / 10 * 2;
        grid->addWidget(caption, row, col, Qt::AlignLeft);
        grid->addWidget(box, row, col + 1);
        Boxes << box;
    }
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    ButtonSettings = newButton("ButtonSettings", QStringLiteral("환경설정[F9]"));
    onClick(ButtonSave, [this] { SaveDetails(); });
    onClick(ButtonCancel, [this] { reject(); });
    onClick(ButtonSettings, [this] { EditSettings(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    bindKey(Qt::Key_F9, ButtonSettings);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSettings);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addStretch(1);
    l->addLayout(buttons);
    setFixedSize(620, 400);
}

TFormZNCom::~TFormZNCom() = default;

void TFormZNCom::FormShow() {
    setWindowTitle(QStringLiteral(" 기타내역 ( ") + xTrim(CorpName) + QStringLiteral(" )"));
    // The key is the company's number + "C".
    m_owner = xOwnerCheck::company(xServerName(), CorpKey.chopped(std::min<qsizetype>(1, CorpKey.size())));
    showDetails();
}

void TFormZNCom::showDetails() {
    LoadCaptions();
    // Boxes and Shown are filled from the same read. Refreshing one without the other would make
    // the next save compare with a row the user never saw.
    const QStringList values = LoadDetails(xServerName(), CorpKey, &Shown);
    for (int i = 0; i < Boxes.size(); ++i)
        Boxes[i]->SetText(values.value(i));
    ButtonSettings->setEnabled(kit::hasRight(kit::Right::Sup));
    Boxes.first()->setFocus();
}

void TFormZNCom::LoadCaptions() {
    CaptionTexts = LoadDetailCaptions(xServerName());
    for (int n = 1; n <= kDetailCount; ++n) {
        const QString text = CaptionTexts.value(n - 1);
        // The captions sit in two lists, so the plain ones start again at index 0: value 13 uses
        // Captions[0] and value 20 uses Captions[7].
        if (n <= kDetailPickCount)
            PickCaptions[n - 1]->setText(QLatin1Char('*') + text);
        else
            Captions[n - 1 - kDetailPickCount]->setText(QLatin1Char(' ') + text);
    }
}

void TFormZNCom::PickValue(int n, bool moveOn) {
    if (n < 1 || n > kDetailPickCount) return;
    TxEdit* box = Boxes[n - 1];
    {
        // The inner block destroys the menu before the focus goes back to the box.
        TFormZNComMenu menu(this);
        menu.ColumnName = detailPickColumn(n);
        menu.ColumnCaption = CaptionTexts.value(n - 1);
        // The picked entry is cut to the width of the box; when the list is cancelled the box
        // keeps its text.
        if (menu.exec() == QDialog::Accepted) box->SetText(detailPick(menu.PickedValue));
    }
    returnToBox(box, moveOn);
}

void TFormZNCom::SaveDetails() {
    QStringList values;
    for (TxEdit* box : std::as_const(Boxes))
        values << box->Text();
    // Nothing is stored under a number the company no longer has.
    bool saved = false;
    m_owner.save(
        [&] {
            // The result is kept outside the callbacks, because m_owner.save may not run this one
            // at all, and saved then stays false.
            saved = kit::saveShown([&] { qb::company::SaveDetails(xServerName(), CorpKey, values, &Shown); },
                                   [this] { showDetails(); });
        },
        [this](const QString& no) {
            // The key is rebuilt with its "C" before the reload, so that the boxes, Shown and the
            // next save all refer to the new number.
            CorpKey = no + QLatin1Char('C');
            showDetails();
        });
    // The window closes after a completed save and otherwise stays open.
    if (saved) accept();
}

void TFormZNCom::EditSettings() {
    TFormZNComSet settings(this);
    // Just the captions are read again, so values typed but not yet saved stay in the boxes.
    if (settings.exec() == QDialog::Accepted) LoadCaptions();
}

} // namespace qb::company
