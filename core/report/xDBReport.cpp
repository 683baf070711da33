// The list-report driver.
#include "core/report/xDBReport.h"

#include "core/kit/TxCursor.h"
#include "core/report/xPrtStat.h"
#include "core/report/xReportRun.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace qb::report {

namespace {
void call(const std::function<void()>& event) {
    if (event) event();
}
// An event that is not set answers no, so it causes no break.
bool ask(const std::function<bool()>& event) {
    return event && event();
}
} // namespace

TxDBReport::TxDBReport() = default;
TxDBReport::~TxDBReport() = default;

void TxDBReport::Execute() {
    execute({.rangeKind = "ALL", .excel = true, .fitToPage = true},
            [this](const QString& range, qint64 startRecord) {
                if (range == QStringLiteral("처음부터")) {
                    Run(0);
                } else if (range == QStringLiteral("현재이하")) {
                    Run(startRecord);
                } else if (range == QStringLiteral("현재위치")) {
                    // The record that was current when the run began, alone.
                    Table->go(startRecord);
                    // records() does not position the table while RangeMode is set, hence the go()
                    // before this. The guard puts the old mode back even when Run throws;
                    // otherwise the next output of the same Execute would print one record too.
                    const QString kept = RangeMode;
                    RangeMode = QStringLiteral("ONE");
                    const auto restore = qScopeGuard([this, kept] { RangeMode = kept; });
                    Run(startRecord);
                }
            });
}

void TxDBReport::Run(qint64 start) {
    if (PassMode)
        PrintPass(start);
    else
        PrintDoc(start);
}

void TxDBReport::PrintDoc(qint64 start) {
    TxPrtOn& p = *PrtOn;
    if (!openOutput(p, Title)) return;
    {
        // The enclosing braces end the status pass before finishOutput runs.
        const StatusPass pass(StatusForm, Title);
        // A count of 0 or less still prints once.
        const int copies = std::max(p.Copies, 1);
        for (int copy = 1; copy <= copies && !cancelled(); ++copy) {
            records(start, false);
            // A cancelled run starts no further copy, so it needs no page for one.
            const bool aborted = p.Target == QLatin1String("PRT") && p.Canvas && p.Canvas->aborted();
            // The break goes between copies: with Copies at 3 it comes after the first and second,
            // and the last leaves no empty page behind.
            if (copy < copies && !cancelled() && !aborted) p.NewPage();
        }
    }
    finishOutput(p, JobName);
}

void TxDBReport::PrintPass(qint64 start) {
    const StatusPass pass(StatusForm, Title);
    const int copies = std::max(PrtOn->Copies, 1);
    for (int copy = 1; copy <= copies && !cancelled(); ++copy)
        records(start, true);
}

// Prints one copy. With `pass` set the events still run, but no page is broken and the detail loop
// is left out.
void TxDBReport::records(qint64 start, bool pass) {
    TxPrtOn& p = *PrtOn;
    const bool one = RangeMode == QLatin1String("ONE");
    auto pageBreak = [&] {
        if (!pass) p.NewPage();
    };
    // Done for each copy, because the copy before has walked the table to its end.
    if (RangeMode.trimmed().isEmpty()) {
        if (start == 0)
            Table->goTop();
        else
            Table->go(start);
    }
    bool first = true;
    call(OnStart);
    call(OnHeader);
    while (!cancelled()) {
        if (Table->eof() && OnNextData) {
            // OnNextData has to answer false at some point: a row of empty tables keeps the loop
            // turning here until it does or the run is cancelled.
            if (!OnNextData()) return;
            Table->goTop();
            // A further table without records: ask for the next one.
            if (Table->eof()) continue;
        } else if (Table->eof() || (one && !first)) {
            // An empty table without OnNextData comes straight here, so it still gets its header
            // and its end events.
            if (ask(OnEndBreak)) {
                pageBreak();
                call(OnHeader);
            }
            if (OnEnd)
                OnEnd();
            else
                call(OnFooter);
            return;
        }
        // Asked before the first record too; an event that answers true there puts a footer and a
        // page break right after the opening header.
        if (ask(OnBreak)) {
            call(OnFooter);
            pageBreak();
            call(OnHeader);
        }
        if (p.CurLine() > p.LastLine - FooterLines) {
            if (!OnEnd) call(OnFooter);
            pageBreak();
            call(OnHeader);
        }
        status();
        call(OnRecord);
        if (OnDetail && DetailTable && !pass) PrintBody();
        // In "ONE" mode the table stays put, and `first` turning false ends the loop on its next
        // turn.
        if (!one) Table->skip(1);
        first = false;
    }
}

void TxDBReport::PrintBody() {
    if (!DetailTable) return;
    TxPrtOn& p = *PrtOn;
    DetailTable->goTop();
    while (!cancelled()) {
        if (DetailTable->eof()) {
            call(OnDetailEnd);
            return;
        }
        // Checked before OnDetail, so the current detail record is not lost at the break: it is
        // printed under the new header.
        if (p.CurLine() > p.LastLine - FooterLines) {
            call(OnDetailEnd);
            p.NewPage();
            call(OnHeader);
            status();
        }
        // Lets a click on the cancel button be handled during a long detail part; the loop then
        // ends without OnDetailEnd.
        QCoreApplication::processEvents();
        call(OnDetail);
        DetailTable->skip(1);
    }
}

} // namespace qb::report
