/*
 * Runs a register window from its RegisterDef: the constructor builds the labels, grid and buttons
 * and lays them out, and OpenTables opens the audit log and the register's table and starts with a
 * new mark. The selection methods change the shared state (the mark, the condition and their
 * counts), and OnSelection reads it to narrow the table to the group, run an action and put the
 * earlier view back. Grid and actions share the one cursor of m_table, so marking by a filter and
 * the group actions run under ControlsDisabled and then call showList to read the list again.
 */
#include "core/registers/TxRegisterForm.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uZNEvent.h"
#include "core/registers/TxScopeDialog.h"
#include "core/registers/xChangeNo.h"
#include "core/registers/xMemoScan.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using qb::kit::ControlsDisabled;
using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;
using qb::kit::TxCursor;

TxRegisterForm::TxRegisterForm(RegisterDef def, QWidget* parent) : TxListForm(parent), m_def(std::move(def)) {
    setObjectName(m_def.Name);
    setWindowTitle(m_def.Title);
    // Qt::Widget is zero, so a register that does not stay on top adds no flag here.
    setWindowFlags(Qt::Window | (m_def.StaysOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget) |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    qb::kit::ListSettings s;
    s.positionKey = m_def.Key;
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = m_def.Key;
    s.sortSection = m_def.Key;
    s.startAtLast = true;
    configure(s);

    // layOut comes last because it places the labels, the grid and the buttons that the three
    // calls before it create.
    buildLabels();
    buildGrid();
    buildButtons();
    layOut();
}

TxRegisterForm::~TxRegisterForm() = default;

// ---------------------------------------------------------------- construction

void TxRegisterForm::buildLabels() {
    createHintAndCounter(LabelHint, LabelCount);
}

void TxRegisterForm::buildGrid() {
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The mark column goes in front of the register's own columns, so a definition does not list
    // it.
    DBGrid1->setColumns(QList<TxColumn>{markColumn(QStringLiteral("선택"))} + m_def.Columns);
    setGrid(DBGrid1);
    // ButtonInfo is read at the double click, not now: buildButtons fills it only after the grid
    // is built.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonInfo); });

    // Items made through this helper follow the browse state and a right. The memo search is added
    // without it, and StateEntered switches that item instead.
    const auto item = [this](const QString& caption, Right right, std::function<void()> act) {
        QAction* a = DBGrid1->addPopupItem(caption, std::move(act));
        followBrowse(a, right);
        return a;
    };
    // The memo search opens a hit's card through the register's OnOpenRecord hook.
    ActionMemoScan = DBGrid1->addPopupItem(
        QStringLiteral("&1. 메모장검색 - 특정 단어가 들어간 메모장을 검색합니다"), [this] { ScanMemos(); });
    ActionExcel = item(QStringLiteral("&2. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                       Right::Rep, [this] { ExportToExcel(); });
    ActionImport = item(QStringLiteral("&3. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), Right::Rep,
                        [this] { ImportFromExcel(); });
    if (!m_def.DeleteItem.isEmpty())
        ActionDelete = item(m_def.DeleteItem, Right::Del, [this] { DeleteRecord(); });
    // The fixed items are numbered 1 to 3. A delete item takes the fourth place and the layout
    // items then start at 5; without one they start at 4.
    DBGrid1->addLayoutItems(ActionDelete ? 5 : 4);
}

// Buttons made by `role` belong to the list form, which gets only their caption from here; those
// made by `own` bring their name, right, key and action from the definition. The reference to b is
// used only during this call, while the stored actions capture nothing but the window.
QPushButton* TxRegisterForm::actionButtonOf(const RegisterButton& b) {
    const auto role = [this, &b](ListButton r) { return addButton(r, b.Caption); };
    const auto own = [this, &b](std::function<void()> act) {
        return actionButton(b.Name, b.Caption, b.Right, b.Key, std::move(act));
    };
    switch (b.Action) {
    case RegisterAction::ChangeNo:
        return own([this] { ChangeNumbers(false); });
    case RegisterAction::AutoNo:
        return own([this] { ChangeNumbers(true); });
    case RegisterAction::Delete:
        return role(ListButton::Delete);
    case RegisterAction::Search:
        return role(ListButton::Search);
    case RegisterAction::Sort:
        return role(ListButton::Sort);
    case RegisterAction::Card:
        return own([this] { ShowCard(); });
    case RegisterAction::PrintCards:
        return own([this] { PrintCards(); });
    case RegisterAction::PrintRegister:
        return own([this] { PrintRegister(); });
    case RegisterAction::Mail:
        return own([this] { SendMails(); });
    case RegisterAction::Scope:
        return own([this] { SelectByConditions(); });
    case RegisterAction::All:
        return own([this] { ClearSelection(); });
    case RegisterAction::Labels:
        return own([this] { PrintLabels(); });
    case RegisterAction::Texts:
        return own([this] { SendTexts(); });
    case RegisterAction::Settings:
        return own([this] { EditSettings(); });
    case RegisterAction::Close:
        return role(ListButton::Close);
    }
    // buildButtons uses the result without a null check, so a new RegisterAction needs a case
    // above as well as a place in buttonOf.
    return nullptr;
}

QPushButton*& TxRegisterForm::buttonOf(RegisterAction action) {
    // Indexed by the value of the enum, so the order here must be that of RegisterAction: Card,
    // for example, is value 5 and finds ButtonInfo, the sixth entry. An action added in the middle
    // of the enum must be added at the same place here.
    QPushButton** const members[] = {&ButtonChangeNo, &ButtonAutoNo,   &ButtonDelete, &ButtonSearch,
                                     &ButtonSort,     &ButtonInfo,     &ButtonCard,   &ButtonReport,
                                     &ButtonMail,     &ButtonScope,    &ButtonAll,    &ButtonLabels,
                                     &ButtonSms,      &ButtonSettings, &ButtonClose};
    return *members[int(action)];
}

void TxRegisterForm::buildButtons() {
    for (const QList<RegisterButton>& row : std::as_const(m_def.Rows)) {
        for (const RegisterButton& b : row) {
            QPushButton* button = actionButtonOf(b);
            button->setObjectName(QLatin1String(b.Name));
            button->setToolTip(b.Hint);
            button->setFocusPolicy(Qt::NoFocus);
            // There is one member for each action, so a definition may use an action only once: a
            // second button would replace the first, and layOut would then place the second one
            // twice.
            buttonOf(b.Action) = button;
        }
    }
}

void TxRegisterForm::layOut() {
    auto* top = new QHBoxLayout;
    if (m_def.Navigator) top->addWidget(createNavigator());
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    // The stretch gives the grid the height that is left over, while the line above and the button
    // rows keep theirs.
    l->addWidget(DBGrid1, 1);
    for (const QList<RegisterButton>& row : std::as_const(m_def.Rows)) {
        auto* line = new QHBoxLayout;
        for (const RegisterButton& b : row)
            line->addWidget(buttonOf(b.Action));
        l->addLayout(line);
    }
    resize(1022, 640);
}

// ---------------------------------------------------------------- tables

void TxRegisterForm::OpenTables() {
    const QString folder = xServerName();
    // The audit log is opened first; when the register's table then fails to open, the log is
    // closed again and the error goes on to the caller.
    OpenZNEVENT(folder, m_events, false, false);
    try {
        m_def.OpenTable(folder, m_table, m_def.Commit, false);
    } catch (...) {
        m_events.close();
        throw;
    }
    setTable(&m_table);
    restart();
    recount();
}

void TxRegisterForm::recount() {
    // Without a query in force the count is that of the records listed; under
    // one (a condition, or a group action's own) the last count stands.
    if (m_table.active() && m_table.query().isEmpty()) m_shownCount = m_table.count();
}

void TxRegisterForm::RefreshList() {
    recount();
    TxListForm::RefreshList();
}

void TxRegisterForm::CloseTables() {
    m_table.close();
    m_events.close();
}

void TxRegisterForm::restart() {
    // Gets the mark and both counts by reference, so that they change together; the condition is
    // dropped below, since its hits belonged to the old mark.
    xNewMark(m_table, m_mark, m_marked, m_hits, m_markField);
    m_condition.clear();
    m_conditionActive = false;
}

void TxRegisterForm::showList() {
    // Callers need not check for an open table before they come here.
    if (!table()) return;
    RefreshList();
    ShowCurrent();
}

void TxRegisterForm::RefreshRegister() {
    if (!table() || !m_table.active()) return;
    // The record may have left the list: stand on the last one then.
    if (!m_table.eof() && !m_table.go(m_table.recNo())) m_table.goBottom();
    showList();
}

QString TxRegisterForm::CounterText() const {
    TxCursor* t = table();
    if (!t) return QString();
    // With 7 hits the text is "7". Without a condition, the third of 120 records gives "3 / 120",
    // and a cursor past the end gives "0 / 120".
    if (m_conditionActive) return QString::number(m_hits);
    const qint64 pos = t->eof() ? 0 : t->position();
    return QString::number(pos) + QStringLiteral(" / ") + QString::number(m_shownCount);
}

// ---------------------------------------------------------------- the group

void TxRegisterForm::SelectByConditions() {
    if (!table()) return;
    QString filter;
    if (!chooseConditions(filter)) return;
    // Painted at once, because the marking that follows keeps the event loop from clearing away
    // what the dialog covered.
    repaint();
    MarkByFilter(filter);
}

void TxRegisterForm::MarkByFilter(const QString& filter) {
    if (!table()) return;
    try {
        // Lives inside the try block, so the controls are enabled again before the handler below
        // draws a new mark and shows the list.
        ControlsDisabled still(m_table);
        xMarkQuery(m_table, m_markField, filter, m_mark, m_marked, m_condition, m_hits);
        // Set only after xMarkQuery has returned, and also for a filter with no hits: the flag
        // tells that a condition is in force, not that it found something.
        m_conditionActive = true;
    } catch (...) {
        // Records before the locked one hold the new mark: a mark of their
        // own, as F12 draws it, leaves none of them selected.
        restart();
        showList();
        throw;
    }
    showList();
}

void TxRegisterForm::ClearSelection() {
    if (!table()) return;
    restart();
    showList();
}

void TxRegisterForm::ToggleCurrentMark() {
    // Past the end there is no record whose mark could change.
    if (!table() || m_table.eof()) return;
    xToggleMark(m_table, m_markField, m_mark, m_marked);
    // Past the last record: the last one stays current.
    if (m_table.eof()) m_table.goBottom();
    showList();
}

void TxRegisterForm::StateEntered() {
    // Texts go out only through a gateway window.
    if (ButtonSms && !xSMSReady()) ButtonSms->setEnabled(false);
    ActionMemoScan->setEnabled(xMemoScanReady());
}

void TxRegisterForm::DeleteCurrent() {
    // Asked before the delete, since afterwards the cursor no longer stands on the record. When
    // RemoveRecord throws, forgetDeleted is not reached and the counts stay as they were.
    const bool marked = currentMarked();
    {
        qb::kit::WaitCursor wait;
        RemoveRecord(m_table.field(m_def.NumberField));
    }
    forgetDeleted(marked);
}

bool TxRegisterForm::currentMarked() const {
    // The field is trimmed because the mark is compared without the blanks that may fill the
    // field.
    return m_table.active() && !m_table.eof() && xTrim(m_table.field(m_markField)) == m_mark;
}

void TxRegisterForm::forgetDeleted(bool wasMarked) {
    // Under a condition the deleted record was a hit whether or not it was still marked, as Space
    // may have unmarked it. From 5 marked and 8 hits, deleting a marked record leaves 4 and 7, an
    // unmarked one 5 and 7.
    if (wasMarked && m_marked > 0) --m_marked;
    if (m_conditionActive && m_hits > 0) --m_hits;
}

bool TxRegisterForm::FormKeyDown(QKeyEvent* e) {
    // Space marks only while the grid has the focus and no edit is going on, so it can still be
    // typed into a field. Returning true keeps the key from the list form's own handling.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && grid() && grid()->hasFocus() &&
        !editing()) {
        ToggleCurrentMark();
        return true;
    }
    return TxListForm::FormKeyDown(e);
}

// ---------------------------------------------------------------- group actions

void TxRegisterForm::OnSelection(const std::function<void()>& action) {
    if (!table()) return;
    // Filled by xQueryValue and handed to xQueryRestore, which needs it to find the record that
    // was current.
    qint64 recNo = 0;
    {
        ControlsDisabled still(m_table);
        // Marks counted but none found: nobody, and the user was told.
        if (!xQueryValue(m_table, m_markField, m_mark, m_marked, m_conditionActive ? m_condition : QString(), 0,
                         recNo)) {
            // Nobody is in the group, so the action is skipped; the cursor may be past the end and
            // is put on the last record for showList.
            if (m_table.eof()) m_table.goBottom();
        } else {
            // Runs when the action returns and also when it throws, and still under
            // ControlsDisabled, so the grid does not follow the way back.
            const auto restore = qScopeGuard([&] {
                // Nothing may leave the guard: its destructor is noexcept, and an exception
                // passing through it would end the program.
                try {
                    xQueryRestore(m_table, m_condition, m_conditionActive, recNo);
                    if (m_table.eof()) m_table.goBottom();
                } catch (const std::exception& e) {
                    // An error of the action is the one the user sees.
                    qWarning("The register's condition was not restored: %s", e.what());
                }
            });
            // Without marks of its own the action takes the list in view: the user hears how many.
            if (m_marked <= 0) xMessage(xNoMarksAllShownText(m_table.count()));
            action();
        }
    }
    // Reached once the controls are enabled again; an error of the action passes it by.
    showList();
}

void TxRegisterForm::SendGroupText(TxSMS (*request)(TxCursor& table)) {
    if (!table()) return;
    // Declared outside the action because xSMSShow still needs it after OnSelection has returned.
    TxSMS sms;
    OnSelection([&] {
        sms = request(m_table);
        xSMSSend(sms);
    });
    xSMSShow(sms);
}

void TxRegisterForm::SendGroupMail(TMailRequest (*request)(qb::tables::DataSet& table)) {
    OnSelection([&] { xMailSend(request(m_table)); });
}

void TxRegisterForm::PrintGroupLabels(TDMLabelRequest (*request)(qb::tables::DataSet& table,
                                                                 const QString& mark)) {
    if (!table()) return;
    {
        ControlsDisabled still(m_table);
        xDMLabelPrint(request(m_table, m_mark));
    }
    showList();
}

// ---------------------------------------------------------------- the buttons

void TxRegisterForm::ShowCard() {
    if (!table() || m_table.eof()) return;
    OpenCard(m_table.field(m_def.NumberField));
}

void TxRegisterForm::PrintCards() {
    OnSelection([this] { PrintGroupCards(); });
}

void TxRegisterForm::PrintRegister() {
    OnSelection([this] { PrintGroupRegister(); });
}

void TxRegisterForm::SendMails() {
    // The request is called without a null check, so a definition with a mail button must set
    // Mails; the same holds for Labels and Texts with theirs.
    SendGroupMail(m_def.Mails);
}

void TxRegisterForm::PrintLabels() {
    PrintGroupLabels(m_def.Labels);
}

void TxRegisterForm::SendTexts() {
    SendGroupText(m_def.Texts);
}

void TxRegisterForm::EditSettings() {
    RunSettings();
}

void TxRegisterForm::ExportToExcel() {
    OnSelection([this] { ExportGroup(); });
}

void TxRegisterForm::ImportFromExcel() {
    if (!table()) return;
    ImportRecords();
    RefreshRegister();
}

void TxRegisterForm::ScanMemos() {
    TMemoScanOwners owners;
    // The search gets the routine that opens the table, not m_table, so the register's own cursor
    // and condition are not handed over.
    owners.OpenMasterTable = m_def.OpenTable;
    owners.MemoPrefix = m_def.MemoPrefix;
    owners.ScanFields = m_def.MemoFields;
    owners.OnOpenRecord = OnOpenRecord;
    xShowMemoScan(owners);
}

bool TxRegisterForm::chooseConditions(QString& filter) {
    const std::unique_ptr<TxScopeDialog> scope = ConditionDialog();
    // The dialog works out its Filter as it closes and does not look at its result, so the result
    // decides here; on a cancel the caller's text is left untouched.
    if (scope->exec() != TxScopeDialog::ResultOK) return false;
    filter = scope->Filter;
    return true;
}

// ---------------------------------------------------------------- renumbering

void TxRegisterForm::ChangeNumbers(bool automatic) {
    if (!table() || m_table.eof()) return;
    QStringList notes;
    TLibProcChange change;
    change.DataSet = &m_table;
    change.EventSet = &m_events;
    change.NoField = m_def.NumberField;
    // Called during the change with each pair of numbers; the notes are only gathered there, so
    // that no message interrupts the renumbering.
    change.OnChangeNo = [&](const QString& oldNo, const QString& newNo) {
        notes += MoveNumberLinks(oldNo, newNo);
    };
    {
        // The list is read again even when the change throws, and before the notes are shown
        // below.
        const auto show = qScopeGuard([this] { showList(); });
        if (automatic)
            xChangeNoAuto(change);
        else
            xChangeNo(change);
    }
    if (!notes.isEmpty()) xMessage(notes.join(QStringLiteral("\r\r")));
}

// ---------------------------------------------------------------- columns

TxColumn TxRegisterForm::markColumn(const QString& title, int width) const {
    // m_mark is read each time a cell is computed, so after a new mark the column is empty without
    // any record or column being changed.
    return TxColumn(QStringLiteral("SELMARK"), title, width, 'C').computed([this, title](const TxCursor& c) {
        return xTrim(c.field(m_markField)) == m_mark ? title : QString();
    });
}

TxColumn TxRegisterForm::excludedColumn(const QString& title, const QString& flagField, int width) {
    // The added X keeps this column's name apart from that of a column showing the flag field
    // itself.
    return TxColumn(flagField + QStringLiteral("X"), title, width, 'C')
        .computed([flagField](const TxCursor& c) {
            return xTrim(c.field(flagField)) == QLatin1String("0") ? QStringLiteral("제외") : QString();
        });
}
