#pragma once
// A data folder with orders, customers, deliveries and the text log, rows
// written the short way, and fields read back.
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QCryptographicHash>
#include <QFile>

using qb::tables::DataSet;
using Fields = QList<QPair<QString, QString>>;

inline const QString kMisuToday = QStringLiteral("2026.12.12");

struct MisuFixture : TablesFixture {
    qb::kit::MessageScript messages;

    // With `complete`, every table of a data folder (the order window needs them).
    explicit MisuFixture(bool complete = false) {
        if (complete)
            xPrepareDataFolder(data());
        else
            for (auto t : {u"QBH", u"QBD", u"QBM", u"QBT"})
                create(t);
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 20, 30)));
    }
    ~MisuFixture() { qb::Clock::reset(); }

    // An order of customer `customer` (as typed: it is stored right-aligned).
    void addOrder(const QString& key, const QString& state, const QString& customer, qint64 sales,
                  qint64 freight, qint64 paid = 0, const Fields& more = {}) {
        DataSet ds;
        OpenQBH(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBH01", key);
            d.setField("QBH02", state);
            d.setField("QBH03", "2026.12.0" + key.mid(15, 1));
            d.setField("QBH04", "09:30");
            d.setField("QBH05", xPadLeft(customer, 10));
            d.setField("QBH06", QStringLiteral("김접수"));
            d.setField("QBH31", QStringLiteral("곶감"));
            d.setInteger("QBH32", 2);
            d.setInteger("QBH33", sales);
            d.setInteger("QBH34", freight);
            d.setInteger("QBH44", paid);
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }
    void addCustomer(const QString& no, const QString& name, const QString& mobile) {
        DataSet ds;
        OpenQBM(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBM01", xPadLeft(no, 10));
            d.setField("QBM03", name);
            d.setField("QBM22", QStringLiteral("경기 수원시 팔달구 인계동  "));
            d.setField("QBM23", QStringLiteral(" 12번지"));
            d.setField("QBM24", "031-234-5678");
            d.setField("QBM25", mobile);
            d.setField("QBM26", "010-9999-0000");
        });
    }
    void addDelivery(const QString& key, const QString& order, const QString& waybill, const QString& sent) {
        DataSet ds;
        OpenQBD(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBD77", key);
            d.setField("QBD01", order);
            d.setField("QBD02", QStringLiteral("완료"));
            d.setField("QBD37", waybill);
            d.setField("QBD38", sent);
        });
    }
    void addLog(const QString& customer, const QString& kind, const QString& date) {
        DataSet ds;
        OpenQBT(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBT01", xPadLeft(customer, 10));
            d.setField("QBT02", kind);
            d.setField("QBT03", "010-1111-2222");
            d.setField("QBT04", date);
            d.setField("QBT05", "09:00");
        });
    }

    // Unpaid orders "261201-000000001" ... of n days from 2020.01.02 on, written
    // latest first and without the index, which the first open then builds
    // (so before any other order is written).
    void addUnpaidOrders(int n) {
        DataSet ds(QStringLiteral("QBH.DBF"));
        ds.setDatabaseName(data());
        ds.open();
        ds.setSpeedMode(true);
        for (int i = n; i >= 1; --i)
            ds.append([&](DataSet& d) {
                d.setField("QBH01", QStringLiteral("261201-%1").arg(i, 9, 10, QLatin1Char('0')));
                d.setField("QBH02", QStringLiteral("미결"));
                d.setField("QBH03", QDate(2020, 1, 1).addDays(i).toString("yyyy.MM.dd"));
            });
    }

    // A field of the order with that key, trimmed; "<none>" when there is none.
    QString order(const QString& key, const QString& field) {
        DataSet ds;
        OpenQBH(data(), ds, false, false);
        ds.setOrderTag("QBH01");
        if (!ds.seek(key) || xTrimRight(ds.field("QBH01")) != key) return "<none>";
        return xTrim(ds.field(field));
    }
    // The order's payment and state as "QBH41|QBH42|QBH43|QBH44|QBH02".
    QString payment(const QString& key) {
        QStringList v;
        for (const char* f : {"QBH41", "QBH42", "QBH43", "QBH44", "QBH02"})
            v << order(key, f);
        return v.join('|');
    }
    // Every log row as "customer|kind|mobile|date|time", in record order.
    QStringList logRows() {
        DataSet ds;
        OpenQBT(data(), ds, false, false);
        ds.setOrder(0);
        QStringList rows;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList v;
            for (const char* f : {"QBT01", "QBT02", "QBT03", "QBT04", "QBT05"})
                v << xTrim(ds.field(f));
            rows << v.join('|');
        }
        return rows;
    }
    // The orders table's bytes, to see that nothing was written.
    QByteArray ordersChecksum() {
        QFile f(data() + "/QBH.DBF");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};
