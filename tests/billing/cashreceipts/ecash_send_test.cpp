// The service window over the fake service: the send with its two passes,
// what each request writes, the arguments the library receives, marks, the
// help mode, the merchant number and check, and the program's own stand-in
// when no library is installed.
#include "ecash_support.h"

#include "billing/cashreceipts/ECashService.h"
#include "billing/cashreceipts/TFormZNECashKT.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Send : ::testing::Test, ECashFixture {
    // The shop's own merchant number: without it nothing is sent.
    Send() { setMerchant({{"NO", "214-86-12345"}}); }
    // The window as the list opens it, shown, F5 pressed.
    void pressSend(TFormZNECashKT& w) {
        w.show();
        QTest::keyClick(&w, Qt::Key_F5);
    }
};

const QString kNow = "20261212140509";
const QString kToday = "2026.12.12";

} // namespace

// One receipt in each state. The lost request is cancelled at the service
// first and issued again in the same send; every record ends with exactly the
// fields its operation writes.
TEST_F(Send, EachStateGetsItsOperationAndOnlyItsFields) {
    add("1000-00001", "");
    add("1000-00002", ecash::Failed,
        {{"ZNEC03", "사업"},
         {"ZNEC13", "송신에러"},
         {"ZNEC01", "2026.12.10"},
         {"ZNEC24", "20261210100000"},
         {"ZNEC04", "123-45-67890"}});
    const QString lostTime = "20261211093000";
    const QString lostNo = service.approve("01012345678", 10000, 1000, lostTime);
    add("1000-00003", ecash::Failed,
        {{"ZNEC13", "자동취소"}, {"ZNEC01", "2026.12.11"}, {"ZNEC24", lostTime}});
    const QString toCancel = service.approve("01012345678", 10000, 1000, "20261201080000");
    add("1000-00004", ecash::ToCancel,
        {{"ZNEC05", toCancel}, {"ZNEC01", "2026.12.01"}, {"ZNEC24", "20261201080000"}});
    add("1000-00005", ecash::Approved, {{"ZNEC05", "111111111"}});
    add("1000-00006", ecash::Cancelled, {{"ZNEC05", "222222222"}});
    QMap<QString, Record> before;
    for (int i = 1; i <= 6; ++i)
        before[QString("1000-0000%1").arg(i)] = record(QString("1000-0000%1").arg(i));

    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(5), 실패(0)");
    EXPECT_EQ(std::pair(w.SentCount, w.FailCount), std::pair(5, 0));
    EXPECT_EQ(messages.texts(), QStringList{"현금영수증 전송을 마쳤습니다.\r\r완료 5건, 실패 0건"});

    const QStringList issued = {"ZNEC01", "ZNEC05", "ZNEC10", "ZNEC13", "ZNEC24"};
    for (const char* no : {"1000-00001", "1000-00002", "1000-00003"}) {
        SCOPED_TRACE(no);
        const Record r = record(no);
        EXPECT_EQ(changed(before[no], r), issued);
        EXPECT_EQ(r["ZNEC10"], ecash::Approved);
        EXPECT_EQ(r["ZNEC13"], "정상승인");
        EXPECT_EQ(r["ZNEC01"], kToday);
        EXPECT_EQ(r["ZNEC24"], kNow);
        EXPECT_EQ(r["ZNEC05"].size(), 9);
    }
    const Record cancelled = record("1000-00004");
    EXPECT_EQ(changed(before["1000-00004"], cancelled),
              QStringList({"ZNEC10", "ZNEC13", "ZNEC21", "ZNEC22", "ZNEC23"}));
    EXPECT_EQ(cancelled["ZNEC10"], ecash::Cancelled);
    EXPECT_EQ(cancelled["ZNEC13"], "취소승인");
    EXPECT_EQ(cancelled["ZNEC21"], kToday);
    EXPECT_EQ(cancelled["ZNEC23"], "거래취소");
    EXPECT_FALSE(cancelled["ZNEC22"].isEmpty());
    for (const char* no : {"1000-00005", "1000-00006"})
        EXPECT_EQ(record(no), before[no]) << no;

    // The network cancel came first and went to the lost approval; the
    // service holds the new approval of that receipt instead.
    const QStringList requests = service.names().filter("Request");
    EXPECT_EQ(requests, QStringList({"CaUserCancelRequest", "CaUserRequest", "CaUserRequest", "CaUserRequest",
                                     "CaUserRequest"}));
    EXPECT_EQ(service.argsOf("CaUserCancelRequest")[0][8], lostTime);
    for (const auto& a : service.ledger) {
        if (a.approvalNo == lostNo || a.approvalNo == toCancel) {
            EXPECT_TRUE(a.cancelled) << qPrintable(a.approvalNo);
        }
    }
    EXPECT_EQ(service.ledger.back().approvalNo, record("1000-00003")["ZNEC05"]);

    // What is left to send: nothing.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(w.SpeedButtonSend->isEnabled());
}

// A network cancel that is refused leaves the lost request as it was, and the
// batch pass does not issue it: the approval may still stand at the service.
TEST_F(Send, ALostRequestIsNotIssuedAgainUntilItsCancelIsAccepted) {
    add("1000-00001", ecash::Failed, {{"ZNEC13", "자동취소"}, {"ZNEC24", "20261211093000"}});
    const Record before = record("1000-00001");
    TFormZNECashKT w;
    pressSend(w); // the service knows no such request
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(1)");
    EXPECT_EQ(record("1000-00001"), before);
    EXPECT_EQ(service.names().filter("Request"), QStringList{"CaUserCancelRequest"});
}

// The answer of an approval is lost although the service made it: the next
// send cancels that approval and issues the receipt once more.
TEST_F(Send, ALostAnswerIsCancelledAndIssuedByTheNextSend) {
    add("1000-00001", "");
    service.answers = {{-5, "", "", true}};
    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(1)");
    EXPECT_EQ(record("1000-00001")["ZNEC10"], ecash::Failed);
    EXPECT_EQ(record("1000-00001")["ZNEC13"], "자동취소");
    ASSERT_EQ(service.ledger.size(), 1);

    now(2026, 12, 13, QTime(9, 0));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(2), 실패(0)");
    EXPECT_EQ(record("1000-00001")["ZNEC10"], ecash::Approved);
    EXPECT_EQ(record("1000-00001")["ZNEC01"], "2026.12.13");
    EXPECT_TRUE(service.ledger[0].cancelled);
    ASSERT_EQ(service.ledger.size(), 2);
    EXPECT_EQ(record("1000-00001")["ZNEC05"], service.ledger[1].approvalNo);
}

// The results that bring no reply give their word (an unknown one none), a
// refusal the service's message; each counts as a failure.
TEST_F(Send, FailedRequestsStoreTheirWord) {
    const struct {
        FakeKtAuthComm::Answer answer;
        QString text;
    } cases[] = {
        {{-1}, "송신에러"},
        {{-2}, "시간초과"},
        {{-3}, "전문생성오류"},
        {{-4}, "전문암호화"},
        {{-5}, "자동취소"},
        {{7}, ""},
        {{0, "8001", "거래거절"}, "거래거절"},
    };
    int n = 0;
    for (const auto& c : cases) {
        add(QString("1000-%1").arg(++n, 5, 10, QChar('0')), "", {{"ZNEC05", "999999999"}});
        service.answers << c.answer;
    }
    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(7)");
    n = 0;
    for (const auto& c : cases) {
        const Record r = record(QString("1000-%1").arg(++n, 5, 10, QChar('0')));
        SCOPED_TRACE(n);
        EXPECT_EQ(r["ZNEC10"], ecash::Failed);
        EXPECT_EQ(r["ZNEC13"], c.text);
        EXPECT_EQ(r["ZNEC01"], kToday);
        EXPECT_EQ(r["ZNEC24"], kNow);
        EXPECT_EQ(r["ZNEC05"], "999999999") << "a failed approval keeps the number it had";
    }
}

// A refused cancellation keeps the state and puts the text into ZNEC23.
TEST_F(Send, ARefusedCancellationKeepsItsState) {
    add("1000-00001", ecash::ToCancel, {{"ZNEC05", "123456789"}, {"ZNEC01", "2026.12.01"}});
    const Record before = record("1000-00001");
    TFormZNECashKT w;
    pressSend(w);
    const Record after = record("1000-00001");
    EXPECT_EQ(changed(before, after), QStringList{"ZNEC23"});
    EXPECT_EQ(after["ZNEC23"], "원거래없음");
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(1)");
}

// The library is prepared in its order before each request (once for the
// network-cancel pass) and receives the 13 arguments of each kind of request.
TEST_F(Send, TheLibraryGetsItsPreparationAndArguments) {
    setMerchant({{"NO", "123-45-67890"}, {"Server", "ecash.example.net"}});
    add("1000-00001", ecash::Failed, {{"ZNEC13", "자동취소"}, {"ZNEC24", "20261211093000"}, {"ZNEC03", ""}});
    add("1000-00002", "",
        {{"ZNEC03", "사업"}, {"ZNEC04", "없음"}, {"ZNEC06", "25000"}, {"ZNEC07", "2500"}, {"ZNEC09", "27500"}});
    add("1000-00003", ecash::ToCancel,
        {{"ZNEC05", "77"}, {"ZNEC01", "2026.11.30"}, {"ZNEC04", "800101-1234567"}});
    TFormZNECashKT w;
    EXPECT_EQ(w.MerchantNo(), "1234567890");
    pressSend(w);

    const QStringList prepare = {"SetServerA",       "SetLogFileA", "SetEncrypt",
                                 "SetBussinessCode", "SetCorpNum",  "SetJumCode"};
    // Pass 1 prepares once for its network cancel; pass 2 passes the lost
    // request over (its cancel was refused) and prepares before each request.
    const QStringList expected = prepare + QStringList{"CaUserCancelRequest"} + prepare +
                                 QStringList{"CaUserRequest"} + prepare + QStringList{"CaUserRequest"};
    EXPECT_EQ(service.names(), expected);
    EXPECT_EQ(service.calls[0].args, QStringList({"ecash.example.net", "5500"}));
    EXPECT_EQ(service.calls[1].args, QStringList({"1", "C:\\TEST.TXT"}));
    EXPECT_EQ(service.calls[2].args, QStringList{"N"});
    EXPECT_EQ(service.calls[3].args, QStringList{"1234567890"});
    EXPECT_EQ(service.calls[4].args, QStringList{ECashService::CorpCode()});
    EXPECT_EQ(service.calls[5].args, QStringList{"1234567890"});

    // Arguments 2 to 13: the network cancel sends the lost request's time,
    // a blank kind counts as a business.
    EXPECT_EQ(
        service.argsOf("CaUserCancelRequest")[0],
        QStringList({"1", "10000", "1000", "0", "1", "0", "01012345678", "1", "20261211093000", "", "", ""}));
    const QList<QStringList> requests = service.argsOf("CaUserRequest");
    ASSERT_EQ(requests.size(), 2);
    // An identity without digits goes as "0".
    EXPECT_EQ(requests[0], QStringList({"1", "25000", "2500", "0", "1", "0", "0", "1", kNow, "", "", ""}));
    // The cancellation: its approval number as stored, the issue date
    // without dots, the reason.
    EXPECT_EQ(requests[1], QStringList({"1", "10000", "1000", "0", "0", "1", "8001011234567", "1", kNow,
                                        "77       ", "20261130", "거래취소"}));
}

// With receipts marked in the list only the marked pending ones are sent; in
// the help mode nothing is.
TEST_F(Send, MarksLimitTheSendAndTheHelpModeSendsNothing) {
    add("1000-00001", "", {{"ZNEC99", "4321"}});
    add("1000-00002", "");
    add("1000-00003", ecash::Approved, {{"ZNEC99", "4321"}});
    add("1000-00004", ecash::Failed, {{"ZNEC99", "4321"}});
    {
        TFormZNECashKT w;
        w.HelpMode = true;
        pressSend(w);
        EXPECT_EQ(w.PageControl1->currentIndex(), 1);
        EXPECT_FALSE(w.SpeedButtonSend->isEnabled());
        EXPECT_TRUE(service.calls.isEmpty());
    }
    TFormZNECashKT w;
    w.SelMark = "4321";
    w.SelCount = 3;
    w.show();
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.LabelTitle->text(), "전송대상은 다음과 같습니다");
    EXPECT_EQ(w.LabelCount->text(), "2 건");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(2), 실패(0)");
    EXPECT_EQ(record("1000-00001")["ZNEC10"], ecash::Approved);
    EXPECT_EQ(record("1000-00002")["ZNEC10"], "");
    EXPECT_EQ(record("1000-00004")["ZNEC10"], ecash::Approved);
}

// Events pass between the records of a send, but a close asked meanwhile
// waits: the table stays open until the send is done.
TEST_F(Send, TheWindowStaysOpenWhileItSends) {
    add("1000-00001", "");
    add("1000-00002", "");
    TFormZNECashKT w;
    w.show();
    QMetaObject::invokeMethod(&w, "close", Qt::QueuedConnection);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(2), 실패(0)");
    for (QPushButton* b : w.ButtonsClose)
        EXPECT_TRUE(b->isEnabled());
}

// Nothing pending: no request, both counts 0.
TEST_F(Send, NothingPendingSendsNothing) {
    add("1000-00001", ecash::Approved);
    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(0)");
    EXPECT_TRUE(service.calls.isEmpty());
}

// Each record is locked before its request and read again under the lock:
// one that another PC has sent meanwhile, or holds locked, is passed over;
// the records were chosen before the first request, so none is skipped.
TEST_F(Send, ARecordSentOrHeldElsewhereIsPassedOver) {
    for (int i = 1; i <= 4; ++i)
        add(QString("1000-0000%1").arg(i), "");
    DataSet other;
    OpenZNECASH(data(), other, true, false);
    DataSet ds;
    ECashRecords(data()).Open(ds);
    ds.setQuery(ECashService::PendingQuery(QString(), 0));
    ECashService s(data());
    int step = 0;
    const ECashService::SendCounts counts = s.Send(ds, [&] {
        if (++step != 1) return;
        SeekReceipt(other, "1000-00002");
        other.change([](DataSet& d) { d.setField("ZNEC10", ecash::Approved); });
        SeekReceipt(other, "1000-00003");
        other.lock();
    });
    other.unlock();
    EXPECT_EQ(std::pair(counts.sent, counts.failed), std::pair(2, 0));
    EXPECT_EQ(service.names().filter("Request").size(), 2);
    EXPECT_EQ(record("1000-00001")["ZNEC10"], ecash::Approved);
    EXPECT_EQ(record("1000-00002")["ZNEC05"], "");
    EXPECT_EQ(record("1000-00003")["ZNEC10"], "");
    EXPECT_EQ(record("1000-00004")["ZNEC10"], ecash::Approved);
    // The data set is back on its query.
    EXPECT_EQ(ds.query(), ECashService::PendingQuery(QString(), 0));
}

// A receipt names the shop that issues it: while its merchant number is the
// placeholder nothing goes, and the operator is told where to enter it. A
// receipt whose supply and VAT do not add up to its total (one stored with
// its total alone) is not issued; the send ends with a word of what it did.
TEST_F(Send, NothingGoesWithoutTheShopsNumberOrWithFiguresThatDoNotAddUp) {
    add("1000-00001", "", {{"ZNEC06", "0"}, {"ZNEC07", "0"}, {"ZNEC09", "33000"}});
    add("1000-00002", "");
    const Record before = record("1000-00001");
    QFile::remove(path("LOG/ZNECASH.INI"));
    {
        TFormZNECashKT w;
        pressSend(w);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains("[ 2.현금영수증 로그인 및 가맹점등록 ] 탭"))
            << messages.last().toStdString();
        EXPECT_EQ(w.PageControl1->currentIndex(), 1) << "turned to where the number goes";
        EXPECT_TRUE(service.calls.isEmpty());
        EXPECT_EQ(record("1000-00002")["ZNEC10"], "");
        // Other windows' requests are refused as well, without a call.
        QString no, message, time;
        EXPECT_FALSE(w.IssueReceipt("010-9876-5432", "개인", 30000, 3000, no, message, time));
        EXPECT_EQ(message, ecash::NoMerchant);
        EXPECT_TRUE(service.calls.isEmpty());
    }

    setMerchant({{"NO", "214-86-12345"}});
    messages.clear();
    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(1), 실패(0)");
    EXPECT_EQ(service.names().filter("Request").size(), 1);
    EXPECT_EQ(record("1000-00002")["ZNEC10"], ecash::Approved);
    EXPECT_EQ(ECashFixture::changed(before, record("1000-00001")), QStringList{"ZNEC13"});
    EXPECT_EQ(record("1000-00001")["ZNEC13"], ecash::AmountsWrong);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("현금영수증 전송을 마쳤습니다.\r\r완료 1건, 실패 0건"))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(
        "1000-00001 : 공급가액 0원과 부가세 0원을 더한 0원이 합계금액 33,000원과 맞지 않습니다"))
        << messages.last().toStdString();
}

// Other windows use the two operations on a window that was only created.
TEST_F(Send, AFreshWindowIssuesAndCancels) {
    TFormZNECashKT w;
    QString no, message, time;
    EXPECT_TRUE(w.IssueReceipt("010-9876-5432", "개인", 30000, 3000, no, message, time));
    EXPECT_EQ(std::tuple(no.size(), message, time), std::tuple(9, QString("정상승인"), kNow));
    QString cancelNo;
    EXPECT_TRUE(w.CancelReceipt(no, kToday, "010-9876-5432", "개인", 30000, 3000, "발행취소", cancelNo,
                                message, time));
    EXPECT_EQ(message, "취소승인");
    EXPECT_FALSE(cancelNo.isEmpty());
    // Cancelled once only.
    EXPECT_FALSE(w.CancelReceipt(no, kToday, "010-9876-5432", "개인", 30000, 3000, "발행취소", cancelNo,
                                 message, time));
    EXPECT_EQ(std::pair(cancelNo, message), std::pair(QString(), QString("원거래없음")));
    EXPECT_EQ(service.argsOf("CaUserRequest")[1][11], "발행취소");
}

// The merchant number: read when the window is created ("000-00-00000" without
// the file), checked and saved from the page; the check uses the typed number.
TEST_F(Send, MerchantNumberIsSavedAndChecked) {
    QFile::remove(path("LOG/ZNECASH.INI"));
    TFormZNECashKT w;
    w.HelpMode = true;
    w.show();
    EXPECT_EQ(w.xEditMerchantNo->Text(), "000-00-00000");
    EXPECT_EQ(w.MerchantNo(), "0000000000");
    EXPECT_FALSE(QFile::exists(path("LOG/ZNECASH.INI")));

    w.xEditMerchantNo->SetText(" 12 ");
    w.SpeedButtonLoginRep->click();
    EXPECT_EQ(messages.texts(), QStringList{"오류: 사업자등록번호"});
    EXPECT_FALSE(QFile::exists(path("LOG/ZNECASH.INI")));

    w.xEditMerchantNo->SetText("214-86-12345");
    w.SpeedButtonLoginRep->click();
    EXPECT_EQ(ReadMerchantNo(data()), "214-86-12345");
    EXPECT_EQ(w.MerchantNo(), "2148612345");

    w.xEditMerchantNo->SetText("105-81-00000");
    w.SpeedButtonCheck->click();
    EXPECT_EQ(w.LabelCheck->text(), "정상: 해솔담");
    EXPECT_EQ(service.names(), QStringList({"SetServerA", "SetLogFileA", "SetBussinessCode", "SetEncrypt",
                                            "SetCorpNum", "CaAuthOpenRequestA"}));
    EXPECT_EQ(service.argsOf("SetBussinessCode")[0], QStringList{"1058100000"});
    service.authCode = "9001";
    service.authMessage = "미등록가맹점";
    w.SpeedButtonCheck->click();
    EXPECT_EQ(w.LabelCheck->text(), "오류: 미등록가맹점 (9001)");
}

// Without a library the program's stand-in answers: every request fails
// with the send error, and the merchant check names the missing library.
TEST_F(Send, WithoutTheLibraryEveryRequestFails) {
    setKtAuthComm(nullptr);
    add("1000-00001", "");
    add("1000-00002", ecash::Failed, {{"ZNEC13", "거래거절"}});
    TFormZNECashKT w;
    pressSend(w);
    EXPECT_EQ(w.LabelTitle->text(), "전송결과: 완료(0), 실패(2)");
    for (const char* no : {"1000-00001", "1000-00002"}) {
        EXPECT_EQ(record(no)["ZNEC10"], ecash::Failed) << no;
        EXPECT_EQ(record(no)["ZNEC13"], "송신에러") << no;
    }
    w.SpeedButtonCheck->click();
    EXPECT_EQ(w.LabelCheck->text(), "오류: ktauthcomm.dll 없음 (-1)");
}
