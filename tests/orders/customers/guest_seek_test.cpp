// The customer search and the customer picker of the shared windows.
#include "../guest_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/customers/uLibQBPrt.h"
#include "platform/fs/fileio.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Drives the customer search window with typed text and keys, then checks which customers it lists
// and what answer it leaves for its caller. Each test first stores the three customers below, then
// opens the window, searches, and reads the grid or the window's result getters. A caller sets
// AllowNew and SeekText before show(), and the action tells how the window ended: FND for a picked
// row, NEW for a new customer, CAN for Esc. The last test goes through PickGuestRecord, which runs
// the same window modally and copies the chosen customer into a result struct.
struct SeekFixture : GuestFixture {
    SeekFixture() {
        addGuest("         1", {{"QBM02", "2026.01.02"}, {"QBM03", "홍길동"}, {"QBM04", "VIP"}, {"QBM21", "135-080"},
                                {"QBM22", "서울 역삼동"}, {"QBM23", "100번지"}, {"QBM24", "02  -1234-5678"},
                                {"QBM25", "010-3333-4444"}, {"QBM26", "01 -"}, {"ZNM80", "N"},
                                {"ZNM55", "0212345678,01033334444,01"}});
        addGuest("         2", {{"QBM03", "홍길순"}, {"QBM25", "010-5555-6666"}, {"ZNM55", ",01055556666,"}});
        // Number 12 sits in the third record, so a test can tell a customer number from a record
        // number, and the next free number (13) from the record count plus one (4).
        addGuest("        12", {{"QBM03", "김중간이"}, {"QBM24", "031 -777-8888"}, {"ZNM55", "0317778888,,"}});
    }
};

// The customer numbers listed, trimmed.
QStringList listed(TFormQBGuestSeek& w) {
    QStringList out;
    // Grid row 0 holds the captions, so customers start at row 1; an empty list has a row count of
    // 1 and gives an empty result.
    for (int r = 1; r < w.AdvStringGrid1->rowCount(); ++r)
        out << xTrim(w.AdvStringGrid1->cell(r, 1));
    return out;
}

} // namespace

TEST(GuestSeek, TheSearchTextDecidesWhatIsListed) {
    // A leading slash looks up a customer number, digits look up the telephones with or without
    // dashes, and a leading question mark finds text inside a name (중간 in 김중간이). Other text
    // matches the beginning of a name. Spaces around it and double quotes inside it are dropped,
    // so a lone quote lists everybody, while blank text lists nobody.
    struct Case {
        const char* text;
        QStringList numbers;
        QString label;
    } cases[] = {
        {"/12", {"12"}, ""},
        {"/", {}, TFormQBGuestSeek::notFoundText()},
        {"01033334444", {"1"}, ""},
        {"010-3333-4444", {"1"}, ""},
        {"0", {"1", "2", "12"}, ""},
        {"?중간", {"12"}, ""},
        {"?", {}, TFormQBGuestSeek::notFoundText()},
        {"홍길", {"1", "2"}, ""},
        {"  홍길동  ", {"1"}, ""},
        {"홍\"길", {"1", "2"}, ""},
        {"\"", {"1", "2", "12"}, ""},
        {"없는사람", {}, TFormQBGuestSeek::notFoundText()},
        {"   ", {}, TFormQBGuestSeek::blankText()},
    };
    SeekFixture f;
    TFormQBGuestSeek w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), " 거래처 검색");
    EXPECT_FALSE(w.ButtonNew->isEnabled());
    EXPECT_FALSE(w.ButtonSelect->isEnabled());
    // One window serves all the cases, so each search must also clear what the previous one left:
    // the rows, the message and the state of the select button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w.EditSeek->setText(QString::fromUtf8(c.text));
        QTest::keyClick(w.EditSeek, Qt::Key_Return);
        EXPECT_EQ(listed(w), c.numbers);
        EXPECT_EQ(w.LabelMessage->text(), c.label);
        EXPECT_EQ(w.ButtonSelect->isEnabled(), !c.numbers.isEmpty());
        if (!c.numbers.isEmpty()) {
            EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), c.numbers.size()); // the last
        }
    }
    // A listed row in full: number, date, name, grade, address, detail, telephones, postcode, road name,
    // record; the second mobile, stored as its box's mask by an earlier version, lists as none.
    w.EditSeek->setText("/1");
    pressKey(&w, Qt::Key_F5);
    QStringList row;
    for (int c = 0; c < w.AdvStringGrid1->colCount(); ++c)
        row << xTrim(w.AdvStringGrid1->cell(1, c));
    EXPECT_EQ(row, QStringList({"1", "1", "2026.01.02", "홍길동", "VIP", "서울 역삼동", "100번지",
                                "02  -1234-5678", "010-3333-4444", "", "135-080", "N", "1"}));
    EXPECT_EQ(f.messages.count(), 0);
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.Action(), "CAN");
}

// The beginning of a name is looked up in the name tag: a search reads the
// customers it lists, not every customer's record.
TEST(GuestSeek, ANameSearchReadsTheCustomersItLists) {
    SeekFixture f;
    {
        // The inner block destroys the data set before the file size is taken and before the
        // window opens.
        DataSet ds;
        OpenQBM(f.data(), ds, false, false);
        // Numbers 100 to 2099 make the table large beside a few records. 손님2000 begins one name
        // only, whereas 손님200 would also match 손님2000 to 손님2009.
        for (int n = 100; n < 2100; ++n)
            ds.append([&](DataSet& d) {
                d.setField("QBM01", QString::number(n).rightJustified(10, QLatin1Char(' ')));
                d.setField("QBM03", QStringLiteral("손님%1").arg(n));
            });
    }
    const qint64 table = QFileInfo(f.data() + "/QBM.DBF").size();
    TFormQBGuestSeek w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        const char* text;
        QStringList numbers;
    } cases[] = {{"홍길", {"1", "2"}}, {"손님2000", {"2000"}}, {"김중간이", {"12"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        w.EditSeek->setText(QString::fromUtf8(c.text));
        // The counter keeps running, so it is sampled after the window is open and the text is
        // set; the difference covers the search alone.
        const qint64 before = qb::fileio::bytesRead();
        QTest::keyClick(w.EditSeek, Qt::Key_Return);
        const qint64 read = qb::fileio::bytesRead() - before;
        EXPECT_EQ(listed(w), c.numbers);
        // Less than a tenth of the table may be read: for 1,000,000 bytes, 99,999 at most.
        // Multiplying avoids the rounding of an integer division.
        EXPECT_LT(read * 10, table) << read << " bytes of a table of " << table;
    }
}

TEST(GuestSeek, EachWayOutAnswersItsAction) {
    SeekFixture f;
    // A search text given by the caller is searched at once; F12 picks the row.
    {
        TFormQBGuestSeek w;
        w.AllowNew = true;
        w.SeekText = "  홍길동 ";
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.EditSeek->text(), "홍길동");
        EXPECT_TRUE(w.ButtonNew->isEnabled());
        pressKey(&w, Qt::Key_F12);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Action(), "FND");
        EXPECT_EQ(w.RecNo(), 1);
        // The number comes back padded to its ten characters, as it is stored.
        EXPECT_EQ(w.GuestNo(), "         1");
        EXPECT_EQ(w.GuestName(), "홍길동");
        EXPECT_EQ(w.Grade(), "VIP"); // trimmed when picked with the button
        EXPECT_EQ(w.Address(), "서울 역삼동");
        EXPECT_EQ(w.AddressDetail(), "100번지");
        EXPECT_EQ(w.PostCode(), "135-080");
        EXPECT_EQ(xTrim(w.Mobile1()), "010-3333-4444");
        EXPECT_EQ(w.RoadName(), "N");
    }
    // A double click takes the grade as shown.
    {
        TFormQBGuestSeek w;
        w.SeekText = "/1";
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        emit w.AdvStringGrid1->doubleClicked(w.AdvStringGrid1->model()->index(0, 3));
        EXPECT_EQ(w.Action(), "FND");
        // The grade keeps the padding of its grid cell here, VIP and five spaces, unlike the F12
        // pick above.
        EXPECT_EQ(w.Grade(), xPadRight("VIP", 8));
    }
    // New: the next number and the text by its form.
    struct Case {
        // Text starting with 010 fills the first mobile, the 02 number fills the telephone, and
        // other text becomes the name. A mobile left unfilled holds the prefix 01, not an empty
        // string.
        const char* text;
        const char* phone;
        const char* mobile1;
        const char* name;
    } cases[] = {
        {"01098765432", "", "01098765432", ""},
        {"0212345678", "0212345678", "01", ""},
        {"박새로", "", "01", "박새로"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TFormQBGuestSeek w;
        w.AllowNew = true;
        w.SeekText = c.text;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        pressKey(&w, Qt::Key_F11);
        EXPECT_EQ(w.Action(), "NEW");
        // One past the highest number in use, 12.
        EXPECT_EQ(w.GuestNo(), "        13");
        EXPECT_EQ(w.Phone(), c.phone);
        EXPECT_EQ(w.Mobile1(), c.mobile1);
        EXPECT_EQ(w.Mobile2(), "01");
        EXPECT_EQ(w.GuestName(), c.name);
        // No record exists yet for a new customer, hence 0.
        EXPECT_EQ(w.RecNo(), 0);
    }
    // Without AllowNew F11 does nothing; the close box leaves no answer.
    TFormQBGuestSeek w;
    w.SeekText = "박새로";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    pressKey(&w, Qt::Key_F11);
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_EQ(w.Action(), "");
}

TEST(GuestSeek, PickGuestRecordHandsBackTheChosenCustomerOnly) {
    SeekFixture f;
    TPickGuestResult out;
    // Old values are put in first to show what a cancelled pick touches: the record number is
    // reset to 0 and the name stays.
    out.Name = "그대로";
    out.RecNo = 7;
    // The handler has to be set before PickGuestRecord, which does not return until its modal
    // window closes.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormQBGuestSeek*>(m);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->ButtonNew->isEnabled());
        w->close();
    });
    EXPECT_FALSE(PickGuestRecord({}, out));
    EXPECT_EQ(out.RecNo, 0);
    EXPECT_EQ(out.Name, "그대로");

    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormQBGuestSeek*>(m);
        ASSERT_NE(w, nullptr);
        // Ends the modal loop even if the click picks nothing; otherwise the call below would
        // never return. It also runs after a successful pick, whose answer must survive it.
        const auto close = qScopeGuard([w] { w->reject(); });
        w->EditSeek->setText("?중간");
        QTest::keyClick(w->EditSeek, Qt::Key_Return);
        w->ButtonSelect->click();
    });
    EXPECT_TRUE(PickGuestRecord({}, out));
    // The record number, not the customer number 12.
    EXPECT_EQ(out.RecNo, 3);
    EXPECT_EQ(out.GuestNo, "        12");
    EXPECT_EQ(out.Name, "김중간이");
    EXPECT_EQ(xTrim(out.Phone), "031 -777-8888");
    EXPECT_TRUE(out.Name2.isEmpty() && out.Spare1.isEmpty());
}
