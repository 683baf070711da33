#pragma once
// What the module qbxls hands out (its entry qbXlsCalls): the workbook reader
// of xlsreader.h, which xlsreader.cpp passes on to it.

#include "platform/xls/xlsreader.h"

namespace qb::xls {

struct XlsCalls {
    ReadResult (*readXls)(const QString& path);
};

} // namespace qb::xls
