#pragma once
// A sheet file changed as a user changes an export before reading it back:
// rows typed in below the last one.
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

inline void appendSheetRows(const QString& file, const QList<QStringList>& rows) {
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    qb::xls::Sheet sheet;
    sheet.rows = read.rows + rows;
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());
}
