#pragma once
// What the Excel window tests share: a small customer table, the seams
// scripted, and reading a workbook back.
#include "common/files.h"
#include "common/tempdir.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/memory_table.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "platform/xls/xlsreader.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

// Customers with Korean names, codes with leading zeros, numbers and blanks.
inline MemoryTable customerTable() {
    MemoryTable t({{"CODE", 6}, {"NAME", 20}, {"QTY", 8, 'N'}, {"ZIP", 6}, {"NOTE", 30}},
                  {{"CODE", {"CODE"}}});
    t.setTableName(QStringLiteral("QBM.DBF"));
    t.add({"0001", "해솔상회", "12", "01234", "첫 거래"});
    t.add({"0002", "똠방각하 (본점)", "3500.5", "", ""});
    t.add({"10023", "Kim's \"Shop\", Ltd", "-7", "06236", "x"});
    t.add({"00-1", "", "0", "", "여러 줄\r\n두 번째 줄"});
    return t;
}

// A window's table export saved to `file` through its Excel action: the file
// dialog answered, the export window saved (F6) and closed, the question to
// open the file answered no.
inline void saveTableExport(QAction* action, const QString& file, qb::kit::MessageScript& messages) {
    qb::kit::FileDialogScript files;
    files.answer(file);
    messages.answer(false);
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    action->trigger();
}

// The fields of customerTable() with their captions.
inline QStringList customerCaptions() {
    return {"코드", "상호", "수량", "우편번호", "비고"};
}

struct ExcelFixture : ::testing::Test {
    ProgramDirFixture prog;
    qb::kit::MessageScript messages;
    qb::kit::LaunchScript launched;
    qb::kit::FileDialogScript dialogs;

    ExcelFixture() { qb::Clock::setFixed(QDateTime(QDate(2025, 3, 4), QTime(10, 0))); }

    static QList<QStringList> readBack(const QString& path) {
        const qb::xls::ReadResult r = qb::xls::readXls(path);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.rows;
    }
};
