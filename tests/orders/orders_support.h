/*
 * Gives tests a folder holding three tables, QBH, QBD and QBM, under a clock fixed at a known
 * moment. The add helpers append one row each from defaults plus the caller's fields, and the
 * lookups read back single fields or count rows. Each helper opens a DataSet of its own and drops
 * it on return, so helpers share only what is stored in the folder, and a row must be added before
 * it can be looked up.
 */
#pragma once
// A data folder with the order tables, and rows written the short way.
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

#include <QHash>

using qb::tables::DataSet;

using Fields = QList<QPair<QString, QString>>;

struct OrdersFixture : TablesFixture {
    qb::kit::MessageScript messages;
    OrdersFixture() {
        for (auto t : {u"QBH", u"QBD", u"QBM"})
            create(t);
        today(2026, 12, 12);
    }
    // Call again within a test to move the fixed clock; without a time it stands at 10:20:30.400.
    void today(int y, int m, int d, QTime t = QTime(10, 20, 30, 400)) {
        qb::Clock::setFixed(QDateTime(QDate(y, m, d), t));
    }

    void addOrder(const QString& key, const QString& state, const Fields& more = {}) {
        DataSet ds;
        OpenQBH(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBH01", key);
            d.setField("QBH02", state);
            d.setField("QBH05", "         1");
            // The caller's fields go in last, so they replace a default: passing QBH05 overrides
            // the 1 set above.
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }
    void addDelivery(const QString& key, const QString& order, const QString& state,
                     const Fields& more = {}) {
        DataSet ds;
        OpenQBD(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBD77", key);
            d.setField("QBD01", order);
            d.setField("QBD02", state);
            d.setField("QBD05", "         1");
            d.setField("QBD32", "1");
            d.setField("QBD36", "A1");
            // A recipient the courier takes: name, telephone and both address lines.
            d.setField("QBD03", "받는이");
            d.setField("QBD22", "서울 중구 세종대로 110");
            d.setField("QBD23", "1층");
            d.setField("QBD24", "02-123-4567");
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }
    void addCustomer(const QString& no, const Fields& more) {
        DataSet ds;
        OpenQBM(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            // Stored as given, without padding; to match the default QBH05 or QBD05 the caller
            // passes the number padded left to ten characters.
            d.setField("QBM01", no);
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }

    // A field of the row with that key, trailing blanks dropped; "<none>" when missing.
    QString order(const QString& key, const QString& field) { return value(u"QBH", "QBH01", key, field); }
    QString delivery(const QString& key, const QString& field) { return value(u"QBD", "QBD77", key, field); }
    qint64 rows(QStringView table) {
        DataSet ds;
        open(table, ds);
        qint64 n = 0;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            ++n;
        return n;
    }

  private:
    void open(QStringView table, DataSet& ds) {
        if (table == u"QBH")
            OpenQBH(data(), ds, false, false);
        else if (table == u"QBD")
            OpenQBD(data(), ds, false, false);
        else
            OpenQBM(data(), ds, false, false);
    }
    QString value(QStringView table, const QString& tag, const QString& key, const QString& field) {
        DataSet ds;
        open(table, ds);
        ds.setOrderTag(tag);
        if (!ds.seek(key) || xTrimRight(ds.field(tag)) != key) return "<none>";
        return xTrimRight(ds.field(field));
    }
};
