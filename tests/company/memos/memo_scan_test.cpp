// The memo search: the words, the match on decoded text, the owners found by
// number, and the window with its red words, F3 and the export.
#include "../company_support.h"

#include "common/files.h"
#include "company/memos/MemoScan.h"
#include "company/memos/TFormZNMemoScan.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"
#include "platform/seams/clock.h"

#include <QDir>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>

using namespace qb::company;

TEST(MemoScanWords, AreCutAtEveryComma) {
    struct Case {
        const char* typed;
        QStringList words;
    };
    for (const Case& c : {Case{"사과,배", {"사과", "배"}},
                          Case{"사과, 배", {"사과", " 배"}},
                          Case{"  사과,  ", {"사과"}},
                          Case{",,,", {"", "", ""}},
                          Case{"사과,,배", {"사과", "", "배"}},
                          Case{"   ", {}}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MemoScanWords(QString::fromUtf8(c.typed)), c.words);
    }
}

// Every word must be in the memo; an empty word is in none; the first place
// of each word is coloured; blank lines are left out and the rest counted.
TEST(MemoScanMatch, EveryWordAndTheLines) {
    const QString memo = "빨간 사과와배\r\n\r\n   \r\n사과 배 한 상자\n끝";
    struct Case {
        const char* typed;
        bool matches;
    };
    for (const Case& c : {Case{"사과,배", true}, Case{"사과, 배", true}, Case{"사과, 상자,끝", true},
                          Case{"사과,귤", false}, Case{"사과,", true}, Case{",,,", false},
                          Case{"사과,,배", false}, Case{"빨간 사과", true}, Case{"빨간사과", false}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MatchMemo(memo, MemoScanWords(QString::fromUtf8(c.typed))).Matches, c.matches);
    }
    const MemoMatch m = MatchMemo(memo, {"사과", " 배"});
    EXPECT_EQ(m.Text, "빨간 사과와배\n사과 배 한 상자\n끝");
    EXPECT_EQ(m.Lines, 3);
    EXPECT_EQ(m.Red, (QList<std::pair<int, int>>{{3, 2}, {10, 2}}));
    EXPECT_EQ(MemoRowHeight(m.Lines), 58);
    EXPECT_EQ(MemoRowHeight(5), 94);
    EXPECT_EQ(MemoRowHeight(2), 40);
    EXPECT_EQ(MemoRowHeight(0), 40);

    EXPECT_EQ(MemoOwnerNo("ZNC-0000000123.TXT"), "0000000123");
    EXPECT_EQ(MemoOwnerNo("QBM-7.txt"), "         7");
}

namespace {

// Customers with memo files in code page 949.
struct Memos : ::testing::Test, CompanyFixture {
    Memos() {
        guest("1", "김사과", "010-1111-1111");
        guest("2", "이배", "010-2222-2222");
        guest("5", "박오류", "");
        guest("7", "최다섯", "");
        QDir().mkpath(path("MEMO"));
    }
    void guest(const QString& no, const QString& name, const QString& mobile) {
        DataSet qbm;
        OpenQBM(data(), qbm, true, false);
        qbm.append([&](DataSet& d) {
            d.setField("QBM01", no.rightJustified(10));
            d.setField("QBM03", name);
            d.setField("QBM04", "VIP");
            d.setField("QBM25", mobile);
            d.setField("QBM22", "서울 중구");
            d.setField("QBM23", "1층");
        });
    }
    void memo(const QString& name, const QString& text) {
        writeFile(path("MEMO/") + name, qb::cp949::encode(text));
    }
    static TMemoScanOwners customers() {
        return {OpenQBM, "QBM", {"QBM01", "QBM03", "QBM04", "QBM24", "QBM25", "QBM22", "QBM23"}, {}};
    }
};

} // namespace

// Files of both spellings of ".TXT", in name order; a memo whose owner is gone
// is passed over; one that cannot be read is listed as "메모파일오류".
TEST_F(Memos, FindsTheOwnersOfTheMatchingMemos) {
    memo("QBM-2.txt", "배 두 상자\r\n사과 한 상자");
    memo("QBM-1.TXT", "사과\r\n배\r\n\r\n감\r\n귤\r\n포도\r\n");
    memo("QBM-99.TXT", "사과 배"); // no such customer
    memo("QBM-7.TXT", "사과만");
    QDir().mkpath(path("MEMO/QBM-5.TXT")); // not a file that can be read
    writeFile(path("MEMO/QBM-5.TXT/x"), "x");
    memo("ZNC-1.TXT", "사과 배"); // a company's
    const TMemoScanOwners owners = customers();
    QList<int> seen;
    const QList<MemoHit> hits = ScanMemos(data(), owners, {"사과", "배"}, [&](int i, int n) {
        seen << i;
        EXPECT_EQ(n, 5);
        return true;
    });
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4}));
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0].Number, "1");
    EXPECT_EQ(hits[0].Name, "김사과");
    EXPECT_EQ(hits[0].Info, "VIP");
    EXPECT_EQ(hits[0].Phone2, "010-1111-1111");
    EXPECT_EQ(hits[0].Addr1, "서울 중구");
    EXPECT_EQ(hits[0].RecNo, 1);
    EXPECT_EQ(hits[0].Memo.Lines, 5);
    EXPECT_EQ(MemoRowHeight(hits[0].Memo.Lines), 94);
    EXPECT_EQ(hits[1].Number, "2");
    EXPECT_EQ(hits[1].Memo.Red, (QList<std::pair<int, int>>{{7, 2}, {0, 1}}));
    EXPECT_EQ(hits[2].Number, "5");
    EXPECT_TRUE(hits[2].Memo.Unreadable);
    EXPECT_EQ(hits[2].Memo.Text, "메모파일오류");

    // Stopped before the third file: the hits so far.
    EXPECT_EQ(ScanMemos(data(), owners, {"사과"}, [](int i, int) { return i < 2; }).size(), 2);
}

// A company's memo file is matched to the company of its number as stored.
TEST_F(Memos, ACompanysMemoFindsTheCompany) {
    DataSet znc;
    OpenZNC(data(), znc, true, false);
    znc.append([](DataSet& d) {
        d.setField("ZNM05", "0000000123");
        d.setField("ZNM01", "가나상사");
        d.setField("ZNM13", "010-3333-4444");
    });
    memo("ZNC-0000000123.TXT", "납품 일정");
    memo("ZNC-123.TXT", "납품 일정");
    const TMemoScanOwners owners{OpenZNC, "ZNC", {"ZNM05", "ZNM01", "ZNC08", "ZNM27", "ZNM13", "ZNM22", "ZNM23"}, {}};
    const QList<MemoHit> hits = ScanMemos(data(), owners, {"납품"});
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].Number, "0000000123");
    EXPECT_EQ(hits[0].Name, "가나상사");
    EXPECT_EQ(hits[0].Phone2, "010-3333-4444");
}

namespace {

struct MemoWindow : Memos {
    TFormZNMemoScan w;
    QList<TOpenRecordArgs> opened;
    MemoWindow() {
        memo("QBM-1.TXT", "사과\r\n배\r\n감\r\n귤\r\n포도");
        memo("QBM-2.TXT", "사과 배");
        memo("QBM-7.TXT", "사과와 배");
        const TMemoScanOwners owners = customers();
        w.OpenMasterTable = owners.OpenMasterTable;
        w.MemoPrefix = owners.MemoPrefix;
        w.ScanFields = owners.ScanFields;
        w.OnOpenRecord = [this](QObject* sender, const TOpenRecordArgs& args) {
            EXPECT_EQ(sender, &w);
            opened << args;
            return true;
        };
        w.show();
        activate(&w);
    }
    ~MemoWindow() override { w.close(); }
    void search(const QString& words) {
        typeInto(w.xEditWords, words);
        pressKey(&w, Qt::Key_Return);
    }
};

// The bands of pixel rows that hold red in the memo cell of a hit (1-based),
// painted as it is shown when not selected.
int redBands(qb::kit::TxStringGrid* grid, int row) {
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QModelIndex cell = grid->model()->index(row - 1, 1);
    const QImage shot = grid->viewport()->grab(grid->visualRect(cell)).toImage();
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < shot.height(); ++y) {
        bool red = false;
        for (int x = 0; x < shot.width() && !red; ++x) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
        if (red && !inBand) ++bands;
        inBand = red;
    }
    return bands;
}

} // namespace

// F5 or Enter lists the hits with their row heights; the memo cell holds the
// plain memo; F3 opens the selected hit's owner with the number padded.
TEST_F(MemoWindow, ListsTheHitsAndOpensTheOwner) {
    EXPECT_EQ(w.windowTitle(), " 메모장 검색");
    EXPECT_FALSE(w.isModal());
    search("사과,배");
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 4);
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 0), "     1");
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 1), "사과\n배\n감\n귤\n포도");
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 2), "1");
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 3), "김사과\nVIP");
    EXPECT_EQ(w.AdvStringGrid1->cell(2, 4), "\n010-2222-2222");
    EXPECT_EQ(w.AdvStringGrid1->cell(3, 5), "서울 중구\n1층");
    EXPECT_EQ(w.AdvStringGrid1->cell(3, 6), "4");
    EXPECT_EQ(w.AdvStringGrid1->verticalHeader()->sectionSize(0), 94);
    EXPECT_EQ(w.AdvStringGrid1->verticalHeader()->sectionSize(1), 40);
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    // The memo's lines are painted as lines, its words red: "사과" on the
    // first and "배" on the second give two separate red bands.
    EXPECT_EQ(redBands(w.AdvStringGrid1, 1), 2);

    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(2, 1));
    pressKey(&w, Qt::Key_F3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].Number, "         7");
    EXPECT_EQ(opened[0].Kind, "");
    EXPECT_EQ(opened[0].Phone, "");

    // A narrower search keeps the row last opened selected when it is still there.
    search("사과, 배");
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 3);
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 1);
    search("사과");
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 3);
    search(",,,");
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 1);
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}

// Esc while the search runs stops it before its next file; the hits so far
// stay and the window stays open. Esc then closes it.
TEST_F(MemoWindow, EscStopsTheSearchAndKeepsTheHits) {
    typeInto(w.xEditWords, "사과");
    QTimer::singleShot(0, [this] { pressKey(&w, Qt::Key_Escape); });
    pressKey(&w, Qt::Key_F5);
    EXPECT_FALSE(w.Searching());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 2);
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 2), "1");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// " 엑셀로 저장[F7]" writes the grid as it holds it, plain text, into
// <program>\DOC\DOLVEN-메모장-YY-MM-DD.XLS.
TEST_F(MemoWindow, TheExportHoldsThePlainText) {
    qb::Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    search("사과,배");
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    messages.answer(false);
    pressKey(&w, Qt::Key_F7);
    const QString file = path("DOC/DOLVEN-메모장-26-03-09.XLS");
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(messages.texts().join('\n'));
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.rows[0].value(1), "메모장");
    EXPECT_EQ(read.rows[3].value(1), "사과와 배");
    EXPECT_FALSE(read.rows[1].value(1).contains('<'));
}
