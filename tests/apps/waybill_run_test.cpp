// The courier run of the delivery side through the bridge the program serves:
// the job written from the tables, the bridge's dialog sent, the real control
// against a fake courier service, the result applied to the deliveries.
#include "orders/orders_support.h"
#include "courier/control_support.h"
#include "common/elsewhere.h"
#include "common/full_disk.h"

#include "apps/QBRun/QBRunProgram.h"
#include "courier/printing/WaybillPrints.h"
#include "core/report/xPrtPageSetUpState.h"
#include "courier/control/vbTarvo.h"
#include "orders/desk/OrderRecords.h"
#include "platform/seams/components.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qb::orders;
using qb::courier::dvTarvoBridge;
using qbtest::FakeTarvoService;
using Scripted = FakeTarvoService::Scripted;

namespace {

const QString O1 = "261212-090000001", O2 = "261212-090000002";
const QString D1 = "261212-000000001", D2 = "261212-000000002", D3 = "261212-000000003";

TarvoSettings realSettings() {
    TarvoSettings s;
    s.PrtGb = "NH";
    s.EdiComCd = kUser;
    s.UserID = kUser;
    s.UserPwd = kPassword;
    s.PrintTop = "0";
    s.PrintLeft = "0";
    s.PrintType = "LabelTSC";
    s.PrintName = "TSC TDP-244";
    s.FromName = "해솔담";
    s.FromTele = "061-123-4567";
    s.FromMobile = "010-1234-5678";
    s.FromAddr1 = "전남 해남군 해남읍";
    s.TackCode = "562";
    s.TackCorp = "해남";
    s.Mode = "REAL";
    return s;
}

Fields parcel(const char* boxes = "1") {
    return {{"QBD03", "김수하"}, {"QBD22", "서울 중구 세종대로"},
            {"QBD23", "1번지"},  {"QBD24", "02-123-4567"},
            {"QBD32", boxes},    {"QBD34", "12000"}};
}

// Presses send on the bridge's dialog once it is up.
void sendWhenAsked() {
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<qb::courier::FormTarvo*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->CommandSend->click();
    });
}

struct CourierRoad {
    OrdersFixture orders;
    ControlFixture courier; // after the orders: its messages and clock are the ones in force
    CourierRoad() {
        qb::components::reset();
        qb::components::provide(qb::courier::kTarvoLibrary);
        // The label printer the settings name is installed.
        qb::report::setPrinterSource([] { return qb::report::PrinterList{{"TSC TDP-244"}, "TSC TDP-244"}; });
    }
    ~CourierRoad() {
        qb::report::setPrinterSource(nullptr);
        qb::components::reset();
    }
};

// The number each parcel was registered under, in order.
QStringList registeredNumbers(FakeTarvoService& edi) {
    QStringList out;
    for (const auto& call : edi.calls(FakeTarvoService::kSave))
        out << QString::fromStdString(call.args[3]);
    return out;
}

// The receivers' first address lines the courier registered, in order.
QStringList registeredAddresses(FakeTarvoService& edi) {
    QStringList out;
    for (const auto& call : edi.calls(FakeTarvoService::kSave))
        out << QString::fromStdString(call.args[17]);
    return out;
}

// Every field of a delivery as stored, with some of them changed: a change
// as the order window saves it, its boxes filled from the stored row.
FieldValues storedWith(OrderRecords& r, const QString& key, const FieldValues& changed) {
    FieldValues all;
    const std::optional<FieldRow> row = r.ReadDelivery(key);
    if (!row) return all;
    for (auto v = row->values.cbegin(); v != row->values.cend(); ++v)
        all << qMakePair(v.key(), v.value());
    for (const auto& [name, value] : changed)
        for (auto& field : all)
            if (field.first == name) field.second = value;
    return all;
}

// The courier's bridge as it runs a job, in a program that is killed once
// the courier has registered the last parcel and issued its number, before
// the number is stored anywhere.
OrderRecords::Bridge killedAfterTheLastNumber() {
    return [](const QString& job, const QString&, const qb::courier::WaybillRecorder& record) {
        QFile file(job);
        if (!file.open(QIODevice::ReadOnly)) ::_exit(2);
        const qb::courier::WaybillJobFile::Lines lines = qb::courier::WaybillJobFile::parse(file.readAll());
        std::optional<qb::courier::WaybillJobHeader> h = qb::courier::WaybillJobHeader::read(lines.header);
        if (!h) ::_exit(2);
        qb::courier::Waybiller control;
        for (qsizetype i = 0; i < lines.parcels.size(); ++i) {
            QString data = lines.parcels[i].mid(qb::courier::kWaybillKeyWidth);
            const QString number = control.PrintStart(h->strPrtGb, h->strPrtNm, h->strEdiComCd, h->strUserId,
                                                      h->strPwd, h->iCnt, h->pTop, h->pLeft, data,
                                                      h->printType, h->printName);
            if (number.isEmpty()) ::_exit(3);
            if (i + 1 == lines.parcels.size()) ::_exit(9);
            record(lines.parcels[i].left(qb::courier::kWaybillKeyWidth).trimmed(), number);
        }
    };
}

// The numbers on the waybills printed, in order.
QStringList printedNumbers(const LayoutLog& log) {
    QStringList out;
    for (const LayoutLog::Printed& p : log.printed)
        out << p.waybill.record[qb::courier::WaybillRecord::Field::WaybillNo];
    return out;
}

} // namespace

TEST(WaybillApproval, TheProgramServesTheBridge) {
    qb::components::reset();
    EXPECT_FALSE(bool(dvTarvoBridge()));
    {
        qbrun::Program program;
        program.CreateWindows();
    }
    EXPECT_TRUE(qb::components::provided("DVTARVO.DLL"));
    EXPECT_TRUE(bool(dvTarvoBridge()));
    // Its waybill control prints on this program's printers.
    EXPECT_NE(dynamic_cast<qb::courier::PrintedLayouts*>(qb::courier::makeWaybillLayouts().get()), nullptr);
    qb::courier::setWaybillLayoutsMaker({});
    qb::components::reset();
}

TEST(WaybillApproval, ThreeDeliveriesComeBackWithTheCouriersNumbers) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    f.addOrder(O2, "후불");
    f.addDelivery(D1, O1, "접수", parcel());
    f.addDelivery(D2, O1, "접수", parcel("2"));
    f.addDelivery(D3, O2, "접수", parcel());
    OrderRecords r(f.data());

    sendWhenAsked();
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(road.courier.messages.texts(),
              QStringList{"택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 3건"});

    // Four parcels registered; a delivery keeps the number of its last box.
    const auto saves = road.courier.edi.calls(FakeTarvoService::kSave);
    ASSERT_EQ(saves.size(), 4u);
    EXPECT_EQ(saves[1].args[23], "  7000"); // two boxes of 12,000: "  7,000" and "5,000", as written
    EXPECT_EQ(saves[2].args[23], "5000");
    const QString n1 = QString::fromStdString(saves[0].args[3]),
                  n2 = QString::fromStdString(saves[2].args[3]),
                  n3 = QString::fromStdString(saves[3].args[3]);
    for (const auto& [key, number] : {std::pair{D1, n1}, {D2, n2}, {D3, n3}}) {
        EXPECT_EQ(f.delivery(key, "QBD02"), "완료") << key.toStdString();
        EXPECT_EQ(f.delivery(key, "QBD37"), number) << key.toStdString();
        EXPECT_TRUE(qb::courier::isWaybillNumber(number));
    }
    EXPECT_EQ(f.order(O1, "QBH02"), "완결");
    EXPECT_EQ(f.order(O2, "QBH02"), "미결");
    EXPECT_EQ(road.courier.layouts->printed.size(), 4);
}

TEST(WaybillApproval, ARefusedSaveAtTheSecondParcelLeavesItAndTheThirdPending) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    f.addDelivery(D1, O1, "접수", parcel());
    f.addDelivery(D2, O1, "접수", parcel());
    f.addDelivery(D3, O1, "접수", parcel());
    road.courier.edi.scriptCall(FakeTarvoService::kSave, 2,
                                {Scripted::Answer, "FALSEΞ주소를 찾을 수 없습니다"});
    OrderRecords r(f.data());

    sendWhenAsked();
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Applied);
    // The courier's refusal names the delivery, in Korean; the run's closing
    // word names what got no number.
    const QString refused =
        "택배사에 운송장을 등록하지 못했습니다.\n받는 분 : 김수하\n주소 : 서울 중구 세종대로 1번지"
        "\n사유 : 주소를 찾을 수 없습니다";
    EXPECT_EQ(road.courier.messages.texts(),
              QStringList(
                  {refused,
                   "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 1건\r\r"
                   "운송장번호를 받지 못한 배송 2건 (목록에 남아 있으니 사유를 확인하고 다시 "
                   "전송하십시오):\r김수하 - 서울 중구 세종대로 1번지\r김수하 - 서울 중구 세종대로 1번지"}));
    EXPECT_EQ(road.courier.edi.calls(FakeTarvoService::kSave).size(), 2u);
    EXPECT_EQ(f.delivery(D1, "QBD02"), "완료");
    EXPECT_EQ(f.delivery(D2, "QBD02"), "접수");
    EXPECT_EQ(f.delivery(D3, "QBD02"), "접수");
    EXPECT_EQ(f.delivery(D2, "QBD37"), "");
    EXPECT_EQ(f.order(O1, "QBH02"), "입금");
    EXPECT_EQ(r.PendingDeliveries().size(), 2);
}

TEST(WaybillApproval, WithoutTheBridgeNoRecordChanges) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    f.addDelivery(D1, O1, "접수", parcel());
    OrderRecords r(f.data());

    // Taken while served, called after it was withdrawn: the call raises.
    const auto bridge = dvTarvoBridge();
    ASSERT_TRUE(bool(bridge));
    qb::components::reset();
    EXPECT_FALSE(bool(dvTarvoBridge()));
    // Either way the user is told that the bridge cannot run, and why.
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), bridge), OrderRecords::Approval::Failed);
    const qb::kit::MessageScript& shown = road.courier.messages; // the script in force
    EXPECT_TRUE(shown.last().startsWith(OrderRecords::bridgeFailedText(QString())));
    EXPECT_TRUE(shown.last().contains("dvTarvo.dll"));
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Failed);
    EXPECT_EQ(shown.last(), OrderRecords::bridgeFailedText(OrderRecords::noBridgeText()));
    EXPECT_EQ(f.delivery(D1, "QBD02"), "접수");
    EXPECT_EQ(f.delivery(D1, "QBD37"), "");
    EXPECT_EQ(f.order(O1, "QBH02"), "입금");
    EXPECT_TRUE(road.courier.edi.calls().empty());
}

// Two PCs press F12 on the same pending list: the second one's F12 comes
// while the first one's dialog waits for its click. Each parcel is
// registered and printed once, and the number stored is the one printed.
TEST(WaybillApproval, TwoRunsAtOnceRegisterEachParcelOnce) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    for (const QString& d : {D1, D2, D3})
        f.addDelivery(d, O1, "접수", parcel());
    OrderRecords pc1(f.data()), pc2(f.data());
    const QList<PendingRow> list1 = pc1.PendingDeliveries(), list2 = pc2.PendingDeliveries();

    OrderRecords::Approval second = OrderRecords::Approval::Applied;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<qb::courier::FormTarvo*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        second = pc2.RunWaybillApproval(list2, realSettings(), dvTarvoBridge());
        form->CommandSend->click();
    });
    EXPECT_EQ(pc1.RunWaybillApproval(list1, realSettings(), dvTarvoBridge()), OrderRecords::Approval::Applied);
    EXPECT_EQ(second, OrderRecords::Approval::NothingToSend);
    ASSERT_FALSE(road.courier.messages.texts().isEmpty());
    EXPECT_EQ(road.courier.messages.texts().first(), OrderRecords::sentElsewhereText(3));

    const QStringList numbers = registeredNumbers(road.courier.edi);
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(printedNumbers(*road.courier.layouts), numbers);
    EXPECT_EQ((QStringList{f.delivery(D1, "QBD37"), f.delivery(D2, "QBD37"), f.delivery(D3, "QBD37")}), numbers);

    // Pressed again on the second PC, with the list it had: nothing goes (no dialog).
    EXPECT_EQ(pc2.RunWaybillApproval(list2, realSettings(), dvTarvoBridge()), OrderRecords::Approval::NothingToSend);
    EXPECT_EQ(registeredNumbers(road.courier.edi), numbers);
}

// The result file cannot be written from the first parcel on (the disk is
// full): the number the courier issued is stored with its delivery all the
// same, the run registers nothing more and says so, and the same F12 once
// there is room sends the other three alone.
TEST(WaybillApproval, AFullDiskMidRunLosesNoIssuedNumber) {
    QB_ON_FULL_DISK();
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    const QString D4 = "261212-000000004";
    for (const QString& d : {D1, D2, D3, D4})
        f.addDelivery(d, O1, "접수", parcel());
    OrderRecords r(f.data());
    const auto bridge = dvTarvoBridge();
    // The disk fills as the bridge's dialog comes up, after the job was written.
    const OrderRecords::Bridge filling = [&](const QString& job, const QString& result,
                                             const qb::courier::WaybillRecorder& record) {
        fulldisk::fill(f.path("TARVO"));
        bridge(job, result, record);
    };
    {
        fulldisk::Full full(f.path("TARVO"), 1 << 20); // room for the job until the dialog is up
        sendWhenAsked();
        EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), filling),
                  OrderRecords::Approval::Applied);
    }
    const QStringList first = registeredNumbers(road.courier.edi);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(f.delivery(D1, "QBD37"), first[0]);
    EXPECT_EQ(f.delivery(D1, "QBD02"), "완료");
    const QStringList writeFailed = road.courier.messages.texts().filter("결과 파일에 쓸 수 없습니다");
    ASSERT_EQ(writeFailed.size(), 1) << road.courier.messages.texts().join('\n').toStdString();
    const QString told = writeFailed.first();
    EXPECT_TRUE(told.contains("결과 파일에 쓸 수 없습니다") && told.contains(first[0]) &&
                told.contains("나머지 자료는 전송하지 않았습니다"))
        << told.toStdString();
    EXPECT_EQ(r.PendingDeliveries().size(), 3);

    sendWhenAsked();
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Applied);
    const QStringList numbers = registeredNumbers(road.courier.edi);
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_EQ(printedNumbers(*road.courier.layouts), numbers);
    EXPECT_EQ((QStringList{f.delivery(D1, "QBD37"), f.delivery(D2, "QBD37"), f.delivery(D3, "QBD37"),
                           f.delivery(D4, "QBD37")}),
              numbers);
    EXPECT_EQ(f.order(O1, "QBH02"), "완결");
}

// PC 1's run waits in the bridge's dialog; PC 2, a program of its own on the
// same folder, cancels one of the deliveries it holds, moves another to a
// new address and raises the third's sales amount. The cancel and the new
// address are refused with the reason, the amount (which no parcel carries)
// is stored. Every parcel goes to the courier as stored, the header adds up
// the deliveries, and once the run is done the new address may be stored.
TEST(WaybillApproval, ADeliveryTheRunSendsIsNotCancelledOrMovedOnAnotherPC) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    for (const QString& d : {D1, D2, D3})
        f.addDelivery(d, O1, "접수", parcel() + Fields{{"QBD33", "2000"}});
    OrderRecords pc1(f.data());
    ASSERT_TRUE(pc1.RecomputeTotals(O1));

    bool refused = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<qb::courier::FormTarvo*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        refused = runElsewhere([&] {
            qb::kit::MessageScript shown;
            OrderRecords pc2(f.data());
            const OrderRecords::DeliveryWritten cancel = pc2.CancelDelivery(D2);
            const OrderRecords::DeliveryWritten moved =
                pc2.ChangeDelivery(D3, storedWith(pc2, D3, {{"QBD22", "부산 해운대구 우동"}}));
            const OrderRecords::DeliveryWritten priced = pc2.ChangeDelivery(D1, storedWith(pc2, D1, {{"QBD33", "5000"}}));
            if (cancel || !cancel.sending || moved || !moved.sending || !priced ||
                shown.texts() != QStringList({OrderRecords::sendingText(true), OrderRecords::sendingText(false)}))
                throw std::runtime_error(shown.texts().join('|').toStdString());
        });
        form->CommandSend->click();
    });
    EXPECT_EQ(pc1.RunWaybillApproval(pc1.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Applied);
    EXPECT_TRUE(refused);
    // Nothing but the run's closing word: every parcel went as the run holds it.
    EXPECT_EQ(road.courier.messages.texts(), QStringList{"택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 3건"});

    const QStringList numbers = registeredNumbers(road.courier.edi);
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(registeredAddresses(road.courier.edi), QStringList(3, "서울 중구 세종대로"));
    EXPECT_EQ(printedNumbers(*road.courier.layouts), numbers);
    for (int i = 0; i < 3; ++i) {
        const QString key = QStringList{D1, D2, D3}[i];
        EXPECT_EQ(f.delivery(key, "QBD02") + ":" + f.delivery(key, "QBD37"), "완료:" + numbers[i]);
        EXPECT_EQ(f.delivery(key, "QBD22"), "서울 중구 세종대로");
    }
    EXPECT_EQ(xTrim(f.delivery(D1, "QBD33")), "5000");
    EXPECT_EQ(xTrim(f.order(O1, "QBH33")) + "/" + xTrim(f.order(O1, "QBH34")) + "/" + f.order(O1, "QBH02"),
              "9000/36000/완결");

    // The run is done: the change goes through.
    const OrderRecords::DeliveryWritten moved =
        pc1.ChangeDelivery(D3, storedWith(pc1, D3, {{"QBD22", "부산 해운대구 우동"}}));
    EXPECT_TRUE(moved);
    EXPECT_EQ(f.delivery(D3, "QBD22"), "부산 해운대구 우동");
}

// PC 1's program is killed after the courier registered its last parcel and
// issued the number, before the number was stored. PC 2's next run holds
// that delivery back and names it with the run's time; after a no it is
// still held, after a yes (the user checked with the courier) it goes, once.
TEST(WaybillApproval, ADeliveryOfAKilledRunGoesAgainOnlyWithTheUsersYes) {
    CourierRoad road;
    OrdersFixture& f = road.orders;
    f.addOrder(O1, "입금");
    for (const QString& d : {D1, D2, D3})
        f.addDelivery(d, O1, "접수", parcel());
    EXPECT_FALSE(runElsewhere([&] {
        OrderRecords pc1(f.data());
        pc1.RunWaybillApproval(pc1.PendingDeliveries(), realSettings(), killedAfterTheLastNumber());
    }));
    const QStringList first = registeredNumbers(road.courier.edi);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(f.delivery(D1, "QBD37") + " " + f.delivery(D2, "QBD37") + " " + f.delivery(D3, "QBD37"),
              first[0] + " " + first[1] + " ");

    OrderRecords pc2(f.data());
    bool bridged = false;
    const OrderRecords::Bridge unwanted = [&](const QString&, const QString&, const qb::courier::WaybillRecorder&) {
        bridged = true;
    };
    EXPECT_EQ(pc2.RunWaybillApproval(pc2.PendingDeliveries(), realSettings(), unwanted),
              OrderRecords::Approval::NothingToSend);
    EXPECT_FALSE(bridged);
    ASSERT_GE(road.courier.messages.count(), 1);
    const QString asked = road.courier.messages.texts().first();
    for (const QString& piece : {QString("택배사에 이미 접수되었을 수 있습니다"),
                                 QString("2026-12-12 10:20:30 작업 : ") + D3 + " 김수하 서울 중구 세종대로 1번지"})
        EXPECT_TRUE(asked.contains(piece)) << piece.toStdString() << " in " << asked.toStdString();
    EXPECT_EQ(registeredNumbers(road.courier.edi), first);
    EXPECT_EQ(f.delivery(D3, "QBD02"), "접수");

    road.courier.messages.clear();
    road.courier.messages.answer(true);
    sendWhenAsked();
    EXPECT_EQ(pc2.RunWaybillApproval(pc2.PendingDeliveries(), realSettings(), dvTarvoBridge()),
              OrderRecords::Approval::Applied);
    const QStringList numbers = registeredNumbers(road.courier.edi);
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_EQ(f.delivery(D3, "QBD02") + ":" + f.delivery(D3, "QBD37"), "완료:" + numbers[3]);
    EXPECT_EQ(f.order(O1, "QBH02"), "완결");
    EXPECT_TRUE(QDir(f.path("TARVO")).entryList({"*.RUN"}, QDir::Files).isEmpty());
}
