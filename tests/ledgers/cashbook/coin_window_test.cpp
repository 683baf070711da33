// The money ledger's window as the operator uses it: the month table made on
// show, the month buttons, an entry typed with the pick list and the VAT box,
// the copy from the month before, the search and the sort.
#include "coin_support.h"

#include "common/elsewhere.h"
#include "common/full_disk.h"
#include "common/gone_folder.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/tables/uLibZN.h"
#include "core/codes/xTable.h"
#include "ledgers/cashbook/TFormCoinBefore.h"
#include "ledgers/cashbook/TFormCoinFound.h"
#include "ledgers/cashbook/TFormCoinMain.h"
#include "ledgers/cashbook/TFormCoinSort.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace coin_test;
using qb::ledgers::TFormCoinBefore;
using qb::ledgers::TFormCoinFound;
using qb::ledgers::TFormCoinMain;
using qb::ledgers::TFormCoinSort;

namespace {

// The fields of a table as `dbftool dump` shows its header: "NAME type width.decimals".
QStringList dumpedFields(const QString& dump) {
    QStringList out;
    for (const QString& line : dump.split('\n')) {
        if (!line.startsWith("fielddesc@")) continue;
        const QByteArray d = QByteArray::fromHex(line.section('=', 1).toLatin1());
        out << QString::fromLatin1(d.left(11).constData()) + ' ' + QChar(d[11]) + ' ' +
                   QString::number(quint8(d[16])) + '.' + QString::number(quint8(d[17]));
    }
    return out;
}

// Its tags: "name=key".
QStringList dumpedTags(const QString& dump) {
    QStringList out;
    const QStringList lines = dump.split('\n');
    for (qsizetype i = 0; i + 3 < lines.size(); ++i)
        if (lines[i].startsWith("[tag ")) out << lines[i + 1].section('=', 1) + '=' + lines[i + 3].section('=', 1);
    return out;
}

struct CoinWindow : CoinFixture {
    std::unique_ptr<TFormCoinMain> w;
    void open() {
        w = std::make_unique<TFormCoinMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~CoinWindow() override {
        if (w) w->close();
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    QString shown() const { return w->LabelYear->text() + '.' + w->LabelMonth->text(); }
    QString current() const { return w->Table().eof() ? QString() : w->Table().fieldTrim("ZNB02"); }
    // The code list of summaries: a word and its kind.
    void summaries(const QList<std::pair<const char*, const char*>>& words) {
        DataSet with;
        OpenZNWITH(data(), with, true, false);
        for (const auto& summary : words)
            with.append([&](DataSet& d) {
                d.setField("ZNB0211", QString::fromUtf8(summary.first));
                d.setField("ZNB0212", QString::fromUtf8(summary.second));
            });
    }
};

} // namespace

// Showing the window in May 2024 makes the month's table with its fields and
// tags; an empty month has nothing to delete; the month buttons walk over the
// turn of the year.
TEST_F(CoinWindow, ShowMakesTheMonthAndTheButtonsTurnTheYear) {
    const QString file = data() + "/COIN/DB202405.DBF";
    ASSERT_FALSE(QFile::exists(file));
    open();
    EXPECT_EQ(shown(), "2024.05");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(w->LabelCount->text(), "0 / 0");
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    // Every column shows at the window's first size, beside a vertical scroll bar.
    EXPECT_LE(w->DBGrid1->horizontalHeader()->length() + w->DBGrid1->verticalScrollBar()->sizeHint().width(),
              w->DBGrid1->width() - 2 * w->DBGrid1->frameWidth())
        << w->width() << "x" << w->height();

    w->Table().close(); // dbftool opens the table for itself
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/dbftool", {"dump", file});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString dump = QString::fromLatin1(tool.readAllStandardOutput());
    EXPECT_EQ(dumpedFields(dump), QStringList({"ZNB01 C 2.0", "ZNB02 C 12.0", "ZNB03 C 26.0", "ZNB04 C 26.0",
                                               "ZNB05 C 3.0", "ZNB09 M 10.0", "ZNB11 N 9.0", "ZNB12 N 9.0",
                                               "ZNB13 N 9.0", "ZNB14 N 8.0"}));
    EXPECT_EQ(dumpedTags(dump), QStringList({"ZNB01=ZNB01", "ZNB02=ZNB02+ZNB03+ZNB01", "ZNB03=ZNB03"}));
    w->OpenMonth();

    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(), QStringList{"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."});

    w->SetMonth({2024, 12});
    w->ButtonNextMonth->click();
    EXPECT_EQ(shown(), "2025.01");
    EXPECT_TRUE(QFile::exists(data() + "/COIN/DB202501.DBF"));
    w->ButtonPrevMonth->click();
    w->ButtonPrevMonth->click();
    EXPECT_EQ(shown(), "2024.11");
    w->ButtonThisMonth->click();
    EXPECT_EQ(shown(), "2024.05");
}

// A month whose table a full disk does not let be made is said with the
// reason; F2 then refuses with it until there is room, and goes on once there
// is. With the data folder gone F2 says the table is missing, as the cards do.
TEST_F(CoinWindow, AMonthThatCannotBeMadeSaysWhyAndF2WaitsForIt) {
    QB_ON_FULL_DISK();
    ASSERT_TRUE(QDir().mkpath(data() + "/COIN"));
    {
        fulldisk::Full full(data() + "/COIN");
        open();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains(QStringLiteral("사유 : 디스크 공간 부족"))) << qPrintable(messages.last());
        EXPECT_FALSE(messages.last().contains(QStringLiteral("자료폴더(서버지정)"))) << qPrintable(messages.last());
        messages.clear();
        key(Qt::Key_F2);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains(QStringLiteral("사유 : 디스크 공간 부족"))) << qPrintable(messages.last());
        EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    }
    messages.clear();
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_TRUE(QFile::exists(data() + "/COIN/DB202405.DBF"));

    w->close();
    open();
    messages.clear();
    {
        GoneFolder gone(data());
        key(Qt::Key_F2);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith("자료파일이 없습니다.")) << qPrintable(messages.last());
        EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    }
}

// An entry typed as the operator does: the day padded, the summary from the
// list (an income word moves on to the income box), the VAT worked out when
// the box is ticked, the balance written by the save; Esc leaves a change
// unwritten; F4 asks with the day and summary.
TEST_F(CoinWindow, AnEntryTypedPickedAndSaved) {
    summaries({{"식대", "지출"}, {"매출", "수입"}});
    fill({2024, 5}, {{"02", "이월", "", 0, 3000}}, {3000});
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_TRUE(w->xEditZNB01->hasFocus());
    EXPECT_EQ(w->xEditZNB01->Text(), "20");
    EXPECT_EQ(w->xEditZNB11->Text().trimmed(), "0");
    EXPECT_FALSE(w->ButtonNextMonth->isEnabled());
    EXPECT_TRUE(w->ButtonBefore->isEnabled());

    typeText(w->xEditZNB01, "7");
    pressKey(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->xEditZNB01->Text(), "07");
    ASSERT_TRUE(w->xEditZNB02->hasFocus());
    w->xEditZNB02->selectAll();
    QTest::keyClick(w->xEditZNB02, Qt::Key_Delete);
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        pressKey(d, Qt::Key_Down);
        pressKey(d, Qt::Key_Return);
    });
    pressKey(w.get(), Qt::Key_Return);
    activate(w.get());
    EXPECT_EQ(w->xEditZNB02->Text(), "매출");
    EXPECT_EQ(w->xEditGubun->Text(), "수입");
    EXPECT_TRUE(focusArrives(w->xEditZNB11));

    w->xEditZNB11->selectAll();
    typeText(w->xEditZNB11, "11000");
    pressKey(w.get(), Qt::Key_Return); // leaves the income box for the VAT box
    w->CheckBoxZNB05->click();
    EXPECT_EQ(w->xEditZNB14->Text().trimmed(), "1,000");
    EXPECT_TRUE(w->xEditZNB03->hasFocus());
    typeText(w->xEditZNB03, "현금");
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000", "07 매출 14000"}));
    EXPECT_EQ(w->Table().field("ZNB05"), "VAT");
    EXPECT_EQ(w->Table().integer("ZNB14"), 1000);
    EXPECT_EQ(w->Table().fieldTrim("ZNB03"), "현금");
    EXPECT_EQ(w->xEditGubun->Text(), "수입");

    // A change cancelled writes nothing.
    key(Qt::Key_F3);
    w->xEditZNB11->SetText("99");
    key(Qt::Key_Escape);
    EXPECT_EQ(w->Table().integer("ZNB11"), 11000);
    EXPECT_EQ(w->xEditZNB11->Text().trimmed(), "11,000");

    messages.answer(false);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.last(), "07일 / 매출        \r\r 확실히 삭제하겠습니까 ?");
    EXPECT_EQ(w->Table().recCount(), 2);
}

// Typed as a new user types: a click into the expense box that shows "0" and
// the figure; a day the month does not have is refused at F12 with the
// month's last day named, nothing written.
TEST_F(CoinWindow, AClickedAmountAndADayTheMonthHasNot) {
    open();
    w->SetMonth({2024, 2});
    key(Qt::Key_F2);
    for (const char* day : {"30", "00", "32"}) {
        SCOPED_TRACE(day);
        w->xEditZNB01->setFocus();
        w->xEditZNB01->selectAll();
        typeText(w->xEditZNB01, QString::fromLatin1(day));
        w->xEditZNB02->setFocus();
        w->xEditZNB02->selectAll();
        typeText(w->xEditZNB02, "식대");
        ASSERT_EQ(w->xEditZNB12->Text().trimmed(), "0");
        QTest::mouseClick(w->xEditZNB12, Qt::LeftButton, {}, QPoint(8, w->xEditZNB12->height() / 2));
        typeText(w->xEditZNB12, "7000");
        key(Qt::Key_F12);
        EXPECT_EQ(messages.last(), "적요일자를 확인하세요.\r\r2024년 2월은 1일부터 29일까지입니다.");
        EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
        EXPECT_EQ(w->Table().recCount(), 0);
        EXPECT_TRUE(w->xEditZNB01->hasFocus());
        w->xEditZNB12->SetText("0");
    }
    typeText(w->xEditZNB01, "29");
    QTest::mouseClick(w->xEditZNB12, Qt::LeftButton, {}, QPoint(8, w->xEditZNB12->height() / 2));
    typeText(w->xEditZNB12, "62000");
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(balances({2024, 2}), QStringList({"29 식대 -62000"}));
    EXPECT_EQ(w->Table().integer("ZNB12"), 62000);
}

// F11 in January copies an entry of December of the year before into the
// boxes: the list opens at the current entry's day, the kind of an entry with
// equal amounts is "지출", and nothing is written until F12.
TEST_F(CoinWindow, CopyFromTheMonthBefore) {
    fill({2024, 12}, {{"03", "전기료", "12월분", 500, 500, true, 45, "자동이체", "첫줄\r\n둘째줄"},
                      {"10", "식대", "", 900, 0},
                      {"28", "매출", "", 0, 100}});
    fill({2025, 1}, {{"10", "임대료", "", 100, 0}});
    open();
    w->SetMonth({2025, 1});
    key(Qt::Key_F2);
    QString listedAt;
    whenModalOf<TFormCoinBefore>([&](TFormCoinBefore* d) {
        EXPECT_EQ(d->Shown().period(), "202412");
        listedAt = d->Table().fieldTrim("ZNB02"); // on the day of the ledger's entry, the 10th
        pressKey(d, Qt::Key_Up);
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F11);
    activate(w.get());
    EXPECT_EQ(listedAt, "식대");
    EXPECT_EQ(w->xEditZNB01->Text(), "03");
    EXPECT_EQ(w->xEditZNB02->Text(), "전기료");
    EXPECT_EQ(w->xEditGubun->Text(), "지출");
    EXPECT_EQ(w->xEditZNB12->Text().trimmed(), "500");
    EXPECT_EQ(w->xEditZNB11->Text().trimmed(), "500");
    EXPECT_TRUE(w->CheckBoxZNB05->isChecked());
    EXPECT_EQ(w->xEditZNB14->Text().trimmed(), "45");
    EXPECT_EQ(w->xEditZNB03->Text(), "12월분");
    EXPECT_EQ(w->xEditZNB04->Text(), "자동이체");
    EXPECT_EQ(w->Memo09->toPlainText(), "첫줄\n둘째줄");
    EXPECT_EQ(w->Table().recCount(), 1);
    key(Qt::Key_F12);
    EXPECT_EQ(w->Table().recCount(), 2);
    EXPECT_EQ(balances({2025, 1}), QStringList({"03 전기료 0", "10 임대료 -100"}));
    EXPECT_EQ(w->Table().field("ZNB09"), "첫줄\r\n둘째줄");
}

// The search finds a text that only the last entry's remark holds, then goes
// on from there and says so at the end; a sort by summary stays over a change
// of month.
TEST_F(CoinWindow, SearchAndSortOrder) {
    fill({2024, 5}, {{"01", "이월", "", 0, 100}, {"05", "식대", "점심", 30, 0}, {"09", "교통비", "택시 심야", 20, 0}});
    open();
    QStringList results;
    bool atEnd = false;
    whenModalOf<TFormCoinFound>([&](TFormCoinFound* d) {
        EXPECT_TRUE(d->CheckBoxMiddle->isChecked());
        EXPECT_FALSE(d->CheckBoxCase->isChecked());
        EXPECT_TRUE(d->RadioButtonFirst->isChecked());
        typeText(d->Row().Box, "심야");
        pressKey(d, Qt::Key_Return);
        results << d->Row().Result->text() << current();
        EXPECT_TRUE(d->RadioButtonCurrent->isChecked());
        pressKey(d, Qt::Key_Return);
        atEnd = w->Table().eof();
        pressKey(d, Qt::Key_Escape);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(results, QStringList({"교통비, 택시 심야", "교통비"}));
    EXPECT_EQ(messages.texts(), QStringList{"해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."});
    EXPECT_TRUE(atEnd);

    whenModalOf<TFormCoinSort>([](TFormCoinSort* d) { typeChar(d, '2'); });
    key(Qt::Key_F6);
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB02");
    w->ButtonNextMonth->click();
    EXPECT_EQ(shown(), "2024.06");
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB02");
    // A fresh show starts in day order again.
    w->close();
    open();
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB01");
}

// Two PCs on one month. F3 shows the entry as the other PC stored it; a
// save over the other PC's change of what the window writes asks and writes
// nothing; the balance, which the window does not write, follows the save.
TEST_F(CoinWindow, AnEntryAnotherPCChangedIsNotOverwritten) {
    fill({2024, 5}, {{"02", "이월", "", 0, 3000}, {"10", "식대", "점심", 8000, 0}}, {3000, -5000});
    const auto elsewhere = [&](const char* field, const QString& value) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            qb::ledgers::OpenCoinMonth(data(), ds, {2024, 5}, true);
            ds.go(2);
            ds.change([&](DataSet& d) { d.setField(field, value); });
        }));
    };
    open();
    w->GoLast();
    ASSERT_EQ(current(), "식대");
    elsewhere("ZNB03", "저녁");
    key(Qt::Key_F3);
    EXPECT_EQ(w->xEditZNB03->Text().trimmed(), "저녁");

    elsewhere("ZNB03", "회식");
    w->xEditZNB12->SetText("9000");
    messages.answer(false);
    key(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w->GroupBoxItem->title(), "자료수정");
    EXPECT_EQ(w->xEditZNB12->Text().trimmed(), "9,000");
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000", "10 식대 -5000"}));

    messages.clear();
    messages.answer(true);
    key(Qt::Key_F12);
    EXPECT_EQ(w->xEditZNB03->Text().trimmed(), "회식");
    EXPECT_EQ(w->xEditZNB12->Text().trimmed(), "8,000");
    w->xEditZNB12->SetText("9000");
    messages.clear();
    key(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000", "10 식대 -6000"}));
    EXPECT_EQ(w->Table().fieldTrim("ZNB03"), "회식");
}

// Two PCs on one month, deleting. An entry another PC changed since this
// window showed it is deleted only when asked again: "아니오" keeps it and
// shows it as stored, "예" deletes it. One another PC deleted meanwhile is
// reported as such, for a delete and for a save; the list then shows what is
// stored, the entry gone and the balances as the other PC left them.
TEST_F(CoinWindow, ADeleteOfAnEntryAnotherPCChangedAsksAgain) {
    fill({2024, 5}, {{"02", "이월", "", 0, 3000}, {"10", "식대", "점심", 8000, 0}, {"12", "교통", "", 2000, 0}},
         {3000, -5000, -7000});
    const auto elsewhere = [&](qint64 recNo, const char* field, const QString& value) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            qb::ledgers::OpenCoinMonth(data(), ds, {2024, 5}, true);
            ds.go(recNo);
            if (field) {
                ds.change([&](DataSet& d) { d.setField(field, value); });
                qb::ledgers::RecomputeCoinMonth(ds);
            } else {
                qb::ledgers::DeleteCoinEntry(ds);
            }
        }));
    };
    const auto listed = [&] {
        QStringList rows;
        const QAbstractItemModel* m = w->DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 1).data().toString().trimmed() + ' ' + m->index(r, 5).data().toString().trimmed();
        return rows;
    };
    open();
    w->GoFirst();
    w->MoveBy(1);
    ASSERT_EQ(current(), "식대");
    elsewhere(2, "ZNB12", "9000");
    messages.answers({true, false});
    key(Qt::Key_F4);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last(), xChangedDeleteText());
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000", "10 식대 -6000", "12 교통 -8000"}));
    EXPECT_EQ(current(), "식대");
    EXPECT_EQ(w->xEditZNB12->Text().trimmed(), "9,000");
    EXPECT_EQ(listed(), QStringList({"이월 3,000", "식대 -6,000", "교통 -8,000"}));

    messages.clear();
    elsewhere(2, "ZNB03", "저녁");
    messages.answers({true, true});
    key(Qt::Key_F4);
    EXPECT_EQ(messages.last(), xChangedDeleteText());
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000", "12 교통 1000"}));
    EXPECT_EQ(listed(), QStringList({"이월 3,000", "교통 1,000"}));

    // Deleted meanwhile: the delete says so.
    ASSERT_EQ(current(), "교통");
    elsewhere(3, nullptr, {});
    messages.clear();
    messages.answer(true);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.last(), xRecordDeletedText());
    EXPECT_EQ(listed(), QStringList({"이월 3,000"}));

    // A change saved over an entry deleted meanwhile: nothing written, the
    // list without it.
    fill({2024, 5}, {{"20", "문구", "", 1000, 0}}, {2000});
    w->RefreshList();
    w->GoLast();
    ASSERT_EQ(current(), "문구");
    key(Qt::Key_F3);
    w->xEditZNB12->SetText("1500");
    elsewhere(4, nullptr, {});
    messages.clear();
    key(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{xRecordDeletedText()});
    EXPECT_EQ(listed(), QStringList({"이월 3,000"}));
    EXPECT_EQ(balances({2024, 5}), QStringList({"02 이월 3000"}));
}
