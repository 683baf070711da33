#pragma once
// A data folder with companies and their transactions, a fixed clock, and
// rows written as the transaction window saves them.
#include "../company_support.h"

#include "company/transactions/LstRecords.h"
#include "core/tables/uLibZN.h"
#include "platform/seams/clock.h"

namespace lst_test {

using qb::company::LstEntry;

// A row: date, amount, unpaid, paid (content and the rest as given).
inline LstEntry lstRow(const QString& date, qint64 amount, qint64 unpaid, qint64 paid,
                       const QString& content = QStringLiteral("상품"), const QString& note = QString()) {
    LstEntry e;
    e.date = date;
    e.content = content;
    e.note = note;
    e.amount = amount;
    e.unpaid = unpaid;
    e.paid = paid;
    return e;
}

// A company number as stored: ten characters, right-aligned.
inline QString corpNo(int n) {
    return QString::number(n).rightJustified(10, QLatin1Char(' '));
}

struct LstFixture : ::testing::Test, CompanyFixture {
    DataSet rows;
    LstFixture() {
        create(u"ZNLST");
        create(u"ZNWITH");
        qb::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 15)));
        OpenZNLST(data(), rows, true, false);
        rows.setOrderTag("ZNLST01");
    }
    ~LstFixture() override { qb::Clock::reset(); }

    // Saves a new row of a company as the window does; the recompute's message.
    QString add(int corp, const LstEntry& e) {
        return qb::company::SaveLstEntry(rows, true, corpNo(corp), "C", e);
    }
    // Goes to a company's n-th row (from 1) in tag order.
    void goRow(int corp, int n) {
        rows.seek(corpNo(corp) + "C");
        rows.skip(n - 1);
    }
    // The company's balances in tag order.
    QList<qint64> balances(int corp) {
        QList<qint64> list;
        const QString key = corpNo(corp) + "C";
        for (rows.seek(key); !rows.eof() && rows.field("ZNLST01") == key; rows.skip(1))
            list << rows.integer("ZNLST07");
        return list;
    }
    // Companies 1..n in ZNC.DBF, named "업체<n>", in speed mode.
    void addCompanies(int n) {
        DataSet corps;
        OpenZNC(data(), corps, false, false);
        corps.setSpeedMode(true);
        for (int k = 1; k <= n; ++k)
            corps.append([k](DataSet& t) {
                t.setField("ZNM05", corpNo(k));
                t.setField("ZNM01", QString("업체%1").arg(k));
                t.setField("ZNM04", "도매");
                t.setField("ZNM22", "서울시 중구");
            });
    }
    // Rows written directly (date, company, balance), in speed mode.
    void addStored(const QList<std::tuple<QString, int, qint64>>& list) {
        DataSet t;
        OpenZNLST(data(), t, false, false);
        t.setSpeedMode(true);
        for (const auto& entry : list) {
            const QString& date = std::get<0>(entry);
            const int corp = std::get<1>(entry);
            const qint64 balance = std::get<2>(entry);
            t.append([&](DataSet& d) {
                qb::company::WriteLstEntry(d, corpNo(corp), "C", lstRow(date, balance, balance, 0));
                d.setField("ZNLST08", "99:99");
                d.setInteger("ZNLST07", balance);
            });
        }
    }
};

} // namespace lst_test
