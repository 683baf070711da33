// File utilities of the procedure library: memo and list files, directory
// listings, help pages and the component check.
#include "common/files.h"
#include "common/tempdir.h"
#include "core/kit/xMessage.h"
#include "core/module/xModuleFiles.h"
#include "core/module/xModuleShell.h"
#include "platform/ini/inifile.h"
#include "platform/seams/components.h"
#include "platform/seams/launcher.h"
#include "platform/text/cp949.h"

#include "core/print_qstring.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {
struct Files : ::testing::Test {
    ProgramDirFixture prog;
    QByteArray read(const QString& rel) { return fileBytes(prog.path(rel)); }
    void write(const QString& rel, const QByteArray& bytes) { writeFile(prog.path(rel), bytes); }
};
} // namespace

TEST_F(Files, MemoRoundTripInCodePage949) {
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("첫 줄\n\n셋째 줄 똠\n"));
    // The MEMO folder is created; the file holds CP949 lines ending in CR LF.
    ASSERT_TRUE(xSaveMemo(&memo, prog.path("MEMO\\QBM-1.TXT")));
    EXPECT_EQ(read("MEMO/QBM-1.TXT"), qb::cp949::encode(u"첫 줄\r\n\r\n셋째 줄 똠\r\n"));

    QPlainTextEdit back;
    back.setPlainText(QStringLiteral("stale"));
    EXPECT_TRUE(xLoadMemo(&back, prog.path("memo/qbm-1.txt")));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("첫 줄\n\n셋째 줄 똠"));

    // No file: the memo is emptied.
    EXPECT_TRUE(xLoadMemo(&back, prog.path("MEMO/QBM-2.TXT")));
    EXPECT_TRUE(back.toPlainText().isEmpty());
}

TEST_F(Files, EmptyMemoWritesNothing) {
    write("QBM-3.TXT", "old\r\n");
    QPlainTextEdit memo;
    EXPECT_FALSE(xSaveMemo(&memo, prog.path("QBM-3.TXT")));
    EXPECT_EQ(read("QBM-3.TXT"), QByteArray("old\r\n"));
    EXPECT_FALSE(xSaveMemo(&memo, prog.path("NEW/QBM-4.TXT")));
    EXPECT_FALSE(QDir(prog.path("NEW")).exists());
    // Only one folder level is created.
    memo.setPlainText(QStringLiteral("x"));
    EXPECT_FALSE(xSaveMemo(&memo, prog.path("A/B/QBM-5.TXT")));
}

TEST_F(Files, ListFiles) {
    QStringList list{QStringLiteral("stale")};
    EXPECT_FALSE(xLoadList(list, prog.path("none.txt")));
    EXPECT_TRUE(list.isEmpty());
    write("empty.txt", "");
    EXPECT_FALSE(xLoadList(list, prog.path("empty.txt")));
    write("list.txt", qb::cp949::encode(u"가나\r\n다\nlast"));
    EXPECT_TRUE(xLoadList(list, prog.path("LIST.TXT")));
    EXPECT_EQ(list, (QStringList{QStringLiteral("가나"), QStringLiteral("다"), QStringLiteral("last")}));
}

TEST_F(Files, DirectoryListing) {
    QDir(prog.path()).mkpath("DATA/SUB");
    write("DATA/db200610.dbf", "12345");
    write("DATA/EMPTY.DBF", "");
    write("DATA/.hidden.DBF", "1");
    write("DATA/README", "text");

    aDirectory list;
    xReadDirectory(prog.path("DATA\\*.DBF"), list);
    QStringList names;
    for (const auto& r : list)
        names << r.Name.trimmed();
    // Case-insensitive, hidden files included, the empty file left out.
    EXPECT_EQ(names, (QStringList{".hidden.DBF", "db200610.dbf"}));
    const aDirectoryRecord& db = list[1];
    EXPECT_EQ(db.Name.size(), 32);
    EXPECT_EQ(db.Kind, "F");
    EXPECT_EQ(db.Size, 5);
    EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d$").match(db.Date).hasMatch())
        << db.Date.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(db.Time).hasMatch()) << db.Time.toStdString();

    // "*.*" is every entry: folders (also "." and ".."), names without a dot.
    xReadDirectory(prog.path("DATA/*.*"), list);
    names.clear();
    for (const auto& r : list)
        names << r.Kind + r.Name.trimmed();
    EXPECT_EQ(names, (QStringList{"D.", "D..", "DSUB", "F.hidden.DBF", "FREADME", "Fdb200610.dbf"}));

    xReadDirectory(prog.path("NOWHERE/*.*"), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(Files, HelpPagesOnTheHostOfTheSettings) {
    QStringList opened;
    bool accept = true;
    qb::Launcher::setSource([&](qb::Launcher::Kind, const QString& target, const QStringList&) {
        opened << target;
        return accept;
    });
    qb::kit::MessageScript messages;
    QDir(prog.path()).mkpath("LOG");
    // Without a host set the pages the user asks for open on the maker's site;
    // reports to the maker have nowhere to go.
    EXPECT_TRUE(xShowHelp("u_cow131", "u"));
    EXPECT_EQ(opened, QStringList{xMakerSite() + "/dataRoom/upgrade/co/u_cow131.htm"});
    EXPECT_EQ(xMakerReportHost(), "");
    opened.clear();
    qb::IniFile(prog.path("LOG/ZNUSER.INI")).writeString("HELP", "Host", "https://help.example.org/");
    EXPECT_EQ(xMakerReportHost(), "https://help.example.org");
    EXPECT_TRUE(xShowHelp("u_cow132", "u"));
    EXPECT_TRUE(xShowHelp("/index.htm", "h"));
    EXPECT_EQ(opened, (QStringList{"https://help.example.org/dataRoom/upgrade/co/u_cow132.htm",
                                   "https://help.example.org/manualRoom/index.htm"}));
    EXPECT_EQ(messages.count(), 0);

    // A browser that does not start is told to the user.
    accept = false;
    EXPECT_TRUE(xShowHelp("u_cow134", "u"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("인터넷을 통한 도움말자료실에 연결이 안됩니다.\r\r"
                             "홈페이지(https://help.example.org)의 컴퓨터활용팁을 참조하십시오."));
    qb::Launcher::reset();
}

TEST_F(Files, ComponentLibraries) {
    qb::kit::MessageScript messages;
    qb::components::reset();
    EXPECT_FALSE(xRegisterDll("SMSCall.DLL"));
    EXPECT_EQ(messages.last(), QStringLiteral("SMSCall.DLL을 찾을수가 없습니다\r"
                                              "프로그램이 설치된 폴더안에 반드시 이 파일이 있어야만 합니다"));
    // In the program folder (found without regard to case), but not served by this build.
    write("smscall.dll", "MZ");
    EXPECT_FALSE(xRegisterDll("SMSCall.DLL"));
    EXPECT_EQ(messages.last(), QStringLiteral("SMSCall.DLL를 레지스터에 등록할 수 없습니다."));

    qb::components::provide("SMSCALL.DLL");
    EXPECT_TRUE(xRegisterDll("SMSCall.DLL"));
    EXPECT_EQ(messages.last(), QStringLiteral("SMSCall.DLL를 레지스터에 정상적으로 등록하였습니다."));
    qb::components::reset();
}
