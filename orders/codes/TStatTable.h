#pragma once
// TStatTable: the order states of QBS.DBF with their colours, as the windows
// that show order states hold them. They read it once when they are shown, in
// SEQ order; the state choosers list the words, and rows and fields whose
// order state equals a word take its colours.

#include <QString>
#include <QStringList>

#include <array>

namespace qb::orders {

struct TStatTable {
    QString Stat;              // the state word, trimmed; "EOF" in an unused row
    quint32 FColor = 0x000000; // font colour ($BBGGRR)
    quint32 Color = 0xFFFFFF;  // background colour ($BBGGRR)
};

inline constexpr int kStatTableRows = 99;
using TStatTables = std::array<TStatTable, kStatTableRows>;

// QBS.DBF in SEQ order into at most `limit` rows (99; the order window takes
// 98 and keeps the last row for its end mark); rows past the limit are left
// out and every unused row holds "EOF".
TStatTables LoadStatTable(const QString& dataFolder, int limit = kStatTableRows);
// The words in order, up to the first "EOF".
QStringList StatWords(const TStatTables& table);
// The row of a word (compared trimmed); nullptr when the table lacks it.
const TStatTable* FindStat(const TStatTables& table, const QString& word);

} // namespace qb::orders
