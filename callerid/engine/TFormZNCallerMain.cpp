/*
 * Shows received calls and text messages in a grid and two text boxes, logs them and alerts the
 * user. Events of the serial ports, the KT service and the LG U+ lines arrive through callbacks
 * set in the constructor; incomingCall and ReceiveKtText look up the owner, log the row, add it to
 * the grid and hand it to ShowCall. A timer runs refresh, which adds records logged elsewhere and
 * drops deleted ones. m_busy keeps the timer and the grid's handlers out while rows change.
 * SetCallLog and LoadCallerSettings belong before StartCallerId(true), which loads the grid.
 */
#include "callerid/engine/TFormZNCallerMain.h"

#include "callerid/windows/CallHistory.h"
#include "callerid/engine/CallerUsage.h"
#include "callerid/windows/CallerWorkWindows.h"
#include "callerid/engine/CidPorts.h"
#include "callerid/engine/TFormZNCallerSet.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/DeletedRecords.h"
#include "core/tables/EngineError.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "core/requests/xSMSRequest.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

namespace qb::callerid {

namespace {

// Yellow marks the date cell of a row with Buff "B", green the line cell of a text message (Stat
// "S"). Red and blue take turns as the text colour of the newest call.
const QColor kCallerYellow(255, 255, 0);
const QColor kCallerGreen(0, 255, 0);
const QColor kCallerRed(Qt::red);
const QColor kCallerBlue(Qt::blue);
const QString kCallerCrLf = QStringLiteral("\r\n");

void setBoxTextColor(QPlainTextEdit* box, const QColor& c) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, c);
    box->setPalette(p);
}

void setBoxBase(QPlainTextEdit* box, const QColor& c) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, c);
    box->setPalette(p);
}

} // namespace

// The busy flag and the hourglass for the length of a scope: a failed write
// no longer leaves the grid deaf to clicks.
class CallerBusyScope {
  public:
    // The flag is a plain bool and not a count, so two scopes must not be nested: the end of the
    // inner one would clear the flag while the outer one still changes rows.
    explicit CallerBusyScope(TFormZNCallerMain& w) : m_w(w) { m_w.m_busy = true; }
    ~CallerBusyScope() { m_w.m_busy = false; }
    CallerBusyScope(const CallerBusyScope&) = delete;
    CallerBusyScope& operator=(const CallerBusyScope&) = delete;

  private:
    TFormZNCallerMain& m_w;
    kit::WaitCursor m_wait;
};

TFormZNCallerMain::TFormZNCallerMain(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerMain"));
    setWindowTitle(QStringLiteral(" CID 수신내역"));
    // With CustomizeWindowHint Qt shows just the title bar parts named here, the title and the
    // close button.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNCaller7"), 170, 130);

    Row1.Panel = new QWidget(this);
    Row2.Panel = new QWidget(this);
    // Both rows hold the same buttons. The suffix keeps the object names apart, for example
    // ButtonNewA and ButtonNewA2, and the last argument is the number of lines the buttons are
    // laid out in.
    buildButtons(Row1, QString(), 1);
    buildButtons(Row2, QStringLiteral("2"), 2);

    MemoPanel = new QWidget(this);
    MemoLeft = new QStackedWidget(MemoPanel);
    MemoCID1 = new QPlainTextEdit(MemoLeft);
    MemoCID1->setObjectName(QStringLiteral("MemoCID1"));
    MemoCID2 = new QPlainTextEdit(MemoPanel);
    MemoCID2->setObjectName(QStringLiteral("MemoCID2"));
    for (QPlainTextEdit* box : {MemoCID1, MemoCID2}) {
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    MemoPageBox = new QWidget(MemoLeft);
    MemoPageBox->setObjectName(QStringLiteral("MemoPageBox"));
    LabelMemoName = new QLabel(MemoPageBox);
    LabelMemoName->setObjectName(QStringLiteral("LabelMemoName"));
    MemoPage = new QPlainTextEdit(MemoPageBox);
    MemoPage->setObjectName(QStringLiteral("MemoPage"));
    // The filter lets eventFilter see the first key typed into the memo, which is what starts
    // editing.
    MemoPage->installEventFilter(this);
    ButtonMemoSave = newButton("ButtonMemoSave", QStringLiteral("저장"));
    ButtonMemoCancel = newButton("ButtonMemoCancel", QStringLiteral("취소"));
    onClick(ButtonMemoSave, [this] { MemoSaveClick(); });
    onClick(ButtonMemoCancel, [this] { MemoCancelClick(); });
    auto* pageTop = new QHBoxLayout;
    pageTop->addWidget(LabelMemoName, 1);
    pageTop->addWidget(ButtonMemoSave);
    pageTop->addWidget(ButtonMemoCancel);
    auto* pageLayout = new QVBoxLayout(MemoPageBox);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(pageTop);
    pageLayout->addWidget(MemoPage, 1);
    MemoLeft->addWidget(MemoCID1);
    MemoLeft->addWidget(MemoPageBox);
    auto* memoLayout = new QHBoxLayout(MemoPanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(MemoLeft, 1);
    memoLayout->addWidget(MemoCID2, 1);

    Grid = new kit::TxStringGrid(this);
    Grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(19);
    Grid->verticalHeader()->hide();
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setFixedColumns(1);
    SetupCallGrid();
    // Model rows count from 0 without the heading, while the grid's own cell calls count the
    // heading as row 0. Hence the + 1 here and the - 1 in selectRow.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            kit::guard([this](const QModelIndex& current, const QModelIndex&) { rowChanged(current.row() + 1); }));
    connect(Grid, &QAbstractItemView::doubleClicked, this,
            kit::guard([this](const QModelIndex& index) { DoubleClick(index.row() + 1); }));

    // Adds a menu entry. With `pauses` the action runs through command(), which stops the refresh
    // timer for its length; without it the refresh goes on. The function is captured by value
    // because the entry outlives this constructor.
    const auto item = [this](const QString& caption, std::function<void()> fn, bool pauses = true) {
        return Grid->addPopupItem(caption, [this, fn, pauses] {
            if (pauses)
                command(fn);
            else
                kit::guarded(fn);
        });
    };
    MenuDial = item(QStringLiteral("&1. 전화걸기 - 현재위치의 고객에게 전화를 겁니다 ( LG U+ 고객만 )"),
                    [this] {
                        if (hasRow() && Services.Dial) Services.Dial(cell(ColTele));
                    },
                    false);
    MenuAbsence = item(QStringLiteral("&2. 알림중지"), [this] { AbsenceTestClick(); });
    // The report windows stay open as long as the user reads them: the grid
    // takes the calls that come meanwhile.
    MenuHistory = item(QStringLiteral("&3. 전체보기 - 최근수신내역 이외에 전체수신내역을 확인합니다"), [this] {
        if (Services.History) Services.History();
    }, false);
    MenuRecheck = item(QStringLiteral("&4. 고객정보 재확인 - 등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 "
                                      "한번 확인합니다"),
                       [this] { RecheckClick(); });
    MenuVolume = item(QStringLiteral("&5. 통화량집계 - 년간 수신내역을 집계내어 보여줍니다."), [this] {
        if (Services.CallVolume) Services.CallVolume();
    }, false);
    MenuDelete = item(QStringLiteral("&6. 자료삭제 - 현재 위치의 자료를 삭제합니다"), [this] { DeleteClick(); });
    // The deletion happens outside this window, so the grid is read again from the log afterwards.
    MenuBulkDelete = item(QStringLiteral("&7. 일괄삭제 - 기간을 지정하여 일괄삭제합니다"), [this] {
        if (!Services.BulkDelete) return;
        Services.BulkDelete();
        LoadCallLog();
    });
    MenuBigTest = item(QStringLiteral("&8. 크게보기 - 환경설정에서 최대한으로 크게보기를 테스트합니다"),
                       [this] { BigTestClick(); });
    MenuAutoCloseTest = item(QStringLiteral("&9. 자동닫기 - 다른 작업 중에 전화가 걸려오면 작업 중이던 창을 강제로 "
                                            "닫기 테스트합니다"),
                             [this] { AutoCloseTestClick(); });
    MenuExcel = item(QStringLiteral("&a. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                     [this] { ExcelClick(); });
    MenuDataCheck = item(QStringLiteral("&b. 자료점검 - 구버전의 자료호환성문제를 점검합니다"),
                         [this] { DataCheckClick(); });
    MenuMissed = item(QStringLiteral("&c. 부재중확인 - KT OPEN API의 부재중전화를 확인합니다 "),
                      [this] { MissedCheckClick(); }, false);
    MenuHelp = item(QStringLiteral("&d. 도 움 말 - 사용법을 간단하게 안내합니다"),
                    [] { xShowHelp(QStringLiteral("u_cow108"), QStringLiteral("u")); }, false);
    bindKey(Qt::Key_F7, MenuDial);
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F4), MenuDelete);
    bindKey(Qt::Key_F1, MenuHelp);

    TimerNetwork = new QTimer(this);
    TimerNetwork->setObjectName(QStringLiteral("TimerNetwork"));
    TimerNetwork->setInterval(TimerInterval);
    connect(TimerNetwork, &QTimer::timeout, this, kit::guard([this] { TimerNetworkTick(); }));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(Row1.Panel);
    l->addWidget(MemoPanel, 2);
    l->addWidget(Grid, 3);
    l->addWidget(Row2.Panel);

    Ports = new CidPorts(this);
    // A terminal gives a line number but no line name and no key. The empty key makes incomingCall
    // create one, so each call read from a port is logged as a new call.
    Ports->OnCall = [this](int group, const CidOutput& call) {
        IncomingCall(group, call.Line, QString(), call.DateTime, call.Number, call.Buff, QString());
    };
    // Port reports are written to the left box, so it is brought in front of the memo page that
    // may cover it.
    Ports->OnReport = [this](const QStringList& lines) {
        MemoLeft->setCurrentWidget(MemoCID1);
        for (const QString& line : lines)
            MemoCID1->appendPlainText(line);
    };
    // UpdateCommands enables the test buttons by whether this function is set, so it has to be
    // filled before the call at the end of the constructor.
    Services.TerminalTest = [this](QPlainTextEdit*) { Ports->Test(); };

    for (int k = 0; k < 9; ++k) {
        Lg[k] = NewLguOpenApi();
        Lg[k]->OnRing = [this, k](const QString& text) { kit::guarded([&] { LgRing(k + 1, text); }); };
    }
    Services.Dial = [this](const QString& number) { LgDial(number); };

    Kt = NewKtCallerService();
    Kt->OnCall = [this](const QString& caller, const QString& callee, const QString& result, const QString& cl,
                        const QString& mi) { kit::guarded([&] { KtCall(caller, callee, result, cl, mi); }); };
    // A message event carries no time of its own, so the PC's clock is used. The "q" before the
    // sequence number gives the same key that importKtEntries builds, so a message that arrives
    // live and is also listed as unread is logged once.
    Kt->OnText = [this](const QString& caller, const QString& callee, const QString& message, const QString& sl) {
        kit::guarded([&] {
            ReceiveKtText(callee, qb::Clock::now().toString(QStringLiteral("yyyy.MM.dd HH:mm")), caller, message,
                          QStringLiteral("q") + sl);
        });
    };

    // These two come last because they touch the buttons, menu entries, panels and service
    // functions made above.
    ApplySettings();
    UpdateCommands();
}

TFormZNCallerMain::~TFormZNCallerMain() = default;

void TFormZNCallerMain::buildButtons(ButtonRow& row, const QString& suffix, int rows) {
    const auto make = [this, &suffix](const char* name, const QString& caption) {
        const QByteArray objectName = QByteArray(name) + suffix.toLatin1();
        return newButton(objectName.constData(), caption);
    };
    row.NewA = make("ButtonNewA", QStringLiteral(" 신규A[F2]"));
    row.NewB = make("ButtonNewB", QStringLiteral(" 신규B[F3]"));
    row.Front = make("ButtonFront", QStringLiteral(" 상담[F4]"));
    row.Info = make("ButtonInfo", QStringLiteral(" 정보[F5]"));
    row.Copy = make("ButtonCopy", QStringLiteral(" 복사[F6]"));
    row.Sms = make("ButtonSms", QStringLiteral(" 문자[F10]"));
    row.Label = make("ButtonLabel", QStringLiteral(" 라벨[F11]"));
    row.Set = make("ButtonSet", QStringLiteral(" 설정"));
    row.Test = make("ButtonTest", QStringLiteral(" 점검"));
    row.Close = make("ButtonClose", QStringLiteral(" 닫기"));
    // The label print of the product has no hook in this system.
    row.Label->setEnabled(false);
    const auto bind = [this](QPushButton* b, std::function<void()> fn) {
        // Every button bound this way runs through command(), so the refresh cannot change the
        // grid or its selection while the action reads the current row.
        onClick(b, [this, fn] { command(fn); });
    };
    bind(row.NewA, [this] { NewGuestClick(); });
    bind(row.NewB, [this] { NewCorpClick(); });
    bind(row.Front, [this] { FrontClick(); });
    bind(row.Info, [this] { InfoClick(); });
    bind(row.Copy, [this] { CopyClick(); });
    bind(row.Sms, [this] { SmsClick(); });
    bind(row.Set, [this] { SettingsClick(); });
    bind(row.Test, [this] { TestClick(); });
    onClick(row.Close, [this] { close(); });
    // Both button rows bind the same keys; ApplySettings shows just one of the two rows at a time.
    bindKey(Qt::Key_F2, row.NewA);
    bindKey(Qt::Key_F3, row.NewB);
    bindKey(Qt::Key_F4, row.Front);
    bindKey(Qt::Key_F5, row.Info);
    bindKey(Qt::Key_F6, row.Copy);
    bindKey(Qt::Key_F10, row.Sms);
    bindKey(Qt::Key_F11, row.Label);

    auto* grid = new QGridLayout(row.Panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const QList<QPushButton*> buttons = row.all();
    const int perRow = (int(buttons.size()) + rows - 1) / rows;
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons[i], i / perRow, i % perRow);
}

// ---------------------------------------------------------------- settings and state

void TFormZNCallerMain::SetCallLog(tables::DataSet* table) {
    // Record numbers have a meaning within one table only, so what was remembered of the former
    // table is dropped. With m_lastSeen at 0 a refresh would take every record as new, so
    // LoadCallLog should follow before the timer ticks.
    m_log = table;
    m_ownRows.clear();
    m_lastSeen = 0;
}

void TFormZNCallerMain::ApplySettings() {
    const TCallerSettings& s = Settings;
    const bool on = s.OKCALL == QLatin1String("Y");
    MenuAbsence->setText(on ? QStringLiteral("&2. 알림중지 - 부재시 알림이 서비스가 실행 상태입니다")
                            : QStringLiteral("&2. 알림중지 - 부재시 알림이 서비스가 중지 상태입니다"));
    // The enabled state is more than looks: ShowCall reads it to decide whether a call is also
    // sent as a text message.
    MenuAbsence->setEnabled(on);
    MemoLeft->setCurrentWidget(s.MEMON ? MemoPageBox : static_cast<QWidget*>(MemoCID1));
    ButtonMemoSave->setEnabled(false);
    ButtonMemoCancel->setEnabled(false);
    // A Korean letter takes two bytes of the five.
    const auto caption = [](const QString& chk, const QString& field, const QString& def, const char* key) {
        return chk == QLatin1String("Y") ? QLatin1Char(' ') + cp949::left(field, 5) + QLatin1String(key) : def;
    };
    for (ButtonRow* row : {&Row1, &Row2}) {
        row->NewA->setText(caption(s.ChkNA, s.FLDNA, QStringLiteral(" 신규A[F2]"), "[F2]"));
        row->NewB->setText(caption(s.ChkNB, s.FLDNB, QStringLiteral(" 신규B[F3]"), "[F3]"));
    }
    // The narrow layout shows the two-line button row, the wide one the single-line row. NewestBox
    // and FormKeyDown follow the same choice.
    const bool narrow = s.SCRIS == QLatin1String("2");
    Row1.Panel->setVisible(!narrow);
    Row2.Panel->setVisible(narrow);
    Row1.Panel->setFixedHeight(34);
    Row2.Panel->setFixedHeight(60);
    MemoPanel->setVisible(!s.MEMOFF);
    // The size depends on the layout and on whether the memo panel is shown. A narrow window with
    // the panel is 477 by 550; with LINIS "06" its height becomes 550 - 76 = 474.
    int width = narrow ? 477 : 922;
    int height = narrow ? (s.MEMOFF ? 325 : 550) : (s.MEMOFF ? 295 : 520);
    if (s.LINIS == QLatin1String("06")) height -= 76;
    setFixedSize(width, height);
}

void TFormZNCallerMain::LoadCallerSettings() {
    // The folder is made first, so that it exists for the settings files kept in it.
    paths::makeDir(xProgramLogDir());
    Settings = ReadCallerSettings(xProgramLogFile(QStringLiteral("ZNCALLER.INI")),
                                  xProgramLogFile(QStringLiteral("ZNUSER.INI")));
    ApplySettings();
}

// Opens the call sources with the current settings. `Full` is for a first start and also builds
// and loads the grid; SettingsClick passes false, so the rows and the selection stay. KtLogin ends
// an earlier KT session itself, while the LG U+ lines are logged out here before they log in
// again.
void TFormZNCallerMain::StartCallerId(bool Full) {
    QCoreApplication::processEvents();
    MemoCID1->clear();
    Ports->Open(Settings);
    KtLogin();
    if (Settings.LGOn) {
        if (LgLoggedIn) LgLogout();
        LgLogin();
    }
    PostCallerUsage(xMakerReportHost(), Settings, xInstallSeri(), qb::Clock::today());
    if (!Full) return;
    SetupCallGrid();
    LoadCallLog();
    // LoadCallLog selects the last row with the busy flag up, so rowChanged shows nothing, and the
    // latest call has to be shown here. Mode "D" marks it as a stored call: it fills the box but
    // raises no alert. A last row without a record number is an empty grid line and is left out.
    if (const int last = Grid->rowCount() - 1; last >= 1 && !Grid->cell(last, ColRecNo).isEmpty()) {
        TShownCall call = storedCall(last);
        call.Mode = QStringLiteral("D");
        ShowCall(call);
    }
}

// Ends the sources that StartCallerId opened. The grid, the log and the timer are left as they
// are, so records logged by others are still picked up.
void TFormZNCallerMain::StopCallerId() {
    QCoreApplication::processEvents();
    Ports->Close();
    KtLogout();
    if (Settings.LGOn && LgLoggedIn) LgLogout();
}

// Enables each command by whether its hook or window is there. The hooks are set from outside
// after construction, so this must run again once they change; FormShow does so each time the
// window appears.
void TFormZNCallerMain::UpdateCommands() {
    for (ButtonRow* row : {&Row1, &Row2}) {
        row->NewB->setEnabled(bool(OnNewCorp));
        row->Test->setEnabled(bool(Services.TerminalTest));
    }
    MenuDial->setEnabled(bool(Services.Dial));
    MenuHistory->setEnabled(bool(Services.History));
    MenuVolume->setEnabled(bool(Services.CallVolume));
    MenuBulkDelete->setEnabled(bool(Services.BulkDelete));
    MenuBigTest->setEnabled(BigView != nullptr);
    MenuAutoCloseTest->setEnabled(AutoCloseView != nullptr);
}

void TFormZNCallerMain::FormShow() {
    // The form's own colour shows that the memo is not being edited. A memo in editing keeps its
    // white ground when the window is hidden and shown again.
    if (!m_memoEditing) setBoxBase(MemoPage, kit::toQColor(formColor()));
    UpdateCommands();
    TimerNetwork->start();
}

void TFormZNCallerMain::FormClose() {
    // Closing only hides the window; the refresh keeps the grid current meanwhile.
}

// Answers the box for the newest call: the left one in the narrow layout, the right one in the
// wide layout. ShowCall moves the former text into the other box.
QPlainTextEdit* TFormZNCallerMain::NewestBox() const {
    // While the memo page covers the left box the newest call stays in sight on the right.
    return Settings.SCRIS == QLatin1String("2") && MemoLeft->currentWidget() == MemoCID1 ? MemoCID1 : MemoCID2;
}

// Runs a user action with the refresh timer stopped. The former state is remembered, so calls may
// be nested: SettingsClick calls command() although its button has already done so, and the inner
// call finds the timer stopped and leaves the restart to the outer one. A timer that was not
// running stays off. The restart begins a full interval.
void TFormZNCallerMain::command(const std::function<void()>& fn) {
    const bool running = TimerNetwork->isActive();
    TimerNetwork->stop();
    const auto restart = qScopeGuard([this, running] {
        if (running) TimerNetwork->start();
    });
    kit::guarded(fn);
}

// ---------------------------------------------------------------- grid

void TFormZNCallerMain::SetupCallGrid() {
    const auto col = [](const char* key, const char* title, int width, char align = 'L') {
        return kit::TxColumn(QString::fromLatin1(key), QString::fromUtf8(title), width, align);
    };
    // The order of the columns must match the list in fillRow, which writes its cells by position.
    // A column added or moved here needs the same change there.
    Grid->setColumns({col("SEQ", "순번", 40, 'R'), col("CIDDATE", "수신일시", 110), col("CIDTELE", "전화번호", 100),
                      col("CIDLINE", "회선", 60), col("CIDNAME", "고객명", 100), col("CIDADDR", "고객주소", 200),
                      col("CIDSERI", "고객번호", 70), col("CIDSNUM", "cid일련번호", 150),
                      col("CIDDATA", "수신번호", 100), col("CIDMODE", "C", 20), col("CIDBUFF", "B", 20),
                      col("CIDSTAT", "S", 20), col("CIDMEMO", "메모", 200), col("RECNO", "위치", 50, 'R')});
    Grid->clearRows();
    // The extra row is the heading, which counts as row 0.
    Grid->setRowCount(MaxRows + 1);
}

// Writes one log row into grid row `r`. A record number of 0 leaves the last cell blank, and that
// blank is a signal: hasRow, rowChanged and DoubleClick take such a row as not stored, and logKept
// looks for it when a kept call gets its record. The key is trimmed here, so comparisons with this
// cell need a trimmed key too.
void TFormZNCallerMain::fillRow(int r, const TCallRow& row, const QString& dateTime) {
    const QStringList cells = {xIntToStrPad(r, 4),
                               dateTime,
                               xTrim(row.Tele),
                               xTrim(row.Line),
                               xTrim(row.Name),
                               xTrim(row.Addr),
                               xTrim(row.Seri),
                               xTrim(row.SNum),
                               xTrim(row.Data),
                               row.Mode,
                               row.Buff,
                               row.Stat,
                               row.Memo,
                               row.RecNo > 0 ? QString::number(row.RecNo) : QString()};
    for (int c = 0; c < cells.size(); ++c)
        Grid->setCell(r, c, cells[c]);
}

// Adds a row at the end and selects it. Callers hold the busy flag, because selecting fires
// rowChanged, which would otherwise show the new row as a stored call before its own ShowCall.
int TFormZNCallerMain::appendRow(const TCallRow& row, const QString& dateTime) {
    const int r = Grid->rowCount();
    Grid->setRowCount(r + 1);
    fillRow(r, row, dateTime);
    fitColumns(r);
    selectRow(r);
    return r;
}

// Takes a row counted with the heading as 0, so the first data row is 1. A row out of range is
// ignored and the selection stays.
void TFormZNCallerMain::selectRow(int r) {
    if (r < 1 || r >= Grid->rowCount()) return;
    Grid->setCurrentIndex(Grid->model()->index(r - 1, ColDateTime));
}

// Searches from the bottom, where the newest rows stand, and looks at no more than `maxRows` rows.
// The answer 0 means not found, which cannot be mistaken for a data row since row 0 is the
// heading.
int TFormZNCallerMain::rowOfRecord(qint64 recNo, int maxRows) const {
    const QString wanted = QString::number(recNo);
    for (int r = Grid->rowCount() - 1, n = 0; r >= 1 && n < maxRows; --r, ++n)
        if (Grid->cell(r, ColRecNo) == wanted) return r;
    return 0;
}

void TFormZNCallerMain::fitColumns(int fromRow) {
    const QFontMetrics fm(Grid->font());
    const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1);
    for (int c = 0; c < Grid->colCount(); ++c) {
        // Rows added one by one only widen a column.
        int widest = fromRow > 0 ? Grid->columnWidth(c) - 4 - margins : 0;
        // Only the first line of a cell is measured, because a memo may have many. The result is
        // capped at 300 pixels: a text that would need 450 still gets a column of 300.
        for (int r = fromRow; r < Grid->rowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(Grid->cell(r, c).section(QLatin1Char('\n'), 0, 0)));
        // A long memo or address does not push the other columns out of sight.
        Grid->setColumnWidth(c, std::min(widest + 4 + margins, 300));
    }
}

// Replaces the whole grid by the latest rows of the log. Calls still waiting in m_kept lose their
// grid row here; they stay in the list and are logged later.
void TFormZNCallerMain::LoadCallLog() {
    if (!m_log || !m_log->active()) return;
    kit::WaitCursor wait;
    CallLog log(*m_log);
    // The count is taken before the rows are read. A record added between the two steps lies above
    // m_lastSeen, so the next refresh still reads it and does not miss it.
    const qint64 count = log.RecordCount();
    const QList<TCallRow> rows = log.Latest(MaxRows);
    m_lastSeen = count;
    // Records up to the count are no longer new to refresh, so there is nothing left to exclude.
    m_ownRows.clear();
    QList<QStringList> cells;
    cells.reserve(rows.size());
    {
        // Rows and marks are set with the busy flag up: selecting a row shows nothing yet.
        CallerBusyScope busy(*this);
        Grid->clearRows();
        Grid->setRowCount(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i) {
            const TCallRow& row = rows[i];
            fillRow(i + 1, row, row.Date + QLatin1Char(' ') + row.Time);
            if (row.Stat == QLatin1String("S")) Grid->setCellColors(i + 1, ColLine, Qt::black, kCallerGreen);
            if (row.Buff == QLatin1String("B")) Grid->setCellColors(i + 1, ColDateTime, Qt::black, kCallerYellow);
        }
        fitColumns();
        if (!rows.isEmpty()) selectRow(int(rows.size()));
    }
    // The focus is set after the busy scope has ended, so the grid answers clicks and keys at
    // once.
    if (!rows.isEmpty()) Grid->setFocus();
}

// True when the current row holds a logged call. The empty lines of a fresh grid and calls the log
// has not taken yet have no record number and do not count, so the commands that start with this
// test leave them alone.
bool TFormZNCallerMain::hasRow() const {
    return Grid->currentDataRow() >= 1 && !Grid->cell(Grid->currentDataRow(), ColRecNo).isEmpty();
}

QString TFormZNCallerMain::cell(int column) const {
    return Grid->cell(Grid->currentDataRow(), column);
}

// ---------------------------------------------------------------- the incoming call

void TFormZNCallerMain::IncomingCall(int Group, int Index, const QString& LineName, const QString& DateTime,
                                     const QString& Number, const QString& Buff, const QString& Key) {
    kit::guarded([&] { incomingCall(Group, Index, LineName, DateTime, Number, Buff, Key); });
}

void TFormZNCallerMain::incomingCall(int Group, int Index, const QString& LineName, const QString& DateTime,
                                     const QString& Number, const QString& Buff, const QString& Key) {
    // Without an open log the call is neither shown nor alerted, since the steps below depend on
    // it.
    if (!m_log || !m_log->active()) return;
    // Held in an optional so that the flag can be lowered before ShowCall. The refresh and the
    // grid then keep working while the windows opened there are on screen.
    std::optional<CallerBusyScope> busy(std::in_place, *this);
    const QString n = xTrim(Number);
    CallLog log(*m_log);
    QString key = xTrim(Key);
    // A key comes with KT calls, which may report the same call more than once. The kept calls are
    // searched first because they are not in the log yet and FindKey could not find them. In both
    // cases just the Buff mark changes and the method returns, so a second event of a call adds no
    // row and raises no second alert.
    if (!key.isEmpty()) {
        // A later event of a call kept for the log changes the mark it will be logged with.
        for (TCallRow& kept : m_kept) {
            if (xTrim(kept.SNum) != key) continue;
            kept.Buff = Buff;
            // The key alone is not enough: the row must also have a blank record number, which
            // tells a waiting call from a logged one.
            for (int r = Grid->rowCount() - 1; r >= 1; --r) {
                if (Grid->cell(r, ColSNum) != key || !Grid->cell(r, ColRecNo).isEmpty()) continue;
                Grid->setCell(r, ColBuff, Buff);
                if (Buff == QLatin1String("B")) Grid->setCellColors(r, ColDateTime, Qt::black, kCallerYellow);
                break;
            }
            return;
        }
        // A later event of a call already logged only changes its missed mark.
        if (const qint64 recNo = log.FindKey(key); recNo > 0) {
            log.SetBuff(recNo, Buff);
            // The mark is stored in the log in any case; only the last 100 grid rows are searched
            // for the row to repaint.
            if (const int r = rowOfRecord(recNo, 100); r > 0) {
                Grid->setCell(r, ColBuff, Buff);
                if (Buff == QLatin1String("B")) Grid->setCellColors(r, ColDateTime, Qt::black, kCallerYellow);
            }
            return;
        }
    } else {
        key = CallLog::NewKey();
    }

    TCallerData data;
    const QString line = Settings.LineName(Group, Index, LineName);
    // Sorts the call by its number. A withheld number is dropped with NOBAL, else logged without a
    // lookup. Eight characters or more are looked up. From 3 to 7 the call is logged without a
    // lookup, with "스팸" as its info if SPMON is set. Below 3 it is dropped with NOLEN and
    // otherwise treated like a short one: "12345" is logged either way, "12" only when NOLEN is
    // off.
    if (CallWithheld(n)) {
        if (Settings.NOBAL) return;
    } else if (n.size() >= 8) {
        if (OnLookup) OnLookup(n, Settings.ADDNO, data);
    } else if (n.size() >= 3 || !Settings.NOLEN) {
        if (Settings.SPMON) data.Info = QStringLiteral("스팸");
    } else {
        return;
    }

    TCallRow row;
    // Relies on the form "YYYY.MM.DD HH:MM": ten characters of date, a blank at position 10, five
    // characters of time.
    row.Date = DateTime.left(10);
    row.Time = DateTime.mid(11, 5);
    row.Tele = log.ShownNumber(n);
    row.Seri = data.Number;
    row.Name = data.Name;
    row.Addr = xTrim(data.Address1) + QLatin1Char(' ') + xTrim(data.Address2);
    row.Mode = data.Mode;
    row.Line = line;
    // The received number is stored beside the shown form in Tele. RecheckClick later looks up the
    // owner by this field, not by the shown text.
    row.Data = CallReceivedNumber(n);
    row.Memo = data.Info;
    row.Buff = Buff;
    row.Stat = QStringLiteral("T");
    row.SNum = key;
    // An answer of 0 means that the log refused the row and it waits in m_kept. It is shown and
    // alerted all the same, with a blank record number.
    row.RecNo = logRow(log, row);
    // Remembered so that the next refresh, which reads every record above m_lastSeen, does not add
    // this call to the grid a second time.
    if (row.RecNo > 0) m_ownRows.insert(row.RecNo);
    const int r = appendRow(row, DateTime);
    busy.reset();

    TShownCall call;
    call.Origin = QStringLiteral("M");
    // Mode "C" is a call that has just come in: ShowCall moves the former text to the other box
    // and goes on to the alerts.
    call.Mode = QStringLiteral("C");
    call.Info = data.Info;
    call.DateTime = DateTime;
    // A mark in place of a number is shown as the log shows it.
    call.Number = CallWithheld(n) ? row.Tele : n;
    call.Buff = Buff;
    call.Stat = row.Stat;
    // These values are read back from the grid because fillRow has trimmed them.
    call.OwnerNo = Grid->cell(r, ColSeri);
    call.OwnerKind = row.Mode;
    call.Line = Grid->cell(r, ColLine);
    call.Key = key;
    call.Name = Grid->cell(r, ColName);
    call.Phone = row.Tele;
    call.Address = Grid->cell(r, ColAddr);
    ShowCall(call);
}

// ---------------------------------------------------------------- the KT caller-ID service

namespace {

// A text message's memo: the sender's name, a blank line, the message with
// every bare line feed made CR LF.
QString ktTextMemo(const QString& name, const QString& message) {
    QString text;
    for (qsizetype i = 0; i < message.size(); ++i) {
        // The test for position 0 comes first, so the character before the start is never read.
        // "a\nb" becomes "a\r\nb", and a line end that is CR LF already stays as it is.
        if (message[i] == QLatin1Char('\n') && (i == 0 || message[i - 1] != QLatin1Char('\r')))
            text += QLatin1Char('\r');
        text += message[i];
    }
    return QStringLiteral(" 고 객 명: ") + name + kCallerCrLf + kCallerCrLf + text;
}

// "YYYY-MM-DD hh:mm:ss" of a listed entry as "YYYY.MM.DD HH:MM".
QString ktEntryDateTime(const QString& t) {
    // Taking five characters from position 11 keeps hours and minutes and leaves out the seconds,
    // so the result has the form the log rows are cut from.
    return t.mid(0, 4) + QLatin1Char('.') + t.mid(5, 2) + QLatin1Char('.') + t.mid(8, 2) + QLatin1Char(' ') +
           t.mid(11, 5);
}

} // namespace

void TFormZNCallerMain::KtLogin() {
    // A restart (settings saved) logs in again; a service switched off is left.
    if (KtLoggedIn) Kt->Logout();
    // Cleared before the setting is tested, so a service that was switched off ends as logged out.
    KtLoggedIn = false;
    if (!Settings.KTOn) return;
    const int code = Kt->Login(1, kKtApplicationKey, Settings.KTUserID, Settings.KTUserPW);
    setWindowTitle(QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: ") + KtCaptionText(code));
    // Only 200 counts as logged in. With another code, such as 405, the caption names the reason
    // and MissedCheckClick does nothing.
    KtLoggedIn = code == 200;
    if (KtLoggedIn) ReportKtLines();
}

void TFormZNCallerMain::KtLogout() {
    if (Settings.KTOn && KtLoggedIn) Kt->Logout();
    KtLoggedIn = false;
}

void TFormZNCallerMain::ReportKtLines() {
    PostKtLines(xMakerReportHost(), xInstallSeri(), Kt->Lines());
}

void TFormZNCallerMain::KtCall(const QString& Caller, const QString& Callee, const QString& Result,
                               const QString& ClSeqno, const QString&) {
    // Codes other than these two log the call with the mark "B", which ShowCall shows in the box
    // without alerts. The sequence number goes along as the key, so a later event of the same call
    // changes that mark: first reported with another code and then with "200", the call loses its
    // "B".
    const bool live = Result == QLatin1String("200") || Result == QLatin1String("201");
    IncomingCall(0, 0, Callee, qb::Clock::now().toString(QStringLiteral("yyyy.MM.dd HH:mm")), Caller,
                 live ? QString() : QStringLiteral("B"), QStringLiteral("q") + ClSeqno);
}

void TFormZNCallerMain::ReceiveKtText(const QString& Line, const QString& DateTime, const QString& Number,
                                      const QString& Message, const QString& Key) {
    if (!m_log || !m_log->active()) return;
    CallLog log(*m_log);
    // The service may report a message again; its sequence number is logged once.
    if (log.FindKey(Key) > 0) return;
    // A message the log refused is not found by FindKey, so the waiting ones are compared as well.
    // Unlike a repeated call, a repeated message changes nothing.
    for (const TCallRow& kept : std::as_const(m_kept))
        if (xTrim(kept.SNum) == xTrim(Key)) return;
    std::optional<CallerBusyScope> busy(std::in_place, *this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString n = xTrim(Number);
    TCallerData data;
    // The lookup gets the fixed value "N" here, where incomingCall passes the ADDNO setting.
    if (OnLookup) OnLookup(n, QStringLiteral("N"), data);
    TCallRow row;
    row.Date = DateTime.left(10);
    row.Time = DateTime.mid(11, 5);
    row.Tele = xPhoneFormat(n);
    row.Seri = data.Number;
    row.Name = data.Name;
    row.Addr = xTrim(data.Address1) + QLatin1Char(' ') + xTrim(data.Address2);
    row.Mode = data.Mode;
    row.Line = Line;
    row.Data = n;
    // The sender's name and the message go into the memo, which is also what the box shows, since
    // call.Info takes it below.
    row.Memo = ktTextMemo(data.Name, Message);
    row.Stat = QStringLiteral("S");
    row.SNum = Key;
    row.RecNo = logRow(log, row);
    if (row.RecNo > 0) m_ownRows.insert(row.RecNo);
    const int r = appendRow(row, DateTime);
    Grid->setCellColors(r, ColLine, Qt::black, kCallerGreen);
    // The flag goes down before ShowCall, as for a call. For Stat "S" ShowCall ends after filling
    // the boxes, so a message opens no window.
    busy.reset();

    TShownCall call;
    call.Origin = QStringLiteral("M");
    call.Mode = QStringLiteral("C");
    call.Info = row.Memo;
    call.DateTime = DateTime;
    call.Number = n;
    call.Stat = row.Stat;
    call.OwnerNo = Grid->cell(r, ColSeri);
    call.OwnerKind = row.Mode;
    call.Line = Grid->cell(r, ColLine);
    call.Key = Key;
    call.Name = Grid->cell(r, ColName);
    call.Phone = row.Tele;
    call.Address = Grid->cell(r, ColAddr);
    ShowCall(call);
}

namespace {

// Logs the listed entries not logged yet (from the last to the first) and
// acknowledges every one; answers how many were added.
int importKtEntries(tables::DataSet& table, const QList<TKtMissedItem>& entries, bool texts,
                    const std::function<void(const QString&, TCallerData&)>& lookup,
                    const std::function<void(const QString&)>& acknowledge) {
    CallLog log(table);
    int added = 0;
    // Going from the last entry to the first means that the last one listed gets the lowest new
    // record number.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const TKtMissedItem& e = entries[i];
        const QString key = QStringLiteral("q") + e.Seq;
        // Entries logged earlier, live or by a former import, are passed over here but still
        // acknowledged below.
        if (log.FindKey(key) > 0) continue;
        ++added;
        const QString n = xTrim(e.Number);
        const QString dateTime = ktEntryDateTime(e.DateTime);
        TCallerData data;
        // A mark in place of a number names nobody: "P" would match a name.
        if (!CallWithheld(n)) lookup(n, data);
        TCallRow row;
        row.Date = dateTime.left(10);
        row.Time = dateTime.mid(11, 5);
        row.Tele = log.ShownNumber(n);
        row.Seri = data.Number;
        row.Name = data.Name;
        row.Addr = xTrim(data.Address1) + QLatin1Char(' ') + xTrim(data.Address2);
        row.Mode = data.Mode;
        row.Line = e.Called;
        row.Data = CallReceivedNumber(n);
        row.Memo = texts ? ktTextMemo(data.Name, e.Text) : data.Info;
        // Calls and messages from the list both carry "B", which LoadCallLog paints yellow.
        row.Buff = QStringLiteral("B");
        row.Stat = texts ? QStringLiteral("S") : QStringLiteral("T");
        row.SNum = key;
        log.Append(row);
    }
    // Acknowledging waits until the whole list is logged. If Append throws halfway, no entry has
    // been acknowledged, and the next import can go through the list again; those already in the
    // log are recognised by their key and not added twice.
    for (const TKtMissedItem& e : entries)
        acknowledge(e.Seq);
    return added;
}

} // namespace

void TFormZNCallerMain::ImportKtMissedCalls() {
    if (!m_log || !m_log->active()) return;
    // Adds to the total that MissedCheckClick sets to 0 beforehand. Without an OnLookup hook the
    // entries are logged without an owner.
    KtImported += importKtEntries(
        *m_log, Kt->MissedCalls(), false,
        [this](const QString& n, TCallerData& d) {
            if (OnLookup) OnLookup(n, Settings.ADDNO, d);
        },
        [this](const QString& seq) { Kt->AcknowledgeCall(seq); });
}

void TFormZNCallerMain::ImportKtMissedTexts() {
    if (!m_log || !m_log->active()) return;
    KtImported += importKtEntries(
        *m_log, Kt->UnreadTexts(), true,
        [this](const QString& n, TCallerData& d) {
            if (OnLookup) OnLookup(n, Settings.ADDNO, d);
        },
        [this](const QString& seq) { Kt->AcknowledgeText(seq); });
}

void TFormZNCallerMain::MissedCheckClick() {
    if (!KtLoggedIn) return;
    // The refresh is paused, so it cannot pick up the imported records while the import is still
    // running.
    command([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        KtImported = 0;
        ImportKtMissedCalls();
        ImportKtMissedTexts();
        // The imported rows reach the grid by this reload, which also moves m_lastSeen past them.
        // When nothing was added, the grid and its selection stay untouched.
        if (KtImported > 0) LoadCallLog();
    });
}

// ---------------------------------------------------------------- the LG U+ internet-phone lines

void TFormZNCallerMain::LgLogin() {
    // Logs in each line marked as used. A line that fails is skipped and the others are still
    // tried; LgLoggedIn becomes true with the first success, so it means at least one line and not
    // all of them.
    LgLoggedIn = false;
    for (int k = 0; k < 9; ++k) {
        LgLineLoggedIn[k] = false;
        const TCallerSettings::TLgLine& line = Settings.LGLines[k];
        if (!line.Used) continue;
        QString number = line.Number;
        // Blanks and hyphens are taken out for the service: "070-123-4567" is sent as
        // "0701234567". The setting keeps its form for display.
        number.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        QString password = line.Password;
        password.remove(QLatin1Char(' '));
        if (!Lg[k]->Login(number, password, 0)) continue;
        LgLineLoggedIn[k] = true;
        LgLoggedIn = true;
        MemoLeft->setCurrentWidget(MemoCID1);
        MemoCID1->appendPlainText(QStringLiteral("LG U+ 로그인 성공함 전화번호(") + line.Number + QLatin1Char(')'));
    }
}

void TFormZNCallerMain::LgLogout() {
    for (int k = 0; k < 9; ++k) {
        // Only lines whose login succeeded are logged out.
        if (!LgLineLoggedIn[k]) continue;
        Lg[k]->Logout();
        LgLineLoggedIn[k] = false;
    }
    LgLoggedIn = false;
}

void TFormZNCallerMain::LgRing(int line, const QString& text) {
    // The line number is used as an index below, so anything outside 1 to 9 is refused first.
    if (line < 1 || line > 9) return;
    // Only a ringing incoming call; outgoing calls and other texts are not logged.
    if (LguEventValue(text, QStringLiteral("ISDIAL:")).value_or(QStringLiteral("X")).left(1) != QLatin1String("0"))
        return;
    const QString number = LguEventValue(text, QStringLiteral("CALLERID:")).value_or(QString());
    // The line is named by its configured number. The empty key makes incomingCall create a new
    // one, so each ring event that gets here is handled as a call of its own.
    IncomingCall(0, 0, Settings.LGLines[line - 1].Number,
                 qb::Clock::now().toString(QStringLiteral("yyyy.MM.dd HH:mm")), number, QString(), QString());
}

void TFormZNCallerMain::LgDial(const QString& number) {
    QString n = number;
    n.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    // A setting outside the nine lines is brought to the nearest one: 12 dials with the last line,
    // index 8, and -1 with the first.
    Lg[qBound(0, Settings.LGLine, 8)]->Dial(n, QString(), 0);
}

// ---------------------------------------------------------------- display and alerts

QString TFormZNCallerMain::CallText(const QString& Stat, const QString& Number, const QString& DateTime,
                                    const QString& Info) {
    // Builds the text of a box: a heading with the number and the time in brackets, a blank line
    // and the info. A withheld number shows its mark in place of the number. Without info a
    // sentence says that the sender or caller is not registered. The time is cut from position 11,
    // so DateTime must have the form "YYYY.MM.DD HH:MM".
    const bool text = Stat == QLatin1String("S");
    QString out;
    if (text)
        out = QStringLiteral(" 문자수신 : ") + xPhoneFormat(xTrim(Number));
    else if (CallWithheld(Number))
        out = QLatin1Char(' ') + CallShownNumber(Number) + QStringLiteral(" : ---------");
    else
        out = QStringLiteral(" 수신번호 : ") + xPhoneFormat(xTrim(Number));
    out += QStringLiteral("  ( ") + DateTime.mid(11, 5) + QStringLiteral(" )") + kCallerCrLf + kCallerCrLf + Info;
    if (Info.isEmpty())
        out += text ? QStringLiteral(" 등록 안된 곳에서 문자가 왔습니다.")
                    : QStringLiteral(" 등록 안된 곳에서 전화가 걸려왔습니다.");
    return out;
}

void TFormZNCallerMain::setNewestColor(const QColor& c) {
    // The colour is remembered because ShowCall chooses the next one by it.
    m_newestColor = c;
    setBoxTextColor(NewestBox(), c);
}

// Collects what both pop-ups need: the owner, the line, the call's key and the hooks for opening a
// record and handling its memo. The caller adds the texts its pop-up shows.
TCallerPopupArgs TFormZNCallerMain::popupArgs(const QString& ownerNo, const QString& kind, const QString& line,
                                              const QString& key) const {
    TCallerPopupArgs a;
    a.MemoAtTop = Settings.MEMGO;
    a.OwnerNo = ownerNo;
    a.OwnerKind = kind;
    a.Line = line;
    a.CidKey = key;
    a.OnOpenRecord = OnOpenRecord;
    a.OnLoadMemo = OnLoadMemo;
    a.OnSaveMemo = OnSaveMemo;
    // COPON prefers the OnNewCorp hook. If that hook is not set, OnNewGuest is used even with
    // COPON on, and with neither the pop-up gets no function for a new record.
    if (Settings.COPON && OnNewCorp)
        a.OnNewRecord = OnNewCorp;
    else if (OnNewGuest)
        a.OnNewRecord = OnNewGuest;
    return a;
}

// Shows a call in the boxes and, if it is a new and answered one, raises the alerts the settings
// ask for. It is called with the busy flag down. Selecting a row comes here as well, with Mode
// "D", and ends after the boxes.
void TFormZNCallerMain::ShowCall(const TShownCall& c) {
    if (Settings.CLPON) QApplication::clipboard()->setText(c.Number);
    const QString text = CallText(c.Stat, c.Number, c.DateTime, c.Info);
    QPlainTextEdit* newest = NewestBox();
    QPlainTextEdit* other = newest == MemoCID1 ? MemoCID2 : MemoCID1;
    // A new call moves the former text to the other box, so the last two calls stay in sight. A
    // stored call replaces only the newest text and returns its colour to black.
    if (c.Mode == QLatin1String("C"))
        other->setPlainText(newest->toPlainText());
    else if (c.Mode == QLatin1String("D"))
        setNewestColor(Qt::black);
    newest->setPlainText(text);

    // Text messages, stored calls and calls marked "B" stop here: no window is raised, no pop-up
    // opens and no text message is sent for them.
    if (c.Stat == QLatin1String("S") || c.Mode != QLatin1String("C") || c.Buff == QLatin1String("B")) return;
    if (Settings.SCRON) {
        // A minimized window is not restored by show() alone.
        if (isMinimized()) showNormal();
        show();
        raise();
    }
    // Blue is followed by red; any other colour, such as the black of a stored call, is followed
    // by blue. Each new call therefore looks different from the one before.
    if (Settings.COLON) setNewestColor(m_newestColor == kCallerBlue ? kCallerRed : kCallerBlue);
    // Counted before the pop-up shows: it is no work.
    const bool offerClose = Settings.AUTGO && !c.Info.isEmpty() && AutoCloseView && CountWorkWindows() > 0;
    if (Settings.BIGON && BigView) {
        TCallerPopupArgs a = popupArgs(c.OwnerNo, c.OwnerKind, c.Line, c.Key);
        a.Phone = c.Phone;
        a.Address = c.Address;
        a.Number = CallShownNumber(c.Number);
        a.Info = c.Info;
        BigView->ShowCaller(a);
    }
    // The question comes last, in front of the pop-up, with the keys.
    if (offerClose) {
        TCallerPopupArgs a = popupArgs(c.OwnerNo, c.OwnerKind, c.Line, c.Key);
        a.Text = text;
        AutoCloseView->Confirm(a);
    }
    // The entry is enabled only while OKCALL is "Y". The message goes to the MYCALL number with
    // the caller's phone as sender, and its text is the registered name or, without info, a
    // sentence that the caller is not registered.
    if (MenuAbsence->isEnabled()) {
        TxSMS sms;
        sms.Mode = QStringLiteral("P");
        sms.Name = QStringLiteral("알림이");
        sms.Mobile = Settings.MYCALL;
        sms.Message = c.Info.isEmpty() ? QStringLiteral("등록 안된 곳에서 전화가 걸려왔습니다 [알림이]") : c.Name;
        sms.Sender = c.Phone;
        sms.AutoSend = 1;
        xSMSSend(sms);
    }
    if (Settings.TOPON) {
        // The call is remembered even when there is no bar button to show it.
        m_lastCall = {c.Phone, c.OwnerNo, c.OwnerKind, c.Line, c.Key};
        if (BarButton) BarButton->SetCaption(c.Phone + kCallerCrLf + c.Name);
    }
}

int TFormZNCallerMain::CountWorkWindows() {
    // The namespace must be written out: the plain name would find this method itself and call it
    // without end.
    return callerid::CountWorkWindows();
}

// ---------------------------------------------------------------- refresh

void TFormZNCallerMain::TimerNetworkTick() {
    // A tick that meets the busy flag is skipped; the next one does the work.
    if (!m_log || !m_log->active() || m_busy) return;
    if (!m_kept.isEmpty()) {
        CallLog log(*m_log);
        // Waiting calls are tried before the refresh, so those that get a record are already in
        // m_ownRows and are not added again. A failure needs no handling here, as the calls stay
        // in the list for the next tick.
        logKept(log);
    }
    refresh();
}

namespace {
// Why the log took no call: the table and the reason, as a file that cannot
// be written is named; another failure in the engine's words.
QString logFailure(const std::function<void()>& append) {
    // An empty answer means that the append went through. Exceptions of other types are not caught
    // here and reach the caller.
    try {
        append();
    } catch (const tables::DiskRefused& e) {
        return e.reason.isEmpty() ? e.text() : e.file + QStringLiteral("\r사유 : ") + e.reason;
    } catch (const qb::Error& e) {
        return e.text();
    }
    return QString();
}
} // namespace

bool TFormZNCallerMain::logKept(CallLog& log, QString* why) {
    while (!m_kept.isEmpty()) {
        qint64 recNo = 0;
        const QString failure = logFailure([&] { recNo = log.Append(m_kept.first()); });
        // Stops at the first call the log refuses. Trying the later ones would break the order in
        // which the calls came.
        if (!failure.isEmpty()) {
            if (why) *why = failure;
            return false; // tried again later
        }
        // The call leaves the list only after Append has succeeded, so a refused one is not lost.
        const QString key = m_kept.takeFirst().SNum;
        // Its row in the grid (the first still without a record: kept rows
        // are logged in the order they came) takes the record; one the grid
        // no longer holds comes back with the refresh.
        for (int r = 1; r < Grid->rowCount(); ++r) {
            if (Grid->cell(r, ColSNum) != xTrim(key) || !Grid->cell(r, ColRecNo).isEmpty()) continue;
            Grid->setCell(r, ColRecNo, QString::number(recNo));
            m_ownRows.insert(recNo);
            break;
        }
    }
    // Every call the notice spoke of is in the log: it no longer holds.
    xCloseNotice(std::exchange(m_keptNotice, 0));
    return true;
}

qint64 TFormZNCallerMain::logRow(CallLog& log, const TCallRow& row) {
    QString why;
    // The waiting calls go first, so a new call cannot get a record before an older one. If one of
    // them is refused, the new call is not tried and joins the end of the list, and `why` holds
    // the reason for the notice.
    if (logKept(log, &why)) {
        qint64 recNo = 0;
        why = logFailure([&] { recNo = log.Append(row); });
        if (why.isEmpty()) return recNo;
    }
    // Added before the notice is made, so the number in its text includes this call: the third
    // refused call reads 3.
    m_kept.append(row);
    m_keptNotice = xNotice(QStringLiteral("전화 수신내역을 저장할 수 없습니다.\r\r") + why +
                           QStringLiteral("\r\r저장하지 못한 %1건의 전화는 화면에 보이며, 저장할 수 있게 되면 "
                                          "받은 순서대로 저장됩니다.")
                               .arg(m_kept.size()));
    return 0;
}

void TFormZNCallerMain::refresh() {
    // The flag stays up while rows are added and removed, since both can move the selection.
    std::optional<CallerBusyScope> busy(std::in_place, *this);
    CallLog log(*m_log);
    // The selected row takes what others wrote into it (an owner, a mark).
    if (const int r = Grid->currentDataRow(); r >= 1 && !Grid->cell(r, ColRecNo).isEmpty()) {
        TCallRow row;
        if (log.Read(Grid->cell(r, ColRecNo).toLongLong(), row)) {
            Grid->setCell(r, ColName, xTrim(row.Name));
            Grid->setCell(r, ColAddr, xTrim(row.Addr));
            Grid->setCell(r, ColSeri, xTrim(row.Seri));
            Grid->setCell(r, ColMode, row.Mode);
            Grid->setCell(r, ColMemo, row.Memo);
            if (row.Buff == QLatin1String("B")) Grid->setCellColors(r, ColDateTime, Qt::black, kCallerYellow);
        }
    }
    // Runs before the counts are compared, so deletions are taken over even when no record was
    // added.
    dropDeletedRows();
    const qint64 count = log.RecordCount();
    if (count == m_lastSeen) return;
    // Every record above the last one seen, in record order and whatever its
    // date: rows other PCs logged meanwhile, and rows with older dates.
    QList<TCallRow> rows = log.RowsAfter(m_lastSeen, m_ownRows);
    // Records logged after the count was read are left for the next refresh. They lie above the
    // new m_lastSeen, so keeping them here would add them twice.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](const TCallRow& r) { return r.RecNo > count; }),
               rows.end());
    m_lastSeen = count;
    // Numbers up to the count have done their work. With m_lastSeen 100, an own call 101 and one
    // from another PC 102, RowsAfter leaves out 101 and gives 102; then m_lastSeen is 102 and 101
    // can be forgotten.
    for (auto it = m_ownRows.begin(); it != m_ownRows.end();)
        it = *it <= count ? m_ownRows.erase(it) : std::next(it);
    QList<TShownCall> shown;
    for (const TCallRow& row : std::as_const(rows)) {
        const int r = appendRow(row, row.Date + QLatin1Char(' ') + row.Time);
        if (row.Buff == QLatin1String("B")) Grid->setCellColors(r, ColDateTime, Qt::black, kCallerYellow);
        // With CIDSH, calls logged elsewhere are shown like new ones, alerts included. storedCall
        // does not fill Buff, so it is set from the row; without it a call marked "B" would raise
        // alerts.
        if (Settings.CIDSH) {
            TShownCall c = storedCall(r);
            c.Origin = QStringLiteral("N");
            c.Mode = QStringLiteral("C");
            c.Buff = row.Buff;
            shown.append(c);
        }
    }
    // The calls are collected first and shown after the flag is down, because ShowCall may open
    // windows.
    busy.reset();
    for (const TShownCall& c : std::as_const(shown))
        ShowCall(c);
}

void TFormZNCallerMain::dropDeletedRows() {
    // The log's deleted records are read again only after its file changed
    // (a write here or on another PC): calls deleted elsewhere, one by one
    // or by a range of days, leave the grid at the next refresh.
    const std::shared_ptr<const tables::DeletedRecords> marks = tables::deletedRecords(m_log->table());
    // Comparing the pointers is enough to tell whether the marks were read anew, and an unchanged
    // set costs no pass over the grid.
    if (!marks || marks == m_deletedSeen) return;
    m_deletedSeen = marks;
    QList<int> gone;
    for (int r = 1; r < Grid->rowCount(); ++r) {
        const qint64 recNo = Grid->cell(r, ColRecNo).toLongLong();
        // The binary search needs the deleted numbers in rising order. A blank record cell
        // converts to 0 and is passed over, so calls waiting for the log stay in the grid.
        if (recNo > 0 && std::binary_search(marks->numbers.begin(), marks->numbers.end(), std::uint32_t(recNo)))
            gone << r;
    }
    if (gone.isEmpty()) return;
    Grid->removeDataRows(gone);
    // Rows above the first removed one keep their sequence number. If rows 5 and 8 go, the former
    // row 6 becomes 5, and numbering starts again from there.
    for (int r = gone.first(); r < Grid->rowCount(); ++r)
        Grid->setCell(r, ColSeq, xIntToStrPad(r, 4));
}

// Builds a call from grid row `r` for showing it again. Mode "D" keeps ShowCall from alerting, and
// Number and Phone both take the shown form, as the grid row is the only source used. Buff stays
// empty; refresh fills it in.
TShownCall TFormZNCallerMain::storedCall(int r) const {
    TShownCall c;
    c.Origin = QStringLiteral("M");
    c.Mode = QStringLiteral("D");
    c.Info = Grid->cell(r, ColMemo);
    c.DateTime = Grid->cell(r, ColDateTime);
    c.Number = Grid->cell(r, ColTele);
    c.Stat = Grid->cell(r, ColStat);
    c.OwnerNo = Grid->cell(r, ColSeri);
    c.OwnerKind = Grid->cell(r, ColMode);
    c.Line = Grid->cell(r, ColLine);
    c.Key = Grid->cell(r, ColSNum);
    c.Name = Grid->cell(r, ColName);
    c.Phone = Grid->cell(r, ColTele);
    c.Address = Grid->cell(r, ColAddr);
    return c;
}

// ---------------------------------------------------------------- grid events

void TFormZNCallerMain::rowChanged(int r) {
    // Ends at once while rows are being filled or when the row holds no logged call. Otherwise the
    // call is shown, and with MEMON the owner's memo is loaded as well.
    if (m_busy || r < 1 || Grid->cell(r, ColRecNo).isEmpty()) return;
    ShowCall(storedCall(r));
    const QString owner = Grid->cell(r, ColSeri);
    // A memo being edited is not replaced by that of another row: the text typed so far and the
    // owner it will be saved to stay together.
    if (!Settings.MEMON || owner.isEmpty() || !OnLoadMemo || m_memoEditing) return;
    m_memoNumber = xPadLeft(owner, 10);
    m_memoKind = Grid->cell(r, ColMode);
    LabelMemoName->setText(Grid->cell(r, ColName));
    MemoLeft->setCurrentWidget(MemoPageBox);
    OnLoadMemo(MemoPage, m_memoNumber, m_memoKind);
    QTextCursor cursor(MemoPage->document());
    // Prepares an empty line for typing, at the top with MEMGO, else at the end. At the top a line
    // is added when the first one has text or the memo is empty: "abc" becomes "\nabc", while
    // "\nabc" stays. A new QTextCursor stands at the start of the document, so the insertion goes
    // there. None of this counts as editing, which begins with a key press.
    if (Settings.MEMGO) {
        if (!MemoPage->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty() ||
            MemoPage->toPlainText().isEmpty())
            cursor.insertText(QStringLiteral("\n"));
        cursor.movePosition(QTextCursor::Start);
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n"));
    }
    MemoPage->setTextCursor(cursor);
    if (isVisible()) MemoPage->setFocus();
}

void TFormZNCallerMain::DoubleClick(int r) {
    if (m_busy || r < 1 || Grid->cell(r, ColRecNo).isEmpty()) return;
    // The actions below work on the current row, so the clicked row is made current first.
    selectRow(r);
    // A registered caller opens the record; for others a new record is started, of the kind COPON
    // chooses.
    if (!Grid->cell(r, ColSeri).isEmpty())
        command([this] { InfoClick(); });
    else if (Settings.COPON)
        command([this] { NewCorpClick(); });
    else
        command([this] { NewGuestClick(); });
}

bool TFormZNCallerMain::FormKeyDown(QKeyEvent* e) {
    // Ctrl with the up or down arrow moves the window by two pixels.
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        move(x(), y() + (e->key() == Qt::Key_Up ? -2 : 2));
        return true;
    }
    // Enter works as a shortcut only with ENTON and outside the memo page, where it has to stay a
    // line break.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier &&
        Settings.ENTON && focusWidget() != MemoPage) {
        // The button pressed belongs to the row in use, since the other one is hidden.
        const ButtonRow& row = Row2.Panel->isVisible() ? Row2 : Row1;
        // As a double click: a registered caller's record, else a new one.
        if (hasRow() && !cell(ColSeri).isEmpty() && row.Info->isEnabled()) return press(row.Info);
        if (Settings.COPON && row.NewB->isEnabled()) return press(row.NewB);
        if (row.NewA->isEnabled()) return press(row.NewA);
    }
    return false;
}

bool TFormZNCallerMain::eventFilter(QObject* obj, QEvent* e) {
    // The first key in a loaded memo turns editing on. The event is then passed on, so that key is
    // not swallowed. Without an owner number there is nothing to save to, and editing does not
    // start.
    if (obj == MemoPage && e->type() == QEvent::KeyPress && !m_memoEditing && !m_memoNumber.isEmpty())
        setMemoEditing(true);
    return TxForm::eventFilter(obj, e);
}

// Switches the memo page between reading and editing. The flag, the white ground and the two
// buttons change together here, so other code should not set one of them alone.
void TFormZNCallerMain::setMemoEditing(bool on) {
    m_memoEditing = on;
    setBoxBase(MemoPage, on ? QColor(Qt::white) : kit::toQColor(formColor()));
    ButtonMemoSave->setEnabled(on);
    ButtonMemoCancel->setEnabled(on);
}

void TFormZNCallerMain::MemoSaveClick() {
    // Only an owner's memo file is written, never one without a number.
    if (OnSaveMemo && !xTrim(m_memoNumber).isEmpty()) OnSaveMemo(MemoPage, m_memoNumber, m_memoKind);
    setMemoEditing(false);
}

void TFormZNCallerMain::MemoCancelClick() {
    setMemoEditing(false);
}

// ---------------------------------------------------------------- commands

void TFormZNCallerMain::NewGuestClick() {
    if (!hasRow() || !OnNewGuest) return;
    // For a caller who already has an owner the new record starts blank. For an unregistered one
    // the number, the line and the call's key are handed over.
    if (!cell(ColSeri).isEmpty())
        OnNewGuest(QString(), QString(), QString());
    else
        OnNewGuest(cell(ColTele), cell(ColLine), cell(ColSNum));
}

void TFormZNCallerMain::NewCorpClick() {
    if (!hasRow() || !OnNewCorp) return;
    // Follows the same rule as NewGuestClick, with the other hook.
    if (!cell(ColSeri).isEmpty())
        OnNewCorp(QString(), QString(), QString());
    else
        OnNewCorp(cell(ColTele), cell(ColLine), cell(ColSNum));
}

void TFormZNCallerMain::FrontClick() {
    if (!hasRow() || !OnOpenFront) return;
    OnOpenFront(xPadLeft(cell(ColSeri), 10), cell(ColName), cell(ColTele));
}

void TFormZNCallerMain::InfoClick() {
    // Needs an owner, unlike FrontClick. The number is widened to ten characters, the form the
    // record and memo hooks are given throughout this window.
    if (!hasRow() || cell(ColSeri).isEmpty() || !OnOpenRecord) return;
    TOpenRecordArgs a;
    a.Phone = cell(ColTele);
    a.Number = xPadLeft(cell(ColSeri), 10);
    a.Kind = cell(ColMode);
    a.Line = cell(ColLine);
    a.CidKey = cell(ColSNum);
    OnOpenRecord(nullptr, a);
}

void TFormZNCallerMain::CopyClick() {
    if (!hasRow() || !m_log) return;
    const QString owner = cell(ColSeri);
    if (owner.isEmpty()) return;
    const QString number = xPadLeft(owner, 10);
    const QString kind = cell(ColMode);
    // A missing hook is treated like a missing record: without proof that the owner exists, no
    // copy is made.
    if (!OnRecordExists || !OnRecordExists(number, kind)) {
        xMessage(QStringLiteral("고객번호( ") + owner + QStringLiteral(" )가 존재하지 않아 복사가 안됩니다"));
        return;
    }
    TCallRow row;
    const QString when = cell(ColDateTime);
    const QDateTime now = qb::Clock::now();
    // With TIMON the copy carries the present date and time, otherwise those of the original call,
    // cut from the grid's date cell.
    row.Date = Settings.TIMON ? now.toString(QStringLiteral("yyyy.MM.dd")) : when.left(10);
    row.Time = Settings.TIMON ? now.toString(QStringLiteral("HH:mm")) : when.mid(11, 5);
    row.Tele = cell(ColTele);
    // As the cards and the lookup store it: the received-call list compares it with the card's number.
    row.Seri = number;
    row.Name = cell(ColName);
    row.Addr = cell(ColAddr);
    row.Line = cell(ColLine);
    row.Data = cell(ColData);
    // The copy gets its own key. With the original's key, FindKey could no longer tell the two
    // records apart.
    row.SNum = CallLog::NewKey();
    row.Mode = kind;
    row.Buff = cell(ColBuff);
    row.Stat = cell(ColStat);
    CallLog log(*m_log);
    const qint64 recNo = log.Append(row);
    // The reload changes the current row. The owner's number and kind are therefore kept in
    // variables, and the copy is looked up by its record number afterwards.
    LoadCallLog();
    // The copy is selected wherever its date puts it.
    if (const int r = rowOfRecord(recNo, Grid->rowCount()); r > 0) selectRow(r);
    TOpenRecordArgs a;
    a.Phone = cell(ColTele);
    a.Number = number;
    a.Kind = kind;
    a.Line = cell(ColLine);
    a.CidKey = row.SNum;
    if (OnOpenRecord) OnOpenRecord(nullptr, a);
}

// Splits a text into a mobile number and what remains. "TEL 02-123-4567 010-1234-5678" gives
// Mobile "010-1234-5678" and Rest "02-123-4567", as everything before the first remaining digit is
// blanked and trimmed. Without one of the prefixes Mobile is empty and Rest is the whole text.
void TFormZNCallerMain::ExtractMobile(const QString& Text, QString& Rest, QString& Mobile) {
    static const char* const prefixes[] = {"010-", "011-", "016-", "017-", "018-", "019-"};
    int at = -1;
    for (const char* p : prefixes)
        if (const int i = int(Text.indexOf(QLatin1String(p))); i >= 0) at = i;
    if (at < 0) {
        Mobile.clear();
        Rest = Text;
        return;
    }
    Mobile = Text.mid(at, 4);
    // Starts behind the four characters of the prefix, takes digits, blanks and hyphens, and stops
    // at another character or at a length of 15.
    for (int i = at + 4; i < Text.size() && Mobile.size() < 15; ++i) {
        const QChar c = Text[i];
        if (c != QLatin1Char(' ') && c != QLatin1Char('-') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            break;
        Mobile += c;
    }
    QString rest = Text;
    rest.remove(Mobile, Qt::CaseInsensitive);
    for (int i = 0; i < rest.size() && !(rest[i] >= QLatin1Char('0') && rest[i] <= QLatin1Char('9')); ++i)
        rest[i] = QLatin1Char(' ');
    Rest = xTrim(rest);
}

void TFormZNCallerMain::SmsClick() {
    if (!hasRow()) return;
    QString rest;
    QString mobile;
    // A number without a mobile prefix leaves the recipient empty. `rest` is not used here.
    ExtractMobile(cell(ColTele), rest, mobile);
    TxSMS sms;
    sms.Mode = QStringLiteral("P");
    sms.Name = cell(ColName);
    sms.Mobile = mobile;
    sms.AutoSend = 0;
    xSMSSend(sms);
}

void TFormZNCallerMain::SettingsClick() {
    command([this] {
        TFormZNCallerSet settings(this);
        if (settings.exec() != TFormZNCallerSet::ResultOK) return;
        // The sources start again on the new settings; the grid stays as it is.
        Ports->Close();
        // The new settings must be in place before StartCallerId, which opens the ports and logs
        // in by them.
        LoadCallerSettings();
        StartCallerId(false);
        UpdateCommands();
    });
}

void TFormZNCallerMain::TestClick() {
    if (!Services.TerminalTest) return;
    // The left box is about to cover the memo page, so an edited memo is offered for saving first.
    // After a no, the page stays in editing behind the box.
    if (m_memoEditing && xMessageYN(QStringLiteral("편집중이던 메모창을 저장하겠습니까 ? "))) MemoSaveClick();
    MemoLeft->setCurrentWidget(MemoCID1);
    MemoCID1->appendPlainText(QString());
    Services.TerminalTest(MemoCID1);
    MemoLeft->setCurrentWidget(MemoCID1);
}

void TFormZNCallerMain::AbsenceTestClick() {
    if (Settings.OKCALL != QLatin1String("Y")) return;
    TxSMS sms;
    sms.Mode = QStringLiteral("P");
    sms.Name = QStringLiteral("외출중");
    sms.Mobile = Settings.MYCALL;
    sms.Message = QStringLiteral("알림이 테스트입니다");
    // The test message has the MYCALL number as both sender and recipient.
    sms.Sender = Settings.MYCALL;
    sms.AutoSend = 1;
    xSMSSend(sms);
}

void TFormZNCallerMain::RecheckClick() {
    if (!hasRow() || !m_log) return;
    const QString question = QStringList{QStringLiteral("고객정보 재확인"), QString(),
                                         QStringLiteral("등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다"),
                                         QStringLiteral("처음부터가 아닌 현재위치부터 마지막위치까지 처리됩니다"),
                                         QStringLiteral("확실히 진행하겠습니까 ?")}
                                 .join(kCallerCrLf) +
                             kCallerCrLf + kCallerCrLf;
    if (!xMessageYN(question)) return;
    int count = 0;
    {
        // selectRow is called for each row below. With the flag up this moves the selection along
        // without showing each call or loading its memo.
        CallerBusyScope busy(*this);
        CallLog log(*m_log);
        for (int r = Grid->currentDataRow(); r < Grid->rowCount(); ++r) {
            TCallRow row;
            if (!log.Read(Grid->cell(r, ColRecNo).toLongLong(), row)) continue;
            selectRow(r);
            // Rows that have an owner are left as they are; only unregistered callers are looked
            // up again.
            if (!Grid->cell(r, ColSeri).isEmpty()) continue;
            TCallerData data;
            // The lookup uses the received number from ColData. False means that no owner was
            // taken over, so the row stays and is not counted.
            if (!RecheckCallOwner(log, row.RecNo, Grid->cell(r, ColData), OnLookup, Settings.ADDNO, data)) continue;
            Grid->setCell(r, ColName, xTrim(data.Name));
            // The outer trim removes the joining blank when one or both address parts are empty.
            Grid->setCell(r, ColAddr, xTrim(xTrim(data.Address1) + QLatin1Char(' ') + xTrim(data.Address2)));
            Grid->setCell(r, ColSeri, xTrim(data.Number));
            Grid->setCell(r, ColMode, data.Mode);
            Grid->setCell(r, ColMemo, data.Info);
            Grid->setCell(r, ColRecNo, QString::number(row.RecNo));
            ++count;
        }
    }
    xMessage(QString::number(count) + QStringLiteral("건의 자료가 갱신되었습니다."));
}

void TFormZNCallerMain::DeleteClick() {
    if (!hasRow() || !m_log) return;
    CallLog log(*m_log);
    TCallRow row;
    // The record is read again, so the question shows what the log holds now and not what the grid
    // showed earlier.
    if (log.Read(cell(ColRecNo).toLongLong(), row)) {
        const QString question = QStringLiteral("확실히 자료를 삭제하겠습니까 ?") + kCallerCrLf + kCallerCrLf +
                                 QStringLiteral("수신일자: ") + row.Date + kCallerCrLf + QStringLiteral("수신시간: ") +
                                 row.Time + kCallerCrLf + QStringLiteral("전화번호: ") + row.Tele + kCallerCrLf +
                                 QStringLiteral("고객번호: ") + row.Seri + kCallerCrLf + QStringLiteral("고객성명: ") +
                                 row.Name + kCallerCrLf + kCallerCrLf;
        if (xMessageYN(question)) log.Remove(row.RecNo);
    }
    // The grid is reloaded whatever the answer was, so it also catches up when the record could
    // not be read.
    LoadCallLog();
}

void TFormZNCallerMain::BigTestClick() {
    if (!hasRow() || !BigView) return;
    // Fills the pop-up from the selected row and opens it directly. The BIGON setting and the
    // other conditions of ShowCall are not asked.
    TCallerPopupArgs a = popupArgs(cell(ColSeri), cell(ColMode), cell(ColLine), cell(ColSNum));
    a.Phone = cell(ColTele);
    a.Address = cell(ColAddr);
    a.Number = CallShownNumber(cell(ColTele));
    a.Info = cell(ColMemo);
    BigView->ShowCaller(a);
}

void TFormZNCallerMain::AutoCloseTestClick() {
    if (!hasRow() || !AutoCloseView) return;
    // With no work window open the test goes on after this message, while a real call would not
    // raise the question at all.
    if (CountWorkWindows() == 0) xMessage(QStringLiteral("작업중인 창이 없지만 테스트로 자동닫기가 실행됩니다"));
    TCallerPopupArgs a = popupArgs(cell(ColSeri), cell(ColMode), cell(ColLine), cell(ColSNum));
    a.Text = cell(ColMemo);
    AutoCloseView->Confirm(a);
}

void TFormZNCallerMain::ExcelClick() {
    // The folder is made before the export, so that it exists when the file is named.
    paths::makeDir(paths::join(xProgramDir(), QStringLiteral("DOC")));
    xExcelFromGrid(this, Grid, QStringLiteral("ZNCID"), xDocExcelFile(QStringLiteral("발신자")));
}

void TFormZNCallerMain::DataCheckClick() {
    if (!m_log) return;
    if (!xMessageYN(QStringLiteral("업그레이드 작업후에 CID일련번호가 중복된 경우 이 작업을 하시면 해결됩니다\r\r"
                                   "확실히 진행하시겠습니까 ? ")))
        return;
    int count = 0;
    {
        kit::WaitCursor wait;
        // FindKey identifies a call by its key when a later event changes its mark, so two records
        // with one key would be mixed up.
        count = CallLog(*m_log).RenameDuplicateKeys();
    }
    // The grid still holds the former keys, which the commands hand on to other windows, so it is
    // read again.
    LoadCallLog();
    xMessage(QStringLiteral("작업을 완료하였습니다 ") + QString::number(count));
}

} // namespace qb::callerid
