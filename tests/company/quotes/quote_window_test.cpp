// The quotation list window and its editor as the operator uses them: keys
// by rights, products picked into rows, the VAT rule and typed totals, the
// duplicate-number question, the search and the settings window.
#include "../company_support.h"

#include "common/elsewhere.h"

#include "company/quotes/QuoteRecords.h"
#include "company/quotes/TFormZNGJFound.h"
#include "company/quotes/TFormZNGJItem.h"
#include "company/quotes/TFormZNGJMain.h"
#include "company/quotes/TFormZNGJSet.h"
#include "company/quotes/TFormZNGJSort.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/uLibZN.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace qb::company;

namespace {

struct QuoteWindow : ::testing::Test, CompanyFixture {
    std::unique_ptr<TFormZNGJMain> w;
    QuoteWindow() {
        create(u"ZNGJ");
        create(u"ZNGJS");
        qb::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    }
    ~QuoteWindow() override {
        if (w) w->close();
        qb::Clock::reset();
    }
    void open() {
        w = std::make_unique<TFormZNGJMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    // Stores quotations straight through the record module.
    void store(const QString& number, const QString& buyer, const QString& person,
               const QList<QuoteRow>& rows = {}) {
        DataSet h, r;
        OpenZNGJ(data(), h, true, false);
        OpenZNGJS(data(), r, true, false);
        Quote q;
        q.number = number;
        q.date = "2026.12.0" + number.trimmed().right(1);
        q.buyer = buyer;
        q.person = person;
        for (int i = 0; i < rows.size(); ++i)
            q.rows[i] = rows[i];
        const QuoteTotals t = QuoteVat(QuoteSum(q.rows), q.rule);
        q.net = t.net, q.vat = t.vat, q.total = t.total;
        ASSERT_EQ(QuoteRecords(h, r).SaveQuote(q, 0), QuoteRecords::Save::Saved);
    }
    void denyAll() {
        qb::paths::makeDir(path("LOG"));
        qb::paths::makeDir(qb::paths::join(xServerName(), QStringLiteral("LOG")));
        qb::IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
            .writeString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N"));
        qb::IniFile pass(path("LOG/ZNSTRING.INI"));
        for (const char* right : {"ADD", "REP", "DEL", "PRT"})
            pass.writeString(QStringLiteral("PASS"), QLatin1String(right), QStringLiteral("N"));
    }
};

// A product picker that hands back one product and records what it was given.
struct ScriptedPicker {
    QStringList asked;
    bool choose = true;
    TPickGoodProc proc() {
        return [this](const QString& typed, TPickGoodResult& out) {
            asked << typed;
            if (!choose) return false;
            out.Name = "절임배추 10kg";
            out.Standard = "박스";
            out.UnitPrice = 29999.6;
            out.Qty = 2;
            out.Amount = 60000;
            return true;
        };
    }
};

} // namespace

TEST_F(QuoteWindow, KeysActByRights) {
    store("         1", "한빛상사", "김담당", {{"배추", "망", 1000, 2, 2000}});
    denyAll();
    open();
    {
        ModalsClosed closed;
        for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F7, Qt::Key_F9, Qt::Key_F4})
            key(k);
        EXPECT_EQ(closed.opened(), QStringList());
    }
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(w->ButtonNew->isEnabled());
    EXPECT_FALSE(w->ButtonCopy->isEnabled());
    EXPECT_FALSE(w->ButtonDelete->isEnabled());
    EXPECT_FALSE(w->ButtonPrint->isEnabled());
    EXPECT_TRUE(w->ButtonFind->isEnabled());
    EXPECT_TRUE(w->ButtonSort->isEnabled());
    EXPECT_EQ(w->Quotes().recCount(), 1);
}

TEST_F(QuoteWindow, EditorModesFromTheKeys) {
    store("         1", "한빛상사", "김담당", {{"배추", "망", 1000, 2, 2000}, {"무", "개", 500, 3, 1500}});
    open();
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->LabelCount->text(), "1 / 1");
    EXPECT_EQ(w->Rows().count(), 2);
    QStringList seen;
    const auto look = [&](TFormZNGJItem* d) {
        seen << d->Mode + "|" + d->xEditZNGJ01->Text() + "|" + d->xEditZNGJ02->Text() + "|" +
                    d->xEditZNGJ04->Text() + "|" + d->Rows[0].Name->Text() + "|" +
                    QString::number(d->xEditZNGJ01->isReadOnly());
        d->reject();
    };
    for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F7}) {
        whenModalOf<TFormZNGJItem>(look);
        key(k);
    }
    EXPECT_EQ(seen,
              QStringList({"신규|         2|2026.12.13|||0", "수정|         1|2026.12.01|한빛상사|배추|1",
                           "복사|         2|2026.12.13||배추|0"}));
    // The input-language boxes come from ZNSTRING.INI [ZNGJItem] and go back to it.
    xWriteString("ZNGJItem", "Name", "Y");
    whenModalOf<TFormZNGJItem>([](TFormZNGJItem* d) {
        EXPECT_TRUE(d->CheckBoxName->isChecked());
        EXPECT_FALSE(d->CheckBoxSpec->isChecked());
        d->CheckBoxName->setChecked(false);
        d->CheckBoxSpec->setChecked(true);
        pressKey(d, Qt::Key_Escape);
    });
    key(Qt::Key_F2);
    EXPECT_EQ(xReadString("ZNGJItem", "Name", "N"), "N");
    EXPECT_EQ(xReadString("ZNGJItem", "Spec", "N"), "Y");
    EXPECT_EQ(w->Quotes().recCount(), 1); // cancelled: nothing written
}

TEST_F(QuoteWindow, AProductPickedByEnterAndByTheRowLabel) {
    open();
    ScriptedPicker picker;
    w->OnPickGood = picker.proc();
    bool checked = false;
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        // Enter in row 1's name asks with the typed text.
        typeInto(d->Rows[0].Name, "배추");
        QTest::keyClick(d->Rows[0].Name, Qt::Key_Return);
        EXPECT_EQ(d->Rows[0].Name->Text(), "절임배추 10kg");
        EXPECT_EQ(d->Rows[0].Spec->Text(), "박스");
        EXPECT_EQ(xTrim(d->Rows[0].Dans->Text()), "30,000");
        EXPECT_EQ(xTrim(d->Rows[0].Suea->Text()), "2");
        EXPECT_EQ(d->RowRecord(1).amount, 60000);
        // The label of row 3 asks with nothing and leaves the focus on its specification.
        d->Rows[2].Label->click();
        EXPECT_EQ(d->Rows[2].Name->Text(), "절임배추 10kg");
        QTRY_COMPARE(QApplication::focusWidget(), d->Rows[2].Spec);
        // A refused pick changes nothing.
        picker.choose = false;
        typeInto(d->Rows[1].Name, "없는것");
        QTest::keyClick(d->Rows[1].Name, Qt::Key_Return);
        EXPECT_EQ(d->Rows[1].Name->Text(), "없는것");
        EXPECT_EQ(xTrim(d->xEditZNGJ11->Text()), "132,000");
        d->SaveClick();
        checked = true;
    });
    key(Qt::Key_F2);
    ASSERT_TRUE(checked);
    EXPECT_EQ(picker.asked, QStringList({"배추", "", "없는것"}));
    // Rows 1 and 3 saved as codes 1 and 2; the typed row 2 had quantity 0.
    EXPECT_EQ(w->Rows().count(), 2);
    EXPECT_EQ(w->Quotes().integer("ZNGJ11"), 132000);
}

TEST_F(QuoteWindow, TheVatRuleRecomputesAndTypedTotalsAreStored) {
    store("         1", "한빛상사", "김담당", {{"배추", "망", 11000, 1, 11000}});
    open();
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        EXPECT_EQ(xTrim(d->xEditZNGJ10->Text()), "1,100");
        d->ComboBoxZNGJ12->setCurrentText("포함");
        EXPECT_EQ(xTrim(d->xEditZNGJ07->Text()), "10,000");
        EXPECT_EQ(xTrim(d->xEditZNGJ10->Text()), "1,000");
        EXPECT_EQ(xTrim(d->xEditZNGJ11->Text()), "11,000");
        // A changed quantity recomputes once the box is left.
        typeInto(d->Rows[0].Suea, "3");
        QTest::keyClick(d->Rows[0].Suea, Qt::Key_Tab);
        EXPECT_EQ(xTrim(d->Rows[0].Cost->Text()), "33,000");
        EXPECT_EQ(xTrim(d->xEditZNGJ11->Text()), "33,000");
        // Typed over, the totals are stored as they show.
        typeInto(d->xEditZNGJ11, "30000");
        typeInto(d->xEditZNGJ10, "0");
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F3);
    EXPECT_EQ(w->Quotes().integer("ZNGJ11"), 30000);
    EXPECT_EQ(w->Quotes().integer("ZNGJ10"), 0);
    EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ12"), "포함");
    EXPECT_EQ(w->Rows().integer("ZNGJS05"), 3);
}

TEST_F(QuoteWindow, ADuplicateNumberRefusedKeepsTheEditor) {
    store("         1", "한빛상사", "김담당");
    open();
    bool stillOpen = false;
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        d->xEditZNGJ01->SetText("         1");
        typeInto(d->xEditZNGJ04, "새 판매처");
        messages.answer(false);
        d->SaveClick();
        stillOpen = d->isVisible();
        EXPECT_EQ(d->xEditZNGJ04->Text(), "새 판매처");
        // Yes takes the next number and saves.
        messages.answer(true);
        d->SaveClick();
    });
    key(Qt::Key_F2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.texts(), QStringList(2, QuoteRecords::DuplicateQuestionText()));
    EXPECT_EQ(w->Quotes().recCount(), 2);
    EXPECT_EQ(w->Quotes().field("ZNGJ01"), "         2");
    EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ04"), "새 판매처");
}

// A row of 10,000,000 x 1,000,000: the boxes show the figures they cannot
// hold as "#", the save refuses the totals the fields cannot hold and writes
// nothing; a smaller quantity then stores the totals worked out, never the
// digits a box kept.
TEST_F(QuoteWindow, TotalsWiderThanTheirFieldsAreRefusedNotCut) {
    open();
    QString amountShown, totalShown, totalAfter, pasteRefusal;
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        typeInto(d->Rows[0].Name, "설비");
        QTest::keyClick(d->Rows[0].Name, Qt::Key_Tab);
        typeInto(d->Rows[0].Dans, "10000000");
        // A figure pasted too long is refused naming the column the box is in.
        QGuiApplication::clipboard()->setText("123456789");
        d->Rows[0].Dans->selectAll();
        QTest::keyClick(d->Rows[0].Dans, Qt::Key_V, Qt::ControlModifier);
        pasteRefusal = messages.last();
        messages.clear();
        typeInto(d->Rows[0].Suea, "1000000");
        pressKey(d, Qt::Key_F12); // from the quantity box, never left
        amountShown = d->Rows[0].Cost->Text();
        totalShown = d->xEditZNGJ11->Text();
        typeInto(d->Rows[0].Suea, "1000");
        pressKey(d, Qt::Key_F12);
        totalAfter = d->xEditZNGJ11->Text();
    });
    key(Qt::Key_F2);
    EXPECT_EQ(pasteRefusal, "판매단가가 너무 큽니다 (99,999,999까지) : 123456789");
    EXPECT_EQ(amountShown, QString(15, '#'));
    EXPECT_EQ(totalShown, QString(15, '#'));
    EXPECT_EQ(messages.texts(), QStringList({QuoteRecords::TooLargeText()}));
    EXPECT_EQ(xTrim(totalAfter), "11,000,000,000");
    ASSERT_EQ(w->Quotes().recCount(), 1);
    EXPECT_EQ(w->Quotes().integer("ZNGJ07"), 10'000'000'000);
    EXPECT_EQ(w->Quotes().integer("ZNGJ10"), 1'000'000'000);
    EXPECT_EQ(w->Quotes().integer("ZNGJ11"), 11'000'000'000);
    EXPECT_EQ(w->Rows().integer("ZNGJS06"), 10'000'000'000);
}

// A number typed short is stored as the program's own numbers are, and the
// duplicate question's "예" takes a number that is free, also over a number
// an older save stored aligned to the left.
TEST_F(QuoteWindow, ATypedNumberIsPaddedAndTheDuplicateQuestionEnds) {
    {
        DataSet h;
        OpenZNGJ(data(), h, true, false);
        h.append([](DataSet& d) { d.setField("ZNGJ01", "77        "); });
    }
    open();
    QString proposed;
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        proposed = d->xEditZNGJ01->Text();
        typeInto(d->xEditZNGJ01, "77");
        messages.answer(true);
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F2);
    EXPECT_EQ(proposed, "        78");
    EXPECT_EQ(messages.texts(), QStringList({QuoteRecords::DuplicateQuestionText()}));
    EXPECT_EQ(w->Quotes().recCount(), 2);
    EXPECT_EQ(w->Quotes().field("ZNGJ01"), "        78");
    messages.clear();
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        proposed = d->xEditZNGJ01->Text();
        typeInto(d->xEditZNGJ01, "5");
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F2);
    EXPECT_EQ(proposed, "        79");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->Quotes().field("ZNGJ01"), "         5");
}

TEST_F(QuoteWindow, DeleteAsksAndRemovesRows) {
    open();
    key(Qt::Key_F4);
    EXPECT_EQ(messages.last(), QuoteRecords::NothingToDeleteText());
    w->close();
    store("         1", "한빛상사", "김담당", {{"배추", "망", 1, 1, 1}, {"무", "개", 1, 1, 1}});
    open();
    messages.clear();
    messages.answer(true);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(), QStringList({QuoteRecords::DeleteQuestionText()}));
    EXPECT_EQ(w->Quotes().count(), 0);
    DataSet rows;
    OpenZNGJS(data(), rows, false, false);
    EXPECT_EQ(rows.count(), 0);
}

// Another PC changed one row of the quotation the list shows, and nothing of
// its header: the delete asks again; "아니오" keeps it all, "예" deletes it.
TEST_F(QuoteWindow, ADeleteOfAQuotationWhoseRowAnotherPCChangedAsksAgain) {
    store("         1", "한빛상사", "김담당", {{"배추", "망", 1000, 1, 1000}, {"무", "개", 500, 2, 1000}});
    open();
    const auto changeRow = [&](qint64 qty) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet r;
            OpenZNGJS(data(), r, true, false);
            r.goBottom();
            r.change([&](DataSet& d) { d.setInteger("ZNGJS05", qty); });
        }));
    };
    DataSet rows;
    OpenZNGJS(data(), rows, false, false);

    for (const bool deleteAnyway : {false, true}) {
        changeRow(deleteAnyway ? 4 : 3);
        messages.clear();
        messages.answers({true, deleteAnyway});
        key(Qt::Key_F4);
        EXPECT_EQ(messages.texts(), QStringList({QuoteRecords::DeleteQuestionText(), xChangedDeleteText()}));
        EXPECT_EQ(w->Quotes().count(), deleteAnyway ? 0 : 1);
        EXPECT_EQ(rows.count(), deleteAnyway ? 0 : 2);
    }
}

TEST_F(QuoteWindow, SortChoosesTheOrderAndItIsKept) {
    store("         1", "나중상사", "김");
    store("         2", "가나상사", "이");
    open();
    whenModalOf<TFormZNGJSort>([](TFormZNGJSort* d) { pressKey(d, Qt::Key_3); });
    key(Qt::Key_F6);
    EXPECT_EQ(w->Quotes().tagName(w->Quotes().order()), "ZNGJ04");
    w->close();
    EXPECT_EQ(xReadString("ZNGJMain2", "SORT", "1"), "3");
    open();
    EXPECT_EQ(w->Quotes().tagName(w->Quotes().order()), "ZNGJ04");
    EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ04"), "나중상사"); // the last in this order
}

// The search: whole texts unless "중간문자검색", case by "대소문자구분", Enter
// again goes on from the record found, nothing found says so.
TEST_F(QuoteWindow, FindWalksTheQuotations) {
    store("         1", "ABC상사", "kim");
    store("         2", "한빛", "lee");
    store("         3", "abc마트", "park");
    open();
    struct Step {
        const char* text;
        bool middle, matchCase;
        const char* found; // the buyer, or "" for the message
    };
    const Step steps[] = {
        {"한빛", false, false, ""},      // the buyer alone is not the whole text
        {"abc", true, false, "ABC상사"}, // part, any case
        {"abc", true, false, "abc마트"}, // Enter again: the next one
        {"abc", true, false, ""},        // and past the end
        {"abc", true, true, "abc마트"},  // exact case
        {"22026.12.02한빛                    lee", false, false, "한빛"},
    };
    whenModalOf<TFormZNGJFound>([&](TFormZNGJFound* d) {
        EXPECT_TRUE(d->RadioButtonFirst->isChecked());
        for (const Step& s : steps) {
            SCOPED_TRACE(s.text);
            messages.clear();
            if (d->Row().Box->Text() != QLatin1String(s.text)) typeInto(d->Row().Box, s.text);
            d->CheckBoxMiddle->setChecked(s.middle);
            d->CheckBoxCase->setChecked(s.matchCase);
            QTest::keyClick(d->Row().Box, Qt::Key_Return);
            if (*s.found) {
                EXPECT_EQ(messages.count(), 0);
                EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ04"), s.found);
                EXPECT_EQ(d->Row().Result->text(),
                          QString(s.found) + " (" + xTrim(w->Quotes().field("ZNGJ01")) + ")");
            } else {
                EXPECT_EQ(messages.last(), "해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다.");
            }
            if (QString(s.text) == "abc" && !*s.found) d->RadioButtonFirst->setChecked(true);
        }
        pressKey(d, Qt::Key_Escape);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(w->LabelCount->text(), "2 / 3");
}

TEST_F(QuoteWindow, SettingsShowDefaultsAndKeepWhatWasTyped) {
    open();
    whenModalOf<TFormZNGJSet>([](TFormZNGJSet* d) {
        EXPECT_EQ(d->ListBoxForm->currentRow(), 0);
        for (TxEdit* e : d->SupplierEdits)
            EXPECT_EQ(e->Text(), "") << "the supplier starts blank";
        d->ListBoxForm->setCurrentRow(3);
        d->SupplierEdits[1]->SetText("한빛식품");
        pressKey(d, Qt::Key_F12);
    });
    TFormZNGJMain::press(w->ButtonSettings);
    const QuoteSettings s = LoadQuoteSettings();
    EXPECT_EQ(s.form, "3");
    EXPECT_EQ(s.frComp, "한빛식품");
    EXPECT_EQ(s.frName, "");
    EXPECT_TRUE(QFile::exists(path("LOG/ZNGJ.INI")));
}

// A print without a saved supplier asks first: "예" opens the supplier page and
// prints nothing when it is cancelled; sample words an earlier version saved
// count as no supplier.
TEST_F(QuoteWindow, APrintWithoutASupplierAsksFirst) {
    qb::paths::makeDir(path("LOG"));
    qb::IniFile ini(QuoteSettingsFile());
    ini.writeString("ZNGJ", "SGS_FRNO", "000-00-00000");
    ini.writeString("ZNGJ", "SGS_FRCOMP", "업체명");
    ini.writeString("ZNGJ", "SGS_FRNAME", "대표자");
    EXPECT_EQ(LoadQuoteSettings().frName, "");
    store("         1", "한빛상사", "김담당", {{"배추", "망", 1000, 2, 2000}});
    open();
    int page = -1;
    whenModalOf<TFormZNGJSet>([&](TFormZNGJSet* d) {
        page = d->PageControl1->currentIndex();
        pressKey(d, Qt::Key_Escape);
    });
    messages.answer(true);
    key(Qt::Key_F9);
    EXPECT_EQ(page, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("견적서에 인쇄할 공급자정보(등록번호, 업체명)가 저장되어 있지 않습니다."));
}

// Two PCs on one quotation. Deleted by the other PC while open in "수정":
// F12 says so, writes no header and no rows, and the editor stays. Changed by
// the other PC (its buyer, or a row): F12 asks, writes nothing; "예" shows
// the stored quotation, from which the save goes in.
TEST_F(QuoteWindow, ASaveNeverWritesOverAnotherPCsChangeOrDelete) {
    store("         1", "한빛상사", "김담당", {{"배추", "망", 11000, 1, 11000}, {"무", "개", 1000, 2, 2000}});
    const auto elsewhere = [&](const std::function<void(DataSet & h, DataSet & r)>& work) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet h, r;
            OpenZNGJ(data(), h, true, false);
            OpenZNGJS(data(), r, true, false);
            h.goTop();
            work(h, r);
        }));
    };
    const auto rowsStored = [&] {
        DataSet r;
        OpenZNGJS(data(), r, false, false);
        QStringList out;
        for (r.goTop(); !r.eof(); r.skip(1))
            out << r.fieldTrim("ZNGJS02") + "|" + QString::number(r.integer("ZNGJS05"));
        return out;
    };
    open();

    // Change against change: the buyer, then a row.
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "a row" : "the header");
        messages.clear();
        bool kept = false;
        whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
            if (row)
                elsewhere([](DataSet&, DataSet& r) {
                    r.goTop();
                    r.change([](DataSet& d) { d.setInteger("ZNGJS05", 5); });
                });
            else
                elsewhere([](DataSet& h, DataSet&) {
                    h.change([](DataSet& d) { d.setField("ZNGJ04", "다른상사"); });
                });
            typeInto(d->xEditZNGJ05, "이담당");
            messages.answer(false);
            pressKey(d, Qt::Key_F12);
            kept = d->isVisible() && d->xEditZNGJ05->Text() == "이담당";
            messages.answer(true);
            pressKey(d, Qt::Key_F12);
            EXPECT_EQ(d->xEditZNGJ04->Text(), "다른상사");
            EXPECT_EQ(xTrim(d->Rows[0].Suea->Text()), row ? "5" : "1");
            typeInto(d->xEditZNGJ05, "이담당");
            pressKey(d, Qt::Key_F12);
        });
        key(Qt::Key_F3);
        EXPECT_TRUE(kept);
        EXPECT_EQ(messages.texts(), QStringList(2, xRecordChangedText()));
        EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ04"), "다른상사");
        EXPECT_EQ(w->Quotes().fieldTrim("ZNGJ05"), "이담당");
        EXPECT_EQ(rowsStored(), QStringList({QString("배추|") + (row ? "5" : "1"), "무|2"}));
        elsewhere([](DataSet& h, DataSet&) { h.change([](DataSet& d) { d.setField("ZNGJ05", "김담당"); }); });
    }

    // Deleted meanwhile.
    messages.clear();
    bool stayed = false;
    whenModalOf<TFormZNGJItem>([&](TFormZNGJItem* d) {
        elsewhere([](DataSet& h, DataSet& r) { QuoteRecords(h, r).DeleteCurrent(); });
        typeInto(d->xEditZNGJ05, "박담당");
        pressKey(d, Qt::Key_F12);
        stayed = d->isVisible();
        d->CancelClick();
    });
    key(Qt::Key_F3);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.texts(), QStringList{xRecordDeletedText()});
    EXPECT_EQ(rowsStored(), QStringList());
    DataSet h;
    OpenZNGJ(data(), h, false, false);
    h.setOrder(0);
    h.goTop();
    EXPECT_TRUE(h.eof()) << "no live header";
}
