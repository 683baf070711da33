/*
 * Drives two progress windows that share one builder and one rule for when to redraw. The caller
 * sets the range with SetMax, which also restarts the pace, then reports positions from its loop.
 * Each position goes through ProgressPace::due; one that is not due returns at once, with nothing
 * drawn and no events handled. The second window also keeps a running count and has a stop button,
 * which sets a flag that the caller's loop has to read.
 */
#include "core/kit/xProgress.h"

#include "core/kit/xProgressTerm.h"
#include "core/module/xModule.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::kit {

void buildProgressWindow(TxForm* form, QGroupBox*& box, QProgressBar*& bar, QLabel*& counter) {
    form->setWindowTitle(QStringLiteral(" 진행상태"));
    // CustomizeWindowHint with just the title hint leaves out the close button, so the title bar
    // offers no way to close the window while the loop runs.
    form->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box = new QGroupBox(QStringLiteral("제목"), form);
    box->setObjectName(QStringLiteral("GroupBoxData"));
    bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setVisible(false);
    counter = new QLabel(box);
    counter->setObjectName(QStringLiteral("LabelCnt"));
    counter->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(bar);
    inner->addWidget(counter);
    auto* outer = new QVBoxLayout(form);
    outer->addWidget(box);
    form->resize(420, 130);
}

// Every value that passes restarts the timer. With a maximum of 1000 and steps of 50 ms, 1 is
// shown, then 5 (200 ms later), then 9; 1000 passes whatever the time, because it is not below the
// maximum.
bool ProgressPace::due(int value, int max) {
    if (m_shown.isValid() && value < max && m_shown.elapsed() < kIntervalMs) return false;
    m_shown.start();
    return true;
}

} // namespace qb::kit

static QString titleText(const QString& title) {
    return QStringLiteral(" ") + xTrim(title) + QStringLiteral(" ");
}

// ---------------------------------------------------------------- TFormProgress

TFormProgress::TFormProgress(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormProgress"));
    qb::kit::buildProgressWindow(this, GroupBoxData, AdvSmoothProgressBar1, LabelCnt);
}

void TFormProgress::FormShow() {
    move(100, 100);
    AdvSmoothProgressBar1->setVisible(true);
}

void TFormProgress::SetTitle(const QString& title) {
    GroupBoxData->setTitle(titleText(title));
}

void TFormProgress::SetMax(int n) {
    // A negative n becomes 0. Qt then draws a busy bar, and since no position from 0 up is below
    // that maximum, the pace lets each of them through.
    AdvSmoothProgressBar1->setRange(0, std::max(0, n));
    // SetPosition writes the counter just for maxima above 100, so a number left from a longer run
    // would otherwise stay on show.
    if (n <= 100) LabelCnt->clear();
    m_pace.restart();
}

void TFormProgress::SetPosition(int n) {
    if (!m_pace.due(n, AdvSmoothProgressBar1->maximum())) return;
    QCoreApplication::processEvents();
    AdvSmoothProgressBar1->setValue(n);
    if (AdvSmoothProgressBar1->maximum() > 100) LabelCnt->setText(QString::number(n));
}

// ---------------------------------------------------------------- TFormProgressTerm

TFormProgressTerm::TFormProgressTerm(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormProgressTerm"));
    qb::kit::buildProgressWindow(this, GroupBoxData, AdvSmoothProgressBar1, LabelCnt);
    ButtonStop = new QPushButton(QStringLiteral("작업중단[F12]"), this);
    ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
    ButtonStop->setToolTip(
        QStringLiteral("작업시간이 오래걸리는 경우 중단하였다가 나중에 다시 시도하셔도 됩니다."));
    // layout() is the outer layout that buildProgressWindow gave the form, so the button has to be
    // added after that call.
    layout()->addWidget(ButtonStop);
    // The window is hidden, not freed: the caller still holds it and reads Cancelled. Nothing here
    // sets the flag back to false.
    onClick(ButtonStop, [this] {
        Cancelled = true;
        hide();
    });
    bindKey(Qt::Key_F12, ButtonStop);
}

void TFormProgressTerm::FormShow() {
    move(100, 100);
    AdvSmoothProgressBar1->setVisible(true);
}

void TFormProgressTerm::SetTitle(const QString& title) {
    GroupBoxData->setTitle(titleText(title));
}

void TFormProgressTerm::SetMax(int n) {
    AdvSmoothProgressBar1->setRange(0, std::max(0, n));
    m_pace.restart();
}

// Changes the number without drawing it: after SetCount(10) the next Step counts 11. SetMax leaves
// Count alone, so a second run on the same window starts from 0 only after SetCount(0).
void TFormProgressTerm::SetCount(int n) {
    Count = n;
}

void TFormProgressTerm::Step() {
    ++Count;
    showValue(Count);
}

void TFormProgressTerm::SetPosition(int n) {
    showValue(n);
}

void TFormProgressTerm::showValue(int n) {
    if (!m_pace.due(n, AdvSmoothProgressBar1->maximum())) return;
    LabelCnt->setText(QString::number(n) + QStringLiteral(" / ") +
                      QString::number(AdvSmoothProgressBar1->maximum()));
    AdvSmoothProgressBar1->setValue(n);
    // A click on the stop button is handled in here, so Cancelled can turn true during Step and is
    // worth testing right after it. Other windows' handlers may run here too, in the middle of the
    // caller's loop.
    QCoreApplication::processEvents();
}
