/*
 * Brings a deleted customer back by clearing the deletion mark on its record. RecallGuest aligns
 * the number, opens the customer table in number order and turns the outcome of
 * RecallDeletedRecord into the text for the user. That function looks for a live holder through
 * the index first and only then reads the raw records for a deleted one. Table failures are raised
 * as errors and never come back as an outcome.
 */
#include "orders/customers/GuestRecall.h"

#include "core/tables/EngineError.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

namespace qb::orders {

RecallOutcome RecallDeletedRecord(tables::DataSet& ds, const QString& field, const QString& key) {
    if (ds.seek(key) && ds.found() && ds.field(field) == key) return RecallOutcome::Live;

    // The latest deleted record of that key, read as the file holds it.
    const xbase::Schema& schema = ds.table().schema();
    const int index = ds.table().fieldIndex(field.toLatin1());
    const QByteArray bytes = cp949::encode(key);
    std::uint32_t found = 0;
    // The scan runs on after a match, so a later record replaces an earlier one: deleted copies at
    // records 5 and 9 leave 9. The bytes must agree over the full field width, so a key without
    // its padding finds nothing.
    const xbase::Status s = ds.table().forEachRecord([&](std::uint32_t recno, QByteArrayView record) {
        const xbase::FieldDesc& f = schema.fields[index];
        if (record.at(0) == '*' && record.sliced(f.offset, f.length) == bytes) found = recno;
        return true;
    });
    if (!s) tables::raiseEngineError(s, ds.path());
    if (found == 0) return RecallOutcome::Missing;

    // The record is marked afresh under its lock: lock, recall, unlock, commit.
    ds.go(found);
    xbase::Table& table = ds.table();
    const auto check = [&](const xbase::Status& status) {
        if (!status) tables::raiseEngineError(status, ds.path());
    };
    check(table.lockRecord(found));
    // A record that is no longer marked deleted skips the recall and still counts as Restored.
    if (table.deleted()) check(table.recall());
    check(table.unlockRecord(found));
    check(table.commit());
    return RecallOutcome::Restored;
}

GuestRecall RecallGuest(const QString& dataFolder, const QString& guestNo) {
    const QString number = xPadLeft(xTrim(guestNo), 10);
    tables::DataSet qbm;
    OpenQBM(dataFolder, qbm, true, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    switch (RecallDeletedRecord(qbm, QStringLiteral("QBM01"), number)) {
    case RecallOutcome::Live:
        return {false, QStringLiteral("고객번호 ") + xTrim(number) +
                           QStringLiteral(" 의 고객자료가 이미 있으므로 복구할 수 없습니다.")};
    case RecallOutcome::Missing:
        return {false, QStringLiteral("복구할 고객자료가 없습니다.\r\r시스템점검을 한 뒤에는 삭제된 자료가 "
                                      "완전히 지워지므로 복구할 수 없습니다.")};
    case RecallOutcome::Restored:
        break;
    }
    return {true, QStringLiteral("고객번호 ") + xTrim(number) +
                      QStringLiteral(
                          " 의 고객자료를 복구하였습니다.\r\r고객과 함께 삭제된 주문, 배송, 가족, 기념일, "
                          "문서, 사진과 메모자료는 복구되지 않습니다.")};
}

} // namespace qb::orders
