// The quick search and the history window over a fixture table.
#include "ecash_register_support.h"

#include "billing/cashreceipts/TFormZNECashPri.h"
#include "billing/cashreceipts/TFormZNECashSeek.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/WindowRegistry.h"
#include "platform/xls/xlsreader.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Dialogs : ::testing::Test, RegisterFixture {
    Dialogs() {
        auto r = [&](const char* no, const char* date, const char* id, const char* name, const char* guest,
                     const char* kind) {
            add(no, ecash::Approved,
                {{"ZNEC01", date},
                 {"ZNEC04", id},
                 {"ZNEC05", "1234" + QString(no).right(5)},
                 {"ZNEC14", guest},
                 {"ZNEC15", QString::fromUtf8(name)},
                 {"ZNEC16", kind},
                 {"ZNEC65", ECashRecords::SearchText(
                                {no, id, "1234" + QString(no).right(5), QString::fromUtf8(name)})}});
        };
        r("1000-00001", "2026.11.02", "010-1111-2222", "김해솔", "         1", "P");
        r("1000-00002", "2026.11.20", "010-3333-4444", "이솔담", "         2", "P");
        r("1000-00003", "2026.12.05", "1234-5678-9012-3456", "해솔상회", "        31", "C");
        r("1000-00004", "2026.12.10", "010-1111-2222", "김해솔", "         1", "P");
    }
    // The quick search, shown; `act` runs in it.
    int seek(std::function<void(TFormZNECashSeek&)> act) {
        TFormZNECashSeek s;
        int result = -1;
        QTimer::singleShot(0, [&] {
            activate(&s);
            act(s);
            if (s.isVisible()) s.reject();
        });
        result = s.exec();
        last = {s.FoundRecNo, s.FoundGuestNo, s.FoundName, s.FoundKind, s.FoundIdNo, s.FoundOwnerKind};
        return result;
    }
    struct Found {
        qint64 recNo = 0;
        QString guestNo, name, kind, idNo, ownerKind;
    } last;
    static void search(TFormZNECashSeek& s, const QString& text) {
        typeInto(s.xEditSeek, text);
        pressKey(&s, Qt::Key_Return);
    }
};

} // namespace

// An identity number typed with dashes and blanks finds its receipt; a single
// hit closes the search with that receipt's values.
TEST_F(Dialogs, OneHitClosesTheSearchWithItsValues) {
    const int result = seek([](TFormZNECashSeek& s) {
        EXPECT_EQ(s.xEditSeek->Text(), " ");
        search(s, "1234-5678 9012-3456");
    });
    EXPECT_EQ(result, TFormZNECashSeek::ResultOK);
    EXPECT_EQ(last.recNo, 3);
    EXPECT_EQ(
        std::tuple(last.guestNo, last.name, last.idNo, last.ownerKind),
        std::tuple(QString("        31"), QString("해솔상회"), QString("1234-5678-9012-3456"), QString("C")));
    EXPECT_EQ(xTrim(last.kind), "개인");
}

// Several hits are listed with their count; none, or a blank text, says so
// and keeps the window; "/" and a customer number chooses that customer's
// receipt; the second item searches the issue dates.
TEST_F(Dialogs, ManyNoneAndCustomerNumbers) {
    seek([](TFormZNECashSeek& s) {
        search(s, "김해솔");
        EXPECT_EQ(s.LabelResult->text(), "해당자료가 2개 존재합니다.");
        EXPECT_TRUE(s.DBGrid1->hasFocus());
        EXPECT_EQ(s.Table().count(), 2);
        // Down in the grid and Enter choose the second.
        QTest::keyClick(s.DBGrid1, Qt::Key_Down);
        pressKey(&s, Qt::Key_Return);
    });
    EXPECT_EQ(last.recNo, 4);

    seek([](TFormZNECashSeek& s) {
        search(s, "없는사람");
        EXPECT_EQ(s.LabelResult->text(), "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
        EXPECT_TRUE(s.xEditSeek->hasFocus());
        search(s, "  ");
        EXPECT_EQ(s.LabelResult->text(), "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
        search(s, "/99");
        EXPECT_EQ(s.LabelResult->text(), "고객번호가 없습니다. 찾을 자료를 다시 입력하세요");
        EXPECT_TRUE(s.isVisible());
        search(s, "/2");
    });
    EXPECT_EQ(last.recNo, 2);
    EXPECT_EQ(last.name, "이솔담");

    const int result = seek([](TFormZNECashSeek& s) {
        QTest::keyClick(&s, Qt::Key_2, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.RadioButtonDate->isChecked(); }));
        search(s, "2026.11");
        EXPECT_EQ(s.LabelResult->text(), "해당자료가 2개 존재합니다.");
        pressKey(&s, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TFormZNECashSeek::ResultCancel);
}

// F5 of the list goes to the receipt chosen.
TEST_F(Dialogs, TheListGoesToTheReceiptFound) {
    show();
    whenModalOf<TFormZNECashSeek>([](TFormZNECashSeek* s) { search(*s, "이솔담"); });
    key(Qt::Key_F5);
    EXPECT_EQ(current(), "1000-00002");
}

// "개인이력" shows the current customer's receipts; asked again for another
// customer while open, it shows that one's instead. Its pop-up exports them to
// an .XLS that FreeXL reads back.
TEST_F(Dialogs, HistoryOfACustomerAndItsExport) {
    TFormZNECashPri history;
    qb::kit::WindowRegistry::instance().add(&history);
    TFormZNECash& w = show();
    go("1000-00004");
    qb::kit::TxForm::press(w.ButtonHistory);
    ASSERT_TRUE(history.isVisible());
    EXPECT_EQ(history.windowTitle(), " 개별발행이력 : 김해솔");
    EXPECT_EQ(history.LabelCount->text(), "2 건");
    EXPECT_EQ(columnOf(history.Table(), "ZNEC18"), QStringList({"1000-00001", "1000-00004"}));

    go("1000-00003");
    qb::kit::TxForm::press(w.ButtonHistory);
    EXPECT_EQ(history.windowTitle(), " 개별발행이력 : 해솔상회");
    EXPECT_EQ(history.LabelCount->text(), "1 건");

    // Receipts typed without a customer number are told apart by the name:
    // a blank number is no customer's.
    add("1000-00005", "", {{"ZNEC15", "박똠"}});
    add("1000-00006", "", {{"ZNEC15", "최솔"}});
    w.RefreshList();
    go("1000-00005");
    qb::kit::TxForm::press(w.ButtonHistory);
    EXPECT_EQ(columnOf(history.Table(), "ZNEC18"), QStringList({"1000-00005"}));
    go("1000-00003");
    qb::kit::TxForm::press(w.ButtonHistory);

    const QString xls = path("history.xls");
    whenModalOf<TFormDBF2Excel>([&](TFormDBF2Excel* x) {
        x->FileName = xls;
        x->SaveClicked();
        x->close();
    });
    history.ActionExcel->trigger();
    const qb::xls::ReadResult read = qb::xls::readXls(xls);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows[0],
              QStringList({"문서번호", "발행일자", "년월", "구분", "신분확인", "승인번호", "공급가액",
                           "부가세", "합계금액", "승인상태", "취소사유", "원거래", "원거래일", "품목"}));
    EXPECT_EQ(read.rows[1].mid(0, 5),
              QStringList({"1000-00003", "2026.12.05", "2026.12", "개인", "1234-5678-9012-3456"}));
    history.close();
    qb::kit::WindowRegistry::instance().remove(&history);
}
