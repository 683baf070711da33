/*
 * Lists the employees of one company from ZNCMEM.DBF and edits them through a panel of bound
 * boxes. The company must be set before the window is shown, since OpenTables scopes the table to
 * CorpNo and has the base class watch that number. The base runs the list states; saving goes
 * through SaveMember to PersonRecords, which also receives the company's data. NextPersonNo
 * proposes numbers for new rows, and ReopenOnOwner moves the scope when the company has been
 * renumbered.
 */
#include "company/people/TFormZNCorpMember.h"

#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "orders/customers/EntryBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::ListState;
using qb::kit::TxColumn;

namespace qb::company {

namespace {
const QString kMemberWindowKey = QStringLiteral("ZNCorpMember");
// Serves as the name of the order tag: with the rows ordered by company number, one company is a
// single range that scopeToCorp can cut out.
const QString kMemberCorpField = QStringLiteral("ZNCMEM06");
} // namespace

TFormZNCorpMember::TFormZNCorpMember(QWidget* parent) : TxOwnerListForm(parent) {
    setObjectName(QStringLiteral("FormZNCorpMember"));
    setWindowTitle(QStringLiteral(" 사원정보관리"));
    setModal(true);
    kit::ListSettings s;
    s.positionKey = kMemberWindowKey;
    s.defaultTop = 140;
    s.defaultLeft = 130;
    s.gridName = kMemberWindowKey;
    s.startAtLast = false;
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns({TxColumn(QStringLiteral("ZNCMEM01"), QStringLiteral("관리번호"), 84).colored(Qt::yellow),
                         TxColumn(QStringLiteral("ZNCMEM02"), QStringLiteral("부 서 명"), 110),
                         TxColumn(QStringLiteral("ZNCMEM03"), QStringLiteral("직 책 명"), 110),
                         TxColumn(QStringLiteral("ZNCMEM04"), QStringLiteral("성    명"), 90),
                         TxColumn(QStringLiteral("ZNCMEM05"), QStringLiteral("등록"), 44)});
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    GroupBoxEntry = new QGroupBox(this);
    GroupBoxEntry->setObjectName(QStringLiteral("GroupBoxEntry"));
    setEntryBox(GroupBoxEntry);
    xEditZNCMEM01 = entryBox(GroupBoxEntry, QStringLiteral("xEditZNCMEM01"), kPersonNoWidth);
    xEditZNCMEM02 = entryBox(GroupBoxEntry, QStringLiteral("xEditZNCMEM02"), 14);
    xEditZNCMEM03 = entryBox(GroupBoxEntry, QStringLiteral("xEditZNCMEM03"), 14);
    xEditZNCMEM04 = entryBox(GroupBoxEntry, QStringLiteral("xEditZNCMEM04"), 10);
    for (TxEdit* e : {xEditZNCMEM02, xEditZNCMEM03, xEditZNCMEM04})
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    ComboBoxZNCMEM05 = new QComboBox(GroupBoxEntry);
    ComboBoxZNCMEM05->setObjectName(QStringLiteral("ComboBoxZNCMEM05"));
    // The registered word has to stay first, because ClearEntry falls back on index 0.
    ComboBoxZNCMEM05->addItems({memberRegistered(), memberNotRegistered()});
    StaticTextTitle = clickableCaption(GroupBoxEntry, QStringLiteral("StaticTextTitle"), QStringLiteral("*직 책 명"));
    bindField(xEditZNCMEM01, QStringLiteral("ZNCMEM01"));
    bindField(xEditZNCMEM02, QStringLiteral("ZNCMEM02"), true);
    bindField(xEditZNCMEM03, QStringLiteral("ZNCMEM03"), true);
    bindField(xEditZNCMEM04, QStringLiteral("ZNCMEM04"), true);
    bindField(ComboBoxZNCMEM05, QStringLiteral("ZNCMEM05"), true);

    auto* lastCaption = new QLabel(QStringLiteral("LastNo"), this);
    LabelLastNo = new QLabel(this);
    LabelLastNo->setObjectName(QStringLiteral("LabelLastNo"));
    LabelLastNo->setStyleSheet(QStringLiteral("color: red;"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    ButtonNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    // The save is the person records' (number checks, card, row), not the base's.
    ButtonSave = newButton("ButtonSave", QStringLiteral("자료저장[F12]"));
    // This button does not come from addButton, so its tie to the edit state, its key and its
    // click are set up by hand.
    followEdit(ButtonSave);
    bindKey(Qt::Key_F12, ButtonSave);
    onClick(ButtonSave, [this] { SaveMember(); });
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<QPair<QPushButton*, const char*>> named = {{ButtonNew, "ButtonNew"},
                                                           {ButtonChange, "ButtonChange"},
                                                           {ButtonDelete, "ButtonDelete"},
                                                           {ButtonCancel, "ButtonCancel"},
                                                           {ButtonClose, "ButtonClose"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
    }
    ButtonSave->setFocusPolicy(Qt::NoFocus);

    // Rules of the boxes.
    xEditZNCMEM01->OnExit = [this] { xEditZNCMEM01->SetText(PersonRecords::PersonNo(xEditZNCMEM01->Text())); };
    // Enter on a blank title opens the pick list. With text in the box, or for another key, the
    // handler returns with key unchanged and the box treats it as usual.
    xEditZNCMEM03->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(xEditZNCMEM03->Text())) return;
        key = 0;
        kit::guarded([this] { PickTitle(); });
    };
    // The caption can be clicked while the list is only being browsed, so the state is tested
    // before a title is put into the box.
    onClick(StaticTextTitle, [this] {
        if (editing()) PickTitle();
    });
    // Qt emits activated for a choice made by the user and not when code sets the index. Showing a
    // row in LoadEntry or ClearEntry therefore does not run FlagChosen, which would replace the
    // person number.
    connect(ComboBoxZNCMEM05, &QComboBox::activated, this, kit::guard([this] {
                if (editing()) FlagChosen();
            }));

    auto* form = new QGridLayout(GroupBoxEntry);
    const auto caption = [this](const char* text) { return qb::orders::boxCaption(GroupBoxEntry, QString::fromUtf8(text)); };
    form->addWidget(caption("관리번호"), 0, 0);
    form->addWidget(xEditZNCMEM01, 0, 1);
    form->addWidget(caption("부 서 명"), 1, 0);
    form->addWidget(xEditZNCMEM02, 1, 1);
    form->addWidget(StaticTextTitle, 2, 0, Qt::AlignRight);
    form->addWidget(xEditZNCMEM03, 2, 1);
    form->addWidget(caption("성    명"), 3, 0);
    form->addWidget(xEditZNCMEM04, 3, 1);
    form->addWidget(caption("개인등록"), 4, 0);
    form->addWidget(ComboBoxZNCMEM05, 4, 1);
    form->setRowStretch(5, 1);
    for (TxEdit* e : {xEditZNCMEM01, xEditZNCMEM02, xEditZNCMEM03, xEditZNCMEM04})
        e->setFixedWidth(130);
    ComboBoxZNCMEM05->setFixedWidth(80);

    auto* last = new QHBoxLayout;
    last->addWidget(lastCaption);
    last->addWidget(LabelLastNo, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxEntry);
    right->addLayout(last);
    right->addWidget(ButtonSave);
    right->addWidget(ButtonCancel);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("사원수"), this));
    top->addWidget(LabelCount, 1);
    top->addWidget(createNavigator());
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(DBGrid1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(body, 1);
    l->addLayout(buttons);
    // Fixed, so that it fits a 1366x768 screen where it is placed.
    setFixedSize(760, 440);

    m_members.setTableName(QStringLiteral("ZNCMEM.DBF"));
}

TFormZNCorpMember::~TFormZNCorpMember() = default;

// Must run before the window is shown; the scope and the watch are set up from CorpNo in
// OpenTables and do not follow a later call.
void TFormZNCorpMember::SetCorp(const TCorpMemberArgs& a) {
    CorpNo = a.CorpNo;
    CorpName = a.CorpName;
    CorpZip = a.CorpZip;
    CorpAddr1 = a.CorpAddr1;
    CorpAddr2 = a.CorpAddr2;
    CorpTel = a.CorpTel;
    CorpFax = a.CorpFax;
}

TCorpMemberArgs TFormZNCorpMember::corp() const {
    // The values are matched by position, so their order must be that of the members of
    // TCorpMemberArgs. Two swapped strings would compile without a word and put, say, the fax
    // where the telephone belongs.
    return {CorpNo, CorpName, CorpZip, CorpAddr1, CorpAddr2, CorpTel, CorpFax};
}

// ---------------------------------------------------------------- show and close

void TFormZNCorpMember::OpenTables() {
    // The folder is kept so that SaveMember gives PersonRecords the same one the open table came
    // from.
    m_folder = xServerName();
    OpenZNCMEM(m_folder, m_members, true, false);
    // The order comes before the scope, because the scope's keys are company numbers and mean
    // something only in this order.
    m_members.setOrderTag(kMemberCorpField);
    scopeToCorp();
    setTable(&m_members);
    watchOwner(xOwnerCheck::company(m_folder, CorpNo));
}

void TFormZNCorpMember::scopeToCorp() {
    // The rows of this company only; a blank number names none.
    const QString key = xPadRight(CorpNo, kPersonNoWidth);
    // Lower and upper bound are the same key, which leaves just the rows whose company number
    // equals it.
    m_members.setScope(key, key);
}

void TFormZNCorpMember::ReopenOnOwner(const QString& newNo) {
    // CorpNo changes first: scopeToCorp builds its key from it, and corp() passes it on with later
    // saves. The base class is called last, when the cursor already stands in the new range.
    CorpNo = newNo;
    scopeToCorp();
    m_members.goBottom();
    TxOwnerListForm::ReopenOnOwner(newNo);
}

void TFormZNCorpMember::CloseTables() {
    m_members.close();
}

QString TFormZNCorpMember::CounterText() const {
    // The label is meant for the employees of this company, hence count() on the scoped table;
    // without a table it stays empty.
    return table() ? QString::number(table()->count()) : QString();
}

// ---------------------------------------------------------------- boxes and states

void TFormZNCorpMember::LoadEntry() {
    // The base fills the bound boxes first, so that showStored has the last word on the flag box.
    // With no current row the flag shown is an empty string.
    TxListForm::LoadEntry();
    // A flag the box does not offer shows as stored and is saved back so.
    showStored(ComboBoxZNCMEM05,
               table() && !table()->eof() ? table()->field(QStringLiteral("ZNCMEM05")) : QString());
}

void TFormZNCorpMember::ClearEntry() {
    // The flag stays as the row shown before had it.
    for (TxEdit* e : {xEditZNCMEM02, xEditZNCMEM03, xEditZNCMEM04})
        e->SetText(QString());
    // An index below 0 means that none of the offered words is selected, as after a stored flag
    // outside the list. A new row then starts with the first word.
    if (ComboBoxZNCMEM05->currentIndex() < 0) ComboBoxZNCMEM05->setCurrentIndex(0);
    NextPersonNo();
}

QWidget* TFormZNCorpMember::FirstEntryInput() const {
    // The number box is enabled only for a new row (see StateEntered) and a disabled box cannot
    // take the focus, so a change starts at the next box.
    return state() == ListState::New ? xEditZNCMEM01 : xEditZNCMEM02;
}

void TFormZNCorpMember::StateEntered() {
    // A row keeps its number: it is typed only into a new one.
    xEditZNCMEM01->setEnabled(state() == ListState::New);
}

QString TFormZNCorpMember::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r");
}

bool TFormZNCorpMember::FormKeyDown(QKeyEvent* e) {
    // A combo box does not pass the focus on with Enter, so the form does it here. Other keys and
    // other boxes are reported as not handled.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == ComboBoxZNCMEM05) {
        focusNextChild();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the rules

void TFormZNCorpMember::NextPersonNo() {
    // The last number is read again on each call, so the proposal reflects the records as they are
    // now and not as they were when the window opened. It remains a proposal, which can be typed
    // over in a new row.
    const QString last = PersonRecords(xServerName()).LastPersonNo();
    LabelLastNo->setText(last);
    xEditZNCMEM01->SetText(PersonRecords::NextPersonNo(last));
}

void TFormZNCorpMember::FlagChosen() {
    // This also applies to a row being changed, although its number box is disabled: SetText works
    // on a disabled box. Choosing the flag is thus the way an existing row gets or loses its
    // number.
    if (ComboBoxZNCMEM05->currentText() == memberRegistered())
        NextPersonNo();
    else
        xEditZNCMEM01->SetText(QString());
}

void TFormZNCorpMember::PickTitle() {
    TxTable pick;
    pick.Owner = this;
    // A list closed without a choice leaves the title as it was; the focus goes back to the box in
    // both cases.
    if (pick.Execute(QStringLiteral("ZNM26"))) xEditZNCMEM03->SetText(pick.Value);
    returnToBox(xEditZNCMEM03, false);
}

void TFormZNCorpMember::SaveMember() {
    if (!editing() || !m_members.active()) return;
    // This has to come before the texts are read. The buttons take no focus, so the box being
    // typed in may not have been left yet, and its exit rule, such as PersonNo for the number,
    // would be missed.
    if (!leaveFocusedBox()) return;
    const MemberInput input{xEditZNCMEM01->Text(), xEditZNCMEM02->Text(), xEditZNCMEM03->Text(),
                            xEditZNCMEM04->Text(), ComboBoxZNCMEM05->currentText()};
    MemberSave saved;
    // Two outcomes are kept apart. When SaveShown returns false the method ends here without a
    // message of its own; when the save ran but was refused, saved.message holds the reason. In
    // both cases the panel stays in editing with the typed texts.
    if (!SaveShown([&] {
            // Not under a number the company no longer has.
            checkOwner();
            // The second argument tells a new row from a changed one, and corp() is taken at this
            // moment so that it carries the current CorpNo.
            saved = PersonRecords(m_folder).SaveEmployee(m_members, state() == ListState::New, corp(), input);
        }))
        return;
    if (!saved.saved) {
        xMessage(saved.message);
        // The focus goes to a box that can take it: the number for a new row, the department for a
        // changed one, whose number box is disabled.
        returnToBox(xEditZNCMEM01->isEnabled() ? xEditZNCMEM01 : xEditZNCMEM02, false);
        return;
    }
    // Editing ends before the list is read again and the current row is shown, so the boxes are
    // refilled from the stored row.
    EnterBrowse();
    RefreshList();
    ShowCurrent();
}

} // namespace qb::company
