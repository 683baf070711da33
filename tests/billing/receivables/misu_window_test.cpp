// The receivables window driven with keys, boxes and cells over real tables:
// the two lists, payments, dunning texts through a recording dispatcher, the
// payment import from a sheet, the customer card, order windows, the tracking
// page, the settings and the Excel export.
#include "misu_support.h"

#include "billing/receivables/TFormQBMisu.h"
#include "billing/receivables/TFormQBMisuEnt.h"
#include "common/unwritable_file.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/main/xModuleHooks.h"
#include "core/requests/xSMSRequest.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/ini/inifile.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using qb::kit::TxStringGrid;
using qb::kit::WindowRegistry;

namespace {

const QString kFixtures = QStringLiteral(QB_FIXTURES_DIR "/xls/");

// Takes the requests in place of the gateway windows; `answer` gives each
// automatic request its outcome.
class RecordingDispatcher : public TSmsDispatcher {
  public:
    explicit RecordingDispatcher(QList<TxSMS>& requests, std::function<QString(const TxSMS&)> answer = {})
        : m_requests(requests), m_answer(std::move(answer)) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& request) override {
        if (request.AutoSend) request.Result = m_answer ? m_answer(request) : TxSMS::sent();
        m_requests.append(request);
    }
    void Show() override {}

  private:
    QList<TxSMS>& m_requests;
    std::function<QString(const TxSMS&)> m_answer;
};

// The customer card as the window reaches it.
class FakeGuestCard : public QWidget, public TGuestCard {
  public:
    FakeGuestCard() { setObjectName(QStringLiteral("FormQBGuest")); }
    void LocateGuest(QObject* sender, const TOpenRecordArgs& args) override {
        senders << sender;
        numbers << args.Number;
        phones << args.Phone + args.CidKey;
    }
    void NewGuestFromPhone(const QString&, const QString&) override {}
    QList<QObject*> senders;
    QStringList numbers, phones;
};

struct MisuWindowFixture : MisuFixture {
    QList<TxSMS> requests;
    std::unique_ptr<TSmsDispatcher> saved;
    std::unique_ptr<TFormQBMisu> window;

    explicit MisuWindowFixture(bool complete = false) : MisuFixture(complete) {
        saved = setSmsDispatcher(std::make_unique<RecordingDispatcher>(requests));
        addCustomer("1", QStringLiteral("홍길동"), "010-1111-2222");
        addCustomer("2", QStringLiteral("김갑동"), "010-3333-4444");
        addOrder("261201-100000001", QStringLiteral("미결"), "1", 20000, 6000);
        addOrder("261201-100000002", QStringLiteral("미결"), "2", 15000, 3000);
        addOrder("261201-100000003", QStringLiteral("미결"), "1", 30000, 3000, 5000);
        addOrder("261201-100000004", QStringLiteral("미결"), "2", 12000, 3000, 2000);
        addOrder("261201-100000005", QStringLiteral("완결"), "1", 9000, 3000, 12000);
        addDelivery("261201-200000001", "261201-100000001", "1234-5678 9012", "2026.12.02");
    }
    ~MisuWindowFixture() {
        window.reset();
        setSmsDispatcher(std::move(saved));
        WindowRegistry::instance().clear();
    }
    void answers(std::function<QString(const TxSMS&)> answer) {
        setSmsDispatcher(std::make_unique<RecordingDispatcher>(requests, std::move(answer)));
    }

    TFormQBMisu& open() {
        if (!window) {
            window = std::make_unique<TFormQBMisu>();
            WindowRegistry::instance().add(window.get());
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    TxStringGrid* grid() { return window->ActiveTab() == 2 ? window->Tab2.Grid : window->Tab1.Grid; }
    QString cell(int row, int column) { return grid()->cell(row, column); }
    // The data rows of the list in front, each as the cells of `columns` joined by "|".
    QStringList rows(std::initializer_list<int> columns) {
        QStringList out;
        for (int r = 1; r < grid()->rowCount(); ++r) {
            QStringList v;
            for (int c : columns)
                v << grid()->cell(r, c);
            out << v.join('|');
        }
        return out;
    }
    // The row of an order in the list in front; 0 when it is not listed.
    int rowOf(const QString& key) {
        for (int r = 1; r < grid()->rowCount(); ++r)
            if (grid()->cell(r, TFormQBMisu::ColOrderNo) == key) return r;
        return 0;
    }
    void select(int row, int column = TFormQBMisu::ColDateTime) {
        grid()->setCurrentIndex(grid()->model()->index(row - 1, column));
    }
    // A box ticked or cleared as a click does it.
    void toggle(int row, int column) {
        const QModelIndex i = grid()->model()->index(row - 1, column);
        const bool ticked = grid()->cellChecked(row, column);
        grid()->model()->setData(i, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // A cell typed into as its editor commits it.
    void type(int row, int column, const QString& text) {
        grid()->model()->setData(grid()->model()->index(row - 1, column), text, Qt::EditRole);
        QCoreApplication::processEvents();
    }
    // The same with the keys: the first opens the cell, Enter closes it.
    void typeKeys(int row, int column, const QString& text) {
        select(row, column);
        QTest::keyClick(grid(), text[0].toLatin1());
        for (QChar c : text.mid(1))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands over its text
        QCoreApplication::processEvents(); // the window writes it
    }
    void key(int k) { pressKey(window.get(), k); }
    // F5 on the open window with a sheet of the fixtures, stored with F12.
    void importFixture(const QString& name) {
        qb::kit::FileDialogScript files;
        files.answer(kFixtures + name);
        whenModal([](QWidget* m) {
            QCoreApplication::processEvents(); // the file dialog comes up with the window
            pressKey(m, Qt::Key_F12);
        });
        key(Qt::Key_F5);
    }
    void settings(const QString& file, const QList<QPair<QString, QString>>& entries) {
        QDir().mkpath(QFileInfo(file).path());
        qb::IniFile ini(file);
        for (const auto& [k, v] : entries)
            ini.writeString("MISU", k, v);
    }
};

using C = TFormQBMisu;

} // namespace

TEST(MisuWindow, ListsShowTheUnpaidAndThePartlyPaidOrders) {
    MisuWindowFixture f;
    f.addOrder("261201-100000006", QStringLiteral("미결"), "9", 1000, 0); // nobody's
    TFormQBMisu& w = f.open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 미결관리"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.ActiveTab(), 1);
    EXPECT_EQ(f.grid()->colCount(), 23);
    EXPECT_EQ(f.grid()->cell(0, C::ColDue), QStringLiteral("   미결금액"));
    EXPECT_EQ(
        f.rows({C::ColNo,      C::ColDateTime, C::ColDue,     C::ColText,    C::ColPay,
                C::ColPaid,    C::ColName,     C::ColPhone,   C::ColMobile,  C::ColWaybill,
                C::ColSent,    C::ColTaker,    C::ColGoods,   C::ColSales,   C::ColBundles,
                C::ColFreight, C::ColAddress,  C::ColMobile2, C::ColGuestNo, C::ColOrderNo}),
        QStringList(
            {QStringLiteral("   1|2026.12.01 09:30|26,000|문자|입금|0|홍길동|031-234-5678|010-1111-2222|"
                            "1234-5678 9012|2026.12.02|김접수|곶감|20,000|  2|6,000|"
                            "경기 수원시 팔달구 인계동 12번지|010-9999-0000|         1|261201-100000001"),
             QStringLiteral("   2|2026.12.02 09:30|18,000|문자|입금|0|김갑동|031-234-5678|010-3333-4444|||"
                            "김접수|곶감|15,000|  2|3,000|경기 수원시 팔달구 인계동 12번지|010-9999-0000|"
                            "         2|261201-100000002"),
             QStringLiteral("   3|2026.12.06 09:30|1,000|문자|입금|0||||||김접수|곶감|1,000|  2|0|||"
                            "         9|261201-100000006")}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(f.grid()->hasCellCheck(r, C::ColText) && !f.grid()->cellChecked(r, C::ColText));
        EXPECT_TRUE(f.grid()->hasCellCheck(r, C::ColPay) && !f.grid()->cellChecked(r, C::ColPay));
    }
    // The last row is selected after a load.
    EXPECT_EQ(f.grid()->currentDataRow(), 3);

    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f.rows({C::ColDue, C::ColPaid, C::ColOrderNo}),
              QStringList({"28,000|5,000|261201-100000003", "13,000|2,000|261201-100000004"}));
}

TEST(MisuWindow, AThousandRowsAtMost) {
    MisuFixture f;
    f.addUnpaidOrders(1001);
    TFormQBMisu w;
    w.show();
    TxStringGrid* grid = w.Tab1.Grid;
    EXPECT_EQ(grid->rowCount(), 1001);
    EXPECT_EQ(grid->cell(1000, C::ColOrderNo), "261201-000001000");
    EXPECT_EQ(grid->cell(1000, C::ColNo), "1000");
    EXPECT_EQ(grid->currentDataRow(), 1000);
}

TEST(MisuWindow, APaymentTickedAndClearedAndOneTypedIntoThePartlyPaidList) {
    MisuWindowFixture f;
    f.open();
    // List 1: the tick pays the amount due today, and settles the order.
    f.toggle(1, C::ColPay);
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.12|||26000|완결"));
    EXPECT_EQ(f.cell(1, C::ColPaid) + "|" + f.cell(1, C::ColPaidDate), "26,000|2026.12.12");
    EXPECT_EQ(
        f.grid()->model()->data(f.grid()->model()->index(0, C::ColPay), Qt::BackgroundRole).value<QColor>(),
        QColor(Qt::yellow));
    // Cleared, the order is owed again.
    f.toggle(1, C::ColPay);
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("|||0|미결"));
    EXPECT_EQ(f.cell(1, C::ColPaid) + "|" + f.cell(1, C::ColPaidDate), "|");
    EXPECT_EQ(
        f.grid()->model()->data(f.grid()->model()->index(0, C::ColPay), Qt::BackgroundRole).value<QColor>(),
        qb::kit::kWhite);
    // A settled order leaves the list at the next load.
    f.toggle(2, C::ColPay);
    f.key(Qt::Key_F4);
    EXPECT_EQ(f.rows({C::ColOrderNo}), QStringList({"261201-100000001"}));

    // List 2: a typed payment settles whatever the amount.
    f.window->PageControl1->setCurrentIndex(1);
    const int row = f.rowOf("261201-100000003");
    f.type(row, C::ColBank, QStringLiteral("농협"));
    f.typeKeys(row, C::ColPaidDate, "12/10");
    f.typeKeys(row, C::ColPaid, "5000");
    EXPECT_EQ(f.payment("261201-100000003"), QStringLiteral("2026.12.10|농협||5000|완결"));
    EXPECT_EQ(f.cell(row, C::ColPaid) + "|" + f.cell(row, C::ColPaidDate), "5,000|2026.12.10");
    // A date that is none stays in the cell and writes nothing.
    f.type(row, C::ColPaidDate, QStringLiteral("내일"));
    EXPECT_EQ(f.messages.last(), TFormQBMisu::badPaidDateText(QStringLiteral("내일")));
    EXPECT_EQ(f.order("261201-100000003", "QBH41"), "2026.12.10");
    // So does an amount below 0, or wider than the order holds; full-width
    // digits are digits.
    f.type(row, C::ColPaidDate, "2026.12.10");
    const struct {
        QString typed, message, stored;
    } amounts[] = {
        {"-5000", QStringLiteral("입금액이 0보다 작습니다 : -5000"), "5000"},
        {"1234567890", QStringLiteral("입금액이 너무 큽니다 (999,999,999원까지) : 1234567890"), "5000"},
        {QStringLiteral("２６,０００"), "", "26000"},
    };
    for (const auto& c : amounts) {
        f.messages.clear();
        f.type(row, C::ColPaid, c.typed);
        EXPECT_EQ(f.messages.texts().join('|'), c.message) << c.typed.toStdString();
        EXPECT_EQ(f.order("261201-100000003", "QBH44"), c.stored) << c.typed.toStdString();
    }
    EXPECT_EQ(f.cell(row, C::ColPaid), "26,000");
    f.messages.clear();
    // A tick then an untick on another row leaves it settled.
    const int other = f.rowOf("261201-100000004");
    f.toggle(other, C::ColPay);
    f.toggle(other, C::ColPay);
    EXPECT_EQ(f.payment("261201-100000004"), QStringLiteral("|||2000|완결"));
    EXPECT_EQ(f.messages.count(), 0);
}

// An order another PC deleted meanwhile: the message that another user deleted it, nothing written.
TEST(MisuWindow, APaymentForAnOrderThatIsGoneIsReported) {
    MisuWindowFixture f;
    f.open();
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        qbh.setOrderTag("QBH01");
        ASSERT_TRUE(qbh.seek("261201-100000001"));
        qbh.change([](DataSet& d) { d.setField("QBH01", "261201-199999999"); });
    }
    const QByteArray before = f.ordersChecksum();
    f.toggle(1, C::ColPay);
    EXPECT_EQ(f.messages.texts(), QStringList({xRecordDeletedText()}));
    EXPECT_EQ(f.ordersChecksum(), before);
    EXPECT_EQ(f.cell(1, C::ColPaid), "26,000"); // the grid keeps what was filled
}

TEST(MisuWindow, GroupTextLogsOnlyWhatWasSent) {
    MisuWindowFixture f;
    f.addOrder("261201-100000006", QStringLiteral("미결"), "3", 1000, 0);
    f.addCustomer("3", QStringLiteral("이을녀"), "010-5555-6666");
    f.settings(f.path("LOG/QBTYPE.INI"),
               {{"MessageOK", "Y"},
                {"Message", QStringLiteral(".고객명님 .미결금액원 (.접수일자 .품목명)")},
                {"MobileK", "031-123-4567"}});
    // The service refuses 김갑동's number.
    f.answers([](const TxSMS& r) { return r.Mobile == "010-3333-4444" ? TxSMS::failed() : TxSMS::sent(); });
    TFormQBMisu& w = f.open();
    ASSERT_EQ(f.grid()->rowCount(), 4);
    f.toggle(1, C::ColText); // 홍길동 is left out
    f.messages.answer(true);
    f.key(Qt::Key_F8);

    ASSERT_EQ(f.requests.size(), 3);
    const TxSMS& test = f.requests[0];
    EXPECT_EQ(test.Name + "|" + test.Mobile + "|" + test.Sender + "|" + QString::number(test.AutoSend),
              QStringLiteral("테스트|031-123-4567|031-123-4567|0"));
    EXPECT_EQ(test.Message, QStringLiteral("홍길동님 26,000원 (2026.12.01 곶감)"));
    QStringList sent;
    for (int i = 1; i < 3; ++i)
        sent << f.requests[i].Mode + "|" + f.requests[i].Name + "|" + f.requests[i].Mobile + "|" +
                    f.requests[i].Message + "|" + QString::number(f.requests[i].AutoSend);
    EXPECT_EQ(sent,
              QStringList({QStringLiteral("P|김갑동|010-3333-4444|김갑동님 18,000원 (2026.12.02 곶감)|1"),
                           QStringLiteral("P|이을녀|010-5555-6666|이을녀님 1,000원 (2026.12.06 곶감)|1")}));
    EXPECT_EQ(f.messages.texts(),
              QStringList({TFormQBMisu::groupNoticeText(), TFormQBMisu::testQuestionText(),
                           TFormQBMisu::groupSummaryText(1, 1)}));
    EXPECT_EQ(f.messages.last(), QStringLiteral("문자발송 완료: 1건, 실패: 1건"));
    EXPECT_EQ(f.logRows(), QStringList({QStringLiteral("3|미결|010-5555-6666|2026.12.12|10:20")}));
    // Reloaded: the failed row keeps its box, the sent one has none.
    EXPECT_EQ(f.rows({C::ColName, C::ColText}),
              QStringList(
                  {QStringLiteral("홍길동|문자"), QStringLiteral("김갑동|문자"), QStringLiteral("이을녀|")}));
    EXPECT_FALSE(f.grid()->hasCellCheck(3, C::ColText));

    // A test that was not right ends it there.
    f.requests.clear();
    f.messages.clear();
    f.messages.answer(false);
    f.key(Qt::Key_F8);
    EXPECT_EQ(f.requests.size(), 1);
    EXPECT_EQ(w.ActiveTab(), 1);
}

// The single text hands the row to the gateway window and is logged at once;
// a customer texted today shows no box on any of his rows.
TEST(MisuWindow, SingleTextAndTheDaysBoxes) {
    MisuWindowFixture f;
    f.addOrder("261201-100000007", QStringLiteral("미결"), "1", 5000, 0);
    TFormQBMisu& w = f.open();
    ASSERT_EQ(f.rows({C::ColName}),
              QStringList({QStringLiteral("홍길동"), QStringLiteral("김갑동"), QStringLiteral("홍길동")}));
    f.select(1);
    f.key(Qt::Key_F7);
    ASSERT_EQ(f.requests.size(), 1);
    // MessageOK "N": no text of ours; no sender set: the PC's own.
    EXPECT_EQ(f.requests[0].Name + "|" + f.requests[0].Mobile + "|" + f.requests[0].Message + "|" +
                  f.requests[0].Sender + "|" + QString::number(f.requests[0].AutoSend),
              QStringLiteral("홍길동|010-1111-2222|||0"));
    EXPECT_FALSE(f.grid()->hasCellCheck(1, C::ColText));
    EXPECT_EQ(f.cell(1, C::ColText), "");
    EXPECT_EQ(f.logRows(), QStringList({QStringLiteral("1|미결|010-1111-2222|2026.12.12|10:20")}));
    f.key(Qt::Key_F4);
    EXPECT_EQ(
        f.rows({C::ColName, C::ColText}),
        QStringList({QStringLiteral("홍길동|"), QStringLiteral("김갑동|문자"), QStringLiteral("홍길동|")}));
    // The partly paid list keeps its own log kind.
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f.rows({C::ColName, C::ColText}),
              QStringList({QStringLiteral("홍길동|문자"), QStringLiteral("김갑동|문자")}));

    // Pop-up item 2 ticks every box from the row down; again, it clears them.
    w.PageControl1->setCurrentIndex(0);
    f.select(2);
    w.Tab1.ActionSelect->trigger();
    EXPECT_TRUE(f.grid()->cellChecked(2, C::ColText));
    f.select(1);
    w.Tab1.ActionSelect->trigger(); // row 1 has no box: ticks from there
    EXPECT_TRUE(f.grid()->cellChecked(2, C::ColText));
    f.select(2);
    w.Tab1.ActionSelect->trigger();
    EXPECT_FALSE(f.grid()->cellChecked(2, C::ColText));
}

TEST(MisuWindow, WithoutADispatcherTextsAreOff) {
    MisuWindowFixture f;
    setSmsDispatcher(nullptr);
    TFormQBMisu& w = f.open();
    EXPECT_FALSE(w.Tab1.ButtonSendOne->isEnabled());
    EXPECT_FALSE(w.Tab1.ButtonSendAll->isEnabled());
    EXPECT_FALSE(w.Tab2.ActionSelect->isEnabled());
    f.key(Qt::Key_F8);
    EXPECT_EQ(f.messages.count(), 0);
    // Without the customer card F2 is off too.
    EXPECT_FALSE(w.Tab1.ButtonGuest->isEnabled());
}

TEST(MisuWindow, ImportFromASheet) {
    MisuWindowFixture f;
    f.addOrder("261201-100000006", QStringLiteral("미결"), "1", 10000, 0);
    f.addOrder("261201-100000007", QStringLiteral("미결"), "1", 20000, 0);
    f.addOrder("261201-100000008", QStringLiteral("미결"), "1", 50000, 0);
    const QByteArray before = f.ordersChecksum();
    f.open();
    qb::kit::FileDialogScript files;
    files.answer(kFixtures + "misu_payments.xls");
    QStringList captions;
    whenModal([&](QWidget* m) {
        auto* ent = qobject_cast<TFormQBMisuEnt*>(m);
        ASSERT_NE(ent, nullptr);
        QCoreApplication::processEvents(); // the file dialog comes up with the window
        TxStringGrid* g = ent->AdvStringGrid1;
        for (int c = 0; c < 6; ++c)
            captions << g->cell(0, c);
        EXPECT_EQ(g->rowCount(), 11);
        EXPECT_EQ(g->cell(1, 0) + "|" + g->cell(1, 1) + "|" + g->cell(1, 2),
                  "261201-100000001|26000|2026-12-01");
        EXPECT_TRUE(ent->ButtonSave->isEnabled());
        pressKey(ent, Qt::Key_F12);
    });
    f.key(Qt::Key_F5);
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("접수번호"), QStringLiteral("입금액"), QStringLiteral("입금일자"),
                           QStringLiteral("입금은행"), QStringLiteral("입금자명"), QStringLiteral("비고")}));
    EXPECT_NE(f.ordersChecksum(), before);
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|농협|홍길동|26000|완결"));
    EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("2026.12.02|국민|김갑동|15000|미결"));
    EXPECT_EQ(f.payment("261201-100000003"), QStringLiteral("|||5000|미결")); // a part paid already
    EXPECT_EQ(f.payment("261201-100000004"),
              QStringLiteral("|||2000|미결")); // the 17-character key's first 16
    EXPECT_EQ(f.payment("261201-100000005"), QStringLiteral("|||12000|완결")); // amount "abc"
    EXPECT_EQ(f.payment("261201-100000006"), QStringLiteral("2026.12.03|하나|박병수|10000|완결"));
    EXPECT_EQ(f.payment("261201-100000007"), QStringLiteral("2026.12.04|기업|최정|20000|완결"));
    ASSERT_EQ(f.messages.count(), 1);
    const QString closing = f.messages.last();
    EXPECT_TRUE(closing.startsWith(
        "전체 자료갯수 10중에 \r자료가 공백이라서 제외된 자료가 1개 이고\r자료가 맞지 않아 "
        "제외된 자료가 5개 이고"))
        << closing.toStdString();
    for (const char* refused :
         {"261201-900000001 - 고유번호를 찾을 수 없습니다", "261201-900000002 - 고유번호를 찾을 수 없습니다",
          "261201-1000000041 - 고유번호를 찾을 수 없습니다", "261201-100000005 - 입금액에 숫자가 없습니다",
          "261201-100000003 - 이미 입금된 자료입니다: 5,000원"})
        EXPECT_TRUE(closing.contains(QString::fromUtf8(refused))) << refused;
    // List 1 was read again: the settled orders are gone.
    EXPECT_EQ(f.rows({C::ColOrderNo}), QStringList({"261201-100000008"}));
    // The refused rows are logged in the home folder (the test run's own).
    QFile log(QDir::home().filePath("DVERR.TXT"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    EXPECT_TRUE(log.readAll().contains("261201-900000001"));
}

// A sheet LibreOffice saved: an amount and a date by formulas are written as
// their results, an error in a column the import does not read leaves its row
// alone; an error as an amount or a bank, and commas that are no thousands'
// groups, refuse their rows and write nothing.
TEST(MisuWindow, ImportFromALibreOfficeSheet) {
    MisuWindowFixture f;
    f.open();
    f.importFixture("lo_payments.xls");
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|농협|홍길동|26000|완결"));
    EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("|||0|미결"));
    EXPECT_EQ(f.payment("261201-100000003"), QStringLiteral("|||5000|미결"));
    EXPECT_EQ(f.payment("261201-100000004"), QStringLiteral("|||2000|미결"));
    ASSERT_EQ(f.messages.count(), 1);
    const QString closing = f.messages.last();
    for (const char* refused : {"3행 261201-100000002 - 입금액 \"#DIV/0!\" : 오류 값 #DIV/0!",
                                "4행 261201-100000003 - 입금은행 \"#N/A\" : 오류 값 #N/A",
                                "5행 261201-100000004 - 입금액의 쉼표가 천 단위가 아닙니다"})
        EXPECT_TRUE(closing.contains(QString::fromUtf8(refused))) << refused << "\n" << qPrintable(closing);
    EXPECT_TRUE(closing.contains("새로 추가된 자료가 0개, 덮어쓴 자료가 1개로")) << qPrintable(closing);
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): an amount joined of constants is
// worked out and paid; one by CONCATENATE refuses its row, named, and writes
// neither an amount of 0 nor the payment's date, bank or payer on the order.
TEST(MisuWindow, ImportFromASheetSavedAgainWithoutItsFormulasValues) {
    MisuWindowFixture f;
    f.open();
    f.importFixture("resaved_payments.xls");
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.01|농협|홍길동|10000|미결"));
    EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("|||0|미결"));
    ASSERT_EQ(f.messages.count(), 1);
    const QString closing = f.messages.last();
    EXPECT_TRUE(closing.contains("3행 261201-100000002 - 입금액 \"\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 "
                                 "저장되어 있지 않습니다)"))
        << qPrintable(closing);
    EXPECT_TRUE(closing.contains("새로 추가된 자료가 0개, 덮어쓴 자료가 1개로")) << qPrintable(closing);
}

// The partly paid list exported: a shop keeps the order numbers and the four
// payment columns in the import's order A to E and reads it back. Every order
// holds that payment already and is passed over, its payment and state kept
// byte for byte.
TEST(MisuWindow, ThePartlyPaidListExportedAndReadBackChangesNothing) {
    MisuWindowFixture f;
    f.addOrder("261201-100000006", QStringLiteral("미결"), "2", 1500000, 6000, 1000000,
               {{"QBH41", "2026.12.03"},
                {"QBH42", QStringLiteral("농협")},
                {"QBH43", QStringLiteral("김갑동 외 1")}});
    // The fixture's partly paid orders as an import leaves them, with a day.
    for (const char* key : {"261201-100000003", "261201-100000004"}) {
        DataSet ds;
        OpenQBH(f.data(), ds, true, false);
        ds.setOrderTag("QBH01");
        ASSERT_TRUE(ds.seek(key));
        ds.change([](DataSet& d) {
            d.setField("QBH41", "2026.12.02");
            d.setField("QBH42", QStringLiteral("국민"));
        });
    }
    TFormQBMisu& w = f.open();
    w.PageControl1->setCurrentIndex(1);
    ASSERT_EQ(f.rows({C::ColOrderNo}).size(), 3);
    whenModal([](QWidget* x) {
        QTest::keyClick(x, Qt::Key_F6);
        QTest::keyClick(x, Qt::Key_Escape);
    });
    f.messages.answer(false); // not opened afterwards
    w.Tab2.ActionExcel->trigger();
    const qb::xls::ReadResult exported = qb::xls::readXls(f.path("DOC/DOLVEN-부분미결-26-12-12.XLS"));
    ASSERT_TRUE(exported.ok()) << qPrintable(exported.error);

    QList<int> columns;
    for (const char* caption : {"접수번호", "입금액", "입금일자", "입금은행", "입금자명"}) {
        columns << int(exported.rows.value(0).indexOf(QString::fromUtf8(caption)));
        ASSERT_GE(columns.last(), 0) << caption;
    }
    qb::xls::Sheet sheet;
    for (const QStringList& row : exported.rows) {
        QStringList cells;
        for (int c : columns)
            cells << row.value(c);
        sheet.rows << cells;
    }
    ASSERT_EQ(sheet.rows.size(), 4);
    EXPECT_EQ(sheet.rows[3].mid(1), QStringList({"1,000,000", "2026.12.03", "농협", "김갑동 외 1"}));
    const QString file = f.path("payments.xls");
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());

    const QByteArray before = f.ordersChecksum();
    const QStringList payments = {f.payment("261201-100000003"), f.payment("261201-100000004"),
                                  f.payment("261201-100000006")};
    w.PageControl1->setCurrentIndex(0);
    f.messages.clear();
    qb::kit::FileDialogScript files;
    files.answer(file);
    whenModal([](QWidget* m) {
        QCoreApplication::processEvents(); // the file dialog comes up with the window
        pressKey(m, Qt::Key_F12);
    });
    f.key(Qt::Key_F5);
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains("자료가 맞지 않아 제외된 자료가 0개"))
        << qPrintable(f.messages.last());
    EXPECT_TRUE(f.messages.last().contains("기존에 존재하는 자료라서 제외된 자료가 3개"))
        << qPrintable(f.messages.last());
    EXPECT_EQ(QStringList({f.payment("261201-100000003"), f.payment("261201-100000004"),
                           f.payment("261201-100000006")}),
              payments);
    EXPECT_EQ(f.ordersChecksum(), before);
}

// The unpaid list exported, a payment typed into its row, and the file read
// back as it is: the import finds its columns by their captions; the rows
// left without a payment are passed over as blank.
TEST(MisuWindow, TheUnpaidListExportedReadsBackAsItIs) {
    MisuWindowFixture f;
    TFormQBMisu& w = f.open();
    ASSERT_EQ(f.rows({C::ColOrderNo}), QStringList({"261201-100000001", "261201-100000002"}));
    whenModal([](QWidget* x) {
        QTest::keyClick(x, Qt::Key_F6);
        QTest::keyClick(x, Qt::Key_Escape);
    });
    f.messages.answer(false); // not opened afterwards
    w.Tab1.ActionExcel->trigger();
    const QString file = f.path("DOC/DOLVEN-미결명단-26-12-12.XLS");
    const qb::xls::ReadResult exported = qb::xls::readXls(file);
    ASSERT_TRUE(exported.ok()) << qPrintable(exported.error);
    qb::xls::Sheet sheet;
    sheet.rows = exported.rows;
    ASSERT_EQ(sheet.rows.size(), 3);
    const QStringList& captions = sheet.rows[0];
    const qsizetype key = captions.indexOf(QStringLiteral("접수번호"));
    const int row = sheet.rows[1].value(key) == "261201-100000001" ? 1 : 2;
    for (const auto& [caption, value] :
         QList<QPair<QString, QString>>{{QStringLiteral("입금액"), "26,000"},
                                        {QStringLiteral("입금일자"), "2026.12.11"},
                                        {QStringLiteral("입금은행"), QStringLiteral("농협")},
                                        {QStringLiteral("입금자명"), QStringLiteral("홍길동")}}) {
        const qsizetype c = captions.indexOf(caption);
        ASSERT_GE(c, 0) << caption.toStdString();
        sheet.rows[row][c] = value;
    }
    ASSERT_TRUE(qb::xls::writeXls(file, sheet).ok());

    f.messages.clear();
    qb::kit::FileDialogScript files; // the dialog of the show is cancelled
    TFormQBMisuEnt ent;
    ent.show();
    ASSERT_TRUE(ent.LoadFile(file));
    ent.SaveClicked();
    EXPECT_EQ(f.payment("261201-100000001"), QStringLiteral("2026.12.11|농협|홍길동|26000|완결"));
    EXPECT_EQ(f.payment("261201-100000002"), QStringLiteral("|||0|미결"));
    ASSERT_EQ(f.messages.count(), 1);
    const QString closing = f.messages.last();
    for (const char* part :
         {"자료가 공백이라서 제외된 자료가 1개", "자료가 맞지 않아 제외된 자료가 0개", "덮어쓴 자료가 1개로"})
        EXPECT_TRUE(closing.contains(QString::fromUtf8(part))) << part << "\n" << qPrintable(closing);
}

// A file the reader does not take: the message, the grid as it was, nothing written.
TEST(MisuWindow, ImportOfAFileThatIsNoWorkbookChangesNothing) {
    MisuWindowFixture f;
    const QString text = f.path("payments.xls");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("접수번호\t입금액\n261201-100000001\t26000\n");
    }
    const QByteArray before = f.ordersChecksum();
    qb::kit::FileDialogScript files; // the dialog of the show is cancelled
    for (const QString& path : {kFixtures + "misu_payments.xlsx", text}) {
        SCOPED_TRACE(path.toStdString());
        f.messages.clear();
        TFormQBMisuEnt ent;
        ent.show();
        EXPECT_FALSE(ent.ButtonSave->isEnabled());
        EXPECT_FALSE(ent.LoadFile(path));
        // The file named with the reason it cannot be read.
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().startsWith("엑셀파일을 열 수 없습니다.\r\r" + path + ": ")) << qPrintable(f.messages.last());
        EXPECT_EQ(ent.AdvStringGrid1->rowCount(), 1);
        EXPECT_EQ(ent.AdvStringGrid1->colCount(), 18);
        ent.SaveClicked();
        EXPECT_EQ(f.ordersChecksum(), before);
    }
}

TEST(MisuWindow, CustomerCardOrderWindowAndTrackingPage) {
    MisuWindowFixture f(true);
    FakeGuestCard card;
    WindowRegistry::instance().add(&card);
    qb::kit::LaunchScript launched;
    TFormQBMisu& w = f.open();
    ASSERT_TRUE(w.Tab1.ButtonGuest->isEnabled());

    f.select(2);
    f.key(Qt::Key_F2);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.numbers, QStringList({"         2"}));
    EXPECT_EQ(card.phones, QStringList({""}));
    EXPECT_EQ(card.senders, QList<QObject*>({&w}));
    card.hide();

    f.select(1);
    f.key(Qt::Key_F6);
    EXPECT_EQ(launched.opened(), QStringList({"http://www.tarvo.co.kr/iTARVO.Web.New/TRACE/TraceNoView.aspx?"
                                              "slipno=1234-5678%209012&gubun=slipno"}));
    f.settings(f.path("LOG/QBTYPE.INI"), {{"TraceHost", "https://trace.example:8443/"}});
    f.select(2);
    f.key(Qt::Key_F6); // no waybill: sent as it is
    EXPECT_EQ(launched.opened().last(),
              "https://trace.example:8443/iTARVO.Web.New/TRACE/TraceNoView.aspx?slipno=&gubun=slipno");

    // F3 opens the order; a second F3 only brings it forward.
    activate(&w);
    f.select(1);
    f.key(Qt::Key_F3);
    QPointer<TFormQBOrderData> order =
        WindowRegistry::instance().find<TFormQBOrderData>(QStringLiteral("QBOrder261201100000001"));
    ASSERT_FALSE(order.isNull());
    EXPECT_EQ(order->Caller + "|" + order->Mode + "|" + order->OrderNo, "QBMisu|REP|261201-100000001");
    EXPECT_EQ(order->parentWidget(), &w);
    EXPECT_EQ(order->xEditQBM03->Text(), QStringLiteral("홍길동"));
    activate(&w);
    f.key(Qt::Key_F3);
    int orderWindows = 0;
    for (QWidget* x : WindowRegistry::instance().windows())
        orderWindows += qobject_cast<TFormQBOrderData*>(x) != nullptr;
    EXPECT_EQ(orderWindows, 1);
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(order.isNull());

    // Opened from list 2 with F3, its closing reloads list 2 at the remembered row.
    w.PageControl1->setCurrentIndex(1);
    f.select(1);
    f.key(Qt::Key_F3);
    order = WindowRegistry::instance().find<TFormQBOrderData>(QStringLiteral("QBOrder261201100000003"));
    ASSERT_FALSE(order.isNull());
    f.addOrder("261201-100000009", QStringLiteral("미결"), "2", 1000, 0, 500);
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.rows({C::ColOrderNo}),
              QStringList({"261201-100000003", "261201-100000004", "261201-100000009"}));
    EXPECT_EQ(f.grid()->currentDataRow(), 1);

    // Blank numbers are told, nothing opens.
    f.messages.clear();
    w.OpenOrderWindow("   ", "1");
    EXPECT_EQ(f.messages.texts(), QStringList({TFormQBMisu::noOrderNoText()}));
    WindowRegistry::instance().remove(&card);
}

TEST(MisuWindow, ABlankCustomerNumberIsTold) {
    MisuWindowFixture f;
    FakeGuestCard card;
    WindowRegistry::instance().add(&card);
    f.addOrder("261201-100000006", QStringLiteral("미결"), "", 1000, 0);
    f.open();
    f.select(3);
    f.key(Qt::Key_F2);
    EXPECT_EQ(f.messages.texts(), QStringList({TFormQBMisu::noGuestNoText()}));
    EXPECT_TRUE(card.numbers.isEmpty());
    WindowRegistry::instance().remove(&card);
}

TEST(MisuWindow, SettingsOnTabThree) {
    MisuWindowFixture f;
    // A data folder of its own, whose LOG holds no settings yet.
    for (auto t : {u"QBH", u"QBD", u"QBM", u"QBT"})
        f.create(t, f.path("DATA"));
    f.settings(f.path("LOG/ZNUSER.INI"), {});
    qb::IniFile(f.path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", f.path("DATA"));
    f.settings(f.path("LOG/QBTYPE.INI"), {{"MessageOK", "Y"}, {"Message", QStringLiteral("입금 부탁")}});
    TFormQBMisu& w = f.open();
    EXPECT_TRUE(w.CheckBoxMessageOK->isChecked());
    EXPECT_EQ(w.EditMessage->text(), QStringLiteral("입금 부탁"));
    EXPECT_EQ(w.xEditMobileK->Text(), "");

    w.PageControl1->setCurrentIndex(2);
    w.EditMessage->setText(QStringLiteral(".고객명님 입금 부탁드립니다"));
    w.xEditMobileK->SetText("031-123-4567");
    w.CheckBoxMessageOK->setChecked(false);
    // Leaving the tab saves what was typed.
    w.PageControl1->setCurrentIndex(0);
    const qb::IniFile ini(f.path("LOG/QBTYPE.INI"));
    EXPECT_EQ(ini.readString("MISU", "MessageOK") + "|" + ini.readString("MISU", "Message") + "|" +
                  ini.readString("MISU", "MobileK"),
              QStringLiteral("N|.고객명님 입금 부탁드립니다|031-123-4567"));
    EXPECT_EQ(w.MobileK, "031-123-4567");

    // From the data folder: nothing there is told and changes nothing.
    w.PageControl1->setCurrentIndex(2);
    f.messages.answer(true);
    w.ButtonServer->click();
    EXPECT_EQ(f.messages.texts(),
              QStringList({TFormQBMisu::fetchQuestionText(), TFormQBMisu::noSettingsText()}));
    EXPECT_EQ(w.xEditMobileK->Text(), "031-123-4567");
    f.settings(f.path("DATA/LOG/QBTYPE.INI"), {{"MobileK", "02-555-6666"}});
    f.messages.answer(true);
    w.ButtonServer->click();
    EXPECT_EQ(w.xEditMobileK->Text(), "02-555-6666");
    activate(&w);
    f.key(Qt::Key_F12);
    EXPECT_EQ(qb::IniFile(f.path("LOG/QBTYPE.INI")).readString("MISU", "MobileK"), "02-555-6666");
}

TEST(MisuWindow, HeadingClickSortsAndExportOffersItsName) {
    MisuWindowFixture f;
    f.addOrder("261201-100000006", QStringLiteral("미결"), "1", 100000, 0);
    TFormQBMisu& w = f.open();
    QHeaderView* h = f.grid()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(C::ColDue) + 10, 5));
    // By value, not by text; the row numbers stay where they are.
    EXPECT_EQ(f.rows({C::ColNo, C::ColDue}), QStringList({"   1|18,000", "   2|26,000", "   3|100,000"}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(C::ColDue) + 10, 5));
    EXPECT_EQ(f.rows({C::ColDue}), QStringList({"100,000", "26,000", "18,000"}));
    f.key(Qt::Key_F4); // a reload keeps the sort
    EXPECT_EQ(f.rows({C::ColDue}), QStringList({"100,000", "26,000", "18,000"}));
    w.hide();
    f.open(); // a new show starts from the order date again
    EXPECT_EQ(f.rows({C::ColDue}), QStringList({"26,000", "18,000", "100,000"}));

    QString name, kind, section;
    whenModal([&](QWidget* m) {
        auto* x = qobject_cast<TFormDBF2Excel*>(m);
        ASSERT_NE(x, nullptr);
        name = x->FileName;
        kind = x->SourceKind;
        section = x->Section;
        x->close();
    });
    w.Tab1.ActionExcel->trigger();
    EXPECT_EQ(name, f.path("DOC/DOLVEN-미결명단-26-12-12.XLS"));
    EXPECT_EQ(kind + "|" + section, "ADV|PopUpExcel01");
    EXPECT_TRUE(QFileInfo(f.path("DOC")).isDir());
}

// Settings the file will not take are said, naming it; the boxes keep what
// was typed and nothing counts as stored.
TEST(MisuWindow, SettingsThatCannotBeStoredAreSaid) {
    MisuWindowFixture f;
    const QString file = f.path("LOG/QBTYPE.INI");
    f.settings(file, {{"MobileK", "02-111-2222"}});
    TFormQBMisu& w = f.open();
    w.PageControl1->setCurrentIndex(2);
    w.xEditMobileK->SetText("031-123-4567");
    UnwritableFile lock(file);
    if (!lock.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
    f.messages.clear();
    activate(&w);
    f.key(Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList({xSettingsNotWrittenText(file)}));
    EXPECT_EQ(w.xEditMobileK->Text(), "031-123-4567");
    EXPECT_EQ(w.MobileK, "02-111-2222");
    EXPECT_EQ(qb::IniFile(file).readString("MISU", "MobileK"), "02-111-2222");
}
