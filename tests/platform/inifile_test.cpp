/*
 * Checks the INI reader and writer against real files in temporary folders. The tests put known
 * bytes in a file or start without one, work on it through IniFile, then compare the values
 * returned or the raw bytes left behind. Raw access goes through readBytes and writeBytes, so what
 * IniFile writes is not judged by IniFile alone. The last test forks, lets both processes add keys
 * to one file and counts what is left.
 */
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using qb::IniFile;

namespace {
QByteArray readBytes(const QString& p) {
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// ASSERT_TRUE returns from the function it stands in, so this helper has to return void. The file
// closes as f goes out of scope, which puts the bytes in place before IniFile reads the path.
void writeBytes(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}
} // namespace

TEST(IniFile, ReadsLikeTheProfileFunctions) {
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/T.INI";
    writeBytes(p, "; comment\r\n[Server]\r\n ServerName =  \\\\SRV\\Data  \r\nQuoted=\"  a b \"\r\nSingle='x'\r\n"
                  "Half=\"x\r\nEmpty=\r\n[OTHER]\r\nServerName=no\r\n");
    IniFile ini(p);
    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"SERVER", "servername", "\\\\SRV\\Data"}, // names ignore case, value trimmed
        {"server", "Quoted", "  a b "},            // surrounding quotes stripped, inside kept
        {"SERVER", "Single", "x"},
        {"SERVER", "Half", "\"x"},                 // unmatched quote stays
        {"SERVER", "Empty", ""},
        {"SERVER", "Missing", "dflt"},
        {"NOPE", "ServerName", "dflt"},
        {"other", "SERVERNAME", "no"},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.readString(c.section, c.key, "dflt"), QString(c.want)) << c.key;
    EXPECT_EQ(IniFile(tmp.path() + "/missing.ini").readString("A", "B", "d"), "d");
    // ServerName, Quoted, Single, Half and Empty: a key without a value still counts, the comment
    // line does not.
    EXPECT_EQ(ini.keys("server").size(), 5);
    EXPECT_EQ(ini.sections(), QStringList({"Server", "OTHER"}));
}

TEST(IniFile, IntegersReadAsDelphiDoes) {
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/I.INI";
    // A value must be a number as a whole: 12abc gives the default 7, not 12, just as an empty
    // value and the absent G do. Both $ and 0x introduce hexadecimal, so 0x10 is 16.
    writeBytes(p, "[C]\nA=12\nB=-3\nC=$FFFFFF\nD=0x10\nE=12abc\nF=\n");
    IniFile ini(p);
    EXPECT_EQ(ini.readInteger("C", "A", 7), 12);
    EXPECT_EQ(ini.readInteger("C", "B", 7), -3);
    EXPECT_EQ(ini.readInteger("C", "C", 7), 0xFFFFFF);
    EXPECT_EQ(ini.readInteger("C", "D", 7), 16);
    EXPECT_EQ(ini.readInteger("C", "E", 7), 7);
    EXPECT_EQ(ini.readInteger("C", "F", 7), 7);
    EXPECT_EQ(ini.readInteger("C", "G", 7), 7);
}

TEST(IniFile, WritesKeepEveryOtherLineByteForByte) {
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/W.INI";
    // A line with bytes that are not valid CP949 must survive untouched.
    const QByteArray before = "[A]\r\nx=1\r\nodd=\xff\xfe\x80\r\n\r\n[B]\r\ny=2\r\n";
    writeBytes(p, before);
    IniFile ini(p);
    ASSERT_TRUE(ini.writeString("a", "X", "9"));
    // The key takes the caller's spelling, X for x, while the section line stays [A] although "a"
    // was asked for.
    EXPECT_EQ(readBytes(p), QByteArray("[A]\r\nX=9\r\nodd=\xff\xfe\x80\r\n\r\n[B]\r\ny=2\r\n"));
    ASSERT_TRUE(ini.writeString("A", "new", "n"));
    // A new key goes after the last line with content in its section, ahead of the blank line
    // before [B].
    EXPECT_EQ(readBytes(p), QByteArray("[A]\r\nX=9\r\nodd=\xff\xfe\x80\r\nnew=n\r\n\r\n[B]\r\ny=2\r\n"));
    ASSERT_TRUE(ini.writeString("C", "z", "3"));
    EXPECT_TRUE(readBytes(p).endsWith("[B]\r\ny=2\r\n[C]\r\nz=3\r\n"));
    ASSERT_TRUE(ini.deleteKey("b", "Y"));
    ASSERT_TRUE(ini.eraseSection("c"));
    // Deleting the last key leaves the bare [B] line; erasing a section takes its header too.
    EXPECT_EQ(readBytes(p), QByteArray("[A]\r\nX=9\r\nodd=\xff\xfe\x80\r\nnew=n\r\n\r\n[B]\r\n"));
    // A folder that does not exist cannot be written.
    EXPECT_FALSE(IniFile(tmp.path() + "/no/such/dir/x.ini").writeString("A", "B", "C"));
}

TEST(IniFile, KoreanValuesAreCp949OnDisk) {
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/K.INI";
    IniFile ini(p);
    ASSERT_TRUE(ini.writeString("PASS", "Name", QStringLiteral("홍길동 똠")));
    EXPECT_EQ(readBytes(p), "[PASS]\r\nName=" + qb::cp949::encode(QStringLiteral("홍길동 똠")) + "\r\n");
    EXPECT_EQ(ini.readString("pass", "NAME", ""), QStringLiteral("홍길동 똠"));
    // Section names in Hangul match exactly; a trail byte that is a letter is not folded.
    ASSERT_TRUE(ini.writeString(QStringLiteral("똠"), "k", "v"));
    // 똠 is 8C 63 in CP949. Folding case byte by byte would treat 63 as the letter c and make it
    // 43, a different character.
    EXPECT_EQ(ini.readString(QStringLiteral("똠"), "K", ""), "v");
}

TEST(IniFile, TwoProcessesChangingOneFileLoseNothing) {
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/SHARED.INI";
    constexpr int perProcess = 300;
    // Both on one processor: one writer gets the lock again and again while the
    // other waits, as on a busy machine.
    cpu_set_t one;
    CPU_ZERO(&one);
    cpu_set_t before;
    // The old mask is kept to be restored after the test. The processor is picked from it, since
    // processor 0 may not be allowed to this process.
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &before)) {
            CPU_SET(c, &one);
            break;
        }
    // Set before fork(), because the child inherits the mask.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "C" : "P";
    // The keys are C0 to C299 and P0 to P299, all different, so a write that overwrote the other
    // process's change would leave fewer than 600.
    for (int i = 0; i < perProcess; ++i) IniFile(p).writeString("S", QString("%1%2").arg(who).arg(i), "v");
    // _exit skips destructors; a normal return would have the child remove the temporary folder
    // while the parent still writes in it.
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(IniFile(p).keys("S").size(), 2 * perProcess);
}
