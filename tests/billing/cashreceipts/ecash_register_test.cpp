// The register window over a fixture table: marks and the receipt print, the
// sort kept over a close, the cancellation at the fake service, deletion, the
// service window's send seen in the list, and the colours of the states.
#include "ecash_register_support.h"

#include "common/files.h"
#include "core/report/report_script.h"

#include "billing/cashreceipts/TFormZNECashCancel.h"
#include "billing/cashreceipts/TFormZNECashKT.h"
#include "billing/cashreceipts/TFormZNECashSort.h"
#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Register : ::testing::Test, RegisterFixture {
    Register() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler(
            [this](const qb::kit::FileDialogRequest&) { return path("receipts.txt"); });
    }
    ~Register() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    // Receipts 1000-00001 to 1000-0000n, approved.
    void fill(int n) {
        for (int i = 1; i <= n; ++i)
            add(QString("1000-%1").arg(i, 5, 10, QChar('0')), ecash::Approved);
    }
    // The receipt numbers in the text file F7 printed, in order.
    QStringList printed() {
        QStringList out;
        const QString text = qb::cp949::decode(fileBytes(path("receipts.txt")));
        QRegularExpressionMatchIterator it = QRegularExpression("영수증번호 : (\\S+)").globalMatch(text);
        while (it.hasNext())
            out << it.next().captured(1);
        QFile::remove(path("receipts.txt"));
        return out;
    }
    // F7 answered in the print dialog with the text-file target and, when given, a range.
    QStringList printWithF7(const QString& range = {}) {
        ReportScript script;
        script.steps = {ReportScript::answer(Qt::Key_F7, range)};
        key(Qt::Key_F7);
        return printed();
    }
    QString markColumn() {
        return list->DBGrid1->model()->index(list->DBGrid1->currentIndex().row(), 0).data().toString();
    }
};

} // namespace

// Space marks three receipts; F7 prints exactly those (the range "처음부터"
// of the marked ones) and leaves the list and its current receipt as they
// were. Shown again, the window starts a new mark: the old marks do not
// count, and F7 prints the current receipt alone. The sort order chosen is
// kept over a close.
TEST_F(Register, MarksPrintAndOrderOverAClose) {
    setPrinter({{"PR1ON", "N"}});
    fill(5);
    TFormZNECash& w = show();
    EXPECT_EQ(current(), "1000-00005"); // the last receipt is current
    go("1000-00002");
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Space);
    EXPECT_EQ(w.SelCount, 3);
    EXPECT_EQ(current(), "1000-00005");
    EXPECT_EQ(markColumn(), "");
    go("1000-00004");
    EXPECT_EQ(markColumn(), "선택");
    go("1000-00005");
    const QString counter = w.LabelCount->text();

    EXPECT_EQ(printWithF7("처음부터"), QStringList({"1000-00002", "1000-00003", "1000-00004"}));
    EXPECT_EQ(w.Table().query(), "");
    EXPECT_EQ(current(), "1000-00005");
    EXPECT_EQ(w.LabelCount->text(), counter);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 5);

    // Space on a marked receipt unmarks it.
    go("1000-00003");
    key(Qt::Key_Space);
    EXPECT_EQ(w.SelCount, 2);
    EXPECT_EQ(record("1000-00003")["ZNEC99"], "");

    // The sort dialog: "2" chooses the issue-date order and closes.
    whenModalOf<TFormZNECashSort>([](TFormZNECashSort* s) { QTest::keyClick(s, Qt::Key_2); });
    key(Qt::Key_F6);
    EXPECT_EQ(w.Table().order(), 2);
    const QString oldMark = w.SelMark;

    w.close();
    EXPECT_FALSE(w.Table().active());
    show();
    EXPECT_NE(w.SelMark, oldMark);
    EXPECT_EQ(w.SelCount, 0);
    EXPECT_EQ(w.Table().order(), 2);
    go("1000-00002");
    EXPECT_EQ(markColumn(), ""); // marked in the earlier showing
    // The range kept from the last print would be "처음부터": without marks
    // the dialog prints the receipt under the cursor.
    EXPECT_EQ(printWithF7(), QStringList({"1000-00002"}));
    EXPECT_EQ(current(), "1000-00002");
}

// The cancellation: "승인완료" and "취소예정" are cancelled at the service with
// the reason typed; a refusal writes only the failure text; any other state is
// refused before the dialog and nothing is sent.
TEST_F(Register, Cancellation) {
    const QString approved = service.approve("01012345678", 10000, 1000, "20261201080000");
    const QString waiting = service.approve("01012345678", 10000, 1000, "20261202080000");
    add("1000-00001", ecash::Approved, {{"ZNEC05", approved}, {"ZNEC01", "2026.12.01"}});
    add("1000-00002", ecash::ToCancel, {{"ZNEC05", waiting}, {"ZNEC01", "2026.12.02"}});
    add("1000-00003", ecash::Approved, {{"ZNEC05", "999999999"}, {"ZNEC01", "2026.12.03"}});
    add("1000-00004", "");
    add("1000-00005", ecash::Failed);
    add("1000-00006", ecash::Cancelled);
    show();
    const QStringList cancelFields = {"ZNEC10", "ZNEC13", "ZNEC21", "ZNEC22", "ZNEC23"};

    // The reason must have more than 3 bytes: "ab" is refused, "취소" taken.
    go("1000-00001");
    Record before = record("1000-00001");
    whenModalOf<TFormZNECashCancel>([](TFormZNECashCancel* c) {
        EXPECT_EQ(c->LabelNote->text(), "취소사유를 선택하거나 직접 입력하면 됩니다");
        typeInto(c->xEditReason, "ab");
        pressKey(c, Qt::Key_F12);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->LabelNote->text(), "취소사유를 한글로 2글자 이상 입력하세요");
        typeInto(c->xEditReason, "취소");
        pressKey(c, Qt::Key_F12);
    });
    key(Qt::Key_A, Qt::ControlModifier);
    Record after = record("1000-00001");
    EXPECT_EQ(changed(before, after), cancelFields);
    EXPECT_EQ(std::tuple(after["ZNEC10"], after["ZNEC13"], after["ZNEC21"], after["ZNEC23"]),
              std::tuple(ecash::Cancelled, QString("취소승인"), QString("2026.12.12"), QString("취소")));
    EXPECT_EQ(after["ZNEC22"].size(), 9);
    EXPECT_EQ(service.argsOf("CaUserRequest").size(), 1);

    // "취소예정", with a reason chosen from the list.
    go("1000-00002");
    before = record("1000-00002");
    whenModalOf<TFormZNECashCancel>([](TFormZNECashCancel* c) {
        c->RadioButtonError->click();
        pressKey(c, Qt::Key_F12);
    });
    key(Qt::Key_A, Qt::ControlModifier);
    after = record("1000-00002");
    EXPECT_EQ(changed(before, after), cancelFields);
    EXPECT_EQ(after["ZNEC23"], "오류발급취소");

    // The service refuses an approval it does not know: only the text is written.
    go("1000-00003");
    before = record("1000-00003");
    whenModalOf<TFormZNECashCancel>([](TFormZNECashCancel* c) {
        c->RadioButtonDeal->click();
        pressKey(c, Qt::Key_F12);
    });
    key(Qt::Key_A, Qt::ControlModifier);
    after = record("1000-00003");
    EXPECT_EQ(changed(before, after), QStringList({"ZNEC23"}));
    EXPECT_EQ(after["ZNEC23"], "원거래없음");
    EXPECT_EQ(after["ZNEC10"], ecash::Approved);
    EXPECT_TRUE(messages.texts().isEmpty());

    // The other states: the message, no dialog, no request.
    service.calls.clear();
    for (const char* no : {"1000-00004", "1000-00005", "1000-00006"}) {
        go(no);
        messages.clear();
        before = record(no);
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(messages.texts(),
                  QStringList({"승인완료 또는 취소예정인 자료에 한해서 승인취소가 가능합니다"}))
            << no;
        EXPECT_EQ(record(no), before);
    }
    EXPECT_TRUE(service.calls.isEmpty());

    // Closing the reason dialog sends nothing.
    go("1000-00003");
    whenModalOf<TFormZNECashCancel>([](TFormZNECashCancel* c) { pressKey(c, Qt::Key_Escape); });
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(service.calls.isEmpty());
}

// A receipt another PC holds locked is not sent: the lock error is shown and
// the record stays as it was.
TEST_F(Register, ACancellationOfALockedReceiptSendsNothing) {
    const QString approved = service.approve("01012345678", 10000, 1000, "20261201080000");
    add("1000-00001", ecash::Approved, {{"ZNEC05", approved}, {"ZNEC01", "2026.12.01"}});
    show();
    DataSet other;
    OpenZNECASH(data(), other, false, false);
    SeekReceipt(other, "1000-00001");
    other.lock();
    const Record before = record("1000-00001");
    whenModalOf<TFormZNECashCancel>([](TFormZNECashCancel* c) {
        c->RadioButtonDeal->click();
        pressKey(c, Qt::Key_F12);
    });
    key(Qt::Key_A, Qt::ControlModifier);
    other.unlock();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(service.calls.isEmpty());
    EXPECT_EQ(record("1000-00001"), before);
}

// Deleting asks first and removes the record only; an empty list says so.
TEST_F(Register, DeleteAsksAndRemovesLocally) {
    const QString question =
        "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 발행정보도 모두 삭제됩니다.\r삭제를 하더라도 "
        "승인완료된 자료가 승인취소가 되는것은 아닙니다";
    add("1000-00001", ecash::Approved, {{"ZNEC05", "123456789"}});
    show();
    messages.answers({false, true});
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(record("1000-00001").isEmpty());
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(record("1000-00001").isEmpty());
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(),
              QStringList({question, question, "삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."}));
    EXPECT_TRUE(service.calls.isEmpty());
}

// "KT 현금영수증" hands the mark and count to the service window; the states its
// send writes show in the list as soon as it closes.
TEST_F(Register, TheServiceWindowSendsTheMarkedAndTheListFollows) {
    setMerchant({{"NO", "214-86-12345"}});
    add("1000-00001", "");
    add("1000-00002", "");
    TFormZNECash& w = show();
    go("1000-00001");
    key(Qt::Key_Space);
    go("1000-00001");
    auto stateShown = [&] {
        const auto& cols = w.DBGrid1->columns();
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].field == "ZNEC10")
                return w.DBGrid1->model()->index(w.DBGrid1->currentIndex().row(), c).data().toString();
        return QString();
    };
    EXPECT_EQ(stateShown(), "");
    whenModalOf<TFormZNECashKT>([&](TFormZNECashKT* kt) {
        EXPECT_EQ(std::pair(kt->SelMark, kt->SelCount), std::pair(w.SelMark, qint64(1)));
        EXPECT_EQ(kt->LabelCount->text(), "1 건");
        QTest::keyClick(kt, Qt::Key_F5);
        QTest::keyClick(kt, Qt::Key_Escape);
    });
    qb::kit::TxForm::press(w.ButtonKT);
    EXPECT_EQ(record("1000-00001")["ZNEC10"], ecash::Approved);
    EXPECT_EQ(record("1000-00002")["ZNEC10"], "");
    EXPECT_EQ(stateShown(), ecash::Approved);
}

// Cancelled receipts are drawn in red and failed ones in blue; the selected
// row of either lies on light yellow.
TEST_F(Register, StatesInColour) {
    add("1000-00001", ecash::Cancelled);
    add("1000-00002", ecash::Failed);
    add("1000-00003", ecash::Approved);
    TFormZNECash& w = show();
    go("1000-00001");
    const QImage shot = w.DBGrid1->viewport()->grab().toImage();
    auto rowPixels = [&](int row, auto pred) {
        const QRect r = w.DBGrid1->visualRect(w.DBGrid1->model()->index(row, 0))
                            .united(w.DBGrid1->visualRect(w.DBGrid1->model()->index(row, 8)));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right() && x < shot.width(); ++x)
                if (pred(QColor(shot.pixel(x, y)))) ++n;
        return n;
    };
    auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    auto yellow = [](QColor c) { return c == QColor(0xFC, 0xE7, 0x9E); };
    EXPECT_GT(rowPixels(0, red), 0);
    EXPECT_GT(rowPixels(0, yellow), 0); // the selected cancelled receipt
    EXPECT_GT(rowPixels(1, blue), 0);
    EXPECT_EQ(rowPixels(1, yellow), 0);
    EXPECT_EQ(rowPixels(2, red) + rowPixels(2, blue), 0);
}
