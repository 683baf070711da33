// Reading .XLS workbooks with FreeXL: the module qbxls, loaded by xlsreader.cpp
// at the first workbook read.
#include "platform/xls/xlsreader.h"
#include "platform/xls/xls_calls.h"

#include "platform/xls/biffcells.h"
#include "platform/xls/compound.h"
#include "platform/xls/xlscells.h"

#include <QFile>

#include <freexl.h>

#include <QtEndian>

#include <algorithm>

namespace qb::xls {

namespace {

// Closes the FreeXL handle on every path out.
struct Handle {
    const void* h = nullptr;
    ~Handle() {
        if (h) freexl_close(h);
    }
};

QString cellText(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
        return QString();
    }
}

// FreeXL 1.0.6 reads past the record when a text of the shared string table
// runs over more than two records (a text of more than some 8,000 Korean or
// 16,000 Latin characters, or a shorter one that starts near a record's end):
// the text comes back wrong, and with several such texts the program crashes.
// Our writer never lays texts out that way when they fit two records; a file
// from elsewhere that does is refused before FreeXL sees it. False for such a
// workbook stream, or for a table too broken to tell.
bool sharedStringsFitFreeXL(const QByteArray& stream) {
    const qsizetype size = stream.size();
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    // The data of the SST record and the CONTINUE records right after it.
    struct Chunk {
        qsizetype begin, end;
    };
    QList<Chunk> chunks;
    for (qsizetype pos = 0; pos + 4 <= size;) {
        const quint16 id = u16(pos);
        const qsizetype end = std::min(size, pos + 4 + u16(pos + 2));
        if (!chunks.isEmpty()) {
            if (id != 0x003C) break; // CONTINUE
            chunks.append({pos + 4, end});
        } else if (id == 0x00FC) { // SST
            chunks.append({pos + 4, end});
        } else if (id == 0x000A) { // EOF: the globals end without shared strings
            return true;
        }
        pos = end;
    }
    if (chunks.isEmpty() || chunks[0].end - chunks[0].begin < 8) return true;
    const quint32 unique = qFromLittleEndian<quint32>(stream.constData() + chunks[0].begin + 4);
    qsizetype chunk = 0, pos = chunks[0].begin + 8;
    // Steps to the next chunk; a text's characters restart with an option byte.
    auto nextChunk = [&]() {
        if (++chunk >= chunks.size()) return false;
        pos = chunks[chunk].begin;
        return true;
    };
    auto skip = [&](qsizetype n) {
        while (n > 0) {
            if (pos == chunks[chunk].end && !nextChunk()) return false;
            const qsizetype step = std::min(n, chunks[chunk].end - pos);
            pos += step;
            n -= step;
        }
        return true;
    };
    for (quint32 i = 0; i < unique; ++i) {
        if (pos == chunks[chunk].end && !nextChunk()) return true; // short table: FreeXL's to judge
        if (chunks[chunk].end - pos < 3) return false;             // a text header never parts
        qsizetype chars = u16(pos);
        const quint8 flags = quint8(stream[pos + 2]);
        pos += 3;
        qsizetype runs = 0, extra = 0;
        if (flags & 0x08) {
            if (chunks[chunk].end - pos < 2) return false;
            runs = u16(pos);
            pos += 2;
        }
        if (flags & 0x04) {
            if (chunks[chunk].end - pos < 4) return false;
            extra = qFromLittleEndian<quint32>(stream.constData() + pos);
            pos += 4;
        }
        int charBytes = flags & 1 ? 2 : 1;
        int records = 1;
        while (chars > 0) {
            if (pos == chunks[chunk].end) {
                if (!nextChunk()) return true;
                if (++records > 2 || pos == chunks[chunk].end) return false;
                charBytes = stream[pos] & 1 ? 2 : 1;
                ++pos;
            }
            const qsizetype n = std::min(chars, (chunks[chunk].end - pos) / charBytes);
            if (n == 0) return false; // half a character at a record's end
            pos += n * charBytes;
            chars -= n;
        }
        if (!skip(4 * runs) || !skip(extra)) return true;
    }
    return true;
}

QString openError(int rc) {
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("파일이 없거나 읽을 수 없습니다.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("메모리가 부족합니다.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("엑셀(XLS) 파일이 아닙니다.");
    default:
        return QStringLiteral("엑셀(XLS) 파일이 손상되었습니다 (FreeXL %1).").arg(rc);
    }
}

} // namespace

ReadResult readXls(const QString& path) {
    ReadResult out;
    auto fail = [&](const QString& why) {
        out.error = path + QStringLiteral(": ") + why;
        out.rows.clear();
        return out;
    };
    // What FreeXL gives no value of (formulas' results, booleans and errors)
    // and dates, read by one calendar whether typed or computed.
    QHash<std::pair<unsigned, unsigned>, BiffCell> formulas;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return fail(openError(FREEXL_FILE_NOT_FOUND));
        QByteArray stream;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty()) return fail(QStringLiteral("빈 파일입니다."));
        if (readStream(bytes, u"Workbook", &stream) == StreamRead::Found) {
            if (!sharedStringsFitFreeXL(stream))
                return fail(QStringLiteral("파일에 너무 긴 글자가 있어서 읽을 수 없습니다."));
        } else if (readStream(bytes, u"Book", &stream) != StreamRead::Found) {
            stream.clear();
        }
        for (const BiffCell& c : formulaCells(stream))
            formulas.insert({c.row, c.column}, c);
    }
    Handle xls;
    const QByteArray name = QFile::encodeName(path);
    if (const int rc = freexl_open(name.constData(), &xls.h); rc != FREEXL_OK) {
        xls.h = nullptr; // FreeXL has freed what it built
        return fail(openError(rc));
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK)
        return fail(openError(FREEXL_CRAFTED_FILE));
    if (info == FREEXL_BIFF_OBFUSCATED) return fail(QStringLiteral("암호가 걸린 파일입니다."));
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return fail(QStringLiteral("시트가 없습니다."));
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK)
        return fail(QStringLiteral("시트를 읽을 수 없습니다."));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK)
        return fail(QStringLiteral("시트를 읽을 수 없습니다."));

    // A cell's text: the workbook's own where it has one, else FreeXL's.
    int rc = FREEXL_OK;
    const auto cell = [&](unsigned int r, unsigned short c, CellFlag* flag) {
        *flag = CellFlag::None;
        FreeXL_CellValue v;
        if (rc = freexl_get_cell_value(xls.h, r, c, &v); rc != FREEXL_OK) return QString();
        if (const auto it = formulas.constFind({r, c}); it != formulas.cend()) {
            *flag = it->flag;
            return it->text;
        }
        return cellText(v);
    };
    // First the used range, then its cells: a sheet may claim far more rows
    // and columns than it fills.
    unsigned int top = rows, bottom = 0;
    unsigned short left = cols, right = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            CellFlag flag;
            const QString text = cell(r, c, &flag);
            if (rc != FREEXL_OK) return fail(openError(rc));
            // A formula without its value holds no text, and its row must still be read.
            if (text.isEmpty() && flag != CellFlag::NoValue) continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (top > bottom) return out; // nothing used
    out.firstRow = int(top);
    out.firstColumn = int(left);
    out.rows.reserve(bottom - top + 1);
    for (unsigned int r = top; r <= bottom; ++r) {
        QStringList row;
        row.reserve(right - left + 1);
        for (unsigned int c = left; c <= right; ++c) {
            CellFlag flag;
            row.append(cell(r, quint16(c), &flag));
            if (rc != FREEXL_OK) return fail(openError(rc));
            if (flag != CellFlag::None) out.flags.insert({int(r - top), int(c - left)}, flag);
        }
        out.rows.append(std::move(row));
    }
    return out;
}

} // namespace qb::xls

extern "C" Q_DECL_EXPORT const qb::xls::XlsCalls* qbXlsCalls() {
    static const qb::xls::XlsCalls calls{&qb::xls::readXls};
    return &calls;
}
