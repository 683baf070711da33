/*
 * Runs the counselling list window: a grid over m_table, entry boxes for the current record, and
 * buttons and menu items that filter, search, print, message, import and export. The constructor
 * builds the widgets once. FormShow then restores the saved state filter, and FormClose saves it
 * again. A record travels as a FrontEntry, from the table through LoadEntry and ShowEntry into the
 * boxes, and back through Input and WriteEntry. A timer shows the clock and watches the record
 * count; it has to stand still during editing and during jobs that work on m_table, because a tick
 * can move the table to its last record. Filter changes go through applyFilter, after which the
 * caller refreshes the grid and the boxes.
 */
#include "company/counselling/TFormZNFront.h"

#include "company/counselling/FrontDialogs.h"
#include "company/counselling/FrontPrints.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/requests/xSMSRequest.h"
#include "core/codes/xTable.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using qb::Clock;
using qb::company::FrontEntry;
using qb::company::FrontState;
using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace {

// With blue in the high byte, 0xFF0000 is blue and 0x0000FF below is red, the reverse of the usual
// RGB reading. Pass both through toQColor before giving them to Qt.
constexpr quint32 kFrontMemoBlue = 0xFF0000; // $BBGGRR
constexpr quint32 kFrontClockRed = 0x0000FF;

// Gives the grid its columns in display order, with field name, caption, width and an optional
// alignment letter. The order is not the numeric order of the fields: ZNFRONT10 follows ZNFRONT04,
// and ZNFRONT09 stands before ZNFRONT08.
QList<TxColumn> frontColumns() {
    return {
        {QStringLiteral("ZNFRONT01"), QStringLiteral("상담일자"), 76, 'C'},
        {QStringLiteral("ZNFRONT02"), QStringLiteral("시간"), 40, 'C'},
        {QStringLiteral("ZNFRONT03"), QStringLiteral("상 담 자"), 70},
        {QStringLiteral("ZNFRONT04"), QStringLiteral("고객정보"), 130},
        {QStringLiteral("ZNFRONT10"), QStringLiteral("고객번호"), 70, 'R'},
        {QStringLiteral("ZNFRONT05"), QStringLiteral("전화번호"), 100},
        {QStringLiteral("ZNFRONT12"), QStringLiteral("휴대폰번호"), 100},
        {QStringLiteral("ZNFRONT06"), QStringLiteral("상담제목"), 180},
        {QStringLiteral("ZNFRONT77"), QStringLiteral("구분"), 36, 'C'},
        {QStringLiteral("ZNFRONT07"), QStringLiteral("처리일자"), 76, 'C'},
        {QStringLiteral("ZNFRONT09"), QStringLiteral("처 리 자"), 70},
        {QStringLiteral("ZNFRONT08"), QStringLiteral("시간"), 40, 'C'},
        {QStringLiteral("ZNFRONT11"), QStringLiteral("기타사항1"), 160},
        {QStringLiteral("ZNFRONT13"), QStringLiteral("기타사항2"), 160},
        {QStringLiteral("ZNFRONT14"), QStringLiteral("기타사항3"), 160},
        {QStringLiteral("ZNFRONT15"), QStringLiteral("기타사항4"), 160},
        {QStringLiteral("ZNFRONT16"), QStringLiteral("기타사항5"), 160},
    };
}

// The day of the week as one character, Sunday first.
QString frontWeekday(const QDate& day) {
    // Qt counts Monday as 1 and Sunday as 7, so the remainder by 7 turns Sunday into 0, the first
    // character. Wednesday is 3 and picks the fourth character, 수.
    return QStringLiteral("일월화수목금토").mid(day.dayOfWeek() % 7, 1);
}


// Window position, grid layout and sort order share one section name, the same one FormShow and
// FormClose use for the state word.
qb::kit::ListSettings frontSettings() {
    qb::kit::ListSettings s;
    s.positionKey = qb::company::FrontSection;
    s.defaultTop = 90;
    s.defaultLeft = 180;
    s.gridName = qb::company::FrontSection;
    s.sortSection = qb::company::FrontSection;
    return s;
}

} // namespace

// The build order matters: the grid must exist before buildPopup adds items to DBGrid1, and layOut
// comes last because it places widgets that the other build steps create.
TFormZNFront::TFormZNFront(QWidget* parent) : TxCompanyList(frontSettings(), parent) {
    setObjectName(QStringLiteral("FormZNFront"));
    setWindowTitle(QStringLiteral(" 상담관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    addListGrid(this, frontColumns(), true);

    TimerFront = new QTimer(this);
    TimerFront->setObjectName(QStringLiteral("TimerFront"));
    // Three seconds between ticks, so the clock text moves on in steps of about three seconds. The
    // timer is not started here; runTimer decides that once the window is visible and the table is
    // open.
    TimerFront->setInterval(3000);
    connect(TimerFront, &QTimer::timeout, this, qb::kit::guard([this] { TimerTick(); }));

    buildEntry();
    buildButtons();
    buildPopup();
    layOut(createNavigator());
}

TFormZNFront::~TFormZNFront() = default;

// ---------------------------------------------------------------- layout

void TFormZNFront::buildEntry() {
    // Creates the boxes and ties them to fields through their object names. Dropping the five
    // letters of "xEdit" and raising the case turns xEditZNFront01 into ZNFRONT01, so renaming a
    // box changes the field it reads and writes.
    GroupBoxItem = new QGroupBox(this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    auto* g = GroupBoxItem;
    const QString date = QStringLiteral("9999.99.99");
    const QString time = QStringLiteral("99:99");
    xEditZNFront01 = entryBox(g, QStringLiteral("xEditZNFront01"), 0, date);
    xEditZNFront02 = entryBox(g, QStringLiteral("xEditZNFront02"), 0, time);
    xEditZNFront04 = entryBox(g, QStringLiteral("xEditZNFront04"), 30);
    xEditZNFront05 = entryBox(g, QStringLiteral("xEditZNFront05"), 0, QStringLiteral("####-#########"));
    xEditZNFront03 = entryBox(g, QStringLiteral("xEditZNFront03"), 10);
    xEditZNFront06 = entryBox(g, QStringLiteral("xEditZNFront06"), 40);
    xEditZNFront07 = entryBox(g, QStringLiteral("xEditZNFront07"), 0, date);
    xEditZNFront08 = entryBox(g, QStringLiteral("xEditZNFront08"), 0, time);
    xEditZNFront09 = entryBox(g, QStringLiteral("xEditZNFront09"), 10);
    xEditZNFront10 = readOnlyBox(g, QStringLiteral("xEditZNFront10"));
    xEditZNFront10->setToolTip(
        QStringLiteral("고객번호: 고객정보를 직접 입력하지않고 검색하게되면 고객번호가 저장됩니다."));
    xEditZNFront12 = entryBox(g, QStringLiteral("xEditZNFront12"), 0, QStringLiteral("###-##########"));
    // The order of this list pairs the note boxes with StaticTextNotes by index: xEditZNFront11
    // goes with caption 1, and xEditZNFront13 with caption 2. Both lists must stay at five entries
    // in matching order.
    for (const char* name : {"xEditZNFront11", "xEditZNFront13", "xEditZNFront14", "xEditZNFront15", "xEditZNFront16"})
        xEditNotes << entryBox(g, QLatin1String(name), 40);
    for (TxEdit* e : {xEditZNFront04, xEditZNFront03, xEditZNFront06, xEditZNFront09})
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    for (TxEdit* e : std::as_const(xEditNotes))
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    CheckBox_ZNFront77 = new QCheckBox(QStringLiteral("상담완료된 자료입니다"), g);
    CheckBox_ZNFront77->setObjectName(QStringLiteral("CheckBox_ZNFront77"));

    StaticText01 = clickableCaption(g, QStringLiteral("StaticText01"), QStringLiteral("*상담일시"));
    StaticText04 = clickableCaption(g, QStringLiteral("StaticText04"), QStringLiteral("*고객정보"));
    StaticText06 = clickableCaption(g, QStringLiteral("StaticText06"), QStringLiteral("*상담제목"));
    StaticText07 = clickableCaption(g, QStringLiteral("StaticText07"), QStringLiteral("*처리일시"));
    StaticText09 = clickableCaption(g, QStringLiteral("StaticText09"), QStringLiteral("*처 리 자"));
    for (int n = 1; n <= 5; ++n)
        StaticTextNotes << clickableCaption(g, QStringLiteral("StaticTextNote%1").arg(n),
                                            QStringLiteral("*기타사항%1").arg(n));

    addMemo(this);

    // The boxes follow the state; what they show and write is this window's own.
    for (TxEdit* e : {xEditZNFront01, xEditZNFront02, xEditZNFront04, xEditZNFront05, xEditZNFront03,
                      xEditZNFront06, xEditZNFront07, xEditZNFront08, xEditZNFront09, xEditZNFront12})
        bindField(e, e->objectName().mid(5).toUpper());
    // ZNFRONT10 is missing from these bindings because its box is read-only and is filled by
    // PickGuest. Input and ShowEntry still handle it by name.
    for (TxEdit* e : std::as_const(xEditNotes))
        bindField(e, e->objectName().mid(5).toUpper());
    bindCheck(CheckBox_ZNFront77, QStringLiteral("ZNFRONT77"), QStringLiteral("완료"));
    setEntryBox(GroupBoxItem);

    // Captions and Enter on an empty box open their pickers.
    auto dateEmpty = [](TxEdit* box) { return [box] { return maskEmpty(box->Text()); }; };
    // Plain boxes are empty when their text is blank. The date boxes need maskEmpty instead,
    // because the mask's dots stay in the text even when no digit has been typed.
    auto blank = [](TxEdit* box) { return [box] { return xIsBlank(box->Text()); }; };
    onClick(StaticText01, [this] { PickDate(xEditZNFront01); });
    onClick(StaticText07, [this] { PickDate(xEditZNFront07); });
    onEnterWhen(xEditZNFront01, dateEmpty(xEditZNFront01), [this] { PickDate(xEditZNFront01); });
    onEnterWhen(xEditZNFront07, dateEmpty(xEditZNFront07), [this] { PickDate(xEditZNFront07); });
    onClick(StaticText04, [this] { PickGuest(); });
    onEnterWhen(xEditZNFront04, blank(xEditZNFront04), [this] { PickGuest(); });
    onClick(StaticText06, [this] { PickCode(xEditZNFront06, QStringLiteral("ZNFRONT06")); });
    onEnterWhen(xEditZNFront06, blank(xEditZNFront06),
                [this] { PickCode(xEditZNFront06, QStringLiteral("ZNFRONT06")); });
    onClick(StaticText09, [this] { PickHandler(); });
    onEnterWhen(xEditZNFront09, blank(xEditZNFront09), [this] { PickHandler(); });
    for (int i = 0; i < xEditNotes.size(); ++i) {
        TxEdit* box = xEditNotes[i];
        const QString code = box->objectName().mid(5).toUpper();
        // The box and its code are captured by value, since both loop variables are gone by the
        // time the caption is clicked.
        onClick(StaticTextNotes[i], [this, box, code] { PickCode(box, code); });
        onEnterWhen(box, blank(box), [this, box, code] { PickCode(box, code); });
    }
    xEditZNFront05->OnExit = [this] { layOutPhone(xEditZNFront05); };
    xEditZNFront12->OnExit = [this] { layOutPhone(xEditZNFront12); };
    // Naming a handler by hand stamps the handling date and time, but just while editing and just
    // when the date is still blank. A date already entered therefore survives a later correction
    // of the name.
    xEditZNFront09->OnExit = [this] {
        if (!editing() || xIsBlank(xEditZNFront09->Text()) ||
            !qb::company::FrontDayBlank(xEditZNFront07->Text()))
            return;
        const QDateTime now = Clock::now();
        xEditZNFront07->SetText(xDateStr(now.date()));
        xEditZNFront08->SetText(now.toString(QStringLiteral("HH:mm")));
    };
}

// Creates the buttons and their keys. The standard roles are handed to the base class through
// roleButton, while the scope, settings, state and clock buttons are wired here to this window's
// own methods.
void TFormZNFront::buildButtons() {
    ButtonNew = roleButton(ListButton::New, "ButtonNew", QStringLiteral("신규[F2]"));
    ButtonChange = roleButton(ListButton::Change, "ButtonChange", QStringLiteral("수정[F3]"));
    ButtonDelete = roleButton(ListButton::Delete, "ButtonDelete", QStringLiteral("삭제[F4]"));
    ButtonSearch = roleButton(ListButton::Search, "ButtonSearch", QStringLiteral("검색[F5]"));
    ButtonSort = roleButton(ListButton::Sort, "ButtonSort", QStringLiteral("정렬[F6]"));
    ButtonReport = roleButton(ListButton::Print, "ButtonReport", QStringLiteral("보고서[F9]"));
    ButtonSave = roleButton(ListButton::Save, "ButtonSave", QStringLiteral("저장[F12]"));
    setSortDialog<TFormZNFrontSort>();

    ButtonScope = newButton("ButtonScope", QStringLiteral("다중선택[F11]"));
    onClick(ButtonScope, [this] { Scope(); });
    followBrowse(ButtonScope);
    bindKey(Qt::Key_F11, ButtonScope);
    ButtonSet = newButton("ButtonSet", QStringLiteral("환경설정"));
    onClick(ButtonSet, [this] { Settings(); });
    followBrowse(ButtonSet);
    addCancelClose(QStringLiteral("취소/닫기[Esc]"));

    StateGroup = new QButtonGroup(this);
    // Exclusive checking keeps one of the five list buttons down at a time. FormClose and
    // SearchRecord read the pressed button to learn which list is showing, so code that changes
    // the list must also set the matching button.
    StateGroup->setExclusive(true);
    auto stateButton = [this](const char* name, const QString& caption, std::function<void()> act) {
        QPushButton* b = newButton(name, caption);
        b->setCheckable(true);
        StateGroup->addButton(b);
        onClick(b, std::move(act));
        // A click while editing would move the list under the record being edited.
        followBrowse(b);
        return b;
    };
    ButtonAll = stateButton("ButtonAll", QStringLiteral("전체자료"), [this] { ShowState(FrontState::All); });
    ButtonOpen =
        stateButton("ButtonOpen", QStringLiteral("상담진행 자료만"), [this] { ShowState(FrontState::Open); });
    ButtonFinished = stateButton("ButtonFinished", QStringLiteral("상담완료 자료만"),
                                 [this] { ShowState(FrontState::Finished); });
    ButtonSameGuest = stateButton("ButtonSameGuest", QStringLiteral("동일한 고객번호"), [this] { SameGuest(); });
    ButtonSamePhone = stateButton("ButtonSamePhone", QStringLiteral("동일한 전화번호"), [this] { SamePhone(); });
    ButtonAll->setChecked(true);

    ButtonClock = newButton("ButtonClock", QStringLiteral("행복한날"),
                            QStringLiteral("시간이 멈추면 실시간 화면갱신이 멈춥니다."));
    onClick(ButtonClock, [this] { ToggleClock(); });
}

// Fills the grid's right-click menu. Deleting, printing, exporting and importing are tied to the
// browse state and to a user right, whereas the two SMS items are switched in StateEntered
// according to xSMSReady.
void TFormZNFront::buildPopup() {
    ActionGuest = DBGrid1->addPopupItem(
        QStringLiteral("&1. 고객정보로 이동 - 고객번호가 있는 고객에 한하여 상세정보로 이동합니다"),
        [this] { OpenGuest(); });
    bindKey(Qt::Key_F7, ActionGuest);
    ActionSmsOne = DBGrid1->addPopupItem(
        QStringLiteral("&3. 개별문자 - 문자메세지(SMS)를 현재 위치의 한명에게만 전송합니다."), [this] { SmsOne(); });
    ActionSmsAll = DBGrid1->addPopupItem(
        QStringLiteral("&4. 단체문자 - 문자메세지(SMS)를 화면상의 전체를 대상으로 전송합니다."), [this] { SmsAll(); });
    ActionDelete = DBGrid1->addPopupItem(QStringLiteral("&5. 일괄삭제 - 상담일자를 지정하여 일괄삭제를 합니다"),
                                         [this] { BulkDelete(); });
    followBrowse(ActionDelete, Right::Del);
    ActionSlip = DBGrid1->addPopupItem(
        QStringLiteral("&6. SRP350 - 현재위치의 상담내역을 영수증프린터(SRP-350)로 출력합니다"), [this] { PrintSlip(); });
    followBrowse(ActionSlip, Right::Prt);
    ActionExport = DBGrid1->addPopupItem(QStringLiteral("&7. 엑셀저장하기 - 외부 엑셀파일로 저장합니다"),
                                         [this] { ExportExcel(); });
    followBrowse(ActionExport, Right::Prt);
    ActionImport = DBGrid1->addPopupItem(QStringLiteral("&8. 엑셀가져오기 - 외부 엑셀파일을 불러옵니다"),
                                         [this] { ImportExcel(); });
    followBrowse(ActionImport, Right::Rep);
    DBGrid1->addFontItem(QStringLiteral("&a. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    DBGrid1->addResetItem(QStringLiteral("&b. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));
}

// Places widgets that already exist: list buttons, clock and counter on top, the entry grid and
// memo below, and the command buttons through layOutList. It creates just a few plain labels
// itself.
void TFormZNFront::layOut(QWidget* navigator) {
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {ButtonAll, ButtonOpen, ButtonFinished, ButtonSameGuest, ButtonSamePhone})
        top->addWidget(b);
    top->addSpacing(8);
    top->addWidget(ButtonClock, 1);
    top->addWidget(LabelCount);
    top->addWidget(navigator);
    ButtonClock->setMinimumWidth(250);

    auto* entry = new QGridLayout(GroupBoxItem);
    entry->setVerticalSpacing(2);
    int row = 0;
    // Adds one row, with the caption in column 0 and one or two boxes in column 1, then moves row
    // on. Two boxes share a nested layout whose stretch keeps them together at the left.
    auto line = [&](QWidget* caption, QWidget* a, QWidget* b = nullptr) {
        entry->addWidget(caption, row, 0);
        if (b) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(a);
            pair->addWidget(b);
            pair->addStretch(1);
            entry->addLayout(pair, row, 1);
        } else {
            entry->addWidget(a, row, 1);
        }
        ++row;
    };
    line(StaticText01, xEditZNFront01, xEditZNFront02);
    line(StaticText04, xEditZNFront04, xEditZNFront10);
    line(new QLabel(QStringLiteral(" 전화번호"), GroupBoxItem), xEditZNFront05);
    line(new QLabel(QStringLiteral(" 휴 대 폰"), GroupBoxItem), xEditZNFront12);
    line(new QLabel(QStringLiteral("상 담 자"), GroupBoxItem), xEditZNFront03);
    line(StaticText06, xEditZNFront06);
    line(StaticText07, xEditZNFront07, xEditZNFront08);
    line(StaticText09, xEditZNFront09);
    for (int i = 0; i < xEditNotes.size(); ++i)
        line(StaticTextNotes[i], xEditNotes[i]);
    // Here row is already past the last note: eight fixed lines take rows 0 to 7, the five notes
    // take 8 to 12, and the check box lands in row 13.
    entry->addWidget(CheckBox_ZNFront77, row, 1);
    for (TxEdit* e : {xEditZNFront01, xEditZNFront07})
        e->setFixedWidth(86);
    for (TxEdit* e : {xEditZNFront02, xEditZNFront08})
        e->setFixedWidth(50);
    xEditZNFront10->setFixedWidth(80);
    for (TxEdit* e : {xEditZNFront05, xEditZNFront12, xEditZNFront03, xEditZNFront09})
        e->setFixedWidth(120);
    for (TxEdit* e : {xEditZNFront04, xEditZNFront06})
        e->setMinimumWidth(250);

    auto* memoBox = new QVBoxLayout;
    memoBox->addWidget(new QLabel(QStringLiteral(" 참고사항"), this));
    memoBox->addWidget(Memo88, 1);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(ButtonSave);
    memoBox->addLayout(editButtons);

    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBoxItem);
    lower->addLayout(memoBox, 1);

    layOutList(this, top, lower,
               {ButtonNew, ButtonChange, ButtonDelete, ButtonSearch, ButtonSort, ButtonReport, ButtonScope, ButtonSet},
               {ButtonCancel});
    resize(1022, 690);
}

// ---------------------------------------------------------------- show and close

void TFormZNFront::OpenTables() {
    // Opens the table and sets the counters to match a list that has not been filtered yet. Tags
    // are switched on before takeTable hands the table over to the list.
    m_dataFolder = xServerName();
    OpenZNFRONT(m_dataFolder, m_table, false, false);
    // The open or finished records are found through the state's tag.
    m_table.setQueriesThroughTags(true);
    takeTable();
    // Zero means that no filter count applies, and CounterText then shows the position of the
    // current record instead.
    m_filterCount = 0;
    // The starting point for TimerTick. Without it the first tick would take the existing records
    // for new ones and jump to the end of the list.
    m_knownRecCount = m_table.recCount();
}

// The base class shows the window first; the saved state is then applied if the table is open.
// With nothing saved, the word is ALL.
void TFormZNFront::FormShow() {
    TxListForm::FormShow();
    if (m_table.active()) {
        const FrontState state =
            qb::company::FrontStateOfWord(xReadString(qb::company::FrontSection, QStringLiteral("FRONT77"),
                                                      QStringLiteral("ALL")));
        // Guarded, so that an error while filtering still lets the captions, clock text, settings
        // and timer below be set up.
        qb::kit::guarded([&] { ShowState(state); });
    }
    m_lastCounsellor = qb::company::FrontLastCounsellor();
    // Without a picker handler the customer caption loses its star and hand cursor, because
    // PickGuest would return at once.
    const bool picker = bool(OnPickGuest);
    StaticText04->setText(picker ? QStringLiteral("*고객정보") : QStringLiteral(" 고객정보"));
    StaticText04->setCursor(picker ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QDate today = Clock::today();
    m_clockPrefix = QStringLiteral("【 ") + xDateStr(today) + QLatin1Char('/') + frontWeekday(today) +
                    QStringLiteral(" 】 ");
    ReadSettings();
    // Comes last, because a tick uses the clock prefix built above, and runTimer needs the visible
    // window and the open table.
    runTimer();
}

// The timer stops first so that no tick falls into the closing work. The state word is worked out
// before the base class closes the list, and the width is saved even when the table was not open.
void TFormZNFront::FormClose() {
    TimerFront->stop();
    if (m_table.active()) {
        // Open is the starting value, so any pressed button other than All or Finished is saved as
        // Open. The customer-number list is one such case. A list narrowed by Scope is saved as
        // All, since Scope leaves that button down.
        QString word = qb::company::FrontStateWord(FrontState::Open);
        if (ButtonAll->isChecked()) word = qb::company::FrontStateWord(FrontState::All);
        if (ButtonFinished->isChecked()) word = qb::company::FrontStateWord(FrontState::Finished);
        TxListForm::FormClose();
        qb::company::SaveFrontLastCounsellor(m_lastCounsellor);
        xWriteString(qb::company::FrontSection, QStringLiteral("FRONT77"), word);
    }
    qb::company::SaveFrontWidth(width());
}

// Runs at show and again after the settings dialog is accepted. The width comes from the settings,
// while the current height is kept.
void TFormZNFront::ReadSettings() {
    m_reportForm = qb::company::FrontReportForm();
    resize(qb::company::FrontWidth(), height());
}

// The caller's details are kept, not used up: ClearEntry passes them on each time it fills the
// boxes, until this is called again.
void TFormZNFront::SetCallerInfo(const QString& GuestNo, const QString& Name, const QString& Phone) {
    m_caller = {GuestNo, Name, Phone};
}

// ---------------------------------------------------------------- entry

FrontEntry TFormZNFront::Input() const {
    // Collects the boxes into an entry keyed by field name, as ShowEntry expects it. A box left
    // out of these lists would not reach WriteEntry.
    FrontEntry e;
    for (TxEdit* box : {xEditZNFront01, xEditZNFront02, xEditZNFront03, xEditZNFront04, xEditZNFront05,
                        xEditZNFront06, xEditZNFront07, xEditZNFront08, xEditZNFront09, xEditZNFront10,
                        xEditZNFront12})
        e.fields.insert(box->objectName().mid(5).toUpper(), box->Text());
    for (TxEdit* box : xEditNotes)
        e.fields.insert(box->objectName().mid(5).toUpper(), box->Text());
    e.finished = CheckBox_ZNFront77->isChecked();
    // The memo widget separates lines with a bare line feed, while the entry holds carriage return
    // and line feed. ShowEntry does the reverse, so both conversions must change together.
    e.memo = Memo88->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return e;
}

// Fills the boxes from an entry. A field the entry does not hold comes back as an empty string and
// blanks its box, which is how LoadEntry clears the form with an empty FrontEntry.
void TFormZNFront::ShowEntry(const FrontEntry& e) {
    for (TxEdit* box : {xEditZNFront01, xEditZNFront02, xEditZNFront03, xEditZNFront04, xEditZNFront05,
                        xEditZNFront06, xEditZNFront07, xEditZNFront08, xEditZNFront09, xEditZNFront10,
                        xEditZNFront12})
        box->SetText(e.fields.value(box->objectName().mid(5).toUpper()));
    for (TxEdit* box : std::as_const(xEditNotes))
        box->SetText(e.fields.value(box->objectName().mid(5).toUpper()));
    // The number boxes' masks take a number laid out with its dashes.
    xEditZNFront05->SetText(xPhoneFormat(e.value("ZNFRONT05")));
    xEditZNFront12->SetText(xPhoneFormat(e.value("ZNFRONT12")));
    CheckBox_ZNFront77->setChecked(e.finished);
    // A copy is needed because replace changes the string in place and the entry is const.
    QString memo = e.memo;
    Memo88->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Fills the boxes for a new record from the current time, the counsellor of the last save and the
// caller details.
void TFormZNFront::ClearEntry() {
    ShowEntry(qb::company::NewFrontEntry(Clock::now(), m_lastCounsellor, m_caller));
}

// A closed table or one past its last record has nothing to read, so the boxes are blanked and do
// not keep the previous record's text.
void TFormZNFront::LoadEntry() {
    if (!m_table.active() || m_table.eof()) {
        ShowEntry(FrontEntry{});
        return;
    }
    ShowEntry(qb::company::ReadFrontEntry(m_table));
}

void TFormZNFront::WriteEntry() {
    qb::company::WriteFrontEntry(m_table, Input());
}

// A date typed only in part is no date to store.
bool TFormZNFront::BeforeSave() {
    // The handling date is not checked when the counselling date already fails.
    return checkWholeDate(xEditZNFront01) && checkWholeDate(xEditZNFront07);
}

void TFormZNFront::AfterSave() {
    // Remembered for the next new record at once, and written to the settings when the window
    // closes.
    m_lastCounsellor = xEditZNFront03->Text();
    // This window's own record moves nothing at the next tick.
    m_knownRecCount = m_table.recCount();
}

// Builds the counter text. With 12 filtered records out of 340 it reads "12 / 340"; with no filter
// count and the fifth record current it reads "5 / 340". At the end of the table the first number
// is 0.
QString TFormZNFront::CounterText() const {
    if (!m_table.active()) return QString();
    const qint64 shown =
        m_filterCount != 0 ? m_filterCount : (m_table.eof() ? 0 : const_cast<qb::tables::DataSet&>(m_table).position());
    return QString::number(shown) + QStringLiteral(" / ") + QString::number(m_knownRecCount);
}

// Brings the memo, the SMS items and the timer into line with the new state. While editing, the
// memo is white on blue; otherwise it is blue on the form's colour and read-only.
void TFormZNFront::StateEntered() {
    const bool edit = editing();
    Memo88->setReadOnly(!edit);
    QPalette p = Memo88->palette();
    p.setColor(QPalette::Base, edit ? qb::kit::toQColor(kFrontMemoBlue) : qb::kit::toQColor(formColor()));
    p.setColor(QPalette::Text, edit ? QColor(Qt::white) : qb::kit::toQColor(kFrontMemoBlue));
    Memo88->setPalette(p);
    ActionSmsOne->setEnabled(xSMSReady());
    ActionSmsAll->setEnabled(xSMSReady());
    // Entering edit stops the timer here, and leaving it starts the timer again if the other
    // conditions hold.
    runTimer();
}

// ---------------------------------------------------------------- refresh and clock

void TFormZNFront::runTimer() {
    // The one place that starts the timer, so code that changes one of these conditions should
    // call this method afterwards. Starting a timer that is already running begins its
    // three-second wait anew.
    if (!editing() && !m_clockStopped && m_refreshPaused == 0 && isVisible() && m_table.active())
        TimerFront->start();
    else
        TimerFront->stop();
}

// Runs a job with the timer stopped. The pause is a counter, not a flag, so a nested call ending
// takes it from 2 to 1 and the outer job stays protected.
void TFormZNFront::withoutRefresh(const std::function<void()>& work) {
    ++m_refreshPaused;
    runTimer();
    // The guard undoes the pause even when the work throws; otherwise the counter would stay above
    // zero and the refresh would not come back.
    const auto resume = qScopeGuard([this] {
        --m_refreshPaused;
        runTimer();
    });
    work();
}

// Updates the clock, then compares the record count with the known one. If 340 were known and 341
// are found, the table moves to its last record and the grid and boxes are redrawn. An equal count
// leaves the user's place in the list alone.
void TFormZNFront::TimerTick() {
    if (m_clockStopped || editing() || m_refreshPaused > 0) return;
    ButtonClock->setText(m_clockPrefix + Clock::now().toString(QStringLiteral("HH:mm:ss")));
    if (!m_table.active()) return;
    // The count on file: another PC's records change it, a delete does not.
    const qint64 count = m_table.recCount();
    if (count == m_knownRecCount) return;
    m_knownRecCount = count;
    m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

// Stopping the clock also stops the watch for new records, since both hang on the same timer. Red
// text marks the stopped state.
void TFormZNFront::ToggleClock() {
    m_clockStopped = !m_clockStopped;
    ButtonClock->setStyleSheet(
        m_clockStopped ? QStringLiteral("color: %1;").arg(qb::kit::toQColor(kFrontClockRed).name()) : QString());
    runTimer();
}

// ---------------------------------------------------------------- filters

void TFormZNFront::applyFilter(const QString& filter) {
    // The wait cursor and the frozen controls last until this method returns, so the grid does not
    // follow the table through the query and the jump to the last record. Counters, grid and boxes
    // are left to the caller.
    const qb::kit::WaitCursor wait;
    qb::kit::ControlsDisabled frozen(m_table);
    m_table.setQuery(filter);
    m_table.goBottom();
}

// Switches the list to one state and sets the matching button, so it can be called from code as
// well as from a click. It also stores the filter text, which SearchRecord later hands to its
// dialog.
void TFormZNFront::ShowState(FrontState state) {
    if (!m_table.active()) return;
    QPushButton* down = state == FrontState::All ? ButtonAll : state == FrontState::Open ? ButtonOpen : ButtonFinished;
    down->setChecked(true);
    m_filterText = qb::company::FrontStateFilter(state);
    applyFilter(m_filterText);
    // All keeps the count at 0, which makes CounterText show the record position. The other states
    // show how many records matched.
    m_filterCount = state == FrontState::All ? 0 : m_table.count();
    RefreshList();
    ShowCurrent();
}

// Explains why there is no list of related records, then returns to the full list. The record is
// looked up last, because ShowState leaves the table at its bottom; a rec of 0 means there was
// none to return to.
void TFormZNFront::sameFailed(const QString& message, qint64 rec) {
    xMessage(message);
    ShowState(FrontState::All);
    if (rec > 0) GoToRecord(rec);
}

void TFormZNFront::SameGuest() {
    if (!m_table.active()) return;
    // Remembered before filtering, because applyFilter moves the table and sameFailed needs the
    // way back.
    const qint64 rec = m_table.eof() ? 0 : m_table.recNo();
    const qb::company::FrontSameQuery q = qb::company::SameGuestQuery(xEditZNFront10->Text());
    if (!q.refusal.isEmpty()) return sameFailed(q.refusal, rec);
    applyFilter(q.query);
    // The current record normally matches its own number, so a count of 1 means there is no other
    // record to show.
    if (m_table.count() < 2) return sameFailed(qb::company::SameGuestTooFewText(), rec);
    ButtonSameGuest->setChecked(true);
    RefreshList();
    ShowCurrent();
}

void TFormZNFront::SamePhone() {
    if (!m_table.active()) return;
    const qint64 rec = m_table.eof() ? 0 : m_table.recNo();
    // An empty number box holds only its mask's dash and blanks.
    auto number = [](TxEdit* box) { return maskEmpty(box->Text()) ? QString() : xTrim(box->Text()); };
    // Both the telephone and the mobile number go into the query, taken from the boxes and
    // trimmed.
    const qb::company::FrontSameQuery q = qb::company::SamePhoneQuery(number(xEditZNFront05), number(xEditZNFront12));
    if (!q.refusal.isEmpty()) return sameFailed(q.refusal, rec);
    applyFilter(q.query);
    if (m_table.count() < 2) return sameFailed(qb::company::SamePhoneTooFewText(), rec);
    // Shown as the customer-number list, so that F5 starts by clearing it.
    ButtonSameGuest->setChecked(true);
    RefreshList();
    ShowCurrent();
}

// ---------------------------------------------------------------- pickers

void TFormZNFront::PickGuest() {
    // Needs a handler and the edit state, because the caption can also be clicked while browsing.
    // If the picker is cancelled, the boxes stay as they were.
    if (!OnPickGuest || !editing()) return;
    TPickGuestResult out;
    if (!OnPickGuest(TPickGuestContext{}, out)) return;
    QString name = xTrim(out.Name);
    // A second name is joined with a slash, so 김 and 이 become 김/이.
    if (!xIsBlank(out.Name2)) name += QLatin1Char('/') + out.Name2;
    xEditZNFront04->SetText(name);
    xEditZNFront10->SetText(out.GuestNo);
    xEditZNFront05->SetText(xTrim(out.Phone));
    xEditZNFront12->SetText(xTrim(out.Mobile));
    returnToBox(xEditZNFront04, true);
}

void TFormZNFront::PickDate(TxEdit* box) {
    // The captions stay clickable outside editing, so the state is checked here and again in
    // PickCode.
    if (editing()) xPickDateInto(this, box);
}

void TFormZNFront::PickCode(TxEdit* box, const QString& code) {
    if (editing()) xPickInto(this, box, code);
}

// Picking a handler from the table stamps the current date and time even over an existing date,
// unlike leaving the box after typing. Cancelling changes neither the name nor the stamp.
void TFormZNFront::PickHandler() {
    if (!editing()) return;
    TxTable pick;
    pick.Owner = this;
    if (!pick.Execute(QStringLiteral("ZNFRONT09"))) {
        returnToBox(xEditZNFront09, false);
        return;
    }
    xEditZNFront09->SetText(pick.Value);
    const QDateTime now = Clock::now();
    xEditZNFront07->SetText(xDateStr(now.date()));
    xEditZNFront08->SetText(now.toString(QStringLiteral("HH:mm")));
    returnToBox(xEditZNFront09, true);
}

// ---------------------------------------------------------------- buttons

qint64 TFormZNFront::SearchRecord() {
    // The customer-number and telephone lists do not store their query in m_filterText. The full
    // list is restored first so that the text and count given to the dialog describe the list
    // being searched.
    if (ButtonSameGuest->isChecked()) ShowState(FrontState::All);
    TFormZNFrontSeek dialog(this);
    dialog.FilterText = m_filterText;
    dialog.FilterCount = m_filterCount;
    if (dialog.exec() != TFormZNFrontSeek::ResultOK) return 0;
    return dialog.FoundRecNo;
}

void TFormZNFront::PrintRecords() {
    TZNPrt3F report;
    report.Table = &m_table;
    report.AskRange = true;
    report.Form = m_reportForm;
    report.OnGuestAddress = OnGuestAddress;
    // The report works on the window's own table, and a tick in the middle could move it to the
    // last record, so the refresh is paused until Execute returns.
    withoutRefresh([&] { report.Execute(QStringLiteral("상담관리대장")); });
}

void TFormZNFront::Scope() {
    if (!m_table.active()) return;
    TFormZNFrontScope dialog(this);
    if (dialog.exec() != TFormZNFrontScope::ResultOK) return;
    repaint();
    // The new condition starts from the full list, which also leaves ButtonAll down and resets the
    // stored filter and count.
    ShowState(FrontState::All);
    // A condition the engine cannot read is reported; the list stays whole.
    const bool applied = qb::kit::guarded([&] {
        // The filter is applied before its text is stored, so a condition that fails here does not
        // end up in m_filterText.
        applyFilter(dialog.Filter);
        m_filterText = dialog.Filter;
        m_filterCount = m_table.count();
    });
    // The failed attempt may have left the query half set, so the full list is put back before
    // returning.
    if (!applied) {
        ShowState(FrontState::All);
        return;
    }
    RefreshList();
    ShowCurrent();
    xMessage(QStringLiteral("전체 ") + QString::number(m_table.recCount()) + QStringLiteral("개중에") +
             QStringLiteral("\r\r") + QString::number(m_filterCount) +
             QStringLiteral("개의 자료가 선택되었습니다.") + QStringLiteral("\r"));
    DBGrid1->setFocus();
}

void TFormZNFront::Settings() {
    TFormZNFrontSet dialog(this);
    if (dialog.exec() == TFormZNFrontSet::ResultOK) ReadSettings();
}

// Opens the customer belonging to the stored record, not to what the boxes show. A record without
// a customer number, such as one whose customer was typed by hand, has nothing to open.
void TFormZNFront::OpenGuest() {
    if (!OnOpenRecord || !m_table.active() || m_table.eof()) return;
    const QString number = m_table.field(QStringLiteral("ZNFRONT10"));
    if (xIsBlank(number)) return;
    TOpenRecordArgs args;
    args.Number = number;
    OnOpenRecord(this, args);
}

void TFormZNFront::SmsOne() {
    if (!m_table.active() || m_table.eof()) return;
    // Name and number come from the table, and the number is the mobile one in ZNFRONT12, not the
    // telephone in ZNFRONT05.
    TxSMS request = xSMSPerson(xTrim(m_table.field(QStringLiteral("ZNFRONT04"))),
                               m_table.field(QStringLiteral("ZNFRONT12")));
    xSMSSend(request);
}

void TFormZNFront::SmsAll() {
    if (!m_table.active()) return;
    TxSMS request = xSMSCounselling(m_table);
    // Sending and showing the result share one pause, so no tick can move the table between the
    // two.
    withoutRefresh([&] {
        xSMSSend(request);
        xSMSShow(request);
    });
    ShowCurrent();
}

void TFormZNFront::BulkDelete() {
    if (!m_table.active()) return;
    TFormZNFrontComp dialog(this);
    dialog.Table = &m_table;
    withoutRefresh([&] { dialog.exec(); });
    // The grid and boxes are refreshed whatever the dialog returned, since it works directly on
    // the table.
    RefreshList();
    ShowCurrent();
}

void TFormZNFront::PrintSlip() {
    if (!m_table.active() || m_table.eof()) return;
    TZNPrt3L slip;
    slip.Table = &m_table;
    slip.AskRange = true;
    withoutRefresh([&] { slip.Execute(QStringLiteral("라벨출력")); });
    // Brings the boxes back in line with the record the table stands on after printing.
    ShowCurrent();
}

void TFormZNFront::ExportExcel() {
    if (!m_table.active()) return;
    DBGrid1->freeze();
    withoutRefresh([this] {
        // The error guard sits inside the pause, so a failed export still reaches unfreeze below.
        // Without it, an exception would leave the grid frozen.
        qb::kit::guarded([this] {
            xExcelFromTable(this, &m_table, qb::company::FrontExcelColumns(), QStringLiteral("ZNFront"));
        });
    });
    DBGrid1->unfreeze();
    ShowCurrent();
}

void TFormZNFront::ImportExcel() {
    if (!m_table.active()) return;
    TZNFrontImport import;
    import.Table = &m_table;
    withoutRefresh([&] { import.Execute(this); });
    // The import was given a pointer to the table, so its state is checked again before the grid
    // and boxes read from it.
    if (!m_table.active()) return;
    RefreshList();
    ShowCurrent();
}
