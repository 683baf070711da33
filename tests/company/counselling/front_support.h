#pragma once
// A data folder with the counselling log, a fixed clock, and records written
// as the window stores them.
#include "../company_support.h"

#include "company/counselling/FrontRecords.h"
#include "core/tables/uLibZN.h"
#include "platform/seams/clock.h"

#include <QMap>

namespace front_test {

using FrontValues = QMap<QString, QString>; // field -> value; "memo" the content

struct FrontFixture : ::testing::Test, CompanyFixture {
    FrontFixture() {
        create(u"ZNFRONT");
        create(u"ZNWITH");
        qb::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    }
    ~FrontFixture() override { qb::Clock::reset(); }

    void open(DataSet& ds) { OpenZNFRONT(data(), ds, false, false); }

    // Appends records as the window's save writes them.
    void add(const QList<FrontValues>& records) {
        DataSet ds;
        open(ds);
        for (const FrontValues& v : records) {
            qb::company::FrontEntry e;
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key().startsWith("ZNFRONT")) e.fields.insert(it.key(), it.value());
            e.finished = v.value("ZNFRONT77") == "완료";
            e.memo = v.value("memo");
            ds.append([&](DataSet& t) { qb::company::WriteFrontEntry(t, e); });
        }
    }
    // One field of every record in record order (trailing blanks dropped).
    QStringList stored(const char* field) {
        DataSet ds;
        open(ds);
        ds.setOrder(0);
        return columnOf(ds, QString::fromLatin1(field));
    }
};

} // namespace front_test
