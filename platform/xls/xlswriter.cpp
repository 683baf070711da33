#include "platform/xls/xlswriter.h"

#include "platform/fs/wholefile.h"

#include "platform/xls/compound.h"
#include "platform/xls/xlscells.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qb::xls {

namespace {

// Record ids of the BIFF8 records written here.
enum : quint16 {
    rEOF = 0x000A,
    rCalcCount = 0x000C,
    rCalcMode = 0x000D,
    rPrecision = 0x000E,
    rRefMode = 0x000F,
    rDelta = 0x0010,
    rIteration = 0x0011,
    rProtect = 0x0012,
    rPassword = 0x0013,
    rHeader = 0x0014,
    rFooter = 0x0015,
    rWindowProtect = 0x0019,
    rDateMode = 0x0022,
    rPrintHeaders = 0x002A,
    rPrintGridlines = 0x002B,
    rFont = 0x0031,
    rWindow1 = 0x003D,
    rBackup = 0x0040,
    rCodePage = 0x0042,
    rDefColWidth = 0x0055,
    rSaveRecalc = 0x005F,
    rContinue = 0x003C,
    rColInfo = 0x007D,
    rGuts = 0x0080,
    rWsBool = 0x0081,
    rGridSet = 0x0082,
    rHCenter = 0x0083,
    rVCenter = 0x0084,
    rBoundSheet = 0x0085,
    rCountry = 0x008C,
    rHideObj = 0x008D,
    rFnGroupCount = 0x009C,
    rSetup = 0x00A1,
    rMms = 0x00C1,
    rBookBool = 0x00DA,
    rXF = 0x00E0,
    rInterfaceHdr = 0x00E1,
    rInterfaceEnd = 0x00E2,
    rSST = 0x00FC,
    rExtSST = 0x00FF,
    rLabelSST = 0x00FD,
    rTabId = 0x013D,
    rUsesElfs = 0x0160,
    rDsf = 0x0161,
    rProt4Rev = 0x01AF,
    rRefreshAll = 0x01B7,
    rProt4RevPass = 0x01BC,
    rDimensions = 0x0200,
    rBlank = 0x0201,
    rNumber = 0x0203,
    rRow = 0x0208,
    rWindow2 = 0x023E,
    rDefaultRowHeight = 0x0225,
    rStyle = 0x0293,
    rBOF = 0x0809,
};

constexpr qsizetype kMaxRecordData = 8224; // BIFF8 limit of one record's data
constexpr quint16 kCellXf = 16;            // the bordered cell format below
constexpr quint16 kDefaultXf = 15;         // the plain cell format every workbook has
constexpr quint16 kRowHeight = 330;        // twips: the default row of the font below
// Pixels per character unit of the default font's digits, and the cell padding.
constexpr int kDigitPixels = 8;
constexpr int kPaddingPixels = 5;

// Little-endian record data.
class Data {
  public:
    Data& u8(quint8 v) {
        m_b.append(char(v));
        return *this;
    }
    Data& u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        m_b.append(b, 2);
        return *this;
    }
    Data& u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        m_b.append(b, 4);
        return *this;
    }
    Data& f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_b.append(b, 8);
        return *this;
    }
    Data& zeros(int n) {
        m_b.append(QByteArray(n, '\0'));
        return *this;
    }
    // A string with a one-byte character count (sheet and font names).
    Data& shortString(const QString& s) {
        u8(quint8(s.size())).u8(1);
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    const QByteArray& bytes() const { return m_b; }

  private:
    QByteArray m_b;
};

void record(QByteArray& out, quint16 id, const QByteArray& data = QByteArray()) {
    char h[4];
    qToLittleEndian(id, h);
    qToLittleEndian(quint16(data.size()), h + 2);
    out.append(h, 4);
    out.append(data);
}
void record(QByteArray& out, quint16 id, const Data& data) {
    record(out, id, data.bytes());
}
void record16(QByteArray& out, quint16 id, quint16 v) {
    record(out, id, Data().u16(v));
}

bool fitsOneByte(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The shared string table: unique texts in order of first use, laid out in an
// SST record and as many CONTINUE records as the texts need. A text's
// characters may run over into the next record, which then starts with the
// text's option byte again; a text's header and first character never part.
class StringTable {
  public:
    quint32 add(const QString& s) {
        ++m_total;
        auto it = m_index.constFind(s);
        if (it != m_index.constEnd()) return *it;
        const quint32 i = quint32(m_strings.size());
        m_index.insert(s, i);
        m_strings.append(s);
        return i;
    }
    quint32 total() const { return m_total; }
    qsizetype unique() const { return m_strings.size(); }

    // Strings per EXTSST bucket, as Excel sizes them.
    int bucketSize() const { return std::max<int>(8, int(m_strings.size() / 128 + 1)); }
    qsizetype buckets() const { return (m_strings.size() + bucketSize() - 1) / bucketSize(); }

    // SST and CONTINUE records; `starts` gets, for the first text of each
    // EXTSST bucket, its offset in the returned bytes and in its record.
    QByteArray records(QList<QPair<qsizetype, quint16>>* starts) const {
        QByteArray out;
        QByteArray cur = Data().u32(m_total).u32(quint32(m_strings.size())).bytes();
        qsizetype recStart = 0; // offset in `out` where the current record will go
        auto flush = [&] {
            record(out, out.isEmpty() ? rSST : rContinue, cur);
            recStart = out.size();
            cur.clear();
        };
        const int bucket = bucketSize();
        for (qsizetype i = 0; i < m_strings.size(); ++i) {
            const QString& s = m_strings[i];
            const bool wide = !fitsOneByte(s);
            const int charBytes = wide ? 2 : 1;
            const qsizetype atom = 3 + (s.isEmpty() ? 0 : charBytes);
            if (kMaxRecordData - cur.size() < atom || needsFreshRecord(s.size(), charBytes, cur.size()))
                flush();
            if (i % bucket == 0) starts->append({recStart + 4 + cur.size(), quint16(4 + cur.size())});
            cur.append(Data().u16(quint16(s.size())).u8(wide ? 1 : 0).bytes());
            qsizetype k = 0;
            while (k < s.size()) {
                qsizetype room = (kMaxRecordData - cur.size()) / charBytes;
                if (room == 0) {
                    flush();
                    cur.append(char(wide ? 1 : 0));
                    room = (kMaxRecordData - 1) / charBytes;
                }
                const qsizetype n = std::min(room, s.size() - k);
                for (qsizetype j = 0; j < n; ++j) {
                    const char16_t c = s[k + j].unicode();
                    if (wide) {
                        char b[2];
                        qToLittleEndian(quint16(c), b);
                        cur.append(b, 2);
                    } else {
                        cur.append(char(c));
                    }
                }
                k += n;
            }
        }
        flush();
        return out;
    }

  private:
    // FreeXL (and so our own import) misreads, and with several such texts
    // crashes on, a text that runs over more than two records. A text that
    // would do so from where the current record stands, but fits two records
    // from the start of a new one, starts a new one.
    static bool needsFreshRecord(qsizetype chars, int charBytes, qsizetype used) {
        const qsizetype inThis = std::max<qsizetype>(0, (kMaxRecordData - used - 3) / charBytes);
        const qsizetype perContinue = (kMaxRecordData - 1) / charBytes;
        if (chars <= inThis + perContinue) return false;
        return used > 0 && chars <= (kMaxRecordData - 3) / charBytes + perContinue;
    }

    QHash<QString, quint32> m_index;
    QList<QString> m_strings;
    quint32 m_total = 0;
};

Data font() {
    // The default font of Korean spreadsheets: Gulim 11 pt, Hangul character set.
    return std::move(Data()
                         .u16(220) // height in twips
                         .u16(0)   // no italic, strike-out, outline
                         .u16(0x7FFF)
                         .u16(400) // normal weight
                         .u16(0)
                         .u8(0)
                         .u8(0)
                         .u8(129) // HANGUL_CHARSET
                         .u8(0)
                         .shortString(QStringLiteral("굴림")));
}

// An XF record: font, number format, type/parent word, alignment word, used-
// attribute byte, border words and colours.
Data xf(quint16 fontIndex, quint16 typeParent, quint8 used, quint32 border1 = 0, quint32 border2 = 0) {
    return std::move(Data()
                         .u16(fontIndex)
                         .u16(0)          // General
                         .u16(typeParent) // locked; style or cell and its parent
                         .u8(0x20)        // general alignment, bottom
                         .u8(0)
                         .u8(0)
                         .u8(used)
                         .u32(border1)
                         .u32(border2)
                         .u16(0x20C0)); // automatic pattern colours
}

// The workbook globals up to the sheet list: settings, fonts, formats, styles.
QByteArray globalsHead() {
    QByteArray g;
    record(g, rBOF, Data().u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06));
    record16(g, rInterfaceHdr, 1200);
    record16(g, rMms, 0);
    record(g, rInterfaceEnd);
    record16(g, rCodePage, 1200); // strings are Unicode
    record16(g, rDsf, 0);
    record16(g, rTabId, 1);
    record16(g, rFnGroupCount, 14);
    record16(g, rWindowProtect, 0);
    record16(g, rProtect, 0);
    record16(g, rPassword, 0);
    record16(g, rProt4Rev, 0);
    record16(g, rProt4RevPass, 0);
    record16(g, rBackup, 0);
    record16(g, rHideObj, 0);
    record(
        g, rWindow1,
        Data().u16(0x01E0).u16(0x005A).u16(0x3FCF).u16(0x2A4E).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    record16(g, rDateMode, 0);
    record16(g, rPrecision, 1);
    record16(g, rRefreshAll, 0);
    record16(g, rBookBool, 0);
    // Fonts 0 to 3 (Excel skips index 4; the styles below use 0 to 2).
    for (int i = 0; i < 4; ++i)
        record(g, rFont, font());
    // Style formats 0 to 14, the default cell format 15, and 16: the cell
    // format of every written cell, thin automatic-colour borders all round.
    record(g, rXF, xf(0, 0xFFF5, 0x00));
    for (int i = 1; i <= 14; ++i)
        record(g, rXF, xf(i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0xFFF5, 0xF4));
    record(g, rXF, xf(0, 0x0001, 0x00));
    const quint32 thin = 0x1111 | (0x40u << 16) | (0x40u << 23);
    record(g, rXF, xf(0, 0x0001, 0x20, thin, 0x40 | (0x40 << 7)));
    record(g, rStyle, Data().u16(0x8000).u8(0).u8(0xFF)); // "Normal" is style format 0
    record16(g, rUsesElfs, 0);
    return g;
}

quint16 columnUnits(int pixels) {
    // Excel column widths are in 1/256 of a digit's width, padding excluded.
    const double chars = double(pixels - kPaddingPixels) / kDigitPixels;
    return quint16(std::clamp(std::lround(chars * 256), 256L, 255L * 256));
}

} // namespace

QByteArray workbookBytes(const Sheet& sheet, QString* error, const WriteProgress& progress) {
    const qsizetype rows = sheet.rows.size();
    qsizetype cols = 0;
    for (const QStringList& r : sheet.rows)
        cols = std::max(cols, r.size());
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QByteArray();
    };
    if (rows > kMaxRows)
        return fail(QStringLiteral("엑셀(XLS) 시트에는 %1행까지만 저장할 수 있습니다 (%2행).")
                        .arg(kMaxRows)
                        .arg(rows));
    if (cols > kMaxColumns)
        return fail(QStringLiteral("엑셀(XLS) 시트에는 %1열까지만 저장할 수 있습니다 (%2열).")
                        .arg(kMaxColumns)
                        .arg(cols));

    // The sheet's cell records first: they fill the string table.
    StringTable sst;
    QByteArray cells;
    cells.reserve(rows * (20 + cols * 12));
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringList& row = sheet.rows[r];
        record(
            cells, rRow,
            Data().u16(quint16(r)).u16(0).u16(quint16(cols)).u16(kRowHeight).u16(0).u16(0).u32(0x000F0100));
        for (qsizetype c = 0; c < cols; ++c) {
            const QString text = c < row.size() ? row[c] : QString();
            Data d;
            d.u16(quint16(r)).u16(quint16(c)).u16(kCellXf);
            if (text.isEmpty()) {
                record(cells, rBlank, d);
            } else if (const auto number = exactNumber(text)) {
                record(cells, rNumber, d.f64(*number));
            } else {
                if (text.size() > kMaxTextLength)
                    return fail(
                        QStringLiteral("%1행 %2열의 글자가 %3자를 넘어서 엑셀(XLS)에 저장할 수 없습니다.")
                            .arg(r + 1)
                            .arg(c + 1)
                            .arg(kMaxTextLength));
                record(cells, rLabelSST, d.u32(sst.add(text)));
            }
        }
        if (progress) progress(int(r + 1));
    }

    QByteArray sheetHead;
    record(sheetHead, rBOF, Data().u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06));
    record16(sheetHead, rCalcMode, 1);
    record16(sheetHead, rCalcCount, 100);
    record16(sheetHead, rRefMode, 1);
    record16(sheetHead, rIteration, 0);
    record(sheetHead, rDelta, Data().f64(0.001));
    record16(sheetHead, rSaveRecalc, 1);
    record16(sheetHead, rPrintHeaders, 0);
    record16(sheetHead, rPrintGridlines, 0);
    record16(sheetHead, rGridSet, 1);
    record(sheetHead, rGuts, Data().u16(0).u16(0).u16(0).u16(0));
    record(sheetHead, rDefaultRowHeight, Data().u16(0).u16(kRowHeight));
    record16(sheetHead, rWsBool, 0x04C1);
    // Default page setup: no header or footer, the printer's own paper.
    record(sheetHead, rHeader);
    record(sheetHead, rFooter);
    record16(sheetHead, rHCenter, 0);
    record16(sheetHead, rVCenter, 0);
    record(sheetHead, rSetup,
           Data().u16(0).u16(100).u16(1).u16(1).u16(1).u16(0x0004).u16(0).u16(0).f64(0.5).f64(0.5).u16(1));
    record16(sheetHead, rDefColWidth, 8);
    for (qsizetype c = 0; c < std::min(cols, sheet.columnWidths.size()); ++c) {
        const int px = sheet.columnWidths[c];
        if (px <= 0) continue;
        record(sheetHead, rColInfo,
               Data().u16(quint16(c)).u16(quint16(c)).u16(columnUnits(px)).u16(kDefaultXf).u16(0).u16(0));
    }
    if (rows && cols)
        record(sheetHead, rDimensions, Data().u32(0).u32(quint32(rows)).u16(0).u16(quint16(cols)).u16(0));
    else
        record(sheetHead, rDimensions, Data().zeros(14));

    QByteArray sheetTail;
    record(sheetTail, rWindow2, Data().u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
    record(sheetTail, rEOF);

    // Globals: their size fixes where the sheet starts, which the sheet list
    // names, and where each string sits, which EXTSST names.
    const QByteArray head = globalsHead();
    const QString sheetName = QStringLiteral("Sheet1");
    const qsizetype boundSheetSize = 4 + 6 + 2 + sheetName.size() * 2;
    QByteArray country;
    record(country, rCountry, Data().u16(82).u16(82));
    QList<QPair<qsizetype, quint16>> starts;
    const QByteArray strings = sst.records(&starts);
    const qsizetype extSstSize = 4 + 2 + 8 * starts.size();
    const qsizetype sstPos = head.size() + boundSheetSize + country.size();
    const qsizetype sheetPos = sstPos + strings.size() + extSstSize + 4;

    QByteArray stream;
    stream.reserve(sheetPos + sheetHead.size() + cells.size() + sheetTail.size());
    stream.append(head);
    record(stream, rBoundSheet, Data().u32(quint32(sheetPos)).u8(0).u8(0).shortString(sheetName));
    stream.append(country);
    stream.append(strings);
    Data ext;
    ext.u16(quint16(sst.bucketSize()));
    for (const auto& [offset, inRecord] : starts)
        ext.u32(quint32(sstPos + offset)).u16(inRecord).u16(0);
    record(stream, rExtSST, ext);
    record(stream, rEOF);
    Q_ASSERT(stream.size() == sheetPos);
    stream.append(sheetHead);
    stream.append(cells);
    stream.append(sheetTail);
    return compoundFile(QStringLiteral("Workbook"), std::move(stream));
}

WriteResult writeXls(const QString& path, const Sheet& sheet, const WriteProgress& progress) {
    QString error;
    const QByteArray bytes = workbookBytes(sheet, &error, progress);
    if (bytes.isEmpty()) return {error};
    const fileio::Written written = fileio::writeWhole(path, bytes);
    if (!written) return {written.detail(), written.error()};
    return {};
}

} // namespace qb::xls
