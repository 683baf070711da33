#include "orders/customers/TQBPrtR0.h"

#include "core/report/xDBReport.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestPrintItems.h"
#include "platform/seams/clock.h"

using qb::orders::GuestPrintItems;

namespace {

constexpr int kHeaderLines = 7;
constexpr int kSeparator = 7; // line 8
constexpr int kGuestLine = 8; // lines 9 and 10
constexpr int kEndLine = 10;  // lines 11 and 12
constexpr int kFooterLines = 10;

} // namespace

void TQBPrtR0::Run(const QString& title) {
    QStringList form;
    // Twelve lines at least: the page's end is lines 11 and 12.
    if (!xLoadPrintForm(xPrintFormPath(LayoutId), form, 11)) return;
    const QString head = xCenter(title, xLength(form[3]));

    TxDBReport r;
    int page = 1;
    int seq = 0;
    bool firstOnPage = true;
    r.Title = title;
    r.JobName = LayoutId;
    r.Table = &Table;
    r.RangeFree = RangeFree;
    r.FromStart = FromStart;
    r.FooterLines = kFooterLines;
    const auto line = [&](int i, const aReplaceItems& items = {}) {
        r.PrtOn->PrtText(r.PrtOn->CurLine() + 1, 1, xReplaceFields(form[i], items));
    };
    r.OnStart = [&] {
        page = 1;
        seq = 0;
    };
    // The page's values: the header's placeholders, and the last columns of
    // each customer's Excel row.
    aReplaceItems pageItems;
    r.OnHeader = [&] {
        pageItems = {{QStringLiteral(".HEAD"), head, QStringLiteral("제목")},
                     {QStringLiteral(".DATE"), xDateStr(qb::Clock::today()), QStringLiteral("출력일자")},
                     {QStringLiteral(".PG"), xIntToStrPad(page, 3), QStringLiteral("쪽")}};
        for (int i = 0; i < kHeaderLines; ++i)
            r.PrtOn->PrtText(i + 1, 1, xReplaceFields(form[i], pageItems));
        ++page;
        firstOnPage = true;
    };
    r.OnRecord = [&] {
        ++seq;
        aReplaceItems items = GuestPrintItems(Table);
        items.prepend(xSeqItem(seq, 3));
        if (!firstOnPage && !NoLine) line(kSeparator);
        line(kGuestLine, items);
        line(kGuestLine + 1, items);
        firstOnPage = false;
        // The Excel row: "순번", the customer's values, then the page's. The
        // number goes under a key of its own so that it is the first column.
        items.first().Placeholder = QStringLiteral(".NO");
        r.PrtOn->PrtRow(items + pageItems);
    };
    // The closing (end of data), continuation and trailer ranges of this
    // layout are the same two lines: they are printed once.
    r.OnFooter = [&] {
        line(kEndLine);
        line(kEndLine + 1);
    };
    r.Execute();
}
