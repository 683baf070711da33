/*
 * Writes a table out as plain text, so that two tables can be compared line by line.
 * headerSection() works on the file's raw bytes, recordsSection() walks an open Table and decodes
 * its fields by type, and table() joins the two for one path. Errors come back as a Status, except
 * for a memo that cannot be read, which is noted in its record's line.
 */
#include "platform/xbase/dump.h"

#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/header.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace qb::xbase::dump {
namespace {

QByteArray hex2(unsigned v) { return QByteArray::number(v, 16).rightJustified(2, '0'); }

} // namespace

QByteArray escape(QByteArrayView b) {
    QByteArray out;
    out.reserve(b.size() + 8);
    for (char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            // The "\x" stays in lower case and the digits are upper case: byte 0xB0 becomes \xB0,
            // so a Hangul syllable shows as two such groups.
            out += "\\x";
            out += hex2(c).toUpper();
        }
    }
    return out;
}

Result<QByteArray> headerSection(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status{f.exists() ? ErrorCode::Io : ErrorCode::NotFound,
                      QStringLiteral("Cannot read %1: %2").arg(path, f.errorString())};
    const qint64 size = f.size();
    // The header length is a 16-bit number, so this much covers the longest header a file can
    // declare.
    const QByteArray head = f.read(65536 + 32);
    DbfHeader h;
    Status s = parseHeader(head, path, h);
    if (!s) return s;
    Schema schema;
    s = parseFields(head, h, path, schema);
    if (!s) return s;
    QByteArray o;
    o += "[dbf-header]\n";
    o += "filesize=" + QByteArray::number(size) + '\n';
    o += "hex00_31=" + head.left(32).toHex() + '\n';
    o += "version=0x" + hex2(h.version) + '\n';
    o += "lastupdate_yy_mm_dd=" + QByteArray::number(h.year) + ',' + QByteArray::number(h.month) + ',' +
         QByteArray::number(h.day) + " (varies with creation date)\n";
    o += "reccount=" + QByteArray::number(h.recordCount) + '\n';
    o += "headerlen=" + QByteArray::number(h.headerLength) + '\n';
    o += "recordlen=" + QByteArray::number(h.recordLength) + '\n';
    o += "byte28_flags=0x" + hex2(h.flags) + '\n';
    o += "byte29_langdriver=0x" + hex2(h.languageDriver) + '\n';
    int pos = 32;
    // Descriptors are printed from the bytes read, not from the parsed schema, so bytes the parser
    // passes over show up too.
    for (qsizetype i = 0; i < schema.fields.size(); ++i, pos += 32)
        o += "fielddesc@" + QByteArray::number(pos) + '=' + head.mid(pos, 32).toHex() + '\n';
    o += "terminator@" + QByteArray::number(pos) + '=' + head.mid(pos, h.headerLength - pos).toHex() + '\n';
    unsigned char last = 0;
    if (size > 0 && f.seek(size - 1)) {
        const QByteArray b = f.read(1);
        if (!b.isEmpty()) last = static_cast<unsigned char>(b[0]);
    }
    // The size is header, records and one end-of-file byte: a header of 130 and 3 records of 20
    // give 191, to be held against filesize above.
    o += "lastbyte=0x" + hex2(last) + " expected_size_with_eof=" +
         QByteArray::number(qint64(h.headerLength) + qint64(h.recordCount) * h.recordLength + 1) + '\n';
    o += '\n';
    return o;
}

Result<QByteArray> recordsSection(Table& t) {
    if (!t.isOpen()) return Status{ErrorCode::InvalidState, QStringLiteral("The table is not open")};
    // A second handle on the same file fetches the first byte of each record as it is stored,
    // beside what the Table reports through deleted().
    QFile raw(t.path());
    if (!raw.open(QIODevice::ReadOnly)) return Status{ErrorCode::Io, QStringLiteral("Cannot read %1").arg(t.path())};
    Result<std::uint32_t> count = t.recordCount();
    if (!count) return count.status();
    const Schema& schema = t.schema();
    QByteArray o;
    o += "[records]\n";
    o += "# recno del | field=value ... ; C as escaped bytes, N as field text, L as T/F,\n";
    o += "# M as memo(raw10=<hex of the DBF memo field>,len=<bytes>,md5=<md5 hex>,text=<escaped, first 64 bytes>)\n";
    for (std::uint32_t n = 1; n <= count.value(); ++n) {
        Status s = t.go(n);
        if (!s) return s;
        if (t.eof()) break;
        unsigned char rawdel = 0;
        // Records count from 1: with a header of 130 and records of 20, record 3 starts at 170.
        // The 64-bit product keeps large tables from overflowing.
        if (raw.seek(schema.headerLength + qint64(n - 1) * schema.recordLength)) {
            const QByteArray b = raw.read(1);
            if (!b.isEmpty()) rawdel = static_cast<unsigned char>(b[0]);
        }
        o += QByteArray::number(n) + (t.deleted() ? " * " : " - ") + "rawdel=0x" + hex2(rawdel);
        for (qsizetype i = 0; i < schema.fields.size(); ++i) {
            const FieldDesc& f = schema.fields[i];
            const QByteArrayView v = t.fieldView(int(i));
            o += " | " + f.name + '=';
            switch (f.type) {
            case 'N':
            case 'F': {
                // The number is parsed and formatted anew to the field's width and decimals, so
                // the text shows its value and may differ from the stored bytes.
                QByteArray num(f.length, ' ');
                codec::formatNumber(codec::parseDouble(v), f.decimals, num.data(), f.length);
                o += num;
                break;
            }
            case 'L':
                o += codec::isTrue(v[0]) ? 'T' : 'F';
                break;
            case 'M': {
                o += "memo(raw10=" + v.toByteArray().toHex();
                Result<QByteArray> m = t.memoBytes(int(i));
                if (!m) {
                    o += ",error=\"" + escape(m.status().message().toUtf8()) + "\")";
                    // Leaves the switch, not the loop: the remaining fields and records are still
                    // listed.
                    break;
                }
                const QByteArray& data = m.value();
                o += ",len=" + QByteArray::number(data.size());
                o += ",md5=" + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
                // Length and MD5 cover the whole memo, the text its first 64 bytes. They are cut
                // before escaping, so the printed text can be up to four times as long, and half a
                // Hangul syllable at the cut does no harm.
                o += ",text=\"" + escape(QByteArrayView(data).first(std::min<qsizetype>(64, data.size()))) + '"';
                if (data.size() > 64) o += "...";
                o += ')';
                break;
            }
            default:
                o += '"' + escape(v) + '"';
            }
        }
        o += '\n';
    }
    o += '\n';
    return o;
}

Status openForDump(Table& table, const QString& path, const QByteArray& password) {
    if (!password.isEmpty()) {
        // The password is handed over before open(); an empty one is not set at all.
        Status s = table.setPassword(password);
        if (!s) return s;
    }
    const QFileInfo fi(path);
    return table.open(fi.path(), fi.fileName(), OpenMode::Shared);
}

Result<QByteArray> table(const QString& path, const QByteArray& password) {
    Result<QByteArray> head = headerSection(path);
    if (!head) return head;
    Table t;
    Status s = openForDump(t, path, password);
    if (!s) return s;
    Result<QByteArray> recs = recordsSection(t);
    // Closed before the result is looked at, so success and failure take the same way out. If the
    // records fail, the header text is dropped and the error alone is returned.
    t.close();
    if (!recs) return recs;
    return head.value() + recs.value();
}

} // namespace qb::xbase::dump
