/*
 * Turns the current record of a customer or order cursor into placeholder, value and caption
 * triples for a print template. Both public functions hand a field table to itemsOf, which reads
 * and formats each field in table order; neither moves the cursor, so the caller must position it
 * first.
 */
#include "orders/customers/GuestPrintItems.h"

#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

namespace qb::orders {

namespace {

struct Item {
    const char* field;
    const char* caption;
    const char* format; // a number's layout; null for a text
};

// `skip` drops leading characters of the field name before `prefix` goes on: ".H" with 3 makes
// QBH01 into ".H01", while "." with 0 makes QBM01 into ".QBM01".
aReplaceItems itemsOf(const kit::TxCursor& t, const char* prefix, int skip, const QList<Item>& list, bool trim) {
    aReplaceItems out;
    for (const Item& i : list) {
        const QString field = QLatin1String(i.field);
        QString value = t.shownField(field);
        value = i.format ? xFormatNumber(value, QLatin1String(i.format)) : xTrim(value);
        // Texts are trimmed already, so this changes only formatted numbers, taking off any blanks
        // around them.
        if (trim) value = xTrim(value);
        out.append({QLatin1String(prefix) + field.mid(skip), value, QString::fromUtf8(i.caption)});
    }
    return out;
}

} // namespace

aReplaceItems GuestPrintItems(const kit::TxCursor& guests) {
    static const QList<Item> fields = {
        {"QBM01", "고객번호", nullptr},      {"QBM02", "등록일자", nullptr},   {"QBM03", "고객명", nullptr},
        {"QBM04", "고객등급", nullptr},      {"QBM05", "최근거래일", nullptr}, {"QBM06", "소개처고객번호", nullptr},
        {"QBM21", "우편번호", nullptr},      {"QBM22", "주소(행정구역)", nullptr},
        {"QBM23", "주소(상세주소)", nullptr}, {"QBM24", "전화번호", nullptr},   {"QBM25", "휴대폰1", nullptr},
        {"QBM26", "휴대폰2", nullptr},       {"ZNM18", "E-Mail", nullptr},     {"QBM41", "판매금액", "99,999,999"},
        {"QBM42", "판매횟수", "99,999"},
    };
    return itemsOf(guests, ".", 0, fields, true);
}

aReplaceItems OrderPrintItems(const kit::TxCursor& orders) {
    aReplaceItems out = itemsOf(orders, ".H", 3,
                                {{"QBH01", "접수번호", nullptr},
                                 {"QBH02", "상태", nullptr},
                                 {"QBH03", "접수일자", nullptr},
                                 {"QBH04", "접수시간", nullptr},
                                 {"QBH05", "고객번호", nullptr},
                                 {"QBH31", "품목", nullptr},
                                 {"QBH33", "판매금액", "999,999,999"},
                                 {"QBH34", "운송비", "9,999,999"}},
                                false);
    // Place 6 puts the bundles between QBH31 (place 5) and QBH33, so adding or removing a field
    // before them means changing it. They are added here because itemsOf would trim the text and
    // lose the padding: "5" becomes two blanks and "5".
    out.insert(6, {QStringLiteral(".H32"), xPadLeft(xTrim(orders.field(QStringLiteral("QBH32"))), 3),
                   QStringLiteral("묶음")});
    return out;
}

} // namespace qb::orders
