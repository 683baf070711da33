/*
 * Finds who owns a calling number and checks whether a known owner is still on file. LookupCaller
 * tries the customers, then the companies, by setting a contains-query on a search field and
 * reading the record it lands on. CallerRecordExists instead seeks the owner number in an index.
 * Both work on shared data sets: the lookup clears the queries when it ends, and the check
 * restores query, order and place.
 */
#include "callerid/engine/CallerLookup.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QScopeGuard>

namespace qb::callerid {

namespace {

// A number shown without its blanks; one left as its box's mask ("01 -") is none.
QString lookupNoBlanks(const QString& text) {
    QString out = xPhoneValue(text);
    out.remove(QLatin1Char(' '));
    return out;
}

// Sets the contains-query of `number` on `field` and stands on the last or the
// first match; false (query cleared) when nothing matches.
bool lookupMatch(tables::DataSet& ds, const QString& number, const char* field, bool last) {
    // Nothing left to search for would match every record.
    if (xTrim(xNoQuotes(number)).isEmpty()) return false;
    // Without an index the matches come in record order, which gives "first" and "last" their
    // meaning.
    ds.setOrder(0);
    ds.setQuery(xQuoted(number) + QStringLiteral(" $ ") + QLatin1String(field));
    if (last)
        ds.goBottom();
    else
        ds.goTop();
    // End of file after the move means that no record matches. On success the query stays set
    // while the caller reads the fields, and LookupCaller's guard clears it.
    if (ds.eof()) {
        ds.setQuery(QString());
        return false;
    }
    return true;
}

} // namespace

QString LookupShortNumber(const QString& number, bool dddno) {
    const QString s = xTrim(number);
    if (!dddno) return s;
    // The two-digit "02" and the mobile prefix "01" must be tested before the general "0" case,
    // which drops three characters. "0212345678" becomes "12345678", "0311234567" becomes
    // "1234567", and "01012345678" stays whole.
    if (s.startsWith(QLatin1String("02"))) return s.mid(2);
    if (s.startsWith(QLatin1String("01"))) return s;
    if (s.startsWith(QLatin1Char('0'))) return s.mid(3);
    return s;
}

TCallerData LookupCaller(tables::DataSet& customers, tables::DataSet& companies, const QString& number,
                         const TLookupOptions& options) {
    TCallerData data;
    const QString n = xTrim(number);
    const QString s = LookupShortNumber(n, options.DDDNO);
    // Runs on each return below, after the field values have been copied into `data`.
    const auto clear = qScopeGuard([&] {
        customers.setQuery(QString());
        companies.setQuery(QString());
    });

    // The short form is tried only if it differs from the full number, which saves a second
    // identical search. With DDDNO, "0311234567" is searched first and then "1234567".
    if (lookupMatch(customers, n, "ZNM55", options.CurGo) ||
        (s != n && lookupMatch(customers, s, "ZNM55", options.CurGo))) {
        const auto f = [&customers](const char* name) { return customers.field(QString::fromLatin1(name)); };
        data.Number = f("QBM01");
        data.Name = xTrim(f("QBM03")) + QLatin1Char('/') + xTrim(f("QBM04"));
        data.Address1 = f("QBM22");
        data.Address2 = f("QBM23");
        data.Mode = QStringLiteral("M");
        data.Info = QStringList{QStringLiteral(" 고객번호 : ") + xTrim(f("QBM01")),
                                QStringLiteral(" 고 객 명 : ") + f("QBM03"),
                                QStringLiteral(" 고객등급 : ") + f("QBM04"),
                                QStringLiteral(" 고객주소 : ") + f("QBM22"),
                                QStringLiteral("            ") + f("QBM23"),
                                QStringLiteral(" 전화번호 : ") + lookupNoBlanks(f("QBM24")),
                                QStringLiteral(" 휴대폰#1 : ") + lookupNoBlanks(f("QBM25")),
                                QStringLiteral(" 휴대폰#2 : ") + lookupNoBlanks(f("QBM26"))}
                        .join(QStringLiteral("\r\n"));
        return data;
    }
    // Without a match `data` goes back as constructed, with Mode "P" and empty fields.
    if (!lookupMatch(companies, s, "ZNM65", options.CurGo)) return data;
    const auto f = [&companies](const char* name) { return companies.field(QString::fromLatin1(name)); };
    // A "2" in ZNM39 selects the address pair ZNM32 and ZNM33; other values take ZNM22 and ZNM23.
    const bool head = xTrim(f("ZNM39")) == QLatin1String("2");
    data.Mode = QStringLiteral("C");
    data.Number = f("ZNM05");
    data.Name = f("ZNM01");
    data.Address1 = head ? f("ZNM32") : f("ZNM22");
    data.Address2 = head ? f("ZNM33") : f("ZNM23");
    data.Info = QStringList{QStringLiteral(" 관리번호 : ") + xTrim(f("ZNM05")),
                            QStringLiteral(" 업 체 명 : ") + f("ZNM01"),
                            QStringLiteral(" 사 업 부 : ") + lookupNoBlanks(f("ZNM27")),
                            QStringLiteral(" 본사전화 : ") + lookupNoBlanks(f("ZNM34")),
                            QStringLiteral(" 휴 대 폰 : ") + lookupNoBlanks(f("ZNM12"))}
                    .join(QStringLiteral("\r\n"));
    return data;
}

bool CallerRecordExists(tables::DataSet& customers, tables::DataSet& companies, const QString& number,
                        const QString& kind) {
    const bool company = xTrim(kind) == QLatin1String("C");
    tables::DataSet& ds = company ? companies : customers;
    const QString tag = company ? QStringLiteral("ZNM05") : QStringLiteral("QBM01");
    // The index keys are compared right-aligned in ten characters: "123" is sought as seven blanks
    // and "123".
    const QString key = xPadLeft(xTrim(number), 10);
    if (xTrim(number).isEmpty()) return false;
    const int order = ds.order();
    const QString query = ds.query();
    const qint64 recNo = ds.recNo();
    // The record is restored last, after query and order, and only if its number still lies within
    // the file.
    const auto restore = qScopeGuard([&] {
        if (!query.isEmpty()) ds.setQuery(query);
        ds.setOrder(order);
        if (recNo > 0 && recNo <= ds.recCount()) ds.go(recNo);
    });
    // A query left by the caller could hide the record from the seek, so it is lifted for the
    // check.
    if (!query.isEmpty()) ds.setQuery(QString());
    ds.setOrderTag(tag);
    // The whole field is compared as well, so a seek that lands on another key does not count as
    // found. A deleted record counts as missing.
    return ds.seek(key) && ds.field(tag) == key && !ds.deleted();
}

} // namespace qb::callerid
