// The parts of a report run both drivers share.
#include "core/report/xReportRun.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxCursor.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrtBoard.h"
#include "core/report/xPrtPages.h"
#include "core/report/xPrtStat.h"
#include "platform/fs/paths.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace qb::report {

// Runs the print dialog in a loop and hands each chosen output to the driver's callback. The
// driver's fields are copied once into a new TxPrtOn, whose Target, WiderThanPage and RepeatMenu
// decide after each dialog whether to print, ask again or stop. For one pass, openOutput starts
// the document, StatusPass lends the driver the window that status() and cancelled() use, and
// finishOutput closes the output before it shows the result.
TxReportDriver::TxReportDriver() = default;
TxReportDriver::~TxReportDriver() = default;

bool TxReportDriver::cancelled() const {
    // Outside a StatusPass there is no window, and the answer is false.
    return StatusForm && StatusForm->Cancelled;
}

void TxReportDriver::status() {
    // SetStat may run pending events, so a click on the cancel button can set Cancelled during
    // this call. PrtOn is read whenever a window exists, so a StatusPass has to end before the run
    // does.
    if (StatusForm) StatusForm->SetStat(printingPageText(PrtOn->PageNo));
}

void TxReportDriver::execute(const RunKind& kind,
                             const std::function<void(const QString& range, qint64 startRecord)>& output) {
    // Without a table the dialog does not appear and PrtOn stays null.
    if (!Table) return;
    WorkFileName = workfile::path();
    const kit::ControlsDisabled suspended(*Table);
    // Read once before the loop: a repeated output gets the same start record even when the pass
    // before it moved the table.
    const qint64 startRecord = Table->recNo();

    PrtOn = std::make_unique<TxPrtOn>();
    // Declared after the suspended controls and so destroyed before them: PrtOn is gone by the
    // time the grids come back, also when output throws.
    const auto freeLater = qScopeGuard([this] { PrtOn.reset(); });
    TxPrtOn& p = *PrtOn;
    p.RangeKind = QLatin1String(kind.rangeKind);
    p.AutoPrint = kind.autoPrint;
    p.TemplateName = TemplateName;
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
    p.DrawnPreview = DrawnPreview;
    p.NoPaging = kind.noPaging;
    p.FitToPage = kind.fitToPage;
    p.ExcelAllowed = kind.excel;

    for (;;) {
        QCoreApplication::processEvents();
        p.PrtSetUp(JobName);
        if (p.Target == QLatin1String("LOOP")) continue;
        if (p.Target == QLatin1String("EXIT")) break;
        // A target that does not print, such as "EXC" in a run without Excel, skips the output but
        // still reaches the repeat test below.
        if (printsTo(p.Target, kind.excel)) output(p.Range, startRecord);
        // Lines wider than the page at any size: nothing was printed; the
        // dialog comes again, in landscape, and says so.
        if (p.Target == QLatin1String("PRT") && p.WiderThanPage) continue;
        // An automatic run's dialog answers by itself, so a stored "반복표시"
        // would print again and again.
        if (p.RepeatMenu != QLatin1String("Y") || kind.autoPrint) break;
        QCoreApplication::processEvents();
    }
}

QString textFileMessage(const QString& fileName) {
    return QStringLiteral("보고서가 텍스트 화일로 생성되었습니다.\r"
                          "편집기(Editor)나 워드프로세서(WordProcessor)에서\r"
                          "불러들여 재구성이나 인쇄작업이 가능합니다.\r\r") +
           fileName;
}

QString printingPageText(int pageNo) {
    return QStringLiteral("현재 인쇄중인 페이지 : ") + QString::number(pageNo);
}

StatusPass::StatusPass(TFormPrtStat*& field, const QString& title)
    : m_field(field), m_form(std::make_unique<TFormPrtStat>()) {
    m_form->DocTitle = title;
    m_form->Cancelled = false;
    m_form->show();
    // m_field refers to the driver's own pointer, so the driver must outlive the pass.
    m_field = m_form.get();
}

StatusPass::~StatusPass() {
    // Cleared before the window is freed and events run, so that code reached from processEvents
    // finds null and not a dead window. The earlier value is not restored, so passes must not be
    // nested.
    m_field = nullptr;
    m_form->hide();
    m_form.reset();
    QCoreApplication::processEvents();
}

bool printsTo(const QString& target, bool excel) {
    return target == QLatin1String("PRT") || target == QLatin1String("SCR") ||
           target == QLatin1String("TXT") || (excel && target == QLatin1String("EXC"));
}

bool openOutput(TxPrtOn& p, const QString& title) {
    if (p.OpenOutput(title)) return true;
    xMessage(QStringLiteral("프린터를 사용할 수 없습니다"));
    return false;
}

QString linesCutText() {
    return QStringLiteral("인쇄할 줄이 용지의 폭보다 넓어, 글자를 가장 작게 줄여 인쇄하였지만 "
                          "줄의 오른쪽 끝은 용지에 들어가지 않았습니다.\r\r"
                          "모든 내용을 보려면 미리보기, 문서파일 또는 엑셀저장을 이용하거나 더 넓은 용지를 "
                          "선택하십시오.");
}

void finishOutput(TxPrtOn& p, const QString& jobName) {
    p.CloseOutput();
    if (p.Target == QLatin1String("PRT") && p.LinesCut) {
        xMessage(linesCutText());
    } else if (const RecordingCanvas* pages = p.Pages()) {
        // Recorded pages are tested before "SCR", so a drawn form gets this preview and not the
        // line preview of the work file.
        TFormPrtPages preview;
        preview.Ops = pages->ops;
        preview.Device = p.Device;
        preview.exec();
    } else if (p.Target == QLatin1String("SCR")) {
        TFormPrtBoard board;
        board.FileName = workfile::path();
        board.PageCount = p.PageNo;
        board.exec();
    } else if (p.Target == QLatin1String("TXT")) {
        xMessage(textFileMessage(paths::native(p.TextFileName)));
    } else if (p.Target == QLatin1String("EXC")) {
        TFormDBF2Excel excel;
        excel.SourceKind = QStringLiteral("SDF");
        excel.Section = jobName;
        excel.ReportFile = workfile::path();
        excel.exec();
    }
}

} // namespace qb::report
