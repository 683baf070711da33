// The road of one order as a shop operator walks it in QBRun on a fresh data
// folder, with keys and clicks only: a new customer on the card, an order with
// a delivery to himself and a gift while the courier's destination codes are
// not loaded yet (the windows say so; the codes are typed by hand), the day's
// courier run in its test mode, a waybill printed again to PDF, the state on
// the card; the tables read afterwards as the table tool dumps them; then the
// payment ticked in the receivables. The messages of the road are shown for
// real and closed.
//
// With QB_ROAD_SHOTS set to a folder (scripts/order-road-screenshot runs it on
// a virtual display under openbox) a picture of the screen is kept after each
// step, with the step's window rectangle in shots.txt, and the waybill's PDF;
// with QB_ROAD_WM set, each message must be the window stacked on top.
#include "common/tempdir.h"
#include "common/window_manager.h"

#include "apps/QBRun/QBRunProgram.h"
#include "billing/receivables/TFormQBMisu.h"
#include "core/main/TFormMainQB.h"
#include "core/address/xAddressGroup.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/uZNMessage.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormQBOrderGood.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/desk/ZNSongTR.h"
#include "core/report/xPrtCanvas.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/dump.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qb::kit;
using qb::tables::DataSet;

namespace {

const QString kToday = "2026.12.12";

// The pictures of the steps, when a folder is given.
struct Shots {
    QString folder = qEnvironmentVariable("QB_ROAD_SHOTS");
    int taken = 0;

    // The step's window is up, in front, with its caption; its picture is kept.
    void step(QWidget* w, const QString& caption, const char* name) {
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, int(kModalWaitMs))) << name;
        EXPECT_EQ(w->windowTitle(), caption) << name;
        if (folder.isEmpty()) return;
        // What the script checks is waited for: the window framed and settled
        // where it stays, and its text painted on the screen.
        if (qEnvironmentVariableIsSet("QB_ROAD_WM")) {
            EXPECT_TRUE(qbtest::framed(w, int(kModalWaitMs))) << name;
        }
        const QRect r = qbtest::frameOf(w);
        QImage shot;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return colours(shot, r) >= 50;
            },
            int(kModalWaitMs)))
            << name << ": the window shows no rendered text";
        const QString file = QStringLiteral("%1-%2.png").arg(++taken, 2, 10, QLatin1Char('0')).arg(name);
        ASSERT_TRUE(shot.save(folder + '/' + file)) << name;
        QFile list(folder + "/shots.txt");
        ASSERT_TRUE(list.open(QIODevice::Append));
        list.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(file)
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .toUtf8());
    }

    // The colours in a rectangle of a picture: an empty or unpainted window
    // has one or two, antialiased Hangul captions hundreds.
    static int colours(const QImage& image, const QRect& r) {
        QSet<QRgb> seen;
        const QRect in = r.intersected(image.rect());
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }

    // Under a window manager (the script's openbox): the window the manager
    // stacks on top of all others, once it has stacked it.
    static bool onTop(QWidget* w) {
        if (!qEnvironmentVariableIsSet("QB_ROAD_WM")) return true;
        return QTest::qWaitFor(
            [w] {
                const QList<WId> ids = qbtest::stacking();
                return !ids.isEmpty() && ids.last() == w->winId();
            },
            int(kModalWaitMs));
    }

    // A message the step shows for real: in front of every window, with its
    // text; its picture is kept, then it is closed.
    void message(const std::function<void()>& trigger, const QString& text, const char* name) {
        const qb::kit::MessageHandler script = qb::kit::setMessageHandler({});
        bool seen = false;
        whenModal([&](QWidget* m) {
            seen = true;
            auto* box = qobject_cast<TFormZNMessage*>(m);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->Message, text) << name;
            step(box, box->windowTitle(), name);
            EXPECT_TRUE(onTop(box)) << name << ": the message is not in front";
            box->ButtonOK->click();
        });
        trigger();
        qb::kit::setMessageHandler(script);
        EXPECT_TRUE(seen) << name;
    }
};

// Runs `act` on the next modal window of type T.
template <typename T> void onModal(std::function<void(T*)> act) {
    whenModal([act](QWidget* m) {
        auto* t = qobject_cast<T*>(m);
        ASSERT_NE(t, nullptr) << m->objectName().toStdString();
        act(t);
    });
}

void click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed into as the user does: focus, then the characters.
void type(QWidget* box, const QString& text) {
    box->setFocus();
    typeText(box, text);
}

// The records of a table as the table tool dumps them: per record the C
// fields decoded and trimmed, the N fields as written.
QList<QHash<QString, QString>> dumped(const QString& path) {
    const qb::xbase::Result<QByteArray> out = qb::xbase::dump::table(path);
    EXPECT_TRUE(bool(out.status())) << path.toStdString();
    QList<QHash<QString, QString>> records;
    if (!out.status()) return records;
    const QByteArray text = out.value();
    const qsizetype start = text.indexOf("[records]\n");
    for (const QByteArray& line : text.mid(start).split('\n')) {
        if (line.isEmpty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        QHash<QString, QString> record;
        const QList<QByteArray> parts = line.split('|');
        record.insert("del", QString::fromLatin1(parts[0].trimmed()));
        for (qsizetype i = 1; i < parts.size(); ++i) {
            QByteArray pair = parts[i].trimmed();
            const qsizetype eq = pair.indexOf('=');
            QByteArray value = pair.mid(eq + 1);
            if (value.startsWith('"')) {
                QByteArray bytes;
                for (qsizetype k = 1; k + 1 < value.size(); ++k) {
                    if (value[k] == '\\' && value[k + 1] == 'x') {
                        bytes += char(value.mid(k + 2, 2).toInt(nullptr, 16));
                        k += 3;
                    } else if (value[k] == '\\') {
                        bytes += value[++k];
                    } else {
                        bytes += value[k];
                    }
                }
                value = bytes;
            }
            record.insert(QString::fromLatin1(pair.left(eq)), xTrim(qb::cp949::decode(value)));
        }
        records << record;
    }
    return records;
}

} // namespace

TEST(OrderRoad, ShopOperator) {
    ProgramDirFixture prog;
    MessageScript messages;
    Shots shots;
    qb::Clock::setSource([t = std::make_shared<QDateTime>(QDate(2026, 12, 12), QTime(10, 20, 30, 400))] {
        *t = t->addMSecs(1);
        return *t;
    });
    // A fresh data folder as the program completes it, with two products. No
    // list of the courier's destination codes yet, and no ZNTARVO.INI: its
    // defaults hold, the courier's test mode among them.
    const QString folder = prog.dir.path();
    xPrepareDataFolder(folder);
    {
        DataSet qbg;
        OpenQBG(folder, qbg, true, false);
        qbg.append([](DataSet& d) {
            d.setField("QBG01", "001");
            d.setField("QBG02", "곶감");
            d.setField("QBG03", "30000");
        });
        qbg.append([](DataSet& d) {
            d.setField("QBG01", "002");
            d.setField("QBG02", "사과");
            d.setField("QBG03", "20000");
        });
    }
    ASSERT_FALSE(qb::orders::HasZNSONGTR(folder));

    WindowRegistry::instance().clear();
    qbrun::Program program;
    program.CreateWindows();
    TFormMainQB* main = program.MainForm();
    const auto end = qScopeGuard([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFormQBOrderData*>(w)) delete w;
        main->hide();
        WindowRegistry::instance().clear();
        qb::Clock::reset();
    });
    main->show();
    QCoreApplication::processEvents(); // the start-up routine follows the first show
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    messages.clear();

    // ---- "거래처 관리": a new customer, typed and saved; the postcode of five digits kept as typed.
    click(main->ToolButton("거래처관리"));
    auto* card = WindowRegistry::instance().find<TFormQBGuest>("FormQBGuest");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    pressKey(card, Qt::Key_F2);
    ASSERT_TRUE(card->xEditQBM03->hasFocus());
    typeText(card->xEditQBM03, "김철수");
    type(card->Address->PostCode, "16400");
    type(card->Address->Address, "경기 수원시 팔달구 인계동");
    type(card->Address->Detail, "12번지");
    type(card->xEditQBM25, "033334444");
    card->xEditQBM26->setFocus();
    pressKey(card, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(card->xEditQBM01->Text(), "         1");
    EXPECT_EQ(card->Address->PostCode->Text(), "16400");
    shots.step(card, " 거래처관리", "card-saved");

    // ---- F11: an order window for him; F12 keeps the customer and makes the order.
    pressKey(card, Qt::Key_F11);
    TFormQBOrderData* order = nullptr;
    for (QWidget* w : WindowRegistry::instance().windows())
        if (auto* o = qobject_cast<TFormQBOrderData*>(w)) order = o;
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(order));
    EXPECT_EQ(order->Caller, "QBGuest");
    pressKey(order, Qt::Key_F12);
    ASSERT_EQ(order->OrderKey().size(), 16);

    // F6, F7: a delivery to himself. No destination code without the courier's
    // list: the window says so beside the delivery's buttons.
    pressKey(order, Qt::Key_F6);
    pressKey(order, Qt::Key_F7);
    EXPECT_EQ(order->xEditQBD36->Text(), "");
    EXPECT_TRUE(order->LabelQBD36Note->isVisible());
    EXPECT_EQ(order->LabelQBD36Note->text(), qb::orders::destinationCodesMissingNote());
    onModal<TFormQBOrderGood>([](TFormQBOrderGood* p) {
        QTest::mouseClick(p->StaticTextA[0], Qt::LeftButton);
        QTest::mouseClick(p->StaticTextA[1], Qt::LeftButton);
        pressKey(p, Qt::Key_F12);
    });
    click(order->StaticTextQBD31);
    EXPECT_EQ(order->xEditQBD31->Text(), "곶감(1) 사과(1)");
    pressKey(order, Qt::Key_F11);
    EXPECT_EQ(order->SongMode(), "배송추가");

    // F8, "신규고객[F11]": a gift to a new customer, two boxes.
    onModal<TFormQBGuestSeek>([](TFormQBGuestSeek* s) { click(s->ButtonNew); });
    pressKey(order, Qt::Key_F8);
    // The window in front again after its modal search (a window manager does this by itself).
    order->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(order));
    EXPECT_EQ(order->SongMode(), "고객등록");
    EXPECT_EQ(order->xEditQBD05->Text(), "         2");
    type(order->xEditQBD03, "이영희");
    type(order->SongAddress->PostCode, "06300");
    type(order->SongAddress->Address, "제주 제주시 연동");
    type(order->SongAddress->Detail, "3층");
    type(order->xEditQBD25, "055556666");
    order->xEditQBD31->selectAll();
    type(order->xEditQBD31, "곶감(2)");
    order->xEditQBD32->selectAll();
    type(order->xEditQBD32, "2");
    order->xEditQBD33->selectAll();
    type(order->xEditQBD33, "60000");
    // "*도착점": the codes are not loaded, and where to load them; the
    // operator types the code the courier gave him.
    shots.message([&] { click(order->StaticTextQBD36); }, qb::orders::destinationCodesMissingText(),
                  "order-codes-missing");
    order->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(order));
    type(order->xEditQBD36, "J1");
    pressKey(order, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(order->AdvStringGrid1->rowCount(), 3);
    EXPECT_FALSE(order->LabelQBD36Note->isVisible());
    shots.step(order, " 오더관리 > 오더추가", "order-two-deliveries");
    const QString orderKey = order->OrderKey();

    // Esc: the order window closes onto the card.
    QPointer<TFormQBOrderData> closing = order;
    pressKey(order, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());

    // ---- "배송관리": both deliveries due today; his own without a code is held
    // back, and the window says how many and why.
    click(main->ToolButton("배송관리"));
    auto* song = WindowRegistry::instance().find<TFormQBSong>("FormQBSong");
    ASSERT_NE(song, nullptr);
    TxStringGrid* pending = song->AdvStringGrid1;
    ASSERT_EQ(pending->rowCount(), 3);
    EXPECT_EQ(
        QStringList({pending->cell(1, 8), pending->cell(1, 16), pending->cell(2, 8), pending->cell(2, 16)}),
        QStringList({"김철수", "", "이영희", "J1"}));
    EXPECT_TRUE(pending->cellChecked(1, 3));
    EXPECT_FALSE(pending->cellChecked(2, 3));
    EXPECT_TRUE(song->LabelHeldBack->text().startsWith("전송 제외 1건 : 도착점 코드 없음 1건"))
        << song->LabelHeldBack->text().toStdString();

    // The gift held back too: F12 has nothing to send, says so and writes no job.
    const QRect gift = pending->visualRect(pending->model()->index(1, 3));
    QTest::mouseClick(pending->viewport(), Qt::LeftButton, {}, QPoint(gift.left() + 10, gift.center().y()));
    ASSERT_TRUE(pending->cellChecked(2, 3));
    shots.message([&] { pressKey(song, Qt::Key_F12); }, qb::orders::nothingToSendText({1, 1, 0}, false),
                  "song-nothing-to-send");
    song->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(song));
    EXPECT_FALSE(QDir(prog.path("TARVO")).exists() &&
                 !QDir(prog.path("TARVO")).entryList({"*S.TXT"}, QDir::Files).isEmpty());
    QTest::mouseClick(pending->viewport(), Qt::LeftButton, {}, QPoint(gift.left() + 10, gift.center().y()));
    ASSERT_FALSE(pending->cellChecked(2, 3));
    EXPECT_TRUE(song->LabelHeldBack->text().startsWith("전송 제외 1건 : 도착점 코드 없음 1건"));
    shots.step(song, " 배송관리", "song-held-back");

    // F3 on his row: his delivery gets the code by hand; closing the order
    // window brings the list back with both rows to send.
    pending->setCurrentIndex(pending->model()->index(0, 1));
    pressKey(song, Qt::Key_F3);
    order = WindowRegistry::instance().find<TFormQBOrderData>(qb::orders::OrderWindowName(orderKey));
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(order));
    int own = 0;
    for (int r = 1; r < order->AdvStringGrid1->rowCount(); ++r)
        if (order->AdvStringGrid1->cell(r, 2) == "김철수") own = r;
    ASSERT_GT(own, 0);
    order->AdvStringGrid1->setCurrentIndex(order->AdvStringGrid1->model()->index(own - 1, 2));
    order->ActionSongChange->trigger();
    EXPECT_EQ(order->SongMode(), "배송변경");
    type(order->xEditQBD36, "C7");
    pressKey(order, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList());
    shots.step(order, " 오더관리 > 오더변경 ( " + orderKey + " )", "order-code-typed");
    closing = order;
    pressKey(order, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(song));
    ASSERT_EQ(pending->rowCount(), 3);
    for (int r = 1; r <= 2; ++r)
        EXPECT_FALSE(pending->cellChecked(r, 3)) << r;
    EXPECT_EQ(song->LabelHeldBack->text(), "");

    // F12, "yes" to the test mode: the job and the made-up result in <data>\TARVO.
    messages.answer(true);
    pressKey(song, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList({qb::orders::OrderRecords::testModeQuestion(),
                                             "택배 승인작업을 마쳤습니다 (테스트환경: 번호는 임의로 만든 것입니다).\r\r"
                                             "운송장번호를 받은 배송 2건"}));
    const QStringList jobs = QDir(prog.path("TARVO")).entryList({"*S.TXT"}, QDir::Files);
    const QStringList results = QDir(prog.path("TARVO")).entryList({"*R.TXT"}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    ASSERT_EQ(results.size(), 1);
    QFile job(prog.path("TARVO/" + jobs.first()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const qb::courier::WaybillJobFile::Lines lines = qb::courier::WaybillJobFile::parse(job.readAll());
    ASSERT_EQ(lines.parcels.size(), 3);
    EXPECT_TRUE(lines.parcels[1].contains(QString(u'\u039E') + "2-1" + u'\u039E'))
        << lines.parcels[1].toStdString();
    EXPECT_EQ(pending->rowCount(), 1);

    // Tab 4: the waybills go to the PDF target; leaving the tab saves it.
    QTabBar* tabs = song->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_EQ(song->PageControl1->currentIndex(), 3);
    song->xEditPrintName->selectAll();
    type(song->xEditPrintName, qb::report::pdfTargetName());

    // Tab 2: both sent today with their numbers; the gift's waybill printed
    // again from the list, into a PDF file.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(song->PageControl1->currentIndex(), 1);
    EXPECT_EQ(song->Tarvo().PrintName, qb::report::pdfTargetName());
    TxStringGrid* approved = song->AdvStringGrid2;
    ASSERT_EQ(approved->rowCount(), 3);
    const QRegularExpression number("^\\d{4}-\\d{2}-\\d{3}$");
    QStringList numbers;
    for (int r = 1; r <= 2; ++r) {
        numbers << approved->cell(r, 1);
        EXPECT_TRUE(number.match(approved->cell(r, 1)).hasMatch()) << approved->cell(r, 1).toStdString();
        EXPECT_EQ(approved->cell(r, 2), kToday);
    }
    approved->setCurrentIndex(approved->model()->index(1, 1));
    song->ActionReprint->trigger();
    EXPECT_EQ(messages.count(), 2);
    const QStringList printed = QDir(prog.path("DOC")).entryList({"WAYBILL-*.PDF"}, QDir::Files);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().endsWith("-LabelTSC.PDF")) << printed.first().toStdString();
    if (!shots.folder.isEmpty())
        QFile::copy(prog.path("DOC/" + printed.first()), shots.folder + "/" + printed.first());
    shots.step(song, " 배송관리", "song-tab2");

    // F2: the card, whose history shows the order "미결": both deliveries went.
    pressKey(song, Qt::Key_F2);
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->xEditQBM01->Text(), "         1");
    ASSERT_EQ(card->AdvStringGrid1->rowCount(), 2);
    EXPECT_EQ(card->AdvStringGrid1->cell(1, 1), "미결");
    EXPECT_EQ(messages.count(), 2);
    shots.step(card, " 거래처관리", "card-history");

    // The tables as the table tool shows them; the postcodes as typed.
    const auto qbm = dumped(prog.path("QBM.DBF"));
    ASSERT_EQ(qbm.size(), 2);
    EXPECT_EQ(QStringList({qbm[0]["QBM01"], qbm[0]["QBM03"], qbm[0]["QBM21"], qbm[1]["QBM01"],
                           qbm[1]["QBM03"], qbm[1]["QBM06"], qbm[1]["QBM21"]}),
              QStringList({"1", "김철수", "16400", "2", "이영희", "1", "06300"}));
    const auto qbh = dumped(prog.path("QBH.DBF"));
    ASSERT_EQ(qbh.size(), 1);
    EXPECT_EQ(
        QStringList({qbh[0]["QBH01"], qbh[0]["QBH02"], qbh[0]["QBH05"], qbh[0]["QBH32"], qbh[0]["QBH33"]}),
        QStringList({orderKey, "미결", "1", "3", "110000"}));
    const auto qbd = dumped(prog.path("QBD.DBF"));
    ASSERT_EQ(qbd.size(), 2);
    QStringList deliveries;
    for (const auto& d : qbd)
        deliveries << QStringList({d["QBD01"], d["QBD02"], d["QBD03"], d["QBD05"], d["QBD21"], d["QBD32"],
                                   d["QBD36"], d["QBD38"]})
                          .join('|');
    EXPECT_EQ(deliveries, QStringList({orderKey + "|완료|김철수|1|16400|1|C7|" + kToday,
                                       orderKey + "|완료|이영희|2|06300|2|J1|" + kToday}));
    QStringList stored = {qbd[0]["QBD37"], qbd[1]["QBD37"]};
    std::sort(stored.begin(), stored.end());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(stored, numbers);

    // ---- "미결관리": the order is owed; a click on its "입금" box pays it in full.
    main->activateWindow();
    main->MenuAction("&4. 미결관리 - 배송완료 미입금자료 조회 및 입금관리를 합니다")->trigger();
    auto* misu = WindowRegistry::instance().find<TFormQBMisu>("FormQBMisu");
    ASSERT_NE(misu, nullptr);
    TxStringGrid* unpaid = misu->Tab1.Grid;
    ASSERT_EQ(unpaid->rowCount(), 2);
    const qint64 due = qbh[0]["QBH33"].toLongLong() + qbh[0]["QBH34"].toLongLong();
    EXPECT_EQ(QStringList({unpaid->cell(1, TFormQBMisu::ColOrderNo), unpaid->cell(1, TFormQBMisu::ColName),
                           xStrToInt(unpaid->cell(1, TFormQBMisu::ColDue)) == due ? "due" : "wrong due"}),
              QStringList({orderKey, "김철수", "due"}));
    const QRect box = unpaid->visualRect(unpaid->model()->index(0, TFormQBMisu::ColPay));
    QTest::mouseClick(unpaid->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    EXPECT_TRUE(unpaid->cellChecked(1, TFormQBMisu::ColPay));
    EXPECT_EQ(xStrToInt(unpaid->cell(1, TFormQBMisu::ColPaid)), due);
    EXPECT_EQ(unpaid->cell(1, TFormQBMisu::ColPaidDate), kToday);
    shots.step(misu, " 미결관리", "misu-paid");
    pressKey(misu, Qt::Key_F4);
    EXPECT_EQ(unpaid->rowCount(), 1);
    const auto paid = dumped(prog.path("QBH.DBF"));
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(QStringList({paid[0]["QBH02"], paid[0]["QBH41"], paid[0]["QBH44"]}),
              QStringList({"완결", kToday, QString::number(due)}));
    EXPECT_EQ(messages.count(), 2);
    misu->hide();
}
