// The list-report driver.
#include "core/report/xDBReport.h"

#include "core/kit/TxCursor.h"
#include "core/report/xPrtStat.h"
#include "core/report/xReportRun.h"

#include <QCoreApplication>

namespace qb::report {

namespace {
void call(const std::function<void()>& event) {
    if (event) event();
}
bool ask(const std::function<bool()>& event) {
    return event && event();
}
} // namespace

TxDBReport::TxDBReport() = default;
TxDBReport::~TxDBReport() = default;

bool TxDBReport::cancelled() const {
    return StatusForm && StatusForm->Cancelled;
}

void TxDBReport::status() {
    if (StatusForm) StatusForm->SetStat(printingPageText(PrtOn->PageNo));
}

void TxDBReport::Execute() {
    if (!Table) return;
    WorkFileName = workfile::path();
    const kit::ControlsDisabled suspended(*Table);
    const qint64 startRecord = Table->recNo();

    PrtOn = std::make_unique<TxPrtOn>();
    struct Free {
        std::unique_ptr<TxPrtOn>& p;
        ~Free() { p.reset(); }
    } freeLater{PrtOn};
    TxPrtOn& p = *PrtOn;
    p.RangeKind = QStringLiteral("ALL");
    p.AutoPrint = false;
    p.FontName = FontName;
    p.FontSize = FontSize;
    p.LPI = LPI;
    p.CPI = CPI;
    p.LeftMargin = LeftMargin;
    p.TopMargin = TopMargin;
    p.BottomMargin = BottomMargin;
    p.Landscape = Landscape;
    p.RangeFree = RangeFree;
    p.FromStart = FromStart;
    p.NoPreview = NoPreview;
    p.ExcelAllowed = true;

    for (;;) {
        p.PrtSetUp(JobName);
        if (p.Target == QLatin1String("LOOP")) continue;
        if (p.Target == QLatin1String("EXIT")) break;
        if (printsTo(p.Target, true)) {
            if (p.Range == QStringLiteral("처음부터")) {
                Run(0);
            } else if (p.Range == QStringLiteral("현재이하")) {
                Run(startRecord);
            } else if (p.Range == QStringLiteral("현재위치")) {
                // The record that was current when the run began, alone.
                Table->go(startRecord);
                const QString kept = RangeMode;
                RangeMode = QStringLiteral("ONE");
                struct Restore {
                    QString& mode;
                    QString kept;
                    ~Restore() { mode = kept; }
                } restore{RangeMode, kept};
                Run(startRecord);
            }
        }
        if (p.RepeatMenu != QLatin1String("Y")) break;
        QCoreApplication::processEvents();
    }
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
        const StatusPass pass(StatusForm, Title);
        const int copies = std::max(p.Copies, 1);
        for (int copy = 1; copy <= copies && !cancelled(); ++copy) {
            records(start, false);
            // A cancelled run starts no further copy, so it needs no page for one.
            const bool aborted = p.Target == QLatin1String("PRT") && p.Canvas && p.Canvas->aborted();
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

void TxDBReport::records(qint64 start, bool pass) {
    TxPrtOn& p = *PrtOn;
    const bool one = RangeMode == QLatin1String("ONE");
    auto pageBreak = [&] {
        if (!pass) p.NewPage();
    };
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
            if (!OnNextData()) return;
            Table->goTop();
            // A further table without records: ask for the next one.
            if (Table->eof()) continue;
        } else if (Table->eof() || (one && !first)) {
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
        if (p.CurLine() > p.LastLine - FooterLines) {
            call(OnDetailEnd);
            p.NewPage();
            call(OnHeader);
            status();
        }
        QCoreApplication::processEvents();
        call(OnDetail);
        DetailTable->skip(1);
    }
}

} // namespace qb::report
