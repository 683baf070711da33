// Report templates: loading with directives, installing our own, filling.
#include "common/files.h"
#include "common/tempdir.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrintForm.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

struct PrintForm : ::testing::Test {
    ProgramDirFixture prog;
    qb::kit::MessageScript messages;

    QString sysFile(const QString& name) { return prog.path("sys/" + name); }
    void writeTemplate(const QString& name, const QByteArray& bytes) {
        QDir(prog.path()).mkpath("sys");
        writeFile(sysFile(name), bytes);
    }
};

QByteArray lines(int count, const char* eol = "\r\n") {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += "line " + QByteArray::number(i) + eol;
    return out;
}

} // namespace

TEST_F(PrintForm, PathOfAJob) {
    EXPECT_TRUE(xPrintFormPath("ZNPRT#51").endsWith("/sys/ZNPRT#51.TXT"));
    EXPECT_TRUE(xPrintFormPath("ZNPRT#L1.TXT").endsWith("/sys/ZNPRT#L1.TXT"));
}

TEST_F(PrintForm, LoadFillsTheWholeArrayAndCutsLongLines) {
    QByteArray data = lines(10);
    data += QByteArray(300, 'x') + "\r\n";
    // 253 bytes of ASCII then a Hangul syllable: the syllable would straddle byte 254.
    data += QByteArray(253, 'y') + qb::cp949::encode(u"가나") + "\n";
    data += qb::cp949::encode(u"고객명 .D02") + "\r";
    data += "after a lone CR";
    writeTemplate("ZNPRT#01.TXT", data);

    QStringList form;
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#01"), form, 99));
    ASSERT_EQ(form.size(), 100);
    EXPECT_EQ(form[0], "line 1");
    EXPECT_EQ(form[9], "line 10");
    EXPECT_EQ(form[10], QString(254, 'x'));
    EXPECT_EQ(form[11], QString(253, 'y'));
    EXPECT_EQ(form[12], QString::fromUtf8("고객명 .D02"));
    EXPECT_EQ(form[13], "after a lone CR");
    for (int i = 14; i < 100; ++i)
        EXPECT_TRUE(form[i].isEmpty()) << i;
    EXPECT_EQ(messages.count(), 0);

    // Lines past the last entry are not read.
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#01"), form, 2));
    EXPECT_EQ(form, QStringList({"line 1", "line 2", "line 3"}));
}

TEST_F(PrintForm, DirectivesMoveToLaterLines) {
    QByteArray data = "head .FCUT here\r\n" + lines(5) + "w .wcut .WCUT\r\nonly small .fcut\r\n" + lines(3) +
                      "near the end .FCUT\r\n" + lines(4);
    writeTemplate("ZNPRT#02.TXT", data);
    QStringList form;
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#02"), form, 15));
    EXPECT_EQ(form[0], "head  here");  // every marker gone, any case
    EXPECT_EQ(form[5], "line 5#FCUT"); // five lines further down
    EXPECT_EQ(form[6], "w  ");
    EXPECT_EQ(form[10], "line 3#WCUT");     // four lines further down
    EXPECT_EQ(form[7], "only small .fcut"); // small letters are no directive
    EXPECT_EQ(form[11], "near the end ");   // its line lies past the array: dropped
    for (int i = 12; i <= 15; ++i)
        EXPECT_EQ(form[i], "line " + QString::number(i - 11)) << i;

    // A code appended to a full line is cut to 255 bytes.
    writeTemplate("ZNPRT#03.TXT", "x .WCUT\r\n" + lines(3) + QByteArray(252, 'z') + "\r\n" + lines(2));
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#03"), form, 6));
    EXPECT_EQ(form[4], QString(252, 'z') + "#WC");
}

TEST_F(PrintForm, MissingTemplateTellsTheUserAndKeepsTheArray) {
    QStringList form = {"kept"};
    const QString path = prog.path("sys\\ZNPRT#77.TXT");
    EXPECT_FALSE(xLoadPrintForm(path, form, 10));
    EXPECT_EQ(form, QStringList{"kept"});
    ASSERT_EQ(messages.count(), 1);
    // The message window shows backslashes as slashes.
    EXPECT_EQ(messages.last(), "출력양식이 존재하지않습니다: " + QString(path).replace('\\', '/') +
                                   "\r\r홈페이지를 방문해서 출력양식을 다운받으십시오.\r"
                                   "출력양식을 설치해야만 인쇄작업이 가능합니다.\r");
}

TEST_F(PrintForm, OwnTemplateIsInstalledOnlyWhenMissing) {
    // The sys folder does not exist yet: the template is installed as CP949 with CR LF.
    QStringList form;
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("znprt#test"), form, 9));
    EXPECT_EQ(messages.count(), 0);
    const QByteArray bytes = fileBytes(sysFile("ZNPRT#TEST.TXT"));
    EXPECT_TRUE(bytes.contains(qb::cp949::encode(u" 출력일자: .DATE")));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_FALSE(bytes.contains("\r\r"));
    EXPECT_EQ(form[5].trimmed(), ".D01       .D02            .D03            .D04");

    // A shop's own layout under that name is never replaced.
    writeTemplate("ZNPRT#TEST.TXT", "our own layout\r\n");
    EXPECT_TRUE(xInstallPrintForm(xPrintFormPath("ZNPRT#TEST")));
    ASSERT_TRUE(xLoadPrintForm(xPrintFormPath("ZNPRT#TEST"), form, 1));
    EXPECT_EQ(form, QStringList({"our own layout", ""}));

    EXPECT_FALSE(xInstallPrintForm(xPrintFormPath("ZNPRT#NONE")));
    EXPECT_FALSE(QFile::exists(sysFile("ZNPRT#NONE.TXT")));
}

TEST(ReplaceFields, KeepsTheColumns) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
        bool blank;
        const char* expected;
    } cases[] = {
        // shorter: padded to the keyword's width
        {"|.NAME|x", ".NAME", "abc", false, "|abc  |x"},
        // longer, with enough blanks after the keyword: the blanks make room
        {"|.NAME    |x", ".NAME", "abcdefgh", false, "|abcdefgh |x"},
        // longer, not enough blanks: the rest of the line moves right
        {"|.NAME |x", ".NAME", "abcdefgh", false, "|abcdefgh |x"},
        // widths are bytes: three syllables are six bytes
        {"|.NAME|x", ".NAME", "홍길동", false, "|홍길동|x"},
        {"|.NAME |x", ".NAME", "홍길", false, "|홍길  |x"},
        // letters of the keyword compared without regard to case; every occurrence
        {".date .Date", ".DATE", "1", false, "1     1    "},
        // as QString folds them: the Kelvin sign is a k
        {"[.\u212A]", ".K", "x", false, "[x ]"},
        // a keyword without a letter after its mark, and marks it does not match
        {"a.5 .6 .5", ".5", "z", false, "az  .6 z "},
        // blank flag: keywords become blanks, the rest stays
        {"A .DATE B .ADDR C", ".DATE", "2024.01.02", true, "A       B .ADDR C"},
        {".NAME   |", ".NAME", "abcdefgh", true, "        |"},
        // a value holding its own keyword is inserted once
        {"[.K]", ".K", "x.K", false, "[x.K]"},
        // an empty keyword does nothing
        {"same", "", "x", false, "same"},
    };
    for (const Case& c : cases) {
        const aReplaceItems items{{QString::fromUtf8(c.key), QString::fromUtf8(c.value), {}}};
        EXPECT_EQ(xReplaceFields(QString::fromUtf8(c.line), items, c.blank), QString::fromUtf8(c.expected))
            << c.line << " / " << c.value;
    }
}

// A sequence number grown past its column keeps a blank before the date
// after it; below that it keeps its width, and a unit written right after an
// amount stays there.
TEST(ReplaceFields, ASequenceNumberTakesTheWidthItNeeds) {
    const QString line = " .SEQ .DATE";
    const aReplaceItem date{".DATE", "2024.03.04", {}};
    EXPECT_EQ(xReplaceFields(line, {xSeqItem(9999, 4), date}), " 9999 2024.03.04");
    EXPECT_EQ(xReplaceFields(line, {xSeqItem(12, 3), date}), "  12  2024.03.04");
    EXPECT_EQ(xReplaceFields(line, {xSeqItem(10000, 4), date}), " 10000 2024.03.04");
    EXPECT_EQ(xReplaceFields(line, {xSeqItem(123456, 3), date}), " 123456 2024.03.04");
    EXPECT_EQ(xReplaceFields("합계.SUM     원", {{".SUM", "   11,000", {}}}), "합계   11,000원");
}

TEST(ReplaceFields, EntriesApplyInOrder) {
    // A later entry finds what an earlier one inserted; the shorter keyword
    // ".D1" would eat ".D10" if it came first, so the print units list longer
    // keywords first.
    const aReplaceItems items{{".D10", "ten", {}}, {".D1", ".X", {}}, {".X", "eks", {}}};
    EXPECT_EQ(xReplaceFields(".D10 .D1", items), "ten  eks");
    EXPECT_EQ(xReplaceFields(".D10 .D1", items, true), QString(8, ' '));
}

namespace {

// The filling as it was first written: every entry in turn searched over the
// whole line with QString's case-insensitive search. The filling of every
// record of a report must come out the same as this does.
QString plainReplace(const QString& line, const aReplaceItems& entries, bool blank) {
    QString text = line;
    for (const aReplaceItem& e : entries) {
        const QString& key = e.Placeholder;
        if (key.isEmpty()) continue;
        const qsizetype extra = qb::cp949::byteLength(e.Value) - qb::cp949::byteLength(key);
        QString out;
        qsizetype pos = 0;
        for (qsizetype hit; (hit = text.indexOf(key, pos, Qt::CaseInsensitive)) >= 0;) {
            qsizetype taken = key.size();
            if (extra > 0) {
                qsizetype blanks = 0;
                while (blanks < extra && hit + taken + blanks < text.size() && text[hit + taken + blanks] == ' ')
                    ++blanks;
                if (blanks == extra) taken += extra;
            }
            out += text.mid(pos, hit - pos);
            out += blank ? QString(qb::cp949::byteLength(text.mid(hit, taken)), ' ')
                         : e.Value + QString(std::max<qsizetype>(0, -extra), ' ');
            pos = hit + taken;
        }
        if (pos == 0) continue;
        text = out + text.mid(pos);
    }
    return text;
}

TEST(ReplaceFields, SameAsAPlainSearchOnMixedLines) {
    // Lines of marks, letters of both cases, blanks, Hangul and a letter
    // outside ASCII that folds to "k"; keywords that begin with a mark, with a
    // letter, with Hangul, or hold a second mark; values that hold keywords,
    // begin with blanks or are wider than their keyword.
    const QStringList pieces{".", ".", "#", "A", "a", "b", "K", QString(QChar(0x212A)), " ", " ", "  ", "홍", "|"};
    const QStringList keys{".A", ".AB", ".a", ".K", ".B.A", "#A", "A", "홍", ".Ab ", "."};
    const QStringList values{"", "x", ".A", "  y", "홍길동", ".B", "long value", "#a", "   ", "k.k"};
    quint32 state = 12345;
    const auto pick = [&state](qsizetype n) {
        state = state * 1103515245u + 12345u;
        return qsizetype((state >> 16) % quint32(n));
    };
    for (int round = 0; round < 3000; ++round) {
        QString line;
        for (int i = pick(24); i >= 0; --i)
            line += pieces[pick(pieces.size())];
        aReplaceItems items;
        for (int i = pick(6); i >= 0; --i)
            items.append({keys[pick(keys.size())], values[pick(values.size())], {}});
        for (bool blank : {false, true})
            ASSERT_EQ(xReplaceFields(line, items, blank), plainReplace(line, items, blank))
                << qPrintable(line) << " round " << round << (blank ? " blank" : "");
    }
}

} // namespace
