/*
 * Runs a window that lists the records of one table and shows the current one in bound inputs,
 * switching between a browse state and the edit states new and change. FormShow opens the table
 * through a hook of the derived window and enters browse; button presses go through runRole to the
 * flow methods. EnterBrowse and EnterEdit hold the enabling rules, and the flows call them around
 * the work on the cursor. Most flows end in RefreshList, which makes the row count stale, and
 * ShowCurrent, which reloads the inputs only in browse. That makes order matter: an edit state
 * protects typed input from reloading, so a flow that wants stored values shown must be in browse
 * first.
 */
#include "core/kit/TxListForm.h"

#include "core/kit/TxCursor.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace qb::kit {

// Right::None leaves the switch and is granted, so a control registered without a right is enabled
// in browse for each user.
bool hasRight(Right right) {
    switch (right) {
    case Right::Add:
        return xRightAdd();
    case Right::Rep:
        return xRightRep();
    case Right::Del:
        return xRightDel();
    case Right::Prt:
        return xRightPrt();
    case Right::Sup:
        return xRightSup();
    case Right::Cos:
        return xRightCos();
    case Right::None:
        break;
    }
    return true;
}

namespace {
constexpr quint32 kEditColor = 0xFFFFFF;
constexpr quint32 kBrowseColor = 0xEBEBEB;

// Cancel and Close share Escape. This works because addButton makes Cancel follow the edit states
// and Close follow browse, so the two are not enabled by the form at the same time.
QKeyCombination defaultKey(ListButton role) {
    switch (role) {
    case ListButton::New:
        return Qt::Key_F2;
    case ListButton::Change:
        return Qt::Key_F3;
    case ListButton::Delete:
        return Qt::Key_F4;
    case ListButton::Search:
        return Qt::Key_F5;
    case ListButton::Sort:
        return Qt::Key_F6;
    case ListButton::All:
        return Qt::Key_F7;
    case ListButton::Print:
        return Qt::Key_F9;
    case ListButton::Save:
        return Qt::Key_F12;
    case ListButton::Cancel:
    case ListButton::Close:
        return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

// A memo keeps CR LF in the table; the input shows plain line breaks.
QString toInput(const QWidget* w, const QString& text) {
    if (qobject_cast<const QPlainTextEdit*>(w)) {
        QString t = text;
        // The pair goes first, then a lone CR. In the other order "a\r\nb" would become "a\n\nb",
        // one line break too many.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return t;
    }
    return text;
}

// The reverse of toInput for what is typed in a memo: "a\nb" is stored as "a\r\nb". It expects
// text with plain line breaks, as QPlainTextEdit::toPlainText gives it; text that already held CR
// LF would get a second CR.
QString fromInput(const QWidget* w, const QString& text) {
    if (qobject_cast<const QPlainTextEdit*>(w)) {
        QString t = text;
        t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return t;
    }
    return text;
}

// Reads an input as the text to store. TxEdit is tried first so that its own Text() is used
// whatever Qt class it derives from. Other widgets go through their Qt user property, so a
// QSpinBox at 5 gives "5"; a widget without one gives an empty string.
QString inputText(const QWidget* w) {
    if (auto* x = qobject_cast<const TxEdit*>(w)) return x->Text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return fromInput(w, p->toPlainText());
    const QMetaProperty user = w->metaObject()->userProperty();
    return user.isValid() ? user.read(w).toString() : QString();
}

// The counterpart of inputText, with the casts in the same order. A new kind of input needs a
// branch in both, or what is shown and what is written differ. A widget without a user property is
// left as it is.
void setInputText(QWidget* w, const QString& text) {
    if (auto* x = qobject_cast<TxEdit*>(w)) return x->SetText(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->setText(text);
    if (auto* c = qobject_cast<QComboBox*>(w)) return showStored(c, text);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->setPlainText(toInput(w, text));
    const QMetaProperty user = w->metaObject()->userProperty();
    if (user.isValid()) user.write(w, text);
}
} // namespace

TxListForm::TxListForm(QWidget* parent) : TxForm(parent) {}

TxListForm::~TxListForm() = default;

// May be called before or after setGrid: an existing grid gets its layout name here, a later one
// takes it from m_settings.
void TxListForm::configure(const ListSettings& settings) {
    m_settings = settings;
    setPositionKey(settings.positionKey, settings.defaultTop, settings.defaultLeft);
    if (m_grid) m_grid->setGridName(settings.gridName);
}

// The form keeps a bare pointer and does not delete the cursor; the window that opened it must
// keep it alive until setTable is given another one or null. The row count is dropped as it
// belongs to the previous table.
void TxListForm::setTable(TxCursor* table) {
    m_table = table;
    m_rows = -1;
    if (m_grid) m_grid->setCursor(table);
}

void TxListForm::setGrid(TxDBGrid* grid) {
    m_grid = grid;
    grid->setGridName(m_settings.gridName);
    grid->setCursor(m_table);
    connect(grid, &TxDBGrid::recordChanged, this, [this] {
        // While editing, a record change in the grid must not reload the inputs, or typed text
        // would be lost. The counter does not touch the inputs and is updated in both cases.
        if (!editing()) showEntry();
        if (m_counter) m_counter->setText(CounterText());
    });
}

// ---------------------------------------------------------------- buttons

Right TxListForm::roleRight(ListButton role) {
    switch (role) {
    case ListButton::New:
        return Right::Add;
    case ListButton::Change:
        return Right::Rep;
    case ListButton::Delete:
        return Right::Del;
    case ListButton::Print:
        return Right::Prt;
    default:
        return Right::None;
    }
}

// The single place where a role becomes an action. Close calls close() and touches no edit state;
// leaving an edit goes through Cancel.
void TxListForm::runRole(ListButton role) {
    switch (role) {
    case ListButton::New:
        return NewRecord();
    case ListButton::Change:
        return ChangeRecord();
    case ListButton::Delete:
        return DeleteRecord();
    case ListButton::Search:
        return SearchRecords();
    case ListButton::Sort:
        return SortRecords();
    case ListButton::All:
        return ShowAllRecords();
    case ListButton::Print:
        return PrintList();
    case ListButton::Save:
        return SaveRecord();
    case ListButton::Cancel:
        return CancelEdit();
    case ListButton::Close:
        close();
        return;
    }
}

QPushButton* TxListForm::addButton(ListButton role, const QString& caption) {
    return addButton(role, caption, defaultKey(role));
}

// NoFocus keeps the focus where it was when the button is pressed, so the user stays in the grid
// or box. The button follows browse through followBrowse and is not entered in m_buttons, so
// button() does not find it.
QPushButton* TxListForm::actionButton(const char* name, const QString& caption, Right right,
                                      QKeyCombination key, std::function<void()> act) {
    QPushButton* b = newButton(name, caption);
    b->setFocusPolicy(Qt::NoFocus);
    onClick(b, std::move(act));
    followBrowse(b, right);
    if (key.key() != Qt::Key_unknown) bindKey(key, b);
    return b;
}

QPushButton* TxListForm::addButton(ListButton role, const QString& caption, QKeyCombination key) {
    auto* b = new QPushButton(caption, this);
    // In a QDialog an auto default button can be pressed by Enter; here Enter is left to the
    // inputs.
    b->setAutoDefault(false);
    m_buttons.insert(int(role), b);
    onClick(b, [this, role] { runRole(role); });
    if (key.key() != Qt::Key_unknown) bindKey(key, b);
    // Save and Cancel are the two roles that belong to the edit states; the others need browse and
    // the right roleRight names.
    if (role != ListButton::Save && role != ListButton::Cancel)
        followBrowse(b, roleRight(role));
    else
        followEdit(b);
    return b;
}

// Null when the window has no button of this role. When a role was added twice, the later button
// is returned.
QPushButton* TxListForm::button(ListButton role) const {
    return m_buttons.value(int(role));
}

// Registering does not enable or disable the control at once: the rule is applied at the next
// EnterBrowse or EnterEdit. FormShow enters browse, so controls registered before the show start
// right.
void TxListForm::followBrowse(QWidget* control, Right right) {
    m_browse.append({control, nullptr, right});
}

void TxListForm::followBrowse(QAction* action, Right right) {
    m_browse.append({nullptr, action, right});
}

void TxListForm::followEdit(QWidget* control) {
    m_edit.append(control);
}

void TxListForm::setEntryBox(QGroupBox* box) {
    m_entryBox = box;
}

void TxListForm::setCounterLabel(QLabel* label) {
    m_counter = label;
}

void TxListForm::createHintAndCounter(QLabel*& hint, QLabel*& count) {
    hint = new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this);
    hint->setObjectName(QStringLiteral("LabelHint"));
    count = new QLabel(this);
    count->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(count);
}

QWidget* TxListForm::createNavigator() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("DBNavigator1"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    struct Item {
        const char* name;
        QString text;
        QString hint;
        std::function<void()> act;
    };
    const QList<Item> items = {
        {"NavFirst", QStringLiteral("|◀"), QStringLiteral("처음"), [this] { GoFirst(); }},
        {"NavPrior", QStringLiteral("◀"), QStringLiteral("이전"), [this] { MoveBy(-1); }},
        {"NavNext", QStringLiteral("▶"), QStringLiteral("다음"), [this] { MoveBy(1); }},
        {"NavLast", QStringLiteral("▶|"), QStringLiteral("마지막"), [this] { GoLast(); }},
        {"NavRefresh", QStringLiteral("↻"), QStringLiteral("새로고침"),
         [this] {
             RefreshList();
             ShowCurrent();
         }},
    };
    for (const Item& it : items) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(it.name));
        b->setText(it.text);
        b->setToolTip(it.hint);
        onClick(b, it.act);
        l->addWidget(b);
    }
    // Following the bar is enough, since Qt disables the children of a disabled widget with it.
    followBrowse(bar);
    return bar;
}

// ---------------------------------------------------------------- bindings

void TxListForm::bindField(QWidget* input, const QString& field, bool trimmed) {
    // The order of the bindBox calls counts: inputs are loaded and written in it, and the first
    // one that is not a check box takes the focus in an edit. Trimming applies to loading alone;
    // WriteEntry stores the text as the input holds it.
    m_bindings.append({input, field, trimmed, false, {}, {}, CheckRule::CheckedWhenEqual});
}

void TxListForm::requireInput(TxEdit* box, const QString& caption, bool newOnly) {
    m_required.append({box, caption, newOnly});
}

bool TxListForm::RequiredInputsFilled() {
    for (const Required& r : std::as_const(m_required)) {
        // A box that was destroyed has a null QPointer and asks for nothing. A newOnly box is
        // tested in the new state and passed over in a change.
        if (!r.box || (r.newOnly && m_state != ListState::New)) continue;
        const QString text = r.box->Text();
        if (!xIsBlank(text) && !maskEmpty(text)) continue;
        xMessage(r.caption +
                 QStringLiteral("가 공백이므로 저장할 수 없습니다.\r\r입력한 후 다시 저장하십시오."));
        r.box->setFocus();
        r.box->selectAll();
        // Stops at the first unfilled box in the order of the requireInput calls, so the user gets
        // one message and the focus is in the box it names.
        return false;
    }
    return true;
}

void TxListForm::bindCheck(QCheckBox* box, const QString& field, const QString& checkedValue,
                           const QString& uncheckedValue, CheckRule rule) {
    m_bindings.append({box, field, false, true, checkedValue, uncheckedValue, rule});
}

void TxListForm::blankInputs() {
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.input) continue;
        if (b.check)
            static_cast<QCheckBox*>(b.input.data())->setChecked(false);
        else
            setInputText(b.input, QString());
    }
}

void TxListForm::ClearEntry() {
    blankInputs();
}

void TxListForm::LoadEntry() {
    // At the end of the table, as on an empty list, there is no current record, so the inputs are
    // blanked instead of keeping the values of the record shown before.
    if (!m_table || m_table->eof()) {
        blankInputs();
        return;
    }
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.input) continue;
        const QString value = m_table->field(b.field);
        if (b.check) {
            const QString v = xTrim(value);
            // The rules differ for a value that is neither of the two. With "Y" checked and "N"
            // unchecked, a blank field trims to "": CheckedWhenEqual leaves the box off, as "" is
            // not "Y", while CheckedUnlessUnchecked sets it, as "" is not "N".
            const bool on =
                b.rule == CheckRule::CheckedWhenEqual ? v == b.checkedValue : v != b.uncheckedValue;
            static_cast<QCheckBox*>(b.input.data())->setChecked(on);
        } else {
            setInputText(b.input, b.trimmed ? xTrim(value) : value);
        }
    }
}

// Runs inside the cursor's writeRecord, which SaveRecord starts after testing m_table; it makes no
// null test of its own. A check box writes one of its two values.
void TxListForm::WriteEntry() {
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.input) continue;
        if (b.check)
            m_table->setField(b.field, static_cast<QCheckBox*>(b.input.data())->isChecked()
                                           ? b.checkedValue
                                           : b.uncheckedValue);
        else
            m_table->setField(b.field, inputText(b.input));
    }
}

// Check boxes are passed over, so an edit starts in a box the user can type in. Null when there is
// none, which focusInput accepts.
QWidget* TxListForm::FirstEntryInput() const {
    for (const Binding& b : m_bindings)
        if (b.input && !b.check) return b.input;
    return nullptr;
}

void TxListForm::colourInputs(bool editable) {
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.input) continue;
        if (b.check) {
            b.input->setEnabled(editable);
            continue;
        }
        if (auto* x = qobject_cast<TxEdit*>(b.input.data()))
            // A box the state keeps read only looks it.
            x->SetColor(editable && !x->isReadOnly() ? kEditColor : kBrowseColor);
        else
            setInputColor(b.input, editable ? kEditColor : kBrowseColor);
        // With an entry box, enabling the group box opens and closes its inputs together. Without
        // one each input has to be switched here.
        if (!m_entryBox) b.input->setEnabled(editable);
    }
}

// ---------------------------------------------------------------- states

QString TxListForm::stateWord() const {
    switch (m_state) {
    case ListState::New:
        return m_settings.newWord;
    case ListState::Change:
        return m_settings.changeWord;
    case ListState::Browse:
        break;
    }
    return m_settings.browseWord;
}

void TxListForm::EnterBrowse() {
    // Set before the rest, because stateWord, editing() and the StateEntered hook of the window
    // read it.
    m_state = ListState::Browse;
    // Ends the change the cursor keeps, after a save as after a cancel, so that a later edit
    // begins with its own beginChange.
    if (m_table) m_table->endChange();
    if (m_entryBox) {
        m_entryBox->setTitle(stateWord());
        m_entryBox->setEnabled(false);
    }
    colourInputs(false);
    for (const Follower& f : std::as_const(m_browse)) {
        const bool on = hasRight(f.right);
        if (f.widget) f.widget->setEnabled(on);
        if (f.action) f.action->setEnabled(on);
    }
    for (const QPointer<QWidget>& w : std::as_const(m_edit))
        if (w) w->setEnabled(false);
    if (m_grid) {
        // Enabled before setFocus, as a disabled widget cannot take the focus. A window not yet
        // visible, as may be the case during FormShow, does not ask for it.
        m_grid->setEnabled(true);
        if (isVisible()) m_grid->setFocus();
    }
    StateEntered();
}

// Switches controls only: it neither prepares the cursor nor fills the inputs. NewRecord clears
// the inputs afterwards; StartChange calls beginChange and loads them before.
void TxListForm::EnterEdit(ListState state) {
    m_state = state;
    for (const Follower& f : std::as_const(m_browse)) {
        if (f.widget) f.widget->setEnabled(false);
        if (f.action) f.action->setEnabled(false);
    }
    for (const QPointer<QWidget>& w : std::as_const(m_edit))
        if (w) w->setEnabled(true);
    // With the grid closed the user cannot move the cursor off the record being edited; MoveBy,
    // GoFirst and GoLast refuse while editing for the same reason.
    if (m_grid) m_grid->setEnabled(false);
    if (m_entryBox) {
        m_entryBox->setTitle(stateWord());
        m_entryBox->setEnabled(true);
    }
    colourInputs(true);
    StateEntered();
}

// ---------------------------------------------------------------- flows

static void focusInput(QWidget* w) {
    if (!w) return;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void TxListForm::NewRecord() {
    if (!m_table) return;
    // Entered before ClearEntry, so a window's own ClearEntry already finds state() at New.
    EnterEdit(ListState::New);
    try {
        ClearEntry();
    } catch (...) {
        // A new record that cannot be set up (its number from a table the
        // data folder no longer holds) is no new record: the window browses
        // again and nothing half made can be saved.
        EnterBrowse();
        try {
            ShowCurrent();
        } catch (...) {
            // The first failure is the one the user is told.
        }
        // The inner try has ended by now, so this passes on the exception ClearEntry threw and not
        // one from ShowCurrent.
        throw;
    }
    focusInput(FirstEntryInput());
}

bool TxListForm::StartChange() {
    // Nothing to change on an empty list: no edit state, nothing written.
    if (!m_table || m_table->eof()) return false;
    // The change starts from what the file holds now, which the inputs show.
    if (!m_table->beginChange(ChangeFiles())) {
        xRecordDeletedMessage();
        RefreshList();
        ShowCurrent();
        return false;
    }
    // Must come before EnterEdit: ShowCurrent loads the inputs in browse only. In the other order
    // the user would edit the values shown earlier, not those beginChange has just read.
    ShowCurrent();
    EnterEdit(ListState::Change);
    return true;
}

void TxListForm::ChangeRecord() {
    if (StartChange()) focusInput(FirstEntryInput());
}

// False means the save is not finished and the window stays in its edit state. An exception from
// the save passes through, so the refresh below does not run then.
bool TxListForm::SaveShown(const std::function<void()>& save) {
    // When nothing was written the input stays for the user to keep or
    // cancel, or the stored record replaces it and the change goes on from it.
    const ShownSave outcome = saveShown(save);
    if (outcome == ShownSave::Saved) return true;
    if (outcome == ShownSave::Reload) {
        if (m_table->beginChange(ChangeFiles())) {
            // Called directly, since ShowCurrent would skip the loading in an edit state.
            LoadEntry();
            // A window's LoadEntry may colour its inputs as for browsing.
            colourInputs(true);
            focusInput(FirstEntryInput());
        } else {
            xRecordDeletedMessage();
        }
    }
    // The list shows what is stored now: another user's change, or the
    // record gone.
    RefreshList();
    if (m_counter) m_counter->setText(CounterText());
    return false;
}

// The steps run from the ones that can change or refuse input to the one that writes: the focused
// box is applied first, so the required inputs and BeforeSave judge the final values. Each refusal
// returns with the edit state and the input kept.
void TxListForm::SaveRecord() {
    if (!m_table || !editing()) return;
    if (!leaveFocusedBox()) return;
    if (!RequiredInputsFilled()) return;
    if (!BeforeSave()) return;
    if (!SaveShown([this] { m_table->writeRecord(m_state == ListState::New, [this] { WriteEntry(); }); }))
        return;
    // Still in the edit state here, so a window's AfterSave can tell a new record from a change by
    // state(). EnterBrowse then has to precede ShowCurrent, or the inputs would not be reloaded
    // from the table.
    AfterSave();
    EnterBrowse();
    RefreshList();
    ShowCurrent();
}

void TxListForm::CancelEdit() {
    if (!editing()) return;
    if (!ConfirmCancel()) return;
    EnterBrowse();
    // Now in browse, this loads the stored record over what was typed.
    ShowCurrent();
}

QString TxListForm::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ?");
}

void TxListForm::DeleteCurrent() {
    m_table->writeRecord(false, [this] { m_table->remove(); });
}

void TxListForm::DeleteRecord() {
    if (!m_table) return;
    if (m_table->eof()) {
        xMessage(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
        return;
    }
    if (!xMessageYN(DeleteQuestion())) return;
    if (deleteShown()) {
        // The deleted record leaves the list: the next one becomes current, or the last.
        m_table->skip(1);
        if (m_table->eof()) m_table->goBottom();
    }
    RefreshList();
    ShowCurrent();
}

bool TxListForm::deleteShown() {
    // The record as shown is checked under its lock, and the window's delete
    // runs with it kept, so that a record another user changed since it was
    // shown is not deleted unasked.
    const auto forget = qScopeGuard([this] { m_table->endChange(); });
    for (;;) {
        // The kept record is handed over only when it is the one the cursor stands on; that of
        // another record would be compared with the wrong data.
        if (m_shown.recNo == m_table->recNo()) m_table->keepShownRecord(m_shown);
        try {
            // Locking ahead of DeleteCurrent lets a deleted or changed record be reported before
            // the window's own delete, which may do more than remove the record, has begun.
            m_table->lock();
            m_table->unlock();
            DeleteCurrent();
            return true;
        } catch (const RecordDeleted&) {
            m_table->endChange();
            xRecordDeletedMessage();
            return false;
        } catch (const RecordChanged&) {
            m_table->endChange();
            // The stored record is what the question is about.
            m_table->go(m_table->recNo());
            // Also renews m_shown, so after a yes the loop checks against what the user has now
            // seen. If the record changes once more in between, the question comes again.
            showEntry();
            if (m_grid) m_grid->refresh();
            if (!xChangedDeleteQuestion()) return false;
        }
    }
}

void TxListForm::SearchRecords() {
    if (!m_table) return;
    const qint64 rec = SearchRecord();
    if (rec > 0) GoToRecord(rec);
}

void TxListForm::SortRecords() {
    if (!m_table) return;
    SortTable();
}

void TxListForm::ShowAllRecords() {
    if (!m_table) return;
    AllRecords();
    RefreshList();
    ShowCurrent();
}

void TxListForm::PrintList() {
    if (!m_table) return;
    PrintRecords();
    ShowCurrent();
}

void TxListForm::GoToRecord(qint64 recNo) {
    if (!m_table) return;
    m_table->go(recNo);
    ShowCurrent();
}

// Running past the end settles on the last row: from row 9 of 10, MoveBy(5) reaches the end and
// goBottom shows row 10.
void TxListForm::MoveBy(qint64 n) {
    if (!m_table || editing()) return;
    m_table->skip(n);
    if (m_table->eof()) m_table->goBottom();
    ShowCurrent();
}

void TxListForm::GoFirst() {
    if (!m_table || editing()) return;
    m_table->goTop();
    ShowCurrent();
}

void TxListForm::GoLast() {
    if (!m_table || editing()) return;
    m_table->goBottom();
    ShowCurrent();
}

// Loading and keeping the record belong together: if one is done without the other, a delete would
// be checked against something the user did not see.
void TxListForm::showEntry() {
    LoadEntry();
    // What a delete in browse checks: the record as the window shows it.
    m_shown = m_table ? m_table->shownRecord() : ShownRecord();
}

void TxListForm::ShowCurrent() {
    if (!editing()) showEntry();
    if (m_counter) m_counter->setText(CounterText());
    if (m_grid) m_grid->syncToCursor();
}

// Marks the row count stale without counting; CounterText counts when the text is next asked for.
// It does not reload the inputs, so callers follow it with ShowCurrent where these should change
// too.
void TxListForm::RefreshList() {
    m_rows = -1;
    if (m_grid) m_grid->refresh();
}

QString TxListForm::CounterText() const {
    if (!m_table) return QString();
    const qint64 pos = m_table->eof() ? 0 : m_table->position();
    // The rows the list shows: a deleted record is no row. Counting them may
    // read the table: once per refresh of the list, or when the records
    // changed, here or in another program.
    const QByteArray mark = m_table->changeMark();
    // A count is reused while the record number and the change mark both stand. With 10 records of
    // which 2 are deleted, the third row reads "3 / 8"; an appended record makes recCount 11 and
    // forces a new count, and a deletion that leaves recCount at 10 has to show in the mark.
    if (m_rows < 0 || m_rowsOf != m_table->recCount() || m_rowsMark != mark) {
        m_rowsOf = m_table->recCount();
        m_rowsMark = mark;
        m_rows = m_table->count();
    }
    return QString::number(pos) + QStringLiteral(" / ") + QString::number(m_rows);
}

void TxListForm::setSortChoices(const QList<SortChoice>& choices, const QString& positionKey, int defTop,
                                int defLeft, int columns) {
    m_sortChoices = choices;
    m_sortKey = positionKey;
    m_sortTop = defTop;
    m_sortLeft = defLeft;
    m_sortColumns = columns;
}

// The result of exec is not looked at: the sort column, the list and the inputs are brought up to
// date however the dialog was closed.
void TxListForm::runSortDialog(TxSortDialog& dialog) {
    dialog.setTable(m_table);
    dialog.exec();
    if (m_grid) m_grid->markSortColumn();
    RefreshList();
    ShowCurrent();
}

void TxListForm::SortTable() {
    // A dialog set with setSortDialog goes before the sort choices. The temporary unique_ptr lives
    // until the whole expression ends, so the dialog exists while runSortDialog uses it and is
    // destroyed afterwards.
    if (m_newSort) return runSortDialog(*m_newSort());
    if (m_sortChoices.isEmpty()) return;
    TxSortDialog dialog(this);
    dialog.setChoices(m_sortChoices, m_sortColumns);
    dialog.setPositionKey(m_sortKey, m_sortTop, m_sortLeft);
    runSortDialog(dialog);
}

// ---------------------------------------------------------------- show and close

void TxListForm::FormShow() {
    if (m_grid) m_grid->setFixedColor(toQColor(formColor()));
    // A table that cannot be opened has been reported; the window shows empty.
    guarded([this] { OpenTables(); });
    if (m_table) {
        if (!m_settings.sortSection.isEmpty()) {
            const int order =
                xStrToInt(xReadString(m_settings.sortSection, QStringLiteral("SORT"), QStringLiteral("1")));
            // A kept order may no longer fit the table. With 3 tags, 0 to 3 are accepted and 4 is
            // ignored, which leaves the table in the order it was opened with. It is set before
            // the move below, as the order decides which record is first or last.
            if (order >= 0 && order <= m_table->tagCount()) m_table->setOrder(order);
        }
        if (m_settings.startAtLast)
            m_table->goBottom();
        else
            m_table->goTop();
    }
    EnterBrowse();
    if (m_grid) {
        m_grid->setCursor(m_table);
        m_grid->loadLayout();
        m_grid->markSortColumn();
    }
    ShowCurrent();
}

void TxListForm::FormClose() {
    if (!m_table) return;
    // The order and the grid layout are kept before CloseTables, while the cursor can still be
    // asked.
    if (!m_settings.sortSection.isEmpty())
        xWriteString(m_settings.sortSection, QStringLiteral("SORT"), QString::number(m_table->order()));
    if (m_grid) m_grid->saveLayout();
    // Set directly and not through EnterBrowse, so neither the focus nor the window's StateEntered
    // is touched while closing.
    m_state = ListState::Browse;
    CloseTables();
    // Clears the pointer here and in the grid once the table is closed. The null tests in the
    // flows then hold, and a second FormClose returns at once.
    setTable(nullptr);
}

} // namespace qb::kit
