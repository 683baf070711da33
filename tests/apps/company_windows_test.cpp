// QBRun's owner windows of the company part as the customer side opens them:
// the card's documents, picture and business registration, the order
// window's " 영수증정보[F4]", the register's memo search, and the picker
// behind the cash-receipt entry's "사업자 정보".
#include "common/files.h"
#include "common/tempdir.h"
#include "core/kit/kit_test_util.h"
#include "core/print_qstring.h"

#include "apps/QBRun/QBRunProgram.h"
#include "billing/cashreceipts/TFormZNECash.h"
#include "billing/cashreceipts/TFormZNECashData.h"
#include "company/papers/SaupRecords.h"
#include "company/quotes/TFormZNGJMain.h"
#include "company/papers/TFormZNDoc.h"
#include "company/counselling/TFormZNFront.h"
#include "company/papers/TFormZNImage.h"
#include "company/memos/TFormZNMemoScan.h"
#include "company/papers/TFormZNSaup.h"
#include "company/papers/TFormZNSaupSeek.h"
#include "core/main/TFormMainQB.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using qb::kit::WindowRegistry;
using qb::tables::DataSet;

namespace {

// QBRun started on a data folder with the customers 1 and 7, the card shown on 7.
struct CompanyRun {
    ProgramDirFixture prog;
    qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    std::unique_ptr<qbrun::Program> program;
    TFormQBGuest* card = nullptr;

    CompanyRun() {
        WindowRegistry::instance().clear();
        program = std::make_unique<qbrun::Program>();
        program->CreateWindows();
        program->MainForm()->show();
        QCoreApplication::processEvents(); // the start-up completes the data folder
        messages.clear();
        DataSet qbm;
        OpenQBM(prog.path(), qbm, true, false);
        for (const auto& guest : {std::pair{"1", "김해솔"}, std::pair{"7", "홍길동"}})
            qbm.append([&](DataSet& d) {
                d.setField("QBM01", QString(guest.first).rightJustified(10));
                d.setField("QBM03", QString::fromUtf8(guest.second));
                d.setField("QBM22", QStringLiteral("서울 중구"));
                d.setField("QBM23", QStringLiteral("1층"));
                d.setField("QBM25", QStringLiteral("010-1234-5678"));
            });
        qbm.close();
        program->MainForm()->MenuAction(QStringLiteral("&1. 거래처 관리 - 거래처 원장을 관리합니다"))->trigger();
        card = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
        TOpenRecordArgs seven;
        seven.Number = QStringLiteral("         7");
        if (card) card->LocateGuest(nullptr, seven);
    }
    ~CompanyRun() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != program->MainForm()) w->close();
        program->MainForm()->hide();
        program.reset();
        WindowRegistry::instance().clear();
        qb::xbase::environment() = saved;
    }
};

} // namespace

// The card's "문서파일", "그림참조" and "사업자정보" are on and open on the
// customer shown; no button of the card is left off for a missing window.
TEST(CompanyWindows, TheCardOpensTheCustomersDocumentsPictureAndRegistration) {
    CompanyRun run;
    ASSERT_NE(run.card, nullptr);
    ASSERT_EQ(run.card->xEditQBM03->Text(), "홍길동");
    for (QToolButton* b : run.card->findChildren<QToolButton*>()) {
        if (b->objectName().startsWith("SpeedButton")) {
            EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
        }
    }
    EXPECT_EQ(run.card->SpeedButtonImage->text(), "그림참조");

    QString ownerKey, ownerName;
    whenModalOf<TFormZNDoc>([&](TFormZNDoc* d) {
        ownerKey = d->OwnerKey;
        ownerName = d->OwnerName;
        pressKey(d, Qt::Key_Escape);
    });
    run.card->SpeedButtonDoc->click();
    EXPECT_EQ(ownerKey, "M         7");
    EXPECT_EQ(ownerName, "홍길동");

    run.card->SpeedButtonImage->click();
    auto* image = WindowRegistry::instance().find<TFormZNImage>(QStringLiteral("FormZNImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->ImageNo, "         7");
    EXPECT_EQ(image->LabelLine1->text(), "홍길동 ( 7 )");
    EXPECT_EQ(image->LabelLine2->text(), "서울 중구 1층");
    pressKey(image, Qt::Key_F12); // the blank picture stored as the customer's
    EXPECT_FALSE(image->isVisible());
    EXPECT_TRUE(QFileInfo::exists(run.prog.path("IMAGE/M7.OLE")));

    // A company of the same number has a registration; the customer has none.
    TSaupRecord company;
    company.HJDOC03 = QStringLiteral("가나상사");
    qb::company::SaupRecords(xServerName()).Save("7", "C", company);
    QStringList seen;
    whenModalOf<TFormZNSaup>([&](TFormZNSaup* s) {
        seen << s->OwnerNo << s->OwnerKind << s->DefOwner << s->DefAddr1 << s->DefContact
             << s->xEditHJDOC25->Text() << s->GroupBoxSaup->title();
        pressKey(s, Qt::Key_Escape);
    });
    run.card->SpeedButtonSaup->click();
    EXPECT_EQ(seen, QStringList({"         7", "", "홍길동", "서울 중구", "홍길동", "010-1234-5678",
                                 " 사업자정보 ( 신규 ) "}));
    EXPECT_EQ(run.messages.count(), 0) << qPrintable(run.messages.texts().join('\n'));
}

// The order window's " 영수증정보[F4]" opens the orderer's registration.
TEST(CompanyWindows, TheOrderWindowOpensTheOrderersRegistration) {
    CompanyRun run;
    ASSERT_NE(run.card, nullptr);
    run.card->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(run.card));
    pressKey(run.card, Qt::Key_F11);
    QPointer<TFormQBOrderData> order;
    for (QWidget* w : WindowRegistry::instance().windows())
        if (auto* o = qobject_cast<TFormQBOrderData*>(w)) order = o;
    ASSERT_FALSE(order.isNull());
    order->ButtonGuestSave->click(); // the new order's orderer stored: the customer part browses
    ASSERT_TRUE(order->ButtonSaup->isEnabled());
    QString owner, representative;
    whenModalOf<TFormZNSaup>([&](TFormZNSaup* s) {
        owner = s->OwnerNo;
        representative = s->xEditHJDOC04->Text();
        pressKey(s, Qt::Key_F12);
    });
    order->ButtonSaup->click();
    EXPECT_EQ(owner, "         7");
    EXPECT_EQ(representative, "홍길동");
    EXPECT_TRUE(qb::company::SaupRecords(xServerName()).Find("7", "").has_value());
    order->close();
}

// The register's "메모장검색" shows the memo search over the customers; F3 on
// a hit shows the card on that customer.
TEST(CompanyWindows, TheRegistersMemoSearchOpensTheCardOfAHit) {
    CompanyRun run;
    ASSERT_NE(run.card, nullptr);
    QDir().mkpath(run.prog.path("MEMO"));
    writeFile(run.prog.path("MEMO/QBM-1.TXT"), qb::cp949::encode(QStringLiteral("사과 한 상자 주문")));
    run.program->MainForm()
        ->MenuAction(QStringLiteral("&2. 거래처 관리대장 - 우편라벨(D.M)인쇄/문자메시지(SMS)전송"))
        ->trigger();
    auto* reg = WindowRegistry::instance().find<TFormQBGuestRep>(QStringLiteral("FormQBGuestRep"));
    ASSERT_NE(reg, nullptr);
    ASSERT_TRUE(reg->ActionMemoScan->isEnabled());
    reg->ActionMemoScan->trigger();
    auto* scan = WindowRegistry::instance().find<TFormZNMemoScan>(QStringLiteral("FormZNMemoScan"));
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(scan->isVisible());
    EXPECT_EQ(scan->MemoPrefix, "QBM");
    EXPECT_EQ(scan->ScanFields,
              QStringList({"QBM01", "QBM03", "QBM04", "QBM24", "QBM25", "QBM22", "QBM23"}));
    activate(scan);
    scan->xEditWords->setFocus();
    typeText(scan->xEditWords, "사과");
    pressKey(scan, Qt::Key_F5);
    ASSERT_EQ(scan->AdvStringGrid1->rowCount(), 2);
    EXPECT_EQ(scan->AdvStringGrid1->cell(1, 3), "김해솔\n");
    pressKey(scan, Qt::Key_F3);
    EXPECT_TRUE(run.card->isVisible());
    EXPECT_EQ(run.card->xEditQBM03->Text(), "김해솔");
    EXPECT_EQ(run.messages.count(), 0) << qPrintable(run.messages.texts().join('\n'));
}

// The cash-receipt entry's "사업자 정보" runs the picker through the main
// window and takes the registration chosen.
TEST(CompanyWindows, TheCashReceiptEntryTakesAChosenRegistration) {
    CompanyRun run;
    TSaupRecord r;
    r.HJDOC03 = QStringLiteral("가나상사");
    r.HJDOC12 = QStringLiteral("220-81-62517");
    r.HJDOC31 = QStringLiteral("사업");
    r.HJDOC32 = QStringLiteral("2208162517");
    qb::company::SaupRecords(xServerName()).Save("31", "C", r);
    run.program->MainForm()->MenuAction(QStringLiteral("&8. 현금영수증 관리 (KT&&국세청연동)"))->trigger();
    auto* list = WindowRegistry::instance().find<TFormZNECash>(QStringLiteral("FormZNECash"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QStringList taken;
    whenModalOf<TFormZNECashData>([&](TFormZNECashData* entry) {
        whenModalOf<TFormZNSaupSeek>([](TFormZNSaupSeek* seek) {
            seek->xEditSeek->setFocus();
            seek->xEditSeek->selectAll();
            typeText(seek->xEditSeek, "/31");
            pressKey(seek, Qt::Key_Return);
        });
        entry->ButtonSaup->click();
        taken << entry->xEditGuestNo->Text() << entry->xEditName->Text() << entry->xEditIdNo->Text();
        pressKey(entry, Qt::Key_Escape);
    });
    list->ButtonNew->click();
    EXPECT_EQ(taken, QStringList({"        31", "가나상사", "2208162517"}));
    list->close();
}

// The counselling window opens from the menu item and from the tool button
// with the customer search and the record opener set: a record of a customer
// opens that customer's card.
TEST(CompanyWindows, TheCounsellingWindowGetsBothHooks) {
    CompanyRun run;
    auto* front = WindowRegistry::instance().find<TFormZNFront>(QStringLiteral("FormZNFront"));
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(front->OnPickGuest);
    run.program->MainForm()->MenuAction(QStringLiteral("&a. 상담관리 (Sales Information)"))->trigger();
    EXPECT_TRUE(front->isVisible());
    EXPECT_TRUE(front->OnPickGuest);
    EXPECT_TRUE(front->OnOpenRecord);
    EXPECT_EQ(front->StaticText04->text(), "*고객정보");
    front->close();
    front->OnPickGuest = nullptr;
    front->OnOpenRecord = nullptr;
    QToolButton* tool = run.program->MainForm()->ToolButton(QStringLiteral("상담관리"));
    ASSERT_NE(tool, nullptr);
    tool->click();
    EXPECT_TRUE(front->isVisible());
    ASSERT_TRUE(front->OnPickGuest);
    ASSERT_TRUE(front->OnOpenRecord);

    // A record of customer 1, as the customer search would have filled it.
    front->NewRecord();
    front->xEditZNFront04->SetText(QStringLiteral("김해솔"));
    front->xEditZNFront10->SetText(QStringLiteral("         1"));
    front->SaveRecord();
    run.card->hide();
    front->ActionGuest->trigger();
    EXPECT_TRUE(run.card->isVisible());
    EXPECT_EQ(run.card->xEditQBM03->Text(), "김해솔");
    front->close();
    EXPECT_EQ(run.messages.count(), 0) << qPrintable(run.messages.texts().join('\n'));
}

// The quotations' menu item shows the list window of the run with the
// product list as its picker.
TEST(CompanyWindows, TheQuotationItemShowsTheListWithItsPicker) {
    CompanyRun run;
    QAction* item = run.program->MainForm()->MenuAction(QStringLiteral("&6. 견적서(見積書)  문서관리 "));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* list = WindowRegistry::instance().find<qb::company::TFormZNGJMain>(QStringLiteral("FormZNGJMain"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    EXPECT_TRUE(bool(list->OnPickGood));
    EXPECT_TRUE(list->Quotes().active());
    EXPECT_TRUE(list->Rows().active());
    list->close();
    EXPECT_FALSE(list->Quotes().active());
    EXPECT_EQ(run.messages.count(), 0) << run.messages.texts().join(" | ").toStdString();
}
