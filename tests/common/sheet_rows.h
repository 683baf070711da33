#pragma once
// A sheet file changed as a user changes an export before reading it back:
// rows typed in below the last one.
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

inline void appendSheetRows(const QString& file, const QList<QStringList>& rows) {
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    qb::xls::Sheet sheet;
    sheet.rows = read.rows + rows;
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());
}

// A sheet of fixtures/xls/make_cell_kinds.py (formulas with their results,
// dates) of `kind`, written to `file`.
inline void makeCellKindsSheet(const char* kind, const QString& file) {
    QProcess maker;
    maker.start("/usr/bin/python3", {QStringLiteral(QB_FIXTURES_DIR "/xls/make_cell_kinds.py"), kind, file});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
}
