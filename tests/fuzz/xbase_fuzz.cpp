// Fuzz target for the table engine's readers: the DBF header and field
// descriptors, records and their fields, the SMT memo header and memo
// pointers, and a memo rewrite over whatever the memo file holds.
//
// Input: 2 bytes (LE) giving the DBF's length, the DBF bytes, then the SMT
// bytes. Built for libFuzzer with -DQB_FUZZ=ON (clang), or with the small
// replay driver beside it.

#include "fuzz_support.h"

#include "platform/xbase/dump.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/header.h"
#include "platform/xbase/memo.h"
#include "platform/xbase/table.h"

#include <cstddef>
#include <cstdint>

using namespace qb::xbase;
using fuzz::workDir;
using fuzz::writeFile;

namespace {

void exercise(bool exclusive) {
    Table t;
    if (!t.open(workDir(), QStringLiteral("F.DBF"), exclusive ? OpenMode::Exclusive : OpenMode::Shared)) return;
    Result<std::uint32_t> count = t.recordCount();
    const std::uint32_t n = std::min<std::uint32_t>(count.valueOr(0), 64);
    for (std::uint32_t r = 1; r <= n + 1; ++r) {
        if (!t.go(r)) continue;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const QByteArray name = t.schema().fields[i].name;
            (void)t.getString(name);
            (void)t.getLong(name);
            (void)t.getDouble(name);
            (void)t.memoBytes(i);
        }
    }
    (void)dump::recordsSection(t);
    // A change of record 1: lock, replace a field, rewrite a memo.
    if (t.go(1) && !t.eof() && t.beginEdit()) {
        for (int i = 0; i < t.fieldCount(); ++i) {
            if (t.schema().fields[i].type == 'M')
                (void)t.setMemo(i, QByteArrayView("fuzz memo text"));
            else
                (void)t.setBytes(i, QByteArrayView("7"));
        }
        (void)t.unlockAll();
    }
    (void)t.appendBlank();
    (void)t.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    environment().lockWait = std::chrono::milliseconds(0);
    const size_t dbfLen = std::min<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
    const uint8_t* dbf = data + 2;
    const uint8_t* smt = dbf + dbfLen;
    const size_t smtLen = size - 2 - dbfLen;

    // The pure parsers on the bytes as they are.
    DbfHeader h;
    Schema s;
    const QByteArrayView view(reinterpret_cast<const char*>(dbf), qsizetype(dbfLen));
    if (parseHeader(view, QStringLiteral("F.DBF"), h)) (void)parseFields(view, h, QStringLiteral("F.DBF"), s);
    if (smtLen >= 10) (void)SmtFile::decodePointer(QByteArrayView(reinterpret_cast<const char*>(smt), 10));

    // The engine over files holding them, in both share modes.
    writeFile(workDir() + QStringLiteral("/F.DBF"), dbf, dbfLen);
    writeFile(workDir() + QStringLiteral("/F.SMT"), smt, smtLen);
    exercise(false);
    writeFile(workDir() + QStringLiteral("/F.DBF"), dbf, dbfLen);
    writeFile(workDir() + QStringLiteral("/F.SMT"), smt, smtLen);
    exercise(true);
    return 0;
}
