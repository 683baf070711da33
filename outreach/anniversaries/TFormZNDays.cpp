/*
 * Lists the anniversaries of one owner and lets the user add, change and delete them, keeping the
 * table rows and the planner lines in step. The base list form drives the states and calls the
 * overrides here. For a save, BeforeSave checks the input and takes snapshots, WriteEntry stores
 * the row, and AfterSave replaces the planner lines. OwnerKey limits the visible rows and goes
 * into each AnniversaryRecords object, so it must be set before the window is shown. The yearly or
 * one-off choice sits in two radio buttons that are not bound to a field, so it is loaded, preset
 * and read by hand.
 */
#include "outreach/anniversaries/TFormZNDays.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "outreach/anniversaries/TFormZNStatYang.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::outreach {

using kit::ListButton;

namespace {

const QString kDaysSection = QStringLiteral("ZNDays");
const QColor kDateColumn(218, 237, 250);

// Qt reports the main Enter key and the one on the keypad as different keys; both have to open the
// pick lists.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFormZNDays::TFormZNDays(QWidget* parent) : TxOwnerListForm(parent) {
    setObjectName(QStringLiteral("FormZNDays"));
    setWindowTitle(QStringLiteral(" 기념일관리"));
    setModal(true);

    kit::ListSettings s;
    s.positionKey = kDaysSection;
    s.defaultTop = 180;
    s.defaultLeft = 190;
    s.gridName = kDaysSection;
    s.startAtLast = false;
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({kit::TxColumn(QStringLiteral("ZNMS02"), QStringLiteral("기념일자"), 80, 'C')
                             .colored(kDateColumn),
                         {QStringLiteral("ZNMS03"), QStringLiteral("양음"), 36, 'C'},
                         {QStringLiteral("ZNMS04"), QStringLiteral("기념내용"), 130},
                         {QStringLiteral("ZNMS08"), QStringLiteral("참고사항"), 110},
                         {QStringLiteral("ZNMS05"), QStringLiteral("매년"), 36, 'C'},
                         {QStringLiteral("ZNDM05"), QStringLiteral("양력일자"), 80, 'C'},
                         {QStringLiteral("ZNDM06"), QStringLiteral("음력일자"), 80, 'C'}});
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    // buildEntry creates the entry boxes that layOut places, and the grid and counter label above
    // must exist by then too, so this order is fixed.
    buildEntry();
    layOut(createNavigator());
}

TFormZNDays::~TFormZNDays() = default;

void TFormZNDays::buildEntry() {
    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    xEditZNMS02 = entryBox(GroupBoxInput, QStringLiteral("xEditZNMS02"), 0);
    xEditZNMS02->SetTextFormat(QStringLiteral("9999.99.99"));
    xEditZNMS03 = entryBox(GroupBoxInput, QStringLiteral("xEditZNMS03"), 2);
    dateCalendarFrom(xEditZNMS02, xEditZNMS03);
    xEditZNMS04 = entryBox(GroupBoxInput, QStringLiteral("xEditZNMS04"), 20);
    xEditZNMS04->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNMS08 = entryBox(GroupBoxInput, QStringLiteral("xEditZNMS08"), 16);
    xEditZNMS08->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextZNMS03 = clickableCaption(GroupBoxInput, QStringLiteral("StaticTextZNMS03"), QStringLiteral("*양음구분 "));
    StaticTextZNMS04 = clickableCaption(GroupBoxInput, QStringLiteral("StaticTextZNMS04"), QStringLiteral("*기념내용 "));
    RadioButtonYearly = new QRadioButton(QStringLiteral("연중행사 (매년시행)"), GroupBoxInput);
    RadioButtonYearly->setObjectName(QStringLiteral("RadioButtonYearly"));
    RadioButtonOnce = new QRadioButton(QStringLiteral("일회행사 (해당년도)"), GroupBoxInput);
    RadioButtonOnce->setObjectName(QStringLiteral("RadioButtonOnce"));
    // The two buttons share GroupBoxInput as parent, which makes Qt treat them as an exclusive
    // pair. One is checked from the start so that the pair is never blank.
    RadioButtonYearly->setChecked(true);
    // A preference for new rows, not part of a row: ClearEntry reads it, and FormShow and
    // FormClose load and store it.
    CheckBoxDataA = new QCheckBox(QStringLiteral("일회행사를 초기값으로 지정"), this);
    CheckBoxDataA->setObjectName(QStringLiteral("CheckBoxDataA"));

    // Ties the text boxes to their columns for the base form. ZNMS05 has no binding here, which is
    // why ClearEntry, LoadEntry and Input deal with the radio buttons themselves.
    bindField(xEditZNMS02, QStringLiteral("ZNMS02"));
    bindField(xEditZNMS03, QStringLiteral("ZNMS03"));
    bindField(xEditZNMS04, QStringLiteral("ZNMS04"), true);
    bindField(xEditZNMS08, QStringLiteral("ZNMS08"), true);
    setEntryBox(GroupBoxInput);

    onClick(StaticTextZNMS03, [this] { PickCalendar(true); });
    onClick(StaticTextZNMS04, [this] { PickContent(true); });
    // Enter opens the list when the box is blank; in a filled box it keeps its usual effect. The
    // key is cleared first so that the same Enter is not handled again after the list closes.
    xEditZNMS03->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (!isEnter(key) || !xIsBlank(xEditZNMS03->Text())) return;
        key = 0;
        kit::guarded([this] { PickCalendar(false); });
    };
    xEditZNMS04->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (!isEnter(key) || !xIsBlank(xEditZNMS04->Text())) return;
        key = 0;
        kit::guarded([this] { PickContent(false); });
    };
}

// Places widgets that already exist, apart from the buttons and plain captions made here. It takes
// the navigator from the constructor and gives GroupBoxInput its layout, so it may run once per
// window.
void TFormZNDays::layOut(QWidget* navigator) {
    QPushButton* bNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    QPushButton* bChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    QPushButton* bDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    QPushButton* bClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    QPushButton* bSave = addButton(ListButton::Save, QStringLiteral("자료저장[F12]"));
    QPushButton* bCancel = addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    bNew->setObjectName(QStringLiteral("ButtonNew"));
    bChange->setObjectName(QStringLiteral("ButtonChange"));
    bDelete->setObjectName(QStringLiteral("ButtonDelete"));
    bClose->setObjectName(QStringLiteral("ButtonClose"));
    bSave->setObjectName(QStringLiteral("ButtonSave"));
    bCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* entry = new QGridLayout(GroupBoxInput);
    entry->addWidget(new QLabel(QStringLiteral("기념일자 "), GroupBoxInput), 0, 0);
    entry->addWidget(xEditZNMS02, 0, 1);
    entry->addWidget(StaticTextZNMS03, 1, 0);
    entry->addWidget(xEditZNMS03, 1, 1);
    entry->addWidget(StaticTextZNMS04, 2, 0);
    entry->addWidget(xEditZNMS04, 2, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("참고사항 "), GroupBoxInput), 3, 0);
    entry->addWidget(xEditZNMS08, 3, 1, 1, 2);
    entry->addWidget(RadioButtonYearly, 4, 0, 1, 3);
    entry->addWidget(RadioButtonOnce, 5, 0, 1, 3);
    xEditZNMS02->setFixedWidth(90);
    xEditZNMS03->setFixedWidth(36);
    xEditZNMS04->setFixedWidth(170);
    xEditZNMS08->setFixedWidth(170);

    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(bSave);
    editButtons->addWidget(bCancel);
    auto* browseButtons = new QGridLayout;
    browseButtons->addWidget(bNew, 0, 0);
    browseButtons->addWidget(bChange, 0, 1);
    browseButtons->addWidget(bDelete, 1, 0);
    browseButtons->addWidget(bClose, 1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxInput);
    right->addLayout(editButtons);
    right->addWidget(CheckBoxDataA);
    right->addStretch(1);
    right->addLayout(browseButtons);
    auto* top = new QHBoxLayout;
    top->addWidget(navigator);
    top->addStretch(1);
    top->addWidget(LabelCount);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(DBGrid1, 1);
    auto* l = new QHBoxLayout(this);
    l->addLayout(left, 1);
    l->addLayout(right);
    resize(860, 400);
}

// ---------------------------------------------------------------- owner and input

void TFormZNDays::SetOwner(const TAnniversaryOwner& owner) {
    // Has to be called before the window is shown, because OpenTables builds the row scope from
    // OwnerKey.
    OwnerKey = owner.OwnerKey;
    OwnerName = owner.OwnerName;
    KeyField = owner.KeyField;
    OpenMasterTable = owner.OpenMasterTable;
    FillDMRecordHook = owner.FillDMRecordHook;
}

TAnniversaryOwner TFormZNDays::Owner() const {
    // The values are matched by position, so their order must follow the declaration of
    // TAnniversaryOwner. It differs from the order of the assignments in SetOwner.
    return {OwnerKey, OwnerName, OpenMasterTable, KeyField, FillDMRecordHook};
}

TAnniversaryInput TFormZNDays::Input() const {
    TAnniversaryInput in;
    in.Date = xEditZNMS02->Text();
    in.Calendar = xEditZNMS03->Text();
    in.Content = xEditZNMS04->Text();
    in.Note = xEditZNMS08->Text();
    // Read as "not one-off", so yearly is also the answer if neither button were checked.
    in.Yearly = !RadioButtonOnce->isChecked();
    return in;
}

AnniversaryRecords TFormZNDays::records() const {
    // Built anew on each call, so it carries the present OwnerKey, also after ReopenOnOwner has
    // changed it. Before the first show DataFolder is empty and the server name is used in its
    // place.
    return AnniversaryRecords(DataFolder.isEmpty() ? xServerName() : DataFolder, Owner());
}

int TFormZNDays::thisYear() {
    // Asked at each use and not stored, so a window left open over New Year goes on with the new
    // year. The date comes through Clock, not from the system directly.
    return Clock::today().year();
}

// ---------------------------------------------------------------- pick lists

void TFormZNDays::PickCalendar(bool clicked) {
    QString answer;
    const bool chosen = TFormZNStatYang::Ask(this, answer);
    if (chosen) xEditZNMS03->SetText(answer);
    // After a click the flag is true even when the list was cancelled. After Enter it is true only
    // if something was chosen, so a cancelled list leaves the user at the empty box.
    returnToBox(xEditZNMS03, chosen || clicked);
}

void TFormZNDays::PickContent(bool clicked) {
    TxTable pick;
    pick.Owner = this;
    // The code list has the same name as the column it fills. As in PickCalendar, a cancelled list
    // leaves the box as it was.
    const bool picked = pick.Execute(QStringLiteral("ZNMS04"));
    if (picked) xEditZNMS04->SetText(pick.Value);
    returnToBox(xEditZNMS04, picked || clicked);
}

// ---------------------------------------------------------------- tables and rows

void TFormZNDays::OpenTables() {
    OpenZNMS(DataFolder, m_table, true, false);
    // The scope below is given as key values of the active order, so the tag must be set first.
    // Equal lower and upper bounds leave the rows of this one owner.
    m_table.setOrderTag(QStringLiteral("ZNMS01"));
    // The owner's rows only.
    m_table.setScope(OwnerKey, OwnerKey);
    setTable(&m_table);
    watchOwner(xOwnerCheck::ofKey(DataFolder, OwnerKey));
}

void TFormZNDays::ReopenOnOwner(const QString& newNo) {
    // The first character is the owner's kind and survives a renumbering: "M100" with the new
    // number "205" becomes "M205". Key and scope are changed before the base class goes on, so
    // that it works on the new rows.
    OwnerKey = OwnerKey.left(1) + newNo;
    m_table.setScope(OwnerKey, OwnerKey);
    m_table.goBottom();
    TxOwnerListForm::ReopenOnOwner(newNo);
}

void TFormZNDays::CloseTables() {
    m_table.close();
}

void TFormZNDays::ClearEntry() {
    // The base class empties the bound boxes; the radio buttons are then preset from the check
    // box.
    TxListForm::ClearEntry();
    (CheckBoxDataA->isChecked() ? RadioButtonOnce : RadioButtonYearly)->setChecked(true);
}

void TFormZNDays::LoadEntry() {
    TxListForm::LoadEntry();
    // Only a stored "N" means one-off. A blank or other value, an empty list or no table at all
    // shows as yearly.
    const bool once = table() && !table()->eof() && xTrim(m_table.field(QStringLiteral("ZNMS05"))) == "N";
    (once ? RadioButtonOnce : RadioButtonYearly)->setChecked(true);
}

bool TFormZNDays::BeforeSave() {
    const TAnniversaryInput in = Input();
    // An empty text means the input is acceptable. Otherwise the message is shown, the focus goes
    // to the date box and false stops the save before anything is stored.
    const QString problem = AnniversaryRecords::Check(in, thisYear());
    if (!problem.isEmpty()) {
        xMessage(problem);
        xEditZNMS02->setFocus();
        return false;
    }
    m_copy = records().OwnerCopy();
    m_before.reset();
    // The old values must be read before WriteEntry overwrites the row, since AfterSave needs them
    // to find the old planner lines. For a new row m_before stays empty; the reset clears what an
    // earlier save left.
    if (state() == kit::ListState::Change && !m_table.eof()) m_before = StoredAnniversary(m_table);
    return true;
}

void TFormZNDays::WriteEntry() {
    // Under the row's lock: not under a number the owner no longer has.
    checkOwner();
    records().Write(m_table, Input(), m_copy, thisYear());
}

void TFormZNDays::AfterSave() {
    // For a new row m_before is empty and lines are only added. If a change moves the date from 3
    // May to 5 May, the lines of 3 May are removed from the snapshot and those of 5 May come from
    // the boxes.
    const AnniversaryRecords r = records();
    // A change moves both lines: the stored row's out, the new ones in.
    if (m_before) r.RemoveLines(*m_before, thisYear());
    r.AddLines(Input(), thisYear());
}

QString TFormZNDays::DeleteQuestion() const {
    return xTrim(m_table.field(QStringLiteral("ZNMS02"))) + QStringLiteral(" / ") +
           xTrim(m_table.field(QStringLiteral("ZNMS04"))) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

void TFormZNDays::DeleteCurrent() {
    // The row is copied first, because after the delete the table may stand on another row. The
    // planner lines go last, so an exception from the base delete leaves them in place.
    const TStoredAnniversary stored = StoredAnniversary(m_table);
    TxListForm::DeleteCurrent();
    records().RemoveLines(stored, thisYear());
}

QString TFormZNDays::CounterText() const {
    // Counts within the owner's scope; before a table is set it shows 0.
    return QStringLiteral("%1 건").arg(table() ? table()->count() : 0);
}

// ---------------------------------------------------------------- show and close

void TFormZNDays::FormShow() {
    // OpenTables and the owner watch use DataFolder, so it is set before the base class continues
    // with the show.
    DataFolder = xServerName();
    // "D" stands for one-off as the preset; "Y", the default, and any other value leave the box
    // unchecked. FormClose writes the same two letters.
    CheckBoxDataA->setChecked(xReadString(kDaysSection, QStringLiteral("DataA"), QStringLiteral("Y")) == "D");
    TxListForm::FormShow();
}

void TFormZNDays::FormClose() {
    xWriteString(kDaysSection, QStringLiteral("DataA"), CheckBoxDataA->isChecked() ? "D" : "Y");
    TxListForm::FormClose();
}

void ShowAnniversaries(QWidget* parent, const TAnniversaryOwner& owner) {
    // The window lives on the stack and exec returns when it is closed, so it is freed here and
    // the caller must not keep a pointer to it.
    TFormZNDays window(parent);
    window.SetOwner(owner);
    window.exec();
}

} // namespace qb::outreach
