/*
 * Reads a DBF file and a text dump of index tags into plain structs that tests can compare
 * against. The DBF side decodes the header bytes itself and takes only the Schema and FieldDesc
 * types from the platform code. The dump side goes line by line: a "[tag " line opens a new entry,
 * the lines after it fill that entry, and quoted seek texts are unescaped on the way. Both readers
 * return an empty result when the file cannot be opened, so a caller has to check that something
 * was read.
 */
#pragma once
// Test helpers for the reference tables: a minimal DBF reader (header, field
// list and raw records) and the parts of DUMP.txt the index tests compare
// with.

#include "platform/xbase/schema.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <vector>

namespace fixture {

inline QString dir(const QString& name) {
    return QStringLiteral(QB_FIXTURES_DIR "/xbase/") + name;
}

struct Dbf {
    qb::xbase::Schema schema;
    std::vector<QByteArray> records; // records[recno - 1], deletion byte first
    QByteArray header;
};

inline Dbf readDbf(const QString& path) {
    Dbf d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return d;
    const QByteArray all = f.readAll();
    // Little-endian, low byte first: 0x62 0x01 gives 0x0162, or 354. The cast to an unsigned byte
    // comes first because a signed char of 0x80 or more would turn negative and spoil the sum.
    const auto u16 = [&](int o) { return int(std::uint8_t(all[o])) | (int(std::uint8_t(all[o + 1])) << 8); };
    const std::uint32_t count =
        std::uint32_t(std::uint8_t(all[4])) | (std::uint32_t(std::uint8_t(all[5])) << 8) |
        (std::uint32_t(std::uint8_t(all[6])) << 16) | (std::uint32_t(std::uint8_t(all[7])) << 24);
    d.schema.headerLength = u16(8);
    d.schema.recordLength = u16(10);
    d.header = all.left(d.schema.headerLength);
    // Offsets count from the deletion byte at 0, so the first field starts at 1; fields of 8, 10
    // and 5 bytes get offsets 1, 9 and 19.
    int offset = 1;
    // Each descriptor takes 32 bytes, after a fixed header part of the same size. The list ends at
    // the 0x0D mark, or where the header has no room for a whole descriptor.
    for (int o = 32; o + 32 <= d.schema.headerLength && all[o] != '\x0d'; o += 32) {
        qb::xbase::FieldDesc fd;
        fd.name = all.mid(o, 11);
        fd.name.truncate(fd.name.indexOf('\0') < 0 ? 11 : fd.name.indexOf('\0'));
        fd.type = all[o + 11];
        fd.length = std::uint8_t(all[o + 16]);
        fd.decimals = std::uint8_t(all[o + 17]);
        fd.offset = offset;
        offset += fd.length;
        d.schema.fields.append(fd);
    }
    for (std::uint32_t r = 0; r < count; ++r)
        d.records.push_back(
            all.mid(d.schema.headerLength + qsizetype(r) * d.schema.recordLength, d.schema.recordLength));
    return d;
}

// Unescapes a DUMP.txt text ("..." with \xHH, \\ and \").
inline QByteArray unescape(QStringView quoted) {
    QByteArray out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted[i];
        if (c == u'\\' && i + 1 < quoted.size()) {
            const QChar n = quoted[i + 1];
            if (n == u'x' && i + 3 < quoted.size()) {
                out.append(char(quoted.mid(i + 2, 2).toString().toInt(nullptr, 16)));
                // Together with the loop's own increment this passes all four characters of \xHH.
                i += 3;
                continue;
            }
            out.append(char(n.unicode()));
            ++i;
            continue;
        }
        out.append(char(c.unicode()));
    }
    return out;
}

struct SeekLine {
    QByteArray text; // character seek value
    double number = 0;
    bool numeric = false;
    bool soft = false, last = false;
    bool found = false, eof = false;
    std::uint32_t recno = 0;
    std::uint64_t keyno = 0;
    QString line;
};

struct TagDump {
    QByteArray name, key, forExpr;
    bool descending = false, unique = false;
    char keyType = 'C';
    int keySize = 0;
    std::vector<std::uint32_t> order;
    std::vector<SeekLine> seeks;
};

inline std::vector<TagDump> readTagDumps(const QString& path) {
    std::vector<TagDump> tags;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return tags;
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    // Group 1 takes either a quoted text, in which \" does not end the text, or a run without
    // spaces that is read as a number.
    static const QRegularExpression seekRe(QStringLiteral(
        R"(^seek ("(?:[^"\\]|\\.)*"|\S+) soft=(\w) last=(\w) -> found=(\w) eof=(\w) recno=(\d+) keyno=(\d+))"));
    TagDump* cur = nullptr;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("[tag "))) {
            tags.emplace_back();
            // Adding a tag may move the vector's elements, so the pointer is taken anew after each
            // one.
            cur = &tags.back();
            continue;
        }
        if (!cur) continue;
        const auto value = [&](const char* key) { return line.mid(qsizetype(std::strlen(key))); };
        if (line.startsWith(QLatin1String("name=")))
            cur->name = value("name=").toLatin1();
        else if (line.startsWith(QLatin1String("key=")))
            cur->key = value("key=").toLatin1();
        else if (line.startsWith(QLatin1String("for=")))
            cur->forExpr = value("for=").toLatin1();
        else if (line.startsWith(QLatin1String("descending=")))
            cur->descending = value("descending=") == u"T";
        else if (line.startsWith(QLatin1String("unique=")))
            cur->unique = value("unique=") == u"T";
        else if (line.startsWith(QLatin1String("keytype=")))
            cur->keyType = value("keytype=").at(0).toLatin1();
        else if (line.startsWith(QLatin1String("keysize=")))
            cur->keySize = value("keysize=").toInt();
        else if (line.startsWith(QLatin1String("recorder="))) {
            for (const QString& r : value("recorder=").split(u','))
                if (!r.isEmpty()) cur->order.push_back(r.toUInt());
        } else if (line.startsWith(QLatin1String("seek "))) {
            const QRegularExpressionMatch m = seekRe.match(line);
            // A seek line of another shape is dropped without an error, so a test sees only fewer
            // seeks.
            if (!m.hasMatch()) continue;
            SeekLine s;
            s.line = line;
            const QString v = m.captured(1);
            if (v.startsWith(u'"')) {
                s.text = unescape(QStringView(v).mid(1, v.size() - 2));
            } else {
                s.numeric = true;
                s.number = v.toDouble();
            }
            s.soft = m.captured(2) == u"T";
            s.last = m.captured(3) == u"T";
            s.found = m.captured(4) == u"T";
            s.eof = m.captured(5) == u"T";
            s.recno = m.captured(6).toUInt();
            s.keyno = m.captured(7).toULongLong();
            cur->seeks.push_back(s);
        }
    }
    return tags;
}

} // namespace fixture
