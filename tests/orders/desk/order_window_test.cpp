// The order window with its deliveries, driven with keys and clicks on a
// complete data folder.
#include "../guest_support.h"

#include "common/files.h"
#include "common/full_disk.h"
#include "common/gone_folder.h"

#include "core/address/xAddressGroup.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "orders/customers/GuestRecords.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/OrderRules.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormQBOrderGood.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace qb::orders;

namespace {

const QString kToday = "2026.12.12";

struct OrderFixture : GuestFixture {
    QPointer<TFormQBOrderData> window;

    OrderFixture() {
        // A clock that moves on by a millisecond each time it is read: every new key is another.
        qb::Clock::setSource([t = std::make_shared<QDateTime>(QDate(2026, 12, 12), QTime(10, 20, 30, 400))] {
            *t = t->addMSecs(1);
            return *t;
        });
        add(OpenQBP, {{"QBP01", "001"}, {"QBP02", "일반"}});
        add(OpenQBP, {{"QBP01", "002"}, {"QBP02", "VIP"}});
        add(OpenQBB, {{"QBB01", "001"}, {"QBB02", "농협"}});
        add(OpenQBB, {{"QBB01", "002"}, {"QBB02", "국민"}});
        add(OpenQBG, {{"QBG01", "001"}, {"QBG02", "곶감"}, {"QBG03", "30000"}});
        add(OpenQBG, {{"QBG01", "002"}, {"QBG02", "사과"}, {"QBG03", "20000"}});
        add(OpenQBG, {{"QBG01", "003"}, {"QBG02", "배"}, {"QBG03", "15000"}, {"QBG04", "품절"}});
        codes({{"16400", "경기 수원시 팔달구 인계동", "수원", "C7"}});
        addGuest("         1", {{"QBM02", "2020.01.02"},
                                {"QBM03", "홍길동"},
                                {"QBM04", "VIP"},
                                {"QBM21", "164-00"},
                                {"QBM22", "경기 수원시 팔달구 인계동"},
                                {"QBM23", "12번지"},
                                {"QBM24", "031 -234-5678"},
                                {"QBM25", "010-1111-2222"},
                                {"QBM26", "01 -"},
                                {"QBM05", "2020.01.02"}});
    }
    ~OrderFixture() {
        qb::Clock::reset();
        delete window;
        WindowRegistry::instance().clear();
    }

    // The courier's list in the data folder: postcode, area, branch name, sorting code.
    void codes(std::initializer_list<std::array<const char*, 4>> rows) {
        if (!HasZNSONGTR(data())) create(u"ZNSONGTR");
        DataSet ds;
        OpenZNSONGTR(data(), ds, true);
        for (const auto& r : rows)
            ds.append([&](DataSet& d) {
                d.setField("POST", r[0]);
                d.setField("DONG", r[1]);
                d.setField("TNAME", r[2]);
                d.setField("BCODE", r[3]);
                d.setField("ETC", QStringList({r[0], r[1], r[2], r[3]}).join(','));
            });
    }

    TFormQBOrderData& open(const QString& mode, const QString& guestNo = {}, const QString& orderNo = {},
                           const QString& caller = "QBGuest") {
        window = OpenOrderWindow(nullptr, caller, mode, guestNo, orderNo);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }

    // The records a table lets through, each value trimmed, "|" between values, "\n" between records.
    QString table(OpenProc open, const QStringList& fields, const QString& query = QString()) {
        QStringList out;
        for (const QString& row : rows(open, fields, query)) {
            QStringList values = row.split('|');
            for (QString& v : values)
                v = xTrim(v);
            out << values.join('|');
        }
        return out.join('\n');
    }
    QString order(const QString& key, const QString& field) {
        return table(OpenQBH, {field}, "QBH01 = \"" + key + "\"");
    }
    QString deliveries(const QStringList& fields) { return table(OpenQBD, fields); }
    QString guests(const QStringList& fields, const QString& number) {
        return table(OpenQBM, fields, "QBM01 = \"" + xPadLeft(number, 10) + "\"");
    }

    QString shown() const { return messages.texts().join('\n'); }
    // The window in front again after a modal window of its own.
    void activate() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
    }

    // The buttons that are enabled, by caption, joined by "|".
    static QString enabled(TFormQBOrderData& w) {
        QStringList out;
        for (QPushButton* b :
             {w.ButtonGuestChange, w.ButtonSaup, w.ButtonGuestSave, w.ButtonGuestCancel, w.ButtonOrderChange,
              w.ButtonOrderSave, w.ButtonOrderCancel, w.ButtonSongAdd, w.ButtonSelf, w.ButtonSeek,
              w.ButtonSongSaveNext, w.ButtonSongSave, w.ButtonSongCancel})
            if (b->isEnabled()) out << xTrim(b->text());
        return out.join('|');
    }

    // An existing order of customer 1: the header and deliveries (key, state, goods, sales, freight kind,
    // freight).
    void order1(const QString& state, std::initializer_list<std::array<const char*, 6>> songs) {
        add(OpenQBH, {{"QBH01", "261201-100000000"},
                      {"QBH02", state},
                      {"QBH03", "2026.12.01"},
                      {"QBH04", "10:00"},
                      {"QBH05", "         1"},
                      {"QBH06", "김"},
                      {"QBH07", "발행안함"},
                      {"QBH42", "농협"}});
        for (const auto& s : songs)
            add(OpenQBD, {{"QBD77", s[0]},
                          {"QBD01", "261201-100000000"},
                          {"QBD02", s[1]},
                          {"QBD03", "홍길동"},
                          {"QBD05", "         1"},
                          {"QBD31", s[2]},
                          {"QBD32", "1"},
                          {"QBD33", s[3]},
                          {"QBD35", s[4]},
                          {"QBD34", s[5]},
                          {"QBD22", "경기 수원시 팔달구 인계동"},
                          {"QBD23", "12번지"}});
    }
};

// Runs `act` on the next modal window of type T, which is closed afterwards whatever happens.
template <typename T> void onModal(std::function<void(T*)> act) {
    whenModal([act](QWidget* m) {
        auto* t = qobject_cast<T*>(m);
        const auto close = qScopeGuard([m] {
            if (m->isVisible()) static_cast<QDialog*>(m)->reject();
        });
        ASSERT_NE(t, nullptr) << m->objectName().toStdString();
        act(t);
    });
}

void pickGoods(std::initializer_list<int> list) {
    // A copy: the list's own array is gone by the time the picker shows.
    onModal<TFormQBOrderGood>([clicks = QList<int>(list)](TFormQBOrderGood* p) {
        for (int i : clicks)
            QTest::mouseClick(p->StaticTextA[i], Qt::LeftButton);
        pressKey(p, Qt::Key_F12);
    });
}

} // namespace

TEST(OrderWindow, ANewCustomerAndAnOrderWithTwoDeliveriesByKeys) {
    OrderFixture f;
    TFormQBOrderData& w = f.open("NEW");
    EXPECT_EQ(w.windowTitle(), " 오더관리 > 고객등록");
    EXPECT_EQ(w.xEditQBM01->Text(), "         2");
    EXPECT_FALSE(w.xEditQBM01->isReadOnly());
    EXPECT_TRUE(w.xEditQBM03->hasFocus());
    EXPECT_EQ(OrderFixture::enabled(w), "자료저장[F12]|작업완료[Esc]");
    EXPECT_EQ(w.xEditQBH03->Text(), kToday);
    EXPECT_EQ(w.xEditQBH04->Text(), "10:20");
    EXPECT_EQ(w.xEditQBH06->Text(), "사용자");
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "후불");
    EXPECT_EQ(w.ComboBoxQBH42->currentText(), "농협");
    EXPECT_EQ(w.ComboBoxQBH02->count(), 6);

    // The customer: saved with a key-only order.
    typeText(w.xEditQBM03, "김철수");
    w.Address->PostCode->SetText("16400");
    w.Address->Address->SetText("경기 수원시 팔달구 인계동");
    w.xEditQBM25->SetText("010-3333-4444");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.guests({"QBM01", "QBM03", "QBM05", "QBM07", "ZNM55"}, "2"),
              "2|김철수|" + kToday + "|발행안함|,01033334444,");
    const QString key = w.OrderKey();
    ASSERT_EQ(key.size(), 16);
    EXPECT_EQ(f.table(OpenQBH, {"QBH01", "QBH02", "QBH03", "QBH05"}), key + "|||2");
    EXPECT_EQ(w.Mode, "REP");
    EXPECT_EQ(OrderFixture::enabled(w), "주문자 변경[F3]|작업완료[Esc]|주문정보 변경[F5]|배송지추가[F6]");

    // A delivery to himself, goods from the picker: "접수" with the destination code.
    pressKey(&w, Qt::Key_F6);
    EXPECT_EQ(w.SongMode(), "배송추가");
    EXPECT_TRUE(w.xEditQBD03->hasFocus());
    EXPECT_EQ(OrderFixture::enabled(w),
              "본인수령[F7]|고객검색[F8]|배송지정보 저장후 계속[F11]|배송지정보 저장[F12]|저장취소[Esc]");
    EXPECT_EQ(w.xEditQBD42->Text(), kToday);
    EXPECT_EQ(w.EditWeekQBD42->text(), "토");
    pressKey(&w, Qt::Key_F7);
    EXPECT_EQ(w.SongMode(), "본인수령");
    EXPECT_EQ(w.xEditQBD03->Text(), "김철수");
    EXPECT_EQ(w.xEditQBD36->Text(), "C7");
    pickGoods({0, 0, 1});
    w.StaticTextQBD31->click();
    EXPECT_EQ(w.xEditQBD31->Text(), "곶감(2) 사과(1)");
    EXPECT_EQ(xTrim(w.xEditQBD33->Text()), "80,000");
    w.xEditQBD41->SetText("문 앞에 두세요");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.deliveries({"QBD01", "QBD02", "QBD03", "QBD05", "QBD21", "QBD31", "QBD32", "QBD33", "QBD35",
                            "QBD36", "QBD41", "QBD42"}),
              key + "|접수|김철수|2|16400|곶감(2) 사과(1)|1|80000|선불|C7|문 앞에 두세요|" + kToday);
    // The header reaches the table with the delivery: "후불", the day, the taker, the totals.
    EXPECT_EQ(f.table(OpenQBH, {"QBH02", "QBH03", "QBH04", "QBH05", "QBH06", "QBH07", "QBH10", "QBH31",
                                "QBH32", "QBH33", "QBH34", "QBH42"}),
              "후불|" + kToday + "|10:20|2|사용자|발행안함|승인제외|곶감(2) 사과(1)|1|80000|0|농협");
    EXPECT_EQ(xTrim(w.xEditQBH33->Text()), "80,000");
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 2);
    EXPECT_EQ(OrderFixture::enabled(w), "주문자 변경[F3]|작업완료[Esc]|주문정보 변경[F5]|배송지추가[F6]");

    // A gift: the recipient registered on the spot, freight paid by him; F11 goes on.
    pressKey(&w, Qt::Key_F6);
    f.activate();
    typeText(w.xEditQBD03, "이영희");
    QString seekText;
    onModal<TFormQBGuestSeek>([&](TFormQBGuestSeek* s) {
        seekText = s->EditSeek->text();
        pressKey(s, Qt::Key_F11);
    });
    pressKey(&w, Qt::Key_Return); // Enter in the name without a recipient: the customer search
    EXPECT_EQ(seekText, "이영희");
    EXPECT_EQ(w.SongMode(), "고객등록");
    EXPECT_EQ(w.xEditQBD05->Text(), "         3");
    EXPECT_EQ(w.xEditQBD03->Text(), "이영희");
    w.SongAddress->PostCode->SetText("063-00");
    w.SongAddress->Address->SetText("제주 제주시 연동");
    w.xEditQBD25->SetText("010-5555-6666");
    w.xEditQBD31->SetText("곶감(1)");
    w.xEditQBD33->SetText("30000");
    w.ComboBoxQBD35->setCurrentText("착불");
    w.xEditQBD34->SetText("3000");
    w.Memo2->setPlainText("딸");
    pressKey(&w, Qt::Key_F11);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.guests({"QBM03", "QBM05", "QBM06", "QBM22", "QBM25", "ZNM55", "ZNM80"}, "3"),
              "이영희|" + kToday + "|2|제주 제주시 연동|010-5555-6666|,01055556666,|N");
    EXPECT_EQ(f.fileText("MEMO/QBM-3.TXT"), "딸\r\n");
    EXPECT_EQ(w.SongMode(), "배송추가"); // F11 started the next delivery
    EXPECT_EQ(w.ButtonSongSave->isEnabled(), true);
    EXPECT_EQ(w.xEditQBD03->Text(), "");
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 3);
    EXPECT_EQ(w.AdvStringGrid1->cell(2, 10), "착불  3,000"); // listed, and not counted
    EXPECT_EQ(w.AdvStringGrid1->cell(2, 15), "         3");
    EXPECT_EQ(f.order(key, "QBH31") + "|" + f.order(key, "QBH33") + "|" + f.order(key, "QBH34"),
              "곶감(2) 사과(1),곶감(1)|110000|0");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.ButtonSongSave->isEnabled());
    EXPECT_EQ(w.xEditQBD03->Text(), "");
    EXPECT_EQ(OrderFixture::enabled(w), "주문자 변경[F3]|작업완료[Esc]|주문정보 변경[F5]|배송지추가[F6]");
    pressKey(&w, Qt::Key_Escape); // "작업완료[Esc]"
    EXPECT_TRUE(f.window.isNull() || !f.window->isVisible());
}

TEST(OrderWindow, StatesOfAnExistingOrder) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "완료", "곶감(1)", "30000", "선불", "4000"},
                      {"261201-100000002", "접수", "사과(1)", "20000", "선불", "3000"}});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    EXPECT_EQ(w.windowTitle(), " 오더관리 > 오더변경 ( 261201-100000000 )");
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(w.ComboBoxQBM04->currentText(), "VIP");
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "후불");
    EXPECT_EQ(w.xEditQBH06->Text(), "김");
    // The last delivery is selected and shown.
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 3);
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 2);
    EXPECT_EQ(w.xEditQBD31->Text(), "사과(1)");
    EXPECT_TRUE(w.AdvStringGrid1->hasFocus());

    // "완결" is refused while a delivery is "접수"; the list returns to the state loaded.
    pressKey(&w, Qt::Key_F5);
    EXPECT_TRUE(w.xEditQBH31->hasFocus());
    // While the header is edited, no listed delivery is changed or cancelled.
    EXPECT_FALSE(w.ActionSongChange->isEnabled());
    EXPECT_FALSE(w.ActionSongCancel->isEnabled());
    w.ComboBoxQBH02->setCurrentText("완결");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), closingStateRefusedText());
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "후불");
    EXPECT_TRUE(w.ButtonOrderSave->isEnabled());
    EXPECT_EQ(f.order("261201-100000000", "QBH02"), "후불");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.ButtonOrderSave->isEnabled());

    // Only a "접수" delivery can be cancelled.
    f.messages.clear();
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 1));
    EXPECT_EQ(w.xEditQBD31->Text(), "곶감(1)");
    w.ActionSongCancel->trigger();
    EXPECT_EQ(f.shown(), "완료상태는 배송취소가 안됩니다");
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(1, 1));
    f.messages.clear();
    f.messages.answers({false, true});
    w.ActionSongCancel->trigger();
    EXPECT_EQ(f.deliveries({"QBD02"}), "완료\n접수");
    w.ActionSongCancel->trigger();
    const QString question =
        TFormQBOrderData::cancelDeliveryQuestion("홍길동", "경기 수원시 팔달구 인계동 12번지", "사과(1)");
    EXPECT_EQ(f.shown(), question + "\n" + question);
    EXPECT_EQ(f.deliveries({"QBD02"}), "완료\n취소");
    EXPECT_EQ(w.AdvStringGrid1->cell(2, 1), "취소");
    EXPECT_EQ(w.AdvStringGrid1->model()
                  ->data(w.AdvStringGrid1->model()->index(1, 1), Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(255, 0, 0));
    // The totals leave the cancelled delivery out; the header is saved from its boxes.
    EXPECT_EQ(f.order("261201-100000000", "QBH31") + "|" + f.order("261201-100000000", "QBH33") + "|" +
                  f.order("261201-100000000", "QBH34") + "|" + f.order("261201-100000000", "QBH06"),
              "곶감(1)|30000|4000|김");
    EXPECT_EQ(xTrim(w.xEditQBH34->Text()), "4,000");

    // With nothing pending the order may close; a closed order takes no delivery.
    f.messages.clear();
    pressKey(&w, Qt::Key_F5);
    w.ComboBoxQBH02->setCurrentText("완결");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 0);
    EXPECT_EQ(f.order("261201-100000000", "QBH02"), "완결");
    EXPECT_EQ(w.LoadedState(), "완결");
    pressKey(&w, Qt::Key_F6);
    EXPECT_EQ(f.shown(), "완결 상태에서는 배송지 추가가 안됩니다");
    EXPECT_FALSE(w.ButtonSongSave->isEnabled());
}

TEST(OrderWindow, TypedAmountsStayUntilTheNextDeliveryRecomputesThem) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"}});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    pressKey(&w, Qt::Key_F5);
    w.xEditQBH31->SetText("선물세트");
    w.xEditQBH32->SetText("3");
    w.xEditQBH33->SetText("100000");
    w.xEditQBH34->SetText("5000");
    w.ComboBoxQBH07->setCurrentText("현금영수");
    pressKey(&w, Qt::Key_F12);
    const QString key = "261201-100000000";
    auto header = [&] { return f.table(OpenQBH, {"QBH31", "QBH32", "QBH33", "QBH34", "QBH07", "QBH10"}); };
    EXPECT_EQ(header(), "선물세트|3|100000|5000|현금영수|승인대기");
    EXPECT_EQ(OrderFixture::enabled(w), "주문자 변경[F3]|작업완료[Esc]|주문정보 변경[F5]|배송지추가[F6]");

    pressKey(&w, Qt::Key_F6);
    pressKey(&w, Qt::Key_F7);
    w.xEditQBD31->SetText("사과(2)");
    w.xEditQBD33->SetText("40000");
    w.xEditQBD34->SetText("3000");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(header(), "곶감(1),사과(2)|2|70000|7000|현금영수|승인대기");
    EXPECT_EQ(w.xEditQBH31->Text(), "곶감(1),사과(2)");
    EXPECT_EQ(f.order(key, "QBH02"), "후불");
}

TEST(OrderWindow, OpeningAnOrderTwiceFocusesTheFirstAndClosingReloadsTheCard) {
    OrderFixture f;
    f.order1("후불", {});
    TFormQBGuest card;
    card.setObjectName("FormQBGuest");
    WindowRegistry::instance().add(&card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    EXPECT_EQ(card.AdvStringGrid1->rowCount(), 2);

    TFormQBOrderData* first = OpenOrderWindow(&card, "QBGuest", "REP", "         1", "261201-100000000");
    EXPECT_EQ(first->objectName(), "QBOrder261201100000000");
    EXPECT_EQ(first->parentWidget(), &card);
    EXPECT_EQ(WindowRegistry::instance().find("QBOrder261201100000000"), first);
    EXPECT_EQ(OpenOrderWindow(&card, "QBGuest", "REP", "         1", "261201-100000000"), first);
    // A new order each time: its own window, named by the time.
    QPointer<TFormQBOrderData> added = OpenOrderWindow(&card, "QBGuest", "ADD", "         1");
    EXPECT_NE(added.data(), first);
    EXPECT_TRUE(added->objectName().startsWith("QBOrder26121210203")) << added->objectName().toStdString();
    EXPECT_EQ(added->windowTitle(), " 오더관리 > 오더추가");
    EXPECT_TRUE(added->xEditQBM01->isReadOnly());
    EXPECT_EQ(OrderFixture::enabled(*added), "자료저장[F12]|저장취소[Esc]");
    pressKey(added, Qt::Key_F12); // the customer saved, a new order made
    EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}).size(), 2);

    // Closing tells the card, which shows the customer's orders again.
    added->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(added.isNull());
    EXPECT_EQ(card.AdvStringGrid1->rowCount(), 3);

    // An opener that is not there (the order desk is not part of this run): closed quietly.
    QPointer<TFormQBOrderData> loose =
        OpenOrderWindow(nullptr, "QBOrder", "REP", "         1", "261201-100000000");
    EXPECT_EQ(loose.data(), first); // the same order is still open
    first->close();
    loose = OpenOrderWindow(nullptr, "QBOrder", "REP", "         1", "261201-100000000");
    ASSERT_FALSE(loose.isNull());
    loose->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loose.isNull());
    EXPECT_EQ(f.messages.count(), 0);
    card.close();
}

// A window opened on a customer or an order that is not there says which,
// and only " 작업완료[Esc]" works: it closes the window.
TEST(OrderWindow, AnOrderOfACustomerOrAnOrderThatIsGoneSaysSoAndCloses) {
    struct Case {
        const char* name;
        const char* mode;
        const char* guest;
        const char* order;
        QString said;
    } cases[] = {
        {"a customer that is gone", "ADD", "         9", "", xOwnerMissingText("고객", "9")},
        {"an order that is gone", "REP", "         1", "261201-100000009", xRecordDeletedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        TFormQBOrderData& w = f.open(c.mode, c.guest, c.order);
        EXPECT_EQ(f.shown(), c.said);
        EXPECT_EQ(OrderFixture::enabled(w), "작업완료[Esc]");
        const QPointer<TFormQBOrderData> shut = &w;
        pressKey(&w, Qt::Key_Escape);
        EXPECT_TRUE(!shut || !shut->isVisible());
    }
}

TEST(OrderWindow, ADeclinedNumberQuestionKeepsTheTypedDelivery) {
    OrderFixture f;
    f.order1("후불", {});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    pressKey(&w, Qt::Key_F6);
    onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { s->NewGuest(); });
    pressKey(&w, Qt::Key_F8);
    EXPECT_EQ(w.xEditQBD05->Text(), "         2");
    typeText(w.xEditQBD03, "박새로");
    w.xEditQBD31->SetText("사과(1)");
    f.addGuest("         2", {{"QBM03", "다른PC"}}); // another PC took the number meanwhile
    f.messages.answer(false);
    f.activate();
    pressKey(&w, Qt::Key_F11);
    EXPECT_EQ(f.shown(), GuestRecords::duplicateNumberQuestion("배송지 고객번호(2)는"));
    EXPECT_TRUE(w.ButtonSongSave->isEnabled());
    EXPECT_EQ(w.SongMode(), "고객등록");
    EXPECT_EQ(w.xEditQBD03->Text(), "박새로");
    EXPECT_EQ(w.xEditQBD31->Text(), "사과(1)");
    EXPECT_TRUE(w.xEditQBD05->hasFocus());
    EXPECT_EQ(f.deliveries({"QBD77"}), "");

    // Yes: the next free number, and the recipient with his particulars.
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.deliveries({"QBD03", "QBD05"}), "박새로|3");
    EXPECT_EQ(f.guest("3", "QBM03").trimmed(), "박새로");
    EXPECT_EQ(f.guest("3", "QBM06"), "         1");
    EXPECT_EQ(f.guest("2", "QBM03").trimmed(), "다른PC");
}

TEST(OrderWindow, TheDestinationCodeFollowsTheSwitchAndTheLoudLookupNamesTheAddress) {
    OrderFixture f;
    f.order1("후불", {});
    {
        TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
        pressKey(&w, Qt::Key_F6);
        pressKey(&w, Qt::Key_F7);
        EXPECT_EQ(w.xEditQBD36->Text(), "C7");
        // An address the list does not know: the loud lookup says so and keeps the box.
        w.SongAddress->PostCode->SetText("999-99");
        w.SongAddress->Address->SetText("강원 춘천시 \"후평동\" 'A'");
        w.StaticTextQBD36->click();
        EXPECT_EQ(f.shown(), TFormQBOrderData::destinationNotFoundText("강원 춘천시 \"후평동\" 'A'"));
        EXPECT_EQ(w.xEditQBD36->Text(), "C7");
        // The quiet one empties it; words holding both quotes are looked for as they are.
        w.SongAddress->Address->SetText("경기 수\"원'시 팔달구");
        w.LookupDestination(false);
        EXPECT_EQ(w.xEditQBD36->Text(), "");
        EXPECT_EQ(f.messages.count(), 1);
        pressKey(&w, Qt::Key_Escape);
        w.close();
    }
    // "N": no lookup at all.
    qb::IniFile(f.path("LOG/ZNTARVO.INI")).writeString("TARVO", "TCode", "N");
    f.messages.clear();
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    pressKey(&w, Qt::Key_F6);
    pressKey(&w, Qt::Key_F7);
    EXPECT_EQ(w.xEditQBD36->Text(), "");
    w.StaticTextQBD36->click();
    EXPECT_EQ(f.messages.count(), 0);
}

// Without the courier's list (none, or one made empty for an import) a
// delivery is saved without a code; the window says beside the delivery's
// buttons that the codes are not loaded and where to load them, and
// "*도착점" says it in full. With a list the note goes.
TEST(OrderWindow, WithoutTheCouriersListADeliveryIsSavedWithoutACode) {
    for (const bool emptyList : {false, true}) {
        SCOPED_TRACE(emptyList ? "an empty list" : "no list");
        OrderFixture f;
        QFile::remove(f.path("ZNSONGTR.DBF"));
        QFile::remove(f.path("ZNSONGTR.NSX"));
        if (emptyList) CreateZNSONGTR(f.data());
        f.order1("후불", {});
        TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
        EXPECT_FALSE(w.LabelQBD36Note->isVisible());
        pressKey(&w, Qt::Key_F6);
        pressKey(&w, Qt::Key_F7);
        EXPECT_EQ(w.xEditQBD36->Text(), "");
        EXPECT_TRUE(w.LabelQBD36Note->isVisible());
        EXPECT_EQ(w.LabelQBD36Note->text(), destinationCodesMissingNote());
        w.StaticTextQBD36->click();
        EXPECT_EQ(f.shown(), destinationCodesMissingText());
        f.messages.clear();
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.shown(), "");
        EXPECT_EQ(f.deliveries({"QBD03", "QBD36"}), "홍길동|");
        EXPECT_EQ(HasZNSONGTR(f.data()), emptyList);
        EXPECT_TRUE(w.LabelQBD36Note->isVisible());

        // The list loaded meanwhile: the next lookup finds the code, the note goes.
        f.codes({{"16400", "경기 수원시 팔달구 인계동", "인계", "C7"}});
        pressKey(&w, Qt::Key_F6);
        pressKey(&w, Qt::Key_F7);
        EXPECT_EQ(w.xEditQBD36->Text(), "C7");
        EXPECT_FALSE(w.LabelQBD36Note->isVisible());
        EXPECT_EQ(f.shown(), "");
    }
}

TEST(OrderWindow, AListedDeliveryIsChangedInPlace) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"},
                      {"261201-100000002", "접수", "사과(1)", "20000", "선불", "3000"}});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 2));
    w.ActionSongChange->trigger();
    EXPECT_EQ(w.SongMode(), "배송변경");
    EXPECT_EQ(w.DeliveryKey(), "261201-100000001");
    EXPECT_TRUE(w.xEditQBD31->hasFocus());
    EXPECT_FALSE(w.ButtonGuestCancel->isEnabled()); // Esc cancels the change, it does not close the window
    // Another row selected meanwhile loads nothing.
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(1, 2));
    EXPECT_EQ(w.xEditQBD31->Text(), "곶감(1)");
    w.xEditQBD31->SetText("곶감(3)");
    w.xEditQBD33->SetText("90000");
    // A recipient chosen anew still changes this delivery.
    pressKey(&w, Qt::Key_F7);
    EXPECT_EQ(w.SongMode(), "본인수령");
    w.xEditQBD31->SetText("곶감(3)");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.deliveries({"QBD77", "QBD31", "QBD33"}),
              "261201-100000001|곶감(3)|90000\n261201-100000002|사과(1)|20000");
    EXPECT_EQ(f.order("261201-100000000", "QBH33"), "110000");
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 1);
    EXPECT_EQ(w.xEditQBD31->Text(), "곶감(3)");

    // Esc during a change cancels it and keeps the window.
    w.ActionSongChange->trigger();
    w.xEditQBD31->SetText("버려질 값");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ButtonSongSave->isEnabled());
    EXPECT_EQ(f.deliveries({"QBD31"}).section('\n', 0, 0), "곶감(3)");
    // While a delivery is being added, a row selected shows its values; they are saved as a new delivery.
    pressKey(&w, Qt::Key_F6);
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(1, 2));
    EXPECT_EQ(w.xEditQBD31->Text(), "사과(1)");
    EXPECT_EQ(w.SongMode(), "배송추가");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.deliveries({"QBD31"}), "곶감(3)\n사과(1)\n사과(1)");
    // Without a selected row there is nothing to change or cancel.
    w.AdvStringGrid1->setCurrentIndex(QModelIndex());
    f.messages.clear();
    w.ActionSongChange->trigger();
    w.ActionSongCancel->trigger();
    EXPECT_EQ(f.shown(), "변경할 내용이 없습니다\n취소할 내용이 없습니다");
}

TEST(OrderWindow, WritingTheRecipientBackIntoHisRecord) {
    struct Case {
        const char* name;
        bool tick;
        const char* stored; // QBM22 afterwards
    } cases[] = {
        {"found, not ticked: his record stays", false, "서울 강남구 역삼동"},
        {"found, ticked: his record takes the delivery's address", true, "부산 해운대구 우동"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.order1("후불", {});
        f.addGuest("         2",
                   {{"QBM03", "김영희"}, {"QBM22", "서울 강남구 역삼동"}, {"QBM05", "2030.01.01"}});
        TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
        pressKey(&w, Qt::Key_F6);
        typeText(w.xEditQBD03, "김영");
        onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { pressKey(s, Qt::Key_F12); });
        pressKey(&w, Qt::Key_F8);
        EXPECT_EQ(w.SongMode(), "기존고객");
        EXPECT_EQ(w.xEditQBD05->Text(), "         2");
        EXPECT_EQ(w.SongAddress->Address->Text(), "서울 강남구 역삼동");
        w.SongAddress->Address->SetText("부산 해운대구 우동");
        w.CheckBoxUpdate->setChecked(c.tick);
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.deliveries({"QBD22"}), "부산 해운대구 우동");
        EXPECT_EQ(f.guest("2", "QBM22").trimmed(), c.stored);
        EXPECT_EQ(f.guest("2", "QBM05"), "2030.01.01"); // the last trade never goes back
    }
}

TEST(OrderWindow, TheReceiptButtonWaitsForTheBusinessRegistrationWindow) {
    OrderFixture f;
    f.order1("후불", {});
    {
        TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
        EXPECT_FALSE(w.ButtonSaup->isEnabled());
        w.close();
    }
    QList<TSaupDefaults> asked;
    TOrderWindowLinks links;
    links.OpenBusinessInfo = [&](QWidget*, const TSaupDefaults& d) { asked << d; };
    TFormQBOrderData::SetLinks(links);
    const auto unlink = qScopeGuard([] { TFormQBOrderData::SetLinks({}); });
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    pressKey(&w, Qt::Key_F4);
    ASSERT_EQ(asked.size(), 1);
    const TSaupDefaults& d = asked[0];
    EXPECT_EQ(QStringList({d.OwnerNo, d.OwnerKind, d.TradeName, d.Representative, d.Contact, d.Address,
                           d.Detail, d.Mobile, d.Email})
                  .join('|')
                  .toStdString(),
              "         1|||홍길동|홍길동|경기 수원시 팔달구 인계동|12번지|010-1111-2222 |");
}

// A recipient registered with a delivery is registered with it: a delivery
// that cannot be stored leaves him unregistered, and the next try stores
// the delivery to him and him once.
TEST(OrderWindow, ARecipientIsRegisteredOnceWhenHisDeliveryCannotBeStored) {
    OrderFixture f;
    f.order1("후불", {});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    pressKey(&w, Qt::Key_F6);
    onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { s->NewGuest(); });
    pressKey(&w, Qt::Key_F8);
    w.xEditQBD03->SetText("박새로");
    // The clock stands still on a key another delivery holds: no free key.
    const QDateTime stuck(QDate(2026, 12, 12), QTime(11, 0, 0, 0));
    qb::Clock::setFixed(stuck);
    f.add(OpenQBD, {{"QBD77", formatRecordKey(stuck)}, {"QBD01", "261201-199999999"}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.messages.clear();
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.shown(), deliveryKeyExhaustedText());
        EXPECT_TRUE(w.ButtonSongSave->isEnabled());
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}).size(), 1);
    }
    qb::Clock::setFixed(stuck.addMSecs(5));
    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.deliveries({"QBD01", "QBD03", "QBD05"}), "261201-199999999||\n261201-100000000|박새로|2");
    EXPECT_EQ(f.guests({"QBM03", "QBM06"}, "2"), "박새로|1");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}).size(), 2);
}

// A state or bank the lists no longer offer is shown and saved back, not blanked.
TEST(OrderWindow, AStoredWordTheListsLackIsKept) {
    OrderFixture f;
    f.order1("보류", {});
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        qbh.setOrderTag("QBH01");
        ASSERT_TRUE(qbh.seek("261201-100000000"));
        qbh.change([](DataSet& d) { d.setField("QBH42", "우체국"); });
    }
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "보류");
    EXPECT_EQ(w.ComboBoxQBH42->currentText(), "우체국");
    pressKey(&w, Qt::Key_F5);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.table(OpenQBH, {"QBH02", "QBH42"}), "보류|우체국");
}

// Two PCs on one order. The header another PC changed after this window
// showed it is not written back by the totals a delivery save stores (the
// header as stored takes the new totals); "주문정보 변경[F5]" reads the
// header again, and its save over another change asks; a delivery changed
// elsewhere while this window changes it is not overwritten.
TEST(OrderWindow, ASaveNeverWritesOverWhatAnotherPCChanged) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"}});
    TFormQBOrderData& w = f.open("REP", "         1", "261201-100000000");
    const QString key = "261201-100000000";
    f.changeElsewhere(OpenQBH, 1, {{"QBH06", "이"}});
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 2));
    w.ActionSongChange->trigger();
    w.xEditQBD31->SetText("곶감(2)");
    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), OrderRecords::headerKeptText(false));
    EXPECT_EQ(f.deliveries({"QBD31"}), "곶감(2)");
    EXPECT_EQ(f.order(key, "QBH06"), "이");
    EXPECT_EQ(f.order(key, "QBH31"), "곶감(2)");
    EXPECT_EQ(w.xEditQBH06->Text(), "이");

    f.changeElsewhere(OpenQBH, 1, {{"QBH06", "박"}});
    pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(w.xEditQBH06->Text(), "박");
    f.changeElsewhere(OpenQBH, 1, {{"QBH43", "다른 PC"}});
    w.xEditQBH06->SetText("최");
    f.messages.clear();
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), xRecordChangedText());
    EXPECT_TRUE(w.ButtonOrderSave->isEnabled());
    EXPECT_EQ(w.xEditQBH06->Text(), "최");
    EXPECT_EQ(f.order(key, "QBH06"), "박");
    EXPECT_EQ(f.order(key, "QBH43"), "다른 PC");
    pressKey(&w, Qt::Key_Escape);

    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 2));
    w.ActionSongChange->trigger();
    f.changeElsewhere(OpenQBD, 1, {{"QBD33", "50000"}});
    w.xEditQBD33->SetText("35000");
    f.messages.clear();
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), xRecordChangedText());
    EXPECT_EQ(f.deliveries({"QBD31", "QBD33"}), "곶감(2)|50000");
    EXPECT_TRUE(w.ButtonSongSave->isEnabled());
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(xTrim(w.xEditQBD33->Text()), "50,000");
}

// Another PC gives the customer a new number (1 to 60) while one of his
// orders is open here: a delivery added or a header saved writes nothing
// under number 1; the user is told the customer was renumbered, not deleted,
// and the window shows the order under 60, where the next save goes.
// Another PC gives customer `from` the number `to` (관리번호변경).
void renumberElsewhere(OrderFixture& f, const QString& from, const QString& to) {
    ASSERT_TRUE(runElsewhere([&] {
        GuestRecords(f.folder()).MoveGuestLinks(xPadLeft(from, 10), xPadLeft(to, 10));
        DataSet qbm;
        OpenQBM(f.folder(), qbm, false, false);
        qbm.setOrderTag("QBM01");
        if (!qbm.seek(xPadLeft(from, 10))) throw 1;
        qbm.change([&](DataSet& d) { d.setField("QBM01", xPadLeft(to, 10)); });
    }));
}

TEST(OrderWindow, ACustomerRenumberedElsewhereTakesTheOpenOrderAlong) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"}});
    const QString key = "261201-100000000";
    TFormQBOrderData& w = f.open("REP", "         1", key);
    const auto renumber = [&](const QString& from, const QString& to) { renumberElsewhere(f, from, to); };
    renumber("1", "60");
    pressKey(&w, Qt::Key_F6);
    pressKey(&w, Qt::Key_F7);
    w.xEditQBD31->SetText("사과(2)");
    w.xEditQBD33->SetText("40000");
    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(f.messages.count(), 1) << f.shown().toStdString();
    EXPECT_TRUE(f.shown().contains("고객의 번호를 1에서 60(으)로 변경")) << f.shown().toStdString();
    EXPECT_NE(f.shown(), xRecordDeletedText());
    EXPECT_EQ(f.deliveries({"QBD05", "QBD31"}), "60|곶감(1)");
    EXPECT_EQ(xTrim(w.xEditQBM01->Text()), "60");
    EXPECT_EQ(xTrim(w.xEditQBD05->Text()), "60");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 1) << f.shown().toStdString();
    EXPECT_EQ(f.deliveries({"QBD05", "QBD31"}), "60|곶감(1)\n60|사과(2)");
    EXPECT_EQ(f.order(key, "QBH05"), "60");

    // The header saved after another renumbering.
    renumber("60", "70");
    pressKey(&w, Qt::Key_F5);
    w.xEditQBH06->SetText("최");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 2) << f.shown().toStdString();
    EXPECT_EQ(f.order(key, "QBH05"), "70");
    EXPECT_EQ(f.order(key, "QBH06"), "김");
    EXPECT_EQ(f.table(OpenQBH, {"QBH05"}, "QBH05 = \"        60\""), "");
    EXPECT_EQ(xTrim(w.xEditQBM01->Text()), "70");
}

// A window opened on a number another PC changed since its caller read it:
// an order shows its orderer as the order holds him now; a new order for a
// number no customer holds says what happened and its "작업완료[Esc]" closes it.
TEST(OrderWindow, OpenedOnANumberAnotherPCRenumbered) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"}});
    const QString key = "261201-100000000";
    renumberElsewhere(f, "1", "60");
    TFormQBOrderData& w = f.open("REP", "         1", key);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(xTrim(w.xEditQBM01->Text()), "60");
    EXPECT_EQ(w.xEditQBM03->Text(), "홍길동");
    EXPECT_EQ(w.xEditQBH06->Text(), "김");
    EXPECT_TRUE(w.ButtonSongAdd->isEnabled());
    w.close();

    TFormQBOrderData& added = f.open("ADD", "         1");
    EXPECT_EQ(f.shown(), xOwnerMissingText("고객", "1"));
    EXPECT_EQ(OrderFixture::enabled(added), "작업완료[Esc]");
    const QPointer<TFormQBOrderData> shut = &added;
    pressKey(&added, Qt::Key_Escape);
    EXPECT_TRUE(!shut || !shut->isVisible());
    EXPECT_EQ(f.table(OpenQBH, {"QBH01"}), key);
}

// The customer is renumbered while the save already runs (here: while it asks
// about a recipient number another PC took): the number is checked again with
// the order held, so neither the delivery nor the new recipient is written.
TEST(OrderWindow, ACustomerRenumberedDuringTheSaveWritesNoDelivery) {
    OrderFixture f;
    f.order1("후불", {});
    const QString key = "261201-100000000";
    TFormQBOrderData& w = f.open("REP", "         1", key);
    pressKey(&w, Qt::Key_F6);
    onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { s->NewGuest(); });
    pressKey(&w, Qt::Key_F8);
    ASSERT_EQ(w.xEditQBD05->Text(), "         2");
    typeText(w.xEditQBD03, "박새로");
    w.xEditQBD31->SetText("사과(1)");
    f.addGuest("         2", {{"QBM03", "다른PC"}});
    f.messages.clear();
    f.messages.answer(true);
    MessageHandler script = setMessageHandler({});
    setMessageHandler([&](BoxKind kind, const QString& text) {
        if (kind == BoxKind::Question) renumberElsewhere(f, "1", "60");
        return script(kind, text);
    });
    const auto restore = qScopeGuard([&] { setMessageHandler(script); });
    f.activate();
    pressKey(&w, Qt::Key_F12);
    EXPECT_TRUE(f.shown().contains("고객의 번호를 1에서 60(으)로 변경")) << f.shown().toStdString();
    EXPECT_EQ(f.deliveries({"QBD77"}), "");
    EXPECT_EQ(f.guest("3", "QBM03"), "<none>");
    EXPECT_EQ(f.order(key, "QBH05"), "60");
    EXPECT_EQ(xTrim(w.xEditQBM01->Text()), "60");
}

// Another PC adds a delivery to the order while this window changes its
// header: after "예" the window shows the stored header with every delivery
// that hangs on it, the new one listed too.
TEST(OrderWindow, AfterYesTheStoredOrderShowsWithItsDeliveries) {
    OrderFixture f;
    f.order1("후불", {{"261201-100000001", "접수", "곶감(1)", "30000", "선불", "4000"}});
    const QString key = "261201-100000000";
    TFormQBOrderData& w = f.open("REP", "         1", key);
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 2);
    pressKey(&w, Qt::Key_F5);
    ASSERT_TRUE(runElsewhere([&] {
        f.add(OpenQBD, {{"QBD77", "261201-100000002"}, {"QBD01", key}, {"QBD02", "접수"}, {"QBD03", "이웃"},
                        {"QBD05", "         1"}, {"QBD31", "대추(1)"}, {"QBD32", "1"}, {"QBD33", "20000"}});
        OrderRecords(f.folder()).RecomputeTotals(key);
    }));
    w.xEditQBH06->SetText("최");
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), xRecordChangedText());
    EXPECT_EQ(w.xEditQBH06->Text(), "김");
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 3);
    EXPECT_EQ(w.AdvStringGrid1->cell(2, 3), "대추(1)");
}

namespace {

const QString kOrder = "261201-100000000";
const QString kGoodsA = "261201-100000001", kGoodsB = "261201-100000002";

// An order of customer 1 with goodsA 10,000 and goodsB 5,000, its header
// holding their totals, open in the order window.
struct TwoDeliveries : OrderFixture {
    TwoDeliveries(const char* orderState = "후불", const char* deliveryState = "접수") {
        order1(orderState, {{"261201-100000001", deliveryState, "goodsA", "10000", "선불", "0"},
                            {"261201-100000002", deliveryState, "goodsB", "5000", "선불", "0"}});
        OrderRecords(folder()).RecomputeTotals(kOrder);
        open("REP", "         1", kOrder);
    }
    // The header's goods, bundles, sales and freight as stored.
    QString totals() { return table(OpenQBH, {"QBH31", "QBH32", "QBH33", "QBH34"}); }
    // Another PC's delivery goodsC 3,000 on the order, with its totals.
    void addElsewhere() {
        ASSERT_TRUE(runElsewhere([&] {
            add(OpenQBD, {{"QBD77", "261201-100000003"}, {"QBD01", kOrder}, {"QBD02", "접수"}, {"QBD03", "이웃"},
                          {"QBD05", "         1"}, {"QBD31", "goodsC"}, {"QBD32", "1"}, {"QBD33", "3000"},
                          {"QBD35", "선불"}});
            OrderRecords(folder()).RecomputeTotals(kOrder);
        }));
    }
    // Another PC changes goodsA (no fields: deletes it), with the order's totals.
    void changeGoodsAElsewhere(const Fields& fields) {
        changeElsewhere(OpenQBD, 1, fields);
        ASSERT_TRUE(runElsewhere([&] { OrderRecords(folder()).RecomputeTotals(kOrder); }));
    }
    void select(int row) { window->AdvStringGrid1->setCurrentIndex(window->AdvStringGrid1->model()->index(row, 2)); }
};

} // namespace

// Two PCs, a cancel in this window against what another PC did meanwhile:
// a delivery cancelled is stored with its order's totals in one step, the
// answer to a question never leaves the header with totals its deliveries do
// not have, and a delivery changed or deleted since the list showed it is
// not cancelled unasked.
TEST(OrderWindow, ACancelAgainstAnotherPCKeepsTheHeaderWithItsDeliveries) {
    const QString confirm = TFormQBOrderData::cancelDeliveryQuestion(
        "홍길동", "경기 수원시 팔달구 인계동 12번지", "goodsA");
    struct Case {
        const char* name;
        std::function<void(TwoDeliveries&)> elsewhere;
        QList<bool> answers; // after the confirmation
        QStringList shown;   // after the confirmation (all, for a row gone before it)
        const char* states;  // goodsA, goodsB, and goodsC when added
        const char* totals;
        const char* taker; // QBH06
    } cases[] = {
        {"a delivery added elsewhere, then the cancel",
         [](TwoDeliveries& f) { f.addElsewhere(); },
         {false},
         {},
         "취소|접수|접수",
         "goodsB,goodsC|2|8000|0",
         "김"},
        {"the header changed elsewhere: the cancel and the totals stored, the header's fields as stored",
         [](TwoDeliveries& f) { f.changeElsewhere(OpenQBH, 1, {{"QBH06", "이"}}); },
         {false},
         {OrderRecords::headerKeptText(true)},
         "취소|접수",
         "goodsB|1|5000|0",
         "이"},
        {"goodsA changed elsewhere, 예: cancelled as stored",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({{"QBD33", "12000"}}); },
         {true},
         {xChangedActText("배송취소")},
         "취소|접수",
         "goodsB|1|5000|0",
         "김"},
        {"goodsA changed elsewhere, 아니오: nothing written",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({{"QBD33", "12000"}}); },
         {false},
         {xChangedActText("배송취소")},
         "접수|접수",
         "goodsA,goodsB|2|17000|0",
         "김"},
        {"goodsA deleted elsewhere",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({}); },
         {},
         {xRecordDeletedText()},
         "접수",
         "goodsB|1|5000|0",
         "김"},
        {"goodsA sent elsewhere",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({{"QBD02", "완료"}}); },
         {},
         {"완료상태는 배송취소가 안됩니다"},
         "완료|접수",
         "goodsA,goodsB|2|15000|0",
         "김"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoDeliveries f;
        TFormQBOrderData& w = *f.window;
        c.elsewhere(f);
        f.select(0);
        f.messages.clear();
        f.messages.answer(true);
        for (bool a : c.answers)
            f.messages.answer(a);
        w.ActionSongCancel->trigger();
        const bool gone = c.shown == QStringList{xRecordDeletedText()};
        EXPECT_EQ(f.messages.texts(), gone ? c.shown : QStringList{confirm} + c.shown);
        EXPECT_EQ(f.deliveries({"QBD02"}).replace('\n', '|'), c.states);
        EXPECT_EQ(f.totals(), c.totals);
        EXPECT_EQ(f.order(kOrder, "QBH06"), c.taker);
        // The window shows the order as stored.
        EXPECT_EQ(xTrim(w.xEditQBH31->Text()), f.order(kOrder, "QBH31"));
        EXPECT_EQ(w.AdvStringGrid1->rowCount() - 1, QString(c.states).count('|') + 1);
    }
}

// Two PCs, a delivery changed in this window against what another PC did
// meanwhile: stored with its order's totals in one step; "저장하지
// 않았습니다" only when nothing was stored.
TEST(OrderWindow, ADeliveryChangeAgainstAnotherPCKeepsTheHeaderWithItsDeliveries) {
    struct Case {
        const char* name;
        std::function<void(TwoDeliveries&)> elsewhere;
        bool answer;
        QString shown;
        const char* stored; // the deliveries' QBD31, QBD33 and QBD02
        const char* totals;
        const char* taker;
        bool editing; // the change still in the delivery part
    } cases[] = {
        {"the header changed elsewhere, 예 to a question",
         [](TwoDeliveries& f) { f.changeElsewhere(OpenQBH, 1, {{"QBH06", "이"}}); }, true,
         OrderRecords::headerKeptText(false), "goodsA|7000|접수\ngoodsB|5000|접수", "goodsA,goodsB|2|12000|0",
         "이", false},
        {"the header changed elsewhere, 아니오 to a question",
         [](TwoDeliveries& f) { f.changeElsewhere(OpenQBH, 1, {{"QBH06", "이"}}); }, false,
         OrderRecords::headerKeptText(false), "goodsA|7000|접수\ngoodsB|5000|접수", "goodsA,goodsB|2|12000|0",
         "이", false},
        {"a delivery added elsewhere", [](TwoDeliveries& f) { f.addElsewhere(); }, false, "",
         "goodsA|7000|접수\ngoodsB|5000|접수\ngoodsC|3000|접수", "goodsA,goodsB,goodsC|3|15000|0", "김", false},
        {"goodsA changed elsewhere, 예: nothing stored, the stored one shown",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({{"QBD31", "goodsA2"}}); }, true, xRecordChangedText(),
         "goodsA2|10000|접수\ngoodsB|5000|접수", "goodsA2,goodsB|2|15000|0", "김", true},
        {"goodsA cancelled elsewhere, 아니오: nothing stored, the input kept",
         [](TwoDeliveries& f) { f.changeGoodsAElsewhere({{"QBD02", "취소"}}); }, false, xRecordChangedText(),
         "goodsA|10000|취소\ngoodsB|5000|접수", "goodsB|1|5000|0", "김", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoDeliveries f;
        TFormQBOrderData& w = *f.window;
        f.select(0);
        w.ActionSongChange->trigger();
        c.elsewhere(f);
        w.xEditQBD33->SetText("7000");
        f.messages.clear();
        f.messages.answer(c.answer);
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(f.shown(), c.shown);
        EXPECT_EQ(f.deliveries({"QBD31", "QBD33", "QBD02"}), c.stored);
        EXPECT_EQ(f.totals(), c.totals);
        EXPECT_EQ(f.order(kOrder, "QBH06"), c.taker);
        EXPECT_EQ(w.ButtonSongSave->isEnabled(), c.editing);
    }
}

// A payment on one PC and a change of the amount due on the other: the order
// owes the difference and is listed among the partly paid ("미결" with a
// payment), never "완결" with an amount due.
TEST(OrderWindow, APaymentElsewhereAndARaisedAmountLeaveTheOrderOwing) {
    TwoDeliveries f("미결", "완료");
    TFormQBOrderData& w = *f.window;
    ASSERT_EQ(f.totals(), "goodsA,goodsB|2|15000|0");
    // Paid in full on the other PC.
    f.changeElsewhere(OpenQBH, 1,
                      {{"QBH02", "완결"}, {"QBH41", "2026.12.12"}, {"QBH42", "국민"}, {"QBH44", "15000"}});
    f.select(1);
    w.ActionSongChange->trigger();
    w.xEditQBD33->SetText("6000");
    f.messages.clear();
    f.messages.answers({true, true});
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.deliveries({"QBD33"}), "10000\n6000");
    EXPECT_EQ(f.table(OpenQBH, {"QBH02", "QBH33", "QBH34", "QBH44", "QBH42"}), "미결|16000|0|15000|국민");
    EXPECT_EQ(f.shown(), OrderRecords::headerKeptText(false));
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "미결");

    // An amount that falls leaves a settled order settled.
    f.changeElsewhere(OpenQBH, 1, {{"QBH02", "완결"}});
    pressKey(&w, Qt::Key_F5);
    pressKey(&w, Qt::Key_Escape);
    f.select(1);
    w.ActionSongChange->trigger();
    w.xEditQBD33->SetText("4000");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.table(OpenQBH, {"QBH02", "QBH33", "QBH44"}), "완결|14000|15000");
}

// A memo that did not change is not written again: on a full disk under
// the memos the orderer is saved, and 본인수령 with 저장후 계속[F11] stores
// one delivery with its order's totals and goes on to the next.
TEST(OrderWindow, AMemoThatDidNotChangeNeedsNoSpace) {
    QB_ON_FULL_DISK();
    OrderFixture f;
    f.order1("후불", {});
    OrderRecords(f.folder()).RecomputeTotals(kOrder);
    const QByteArray memo = qb::cp949::encode(u"단골\r\n");
    QDir().mkpath(f.path("MEMO"));
    writeFile(f.path("MEMO/QBM-1.TXT"), memo);
    TFormQBOrderData& w = f.open("REP", "         1", kOrder);
    ASSERT_EQ(w.Memo1->toPlainText(), "단골");
    fulldisk::Full full(f.path("MEMO"));

    pressKey(&w, Qt::Key_F3);
    w.xEditQBM24->SetText("031 -999-8888");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(xTrim(f.guest("1", "QBM24")), "031 -999-8888");

    pressKey(&w, Qt::Key_F6);
    pressKey(&w, Qt::Key_F7);
    w.xEditQBD31->SetText("ITEM1");
    w.xEditQBD33->SetText("5000");
    pressKey(&w, Qt::Key_F11);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.deliveries({"QBD31", "QBD33"}), "ITEM1|5000");
    EXPECT_EQ(f.table(OpenQBH, {"QBH31", "QBH32", "QBH33"}), "ITEM1|1|5000");
    EXPECT_EQ(w.SongMode(), "배송추가");
    EXPECT_EQ(fileBytes(f.path("MEMO/QBM-1.TXT")), memo);
}

// A delivery whose recipient is written back ("변경된 신상을 고객정보에
// 반영") while his memo cannot be written: nothing of it is stored, neither
// the delivery nor his record, and the input stays; once there is space the
// same key stores the delivery once, with its order's totals, and him.
TEST(OrderWindow, OnAFullDiskADeliveryWithItsRecipientIsStoredWholeOrNotAtAll) {
    QB_ON_FULL_DISK();
    struct Case {
        const char* name;
        bool change; // 배송변경 of the listed delivery, or a new one to customer 2
        int key;
        const char* before; // deliveries QBD31|QBD33, "/", header QBH31|QBH32|QBH33
        const char* after;
        const char* memoFile;
    } cases[] = {
        {"a new delivery to another customer, 저장후 계속[F11]", false, Qt::Key_F11,
         "/|0|0", "ITEMD|6000/ITEMD|1|6000", "MEMO/QBM-2.TXT"},
        {"배송변경, 저장[F12]", true, Qt::Key_F12, "ITEM|24000/ITEM|1|24000", "ITEM|25000/ITEM|1|25000",
         "MEMO/QBM-1.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        if (c.change)
            f.order1("후불", {{"261201-100000001", "접수", "ITEM", "24000", "선불", "0"}});
        else
            f.order1("후불", {});
        OrderRecords(f.folder()).RecomputeTotals(kOrder);
        f.addGuest("         2", {{"QBM03", "김영희"}, {"QBM22", "서울 강남구 역삼동"}});
        QDir().mkpath(f.path("MEMO"));
        const QByteArray memo = qb::cp949::encode(u"첫 메모\r\n");
        writeFile(f.path(c.memoFile), memo);
        TFormQBOrderData& w = f.open("REP", "         1", kOrder);
        if (c.change) {
            w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 2));
            w.ActionSongChange->trigger();
            w.xEditQBD33->SetText("25000");
        } else {
            pressKey(&w, Qt::Key_F6);
            typeText(w.xEditQBD03, "김영");
            onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { pressKey(s, Qt::Key_F12); });
            pressKey(&w, Qt::Key_F8);
            ASSERT_EQ(w.xEditQBD05->Text(), "         2");
            w.xEditQBD31->SetText("ITEMD");
            w.xEditQBD33->SetText("6000");
        }
        ASSERT_EQ(w.Memo2->toPlainText(), "첫 메모");
        w.Memo2->setPlainText("첫 메모\n둘째 줄");
        w.SongAddress->Address->SetText("부산 해운대구 우동");
        w.CheckBoxUpdate->setChecked(true);
        const QString recipient = c.change ? "1" : "2";
        const QString address = xTrim(f.guest(recipient, "QBM22"));
        const auto stored = [&] {
            return f.deliveries({"QBD31", "QBD33"}) + "/" + f.table(OpenQBH, {"QBH31", "QBH32", "QBH33"});
        };
        {
            fulldisk::Full full(f.path("MEMO"));
            pressKey(&w, c.key);
            ASSERT_EQ(f.messages.count(), 1);
            EXPECT_TRUE(f.shown().contains("디스크 공간 부족")) << f.shown().toStdString();
            EXPECT_EQ(stored(), c.before);
            EXPECT_EQ(xTrim(f.guest(recipient, "QBM22")), address);
            EXPECT_EQ(fileBytes(f.path(c.memoFile)), memo);
            EXPECT_TRUE(w.ButtonSongSave->isEnabled());
        }
        f.messages.clear();
        pressKey(&w, c.key);
        EXPECT_EQ(f.shown(), "");
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(xTrim(f.guest(recipient, "QBM22")), "부산 해운대구 우동");
        EXPECT_EQ(f.fileText(c.memoFile), "첫 메모\r\n둘째 줄\r\n");
        // F11 goes on to the next delivery; F12 ends the input.
        EXPECT_EQ(w.ButtonSongSave->isEnabled(), c.key == Qt::Key_F11);
    }
}

// The order's header cannot be written after the delivery: what the save
// wrote goes back, and so does the recipient registered for it; the same key
// registers him again. When even the take-back cannot be written (the data
// folder went away meanwhile) the window says that the delivery stays, and
// the same key stores the order's totals with it: one delivery, one recipient.
TEST(OrderWindow, AHeaderThatCannotBeWrittenLeavesOneDeliveryAndOneRecipient) {
    OrderFixture f;
    f.order1("후불", {});
    OrderRecords(f.folder()).RecomputeTotals(kOrder);
    TFormQBOrderData& w = f.open("REP", "         1", kOrder);
    pressKey(&w, Qt::Key_F6);
    onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { s->NewGuest(); });
    pressKey(&w, Qt::Key_F8);
    w.xEditQBD03->SetText("박새로");
    w.xEditQBD31->SetText("ITEM");
    w.xEditQBD33->SetText("6000");
    const auto stored = [&] {
        return f.deliveries({"QBD03", "QBD33"}) + "/" + f.table(OpenQBH, {"QBH31", "QBH33"}) + "/" +
               QString::number(f.rows(OpenQBM, {"QBM01"}).size());
    };
    const auto hooked = qScopeGuard([] { qb::orders::setDeliveryWrittenHook({}); });

    const QString orders = f.path("QBH.DBF"), away = orders + "-away";
    qb::orders::setDeliveryWrittenHook([&](const QString&) { ASSERT_TRUE(QFile::rename(orders, away)); });
    pressKey(&w, Qt::Key_F12);
    ASSERT_TRUE(QFile::rename(away, orders));
    EXPECT_EQ(f.messages.count(), 1) << f.shown().toStdString();
    EXPECT_EQ(stored(), "/|0/1");
    EXPECT_EQ(w.SongMode(), "고객등록");
    EXPECT_TRUE(w.ButtonSongSave->isEnabled());

    f.messages.clear();
    std::unique_ptr<GoneFolder> gone;
    qb::orders::setDeliveryWrittenHook([&](const QString&) { gone = std::make_unique<GoneFolder>(f.data()); });
    pressKey(&w, Qt::Key_F12);
    gone.reset();
    qb::orders::setDeliveryWrittenHook({});
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.shown().contains("을 되돌리지도 못했습니다") && f.shown().contains("같은 저장을 다시 하면"))
        << f.shown().toStdString();
    EXPECT_EQ(stored(), "박새로|6000/|0/2");
    EXPECT_TRUE(w.ButtonSongSave->isEnabled());

    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(stored(), "박새로|6000/ITEM|6000/2");
    EXPECT_EQ(f.guests({"QBM03", "QBM06"}, "2"), "박새로|1");
}
