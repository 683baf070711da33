#pragma once
// Drives the label window's modal dialogs while a test runs: the print-job
// dialog takes the next step (F5 when none is left), the font and sender
// dialogs their handlers, and the status window's cancel is pressed on request.
#include "core/kit/xFontChange.h"
#include "core/report/xPrtStat.h"
#include "outreach/labels/TFormZNDM.h"
#include "outreach/labels/TFormZNDMPageSetUp.h"
#include "outreach/labels/TFormZNDMSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

class LabelScript {
  public:
    using Step = std::function<void(TFormZNDMPageSetUp*)>;
    static Step key(Qt::Key k) {
        return [k](TFormZNDMPageSetUp* f) { QTest::keyClick(f, k); };
    }

    QList<Step> setUpSteps;                        // print-job dialogs, in order
    std::function<void(TFormFontChange*)> onFont;  // the font dialog
    std::function<void(TFormZNDMSet*)> onSender;   // the sender block
    std::function<void(TFormZNDM*)> onLabelWindow; // the label window shown modally
    bool cancelPrinting = false;                   // press the status window's cancel once it shows
    int setUps = 0;
    QStringList setUpTitles;

    LabelScript() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

  private:
    void poll() {
        if (cancelPrinting)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<TFormPrtStat*>(w); s && s->isVisible() && !s->Cancelled)
                    s->ButtonCancel->click();
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("scripted").toBool()) return;
        w->setProperty("scripted", true);
        if (auto* f = qobject_cast<TFormZNDMPageSetUp*>(w)) {
            ++setUps;
            setUpTitles << f->windowTitle();
            if (setUpSteps.isEmpty())
                QTest::keyClick(f, Qt::Key_F5);
            else
                setUpSteps.takeFirst()(f);
        } else if (auto* f = qobject_cast<TFormFontChange*>(w); f && onFont) {
            onFont(f);
        } else if (auto* f = qobject_cast<TFormZNDMSet*>(w); f && onSender) {
            onSender(f);
        } else if (auto* f = qobject_cast<TFormZNDM*>(w); f && onLabelWindow) {
            // From the event loop, so that the window's own dialogs are answered too.
            QTimer::singleShot(0, f, [this, f] { onLabelWindow(f); });
        } else {
            w->setProperty("scripted", false);
        }
    }

    QTimer m_timer;
};
