#include "platform/xls/compound.h"
#include "platform/xls/xlscells.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include "common/sheet_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <freexl.h>

#include <cmath>
#include <limits>
#include <random>

using namespace qb::xls;

namespace {

QByteArray xlsReadBytes(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void xlsWriteBytes(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// What a sheet reads back as: rows padded to the widest, trailing empty rows
// dropped (row 0 of every sheet here is full, so no column is ever dropped).
QList<QStringList> expectedBack(QList<QStringList> rows) {
    qsizetype cols = 0;
    for (const QStringList& r : rows)
        cols = std::max(cols, r.size());
    for (QStringList& r : rows)
        while (r.size() < cols)
            r.append(QString());
    auto empty = [](const QStringList& r) {
        return std::all_of(r.begin(), r.end(), [](const QString& s) { return s.isEmpty(); });
    };
    while (!rows.isEmpty() && empty(rows.last()))
        rows.removeLast();
    return rows;
}

// Reports the first differing cell rather than two huge lists.
void expectSameRows(const QList<QStringList>& got, const QList<QStringList>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype r = 0; r < want.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
        for (qsizetype c = 0; c < want[r].size(); ++c)
            ASSERT_EQ(got[r][c], want[r][c]) << "row " << r << " column " << c;
    }
}

// FreeXL's own type of one cell, to see what the writer chose.
int cellType(const QString& path, unsigned row, unsigned short col) {
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) return -1;
    freexl_select_active_worksheet(h, 0);
    FreeXL_CellValue v;
    const int type = freexl_get_cell_value(h, row, col, &v) == FREEXL_OK ? v.type : -1;
    freexl_close(h);
    return type;
}

// An export as the program stages it: captions, then records.
Sheet sampleExport() {
    Sheet s;
    s.rows = {
        {"고객번호", "성명", "우편번호", "전화", "금액", "단가", "비고"},
        {"0001", "김해솔", "04524", "010-1234-5678", "35000", "3500.5", ""},
        {"0002", "똠방각하", "12345", "", "-120", "0.1", "메모 \"따옴표\", 쉼표"},
        {"10023", "Kim's Shop", "00100", "02)123-4567", "0", "1.50", "여러 줄\n두 번째 줄"},
        {"", "", "", "", "", "", ""},
        {"123", " 앞뒤 공백 ", "+3", "1e5", "12345678901", "-0.25", "끝"},
    };
    s.columnWidths = {60, 80, 0, -5, 2000, 1, 70};
    return s;
}

// A sheet of fixtures/xls/make_cell_kinds.py of `kind`, read.
ReadResult readCellKinds(const char* kind) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/" + kind + ".xls";
    makeCellKindsSheet(kind, path);
    return readXls(path);
}

} // namespace

TEST(XlsCells, NumbersReadAsTheCallersExpect) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12.0, "12"},
        {-7.0, "-7"},
        {0.0, "0"},
        {-0.0, "0"},
        {3500.5, "3500.5"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {1e20, "100000000000000000000"},
        {12345678901.0, "12345678901"},
        {1.0 / 3, "0.3333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), QString(c.text)) << c.text;
}

TEST(XlsCells, NumberCellOnlyWhereTheTextReadsBackTheSame) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"0", true},
        {"12", true},
        {"-120", true},
        {"3500.5", true},
        {"0.1", true},
        {"123456789012345", true},
        {"100000000000000000000", true},
        {"0001", false},
        {"04524", false},
        {"1.50", false},
        {"1.", false},
        {".5", false},
        {"+3", false},
        {"-0", false},
        {" 7", false},
        {"7 ", false},
        {"1e5", false},
        {"1,000", false},
        {"12345678901234567", false},
        {"1234567890123456", false}, // exact as a double, but past what a spreadsheet keeps
        {"", false},
        {"-", false},
        {"010-1234-5678", false},
        {"１２", false},
        {"0.30000000000000004", false},
    };
    for (const Case& c : cases) {
        const auto v = exactNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.number) << c.text;
        if (v) {
            EXPECT_EQ(numberText(*v), QString::fromUtf8(c.text));
        }
    }
}

// The reading side of the compound file checks workbooks before FreeXL sees
// them; it must find what the writing side stored, at every size.
TEST(XlsCompound, ReadsBackWhatItWrote) {
    for (const qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(4096), qsizetype(70000),
                                 qsizetype(8 << 20) /* past 109 allocation sectors */, qsizetype(30 << 20)}) {
        QByteArray stream(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            stream[i] = char(i * 7 + i / 511);
        const QByteArray file = compoundFile("Workbook", stream);
        QByteArray back;
        ASSERT_EQ(readStream(file, u"WORKBOOK", &back), StreamRead::Found) << size;
        EXPECT_EQ(back.size() % 512, 0) << size;
        EXPECT_GE(back.size(), std::max<qsizetype>(size, 4096)) << size;
        EXPECT_EQ(back.left(size), stream) << size;
        EXPECT_EQ(readStream(file, u"Book", &back), StreamRead::Missing) << size;
    }
    const QByteArray file = compoundFile("Workbook", QByteArray(9000, 'x'));
    QByteArray back, loop = file, small = file;
    const quint32 fatSector = qFromLittleEndian<quint32>(file.constData() + 76);
    qToLittleEndian<quint32>(0, loop.data() + 512 * (1 + fatSector)); // sector 0 follows itself
    EXPECT_EQ(readStream(loop, u"Workbook", &back), StreamRead::Damaged);
    qToLittleEndian<quint32>(20000, small.data() + 56); // a small stream, but no mini stream to hold it
    EXPECT_EQ(readStream(small, u"Workbook", &back), StreamRead::Damaged);
    EXPECT_EQ(readStream(file.left(511), u"Workbook", &back), StreamRead::Damaged);
    EXPECT_EQ(readStream(QByteArray(4096, 'x'), u"Workbook", &back), StreamRead::Damaged);
}

TEST(XlsWriter, ExportReadsBackCellForCell) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/DOLVEN-TEST.XLS";
    const Sheet s = sampleExport();
    QList<int> progress;
    const WriteResult w = writeXls(path, s, [&](int done) { progress.append(done); });
    ASSERT_TRUE(w.ok()) << w.error.toStdString();
    EXPECT_EQ(progress.size(), s.rows.size());
    EXPECT_EQ(progress.last(), s.rows.size());

    const ReadResult r = readXls(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    expectSameRows(r.rows, expectedBack(s.rows));

    // Codes keep their zeros as text; amounts are numbers a sheet can sum.
    EXPECT_EQ(cellType(path, 1, 0), FREEXL_CELL_SST_TEXT); // "0001"
    EXPECT_EQ(cellType(path, 1, 2), FREEXL_CELL_SST_TEXT); // "04524"
    EXPECT_EQ(cellType(path, 3, 5), FREEXL_CELL_SST_TEXT); // "1.50"
    EXPECT_EQ(cellType(path, 1, 4), FREEXL_CELL_DOUBLE);   // "35000"
    EXPECT_EQ(cellType(path, 2, 5), FREEXL_CELL_DOUBLE);   // "0.1"
    EXPECT_EQ(cellType(path, 1, 6), FREEXL_CELL_NULL);     // blank
}

TEST(XlsWriter, ShapesAtTheEdgesOfTheFormat) {
    QTemporaryDir tmp;
    std::mt19937 rng(7);
    struct Case {
        const char* name;
        int rows;
        int cols;
    } cases[] = {
        {"captions only", 1, 3},
        {"the most rows", kMaxRows, 1},
        // Over 7 MB of cells: the allocation table needs DIFAT sectors.
        {"most rows, many columns", kMaxRows, 9},
        {"the most columns", 3, kMaxColumns},
    };
    for (const Case& c : cases) {
        Sheet s;
        for (int r = 0; r < c.rows; ++r) {
            QStringList row;
            for (int k = 0; k < c.cols; ++k) {
                if (r == 0)
                    row.append(QStringLiteral("열%1").arg(k));
                else if (k % 3 == 0)
                    row.append(QString::number(rng() % 100000));
                else if (k % 3 == 1)
                    row.append(QStringLiteral("%1행 %2").arg(r).arg(rng() % 50));
                else
                    row.append(rng() % 4 ? QString::number((rng() % 1000000) / 100.0, 'f', 2) : QString());
            }
            s.rows.append(row);
        }
        const QString path = tmp.path() + "/edge.xls";
        const WriteResult w = writeXls(path, s);
        ASSERT_TRUE(w.ok()) << c.name << ": " << w.error.toStdString();
        const ReadResult r = readXls(path);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
        expectSameRows(r.rows, expectedBack(s.rows));
    }
}

TEST(XlsWriter, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/OLD.XLS";
    xlsWriteBytes(path, "the old export");
    struct Case {
        const char* name;
        Sheet sheet;
    } cases[] = {
        {"rows", Sheet{QList<QStringList>(kMaxRows + 1, QStringList{"x"}), {}}},
        {"columns", Sheet{{QStringList(kMaxColumns + 1, "x")}, {}}},
        {"text", Sheet{{{"a", QString(kMaxTextLength + 1, u'가')}}, {}}},
    };
    for (const Case& c : cases) {
        const WriteResult w = writeXls(path, c.sheet);
        EXPECT_FALSE(w.ok()) << c.name;
        EXPECT_FALSE(w.error.isEmpty()) << c.name;
        EXPECT_EQ(xlsReadBytes(path), QByteArray("the old export")) << c.name;
    }
    // A text of exactly the limit is written.
    const Sheet longest{{{"a", QString(kMaxTextLength, u'가')}}, {}};
    ASSERT_TRUE(writeXls(path, longest).ok());

    // A target that cannot be written: an error, and nothing left beside it.
    QDir(tmp.path()).mkdir("AFOLDER");
    EXPECT_FALSE(writeXls(tmp.path() + "/AFOLDER", longest).ok());
    EXPECT_FALSE(writeXls(tmp.path() + "/NO/SUCH/FOLDER/X.XLS", longest).ok());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"OLD.XLS"}));
}

// The writer the other way round: random tables with odd widths, empty
// strings, long texts and shared texts must all open with every cell intact.
TEST(XlsWriter, RandomTablesReadBackIntact) {
    QTemporaryDir tmp;
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Latin-1 only texts are stored one byte a character, the rest two.
    const QStringList alphabet =
        QString::fromUtf8("a b c X Y Z 0 1 9 . , - \" ' \t \n \r ; é ¿ ÿ 가 나 다 똠 힣 一 中 あ € 😀")
            .split(' ')
        << QStringLiteral(" ");
    auto randomText = [&](int maxLen) {
        QString s;
        const int len = pick(maxLen) + 1;
        for (int i = 0; i < len; ++i)
            s += alphabet[pick(int(alphabet.size()))];
        return s;
    };
    auto randomCell = [&]() -> QString {
        switch (pick(10)) {
        case 0:
        case 1:
            return QString();
        case 2:
            return QString::number(qint64(rng()) - qint64(rng()));
        case 3:
            return QString(pick(4), u'0') + QString::number(pick(100000)); // leading zeros
        case 4:
            return QString::number(double(int(rng())) / 1000.0, 'f', pick(4));
        case 5:
            return QString(pick(2) ? 300 + pick(7900) : 1, pick(2) ? u'x' : u'한'); // long texts
        case 6:
            return QStringLiteral("같은 글자"); // shared
        case 7:
            return QString(pick(3), u' ');
        default:
            return randomText(30);
        }
    };
    for (int round = 0; round < 40; ++round) {
        Sheet s;
        const int cols = round == 0 ? 200 : 1 + pick(12);
        const int rows = round == 1 ? 4000 : pick(60);
        QStringList captions;
        for (int c = 0; c < cols; ++c)
            captions.append(randomText(8));
        s.rows.append(captions);
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            const int width = pick(cols + 1); // ragged rows
            for (int c = 0; c < width; ++c)
                row.append(randomCell());
            s.rows.append(row);
        }
        for (int c = 0; c < cols + 2; ++c)
            s.columnWidths.append(pick(3) ? pick(3000) - 100 : 0);
        const QString path = tmp.path() + QStringLiteral("/r%1.xls").arg(round);
        const WriteResult w = writeXls(path, s);
        ASSERT_TRUE(w.ok()) << "round " << round << ": " << w.error.toStdString();
        const ReadResult back = readXls(path);
        ASSERT_TRUE(back.ok()) << "round " << round << ": " << back.error.toStdString();
        SCOPED_TRACE(round);
        expectSameRows(back.rows, expectedBack(s.rows));
    }
}

// The reader takes texts up to 8,221 Korean or 16,444 Latin characters (two
// records of the string table); the writer lays them out so that it can,
// wherever they fall. Longer ones are still written (spreadsheets read them),
// and reading them back is a clear error rather than a crash in FreeXL.
TEST(XlsWriter, LongTextsAtTheReadersLimit) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/long.xls";
    struct Case {
        const char* name;
        int chars;
        char16_t ch;
        bool readsBack;
    } cases[] = {
        {"korean at the limit", 8221, u'가', true},
        {"latin at the limit", 16444, u'x', true},
        {"korean past it", 8222, u'가', false},
        {"latin past it", 16445, u'x', false},
    };
    for (const Case& c : cases) {
        Sheet s;
        s.rows.append(QStringList{"번호", "내용"});
        // Several of them, each starting at a different place in a record.
        for (int i = 0; i < 6; ++i)
            s.rows.append(
                QStringList{QString::number(i), QString(i * 911, u'a') + QString(c.chars - i * 911, c.ch)});
        ASSERT_TRUE(writeXls(path, s).ok()) << c.name;
        const ReadResult r = readXls(path);
        EXPECT_EQ(r.ok(), c.readsBack) << c.name << ": " << r.error.toStdString();
        if (c.readsBack) {
            expectSameRows(r.rows, s.rows);
        } else {
            EXPECT_TRUE(r.rows.isEmpty()) << c.name;
        }
    }
}

// EXTSST is only read by Excel: each of its entries must point at the header
// of the string it stands for, inside an SST or CONTINUE record.
TEST(XlsWriter, StringIndexPointsAtItsStrings) {
    Sheet s;
    s.rows.append(QStringList{"번호", "내용"});
    for (int i = 0; i < 700; ++i)
        s.rows.append(
            QStringList{QStringLiteral("n%1").arg(i), QString(50 + (i * 37) % 400, i % 2 ? u'가' : u'a')});
    QString error;
    const QByteArray file = workbookBytes(s, &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    QByteArray stream;
    ASSERT_EQ(readStream(file, u"Workbook", &stream), StreamRead::Found);
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(stream.constData() + at); };

    // Walk the records of the globals: record starts, SST strings in order.
    QSet<qsizetype> recordStarts;
    qsizetype pos = 0, ext = -1;
    while (pos + 4 <= stream.size()) {
        const quint16 id = u16(pos), len = u16(pos + 2);
        recordStarts.insert(pos);
        if (id == 0x00FF) ext = pos;
        pos += 4 + len;
        if (id == 0x000A) break; // end of the globals
    }
    ASSERT_GE(ext, 0);
    // Texts in order of first use: captions, then the rows' cells.
    QStringList texts;
    for (const QStringList& r : s.rows)
        for (const QString& t : r)
            if (!texts.contains(t)) texts.append(t);
    const quint16 bucket = u16(ext + 4);
    const int entries = (u16(ext + 2) - 2) / 8;
    ASSERT_EQ(entries, (texts.size() + bucket - 1) / bucket);
    for (int k = 0; k < entries; ++k) {
        const quint32 at = u32(ext + 6 + 8 * k);
        const quint16 inRecord = u16(ext + 10 + 8 * k);
        ASSERT_TRUE(recordStarts.contains(at - inRecord)) << "entry " << k;
        const quint16 id = u16(at - inRecord);
        EXPECT_TRUE(id == 0x00FC || id == 0x003C) << "entry " << k;
        const QString& want = texts[k * bucket];
        EXPECT_EQ(u16(at), want.size()) << "entry " << k;
        const bool wide = stream[at + 2] & 1;
        EXPECT_EQ(wide ? QChar(u16(at + 3)) : QChar(uchar(stream[at + 3])), want[0]) << "entry " << k;
    }
}

TEST(XlsReader, WorkbookFromAnotherProgram) {
    const ReadResult r = readXls(QStringLiteral(QB_FIXTURES_DIR "/xls/from_xlwt.xls"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The used range of the first sheet, from B2 on; the blank row stays.
    const QList<QStringList> want = {
        {"코드", "상호", "수량", "단가", "주문일", "비고"},
        {"0001", "해솔상회", "12", "3500.5", "2024-03-05", ""},
        {"0002", "똠방각하 (본점)", "0", "-0.25", "2023-12-31", "메모"},
        {"", "", "", "", "", ""},
        {"10023", "Kim's \"Shop\", Ltd", "12345678901", "0.1", "2024-01-02 13:45:00", "x"},
        {"00-1", "여러 줄\n두 번째 줄", "-7", "0.0000001", "09:30:00", "1234567.125"},
    };
    expectSameRows(r.rows, want);
    EXPECT_EQ(r.firstRow, 1);
    EXPECT_EQ(r.firstColumn, 1);
}

// Sheets as LibreOffice saves them (BIFF8) and as Gnumeric saves the same
// (BIFF5), their workbook streams small enough to live in the mini stream:
// formulas read as their stored results, booleans and errors flagged, an
// empty text flagged as no value, a date result as a date.
TEST(XlsReader, FormulasReadAsTheirResults) {
    using F = CellFlag;
    const QStringList texts = {"300", "가나다", "TRUE", "#DIV/0!", "", "2024-02-29", "1101.1", "#N/A", "330000"};
    const QList<CellFlag> flags = {F::None, F::None, F::Boolean, F::Error, F::Empty, F::None, F::None, F::Error, F::None};
    for (const char* file : {"lo_formulas.xls", "lo_formulas_biff5.xls"}) {
        SCOPED_TRACE(file);
        const ReadResult r = readXls(QStringLiteral(QB_FIXTURES_DIR "/xls/") + file);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ASSERT_EQ(r.rows.size(), 3);
        EXPECT_EQ(r.rows[0], QStringList({"수", "글", "논리", "오류", "빈값", "날짜", "곱", "없음", "참조"}));
        EXPECT_EQ(r.rows[1], texts);
        for (int c = 0; c < flags.size(); ++c)
            EXPECT_EQ(r.flag(1, c), flags[c]) << c;
        EXPECT_EQ(r.rows[2], QStringList({"12", "해솔", "", "", "", "", "-7.5", "", ""}));
        EXPECT_EQ(r.flags.size(), 4);
    }
}

// A formula reads as the result stored with it, whatever its kind; a date,
// typed or computed, as the day the spreadsheet shows, with the 29th of
// February 1900 that spreadsheets count (no day: it stays as shown, for the
// reader of the cell to refuse) and up to the last day they have.
TEST(XlsReader, FormulaResultsAndDatesAsTheSpreadsheetShowsThem) {
    using F = CellFlag;
    const ReadResult r = readCellKinds("cells");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 9);
    EXPECT_EQ(r.rows[1].join('|').toStdString(), "3|고객갑|1234|TRUE|#DIV/0!|2100-12-31|2100-12-31");
    const QList<CellFlag> flags = {F::None, F::None, F::None, F::Boolean, F::Error, F::None, F::None};
    for (int c = 0; c < flags.size(); ++c)
        EXPECT_EQ(r.flag(1, c), flags[c]) << c;
    QStringList days;
    for (int row = 2; row < r.rows.size(); ++row)
        days << r.rows[row][6];
    EXPECT_EQ(days.join('|').toStdString(),
              "1900-02-28|1900-02-29|1900-03-01|2024-02-29|2099-12-31|2100-03-01|9999-12-31");
}

// A formula's stored result is read only where it can be the formula's value.
// A program that writes formulas without their values leaves results that a
// spreadsheet may save again unchanged: a 0 for texts joined, a text without
// the record that holds it. Texts joined of constants are worked out; other
// such formulas hold no value and say so; results that fit stay as stored.
TEST(XlsReader, AFormulaWhoseStoredResultCannotBeItsValue) {
    using F = CellFlag;
    const ReadResult r = readCellKinds("stale");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const struct {
        const char* formula;
        const char* text;
        CellFlag flag;
    } cases[] = {
        {"=\"12\"&\"34\" stored 0", "1234", F::None},
        {"=A1&\"x\" stored 0", "", F::NoValue},
        {"=CONCATENATE(\"a\",\"b\") stored 0", "", F::NoValue},
        {"=\"12\"&\"34\" without its text", "1234", F::None},
        {"=A1&\"x\" without its text", "", F::NoValue},
        {"=A1*2 stored \"5\"", "", F::NoValue},
        {"=1=1 stored 1", "TRUE", F::Boolean},
        {"=1=1 stored 5", "", F::NoValue},
        {"=A1&\"x\" stored \"abcx\"", "abcx", F::None},
        {"=A1 stored 0", "0", F::None},
        {"=\"12\"&\"34\" stored empty", "1234", F::None},
        {"=A1&\"x\" stored empty", "", F::Empty},
        {"=A1*2 stored TRUE", "", F::NoValue},
        {"=A1&\"y\" shared, stored 0", "", F::NoValue},
        {"=(\"1\"&2.5)&TRUE stored 0", "12.5TRUE", F::None},
    };
    // The shared formula's last cell is all its row holds, and the row is read.
    ASSERT_EQ(r.rows.size(), 5);
    ASSERT_EQ(r.rows[1].size(), std::size(cases));
    for (int c = 0; c < int(std::size(cases)); ++c) {
        SCOPED_TRACE(cases[c].formula);
        EXPECT_EQ(r.rows[1][c], cases[c].text);
        EXPECT_EQ(r.flag(1, c), cases[c].flag);
    }
    EXPECT_EQ(QStringList({r.rows[2][13], r.rows[3][13], r.rows[4][13]}), QStringList({"", "abcy", ""}));
    EXPECT_EQ(QList<CellFlag>({r.flag(2, 13), r.flag(3, 13), r.flag(4, 13)}),
              QList<CellFlag>({F::NoValue, F::None, F::NoValue}));

    // The same as a spreadsheet saved it: a sheet written by a program, then
    // opened and saved by LibreOffice, which keeps 0 for every text formula.
    const ReadResult saved = readXls(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_guests.xls"));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    ASSERT_EQ(saved.rows.size(), 5);
    EXPECT_EQ(QStringList({saved.rows[1][2], saved.rows[1][12], saved.rows[2][2], saved.rows[3][12]}),
              QStringList({"점심", "10000", "", ""}));
    EXPECT_EQ(QList<CellFlag>({saved.flag(1, 2), saved.flag(1, 12), saved.flag(2, 2), saved.flag(3, 12)}),
              QList<CellFlag>({F::None, F::None, F::NoValue, F::NoValue}));
}

TEST(XlsReader, DamagedAndForeignFilesAreErrors) {
    QTemporaryDir tmp;
    const QString good = tmp.path() + "/good.xls";
    ASSERT_TRUE(writeXls(good, sampleExport()).ok());
    const QByteArray bytes = xlsReadBytes(good);
    const auto sectorAt = [&](int headerOffset) {
        return 512 * (1 + qFromLittleEndian<quint32>(bytes.constData() + headerOffset));
    };
    QByteArray badSector = bytes;
    badSector[30] = 20; // sector size 2^20
    QByteArray badChain = bytes;
    for (int i = 0; i < 4; ++i)
        badChain[sectorAt(76) + i] = char(0x7F); // sector 0 chains far away
    QByteArray noWorkbook = bytes;
    noWorkbook[sectorAt(48) + 128] = 'X'; // the stream's name is no longer "Workbook"

    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"csv text", QByteArray("코드,상호\r\n0001,해솔\r\n")},
        {"zip (an .xlsx)", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(600, '\x01')},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"header only", bytes.left(512)},
        {"bad sector size", badSector},
        {"bad allocation chain", badChain},
        {"no workbook stream", noWorkbook},
    };
    for (const Case& c : cases) {
        const QString path = tmp.path() + "/bad.xls";
        xlsWriteBytes(path, c.content);
        const ReadResult r = readXls(path);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.rows.isEmpty()) << c.name;
    }
    EXPECT_FALSE(readXls(tmp.path() + "/missing.xls").ok());
    EXPECT_TRUE(readXls(good).ok());
}

// Damage anywhere in a file must give rows or an error, never a crash (run
// under the sanitizers too).
TEST(XlsReader, SurvivesScatteredDamage) {
    QTemporaryDir tmp;
    const QString good = tmp.path() + "/good.xls";
    ASSERT_TRUE(writeXls(good, sampleExport()).ok());
    const QByteArray bytes = xlsReadBytes(good);
    std::mt19937 rng(99);
    const QString path = tmp.path() + "/hit.xls";
    for (int i = 0; i < 300; ++i) {
        QByteArray b = bytes;
        const int hits = 1 + int(rng() % 8);
        // Most damage goes where the structure is: header, records, directory.
        for (int k = 0; k < hits; ++k) {
            const qsizetype at = rng() % 2 ? qsizetype(rng() % 1600) : qsizetype(rng() % b.size());
            b[at] = char(rng());
        }
        xlsWriteBytes(path, b);
        const ReadResult r = readXls(path);
        if (!r.ok()) {
            EXPECT_TRUE(r.rows.isEmpty());
        }
    }
}

// Where LibreOffice is installed, it must read the export as FreeXL does:
// scripts/xls-libreoffice-check converts it to CSV and compares.
TEST(XlsWriter, LibreOfficeReadsTheExport) {
    QTemporaryDir tmp;
    const Sheet s = sampleExport();
    const QString xls = tmp.path() + "/export.xls";
    ASSERT_TRUE(writeXls(xls, s).ok());
    // LibreOffice's CSV: text cells quoted, numbers as shown, one line per row.
    QByteArray csv;
    for (const QStringList& row : expectedBack(s.rows)) {
        QStringList fields;
        for (const QString& t : row) {
            if (t.isEmpty() || exactNumber(t))
                fields.append(t);
            else
                fields.append('"' + QString(t).replace('"', "\"\"") + '"');
        }
        csv += fields.join(',').toUtf8() + '\n';
    }
    xlsWriteBytes(tmp.path() + "/expected.csv", csv);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QB_SOURCE_DIR "/scripts/xls-libreoffice-check"),
            {xls, tmp.path() + "/expected.csv"});
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString out = QString::fromUtf8(p.readAll());
    if (p.exitCode() == 77) {
        GTEST_SKIP() << out.toStdString();
    }
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
}
