#pragma once
// A data folder with the two tables of the trade documents, documents written
// the short way, and fields read back.
#include "core/tables/tables_support.h"

#include "billing/taxdocs/TaxDocuments.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

using qb::billing::TaxDocument;
using qb::billing::TaxDocuments;
using qb::billing::TaxLine;
using qb::tables::DataSet;

struct TaxFixture : TablesFixture {
    qb::kit::MessageScript messages;
    DataSet header;
    DataSet lines;

    TaxFixture() {
        create(u"ZNTAX");
        create(u"ZNTAXB");
        OpenZNTAX(data(), header, true, false);
        OpenZNTAXB(data(), lines, true, false);
        qb::Clock::setFixed(QDateTime(QDate(2013, 5, 20), QTime(10, 0)));
    }

    static TaxLine line(const QString& item, qint64 price, qint64 qty = 1, qint64 vat = 0) {
        TaxLine l;
        l.date = QStringLiteral("2013.05.20");
        l.item = item;
        l.unitPrice = price;
        l.quantity = qty;
        l.amount = price * qty;
        l.vat = vat;
        return l;
    }
    static TaxDocument document(const QString& number, QList<TaxLine> rows = {}) {
        TaxDocument d;
        d.number = number;
        d.date = QStringLiteral("2013.05.20");
        d.party.kind = QStringLiteral("C");
        d.party.number = QStringLiteral("123");
        d.party.bizNo = QStringLiteral("123-45-67890");
        d.party.name = QStringLiteral("대한 상사");
        d.issueKind = QStringLiteral("청구");
        d.state = QStringLiteral("연동예정");
        d.lines = std::move(rows);
        return d;
    }
    // A new document through the module; it must be saved.
    void add(const TaxDocument& d) {
        TaxDocuments docs(header, lines);
        ASSERT_EQ(docs.SaveDocument(d, 0), TaxDocuments::Save::Saved);
    }
    void add(const QString& number, const QList<TaxLine>& rows = {}) { add(document(number, rows)); }

    // A field of the document with that number, trimmed; "<none>" when there is none.
    QString doc(const QString& number, const QString& field) {
        DataSet ds;
        OpenZNTAX(data(), ds, false, false);
        ds.setOrderTag("ZNTAX01");
        if (!ds.seek(qb::billing::TaxNumberKey(number)) ||
            ds.field("ZNTAX01") != qb::billing::TaxNumberKey(number))
            return "<none>";
        return xTrim(ds.field(field));
    }
    // The stored lines of a document as "code:item", in key order.
    QStringList lineList(const QString& number) {
        DataSet ds;
        OpenZNTAXB(data(), ds, false, false);
        QStringList out;
        const QString key = qb::billing::TaxNumberKey(number);
        for (ds.seek(key); !ds.eof() && ds.field("ZNTAXB01") == key; ds.skip(1))
            out << ds.fieldTrim("ZNTAXB02") + ':' + ds.fieldTrim("ZNTAXB04");
        return out;
    }
    // Live records of a table.
    qint64 count(QStringView table) {
        DataSet ds;
        if (table == u"ZNTAX")
            OpenZNTAX(data(), ds, false, false);
        else
            OpenZNTAXB(data(), ds, false, false);
        ds.setOrder(0);
        qint64 n = 0;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            ++n;
        return n;
    }
    // The header current on the document with that number.
    bool go(const QString& number) {
        header.setOrderTag("ZNTAX01");
        return header.seek(qb::billing::TaxNumberKey(number));
    }
};
