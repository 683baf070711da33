// The registration window of one owner and the picker as the main window runs
// it for the billing windows.
#include "../company_support.h"

#include "company/papers/SaupRecords.h"
#include "company/papers/TFormZNSaup.h"
#include "company/papers/TFormZNSaupSeek.h"
#include "core/main/TFormMainQB.h"
#include "core/kit/TxGrid.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace qb::company;

namespace {

struct SaupWindow : ::testing::Test, CompanyFixture {
    // Customer "7", whose registration the window keeps.
    SaupWindow() {
        DataSet qbm;
        OpenQBM(data(), qbm, false, false);
        qbm.append([](DataSet& d) {
            d.setField("QBM01", "         7");
            d.setField("QBM03", "홍길동");
        });
    }
    // The window of customer "7" with the customer card's defaults.
    void openCustomer(TFormZNSaup& w) {
        w.OwnerNo = "         7";
        w.DefOwner = "홍길동";
        w.DefAddr1 = " 서울 중구 ";
        w.DefAddr2 = "1층";
        w.DefContact = "홍길동";
        w.DefMobile = "010-1234-5678";
    }
    TSaupRecord company(const QString& trade) {
        TSaupRecord r;
        r.HJDOC03 = trade;
        r.HJDOC12 = "220-81-62517";
        r.HJDOC31 = "사업";
        return r;
    }
    qint64 records() {
        DataSet ds;
        OpenHJDOC(data(), ds, false, false);
        return ds.count();
    }
};

} // namespace

// A customer without a registration starts a new one from the card's values,
// kind "개인", although the company of the same number has one; cancel
// writes nothing.
TEST_F(SaupWindow, ACustomerWithoutOneStartsNewAndCancelWritesNothing) {
    SaupRecords(data()).Save("7", "C", company("가나상사"));
    TFormZNSaup w;
    openCustomer(w);
    const int result = runModal<TFormZNSaup>(w, [](TFormZNSaup& w) {
        EXPECT_EQ(w.GroupBoxSaup->title(), " 사업자정보 ( 신규 ) ");
        EXPECT_FALSE(w.IsChange());
        EXPECT_EQ(w.xEditHJDOC03->Text(), "");
        EXPECT_EQ(w.xEditHJDOC04->Text(), "홍길동");
        EXPECT_EQ(w.xEditHJDOC05->Text(), "서울 중구");
        EXPECT_EQ(w.xEditHJDOC25->Text(), "010-1234-5678");
        EXPECT_EQ(w.ComboBoxHJDOC31->currentText(), "개인");
        EXPECT_TRUE(w.LabelBizNoError->isHidden());
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        pressKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TFormZNSaup::ResultCancel);
    EXPECT_EQ(records(), 1);
    EXPECT_FALSE(SaupRecords(data()).Find("7", "").has_value());
}

// The number check only shows its red label: blank and "000-00-00000" pass,
// a wrong check digit is flagged and saved as typed; F12 stores the customer's
// record with its search text and closes with 1. Opened again it is changed.
TEST_F(SaupWindow, TheNumberLabelsAndTheSave) {
    TFormZNSaup w;
    openCustomer(w);
    const int result = runModal<TFormZNSaup>(w, [](TFormZNSaup& w) {
        struct Case {
            const char* typed;
            bool flagged;
        };
        for (const Case& c : {Case{"", false}, Case{"0000000000", false}, Case{"2208162518", true},
                              Case{"2208162517", false}, Case{"1234567890", true}}) {
            SCOPED_TRACE(c.typed);
            typeInto(w.xEditHJDOC12, QString::fromLatin1(c.typed));
            pressKey(&w, Qt::Key_Return); // on to the next box
            EXPECT_EQ(w.LabelBizNoError->isVisible(), c.flagged);
        }
        typeInto(w.xEditHJDOC34, "0000000000");
        pressKey(&w, Qt::Key_Return);
        EXPECT_FALSE(w.LabelJongNoError->isVisible());
        typeInto(w.xEditHJDOC03, "가-나 상사");
        typeInto(w.xEditHJDOC04, "홍 길 동");
        typeInto(w.xEditHJDOC25, "01098765432");
        pressKey(&w, Qt::Key_Return);
        EXPECT_EQ(w.xEditHJDOC25->Text(), "010-9876-5432");
        // Enter in the kind list moves on.
        w.ComboBoxHJDOC31->setFocus();
        w.ComboBoxHJDOC31->setCurrentIndex(1);
        pressKey(&w, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.xEditHJDOC32);
        pressKey(&w, Qt::Key_F12);
    });
    EXPECT_EQ(result, TFormZNSaup::ResultOK);
    const std::optional<TSaupRecord> saved = SaupRecords(data()).Find("7", "");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->HJDOC12, "123-45-67890");
    EXPECT_EQ(saved->HJDOC34, "000-00-00000");
    EXPECT_EQ(saved->HJDOC31, "사업");
    EXPECT_EQ(saved->HJDOC24, "홍길동");
    DataSet ds;
    OpenHJDOC(data(), ds, false, false);
    ds.goTop();
    EXPECT_EQ(ds.fieldTrim("HJDOC65"), "1234567890,홍길동,가나상사,");
    EXPECT_EQ(ds.field("HJDOC35"), " ");

    TFormZNSaup again;
    openCustomer(again);
    again.DefOwner = "다른이름";
    runModal<TFormZNSaup>(again, [](TFormZNSaup& w) {
        EXPECT_EQ(w.GroupBoxSaup->title(), " 사업자정보 ( 수정 ) ");
        EXPECT_EQ(w.xEditHJDOC12->Text(), "123-45-67890");
        EXPECT_EQ(w.xEditHJDOC04->Text(), "홍 길 동");
        EXPECT_EQ(w.ComboBoxHJDOC31->currentText(), "사업");
        pressKey(&w, Qt::Key_Escape);
    });
}

// ---------------------------------------------------------------- the picker

namespace {

struct Picker : SaupWindow {
    TFormMainQB main;
    Picker() {
        main.SetDialogFactory("TFormZNSaupSeek", [](QWidget* owner) { return new TFormZNSaupSeek(owner); });
        TSaupRecord r = company("가나상사");
        r.HJDOC04 = "김대표";
        r.HJDOC05 = "서울 중구 ";
        r.HJDOC25 = "010-1111-2222";
        r.HJDOC32 = "2208162517";
        SaupRecords(data()).Save("7", "C", r);
        r = company("나다상회");
        r.HJDOC12 = "123-45-67890";
        r.HJDOC04 = "이대표";
        SaupRecords(data()).Save("7", "", r);
        r = company("다라마트");
        r.HJDOC12 = "111-22-33333";
        r.HJDOC04 = "박대표";
        SaupRecords(data()).Save("31", "", r);
    }
    // PickSaupRecord with `act` run in the picker; the picker's last state.
    bool pick(TSaupRecord& rec, const std::function<void(TFormZNSaupSeek&)>& act) {
        whenModalOf<TFormZNSaupSeek>([&](TFormZNSaupSeek* s) {
            act(*s);
            result = s->LabelResult->text();
            listed = s->Table().active() ? s->Table().count() : -1;
            if (s->isVisible()) pressKey(s, Qt::Key_Escape);
        });
        return main.PickSaupRecord(rec);
    }
    static void search(TFormZNSaupSeek& s, const QString& text) {
        typeInto(s.xEditSeek, text);
        pressKey(&s, Qt::Key_Return);
    }
    QString result;
    qint64 listed = 0;
};

} // namespace

// "/7" takes the number's first record whatever its kind (the customer's
// sorts first); a text of one hit closes at once; the fourteen values come in
// order, the registration number in its layout.
TEST_F(Picker, ANumberOrASingleHitClosesWithTheFourteenValues) {
    TSaupRecord rec;
    ASSERT_TRUE(pick(rec, [](TFormZNSaupSeek& s) {
        EXPECT_EQ(s.xEditSeek->Text(), " ");
        EXPECT_EQ(s.DBGrid1->columns().first().field, "HJDOC03");
        search(s, "/7");
    }));
    EXPECT_EQ(rec.HJDOC03, "나다상회");
    EXPECT_EQ(rec.HJDOC01, "         7");

    ASSERT_TRUE(pick(rec, [](TFormZNSaupSeek& s) { search(s, "220-81-62517"); }));
    const QStringList got = {rec.HJDOC01, rec.HJDOC12, rec.HJDOC34, rec.HJDOC04, rec.HJDOC03,
                             rec.HJDOC05, rec.HJDOC06, rec.HJDOC07, rec.HJDOC09, rec.HJDOC24,
                             rec.HJDOC25, rec.HJDOC26, rec.HJDOC31, rec.HJDOC32};
    EXPECT_EQ(got, QStringList({"         7", "220-81-62517", "            ", "김대표", "가나상사", "서울 중구", "", "", "", "",
                                "010-1111-2222       ", "", "사업", "2208162517"}));
    EXPECT_EQ(messages.count(), 0);
}

// A blank text, a double quote alone and a text nothing holds change nothing
// and say so; several hits are counted and listed; cancel leaves the
// caller's record as it was. Each field shows once in the list.
TEST_F(Picker, WhatIsNotFoundOrCancelledLeavesTheRecord) {
    TSaupRecord rec;
    rec.HJDOC03 = "그대로";
    struct Case {
        const char* typed;
        const char* said;
        qint64 listed;
    };
    for (const Case& c : {Case{"  ", "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요", 3},
                          Case{"\"", "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요", 3},
                          Case{"없는상호", "해당자료가 없습니다. 찾을 자료를 다시 입력하세요", 3},
                          Case{"/99", "관리번호가 없습니다. 찾을 자료를 다시 입력하세요", 3},
                          Case{"대표", "해당자료가 3개 존재합니다.", 3},
                          Case{"-", "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요", 3}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_FALSE(pick(rec, [&](TFormZNSaupSeek& s) { search(s, QString::fromUtf8(c.typed)); }));
        EXPECT_EQ(result, QString::fromUtf8(c.said));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(rec.HJDOC03, "그대로");
    }
    // A search that narrows the list, then one that finds nothing: the list stays narrowed.
    EXPECT_FALSE(pick(rec, [](TFormZNSaupSeek& s) {
        search(s, "3");
        EXPECT_EQ(s.Table().count(), 2);
        search(s, "없는상호");
        EXPECT_EQ(s.Table().count(), 2);
        // Alt+1 ticks the choice: the result line is cleared.
        QTest::keyClick(&s, Qt::Key_1, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(s.LabelResult->text(), QString(), 5000);
        EXPECT_EQ(QApplication::focusWidget(), s.xEditSeek);
    }));
    TFormZNSaupSeek s;
    QStringList fields;
    for (const qb::kit::TxColumn& c : s.DBGrid1->columns())
        fields << c.field;
    EXPECT_EQ(fields.size(), QSet<QString>(fields.begin(), fields.end()).size());
    EXPECT_EQ(fields.count("HJDOC31") + fields.count("HJDOC32"), 2);
    EXPECT_EQ(rec.HJDOC03, "그대로");
}
