#pragma once
// The field list of a DBF table: what the header's descriptors say, and where
// each field lies in a record (offset 0 is the deletion byte).

#include <QByteArray>
#include <QList>

#include <utility>

namespace qb::xbase {

struct FieldDesc {
    QByteArray name; // upper case as stored, at most 10 bytes
    char type = 'C'; // C, N, L, D, M (others are read as text)
    int length = 0;
    int decimals = 0;
    int offset = 0; // byte offset in the record, >= 1
    unsigned char flags = 0; // descriptor byte 18 (VFP: 1 system, 2 nullable, 4 binary)
};

struct Schema {
    QList<FieldDesc> fields;
    int recordLength = 1; // including the deletion byte
    int headerLength = 0;

    // Adds a field after the last one: its offset is the record length so far.
    void append(FieldDesc f) {
        f.offset = recordLength;
        recordLength += f.length;
        fields.append(std::move(f));
    }

    // Field index by name, case-insensitively; -1 when the table lacks it.
    int indexOf(QByteArrayView name) const {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    bool hasMemo() const {
        for (const FieldDesc& f : fields)
            if (f.type == 'M') return true;
        return false;
    }
};

} // namespace qb::xbase
