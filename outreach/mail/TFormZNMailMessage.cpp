/*
 * Lists the stored e-mail templates, previews the text of the current one and leaves its subject
 * and text in two public strings for the caller. A single table, m_table, feeds it all: OpenTables
 * opens it, the preview is filled from its current record, and the editor is lent a pointer to it.
 * FormClose copies the record out, so the strings are ready once exec has returned.
 */
#include "outreach/mail/TFormZNMailMessage.h"

#include "core/kit/TxGrid.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "outreach/mail/TFormZNMailMsgGet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;

TFormZNMailMessage::TFormZNMailMessage(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNMailMessage"));
    setWindowTitle(QStringLiteral(" 메일보내기-양식"));

    ListSettings s;
    s.positionKey = QStringLiteral("ZNMailMessage");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.startAtLast = false;
    configure(s);

    Grid = new TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(
        {TxColumn(QStringLiteral("MAILGRP"), QStringLiteral("메시지 그룹"), 160).colored(kSortColumnColor),
         TxColumn(QStringLiteral("MAILMSG"), QStringLiteral("메시지 제목"), 380)});
    setGrid(Grid);
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { accept(); });

    MemoPreview = new QPlainTextEdit(this);
    MemoPreview->setObjectName(QStringLiteral("MemoPreview"));
    MemoPreview->setReadOnly(true);
    auto* counter = new QLabel(this);
    counter->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(counter);

    ButtonNew = newButton("ButtonNew", QStringLiteral("신규[F2]"));
    ButtonChange = newButton("ButtonChange", QStringLiteral("수정[F3]"));
    ButtonDelete = newButton("ButtonDelete", QStringLiteral("삭제[F4]"));
    ButtonSelect = newButton("ButtonSelect", QStringLiteral("선택[F12]"));
    ButtonSelect->setDefault(true);
    ButtonClose = newButton("ButtonClose", QStringLiteral("닫기[Esc]"));
    // ADD and REP are compared as plain text in the editor's FormShow and SaveTemplate, so the
    // words must stay spelled the same in both places.
    onClick(ButtonNew, [this] { EditTemplate(QStringLiteral("ADD")); });
    onClick(ButtonChange, [this] { EditTemplate(QStringLiteral("REP")); });
    onClick(ButtonDelete, [this] {
        // The preview is a plain text box that does not follow the table by itself. It is filled
        // again here because the record it showed may be gone.
        DeleteRecord();
        ShowTemplateInfo();
    });
    // Either way the e-mail window takes the current template.
    onClick(ButtonSelect, [this] { accept(); });
    onClick(ButtonClose, [this] { accept(); });
    bindKey(Qt::Key_F2, ButtonNew);
    bindKey(Qt::Key_F3, ButtonChange);
    bindKey(Qt::Key_F4, ButtonDelete);
    bindKey(Qt::Key_F12, ButtonSelect);
    bindKey(Qt::Key_Return, ButtonSelect);
    bindKey(Qt::Key_Enter, ButtonSelect);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addStretch();
    top->addWidget(counter);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid, 3);
    layout->addWidget(new QLabel(QStringLiteral("메시지 내용"), this));
    layout->addWidget(MemoPreview, 2);
    layout->addLayout(buttons);
    resize(620, 560);
}

void TFormZNMailMessage::OpenTables() {
    OpenZNMAIL(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormZNMailMessage::CloseTables() {
    m_table.close();
}

void TFormZNMailMessage::FormShow() {
    TxListForm::FormShow();
    SetTemplateRights();
}

void TFormZNMailMessage::FormClose() {
    // An empty table stands at its end and has no record to read, so both strings come out empty.
    // The subject is trimmed for a one-line edit, while the text is taken as stored, with its line
    // breaks. Both are copied before the base class does its own closing.
    const bool current = m_table.active() && !m_table.eof();
    ChosenText = current ? m_table.field(QStringLiteral("MAILMEM")) : QString();
    ChosenTitle = current ? m_table.fieldTrim(QStringLiteral("MAILMSG")).trimmed() : QString();
    TxListForm::FormClose();
}

void TFormZNMailMessage::LoadEntry() {
    ShowTemplateInfo();
}

void TFormZNMailMessage::ShowTemplateInfo() {
    // Without a current record the box is cleared, so the text of a template that was deleted last
    // does not stay on show.
    const bool current = m_table.active() && !m_table.eof();
    MemoPreview->setPlainText(current ? m_table.field(QStringLiteral("MAILMEM")) : QString());
}

void TFormZNMailMessage::SetTemplateRights() {
    ButtonNew->setEnabled(xRightAdd());
    ButtonChange->setEnabled(xRightRep());
    ButtonDelete->setEnabled(xRightDel());
}

QString TFormZNMailMessage::DeleteQuestion() const {
    return QStringLiteral("메시지 그룹 : ") + m_table.fieldTrim(QStringLiteral("MAILGRP")) +
           QStringLiteral("\r\r") + QStringLiteral("메시지 내용 : ") +
           m_table.fieldTrim(QStringLiteral("MAILMSG")) + QStringLiteral("\r\r\r") +
           QStringLiteral(" 확실히 삭제하겠습니까 ?");
}

void TFormZNMailMessage::EditTemplate(const QString& mode) {
    if (!m_table.active()) return;
    {
        // Mode and Table must be set before exec, because the editor reads them when it is shown.
        // The block destroys the editor, and with it the borrowed table pointer, before the list
        // is read again.
        TFormZNMailMsgGet editor(this);
        editor.Mode = mode;
        editor.Table = &m_table;
        editor.exec();
    }
    // The result of exec is not looked at: the list and the current record are shown afresh after
    // a cancel as well as after a save.
    RefreshList();
    ShowCurrent();
}
