/*
 * Runs the two long jobs of a SystemCheck object, the repair of the tables and the deletion of all
 * data, from a window with two pages. Each job first refuses a data folder that its own test calls
 * remote, then does its work inside runBusy on the window's own thread. barProgress hands control
 * back to Qt after each step, so labels repaint and the clock ticks, but clicks and close requests
 * arrive as well; m_busy is the shared mark that closeEvent and the access-code handler check for
 * that reason. The tables have to be listed before a job starts.
 */
#include "core/admin/TFormZNSystem.h"

#include "core/admin/TFormZNEvent.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using qb::admin::CheckProgress;
using qb::admin::SystemCheck;

namespace {

QLabel* systemNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// A progress that moves the bar one step per table and lets the screen repaint.
CheckProgress barProgress(QProgressBar* bar, const std::function<void(const QString&)>& show) {
    return {[bar](int maximum) {
                // A QProgressBar with the range 0 to 0 turns into an endless busy display, so an
                // empty table list still gets a maximum of 1.
                bar->setRange(0, std::max(1, maximum));
                bar->setValue(0);
                bar->setVisible(true);
            },
            [bar, show](const QString& text) {
                // More reports than announced leave the bar full: with a maximum of 3, the fourth
                // report sets 3 again, since QProgressBar would ignore a 4.
                bar->setValue(std::min(bar->maximum(), bar->value() + 1));
                show(text);
                // The work occupies the thread that draws the window, so without this call neither
                // the text nor the ticks of m_clock would show until the end. It also lets user
                // input in during the work, which is why buttons are disabled before a job starts.
                QCoreApplication::processEvents();
            }};
}

} // namespace

TFormZNSystem::TFormZNSystem(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNSystem"));
    setWindowTitle(QStringLiteral(" 시스템점검"));
    setModal(true);
    for (const qb::admin::CheckEntry& e : qb::admin::familyCheckTables())
        m_check.addTable(e.fileName, e.open);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // The check.
    auto* general = new QWidget;
    auto* gl = new QVBoxLayout(general);
    gl->addWidget(systemNote(
        QStringLiteral("정전이나 프로그램의 비정상적인 종료로 자료화일에 문제가 생긴 경우, 모든 자료화일을 "
                       "정리하고 색인(인덱스)을 다시 만들어 복구합니다.\n\n"
                       "점검 전에 이 창 외의 모든 창을 닫고, 네트웍상의 다른 컴퓨터에서도 프로그램을 모두 "
                       "종료하십시오. 자료의 양에 따라 몇 분이 걸릴 수 있습니다."),
        general));
    LabelTable = new QLabel(general);
    LabelTable->setObjectName(QStringLiteral("LabelTable"));
    LabelTime = new QLabel(general);
    LabelTime->setObjectName(QStringLiteral("LabelTime"));
    ProgressBar1 = new QProgressBar(general);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(LabelTable, 1);
    statusRow->addWidget(LabelTime);
    gl->addStretch(1);
    gl->addLayout(statusRow);
    gl->addWidget(ProgressBar1);
    ButtonCheck = new QPushButton(QStringLiteral("일반검사진행"), general);
    ButtonCheck->setObjectName(QStringLiteral("ButtonCheck"));
    ButtonEvent = new QPushButton(QStringLiteral("작업이력 / 삭제자료복구"), general);
    ButtonEvent->setObjectName(QStringLiteral("ButtonEvent"));
    ButtonClose = new QPushButton(QStringLiteral("닫기[Esc]"), general);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonCheck);
    buttons->addWidget(ButtonEvent);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    gl->addLayout(buttons);
    PageControl1->addTab(general, QStringLiteral(" 일반검사     "));

    // The deletion of all data.
    auto* clear = new QWidget;
    auto* cl = new QVBoxLayout(clear);
    cl->addWidget(systemNote(
        QStringLiteral("모든 고객, 주문, 배송자료와 금전, 일정자료를 삭제하여 처음 설치한 상태로 되돌립니다. "
                       "삭제한 자료는 되살릴 수 없으므로 반드시 자료를 백업한 후에 진행하십시오.\n\n"
                       "이 작업은 서버 컴퓨터에서 다른 모든 컴퓨터의 프로그램을 종료한 후에만 할 수 있으며, "
                       "고객지원실에서 알려드린 확인번호를 넣어야 진행됩니다."),
        clear));
    cl->addStretch(1);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("확인번호"), clear));
    EditCode = new QLineEdit(clear);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    codeRow->addWidget(EditCode, 1);
    ButtonDelete = new QPushButton(QStringLiteral("모든자료삭제"), clear);
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonDelete->setEnabled(false);
    codeRow->addWidget(ButtonDelete);
    cl->addLayout(codeRow);
    ProgressBar2 = new QProgressBar(clear);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setVisible(false);
    cl->addWidget(ProgressBar2);
    PageControl1->addTab(clear, QStringLiteral(" 모든자료삭제  "));

    for (QPushButton* b : {ButtonCheck, ButtonEvent, ButtonClose, ButtonDelete})
        b->setAutoDefault(false);
    onClick(ButtonCheck, [this] { RunCheck(); });
    onClick(ButtonEvent, [this] { ShowEvents(); });
    onClick(ButtonClose, [this] { done(2); });
    onClick(ButtonDelete, [this] { DeleteAllData(); });
    bindKey(Qt::Key_Escape, ButtonClose);
    connect(EditCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Runs on each change of the text and compares it exactly, without trimming. The m_busy
        // test is needed because DeleteAllData writes its progress into this same box, which fires
        // this signal in the middle of the deletion.
        ButtonDelete->setEnabled(!m_busy && text == SystemCheck::accessCode());
    });

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { showElapsed(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1);
    setFixedSize(560, 340);
}

TFormZNSystem::~TFormZNSystem() = default;

void TFormZNSystem::AddTable(const QString& fileName, qb::admin::OpenRoutine open) {
    m_check.addTable(fileName, std::move(open));
}

QString TFormZNSystem::dataFolder() const {
    return ServerName.isEmpty() ? xServerName() : ServerName;
}

void TFormZNSystem::FormShow() {
    // No stored place: the middle of the screen, clear of the main window's strip.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    LabelTime->setVisible(false);
    LabelTable->setVisible(false);
    ProgressBar1->setVisible(false);
    PageControl1->setCurrentIndex(0);
}

void TFormZNSystem::closeEvent(QCloseEvent* e) {
    // The work runs to its end; the window closes after it.
    if (m_busy) {
        e->ignore();
        return;
    }
    TxForm::closeEvent(e);
}

void TFormZNSystem::showElapsed() {
    const QString now = qb::Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
    // mid(3) cuts the first three characters, so a difference written as 00:02:15 shows as 02:15.
    LabelTime->setText(xTimeDiff(now, m_start.toString(QStringLiteral("HH:mm:ss"))).mid(3));
}

bool TFormZNSystem::refusedHere(bool remote) {
    if (remote) xMessage(SystemCheck::serverOnlyText(dataFolder()));
    return remote;
}

bool TFormZNSystem::runBusy(const std::function<bool()>& work) {
    qb::kit::WaitCursor wait;
    m_busy = true;
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        // Without this reset before the rethrow, closeEvent would go on refusing and the window
        // could not be closed after an error.
        m_busy = false;
        throw;
    }
    m_busy = false;
    activateWindow();
    return ok;
}

// The refusal comes before the buttons are disabled, so a refused window stays usable. The check
// has its own test of the folder, isClientPath, while the deletion uses isRemoteForDeletion.
void TFormZNSystem::RunCheck() {
    if (refusedHere(SystemCheck::isClientPath(dataFolder()))) return;
    // They stay disabled after the check: a second run needs a fresh window.
    for (QPushButton* b : {ButtonCheck, ButtonEvent, ButtonClose})
        b->setEnabled(false);
    const bool ok = runBusy([this] {
        // The start time has to be set before showElapsed, which subtracts it; that first call
        // also gives the label its text before it becomes visible.
        m_start = qb::Clock::now().time();
        showElapsed();
        LabelTime->setVisible(true);
        LabelTable->setVisible(true);
        m_clock->start();
        m_check.TablesOnly = TablesOnly;
        const bool clean = m_check.runCheck(
            dataFolder(), barProgress(ProgressBar1, [this](const QString& t) { LabelTable->setText(t); }));
        // The clock ticks once a second, so the call after stopping it brings the label up to the
        // final time.
        m_clock->stop();
        showElapsed();
        ProgressBar1->setVisible(false);
        return clean;
    });
    xMessage(ok ? SystemCheck::checkDoneText(dataFolder()) : m_check.checkStoppedText(dataFolder()));
}

void TFormZNSystem::ShowEvents() {
    TFormZNEvent events(this);
    events.OnRecall = OnRecall;
    events.exec();
}

void TFormZNSystem::DeleteAllData() {
    if (refusedHere(SystemCheck::isRemoteForDeletion(dataFolder()))) return;
    // Events are processed during the deletion, so a second click on an enabled button could start
    // it again inside the first run.
    ButtonDelete->setEnabled(false);
    const bool ok = runBusy([this] {
        // The code box doubles as the status line: each progress text replaces the code that was
        // typed.
        const bool clean = m_check.deleteAllData(
            dataFolder(), barProgress(ProgressBar2, [this](const QString& t) { EditCode->setText(t); }));
        ProgressBar2->setVisible(false);
        return clean;
    });
    xMessage(ok ? SystemCheck::deletionDoneText() : m_check.deletionStoppedText());
    // Reached after a stopped deletion as well as a finished one, so 1 tells the caller that the
    // deletion was run, not that it succeeded.
    done(1);
}

// Uses neither m_check nor a control, so the window need not be shown for it; ServerName has to be
// set first if the folder is not xServerName.
void TFormZNSystem::RemoveAllIndexFiles() {
    SystemCheck::removeAllIndexFiles(dataFolder());
}
