// A company's number changed: what is kept under the old number moves to the new one.
#include "company/card/CorpRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "orders/desk/RecordDeletion.h"

#include <QStringList>

namespace qb::company {

using orders::keyFieldIs;
using orders::keySetter;
using orders::rowsHolding;
using orders::rowsOfKey;
using tables::DataSet;
using tables::RowLocks;

QStringList CorpRecords::MoveCorpLinks(const QString& OldNo, const QString& NewNo) {
    const QString oldNo = CorpNo(OldNo);
    const QString newNo = CorpNo(NewNo);
    const QString oldKey = oldNo + QLatin1Char('C'); // the sub-ledgers' owner key
    const QString newKey = newNo + QLatin1Char('C');
    QStringList notes;
    RowLocks rows;

    struct Ledger {
        orders::OpenTableProc open;
        const char* field;
        bool ownerKey; // keyed by number + "C", else by the number alone
    };
    static const Ledger ledgers[] = {{OpenZNLST, "ZNLST01", true},     {OpenZNCOM, "ZNCOM01", true},
                                     {OpenZNCMEM, "ZNCMEM06", false},  {OpenZNMODEL, "ZNMODEL07", false},
                                     {OpenZNREL, "ZNREL01", true}};
    DataSet sets[std::size(ledgers)];
    for (size_t i = 0; i < std::size(ledgers); ++i) {
        orders::addKeyRows(rows, sets[i], m_folder, ledgers[i].open, QLatin1String(ledgers[i].field),
                           ledgers[i].ownerKey ? oldKey : oldNo, ledgers[i].ownerKey ? newKey : newNo);
    }

    // The received calls matched to it, and its tax documents.
    DataSet calls[2];
    orders::addOwnerCalls(rows, calls, m_folder, QStringLiteral("C"), oldNo, newNo);
    DataSet taxDocs;
    orders::addKeyRows(rows, taxDocs, m_folder, OpenZNTAX, QStringLiteral("ZNTAX03"), oldNo, newNo);

    // The document row, unless the new number has one already.
    DataSet docs;
    const QString oldOwner = OwnerKey(oldNo), newOwner = OwnerKey(newNo);
    const QList<qint64> oldDocs =
        rowsOfKey(docs, m_folder, OpenZNDOC, QStringLiteral("ZNDOC01"), oldOwner, rowsHolding("ZNDOC01", oldOwner));
    if (!oldDocs.isEmpty() && !rowsOfKey(docs, newOwner, rowsHolding("ZNDOC01", newOwner)).isEmpty())
        notes << QStringLiteral("새 관리번호(%1)의 문서자료가 이미 있어서 이전 번호(%2)의 문서자료는 그대로 "
                                "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(docs, oldDocs, keySetter("ZNDOC01", newOwner));

    // The company's business registration (owner kind "C"); a customer's of the same number stays.
    const auto companies = [](const QString& no) {
        return [no](const DataSet& d) {
            return keyFieldIs(d, QStringLiteral("HJDOC01"), no) &&
                   xTrim(d.field(QStringLiteral("HJDOC35"))) == QLatin1String("C");
        };
    };
    DataSet saup;
    const QList<qint64> oldSaup =
        rowsOfKey(saup, m_folder, OpenHJDOC, QStringLiteral("HJDOC01"), oldKey, companies(oldNo));
    if (!oldSaup.isEmpty() && !rowsOfKey(saup, newKey, companies(newNo)).isEmpty())
        notes << QStringLiteral("새 관리번호(%1)의 사업자정보가 이미 있어서 이전 번호(%2)의 사업자정보는 그대로 "
                                "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(saup, oldSaup, keySetter("HJDOC01", newNo));

    // The files first: one that cannot move stops the change before a row is
    // locked; a row that cannot be locked puts them back.
    orders::OwnerFileMoves files;
    for (const QString& note : {files.move(ImagePath(oldNo), ImagePath(newNo), QStringLiteral("그림파일")),
                                files.move(MemoPath(oldNo), MemoPath(newNo), QStringLiteral("메모파일"))})
        if (!note.isEmpty()) notes << note;
    rows.lockAll();
    rows.writeAll();
    files.keep();
    return notes;
}

} // namespace qb::company
