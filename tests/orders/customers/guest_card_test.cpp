// The customer card, driven with keys on a complete data folder.
#include "../guest_support.h"
#include "common/files.h"
#include "common/full_disk.h"
#include "common/gone_folder.h"

#include "core/address/xAddressGroup.h"
#include "core/kit/TFormZNCalendar.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/customers/TFormZNFam.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace qb::orders;

namespace {

struct CardFixture : GuestFixture {
    std::unique_ptr<TFormQBGuest> card;
    void open() {
        card = std::make_unique<TFormQBGuest>();
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    }
    // A customer as the import leaves one.
    void sample() {
        addGuest("         1", {{"QBM02", "2026.01.02"}, {"QBM03", "홍길동"}, {"QBM04", "VIP"},
                                {"QBM24", "02  -1234-5678"}, {"QBM25", "010-3333-4444"}, {"QBM26", "010-9999-0000"},
                                {"ZNM39", "Y"}, {"ZNM49", "1"}, {"QBM07", "전자세금"}});
        addGuest("         2", {{"QBM03", "김영희"}, {"ZNM39", "0"}, {"ZNM49", "0"}});
        add(OpenQBP, {{"QBP01", "001"}, {"QBP02", "일반"}});
        add(OpenQBP, {{"QBP01", "002"}, {"QBP02", "VIP"}});
    }
    QString colorOf(TxEdit* e) { return QString::number(e->Color(), 16); }
};

} // namespace

TEST(GuestCard, ANewCustomerTypedInHangulIsSavedAndFoundAgain) {
    CardFixture f;
    f.add(OpenQBP, {{"QBP01", "001"}, {"QBP02", "일반"}});
    f.open();
    TFormQBGuest& w = *f.card;
    EXPECT_EQ(w.windowTitle(), " 거래처관리");
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(w.LabelCount->text(), "0 / 0");

    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxFields->title(), "입력");
    EXPECT_EQ(w.xEditQBM01->Text(), "         1");
    EXPECT_FALSE(w.xEditQBM01->isReadOnly());
    EXPECT_EQ(w.LabelSort1->text(), "LastNo");
    EXPECT_EQ(w.LabelSort2->text(), "0");
    EXPECT_EQ(w.xEditQBM02->Text(), "2026.12.12");
    EXPECT_TRUE(w.CheckBoxZNM39->isChecked() && w.CheckBoxZNM49->isChecked());
    EXPECT_EQ(w.ComboBoxQBM04->currentText(), xPadRight("일반", 8));
    EXPECT_EQ(w.ComboBoxQBM07->currentText(), "발행안함");
    EXPECT_TRUE(w.xEditQBM03->hasFocus());

    typeText(w.xEditQBM03, "홍길동");
    w.Address->PostCode->SetText("135-080");
    w.Address->Address->setFocus();
    typeText(w.Address->Address, "서울 강남구 역삼동");
    pressKey(&w, Qt::Key_Return); // a postcode is there: on to the next box, no search
    EXPECT_EQ(f.messages.count(), 0);
    w.Address->Detail->setFocus();
    typeText(w.Address->Detail, "100번지");
    w.xEditQBM25->setFocus();
    typeText(w.xEditQBM25, "033334444"); // after the "01" the box keeps
    w.xEditQBM26->setFocus(); // leaving mobile 1 lays the number out
    EXPECT_EQ(xTrim(w.xEditQBM25->Text()), "010-3333-4444");
    w.MemoGuest->setFocus();
    typeText(w.MemoGuest, "단골");
    pressKey(&w, Qt::Key_F12);

    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    // The second mobile holds nothing after its "01": no number.
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03", "QBM04", "QBM21", "QBM22", "QBM23", "QBM25", "QBM26", "ZNM39", "ZNM49",
                               "ZNM55"}),
              QStringList({"         1|홍길동|일반|135-080|서울 강남구 역삼동|100번지|010-3333-4444||2|1|,01033334444,"}));
    EXPECT_EQ(f.fileText("MEMO/QBM-1.TXT"), "단골\r\n");
    EXPECT_EQ(f.events(), QStringList({"QBM|입력|         1"}));
    EXPECT_EQ(w.LabelCount->text(), "1 / 1");
    EXPECT_EQ(w.LabelSort1->text(), "정렬순서");
    EXPECT_EQ(w.LabelSort2->text(), "고객번호");

    // A second customer, then the first found again through the search.
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.xEditQBM01->Text(), "         2");
    typeText(w.xEditQBM03, "김영희");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.xEditQBM03->Text(), "김영희");
    whenModal([](QWidget* m) {
        auto* seek = qobject_cast<TFormQBGuestSeek*>(m);
        ASSERT_NE(seek, nullptr);
        const auto close = qScopeGuard([seek] { seek->reject(); }); // whatever happens
        EXPECT_TRUE(seek->ButtonNew->isEnabled());
        typeText(seek->EditSeek, "홍길");
        QTest::keyClick(seek->EditSeek, Qt::Key_Return);
        pressKey(seek, Qt::Key_F12);
    });
    pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(w.xEditQBM01->Text(), "         1");
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(w.MemoGuest->toPlainText(), "단골");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// A telephone typed last and saved with F12 inside its box is laid out as
// leaving the box lays it out; a stored second mobile of "01 -" reads as none.
TEST(GuestCard, F12InsideATelephoneBoxSavesItLaidOut) {
    CardFixture f;
    f.add(OpenQBP, {{"QBP01", "001"}, {"QBP02", "일반"}});
    f.addGuest("         1", {{"QBM03", "옛손님"}, {"QBM25", "010-1111-2222"}, {"QBM26", "01 -"}});
    f.open();
    TFormQBGuest& w = *f.card;
    EXPECT_EQ(w.xEditQBM26->Text(), "");
    pressKey(&w, Qt::Key_F2);
    typeText(w.xEditQBM03, "홍길동");
    w.xEditQBM24->setFocus();
    typeText(w.xEditQBM24, "0212345679");
    ASSERT_TRUE(w.xEditQBM24->hasFocus());
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(w.GroupBoxFields->title(), "조회") << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.LabelCount->text(), "2 / 2");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM24", "QBM25", "QBM26", "ZNM55"}),
              QStringList({"         1||010-1111-2222|01 -|",
                           "         2|02  -1234-5679|||0212345679,,"}));
}

// A change of the e-mail alone writes back a grade the code list lacks, as
// the card shows it; figures typed over what the telephone boxes showed (after
// a click in the middle, after Home) are stored as typed, the search key too.
TEST(GuestCard, AChangeStoresWhatTheCardShowsAndTheFiguresTypedOverIt) {
    CardFixture f;
    f.add(OpenQBP, {{"QBP01", "001"}, {"QBP02", "VIP"}});
    f.addGuest("      1000", {{"QBM03", "홍길동"}, {"QBM04", "일반"}, {"QBM24", "0311-1122-2267"},
                              {"QBM25", "010-4444-5555"}, {"QBM26", "01 -"}});
    f.open();
    TFormQBGuest& w = *f.card;
    EXPECT_EQ(w.ComboBoxQBM04->currentText(), "일반");
    pressKey(&w, Qt::Key_F3);
    w.xEditZNM18->setFocus();
    typeText(w.xEditZNM18, "hong@example.kr");
    const auto clickMiddle = [](TxEdit* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    };
    clickMiddle(w.xEditQBM25);
    typeText(w.xEditQBM25, "01099998888");
    clickMiddle(w.xEditQBM26);
    typeText(w.xEditQBM26, "01011112222");
    clickMiddle(w.xEditQBM24);
    QTest::keyClick(w.xEditQBM24, Qt::Key_Home);
    typeText(w.xEditQBM24, "0311112222");
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(w.GroupBoxFields->title(), "조회") << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(f.rows(OpenQBM, {"QBM04", "QBM24", "QBM25", "QBM26", "ZNM18", "ZNM55"}),
              QStringList({"일반|031 -111-2222|010-9999-8888|010-1111-2222|hong@example.kr|"
                           "0311112222,01099998888,01011112222"}));
    EXPECT_EQ(w.ComboBoxQBM04->currentText(), "일반");
}

TEST(GuestCard, ShowsTheStoredCustomerAndReturnsToItOnTheNextShow) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    // No customer kept: the last one in number order.
    EXPECT_EQ(w.xEditQBM03->Text(), "김영희");
    EXPECT_FALSE(w.CheckBoxZNM39->isChecked());
    pressKey(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(w.ComboBoxQBM04->currentText(), xPadRight("VIP", 8));
    EXPECT_EQ(w.ComboBoxQBM07->currentText(), "전자세금");
    EXPECT_TRUE(w.CheckBoxZNM39->isChecked()); // "Y" from an import counts as allowed
    EXPECT_EQ(w.LabelCount->text(), "1 / 2");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(xTrim(qb::IniFile(f.path("LOG/ZNSTRING.INI")).readString("QBGuest", "GuestNo")), "1");

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
}

TEST(GuestCard, LocateGuestGoesHighlightsAndLinksTheCallOnTheNextSave) {
    struct Case {
        const char* number;
        const char* phone;
        const char* name;   // shown afterwards
        TxEdit* TFormQBGuest::*lit; // the box highlighted, or none
    } cases[] = {
        {"none", "010-3333-4444", "김영희", nullptr},
        {"", "", "김영희", nullptr},
        {"1", "(010) 3333 4444", "홍길동", &TFormQBGuest::xEditQBM25},
        {"1", "0212345678", "홍길동", &TFormQBGuest::xEditQBM24},
        {"9", "", "김영희", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        CardFixture f;
        f.sample();
        f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030400-12345"}, {"CIDMODE", "P"}});
        f.open();
        TFormQBGuest& w = *f.card;
        TOpenRecordArgs args;
        args.Number = c.number;
        args.Phone = c.phone;
        args.CidKey = "c261212-102030400-12345";
        w.LocateGuest(nullptr, args);
        EXPECT_EQ(w.xEditQBM03->Text(), c.name);
        for (TxEdit* TFormQBGuest::*box : {&TFormQBGuest::xEditQBM24, &TFormQBGuest::xEditQBM25,
                                           &TFormQBGuest::xEditQBM26})
            EXPECT_EQ((w.*box)->Color(), box == c.lit ? 0xF8E4D8u : 0xEBEBEBu);
        EXPECT_EQ(w.CidKey(), "c261212-102030400-12345");
        // The next save links the call to the customer shown.
        pressKey(&w, Qt::Key_F3);
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI", "CIDNAME", "CIDMODE"}),
                  QStringList({xPadLeft(w.xEditQBM01->Text(), 10) + "|" + c.name + "|M"}));
        EXPECT_TRUE(w.CidKey().isEmpty());
    }
}

TEST(GuestCard, APendingInputIsSavedFirstOrKept) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    // A new customer under a number that is taken: no, and the card keeps the input.
    pressKey(&w, Qt::Key_F2);
    w.xEditQBM01->SetText("         1");
    typeText(w.xEditQBM03, "박새로");
    f.messages.answer(false);
    TOpenRecordArgs args;
    args.Number = "1";
    w.LocateGuest(nullptr, args);
    EXPECT_EQ(f.messages.texts(), QStringList({GuestRecords::duplicateNumberQuestion()}));
    EXPECT_EQ(w.state(), ListState::New);
    EXPECT_EQ(w.xEditQBM03->Text(), "박새로");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM03"}).size(), 2);

    // Yes: the next number, saved, then the customer asked for.
    f.messages.clear();
    f.messages.answer(true);
    w.LocateGuest(nullptr, args);
    EXPECT_EQ(f.guest("3", "QBM03").trimmed(), "박새로");
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");

    // A change the lock refuses: the card keeps it and stays.
    pressKey(&w, Qt::Key_F3);
    w.xEditQBM03->SetText("바뀐이름");
    f.messages.clear();
    {
        OtherUser other(f.data(), OpenQBM, 1);
        w.NewGuestFromPhone("01012345678", "");
    }
    EXPECT_EQ(f.messages.texts(), QStringList({qb::recordLockFailureText()}));
    EXPECT_EQ(w.state(), ListState::Change);
    EXPECT_EQ(w.xEditQBM03->Text(), "바뀐이름");
    EXPECT_EQ(f.guest("1", "QBM03").trimmed(), "홍길동");
}

TEST(GuestCard, NewGuestFromPhonePutsTheNumberIntoItsBox) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    w.NewGuestFromPhone("01012345678", "c1");
    EXPECT_EQ(w.state(), ListState::New);
    EXPECT_EQ(w.xEditQBM01->Text(), "         3");
    EXPECT_EQ(xTrim(w.xEditQBM25->Text()), "010-1234-5678");
    EXPECT_EQ(w.CidKey(), "c1");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(f.messages.texts(), QStringList({GuestRecords::cancelQuestion()}));
    EXPECT_EQ(w.state(), ListState::Browse);
    w.NewGuestFromPhone("0212345678", "c2");
    EXPECT_EQ(xTrim(w.xEditQBM24->Text()), "02  -1234-5678");
    EXPECT_EQ(w.xEditQBM25->EditText().left(4), "01 -"); // the preset, untouched
    EXPECT_EQ(w.xEditQBM25->Text(), "");                // and no number
    EXPECT_EQ(w.CidKey(), "c2");
}

TEST(GuestCard, TheOrderHistoryIsColouredByState) {
    CardFixture f;
    f.sample();
    f.add(OpenQBH, {{"QBH01", "261201-100000002"}, {"QBH02", "입금"}, {"QBH05", "         1"}, {"QBH06", "김"},
                    {"QBH31", "곶감"}, {"QBH33", "1234567"}, {"QBH03", "2026.12.01"}, {"QBH04", "10:00"},
                    {"QBH32", "2"}, {"QBH34", "3000"}});
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH02", "미결"}, {"QBH05", "         1"}});
    f.add(OpenQBH, {{"QBH01", "261201-100000003"}, {"QBH02", "접수"}, {"QBH05", "        12"}});
    f.open();
    TFormQBGuest& w = *f.card;
    TOpenRecordArgs args;
    args.Number = "1";
    w.LocateGuest(nullptr, args);
    TxStringGrid* g = w.AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cell(1, 8), "261201-100000001");
    EXPECT_EQ(g->cell(2, 0), "   2");
    EXPECT_EQ(g->cell(2, 1), "입금");
    EXPECT_EQ(xTrim(g->cell(2, 3)), "곶감");
    EXPECT_EQ(xTrim(g->cell(2, 4)), "1,234,567");
    EXPECT_EQ(g->cell(2, 7), "2026.12.01 10:00");
    EXPECT_EQ(g->cell(2, 9), "  2");
    EXPECT_EQ(xTrim(g->cell(2, 10)), "3,000");
    const QModelIndex state = g->model()->index(1, 1);
    EXPECT_EQ(g->model()->data(state, Qt::BackgroundRole).value<QColor>(), QColor(0xCC, 0xFF, 0xCC));
    EXPECT_EQ(g->model()->data(g->model()->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0, 0));
    EXPECT_TRUE(g->hasFocus());
}

TEST(GuestCard, WindowsOfLaterPartsAreOffUntilLinkedAndRightsRule) {
    CardFixture f;
    f.sample();
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH05", "         1"}});
    f.add(OpenQBH, {{"QBH01", ""}, {"QBH05", "         1"}});
    f.open();
    TFormQBGuest& w = *f.card;
    for (QWidget* b : std::initializer_list<QWidget*>{w.ButtonSort, w.ButtonAll, w.ButtonPrint, w.ButtonOrders,
                                                     w.ButtonOrderChange, w.ButtonOrderAdd, w.SpeedButtonDoc,
                                                     w.SpeedButtonImage, w.SpeedButtonDays, w.SpeedButtonSaup,
                                                     w.SpeedButtonMail, w.SpeedButtonTel, w.SpeedButtonSms})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.SpeedButtonFam->isEnabled());
    EXPECT_TRUE(w.ButtonDelete->isEnabled());
    pressKey(&w, Qt::Key_F11);
    pressKey(&w, Qt::Key_F6);
    EXPECT_EQ(f.messages.count(), 0);

    // Linked, they open what they name.
    QList<TOrderWindowArgs> opened;
    QStringList shown;
    TGuestCardLinks links;
    links.OpenOrderWindow = [&](QWidget* owner, const TOrderWindowArgs& a) {
        EXPECT_EQ(owner, &w);
        opened << a;
    };
    links.ShowGuestOrders = [&](const QString& no, const QString& name) { shown << no + "/" + name; };
    links.SortGuests = [&](QWidget*, DataSet& guests) { guests.goTop(); };
    w.SetLinks(links);
    TOpenRecordArgs args;
    args.Number = "1";
    w.LocateGuest(nullptr, args);
    EXPECT_TRUE(w.ButtonOrderAdd->isEnabled());
    EXPECT_FALSE(w.ButtonAll->isEnabled());
    pressKey(&w, Qt::Key_F11);
    pressKey(&w, Qt::Key_F12);
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(1, 0));
    pressKey(&w, Qt::Key_F10);
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 0));
    pressKey(&w, Qt::Key_F10);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].Name, "QBOrder261212102030400");
    EXPECT_EQ(opened[0].Mode, "ADD");
    EXPECT_EQ(opened[0].Caller, "QBGuest");
    EXPECT_EQ(opened[0].GuestNo, "         1");
    EXPECT_EQ(opened[1].Name, "QBOrder261201100000001");
    EXPECT_EQ(opened[1].Mode, "REP");
    EXPECT_EQ(opened[1].OrderNo, "261201-100000001");
    EXPECT_EQ(shown, QStringList({"         1/홍길동"}));
    // An order without a number cannot be opened.
    EXPECT_EQ(f.messages.texts(), QStringList({TFormQBGuest::blankOrderText()}));

    // Without the rights to change, delete and print.
    w.close();
    qb::paths::makeDir(f.path("LOG"));
    qb::IniFile(xDataLogFile("ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
    qb::IniFile pass(f.path("LOG/ZNSTRING.INI"));
    for (const char* right : {"ADD", "REP", "DEL", "PRT"})
        pass.writeString("PASS", right, "N");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.ButtonNew->isEnabled()); // the card adds customers whatever the right
    EXPECT_TRUE(w.ButtonOrderAdd->isEnabled());
    for (QWidget* b : std::initializer_list<QWidget*>{w.ButtonChange, w.ButtonDelete, w.ButtonPrint,
                                                     w.ButtonOrderChange, w.SpeedButtonFam})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.state(), ListState::Browse);
}

TEST(GuestCard, DeletingFromTheCardAsksAndTakesTheCustomersRows) {
    CardFixture f;
    f.sample();
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH05", "         2"}});
    f.open();
    TFormQBGuest& w = *f.card;
    EXPECT_EQ(w.xEditQBM03->Text(), "김영희");
    f.messages.answers({false, true});
    w.ButtonDelete->click();
    EXPECT_EQ(f.rows(OpenQBM, {"QBM03"}).size(), 2);
    w.ButtonDelete->click();
    const QString question = GuestRecords::deleteQuestion() + "\r\r함께 삭제되는 자료 : 오더 1건, 배송 0건";
    EXPECT_EQ(f.messages.texts(), QStringList({question, question}));
    EXPECT_EQ(f.rows(OpenQBM, {"QBM03"}), QStringList({"홍길동"}));
    EXPECT_TRUE(f.rows(OpenQBH, {"QBH01"}).isEmpty());
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(f.events(), QStringList({"QBM|삭제|         2"}));
}

TEST(GuestCard, TheRoadNameBoxBringsBackTheStoredForms) {
    CardFixture f;
    f.addGuest("         1", {{"QBM03", "홍길동"}, {"ZNM80", "Y"}, {"QBM21", "135-081"}, {"QBM22", "서울 테헤란로 1"},
                              {"QBM23", "2층"}, {"ZNM81", "135-080"}, {"ZNM82", "서울 역삼동 100"}, {"ZNM83", "2층"}});
    f.open();
    TFormQBGuest& w = *f.card;
    TxAddressGroup& a = *w.Address;
    a.RoadName->click(); // nothing in browse
    EXPECT_TRUE(a.RoadName->isChecked());
    pressKey(&w, Qt::Key_F3);
    a.RoadName->click();
    EXPECT_FALSE(a.RoadName->isChecked());
    EXPECT_EQ(a.PostCode->Text(), "135-080");
    EXPECT_EQ(a.Address->Text(), "서울 역삼동 100");
    a.RoadName->click();
    EXPECT_EQ(a.PostCode->Text(), "135-081");
    EXPECT_EQ(a.Address->Text(), "서울 테헤란로 1");
    a.RoadName->click();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenQBM, {"ZNM80", "QBM21", "QBM22", "ZNM81", "ZNM82"}),
              QStringList({"N|135-080|서울 역삼동 100|135-081|서울 테헤란로 1"}));
}

TEST(GuestCard, TheFamilyButtonOpensTheCustomersFamily) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    QString owner, name;
    whenModal([&](QWidget* m) {
        auto* fam = qobject_cast<TFormZNFam*>(m);
        ASSERT_NE(fam, nullptr);
        owner = fam->OwnerKey;
        name = fam->OwnerName;
        typeText(fam->Rows[0].Name, "김철수");
        pressKey(fam, Qt::Key_F12);
    });
    w.SpeedButtonFam->click();
    EXPECT_EQ(owner, "M         2");
    EXPECT_EQ(name, "김영희");
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01", "ZNFAM07"}), QStringList({"M         2|김철수"}));
}

TEST(GuestCard, TheAddressSearchFillsTheAddressAndTheAreaCode) {
    CardFixture f;
    f.create(u"ZIPCODE", f.path("ZIPCODE"));
    f.create(u"POSTCODE", f.path("ZIPCODE"));
    f.add([](const QString& folder, DataSet& ds, bool c, bool r) { OpenPOSTCODE(folder, ds, c, r); },
          {{"ZIPCODE", "135-080"}, {"SIDO", "서울"}, {"GUGUN", "강남구"}, {"DONG", "역삼동"}, {"DDD", "02"},
           {"ETC", "서울 강남구 역삼동"}});
    f.open();
    TFormQBGuest& w = *f.card;
    pressKey(&w, Qt::Key_F2);
    w.xEditQBM24->SetText("031 -777-8888");
    w.Address->Detail->SetText("100번지");
    // Enter in the postcode with no address: the address of that postcode.
    w.Address->PostCode->setFocus();
    typeText(w.Address->PostCode, "135080");
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Address->PostCode->Text(), "135-080");
    EXPECT_FALSE(xIsBlank(w.Address->Address->Text()));
    EXPECT_EQ(w.Address->Detail->Text(), "100번지");
    EXPECT_EQ(xTrim(w.xEditQBM24->Text()), "02  -777-8888");
    EXPECT_TRUE(w.Address->Address->hasFocus());
    // With a postcode and an address, Enter only moves on.
    pressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.Address->RoadName->hasFocus() || w.Address->Detail->hasFocus());
    EXPECT_EQ(f.messages.count(), 0);
}

// The postcode box takes the five digits in use since 2015 as they are and
// the old six with their hyphen, in the field's seven places; a five-digit
// code an old mask broke up comes back whole, and other keys are refused.
TEST(GuestCard, ThePostcodeBoxTakesBothFormsAsTheyAre) {
    CardFixture f;
    f.open();
    TFormQBGuest& w = *f.card;
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"16489", "16489"},  {"06300", "06300"},     {"123456", "123-456"},   {"123-456", "123-456"},
        {"164-89", "16489"}, {"1a6-4x89", "16-489"}, {"12345678", "1234567"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pressKey(&w, Qt::Key_F2);
        typeText(w.xEditQBM03, QString("고객%1").arg(++n));
        w.Address->PostCode->setFocus();
        typeText(w.Address->PostCode, c.typed);
        w.Address->Detail->setFocus(); // leaving the box
        EXPECT_EQ(w.Address->PostCode->Text(), c.kept);
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.rows(OpenQBM, {"QBM21"}, QString("QBM03 = \"고객%1\"").arg(n)), QStringList{c.kept});
    }
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    // Shown again as stored, and a code stored broken up shown whole.
    w.Address->Show(false, "164-89", "경기 수원시", "");
    EXPECT_EQ(w.Address->PostCode->Text(), "16489");
}

TEST(GuestCard, TheDateCaptionPicksAndTheMemoOpensOnAFreshLine) {
    CardFixture f;
    f.sample();
    {
        QDir().mkpath(f.path("MEMO"));
        QFile memo(f.path("MEMO/QBM-2.TXT"));
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        memo.write(qb::cp949::encode(QString("지난 주문 메모\r\n")));
    }
    f.open();
    TFormQBGuest& w = *f.card;
    EXPECT_EQ(w.MemoGuest->toPlainText(), "지난 주문 메모");
    pressKey(&w, Qt::Key_F3);
    EXPECT_TRUE(w.xEditQBM02->hasFocus());
    // Enter in the empty date box opens the calendar; its day comes back.
    w.xEditQBM02->SetText("    .  .  ");
    whenModal([](QWidget* m) {
        auto* c = qobject_cast<TFormZNCalendar*>(m);
        ASSERT_NE(c, nullptr);
        c->SelectedDate = QDate(2026, 11, 3);
        c->ButtonSelect->click();
    });
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.xEditQBM02->Text(), "2026.11.03");
    // Entering the memo puts the cursor on a new first line.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.MemoGuest->setFocus();
    typeText(w.MemoGuest, "오늘 통화");
    EXPECT_EQ(w.MemoGuest->toPlainText(), "오늘 통화\n지난 주문 메모");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.guest("2", "QBM02"), "2026.11.03");
    EXPECT_EQ(f.fileText("MEMO/QBM-2.TXT"), "오늘 통화\r\n지난 주문 메모\r\n");
}

// Two PCs on one customer: F3 shows what the other PC stored; a save over the
// other PC's change of a box the card writes asks and writes nothing; a field
// the card does not show (the introducer) stays as the other PC left it.
TEST(GuestCard, AChangeNeverWritesOverWhatAnotherPCChanged) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    w.GoFirst();
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    f.changeElsewhere(OpenQBM, 1, {{"QBM03", "홍길순"}, {"QBM06", "         2"}});
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길순");
    w.xEditQBM26->SetText("010-1212-3434");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(f.guest("1", "QBM03").trimmed(), "홍길순");
    EXPECT_EQ(f.guest("1", "QBM06").trimmed(), "2");
    EXPECT_EQ(xDigits(f.guest("1", "QBM26")), "01012123434");

    pressKey(&w, Qt::Key_F3);
    f.changeElsewhere(OpenQBM, 1, {{"QBM25", "010-5555-6666"}});
    w.xEditQBM03->SetText("홍길삼");
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    EXPECT_EQ(f.guest("1", "QBM03").trimmed(), "홍길순");
    EXPECT_EQ(xDigits(f.guest("1", "QBM25")), "01055556666");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(xDigits(w.xEditQBM25->Text()), "01055556666");
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길순");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
}

// ---------------------------------------------------------------- a full disk, a folder that goes away

namespace {
// The data folder on a share of its own (<program>/SERVER), as a shop keeps it.
QString shareDataFolder(GuestFixture& f) {
    const QString server = f.path("SERVER");
    f.messages.answer(true); // a new data folder is made
    EXPECT_FALSE(xPrepareDataFolder(server).isEmpty());
    QDir().mkpath(f.path("LOG"));
    EXPECT_TRUE(qb::IniFile(f.path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", server));
    f.messages.clear();
    return server;
}

// Number, date and name of every record of the customer table, deleted ones marked "*".
QStringList guestRecords(const QString& folder) {
    DataSet ds;
    OpenQBM(folder, ds, false, false);
    ds.setOrder(0);
    QStringList out;
    for (qint64 rec = 1; rec <= ds.recCount(); ++rec) {
        ds.go(rec);
        out << (ds.deleted() ? "*" : "") + ds.field("QBM01") + "|" + ds.field("QBM02") + "|" +
                   xTrim(ds.field("QBM03"));
    }
    return out;
}

void appendToMemo(QPlainTextEdit* memo, const QString& line) {
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText("\n" + line);
}
} // namespace

// A memo changed or entered on a full disk: the save says which file and
// why, the card keeps what was typed, the memo the shop had stays byte for
// byte and nothing of the customer is stored; once there is space the same
// F12 saves it all.
TEST(GuestCard, AMemoOnAFullDiskIsNeitherLostNorEmptied) {
    QB_ON_FULL_DISK();
    CardFixture f;
    f.sample();
    const QByteArray memo = qb::cp949::encode(u"첫 메모\r\n");
    QDir().mkpath(f.path("MEMO"));
    writeFile(f.path("MEMO/QBM-2.TXT"), memo);
    f.open();
    TFormQBGuest& w = *f.card;
    ASSERT_EQ(w.xEditQBM01->Text(), "         2");

    pressKey(&w, Qt::Key_F3);
    appendToMemo(w.MemoGuest, "둘째 줄");
    const QString typed = w.MemoGuest->toPlainText();
    ASSERT_TRUE(typed.endsWith("첫 메모\n둘째 줄")) << typed.toStdString();
    {
        fulldisk::Full full(f.path("MEMO"));
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().contains(f.path("MEMO/QBM-2.TXT"))) << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().contains("디스크 공간 부족")) << f.messages.last().toStdString();
        EXPECT_EQ(w.GroupBoxFields->title(), "수정");
        EXPECT_EQ(w.MemoGuest->toPlainText(), typed);
        EXPECT_EQ(fileBytes(f.path("MEMO/QBM-2.TXT")), memo);
        EXPECT_TRUE(f.events().isEmpty());
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 1) << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.fileText("MEMO/QBM-2.TXT"), QString(typed).replace("\n", "\r\n") + "\r\n");

    // A new customer with a memo: nothing stored on the full disk, no
    // record left behind for it; then stored under its number.
    f.messages.clear();
    pressKey(&w, Qt::Key_F2);
    ASSERT_EQ(w.xEditQBM01->Text(), "         3");
    typeText(w.xEditQBM03, "박새봄");
    appendToMemo(w.MemoGuest, "새 손님");
    const QString newMemo = w.MemoGuest->toPlainText();
    {
        fulldisk::Full full(f.path("MEMO"));
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().contains(f.path("MEMO/QBM-3.TXT"))) << f.messages.last().toStdString();
        EXPECT_EQ(w.GroupBoxFields->title(), "입력");
        EXPECT_FALSE(QFile::exists(f.path("MEMO/QBM-3.TXT")));
        EXPECT_EQ(guestRecords(f.data()).size(), 2) << guestRecords(f.data()).join('\n').toStdString();
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(guestRecords(f.data()).last(), "         3|2026.12.12|박새봄");
    EXPECT_EQ(f.fileText("MEMO/QBM-3.TXT"), QString(newMemo).replace("\n", "\r\n") + "\r\n");
}

// The data folder goes away while the card is open and comes back: a new
// record or a change the card cannot set up leaves it browsing, a save while
// the folder is away keeps the input, and no customer is ever stored without
// his number and date.
TEST(GuestCard, ADataFolderThatGoesAwayNeverGetsACustomerWithoutANumber) {
    CardFixture f;
    const QString server = shareDataFolder(f);
    {
        DataSet qbm;
        OpenQBM(server, qbm, true, false);
        qbm.append([](DataSet& d) {
            d.setField("QBM01", "         1");
            d.setField("QBM02", "2026.01.02");
            d.setField("QBM03", "홍길동");
        });
    }
    f.open();
    TFormQBGuest& w = *f.card;
    ASSERT_EQ(w.xEditQBM03->Text(), "홍길동");

    for (const int key : {Qt::Key_F2, Qt::Key_F3}) {
        SCOPED_TRACE(key == Qt::Key_F2 ? "new" : "change");
        {
            GoneFolder gone(server);
            pressKey(&w, key);
            ASSERT_EQ(f.messages.count(), 1);
            EXPECT_TRUE(f.messages.last().startsWith("자료파일이 없습니다."))
                << f.messages.last().toStdString();
            EXPECT_EQ(w.GroupBoxFields->title(), "조회");
        }
        pressKey(&w, Qt::Key_F12); // the folder is back; the card has nothing to save
        EXPECT_EQ(guestRecords(server), QStringList{"         1|2026.01.02|홍길동"});
        f.messages.clear();
    }

    // Begun before the folder went: the save waits for it with the input.
    pressKey(&w, Qt::Key_F3);
    appendToMemo(w.MemoGuest, "바뀐 메모");
    {
        GoneFolder gone(server);
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().startsWith("자료파일이 없습니다.")) << f.messages.last().toStdString();
        EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.fileText("SERVER/MEMO/QBM-1.TXT"), "\r\n바뀐 메모\r\n");

    f.messages.clear();
    pressKey(&w, Qt::Key_F2);
    typeText(w.xEditQBM03, "김영희");
    {
        GoneFolder gone(server);
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().startsWith("자료파일이 없습니다.")) << f.messages.last().toStdString();
        EXPECT_EQ(w.GroupBoxFields->title(), "입력");
        EXPECT_EQ(w.xEditQBM01->Text(), "         2");
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(guestRecords(server),
              QStringList({"         1|2026.01.02|홍길동", "         2|2026.12.12|김영희"}));
}

// A new customer whose number was left blank is refused by name; the card
// keeps the input (a blank registration date is the user's to leave).
TEST(GuestCard, ANewCustomerNeedsHisNumber) {
    CardFixture f;
    f.open();
    TFormQBGuest& w = *f.card;
    pressKey(&w, Qt::Key_F2);
    typeText(w.xEditQBM03, "홍길동");
    w.xEditQBM01->SetText(QString());
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().startsWith("고객번호가 공백이므로")) << f.messages.last().toStdString();
    EXPECT_EQ(w.GroupBoxFields->title(), "입력");
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_TRUE(guestRecords(f.data()).isEmpty());
    w.xEditQBM01->SetText("7");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(guestRecords(f.data()), QStringList{"         7|2026.12.12|홍길동"});
}

// ---------------------------------------------------------------- another PC's renumber and delete

// The card showed customer 2 before another PC gave him number 20: each of
// his windows opens on 20, the number he holds now, and the card shows it;
// a family member saved there is stored under 20. Once another PC deleted
// him, his windows say so and open nothing.
TEST(GuestCard, HisWindowsOpenOnTheNumberHeHoldsNow) {
    CardFixture f;
    f.sample();
    f.add(OpenQBH, {{"QBH01", "261201-100000009"}, {"QBH05", "         2"}});
    f.open();
    TFormQBGuest& w = *f.card;
    ASSERT_EQ(w.xEditQBM03->Text(), "김영희");
    QStringList opened;
    TGuestCardLinks links;
    links.OpenOrderWindow = [&](QWidget*, const TOrderWindowArgs& a) { opened << a.Mode + ":" + a.GuestNo; };
    links.ShowGuestOrders = [&](const QString& no, const QString&) { opened << "orders:" + no; };
    links.OpenDocuments = [&](QWidget*, const QString& key, const QString&) { opened << "documents:" + key; };
    links.OpenAnniversaries = [&](QWidget*, const QString& key, const QString&) { opened << "days:" + key; };
    links.ShowCalls = [&](QWidget*, const QString& kind, const QString& no) { opened << "calls:" + kind + no; };
    links.OpenBusinessInfo = [&](QWidget*, const TSaupDefaults& d) { opened << "saup:" + d.OwnerNo; };
    w.SetLinks(links);

    f.renumberGuestElsewhere("2", "20");
    const QList<std::pair<const char*, std::function<void()>>> windows = {
        {"ADD:        20", [&] { pressKey(&w, Qt::Key_F11); }},
        {"REP:        20",
         [&] {
             w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 0));
             pressKey(&w, Qt::Key_F10);
         }},
        {"orders:        20", [&] { pressKey(&w, Qt::Key_F12); }},
        {"documents:M        20", [&] { w.SpeedButtonDoc->click(); }},
        {"days:M        20", [&] { w.SpeedButtonDays->click(); }},
        {"calls:M        20", [&] { w.SpeedButtonTel->click(); }},
        {"saup:        20", [&] { w.SpeedButtonSaup->click(); }},
    };
    for (const auto& [window, open] : windows) {
        SCOPED_TRACE(window);
        opened.clear();
        open();
        EXPECT_EQ(opened, QStringList{window});
        EXPECT_EQ(w.xEditQBM01->Text(), "        20");
    }
    QString owner;
    whenModalOf<TFormZNFam>([&](TFormZNFam* fam) {
        owner = fam->OwnerKey;
        typeText(fam->Rows[0].Name, "김철수");
        pressKey(fam, Qt::Key_F12);
    });
    w.SpeedButtonFam->click();
    EXPECT_EQ(owner, "M        20");
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01", "ZNFAM07"}), QStringList({"M        20|김철수"}));
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();

    // Deleted meanwhile.
    f.changeElsewhere(OpenQBM, 2, {});
    const auto family = rejectIfModal<TFormZNFam>(&w);
    w.SpeedButtonFam->click();
    EXPECT_FALSE(*family);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordDeletedText()});
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01"}), QStringList({"M        20"}));
}

// A card started from a call whose number its box cannot hold: the message
// belonged to the window that was active (the caller's pop-up), which has the
// keys again once it closes; the card comes back in front after it, as it
// does with a number that fits.
TEST(GuestCard, ACardFromACallComesInFrontAfterItsMessage) {
    CardFixture f;
    f.sample();
    f.open();
    TFormQBGuest& w = *f.card;
    QWidget popup(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    popup.resize(200, 100);
    popup.show();
    QStringList said;
    const MessageHandler script = setMessageHandler([&](BoxKind, const QString& text) {
        said << text;
        popup.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&popup)) << "the pop-up taking the keys back";
        return true;
    });
    const auto back = qScopeGuard([&] { setMessageHandler(script); });
    activate(&w);
    w.NewGuestFromPhone("010123456789012", "c1");
    EXPECT_EQ(said, QStringList{TxCardForm::PhoneLeftOutText("010-1234-56789012")});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the card in front after the message";
    EXPECT_EQ(w.state(), ListState::New);
}
