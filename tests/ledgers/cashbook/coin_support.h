#pragma once
// A data folder for the money-ledger tests: the program's tables made, the
// clock on 2024.05.20, and months of entries written as the window saves them.
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/CoinRecords.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

namespace coin_test {

using qb::ledgers::CoinEntry;
using qb::ledgers::CoinMonth;
using qb::tables::DataSet;

// An entry as a table row: day, summary, remark, expense, income, VAT mark.
struct Row {
    const char* day;
    const char* summary;
    const char* remark;
    qint64 expense;
    qint64 income;
    bool vat = false;
    qint64 vatAmount = 0;
    const char* other = "";
    const char* note = "";
};

inline CoinEntry entryOf(const Row& r) {
    CoinEntry e;
    e.day = QString::fromUtf8(r.day);
    e.summary = QString::fromUtf8(r.summary);
    e.remark = QString::fromUtf8(r.remark);
    e.other = QString::fromUtf8(r.other);
    e.vat = r.vat;
    e.expense = r.expense;
    e.income = r.income;
    e.vatAmount = r.vatAmount;
    e.note = QString::fromUtf8(r.note);
    return e;
}

struct CoinFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    CoinFixture() {
        xPrepareDataFolder(data());
        messages.clear();
        qb::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    // Rows appended to a month in this order, without a recompute (their
    // balances as given, 0 by default).
    void fill(const CoinMonth& m, const QList<Row>& rows, const QList<qint64>& balances = {}) {
        DataSet ds;
        qb::ledgers::OpenCoinMonth(data(), ds, m, true);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            ds.append([&](DataSet& d) {
                qb::ledgers::WriteCoinEntry(d, entryOf(rows[i]));
                d.setInteger("ZNB13", balances.value(i));
            });
        }
    }
    // Each entry of a month in day order: "day summary balance".
    QStringList balances(const CoinMonth& m) {
        DataSet ds;
        qb::ledgers::OpenCoinMonth(data(), ds, m, false);
        ds.setOrderTag("ZNB01");
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.field("ZNB01") + ' ' + ds.fieldTrim("ZNB02") + ' ' + QString::number(ds.integer("ZNB13"));
        return out;
    }
};

} // namespace coin_test
