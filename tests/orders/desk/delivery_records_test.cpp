// The record side of the delivery window: a real courier run through
// bridges that behave as the courier's may, the lists of approved and
// reserved deliveries, the notice log and text, the tracking reply and the
// settings files.
#include "../orders_support.h"

#include "common/files.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/CourierWeb.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include "core/report/xPrtPageSetUpState.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace qb::orders;
using qb::courier::WaybillJobFile;
using qb::courier::WaybillResultFile;

namespace {

const QString DeliveryRecordsO1 = "261212-100000000";
const QString O2 = "261212-110000000";
const QString D1 = "261212-100000001";
const QString D2 = "261212-100000002";
const QString D3 = "261212-100000003";

// A shop's settings for real runs, the waybills on A4 sheets.
TarvoSettings realSettings() {
    TarvoSettings s;
    s.PrtGb = "해솔담";
    s.EdiComCd = "12345678";
    s.UserID = "hsd123";
    s.UserPwd = "1234";
    s.TackCode = "hsd";
    s.TackCorp = "해남";
    s.FromName = "해솔담";
    s.FromTele = "061-123-4567";
    s.FromAddr1 = "전남 해남군 해남읍";
    s.PrintType = "LaserC";
    s.Mode = "REAL";
    return s;
}

// What a bridge does with the job: numbers the parcel lines in turn, writing
// each line, and stops after an empty number as the courier's does. It may
// close without writing anything, or fail before or after some lines.
struct BridgeScript {
    QStringList numbers;
    bool writes = true;
    int failAfter = -1; // lines written before it fails; -1: it does not fail
    QStringList jobKeys;
    bool records = false;        // hands each number to the recorder first, as the courier's bridge does
    std::function<void()> meanwhile; // what happens elsewhere while the bridge's dialog is up

    OrderRecords::Bridge bridge() {
        return [this](const QString& job, const QString& result, const qb::courier::WaybillRecorder& record) {
            QFile j(job);
            if (!j.open(QIODevice::ReadOnly)) throw std::runtime_error("no job");
            const QStringList parcels = WaybillJobFile::parse(j.readAll()).parcels;
            for (const QString& line : parcels)
                jobKeys << line.left(16).trimmed();
            if (meanwhile) meanwhile();
            if (records)
                for (int i = 0; i < parcels.size() && i < numbers.size() && !numbers[i].isEmpty(); ++i)
                    record(parcels[i].left(16).trimmed(), numbers[i]);
            if (failAfter == 0) throw qb::Error("운송장 컨트롤이 응답하지 않습니다");
            if (!writes) return;
            QByteArray out;
            for (int i = 0; i < parcels.size() && i < numbers.size(); ++i) {
                out += WaybillResultFile::line(parcels[i].left(16), numbers[i]);
                if (i + 1 == failAfter) {
                    writeFile(result, out);
                    throw std::runtime_error("the printer went away");
                }
                if (numbers[i].isEmpty()) break;
            }
            writeFile(result, out);
        };
    }
};

struct RunFixture : OrdersFixture {
    RunFixture() {
        addCustomer("         1", {{"QBM03", "홍길동"}});
        addOrder(DeliveryRecordsO1, "입금");
        for (const QString& d : {D1, D2, D3})
            addDelivery(d, DeliveryRecordsO1, "접수", {{"QBD03", "갑"}});
    }
    QString states() {
        QStringList out;
        for (const QString& d : {D1, D2, D3})
            out << delivery(d, "QBD02") + ":" + delivery(d, "QBD37");
        return out.join(' ');
    }
    void edit(const QString& key, const Fields& fields) {
        DataSet ds;
        OpenQBD(data(), ds, true, false);
        ds.setOrderTag("QBD77");
        ASSERT_TRUE(seekExact(ds, "QBD77", key));
        ds.change([&](DataSet& d) {
            for (const auto& [name, value] : fields)
                d.setField(name, value);
        });
    }
    // The job file of the run; empty when none was written.
    QString jobFile() {
        const QStringList jobs = QDir(path("TARVO")).entryList({"*S.TXT"}, QDir::Files);
        return jobs.size() == 1 ? path("TARVO/" + jobs.first()) : QString();
    }
};

} // namespace

TEST(CourierBridge, TheRunAppliesWhatTheBridgeReturnedAndNothingElse) {
    const QString untouched = "접수: 접수: 접수:";
    struct Case {
        const char* name;
        bool bridge;
        QStringList numbers;
        bool writes;
        int failAfter;
        OrderRecords::Approval outcome;
        QString states;
        QString message; // the last message shown; empty: none
        QString orderState;
    } cases[] = {
        {"three one-box deliveries come back numbered",
         true,
         {"601", "602", "603"},
         true,
         -1,
         OrderRecords::Approval::Applied,
         "완료:601 완료:602 완료:603",
         "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 3건",
         "완결"},
        {"an empty number at parcel 2 leaves 2 and 3 pending",
         true,
         {"601", "", "603"},
         true,
         -1,
         OrderRecords::Approval::Applied,
         "완료:601 접수: 접수:",
         "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 1건\r\r운송장번호를 받지 못한 배송 2건 (목록에 남아 "
         "있으니 사유를 확인하고 다시 전송하십시오):\r갑 - 서울 중구 세종대로 110 1층\r갑 - 서울 중구 세종대로 110 1층",
         "입금"},
        {"no result file: the run was cancelled",
         true,
         {},
         false,
         -1,
         OrderRecords::Approval::Cancelled,
         untouched,
         OrderRecords::cancelledText(),
         "입금"},
        {"no bridge provided",
         false,
         {},
         true,
         -1,
         OrderRecords::Approval::Failed,
         untouched,
         OrderRecords::bridgeFailedText(OrderRecords::noBridgeText()),
         "입금"},
        {"a bridge that fails before writing",
         true,
         {"601"},
         true,
         0,
         OrderRecords::Approval::Failed,
         untouched,
         OrderRecords::bridgeFailedText("운송장 컨트롤이 응답하지 않습니다"),
         "입금"},
        {"a bridge that fails after one line: that waybill is kept",
         true,
         {"601", "602", "603"},
         true,
         1,
         OrderRecords::Approval::Failed,
         "완료:601 접수: 접수:",
         OrderRecords::bridgeFailedText("the printer went away"),
         "입금"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        BridgeScript script{c.numbers, c.writes, c.failAfter, {}};
        OrderRecords r(f.data());
        const OrderRecords::Approval done =
            r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), c.bridge ? script.bridge() : nullptr);
        EXPECT_EQ(done, c.outcome);
        EXPECT_EQ(f.states(), c.states);
        EXPECT_EQ(f.order(DeliveryRecordsO1, "QBH02"), c.orderState);
        EXPECT_EQ(f.messages.last(), c.message);
        // The job file stays whatever happened; a real run asks nothing first.
        EXPECT_FALSE(f.jobFile().isEmpty());
        EXPECT_FALSE(f.messages.texts().contains(OrderRecords::testModeQuestion()));
        if (c.bridge) {
            EXPECT_EQ(script.jobKeys, QStringList({D1, D2, D3}));
        }
    }
}

// Two PCs on the same day: what another one sent, cancelled or held since
// this list was loaded is not sent again.
TEST(CourierBridge, ARowChangedSinceTheListWasLoadedIsLeftOut) {
    RunFixture f;
    f.addOrder(O2, "후불");
    f.addDelivery("261212-110000001", O2, "접수");
    const QString D4 = "261212-110000001";
    OrderRecords r(f.data());
    const QList<PendingRow> rows = r.PendingDeliveries();
    ASSERT_EQ(rows.size(), 4);

    // Meanwhile: D1 sent by the other PC, D2 held, the order of D4 settled.
    EXPECT_TRUE(r.ApplyWaybill(D1, "OTHER-PC"));
    EXPECT_TRUE(r.SetHold(D2, true));
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        qbh.setOrderTag("QBH01");
        ASSERT_TRUE(seekExact(qbh, "QBH01", O2));
        qbh.change([](DataSet& d) { d.setField("QBH02", "완결"); });
    }
    // The delivery the user still sends was changed too: it goes as stored now.
    ASSERT_TRUE(r.ChangeDelivery(D3, {{"QBD03", "새이름"}}));

    BridgeScript script{{"701", "702"}, true, -1, {}};
    EXPECT_EQ(r.RunWaybillApproval(rows, realSettings(), script.bridge()), OrderRecords::Approval::Applied);
    EXPECT_EQ(script.jobKeys, QStringList({D3}));
    EXPECT_EQ(f.messages.texts(), QStringList({OrderRecords::leftOutText(3),
                                               "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 1건"}));
    EXPECT_EQ(f.delivery(D1, "QBD37"), "OTHER-PC");
    EXPECT_EQ(f.delivery(D3, "QBD37"), "701");
    EXPECT_EQ(f.delivery(D4, "QBD02"), "접수");
    QFile job(f.jobFile());
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_TRUE(qb::cp949::decode(job.readAll()).contains("Ξ새이름Ξ"));
}

// Two PCs press F12 on the same list: while the first one's run is out,
// the second leaves its deliveries alone and says why; once the first run
// has stored its numbers nothing is left to send.
TEST(CourierBridge, DeliveriesAnotherPCIsSendingAreLeftOut) {
    RunFixture f;
    OrderRecords first(f.data()), second(f.data());
    const QList<PendingRow> rows = first.PendingDeliveries();
    BridgeScript other{{"801"}, true, -1, {}};
    OrderRecords::Approval secondDone = OrderRecords::Approval::Applied;
    BridgeScript script{{"701", "702", "703"}, true, -1, {}};
    script.meanwhile = [&] { secondDone = second.RunWaybillApproval(rows, realSettings(), other.bridge()); };
    EXPECT_EQ(first.RunWaybillApproval(rows, realSettings(), script.bridge()), OrderRecords::Approval::Applied);
    EXPECT_EQ(secondDone, OrderRecords::Approval::NothingToSend);
    EXPECT_TRUE(other.jobKeys.isEmpty());
    ASSERT_GE(f.messages.count(), 1);
    EXPECT_EQ(f.messages.texts().first(), OrderRecords::sentElsewhereText(3));
    EXPECT_EQ(f.states(), "완료:701 완료:702 완료:703");
    EXPECT_TRUE(QDir(f.path("TARVO")).entryList({"*.RUN"}, QDir::Files).isEmpty());

    f.messages.clear();
    EXPECT_EQ(second.RunWaybillApproval(rows, realSettings(), other.bridge()), OrderRecords::Approval::NothingToSend);
    EXPECT_EQ(f.messages.texts().first(), OrderRecords::leftOutText(3));
    EXPECT_EQ(f.states(), "완료:701 완료:702 완료:703");
}

// Two PCs whose clocks read the same millisecond: the second run starts
// while the first one's bridge has not read its job yet. Each run's job and
// result are its own files, named after its run file.
TEST(CourierBridge, RunsStartedInTheSameMillisecondKeepTheirOwnFiles) {
    RunFixture f;
    OrderRecords first(f.data()), second(f.data());
    QList<PendingRow> mine = first.PendingDeliveries(), theirs = mine;
    mine[1].excluded = mine[2].excluded = true;
    theirs[0].excluded = true;
    BridgeScript other{{"802", "803"}, true, -1, {}};
    QStringList firstKeys;
    const OrderRecords::Bridge bridge = [&](const QString& job, const QString& result,
                                            const qb::courier::WaybillRecorder&) {
        EXPECT_EQ(second.RunWaybillApproval(theirs, realSettings(), other.bridge()),
                  OrderRecords::Approval::Applied);
        QFile j(job);
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        for (const QString& line : WaybillJobFile::parse(j.readAll()).parcels)
            firstKeys << line.left(16).trimmed();
        writeFile(result, WaybillResultFile::line(D1, "701"));
    };
    EXPECT_EQ(first.RunWaybillApproval(mine, realSettings(), bridge), OrderRecords::Approval::Applied);
    EXPECT_EQ(firstKeys, QStringList{D1});
    EXPECT_EQ(other.jobKeys, QStringList({D2, D3}));
    EXPECT_EQ(f.states(), "완료:701 완료:802 완료:803");
    EXPECT_EQ(QDir(f.path("TARVO")).entryList({"*S.TXT"}, QDir::Files).size(), 2);
    EXPECT_EQ(QDir(f.path("TARVO")).entryList({"*R.TXT"}, QDir::Files).size(), 2);
    // Each run ends with its own word; the other's, inside this one's, first.
    EXPECT_EQ(f.messages.texts(), QStringList({"택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 2건",
                                               "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 1건"}));
}

// A run file nobody holds was left by a run that died: what it was sending
// and is still unsent may be registered with the courier already. It stays
// back, named with the run's time, until the user answers yes; one that got
// its number meanwhile leaves the file, which goes with its last key.
TEST(CourierBridge, ADeadRunsUnsentDeliveriesGoAgainOnlyWithTheUsersYes) {
    RunFixture f;
    QDir().mkpath(f.path("TARVO"));
    const QString dead = f.path("TARVO/20261212-090000000.RUN");
    writeFile(dead, (D1 + "\n" + D2 + "\n").toLatin1());
    OrderRecords r(f.data());
    ASSERT_TRUE(r.ApplyWaybill(D1, "601")); // stored before the program died

    BridgeScript held{{"703"}, true, -1, {}};
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), held.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(held.jobKeys, QStringList{D3});
    ASSERT_EQ(f.messages.count(), 2); // the question, then the run's closing word
    EXPECT_EQ(f.messages.shown().first().kind, qb::kit::BoxKind::Question);
    const QString asked = f.messages.texts().first();
    for (const QString& piece : {QString("택배사에 이미 접수되었을 수 있습니다"),
                                 QString("2026-12-12 09:00:00 작업 : ") + D2 + " 갑"})
        EXPECT_TRUE(asked.contains(piece)) << piece.toStdString() << " in " << asked.toStdString();
    EXPECT_FALSE(asked.contains(D1));
    EXPECT_EQ(fileBytes(dead), (D2 + "\n").toLatin1());
    EXPECT_EQ(f.states(), "완료:601 접수: 완료:703");

    // Asked again at the next run; with a yes it goes, once, and the file goes.
    f.messages.clear();
    f.messages.answer(true);
    BridgeScript again{{"702"}, true, -1, {}};
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), again.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(again.jobKeys, QStringList{D2});
    EXPECT_EQ(f.messages.count(), 2);
    EXPECT_EQ(f.states(), "완료:601 완료:702 완료:703");
    EXPECT_TRUE(QDir(f.path("TARVO")).entryList({"*.RUN"}, QDir::Files).isEmpty());
}

// The bridge hands each number over as the courier issues it: a run whose
// result file never came keeps them, the next run sends only the rest, and
// a number stored meanwhile is not written over without a word.
TEST(CourierBridge, IssuedNumbersAreStoredBeforeTheResultFileAndNeverWrittenOver) {
    RunFixture f;
    OrderRecords r(f.data());
    BridgeScript lost{{"601", "602"}, false, -1, {}};
    lost.records = true;
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), lost.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(f.states(), "완료:601 완료:602 접수:");
    EXPECT_EQ(f.messages.texts(),
              QStringList{"택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 2건\r\r운송장번호를 받지 못한 배송 1건 "
                          "(목록에 남아 있으니 사유를 확인하고 다시 전송하십시오):\r갑 - 서울 중구 세종대로 110 1층"});
    f.messages.clear();

    BridgeScript rest{{"603"}, true, -1, {}};
    rest.records = true;
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), rest.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(rest.jobKeys, QStringList{D3});
    EXPECT_EQ(f.states(), "완료:601 완료:602 완료:603");

    // A number stored while the run was out (by hand, from the courier's
    // sheet) stays, and the user is told which number came back besides.
    RunFixture g;
    OrderRecords s(g.data());
    BridgeScript late{{"701", "702", "703"}, true, -1, {}};
    late.meanwhile = [&] { ASSERT_TRUE(s.ApplyWaybill(D2, "HAND-2")); };
    EXPECT_EQ(s.RunWaybillApproval(s.PendingDeliveries(), realSettings(), late.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(g.states(), "완료:701 완료:HAND-2 완료:703");
    EXPECT_EQ(g.messages.texts(), QStringList({OrderRecords::keptNumbersText({{D2, "HAND-2", "702"}}),
                                               "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 3건"}));

    // A delivery cancelled under the run by a program that does not know the
    // run file stays cancelled; the number the courier gave its parcel is
    // named, to cancel it with the courier.
    RunFixture h;
    OrderRecords t(h.data());
    BridgeScript cancelled{{"701", "702", "703"}, true, -1, {}};
    cancelled.records = true;
    cancelled.meanwhile = [&] { h.edit(D2, {{"QBD02", "취소"}}); };
    EXPECT_EQ(t.RunWaybillApproval(t.PendingDeliveries(), realSettings(), cancelled.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(h.states(), "완료:701 취소: 완료:703");
    EXPECT_EQ(h.messages.texts(), QStringList({OrderRecords::cancelledNumbersText({{D2, "702"}}),
                                               "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 2건"}));
}

// A run that would send nothing writes no job and says why; a real run
// without the shop's own settings or its waybill printer sends nothing and
// says which setting or printer is missing.
TEST(CourierBridge, NothingIsSentWithoutARowOrTheShopsSettingsOrItsPrinter) {
    qb::report::setPrinterSource([] { return qb::report::PrinterList{{"Laser"}, "Laser"}; });
    const auto printers = qScopeGuard([] { qb::report::setPrinterSource(nullptr); });
    struct Case {
        const char* name;
        std::function<void(RunFixture&)> data;
        std::function<void(TarvoSettings&)> settings;
        OrderRecords::Approval outcome;
        QStringList shown; // pieces of the one message
    } cases[] = {
        {"every row without a destination code, no codes loaded",
         [](RunFixture& f) {
             for (const QString& d : {D1, D2, D3})
                 f.edit(d, {{"QBD36", ""}});
         },
         {},
         OrderRecords::Approval::NothingToSend,
         {"택배사로 전송할 배송자료가 없습니다", "전송 제외 3건 : 도착점 코드 없음 3건",
          "도착점 코드가 설치되어 있지 않습니다", "[타르보택배 도착점 코드관리]"}},
        {"one without a code, one on hold, one of no box",
         [](RunFixture& f) {
             f.edit(D1, {{"QBD36", ""}});
             f.edit(D2, {{"QBD43", "보류"}});
             f.edit(D3, {{"QBD32", "0"}});
         },
         [](TarvoSettings& s) { s.Mode = "TEST"; },
         OrderRecords::Approval::NothingToSend,
         {"전송 제외 3건 : 도착점 코드 없음 1건, 보류 1건, 묶음 0개 1건", "보류된 배송은"}},
        {"the shipped settings, account and pickup branch blank",
         {},
         [](TarvoSettings& s) {
             s.EdiComCd = s.UserID = s.UserPwd = s.TackCode = s.TackCorp = s.FromTele = s.FromAddr1 = "";
         },
         OrderRecords::Approval::Refused,
         {"[4.타르보택배 로그인 및 회원가입] 탭에서 다음 설정을 입력",
          "거래처 주관코드, 거래처 코드, 거래처 비밀번호, 집하점코드, 집하점명, 전화번호, 주소1",
          "아무 자료도 전송하지 않았습니다"}},
        {"a pickup branch of another account",
         {},
         [](TarvoSettings& s) { s.TackCode = "406"; },
         OrderRecords::Approval::Refused,
         {"집하점코드(406)가 거래처 코드(hsd123)의 앞 세 글자와 다릅니다"}},
        {"a label printer nobody installed",
         {},
         [](TarvoSettings& s) {
             s.PrintType = "LabelTSC";
             s.PrintName = "TSC TDP-244";
         },
         OrderRecords::Approval::Refused,
         {"설치된 프린터 중에 \"TSC TDP-244\"이(가) 없습니다"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        if (c.data) c.data(f);
        TarvoSettings settings = realSettings();
        if (c.settings) c.settings(settings);
        BridgeScript script{{"601", "602", "603"}, true, -1, {}};
        OrderRecords r(f.data());
        EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), settings, script.bridge()), c.outcome);
        ASSERT_EQ(f.messages.count(), 1) << f.messages.texts().join('\n').toStdString();
        for (const QString& piece : c.shown)
            EXPECT_TRUE(f.messages.last().contains(piece))
                << piece.toStdString() << " in " << f.messages.last().toStdString();
        EXPECT_EQ(f.jobFile(), QString());
        EXPECT_TRUE(script.jobKeys.isEmpty());
        EXPECT_EQ(f.states(), "접수: 접수: 접수:");
    }
}

// What the courier would refuse of a delivery is named, with what it lacks,
// before anything goes, and stays back; the rest go, and the run ends with a
// word of what got its number.
TEST(CourierBridge, WhatTheCourierWouldRefuseIsNamedBeforeAnythingGoes) {
    RunFixture f;
    f.edit(D1, {{"QBD23", ""}, {"QBD31", "사과 5kg"}});
    f.edit(D2, {{"QBD24", ""}, {"QBD25", ""}});
    BridgeScript script{{"603"}, true, -1, {}};
    OrderRecords r(f.data());
    EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), realSettings(), script.bridge()),
              OrderRecords::Approval::Applied);
    EXPECT_EQ(script.jobKeys, QStringList{D3});
    EXPECT_EQ(f.states(), "접수: 접수: 완료:603");
    ASSERT_EQ(f.messages.count(), 2) << f.messages.texts().join('\n').toStdString();
    EXPECT_EQ(f.messages.texts()[0],
              "택배사가 받지 않는 배송 2건은 전송하지 않습니다.\r오더관리에서 배송지를 고친 뒤에 다시 "
              "전송하십시오.\r"
              "갑 - 서울 중구 세종대로 110 [사과 5kg] : 받는 분 상세주소(주소 둘째 줄) 없음\r"
              "갑 - 서울 중구 세종대로 110 1층 : 받는 분 전화번호 없음");
    EXPECT_EQ(f.messages.texts()[1], "택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 1건");

    // Nothing left to send: nothing goes, one message says why.
    RunFixture g;
    for (const QString& d : {D1, D2, D3})
        g.edit(d, {{"QBD23", ""}});
    BridgeScript none{{"601"}, true, -1, {}};
    OrderRecords s(g.data());
    EXPECT_EQ(s.RunWaybillApproval(s.PendingDeliveries(), realSettings(), none.bridge()),
              OrderRecords::Approval::NothingToSend);
    EXPECT_TRUE(none.jobKeys.isEmpty());
    EXPECT_EQ(g.jobFile(), QString());
    ASSERT_EQ(g.messages.count(), 1);
    EXPECT_TRUE(g.messages.last().contains("택배사가 받지 않는 배송 3건은 전송하지 않습니다"))
        << g.messages.last().toStdString();
}

// A delivery stored before the courier's destination codes were imported
// takes the code its address finds when the list is loaded and the run
// stores it, without the order being opened again; one whose address finds
// none stays back and is named.
TEST(CourierBridge, ADeliveryStoredBeforeTheCodesTakesItsCodeAtTheRun) {
    RunFixture f;
    f.edit(D1, {{"QBD36", ""}, {"QBD21", "04524"}});
    f.edit(D2, {{"QBD36", ""}, {"QBD21", "99999"}, {"QBD22", "제주 어딘가"}});
    f.create(u"ZNSONGTR");
    {
        DataSet ds;
        OpenZNSONGTR(f.data(), ds, true);
        ds.append([](DataSet& d) {
            d.setField("POST", "04524");
            d.setField("BCODE", "B562");
            d.setField("ETC", "04524,서울 중구 세종대로,중구,B562");
        });
    }
    OrderRecords r(f.data());
    const QList<PendingRow> rows = r.PendingDeliveries();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(xTrim(rows[0].delivery["QBD36"]), "B562");
    EXPECT_FALSE(rows[0].excluded);
    EXPECT_TRUE(rows[1].excluded);
    EXPECT_EQ(f.delivery(D1, "QBD36"), "") << "loading the list writes nothing";

    BridgeScript script{{"601", "603"}, true, -1, {}};
    EXPECT_EQ(r.RunWaybillApproval(rows, realSettings(), script.bridge()), OrderRecords::Approval::Applied);
    EXPECT_EQ(script.jobKeys, QStringList({D1, D3}));
    EXPECT_EQ(f.delivery(D1, "QBD36"), "B562");
    EXPECT_EQ(f.states(), "완료:601 접수: 완료:603");
    ASSERT_EQ(f.messages.count(), 2) << f.messages.texts().join('\n').toStdString();
    EXPECT_EQ(f.messages.texts()[0], "도착점 코드가 없어 제외된 배송 1건 (주소로 도착점을 찾지 못했습니다):\r"
                                     "갑 - 제주 어딘가 1층");
}

// The label printer can be named in any case, and the PDF target counts as one.
TEST(CourierBridge, ARealRunGoesWithItsSettingsAndAnInstalledLabelPrinter) {
    qb::report::setPrinterSource([] { return qb::report::PrinterList{{"TSC TDP-244"}, "TSC TDP-244"}; });
    const auto printers = qScopeGuard([] { qb::report::setPrinterSource(nullptr); });
    for (const char* printer : {"tsc tdp-244", "PDF 파일"}) {
        SCOPED_TRACE(printer);
        RunFixture f;
        TarvoSettings settings = realSettings();
        settings.PrintType = "LabelTSC";
        settings.PrintName = QString::fromUtf8(printer);
        BridgeScript script{{"601", "602", "603"}, true, -1, {}};
        OrderRecords r(f.data());
        EXPECT_EQ(r.RunWaybillApproval(r.PendingDeliveries(), settings, script.bridge()),
                  OrderRecords::Approval::Applied);
        EXPECT_EQ(f.messages.texts(), QStringList{"택배 승인작업을 마쳤습니다.\r\r운송장번호를 받은 배송 3건"});
        EXPECT_EQ(f.states(), "완료:601 완료:602 완료:603");
    }
}

TEST(DeliveryLists, ApprovedTodayWithTheGiftsSenderAndTheNoticeMark) {
    OrdersFixture f;
    f.create(u"QBT");
    f.addCustomer("         1", {{"QBM03", "홍길동"},
                                 {"QBM22", "경기 수원시"},
                                 {"QBM23", "12번지"},
                                 {"QBM24", "031-234-5678"},
                                 {"QBM25", "010-1111-2222"}});
    f.addCustomer("         2", {{"QBM03", "이영희"}});
    f.addOrder(DeliveryRecordsO1, "완결", {{"QBH03", "2026.12.12"}, {"QBH04", "09:30"}});
    const Fields today = {{"QBD38", "2026.12.12"}};
    f.addDelivery(D1, DeliveryRecordsO1, "완료", today + Fields{{"QBD37", "B-2"}});
    f.addDelivery(D2, DeliveryRecordsO1, "완료", today + Fields{{"QBD37", "A-1"}, {"QBD05", "         2"}});
    f.addDelivery(D3, DeliveryRecordsO1, "완료", {{"QBD37", "C-3"}, {"QBD38", "2026.12.11"}});
    f.addDelivery("261212-100000004", "261212-999999999", "완료", today + Fields{{"QBD37", "D-4"}});
    OrderRecords r(f.data());
    EXPECT_TRUE(r.LogDeliveryText("         2", "010-5555-6666"));

    const QList<OrderRecords::ApprovedRow> rows = r.ApprovedDeliveries();
    QStringList seen;
    for (const OrderRecords::ApprovedRow& a : rows)
        seen << QStringList({xTrim(a.delivery["QBD37"]), xTrim(a.delivery["QBH02"]), a.delivery["QBH04"],
                             a.senderName, a.senderAddr1, a.senderAddr2, a.senderPhone, a.senderMobile,
                             a.noticed ? "문자보냄" : "-"})
                    .join('|');
    EXPECT_EQ(seen,
              QStringList({"A-1|완결|09:30|홍길동|경기 수원시|12번지|031-234-5678|010-1111-2222|문자보냄",
                           "B-2|완결|09:30||||||-", "D-4||||||||-"}));
}

TEST(DeliveryLists, ReservationsAreTheDeliveriesPlannedAfterToday) {
    OrdersFixture f;
    f.addOrder(DeliveryRecordsO1, "후불", {{"QBH03", "2026.12.10"}});
    f.addDelivery(D1, DeliveryRecordsO1, "접수", {{"QBD42", "2026.12.13"}});
    f.addDelivery(D2, DeliveryRecordsO1, "취소", {{"QBD42", "2027.01.05"}});
    f.addDelivery(D3, DeliveryRecordsO1, "접수", {{"QBD42", "2026.12.12"}});
    f.addDelivery("261212-100000004", DeliveryRecordsO1, "접수", {{"QBD42", ""}});
    OrderRecords r(f.data());
    QStringList keys;
    for (const FieldRow& d : r.ReservedDeliveries())
        keys << xTrim(d["QBD77"]) + "|" + xTrim(d["QBH03"]);
    // Every state, in order-number order; today and a blank plan are due, not reserved.
    EXPECT_EQ(keys, QStringList({D1 + "|2026.12.10", D2 + "|2026.12.10"}));
    // Today's pending list has the others.
    QStringList pending;
    for (const PendingRow& p : r.PendingDeliveries())
        pending << xTrim(p.delivery["QBD77"]);
    EXPECT_EQ(pending, QStringList({D3, "261212-100000004"}));
}

// Each list keeps its order however the deliveries lie in the file: due and
// planned ones by order number, sent ones by waybill number; a deleted
// delivery is in none.
TEST(DeliveryLists, EachListKeepsItsOrderWhateverTheFileOrder) {
    OrdersFixture f;
    f.create(u"QBT");
    const QString later = "261212-200000000", earlier = "261211-100000000";
    f.addOrder(later, "입금");
    f.addOrder(earlier, "후불");
    const Fields sent = {{"QBD38", "2026.12.12"}};
    f.addDelivery("261212-300000001", later, "접수", {{"QBD42", "2026.12.12"}});
    f.addDelivery("261212-300000002", earlier, "완료", sent + Fields{{"QBD37", "B-1"}});
    f.addDelivery("261212-300000003", earlier, "접수", {{"QBD42", "2026.12.20"}});
    f.addDelivery("261212-300000004", later, "완료", sent + Fields{{"QBD37", "A-9"}});
    f.addDelivery("261212-300000005", earlier, "접수", {{"QBD38", "    .  .  "}});
    f.addDelivery("261212-300000006", later, "접수", {{"QBD42", "2026.12.13"}});
    f.addDelivery("261212-300000007", earlier, "접수", {{"QBD42", "2026.12.12"}});
    f.addDelivery("261212-300000008", earlier, "접수", {{"QBD42", "2026.12.12"}});
    f.addDelivery("261212-300000009", earlier, "완료", sent + Fields{{"QBD37", "A-1"}});
    f.addDelivery("261212-300000010", earlier, "접수", {{"QBD42", "2026.12.14"}});
    for (const char* gone : {"261212-300000008", "261212-300000009", "261212-300000010"}) {
        DataSet qbd;
        OpenQBD(f.data(), qbd, true, false);
        qbd.setOrderTag("QBD77");
        ASSERT_TRUE(qbd.seek(gone));
        qbd.change([](DataSet& d) { d.remove(); });
    }
    OrderRecords r(f.data());
    const auto keys = [](const auto& rows, const auto& delivery) {
        QStringList out;
        for (const auto& row : rows)
            out << xTrim(delivery(row)["QBD77"]).right(2);
        return out;
    };
    EXPECT_EQ(keys(r.PendingDeliveries(), [](const PendingRow& p) { return p.delivery; }),
              QStringList({"05", "07", "01"}));
    EXPECT_EQ(keys(r.ApprovedDeliveries(), [](const OrderRecords::ApprovedRow& a) { return a.delivery; }),
              QStringList({"04", "02"}));
    EXPECT_EQ(keys(r.ReservedDeliveries(), [](const FieldRow& d) { return d; }), QStringList({"03", "06"}));
}

TEST(DeliveryNotices, TheTextAndOneLogRowPerCustomerAndDay) {
    FieldRow d;
    d.values = {{"QBD03", "이영희   "},
                {"QBD37", "1020-30-400     "},
                {"QBD31", "곶감(1)  "},
                {"QBD22", "제주 제주시 연동"},
                {"QBD23", "12번지  "}};
    EXPECT_EQ(
        OrderRecords::BuildDeliveryText(".고객명님 배송시작 운송장 .송장번호 .품목명 (.고객주소) .고객명", d),
        "이영희님 배송시작 운송장 1020-30-400 곶감(1) (12번지) 이영희");
    EXPECT_EQ(OrderRecords::BuildDeliveryText("오늘 발송했습니다", d), "오늘 발송했습니다");

    OrdersFixture f;
    f.create(u"QBT");
    OrderRecords r(f.data());
    f.today(2026, 12, 12, QTime(9, 5));
    EXPECT_TRUE(r.LogDeliveryText("         2", "010-5555-6666"));
    f.today(2026, 12, 12, QTime(15, 0));
    EXPECT_FALSE(r.LogDeliveryText("         2", "010-7777-8888"));
    EXPECT_TRUE(r.LogDeliveryText("        12", "010-1212-1212"));
    f.today(2026, 12, 13);
    EXPECT_TRUE(r.LogDeliveryText("         2", "010-5555-6666"));
    DataSet qbt;
    OpenQBT(f.data(), qbt, false, false);
    qbt.setOrder(0);
    QStringList rows;
    for (qbt.goTop(); !qbt.eof(); qbt.skip(1))
        rows << QStringList({qbt.field("QBT01"), qbt.field("QBT02"), qbt.fieldTrim("QBT03"),
                             qbt.field("QBT04"), qbt.field("QBT05")})
                    .join('|');
    EXPECT_EQ(rows, QStringList({"         2|배송|010-5555-6666|2026.12.12|09:05",
                                 "        12|배송|010-1212-1212|2026.12.12|15:00",
                                 "         2|배송|010-5555-6666|2026.12.13|10:20"}));
}

TEST(DeliveryTracking, OnlyAReplyShapedLikeAWaybillNumberIsOne) {
    struct Case {
        const char* reply;
        std::optional<QString> number;
    } cases[] = {
        {"61234567893", "61234567893"},
        {"  612-3456-7893\r\n", "61234567893"}, // the courier's hyphens dropped
        {"6000000016", "6000000016"},           // a base with a leading zero: ten digits
        {"Not Found", std::nullopt},
        {"조회불가", std::nullopt},
        {"가나다라마바사아", std::nullopt},
        {"612345678901", std::nullopt}, // 12 digits
        {"612345678", std::nullopt},    // 9
        {"6123456789O", std::nullopt},  // a letter O among the digits
        {"612 3456 7893", std::nullopt},
        {"-61234567893", "61234567893"}, // hyphens anywhere are dropped
        {"-1|등록된 자료가 없습니다", std::nullopt},
        {"-1", std::nullopt},
        {"0|612345", std::nullopt},
        {"61234\r\n567893", std::nullopt},
        {"<html><body>Server Error</body></html>", std::nullopt},
        {"\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(trackedWaybillNumber(QString::fromUtf8(c.reply)), c.number);
    }
    // A reply starting "-1" is the relay's refusal, whatever follows.
    EXPECT_EQ(trackedWaybillNumber("-12345678901"), std::nullopt);
}

// What the user reads when a reply gives no number: Korean words on what
// went wrong and what to do, the reply's code in brackets, one line of an
// error page at most.
TEST(DeliveryTracking, RepliesWithoutANumberAreExplained) {
    const struct {
        const char* reply;
        const char* starts;
        const char* ends;
    } cases[] = {
        {"-1|접속오류", "배송조회 서버에 접속하지 못하였습니다.", "다시 조회하십시오. [-1|접속오류]"},
        {"-1|등록된 자료가 없습니다",
         "택배사에서 이 배송의 운송장번호를 찾지 못하였습니다 : 등록된 자료가 없습니다",
         "확인하십시오. [-1]"},
        {"Not Found", "배송조회의 답변이 운송장번호가 아니어서 저장하지 않았습니다.", "[Not Found]"},
        {"<html>\r\n<body>잠시 후</body>\r\n</html>", "배송조회의 답변이",
         "[<html> <body>잠시 후</body> </html>]"},
        {"", "배송조회의 답변이", "[빈 답변]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const QString text = trackingReplyText(QString::fromUtf8(c.reply));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.starts))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.ends))) << text.toStdString();
        EXPECT_TRUE(text.contains("운송장번호는 바꾸지 않았습니다")) << text.toStdString();
    }
    EXPECT_LT(trackingReplyText(QString(5000, 'x')).size(), 400);
}

TEST(DeliverySettings, SavedSettingsComeBackAndOtherKeysOfTheFileStay) {
    OrdersFixture f;
    const QString program = f.data();
    // The shipped defaults, with blanks where the shop types its own.
    const SongSettings song = LoadSongSettings(program);
    EXPECT_EQ(QStringList({song.MessageOK, song.Message, song.MobileK}), QStringList({"N", "메시지", ""}));

    qb::IniFile(f.path("LOG/ZNTARVO.INI")).writeString("TARVO", "Seri", "ABCDEFGH12345678");
    TarvoSettings t = LoadTarvoSettings(program);
    t.UserID = "shop01";
    t.FromTele = "061-123-4567";
    t.Mode = "REAL";
    t.TCode = "N";
    ASSERT_TRUE(SaveTarvoSettings(program, t));
    const TarvoSettings back = LoadTarvoSettings(program);
    EXPECT_EQ(QStringList({back.UserID, back.FromTele, back.Mode, back.TCode, back.PrtGb, back.TackCorp}),
              QStringList({"shop01", "061-123-4567", "REAL", "N", "해솔담", ""}));
    EXPECT_FALSE(back.testMode());
    EXPECT_EQ(qb::IniFile(f.path("LOG/ZNTARVO.INI")).readString("TARVO", "Seri"), "ABCDEFGH12345678");

    ASSERT_TRUE(SaveSongSettings(program, {"Y", ".고객명님 운송장 .송장번호", "010-9999-0000"}));
    const SongSettings saved = LoadSongSettings(program);
    EXPECT_TRUE(saved.messageOn());
    EXPECT_EQ(saved.Message, ".고객명님 운송장 .송장번호");
    EXPECT_EQ(saved.MobileK, "010-9999-0000");
}
