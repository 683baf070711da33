// The print dialog's settings, printer list and page geometry.
#include "core/report/xPrtPageSetUpState.h"

#include "core/report/xPrintForm.h"
#include "core/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QPrinterInfo>

namespace paths = qb::paths;

namespace qb::report {

QString prtSettingsFile() {
    return xProgramLogFile(QStringLiteral("ZNPRINT.INI"));
}

PrtJobSettings PrtJobSettings::load(const QString& job) {
    const IniFile ini(prtSettingsFile());
    PrtJobSettings d;
    PrtJobSettings s;
    s.LPI = ini.readInteger(job, QStringLiteral("LPI"), d.LPI);
    s.CPI = ini.readString(job, QStringLiteral("CPI"), d.CPI);
    s.FONTSIZE = ini.readInteger(job, QStringLiteral("FONTSIZE"), d.FONTSIZE);
    s.FONTNAME = ini.readString(job, QStringLiteral("FONTNAME"), d.FONTNAME);
    s.DUPEPAGE = ini.readInteger(job, QStringLiteral("DUPEPAGE"), d.DUPEPAGE);
    s.LEFTMARGIN = ini.readInteger(job, QStringLiteral("LEFTMARGIN"), d.LEFTMARGIN);
    s.LEFTMISE = ini.readInteger(job, QStringLiteral("LEFTMISE"), d.LEFTMISE);
    s.TOPMARGIN = ini.readInteger(job, QStringLiteral("TOPMARGIN"), d.TOPMARGIN);
    s.TOPMISE = ini.readInteger(job, QStringLiteral("TOPMISE"), d.TOPMISE);
    s.BOTTOMMARGIN = ini.readInteger(job, QStringLiteral("BOTTOMMARGIN"), d.BOTTOMMARGIN);
    s.ORIENTATIONS = ini.readInteger(job, QStringLiteral("ORIENTATIONS"), d.ORIENTATIONS);
    s.PRINTERINDEX = ini.readInteger(job, QStringLiteral("PRINTERINDEX"), d.PRINTERINDEX);
    s.LOOPMENU = ini.readString(job, QStringLiteral("LOOPMENU"), d.LOOPMENU);
    s.FONTBOLD = ini.readString(job, QStringLiteral("FONTBOLD"), d.FONTBOLD);
    s.TARGETMODE = ini.readString(job, QStringLiteral("TARGETMODE"), d.TARGETMODE);
    return s;
}

bool PrtJobSettings::save(const QString& job) const {
    paths::makeDir(xProgramLogDir());
    auto n = [](int v) { return QString::number(v); };
    return writeIniEntries(prtSettingsFile(), job,
                           {{QStringLiteral("LPI"), n(LPI)},
                            {QStringLiteral("CPI"), CPI},
                            {QStringLiteral("FONTSIZE"), n(FONTSIZE)},
                            {QStringLiteral("FONTNAME"), FONTNAME},
                            {QStringLiteral("DUPEPAGE"), n(DUPEPAGE)},
                            {QStringLiteral("LEFTMARGIN"), n(LEFTMARGIN)},
                            {QStringLiteral("LEFTMISE"), n(LEFTMISE)},
                            {QStringLiteral("TOPMARGIN"), n(TOPMARGIN)},
                            {QStringLiteral("TOPMISE"), n(TOPMISE)},
                            {QStringLiteral("BOTTOMMARGIN"), n(BOTTOMMARGIN)},
                            {QStringLiteral("ORIENTATIONS"), n(ORIENTATIONS)},
                            {QStringLiteral("PRINTERINDEX"), n(PRINTERINDEX)},
                            {QStringLiteral("LOOPMENU"), LOOPMENU},
                            {QStringLiteral("FONTBOLD"), FONTBOLD},
                            {QStringLiteral("TARGETMODE"), TARGETMODE}});
}

namespace {
std::function<PrinterList()>& printerSource() {
    static std::function<PrinterList()> source;
    return source;
}
} // namespace

PrinterList installedPrinters() {
    if (printerSource()) return printerSource()();
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

void setPrinterSource(std::function<PrinterList()> source) {
    printerSource() = std::move(source);
}

PrtGeometry prtGeometry(const PrtPage& page, int lpi, const QString& cpi) {
    PrtGeometry g;
    g.heightInches = page.dpiY > 0 ? double(page.heightDots) / page.dpiY : 0;
    g.widthInches = page.dpiX > 0 ? double(page.widthDots) / page.dpiX : 0;
    const int lines = lpi > 0 ? lpi : 8;
    double chars = xStrToFloat(cpi);
    if (!(chars > 0)) chars = 12;
    g.linesPerPage = g.heightInches * lines;
    g.charsPerLine = int(chars * g.widthInches);
    return g;
}

QString PrtPageSetUpState::preselectedRange(const QString& rangeKind, bool rangeFree, bool fromStart) {
    if (fromStart) return QStringLiteral("처음부터");
    if (rangeFree) return {};
    return rangeKind == QLatin1String("ONE") ? QStringLiteral("현재위치") : QStringLiteral("처음부터");
}

void PrtPageSetUpState::load() {
    if (JobName.trimmed().isEmpty()) JobName = QStringLiteral("dolven");
    s = PrtJobSettings::load(JobName);
    auto margin = [](int fixedValue, int& value) {
        if (fixedValue != 0) value = fixedValue == -1 ? 0 : fixedValue;
    };
    if (fixed.isFixedLpi()) s.LPI = fixed.lpi;
    if (fixed.isFixedCpi()) s.CPI = fixed.cpi.trimmed();
    if (fixed.isFixedFont()) s.FONTNAME = fixed.fontName;
    if (fixed.isFixedSize()) s.FONTSIZE = fixed.fontSize;
    margin(fixed.topMargin, s.TOPMARGIN);
    margin(fixed.bottomMargin, s.BOTTOMMARGIN);
    margin(fixed.leftMargin, s.LEFTMARGIN);
    if (fixed.landscape) s.ORIENTATIONS = 0;
    if (fixed.isFixedRange()) s.TARGETMODE = fixed.range;
    applyPrinter();
}

void PrtPageSetUpState::applyPrinter() {
    const PrinterList installed = installedPrinters();
    Printers = installed.names;
    Printers.append(pdfTargetName());
    if (s.PRINTERINDEX < -1 || s.PRINTERINDEX >= Printers.size()) s.PRINTERINDEX = -1;
    if (s.PRINTERINDEX >= 0) {
        PrinterRow = s.PRINTERINDEX;
    } else {
        // The default printer; without any, the PDF target.
        PrinterRow = int(installed.names.indexOf(installed.defaultName));
        if (PrinterRow < 0) PrinterRow = installed.names.isEmpty() ? int(Printers.size()) - 1 : 0;
    }
    page = printerPage(device());
    geometry = prtGeometry(page, s.LPI, s.CPI);
}

void PrtPageSetUpState::save() const {
    s.save(JobName);
}

QString PrtPageSetUpState::templatePath() const {
    return xPrintFormPath(JobName);
}

PrtDevice PrtPageSetUpState::device() const {
    PrtDevice d;
    d.pdf = isPdf();
    d.printerName = d.pdf ? QString() : printerName();
    d.pdfFileName = PdfFileName;
    d.landscape = s.ORIENTATIONS != 1;
    d.font = {s.FONTNAME.trimmed(), s.FONTSIZE, s.FONTBOLD == QLatin1String("Y")};
    return d;
}

QString PrtPageSetUpState::automaticPdfName(const QString& jobName) {
    const QString doc = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    paths::makeDir(doc);
    const QString job = jobName.section(QLatin1Char('.'), 0, 0);
    return paths::join(
        doc,
        QStringLiteral("DOLVEN-%1-%2.PDF").arg(job, Clock::now().toString(QStringLiteral("yyMMdd-HHmmss"))));
}

} // namespace qb::report
