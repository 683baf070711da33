// A customer's number changed: what is kept under the old number moves to the new one.
#include "orders/customers/GuestRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "orders/desk/RecordDeletion.h"


namespace qb::orders {

using tables::DataSet;
using tables::RowLocks;

QStringList GuestRecords::MoveGuestLinks(const QString& OldNo, const QString& NewNo) {
    const QString oldNo = GuestNo(OldNo);
    const QString newNo = GuestNo(NewNo);
    const QString oldOwner = OwnerKey(oldNo);
    const QString newOwner = OwnerKey(newNo);
    QStringList notes;
    RowLocks rows;

    DataSet orders;
    addKeyRows(rows, orders, m_folder, OpenQBH, QStringLiteral("QBH05"), oldNo, newNo);
    DataSet deliveries;
    addKeyRows(rows, deliveries, m_folder, OpenQBD, QStringLiteral("QBD05"), oldNo, newNo);

    // The document record, unless the new number has one already.
    DataSet docs;
    const QList<qint64> oldDocs =
        rowsOfKey(docs, m_folder, OpenZNDOC, "ZNDOC01", oldOwner, rowsHolding("ZNDOC01", oldOwner));
    if (!oldDocs.isEmpty() && !rowsOfKey(docs, newOwner, rowsHolding("ZNDOC01", newOwner)).isEmpty())
        notes << QStringLiteral("새 고객번호(%1)의 문서자료가 이미 있어서 이전 번호(%2)의 문서자료는 그대로 "
                                "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(docs, oldDocs, keySetter("ZNDOC01", newOwner));

    // The received calls matched to him, and the day's notes of texts sent to him.
    DataSet calls[2];
    addOwnerCalls(rows, calls, m_folder, QStringLiteral("M"), oldNo, newNo);
    DataSet texts;
    addKeyRows(rows, texts, m_folder, OpenQBT, QStringLiteral("QBT01"), oldNo, newNo);
    // The counselling log names the customer it was picked for.
    DataSet counselling;
    addKeyRows(rows, counselling, m_folder, OpenZNFRONT, QStringLiteral("ZNFRONT10"), oldNo, newNo);
    DataSet family;
    addKeyRows(rows, family, m_folder, OpenZNFAM, QStringLiteral("ZNFAM01"), oldOwner, newOwner);

    // Anniversary and mailing rows; the card finds its mailing rows by ZNMS00.
    DataSet anniversaries;
    rows.add(anniversaries,
             rowsOfKey(anniversaries, m_folder, OpenZNMS, "ZNMS01", oldOwner, rowsHolding("ZNMS01", oldOwner)),
             [&](DataSet& d) {
                 d.setField(QStringLiteral("ZNMS01"), newOwner);
                 if (keyFieldIs(d, QStringLiteral("ZNMS00"), oldNo)) d.setField(QStringLiteral("ZNMS00"), newNo);
             });

    // The customer's own registration (a blank owner kind); a company's stays.
    const auto customers = [](const QString& no) {
        return [no](const DataSet& d) {
            return keyFieldIs(d, QStringLiteral("HJDOC01"), no) &&
                   xTrim(d.field(QStringLiteral("HJDOC35"))).isEmpty();
        };
    };
    DataSet saup;
    const QList<qint64> oldSaup =
        rowsOfKey(saup, m_folder, OpenHJDOC, "HJDOC01", oldNo + QLatin1Char(' '), customers(oldNo));
    if (!oldSaup.isEmpty() && !rowsOfKey(saup, newNo + QLatin1Char(' '), customers(newNo)).isEmpty())
        notes << QStringLiteral(
                     "새 고객번호(%1)의 사업자정보가 이미 있어서 이전 번호(%2)의 사업자정보는 그대로 "
                     "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(saup, oldSaup, keySetter("HJDOC01", newNo));

    // The files first: one that cannot move stops the change before a row is
    // locked; a row that cannot be locked puts them back.
    OwnerFileMoves files;
    for (const QString& note : {files.move(MemoPath(oldNo), MemoPath(newNo), QStringLiteral("메모파일")),
                                files.move(ImagePath(oldNo), ImagePath(newNo), QStringLiteral("그림파일"))})
        if (!note.isEmpty()) notes << note;
    rows.lockAll();
    rows.writeAll();
    files.keep();
    return notes;
}

} // namespace qb::orders
