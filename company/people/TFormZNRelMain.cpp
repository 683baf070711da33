/*
 * Lists the persons connected with one company from ZNREL.DBF and edits them in a panel for the
 * person, the home and the workplace. RelKey, the company number followed by "C", must be set
 * before the window is shown: it scopes the table, is written into each saved row and is rebuilt
 * after a renumbering. The boxes are kept in m_boxes by field name, and binding, layout and tab
 * order fetch them from there, so a box has to be created before those steps. The base class runs
 * the list states and calls WriteEntry to store.
 */
#include "company/people/TFormZNRelMain.h"

#include "core/address/xAddressGroup.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "orders/customers/EntryBoxes.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::ListState;
using qb::kit::TxColumn;

namespace qb::company {

namespace {

const QString kRelKeyField = QStringLiteral("ZNREL01");
// RelKey is padded to this width before it serves as a scope key, so the number has to agree with
// the width of the key field.
constexpr int kRelKeyWidth = 11;
// The job title the pick puts into the box, in bytes.
constexpr int kRelTitlePick = 10;

// Field names are plain ASCII, but the Korean titles are UTF-8 in the source and would be garbled
// as Latin-1, hence the two conversions.
TxColumn relColumn(const char* field, const char* title, int width) {
    return TxColumn(QLatin1String(field), QString::fromUtf8(title), width);
}

} // namespace

TFormZNRelMain::TFormZNRelMain(QWidget* parent) : TxOwnerListForm(parent) {
    setObjectName(QStringLiteral("FormZNRelMain"));
    setWindowTitle(QStringLiteral(" 관계인 자료"));
    setModal(true);
    kit::ListSettings s;
    s.positionKey = QStringLiteral("RelMain");
    s.defaultTop = 140;
    s.defaultLeft = 130;
    s.gridName = QStringLiteral("ZNRelMain");
    s.startAtLast = true;
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns(
        {relColumn("ZNREL03", "고객성명", 90).colored(Qt::yellow), relColumn("ZNREL04", "고객정보", 110),
         relColumn("ZNREL02", "구분일자", 76), relColumn("ZNREL05", "주민번호", 104),
         relColumn("ZNREL06", "참고사항1", 90), relColumn("ZNREL07", "참고사항2", 90),
         relColumn("ZNREL12", "휴대폰번호", 100), relColumn("ZNREL22", "직장주소(시,구,동)", 180),
         relColumn("ZNREL23", "직장(번지,호)", 150), relColumn("ZNREL24", "직장상호", 140),
         relColumn("ZNREL25", "직장부서", 90), relColumn("ZNREL26", "직장직책", 90),
         relColumn("ZNREL27", "직장전화1", 100), relColumn("ZNREL29", "직장전화2", 100),
         relColumn("ZNREL32", "자택주소(시,구,동)", 180), relColumn("ZNREL33", "자택주소(번지,호)", 150),
         relColumn("ZNREL34", "자택전화1", 100), relColumn("ZNREL36", "자택전화2", 100),
         relColumn("ZNREL01", "관리번호", 90)});
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    GroupBoxEntry = new QGroupBox(this);
    GroupBoxEntry->setObjectName(QStringLiteral("GroupBoxEntry"));
    setEntryBox(GroupBoxEntry);
    const QString phone = QStringLiteral("####-#########");
    // Boxes with a format pass 0 as their length. The format also decides the input mode in
    // addBox.
    addBox(QStringLiteral("ZNREL02"), 0, QStringLiteral("9999.99.99"));
    addBox(QStringLiteral("ZNREL03"), 22);
    addBox(QStringLiteral("ZNREL04"), 22);
    addBox(QStringLiteral("ZNREL05"), 0, QStringLiteral("999999-9999999"));
    addBox(QStringLiteral("ZNREL06"), 10);
    addBox(QStringLiteral("ZNREL07"), 14);
    addBox(QStringLiteral("ZNREL12"), 0, QStringLiteral("###-##########"));
    for (const char* f : {"ZNREL34", "ZNREL36", "ZNREL27", "ZNREL29"})
        qb::orders::phoneBox(addBox(QLatin1String(f), 0, phone));
    qb::orders::mobileBox(Box(QStringLiteral("ZNREL12")));
    addBox(QStringLiteral("ZNREL24"), 30);
    addBox(QStringLiteral("ZNREL25"), 14);
    addBox(QStringLiteral("ZNREL26"), 14);

    // The two addresses: no postcode is kept, so no postcode or road-name box.
    const auto address = [this](const char* part1, const char* part2, const char* tel1, const char* tel2) {
        AddressFields fields;
        fields.Address = QLatin1String(part1);
        fields.Detail = QLatin1String(part2);
        auto* group = new TxAddressGroup(fields, GroupBoxEntry, TxAddressGroup::Form::AddressOnly);
        group->Detail->SetMaxLength(40);
        // The telephone boxes are looked up by field name, so the addBox calls for them must stay
        // above the two calls of this lambda.
        group->SetPhoneBoxes({Box(QLatin1String(tel1)), Box(QLatin1String(tel2))});
        // The group makes these two boxes itself, without addBox. They are entered here by hand so
        // that the layout and the tab order below find them like the others, and they are bound
        // here, which is why the binding loops leave them out.
        m_boxes.insert(fields.Address, group->Address);
        m_boxes.insert(fields.Detail, group->Detail);
        bindField(group->Address, fields.Address, true);
        bindField(group->Detail, fields.Detail, true);
        return group;
    };
    Home = address("ZNREL32", "ZNREL33", "ZNREL34", "ZNREL36");
    Work = address("ZNREL22", "ZNREL23", "ZNREL27", "ZNREL29");

    StaticTextZNREL02 = clickableCaption(GroupBoxEntry, QStringLiteral("StaticTextZNREL02"), QStringLiteral("*구분일자"));
    StaticTextZNREL26 = clickableCaption(GroupBoxEntry, QStringLiteral("StaticTextZNREL26"), QStringLiteral("*직   책"));
    qb::orders::dateBox(Box(QStringLiteral("ZNREL02")), StaticTextZNREL02);
    // The caption reacts to clicks in browsing too, so a title is picked only while a row is being
    // edited.
    onClick(StaticTextZNREL26, [this] {
        if (editing()) PickTitle();
    });
    TxEdit* title = Box(QStringLiteral("ZNREL26"));
    // Enter on a blank title opens the list; on a filled one the key is left alone. The key is
    // zeroed before the list opens, so this Enter is used up by the pick.
    title->OnKeyDown = [this, title](int& key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(title->Text())) return;
        key = 0;
        kit::guarded([this] { PickTitle(); });
    };

    // Stored as typed: the dates, numbers and telephones keep their layout.
    for (const char* f : {"ZNREL02", "ZNREL05", "ZNREL12", "ZNREL34", "ZNREL36", "ZNREL27", "ZNREL29"})
        bindField(Box(QLatin1String(f)), QLatin1String(f));
    for (const char* f : {"ZNREL03", "ZNREL04", "ZNREL06", "ZNREL07", "ZNREL24", "ZNREL25", "ZNREL26"})
        bindField(Box(QLatin1String(f)), QLatin1String(f), true);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    ButtonNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonSave = addButton(ListButton::Save, QStringLiteral("자료저장[F12]"));
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<QPair<QPushButton*, const char*>> named = {
        {ButtonNew, "ButtonNew"},   {ButtonChange, "ButtonChange"}, {ButtonDelete, "ButtonDelete"},
        {ButtonSave, "ButtonSave"}, {ButtonCancel, "ButtonCancel"}, {ButtonClose, "ButtonClose"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
    }

    // The panel: the person on the left, the home in the middle, the workplace on the right.
    auto* g = new QGridLayout(GroupBoxEntry);
    g->setVerticalSpacing(3);
    const auto caption = [this](const char* text) {
        return qb::orders::boxCaption(GroupBoxEntry, QString::fromUtf8(text));
    };
    // The label goes into col and the box into the column after it. The calls below use 0, 2 and
    // 4, so the boxes stand in columns 1, 3 and 5, the ones that are given the stretch.
    const auto put = [&](QWidget* label, const char* field, int row, int col, int width) {
        g->addWidget(label, row, col);
        TxEdit* box = Box(QLatin1String(field));
        box->setFixedWidth(width);
        g->addWidget(box, row, col + 1);
    };
    put(StaticTextZNREL02, "ZNREL02", 0, 0, 90);
    put(caption("고객성명"), "ZNREL03", 1, 0, 150);
    put(caption("고객정보"), "ZNREL04", 2, 0, 150);
    put(caption("주민등록"), "ZNREL05", 3, 0, 120);
    put(caption("참고사항"), "ZNREL06", 4, 0, 100);
    put(caption(""), "ZNREL07", 5, 0, 120);
    put(caption("휴 대 폰"), "ZNREL12", 6, 0, 120);
    put(caption("자택주소"), "ZNREL32", 0, 2, 260);
    put(caption(""), "ZNREL33", 1, 2, 260);
    put(caption("전화번호"), "ZNREL34", 2, 2, 120);
    put(caption(""), "ZNREL36", 3, 2, 120);
    put(caption("직장주소"), "ZNREL22", 0, 4, 260);
    put(caption(""), "ZNREL23", 1, 4, 260);
    put(caption("전화번호"), "ZNREL27", 2, 4, 120);
    put(caption(""), "ZNREL29", 3, 4, 120);
    put(caption("직장상호"), "ZNREL24", 4, 4, 200);
    put(caption("직장부서"), "ZNREL25", 5, 4, 120);
    put(StaticTextZNREL26, "ZNREL26", 6, 4, 120);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    // The focus runs down the person, then the home, then the workplace.
    QWidget* previous = nullptr;
    // By default Qt tabs through widgets in the order they were created, which differs from this
    // one: the telephone boxes, for example, are made before the address boxes. A new box has to
    // be added here as well.
    for (const char* f : {"ZNREL02", "ZNREL03", "ZNREL04", "ZNREL05", "ZNREL06", "ZNREL07", "ZNREL12", "ZNREL32",
                          "ZNREL33", "ZNREL34", "ZNREL36", "ZNREL22", "ZNREL23", "ZNREL27", "ZNREL29", "ZNREL24",
                          "ZNREL25", "ZNREL26"}) {
        QWidget* box = Box(QLatin1String(f));
        // Each call links one pair, so the first box, which has no predecessor, is only
        // remembered.
        if (previous) setTabOrder(previous, box);
        previous = box;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("관계인 수"), this));
    top->addWidget(LabelCount, 1);
    top->addWidget(createNavigator());
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {ButtonSave, ButtonCancel, ButtonClose})
        buttons->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addWidget(GroupBoxEntry);
    l->addLayout(buttons);
    // Fixed, so that it fits a 1366x768 screen where it is placed.
    setFixedSize(1040, 560);

    m_table.setTableName(QStringLiteral("ZNREL.DBF"));
}

TFormZNRelMain::~TFormZNRelMain() = default;

// Creates the box for a field and registers it under the field's name, which is how the rest of
// the form reaches it. A box without a format is for free text and starts in Hangul input; one
// with a format takes dates and numbers and starts in Alpha.
TxEdit* TFormZNRelMain::addBox(const QString& field, int length, const QString& format) {
    TxEdit* box = entryBox(GroupBoxEntry, QStringLiteral("xEdit") + field, length, format);
    box->SetImeMode(format.isEmpty() ? TxEdit::ImeMode::Hangul : TxEdit::ImeMode::Alpha);
    m_boxes.insert(field, box);
    return box;
}

// The order tag is set before the scope, whose keys are values of that field, and the base gets
// the table once it is scoped. For the watch the last character of RelKey is cut off, so "123C"
// gives "123". The std::min makes the cut 0 for an empty RelKey, because chopped must not be asked
// for more characters than there are.
void TFormZNRelMain::OpenTables() {
    OpenZNREL(xServerName(), m_table, true, false);
    m_table.setOrderTag(kRelKeyField);
    scopeToCorp();
    setTable(&m_table);
    // The key is the company's number + "C".
    watchOwner(xOwnerCheck::company(xServerName(), RelKey.chopped(std::min<qsizetype>(1, RelKey.size()))));
}

void TFormZNRelMain::scopeToCorp() {
    // A blank key names none.
    const QString key = xPadRight(RelKey, kRelKeyWidth);
    // The same key is lower and upper bound, so only rows with exactly this key remain. "123C",
    // for example, is compared as those 4 characters and 7 blanks.
    m_table.setScope(key, key);
}

void TFormZNRelMain::ReopenOnOwner(const QString& newNo) {
    // RelKey is rebuilt first, "456" giving "456C", because scopeToCorp reads it and WriteEntry
    // stores it with later saves. The base class comes last, when the cursor is already at the end
    // of the new range.
    RelKey = newNo + QLatin1Char('C');
    scopeToCorp();
    m_table.goBottom();
    TxOwnerListForm::ReopenOnOwner(newNo);
}

void TFormZNRelMain::CloseTables() {
    m_table.close();
}

QString TFormZNRelMain::CounterText() const {
    return table() ? QString::number(table()->count()) : QString();
}

void TFormZNRelMain::ClearEntry() {
    // The base empties the boxes first; run after the two defaults, it would wipe them out again.
    TxListForm::ClearEntry();
    Box(QStringLiteral("ZNREL02"))->SetText(xDateStr(Clock::today()));
    Box(QStringLiteral("ZNREL12"))->SetText(QStringLiteral("01"));
}

void TFormZNRelMain::WriteEntry() {
    // Under the row's lock: not under a number the company no longer has.
    checkOwner();
    // The key has no box, so the base's WriteEntry, which stores the bound boxes, does not cover
    // it. Without this line a new row would lie outside the scope and not appear in the list.
    m_table.setField(kRelKeyField, RelKey);
    TxListForm::WriteEntry();
}

QWidget* TFormZNRelMain::FirstEntryInput() const {
    // Editing starts at the name although the date comes first in the tab order, since ClearEntry
    // has already put today's date there.
    return Box(QStringLiteral("ZNREL03"));
}

void TFormZNRelMain::StateEntered() {
    // The address groups have modes of their own, so each change of the list state is passed on to
    // both. A state other than New or Change counts as Browse.
    const auto mode = state() == ListState::New      ? TxAddressGroup::Mode::New
                      : state() == ListState::Change ? TxAddressGroup::Mode::Change
                                                     : TxAddressGroup::Mode::Browse;
    Home->SetMode(mode);
    Work->SetMode(mode);
}

QString TFormZNRelMain::DeleteQuestion() const {
    // The texts come from the current row of the table and not from the boxes, so the question
    // names the stored record.
    return m_table.field(QStringLiteral("ZNREL03")) + QLatin1Char(' ') + m_table.field(QStringLiteral("ZNREL04")) +
           QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void TFormZNRelMain::PickTitle() {
    TxEdit* title = Box(QStringLiteral("ZNREL26"));
    TxTable pick;
    pick.Owner = this;
    if (pick.Execute(QStringLiteral("ZNM26"))) {
        QString rest, first;
        // Of the two pieces only first goes into the box and rest is dropped. A picked title is
        // thus cut at 10, although the box was made for 14 and more can be typed.
        xSplitText(pick.Value, 0, kRelTitlePick, rest, first);
        title->SetText(first);
    }
    // The focus returns to the title box whether or not a title was picked.
    returnToBox(title, false);
}

} // namespace qb::company
