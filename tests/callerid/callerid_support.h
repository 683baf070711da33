/*
 * CallerFixture prepares the data folder, fixes the clock and the random source, and replaces the
 * text-message dispatcher before it opens the customer and company sets. Rows added through its
 * helpers go into those open sets, and lookup passes the same sets to LookupCaller, so a test adds
 * its rows first. Messages sent meanwhile collect in sms, and calls reads the call log back
 * through a data set of its own.
 */
#pragma once
// A data folder with the call log, customers and companies, the caller bar's
// data sets over it, and a recording text-message dispatcher.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "callerid/engine/CallLog.h"
#include "callerid/engine/CallerLookup.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "core/requests/xSMSRequest.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using qb::tables::DataSet;

// A settings file as the program keeps them, in code page 949.
inline void writeIni(const QString& path, const QByteArray& text) {
    // The folder is made first because QFile does not create missing directories when it opens a
    // file.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failure here leaves only this helper; the calling test carries on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(qb::cp949::encode(QString::fromUtf8(text)));
}
using CallerFields = QList<QPair<QString, QString>>;

// Keeps a copy of each request in a list it does not own, so that list must outlive the
// dispatcher.
struct CallerSmsLog : TSmsDispatcher {
    QList<TxSMS>* log;
    explicit CallerSmsLog(QList<TxSMS>* l) : log(l) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& request) override { log->append(request); }
    void Show() override {}
};

struct CallerFixture : TablesFixture {
    qb::kit::MessageScript messages;
    QList<TxSMS> sms;
    std::unique_ptr<TSmsDispatcher> savedSms;
    DataSet customers;
    DataSet companies;

    CallerFixture() {
        xPrepareDataFolder(data());
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30, 123)));
        qb::Random::setSource([](int) { return 42; });
        savedSms = setSmsDispatcher(std::make_unique<CallerSmsLog>(&sms));
        OpenQBM(data(), customers, true, false);
        customers.setOrder(0);
        OpenZNC(data(), companies, true, false);
        companies.setOrder(0);
    }
    // Putting the old dispatcher back removes the recording one while sms, which it points to,
    // still exists.
    ~CallerFixture() { setSmsDispatcher(std::move(savedSms)); }

    static void add(DataSet& ds, const CallerFields& fields) {
        ds.append([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
    // A customer as the card stores it: number right-aligned, search key of the three numbers.
    qint64 addCustomer(const QString& no, const QString& name, const QString& phone, const QString& mobile = {}) {
        // Phone "02-555 1234" with mobile "010-1111-2222" gives the key "02555123401011112222".
        // The third number is stored blank and adds nothing.
        QString key = phone + mobile;
        key.remove('-');
        key.remove(' ');
        add(customers, {{"QBM01", xPadLeft(no, 10)}, {"QBM03", name}, {"QBM04", "VIP"}, {"QBM22", "서울 강남구"},
                        {"QBM23", "101호"}, {"QBM24", phone}, {"QBM25", mobile}, {"QBM26", ""}, {"ZNM55", key}});
        return customers.recNo();
    }
    qint64 addCompany(const QString& no, const QString& name, const QString& phone, const CallerFields& more = {}) {
        // Only dashes are removed here, so blanks in the name or phone stay in the key. Fields in
        // more are set last and override the defaults, but the key is not rebuilt from them.
        QString key = name + phone;
        key.remove('-');
        add(companies, CallerFields{{"ZNM05", xPadLeft(no, 10)}, {"ZNM01", name}, {"ZNM22", "부산 해운대구"},
                                    {"ZNM23", "3층"}, {"ZNM27", phone}, {"ZNM34", "02-555 1234"},
                                    {"ZNM12", "010-1111-2222"}, {"ZNM65", key}} +
                                   more);
        return companies.recNo();
    }

    qb::callerid::TCallerData lookup(const QString& number, qb::callerid::TLookupOptions o = {}) {
        return qb::callerid::LookupCaller(customers, companies, number, o);
    }

    // The call log's rows in record order, the named fields trimmed and joined by "|".
    QStringList calls(const QStringList& fields) {
        DataSet ds;
        OpenZNCIDT(data(), ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList v;
            // Only trailing blanks go, so a right-aligned number keeps its leading ones in the
            // expected text.
            for (const QString& f : fields)
                v << xTrimRight(ds.field(f));
            out << v.join('|');
        }
        return out;
    }
};
