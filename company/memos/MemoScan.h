#pragma once
// MemoScan: the search of the owners' memo files, <data>\MEMO\<prefix>-<no>.TXT
// ("QBM" customers, "ZNC" companies), for every memo that holds all of a list
// of words, each hit with its owner's record. It knows no table of its own:
// the caller names the owners' table, its open routine and seven fields
// (TMemoScanOwners, core/registers/xMemoScan.h).
//
// Words are compared on the decoded text, case-sensitive. Files are read in
// name order; a memo whose owner is not in the table is passed over.

#include "core/registers/xMemoScan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace qb::company {

// A search stops once it listed this many hits.
inline constexpr int kMemoScanMaxHits = 50000;

// The words of the typed text: trimmed, then cut at every ","; each piece is a
// word as typed, blanks included; the rest after the last comma only when it
// is not empty. An empty piece between two commas is an empty word, which no
// memo holds. An empty text has no words.
QStringList MemoScanWords(const QString& typed);

// A memo matched against the words.
struct MemoMatch {
    bool Matches = false;
    // Its lines that are not blank, as read, one per line; or, for a file that
    // cannot be read, "메모파일오류".
    QString Text;
    int Lines = 0; // the lines in Text that came from the file
    // The spans of Text to colour: each word's first place; the whole text
    // of an unreadable file.
    QList<std::pair<int, int>> Red; // start, length
    bool Unreadable = false;
};
// The memo's text against the words: it matches when it holds every word
// (and there is at least one).
MemoMatch MatchMemo(const QString& text, const QStringList& words);
// The same for a memo file (code page 949). A file that cannot be read
// matches, as "메모파일오류".
MemoMatch MatchMemoFile(const QString& path, const QStringList& words);

// The owner number of a memo file name ("QBM-123.TXT"): the name without its
// first four and last four characters, right-aligned in ten.
QString MemoOwnerNo(const QString& fileName);
// The height of a hit's row: 40, and for a memo of more than two lines
// 40 + lines * 18 - 36.
int MemoRowHeight(int lines);

// One hit: the owner's values, trimmed, and its memo.
struct MemoHit {
    QString Number;
    QString Name;
    QString Info;
    QString Phone1;
    QString Phone2;
    QString Addr1;
    QString Addr2;
    qint64 RecNo = 0;
    MemoMatch Memo;
};

// The memo files of the prefix in the data folder, in name order (paths).
QStringList MemoFiles(const QString& dataFolder, const QString& prefix);

// Searches the memo files of the owners for the words. Before each file
// `onFile` is told its index and the number of files; answering false stops
// the search (the hits so far are kept). The search also stops at
// kMemoScanMaxHits. A table that cannot be opened raises the engine's error.
QList<MemoHit> ScanMemos(const QString& dataFolder, const TMemoScanOwners& owners, const QStringList& words,
                         const std::function<bool(int index, int count)>& onFile = {});

} // namespace qb::company
