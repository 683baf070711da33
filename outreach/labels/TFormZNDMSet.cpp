// The sender block of the labels.
#include "outreach/labels/TFormZNDMSet.h"

#include "core/kit/xMessage.h"
#include "outreach/labels/DMLabelStock.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using qb::outreach::DMSender;

TFormZNDMSet::TFormZNDMSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNDMSet"));
    setWindowTitle(QStringLiteral(" D.M'출력-환경설정"));
    setPositionKey(QStringLiteral("DMSet"), 250, 300);

    auto* box = new QGroupBox(QStringLiteral("보내는곳(발 신 자)"), this);
    // Every edit gets the same minimum width, so the five lines align and the fixed window size
    // below follows from them.
    auto edit = [box](const char* name) {
        auto* e = new TxEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(360);
        return e;
    };
    EditUserAddr1 = edit("EditUserAddr1");
    EditUserAddr2 = edit("EditUserAddr2");
    EditUserAddr3 = edit("EditUserAddr3");
    EditUserCall = edit("EditUserCall");
    EditUserTele = edit("EditUserTele");
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("첫번째줄"), EditUserAddr1);
    form->addRow(QStringLiteral("두번째줄"), EditUserAddr2);
    form->addRow(QStringLiteral("세번째줄"), EditUserAddr3);
    form->addRow(QStringLiteral("우편번호"), EditUserCall);
    form->addRow(QStringLiteral("전화번호"), EditUserTele);

    ButtonSave = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter typed in an edit would otherwise click an auto-default button of the dialog and so
    // save or discard the block half filled in.
    ButtonSave->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    onClick(ButtonSave, [this] { save(); });
    // Leaves without touching the file, so the stored block stays as it was.
    onClick(ButtonCancel, [this] { done(QDialog::Rejected); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// Reads the file at each show instead of keeping the last texts, so lines typed and then cancelled
// do not reappear.
void TFormZNDMSet::FormShow() {
    const DMSender s = DMSender::load();
    EditUserAddr1->SetText(s.UserAddr1);
    EditUserAddr2->SetText(s.UserAddr2);
    EditUserAddr3->SetText(s.UserAddr3);
    EditUserCall->SetText(s.UserCall);
    EditUserTele->SetText(s.UserTele);
}

// Collects the five edits into a fresh block and writes it. The texts are neither checked nor
// trimmed here, and an emptied edit is stored as an empty line.
void TFormZNDMSet::save() {
    DMSender s;
    s.UserAddr1 = EditUserAddr1->Text();
    s.UserAddr2 = EditUserAddr2->Text();
    s.UserAddr3 = EditUserAddr3->Text();
    s.UserCall = EditUserCall->Text();
    s.UserTele = EditUserTele->Text();
    // Nothing is lost: a failed save keeps the dialog open with what was typed.
    if (!xSettingsWritten(s.save(), qb::outreach::dmSettingsFile())) return;
    // Reached only after a successful write, so a caller that sees Accepted can read the new block
    // from the file.
    done(QDialog::Accepted);
}
