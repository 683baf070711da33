#pragma once
// Helpers of the system check and backup tests: a complete data folder with
// period tables and deleted records, other processes that hold a table the
// way another PC's program does, and looks into files and folders.
#include "common/files.h"
#include "common/other_process.h"
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/kit/xMessage.h"
#include "platform/xbase/table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

// The record count of a table file as its header counts (deleted ones included).
inline qint64 recordsIn(const QString& path) {
    qb::xbase::Table t;
    if (const auto* def = qb::tables::findTable(QFileInfo(path).fileName()); def && def->encrypted())
        (void)t.setPassword(def->password);
    if (!t.open(QFileInfo(path).path(), QFileInfo(path).fileName(), qb::xbase::OpenMode::Shared)) return -1;
    const auto n = t.recordCount();
    (void)t.close();
    return n ? qint64(n.value()) : -1;
}

// `dbftool check`: true when every tag of the table's index agrees with its records.
inline bool indexAgrees(const QString& dbf) {
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/dbftool", {"check", dbf});
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// `dbftool check` of many tables in one run: empty when every index agrees
// with its table, else what the tool said.
inline QString indexesDisagree(const QStringList& dbfs) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QCoreApplication::applicationDirPath() + "/dbftool", QStringList{"check"} + dbfs);
    if (!tool.waitForFinished(60000)) return QStringLiteral("dbftool did not finish");
    const QString said = QString::fromUtf8(tool.readAll());
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return said.isEmpty() ? QStringLiteral("dbftool failed") : said;
    return QString();
}

// Every file under a folder (relative names) with its content, as one digest,
// and the list of names: what a failed restore must leave as it was.
struct TreeState {
    QByteArray digest;
    QStringList names;
    friend bool operator==(const TreeState&, const TreeState&) = default;
};
inline TreeState treeState(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const QString& n : names) {
        QFile f(folder + '/' + n);
        h.addData(n.toUtf8());
        if (f.open(QIODevice::ReadOnly)) h.addData(f.readAll());
    }
    return {h.result(), names};
}

// A data folder as a shop has it: every table, customers with one deleted,
// period tables (some of them in folders spelt otherwise) with deleted
// records, report templates in a lower-case "sys" folder.
struct ShopFolder : TablesFixture {
    qb::kit::MessageScript messages;

    // Making the folder costs more than most of the tests that use it, so it
    // is made once a process and copied for every later test. The tables'
    // headers carry the day they were written: one copy per day the clock
    // says. A folder whose making failed is not kept.
    ShopFolder() {
        static std::map<QDate, std::unique_ptr<QTemporaryDir>> made;
        std::unique_ptr<QTemporaryDir>& kept = made[qb::Clock::today()];
        if (kept) {
            copyTree(kept->path(), data());
            return;
        }
        prepare();
        if (::testing::Test::HasFailure()) return;
        auto copy = std::make_unique<QTemporaryDir>();
        copyTree(data(), copy->path());
        kept = std::move(copy);
    }

    // Every file and folder under `from`, hidden ones too, into `to`.
    static void copyTree(const QString& from, const QString& to) {
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QDir base(from);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + '/' + base.relativeFilePath(source);
            if (it.fileInfo().isDir())
                ASSERT_TRUE(QDir().mkpath(target)) << target.toStdString();
            else
                ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
        }
    }

    void prepare() {
        const qb::tables::FolderCompletion made = qb::tables::createMissingTables(data());
        EXPECT_TRUE(made.error.isEmpty()) << made.error.toStdString();
        for (const char* folder : {"bill", "DocPay", "DocAut", "sys", "DATA", "MEMO", "LOG"})
            QDir().mkpath(path(folder));

        qb::tables::DataSet qbm;
        OpenQBM(data(), qbm, true, false);
        for (const char* no : {"         1", "         2", "         3"})
            qbm.append([&](qb::tables::DataSet& d) {
                d.setField("QBM01", no);
                d.setField("QBM03", QStringLiteral("고객") + QString::fromLatin1(no).trimmed());
            });
        EXPECT_TRUE(qbm.removeKey("         2"));
        qbm.close();

        const QString folder = data();
        addPeriodRows([&](qb::tables::DataSet& ds) { OpenCOINDB(folder, ds, true, false, "202401"); },
                      "ZNB02");
        addPeriodRows([&](qb::tables::DataSet& ds) { OpenBILL(folder, ds, true, false, "200610"); },
                      "BCMS01");
        addPeriodRows([&](qb::tables::DataSet& ds) { OpenDOCPAY(folder, ds, true, false, "20061001"); },
                      "DPAY01");
        addPeriodRows([&](qb::tables::DataSet& ds) { OpenDOCAUT(folder, ds, true, false, "2006"); },
                      "DAUT01");
        {
            qb::tables::DataSet year;
            OpenTIMEZN(data(), year, true, false, 2024);
        }
        // Tables of the DATA folder, and one whose name is no period of the ledger.
        create(u"ZNG", path("DATA"));
        QFile::copy(path("DATA/ZNG.DBF"), path("DATA/ZN20240101.DBF"));
        QFile::copy(path("COIN/DB202401.DBF"), path("COIN/XY999999.DBF"));
        writeFile(path("sys/QBPRT#31.TXT"), "report template");
        writeFile(path("MEMO/QBM-1.TXT"), "memo of customer 1");
        writeFile(path("LOG/ZNCOLOR.INI"), "[COLOR]\r\nMode=1\r\n");
    }

    // Two rows of a period table, the first then deleted.
    void addPeriodRows(const std::function<void(qb::tables::DataSet&)>& open, const char* field) {
        qb::tables::DataSet ds;
        open(ds);
        for (const char* v : {"A", "B"})
            ds.append([&](qb::tables::DataSet& d) { d.setField(field, v); });
        ds.setOrder(0);
        ds.goTop();
        ds.writeRecord(false, [&] { ds.remove(); });
        ds.close();
    }
};
