// The text-report output object and its work file.
#include "core/report/xPrtOn.h"

#include "core/kit/error.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <cmath>
#include <optional>

namespace cp = qb::cp949;
namespace paths = qb::paths;

namespace qb::report {

// ---------------------------------------------------------------- work file

namespace workfile {

QString path() {
    const QString doc = paths::native(paths::join(xProgramDir(), QStringLiteral("DOC")));
    paths::makeDir(doc);
    return paths::native(paths::join(doc, QStringLiteral("DOLVEN.TXT")));
}

QByteArray makeRecord(const QList<QByteArray>& parts) {
    QByteArray record(RecordSize, '\0');
    for (int i = 0; i < SlotCount && i < parts.size(); ++i) {
        const QByteArray text = cp::leftBytes(parts[i], SlotText);
        char* slot = record.data() + i * SlotSize;
        slot[0] = char(quint8(text.size()));
        std::copy(text.begin(), text.end(), slot + 1);
    }
    return record;
}

QList<QByteArray> slotsOf(QByteArrayView record) {
    QList<QByteArray> out;
    for (int i = 0; i < SlotCount; ++i) {
        const qsizetype at = qsizetype(i) * SlotSize;
        if (at >= record.size()) {
            out.append(QByteArray());
            continue;
        }
        qsizetype len = quint8(record[at]);
        if (len > SlotText) len = SlotText;
        len = std::min(len, record.size() - at - 1);
        out.append(record.sliced(at + 1, len).toByteArray());
    }
    return out;
}

QString lineOf(QByteArrayView record) {
    return cp::decode(slotsOf(record).value(0));
}

QStringList cellsOf(QByteArrayView record) {
    const QString row = cp::decode(slotsOf(record).join());
    QStringList cells = row.split(QStringLiteral("||"));
    // Every cell is followed by "||": the piece after the last one is empty.
    if (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    return cells;
}

QList<QByteArray> records(const QString& path) {
    QList<QByteArray> out;
    QFile f(paths::native(path));
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray all = f.readAll();
    for (qsizetype at = 0; at + RecordSize <= all.size(); at += RecordSize)
        out.append(all.mid(at, RecordSize));
    return out;
}

} // namespace workfile

// ---------------------------------------------------------------- codes

namespace {

const QString Kinds = QStringLiteral("WFBUJ");

struct Code {
    QChar kind;
    qsizetype at = 0;    // position of "#" + kind
    int size = 0;        // points
    qsizetype close = 0; // position of the closing "#L"
    QString text;        // what the code draws
};

// A kind counts in a line when its first "#<kind>" carries two size digits
// below 90, a "#L" closes it, and the line does not name a template such as
// "ZNPRT#F1".
std::optional<Code> codeOfKind(const QString& line, QChar kind) {
    const QString mark = QLatin1Char('#') + kind;
    const qsizetype at = line.indexOf(mark);
    if (at < 0) return std::nullopt;
    if (line.contains(QStringLiteral("PRT#") + kind)) return std::nullopt;
    const QString digits = line.mid(at + 2, 2);
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (digits.size() != 2 || !digit(digits[0]) || !digit(digits[1]) || digits[0] == QLatin1Char('9'))
        return std::nullopt;
    const qsizetype close = line.indexOf(QStringLiteral("#L"), at + 4);
    if (close < 0) return std::nullopt;
    return Code{kind, at, digits.toInt(), close, line.mid(at + 4, close - at - 4)};
}

// The code drawn first: the one that stands first in the line, so that every
// piece keeps its place whatever the mix of kinds.
std::optional<Code> firstCode(const QString& line) {
    // Most lines hold no code at all.
    if (!line.contains(QLatin1Char('#'))) return std::nullopt;
    std::optional<Code> best;
    for (QChar k : Kinds) {
        auto c = codeOfKind(line, k);
        if (c && (!best || c->at < best->at)) best = c;
    }
    return best;
}

} // namespace

bool TxPrtOn::HasCode(const QString& line) {
    return firstCode(line).has_value();
}

QString TxPrtOn::CodeOf(const QString& line) {
    const auto c = firstCode(line);
    return c ? QString(c->kind) : QString();
}

QString TxPrtOn::StripCodes(const QString& line) {
    QString result;
    QString rest = line;
    while (const auto c = firstCode(rest)) {
        result += rest.left(c->at) + QStringLiteral("    ") + c->text;
        rest = QStringLiteral("  ") + rest.mid(c->close + 2);
    }
    return result + rest;
}

// ---------------------------------------------------------------- geometry

TxPrtOn::TxPrtOn() = default;

TxPrtOn::~TxPrtOn() = default;

int TxPrtOn::LineToY(int line) const {
    if (LinesPerPage <= 0) return 0;
    const int t = line >= 1 ? TopMargin + line - 1 : TopMargin - 1;
    return int(double(t) / LinesPerPage * PageHeightDots);
}

int TxPrtOn::ColToX(int column) const {
    if (CharsPerLine <= 0) return 0;
    const int t = column >= 1 ? LeftMargin + column - 1 : LeftMargin - 1;
    return int(double(t) / CharsPerLine * PageWidthDots);
}

int TxPrtOn::advance(qsizetype bytes) const {
    if (CharsPerLine <= 0) return 0;
    return int(double(bytes) / CharsPerLine * PageWidthDots);
}

// ---------------------------------------------------------------- dialog

bool TxPrtOn::PrtSetUp(const QString& jobName) {
    TFormPrtPageSetUp form;
    form.State = SetUpState(jobName);
    form.exec();
    TakeSetUp(form.State);
    QCoreApplication::processEvents();
    return true;
}

PrtPageSetUpState TxPrtOn::SetUpState(const QString& jobName) {
    if (!m_fixed) {
        PrtPageSetUpState::Fixed f;
        f.fontName = FontName;
        f.fontSize = FontSize;
        f.lpi = LPI;
        f.cpi = CPI;
        f.topMargin = TopMargin;
        f.bottomMargin = BottomMargin;
        f.leftMargin = LeftMargin;
        m_fixed = f;
    }
    PrtPageSetUpState st;
    st.JobName = jobName;
    st.TemplateName = TemplateName;
    st.AutoPrint = AutoPrint;
    st.PreviewEnabled = !NoPreview;
    st.ExcelEnabled = ExcelAllowed;
    st.fixed = *m_fixed;
    st.fixed.landscape = Landscape;
    st.fixed.range = PrtPageSetUpState::preselectedRange(RangeKind, RangeFree, FromStart);
    // How wide the lines are: the template's as the report loaded it, or a
    // document that did not fit.
    st.LineBytes = FitToPage ? std::max(xPrintFormWidth(st.templatePath()), m_wideBytes) : 0;
    return st;
}

void TxPrtOn::TakeSetUp(const PrtPageSetUpState& st) {
    PrinterName = st.printerName();
    Target = st.Target;
    Range = st.s.TARGETMODE;
    TextFileName = st.FileName;
    Copies = st.s.DUPEPAGE;
    TopMargin = st.s.TOPMARGIN;
    LeftMargin = st.s.LEFTMARGIN;
    BottomMargin = st.s.BOTTOMMARGIN;
    LeftDots = st.s.LEFTMISE;
    TopDots = st.s.TOPMISE;
    PageHeightDots = st.page.heightDots;
    PageWidthDots = st.page.widthDots;
    LinesPerPage = int(std::lrint(st.geometry.linesPerPage)); // halves to even
    LastLine = LinesPerPage - BottomMargin;
    CharsPerLine = st.geometry.charsPerLine;
    RepeatMenu = st.s.LOOPMENU == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    Bold = st.s.FONTBOLD == QLatin1String("Y");
    Device = st.device();
    // The dialog said the lines do not fit this page at any size: printed
    // anyway, they are cut (and said so), not refused again.
    if (st.LineBytes > 0 && st.fitPoints() == 0) m_refused[Device.landscape ? 1 : 0] = true;
}

// ---------------------------------------------------------------- output

bool TxPrtOn::drawsPages() const {
    return Target == QLatin1String("PRT") || (Target == QLatin1String("SCR") && DrawnPreview);
}

const RecordingCanvas* TxPrtOn::Pages() const {
    return Target == QLatin1String("SCR") && DrawnPreview && Canvas.get() == m_pages ? m_pages : nullptr;
}

bool TxPrtOn::OpenOutput(const QString& title) {
    PageNo = 1;
    LineNo = 0;
    m_pages = nullptr;
    if (Target == QLatin1String("SCR") && DrawnPreview) {
        auto pages = std::make_unique<RecordingCanvas>();
        m_pages = pages.get();
        Canvas = std::move(pages);
        m_madeCanvas = Canvas.get();
        Canvas->font = Device.font;
        Canvas->layout = PrtLayout::Columns;
        m_pending.clear();
        m_pendingPages = 1;
        WiderThanPage = LinesCut = false;
        FitScale = 1;
        return Canvas->beginDoc(title);
    }
    if (Target == QLatin1String("PRT")) {
        // Every printer output draws on the device the dialog settled last (a
        // repeated dialog may have chosen another printer or PDF file); a
        // canvas put in from outside is kept.
        if (!Canvas || Canvas.get() == m_madeCanvas) {
            Canvas = makeCanvas(Device);
            m_madeCanvas = Canvas.get();
        }
        Canvas->font = Device.font;
        Canvas->layout = PrtLayout::Columns;
        m_pending.clear();
        m_pendingPages = 1;
        WiderThanPage = LinesCut = false;
        FitScale = 1;
        return Canvas->beginDoc(title);
    }
    std::unique_ptr<fileio::WholeFile>* file = nullptr;
    QString path;
    if (Target == QLatin1String("SCR") || Target == QLatin1String("EXC")) {
        file = &RecordFile;
        path = workfile::path();
    } else if (Target == QLatin1String("TXT")) {
        file = &TextFile;
        path = paths::native(TextFileName);
    } else {
        return true;
    }
    // The work file is the program's own: what it holds is shown or exported at once.
    *file = std::make_unique<fileio::WholeFile>(path, file == &RecordFile ? fileio::Sync::Flushed
                                                                          : fileio::Sync::Durable);
    if (!(*file)->write({}))
        throw qb::Error(QStringLiteral("파일을 만들 수 없습니다.\r\r") + (*file)->status().detail());
    if (Target == QLatin1String("SCR")) writeRecord({QByteArrayLiteral(".TopPage")});
    return true;
}

void TxPrtOn::CloseOutput() {
    if (drawsPages()) {
        if (Canvas) {
            drawPending();
            if (!WiderThanPage) Canvas->endDoc();
        }
    } else if (Target == QLatin1String("SCR")) {
        if (RecordFile) writeRecord({QByteArrayLiteral(".EndPage")});
    }
    // Each file takes its place whole; what follows (the preview, the sheet,
    // the word that the file is there) only when it did.
    for (std::unique_ptr<fileio::WholeFile>* file : {&RecordFile, &TextFile}) {
        if (!*file) continue;
        const std::unique_ptr<fileio::WholeFile> done = std::move(*file);
        raiseIfNotWritten(done->commit());
    }
}

namespace {
// Writes the bytes or raises the file's error (the file and why).
void writeAll(fileio::WholeFile& file, const QByteArray& bytes) {
    if (!file.write(bytes)) raiseIfNotWritten(file.status());
}
} // namespace

void TxPrtOn::writeRecord(const QList<QByteArray>& parts) {
    if (RecordFile) writeAll(*RecordFile, workfile::makeRecord(parts));
}

void TxPrtOn::writeTextLine(const QString& text) {
    if (TextFile) writeAll(*TextFile, cp::encode(text) + QByteArrayLiteral("\r\n"));
}

void TxPrtOn::output(int line, int column, const QString& text, Via via, int dy, int dx, double lf,
                     double cf) {
    LineNo = line;
    int drawLine = line;
    if (!NoPaging && line > LastLine) {
        NewPage();
        drawLine = 0;
    }
    const bool coded = via != Via::At && HasCode(text);
    if (drawsPages()) {
        if (!Canvas) return;
        int x = ColToX(column) + LeftDots;
        int y = LineToY(drawLine) + TopDots;
        if (via == Via::At) {
            x += dx;
            y += dy;
        } else if (via == Via::Offset) {
            if (LinesPerPage > 0) y += int(PageHeightDots * lf / LinesPerPage);
            if (CharsPerLine > 0) x += int(PageWidthDots * cf / CharsPerLine);
        }
        if (coded)
            PrtCoded(y, x, text);
        else
            pend(x, y, text);
    } else if (Target == QLatin1String("SCR")) {
        writeRecord({cp::encode(coded ? StripCodes(text) : text)});
    } else if (Target == QLatin1String("TXT")) {
        writeTextLine(coded ? StripCodes(text) : text);
    }
}

void TxPrtOn::PrtText(int line, int column, const QString& text) {
    output(line, column, text, Via::Text, 0, 0, 0, 0);
}

void TxPrtOn::PrtTextAt(int line, int column, const QString& text, int dy, int dx) {
    output(line, column, text, Via::At, dy, dx, 0, 0);
}

void TxPrtOn::PrtTextOffset(int line, int column, const QString& text, double lineFraction,
                            double columnFraction) {
    output(line, column, text, Via::Offset, 0, 0, lineFraction, columnFraction);
}

void TxPrtOn::pend(int x, int y, const QString& text) {
    m_pending.append({m_pendingPages, x, y, text, Canvas->font});
}

namespace {
// A font made `scale` times its size.
PrtFont prtOnScaledFont(PrtFont f, double scale) {
    if (scale != 1) f.exactSize = (f.exactSize > 0 ? f.exactSize : double(f.size)) * scale;
    return f;
}
} // namespace

void TxPrtOn::drawPending() {
    const auto drawn = qScopeGuard([this] {
        m_pending.clear();
        m_pendingPages = 1;
    });
    // The shown bytes of every text (trailing blanks show nothing).
    QList<qsizetype> shown;
    shown.reserve(m_pending.size());
    for (const PendingText& t : m_pending) {
        qsizetype n = t.text.size();
        while (n > 0 && t.text[n - 1] == QLatin1Char(' '))
            --n;
        shown.append(n == 0 ? 0 : cp::byteLength(QStringView(t.text).left(n)));
    }
    // The right end of the widest line with the document `scale` times its
    // size, in the cells the device really draws (a font's cell need not
    // shrink in step with its size).
    const auto rightEnd = [&](double scale) {
        QHash<QPair<int, double>, double> cells; // by font size: the same few fonts over and over
        double right = 0;
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (shown[i] == 0) continue;
            const PrtFont f = prtOnScaledFont(m_pending[i].font, scale);
            const QPair<int, double> key(f.size + (f.bold ? 1000 : 0) + (f.italic ? 2000 : 0), f.exactSize);
            auto it = cells.find(key);
            if (it == cells.end()) it = cells.insert(key, Canvas->cellWidth(f));
            right = std::max(right, std::lrint(m_pending[i].x * scale) + *it * double(shown[i]));
        }
        return right;
    };
    const PrtFont base = Canvas->font;
    double scale = 1;
    double right = FitToPage && PageWidthDots > 0 ? rightEnd(1) : 0;
    if (right > PageWidthDots) {
        const double points = base.exactSize > 0 ? base.exactSize : double(base.size);
        const double smallest = points > MinFitPoints ? MinFitPoints / points : 1.0;
        for (int round = 0; round < 20 && right > PageWidthDots && scale > smallest; ++round) {
            scale = std::max(smallest, scale * PageWidthDots / right * (round == 0 ? 1.0 : 0.998));
            right = rightEnd(scale);
        }
        if (right > PageWidthDots) {
            bool& refused = m_refused[Device.landscape ? 1 : 0];
            const double cell = Canvas->cellWidth(base);
            const int bytes = cell > 0 ? int(std::ceil((rightEnd(1) - ColToX(1) - LeftDots) / cell)) : 0;
            m_wideBytes = std::max(m_wideBytes, bytes);
            if (!refused) {
                // Nothing on paper: the dialog comes again, in landscape, saying why.
                refused = true;
                WiderThanPage = true;
                Canvas->abortDoc();
                return;
            }
            LinesCut = true; // the user was told: as much as the page holds
        }
    }
    FitScale = scale;
    int page = 1;
    for (const PendingText& t : m_pending) {
        for (; page < t.page; ++page)
            Canvas->newPage();
        Canvas->font = prtOnScaledFont(t.font, scale);
        Canvas->drawText(int(std::lrint(t.x * scale)), t.y, t.text);
    }
    for (; page < m_pendingPages; ++page)
        Canvas->newPage();
    Canvas->font = base;
}

void TxPrtOn::PrtCoded(int y, int x, const QString& text) {
    if (!Canvas) return;
    QString rest = text;
    while (const auto c = firstCode(rest)) {
        if (c->at > 0) {
            const QString before = rest.left(c->at);
            pend(x, y, before);
            x += advance(cp::byteLength(before));
        }
        const PrtFont kept = Canvas->font;
        PrtFont& f = Canvas->font;
        f.size = c->size;
        switch (c->kind.unicode()) {
        case u'B':
            f.bold = true, f.italic = false, f.underline = false;
            break;
        case u'U':
            f.bold = false, f.italic = false, f.underline = true;
            break;
        case u'J':
            f.bold = true, f.italic = true, f.underline = false;
            break;
        case u'W':
            f.bold = true, f.italic = false, f.underline = true;
            break;
        default:
            break;
        }
        pend(x, y, c->text);
        Canvas->font = kept;
        x += advance(cp::byteLength(c->text));
        rest = rest.mid(c->close + 2);
    }
    if (!rest.isEmpty()) pend(x, y, rest);
}

void TxPrtOn::NewPage() {
    ++PageNo;
    LineNo = 0;
    if (drawsPages()) {
        if (Canvas) ++m_pendingPages;
    } else if (Target == QLatin1String("SCR")) {
        writeRecord({QByteArrayLiteral(".NewPage")});
    }
}

// ---------------------------------------------------------------- Excel rows

QList<QByteArray> TxPrtOn::RowSlots(const QStringList& cells) {
    QList<QByteArray> parts;
    QByteArray piece;
    for (const QString& cell : cells) {
        const QByteArray c = cp::encode(cell) + QByteArrayLiteral("||");
        QList<QByteArray> s = parts;
        QByteArray p = piece;
        if (!p.isEmpty() && p.size() + c.size() >= workfile::SlotText) {
            s.append(p);
            p.clear();
        }
        if (c.size() >= workfile::SlotText) {
            // A cell longer than a slot runs on over the next slots (the
            // reader joins the slots), cut only between characters.
            qsizetype from = 0;
            while (c.size() - from > workfile::SlotText) {
                const qsizetype n = cp::boundary(QByteArrayView(c).sliced(from), workfile::SlotText);
                s.append(c.mid(from, n));
                from += n;
            }
            p = c.mid(from);
        } else {
            p += c;
        }
        if (s.size() + (p.isEmpty() ? 0 : 1) > workfile::SlotCount)
            break; // this cell and the rest do not fit
        parts = s;
        piece = p;
    }
    if (!piece.isEmpty()) parts.append(piece);
    return parts;
}

void TxPrtOn::PrtRow(const aReplaceItems& entries, int lastIndex) {
    if (Target != QLatin1String("EXC") || !RecordFile) return;
    const qsizetype count =
        lastIndex < 0 ? entries.size() : std::min<qsizetype>(lastIndex + 1, entries.size());
    QStringList captions, values;
    for (qsizetype i = 0; i < count; ++i) {
        const aReplaceItem& e = entries[i];
        // An entry without a caption has no column: its value is left out with
        // it, so that the values stay under their captions.
        if (xIsBlank(e.Placeholder) || xIsBlank(e.Caption)) continue;
        if (e.Placeholder.contains(QLatin1Char('_')) ||
            e.Placeholder.contains(QLatin1String(".SEQ"), Qt::CaseInsensitive))
            continue;
        captions.append(e.Caption);
        values.append(e.Value);
    }
    if (RecordFile->size() == 0) writeRecord(RowSlots(captions));
    writeRecord(RowSlots(values));
}

} // namespace qb::report
