#pragma once
// The OLE2 compound file that holds a legacy Excel workbook. We write version 3
// files (512-byte sectors) with a single stream under the root; the reading
// side reads a workbook's stream, small ones from the mini stream too, for
// what FreeXL does not read of it.

#include <QByteArray>
#include <QString>

namespace qb::xls {

// The whole file for one stream named `name` (at most 31 characters). The
// stream is padded with zeros to a multiple of 512 bytes and to at least
// 4,096 bytes, so it always lives in regular sectors and the file needs no
// mini stream; readers of workbooks stop at the last EOF record and ignore the
// padding. Large streams get as many allocation-table and DIFAT sectors as they
// need.
QByteArray compoundFile(const QString& name, QByteArray stream);

enum class StreamRead {
    Found,   // *out holds the stream
    Missing, // no stream of that name
    Damaged, // not a compound file, or its tables do not hold together
};

// Finds the stream `name` (case-insensitive) anywhere in the compound file and
// reads it whole. Safe on any input: chains that loop or leave the file give
// Damaged.
StreamRead readStream(QByteArrayView file, QStringView name, QByteArray* out);

} // namespace qb::xls
