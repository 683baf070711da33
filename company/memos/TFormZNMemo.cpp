/*
 * Edits one memo file in a modal window and writes it back only after checking that it is still
 * the file that was shown. FormShow loads the text and keeps a snapshot in m_shown; Save compares
 * the file with that snapshot, stores the text and closes. The write runs inside Owner.save, whose
 * second callback can point MemoFile at the owner's new number and load again. ApplyLayout
 * switches between the fixed page and the caller's own width and font. The public settings must be
 * filled before the window is shown, since FormShow reads them.
 */
#include "company/memos/TFormZNMemo.h"

#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr int kZNMemoPageWidth = 723;

qb::IniFile znMemoSettings() {
    // The folder is made on reading too, so it is there when FormClose writes the first setting.
    QDir().mkpath(xProgramLogDir());
    return qb::IniFile(xProgramLogFile(QStringLiteral("ZNMemo.INI")));
}

} // namespace

TFormZNMemo::TFormZNMemo(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNMemo"));
    setWindowTitle(QStringLiteral(" 메 모 장"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNMemo"), 260, 300);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    CheckBoxSync = new QCheckBox(QStringLiteral("앱페이지에서 보여지는 상태"), this);
    CheckBoxSync->setObjectName(QStringLiteral("CheckBoxSync"));
    ButtonSave = newButton("ButtonSave", QStringLiteral("  자료저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral(" 저장취소[Esc]"));
    onClick(ButtonSave, [this] { Save(); });
    onClick(ButtonCancel, [this] { reject(); });
    onClick(CheckBoxSync, [this] { ApplyLayout(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBoxSync);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(buttons);
    resize(kZNMemoPageWidth, 560);
    // Taken before ApplyLayout can change the font. Read later, it could be the caller's size, and
    // the checked state would have no way back to its own.
    m_fontSize = Memo->font().pointSize();
}

TFormZNMemo::~TFormZNMemo() = default;

void TFormZNMemo::ApplyLayout() {
    QFont font = Memo->font();
    if (CheckBoxSync->isChecked()) {
        Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        font.setPointSize(m_fontSize);
        resize(kZNMemoPageWidth, height());
    } else {
        Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // A caller's box of 400 pixels gives a window of 425; with 0 the present width stays. The
        // height is kept in both states.
        if (MemoWidth > 0) resize(MemoWidth + 25, height());
        font.setPointSize(MemoFontSize > 0 ? MemoFontSize : m_fontSize);
    }
    Memo->setFont(font);
}

void TFormZNMemo::FormShow() {
    // Without a stored SYNC the box starts checked.
    CheckBoxSync->setChecked(znMemoSettings().readString(QStringLiteral("SET"), QStringLiteral("SYNC"),
                                                       QStringLiteral("Y")) == QLatin1String("Y"));
    xLoadMemo(Memo, MemoFile);
    // Renewed at every load, so after a reload Save compares with the text now on screen.
    m_shown = qb::tables::shownFile(MemoFile);
    QTextCursor c(Memo->document());
    if (NewLineAtTop) {
        // A blank first line is used as it is; only a memo that starts with text gets a new line.
        // insertBlock leaves the cursor on the old first line, hence the move back to the start.
        if (!Memo->document()->firstBlock().text().trimmed().isEmpty()) {
            c.movePosition(QTextCursor::Start);
            c.insertBlock();
        }
        c.movePosition(QTextCursor::Start);
    } else {
        if (!Memo->document()->lastBlock().text().trimmed().isEmpty()) {
            c.movePosition(QTextCursor::End);
            c.insertBlock();
        }
        c.movePosition(QTextCursor::End);
        // If the last line holds only blanks, typing starts before them.
        c.movePosition(QTextCursor::StartOfBlock);
    }
    // The cursor c works on the document alone; the editor's own cursor moves only when it is set
    // here.
    Memo->setTextCursor(c);
    Memo->setFocus();
    ApplyLayout();
}

void TFormZNMemo::Save() {
    // The folder of a first memo is made on the way.
    const QString path = qb::paths::native(MemoFile);
    QDir().mkpath(QFileInfo(path).path());
    // Another PC's note written since the notepad opened is not written over.
    bool saved = false;
    Owner.save(
        [&] {
            saved = qb::kit::saveShown(
                [&] {
                    // Must come before the store: afterwards the file holds this window's text,
                    // and a change by another PC could no longer be told.
                    qb::tables::checkShownFile(path, m_shown);
                    qb::raiseIfNotWritten(xStoreMemo(Memo->toPlainText(), path));
                },
                [this] { FormShow(); });
        },
        [this](const QString& no) {
            if (!MemoOf) return;
            // The path above still names the old number; the next Save builds it from the new
            // MemoFile.
            MemoFile = MemoOf(no);
            FormShow();
        });
    // When the write did not go through, the window stays open with saved still false.
    if (saved) accept();
}

void TFormZNMemo::FormClose() {
    // Kept here and not in Save, so the choice does not depend on the memo being written.
    znMemoSettings().writeString(QStringLiteral("SET"), QStringLiteral("SYNC"),
                               CheckBoxSync->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}
