/*
 * Keeps the list of yearly events in a grid with an entry panel beside it. The constructor hands
 * the grid, the counter, the box-to-field bindings and the buttons to the TxListForm base, which
 * works back through the overrides here. They all share m_table, opened with a query that lets
 * only yearly events through, and m_count, the total behind the counter. Search and report get
 * that same table, so they start from its order and query.
 */
#include "ledgers/planner/TFormYearData.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/requests/xOutreachWindows.h"
#include "ledgers/common/LedgerBalance.h"
#include "ledgers/planner/LedgerLayout.h"
#include "ledgers/planner/TFormYearFound.h"
#include "ledgers/planner/TZNPrt31.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::ledgers {

using kit::ListButton;
using kit::TxColumn;

namespace {

const QString kYearDataKey = QStringLiteral("YearData");

QList<TxColumn> yearDataColumns() {
    return {
        {QStringLiteral("ZNMS02M"), QStringLiteral("일자"), 50, 'C'},
        {QStringLiteral("ZNMS03"), QStringLiteral("음"), 28, 'C'},
        TxColumn(QStringLiteral("ZNMS04"), QStringLiteral("기념내용"), 170).colored(kBalanceColumnColor),
        {QStringLiteral("ZNMS06"), QStringLiteral("비고"), 100},
        {QStringLiteral("ZNMS08"), QStringLiteral("참고사항"), 140},
    };
}

} // namespace

TFormYearData::TFormYearData(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormYearData"));
    setWindowTitle(QStringLiteral(" 연중행사"));
    // Changing window flags hides a window that is already visible, so both are set here, before
    // the first show.
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    kit::ListSettings s;
    s.positionKey = kYearDataKey;
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = kYearDataKey;
    s.startAtLast = false;
    configure(s);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(yearDataColumns());
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    // layOut places the boxes and buttons through their member pointers, which are null until
    // these two builders have run.
    buildEntry();
    buildButtons();
    layOut(createNavigator());
}

TFormYearData::~TFormYearData() = default;

void TFormYearData::buildEntry() {
    GroupBoxItem = new QGroupBox(this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    xEditZNMS02M = entryBox(GroupBoxItem, QStringLiteral("xEditZNMS02M"), 5, QStringLiteral("99.99"));
    xEditZNMS03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNMS03"), 2);
    dateCalendarFrom(xEditZNMS02M, xEditZNMS03);
    xEditZNMS04 = entryBox(GroupBoxItem, QStringLiteral("xEditZNMS04"), 20);
    xEditZNMS06 = entryBox(GroupBoxItem, QStringLiteral("xEditZNMS06"), 10);
    xEditZNMS08 = entryBox(GroupBoxItem, QStringLiteral("xEditZNMS08"), 16);
    for (TxEdit* e : {xEditZNMS03, xEditZNMS04, xEditZNMS06, xEditZNMS08})
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextZNMS03 =
        clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNMS03"), QStringLiteral("*양/음"));

    // Each box is tied to its field of the row. ZNMS05 has no box; WriteEntry sets it.
    bindField(xEditZNMS02M, QStringLiteral("ZNMS02M"));
    bindField(xEditZNMS03, QStringLiteral("ZNMS03"));
    bindField(xEditZNMS04, QStringLiteral("ZNMS04"), true);
    bindField(xEditZNMS06, QStringLiteral("ZNMS06"), true);
    bindField(xEditZNMS08, QStringLiteral("ZNMS08"), true);
    setEntryBox(GroupBoxItem);
    setTabOrder(xEditZNMS02M, xEditZNMS03);
    setTabOrder(xEditZNMS03, xEditZNMS04);
    setTabOrder(xEditZNMS04, xEditZNMS06);
    setTabOrder(xEditZNMS06, xEditZNMS08);

    // The caption can be clicked at any time, so the check keeps a click while browsing from
    // changing the kind box.
    onClick(StaticTextZNMS03, [this] {
        if (editing()) PickKind();
    });
    // Only Enter in a blank box asks for the kind; with a kind already there the key passes on
    // untouched. Setting key to 0 uses the key up, so that it does not act a second time after the
    // choice.
    xEditZNMS03->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(xEditZNMS03->Text())) return;
        key = 0;
        kit::guarded([this] { PickKind(); });
    };
}

// Each button gets its ListButton role from addButton, which is why no click handlers are set
// here.
void TFormYearData::buildButtons() {
    ButtonNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonFind = addButton(ListButton::Search, QStringLiteral("자료찾기[F5]"));
    ButtonPrint = addButton(ListButton::Print, QStringLiteral("보 고 서[F9]"));
    ButtonSave = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<std::pair<QPushButton*, const char*>> named = {
        {ButtonNew, "ButtonNew"},       {ButtonChange, "ButtonChange"}, {ButtonDelete, "ButtonDelete"},
        {ButtonFind, "ButtonFind"},     {ButtonPrint, "ButtonPrint"},   {ButtonSave, "ButtonSave"},
        {ButtonCancel, "ButtonCancel"}, {ButtonClose, "ButtonClose"}};
    for (const auto& [b, name] : named)
        b->setObjectName(QLatin1String(name));
}

void TFormYearData::layOut(QWidget* navigator) {
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(navigator);
    top->addSpacing(8);
    top->addWidget(LabelCount);

    auto* entry = new QGridLayout(GroupBoxItem);
    int row = 0;
    // Fills one row and moves on: the caption uses row as it stands, and row++ steps down only
    // with the box. The order of the calls is therefore the order on screen, and it should stay in
    // step with the tab order set in buildEntry.
    auto put = [&](QWidget* caption, TxEdit* edit, int width) {
        entry->addWidget(caption, row, 0);
        entry->addWidget(edit, row++, 1, Qt::AlignLeft);
        edit->setFixedWidth(width);
    };
    put(new QLabel(QStringLiteral("기념일자"), GroupBoxItem), xEditZNMS02M, 60);
    put(StaticTextZNMS03, xEditZNMS03, 40);
    put(new QLabel(QStringLiteral("기념내용"), GroupBoxItem), xEditZNMS04, 180);
    put(new QLabel(QStringLiteral("비    고"), GroupBoxItem), xEditZNMS06, 110);
    put(new QLabel(QStringLiteral("참고사항"), GroupBoxItem), xEditZNMS08, 150);
    // After five calls row is 5, an empty row; giving it the stretch keeps the boxes together at
    // the top.
    entry->setRowStretch(row, 1);

    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(ButtonSave);
    editButtons->addWidget(ButtonCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxItem, 1);
    right->addLayout(editButtons);

    LayOutLedgerWindow(this, top, DBGrid1, right, {ButtonNew, ButtonChange, ButtonDelete, ButtonFind, ButtonPrint},
                       ButtonClose, {860, 520});
}

void TFormYearData::OpenTables() {
    OpenZNMS(xServerName(), m_table, true, false);
    m_table.setOrderTag(QStringLiteral("ZNMS02M"));
    m_table.setQuery(QStringLiteral("ZNMS05=\"Y\""));
    // Counted once the query is set, so that rows without the "Y" stay out of the total.
    m_count = m_table.queryCount();
    // The form gets the table last, when its order and query are in place.
    setTable(&m_table);
}

void TFormYearData::CloseTables() {
    m_table.close();
}

void TFormYearData::RefreshList() {
    // The count is renewed before the base refreshes, so that a counter drawn from there shows the
    // new total. A closed table keeps the old one.
    if (m_table.active()) m_count = m_table.queryCount();
    TxListForm::RefreshList();
}

// On the third of twelve events the text is "3 / 12"; past the end, as in an empty list, the
// position is given as 0. Without a table the counter is blank.
QString TFormYearData::CounterText() const {
    if (!table()) return QString();
    const qint64 pos = m_table.eof() ? 0 : table()->position();
    return QString::number(pos) + QStringLiteral(" / ") + QString::number(m_count);
}

// The base writes the bound boxes, then the row is marked. Without the mark a new event would not
// match the query of OpenTables and would be missing from the list.
void TFormYearData::WriteEntry() {
    TxListForm::WriteEntry();
    m_table.setField(QStringLiteral("ZNMS05"), QStringLiteral("Y"));
}

// Names the event by its day and content, read from the row the cursor stands on.
QString TFormYearData::DeleteQuestion() const {
    return m_table.field(QStringLiteral("ZNMS02M")) + QLatin1Char(' ') +
           m_table.field(QStringLiteral("ZNMS04")) + QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

// A choice given up leaves the box as it was; the focus goes back to it either way.
void TFormYearData::PickKind() {
    QString answer;
    if (xChooseSolarLunar(this, answer)) xEditZNMS03->SetText(answer);
    returnToBox(xEditZNMS03, false);
}

// The dialog moves this list's own cursor, and OnMoved shows each new row while the dialog is
// still open. The result stays in the cursor, not in the return value, which is 0 every time.
qint64 TFormYearData::SearchRecord() {
    TFormYearFound dialog(this);
    dialog.Table = &m_table;
    dialog.OnMoved = [this] { ShowCurrent(); };
    dialog.exec();
    // A search may leave the cursor past the end; the last event is then made current, so that the
    // panel has a row to show.
    if (m_table.eof()) m_table.goBottom();
    ShowCurrent();
    return 0;
}

void TFormYearData::PrintRecords() {
    TZNPrt31 report;
    report.Table = &m_table;
    report.AskRange = true;
    report.Execute(QStringLiteral("연중행사내역 "));
}

} // namespace qb::ledgers
