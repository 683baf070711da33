#pragma once
// A data folder with the cash-receipt table, the fake service installed as
// the run's library, receipts written the short way.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"
#include "fake_ktauthcomm.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/KtAuthComm.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <QMap>

using qb::tables::DataSet;
using Fields = QList<QPair<QString, QString>>;
// Every field of a record, blanks around it dropped.
using Record = QMap<QString, QString>;

struct ECashFixture : TablesFixture {
    qb::kit::MessageScript messages;
    FakeKtAuthComm service;

    ECashFixture() {
        create(u"ZNECASH");
        qb::billing::setKtAuthComm(&service);
        now(2026, 12, 12, QTime(14, 5, 9));
    }
    ~ECashFixture() { qb::billing::setKtAuthComm(nullptr); }

    void now(int y, int m, int d, QTime t) { qb::Clock::setFixed(QDateTime(QDate(y, m, d), t)); }

    // A receipt with its number, state and more fields; amounts 10000 + 1000.
    void add(const QString& no, const QString& state, const Fields& more = {}) {
        DataSet ds;
        OpenZNECASH(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("ZNEC18", no);
            d.setField("ZNEC10", state);
            d.setField("ZNEC02", "2026.12");
            d.setField("ZNEC03", "개인");
            d.setField("ZNEC04", "010-1234-5678");
            d.setField("ZNEC06", "10000");
            d.setField("ZNEC07", "1000");
            d.setField("ZNEC09", "11000");
            d.setField("ZNEC15", "김해솔");
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }

    // The record of that receipt number, every field trimmed; empty when there is none.
    Record record(const QString& no) {
        DataSet ds;
        OpenZNECASH(data(), ds, false, false);
        Record r;
        if (!qb::billing::SeekReceipt(ds, no)) return r;
        for (const qb::xbase::FieldDesc& f : ds.table().schema().fields) {
            const QString name = QString::fromLatin1(f.name);
            r.insert(name, xTrim(ds.field(name)));
        }
        return r;
    }
    // The fields that differ between two states of a record.
    static QStringList changed(const Record& before, const Record& after) {
        QStringList out;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value()) out << it.key();
        return out;
    }

    // <program>\LOG\ZNTYPE.INI [ECASH] and <data>\LOG\ZNECASH.INI [ECASH].
    void setPrinter(const Fields& keys) {
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(path("LOG/ZNTYPE.INI"));
        for (const auto& [k, v] : keys)
            ini.writeString("ECASH", k, v);
    }
    void setMerchant(const Fields& keys) {
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(path("LOG/ZNECASH.INI"));
        for (const auto& [k, v] : keys)
            ini.writeString("ECASH", k, v);
    }
};
