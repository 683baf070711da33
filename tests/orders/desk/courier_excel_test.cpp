// The courier's two Excel files, from the delivery window: F5 saves the
// pending deliveries in the courier's standard sheet, F6 approves deliveries
// from the sheet of keys and waybill numbers the courier hands back.
#include "../guest_support.h"

#include "common/files.h"
#include "common/other_process.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/desk/TFormQBSongEnt.h"
#include "orders/desk/TFormQBSongTak.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qb::kit;

namespace {

const QString kCourierExcelToday = "2026.12.12";
const QString kFixtures = QStringLiteral(QB_FIXTURES_DIR "/xls/");

// Export: order A paid, order B pay-later.
const QString OA = "261212-100000000";
const QString OB = "261212-200000000";
// Approval: order C pay-later with one delivery, order D paid with two.
const QString OC = "261212-300000000";
const QString OD = "261212-400000000";
const QString DC1 = "261212-300000001";
const QString DD1 = "261212-400000001";
const QString DD2 = "261212-400000002";
enum { PExcelKey = 21 };

struct CourierExcelFixture : GuestFixture {
    QPointer<TFormQBSong> window;
    FileDialogScript files;
    LaunchScript launched;
    QByteArray savedHome = qgetenv("HOME");

    CourierExcelFixture() {
        QDir().mkpath(path("home"));
        qputenv("HOME", path("home").toLocal8Bit());
    }
    ~CourierExcelFixture() {
        qputenv("HOME", savedHome);
        delete window;
        WindowRegistry::instance().clear();
    }

    void order(const QString& key, const char* state, const char* guest) {
        add(OpenQBH,
            {{"QBH01", key}, {"QBH02", state}, {"QBH03", kCourierExcelToday}, {"QBH04", "09:00"}, {"QBH05", guest}});
    }
    void delivery(const QString& key, const QString& order, const char* guest, const char* name,
                  const Fields& more = {}) {
        add(OpenQBD, Fields{{"QBD77", key},
                            {"QBD01", order},
                            {"QBD02", "접수"},
                            {"QBD03", name},
                            {"QBD05", guest},
                            {"QBD31", "곶감(1)"},
                            {"QBD32", "1"},
                            {"QBD36", "C7"}} +
                         more);
    }
    void tarvo(const QString& key, const QString& value) {
        QDir().mkpath(path("LOG"));
        ASSERT_TRUE(qb::IniFile(path("LOG/ZNTARVO.INI")).writeString("TARVO", key, value));
    }

    // The pending list of the export: an own delivery, a gift with no
    // bundles, one without a code (ticked), gifts whose orderers' mobiles have
    // 8 and 7 characters, a gift with its own sender.
    void exportData() {
        tarvo("FromName", "우리농장");
        tarvo("FromAddr1", "경북 상주시");
        tarvo("FromAddr2", "외서면 1");
        tarvo("FromTele", "054-123-4567");
        addGuest("         1", {{"QBM03", "홍길동"},
                                {"QBM22", "경기 수원시 팔달구 인계동"},
                                {"QBM23", "12번지"},
                                {"QBM24", "031-234-5678"},
                                {"QBM25", "010-1234"}});
        addGuest("         2", {{"QBM03", "이영희"}});
        addGuest("         3",
                 {{"QBM03", "박새로"}, {"QBM22", "서울 중구"}, {"QBM24", "02-555-1234"}, {"QBM25", "0101234"}});
        order(OA, "입금", "         1");
        order(OB, "후불", "         3");
        delivery("261212-100000001", OA, "         1", "홍길동",
                 {{"QBD22", "경기 수원시 팔달구 "},
                  {"QBD23", " 101동 202호"},
                  {"QBD24", "031 234 5678"},
                  {"QBD25", "123456"},
                  {"QBD34", "4000"},
                  {"QBD35", "선불"},
                  {"QBD41", "문앞"}});
        delivery("261212-100000003", OA, "         2", "제외됨", {{"QBD36", ""}});
        delivery("261212-100000002", OA, "         2", "이영희",
                 {{"QBD32", "0"}, {"QBD25", "010-2222-3333"}, {"QBD34", "12500"}, {"QBD35", "착불"}});
        delivery("261212-200000001", OB, "         2", "이영희", {{"QBD24", "1234567"}});
        delivery("261212-200000002", OB, "         2", "이영희",
                 {{"QBD51", "김선물 "}, {"QBD52", " 010-9999-0000"}});
    }

    // Deliveries the approval sheets name.
    void approvalData() {
        addGuest("         1", {{"QBM03", "홍길동"}});
        order(OC, "후불", "         1");
        order(OD, "입금", "         1");
        delivery(DC1, OC, "         1", "홍길동");
        delivery(DD1, OD, "         1", "홍길동");
        delivery(DD2, OD, "         1", "홍길동");
    }

    TFormQBSong& open() {
        if (!window) {
            window = new TFormQBSong;
            WindowRegistry::instance().add(window);
        }
        if (window->isVisible()) {
            activate(window); // back from a modal window
            return *window;
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }
    QString home(const QString& rel) const { return path("home/" + rel); }
    QString field(const QString& key, const QString& f) {
        return rows(OpenQBD, {f}, "QBD77 = \"" + key + "\"").value(0, "<none>");
    }
    QString orderState(const QString& key) {
        return rows(OpenQBH, {"QBH02"}, "QBH01 = \"" + key + "\"").value(0);
    }
    QStringList pendingKeys() {
        QStringList keys;
        for (int r = 1; r < window->AdvStringGrid1->rowCount(); ++r)
            keys << xTrim(window->AdvStringGrid1->cell(r, PExcelKey));
        return keys;
    }

    // F5, then `act` in the sheet window, which is closed afterwards.
    void exportWith(const std::function<void(TFormQBSongTak*)>& act) {
        TFormQBSong& w = open();
        bool shown = false;
        whenModalOf<TFormQBSongTak>([&](TFormQBSongTak* t) {
            shown = true;
            act(t);
            pressKey(t, Qt::Key_Escape);
        });
        pressKey(&w, Qt::Key_F5);
        EXPECT_TRUE(shown);
    }
    // F6 with the sheet chosen in the open dialog, then `act` in the window
    // (which closes it or leaves it to be closed with Esc).
    void approveWith(const QString& sheet, const std::function<void(TFormQBSongEnt*)>& act) {
        TFormQBSong& w = open();
        files.answer(sheet);
        const int asked = files.count();
        bool shown = false;
        whenModalOf<TFormQBSongEnt>([&](TFormQBSongEnt* e) {
            shown = true;
            // The open dialog comes up after the show; the sheet is read once it is answered.
            EXPECT_TRUE(QTest::qWaitFor([&] { return files.count() > asked; }, int(kModalWaitMs)))
                << "no sheet was asked for";
            act(e);
            if (e->isVisible()) pressKey(e, Qt::Key_Escape);
        });
        pressKey(&w, Qt::Key_F6);
        EXPECT_TRUE(shown);
    }
};

} // namespace

TEST(CourierExcel, TheStandardSheetHoldsThePendingRowsNotTicked) {
    CourierExcelFixture f;
    f.exportData();
    const QString file = f.home("TEMP/타르보26-12-12-1020.XLS");
    f.files.answer(file);
    f.messages.answer(true);
    QString caption, button;
    f.exportWith([&](TFormQBSongTak* t) {
        caption = t->windowTitle();
        button = t->ButtonSave->text();
        pressKey(t, Qt::Key_F12);
    });
    EXPECT_EQ(caption, "타르보표준엑셀");
    EXPECT_EQ(button, "타르보표준엑셀로 저장하기[F12]");

    // Proposed in the home's TEMP folder, made for it, under the time of the save.
    ASSERT_EQ(f.files.count(), 1);
    EXPECT_EQ(QDir::cleanPath(f.files.requests()[0].folder), QDir::cleanPath(f.home("TEMP")));
    EXPECT_EQ(f.files.requests()[0].fileName, "타르보26-12-12-1020.XLS");
    EXPECT_EQ(f.messages.texts(),
              QStringList({"작업을 정상적으로 완료하였습니다.\r\r" + qb::paths::native(file) +
                           " 엑셀파일을 지금 열어보겠습니끼 ?"}));
    EXPECT_EQ(f.launched.opened(), QStringList({qb::paths::native(file)}));

    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const QList<QStringList> expected = {
        {"순번", "빈칸", "빈칸", "품목수량", "묶음", "배송비", "빈칸", "빈칸", "받는이", "주소", "빈칸",
         "전화번호", "휴대폰", "배송메시지", "보내는이", "주문자주소", "주문자전화"},
        // The shop sends; the address lines joined without a blank; a
        // six-character mobile left out.
        {"   1", "", "", "곶감(1)", "  1", "     4000", "", "", "홍길동", "경기 수원시 팔달구101동 202호", "",
         "0312345678", "", "문앞", "우리농장", "경북 상주시 외서면 1", "054-123-4567"},
        // No bundles and still listed; a gift: the orderer with his 8-character mobile.
        {"   2", "", "", "곶감(1)", "  0", "    12500", "", "", "이영희", "", "", "", "010-2222-3333", "",
         "홍길동", "경기 수원시 팔달구 인계동 12번지", "010-1234"},
        // The orderer's 7-character mobile gives way to his telephone.
        {"   3", "", "", "곶감(1)", "  1", "        0", "", "", "이영희", "", "", "1234567", "", "", "박새로",
         "서울 중구 ", "02-555-1234"},
        // The sender typed on the gift replaces the orderer's name and telephone.
        {"   4", "", "", "곶감(1)", "  1", "        0", "", "", "이영희", "", "", "", "", "", "김선물",
         "서울 중구 ", "010-9999-0000"}};
    EXPECT_EQ(read.rows, expected);
    EXPECT_EQ(QList<int>({read.firstRow, read.firstColumn}), QList<int>({0, 0}));
}

TEST(CourierExcel, ADeclinedOrFailedSaveLeavesNoFileBehind) {
    CourierExcelFixture f;
    f.exportData();
    QDir().mkpath(f.home("TEMP"));
    const QString old = f.home("TEMP/old.XLS");
    writeFile(old, "the old file");

    // Declined overwrite: the old bytes stay, no completion question.
    f.files.answer(old);
    f.messages.answer(false);
    f.exportWith([](TFormQBSongTak* t) { pressKey(t, Qt::Key_F12); });
    EXPECT_EQ(fileBytes(old), "the old file");
    EXPECT_EQ(f.messages.texts(),
              QStringList({"파일 " + qb::paths::native(old) + " 이미 존재합니다. 덮어쓰시겠습니까  ?"}));

    // A folder that cannot be written: the failure message, nothing there.
    f.messages.clear();
    const QString nowhere = f.home("missing/sheet.XLS");
    f.files.answer(nowhere);
    f.exportWith([](TFormQBSongTak* t) { pressKey(t, Qt::Key_F12); });
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.messages.last(), "문제가 발생하여 자료를 저장할 수 없습니다.\r\r" + nowhere + "\r사유 : 폴더 없음");
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(f.launched.opened().isEmpty());

    // The orders held by another PC alone: the error, no sheet window, no file.
    f.messages.clear();
    TFormQBSong& w = f.open();
    OtherProcess other(f.path("QBH.DBF"), true);
    ASSERT_TRUE(other.held());
    bool shown = false;
    whenModalOf<TFormQBSongTak>([&](TFormQBSongTak* t) {
        shown = true;
        t->reject();
    });
    pressKey(&w, Qt::Key_F5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.messages.count() > 0; }, int(kModalWaitMs))) << "no message came";
    EXPECT_TRUE(f.messages.last().contains("QBH.DBF")) << f.messages.last().toStdString();
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.files.count(), 2);
    EXPECT_EQ(QDir(f.home("TEMP")).entryList(QDir::Files), QStringList({"old.XLS"}));
}

TEST(CourierExcel, TheApprovalSheetAppliesTheKeysFound) {
    struct Case {
        const char* sheet;
        QStringList grid;        // columns A and B of the grid's first data row
        QString dc1, dd1, dd2;   // waybill numbers after the save
        QString orderC, orderD;  // states after the save
        QStringList closing;     // parts of the closing message
        QStringList pending;     // the pending list reloaded
    } cases[] = {
        // Numbers as the courier writes them, with hyphens or as number cells,
        // are stored as digits; replies that are no number are listed with
        // their text and change nothing.
        {"courier_approval.xls",
         {"261212-300000001", "61234567893"},
         "61234567893",
         "61234567801",
         "",
         "미결",
         "입금",
         {"자료가 맞지 않아 제외된 자료가 7개", "덮어쓴 자료가 2개로", "261212-40000000 - 고유번호를 찾을 수 없습니다",
          "999999-999999999 - 고유번호를 찾을 수 없습니다",
          "261212-4000000021 - 고유번호 \"261212-4000000021\" : 16바이트까지입니다 (한글은 2바이트)",
          "261212-400000002 - 운송장번호가 올바르지 않습니다 (저장되어 있던 운송장번호는 그대로입니다): Not Found",
          "261212-400000004 - 운송장번호가 올바르지 않습니다 (저장되어 있던 운송장번호는 그대로입니다): 조회불가",
          "261212-400000005 - 운송장번호가 올바르지 않습니다 (저장되어 있던 운송장번호는 그대로입니다): "
          "12345678901234567890",
          "261212-400000006 - 운송장번호가 올바르지 않습니다 (저장되어 있던 운송장번호는 그대로입니다): 6000-1234"},
         {DD2}},
        // Sheet row 1 empty: its row 2 is still the first data row.
        {"courier_approval_row1_blank.xls",
         {"261212-400000001", "612-3456-7805"},
         "61234567806",
         "61234567805",
         "",
         "미결",
         "입금",
         {"자료가 맞지 않아 제외된 자료가 0개", "덮어쓴 자료가 2개로"},
         {DD2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        CourierExcelFixture f;
        f.approvalData();
        QStringList grid, note;
        bool saveOff = false;
        f.approveWith(kFixtures + c.sheet, [&](TFormQBSongEnt* e) {
            grid = QStringList({e->AdvStringGrid1->cell(1, 0), e->AdvStringGrid1->cell(1, 1)});
            note << e->windowTitle() << e->LabelNote->text();
            saveOff = !e->ButtonSave->isEnabled();
            pressKey(e, Qt::Key_F12);
        });
        EXPECT_EQ(grid, c.grid);
        EXPECT_EQ(note, QStringList({" 엑셀을 불러와서 일괄 승인작업",
                                     "셀순서 A:고유번호, B:운송장번호 그 외는 무시됩니다"}));
        EXPECT_FALSE(saveOff);
        ASSERT_EQ(f.messages.count(), 1);
        for (const QString& part : c.closing)
            EXPECT_TRUE(f.messages.last().contains(part)) << part.toStdString() << "\n" << f.messages.last().toStdString();
        EXPECT_EQ(QStringList({f.field(DC1, "QBD37"), f.field(DD1, "QBD37"), f.field(DD2, "QBD37")}),
                  QStringList({c.dc1, c.dd1, c.dd2}));
        EXPECT_EQ(QStringList({f.field(DC1, "QBD02"), f.field(DD1, "QBD02"), f.field(DD2, "QBD02")}),
                  QStringList({"완료", "완료", "접수"}));
        EXPECT_EQ(QStringList({f.field(DC1, "QBD38"), f.field(DD1, "QBD38")}), QStringList({kCourierExcelToday, kCourierExcelToday}));
        EXPECT_EQ(QStringList({f.orderState(OC), f.orderState(OD)}), QStringList({c.orderC, c.orderD}));
        EXPECT_EQ(f.pendingKeys(), c.pending);
    }
}

// The courier's sheet and the export of today's approved list are different
// sheets: a shop takes the export, keeps the keys and the waybill numbers in
// the approval's order A and B, and reads it back. The deliveries and their
// orders stay as the first approval left them, byte for byte.
TEST(CourierExcel, TheApprovedListExportedAndReadBackChangesNothing) {
    CourierExcelFixture f;
    f.approvalData();
    f.approveWith(kFixtures + "courier_approval_row1_blank.xls",
                  [](TFormQBSongEnt* e) { pressKey(e, Qt::Key_F12); });
    ASSERT_EQ(QStringList({f.field(DC1, "QBD02"), f.field(DD1, "QBD02")}), QStringList({"완료", "완료"}));

    TFormQBSong& w = f.open();
    w.PageControl1->setCurrentIndex(1);
    whenModal([](QWidget* x) {
        QTest::keyClick(x, Qt::Key_F6);
        QTest::keyClick(x, Qt::Key_Escape);
    });
    f.messages.answer(false); // not opened afterwards
    w.AdvStringGrid2->popupMenu()->actions().first()->trigger();
    const qb::xls::ReadResult exported = qb::xls::readXls(f.path("DOC/DOLVEN-승인자료-26-12-12.XLS"));
    ASSERT_TRUE(exported.ok()) << qPrintable(exported.error);
    const qsizetype key = exported.rows.value(0).indexOf("고유번호"),
                    number = exported.rows.value(0).indexOf("택배송장번호");
    ASSERT_GE(key, 0);
    ASSERT_GE(number, 0);
    qb::xls::Sheet sheet;
    for (const QStringList& row : exported.rows)
        sheet.rows << QStringList({row.value(key), row.value(number)});
    ASSERT_EQ(sheet.rows.size(), 3);
    const QString file = f.home("approved.xls");
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());

    const QByteArray deliveries = fileBytes(f.data() + "/QBD.DBF"), orders = fileBytes(f.data() + "/QBH.DBF");
    w.PageControl1->setCurrentIndex(0); // F6 approves on the pending list
    f.messages.clear();
    f.approveWith(file, [](TFormQBSongEnt* e) { pressKey(e, Qt::Key_F12); });
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains("자료가 맞지 않아 제외된 자료가 0개"))
        << qPrintable(f.messages.last());
    EXPECT_TRUE(f.messages.last().contains("기존에 존재하는 자료라서 제외된 자료가 2개"))
        << qPrintable(f.messages.last());
    EXPECT_EQ(fileBytes(f.data() + "/QBD.DBF"), deliveries);
    EXPECT_EQ(fileBytes(f.data() + "/QBH.DBF"), orders);
    EXPECT_EQ(QStringList({f.field(DC1, "QBD37"), f.field(DD1, "QBD37")}),
              QStringList({"61234567806", "61234567805"}));
}

TEST(CourierExcel, ASheetThatCannotBeReadChangesNothing) {
    CourierExcelFixture f;
    f.approvalData();
    QByteArray damaged = fileBytes(kFixtures + "courier_approval.xls");
    damaged.truncate(700);
    writeFile(f.home("damaged.xls"), damaged);
    writeFile(f.home("text.xls"), "고유번호\t운송장번호\r\n261212-300000001\t1234\r\n");
    const QByteArray before = digestOf(f.data());
    for (const QString& file :
         {f.home("damaged.xls"), kFixtures + "courier_approval.xlsx", f.home("text.xls")}) {
        SCOPED_TRACE(file.toStdString());
        f.messages.clear();
        int rows = -1;
        bool saveOn = true;
        f.approveWith(file, [&](TFormQBSongEnt* e) {
            rows = e->AdvStringGrid1->rowCount();
            saveOn = e->ButtonSave->isEnabled();
            pressKey(e, Qt::Key_F12); // off: nothing happens
        });
        // The file named with the reason it cannot be read.
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().startsWith("엑셀파일을 열 수 없습니다.\r\r")) << qPrintable(f.messages.last());
        EXPECT_TRUE(f.messages.last().contains(QFileInfo(file).fileName() + ": ")) << qPrintable(f.messages.last());
        EXPECT_EQ(rows, 1);
        EXPECT_FALSE(saveOn);
    }
    EXPECT_EQ(digestOf(f.data()), before);
}

TEST(CourierExcel, ALockedDeliveryIsRefusedAndTheSameSheetFinishesIt) {
    CourierExcelFixture f;
    f.approvalData();
    const QString sheet = kFixtures + "courier_approval_row1_blank.xls";

    // The deliveries held by another PC: each row refused with the error,
    // nothing changed.
    f.open();
    {
        const QByteArray before = digestOf(f.data());
        OtherProcess other(f.path("QBD.DBF"), true);
        ASSERT_TRUE(other.held());
        QString closing;
        f.approveWith(sheet, [&](TFormQBSongEnt* e) {
            pressKey(e, Qt::Key_F12);
            closing = f.messages.texts().value(0);
        });
        EXPECT_TRUE(closing.contains("자료가 맞지 않아 제외된 자료가 2개")) << closing.toStdString();
        EXPECT_TRUE(closing.contains("QBD.DBF")) << closing.toStdString();
        EXPECT_EQ(digestOf(f.data()), before);
    }

    // DC1 locked by another user: its row refused, DD1 applied.
    f.messages.clear();
    auto other = std::make_unique<OtherUser>(f.data(), OpenQBD, 1);
    f.approveWith(sheet, [&](TFormQBSongEnt* e) { pressKey(e, Qt::Key_F12); });
    ASSERT_GE(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.texts()[0].contains("자료가 맞지 않아 제외된 자료가 1개")) << f.messages.texts()[0].toStdString();
    EXPECT_TRUE(f.messages.texts()[0].contains("덮어쓴 자료가 1개로")) << f.messages.texts()[0].toStdString();
    EXPECT_EQ(f.field(DD1, "QBD37"), "61234567805");
    EXPECT_EQ(f.field(DC1, "QBD02"), "접수");

    // Released: the same sheet again does the rest; the delivery approved
    // already is passed over.
    other.reset();
    f.messages.clear();
    f.approveWith(sheet, [&](TFormQBSongEnt* e) { pressKey(e, Qt::Key_F12); });
    EXPECT_TRUE(f.messages.texts().value(0).contains("덮어쓴 자료가 1개로"))
        << f.messages.texts().value(0).toStdString();
    EXPECT_TRUE(f.messages.texts().value(0).contains("기존에 존재하는 자료라서 제외된 자료가 1개"))
        << f.messages.texts().value(0).toStdString();
    EXPECT_EQ(QStringList({f.field(DC1, "QBD02"), f.field(DC1, "QBD37")}),
              QStringList({"완료", "61234567806"}));
    EXPECT_EQ(f.orderState(OC), "미결");
    EXPECT_EQ(f.pendingKeys(), QStringList({DD2}));
}

// A sheet row never rewrites a waybill number unseen: a delivery approved
// already keeps its number and sent date, and a number another delivery
// holds, in the table or from a row above, is not stored a second time.
// Each such row is refused and named; the other rows are applied.
TEST(CourierExcel, TheApprovalSheetRefusesNumbersStoredAlready) {
    CourierExcelFixture f;
    f.approvalData();
    const QString DD3 = "261212-400000003";
    f.delivery(DD3, OD, "         1", "홍길동");
    {
        DataSet qbd;
        OpenQBD(f.data(), qbd, true, false);
        qbd.setOrderTag("QBD77");
        ASSERT_TRUE(qbd.seek(DC1));
        qbd.change([](DataSet& d) {
            d.setField("QBD02", "완료");
            d.setField("QBD37", "60000000045");
            d.setField("QBD38", "2026.12.10");
        });
    }
    qb::xls::Sheet sheet;
    sheet.rows = {{"고유번호", "운송장번호"},
                  {DC1, "60000000056"},
                  {DD1, "60000000045"},
                  {DD2, "6000-0000-078"},
                  {DD3, "60000000078"}};
    const QString file = f.home("approval.xls");
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());
    f.approveWith(file, [](TFormQBSongEnt* e) { pressKey(e, Qt::Key_F12); });

    const auto delivery = [&](const QString& key) {
        return f.field(key, "QBD02") + "|" + f.field(key, "QBD37") + "|" + f.field(key, "QBD38");
    };
    EXPECT_EQ(delivery(DC1), "완료|60000000045|2026.12.10");
    EXPECT_EQ(delivery(DD1), "접수||");
    EXPECT_EQ(delivery(DD2), "완료|60000000078|" + kCourierExcelToday);
    EXPECT_EQ(delivery(DD3), "접수||");
    ASSERT_EQ(f.messages.count(), 1);
    const QString closing = f.messages.last();
    for (const QString& part :
         {QString("자료가 맞지 않아 제외된 자료가 3개"), QString("덮어쓴 자료가 1개로"),
          "2행 " + DC1 + " - 이미 승인된 자료입니다: 2026.12.10 운송장번호 60000000045",
          "3행 " + DD1 + " - 운송장번호 60000000045 는 다른 배송(고유번호 " + DC1 + ")에 저장되어 있습니다",
          "5행 " + DD3 + " - 운송장번호 60000000078 는 4행과 같은 번호입니다"})
        EXPECT_TRUE(closing.contains(part)) << part.toStdString() << "\n" << closing.toStdString();
    EXPECT_TRUE(qb::cp949::decode(fileBytes(f.home("DVERR.TXT"))).contains("이미 승인된 자료입니다"));
}
