#pragma once
// A data folder for the deposit-ledger tests: the program's tables made, the
// clock on 2024.05.20, and ledger rows written as the window saves them.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "ledgers/bank/BankRecords.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

namespace bank_test {

using qb::ledgers::BankEntry;
using qb::tables::DataSet;

// A ledger row: day, description, account, withdrawal, deposit.
struct BankRow {
    const char* day;
    const char* description;
    const char* account;
    qint64 withdrawal;
    qint64 deposit;
};

inline BankEntry bankEntryOf(const BankRow& r) {
    BankEntry e;
    e.day = QString::fromUtf8(r.day);
    e.description = QString::fromUtf8(r.description);
    e.account = QString::fromUtf8(r.account);
    e.withdrawal = r.withdrawal;
    e.deposit = r.deposit;
    return e;
}

struct BankFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    BankFixture() {
        xPrepareDataFolder(data());
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    // Rows appended in this order without a recompute, each with its balance
    // as given (0 by default).
    void fill(const QList<BankRow>& rows, const QList<qint64>& balances = {}) {
        DataSet ds;
        OpenZNBANK(data(), ds, true, false);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            ds.append([&](DataSet& d) {
                qb::ledgers::WriteBankEntry(d, bankEntryOf(rows[i]));
                d.setInteger("ZNB13", balances.value(i));
            });
        }
    }
    // Every row in day order: "day description balance".
    QStringList balances() {
        DataSet ds;
        OpenZNBANK(data(), ds, false, false);
        ds.setOrderTag("ZNB01");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.field("ZNB01") + ' ' + xTrim(ds.field("ZNB02")) + ' ' + QString::number(ds.integer("ZNB13"));
        return out;
    }
};

} // namespace bank_test
