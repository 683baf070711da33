// The print dialog's settings, printer list and page geometry.
#include "core/report/xPrtPageSetUpState.h"

#include "core/report/xPrintForm.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QPrinterInfo>

namespace paths = qb::paths;

namespace qb::report {

// Turns a print job's stored settings into the values, printer and page geometry that printing
// uses. Loading lays the job's INI section over the defaults, lets the values fixed by the report
// win, then picks the printer row and measures its page. The page and geometry are kept as
// computed, so a change of printer, orientation or spacing has to go through applyPrinter() again
// before the fit of the lines is judged. The fit functions only read that state, and saving writes
// the settings back through the same key table that loaded them.
QString prtSettingsFile() {
    return xProgramLogFile(QStringLiteral("ZNPRINT.INI"));
}

namespace {
// The keys of a job's section in the order they are written, each with the
// setting it holds: a number or a text.
struct JobKey {
    const char* name;
    // One of the two member pointers is set in each row. Loading and saving test number first and
    // otherwise use text unchecked, so a row with neither would dereference a null member pointer.
    int PrtJobSettings::*number = nullptr;
    QString PrtJobSettings::*text = nullptr;
};
// A setting without a row here is neither read nor written and stays at its default after loading.
const JobKey kJobKeys[] = {
    {"LPI", &PrtJobSettings::LPI},
    {"CPI", nullptr, &PrtJobSettings::CPI},
    {"FONTSIZE", &PrtJobSettings::FONTSIZE},
    {"FONTNAME", nullptr, &PrtJobSettings::FONTNAME},
    {"DUPEPAGE", &PrtJobSettings::DUPEPAGE},
    {"LEFTMARGIN", &PrtJobSettings::LEFTMARGIN},
    {"LEFTMISE", &PrtJobSettings::LEFTMISE},
    {"TOPMARGIN", &PrtJobSettings::TOPMARGIN},
    {"TOPMISE", &PrtJobSettings::TOPMISE},
    {"BOTTOMMARGIN", &PrtJobSettings::BOTTOMMARGIN},
    {"ORIENTATIONS", &PrtJobSettings::ORIENTATIONS},
    {"PRINTERINDEX", &PrtJobSettings::PRINTERINDEX},
    {"LOOPMENU", nullptr, &PrtJobSettings::LOOPMENU},
    {"FONTBOLD", nullptr, &PrtJobSettings::FONTBOLD},
    {"TARGETMODE", nullptr, &PrtJobSettings::TARGETMODE},
};
} // namespace

PrtJobSettings PrtJobSettings::load(const QString& job) {
    const IniFile ini(prtSettingsFile());
    PrtJobSettings s;
    for (const JobKey& k : kJobKeys) {
        const QString key = QLatin1String(k.name);
        // The member still holds its default here, and that value is passed as the fallback for
        // the key.
        if (k.number)
            s.*k.number = ini.readInteger(job, key, s.*k.number);
        else
            s.*k.text = ini.readString(job, key, s.*k.text);
    }
    return s;
}

bool PrtJobSettings::save(const QString& job) const {
    paths::makeDir(xProgramLogDir());
    QList<IniEntry> entries;
    for (const JobKey& k : kJobKeys)
        entries.append({QLatin1String(k.name), k.number ? QString::number(this->*k.number) : this->*k.text});
    return writeIniEntries(prtSettingsFile(), job, entries);
}

namespace {
// The function-local static is built on first use, so a source can be set at any point of
// start-up. It stays empty until setPrinterSource() fills it.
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
    // A resolution of zero gives zero inches instead of a division by zero. For example, 6600 dots
    // at 600 dpi are 11 inches, which at 8 lines per inch make 88 lines.
    g.heightInches = page.dpiY > 0 ? double(page.heightDots) / page.dpiY : 0;
    g.widthInches = page.dpiX > 0 ? double(page.widthDots) / page.dpiX : 0;
    const int lines = lpi > 0 ? lpi : 8;
    double chars = xStrToFloat(cpi);
    // Written as a negated test so that NaN falls back to 12 as well as zero and negative numbers.
    if (!(chars > 0)) chars = 12;
    g.linesPerPage = g.heightInches * lines;
    // The cast drops a partial column: 12 characters per inch over 8.27 inches is 99.24, so 99.
    g.charsPerLine = int(chars * g.widthInches);
    return g;
}

QString PrtPageSetUpState::preselectedRange(const QString& rangeKind, bool rangeFree, bool fromStart) {
    // A fixed start is tested first and so wins over a free range. The blank result for a free
    // range counts as not fixed in load(), which then keeps the stored range.
    if (fromStart) return QStringLiteral("처음부터");
    if (rangeFree) return {};
    return rangeKind == QLatin1String("ONE") ? QStringLiteral("현재위치") : QStringLiteral("처음부터");
}

void PrtPageSetUpState::load() {
    if (JobName.trimmed().isEmpty()) JobName = QStringLiteral("dolven");
    s = PrtJobSettings::load(JobName);
    // Zero means the report fixes nothing, so -1 has to stand for a margin fixed at 0: -1 gives 0,
    // 3 gives 3, and 0 keeps the stored margin.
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
    // Lines that a portrait page cannot hold at any size go on a landscape one.
    TurnedLandscape = false;
    // fitPoints() needs the page that applyPrinter() has just measured. After the turn that page
    // is out of date, hence the second call; the wider page may still be too narrow.
    if (s.ORIENTATIONS == 1 && LineBytes > 0 && fitPoints() == 0) {
        s.ORIENTATIONS = 0;
        applyPrinter();
        TurnedLandscape = true;
    }
}

double PrtPageSetUpState::fitPoints() const {
    const double points = s.FONTSIZE > 0 ? s.FONTSIZE : 1;
    // With an unknown line width or page the chosen size is returned, so the lines count as
    // fitting.
    if (LineBytes <= 0 || page.widthDots <= 0 || page.dpiX <= 0) return points;
    // A cell of the column layout is half the font's em; the left margin
    // shrinks with the rest, as TxPrtOn draws.
    const double left = geometry.charsPerLine > 0
                            ? double(s.LEFTMARGIN) / geometry.charsPerLine * page.widthDots + s.LEFTMISE
                            : 0;
    // On 4800 dots at 600 dpi with a left offset of 100, 132 bytes at 10 points need 100 + 5500 =
    // 5600 dots, so the size becomes 10 * 4800 / 5600, about 8.57.
    const double need = left + LineBytes * points / 72.0 * page.dpiX / 2.0;
    if (need <= page.widthDots) return points;
    const double fitted = points * page.widthDots / need;
    // A font of 6 points or less is not reduced: its limit is its own size, so lines that are too
    // wide give 0.
    const double smallest = points > MinFitPoints ? MinFitPoints : points;
    return fitted >= smallest ? fitted : 0;
}

QString PrtPageSetUpState::fitNote() const {
    const double points = fitPoints();
    const double chosen = s.FONTSIZE > 0 ? s.FONTSIZE : 1;
    // Exact comparison works because fitPoints() returns the chosen size unchanged when the lines
    // fit; both places must keep the same 1-point floor.
    if (points == chosen && !TurnedLandscape) return {};
    const QString turned =
        TurnedLandscape
            ? QStringLiteral("인쇄할 줄이 세로 방향 용지의 폭보다 넓어 넓은방향(가로)으로 바꾸었습니다.")
            : QString();
    if (points == 0)
        return (turned.isEmpty() ? QString() : turned + QLatin1Char('\n')) +
               QStringLiteral(
                   "인쇄할 줄이 용지의 폭보다 넓습니다 (가장 넓은 줄 %1자).\n"
                   "글자를 %2포인트로 줄여도 다 들어가지 않아 그대로 인쇄하면 줄의 오른쪽이 잘립니다. "
                   "미리보기, 문서파일, 엑셀저장으로 보거나 더 넓은 용지를 선택하십시오.")
                   .arg(LineBytes)
                   .arg(MinFitPoints);
    if (points == chosen) return turned;
    const QString smaller = QString::number(points, 'f', 1);
    if (turned.isEmpty())
        return QStringLiteral("인쇄할 줄이 용지의 폭보다 넓어 글자를 %1포인트로 줄여 인쇄합니다.")
            .arg(smaller);
    return turned + QStringLiteral(" 글자는 %1포인트로 줄여 인쇄합니다.").arg(smaller);
}

void PrtPageSetUpState::applyPrinter() {
    const PrinterList installed = installedPrinters();
    Printers = installed.names;
    // The PDF target must stay last, because isPdf() recognises it by being the final row.
    Printers.append(pdfTargetName());
    // The index is a position in the current list, so it can point past the end once printers are
    // removed. With two printers and the PDF row, 0 to 2 are valid and 3 falls back to -1.
    if (s.PRINTERINDEX < -1 || s.PRINTERINDEX >= Printers.size()) s.PRINTERINDEX = -1;
    if (s.PRINTERINDEX >= 0) {
        PrinterRow = s.PRINTERINDEX;
    } else {
        // The default printer; without any, the PDF target.
        PrinterRow = int(installed.names.indexOf(installed.defaultName));
        if (PrinterRow < 0) PrinterRow = installed.names.isEmpty() ? int(Printers.size()) - 1 : 0;
    }
    // device() reads PrinterRow, so the row must be settled first.
    page = printerPage(device());
    geometry = prtGeometry(page, s.LPI, s.CPI);
}

bool PrtPageSetUpState::save() const {
    return s.save(JobName);
}

QString PrtPageSetUpState::templatePath() const {
    return xPrintFormPath(TemplateName.trimmed().isEmpty() ? JobName : TemplateName);
}

PrtDevice PrtPageSetUpState::device() const {
    PrtDevice d;
    d.pdf = isPdf();
    d.printerName = d.pdf ? QString() : printerName();
    d.pdfFileName = PdfFileName;
    d.landscape = s.ORIENTATIONS != 1;
    // The font carries the chosen size, not the reduced one from fitPoints().
    d.font = {s.FONTNAME.trimmed(), s.FONTSIZE, s.FONTBOLD == QLatin1String("Y")};
    return d;
}

QString PrtPageSetUpState::automaticPdfName(const QString& jobName) {
    const QString doc = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    paths::makeDir(doc);
    // Keeps only the part before the first dot, so "LIST.FRM" gives "LIST".
    const QString job = jobName.section(QLatin1Char('.'), 0, 0);
    return paths::join(
        doc,
        QStringLiteral("DOLVEN-%1-%2.PDF").arg(job, Clock::now().toString(QStringLiteral("yyMMdd-HHmmss"))));
}

} // namespace qb::report
