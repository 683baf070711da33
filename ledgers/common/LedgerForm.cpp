/*
 * Builds the common parts of the ledger windows and of their master list dialogs. TxLedgerForm
 * creates grid, entry group and memo in its constructor; the protected-style helpers then add
 * boxes, captions and buttons, and layOutLedger places everything at the end. Boxes bound with
 * bindLedgerField are filled by LoadEntry and stored by WriteEntry. TFormLedgerData needs no such
 * calls: it builds its whole window from the field list in its DataLook and uses that list again
 * to load and store.
 */
#include "ledgers/common/LedgerForm.h"

#include "core/kit/TxFindDialog.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "ledgers/common/LedgerSeek.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::ledgers {

namespace {

// What a day box with the mask 9999.99.99 holds while no digit has been typed.
const QString kLedgerEmptyDay = QStringLiteral("    .  .  ");
constexpr quint32 kLedgerNoteBlue = 0xFF0000; // $BBGGRR

bool isLedgerEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The blank test alone is not enough, because the mask's two dots stay in an unfilled box.
bool ledgerHoldsNoDay(const QString& text) {
    return text == kLedgerEmptyDay || xIsBlank(text);
}

} // namespace

TxLedgerForm::TxLedgerForm(const LedgerLook& look, QWidget* parent) : TxListForm(parent) {
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    // Either a tool window that stays above the others, or an ordinary window that can be
    // minimized and maximized.
    if (look.onTop) {
        setWindowFlag(Qt::Tool, true);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        setWindowFlag(Qt::WindowMinimizeButtonHint, true);
        setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    }

    kit::ListSettings s;
    s.positionKey = look.key;
    s.defaultTop = look.defTop;
    s.defaultLeft = look.defLeft;
    s.gridName = look.key;
    // Without keepSort no sort section is set.
    if (look.keepSort) s.sortSection = look.key;
    s.startAtLast = true;
    configure(s);

    StaticTextRec = new QLabel(this);
    StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
    setCounterLabel(StaticTextRec);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(look.columns);
    setGrid(DBGrid1);

    GroupBoxItem = new QGroupBox(this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    // Starts empty; addEntryRow and addEntryLine fill it from the top down, in the order they are
    // called.
    m_entryGrid = new QGridLayout(GroupBoxItem);

    Memo09 = new QPlainTextEdit(this);
    Memo09->setObjectName(QStringLiteral("Memo09"));
    // Tab moves on to the next control instead of being typed into the note.
    Memo09->setTabChangesFocus(true);
}

TxLedgerForm::~TxLedgerForm() = default;

// The editor separates lines with a bare line feed, the table with carriage return and line feed.
// SetMemoText does the opposite on loading; without it the carriage returns would be carried into
// the editor's text.
QString TxLedgerForm::MemoText() const {
    return Memo09->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TxLedgerForm::SetMemoText(const QString& stored) {
    QString memo = stored;
    Memo09->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

tables::DataSet* TxLedgerForm::ledgerTable() const {
    // Every ledger window hands its own data set to the list.
    return static_cast<tables::DataSet*>(table());
}

// Registers the box twice: with the base form, and in the list that LoadEntry and WriteEntry walk.
// The amount flag is kept only in that list, so a box bound through bindField alone is neither
// filled nor stored by those two.
void TxLedgerForm::bindLedgerField(TxEdit* box, const QString& field, bool amount) {
    bindField(box, field);
    m_ledgerBindings.append({box, field, amount});
}

void TxLedgerForm::LoadEntry() {
    // The null test comes first, so eof is not called without a table. With no current row the
    // boxes and the note are emptied, so nothing of the row shown before remains.
    const bool none = !table() || table()->eof();
    for (const LedgerBinding& b : std::as_const(m_ledgerBindings)) {
        // Amounts go through a number on the way in and out, so the box shows plain digits without
        // the field's padding.
        if (none)
            b.box->SetText(QString());
        else
            b.box->SetText(b.amount ? QString::number(ledgerTable()->integer(b.field)) : table()->field(b.field));
    }
    SetMemoText(none ? QString() : table()->field(QStringLiteral("ZNB09")));
}

void TxLedgerForm::WriteEntry() {
    tables::DataSet* t = ledgerTable();
    for (const LedgerBinding& b : std::as_const(m_ledgerBindings)) {
        if (b.amount)
            t->setInteger(b.field, xStrToInt(b.box->Text()));
        else
            t->setField(b.field, b.box->Text());
    }
    t->setField(QStringLiteral("ZNB09"), MemoText());
}

TxEdit* TxLedgerForm::dayBox(const QString& name, QToolButton*& caption, const QString& captionText) {
    TxEdit* box = entryBox(GroupBoxItem, name, 10, QStringLiteral("9999.99.99"));
    // The first five characters of the name are replaced, so it must begin with a prefix of that
    // length: "xEditZNB01" gives "StaticTextZNB01". The caption button is handed back through the
    // reference parameter.
    caption = clickableCaption(GroupBoxItem, QStringLiteral("StaticText") + name.mid(5), captionText);
    // A starred day is the row's own: a new row is not saved without it.
    if (captionText.startsWith(QLatin1Char('*'))) requireInput(box, captionText.mid(1), true);
    onClick(caption, [this, box] { pickDay(box); });
    // Enter in an unfilled day box opens the calendar. Setting the key to 0 uses it up; any other
    // key, or Enter on a filled day, passes through unchanged.
    box->OnKeyDown = [this, box](int& key, Qt::KeyboardModifiers) {
        if (!isLedgerEnter(key) || !ledgerHoldsNoDay(box->Text())) return;
        key = 0;
        kit::guarded([this, box] { pickDay(box); });
    };
    return box;
}

void TxLedgerForm::onEnterWhenBlank(TxEdit* box, std::function<void()> pick) {
    // The handler is assigned, not added, so calling this for a box from dayBox would replace its
    // calendar handler.
    box->OnKeyDown = [box, pick = std::move(pick)](int& key, Qt::KeyboardModifiers) {
        if (!isLedgerEnter(key) || !xIsBlank(box->Text())) return;
        key = 0;
        kit::guarded(pick);
    };
}

void TxLedgerForm::pickDay(TxEdit* box) {
    xPickDateInto(this, box);
}

void TxLedgerForm::addEntryRow(QWidget* caption, QWidget* box, int width) {
    // Caption and box share one row; the counter moves on only with the second call. A width of 0
    // or less leaves the box its natural width.
    m_entryGrid->addWidget(caption, m_entryRow, 0);
    m_entryGrid->addWidget(box, m_entryRow++, 1);
    if (width > 0) box->setFixedWidth(width);
}

// The widget spans both the caption and the box column.
void TxLedgerForm::addEntryLine(QWidget* line) {
    m_entryGrid->addWidget(line, m_entryRow++, 0, 1, 2);
}

void TxLedgerForm::nameButtons(const QList<std::pair<QPushButton*, const char*>>& named) {
    for (const auto& [b, name] : named)
        b->setObjectName(QLatin1String(name));
}

void TxLedgerForm::addLedgerButtons() {
    using kit::ListButton;
    SpeedButtonAdd = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    SpeedButtonRep = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    SpeedButtonDel = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    SpeedButtonFnd = addButton(ListButton::Search, QStringLiteral("자료찾기[F5]"));
    SpeedButtonSrt = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    BitBtnSaveOk = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    BitBtnSaveCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    BitBtnExit = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    nameButtons({{SpeedButtonAdd, "SpeedButtonAdd"},
                 {SpeedButtonRep, "SpeedButtonRep"},
                 {SpeedButtonDel, "SpeedButtonDel"},
                 {SpeedButtonFnd, "SpeedButtonFnd"},
                 {SpeedButtonSrt, "SpeedButtonSrt"},
                 {BitBtnSaveOk, "BitBtnSaveOk"},
                 {BitBtnSaveCancel, "BitBtnSaveCancel"},
                 {BitBtnExit, "BitBtnExit"}});
}

// Unlike listButton, the button is tied to the browse state and to a user right through
// followBrowse. Qt::Key_unknown means that no shortcut is bound.
QPushButton* TxLedgerForm::keyButton(const char* name, const QString& caption, QKeyCombination key,
                                     kit::Right right, std::function<void()> action) {
    QPushButton* b = newButton(name, caption);
    onClick(b, std::move(action));
    followBrowse(b, right);
    if (key.key() != Qt::Key_unknown) bindKey(key, b);
    return b;
}

QPushButton* TxLedgerForm::listButton(const char* name, const QString& caption, std::function<void()> action) {
    QPushButton* b = newButton(name, caption);
    onClick(b, std::move(action));
    return b;
}

// Call this last: it places only the widgets that exist by then and sets the window's one layout.
// In the right-hand column the memo alone has a stretch factor, so it takes the spare height.
void TxLedgerForm::layOutLedger(const LedgerLayout& layout, QPushButton* save, QPushButton* cancel) {
    auto* top = new QHBoxLayout;
    for (QWidget* w : layout.top)
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(createNavigator());
    top->addSpacing(8);
    top->addWidget(StaticTextRec);

    auto* editButtons = new QHBoxLayout;
    for (QWidget* w : layout.editExtras)
        editButtons->addWidget(w);
    editButtons->addStretch(1);
    editButtons->addWidget(save);
    editButtons->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxItem);
    if (layout.memoCaption) right->addWidget(layout.memoCaption);
    right->addWidget(Memo09, 1);
    right->addLayout(editButtons);

    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(right);

    auto* keys = new QGridLayout;
    for (int i = 0; i < layout.firstRow.size(); ++i)
        keys->addWidget(layout.firstRow[i], 0, i);
    // The second row's last button is moved under the end of the longer row. With eight buttons
    // above and three below, last is 7 and the lower ones go to columns 0, 1 and 7. If both rows
    // are empty it is -1, but then neither loop runs.
    const int last = int(std::max(layout.firstRow.size(), layout.secondRow.size())) - 1;
    for (int i = 0; i < layout.secondRow.size(); ++i)
        keys->addWidget(layout.secondRow[i], 1, i == layout.secondRow.size() - 1 ? last : i);

    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(middle, 1);
    l->addLayout(keys);
    resize(layout.size);
}

void TxLedgerForm::runSearch(kit::TxFindDialog& dialog) {
    if (!table()) return;
    EnterEdit(kit::ListState::Change);
    GroupBoxItem->setTitle(QStringLiteral("자료찾기"));
    dialog.Table = table();
    // The window behind follows the dialog, showing each row the search moves to.
    dialog.OnMoved = [this] { ShowCurrent(); };
    {
        // Whatever ends the search, the window browses again.
        struct Back {
            TxLedgerForm* form;
            // The inner block ends before the ShowCurrent below, so the form is back in browse
            // state when the found row is shown, and an exception from the dialog leaves it
            // browsing too.
            ~Back() { form->EnterBrowse(); }
        } back{this};
        dialog.exec();
    }
    ShowCurrent();
}

qint64 TxLedgerForm::SearchRecord() {
    // Does nothing when no search dialog has been supplied. The result is 0 either way and does
    // not tell whether a search was run.
    if (!m_newFind) return 0;
    runSearch(*m_newFind());
    return 0;
}

void TxLedgerForm::CloseTables() {
    m_table.close();
}

// xEditZNB03 must exist before this call, since its key handler is set here. m_newSeek is also
// what the name filter uses, so the filter keys need this call as well; an empty function would
// throw when called.
void TxLedgerForm::addMasterPicker(const QString& caption,
                                   std::function<std::unique_ptr<TFormLedgerSeek>()> newSeek) {
    m_newSeek = std::move(newSeek);
    StaticTextZNB03 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB03"), caption);
    // A click on the caption fills the box and stays there, while Enter in the blank box fills it
    // and asks to move on.
    onClick(StaticTextZNB03, [this] { pickName(false); });
    onEnterWhenBlank(xEditZNB03, [this] { pickName(true); });
}

void TxLedgerForm::addNameFilterKeys(const QString& one, QKeyCombination oneKey, const QString& all,
                                     QKeyCombination allKey) {
    SpeedButtonFil = keyButton("SpeedButtonFil", one, oneKey, kit::Right::None, [this] { pickNameFilter(); });
    SpeedButtonCls = keyButton("SpeedButtonCls", all, allKey, kit::Right::None, [this] { clearNameFilter(); });
}

void TxLedgerForm::addMasterListButton(const QString& caption, bool whileTyping, std::function<void()> showList) {
    // The two kinds differ in followBrowse: a list that may be opened while typing must not be
    // tied to the browse state.
    SpeedButtonTab = whileTyping
                         ? listButton("SpeedButtonTab", caption, std::move(showList))
                         : keyButton("SpeedButtonTab", caption, Qt::Key_unknown, kit::Right::None, std::move(showList));
}

void TxLedgerForm::pickNameFilter() {
    const std::unique_ptr<TFormLedgerSeek> seek = m_newSeek();
    // A cancelled dialog leaves both the filter and the rows as they were.
    if (seek->exec() != QDialog::Accepted) return;
    NameFilter = seek->PickedName;
    if (xIsBlank(NameFilter)) return;
    tables::DataSet* t = ledgerTable();
    // The query changes which rows there are, so the table is put on the last of them before the
    // grid and the entry boxes are refreshed.
    t->setQuery(LedgerNameQuery(NameFilter));
    t->goBottom();
    RefreshList();
    ShowCurrent();
}

void TxLedgerForm::pickName(bool moveOn) {
    const std::unique_ptr<TFormLedgerSeek> seek = m_newSeek();
    const bool picked = seek->exec() == QDialog::Accepted;
    if (picked) xEditZNB03->SetText(seek->PickedName);
    // Runs after a cancel too, so the cursor comes back to the box; it moves on only if a name was
    // really picked.
    returnToBox(xEditZNB03, picked && moveOn);
}

void TxLedgerForm::clearNameFilter() {
    NameFilter.clear();
    tables::DataSet* t = ledgerTable();
    t->setQuery(QString());
    t->goBottom();
    RefreshList();
    ShowCurrent();
}

// Reads the current row, so it needs an open table.
QString TxLedgerForm::DeleteQuestion() const {
    return table()->field(QStringLiteral("ZNB01")) + QLatin1Char(' ') + table()->field(QStringLiteral("ZNB02")) +
           QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void TxLedgerForm::StateEntered() {
    const bool edit = editing();
    Memo09->setReadOnly(!edit);
    const QColor window = kit::toQColor(formColor());
    QPalette p = Memo09->palette();
    // While editing the note is white on blue, otherwise blue on the form's own colour, so the
    // colours show whether it can be typed in. The palette is a copy and takes effect only once it
    // is set again.
    p.setColor(QPalette::Base, edit ? kit::toQColor(kLedgerNoteBlue) : window);
    p.setColor(QPalette::Text, edit ? QColor(Qt::white) : kit::toQColor(kLedgerNoteBlue));
    Memo09->setPalette(p);
}

// ---------------------------------------------------------------- master lists

TFormLedgerData::TFormLedgerData(DataLook look, QWidget* parent) : TxListForm(parent), m_look(std::move(look)) {
    setObjectName(QLatin1String(m_look.objectName));
    setWindowTitle(m_look.caption);
    setModal(true);
    kit::ListSettings s;
    s.positionKey = m_look.key;
    s.defaultTop = m_look.defTop;
    s.defaultLeft = m_look.defLeft;
    s.gridName = m_look.key;
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(m_look.columns);
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    GroupBoxItem = new QGroupBox(this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    auto* entry = new QGridLayout(GroupBoxItem);
    // Edits gets exactly one box per field, in the same order. LoadEntry, WriteEntry and PickDay
    // use one index for both lists, so no field may be skipped here.
    for (int i = 0; i < m_look.fields.size(); ++i) {
        const DataField& f = m_look.fields[i];
        TxEdit* e = entryBox(GroupBoxItem, QStringLiteral("xEdit") + f.field, f.width, f.format);
        // A field without a format is free text and starts with Korean input; formatted ones keep
        // the box's default.
        if (f.format.isEmpty()) e->SetImeMode(TxEdit::ImeMode::Hangul);
        e->setFixedWidth(f.boxWidth);
        bindField(e, f.field, f.trimmed);
        Edits.append(e);
        if (f.day) {
            QToolButton* c = clickableCaption(GroupBoxItem, QStringLiteral("StaticText") + f.field, f.caption);
            // The index is captured, not the reference f, which ends with this pass of the loop.
            onClick(c, [this, i] { PickDay(i); });
            entry->addWidget(c, i, 0);
            e->OnKeyDown = [this, e, i](int& key, Qt::KeyboardModifiers) {
                if (!isLedgerEnter(key) || !ledgerHoldsNoDay(e->Text())) return;
                key = 0;
                kit::guarded([this, i] { PickDay(i); });
            };
        } else {
            entry->addWidget(new QLabel(f.caption, GroupBoxItem), i, 0);
        }
        entry->addWidget(e, i, 1);
    }
    setEntryBox(GroupBoxItem);

    QList<QPushButton*> buttons = {addButton(kit::ListButton::New, QStringLiteral("신규입력[F2]")),
                                   addButton(kit::ListButton::Change, QStringLiteral("자료수정[F3]")),
                                   addButton(kit::ListButton::Delete, QStringLiteral("자료삭제[F4]")),
                                   addButton(kit::ListButton::Save, m_look.saveCaption),
                                   addButton(kit::ListButton::Cancel, m_look.cancelCaption),
                                   addButton(kit::ListButton::Close, QStringLiteral("작업완료[Esc]"))};
    auto* keys = new QHBoxLayout;
    for (QPushButton* b : buttons)
        keys->addWidget(b);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(GroupBoxItem);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(createNavigator());
    // StaticTextRec is created only for looks that ask for a counter, so code using it must allow
    // for its absence.
    if (m_look.counter) {
        StaticTextRec = new QLabel(this);
        StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
        setCounterLabel(StaticTextRec);
        top->addSpacing(8);
        top->addWidget(StaticTextRec);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(middle, 1);
    l->addLayout(keys);
    resize(1100, 480);
}

TFormLedgerData::~TFormLedgerData() = default;

void TFormLedgerData::OpenTables() {
    // The look supplies the function that opens the table, so one class can serve different master
    // files. The form gets the data set only after it has been opened.
    m_look.open(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormLedgerData::CloseTables() {
    m_table.close();
}

void TFormLedgerData::ClearEntry() {
    for (TxEdit* e : Edits)
        e->Clear();
}

void TFormLedgerData::LoadEntry() {
    // The base form fills every bound box first; the amounts are then replaced by their plain
    // numbers. In the opposite order the raw field text would win.
    TxListForm::LoadEntry();
    if (m_table.eof()) return;
    for (int i = 0; i < m_look.fields.size(); ++i)
        if (m_look.fields[i].amount)
            Edits[i]->SetText(QString::number(m_table.integer(m_look.fields[i].field)));
}

void TFormLedgerData::WriteEntry() {
    for (int i = 0; i < m_look.fields.size(); ++i) {
        // The amount flag is tested before the format, so an amount without a format is still
        // stored as a number. Text from a formatted box is stored untouched, since trimming could
        // shift its fixed positions.
        const DataField& f = m_look.fields[i];
        if (f.amount)
            m_table.setInteger(f.field, xStrToInt(Edits[i]->Text()));
        else if (f.format.isEmpty())
            m_table.setField(f.field, xTrim(Edits[i]->Text())); // a name never starts with a blank
        else
            m_table.setField(f.field, Edits[i]->Text());
    }
}

QString TFormLedgerData::DeleteQuestion() const {
    // The first two fields of the look name the row in the question. value() yields an empty entry
    // when the look has fewer, where plain indexing would run out of range.
    return m_table.field(m_look.fields.value(0).field) + QLatin1Char(' ') +
           m_table.field(m_look.fields.value(1).field) + QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

// Shared by the caption click and the Enter key; the index is the field's position in the look.
void TFormLedgerData::PickDay(int index) {
    xPickDateInto(this, Edits[index]);
}

} // namespace qb::ledgers
