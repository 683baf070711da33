// The entry window as the list opens it: receipt numbers proposed and
// checked, the customer part from an earlier receipt or a business
// registration, the kind and total rules, and what a save writes.
#include "ecash_register_support.h"

#include "billing/cashreceipts/TFormZNECashData.h"
#include "billing/cashreceipts/TFormZNECashSeek.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Entry : ::testing::Test, RegisterFixture {
    // Opens the entry window with F2 (new) or F3 (change) and runs `act` in it.
    void entry(int key, std::function<void(TFormZNECashData*)> act) {
        bool ran = false;
        whenModalOf<TFormZNECashData>([&](TFormZNECashData* d) {
            act(d);
            ran = true;
            if (d->isVisible()) d->reject();
        });
        this->key(key);
        EXPECT_TRUE(ran);
    }
    // A new receipt typed with this number, saved with F12.
    void typeNew(TFormZNECashData* d, const QString& no) {
        typeInto(d->xEditNo, no);
        typeInto(d->xEditName, "최솔");
        typeInto(d->xEditIdNo, "010-2222-3333");
        leave(d);
        typeInto(d->xEditSupply, "20000");
        leave(d);
        typeInto(d->xEditVat, "2000");
        leave(d);
        pressKey(d, Qt::Key_F12);
    }
};

const QString kDuplicateQuestion =
    "문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 부여한 후\r저장하겠습니까 ?";

} // namespace

// A new receipt on an empty table is proposed 1000-00001 with this month,
// kind "사업" and zero amounts; leaving the amounts makes the total, leaving a
// telephone number makes the kind "개인"; the save writes the entry's fields
// and leaves the list on the new receipt.
TEST_F(Entry, TheFirstReceiptOfAnEmptyTable) {
    show();
    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        EXPECT_EQ(d->xEditNo->Text(), "1000-00001");
        EXPECT_TRUE(d->xEditNo->hasFocus());
        EXPECT_EQ(d->xEditMonth->Text(), "2026.12");
        EXPECT_EQ(d->ComboBoxKind->currentText(), "사업");
        EXPECT_EQ(d->LabelGuestNo->text(), "고객번호");
        for (TxEdit* e : {d->xEditSupply, d->xEditVat, d->xEditTotal})
            EXPECT_EQ(xTrim(e->Text()), "0");
        typeInto(d->xEditItem, "배추김치");
        typeNew(d, "1000-00001");
        EXPECT_EQ(xTrim(d->xEditTotal->Text()), "22,000");
        EXPECT_EQ(d->ComboBoxKind->currentText(), "개인");
        EXPECT_EQ(d->result(), TFormZNECashData::ResultOK);
    });
    const Record r = record("1000-00001");
    EXPECT_EQ(r["ZNEC02"], "2026.12");
    EXPECT_EQ(r["ZNEC03"], "개인");
    EXPECT_EQ(r["ZNEC04"], "010-2222-3333");
    EXPECT_EQ(std::tuple(r["ZNEC06"], r["ZNEC07"], r["ZNEC09"]), std::tuple("20000", "2000", "22000"));
    EXPECT_EQ(r["ZNEC15"], "최솔");
    EXPECT_EQ(r["ZNEC16"], "P");
    EXPECT_EQ(r["ZNEC17"], "배추김치");
    EXPECT_EQ(r["ZNEC65"], "100000001,01022223333,,최솔");
    for (const char* f : {"ZNEC01", "ZNEC05", "ZNEC10", "ZNEC24"})
        EXPECT_EQ(r[f], "") << f;
    EXPECT_EQ(current(), "1000-00001");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Receipt numbers of a new receipt: one held by another record asks; yes
// takes the next free number, no keeps the window open with the typed values.
// A number held only by a deleted record is free; a longer number is compared
// by its first 10 characters; an empty one is refused.
TEST_F(Entry, NumbersOfNewReceipts) {
    add("1000-00001", ecash::Approved);
    add("1000-00002", "");
    add("1000-00005", "");
    {
        DataSet ds;
        ECashRecords(data()).Open(ds);
        SeekReceipt(ds, "1000-00005");
        ECashRecords::Delete(ds);
    }
    show();

    messages.answer(false);
    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        EXPECT_EQ(d->xEditNo->Text(), "1000-00003");
        typeNew(d, "1000-00001");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->xEditNo->Text(), "1000-00001");
        EXPECT_EQ(d->xEditName->Text(), "최솔");
        // The same number with more after it is the same number.
        messages.answer(true);
        typeInto(d->xEditNo, "1000-00001-2");
        pressKey(d, Qt::Key_F12);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList({kDuplicateQuestion, kDuplicateQuestion}));
    EXPECT_EQ(record("1000-00003")["ZNEC15"], "최솔");

    messages.clear();
    entry(Qt::Key_F2, [&](TFormZNECashData* d) { typeNew(d, "1000-00005"); });
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(record("1000-00005")["ZNEC04"], "010-2222-3333");

    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        typeInto(d->xEditNo, "  ");
        pressKey(d, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->xEditNo->hasFocus());
    });
    EXPECT_EQ(messages.texts(), QStringList({"문서번호가\r공백이면 안됩니다.!"}));
}

// A changed receipt may keep its own number but not take another's; an
// approved receipt keeps its state, approval and cancel fields.
TEST_F(Entry, ChangingAReceipt) {
    add("1000-00001", "");
    add("1000-00002", ecash::Approved,
        {{"ZNEC01", "2026.12.01"},
         {"ZNEC05", "123456789"},
         {"ZNEC13", "정상승인"},
         {"ZNEC14", "        12"},
         {"ZNEC16", "C"},
         {"ZNEC24", "20261201080000"},
         {"ZNEC65", "100000002,01012345678,123456789,김해솔"}});
    const Record before = record("1000-00002");
    show();
    go("1000-00002");

    entry(Qt::Key_F3, [&](TFormZNECashData* d) {
        EXPECT_EQ(d->xEditNo->Text(), "1000-00002");
        EXPECT_EQ(d->LabelGuestNo->text(), "업체번호");
        EXPECT_EQ(d->xEditGuestNo->Text(), "        12");
        EXPECT_EQ(xTrim(d->xEditTotal->Text()), "11,000");
        typeInto(d->xEditNo, "1000-00001");
        pressKey(d, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        typeInto(d->xEditNo, "1000-00002");
        typeInto(d->xEditItem, "곶감");
        // An amount below 0 is refused and its box taken again, whatever the total.
        const struct {
            const char *supply, *vat, *total;
            TxEdit* box;
        } negatives[] = {{"-5000", "1000", nullptr, d->xEditSupply},
                         {"30000", "-1000", nullptr, d->xEditVat},
                         {"30000", "1000", "-1", d->xEditTotal}};
        for (const auto& c : negatives) {
            typeInto(d->xEditSupply, c.supply);
            leave(d);
            typeInto(d->xEditVat, c.vat);
            leave(d);
            if (c.total) typeInto(d->xEditTotal, c.total);
            pressKey(d, Qt::Key_F12);
            EXPECT_TRUE(d->isVisible()) << c.supply << c.vat;
            EXPECT_TRUE(c.box->hasFocus()) << c.supply << c.vat;
        }
        typeInto(d->xEditSupply, "30000");
        leave(d);
        typeInto(d->xEditVat, "1000");
        leave(d);
        pressKey(d, Qt::Key_F12);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList({"문서번호는\r중복되어서는 안됩니다.!",
                                             "공급가액이 0보다 작으면 저장할 수 없습니다",
                                             "부가세가 0보다 작으면 저장할 수 없습니다",
                                             "합계금액이 0보다 작으면 저장할 수 없습니다"}));
    const Record after = record("1000-00002");
    EXPECT_EQ(ECashFixture::changed(before, after), QStringList({"ZNEC06", "ZNEC09", "ZNEC17"}));
    EXPECT_EQ(after["ZNEC09"], "31000");
    EXPECT_EQ(after["ZNEC16"], "C");
    EXPECT_EQ(current(), "1000-00002");
}

// A total entered alone gives the supply and the VAT within it, in the boxes
// when the total is left and in the record; figures that do not add up are
// refused, the total taken again and nothing stored.
TEST_F(Entry, AReceiptFromItsTotalAlone) {
    show();
    const struct {
        const char *no, *total, *supply, *vat;
    } alone[] = {{"1000-00001", "33000", "30000", "3000"}, {"1000-00002", "10000", "9091", "909"}};
    for (const auto& c : alone) {
        entry(Qt::Key_F2, [&](TFormZNECashData* d) {
            typeInto(d->xEditName, "최솔");
            typeInto(d->xEditTotal, c.total);
            leave(d);
            EXPECT_EQ(xDigits(d->xEditSupply->Text()), c.supply);
            EXPECT_EQ(xDigits(d->xEditVat->Text()), c.vat);
            pressKey(d, Qt::Key_F12);
            EXPECT_FALSE(d->isVisible());
        });
        const Record r = record(c.no);
        EXPECT_EQ(std::tuple(r["ZNEC06"], r["ZNEC07"], r["ZNEC09"]), std::tuple(c.supply, c.vat, c.total));
    }
    // Saved straight from the total box, without leaving it first.
    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        typeInto(d->xEditTotal, "55000");
        pressKey(d, Qt::Key_F12);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(record("1000-00003")["ZNEC06"], "50000");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();

    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        typeInto(d->xEditSupply, "20000");
        leave(d);
        typeInto(d->xEditVat, "2000");
        leave(d);
        typeInto(d->xEditTotal, "25000");
        pressKey(d, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->xEditTotal->hasFocus());
    });
    EXPECT_EQ(messages.texts(),
              QStringList{
                  "공급가액 20,000원과 부가세 2,000원을 더한 22,000원이 합계금액 25,000원과 맞지 않습니다"});
    EXPECT_TRUE(record("1000-00004").isEmpty());
}

// The customer part: from a business registration (the main window's hook)
// the receipt is a customer's ("P"); from an earlier receipt it takes that
// receipt's owner kind. The identity number decides the kind when it is left.
TEST_F(Entry, TheCustomerPartAndTheKind) {
    add("1000-00001", ecash::Approved,
        {{"ZNEC14", "        31"},
         {"ZNEC15", "해솔상회"},
         {"ZNEC16", "C"},
         {"ZNEC04", "214-86-12341"},
         {"ZNEC03", "사업"},
         {"ZNEC65", "100000001,2148612341,123,해솔상회"}});
    TFormZNECash& w = show();
    int picked = 0;
    w.OnPickSaup = [&](TSaupRecord& rec) {
        ++picked;
        rec.HJDOC01 = "       777";
        rec.HJDOC03 = "솔담농원";
        rec.HJDOC12 = "999-99-99999";
        rec.HJDOC31 = "개인";
        rec.HJDOC32 = "010-4444-5555";
        return true;
    };
    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        d->LabelGuestNo->setText("업체번호");
        qb::kit::TxForm::press(d->ButtonSaup);
        EXPECT_EQ(d->LabelGuestNo->text(), "고객번호");
        EXPECT_EQ(std::tuple(d->xEditGuestNo->Text(), d->xEditName->Text(), d->ComboBoxKind->currentText(),
                             d->xEditIdNo->Text()),
                  std::tuple(QString("       777"), QString("솔담농원"), QString("개인"),
                             QString("010-4444-5555")));
        pressKey(d, Qt::Key_F12);
    });
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(record("1000-00002")["ZNEC16"], "P");
    EXPECT_EQ(record("1000-00002")["ZNEC14"], "777");

    // An earlier receipt found by a piece of its business number.
    entry(Qt::Key_F2, [&](TFormZNECashData* d) {
        whenModalOf<TFormZNECashSeek>([](TFormZNECashSeek* s) {
            typeInto(s->xEditSeek, "8612");
            pressKey(s, Qt::Key_Return);
        });
        qb::kit::TxForm::press(d->ButtonHistory);
        activate(d);
        EXPECT_EQ(d->LabelGuestNo->text(), "업체번호");
        EXPECT_EQ(std::tuple(d->xEditGuestNo->Text(), d->xEditName->Text(), d->xEditIdNo->Text()),
                  std::tuple(QString("        31"), QString("해솔상회"), QString("214-86-12341")));

        // Kinds as the identity number is left.
        const struct {
            const char* identity;
            const char* kind;
        } cases[] = {
            {"214-86-12341", "사업"}, // a business number whose check digit fits
            {"214-86-12345", "개인"}, // the same with a wrong check digit
            {"", "사업"},
            {"000-00-00000", "사업"},
            {"010-1234-5678", "개인"},
        };
        for (const auto& c : cases) {
            d->ComboBoxKind->setCurrentText(QString::fromUtf8(c.kind) == "개인" ? "사업" : "개인");
            typeInto(d->xEditIdNo, QString::fromUtf8(c.identity));
            leave(d);
            EXPECT_EQ(d->ComboBoxKind->currentText(), QString::fromUtf8(c.kind)) << c.identity;
        }
        pressKey(d, Qt::Key_Escape);
        EXPECT_EQ(d->result(), TFormZNECashData::ResultCancel);
    });
    EXPECT_TRUE(record("1000-00003").isEmpty());
}
