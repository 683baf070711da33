// Changing customers' numbers: the single change and the automatic run, with
// the customers' orders, deliveries, rows and files following the new number.
#include "../guest_support.h"

#include "common/unwritable_file.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xProgressTerm.h"
#include "core/registers/xChangeNo.h"
#include "orders/customers/GuestRecords.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

const QString kEnd = "작업을 중단합니다.\r\r자료의 마지막에 도달하였습니다.";
const QString kInUse = "작업을 중단합니다.\r\r동일한 관리번호가 발견되어 작업을 중단합니다.\r"
                       "중단위치에서 관리번호를 다시 부여하여 작업을 진행하면 됩니다";

QString no(const QString& n) {
    return xPadLeft(n, 10);
}

// Customers with what is kept under their numbers, the register's data sets
// and the change request it fills.
struct Renumbering : GuestFixture {
    DataSet qbm;
    DataSet log;
    GuestRecords records{folder()};
    TLibProcChange change;
    int calls = 0;
    QStringList notes;

    // Customers by number and name; customer "1" and its neighbour "2" get
    // rows of every kind, and a company holds a registration under "1".
    explicit Renumbering(const QList<QPair<QString, QString>>& customers = {{"1", "홍길동"}, {"2", "이웃"}}) {
        for (const auto& [n, name] : customers)
            addGuest(no(n), {{"QBM03", name}});
        for (const QString& n : {QString("1"), QString("2")}) {
            const QString number = no(n), owner = "M" + no(n);
            add(OpenQBH, {{"QBH01", "261201-10000000" + n}, {"QBH05", number}});
            add(OpenQBH, {{"QBH01", "261202-10000000" + n}, {"QBH05", number}});
            add(OpenQBD, {{"QBD77", "261201-10000000" + n}, {"QBD05", number}});
            add(OpenZNFAM, {{"ZNFAM01", owner}, {"ZNFAM02", "1"}, {"ZNFAM07", "아들"}});
            add(OpenZNMS, {{"ZNMS00", number}, {"ZNMS01", owner}, {"ZNMS04", "결혼기념"}, {"ZNDM13", "M"}});
            add(OpenZNMS, {{"ZNMS01", owner}, {"ZNMS04", "생일기념"}, {"ZNMS07", "1"}});
            add(OpenZNDOC, {{"ZNDOC01", owner}, {"ZNDOC02", "1"}});
            add(OpenHJDOC, {{"HJDOC01", number}, {"HJDOC03", "상호" + n}});
            add(OpenZNFRONT, {{"ZNFRONT01", "2026.12.0" + n}, {"ZNFRONT04", "상담" + n}, {"ZNFRONT10", number}});
            add(OpenQBT, {{"QBT01", number}, {"QBT02", "배송"}, {"QBT04", "2026.12.01"}});
            add(OpenZNCIDT, {{"CIDSERI", number}, {"CIDMODE", "M"}, {"CIDDATE", "2026.12.0" + n}});
        }
        // A company's call under the same number as customer 1.
        add(OpenZNCID, {{"CIDSERI", no("1")}, {"CIDMODE", "C"}, {"CIDDATE", "2025.12.01"}});
        add(OpenHJDOC, {{"HJDOC01", no("1")}, {"HJDOC03", "회사"}, {"HJDOC35", "C"}});
        QDir().mkpath(path("MEMO"));
        QDir().mkpath(path("IMAGE"));
        for (const char* file : {"MEMO/QBM-1.TXT", "IMAGE/M1.OLE", "MEMO/QBM-2.TXT"})
            write(file, "old");

        OpenQBM(folder(), qbm, true, false);
        qbm.setOrderTag("QBM01");
        qbm.goTop();
        OpenZNEVENT(folder(), log, false, false);
        change.DataSet = &qbm;
        change.EventSet = &log;
        change.NoField = "QBM01";
        change.OnChangeNo = [this](const QString& oldNo, const QString& newNo) {
            ++calls;
            notes += records.MoveGuestLinks(oldNo, newNo);
        };
    }
    void write(const QString& rel, const QByteArray& bytes) {
        QFile out(path(rel));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Every key the change may move, table by table.
    QStringList keys() {
        QStringList all;
        all << rows(OpenQBM, {"QBM01", "QBM03"}) << rows(OpenQBH, {"QBH01", "QBH05"})
            << rows(OpenQBD, {"QBD05"}) << rows(OpenZNFAM, {"ZNFAM01"})
            << rows(OpenZNMS, {"ZNMS00", "ZNMS01", "ZNMS04"}) << rows(OpenZNDOC, {"ZNDOC01"})
            << rows(OpenHJDOC, {"HJDOC01", "HJDOC35", "HJDOC03"}) << rows(OpenZNFRONT, {"ZNFRONT10"})
            << rows(OpenQBT, {"QBT01"}) << rows(OpenZNCIDT, {"CIDSERI"}) << rows(OpenZNCID, {"CIDSERI"});
        return all;
    }
    QStringList files() {
        QStringList names;
        for (const char* folder : {"MEMO", "IMAGE"})
            for (const QString& f : QDir(path(folder)).entryList(QDir::Files, QDir::Name))
                names << QString(folder) + "/" + f + "=" + fileText(QString(folder) + "/" + f);
        return names;
    }
    // The customers in number order: number|name.
    QStringList numbers() {
        DataSet ds;
        OpenQBM(folder(), ds, false, false);
        ds.setOrderTag("QBM01");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << xTrim(ds.field("QBM01")) + "|" + xTrim(ds.field("QBM03"));
        return out;
    }
    QStringList audit() { return rows(OpenZNEVENT, {"ZNEVENT03", "ZNEVENT04", "ZNEVENT05", "ZNEVENT06"}); }
};

// The single change's dialog answered with typed numbers, one press of
// "확인[F12]" each; the message line after each; Esc when it is still open.
struct SingleAnswers {
    explicit SingleAnswers(QStringList typed, bool tick = false) : typed(std::move(typed)), tick(tick) {}
    QStringList typed;
    bool tick = false;
    QStringList messages;
    QString oldShown;
    bool ticked = false;
};

void answerSingle(SingleAnswers& a) {
    whenModalOf<TFormChangeNo>([&a](TFormChangeNo* d) {
        a.oldShown = d->xEditOldNo->Text();
        a.ticked = d->CheckBoxNext->isChecked();
        EXPECT_TRUE(d->xEditNewNo->hasFocus());
        EXPECT_FALSE(d->xEditOldName->isVisible());
        d->CheckBoxNext->setChecked(a.tick);
        for (const QString& t : std::as_const(a.typed)) {
            d->xEditNewNo->SetText(QString());
            typeText(d->xEditNewNo, t);
            pressKey(d, Qt::Key_F12);
            if (!d->isVisible()) {
                a.messages << "closed";
                return;
            }
            a.messages << d->LabelMessage->text();
        }
        pressKey(d, Qt::Key_Escape);
    });
}

} // namespace

TEST(GuestRenumbering, OneCustomerTakesEverythingKeptUnderItsNumber) {
    Renumbering f;
    SingleAnswers a({"7"});
    answerSingle(a);
    EXPECT_TRUE(xChangeNo(f.change));
    EXPECT_EQ(a.oldShown, no("1"));
    EXPECT_EQ(a.messages, QStringList({"closed"}));
    EXPECT_EQ(f.calls, 1);
    EXPECT_TRUE(f.notes.isEmpty());

    EXPECT_EQ(f.numbers(), QStringList({"2|이웃", "7|홍길동"}));
    EXPECT_EQ(f.rows(OpenQBH, {"QBH01", "QBH05"}),
              QStringList({"261201-100000001|" + no("7"), "261202-100000001|" + no("7"),
                           "261201-100000002|" + no("2"), "261202-100000002|" + no("2")}));
    EXPECT_EQ(f.rows(OpenQBD, {"QBD05"}), QStringList({no("7"), no("2")}));
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01"}), QStringList({"M" + no("7"), "M" + no("2")}));
    // The mailing row carries the number twice; the family's birthday row only in its owner key.
    EXPECT_EQ(
        f.rows(OpenZNMS, {"ZNMS00", "ZNMS01"}),
        QStringList({no("7") + "|M" + no("7"), "|M" + no("7"), no("2") + "|M" + no("2"), "|M" + no("2")}));
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01"}), QStringList({"M" + no("7"), "M" + no("2")}));
    // The customer's registration follows; the company's under the same number stays.
    EXPECT_EQ(f.rows(OpenHJDOC, {"HJDOC01", "HJDOC35"}),
              QStringList({no("7") + "|", no("2") + "|", no("1") + "|C"}));
    // A counselling record picked for him, his calls and the note of a text
    // sent to him name him by his new number; a company's call stays.
    EXPECT_EQ(f.rows(OpenZNFRONT, {"ZNFRONT04", "ZNFRONT10"}), QStringList({"상담1|" + no("7"), "상담2|" + no("2")}));
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI"}), QStringList({no("7"), no("2")}));
    EXPECT_EQ(f.rows(OpenZNCID, {"CIDSERI", "CIDMODE"}), QStringList({no("1") + "|C"}));
    EXPECT_EQ(f.rows(OpenQBT, {"QBT01"}), QStringList({no("7"), no("2")}));
    EXPECT_EQ(f.files(), QStringList({"MEMO/QBM-2.TXT=old", "MEMO/QBM-7.TXT=old", "IMAGE/M7.OLE=old"}));
    EXPECT_EQ(f.audit(), QStringList({"ONE|변경|" + no("1") + "|" + no("7")}));
    // The data set stands on the changed customer.
    EXPECT_EQ(xTrim(f.qbm.field("QBM03")), "홍길동");
}

// The register still showed customer 1 when another PC gave him number 5:
// its change to 7 moves what lies under 5, where his rows are now, and the
// audit log names 5; nothing is left under a number nobody holds.
TEST(GuestRenumbering, AChangeFromAListReadBeforeAnotherPCsTakesTheRowsWhereTheyLie) {
    Renumbering f;
    f.renumberGuestElsewhere("1", "5");
    SingleAnswers a({"7"});
    answerSingle(a);
    EXPECT_TRUE(xChangeNo(f.change));
    EXPECT_EQ(a.oldShown, no("1"));
    EXPECT_EQ(f.numbers(), QStringList({"2|이웃", "7|홍길동"}));
    EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}), QStringList({no("7"), no("7"), no("2"), no("2")}));
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01"}), QStringList({"M" + no("7"), "M" + no("2")}));
    EXPECT_EQ(f.rows(OpenZNFRONT, {"ZNFRONT10"}), QStringList({no("7"), no("2")}));
    EXPECT_EQ(f.files(), QStringList({"MEMO/QBM-2.TXT=old", "MEMO/QBM-7.TXT=old", "IMAGE/M7.OLE=old"}));
    EXPECT_EQ(f.audit(), QStringList({"ONE|변경|" + no("5") + "|" + no("7")}));
}

TEST(GuestRenumbering, WhatTheSingleChangeRefusesOrLeaves) {
    struct Case {
        const char* what;
        QStringList typed;
        bool tick;
        QStringList messages; // the message line after each press, or "closed"
        bool changed;
        const char* standsOn; // the customer the data set stands on afterwards
    } cases[] = {
        {"a blank number, then cancel",
         {"", " "},
         false,
         {TxChangeNoDialog::blankText(), TxChangeNoDialog::blankText()},
         false,
         "홍길동"},
        {"a number in use, then cancel",
         {"2", "1"},
         false,
         {TFormChangeNo::takenText(), TFormChangeNo::takenText()},
         false,
         "홍길동"},
        {"cancelled at once", {}, false, {}, false, "홍길동"},
        // Only a number the field holds whole: a pasted path, eleven digits,
        // six Hangul syllables and a blank inside are told, never cut.
        {"numbers the field cannot hold, then cancel",
         {"/home/user/고객.xls", "12345678901", "가나다라마바", "1 2", "a:b"},
         false,
         QStringList(5, TxChangeNoDialog::unfitText()),
         false,
         "홍길동"},
        {"a number only a deleted customer had", {"9"}, false, {"closed"}, true, "홍길동"},
        {"a number in use, then a free one, moving on",
         {"2", "5"},
         true,
         {TFormChangeNo::takenText(), "closed"},
         true,
         "이웃"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renumbering f({{"1", "홍길동"}, {"2", "이웃"}, {"9", "지운이"}});
        {
            DataSet ds;
            OpenQBM(f.folder(), ds, true, false);
            ds.setOrderTag("QBM01");
            ASSERT_TRUE(ds.removeKey(no("9")));
        }
        const QStringList before = f.keys();
        SingleAnswers a(c.typed, c.tick);
        answerSingle(a);
        EXPECT_EQ(xChangeNo(f.change), c.changed);
        EXPECT_EQ(a.messages, c.messages);
        EXPECT_EQ(xTrim(f.qbm.field("QBM03")), c.standsOn);
        if (c.changed) {
            EXPECT_EQ(f.calls, 1);
            EXPECT_EQ(f.audit().size(), 1);
            EXPECT_EQ(f.guest(c.typed.last(), "QBM03").trimmed(), "홍길동");
        } else {
            // No row, no callback, nothing moved.
            EXPECT_EQ(f.calls, 0);
            EXPECT_TRUE(f.audit().isEmpty());
            EXPECT_EQ(f.keys(), before);
        }
    }
    // The box is kept per PC: the next dialog shows it as it was left.
    Renumbering f;
    SingleAnswers first({}, true);
    answerSingle(first);
    xChangeNo(f.change);
    SingleAnswers second({}, false);
    answerSingle(second);
    xChangeNo(f.change);
    EXPECT_TRUE(second.ticked);
}

TEST(GuestRenumbering, ARowHeldByAnotherUserChangesNothing) {
    struct Case {
        const char* what;
        OpenProc open;
        qint64 recNo;
    } cases[] = {
        {"one of the customer's orders", OpenQBH, 2},
        {"its anniversary row", OpenZNMS, 2},
        {"the customer record", OpenQBM, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renumbering f;
        const QStringList keys = f.keys(), files = f.files();
        {
            OtherUser other(f.data(), c.open, c.recNo);
            SingleAnswers a({"7"});
            answerSingle(a);
            EXPECT_EQ(errorOf([&] { xChangeNo(f.change); }),
                      qb::recordLockFailureText());
        }
        EXPECT_EQ(f.keys(), keys); // not even the number
        EXPECT_EQ(f.files(), files);
        EXPECT_TRUE(f.audit().isEmpty());
        EXPECT_FALSE(f.qbm.controlsDisabled());
    }
}

// The customer, its rows and its files move together or not at all: a
// picture that cannot be renamed leaves the number, the rows and the memo
// moved before it where they were.
TEST(GuestRenumbering, AFileThatCannotMoveChangesNothing) {
    Renumbering f;
    const QStringList keys = f.keys(), files = f.files();
    UnwritableFile stuck(f.path("IMAGE/M1.OLE"));
    if (!stuck.ok()) GTEST_SKIP() << "this file system cannot make a file immutable";
    SingleAnswers a({"7"});
    answerSingle(a);
    EXPECT_TRUE(errorOf([&] { xChangeNo(f.change); }).startsWith("그림파일(M1.OLE)을 새 번호로 옮기지 못해서"));
    EXPECT_EQ(f.keys(), keys);
    EXPECT_EQ(f.files(), files);
    EXPECT_TRUE(f.audit().isEmpty());
}

TEST(GuestRenumbering, WhatTheNewNumberHasAlreadyIsKept) {
    Renumbering f;
    // Left behind under 7 by earlier work: a registration, a document record, a memo.
    f.add(OpenHJDOC, {{"HJDOC01", no("7")}, {"HJDOC03", "남은상호"}});
    f.add(OpenZNDOC, {{"ZNDOC01", "M" + no("7")}, {"ZNDOC02", "2"}});
    f.write("MEMO/QBM-7.TXT", "new");
    const QStringList notes = f.records.MoveGuestLinks(no("1"), no("7"));
    EXPECT_EQ(notes.size(), 3);
    EXPECT_TRUE(notes.join('\n').contains("QBM-1.TXT"));
    // The old ones stay under the old number; the new number's are untouched.
    EXPECT_EQ(
        f.rows(OpenHJDOC, {"HJDOC01", "HJDOC03"}),
        QStringList({no("1") + "|상호1", no("2") + "|상호2", no("1") + "|회사", no("7") + "|남은상호"}));
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01", "ZNDOC02"}),
              QStringList({"M" + no("1") + "| 1", "M" + no("2") + "| 1", "M" + no("7") + "| 2"}));
    EXPECT_EQ(f.files(), QStringList({"MEMO/QBM-1.TXT=old", "MEMO/QBM-2.TXT=old", "MEMO/QBM-7.TXT=new",
                                      "IMAGE/M7.OLE=old"}));
    // Everything else moved.
    EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}).first(), no("7"));
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01"}).first(), "M" + no("7"));
}

namespace {

// The automatic run's dialog answered with a first number.
void answerAuto(const QString& first, QString* oldShown = nullptr) {
    whenModalOf<TFormChangeNoAuto>([first, oldShown](TFormChangeNoAuto* d) {
        if (oldShown) *oldShown = d->xEditOldNo->Text();
        typeText(d->xEditNewNo, first);
        pressKey(d, Qt::Key_F12);
    });
}

QStringList progressWindows() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormProgressTerm*>(w) && w->isVisible()) shown << w->objectName();
    return shown;
}

// Customers whose numbers lie outside the new range, their names in another order.
const QList<QPair<QString, QString>> kFive = {
    {"105", "가"}, {"101", "라"}, {"104", "나"}, {"102", "마"}, {"103", "다"}};

} // namespace

TEST(GuestRenumbering, AutomaticRunFromTheFirstInNameOrder) {
    Renumbering f(kFive);
    f.qbm.setOrderTag("QBM03");
    f.qbm.goTop();
    QString oldShown;
    answerAuto("1", &oldShown);
    EXPECT_EQ(xChangeNoAuto(f.change), 5);
    EXPECT_EQ(oldShown, no("105"));
    EXPECT_EQ(f.numbers(), QStringList({"1|가", "2|나", "3|다", "4|라", "5|마"}));
    EXPECT_EQ(f.messages.texts(), QStringList({kEnd}));
    EXPECT_EQ(
        f.audit(),
        QStringList({"ALL|자동|" + no("105") + "|" + no("1"), "ONE|변경|" + no("105") + "|" + no("1"),
                     "ONE|변경|" + no("104") + "|" + no("2"), "ONE|변경|" + no("103") + "|" + no("3"),
                     "ONE|변경|" + no("101") + "|" + no("4"), "ONE|변경|" + no("102") + "|" + no("5")}));
    EXPECT_EQ(f.calls, 5);
    EXPECT_TRUE(progressWindows().isEmpty());
    EXPECT_FALSE(f.qbm.controlsDisabled());
}

TEST(GuestRenumbering, AutomaticRunStopsAtANumberInUse) {
    Renumbering f({{"101", "가"}, {"102", "나"}, {"103", "다"}, {"3", "라"}});
    f.qbm.setOrderTag("QBM03");
    f.qbm.goTop();
    answerAuto("1");
    EXPECT_EQ(xChangeNoAuto(f.change), 2);
    EXPECT_EQ(f.messages.texts(), QStringList({kInUse}));
    EXPECT_EQ(f.numbers(), QStringList({"1|가", "2|나", "3|라", "103|다"}));
    EXPECT_EQ(f.audit().size(), 3);
    EXPECT_EQ(xTrim(f.qbm.field("QBM03")), "다"); // where it stopped
}

TEST(GuestRenumbering, AutomaticRunInNumberOrderChangesEachRecordOnce) {
    // New numbers fall between the old ones, so each changed customer moves on
    // in number order; the run starts at the current customer, not the first.
    Renumbering f({{"10", "가"}, {"20", "나"}, {"30", "다"}, {"40", "라"}});
    f.qbm.seek(no("20"));
    answerAuto("25");
    EXPECT_EQ(xChangeNoAuto(f.change), 3);
    EXPECT_EQ(f.numbers(), QStringList({"10|가", "25|나", "26|다", "27|라"}));
    EXPECT_EQ(f.audit().size(), 4);
    EXPECT_EQ(f.messages.texts(), QStringList({kEnd}));

    // From the first, into the gaps.
    Renumbering g({{"10", "가"}, {"20", "나"}, {"30", "다"}, {"40", "라"}});
    answerAuto("15");
    EXPECT_EQ(xChangeNoAuto(g.change), 4);
    EXPECT_EQ(g.numbers(), QStringList({"15|가", "16|나", "17|다", "18|라"}));
}

TEST(GuestRenumbering, AutomaticRunStoppedByTheUserOrAnotherUsersLock) {
    {
        // "작업중단[F12]" pressed while the second customer is moved.
        Renumbering f(kFive);
        f.qbm.setOrderTag("QBM03");
        f.qbm.goTop();
        const auto move = f.change.OnChangeNo;
        f.change.OnChangeNo = [&](const QString& o, const QString& n) {
            move(o, n);
            if (f.calls == 2)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<TFormProgressTerm*>(w); p && p->isVisible()) {
                        EXPECT_EQ(p->GroupBoxData->title(), " 관리번호 자동변경 ");
                        pressKey(p, Qt::Key_F12);
                    }
        };
        answerAuto("1");
        EXPECT_EQ(xChangeNoAuto(f.change), 2);
        EXPECT_EQ(f.messages.texts(), QStringList({"사용자가 작업을 중단시켰습니다."}));
        EXPECT_EQ(f.numbers(), QStringList({"1|가", "2|나", "101|라", "102|마", "103|다"}));
    }
    // Another user holds the third customer, or an order of the customer "1" (third in name order).
    struct Case {
        const char* what;
        OpenProc open;
        qint64 recNo;
    } cases[] = {{"the third customer", OpenQBM, 3}, {"an order of the third", OpenQBH, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renumbering f({{"105", "가"}, {"104", "나"}, {"1", "다"}, {"101", "라"}, {"103", "마"}});
        f.qbm.setOrderTag("QBM03");
        f.qbm.goTop();
        answerAuto("11");
        {
            OtherUser other(f.data(), c.open, c.recNo);
            EXPECT_EQ(errorOf([&] { xChangeNoAuto(f.change); }),
                      qb::recordLockFailureText());
            EXPECT_TRUE(progressWindows().isEmpty());
            EXPECT_FALSE(f.qbm.controlsDisabled());
        }
        // The two before it keep their new numbers, audit rows and moved links.
        EXPECT_EQ(f.numbers(), QStringList({"1|다", "11|가", "12|나", "101|라", "103|마"}));
        EXPECT_EQ(f.audit().size(), 3);
        EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}).first(), no("1"));
    }
}
