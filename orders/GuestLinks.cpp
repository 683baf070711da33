// A customer's number changed: what is kept under the old number moves to the new one.
#include "orders/GuestRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/xModule.h"
#include "orders/RecordDeletion.h"

#include <QFile>
#include <QFileInfo>

namespace qb::orders {

using tables::DataSet;
using tables::RowLocks;

namespace {

using OpenProc = void (*)(const QString&, DataSet&, bool, bool);
using Belongs = std::function<bool(const DataSet&)>;

// A field equal to a key, trailing blanks aside.
bool guestLinksFieldIs(const DataSet& ds, const QString& field, const QString& key) {
    return xTrimRight(ds.field(field)) == xTrimRight(key);
}

// The rows of one table that belong to a key, found through a tag.
QList<qint64> rowsOf(DataSet& ds, const QString& folder, OpenProc open, const QString& tag,
                     const QString& key, const Belongs& belongs) {
    open(folder, ds, false, false);
    ds.setOrderTag(tag);
    return rowsOfKey(ds, key, belongs);
}

// Renames a file of the old number to the new number's name; a file of the
// new number is never replaced. Returns a note when the old file stays.
QString moveFile(const QString& from, const QString& to, const QString& what) {
    if (!QFileInfo::exists(from)) return QString();
    if (QFileInfo::exists(to))
        return QStringLiteral("새 번호의 %1이 이미 있어서 이전 번호의 %1(%2)은 그대로 두었습니다.")
            .arg(what, QFileInfo(from).fileName());
    if (!QFile::rename(from, to))
        return QStringLiteral("%1(%2)을 새 번호로 옮기지 못했습니다.").arg(what, QFileInfo(from).fileName());
    return QString();
}

} // namespace

QStringList GuestRecords::MoveGuestLinks(const QString& OldNo, const QString& NewNo) {
    const QString oldNo = GuestNo(OldNo);
    const QString newNo = GuestNo(NewNo);
    const QString oldOwner = OwnerKey(oldNo);
    const QString newOwner = OwnerKey(newNo);
    const auto keyed = [](const QString& field, const QString& key) {
        return [field, key](const DataSet& d) { return guestLinksFieldIs(d, field, key); };
    };
    const auto set = [](const QString& field, const QString& value) {
        return [field, value](DataSet& d) { d.setField(field, value); };
    };
    QStringList notes;
    RowLocks rows;

    DataSet orders;
    rows.add(orders, rowsOf(orders, m_folder, OpenQBH, "QBH05", oldNo, keyed("QBH05", oldNo)),
             set("QBH05", newNo));
    DataSet deliveries;
    rows.add(deliveries, rowsOf(deliveries, m_folder, OpenQBD, "QBD05", oldNo, keyed("QBD05", oldNo)),
             set("QBD05", newNo));

    // The document record, unless the new number has one already.
    DataSet docs;
    const QList<qint64> oldDocs =
        rowsOf(docs, m_folder, OpenZNDOC, "ZNDOC01", oldOwner, keyed("ZNDOC01", oldOwner));
    if (!oldDocs.isEmpty() && !rowsOfKey(docs, newOwner, keyed("ZNDOC01", newOwner)).isEmpty())
        notes << QStringLiteral("새 고객번호(%1)의 문서자료가 이미 있어서 이전 번호(%2)의 문서자료는 그대로 "
                                "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(docs, oldDocs, set("ZNDOC01", newOwner));

    DataSet family;
    rows.add(family, rowsOf(family, m_folder, OpenZNFAM, "ZNFAM01", oldOwner, keyed("ZNFAM01", oldOwner)),
             set("ZNFAM01", newOwner));

    // Anniversary and mailing rows; the card finds its mailing rows by ZNMS00.
    DataSet anniversaries;
    rows.add(anniversaries,
             rowsOf(anniversaries, m_folder, OpenZNMS, "ZNMS01", oldOwner, keyed("ZNMS01", oldOwner)),
             [&](DataSet& d) {
                 d.setField(QStringLiteral("ZNMS01"), newOwner);
                 if (guestLinksFieldIs(d, QStringLiteral("ZNMS00"), oldNo)) d.setField(QStringLiteral("ZNMS00"), newNo);
             });

    // The customer's own registration (a blank owner kind); a company's stays.
    const auto customers = [](const QString& no) {
        return [no](const DataSet& d) {
            return guestLinksFieldIs(d, QStringLiteral("HJDOC01"), no) &&
                   xTrim(d.field(QStringLiteral("HJDOC35"))).isEmpty();
        };
    };
    DataSet saup;
    const QList<qint64> oldSaup =
        rowsOf(saup, m_folder, OpenHJDOC, "HJDOC01", oldNo + QLatin1Char(' '), customers(oldNo));
    if (!oldSaup.isEmpty() && !rowsOfKey(saup, newNo + QLatin1Char(' '), customers(newNo)).isEmpty())
        notes << QStringLiteral(
                     "새 고객번호(%1)의 사업자정보가 이미 있어서 이전 번호(%2)의 사업자정보는 그대로 "
                     "두었습니다.")
                     .arg(xTrim(newNo), xTrim(oldNo));
    else
        rows.add(saup, oldSaup, set("HJDOC01", newNo));

    rows.lockAll();
    rows.writeAll();

    for (const QString& note : {moveFile(MemoPath(oldNo), MemoPath(newNo), QStringLiteral("메모파일")),
                                moveFile(ImagePath(oldNo), ImagePath(newNo), QStringLiteral("그림파일"))})
        if (!note.isEmpty()) notes << note;
    return notes;
}

} // namespace qb::orders
