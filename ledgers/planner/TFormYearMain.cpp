/*
 * Shows one year of planner days: the grid picks a day, and the panel beside it holds that day's
 * timed slots and its memo. The two are saved in different ways: slots are stored as soon as a box
 * is left, while the memo goes through the base's change state and WriteEntry. OpenYear swaps
 * m_table for another year's, and LoadEntry fills the panel once leaveDay has let the old day go.
 * m_shownSlots, m_boxesShown and m_slotsDay describe what showSlots last put up and must change
 * together with the boxes.
 */
#include "ledgers/planner/TFormYearMain.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/requests/xYearMemo.h"
#include "ledgers/common/LedgerBalance.h"
#include "ledgers/planner/LedgerLayout.h"
#include "ledgers/planner/TFormDateAdd.h"
#include "ledgers/planner/TFormYearMonth.h"
#include "ledgers/planner/YearRecords.h"
#include "platform/seams/clock.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb::ledgers {

using kit::ListButton;
using kit::TxColumn;

namespace {

const QString kYearMainKey = QStringLiteral("YearMain");

// WEEK carries a function that works the weekday out from the row's DATE, so it follows the date
// without being stored.
QList<TxColumn> yearMainColumns() {
    return {
        {QStringLiteral("DATE"), QStringLiteral("양력일자"), 84, 'C'},
        {QStringLiteral("LUNAR"), QStringLiteral("음력일자"), 84, 'C'},
        TxColumn(QStringLiteral("WEEK"), QStringLiteral("요"), 26, 'C')
            .computed([](const kit::TxCursor& c) { return YearWeekday(c.field(QStringLiteral("DATE"))); })
            .colored(kBalanceColumnColor),
        {QStringLiteral("STR1"), QStringLiteral("오늘의 행사 및 메모"), 330},
    };
}

// The 64 columns of the export: the day, its memo, then every slot's time and text.
QList<TFormDBF2Excel::FieldPair> yearMainExcelFields() {
    QList<TFormDBF2Excel::FieldPair> fields = {{QStringLiteral("DATE"), QStringLiteral("양력일자")},
                                               {QStringLiteral("LUNAR"), QStringLiteral("음력일자")},
                                               {QStringLiteral("STR1"), QStringLiteral("중요행사")},
                                               {QStringLiteral("MEMO1"), QStringLiteral("메모내용")}};
    // Two columns a slot on top of the four fixed ones: 30 slots make 4 + 60 = 64. Slot 3 has nn
    // "03" and the headings "시간03" and "일정03".
    for (int n = 1; n <= kYearSlotCount; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        fields.append({YearTimeField(n), QStringLiteral("시간") + nn});
        fields.append({YearTextField(n), QStringLiteral("일정") + nn});
    }
    return fields;
}

} // namespace

TFormYearMain::TFormYearMain(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormYearMain"));
    setWindowTitle(QStringLiteral(" 일정계획관리"));
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    kit::ListSettings s;
    s.positionKey = kYearMainKey;
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = kYearMainKey;
    s.startAtLast = false;
    s.changeWord = QStringLiteral("메모입력");
    configure(s);

    LabelYear = new QLabel(this);
    LabelYear->setObjectName(QStringLiteral("LabelYear"));
    QFont big = LabelYear->font();
    big.setPointSize(20);
    big.setBold(true);
    LabelYear->setFont(big);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(yearMainColumns());
    setGrid(DBGrid1);
    // The menu item follows the browse state as the buttons do, so that lunar dates are not
    // recomputed in the middle of a memo change.
    followBrowse(DBGrid1->addPopupItem(
        QStringLiteral("&1. 음력일자 다시계산 - 전체 일정의 음력일자를 다시 계산합니다"),
        [this] { RecomputeLunar(); }));
    DBGrid1->addLayoutItems(2);

    buildDay();
    buildButtons();
    layOut(createNavigator());
}

TFormYearMain::~TFormYearMain() = default;

// ---------------------------------------------------------------- layout

void TFormYearMain::buildDay() {
    GroupBoxDay = new QGroupBox(this);
    GroupBoxDay->setObjectName(QStringLiteral("GroupBoxDay"));
    GroupBoxDay->setMinimumWidth(420);
    auto* slotsBox = new QWidget;
    auto* g = new QGridLayout(slotsBox);
    g->setContentsMargins(2, 2, 2, 2);
    g->setVerticalSpacing(2);
    // Slots count from 1 in names and handlers but from 0 in xEditH and xEditT: slot 1 is
    // "xEditH01", held at index 0.
    for (int n = 1; n <= kYearSlotCount; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        auto* number = new QLabel(nn, slotsBox);
        TxEdit* time = entryBox(slotsBox, QStringLiteral("xEditH") + nn, 5, QStringLiteral("##:##"));
        TxEdit* text = entryBox(slotsBox, QStringLiteral("xEditT") + nn, 40);
        text->SetImeMode(TxEdit::ImeMode::Hangul);
        time->setFixedWidth(52);
        text->setMinimumWidth(220);
        // n is captured by value, since the loop variable is gone when the handler runs. A time
        // box passes its slot on; a text box needs none, because leaving it does not reorder the
        // day.
        time->OnExit = [this, n] { kit::guarded([this, n] { TimeLeft(n); }); };
        text->OnExit = [this] { kit::guarded([this] { TextLeft(); }); };
        g->addWidget(number, n - 1, 0);
        g->addWidget(time, n - 1, 1);
        g->addWidget(text, n - 1, 2);
        xEditH.append(time);
        xEditT.append(text);
    }
    // Tab runs from a slot's time to its text and then to the next slot's time. The last text has
    // no next slot, hence the check.
    for (int n = 0; n < kYearSlotCount; ++n) {
        setTabOrder(xEditH[n], xEditT[n]);
        if (n + 1 < kYearSlotCount) setTabOrder(xEditT[n], xEditH[n + 1]);
    }
    g->setColumnStretch(2, 1);
    auto* scroll = new QScrollArea(GroupBoxDay);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("ScrollBoxSlots"));
    // The scroll area gets its widget only after the widget's layout exists; QScrollArea does not
    // show contents laid out later.
    scroll->setWidget(slotsBox);
    scroll->setWidgetResizable(true);

    MemoYear = new QPlainTextEdit(this);
    MemoYear->setObjectName(QStringLiteral("MemoYear"));
    // Tab leaves the memo instead of typing a tab into it.
    MemoYear->setTabChangesFocus(true);
    QPalette p = MemoYear->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 255));
    MemoYear->setPalette(p);
    // eventFilter watches this box for the focus that starts a memo change.
    MemoYear->installEventFilter(this);

    auto* v = new QVBoxLayout(GroupBoxDay);
    v->addWidget(new QLabel(QStringLiteral("      시간           일  정"), GroupBoxDay));
    v->addWidget(scroll, 1);
}

void TFormYearMain::buildButtons() {
    ButtonPrevYear = newButton("ButtonPrevYear", QStringLiteral("이전해"));
    ButtonNextYear = newButton("ButtonNextYear", QStringLiteral("다음해"));
    ButtonThisYear = newButton("ButtonThisYear", QStringLiteral("올해"));
    ButtonCalendar = newButton("ButtonCalendar", QStringLiteral("달력"));
    ButtonAdd = newButton("ButtonAdd", QStringLiteral("일자추가[F2]"));
    ButtonDelete = newButton("ButtonDelete", QStringLiteral("일자삭제[F4]"));
    ButtonImport = newButton("ButtonImport", QStringLiteral("행사등록"),
                             QStringLiteral("연중행사에 등록된 행사를 가져옵니다."));
    ButtonMonth = newButton("ButtonMonth", QStringLiteral("월간행사"));
    ButtonExcel = newButton("ButtonExcel", QStringLiteral("엑셀저장"));
    onClick(ButtonPrevYear, [this] { SetYear(m_year - 1); });
    onClick(ButtonNextYear, [this] { SetYear(m_year + 1); });
    onClick(ButtonThisYear, [this] { SetYear(Clock::today().year()); });
    onClick(ButtonCalendar, [this] { PickCalendar(); });
    onClick(ButtonAdd, [this] { AddDay(); });
    onClick(ButtonDelete, [this] { DeleteRecord(); });
    onClick(ButtonImport, [this] { ImportEvents(); });
    onClick(ButtonMonth, [this] { MonthEvent(); });
    onClick(ButtonExcel, [this] { ExportExcel(); });
    // F2 and F4 act through their buttons, which the memo state turns off.
    bindKey(Qt::Key_F2, ButtonAdd);
    bindKey(Qt::Key_F4, ButtonDelete);
    // These all work only while browsing: another year or a deleted day would take the record away
    // from under an open memo change.
    for (QPushButton* b : {ButtonPrevYear, ButtonNextYear, ButtonThisYear, ButtonCalendar, ButtonAdd,
                           ButtonDelete, ButtonImport, ButtonMonth, ButtonExcel})
        followBrowse(b);

    // Key_unknown leaves the memo's save and cancel buttons without a real key, which is why their
    // captions name none.
    ButtonMemoSave =
        addButton(ListButton::Save, QStringLiteral("메모저장"), QKeyCombination(Qt::Key_unknown));
    ButtonMemoSave->setObjectName(QStringLiteral("ButtonMemoSave"));
    ButtonMemoCancel =
        addButton(ListButton::Cancel, QStringLiteral("저장취소"), QKeyCombination(Qt::Key_unknown));
    ButtonMemoCancel->setObjectName(QStringLiteral("ButtonMemoCancel"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
}

void TFormYearMain::layOut(QWidget* navigator) {
    auto* top = new QHBoxLayout;
    top->addWidget(LabelYear);
    top->addWidget(new QLabel(QStringLiteral("년도"), this));
    top->addSpacing(12);
    for (QPushButton* b : {ButtonPrevYear, ButtonNextYear, ButtonThisYear, ButtonCalendar})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(navigator);
    top->addSpacing(8);
    top->addWidget(LabelCount);

    auto* memoButtons = new QHBoxLayout;
    memoButtons->addWidget(new QLabel(QStringLiteral("메모"), this));
    memoButtons->addStretch(1);
    memoButtons->addWidget(ButtonMemoSave);
    memoButtons->addWidget(ButtonMemoCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxDay, 3);
    right->addLayout(memoButtons);
    right->addWidget(MemoYear, 1);

    LayOutLedgerWindow(this, top, DBGrid1, right, {ButtonAdd, ButtonDelete, ButtonImport, ButtonMonth, ButtonExcel},
                       ButtonClose, {1120, 600});
}

// ---------------------------------------------------------------- year

void TFormYearMain::OpenTables() {
    // The folder is kept because OpenYear needs it again at every change of year. m_events is
    // opened once here and serves whichever year is shown.
    m_dataFolder = xServerName();
    OpenZNMS(m_dataFolder, m_events, true, false);
    m_year = Clock::today().year();
    OpenYear();
}

void TFormYearMain::CloseTables() {
    m_table.close();
    m_events.close();
}

void TFormYearMain::FormShow() {
    TxListForm::FormShow();
    // The base goes first; if the table is still not open after it, there is no day to stand on.
    if (!m_table.active()) return;
    m_table.seek(xDateStr(Clock::today()));
    // Past the last day the list stands on the last one.
    if (m_table.eof()) m_table.goBottom();
    ShowCurrent();
}

void TFormYearMain::SetYear(int year) {
    m_year = year;
    OpenYear();
}

// Opens the table of m_year, which the caller must have set. A blank date leaves the list on the
// first day; a given one is looked up, and past the last day the list stands on the last.
void TFormYearMain::OpenYear(const QString& date) {
    const kit::WaitCursor wait;
    LabelYear->setText(QString::number(m_year));
    QApplication::beep();
    // The form lets go of the table before it is closed and gets it back only when the new one is
    // open, ordered and positioned, so it does not draw from a closed table.
    setTable(nullptr);
    m_table.close();
    m_slotsDay = 0; // another year's table: its record numbers are not the day's
    OpenTIMEZN(m_dataFolder, m_table, true, false, m_year);
    m_table.setOrderTag(QStringLiteral("DATE"));
    m_table.goTop();
    if (!xIsBlank(date)) {
        m_table.seek(xTrim(date));
        if (m_table.eof()) m_table.goBottom();
    }
    setTable(&m_table);
    DBGrid1->markSortColumn();
    RefreshList();
    ShowCurrent();
}

// The first four characters of the picked date are its year; the whole date then finds the day in
// that year's table. A calendar closed without a choice changes nothing.
void TFormYearMain::PickCalendar() {
    QString date;
    if (!xCalendar(date)) return;
    m_year = date.left(4).toInt();
    OpenYear(date);
}

// ---------------------------------------------------------------- the day

bool TFormYearMain::hasDay() const {
    return m_table.active() && !m_table.eof();
}

// Does nothing on purpose: LoadEntry alone fills the panel, also when there is no day.
void TFormYearMain::ClearEntry() {}

void TFormYearMain::showSlots() {
    // The slots are changed in place: the day as shown is the start of their
    // change (read afresh, so the boxes show what the file holds).
    m_table.endChange();
    // Without a day, or when the change cannot be started, day is false and the boxes are emptied
    // and disabled.
    const bool day = hasDay() && m_table.beginChange();
    m_shownSlots = day ? ReadYearSlots(m_table) : QList<YearSlot>();
    for (int n = 0; n < kYearSlotCount; ++n) {
        // Beyond the end of the list value() gives the default, so an empty list puts kYearNoTime
        // in every time box.
        xEditH[n]->SetText(m_shownSlots.value(n, {kYearNoTime, {}}).time);
        xEditT[n]->SetText(m_shownSlots.value(n).text);
        xEditH[n]->setEnabled(day);
        xEditT[n]->setEnabled(day);
    }
    // Read back from the boxes, not copied from the slots, because a masked box may return a text
    // other than the one it was given. leaveDay thus compares like with like.
    m_boxesShown = typedSlots();
    m_slotsDay = day ? m_table.recNo() : 0;
}

// Gives one entry for every slot, blank ones included, so that an index means the same slot here
// as in the boxes.
QList<YearSlot> TFormYearMain::typedSlots() const {
    QList<YearSlot> typed;
    for (int n = 0; n < kYearSlotCount; ++n)
        typed.append({xEditH[n]->Text(), xEditT[n]->Text()});
    return typed;
}

QString TFormYearMain::unsavedDayQuestion() {
    return QStringLiteral("이 날의 일정에 저장하지 않은 입력이 있습니다.\r\r입력하신 내용을 버리고 다른 날로 "
                          "옮기겠습니까 ?");
}

// Answers whether the panel may show another day. It asks only if a day is shown, the cursor has
// moved to a different one and the boxes differ from what showSlots left. With day 12 in the panel
// and the cursor on 15, "no" puts the cursor and the grid back on 12 and returns false.
bool TFormYearMain::leaveDay() {
    if (m_slotsDay <= 0 || !hasDay() || m_table.recNo() == m_slotsDay || typedSlots() == m_boxesShown) return true;
    const qint64 now = m_table.recNo();
    // A day deleted meanwhile keeps no input.
    const bool gone = !m_table.go(m_slotsDay) || m_table.deleted();
    // The look at the old day moved the cursor; it is put back before the question, so that "yes"
    // leaves it where the user went.
    m_table.go(now);
    if (gone || xMessageYN(unsavedDayQuestion())) return true;
    m_table.go(m_slotsDay);
    DBGrid1->syncToCursor();
    return false;
}

void TFormYearMain::LoadEntry() {
    // On a refusal the cursor is already back on the old day, and the panel keeps what was typed.
    if (!leaveDay()) return;
    showSlots();
    const bool day = hasDay();
    const QString date = day ? m_table.fieldTrim(QStringLiteral("DATE")) : QString();
    // A DATE of "2024.03.15" gives "03" from position 5 and "15" from position 8: "금일일정(03월15일)".
    // Without a day both parts are empty.
    GroupBoxDay->setTitle(QStringLiteral("금일일정(") + date.mid(5, 2) + QStringLiteral("월") +
                          date.mid(8, 2) + QStringLiteral("일)"));
    QString memo = day ? m_table.field(QStringLiteral("MEMO1")) : QString();
    // The file keeps memo lines ending in CR LF, the box uses LF alone; memoText turns them back.
    MemoYear->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    MemoYear->setEnabled(day);
}

QString TFormYearMain::memoText() const {
    return MemoYear->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Only the memo is written here. The slots have their own way through storeSlots.
void TFormYearMain::WriteEntry() {
    SetYearMemoFields(m_table, memoText());
}

QString TFormYearMain::DeleteQuestion() const {
    return m_table.fieldTrim(QStringLiteral("DATE")) +
           QStringLiteral("\r\r자료를 삭제하면 오늘의 행사와 메모등 관련자료가\r모두 사라지게 "
                          "됩니다.\r\r확실히 삭제하겠습니까 ?");
}

bool TFormYearMain::eventFilter(QObject* obj, QEvent* e) {
    // Entering the memo box starts the memo state.
    if (obj == MemoYear && e->type() == QEvent::FocusIn && !editing() && hasDay())
        kit::guarded([this] { StartChange(); });
    return TxListForm::eventFilter(obj, e);
}

// Hands over the slots as read and as typed, so that the changes can be told from the difference.
// False means that the save failed or nothing was stored, and callers then leave the focus alone.
bool TFormYearMain::storeSlots(bool sort) {
    const QList<YearSlot> typed = typedSlots();
    bool stored = false;
    if (!kit::saveShown([&] { stored = StoreYearSlotChanges(m_table, m_shownSlots, typed, sort); },
                        [this] { showSlots(); }))
        return false;
    if (!stored) return false;
    DBGrid1->refresh();
    // Read afresh after a save: sorting may have moved the slots, and showSlots also starts the
    // next change.
    showSlots();
    return true;
}

void TFormYearMain::TimeLeft(int slot) {
    if (!hasDay() || slot < 1 || slot > kYearSlotCount) return;
    // Taken before storing, because storeSlots refills the boxes.
    const QString left = xEditH[slot - 1]->Text();
    if (!storeSlots(true)) return;
    // The focus follows the time to its new place: "09:00" typed in slot 5 and sorted into slot 2
    // leads to the text of slot 2. Of equal times the first one is taken; if none matches, the
    // focus stays.
    for (int n = 0; n < kYearSlotCount; ++n) {
        if (m_shownSlots.value(n).time == left) {
            xEditT[n]->setFocus();
            break;
        }
    }
}

void TFormYearMain::TextLeft() {
    if (!hasDay()) return;
    // A text does not affect the order by time, so the slots are stored without sorting.
    storeSlots(false);
}

// Returns to a record after work that moved the cursor. Callers pass 0 when there was no record;
// the cursor then stays where it is, or goes to the last day if it is past the end.
void TFormYearMain::refreshAt(qint64 recNo) {
    if (recNo > 0) m_table.go(recNo);
    if (m_table.eof()) m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

void TFormYearMain::AddDay() {
    if (!m_table.active()) return;
    TFormDateAdd dialog(this);
    // Runs while the dialog is open, so a refused day can be corrected there. An empty message
    // lets it close.
    dialog.OnAdd = [this](const QString& monthDay) { return AddYearDay(m_table, m_year, monthDay).message; };
    if (dialog.exec() != QDialog::Accepted) return;
    // The cursor's place after the adding decides which day is shown.
    refreshAt(m_table.recNo());
}

// Files one event given as plain texts. Both dates are trimmed first, and the table and year are
// those now shown.
void TFormYearMain::AddEventLine(const QString& solar, const QString& lunar, const QString& note,
                                 const QString& person, const QString& content) {
    YearEvent e;
    e.content = content;
    e.note = note;
    e.person = person;
    FileYearEvent(m_table, m_year, {xTrim(solar), xTrim(lunar)}, e);
}

void TFormYearMain::ImportEvents() {
    if (!m_table.active() || !m_events.active()) return;
    // The record is noted first because the import moves the cursor of m_table; 0 stands for no
    // record.
    const qint64 at = m_table.eof() ? 0 : m_table.recNo();
    int filed = 0;
    {
        const kit::WaitCursor wait;
        DBGrid1->freeze();
        // The guard unfreezes the grid even if the import throws. The block ends before refreshAt,
        // so that the list is redrawn with the grid live again and the message comes up without
        // the wait cursor.
        const auto thaw = qScopeGuard([this] { DBGrid1->unfreeze(); });
        filed = ImportYearEvents(m_table, m_year, m_events);
    }
    refreshAt(at);
    xMessage(YearEventsImportedText(filed));
}

void TFormYearMain::MonthEvent() {
    if (!m_table.active()) return;
    const qint64 at = m_table.eof() ? 0 : m_table.recNo();
    TFormYearMonth dialog(this);
    dialog.Year = LabelYear->text();
    // The dialog works on this window's own table, so the grid is frozen while it runs and the
    // noted record is returned to afterwards.
    dialog.Table = &m_table;
    DBGrid1->freeze();
    {
        const auto thaw = qScopeGuard([this] { DBGrid1->unfreeze(); });
        dialog.exec();
    }
    refreshAt(at);
}

void TFormYearMain::ExportExcel() {
    if (!m_table.active()) return;
    const qint64 at = m_table.eof() ? 0 : m_table.recNo();
    DBGrid1->freeze();
    {
        const auto thaw = qScopeGuard([this] { DBGrid1->unfreeze(); });
        // The export reads through the same cursor as the grid, hence the freeze around it and the
        // return to the noted record.
        xExcelFromTable(this, &m_table, yearMainExcelFields(), kYearMainKey);
    }
    refreshAt(at);
}

void TFormYearMain::RecomputeLunar() {
    if (!m_table.active()) return;
    const qint64 at = m_table.eof() ? 0 : m_table.recNo();
    {
        const kit::WaitCursor wait;
        DBGrid1->freeze();
        const auto thaw = qScopeGuard([this] { DBGrid1->unfreeze(); });
        // Works through the whole table of the shown year, not just the current day, and so needs
        // the same freeze and return as the import.
        RecomputeYearLunar(m_table);
    }
    refreshAt(at);
}

} // namespace qb::ledgers
