// The trade-document entry window, driven offscreen as an operator types, over
// real table files.
#include "../billing_support.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TFormZNTaxItem.h"
#include "billing/taxdocs/TFormZNTaxSeek.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

struct TaxItemEntry : TaxFixture {
    TSGSet settings;
    TaxItemEntry() { settings = LoadSgsSettings(); }
    // Shows the window over the fixture's tables; "수정" works on the header's current record.
    void open(TFormZNTaxItem& w, const QString& mode) {
        w.Mode = mode;
        w.HeaderTable = &header;
        w.LineTable = &lines;
        w.Settings = settings;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// Enters a box, types the text (over what it held) and leaves it with Enter.
void type(TxEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The shown text of a box without the blanks of its layout.
QString shown(const TxEdit* box) {
    return box->text().trimmed();
}

} // namespace

TEST(TaxEntry, ANewDocumentTypedAsAnOperatorTypesIt) {
    TaxItemEntry f;
    f.add("1000-00001");
    TFormZNTaxItem w;
    f.open(w, "신규");
    EXPECT_EQ(w.windowTitle(), " 거래내역");
    EXPECT_EQ(w.xEditZNTAX01->Text(), "1000-00002");
    EXPECT_TRUE(w.xEditZNTAX01->hasFocus());
    EXPECT_EQ(w.xEditZNTAX02->Text(), "2013.05.20") << "today";
    EXPECT_EQ(w.LabelZNTAX03->text(), "업체번호");
    EXPECT_EQ(w.ComboZNTAX21->currentText(), "청구");
    EXPECT_EQ(w.ComboZNTAX23->currentText(), "");
    EXPECT_EQ(w.ComboZNTAX29->currentText(), "연동예정");
    EXPECT_EQ(shown(w.Rows[0].Qty), "1");
    EXPECT_EQ(shown(w.Rows[19].Amount), "0");
    EXPECT_FALSE(w.ButtonSaup->isEnabled()) << "no picker set";
    EXPECT_FALSE(w.LabelBizError->isVisibleTo(&w));

    type(w.xEditZNTAX03, "123");
    type(w.xEditZNTAX04, "1234567890");
    EXPECT_EQ(w.xEditZNTAX04->Text(), "123-45-67890");
    EXPECT_TRUE(w.LabelBizError->isVisibleTo(&w)) << "the check digit fails";
    type(w.xEditZNTAX05, "대한상사");

    // Enter walks from the last header box through the lists into row 1,
    // whose date comes from the issue date when the row is entered.
    w.xEditZNTAX20->setFocus();
    for (int i = 0; i < 4; ++i)
        pressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.Rows[0].Date->hasFocus());
    EXPECT_EQ(w.Rows[0].Date->Text(), "2013.05.20");
    type(w.Rows[0].Item, "사과");
    type(w.Rows[0].Price, "1000");
    EXPECT_EQ(shown(w.Rows[0].Price), "1,000");
    EXPECT_EQ(shown(w.Rows[0].Amount), "1,000");
    type(w.Rows[0].Qty, "3");
    EXPECT_EQ(shown(w.Rows[0].Amount), "3,000");
    EXPECT_EQ(shown(w.Rows[0].Vat), "300");
    // Row 2 with VAT included: 11,000 holds 1,000 of VAT.
    type(w.Rows[1].Item, "배");
    EXPECT_EQ(w.Rows[1].Date->Text(), "2013.05.20") << "leaving an item fills a blank date";
    type(w.Rows[1].Price, "11000");
    w.Rows[1].Included->setFocus();
    QTest::keyClick(w.Rows[1].Included, Qt::Key_Space);
    EXPECT_EQ(shown(w.Rows[1].Vat), "1,000");
    pressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.Rows[1].Vat->hasFocus()) << "Enter moves on from the tick box";
    // Row 4, row 3 left blank: 1,005 at ten per cent is 100 (100.5 to the even).
    type(w.Rows[3].Item, "감");
    type(w.Rows[3].Price, "1005");
    EXPECT_EQ(shown(w.Rows[3].Vat), "100");
    EXPECT_EQ(shown(w.xEditZNTAX13), "14,005");
    EXPECT_EQ(shown(w.xEditZNTAX14), "1,400");
    EXPECT_EQ(shown(w.xEditZNTAX15), "15,405");

    // A price typed into a row without an item counts once the row has one.
    type(w.Rows[5].Price, "500");
    EXPECT_EQ(shown(w.xEditZNTAX15), "15,405");
    type(w.Rows[5].Item, "귤");
    EXPECT_EQ(shown(w.xEditZNTAX15), "15,955");
    type(w.Rows[5].Item, " ");
    EXPECT_EQ(shown(w.xEditZNTAX15), "15,405") << "blanking the item takes the row out";

    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.messages.count(), 0) << f.messages.last().toStdString();
    EXPECT_EQ(f.lineList("1000-00002"), (QStringList{"1:사과", "2:배", "3:감"}));
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX03"), "123");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX04"), "123-45-67890") << "saved as typed despite the warning";
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX13"), "14005");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX15"), "15405");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX21"), "청구");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX29"), "연동예정");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX22"), "C");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX65"), "100000002,1234567890,대한상사");
    TaxDocuments docs(f.header, f.lines);
    const QList<TaxLine> stored = docs.Lines("1000-00002");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored[1].vatIncluded);
    EXPECT_EQ(stored[1].vat, 1000);
    EXPECT_EQ(stored[0].quantity, 3);
    EXPECT_EQ(stored[0].date, "2013.05.20");
}

TEST(TaxEntry, AmountLimitsVatSettingsAndTheBalance) {
    TaxItemEntry f;
    f.settings.SGS_BUGAPER() = "5"; // an included VAT stays a tenth share whatever the rate
    // Closed before the next one opens: both are modal, and the second would
    // belong to the first.
    auto w = std::make_unique<TFormZNTaxItem>();
    f.open(*w, "신규");
    {
        type(w->Rows[0].Item, "대량");
        type(w->Rows[0].Price, "100000");
        type(w->Rows[0].Qty, "30000");
        EXPECT_EQ(f.messages.texts(), QStringList{"공급가액의 최대범위(21억)를 넘어섰습니다."});
        EXPECT_EQ(shown(w->Rows[0].Amount), "") << "no other figure in its place";
        type(w->Rows[0].Qty, "1"); // put right where it was refused
        // The box takes no more digits than it shows.
        type(w->Rows[0].Price, "12345678901");
        EXPECT_EQ(shown(w->Rows[0].Price), "123,456,789");
        // A figure pasted too long is refused naming the column the box is in.
        w->Rows[0].Price->setFocus();
        w->Rows[0].Price->selectAll();
        QGuiApplication::clipboard()->setText("12345678901");
        QTest::keyClick(w->Rows[0].Price, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.messages.last(), "단가가 너무 큽니다 (999,999,999까지) : 12345678901");
        EXPECT_EQ(shown(w->Rows[0].Price), "123,456,789");
        type(w->Rows[0].Qty, "1");
        EXPECT_EQ(shown(w->Rows[0].Vat), "6,172,839") << "5 % of 123,456,789, to the even";
        w->Rows[0].Included->click();
        EXPECT_EQ(shown(w->Rows[0].Vat), "11,223,344") << "included: the tenth share";
    }

    // Balance: a previous receivable of 0 leaves it as typed; above 0 it follows.
    type(w->xEditZNTAX18, "777");
    type(w->xEditZNTAX17, "100");
    EXPECT_EQ(shown(w->xEditZNTAX18), "777");
    type(w->xEditZNTAX16, "50000");
    EXPECT_EQ(shown(w->xEditZNTAX18), "123,506,689") << "123,456,789 + 50,000 - 100";
    type(w->Rows[0].Price, "1000");
    EXPECT_EQ(shown(w->xEditZNTAX18), "50,900") << "a new total moves the balance along";

    EXPECT_FALSE(w->Rows[0].Item->inputMethodHints() & Qt::ImhPreferLatin);
    w.reset();

    // With VAT switched off a recomputed line has none; saved documents keep theirs.
    TFormZNTaxItem off;
    f.settings.SGS_BUGAOK() = "N";
    f.settings.SGS_HANName() = "N";
    f.open(off, "신규");
    EXPECT_TRUE(off.Rows[0].Item->inputMethodHints() & Qt::ImhPreferLatin) << "items typed in Latin";
    EXPECT_FALSE(off.Rows[0].Spec->inputMethodHints() & Qt::ImhPreferLatin) << "specifications in Korean";
    type(off.Rows[0].Item, "무세");
    type(off.Rows[0].Price, "2000");
    EXPECT_EQ(shown(off.Rows[0].Vat), "0");
    EXPECT_EQ(shown(off.xEditZNTAX15), "2,000");
}

// A document is stored only with a supply and VAT that add up to its total: a
// total typed alone (no lines) gives both, as the window gives the VAT of a
// line; a total typed over the lines' sum is refused, the total taken again.
TEST(TaxEntry, ATotalAloneGivesItsSupplyAndVatAndFiguresMustAddUp) {
    TaxItemEntry f;
    {
        TFormZNTaxItem w;
        f.open(w, "신규");
        type(w.xEditZNTAX05, "대한상사");
        type(w.xEditZNTAX15, "33000");
        EXPECT_EQ(shown(w.xEditZNTAX13), "30,000") << "shown when the total is left";
        EXPECT_EQ(shown(w.xEditZNTAX14), "3,000");
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    }
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX13"), "30000");
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX14"), "3000");
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX15"), "33000");
    EXPECT_TRUE(f.messages.texts().isEmpty()) << f.messages.texts().join('\n').toStdString();

    TFormZNTaxItem w;
    f.open(w, "신규");
    type(w.Rows[0].Item, "사과");
    type(w.Rows[0].Price, "10000");
    EXPECT_EQ(shown(w.xEditZNTAX15), "11,000");
    type(w.xEditZNTAX15, "12000");
    pressKey(&w, Qt::Key_F12);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.xEditZNTAX15->hasFocus());
    EXPECT_EQ(
        f.messages.texts(),
        QStringList{"공급가 10,000원과 부가세 1,000원을 더한 11,000원이 합계 12,000원과 맞지 않습니다"});
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX01"), "<none>");
}

// A line whose price times quantity passes its limit is refused where the
// figure was typed: the focus back on it, the figure kept, the line without
// an amount, and a save refused until it is put right.
TEST(TaxEntry, ALineAmountPastItsLimitIsRefusedWhereTyped) {
    TaxItemEntry f;
    TFormZNTaxItem w;
    f.open(w, "신규");
    type(w.Rows[0].Item, "대량");
    type(w.Rows[0].Price, "123450000");
    type(w.Rows[0].Qty, "10000");
    EXPECT_EQ(f.messages.texts(), QStringList{"공급가액의 최대범위(21억)를 넘어섰습니다."});
    EXPECT_TRUE(w.Rows[0].Qty->hasFocus());
    EXPECT_EQ(shown(w.Rows[0].Qty), "10,000");
    EXPECT_EQ(shown(w.Rows[0].Price), "123,450,000");
    EXPECT_EQ(shown(w.Rows[0].Amount), "");
    EXPECT_EQ(shown(w.xEditZNTAX13), "0");
    // Left again, or saved: refused again, once each, nothing written.
    f.messages.clear();
    QTest::keyClick(w.Rows[0].Qty, Qt::Key_Tab);
    EXPECT_TRUE(w.Rows[0].Qty->hasFocus());
    QTest::keyClick(w.Rows[0].Qty, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList({"공급가액의 최대범위(21억)를 넘어섰습니다.",
                                               "공급가액의 최대범위(21억)를 넘어섰습니다."}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Rows[0].Qty->hasFocus());
    EXPECT_EQ(f.count(u"ZNTAX"), 0);
    EXPECT_EQ(f.count(u"ZNTAXB"), 0);
    type(w.Rows[0].Qty, "10");
    EXPECT_EQ(shown(w.Rows[0].Amount), "1,234,500,000");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX13"), "1234500000");
}

TEST(TaxEntry, TwentyLinesPastTenBillionAreRefusedAndNothingIsWritten) {
    TaxItemEntry f;
    TFormZNTaxItem w;
    f.open(w, "신규");
    for (int r = 0; r < 20; ++r) {
        type(w.Rows[size_t(r)].Item, "대형");
        type(w.Rows[size_t(r)].Price, "600000000");
    }
    EXPECT_EQ(shown(w.xEditZNTAX13), "12,000,000,000") << "the whole sum is shown";
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.last(), "합계금액의 최대범위를 넘어섰습니다.");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ButtonSave->isEnabled());
    EXPECT_EQ(f.count(u"ZNTAX"), 0);
    EXPECT_EQ(f.count(u"ZNTAXB"), 0);

    // Ten of them fit: 6,000,000,000 is stored exactly.
    for (int r = 10; r < 20; ++r)
        type(w.Rows[size_t(r)].Item, " ");
    EXPECT_EQ(shown(w.xEditZNTAX13), "6,000,000,000");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX13"), "6000000000");
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX15"), "6600000000");
    EXPECT_EQ(f.count(u"ZNTAXB"), 10);
}

TEST(TaxEntry, DuplicateNumbers) {
    TaxItemEntry f;
    f.add("9");
    f.add("10", {TaxFixture::line("기존", 1)});

    // New: the proposal 10 is taken. No keeps the window; yes saves under 11.
    TFormZNTaxItem w;
    f.open(w, "신규");
    EXPECT_EQ(w.xEditZNTAX01->Text(), "10");
    type(w.Rows[0].Item, "새것");
    f.messages.answer(false);
    QTest::keyClick(&w, Qt::Key_F12);
    const QString question =
        "문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 부여한 후\r저장하겠습니까 ?";
    EXPECT_EQ(f.messages.texts(), QStringList{question});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.count(u"ZNTAX"), 2);
    f.messages.answer(true);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.lineList("11"), QStringList{"1:새것"});
    EXPECT_EQ(f.lineList("10"), QStringList{"1:기존"});

    // A blank number is refused.
    TFormZNTaxItem blank;
    f.open(blank, "신규");
    type(blank.xEditZNTAX01, "   ");
    f.messages.clear();
    QTest::keyClick(&blank, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{"문서번호가\r공백이면 안됩니다.!"});
    EXPECT_TRUE(blank.isVisible());
    EXPECT_TRUE(blank.xEditZNTAX01->hasFocus());
    blank.close();

    // Change: another document's number is refused; its own is not.
    ASSERT_TRUE(f.go("11"));
    TFormZNTaxItem change;
    f.open(change, "수정");
    EXPECT_EQ(change.xEditZNTAX01->Text(), "11");
    type(change.xEditZNTAX01, "9");
    f.messages.clear();
    QTest::keyClick(&change, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{"문서번호는\r중복되어서는 안됩니다.!"});
    EXPECT_TRUE(change.isVisible());
    type(change.xEditZNTAX01, "11");
    QTest::keyClick(&change, Qt::Key_F12);
    EXPECT_EQ(change.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.count(u"ZNTAX"), 3);
}

TEST(TaxEntry, ChangingADocumentItsLinesAndItsNumber) {
    TaxItemEntry f;
    QList<TaxLine> five;
    for (const char* item : {"가", "나", "다", "라", "마"})
        five << TaxFixture::line(item, 100, 2, 20);
    TaxDocument d = TaxFixture::document("2000", five);
    d.party.kind = "P";
    d.party.note2 = "메모";
    d.payKind = "외상";
    d.state = "발행완료"; // written by the e-tax state query; the list does not offer it
    f.add(d);
    ASSERT_TRUE(f.go("2000"));

    TFormZNTaxItem w;
    f.open(w, "수정");
    EXPECT_EQ(w.LabelZNTAX03->text(), "관리번호");
    EXPECT_EQ(w.xEditZNTAX20->Text(), "메모");
    EXPECT_EQ(w.ComboZNTAX23->currentText(), "외상");
    EXPECT_EQ(w.Rows[4].Item->Text(), "마");
    EXPECT_EQ(shown(w.Rows[4].Amount), "200");
    EXPECT_EQ(shown(w.Rows[4].Qty), "2");
    EXPECT_EQ(w.Rows[5].Item->Text(), "");
    EXPECT_FALSE(w.xEditZNTAX01->isReadOnly());

    type(w.Rows[1].Item, " ");
    type(w.Rows[4].Item, " ");
    type(w.xEditZNTAX01, "2001");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.lineList("2000"), QStringList());
    EXPECT_EQ(f.lineList("2001"), (QStringList{"1:가", "2:다", "3:라"}));
    EXPECT_EQ(f.doc("2001", "ZNTAX22"), "P");
    EXPECT_EQ(f.doc("2001", "ZNTAX29"), "발행완료") << "a state the list lacks is kept";
    EXPECT_EQ(f.doc("2001", "ZNTAX23"), "외상");
    EXPECT_EQ(f.count(u"ZNTAX"), 1);

    // With the number fixed by the settings the box cannot be changed.
    f.settings.SGS_ChangeNo() = "Y";
    ASSERT_TRUE(f.go("2001"));
    TFormZNTaxItem fixed;
    f.open(fixed, "수정");
    EXPECT_TRUE(fixed.xEditZNTAX01->isReadOnly());
    EXPECT_EQ(fixed.xEditZNTAX01->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(fixed.xEditZNTAX01->Color(), 0xEBEBEBu);
    QTest::keyClick(&fixed, Qt::Key_Escape);
    EXPECT_EQ(fixed.result(), TFormZNTaxItem::ResultCancel);
}

TEST(TaxEntry, ALockedLineKeepsTheWindowOpenAndTheDocumentAsItWas) {
    TaxItemEntry f;
    f.add("3000", {TaxFixture::line("사과", 100), TaxFixture::line("배", 200)});
    ASSERT_TRUE(f.go("3000"));
    DataSet other; // another PC holds line 2
    OpenZNTAXB(f.data(), other, true, false);
    ASSERT_TRUE(other.seek(qb::billing::TaxNumberKey("3000") + "2"));
    other.lock();

    TFormZNTaxItem w;
    f.open(w, "수정");
    type(w.xEditZNTAX05, "새상호");
    type(w.Rows[0].Item, "새품목");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{qb::recordLockFailureText()});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ButtonSave->isEnabled());
    EXPECT_EQ(w.Rows[0].Item->Text(), "새품목") << "what was typed stays";
    EXPECT_EQ(f.doc("3000", "ZNTAX05"), "대한 상사");
    EXPECT_EQ(f.lineList("3000"), (QStringList{"1:사과", "2:배"}));

    other.unlock();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxItem::ResultOK);
    EXPECT_EQ(f.doc("3000", "ZNTAX05"), "새상호");
    EXPECT_EQ(f.lineList("3000"), (QStringList{"1:새품목", "2:배"}));
}

TEST(TaxEntry, TheCounterpartyFromAnEarlierDocumentOrABusinessRegistration) {
    TaxItemEntry f;
    TaxDocument earlier = TaxFixture::document("1000-00001", {TaxFixture::line("사과", 1)});
    earlier.party.kind = "P";
    earlier.party.number = "55";
    earlier.party.addr1 = "서울시 중구";
    earlier.party.note1 = "월말결제";
    earlier.party.subNo = "111-11-11111";
    f.add(earlier);

    TFormZNTaxItem w;
    f.open(w, "신규");
    type(w.Rows[0].Item, "남는품목");
    type(w.Rows[0].Price, "700");
    whenModal([](QWidget* m) {
        auto* seek = qobject_cast<TFormZNTaxSeek*>(m);
        ASSERT_TRUE(seek);
        typeText(seek->EditSeek, "/55");
        QTest::keyClick(seek->EditSeek, Qt::Key_Return);
    });
    w.ButtonSeek->click();
    EXPECT_EQ(w.LabelZNTAX03->text(), "관리번호");
    EXPECT_EQ(w.xEditZNTAX03->Text(), "        55");
    EXPECT_EQ(w.xEditZNTAX05->Text(), "대한 상사");
    EXPECT_EQ(w.xEditZNTAX07->Text(), "서울시 중구");
    EXPECT_EQ(w.xEditZNTAX19->Text(), "월말결제");
    EXPECT_EQ(w.xEditZNTAX34->Text(), "111-11-11111");
    EXPECT_TRUE(w.LabelSubError->isVisibleTo(&w)) << "the sub-workplace number fails the check";
    EXPECT_EQ(w.Rows[0].Item->Text(), "남는품목") << "lines stay";
    EXPECT_EQ(shown(w.xEditZNTAX13), "700");

    // The registration picker: the management number and its texts, notes untouched.
    TFormZNTaxItem p;
    int calls = 0;
    p.OnPickSaup = [&calls](TSaupRecord& rec) {
        ++calls;
        rec.HJDOC01 = "0000000042";
        rec.HJDOC12 = "000-00-00000";
        rec.HJDOC03 = "등록상호";
        rec.HJDOC04 = "김대표";
        rec.HJDOC26 = "a@b.kr";
        return true;
    };
    f.open(p, "신규");
    type(p.xEditZNTAX19, "그대로");
    EXPECT_TRUE(p.ButtonSaup->isEnabled());
    p.ButtonSaup->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.LabelZNTAX03->text(), "관리번호");
    EXPECT_EQ(p.xEditZNTAX03->Text(), "0000000042");
    EXPECT_EQ(p.xEditZNTAX05->Text(), "등록상호");
    EXPECT_EQ(p.xEditZNTAX06->Text(), "김대표");
    EXPECT_EQ(p.xEditZNTAX26->Text(), "a@b.kr");
    EXPECT_EQ(p.xEditZNTAX19->Text(), "그대로");
    QTest::keyClick(&p, Qt::Key_F12);
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX22"), "P");
    EXPECT_EQ(f.doc("1000-00002", "ZNTAX03"), "0000000042");
}

TEST(TaxEntry, EnterInTheEmptyDateBoxOpensTheCalendar) {
    TaxItemEntry f;
    TFormZNTaxItem w;
    f.open(w, "신규");
    w.xEditZNTAX02->setFocus();
    w.xEditZNTAX02->SetText(QString());
    f.messages.clear();
    whenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_F12); });
    QTest::keyClick(w.xEditZNTAX02, Qt::Key_Return);
    EXPECT_EQ(w.xEditZNTAX02->Text(), "2013.05.20");
    EXPECT_EQ(w.focusWidget(), w.xEditZNTAX02) << "the key opened the calendar and went no further";
    w.close();
}
