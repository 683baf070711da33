/*
 * Prints one report out of several month tables. Execute finds the first month that has a file and
 * hands m_months to the base class's run; when a table's rows are used up, OnNextData calls
 * nextMonth, which reopens m_months on the next month or, past the last one, prints the totals.
 * m_current names the month that is open, and record needs it to build a full date. Entries that
 * pass takes feed two group lists and two VAT sums, which start clears for each copy.
 */
#include "ledgers/cashbook/TZNPrt91.h"

#include "core/kit/xMessage.h"
#include "core/report/xDBReport.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"

#include <QScopeGuard>

namespace qb::ledgers {

namespace {

const QString kPeriodAmount = QStringLiteral("999,999,999");
const QString kPeriodCount = QStringLiteral("999,999");

// The date must have the form "2024.03.15": characters 0 to 3 are the year and 5 to 6 the month,
// giving {2024, 3}. The separator itself is not looked at.
CoinMonth monthOfDate(const QString& date) {
    return {xStrToInt(date.mid(0, 4)), xStrToInt(date.mid(5, 2))};
}

// Turns a month into a number that sorts by calendar: December 2023 gives 202312 and January 2024
// gives 202401, so plain comparison works across a year's end.
qint64 periodKey(const CoinMonth& m) {
    return qint64(m.year) * 100 + m.month;
}

} // namespace

TZNPrt91::TZNPrt91() : CoinReport({"ZNPRT#91", 19, 10}) {}
TZNPrt91::~TZNPrt91() = default;

QString TZNPrt91::NoMonthText() {
    return QStringLiteral("해당 기간에 금전관리 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
}

QString TZNPrt91::folder() const {
    return DataFolder.isEmpty() ? xServerName() : DataFolder;
}

// Keys are compared exactly as stored, blanks included, although they are printed trimmed. m_index
// holds each key's position in m_list, which stays valid because groups are only appended until
// clear.
void TZNPrt91::Groups::add(const QString& key, qint64 income, qint64 expense) {
    auto at = m_index.constFind(key);
    if (at == m_index.constEnd()) {
        // The size is read before the append, so it is the position the new group is about to
        // take.
        at = m_index.insert(key, m_list.size());
        m_list.append({key, 0, 0, 0});
    }
    Group& g = m_list[*at];
    ++g.count;
    g.income += income;
    g.expense += expense;
}

// Both must be emptied together, or the index would point at positions the list no longer has.
void TZNPrt91::Groups::clear() {
    m_list.clear();
    m_index.clear();
}

void TZNPrt91::Execute(const QString& title) {
    m_title = title;
    if (!loadForm()) return;
    // Closes the month table on every way out from here, including the early return below and an
    // exception.
    const auto closed = qScopeGuard([this] { m_months.close(); });
    m_current = monthOfDate(FromDate);
    m_last = monthOfDate(ToDate);
    // A year below 1900 becomes 2000, which also keeps openFrom from testing centuries of months
    // one by one. m_last is taken as read; when it lies before m_current, no month is found.
    if (m_current.year < 1900) m_current.year = 2000;
    if (m_current.month <= 0) m_current.month = 1;
    // The driver starts on an open table; each copy opens the first month again.
    if (!openFrom()) {
        xMessage(NoMonthText());
        return;
    }
    run(m_months, title);
}

// On success m_current stays on the opened month; on failure it stands past m_last. With only
// March on file, a period from January to March steps twice and opens March.
bool TZNPrt91::openFrom() {
    while (periodKey(m_last) >= periodKey(m_current)) {
        if (CoinMonthExists(folder(), m_current)) {
            OpenCoinMonth(folder(), m_months, m_current, false);
            m_months.goTop();
            return true;
        }
        m_current = m_current.next();
    }
    return false;
}

// Totals are printed here because only a failed openFrom shows that the last month has been read.
bool TZNPrt91::nextMonth() {
    m_current = m_current.next();
    if (openFrom()) return true;
    totals();
    return false;
}

void TZNPrt91::configure(report::TxDBReport& r) {
    r.OnNextData = [this] { return nextMonth(); };
}

void TZNPrt91::start() {
    m_summaries.clear();
    m_remarks.clear();
    m_incomeVat = 0;
    m_expenseVat = 0;
    // The copy before has left m_current past the last month, so it is set again with the same
    // lower limits as in Execute. m_last never moves and needs no reset.
    m_current = monthOfDate(FromDate);
    if (m_current.year < 1900) m_current.year = 2000;
    if (m_current.month <= 0) m_current.month = 1;
    // A month gone since the first copy: this copy has nothing but its totals.
    if (!openFrom()) {
        // One step past the last row leaves the table at its end, so no entry is printed from it.
        m_months.goBottom();
        m_months.skip(1);
    }
}

void TZNPrt91::header() {
    QString head = QStringLiteral("금  전  관  리 ( 기간별 ");
    if (VatChoice == QLatin1String("1"))
        head += QStringLiteral("/ 부가세가 포함된 자료만");
    else if (VatChoice == QLatin1String("2"))
        head += QStringLiteral("/ 부가세가 포함되지 않은 자료만");
    head += QStringLiteral(" )");
    // value(3) counts from 0 and so means the template's fourth line.
    aReplaceItems fields = {{QStringLiteral(".TITLE"), xCenter(head, xLength(form().value(3))), {}},
                            {QStringLiteral(".HEAD"), QStringLiteral("기간: ") + FromDate + QStringLiteral(" ~ ") + ToDate,
                             {}}};
    fields += pageFields();
    printHeader(6, fields);
}

bool TZNPrt91::takes(const QString& date) const {
    // Comparing as text gives date order only because year, month and day have fixed widths with
    // leading zeros. Both end dates belong to the period.
    if (date < FromDate || date > ToDate) return false;
    // Only the field is trimmed, so the filters must arrive already trimmed to match.
    if (!xIsBlank(SummaryFilter) && xTrim(m_months.field(QStringLiteral("ZNB02"))) != SummaryFilter) return false;
    if (!xIsBlank(RemarkFilter) && xTrim(m_months.field(QStringLiteral("ZNB03"))) != RemarkFilter) return false;
    const bool vat = m_months.field(QStringLiteral("ZNB05")) == QLatin1String("VAT");
    if (VatChoice == QLatin1String("1")) return vat;
    if (VatChoice == QLatin1String("2")) return !vat;
    return true;
}

void TZNPrt91::record() {
    // The row holds only its day; year and month come from the month now open, as in "2024.03.05".
    const QString date = m_current.yearText() + QLatin1Char('.') + m_current.monthText() + QLatin1Char('.') +
                         m_months.field(QStringLiteral("ZNB01"));
    if (!takes(date)) return;
    const qint64 income = m_months.integer(QStringLiteral("ZNB11"));
    const qint64 expense = m_months.integer(QStringLiteral("ZNB12"));
    const bool vat = m_months.field(QStringLiteral("ZNB05")) == QLatin1String("VAT");
    const qint64 vatAmount = m_months.integer(QStringLiteral("ZNB14"));
    m_summaries.add(m_months.field(QStringLiteral("ZNB02")), income, expense);
    m_remarks.add(m_months.field(QStringLiteral("ZNB03")), income, expense);
    ++m_seq;
    const bool noBalance = NoBalance == QLatin1String("Y");
    const aReplaceItems fields = {
        xSeqItem(m_seq, 3),
        {QStringLiteral(".ZNB01"), date, QStringLiteral("적요일")},
        {QStringLiteral(".ZNB02"), xTrim(m_months.field(QStringLiteral("ZNB02"))), QStringLiteral("적요")},
        {QStringLiteral(".ZNB03"), xTrim(m_months.field(QStringLiteral("ZNB03"))), QStringLiteral("비고")},
        {QStringLiteral(".ZNB04"), xTrim(m_months.field(QStringLiteral("ZNB04"))), QStringLiteral("기타사항")},
        {QStringLiteral(".ZNB12"), Figure(expense, kPeriodAmount), QStringLiteral("지출")},
        {QStringLiteral(".ZNB11"), Figure(income, kPeriodAmount), QStringLiteral("수입")},
        {QStringLiteral(".ZNB13"),
         noBalance ? QString() : Figure(m_months.integer(QStringLiteral("ZNB13")), kPeriodAmount),
         QStringLiteral("잔액")},
        {QStringLiteral(".ZNB05"), vat ? Figure(vatAmount, kPeriodAmount) : QString(), QStringLiteral("부가세")},
    };
    // The expense decides the side: an entry with expense 11,000 and VAT 1,000 adds 1,000 to
    // m_expenseVat, one with no expense adds its VAT to m_incomeVat.
    if (vat) (expense <= 0 ? m_incomeVat : m_expenseVat) += vatAmount;
    printRecord(7, 8, 8, fields);
}

void TZNPrt91::footer() {
    printLine(9, pageFields());
}

void TZNPrt91::printGroups(const Groups& groups, int first, int further) {
    bool isFirst = true;
    for (const Group& g : groups.list()) {
        printLine(isFirst ? first : further,
                  {{QStringLiteral(".TLB01"), xTrim(g.key), {}},
                   {QStringLiteral(".TCNT"), Figure(g.count, kPeriodCount), {}},
                   {QStringLiteral(".TLB11"), Figure(g.income, kPeriodAmount), {}},
                   {QStringLiteral(".TLB12"), Figure(g.expense, kPeriodAmount), {}}});
        isFirst = false;
    }
}

void TZNPrt91::totals() {
    qint64 count = 0, income = 0, expense = 0;
    // Each printed entry is in both lists, so one list gives the full sums; adding the remarks too
    // would double them.
    for (const Group& g : m_summaries.list()) {
        count += g.count;
        income += g.income;
        expense += g.expense;
    }
    // The flags say what to leave out: "N" prints the list, and any other value drops it.
    const bool bySummary = NoSummaryTotals == QLatin1String("N");
    const bool byRemark = NoRemarkTotals == QLatin1String("N");
    if (bySummary || byRemark) {
        // The lists start on a new page (without its header) when they would
        // not fit on this one.
        const qsizetype lines = (bySummary ? m_summaries.list().size() : 0) +
                                (byRemark ? m_remarks.list().size() : 0) + (bySummary && byRemark ? 1 : 0);
        if (out().CurLine() + lines + 3 > out().LastLine) {
            printLine(9, pageFields());
            out().NewPage();
        }
        printLine(9, pageFields());
        if (bySummary) printGroups(m_summaries, 10, 11);
        if (byRemark) {
            if (bySummary) printLine(12);
            printGroups(m_remarks, 13, 14);
        }
    }
    // The VAT keys longer than ".HLB05" go first: the fill matches keys as written.
    const aReplaceItems fields = {
        {QStringLiteral(".HCNT"), Figure(count, kPeriodCount), {}},
        {QStringLiteral(".HLB05_O"), Figure(m_expenseVat, kPeriodAmount), {}},
        {QStringLiteral(".HLB05_I"), Figure(m_incomeVat, kPeriodAmount), {}},
        {QStringLiteral(".HLB05"), Figure(m_expenseVat - m_incomeVat, kPeriodAmount), {}},
        {QStringLiteral(".HLB11"), Figure(income, kPeriodAmount), {}},
        {QStringLiteral(".HLB12"), Figure(expense, kPeriodAmount), {}},
        // The period's income less its expense: a total, printed whether or
        // not the rows show their running balance.
        {QStringLiteral(".HLB13"), Figure(income - expense, kPeriodAmount), {}},
    };
    for (int n : {15, 16})
        printLine(n, fields);
    // With choice "2" takes lets no VAT entry through, so both VAT sums would be zero.
    if (VatChoice != QLatin1String("2"))
        for (int n : {17, 18})
            printLine(n, fields);
    for (int n : {19, 20})
        printLine(n, fields);
}

} // namespace qb::ledgers
