// Bringing back a deleted customer from the audit log.
#include "orders/orders_support.h"

#include "orders/customers/GuestRecall.h"

#include <gtest/gtest.h>

using qb::orders::RecallGuest;

namespace {

// The tag lists by customer number, so a recalled customer appears in its number's place wherever
// its record lies in the table.
QStringList liveNames(const QString& folder) {
    DataSet ds;
    OpenQBM(folder, ds, false, false);
    ds.setOrderTag("QBM01");
    return columnOf(ds, "QBM03");
}

} // namespace

TEST(GuestRecall, BringsBackTheLatestDeletedRecordOfAFreeNumberOnly) {
    OrdersFixture f;
    f.addCustomer("         1", {{"QBM03", "김하나"}});
    f.addCustomer("         2", {{"QBM03", "이둘 옛"}});
    f.addCustomer("         3", {{"QBM03", "박셋"}});
    // Takes the key as stored, right-aligned to ten characters.
    const auto remove = [&](const char* number) {
        DataSet ds;
        OpenQBM(f.data(), ds, true, false);
        ds.setOrderTag("QBM01");
        ASSERT_TRUE(ds.removeKey(number));
    };
    remove("         2");
    remove("         3");
    // Number 2 was given again and deleted again; number 3 belongs to another customer now.
    f.addCustomer("         2", {{"QBM03", "이둘 새"}});
    // Two deleted customers now share number 2, and only the later name, 이둘 새, may come back.
    remove("         2");
    f.addCustomer("         3", {{"QBM03", "최셋"}});

    struct Case {
        const char* number;
        bool restored;
        const char* says;
    };
    // The cases share one fixture and run in order. The bare "2" must find the number stored
    // right-aligned, and 9 was never given to anyone.
    for (const Case& c : {Case{"2", true, "복구하였습니다"}, Case{"         3", false, "이미 있으므로"},
                          Case{"         9", false, "복구할 고객자료가 없습니다"}}) {
        SCOPED_TRACE(c.number);
        const qb::orders::GuestRecall r = RecallGuest(f.data(), c.number);
        EXPECT_EQ(r.restored, c.restored);
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.says))) << r.text.toStdString();
    }
    // 이둘 옛 was deleted under this number too, but the live 이둘 새 now blocks a second recall.
    EXPECT_TRUE(RecallGuest(f.data(), "2").text.contains(QStringLiteral("이미 있으므로")))
        << "a restored customer is live";
    // One name per number shows that the refused recalls added nothing and 박셋 stayed deleted.
    EXPECT_EQ(liveNames(f.data()),
              (QStringList{QStringLiteral("김하나"), QStringLiteral("이둘 새"), QStringLiteral("최셋")}));
    // Number 1 was never deleted, so being live is enough for the refusal.
    EXPECT_TRUE(RecallGuest(f.data(), "1").text.contains(QStringLiteral("이미 있으므로")));
}

TEST(GuestRecall, TellsThatWhatWasDeletedWithTheCustomerStaysDeleted) {
    OrdersFixture f;
    f.addCustomer("        12", {{"QBM03", "정열둘"}});
    {
        DataSet ds;
        OpenQBM(f.data(), ds, true, false);
        ds.setOrderTag("QBM01");
        ASSERT_TRUE(ds.removeKey("        12"));
    }
    // The customer had no orders or family here, so the text names them without any having been
    // deleted.
    const qb::orders::GuestRecall r = RecallGuest(f.data(), "        12");
    ASSERT_TRUE(r.restored);
    EXPECT_TRUE(r.text.contains(QStringLiteral("주문, 배송, 가족, 기념일")));
    EXPECT_EQ(liveNames(f.data()), QStringList{QStringLiteral("정열둘")});
}
