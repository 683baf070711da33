#pragma once
// A data folder with the serial-number shipments and the companies, a fixed
// clock, and rows written as the shipment window stores them.
#include "../company_support.h"

#include "company/shipments/ModelRecords.h"
#include "core/tables/uLibZN.h"
#include "platform/seams/clock.h"

#include <QMap>

namespace model_test {

// Field digits -> value: {1, "A-100"} is ZNMODEL01.
using ModelValues = QMap<int, QString>;

inline qb::company::ModelEntry modelEntry(const ModelValues& v) {
    qb::company::ModelEntry e;
    for (auto it = v.begin(); it != v.end(); ++it)
        e.set(it.key(), it.value());
    return e;
}

// A row of the sheet as the import dialog hands it: cell n at entry n - 1.
inline TFormExcel2DBF::Cells modelSheetRow(const QStringList& cells) {
    TFormExcel2DBF::Cells c;
    for (int i = 0; i < cells.size(); ++i)
        c[size_t(i)] = cells[i];
    return c;
}

struct ModelFixture : ::testing::Test, CompanyFixture {
    ModelFixture() {
        create(u"ZNMODEL");
        qb::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    }
    ~ModelFixture() override { qb::Clock::reset(); }

    void open(DataSet& ds) { OpenZNMODEL(data(), ds, false, false); }

    // Appends rows as the window's save writes them.
    void add(const QList<ModelValues>& rows) {
        DataSet ds;
        open(ds);
        for (const ModelValues& v : rows)
            ds.append([&](DataSet& t) { qb::company::WriteModelEntry(t, modelEntry(v)); });
    }
    // A company of the card: number as stored, name, and its quick-search key.
    void addCorp(const QString& number, const QString& name) {
        DataSet ds;
        OpenZNC(data(), ds, false, false);
        ds.append([&](DataSet& t) {
            t.setField("ZNM05", number);
            t.setField("ZNM01", name);
            t.setField("ZNM65", QString(name).remove(' '));
        });
    }
    // One field of every row in record order (trailing blanks dropped).
    QStringList stored(const char* field) {
        DataSet ds;
        open(ds);
        ds.setOrder(0);
        return columnOf(ds, QString::fromLatin1(field));
    }
};

} // namespace model_test
