#pragma once
// A complete data folder (as the program makes one at start) for the customer
// tests, and rows written and read the short way.
#include "common/elsewhere.h"
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QFile>

using qb::tables::DataSet;
using Fields = QList<QPair<QString, QString>>;
using OpenProc = void (*)(const QString&, DataSet&, bool, bool);

struct GuestFixture : TablesFixture {
    qb::kit::MessageScript messages;
    GuestFixture() {
        xPrepareDataFolder(data());
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 20, 30, 400)));
    }

    // The data folder as the program names it.
    QString folder() const { return xServerName(); }

    void add(OpenProc open, const Fields& fields) {
        DataSet ds;
        open(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
    void addGuest(const QString& number, const Fields& more = {}) {
        Fields f = {{"QBM01", number}};
        add(OpenQBM, f + more);
    }

    // The records a table lets through, in record order: the named fields,
    // trailing blanks dropped, joined by "|".
    QStringList rows(OpenProc open, const QStringList& fields, const QString& query = QString()) {
        DataSet ds;
        open(data(), ds, false, false);
        ds.setOrder(0);
        if (!query.isEmpty()) ds.setQuery(query);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList values;
            for (const QString& f : fields)
                values << xTrimRight(ds.field(f));
            out << values.join('|');
        }
        return out;
    }
    // A field of the customer with that number, as stored; "<none>" when missing.
    QString guest(const QString& number, const QString& field) {
        DataSet ds;
        OpenQBM(data(), ds, false, false);
        ds.setOrderTag("QBM01");
        const QString key = xPadLeft(xTrim(number), 10);
        if (!ds.seek(key) || ds.field("QBM01") != key) return "<none>";
        return ds.field(field);
    }
    // The audit rows: action|key.
    QStringList events() { return rows(OpenZNEVENT, {"ZNEVENT03", "ZNEVENT04", "ZNEVENT05"}); }

    // The planner's memo of a day this year; "<none>" without a day record.
    QString planner(const QString& day, const QString& field = "MEMO1") {
        DataSet ds;
        OpenTIMEZN(data(), ds, false, false, day.left(4).toInt());
        ds.setOrderTag("DATE");
        if (!ds.seek(day) || ds.fieldTrim("DATE") != day) return "<none>";
        return xTrimRight(ds.field(field));
    }

    // Another PC (a program of its own on the folder) changes record `recNo`
    // of a table, or deletes it (no fields).
    void changeElsewhere(OpenProc open, qint64 recNo, const Fields& fields) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            open(data(), ds, false, false);
            ds.go(recNo);
            ds.change([&](DataSet& d) {
                for (const auto& [f, v] : fields)
                    d.setField(f, v);
                if (fields.isEmpty()) d.remove();
            });
        }));
    }

    // Another PC gives the record of a table holding `from` in `field` the
    // number `to` as the registers do: `links` first moves what hangs on it.
    void renumberElsewhere(OpenProc open, const QString& field, const QString& from, const QString& to,
                           const std::function<void()>& links) {
        ASSERT_TRUE(runElsewhere([&] {
            links();
            DataSet ds;
            open(data(), ds, false, false);
            ds.setOrderTag(field);
            const QString key = xPadLeft(xTrim(from), 10);
            if (!ds.seek(key) || ds.field(field) != key) throw 1;
            ds.change([&](DataSet& d) { d.setField(field, xPadLeft(xTrim(to), 10)); });
        }));
    }
    // The same for a customer, his orders, family and the rest going along.
    void renumberGuestElsewhere(const QString& from, const QString& to) {
        renumberElsewhere(OpenQBM, "QBM01", from, to, [&] {
            qb::orders::GuestRecords(folder()).MoveGuestLinks(xPadLeft(xTrim(from), 10), xPadLeft(xTrim(to), 10));
        });
    }

    QString fileText(const QString& rel) {
        QFile f(path(rel));
        if (!f.open(QIODevice::ReadOnly)) return "<none>";
        return qb::cp949::decode(f.readAll());
    }
};

// Another user holding a record locked: a second handle of its own on the
// table, standing on the record the test names.
struct OtherUser {
    DataSet ds;
    OtherUser(const QString& folder, OpenProc open, qint64 recNo) {
        open(folder, ds, false, false);
        ds.go(recNo);
        ds.lock();
    }
    ~OtherUser() { ds.unlock(); }
};
