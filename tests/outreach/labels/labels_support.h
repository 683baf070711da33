/*
 * A test appends rows through the fixture's short writers, optionally stores settings, makes a
 * request on one of the three open tables and prints it. The printing ends up as operations on the
 * one canvas `rec`, which `drawn()` and `begins()` read back; the operations pile up until a test
 * clears them. `settings()`, `setting()` and `paperOf()` all go through the files on disk, so
 * settings have to be written before the window or paper that is to read them is made.
 */
#pragma once
// Label tests: the three registers' tables in a scratch data folder, rows
// written the short way, the label settings file, a printer list of three
// printers (whose pages are the report path's default 600-dpi page) and a
// recording printer.
#include "common/files.h"
#include "core/kit/xMessage.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/tables/tables_support.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/requests/xDMLabels.h"
#include "outreach/labels/DMLabelStock.h"
#include "platform/ini/inifile.h"

#include <QRegularExpression>

using qb::tables::DataSet;
using Fields = QList<QPair<QString, QString>>;
namespace dm = qb::outreach;

// `rec` is declared before `printer` because `printer` is built on a reference to it. The tables
// are opened in the constructor body, when the `TablesFixture` base is already set up.
struct LabelsFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    qb::report::RecordingCanvas rec;
    RecordPrinter printer{rec};
    DataSet customers, anniversaries, companies;

    LabelsFixture() {
        qb::report::setPrinterSource([] {
            // The default is the middle printer, so a fallback to the default can be told from a
            // fallback to the first entry.
            return qb::report::PrinterList{{"LBP-1", "LBP-2", "LBP-3"}, "LBP-2"};
        });
        // The tables have to exist before the three opens below.
        for (auto t : {u"QBM", u"ZNMS", u"ZNC"})
            create(t);
        OpenQBM(data(), customers, true, false);
        OpenZNMS(data(), anniversaries, true, false);
        OpenZNC(data(), companies, true, false);
    }
    // Takes the list of three out again so that it does not reach the next test.
    ~LabelsFixture() { qb::report::setPrinterSource({}); }

    static void add(DataSet& ds, const Fields& fields) {
        // One append makes one row; fields not named in the list are not set.
        ds.append([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
    // A customer with one address: number, name, mail flag, mark.
    void customer(const QString& no, const QString& name, const QString& flag, const QString& mark = {}) {
        // The number is padded to ten characters, "1" to nine blanks and "1". The second address
        // line contains the name too, so a search for the name alone finds two lines of each
        // label.
        add(customers, {{"QBM01", no.rightJustified(10)},
                        {"QBM03", name},
                        {"QBM21", "123-456"},
                        {"QBM22", "서울시 가나구 다라동"},
                        {"QBM23", "12번지 " + name},
                        {"ZNM39", flag},
                        {"ZNM99", mark}});
    }
    // An anniversary row: workplace and home address of one person.
    void anniversary(const QString& name, const QString& flag) {
        // Only the workplace has a company, department and job title, which is how a test tells
        // the two labels of one person apart.
        add(anniversaries, {{"ZNMS00", "         7"},
                            {"ZNMS06", name},
                            {"ZNDM21", "111-222"},
                            {"ZNDM22", "직장시 일터구"},
                            {"ZNDM23", "직장빌딩 3층"},
                            {"ZNDM24", "가나상사"},
                            {"ZNDM25", "영업부"},
                            {"ZNDM26", "과장"},
                            {"ZNDM31", "333-444"},
                            {"ZNDM32", "자택시 쉼터구"},
                            {"ZNDM33", "아파트 101호"},
                            {"ZNDM39", flag}});
    }
    void company(const QString& flag) {
        add(companies, {{"ZNM05", "C001"},
                        {"ZNM01", "다라물산"},
                        {"ZNC08", "대표갑"},
                        {"ZNC18", "담당을"},
                        {"ZNC19", "대리"},
                        {"ZNM21", "555-666"},
                        {"ZNM22", "사업시 지점구"},
                        {"ZNM23", "지점로 5"},
                        {"ZNM31", "777-888"},
                        {"ZNM32", "본사시 본점구"},
                        {"ZNM33", "본점로 9"},
                        {"ZNM39", flag}});
    }

    // <program>\LOG\ZNDM.INI as given (UTF-8 here, CP949 on disk).
    void settings(const QString& text) {
        // The folder has to be there before the first value is written.
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(path("LOG/ZNDM.INI"));
        QString section;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('[')) {
                // For "[SET]" the bracket is at 4, so three characters from position 1 give "SET".
                section = line.mid(1, line.indexOf(']') - 1);
                continue;
            }
            // Only the first equals sign splits the line, so a value may contain others.
            const qsizetype eq = line.indexOf('=');
            // A failed write ends this helper and fails the test, but the calling test runs on.
            ASSERT_TRUE(ini.writeString(section, line.left(eq), line.mid(eq + 1)));
        }
    }
    QString setting(const QString& section, const QString& key) const {
        // The fallback tells a missing key from one stored empty.
        return qb::IniFile(path("LOG/ZNDM.INI")).readString(section, key, "<none>");
    }

    // The texts drawn, in order.
    QStringList drawn() const {
        QStringList list;
        for (const auto& op : rec.texts())
            list << op.text;
        return list;
    }
    int begins() const {
        int n = 0;
        // The comparison adds 0 or 1; a sum of 0 means that no print job was started.
        for (const auto& op : rec.ops)
            n += op.kind == qb::report::RecordingCanvas::Kind::Begin;
        return n;
    }
};

// The paper of a stock key with the defaults, then the given settings.
inline dm::TPaperData paperOf(const QString& key, const QList<QPair<dm::DMKey, QString>>& values = {}) {
    auto papers = dm::loadPapers();
    for (auto& p : papers)
        if (p.stock->key == key) {
            // The changes go into the loaded copy only, not into the settings file.
            for (const auto& [k, v] : values)
                p[k] = v;
            return p;
        }
    return {};
}
