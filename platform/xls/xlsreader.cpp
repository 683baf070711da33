#include "platform/xls/xlsreader.h"

#include "platform/modules/loader.h"
#include "platform/xls/xls_calls.h"

// The workbook is read by the module qbxls (xls_module.cpp), so that FreeXL
// loads at the first read, not at start.

namespace qb::xls {

ReadResult readXls(const QString& path) {
    QString error;
    if (const XlsCalls* calls = qb::modules::table<XlsCalls>("qbxls", "qbXlsCalls", &error))
        return calls->readXls(path);
    ReadResult out;
    out.error = path + QStringLiteral(": ") + error;
    return out;
}

QList<QStringList> rowsFromA1(const ReadResult& read) {
    const int width = read.firstColumn + int(read.rows.value(0).size());
    QList<QStringList> rows;
    for (int r = 0; r < read.firstRow; ++r)
        rows << QStringList(width, QString());
    for (const QStringList& row : read.rows)
        rows << QStringList(read.firstColumn, QString()) + row;
    return rows;
}

CellFlags flagsFromA1(const ReadResult& read) {
    CellFlags flags;
    for (auto it = read.flags.cbegin(); it != read.flags.cend(); ++it)
        flags.insert({it.key().first + read.firstRow, it.key().second + read.firstColumn}, it.value());
    return flags;
}

} // namespace qb::xls
