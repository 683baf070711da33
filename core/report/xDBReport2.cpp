// The one-record report driver.
#include "core/report/xDBReport2.h"

#include "core/kit/TxCursor.h"
#include "core/report/xPrtStat.h"
#include "core/report/xReportRun.h"

#include <QCoreApplication>

#include <utility>

namespace qb::report {

namespace {
void callReportEvent(const std::function<void()>& event) {
    if (event) event();
}
} // namespace

TxDBReport2::TxDBReport2() = default;
TxDBReport2::~TxDBReport2() = default;

// Each branch places the table before Run, because PrintDoc and PrintPass take the current record
// as the start of the output. A range with another name prints nothing.
void TxDBReport2::Execute() {
    execute({.rangeKind = "ONE", .autoPrint = AutoPrint, .noPaging = NoPaging},
            [this](const QString& range, qint64 startRecord) {
                if (range == QStringLiteral("처음부터")) {
                    Table->goTop();
                    Run(true);
                } else if (range == QStringLiteral("현재위치")) {
                    // The record that was current when the run began, also after
                    // an earlier output of this run walked the table to its end.
                    Table->go(startRecord);
                    Run(false);
                } else if (range == QStringLiteral("현재이하")) {
                    Table->go(startRecord);
                    Run(true);
                }
            });
}

void TxDBReport2::Run(bool all) {
    if (PassMode)
        PrintPass(all);
    else
        PrintDoc(all);
}

void TxDBReport2::PrintDoc(bool all) {
    TxPrtOn& p = *PrtOn;
    if (!openOutput(p, Title)) return;
    if (p.Target == QLatin1String("PRT") && p.Bold && p.Canvas) {
        // Upper case makes the match ignore how the job name is written. The bytes below stand in
        // separate literals because E is a hex digit: written right after \x1b it would be read as
        // part of that escape.
        const QString job = JobName.toUpper();
        // The bold switch of the line printers these jobs were made for.
        if (job.contains(QLatin1String("ADP")) || job.contains(QLatin1String("WTP")))
            p.Canvas->printerCodes(QByteArray("\x1b"
                                              "E"
                                              "\x01",
                                              3));
    }
    {
        const StatusPass pass(StatusForm, Title);
        // Kept because each copy walks the table to its end and the next has to start from the
        // same record.
        const qint64 from = Table->recNo();
        const int copies = std::max(p.Copies, 1);
        if (all) {
            // Declared outside the copy loop, so the break also falls between copies. With two
            // copies and a filter that passes two of three records, four pages come out with three
            // breaks. Breaking before a page, not after it, means that refused records at the end
            // leave no blank page.
            bool printed = false;
            for (int copy = 1; copy <= copies && !cancelled(); ++copy) {
                Table->go(from);
                while (!Table->eof() && !cancelled()) {
                    status();
                    // Runs before the filter, so OnFilter can rely on what OnPrepare has worked
                    // out for this record.
                    callReportEvent(OnPrepare);
                    if (!OnFilter || OnFilter()) {
                        if (printed) p.NewPage();
                        printed = true;
                        callReportEvent(OnPrint);
                    }
                    Table->skip(1);
                }
            }
        } else {
            for (int copy = 1; copy <= copies && !cancelled(); ++copy) {
                status();
                // Asked again after status(), so that a cancel noticed there stops the copy before
                // it prints.
                if (cancelled()) break;
                callReportEvent(OnPrepare);
                if (!OnFilter || OnFilter()) callReportEvent(OnPrint);
                if (copy < copies && !cancelled()) p.NewPage();
            }
        }
    }
    finishOutput(p, JobName);
}

// openOutput is reached only for a named PDF or a text file. When it fails, PassDocument stays
// false and the records still run through OnPrint, without a document.
void TxDBReport2::PrintPass(bool all) {
    TxPrtOn& p = *PrtOn;
    // A file the user named in the dialog is written, not asked for in vain.
    PassDocument = ((p.Target == QLatin1String("PRT") && p.Device.pdf) || p.Target == QLatin1String("TXT")) &&
                   openOutput(p, Title);
    try {
        const StatusPass pass(StatusForm, Title);
        const qint64 from = Table->recNo();
        const int copies = std::max(p.Copies, 1);
        bool printed = false;
        // Shared by both ranges; `printed` spans the copies, so each record after the first starts
        // a new page when a document is open. OnFilter is not asked here.
        const auto print = [&] {
            callReportEvent(OnPrepare);
            if (PassDocument && printed) p.NewPage();
            printed = true;
            callReportEvent(OnPrint);
        };
        for (int copy = 1; copy <= copies && !cancelled(); ++copy) {
            if (all) {
                Table->go(from);
                while (!Table->eof() && !cancelled()) {
                    status();
                    print();
                    Table->skip(1);
                }
            } else {
                status();
                if (cancelled()) break;
                print();
            }
        }
        // Also called after a cancelled run, but not when an event throws.
        callReportEvent(OnPassEnd);
    } catch (...) {
        // The flag is lowered before the output is closed, so it does not stay set for the next
        // run even if closing throws. The exception then goes on to the caller.
        if (std::exchange(PassDocument, false)) p.CloseOutput();
        throw;
    }
    if (std::exchange(PassDocument, false)) finishOutput(p, JobName);
}

} // namespace qb::report
