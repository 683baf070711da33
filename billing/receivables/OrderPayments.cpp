/*
 * Keeps the payment and receipt fields of the order table and reads the lists shown for them.
 * Receivables and ReceiptOrders collect rows by a query and look up customer data for each. Pay,
 * Unpay, PayRest and Complete go through changeOrder, which finds the order, changes it in one
 * locked step and announces it. Import checks sheet rows before writing them and announces once at
 * the end. Issuing and cancelling a receipt share changeReceipt, which tests the stored order
 * again under the lock before calling out.
 */
#include "billing/receivables/OrderPayments.h"

#include "core/excel/ImportRule.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModuleQuery.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderNotice.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/OrderRules.h"
#include "orders/desk/OrderTextLog.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <QRegularExpression>

namespace qb::billing {

using orders::seekExact;
using tables::DataSet;
namespace state = orders::state;

namespace {

const QString QBH01 = QStringLiteral("QBH01");
const QString QBH02 = QStringLiteral("QBH02");

// Widest order number an import row may carry.
constexpr int kOrderKeyWidth = 16;

// A telephone as the lists show it and texts are sent to it.
QString shownTrim(const DataSet& d, const char* field) {
    return xTrimRight(d.shownField(QLatin1String(field)));
}

// Touches the four payment fields only; the order state in QBH02 is up to the caller.
void writePayment(DataSet& d, const Payment& p) {
    d.setField(QStringLiteral("QBH41"), p.date);
    d.setField(QStringLiteral("QBH42"), p.bank);
    d.setField(QStringLiteral("QBH43"), p.payer);
    d.setInteger(QStringLiteral("QBH44"), p.amount);
}

// A payment ticked or imported: the order is settled once it is paid in full.
// True when it was.
bool pay(DataSet& d, const Payment& p) {
    writePayment(d, p);
    // Only the exact sum of sales and freight settles: with 30,000 and 3,000, a payment of 33,000
    // does, while 30,000 is stored and leaves the state as it was.
    if (d.integer(QStringLiteral("QBH33")) + d.integer(QStringLiteral("QBH34")) != p.amount) return false;
    d.setField(QBH02, state::Settled);
    return true;
}

// The payment of an import row; none, with the reason, when its amount or
// date is not usable.
std::optional<Payment> paymentOf(const PaymentRow& row, QString& why) {
    // The amount is judged before the date, so a row with both wrong reports the amount. Reading a
    // cell may also throw RowRefused, which Import catches.
    const PaymentAmount amount = OrderPayments::paymentAmount(row.amount);
    if (!amount.ok()) {
        why = OrderPayments::amountFaultText(amount.fault);
        return std::nullopt;
    }
    Payment p;
    p.date = OrderPayments::importDate(row.date);
    if (p.date.isEmpty()) {
        why = OrderPayments::dateFaultText();
        return std::nullopt;
    }
    p.amount = amount.value;
    p.bank = xTrim(row.bank);
    p.payer = xTrim(row.payer);
    return p;
}

QString won(qint64 amount) {
    return QLocale(QLocale::English).toString(amount) + QStringLiteral("원");
}

// A row passed over as already there: its order holds the same payment.
struct PaidAlready {};

// The payment of an import row checked against its order under the lock: an
// order holding a payment keeps it (the same payment read again is
// PaidAlready, another refuses the row, naming the stored one), and no order
// is paid more than it owes.
void checkPayment(const DataSet& d, const Payment& p) {
    // A stored amount other than 0 decides at once, before the debt is looked at. If the order
    // holds 20,000 and the row brings 20,000 with the same date, bank and payer, the row is passed
    // over; a different payer alone is enough to refuse it.
    const qint64 paid = d.integer(QStringLiteral("QBH44"));
    if (paid != 0) {
        const QString date = d.fieldTrim(QStringLiteral("QBH41"));
        if (paid == p.amount && date == p.date && xTrim(d.field(QStringLiteral("QBH42"))) == p.bank &&
            xTrim(d.field(QStringLiteral("QBH43"))) == p.payer)
            throw PaidAlready();
        throw excel::RowRefused(QStringLiteral("이미 입금된 자료입니다: ") +
                                (date.isEmpty() ? QString() : date + QLatin1Char(' ')) + won(paid));
    }
    // For an order owing 33,000 a row of 35,000 is refused as 2,000 too much; a smaller payment
    // passes and is stored as a part payment.
    const qint64 owed = d.integer(QStringLiteral("QBH33")) + d.integer(QStringLiteral("QBH34"));
    if (p.amount > owed)
        throw excel::RowRefused(QStringLiteral("입금액 %1이 받을 금액 %2보다 %3 많습니다")
                                    .arg(won(p.amount), won(owed), won(p.amount - owed)));
}

// A row with an order number and no payment in it (an exported list's row
// left as it was): no amount or 0, no date, bank or payer.
bool withoutPayment(const PaymentRow& row) {
    // A flagged cell counts as content even if it shows nothing, so its row is not passed over as
    // blank.
    for (const excel::SheetCell* c : {&row.date, &row.bank, &row.payer})
        if (!xTrim(c->shown()).isEmpty() || c->flag() != xls::CellFlag::None) return false;
    if (row.amount.flag() != xls::CellFlag::None) return false;
    const QString amount = xTrim(row.amount.shown());
    const PaymentAmount a = OrderPayments::paymentAmount(amount);
    // "0" and "0.00" both read as 0 and count as no payment; a text without digits has a fault and
    // so does not.
    return amount.isEmpty() || (a.ok() && a.value == 0);
}

} // namespace

OrderPayments::OrderPayments(QString dataFolder) : m_folder(std::move(dataFolder)) {}

void OrderPayments::openOrders(DataSet& ds) {
    OpenQBH(m_folder, ds, true, false);
    ds.setOrderTag(QBH01);
}

// Missing is returned before anything is changed or announced. The write runs inside change, and
// ordersChanged follows only after it, so the news goes out once the record is written.
template <class Write>
OrderPayments::Outcome OrderPayments::changeOrder(const QString& orderKey, Write write) {
    DataSet qbh;
    openOrders(qbh);
    if (!seekExact(qbh, QBH01, orderKey)) return Outcome::Missing;
    qbh.change([&](DataSet& d) { write(d); });
    orders::ordersChanged();
    return Outcome::Written;
}

// ---------------------------------------------------------------- the lists

QList<Receivable> OrderPayments::Receivables(MisuList list, const QString& today) {
    orders::OrderTextLog log(m_folder);
    DataSet qbm, qbd, qbh;
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    OpenQBD(m_folder, qbd, false, false);
    qbd.setOrderTag(QStringLiteral("QBD01"));
    OpenQBH(m_folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH03"));
    // The orders of the state are found through the state's tag, reading
    // those orders only; an index made before it had that tag is walked.
    qbh.setQueriesThroughTags(true);
    // Both lists take orders in state "미결" and differ in the paid amount alone: 0 for the unpaid,
    // above 0 for the part-paid.
    qbh.setQuery(list == MisuList::Unpaid ? QStringLiteral("( QBH02 = \"미결\" ) .and. ( QBH44 = 0 )")
                                          : QStringLiteral("( QBH02 = \"미결\" ) .and. ( QBH44 > 0 )"));
    const QString kind = list == MisuList::Unpaid ? orders::textkind::Unpaid : orders::textkind::PartPaid;

    QList<Receivable> rows;
    for (qbh.goTop(); !qbh.eof() && rows.size() < kReceivableRows; qbh.skip(1)) {
        Receivable r;
        r.orderKey = qbh.fieldTrim(QBH01);
        r.customerNo = qbh.fieldTrim(QStringLiteral("QBH05"));
        r.date = qbh.fieldTrim(QStringLiteral("QBH03"));
        r.time = qbh.fieldTrim(QStringLiteral("QBH04"));
        r.taker = qbh.fieldTrim(QStringLiteral("QBH06"));
        r.goods = qbh.fieldTrim(QStringLiteral("QBH31"));
        r.bundles = int(qbh.integer(QStringLiteral("QBH32")));
        r.sales = qbh.integer(QStringLiteral("QBH33"));
        r.freight = qbh.integer(QStringLiteral("QBH34"));
        r.paid = qbh.integer(QStringLiteral("QBH44"));
        r.paidDate = qbh.fieldTrim(QStringLiteral("QBH41"));
        r.bank = qbh.fieldTrim(QStringLiteral("QBH42"));
        r.payer = qbh.fieldTrim(QStringLiteral("QBH43"));
        r.textedToday = log.Logged(r.customerNo, kind, today);
        // A customer that is not found leaves name, telephones and address unset; the order is
        // listed all the same.
        if (seekExact(qbm, QStringLiteral("QBM01"), r.customerNo)) {
            r.name = qbm.fieldTrim(QStringLiteral("QBM03"));
            r.phone = shownTrim(qbm, "QBM24");
            r.mobile = shownTrim(qbm, "QBM25");
            r.mobile2 = shownTrim(qbm, "QBM26");
            r.address = xTrim(qbm.field(QStringLiteral("QBM22"))) + QLatin1Char(' ') +
                        xTrim(qbm.field(QStringLiteral("QBM23")));
        }
        if (seekExact(qbd, QStringLiteral("QBD01"), r.orderKey)) {
            r.waybill = qbd.fieldTrim(QStringLiteral("QBD37"));
            r.sentDate = qbd.fieldTrim(QStringLiteral("QBD38"));
        }
        rows << r;
    }
    return rows;
}

// ---------------------------------------------------------------- payments

OrderPayments::Outcome OrderPayments::Pay(const QString& orderKey, const Payment& payment) {
    return changeOrder(orderKey, [&](DataSet& d) { pay(d, payment); });
}

OrderPayments::Outcome OrderPayments::Unpay(const QString& orderKey, const QString& bank,
                                            const QString& payer) {
    return changeOrder(orderKey, [&](DataSet& d) {
        // Date and amount are emptied, while bank and payer take the values given by the caller.
        writePayment(d, {QString(), bank, payer, 0});
        // Nothing is paid any more: the order is owed again.
        if (orders::isState(d.field(QBH02), state::Settled)) d.setField(QBH02, state::Unpaid);
    });
}

// Settles whatever the amount, unlike Pay, which needs the exact sum. stored may be null;
// otherwise it gets the amount read back from the record, and it is left alone when the order is
// missing.
OrderPayments::Outcome OrderPayments::PayRest(const QString& orderKey, const Payment& payment,
                                              qint64* stored) {
    return changeOrder(orderKey, [&](DataSet& d) {
        writePayment(d, payment);
        d.setField(QBH02, state::Settled);
        if (stored) *stored = d.integer(QStringLiteral("QBH44"));
    });
}

// The payment fields keep what they hold; only the state changes, so an order can be closed with
// part of its sum unpaid.
OrderPayments::Outcome OrderPayments::Complete(const QString& orderKey) {
    return changeOrder(orderKey, [](DataSet& d) { d.setField(QBH02, state::Settled); });
}

// ---------------------------------------------------------------- the import

QList<int> OrderPayments::sheetColumns(const QStringList& captions) {
    // The result gives the sheet column of each caption in the fixed order number, amount, date,
    // bank, payer. If the sheet begins with the payer and then has the other four in that order,
    // the result is 1, 2, 3, 4, 0.
    QList<int> byCaption;
    for (const char* caption : {"접수번호", "입금액", "입금일자", "입금은행", "입금자명"}) {
        qsizetype at = -1;
        for (qsizetype c = 0; c < captions.size() && at < 0; ++c)
            if (xTrim(captions[c]) == QString::fromUtf8(caption)) at = c;
        // One missing caption drops the matches found so far and falls back to the first five
        // columns in fixed order.
        if (at < 0) return {0, 1, 2, 3, 4};
        byCaption << int(at);
    }
    return byCaption;
}

QString OrderPayments::importDate(const QString& text) {
    // Compatibility normalization turns full-width digits and signs into ASCII, which the pattern
    // and the replacements below expect.
    QString t = xTrim(text.normalized(QString::NormalizationForm_KC));
    // A sheet's date-time cell: the day counts.
    static const QRegularExpression withTime(QStringLiteral("^(\\S+)\\s+\\d{1,2}:\\d{2}(:\\d{2})?$"));
    // "yyyy-MM-dd 14:30" keeps "yyyy-MM-dd"; text without a time behind it goes on whole.
    if (const QRegularExpressionMatch m = withTime.match(t); m.hasMatch()) t = m.captured(1);
    // A full date with dashes or slashes is one with points.
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    t.replace(QLatin1Char('/'), QLatin1Char('.'));
    const QString date = xParseDate(t);
    // The parser's result is checked against the calendar, and an empty string tells the caller
    // that the date is unusable.
    return QDate::fromString(date, QStringLiteral("yyyy.MM.dd")).isValid() ? date : QString();
}

// Reads the digits up to the first point and reports at most one fault. "26,000.50" gives 26000,
// the decimals being dropped; "(26,000)" reads the same digits but ends as Negative.
PaymentAmount OrderPayments::paymentAmount(const QString& text) {
    // Full-width digits, commas and signs become their ASCII selves.
    QString t = xTrim(text.normalized(QString::NormalizationForm_KC));
    t.replace(QChar(0x2212), QLatin1Char('-')); // the minus sign of typesetting
    PaymentAmount a;
    bool digits = false;
    // A sheet marks a refund with a minus before the figure ("₩-26,000"),
    // after it ("26,000-"), the accountant's triangle ("△26,000") or
    // brackets ("(26,000)").
    bool negative = t.endsWith(QLatin1Char('-')) ||
                    (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')));
    for (QChar c : t) {
        if (c == QLatin1Char('.')) break;
        // A minus or triangle counts here only before the first digit; a minus after the figure
        // was looked for above.
        if (!digits && (c == QLatin1Char('-') || c == QChar(0x25B3) || c == QChar(0x25B2))) negative = true;
        if (!c.isDigit()) continue;
        // isDigit also accepts digits of other scripts, whose code minus '0' is not their value,
        // so they are refused instead of misread.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            a.fault = AmountFault::OtherDigits;
            return a;
        }
        // The condition below also keeps a very long figure from overflowing: the value stops
        // growing once it is above kMaxPaid, and stays above it for the TooLarge check.
        digits = true;
        // Past the limit the rest of the digits do not matter.
        if (a.value <= kMaxPaid) a.value = a.value * 10 + (c.unicode() - '0');
    }
    // Commas only between thousands: "1,2,3" or "12,34" is no amount.
    static const QRegularExpression grouped(QStringLiteral("\\d[\\d,]*"));
    static const QRegularExpression thousands(QStringLiteral("^\\d{1,3}(,\\d{3})*$|^\\d+$"));
    // The figure runs from the first digit over digits and commas. A single comma at its end is
    // dropped before the check, so "26,000," passes and "26,00" does not.
    const QString figure = grouped.match(t.section(QLatin1Char('.'), 0, 0)).captured();
    // The first fault in this order is the one reported: "-12,34" is a Grouping fault, not a
    // Negative one. A minus before 0 is no fault.
    if (!digits)
        a.fault = AmountFault::NoDigits;
    else if (!thousands.match(figure.endsWith(QLatin1Char(',')) ? figure.chopped(1) : figure).hasMatch())
        a.fault = AmountFault::Grouping;
    else if (negative && a.value > 0)
        a.fault = AmountFault::Negative;
    else if (a.value > kMaxPaid)
        a.fault = AmountFault::TooLarge;
    if (!a.ok()) a.value = 0;
    return a;
}

QString OrderPayments::amountFaultText(AmountFault fault) {
    switch (fault) {
    case AmountFault::None:
        break;
    case AmountFault::NoDigits:
        return QStringLiteral("입금액에 숫자가 없습니다");
    case AmountFault::OtherDigits:
        return QStringLiteral("입금액의 숫자를 읽을 수 없습니다");
    case AmountFault::Negative:
        return QStringLiteral("입금액이 0보다 작습니다");
    case AmountFault::Grouping:
        return QStringLiteral("입금액의 쉼표가 천 단위가 아닙니다");
    case AmountFault::TooLarge:
        return QStringLiteral("입금액이 너무 큽니다 (%1원까지)")
            .arg(QLocale(QLocale::English).toString(kMaxPaid));
    }
    return QString();
}

QString OrderPayments::dateFaultText() {
    return QStringLiteral("입금일자를 날짜로 읽을 수 없습니다");
}

// Works through the rows on one open table and gives each an outcome: blank, unmatched, refused,
// skipped or written. A refused row does not stop the rows after it, and result.rows counts blank
// ones too.
PaymentImport OrderPayments::Import(const QList<PaymentRow>& rows, excel::ImportRun& run) {
    PaymentImport result;
    DataSet qbh;
    openOrders(qbh);
    const excel::KeyPart number{QBH01, QString(), true, true, ' ', QStringLiteral("접수번호")};
    for (const PaymentRow& row : rows) {
        ++result.rows;
        // The key as the sheet shows it names the row, an error value too.
        const QString shown = xTrim(row.key.shown());
        run.row(result.rows + 1, [&] {
            // A number the file holds no value of is no blank: the row is refused.
            if ((shown.isEmpty() && row.key.readable()) || withoutPayment(row)) return run.blank();
            run.nameRow(shown);
            excel::KeyPart part = number;
            std::optional<Payment> payment;
            QString why;
            try {
                part.value = xTrim(row.key);
                // A longer text cut to the width could be another order's number.
                const std::optional<QString> stored = excel::StoredKey(part, kOrderKeyWidth);
                // An unknown number goes to unmatched and not to refused, whose entries each pair
                // with one in reasons.
                if (!stored || !seekExact(qbh, QBH01, *stored)) {
                    result.unmatched << shown;
                    return run.refuse(shown, QStringLiteral("고유번호를 찾을 수 없습니다"));
                }
                payment = paymentOf(row, why);
            } catch (const excel::RowRefused& e) {
                // A cell holding an error value or a formula without its value.
                why = e.text();
            }
            // Two kinds of failure meet here: paymentOf returned nothing and gave a reason, or a
            // cell threw before payment was set.
            if (!payment) {
                result.refused << shown;
                result.reasons << why;
                return run.refuse(shown, why);
            }
            run.updateKey(part, kOrderKeyWidth);
            bool settled = false;
            try {
                // Read afresh under the lock: what another PC wrote meanwhile counts.
                qbh.change([&](DataSet& d) {
                    // The check throws before pay sets a field, so a refused or repeated row
                    // leaves the order's payment and state as they were.
                    checkPayment(d, *payment);
                    settled = pay(d, *payment);
                });
            } catch (const PaidAlready&) {
                // A payment already stored adds neither to written nor to refused, so reading the
                // same sheet twice does not pay twice.
                return run.skip(shown);
            } catch (const excel::RowRefused& e) {
                result.refused << shown;
                result.reasons << e.text();
                return run.refuse(shown, e.text());
            }
            ++result.written;
            if (settled) ++result.completed;
            return excel::RowOutcome::Updated;
        });
    }
    // One announcement covers the whole sheet, and a run that wrote nothing makes none.
    if (result.written > 0) orders::ordersChanged();
    return result;
}

// ---------------------------------------------------------------- receipts

namespace {

namespace receipt = orders::receipt;

// The customer's own business registration: a company's under the same
// number (HJDOC35 "C") is not the orderer's.
bool seekRegistration(DataSet& saup, const QString& customerNo) {
    // Without this a blank number would be padded to ten characters and sought like a real one.
    if (xIsBlank(customerNo)) return false;
    const QString number = xPadLeft(xTrim(customerNo), 10);
    // The added blank stands for an empty HJDOC35 behind the number. The seek alone is no proof of
    // a match, so the end of the table, the deletion mark, the number and HJDOC35 are all tested
    // after it.
    saup.seek(number + QLatin1Char(' '));
    return !saup.eof() && !saup.deleted() && saup.field(QStringLiteral("HJDOC01")) == number &&
           xIsBlank(saup.field(QStringLiteral("HJDOC35")));
}

// The order's kind decides which number is needed: at least 10 characters in HJDOC12 for a tax
// invoice, or in HJDOC32 for a cash receipt, where "> 9" means the same. With a shorter number or
// no registration r stays as it was, ready included.
void fillRegistration(ReceiptOrder& r, DataSet& saup) {
    if (!seekRegistration(saup, r.customerNo)) return;
    const auto f = [&](const char* name) { return saup.fieldTrim(QLatin1String(name)); };
    if (r.kind == receipt::TaxInvoice && xTrim(f("HJDOC12")).size() >= 10) {
        r.ready = true;
        r.idKind = QStringLiteral("사업");
        r.idNumber = f("HJDOC12");
        r.ceo = f("HJDOC04");
        r.company = f("HJDOC03");
        r.addr1 = f("HJDOC05");
        r.addr2 = f("HJDOC06");
        r.bizType = f("HJDOC07");
        r.bizItem = f("HJDOC09");
        r.contact = f("HJDOC24");
        r.contactMobile = shownTrim(saup, "HJDOC25");
        r.email = f("HJDOC26");
    } else if (r.kind == receipt::CashReceipt && xTrim(f("HJDOC32")).size() > 9) {
        r.ready = true;
        r.idKind = f("HJDOC31");
        r.idNumber = f("HJDOC32");
    }
}

} // namespace

// Given for sales of 0 or less; changeReceipt tests the same limit again before issuing.
QString NoReceiptForSalesText() {
    return QStringLiteral("발행불가: 판매금액 0원 이하");
}

QList<ReceiptOrder> OrderPayments::ReceiptOrders(ReceiptList list) {
    DataSet qbh, qbm, saup;
    OpenQBH(m_folder, qbh, false, false);
    qbh.setOrderTag(QBH01);
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    const bool pending = list == ReceiptList::Pending;
    // The registration table is opened only for the pending list, the one that fills in buyer
    // data. Its query leaves out Approved orders alone among the two kinds, so one marked Failed
    // or Withdrawn by changeReceipt is listed again.
    if (pending) {
        OpenHJDOC(m_folder, saup, false, false);
        saup.setOrderTag(QStringLiteral("HJDOC01"));
        qbh.setQuery(QStringLiteral("( QBH10 <> %1 ) .and. ( ( QBH07 = %2 ) .or. ( QBH07 = %3 ) )")
                         .arg(xQuoted(receipt::Approved), xQuoted(receipt::CashReceipt),
                              xQuoted(receipt::TaxInvoice)));
    } else {
        qbh.setQuery(QStringLiteral("QBH10 = %1").arg(xQuoted(receipt::Approved)));
    }

    QList<ReceiptOrder> rows;
    for (qbh.goTop(); !qbh.eof() && rows.size() < kReceiptRows; qbh.skip(1)) {
        const auto f = [&](const char* name) { return qbh.fieldTrim(QLatin1String(name)); };
        ReceiptOrder r;
        r.recNo = qbh.recNo();
        r.orderKey = f("QBH01");
        r.receiptNo = f("QBH08");
        r.state = f("QBH02");
        r.date = f("QBH03");
        r.time = f("QBH04");
        r.customerNo = f("QBH05");
        r.sales = qbh.integer(QStringLiteral("QBH33"));
        r.freight = qbh.integer(QStringLiteral("QBH34"));
        r.paidDate = f("QBH41");
        r.bank = f("QBH42");
        r.payer = f("QBH43");
        r.kind = f("QBH07");
        r.receiptState = f("QBH10");
        r.resultText = f("QBH09");
        r.goods = f("QBH31");
        r.bundles = int(qbh.integer(QStringLiteral("QBH32")));
        if (pending) {
            fillRegistration(r, saup);
            if (r.sales <= 0) r.refusal = NoReceiptForSalesText();
        }
        if (seekExact(qbm, QStringLiteral("QBM01"), r.customerNo)) {
            r.name = qbm.fieldTrim(QStringLiteral("QBM03"));
            r.phone = shownTrim(qbm, "QBM24");
            r.mobile = shownTrim(qbm, "QBM25");
            r.mobile2 = shownTrim(qbm, "QBM26");
        }
        rows << r;
    }
    return rows;
}

OrderPayments::ReceiptStep OrderPayments::changeReceipt(const QString& orderKey, const ReceiptOrder* listed,
                                                        const std::function<ReceiptOutcome()>& send,
                                                        ReceiptOrder* stored) {
    // A listed row means issuing, a null pointer cancelling; both share the lock and the state
    // test.
    const bool issue = listed != nullptr;
    DataSet qbh;
    openOrders(qbh);
    if (!seekExact(qbh, QBH01, orderKey)) return ReceiptStep::Missing;
    ReceiptStep step = ReceiptStep::Written;
    // The lock reads the order afresh: what another PC did meanwhile counts.
    qbh.change([&](DataSet& d) {
        const bool issued = orders::isState(d.field(QStringLiteral("QBH10")), receipt::Approved);
        // The order is already as wanted: issuing finds it Approved, or cancelling finds it not
        // Approved. send is then not called.
        if (issued == issue) {
            step = ReceiptStep::Passed;
            return;
        }
        if (issue && d.integer(QStringLiteral("QBH33")) <= 0) {
            step = ReceiptStep::Refused;
            return;
        }
        // The receipt carries the stored amount to the buyer of the stored
        // kind: a row that no longer shows them is not issued from.
        if (issue) {
            // Only the fields set here are filled; on Changed the caller gets them through stored.
            // If 30,000 was listed and 25,000 is stored, nothing is sent.
            ReceiptOrder now;
            now.orderKey = orderKey;
            now.sales = d.integer(QStringLiteral("QBH33"));
            now.kind = d.fieldTrim(QStringLiteral("QBH07"));
            now.customerNo = xTrim(d.field(QStringLiteral("QBH05")));
            if (now.sales != listed->sales || now.kind != xTrim(listed->kind) ||
                now.customerNo != xTrim(listed->customerNo)) {
                if (stored) *stored = now;
                step = ReceiptStep::Changed;
                return;
            }
        }
        // send runs while the order is locked, so another PC cannot issue between the tests and
        // the writing of the result; the lock therefore lasts as long as the call.
        const ReceiptOutcome out = send();
        // A failed issue is recorded too, with its text and the state Failed, which leaves the
        // order open to another try.
        if (issue) {
            d.setField(QStringLiteral("QBH08"), out.number);
            d.setField(QStringLiteral("QBH09"), out.text);
            d.setField(QStringLiteral("QBH10"), out.ok ? receipt::Approved : receipt::Failed);
        } else if (out.ok) {
            // A withdrawn receipt loses its text but keeps its number in QBH08.
            d.setField(QStringLiteral("QBH09"), QString());
            d.setField(QStringLiteral("QBH10"), receipt::Withdrawn);
        } else {
            // A failed cancellation stores its text only, so the order stays Approved.
            d.setField(QStringLiteral("QBH09"), out.text);
        }
    });
    return step;
}

OrderPayments::ReceiptStep OrderPayments::IssueOrderReceipt(const ReceiptOrder& listed,
                                                            const std::function<ReceiptOutcome()>& send,
                                                            ReceiptOrder* stored) {
    return changeReceipt(listed.orderKey, &listed, send, stored);
}

OrderPayments::ReceiptStep OrderPayments::CancelOrderReceipt(const QString& orderKey,
                                                             const std::function<ReceiptOutcome()>& send) {
    // Cancelling compares nothing with a list row, so there is no changed order to hand back.
    return changeReceipt(orderKey, nullptr, send, nullptr);
}

} // namespace qb::billing
