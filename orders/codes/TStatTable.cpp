/*
 * Reads the order states once into a fixed array and answers word lookups from that copy. The
 * loader puts the end word in every row before filling from the front, so both readers stop at the
 * first row still holding it and need no row count. A table filled to its last row has no end
 * word, and the loops then end with the array.
 */
#include "orders/codes/TStatTable.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

namespace qb::orders {
namespace {
const QString kEnd = QStringLiteral("EOF");
}

TStatTables LoadStatTable(const QString& dataFolder, int limit) {
    TStatTables table;
    for (TStatTable& row : table)
        row.Stat = kEnd;
    tables::DataSet qbs;
    OpenQBS(dataFolder, qbs, false, false);
    qbs.setOrderTag(QStringLiteral("SEQ"));
    // A limit outside the array is pulled into range: 120 reads at most 99 rows, -1 reads none.
    const int rows = std::clamp(limit, 0, kStatTableRows);
    int n = 0;
    for (qbs.goTop(); !qbs.eof() && n < rows; qbs.skip(1), ++n) {
        table[size_t(n)].Stat = xTrim(qbs.field(QStringLiteral("STAT")));
        table[size_t(n)].FColor = quint32(qbs.integer(QStringLiteral("FCOLOR")));
        table[size_t(n)].Color = quint32(qbs.integer(QStringLiteral("COLOR")));
    }
    return table;
}

QStringList StatWords(const TStatTables& table) {
    QStringList words;
    for (const TStatTable& row : table) {
        if (row.Stat == kEnd) break;
        words << row.Stat;
    }
    return words;
}

// The result points into the caller's table, so it must not outlive that table.
const TStatTable* FindStat(const TStatTables& table, const QString& word) {
    const QString w = xTrim(word);
    for (const TStatTable& row : table) {
        if (row.Stat == kEnd) break;
        if (row.Stat == w) return &row;
    }
    return nullptr;
}

} // namespace qb::orders
