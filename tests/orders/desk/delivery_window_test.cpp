// The delivery window on a complete data folder, driven with keys and clicks:
// its three lists and their boxes, the courier run, tracking against a
// loopback relay, the notices through a recording dispatcher, the settings
// tabs and the windows it opens.
#include "../guest_support.h"

#include "common/fake_http_server.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/module/xModuleShell.h"
#include "core/requests/xSMSRequest.h"
#include "orders/desk/OrderRecords.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormDVBoard.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/desk/TFormZNSongTR.h"
#include "orders/desk/TNoticeBoard.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/ini/inifile.h"
#include "platform/net/form_encoding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace qb::orders;

namespace {

const QString DeliveryWindowO1 = "261212-100000000"; // 입금: one own delivery with a code, one gift without
const QString DeliveryWindowO2 = "261212-110000000"; // 후불: a delivery for the day after tomorrow
const QString O3 = "261212-120000000"; // 미결: everything sent today
const QString O4 = "261212-130000000"; // 접수: not for the courier yet
const QString DeliveryWindowD1 = "261212-100000001";
const QString DeliveryWindowD2 = "261212-100000002";
const QString DeliveryWindowD3 = "261212-110000001";
const QString D4 = "261212-130000001";
const QString D5 = "261212-120000001";
const QString D6 = "261212-120000002";
const QString D7 = "261212-120000003";
const QString kDeliveryWindowToday = "2026.12.12";

enum { PExclude = 3, PCode = 16, PKey = 21 };
enum { AWaybill = 1, ASent = 2, AText = 3, ACancel = 4, AName = 11, ASender = 17, AKey = 27 };

// What the dispatcher was handed; a dispatcher that fails raises instead.
struct RecordingDispatcher : TSmsDispatcher {
    QList<TxSMS>* log;
    bool fail = false;
    explicit RecordingDispatcher(QList<TxSMS>* log, bool fail = false) : log(log), fail(fail) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& request) override {
        if (fail) throw qb::Error("문자 전송창을 열 수 없습니다");
        log->append(request);
        request.Result = TxSMS::sent();
    }
    void Show() override {}
};

// The notice page as the window reaches it, recording the addresses.
struct RecordingBoard : QWidget, TNoticeBoard {
    QStringList pages;
    void ShowPage(const QString& url) override { pages << url; }
};

struct SongFixture : GuestFixture {
    QPointer<TFormQBSong> window;
    QList<TxSMS> sent;

    SongFixture() {
        qb::Clock::setSource([t = std::make_shared<QDateTime>(QDate(2026, 12, 12), QTime(10, 20, 30, 400))] {
            *t = t->addMSecs(1);
            return *t;
        });
        addGuest("         1", {{"QBM03", "홍길동"},
                                {"QBM22", "경기 수원시 팔달구 인계동"},
                                {"QBM23", "12번지"},
                                {"QBM24", "031-234-5678"},
                                {"QBM25", "010-1111-2222"}});
        addGuest("         2", {{"QBM03", "이영희"}, {"QBM25", "010-2222-2222"}});
        addGuest("         3", {{"QBM03", "박새로"}, {"QBM25", "010-3333-3333"}});
        order(DeliveryWindowO1, "입금", "         1");
        order(DeliveryWindowO2, "후불", "         2");
        order(O3, "미결", "         1");
        order(O4, "접수", "         1");
        delivery(DeliveryWindowD1, DeliveryWindowO1, "         1", "홍길동", {{"QBD36", "C7"}, {"QBD34", "4000"}, {"QBD35", "선불"}});
        delivery(DeliveryWindowD2, DeliveryWindowO1, "         2", "이영희", {{"QBD32", "2"}, {"QBD36", ""}});
        delivery(DeliveryWindowD3, DeliveryWindowO2, "         2", "이영희", {{"QBD42", "2026.12.14"}});
        delivery(D4, O4, "         1", "홍길동", {});
        const Fields done = {{"QBD02", "완료"}, {"QBD38", kDeliveryWindowToday}};
        delivery(D5, O3, "         3", "박새로",
                 done + Fields{{"QBD37", "6000-0005"}, {"QBD25", "010-3333-3333"}});
        delivery(D6, O3, "         1", "홍길동",
                 done + Fields{{"QBD37", "6000-0006"}, {"QBD25", "010-1111-2222"}});
        delivery(D7, O3, "         2", "이영희",
                 done + Fields{{"QBD37", "6000-0007"}, {"QBD25", "010-2222-2222"}});
    }
    ~SongFixture() {
        qb::Clock::reset();
        setSmsDispatcher(nullptr);
        delete window;
        WindowRegistry::instance().clear();
    }

    void order(const QString& key, const char* state, const char* guest) {
        add(OpenQBH,
            {{"QBH01", key}, {"QBH02", state}, {"QBH03", kDeliveryWindowToday}, {"QBH04", "09:00"}, {"QBH05", guest}});
    }
    void delivery(const QString& key, const QString& order, const char* guest, const char* name,
                  const Fields& more) {
        add(OpenQBD, Fields{{"QBD77", key},
                            {"QBD01", order},
                            {"QBD02", "접수"},
                            {"QBD03", name},
                            {"QBD05", guest},
                            {"QBD22", "경기 수원시"},
                            {"QBD23", "3층"},
                            {"QBD31", "곶감(1)"},
                            {"QBD32", "1"},
                            {"QBD36", "C7"}} +
                         more);
    }

    TFormQBSong& open() {
        if (!window) {
            window = new TFormQBSong;
            WindowRegistry::instance().add(window);
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }
    void tab(int index) { window->PageControl1->setCurrentIndex(index); }
    // A key of a settings file of this PC (<program>\LOG).
    void setting(const QString& file, const QString& section, const QString& key, const QString& value) {
        QDir().mkpath(path("LOG"));
        ASSERT_TRUE(qb::IniFile(path("LOG/" + file)).writeString(section, key, value));
    }

    // The user ticks or unticks a box: Space on its cell.
    static void tick(TxStringGrid* grid, int row, int column) {
        grid->setCurrentIndex(grid->model()->index(row - 1, column));
        QTest::keyClick(grid, Qt::Key_Space);
    }
    static void select(TxStringGrid* grid, int row) {
        grid->setCurrentIndex(grid->model()->index(row - 1, 1));
    }
    static QStringList column(TxStringGrid* grid, int column) {
        QStringList out;
        for (int r = 1; r < grid->rowCount(); ++r)
            out << xTrim(grid->cell(r, column));
        return out;
    }
    static QColor background(TxStringGrid* grid, int row, int column) {
        return grid->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QColor>();
    }

    QString field(const QString& key, const QString& f) {
        return rows(OpenQBD, {f}, "QBD77 = \"" + key + "\"").value(0, "<none>");
    }
    QString orderState(const QString& key) {
        return rows(OpenQBH, {"QBH02"}, "QBH01 = \"" + key + "\"").value(0);
    }
    QStringList notes() { return rows(OpenQBT, {"QBT01", "QBT02", "QBT03", "QBT04"}); }
    QString shown() const { return messages.texts().join('\n'); }
};

const QColor kYellow(255, 255, 0);

} // namespace

TEST(DeliveryWindow, TheThreeListsAndTheHoldBox) {
    SongFixture f;
    TFormQBSong& w = f.open();
    EXPECT_EQ(w.windowTitle(), " 배송관리");
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.PageControl1->tabText(1), " 2.금일승인자료  ");

    // Due today with its order paid or pay-later; a delivery without a code comes ticked.
    TxStringGrid* g = w.AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(SongFixture::column(g, PKey), QStringList({DeliveryWindowD1, DeliveryWindowD2}));
    EXPECT_EQ(QStringList({g->cell(1, 0), g->cell(1, 1), g->cell(1, 2), g->cell(1, 3), g->cell(1, 5),
                           g->cell(1, 7), g->cell(1, 16), g->cell(1, 19)}),
              QStringList({"   1", kDeliveryWindowToday + " 09:00", "입금", "제외", "  1", "선불  4,000", "C7", DeliveryWindowO1}));
    EXPECT_FALSE(g->cellChecked(1, PExclude));
    EXPECT_TRUE(g->cellChecked(2, PExclude));
    EXPECT_EQ(SongFixture::background(g, 2, PCode), kYellow);
    EXPECT_EQ(SongFixture::background(g, 2, PExclude), kYellow);
    EXPECT_NE(SongFixture::background(g, 1, PCode), kYellow);
    EXPECT_EQ(f.field(DeliveryWindowD2, "QBD43"), ""); // the load writes nothing
    // How many rows stay back and why: no courier's list here yet.
    EXPECT_EQ(w.LabelHeldBack->text(),
              "전송 제외 1건 : 도착점 코드 없음 1건   " + qb::orders::destinationCodesMissingNote());

    // The box is the hold: it is written into the delivery and outlives a reload.
    SongFixture::tick(g, 1, PExclude);
    EXPECT_TRUE(g->cellChecked(1, PExclude));
    EXPECT_EQ(SongFixture::background(g, 1, PCode), kYellow);
    EXPECT_EQ(f.field(DeliveryWindowD1, "QBD43"), "보류");
    EXPECT_TRUE(w.LabelHeldBack->text().startsWith("전송 제외 2건 : 도착점 코드 없음 1건, 보류 1건"));
    pressKey(&w, Qt::Key_F4);
    EXPECT_TRUE(g->cellChecked(1, PExclude));
    SongFixture::tick(g, 1, PExclude);
    EXPECT_EQ(f.field(DeliveryWindowD1, "QBD43"), "");
    EXPECT_NE(SongFixture::background(g, 1, PCode), kYellow);

    // Today's approved, in waybill-number order, with the orderer of a gift.
    f.tab(1);
    TxStringGrid* a = w.AdvStringGrid2;
    EXPECT_EQ(SongFixture::column(a, AKey), QStringList({D5, D6, D7}));
    EXPECT_EQ(SongFixture::column(a, AWaybill), QStringList({"6000-0005", "6000-0006", "6000-0007"}));
    EXPECT_EQ(
        QStringList({a->cell(1, ASender), a->cell(1, 18), a->cell(1, 19), a->cell(1, 20), a->cell(1, 21)}),
        QStringList({"홍길동", "경기 수원시 팔달구 인계동", "12번지", "031-234-5678", "010-1111-2222"}));
    EXPECT_EQ(a->cell(2, ASender), "");
    EXPECT_EQ(SongFixture::column(a, AText), QStringList({"문자", "문자", "문자"}));
    EXPECT_EQ(SongFixture::column(a, ACancel), QStringList({"취소", "취소", "취소"}));
    EXPECT_EQ(SongFixture::background(a, 1, ACancel), QColor(255, 255, 255));
    EXPECT_EQ(SongFixture::background(a, 2, ACancel), QColor(0xEB, 0xEB, 0xEB));

    // The pop-up ticks from the selected row down, and unticks the same way.
    SongFixture::select(a, 2);
    w.ActionCancelMark->trigger();
    EXPECT_EQ(
        QList<bool>({a->cellChecked(1, ACancel), a->cellChecked(2, ACancel), a->cellChecked(3, ACancel)}),
        QList<bool>({false, true, true}));
    EXPECT_EQ(SongFixture::background(a, 3, ACancel), kYellow);
    SongFixture::tick(a, 1, ACancel);
    SongFixture::select(a, 1);
    w.ActionCancelMark->trigger();
    EXPECT_EQ(
        QList<bool>({a->cellChecked(1, ACancel), a->cellChecked(2, ACancel), a->cellChecked(3, ACancel)}),
        QList<bool>({false, false, false}));
    EXPECT_EQ(SongFixture::background(a, 2, ACancel), QColor(0xEB, 0xEB, 0xEB));

    // Planned after today: the reservations.
    f.tab(2);
    EXPECT_EQ(SongFixture::column(w.AdvStringGrid3, 18), QStringList({DeliveryWindowD3}));
    EXPECT_EQ(w.AdvStringGrid3->cell(1, 3), "2026.12.14");
    EXPECT_EQ(f.shown(), "");
}

TEST(DeliveryWindow, TheTestRunAndTheCancelOfAnApproval) {
    SongFixture f;
    TFormQBSong& w = f.open();
    EXPECT_TRUE(w.AdvSmoothButtonSend->isEnabled());
    EXPECT_TRUE(w.ButtonExcel1->isEnabled());
    EXPECT_TRUE(w.ButtonExcelApprove->isEnabled());

    // "no" to the test: nothing happens.
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), OrderRecords::testModeQuestion());
    EXPECT_FALSE(QDir(f.path("TARVO")).exists());

    // "yes": the unticked delivery is sent, its order moves on when none is left.
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.field(DeliveryWindowD1, "QBD02"), "완료");
    EXPECT_EQ(f.field(DeliveryWindowD2, "QBD02"), "접수");
    EXPECT_EQ(f.orderState(DeliveryWindowO1), "입금");
    EXPECT_EQ(SongFixture::column(w.AdvStringGrid1, PKey), QStringList({DeliveryWindowD2}));
    EXPECT_EQ(QDir(f.path("TARVO")).entryList({"*.TXT"}, QDir::Files).size(), 2);

    f.tab(1);
    TxStringGrid* a = w.AdvStringGrid2;
    ASSERT_EQ(SongFixture::column(a, AKey), QStringList({DeliveryWindowD1, D5, D6, D7}));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{3}$").match(a->cell(1, AWaybill)).hasMatch())
        << a->cell(1, AWaybill).toStdString();
    EXPECT_EQ(a->cell(1, ASent), kDeliveryWindowToday);

    // Two approvals withdrawn: back on the list, their order back to pay-later.
    SongFixture::tick(a, 1, ACancel);
    SongFixture::tick(a, 3, ACancel);
    pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(SongFixture::column(a, AKey), QStringList({D5, D7}));
    for (const QString& d : {DeliveryWindowD1, D6})
        EXPECT_EQ(f.field(d, "QBD02") + f.field(d, "QBD37") + f.field(d, "QBD38"), "") << d.toStdString();
    EXPECT_EQ(f.orderState(O3), "후불");
    f.tab(0);
    EXPECT_EQ(SongFixture::column(w.AdvStringGrid1, PKey), QStringList({DeliveryWindowD1, DeliveryWindowD2, D6}));
    // The question, and the run's closing word.
    ASSERT_EQ(f.messages.count(), 2);
    EXPECT_EQ(f.messages.last(), "택배 승인작업을 마쳤습니다 (테스트환경: 번호는 임의로 만든 것입니다).\r\r"
                                 "운송장번호를 받은 배송 1건");
}

// A parcel numbered before prints again from the approved list, with its
// number, on the printer of the courier settings; nothing is sent again.
TEST(DeliveryWindow, ASentWaybillPrintsAgainFromTheApprovedList) {
    SongFixture f;
    qb::report::setPrinterSource([] { return qb::report::PrinterList{{"Laser"}, "Laser"}; });
    const auto printers = qScopeGuard([] { qb::report::setPrinterSource({}); });
    f.setting("ZNTARVO.INI", "TARVO", "PrintName", "Nowhere");
    TFormQBSong& w = f.open();
    f.tab(1);
    SongFixture::select(w.AdvStringGrid2, 1);
    ASSERT_EQ(w.AdvStringGrid2->cell(1, AKey), D5);
    w.ActionReprint->trigger();
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().startsWith("설치된 프린터 중에 \"Nowhere\"이(가) 없습니다"))
        << f.messages.last().toStdString();
    EXPECT_FALSE(QDir(f.path("DOC")).exists() && !QDir(f.path("DOC")).entryList(QDir::Files).isEmpty());

    f.messages.clear();
    f.tab(3);
    w.xEditPrintName->SetText("PDF 파일");
    f.tab(1);
    SongFixture::select(w.AdvStringGrid2, 1);
    w.ActionReprint->trigger();
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(QDir(f.path("DOC")).entryList({"*.PDF"}, QDir::Files),
              QStringList({"WAYBILL-6000-0005-LabelTSC.PDF"}));
    EXPECT_EQ(f.field(D5, "QBD37"), "6000-0005");
    EXPECT_FALSE(QDir(f.path("TARVO")).exists());
}

TEST(DeliveryWindow, TheCustomerAndTheOrderBehindARow) {
    SongFixture f;
    // A sent delivery without order number, and one whose order is gone.
    f.delivery("261212-140000001", "", "         1", "무번호",
               {{"QBD02", "완료"}, {"QBD38", kDeliveryWindowToday}, {"QBD37", "7000-1"}});
    f.delivery("261212-150000001", "261212-150000000", "         1", "무주문",
               {{"QBD02", "완료"}, {"QBD38", kDeliveryWindowToday}, {"QBD37", "7000-2"}});
    TFormQBGuest card;
    card.setObjectName("FormQBGuest");
    WindowRegistry::instance().add(&card);
    const auto hideCard = qScopeGuard([&] { card.hide(); });
    TFormQBSong& w = f.open();

    // F3: the order window of the row's order, opened with this window as its caller.
    SongFixture::select(w.AdvStringGrid1, 2);
    pressKey(&w, Qt::Key_F3);
    QPointer<TFormQBOrderData> order =
        WindowRegistry::instance().find<TFormQBOrderData>("QBOrder261212100000000");
    ASSERT_FALSE(order.isNull());
    EXPECT_EQ(order->Caller, "QBSong");
    EXPECT_EQ(order->GuestNo, "         1");
    EXPECT_EQ(order->Mode, "REP");
    // Closing it reloads the list of the tab shown.
    ASSERT_TRUE(OrderRecords(f.data()).SetHold(DeliveryWindowD1, true));
    EXPECT_FALSE(w.AdvStringGrid1->cellChecked(1, PExclude));
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(order.isNull());
    EXPECT_TRUE(w.AdvStringGrid1->cellChecked(1, PExclude));

    // F2: the customer card on the orderer of the row's order (a gift's orderer, not its recipient).
    f.tab(1);
    SongFixture::select(w.AdvStringGrid2, 1);
    ASSERT_EQ(w.AdvStringGrid2->cell(1, AKey), D5);
    pressKey(&w, Qt::Key_F2);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.xEditQBM01->Text(), "         1");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Rows without an order number or without an order: nothing opens.
    const int blank = int(SongFixture::column(w.AdvStringGrid2, AKey).indexOf("261212-140000001")) + 1;
    const int gone = int(SongFixture::column(w.AdvStringGrid2, AKey).indexOf("261212-150000001")) + 1;
    ASSERT_GT(blank, 0);
    ASSERT_GT(gone, 0);
    f.messages.clear();
    SongFixture::select(w.AdvStringGrid2, blank);
    pressKey(&w, Qt::Key_F3);
    SongFixture::select(w.AdvStringGrid2, gone);
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(f.messages.texts(), QStringList({TFormQBSong::noOrderNoText(), TFormQBSong::noGuestNoText()}));
}

TEST(DeliveryWindow, TrackingStoresOnlyAWaybillNumber) {
    SongFixture f;
    qbtest::FakeHttpServer web;
    f.setting("ZNUSER.INI", "HELP", "Host", QString::fromStdString(web.url()));
    f.setting("ZNTARVO.INI", "TARVO", "UserID", "haesoldam");
    f.setting("ZNTARVO.INI", "TARVO", "UserPwd", "6385");
    TFormQBSong& w = f.open();
    f.tab(1);
    SongFixture::select(w.AdvStringGrid2, 2);
    ASSERT_EQ(w.AdvStringGrid2->cell(2, AKey), D6);

    struct Case {
        const char* name;
        qbtest::HttpReply reply;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"a number", {200, "612-3456-7893\r\n"}, "61234567893", "61234567893"},
        {"the relay's refusal",
         {200, "-1|조회된 자료가 없습니다"},
         "택배사에서 이 배송의 운송장번호를 찾지 못하였습니다 : 조회된 자료가 없습니다",
         "61234567893"},
        {"an error page",
         {200, "<html>\r\n<body>잠시 후 다시</body>\r\n</html>"},
         "배송조회의 답변이 운송장번호가 아니어서 저장하지 않았습니다.",
         "61234567893"},
        {"a word",
         {200, "Not Found"},
         "배송조회의 답변이 운송장번호가 아니어서 저장하지 않았습니다.",
         "61234567893"},
        {"a Korean word",
         {200, "조회불가"},
         "배송조회의 답변이 운송장번호가 아니어서 저장하지 않았습니다.",
         "61234567893"},
        {"a server failure",
         {500, "Internal error"},
         "배송조회 서버에 접속하지 못하였습니다.",
         "61234567893"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web.reply("/tarvo/trace.asp", c.reply);
        f.messages.clear();
        pressKey(&w, Qt::Key_F6);
        EXPECT_TRUE(f.shown().startsWith(QString::fromUtf8(c.shown))) << f.shown().toStdString();
        EXPECT_EQ(f.field(D6, "QBD37"), c.stored);
        EXPECT_EQ(w.AdvStringGrid2->cell(2, AWaybill), c.stored);
    }
    const auto requests = web.requests("/tarvo/trace.asp");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].body, "userID=haesoldam&userPwd=6385&fixTakeNo=" + D6.toStdString());
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].header("User-Agent"), qb::net::kFormUserAgent);

    // Nobody answers.
    web.stop();
    f.messages.clear();
    pressKey(&w, Qt::Key_F6);
    EXPECT_TRUE(f.shown().startsWith("배송조회 서버에 접속하지 못하였습니다.")) << f.shown().toStdString();
    EXPECT_TRUE(f.shown().endsWith("[-1|접속오류]")) << f.shown().toStdString();
    EXPECT_EQ(f.field(D6, "QBD37"), "61234567893");
}

TEST(DeliveryWindow, NoticesGoThroughTheDispatcherAndAreLoggedOncePerCustomerAndDay) {
    SongFixture f;
    {
        // Without a gateway window there is nothing to send with.
        TFormQBSong& w = f.open();
        EXPECT_FALSE(w.ButtonSmsOne->isEnabled());
        EXPECT_FALSE(w.ButtonSmsAll->isEnabled());
        w.close();
    }
    setSmsDispatcher(std::make_unique<RecordingDispatcher>(&f.sent));
    f.setting("QBTYPE.INI", "SONG", "MessageOK", "Y");
    f.setting("QBTYPE.INI", "SONG", "Message", ".고객명님 택배 .송장번호 .품목명 (.고객주소)");
    f.setting("QBTYPE.INI", "SONG", "MobileK", "010-9999-0000");
    TFormQBSong& w = f.open();
    EXPECT_TRUE(w.ButtonSmsOne->isEnabled());
    f.tab(1);
    TxStringGrid* a = w.AdvStringGrid2;

    // One: the selected row, left to the user in the gateway window; noted for the day.
    SongFixture::select(a, 1);
    pressKey(&w, Qt::Key_F7);
    ASSERT_EQ(f.sent.size(), 1);
    const TxSMS& one = f.sent[0];
    EXPECT_EQ(
        QStringList({one.Mode, one.Name, one.Mobile, one.Message, one.Sender, QString::number(one.AutoSend)}),
        QStringList(
            {"P", "박새로", "010-3333-3333", "박새로님 택배 6000-0005 곶감(1) (3층)", "010-9999-0000", "0"}));
    EXPECT_FALSE(a->hasCellCheck(1, AText));
    EXPECT_EQ(a->cell(1, AText), "");
    EXPECT_EQ(f.notes(), QStringList({"         3|배송|010-3333-3333|" + kDeliveryWindowToday}));

    // The group: a test to the sender's own number first, then every row with an unticked box.
    SongFixture::tick(a, 3, AText); // left out by the user
    f.sent.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F8);
    EXPECT_EQ(f.shown(), TFormQBSong::groupTestText() + "\n" + TFormQBSong::groupTestQuestion());
    ASSERT_EQ(f.sent.size(), 2);
    EXPECT_EQ(QStringList(
                  {f.sent[0].Name, f.sent[0].Mobile, f.sent[0].Message, QString::number(f.sent[0].AutoSend)}),
              QStringList({"테스트", "010-9999-0000", "박새로님 택배 6000-0005 곶감(1) (3층)", "0"}));
    EXPECT_EQ(QStringList({f.sent[1].Name, f.sent[1].Message, QString::number(f.sent[1].AutoSend)}),
              QStringList({"홍길동", "홍길동님 택배 6000-0006 곶감(1) (3층)", "1"}));
    EXPECT_EQ(f.notes().size(), 2);
    // After the reload only the customer left out keeps a box.
    EXPECT_EQ(SongFixture::column(a, AText), QStringList({"", "", "문자"}));
    EXPECT_FALSE(a->cellChecked(3, AText));

    // "no" after the test: nothing more goes out.
    f.sent.clear();
    f.messages.clear();
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F8);
    EXPECT_EQ(f.sent.size(), 1);
    EXPECT_EQ(f.notes().size(), 2);

    // A single text to a customer noted today still goes, and adds no second note;
    // without the template switch the gateway keeps its own text.
    f.setting("QBTYPE.INI", "SONG", "MessageOK", "N");
    w.SongSettingsLoad(true, false);
    f.sent.clear();
    SongFixture::select(a, 2);
    pressKey(&w, Qt::Key_F7);
    ASSERT_EQ(f.sent.size(), 1);
    EXPECT_EQ(f.sent[0].Message, "");
    EXPECT_EQ(f.notes().size(), 2);
}

TEST(DeliveryWindow, ADispatcherThatFailsLeavesNoNote) {
    SongFixture f;
    setSmsDispatcher(std::make_unique<RecordingDispatcher>(&f.sent, true));
    TFormQBSong& w = f.open();
    f.tab(1);
    SongFixture::select(w.AdvStringGrid2, 1);
    pressKey(&w, Qt::Key_F7);
    EXPECT_EQ(f.shown(), "문자 전송창을 열 수 없습니다");
    EXPECT_EQ(f.notes(), QStringList());
    EXPECT_TRUE(w.AdvStringGrid2->hasCellCheck(1, AText));
}

TEST(DeliveryWindow, SettingsAreSavedOnLeavingTheirTabAndFetchedFromTheServerFolder) {
    SongFixture f;
    qbtest::FakeHttpServer web;
    web.reply("/call/csprogram/csMemCall.asp", {200, "1"});
    f.setting("ZNUSER.INI", "HELP", "Host", QString::fromStdString(web.url()));
    // The data folder on the server: another folder than the program's.
    f.messages.answer(true); // "... 새 자료폴더로 만들겠습니까 ?"
    ASSERT_FALSE(xPrepareDataFolder(f.path("SERVER")).isEmpty());
    f.setting("ZNUSER.INI", "SERVER", "ServerName", f.path("SERVER"));
    f.messages.clear();
    TFormQBSong& w = f.open();

    f.tab(3);
    EXPECT_EQ(QStringList({w.xEditPrtGb->Text(), w.xEditUserID->Text(), w.xEditPrintName->Text()}),
              QStringList({"해솔담", "", "TSC TDP-244"}));
    EXPECT_TRUE(w.CheckBoxMode->isChecked());
    EXPECT_TRUE(w.CheckBoxTCODE->isChecked());
    w.xEditUserID->SetText("shop01");
    w.xEditFromTele->SetText("061-123-4567");
    w.CheckBoxMode->setChecked(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.LabelTarvoStat->text(), "전자택배 설정이 정상적으로 저장되었습니다");
    qb::IniFile tarvo(f.path("LOG/ZNTARVO.INI"));
    EXPECT_EQ(QStringList({tarvo.readString("TARVO", "UserID"), tarvo.readString("TARVO", "FromTele"),
                           tarvo.readString("TARVO", "Mode"), tarvo.readString("TARVO", "TCode")}),
              QStringList({"shop01", "061-123-4567", "REAL", "Y"}));
    EXPECT_FALSE(w.Tarvo().testMode());
    // The membership report, with the installation identifier made once and kept.
    const QString seri = tarvo.readString("TARVO", "Seri");
    ASSERT_EQ(seri.size(), 16);
    auto reports = web.requests("/call/csprogram/csMemCall.asp");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].body, "MODE=GUEST&SERI=" + seri.toStdString() + "&OTAKIS=L&OTAKID=shop01");
    EXPECT_EQ(reports[0].header("User-Agent"), qb::net::kFormUserAgent);

    // Leaving the tab saves again (and reports again); the status goes.
    w.xEditFromName->SetText("해솔담 농장");
    web.stop(); // a report that fails is not the user's concern
    f.tab(4);
    EXPECT_EQ(tarvo.readString("TARVO", "FromName"), "해솔담 농장");
    EXPECT_EQ(tarvo.readString("TARVO", "Seri"), seri);
    EXPECT_EQ(w.LabelTarvoStat->text(), "");
    EXPECT_EQ(f.shown(), "");
    // It is in the event log of the data folder.
    const auto failures = [] {
        DataSet log;
        OpenZNEVENT(xServerName(), log, false, false);
        QStringList rows;
        for (log.goTop(); !log.eof(); log.skip(1))
            rows << log.fieldTrim("ZNEVENT03") + '|' + log.fieldTrim("ZNEVENT05") + '|' + log.fieldTrim("ZNEVENT06");
        return rows;
    };
    EXPECT_EQ(failures(), QStringList({"WEB|택배가입|접속오류"}));
    // Without a host set no report is tried.
    f.setting("ZNUSER.INI", "HELP", "Host", "");
    f.tab(3);
    w.xEditFromName->SetText("해솔담");
    f.tab(4);
    EXPECT_EQ(tarvo.readString("TARVO", "FromName"), "해솔담");
    EXPECT_EQ(failures().size(), 1);

    // The notice settings: saved with F12, back after the window is shown again.
    w.CheckBoxMessage->setChecked(true);
    w.xEditMessage->SetText(".고객명님 운송장 .송장번호");
    w.xEditMobile->SetText("010-9999-0000");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.LabelSongStat->text(), "문자메시지 설정이 정상적으로 저장되었습니다");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    f.open();
    f.tab(4);
    EXPECT_TRUE(w.CheckBoxMessage->isChecked());
    EXPECT_EQ(w.xEditMessage->Text(), ".고객명님 운송장 .송장번호");
    EXPECT_EQ(w.xEditMobile->Text(), "010-9999-0000");
    EXPECT_FALSE(w.CheckBoxMode->isChecked()); // "REAL" read back

    // From the server folder: nothing there yet, then the shop's shared settings.
    f.messages.clear();
    f.messages.answers({true, true});
    w.ButtonServer->click();
    f.tab(3);
    w.StaticTextPrtGb->click();
    EXPECT_EQ(f.messages.texts(),
              QStringList({"서버위치의 환경설정을 가져오겠습니까 ?", TFormQBSong::noServerSettingsText(),
                           "서버위치의 타르보택배 로그인 정보를 가져오겠습니까 ?",
                           TFormQBSong::noServerSettingsText()}));
    EXPECT_EQ(w.xEditUserID->Text(), "shop01");
    QDir().mkpath(f.path("SERVER/LOG"));
    qb::IniFile(f.path("SERVER/LOG/ZNTARVO.INI")).writeString("TARVO", "UserID", "server01");
    f.messages.clear();
    f.messages.answer(true);
    w.StaticTextPrtGb->click();
    EXPECT_EQ(w.xEditUserID->Text(), "server01");
    EXPECT_EQ(w.xEditPrtGb->Text(), "해솔담");
    EXPECT_TRUE(w.CheckBoxMode->isChecked());                 // the server file's default
    EXPECT_EQ(tarvo.readString("TARVO", "UserID"), "shop01"); // this PC's file until saved
}

TEST(DeliveryWindow, ThePrinterTheCodesAndTheHelpPage) {
    SongFixture f;
    qb::report::setPrinterSource([] { return qb::report::PrinterList{{"Laser", "TSC TDP-244"}, "Laser"}; });
    const auto printers = qScopeGuard([] { qb::report::setPrinterSource({}); });
    RecordingBoard board;
    board.setObjectName("FormDVBoard");
    WindowRegistry::instance().add(&board);
    TFormQBSong& w = f.open();
    f.tab(3);

    // The label printers: the installed ones and the PDF file.
    QStringList offered;
    whenModal([&](QWidget* m) {
        auto* setUp = qobject_cast<TFormPrinterSetUp*>(m);
        ASSERT_NE(setUp, nullptr);
        for (int i = 0; i < setUp->ComboBoxPrinter->count(); ++i)
            offered << setUp->ComboBoxPrinter->itemText(i);
        EXPECT_EQ(setUp->ComboBoxPrinter->currentText(), "TSC TDP-244");
        setUp->ComboBoxPrinter->setCurrentIndex(2);
        setUp->ButtonOK->click();
    });
    w.StaticTextPrintName->click();
    EXPECT_EQ(offered, QStringList({"Laser", "TSC TDP-244", "PDF 파일"}));
    EXPECT_EQ(w.xEditPrintName->Text(), "PDF 파일");
    whenModal([](QWidget* m) {
        auto* setUp = qobject_cast<TFormPrinterSetUp*>(m);
        ASSERT_NE(setUp, nullptr);
        setUp->ComboBoxPrinter->setCurrentIndex(0);
        setUp->ButtonCancel->click();
    });
    w.StaticTextPrintName->click();
    EXPECT_EQ(w.xEditPrintName->Text(), "PDF 파일");

    // The courier's destination codes, modally.
    QString codes;
    whenModal([&](QWidget* m) {
        codes = m->objectName();
        m->close();
    });
    w.ButtonCodes->click();
    EXPECT_EQ(codes, "FormZNSongTR");

    // Each list to Excel, into <program>\DOC without a dialog.
    const struct {
        TxStringGrid* grid;
        int tab;
        const char* section;
        const char* file;
    } exports[] = {{w.AdvStringGrid1, 0, "PopUpExcel01", "DOC/DOLVEN-배송대상-26-12-12.XLS"},
                   {w.AdvStringGrid2, 1, "PopUpExcel02", "DOC/DOLVEN-승인자료-26-12-12.XLS"},
                   {w.AdvStringGrid3, 2, "PopUpExcel03", "DOC/DOLVEN-배송예약-26-12-12.XLS"}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.section);
        f.tab(e.tab);
        QStringList seen;
        whenModal([&](QWidget* m) {
            auto* x = qobject_cast<TFormDBF2Excel*>(m);
            const auto close = qScopeGuard([m] { static_cast<QDialog*>(m)->reject(); });
            ASSERT_NE(x, nullptr);
            seen = QStringList({x->SourceKind, x->Section, QDir::cleanPath(x->FileName)});
        });
        e.grid->popupMenu()->actions().first()->trigger();
        EXPECT_EQ(seen, QStringList({"ADV", e.section, QDir::cleanPath(f.path(e.file))}));
    }

    // F1 on any tab: the help page in the notice window.
    f.tab(0);
    pressKey(&w, Qt::Key_F1);
    EXPECT_EQ(board.pages, QStringList({xHelpHost() + "/dataroom/upgrade/qb/u_qbw101.htm"}));
}

// The notice page in a program that does not link the web engine (as QBRun):
// the page loads the engine's module at its first address, with the shared
// graphics context the engine needs made then, and shows the page.
TEST(NoticePageModule, ShowsAPageInAProgramWithoutTheEngine) {
    ProgramDirFixture prog;
    QFile html(prog.path("notice.htm"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><head><meta charset=\"utf-8\"><title>공지사항</title></head><body>택배 안내</body></html>");
    html.close();
    TFormDVBoard board;
    board.ShowPage(QUrl::fromLocalFile(prog.path("notice.htm")).toString());
    auto* page = board.findChild<QWidget*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    QSignalSpy finished(page, SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->property("title").toString() == "공지사항"; }, int(kModalWaitMs)))
        << page->property("title").toString().toStdString();
    board.close();
}
