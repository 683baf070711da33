/*
 * Builds the customer and anniversary tables that the list and report tests start from, and gives
 * them two helpers to work on those tables. The constructor fixes the clock and fills both tables;
 * a test then calls recompute() to rewrite the anniversary rows and rows() to read chosen fields
 * back as text. Both helpers open the tables afresh, so the data folder is the only state they
 * share.
 */
#pragma once
// Customers and anniversary rows of the anniversary-list tests.
#include "core/tables/tables_support.h"

#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "outreach/anniversaries/AnniversaryList.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

namespace anniversary_list {

using qb::outreach::RecomputeAnniversaries;
using qb::outreach::TDMRecomputeResult;
using qb::tables::DataSet;

// The members are filled by position from kRows, so their order must match the initialisers there.
struct Row {
    const char* owner; // ZNMS01
    const char* date;
    const char* calendar;
    const char* yearly;
    const char* content;
    const char* note;
    const char* name;
    const char* mobile;
    const char* mail;
    const char* sms;
};

// Customers 1 and 2, and seven anniversary rows: two of customer 1 (one under
// a name the customer no longer has), two of customer 2 (a lunar 12.20 and a
// one-off lunar event), one of customer 9, who is gone, one of company 1 (the
// same number as customer 1, its own name, mobile and flags) and one without
// owner.
const Row kRows[] = {
    {"M         1", "1980.05.05", "양", "Y", "생일기념", "", "옛이름", "", "", ""},
    {"M         1", "1970.08.15", "음", "Y", "결혼기념", "", "고객갑", "", "", ""},
    {"M         2", "1960.12.20", "음", "Y", "생일기념", "꽃배달", "고객을", "", "", ""},
    {"M         2", "2023.04.10", "음", "N", "개업", "", "고객을", "", "", ""},
    {"M         9", "1990.04.03", "양", "Y", "생일기념", "", "옛고객", "010-9999-0000", "1", "1"},
    {"C         1", "1995.06.01", "양", "Y", "창립기념", "", "회사갑", "010-7777-0000", "1", "1"},
    {"", "1990.04.04", "양", "Y", "생일기념", "", "주인없음", "", "", ""},
};

// GoogleTest constructs a new fixture for each test, so a test may change rows without affecting
// the next.
struct ListFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    ListFixture() {
        xPrepareDataFolder(data());
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        DataSet qbm;
        OpenQBM(data(), qbm, true, false);
        auto guest = [&](const char* no, const char* name, const char* grade, const char* mobile,
                         const char* mail) {
            qbm.append([=](DataSet& d) {
                // Padded to ten characters to equal the number part of an owner: "M         1"
                // without its first letter is the padded "1".
                d.setField("QBM01", xPadLeft(no, 10));
                d.setField("QBM03", name);
                d.setField("QBM04", grade);
                d.setField("QBM21", "123-456");
                d.setField("QBM22", "서울시 가나구");
                d.setField("QBM23", "다라동 12");
                d.setField("QBM24", "02-123-4567");
                d.setField("QBM25", mobile);
                d.setField("ZNM39", mail);
                d.setField("ZNM49", "1");
            });
        };
        guest("1", "고객갑", "VIP", "010-1234-5678", "2");
        guest("2", "고객을", "일반", "010-2222-3333", "3");
        DataSet ms;
        OpenZNMS(data(), ms, true, false);
        for (const Row& r : kRows)
            ms.append([&](DataSet& d) {
                d.setField("ZNMS01", r.owner);
                // The owner without its kind letter, so "M         1" and "C         1" share one
                // number here; only ZNMS01 tells them apart. An empty owner gives an empty number.
                d.setField("ZNMS00", QString(r.owner).mid(1));
                d.setField("ZNMS02", r.date);
                d.setField("ZNMS03", r.calendar);
                d.setField("ZNMS05", r.yearly);
                d.setField("ZNMS04", r.content);
                d.setField("ZNMS08", r.note);
                d.setField("ZNMS06", r.name);
                d.setField("ZNDM11", r.mobile);
                d.setField("ZNDM39", r.mail);
                d.setField("ZNDM49", r.sms);
            });
    }
    // The fixed time is global and would otherwise carry over into later tests.
    ~ListFixture() override { qb::Clock::reset(); }

    // Passes a source for kind "M" only, so the company row keeps its stored copy. The year is
    // given outright and does not come from the fixed clock.
    TDMRecomputeResult recompute() {
        DataSet ms, qbm;
        OpenZNMS(data(), ms, false, false);
        OpenQBM(data(), qbm, false, false);
        qbm.setOrderTag("QBM01");
        return RecomputeAnniversaries(ms, {{"M", &qbm, qb::orders::FillGuestDMRecord}}, 2025);
    }

    // Returns one string per row in record order, the fields joined by "|". Only trailing blanks
    // are cut, so a padded number keeps its leading ones, and five blank fields read "||||".
    QStringList rows(const QStringList& fields, const QString& filter = QString()) {
        DataSet ds;
        OpenZNMS(data(), ds, false, false);
        ds.setOrder(0);
        ds.setQuery(filter);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList values;
            for (const QString& f : fields)
                values << xTrimRight(ds.field(f));
            out << values.join('|');
        }
        return out;
    }
};

} // namespace anniversary_list
