#pragma once
// The postcode tables' own rules: area codes from an address, the search text
// ETC of each table, and the "|"-separated source files of the postal service
// (into ZIPCODE.DBF) and of the road-name address service (into the sixteen
// province matching tables). The windows TFormPostMain and TFormZipMain and
// their imports are built on these.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::zip {

// Telephone area code of an address: the province in its short form
// ("서울", POSTCODE.DBF) or full name ("서울특별시", ZIPCODE.DBF) and the
// district, whose first 6 bytes name the city. "000" when not known.
QString AreaCodeShort(const QString& province, const QString& district);
QString AreaCodeFull(const QString& province, const QString& district);

// ETC of a POSTCODE.DBF record: province ("세종" written "세종시"), district,
// town and lot numbers, trimmed and joined by single blanks.
QString postEtc(const QString& sido, const QString& gugun, const QString& dong, const QString& bunji);
// ETC of a ZIPCODE.DBF record as its window saves it: district, town when not
// blank, road name.
QString zipEtc(const QString& gugun, const QString& dong, const QString& roadName);

// The items of a source line: "|" appended, split at "|", at most `limit`
// items, each trimmed.
QStringList splitItems(const QString& line, int limit);

// One ZIPCODE.DBF record from a postal service line.
struct PostalRecord {
    QString ZIPCODE, SIDO, GUGUN, DONG, DCODE, DNAME, DR, BNAME, DDD, ETC;
};
PostalRecord parsePostalLine(const QString& line);

// One province matching table record from a road-name service line.
struct MatchRecord {
    QString SIDO, GUGUN, DONG, RI, SAN, GBON, GBU, DNAME, SUB, KBON, KBU, KNAME, ZIPCODE, ETC;
};
MatchRecord parseMatchLine(const QString& line);

// The folder that holds the sub-folders "우편번호" and "매칭자료" of the
// downloaded source files: <program>\LOG\ZNUSER.INI [ZIPCODE] ImportFolder,
// by default <program>\ZIPCODE.
QString importFolder();

// The postal service's 13 files, in the order they are read.
QStringList postalSourceFiles(const QString& folder);

// The road-name service's 16 files with the table each fills, in order.
struct MatchSource {
    QString file;
    QString table; // "ZIPSW"
};
QList<MatchSource> matchSources(const QString& folder);

// ---------------------------------------------------------------- imports
// What an import shows while it runs: the file it reads ("1/ 13 ...") and the
// line it is at. Either may be empty.
struct ImportProgress {
    std::function<void(int fileNo, int files, const QString& path)> onFile;
    std::function<void(qint64 line)> onLine;
};

struct ImportOutcome {
    bool done = false; // false: stopped before any table changed; the user was told why
    qint64 added = 0;
    qint64 skipped = 0; // lines whose ETC the table held already
};

// One postal file into the open ZIPCODE.DBF data set, ordered by ETC: a line
// whose ETC the table holds already is skipped. The file must exist.
ImportOutcome ImportPostalFile(tables::DataSet& ds, const QString& path, const ImportProgress& progress = {});
// The postal import: every one of the 13 files must be there and readable
// ("파일누락 : " + path otherwise), and ZIPCODE.DBF must be free for exclusive
// use to be emptied ("ZIPCODE 데이타베이스 전체삭제가 실패하였습니다" ...);
// either failure leaves the table as it was. The data set (the window's
// ZIPCODE.DBF) is open through OpenZIPCODE afterwards, on its last record.
ImportOutcome ImportPostalFiles(tables::DataSet& ds, const QString& sourceFolder,
                                const ImportProgress& progress = {});

// One matching file into one open province table.
ImportOutcome ImportMatchFile(tables::DataSet& ds, const QString& path, const ImportProgress& progress = {});
// The matching import into the sixteen province tables of <programFolder>\ZIPCODE,
// where xMatchZipCode reads them: every file must be there ("파일누락 : " +
// path), and no table may be in use ("ZIPDATA 데이타베이스 전체삭제가
// 실패하였습니다" ...); either failure changes nothing. Each table is made anew
// with the structure of ZIPSW.DBF (the catalogue's when there is none) and
// filled; its index is built afterwards.
ImportOutcome ImportMatchFiles(const QString& programFolder, const QString& sourceFolder,
                               const ImportProgress& progress = {});

} // namespace qb::zip
