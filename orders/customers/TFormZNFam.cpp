/*
 * Edits a customer's family in a fixed grid of boxes and saves by comparing two snapshots.
 * FormShow binds the owner check and the records to OwnerKey, loads the rows and takes the first
 * snapshot from the boxes; saving takes the second and passes both to the records. Each reload,
 * whether after a conflict or a new customer number, renews the first snapshot. OwnerKey and
 * OwnerName must therefore be set before the window is shown.
 */
#include "orders/customers/TFormZNFam.h"

#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/codes/xTable.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::orders::FamilyRecords;
using qb::orders::FamilyRows;
using qb::orders::kFamilyRows;

namespace {

// The birthday box passes 0 as its length and gets its shape from a text format instead.
TxEdit* box(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new TxEdit(parent);
    e->setObjectName(name);
    e->SetMaxLength(maxLength);
    e->SetKeyEnter(true);
    return e;
}

} // namespace

TFormZNFam::TFormZNFam(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNFam"));
    setWindowTitle(QStringLiteral(" 가족사항"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNFam"), 120, 300);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const QStringList headings = {QStringLiteral("순번"), QStringLiteral("성  명"), QStringLiteral("관계"),
                                  QStringLiteral("생년월일"), QStringLiteral("양음"), QStringLiteral("비  고")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(headings[c], this), 0, c, Qt::AlignCenter);
    // n counts from 1 because grid row 0 holds the headings and the object names end in the
    // visible row number. Rows itself counts from 0, so "xEditName1" is Rows[0].Name.
    for (int n = 1; n <= kFamilyRows; ++n) {
        const QString suffix = QString::number(n);
        RowBoxes r;
        r.Name = box(this, QStringLiteral("xEditName") + suffix, 20);
        r.Name->SetImeMode(TxEdit::ImeMode::Hangul);
        // The relation is as wide as its field and its pick list.
        r.Relation = box(this, QStringLiteral("xEditRelation") + suffix, 6);
        r.Relation->SetImeMode(TxEdit::ImeMode::Hangul);
        r.Birthday = box(this, QStringLiteral("xEditBirthday") + suffix, 0);
        r.Birthday->SetTextFormat(QStringLiteral("9999.99.99"));
        r.Calendar = box(this, QStringLiteral("xEditCalendar") + suffix, 2);
        dateCalendarFrom(r.Birthday, r.Calendar);
        r.Note = box(this, QStringLiteral("xEditNote") + suffix, 14);
        r.Note->SetImeMode(TxEdit::ImeMode::Hangul);
        // The handler outlives this pass of the loop, so it captures the box pointer by value and
        // not the local r.
        TxEdit* relation = r.Relation;
        r.Relation->OnKeyDown = [this, relation](int& key, Qt::KeyboardModifiers) {
            // Enter is taken over only in a blank box; with text in it the key passes on
            // unchanged. Setting key to 0 withdraws the Enter, since the pick decides whether the
            // focus moves on.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && xIsBlank(relation->Text())) {
                key = 0;
                pickRelation(relation);
            }
        };
        TxEdit* calendar = r.Calendar;
        r.Calendar->OnKeyDown = [this, calendar](int& key, Qt::KeyboardModifiers) {
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && xIsBlank(calendar->Text())) {
                key = 0;
                pickCalendar(calendar);
            }
        };
        auto* number = new QLabel(QString::number(n), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, n, 0);
        grid->addWidget(r.Name, n, 1);
        grid->addWidget(r.Relation, n, 2);
        grid->addWidget(r.Birthday, n, 3);
        grid->addWidget(r.Calendar, n, 4);
        grid->addWidget(r.Note, n, 5);
        r.Name->setFixedWidth(140);
        r.Relation->setFixedWidth(60);
        r.Birthday->setFixedWidth(90);
        r.Calendar->setFixedWidth(36);
        r.Note->setFixedWidth(130);
        Rows.append(r);
    }

    LabelHint = new QLabel(FamilyRecords::deleteHint(), this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    ButtonSave = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a dialog, Enter would otherwise press an auto-default button, while here it belongs to
    // the boxes.
    for (QPushButton* b : {ButtonSave, ButtonCancel})
        b->setAutoDefault(false);
    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelHint, 1);
    bottom->addWidget(ButtonSave);
    bottom->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(bottom);
    // A window of fixed rows keeps its designed size.
    setFixedSize(sizeHint());
}

TFormZNFam::~TFormZNFam() = default;

// Both objects are built from OwnerKey at show time, because the opener sets it after
// construction. They must exist before loadRows, which reads through m_records.
void TFormZNFam::FormShow() {
    m_owner = xOwnerCheck::ofKey(xServerName(), OwnerKey);
    m_records = std::make_unique<FamilyRecords>(xServerName(), OwnerKey, OwnerName);
    loadRows();
    if (!Rows.isEmpty()) Rows.first().Name->setFocus();
}

// The snapshot is read back from the boxes and not taken from Load's result. Text that a box
// reshapes on display, such as a formatted birthday, is then the same on both sides and does not
// look like a change by the user.
void TFormZNFam::loadRows() {
    showRows(m_records->Load());
    // What the boxes show now is what counts as unchanged.
    m_read = Current();
}

// Relies on the constructor having made kFamilyRows sets of boxes; box row i shows stored row i,
// and Current reads them back in the same order.
void TFormZNFam::showRows(const FamilyRows& rows) {
    for (int i = 0; i < kFamilyRows; ++i) {
        const RowBoxes& b = Rows[i];
        const qb::orders::FamilyRow& r = rows[size_t(i)];
        b.Name->SetText(r.Name);
        b.Relation->SetText(r.Relation);
        b.Birthday->SetText(r.Birthday);
        b.Calendar->SetText(r.Calendar);
        b.Note->SetText(r.Note);
    }
}

FamilyRows TFormZNFam::Current() const {
    FamilyRows rows;
    for (int i = 0; i < kFamilyRows; ++i) {
        const RowBoxes& b = Rows[i];
        qb::orders::FamilyRow& r = rows[size_t(i)];
        r.Name = b.Name->Text();
        r.Relation = b.Relation->Text();
        r.Birthday = b.Birthday->Text();
        r.Calendar = b.Calendar->Text();
        r.Note = b.Note->Text();
    }
    return rows;
}

// A chooser set by the opener replaces the built-in question. The answer is used only when
// something was chosen, so cancelling leaves the box blank.
void TFormZNFam::pickCalendar(TxEdit* box) {
    QString answer;
    const bool chosen = ChooseCalendar ? ChooseCalendar(this, answer) : xChooseSolarLunar(this, answer);
    if (chosen) box->SetText(answer);
    backFromChoice(box, chosen);
}

void TFormZNFam::pickRelation(TxEdit* box) {
    // A list that cannot be opened is reported; the box stays as it was.
    qb::kit::guarded([&] {
        TxTable pick;
        pick.Owner = this;
        const bool picked = pick.Execute(QStringLiteral("XJ032"));
        if (picked) box->SetText(pick.Value);
        // Inside the guard, so a list that fails to open skips this step along with the text.
        backFromChoice(box, picked);
    });
}

void TFormZNFam::backFromChoice(TxEdit* box, bool chosen) {
    // Back in the box; on to the next one when something was chosen.
    returnToBox(box, chosen);
}

void TFormZNFam::SaveClick() {
    // m_records is null until the window has been shown. The focused box must be left first so
    // that its pending input is finished before Current reads it; if it refuses, nothing is saved.
    if (!m_records || !leaveFocusedBox()) return;
    // Another PC's change of the members shown: the stored rows, or the input
    // kept. Nothing is stored under a number the customer no longer has.
    bool saved = false;
    // The first callback does the saving, the second takes over a new customer number. saved stays
    // false unless the first one succeeds, so in the other cases the window stays open with its
    // boxes.
    m_owner.save(
        [this, &saved] {
            saved = qb::kit::saveShown(
                [this] {
                    qb::kit::WaitCursor wait;
                    // m_read tells the records what the user started from, which is how rows
                    // changed elsewhere can be told from rows changed here.
                    m_records->Save(m_read, Current());
                },
                [this] { loadRows(); });
        },
        [this](const QString& no) {
            // The leading letter stays and the number is replaced: "M00012" with the new number
            // "00345" becomes "M00345". The records are tied to the old key, so they are rebuilt
            // before the reload.
            OwnerKey = OwnerKey.left(1) + no;
            m_records = std::make_unique<FamilyRecords>(xServerName(), OwnerKey, OwnerName);
            loadRows();
        });
    if (saved) accept();
}

// Uses its own short-lived records object because m_records exists only after FormShow. OwnerKey
// must already be set, and boxes on screen are not refreshed.
void TFormZNFam::DeleteAll() {
    FamilyRecords(xServerName(), OwnerKey, OwnerName).DeleteAll();
}
