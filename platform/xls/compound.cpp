#include "platform/xls/compound.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace qb::xls {

namespace {

constexpr qsizetype kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;    // allocation-sector ids held in the header
constexpr int kIdsPerSector = 128;   // 32-bit entries per sector
constexpr int kDifatPerSector = 127; // the last entry chains to the next DIFAT sector

void put16(char* p, quint16 v) {
    qToLittleEndian(v, p);
}
void put32(char* p, quint32 v) {
    qToLittleEndian(v, p);
}

// One 128-byte directory entry.
void directoryEntry(char* e, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    std::fill(e, e + 128, 0);
    const qsizetype chars = std::min<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < chars; ++i)
        put16(e + 2 * i, name[i].unicode());
    put16(e + 64, quint16(name.isEmpty() ? 0 : (chars + 1) * 2)); // with the terminating zero
    e[66] = char(type);
    e[67] = type ? 1 : 0; // black: a tree of one node per level is trivially balanced
    put32(e + 68, kNoStream);
    put32(e + 72, kNoStream);
    put32(e + 76, child);
    put32(e + 116, start);
    put32(e + 120, size);
}

} // namespace

QByteArray compoundFile(const QString& name, QByteArray stream) {
    qsizetype padded = std::max<qsizetype>(stream.size(), 4096);
    padded = (padded + kSector - 1) / kSector * kSector;
    stream.append(QByteArray(padded - stream.size(), '\0'));

    const quint32 streamSectors = quint32(padded / kSector);
    const quint32 dirSectors = 1;
    // Allocation sectors must map every sector, themselves and the DIFAT ones
    // included; grow both counts until they cover the file.
    quint32 fat = 0, difat = 0;
    for (;;) {
        const quint32 total = streamSectors + dirSectors + fat + difat;
        const quint32 needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        const quint32 needDifat =
            needFat > kHeaderDifat ? (needFat - kHeaderDifat + kDifatPerSector - 1) / kDifatPerSector : 0;
        if (needFat == fat && needDifat == difat) break;
        fat = needFat;
        difat = needDifat;
    }

    // Sector order: stream, directory, allocation table, DIFAT.
    const quint32 dirStart = streamSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fat;
    const quint32 totalSectors = difatStart + difat;

    std::vector<quint32> table(size_t(fat) * kIdsPerSector, kFree);
    for (quint32 s = 0; s < streamSectors; ++s)
        table[s] = s + 1 < streamSectors ? s + 1 : kEndOfChain;
    table[dirStart] = kEndOfChain;
    for (quint32 s = 0; s < fat; ++s)
        table[fatStart + s] = kFatSector;
    for (quint32 s = 0; s < difat; ++s)
        table[difatStart + s] = kDifatSector;

    QByteArray out(qsizetype(kSector) * (1 + totalSectors), '\0');
    char* h = out.data();
    static const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(magic, magic + 8, h);
    put16(h + 24, 0x003E); // minor version
    put16(h + 26, 0x0003); // major version 3: 512-byte sectors
    put16(h + 28, 0xFFFE); // little-endian
    put16(h + 30, 9);      // sector size 2^9
    put16(h + 32, 6);      // mini sector size 2^6
    put32(h + 44, fat);
    put32(h + 48, dirStart);
    put32(h + 56, 4096);        // mini stream cutoff
    put32(h + 60, kEndOfChain); // no mini allocation table
    put32(h + 64, 0);
    put32(h + 68, difat ? difatStart : kEndOfChain);
    put32(h + 72, difat);
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(h + 76 + 4 * i, quint32(i) < fat ? fatStart + i : kFree);

    auto sector = [&](quint32 id) { return out.data() + kSector * (1 + qsizetype(id)); };
    std::copy(stream.constData(), stream.constData() + padded, sector(0));

    char* dir = sector(dirStart);
    directoryEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(dir + 128, name, 2, kNoStream, 0, quint32(padded));
    directoryEntry(dir + 256, QString(), 0, kNoStream, 0, 0);
    directoryEntry(dir + 384, QString(), 0, kNoStream, 0, 0);

    for (quint32 s = 0; s < fat; ++s) {
        char* p = sector(fatStart + s);
        for (int i = 0; i < kIdsPerSector; ++i)
            put32(p + 4 * i, table[size_t(s) * kIdsPerSector + i]);
    }
    // DIFAT sectors carry the allocation sectors past the header's 109.
    quint32 next = kHeaderDifat;
    for (quint32 d = 0; d < difat; ++d) {
        char* p = sector(difatStart + d);
        for (int i = 0; i < kDifatPerSector; ++i, ++next)
            put32(p + 4 * i, next < fat ? fatStart + next : kFree);
        put32(p + 4 * kDifatPerSector, d + 1 < difat ? difatStart + d + 1 : kEndOfChain);
    }
    return out;
}

} // namespace qb::xls

namespace qb::xls {

StreamRead readStream(QByteArrayView file, QStringView name, QByteArray* out) {
    static const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (file.size() < 512 || std::memcmp(file.data(), magic, 8) != 0) return StreamRead::Damaged;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(file.data() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(file.data() + at); };
    const int shift = u16(30);
    if (shift != 9 && shift != 12) return StreamRead::Damaged;
    const qsizetype sectorSize = qsizetype(1) << shift;
    if (file.size() < sectorSize) return StreamRead::Damaged;
    const qsizetype sectors = (file.size() - 1) / sectorSize; // whole or partial sectors after the header
    auto sectorData = [&](quint32 id, qsizetype* len) -> const char* {
        if (id >= quint32(sectors)) return nullptr;
        const qsizetype at = sectorSize * (1 + qsizetype(id));
        *len = std::min(sectorSize, file.size() - at);
        return file.data() + at;
    };

    // The allocation table, from the header's DIFAT entries and the DIFAT chain.
    const quint32 fatCount = u32(44);
    if (fatCount > quint32(sectors)) return StreamRead::Damaged;
    std::vector<quint32> fatSectors;
    for (int i = 0; i < kHeaderDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(76 + 4 * i));
    const qsizetype idsPerSector = sectorSize / 4;
    quint32 difat = u32(68);
    for (qsizetype hops = 0; fatSectors.size() < fatCount; ++hops) {
        qsizetype len = 0;
        const char* p = sectorData(difat, &len);
        if (!p || len < sectorSize || hops > sectors) return StreamRead::Damaged;
        for (qsizetype i = 0; i + 1 < idsPerSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(qFromLittleEndian<quint32>(p + 4 * i));
        difat = qFromLittleEndian<quint32>(p + 4 * (idsPerSector - 1));
    }
    std::vector<quint32> fat;
    fat.reserve(fatSectors.size() * idsPerSector);
    for (quint32 id : fatSectors) {
        qsizetype len = 0;
        const char* p = sectorData(id, &len);
        if (!p) return StreamRead::Damaged;
        for (qsizetype i = 0; i + 4 <= len; i += 4)
            fat.push_back(qFromLittleEndian<quint32>(p + i));
    }
    // Follows a chain, calling `take` with each sector until it answers false;
    // false when the chain leaves the file or comes back to a sector.
    auto chain = [&](quint32 start, auto&& take) {
        std::vector<bool> seen(size_t(sectors), false);
        for (quint32 id = start; id != kEndOfChain; id = fat[id]) {
            qsizetype len = 0;
            const char* p = sectorData(id, &len);
            if (!p || id >= fat.size() || seen[id]) return false;
            seen[id] = true;
            if (!take(p, len)) return true;
        }
        return true;
    };

    QByteArray dir;
    if (!chain(u32(48), [&](const char* p, qsizetype len) {
            dir.append(p, len);
            return true;
        }))
        return StreamRead::Damaged;
    if (dir.size() < 128) return StreamRead::Damaged;
    // Reads `size` bytes of a chain of regular sectors into `into`.
    auto readChain = [&](quint32 start, quint64 size, QByteArray* into) {
        if (size > quint64(sectors) * sectorSize) return false;
        into->clear();
        into->reserve(qsizetype(size));
        const bool ok = chain(start, [&](const char* p, qsizetype len) {
            into->append(p, std::min<qsizetype>(len, qsizetype(size) - into->size()));
            return into->size() < qsizetype(size);
        });
        return ok && into->size() == qsizetype(size);
    };
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const char* d = dir.constData() + e;
        const quint16 nameBytes = qFromLittleEndian<quint16>(d + 64);
        if (d[66] != 2 || nameBytes < 2 || nameBytes > 64) continue;
        QString entry;
        for (int i = 0; i + 2 < nameBytes; i += 2)
            entry.append(QChar(qFromLittleEndian<quint16>(d + i)));
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        const quint32 size = qFromLittleEndian<quint32>(d + 120);
        const quint32 start = qFromLittleEndian<quint32>(d + 116);
        if (size >= u32(56)) return readChain(start, size, out) ? StreamRead::Found : StreamRead::Damaged;
        // A small stream lives in 64-byte pieces of the mini stream, which the
        // root entry holds; the mini allocation table chains the pieces.
        const qsizetype miniSize = qsizetype(1) << u16(32);
        if (miniSize != 64) return StreamRead::Damaged;
        const char* root = dir.constData();
        QByteArray mini, miniFatBytes;
        if (!readChain(qFromLittleEndian<quint32>(root + 116), qFromLittleEndian<quint32>(root + 120), &mini) ||
            !readChain(u32(60), quint64(u32(64)) * sectorSize, &miniFatBytes))
            return StreamRead::Damaged;
        const qsizetype pieces = miniFatBytes.size() / 4;
        std::vector<bool> seen(size_t(pieces), false);
        out->clear();
        out->reserve(size);
        for (quint32 id = start; out->size() < qsizetype(size); id = qFromLittleEndian<quint32>(miniFatBytes.constData() + 4 * qsizetype(id))) {
            if (id >= quint32(pieces) || seen[id] || (qsizetype(id) + 1) * miniSize > mini.size())
                return StreamRead::Damaged;
            seen[id] = true;
            out->append(mini.constData() + qsizetype(id) * miniSize,
                        std::min<qsizetype>(miniSize, qsizetype(size) - out->size()));
        }
        return StreamRead::Found;
    }
    return StreamRead::Missing;
}

} // namespace qb::xls
