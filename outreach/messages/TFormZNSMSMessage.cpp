/*
 * Shows the stored message templates and hands the chosen one back as text. Two data sets are open
 * on the same table in the same order: m_table drives the grid, while m_preview is moved to its
 * record and walked on to fill the six previews, so the grid's own position stays put. Adding and
 * changing go through the modal editor, after which the list is refreshed. ChosenText is set
 * whenever the window closes, whichever button closed it, so an opener must look at the dialog's
 * result before using it.
 */
#include "outreach/messages/TFormZNSMSMessage.h"

#include "core/kit/TxGrid.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "outreach/messages/SmsGateway.h"
#include "outreach/messages/TFormZNSMSMsgGet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;

namespace {
const QString SMSGRP = QStringLiteral("SMSGRP");
const QString SMSMSG = QStringLiteral("SMSMSG");
const QString SMSMEM = QStringLiteral("SMSMEM");
} // namespace

TFormZNSMSMessage::TFormZNSMSMessage(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNSMSMessage"));
    setWindowTitle(QStringLiteral(" 문자메시지 - 이모티콘"));

    ListSettings s;
    s.positionKey = QStringLiteral("xSMSMessage");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = QStringLiteral("xSMSMessage");
    s.startAtLast = false;
    configure(s);

    DBGrid1 = new TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({TxColumn(SMSGRP, QStringLiteral("메시지 그룹"), 110).colored(kSortColumnColor),
                         TxColumn(SMSMSG, QStringLiteral("메시지 내용"), 330)});
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    auto* previews = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("MemoMessageF%1").arg(i + 1));
        memo->setReadOnly(true);
        memo->setFocusPolicy(Qt::NoFocus);
        memo->setFixedSize(150, 110);
        // The index is also the distance from the current template: 0 is the current one, 5 the
        // fifth after it. The boxes stand in two rows of three, so i = 4 lies in row 1, column 1.
        MemoMessageF[size_t(i)] = memo;
        previews->addWidget(memo, i / 3, i % 3);
    }
    StaticTextRec = new QLabel(this);
    StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
    StaticTextRec->setAlignment(Qt::AlignCenter);
    StaticTextRec->setFrameShape(QFrame::Panel);
    setCounterLabel(StaticTextRec);

    SpeedButtonAdd = new QPushButton(QStringLiteral("신규입력[F2]"), this);
    SpeedButtonAdd->setObjectName(QStringLiteral("SpeedButtonAdd"));
    SpeedButtonRep = new QPushButton(QStringLiteral("자료수정[F3]"), this);
    SpeedButtonRep->setObjectName(QStringLiteral("SpeedButtonRep"));
    SpeedButtonDel = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    SpeedButtonDel->setObjectName(QStringLiteral("SpeedButtonDel"));
    BitBtnOK = new QPushButton(QStringLiteral("자료선택[F12]"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnExit = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
    BitBtnExit->setObjectName(QStringLiteral("BitBtnExit"));
    BitBtnExit->setAutoDefault(false);
    followBrowse(SpeedButtonAdd, Right::Add);
    followBrowse(SpeedButtonRep, Right::Rep);
    onClick(SpeedButtonAdd, [this] { EditTemplate(QStringLiteral("ADD")); });
    onClick(SpeedButtonRep, [this] { EditTemplate(QStringLiteral("REP")); });
    onClick(BitBtnOK, [this] { accept(); });
    onClick(BitBtnExit, [this] { reject(); });
    bindKey(Qt::Key_F2, SpeedButtonAdd);
    bindKey(Qt::Key_F3, SpeedButtonRep);
    bindKey(Qt::Key_F12, BitBtnOK);
    bindKey(Qt::Key_Escape, BitBtnExit);
    // A double click presses the button instead of calling accept itself, so both ways of choosing
    // share one path.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(BitBtnOK); });

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addStretch();
    top->addWidget(StaticTextRec);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnExit);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(DBGrid1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(previews);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // A dialog of its designed size: no stored size applies.
    setFixedSize(960, 320);
}

TFormZNSMSMessage::~TFormZNSMSMessage() = default;

void TFormZNSMSMessage::OpenTables() {
    // Both data sets need the same order tag. With different ones, skip(1) in the previews would
    // follow another order than the grid, and the boxes would not show the templates below the
    // current row.
    OpenZNSMS(xServerName(), m_table, true, false);
    m_table.setOrderTag(SMSGRP);
    OpenZNSMS(xServerName(), m_preview, true, false);
    m_preview.setOrderTag(SMSGRP);
    setTable(&m_table);
}

void TFormZNSMSMessage::CloseTables() {
    m_preview.close();
    m_table.close();
}

void TFormZNSMSMessage::LoadEntry() {
    ShowTemplateInfo();
}

QString TFormZNSMSMessage::CounterText() const {
    TxCursor* t = table();
    if (!t || !t->active()) return QString();
    // At the end of the table there is no current record, so the position is shown as 0; an empty
    // table reads "0 / 0".
    const qint64 pos = t->eof() ? 0 : t->position();
    return QString::number(pos) + QStringLiteral(" / ") + QString::number(t->count());
}

void TFormZNSMSMessage::ShowTemplateInfo() {
    if (StaticTextRec) StaticTextRec->setText(CounterText());
    // Every box is emptied first, because the loop below stops at the end of the table: on the
    // last template but one it fills two boxes, and the other four must not keep the texts of the
    // previous position.
    for (QPlainTextEdit* m : MemoMessageF)
        m->clear();
    if (!m_table.active() || !m_preview.active() || m_table.eof()) return;
    // The second data set sees what other users wrote since.
    m_preview.go(m_table.recNo());
    for (QPlainTextEdit* m : MemoMessageF) {
        if (m_preview.eof()) break;
        qb::outreach::xSmsSetMemoText(m, m_preview.field(SMSMEM));
        m_preview.skip(1);
    }
}

void TFormZNSMSMessage::EditTemplate(const QString& mode) {
    if (!table()) return;
    // A change needs a current record; a new template may be started from an empty table.
    if (mode == QLatin1String("REP") && table()->eof()) return;
    {
        // The inner block ends the editor before the list is refreshed, so its change on the
        // shared table is over by then.
        TFormZNSMSMsgGet editor(this);
        editor.Mode = mode;
        editor.Table = table();
        editor.exec();
    }
    RefreshList();
    ShowCurrent();
}

QString TFormZNSMSMessage::DeleteQuestion() const {
    return QStringLiteral("메시지 그룹 : ") + m_table.fieldTrim(SMSGRP) + QStringLiteral("\r\r") +
           QStringLiteral("메시지 내용 : ") + m_table.fieldTrim(SMSMSG) + QStringLiteral("\r\r\r") +
           QStringLiteral(" 확실히 삭제하겠습니까 ?");
}

void TFormZNSMSMessage::FormClose() {
    // Taken before the base class's close step, while m_table still stands on the template.
    // Without a current record the text is empty.
    ChosenText = m_table.active() && !m_table.eof() ? m_table.field(SMSMEM) : QString();
    TxListForm::FormClose();
}
