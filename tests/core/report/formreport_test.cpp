// The list-report base: the page header's title and page number.
#include "core/report/xFormReport.h"

#include <gtest/gtest.h>

namespace {

// The base's page header fields at a page of the test's choosing.
struct PageOf : qb::report::TxFormReport {
    explicit PageOf(int page) { m_page = page; }
    aReplaceItems fields() const { return headerFields(".TITLE", QStringLiteral("목록")); }
    void header() override {}
    void record() override {}
    void footer() override {}
};

QString valueOf(const aReplaceItems& items, const char* placeholder) {
    for (const aReplaceItem& i : items)
        if (i.Placeholder == QLatin1String(placeholder)) return i.Value;
    return QStringLiteral("<none>");
}

} // namespace

// The page number stands right aligned in three characters; a page past 999
// keeps every digit rather than printing as an earlier page.
TEST(FormReport, PageNumberKeepsItsDigits) {
    const struct {
        int page;
        const char* printed;
    } cases[] = {{1, "  1"}, {42, " 42"}, {999, "999"}, {1000, "1000"}, {12345, "12345"}};
    for (const auto& c : cases) {
        const aReplaceItems f = PageOf(c.page).fields();
        EXPECT_EQ(valueOf(f, ".PG"), QString::fromLatin1(c.printed)) << c.page;
        EXPECT_EQ(valueOf(f, ".TITLE"), QStringLiteral("목록"));
    }
}
