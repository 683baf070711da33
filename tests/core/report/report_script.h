#pragma once
// Runs a report driver headless: answers its print dialogs in order, reads
// and closes the preview and the Excel export it opens, and records what a
// printer would draw.
#include "core/excel/TFormDBF2Excel.h"
#include "core/report/xPrtBoard.h"
#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/report/xPrtPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

// Polls for the driver's modal windows while it runs: each print dialog takes
// the next step (Esc when none is left), each preview is read page by page
// and closed.
class ReportScript {
  public:
    using Step = std::function<void(TFormPrtPageSetUp*)>;

    ReportScript() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // A dialog answered with a key after the range, copies, bottom margin
    // and "반복표시" are set (a blank range, 0 copies, a negative margin leave
    // the control as it is).
    static Step answer(Qt::Key key, const QString& range = {}, bool loop = false, int copies = 0,
                       int bottomMargin = -1) {
        return [=](TFormPrtPageSetUp* f) {
            if (!range.isEmpty()) f->ComboBoxRange->setCurrentText(range);
            f->CheckBoxLoop->setChecked(loop);
            if (copies > 0) f->EditCopies->setText(QString::number(copies));
            if (bottomMargin >= 0) f->EditBottomMargin->setText(QString::number(bottomMargin));
            QTest::keyClick(f, key);
        };
    }

    QList<Step> steps;
    int dialogs = 0;             // print dialogs shown
    QList<QStringList> previews; // per preview, the text of each page
    QList<QString> previewFiles;
    // Per drawn preview (a form's), what it draws and its page count.
    struct Drawn {
        QList<qb::report::RecordingCanvas::Op> ops;
        int pages = 0;
    };
    QList<Drawn> drawnPreviews;
    struct Export {
        QString kind, section, file;
        QList<QStringList> rows; // as staged for the sheet
    };
    QList<Export> exports;

  private:
    void poll() {
        if (m_busy) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->property("scripted").toBool()) return;
        m_busy = true;
        if (auto* f = qobject_cast<TFormPrtPageSetUp*>(w); !f || !f->State.AutoPrint)
            w->setProperty("scripted", true);
        if (auto* f = qobject_cast<TFormPrtPageSetUp*>(w); f && f->State.AutoPrint) {
            // It answers by itself.
        } else if (f) {
            ++dialogs;
            if (steps.isEmpty())
                QTest::keyClick(f, Qt::Key_Escape);
            else
                steps.takeFirst()(f);
            if (f->isVisible()) f->close();
        } else if (auto* b = qobject_cast<TFormPrtBoard*>(w)) {
            QStringList pages;
            for (int i = 1; i <= b->PageCount; ++i) {
                b->ShowPage(i);
                pages << b->MemoPage->toPlainText();
            }
            previews << pages;
            previewFiles << b->FileName;
            b->close();
        } else if (auto* d = qobject_cast<TFormPrtPages*>(w)) {
            drawnPreviews << Drawn{d->Ops, d->PageCount()};
            d->close();
        } else if (auto* x = qobject_cast<TFormDBF2Excel*>(w)) {
            x->FillFromReportFile();
            exports << Export{x->SourceKind, x->Section, x->ReportFile, x->Staged().rows};
            x->close();
        }
        m_busy = false;
    }

    QTimer m_timer;
    bool m_busy = false;
};

// The printer target draws on `rec` for as long as this lives.
class RecordPrinter {
  public:
    explicit RecordPrinter(qb::report::RecordingCanvas& rec) {
        m_previous = qb::report::setCanvasFactory(
            [&rec](const qb::report::PrtDevice&) { return std::make_unique<Forward>(rec); });
    }
    ~RecordPrinter() { qb::report::setCanvasFactory(m_previous); }

  private:
    // A canvas that the output object owns and frees, drawing on the test's.
    struct Forward : qb::report::PrtCanvas {
        explicit Forward(qb::report::RecordingCanvas& r) : rec(r) {}
        bool beginDoc(const QString& title) override {
            rec.font = font;
            return rec.beginDoc(title);
        }
        void endDoc() override { rec.endDoc(); }
        void newPage() override { rec.newPage(); }
        void drawText(int x, int y, const QString& text) override {
            rec.font = font;
            rec.drawText(x, y, text);
        }
        void printerCodes(const QByteArray& codes) override { rec.printerCodes(codes); }
        qb::report::RecordingCanvas& rec;
    };
    qb::report::CanvasFactory m_previous;
};
