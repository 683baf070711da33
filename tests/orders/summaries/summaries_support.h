#pragma once
// Orders and deliveries around February 2015 (the 1st a Sunday, 28 days) and
// August 2020 (the 1st a Saturday, the 31st in cell 37), with the figures the
// summaries must show worked out by hand beside them.
#include "../guest_support.h"

struct SummaryFixture : GuestFixture {
    SummaryFixture() {
        qb::Clock::setFixed(QDateTime(QDate(2015, 2, 14), QTime(9, 30)));
        addGuest("         1", {{"QBM03", "홍길동"}, {"QBM22", "서울 종로구 "}, {"QBM23", "1번지"},
                                {"QBM24", "02 -123-4567"}, {"QBM25", "010-1111-2222"}, {"QBM26", "010-3333-4444"}});
        addGuest("         2", {{"QBM03", "김해솔"}});
        // Orders: key, state, date, customer, goods, freight, bundles. Amount = goods + freight.
        order("150201-090000000", "접수", "2015.02.01", "         1", 10000, 2500, 1); // cell 1, line A
        order("150203-100000000", "입금", "2015.02.03", "         1", 30000, 0, 1);    // cell 3, line B
        order("150203-110000000", "입금", "2015.02.03", "         2", 20000, 3000, 3); // cell 3, line B
        order("150210-120000000", "보류", "2015.02.10", "         1", 15000, 2500, 1); // cell 10, line A (not listed)
        order("150210-130000000", "접수", "2015.02.10", "         9", 5000, 0, 1);     // customer missing
        order("150228-140000000", "취소", "2015.02.28", "         2", 8000, 2500, 1);  // cell 28, line F
        order("150302-150000000", "후불", "2015.03.02", "         1", 40000, 5000, 2); // grey cell 30
        order("150212-160000000", "완결", "2015.02.30", "         1", 99000, 1000, 1); // no calendar day
        order("150131-170000000", "미결", "2015.01.31", "         1", 7000, 0, 1);     // before cell 1
        order("200726-100000000", "완결", "2020.07.26", "         1", 11000, 0, 1);    // grey cell 1
        order("200801-100000000", "미결", "2020.08.01", "         1", 22000, 3000, 1); // cell 7
        order("200831-100000000", "접수", "2020.08.31", "         1", 33000, 0, 2);    // cell 37
        order("200901-100000000", "후불", "2020.09.01", "         1", 44000, 0, 1);    // grey cell 38
        // Deliveries: key, order, state, sent, planned, bundles, sales, freight.
        delivery("150203-100000001", "150203-100000000", "완료", "2015.02.03", "2015.02.02", 1, 30000, 0);
        delivery("150203-110000001", "150203-110000000", "완료", "2015.02.04", "2015.02.04", 3, 20000, 5000);
        delivery("150201-090000001", "150201-090000000", "접수", "", "2015.02.05", 1, 10000, 2500);
        delivery("150210-120000001", "150210-120000000", "접수", "", "2015.02.10", 1, 15000, 2500);
        delivery("150228-140000001", "150228-140000000", "취소", "", "2015.02.28", 1, 8000, 2500);
        delivery("150302-150000001", "150302-150000000", "접수", "", "2015.03.02", 2, 40000, 5000);
        delivery("150210-130000001", "150210-130000000", "접수", "", "2015.02.30", 1, 5000, 0);
        delivery("150203-100000002", "150203-100000000", "접수", "", "", 1, 1000, 0);
        delivery("200801-100000001", "200801-100000000", "완료", "2020.08.01", "2020.07.31", 1, 22000, 3000);
        delivery("200831-100000001", "200831-100000000", "접수", "", "2020.08.31", 2, 33000, 0);
        delivery("200726-100000001", "200726-100000000", "완료", "2020.07.27", "2020.07.26", 1, 11000, 0);
        delivery("200901-100000001", "200901-100000000", "취소", "", "2020.09.01", 1, 44000, 0);
    }
    ~SummaryFixture() { qb::Clock::reset(); }

    // `count` more orders of a customer, numbered "210101-000000001" on, the
    // i-th of one bundle for i * 100.
    void addOrders(const QString& guest, int count) {
        DataSet qbh;
        OpenQBH(data(), qbh, false, false);
        for (int i = 1; i <= count; ++i)
            qbh.append([&](DataSet& d) {
                d.setField("QBH01", QStringLiteral("210101-%1").arg(i, 9, 10, QLatin1Char('0')));
                d.setField("QBH02", "후불");
                d.setField("QBH05", guest);
                d.setField("QBH32", "1");
                d.setField("QBH33", QString::number(i * 100));
            });
    }

    void order(const QString& key, const QString& state, const QString& date, const QString& guest, qint64 goods,
               qint64 freight, int bundles) {
        add(OpenQBH, {{"QBH01", key},
                      {"QBH02", state},
                      {"QBH03", date},
                      {"QBH04", "10:" + key.mid(7, 2)},
                      {"QBH05", guest},
                      {"QBH06", "김"},
                      {"QBH31", "곶감(" + QString::number(bundles) + ")"},
                      {"QBH32", QString::number(bundles)},
                      {"QBH33", QString::number(goods)},
                      {"QBH34", QString::number(freight)}});
    }
    void delivery(const QString& key, const QString& order, const QString& state, const QString& sent,
                  const QString& planned, int bundles, qint64 sales, qint64 freight) {
        add(OpenQBD, {{"QBD77", key},
                      {"QBD01", order},
                      {"QBD02", state},
                      {"QBD03", "받는분"},
                      {"QBD05", "         1"},
                      {"QBD22", "부산 해운대구 "},
                      {"QBD31", "곶감(" + QString::number(bundles) + ")"},
                      {"QBD32", QString::number(bundles)},
                      {"QBD33", QString::number(sales)},
                      {"QBD34", QString::number(freight)},
                      {"QBD35", "선불"},
                      {"QBD37", state == "완료" ? "6000" + key.right(8) : ""},
                      {"QBD38", sent},
                      {"QBD42", planned}});
    }
};
