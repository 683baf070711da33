// Barcode tables from zint, the check of a text and the bars it draws.
#include "courier/printing/Barcodes.h"

#include "courier/printing/BarcodeCalls.h"
#include "platform/modules/loader.h"

#include <QHash>

#include <zint.h> // the symbologies' numbers

#include <mutex>
#include <optional>

namespace qb::courier {
namespace {

const QString kCodabarMiddle = QStringLiteral("0123456789-$:/.+");
const QString kCodabarEnds = QStringLiteral("abcd");
const QString kCodabarEndAliases = QStringLiteral("tn*e"); // the patterns of "a" to "d"
const QString kCode39Data = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

struct Tables {
    QHash<QChar, QString> codabar;
    QHash<QChar, QString> code39;
};

// zint's bars and spaces of a text, in modules (1 narrow, 2 wide), from the
// module qbbarcode; nothing when zint refuses the text or the module is missing.
std::optional<QList<int>> zintRuns(int symbology, const QByteArray& data) {
    QString error;
    const BarcodeCalls* calls = qb::modules::table<BarcodeCalls>("qbbarcode", "qbBarcodeCalls", &error);
    if (!calls) {
        qWarning("%s", qPrintable(error));
        return std::nullopt;
    }
    QList<int> runs;
    if (!calls->zintRuns(symbology, data, &runs)) return std::nullopt;
    return runs;
}

// Cuts zint's runs into the patterns of `count` characters of `elements`
// each, parted by one narrow space. Nothing when the runs do not fit.
std::optional<QStringList> patternsOf(const QList<int>& runs, int count, int elements) {
    // The last character has no gap after it, hence the minus one: 3 characters of 7 elements make
    // 3 × 8 − 1 = 23 runs. Any other count would shift every later pattern.
    if (runs.size() != count * (elements + 1) - 1) return std::nullopt;
    QStringList out;
    for (int c = 0; c < count; ++c) {
        QString p;
        for (int e = 0; e < elements; ++e) {
            const int run = runs[c * (elements + 1) + e];
            if (run != 1 && run != 2) return std::nullopt;
            p += run == 2 ? QLatin1Char('1') : QLatin1Char('0');
        }
        // The run after a character's elements is the gap; a wide one means that the cut has
        // slipped or the symbology parts its characters otherwise.
        if (c + 1 < count && runs[c * (elements + 1) + elements] != 1) return std::nullopt;
        out << p;
    }
    return out;
}

std::optional<Tables> buildTables() {
    Tables t;
    // Codabar: the middle characters between A and A, then the four ends.
    const auto middle = zintRuns(BARCODE_CODABAR, ("A" + kCodabarMiddle + "A").toLatin1());
    // Each of these two texts yields two end patterns, at positions 0 and 2; the "0" between them
    // is only filler.
    const auto ab = zintRuns(BARCODE_CODABAR, "A0B");
    const auto cd = zintRuns(BARCODE_CODABAR, "C0D");
    if (!middle || !ab || !cd) return std::nullopt;
    // Plus 2 for the "A" at each end: 16 middle characters give 18 patterns, from 18 × 8 − 1 = 143
    // runs. Pattern 0 is the start, so character i is found at i + 1.
    const auto mp = patternsOf(*middle, int(kCodabarMiddle.size()) + 2, 7);
    const auto abp = patternsOf(*ab, 3, 7);
    const auto cdp = patternsOf(*cd, 3, 7);
    if (!mp || !abp || !cdp) return std::nullopt;
    for (int i = 0; i < kCodabarMiddle.size(); ++i)
        t.codabar.insert(kCodabarMiddle[i], mp->at(i + 1));
    const QString ends[4] = {abp->at(0), abp->at(2), cdp->at(0), cdp->at(2)};
    for (int i = 0; i < 4; ++i) {
        t.codabar.insert(kCodabarEnds[i], ends[i]);
        t.codabar.insert(kCodabarEndAliases[i], ends[i]);
    }
    // Code 39: zint puts its own "*" around the data.
    const auto c39 = zintRuns(BARCODE_CODE39, kCode39Data.toLatin1());
    if (!c39) return std::nullopt;
    // 43 data characters and the two "*" give 45 patterns of 9 elements; the first of them serves
    // as the pattern of "*".
    const auto c39p = patternsOf(*c39, int(kCode39Data.size()) + 2, 9);
    if (!c39p) return std::nullopt;
    t.code39.insert(QLatin1Char('*'), c39p->first());
    for (int i = 0; i < kCode39Data.size(); ++i)
        t.code39.insert(kCode39Data[i], c39p->at(i + 1));
    return t;
}

// Guards the single build of `tables`. A failed build is kept as well: call_once does not run it
// again, so barcodes go on failing until the program restarts.
std::once_flag tablesOnce;
std::optional<Tables> tables;

const QHash<QChar, QString>* tableOf(BarcodeKind kind) {
    if (!tables) return nullptr;
    return kind == BarcodeKind::Codabar ? &tables->codabar : &tables->code39;
}

// Code 39 ignores `ends`. For Codabar the choice decides which letters count as ends: "t" is one
// with Tables but not with LabelFonts, and "A" the reverse.
bool isEnd(BarcodeKind kind, BarcodeEnds ends, QChar c) {
    if (kind == BarcodeKind::Code39) return c == QLatin1Char('*');
    if (ends == BarcodeEnds::LabelFonts) return QStringLiteral("ABCDabcd").contains(c);
    return kCodabarEnds.contains(c) || kCodabarEndAliases.contains(c);
}

} // namespace

bool InitBarcodeTables() {
    std::call_once(tablesOnce, [] { tables = buildTables(); });
    return tables.has_value();
}

QString barcodePattern(BarcodeKind kind, QChar c) {
    InitBarcodeTables();
    const auto* table = tableOf(kind);
    return table ? table->value(c) : QString();
}

// Makes one pass over the text, testing each character's place before looking up its pattern. The
// first fault ends the pass and empties the patterns, so a failed result never carries half a
// barcode.
BarcodeSymbols barcodeSymbols(BarcodeKind kind, const QString& text, BarcodeEnds ends) {
    BarcodeSymbols out;
    if (text.isEmpty()) return out;
    if (!InitBarcodeTables()) {
        out.failure = QStringLiteral("바코드 부호표를 만들 수 없습니다");
        return out;
    }
    // The pointer cannot be null here, because tableOf returns null only when the build failed,
    // and that case has already returned.
    const auto& table = *tableOf(kind);
    const QString endsWrong =
        QStringLiteral("바코드의 시작 문자와 끝 문자가 맞지 않습니다: \"%1\"").arg(text);
    // A lone "a" would be first and last at once and pass the loop below, so it is refused here.
    if (text.size() < 2) {
        out.failure = endsWrong;
        return out;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEnd = i == 0 || i == text.size() - 1;
        // One comparison catches both faults: "12a" fails at its first character, which is no end,
        // and "a1b2a" at its third, an end in the middle.
        if (isEnd(kind, ends, c) != atEnd) {
            out.patterns.clear();
            out.failure = endsWrong;
            return out;
        }
        // The label fonts take "A" to "D" as ends, with the table's patterns of "a" to "d".
        const QChar key =
            kind == BarcodeKind::Codabar && ends == BarcodeEnds::LabelFonts && atEnd ? c.toLower() : c;
        // The Codabar table also holds the end letters and their aliases. Without this test "At1B"
        // would pass with LabelFonts, since "t" is no end there yet has a pattern.
        const bool inSet = atEnd || kind == BarcodeKind::Code39 || kCodabarMiddle.contains(c);
        const QString pattern = inSet ? table.value(key) : QString();
        if (pattern.isEmpty()) {
            out.patterns.clear();
            out.failure = QStringLiteral("바코드에 쓸 수 없는 문자입니다: \"%1\" (\"%2\"의 %3번째)")
                              .arg(c)
                              .arg(text)
                              .arg(i + 1);
            return out;
        }
        out.patterns << pattern;
    }
    return out;
}

// Even places of a pattern are bars, odd ones spaces. After the last bar no element follows, so
// the narrow gap between characters is added instead. With narrow 1 and wide 2, "0000011" puts
// bars at 0, 2, 4 and 7, and the next character starts at 10.
QList<BarcodeBar> barcodeBars(const QStringList& patterns, double narrow, double wide) {
    QList<BarcodeBar> bars;
    double x = 0;
    for (const QString& p : patterns) {
        for (qsizetype j = 0; j < p.size(); j += 2) {
            const double bar = p[j] == QLatin1Char('0') ? narrow : wide;
            const double space = j + 1 < p.size() && p[j + 1] == QLatin1Char('1') ? wide : narrow;
            bars.append({x, bar});
            x += bar + space;
        }
    }
    return bars;
}

// Measured from the last bar, not from the running position, so the gap after the final character
// is left out: 9, not 10, for "0000011" at widths 1 and 2.
double barcodeLength(const QList<BarcodeBar>& bars) {
    return bars.isEmpty() ? 0 : bars.last().at + bars.last().width;
}

} // namespace qb::courier
