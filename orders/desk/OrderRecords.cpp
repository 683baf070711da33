/*
 * Reads and writes orders (QBH) and their deliveries (QBD), keeps an order's totals in step with
 * its deliveries, and drives a courier run from the list of unsent deliveries to the stored
 * waybill numbers. Methods open their own data sets, so the data folder is what calls share.
 * Adding, changing and cancelling a delivery meet in writeDelivery, which locks the order, then
 * the delivery, and writes the delivery before the header. A run claims its rows, writes a job
 * file, lets the bridge send it, and stores numbers through ApplyWaybills, both as they arrive and
 * again from the result file.
 */
#include "orders/desk/OrderRecords.h"

#include "core/tables/DataSet.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "courier/service/TarvoEdi.h"
#include "courier/printing/WaybillPrints.h"
#include "orders/desk/OrderNotice.h"
#include "orders/desk/OrderTextLog.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <algorithm>

namespace qb::orders {

using tables::DataSet;

namespace {

// These names serve twice: as index tags for setOrderTag and as field names for field and
// setField. QBD01 in a delivery holds the key of its order, QBH01.
const QString QBH01 = QStringLiteral("QBH01");
const QString QBD01 = QStringLiteral("QBD01");
const QString QBD77 = QStringLiteral("QBD77");
const QString QBD38 = QStringLiteral("QBD38");

// Every field of the current record, as shown (a telephone's bare mask blank).
FieldRow readRow(DataSet& ds) {
    FieldRow row;
    // The record number travels with the values, so that an image made from this row can later be
    // told from another record with the same key.
    row.recNo = ds.recNo();
    for (const xbase::FieldDesc& f : ds.table().schema().fields) {
        const QString name = QString::fromLatin1(f.name);
        row.values.insert(name, ds.shownField(name));
    }
    return row;
}

// Null means the list has no such field, which is not the same as a blank value: callers fall back
// to the stored value only for null. The pointer goes into the list and is good only as long as
// the list lives.
const QString* valueOf(const FieldValues& values, const QString& field) {
    for (const auto& [name, value] : values)
        if (name.compare(field, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
}

// The fields of a window into the current record; the key stays as created.
void writeFields(DataSet& d, const FieldValues& values, const QString& keyField) {
    for (const auto& [name, value] : values)
        if (name.compare(keyField, Qt::CaseInsensitive) != 0) d.setField(name, value);
}

// A key that no row of the table holds yet; none, with the message shown,
// when every try was taken.
std::optional<QString> freeKey(DataSet& ds, const QString& keyField, const QString& exhausted) {
    // The callback answers whether a key is taken. Each try seeks, so the data set's current
    // record is not kept across this call.
    std::optional<QString> key = takeNewKey([&](const QString& k) { return seekExact(ds, keyField, k); });
    if (!key) xMessage(exhausted);
    return key;
}

DeliveryAmounts amountsOf(const FieldRow& d) {
    DeliveryAmounts a;
    a.state = d["QBD02"];
    a.goods = d["QBD31"];
    a.bundles = xStrToInt(d["QBD32"]);
    // The amount passes through a floating value and the cast drops any fraction: 1500.9 counts as
    // 1500.
    a.sales = qint64(xStrToFloat(d["QBD33"]));
    a.freight = qint64(xStrToFloat(d["QBD34"]));
    a.freightKind = d["QBD35"];
    return a;
}

} // namespace

// The data set must already be ordered by the tag of keyField. The record the seek stops at is
// compared again, with trailing spaces cut on both sides, so a neighbouring or deleted record does
// not count as found. A blank key is refused before seeking. On true the data set stands on the
// record, and callers read, lock or change it from there.
bool seekExact(DataSet& ds, const QString& keyField, const QString& key) {
    const QString k = xTrimRight(key);
    if (k.isEmpty()) return false;
    ds.seek(k);
    return !ds.eof() && !ds.deleted() && xTrimRight(ds.field(keyField)) == k;
}

tables::RecordImage imageOf(const FieldRow& row) {
    tables::RecordImage image;
    image.recNo = row.recNo;
    // Names are stored in upper case because headerAsShown looks them up in upper case.
    for (auto v = row.values.cbegin(); v != row.values.cend(); ++v)
        image.fields.insert(v.key().toUpper(), v.value());
    return image;
}

OrderRecords::OrderRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

void OrderRecords::openOrders(DataSet& ds, const QString& tag) {
    OpenQBH(m_folder, ds, true, false);
    ds.setOrderTag(tag.isEmpty() ? QBH01 : tag);
}

// Without a tag the deliveries are ordered by their own key, as single lookups need. Callers that
// walk the deliveries of one order pass QBD01 instead.
void OrderRecords::openDeliveries(DataSet& ds, const QString& tag) {
    OpenQBD(m_folder, ds, true, false);
    ds.setOrderTag(tag.isEmpty() ? QBD77 : tag);
}

// ---------------------------------------------------------------- orders and deliveries

QString OrderRecords::CreateOrder(const QString& customerNo) {
    DataSet qbh;
    openOrders(qbh);
    const std::optional<QString> key = freeKey(qbh, QBH01, orderKeyExhaustedText());
    if (!key) return QString();
    // Only the key and the customer are stored here. The entry date, time and state are filled in
    // by writeHeader, the first time it finds the date or the state blank.
    qbh.append([&](DataSet& d) {
        d.setField(QBH01, *key);
        d.setField(QStringLiteral("QBH05"), customerNo);
    });
    return *key;
}

namespace {

// The header fields the order window writes besides its totals are stored as
// `shown` showed them: the row is the one shown and none of those fields
// changed since. The totals do not count: they are written anew from the
// stored deliveries.
bool headerAsShown(const DataSet& qbh, const FieldValues& header, const tables::RecordImage& shown) {
    // Another record number means the key now belongs to a different row, so the header does not
    // count as the one shown, whatever its values.
    if (qbh.recNo() != shown.recNo) return false;
    static const QStringList totals = {QStringLiteral("QBH01"), QStringLiteral("QBH31"), QStringLiteral("QBH32"),
                                       QStringLiteral("QBH33"), QStringLiteral("QBH34")};
    for (const auto& [name, value] : header) {
        const QString field = name.trimmed().toUpper();
        if (totals.contains(field)) continue;
        const auto was = shown.fields.constFind(field);
        // A field the image does not hold cannot be compared and counts as unchanged.
        if (was != shown.fields.cend() && qbh.shownField(field) != *was) return false;
    }
    return true;
}

// The row as shown, every field of it, against the row as stored under its
// lock: a change of any field since counts (a cancel or delete asks then).
void checkWholeRow(DataSet& ds, const tables::RecordImage& shown) {
    for (auto f = shown.fields.cbegin(); f != shown.fields.cend(); ++f) {
        // Both sides are in shown form, since readRow fills rows through shownField; comparing raw
        // fields could report a change where only the formatting differs. The caller holds the
        // lock on entry and has lost it when this throws.
        if (ds.shownField(f.key()) != f.value()) {
            ds.unlock();
            throw kit::RecordChanged(xRecordChangedText());
        }
    }
}

// Releases the record lock a step took, however the step ends.
struct HeldLock {
    // The guard does not lock by itself: the caller locks the record just before or just after
    // making it.
    HeldLock(DataSet& d, qint64 r) : ds(d), recNo(r) {}
    // A copy would release the same lock a second time, perhaps while the first holder still
    // counts on it.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    DataSet& ds;
    qint64 recNo;
    ~HeldLock() {
        // The destructor may run while another exception is on its way; a second one leaving it
        // would end the program.
        try {
            // The data set may have moved since, so it goes back to the locked record first. The
            // guard's end therefore also changes the current record.
            if (ds.go(recNo)) ds.unlock();
        } catch (...) {
            // Closing the data set releases it.
        }
    }
};

} // namespace

OrderRecords::DeliveryWritten OrderRecords::CreateDelivery(const FieldValues& fields, const FieldValues& header,
                                                          const tables::RecordImage* shownHeader,
                                                          const std::function<void()>& first) {
    // An added delivery has no key yet and no earlier row to compare with, hence the empty key and
    // the null image. writeDelivery draws the key.
    return writeDelivery(DeliveryAct::Add, QString(), fields, nullptr, header, shownHeader, first);
}

OrderRecords::DeliveryWritten OrderRecords::ChangeDelivery(const QString& deliveryKey, const FieldValues& fields,
                                                          const tables::RecordImage* shown,
                                                          const FieldValues& header,
                                                          const tables::RecordImage* shownHeader,
                                                          const std::function<void()>& first) {
    return writeDelivery(DeliveryAct::Change, deliveryKey, fields, shown, header, shownHeader, first);
}

OrderRecords::DeliveryWritten OrderRecords::CancelDelivery(const QString& deliveryKey,
                                                          const tables::RecordImage* shown,
                                                          const FieldValues& header,
                                                          const tables::RecordImage* shownHeader) {
    // A cancel is a write of the single field QBD02, so taking it back restores that field alone.
    // It passes an empty function for the step before the write.
    return writeDelivery(DeliveryAct::Cancel, deliveryKey, {{QStringLiteral("QBD02"), state::Cancelled}}, shown,
                         header, shownHeader, {});
}

namespace {

// The local static gives setDeliveryWrittenHook and writeDelivery one hook for the whole process.
// It is empty until set, so it is tested before it is called.
std::function<void(const QString&)>& deliveryWrittenHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// What a run sends of a delivery beside its waybill: its state, the day and
// hold it was chosen by, and the number and sent date the run stores.
const QStringList kRunFields = {QStringLiteral("QBD02"), QStringLiteral("QBD37"), QStringLiteral("QBD38"),
                                QStringLiteral("QBD42"), QStringLiteral("QBD43")};

// Whether writing `fields` over the stored delivery changes what a run
// sending it carries: its parcels as the job writes them (recipient,
// address, telephones, goods, boxes, freight, the sender of a gift), or the
// run's own fields.
bool changesTheParcel(const FieldRow& stored, const FieldValues& fields, const QString& orderCustomer) {
    // The new fields are laid over a copy of the stored row, which gives the delivery as it would
    // stand after the save; fields not being written keep their stored values on both sides.
    FieldRow after = stored;
    for (const auto& [name, value] : fields)
        after.values.insert(name.trimmed().toUpper(), value);
    // Compared without surrounding spaces, so that padding alone does not count as a change.
    for (const QString& f : kRunFields)
        if (xTrim(stored[f]) != xTrim(after[f])) return true;
    // Both lists are made with the same sender, settings and day, so a difference between them can
    // only come from the delivery's own fields.
    SenderSource sender;
    sender.orderCustomer = orderCustomer;
    const TarvoSettings settings;
    const QDate day = Clock::today();
    const QList<courier::WaybillParcel> was = waybillParcels(stored, sender, settings, day),
                                        now = waybillParcels(after, sender, settings, day);
    // A different number of parcels is a change in itself, and settling it here keeps the index
    // below within both lists.
    if (was.size() != now.size()) return true;
    for (qsizetype i = 0; i < was.size(); ++i)
        if (was[i].record.text() != now[i].record.text()) return true;
    return false;
}

} // namespace

// Replaces the hook set before; an empty function turns it off. writeDelivery calls it with the
// order and the delivery locked and before the header is written, so an exception from the hook
// takes the delivery back.
void setDeliveryWrittenHook(std::function<void(const QString& key)> hook) {
    deliveryWrittenHook() = std::move(hook);
}

// The key goes along because writeDelivery throws this instead of returning: for an added delivery
// the caller would otherwise not learn which key was stored.
DeliveryLeft::DeliveryLeft(const QString& text, QString key) : Error(text), m_key(std::move(key)) {}

QString OrderRecords::sendingText(bool cancel) {
    return (cancel ? QStringLiteral("배송취소를 할 수 없습니다.")
                   : QStringLiteral("받는분, 주소, 전화번호, 품목, 묶음, 배송비와 상태는 지금 고칠 수 없습니다.")) +
           QStringLiteral("\r\r다른 PC의 실시간 승인작업이 이 배송을 지금 택배사로 전송하고 있습니다.\r"
                          "전송이 끝난 뒤에 다시 하십시오");
}

QString OrderRecords::deliveryLeftText(const QString& failure, const QString& key, bool cancel) {
    // The arg call belongs to the chosen sentence alone, so a percent mark inside the failure text
    // is left as it is.
    return failure + QStringLiteral("\r\r") +
           (cancel ? QStringLiteral("배송취소(고유번호 %1)는 저장되었으나 주문의 합계를 저장하지 못했고, "
                                    "배송취소를 되돌리지도 못했습니다.\r주문의 합계는 이 주문의 배송을 다음에 "
                                    "저장할 때 맞춰집니다")
                   : QStringLiteral("배송(고유번호 %1)은 저장되었으나 주문의 합계를 저장하지 못했고, "
                                    "배송을 되돌리지도 못했습니다.\r같은 저장을 다시 하면 이 배송과 주문의 "
                                    "합계가 저장됩니다"))
               .arg(xTrim(key));
}

// Common path of add, change and cancel. An empty key in the result means nothing was written:
// notPending then holds the state that stopped a cancel, and sending tells that a run has the
// delivery. After a completed save, headerKept tells that the totals were written but the caller's
// other header fields were not, because someone else had changed the header.
OrderRecords::DeliveryWritten OrderRecords::writeDelivery(DeliveryAct act, const QString& deliveryKey,
                                                         const FieldValues& fields,
                                                         const tables::RecordImage* shown,
                                                         const FieldValues& header,
                                                         const tables::RecordImage* shownHeader,
                                                         const std::function<void()>& first) {
    DataSet qbh, qbd;
    openOrders(qbh);
    openDeliveries(qbd);
    // One writer serves lockForWrite, change and append, so all three work from the same fields.
    const DataSet::Writer write = [&](DataSet& d) { writeFields(d, fields, QBD77); };

    // The order: the one a new delivery names, or the delivery's own.
    QString orderKey;
    if (act == DeliveryAct::Add) {
        const QString* named = valueOf(fields, QBD01);
        // Without a QBD01 among the fields the key stays empty, seekExact refuses it, and the call
        // ends with the message for a deleted record.
        if (named) orderKey = *named;
    } else {
        const bool found = seekExact(qbd, QBD77, deliveryKey);
        if (shown) qbd.keepShownRow(*shown, found);
        if (!found) {
            xRecordDeletedMessage();
            return {};
        }
        orderKey = qbd.field(QBD01);
        // A cancel checks the whole row itself, once it knows the row is still pending.
        if (act == DeliveryAct::Cancel) qbd.endChange();
    }
    if (!seekExact(qbh, QBH01, orderKey)) {
        xRecordDeletedMessage();
        return {};
    }

    // The order is held from before the delivery is checked till its totals
    // are written: no other PC writes the order, or a delivery's totals into
    // it, in between.
    qbh.lock();
    // Locals are destroyed in reverse, so the run gate goes first, then the delivery's guard, then
    // this one, while both data sets are still open. Moving the declarations would change that
    // order.
    const HeldLock order{qbh, qbh.recNo()};
    DeliveryWritten done;
    // Decided under the order's lock, so the answer still holds when the header is written further
    // down. Without an image there is nothing to compare and the caller's fields are written.
    done.headerKept = shownHeader && !headerAsShown(qbh, header, *shownHeader);

    // The delivery is held as long as the order: what is written of it, and
    // what is taken back when the header cannot be written, is this save's
    // alone (a run stores no number in between).
    std::optional<HeldLock> delivery;
    // Stays empty for an added delivery, and takeBack reads an empty row as the instruction to
    // remove the record rather than restore it.
    FieldRow before;
    if (act != DeliveryAct::Add) {
        // Checked under its lock before anything is written: a delivery
        // another user changed (a cancel: any field of it) or deleted since
        // it was shown raises, with nothing written.
        delivery.emplace(qbd, qbd.recNo());
        qbd.lockForWrite(write);
        if (act == DeliveryAct::Cancel) {
            // The state is tested before the whole row is compared, so a delivery that was sent or
            // cancelled meanwhile is reported by its state and not as a changed record.
            if (!isState(qbd.field(QStringLiteral("QBD02")), state::Received)) {
                done.key.clear();
                done.notPending = xTrimRight(qbd.field(QStringLiteral("QBD02")));
                return done;
            }
            if (shown) checkWholeRow(qbd, *shown);
        }
        before = readRow(qbd);
    }
    // No run chooses its deliveries while this one is written; one that
    // sends it now keeps it as it sends it.
    CourierRunGate runs(m_folder);
    // A new delivery has no key that a run could be sending. While a run sends the delivery a
    // cancel is refused outright, but a change only when it would alter the parcel or the run's
    // own fields, so other corrections can still be saved.
    if (act != DeliveryAct::Add && runs.sending(deliveryKey) &&
        (act == DeliveryAct::Cancel || changesTheParcel(before, fields, qbh.field(QStringLiteral("QBH05"))))) {
        xMessage(sendingText(act == DeliveryAct::Cancel));
        done.key.clear();
        done.sending = true;
        return done;
    }

    if (act == DeliveryAct::Add) {
        const std::optional<QString> key = freeKey(qbd, QBD77, deliveryKeyExhaustedText());
        if (!key) return {};
        done.key = *key;
        // Runs after the refusals above and right before the delivery is written, here and in the
        // other branch, so a refused save does not reach it. If it throws, nothing of the delivery
        // has been stored.
        if (first) first();
        qbd.append([&](DataSet& d) {
            // Received is only a default: the window's fields are written after it, so a QBD02
            // among them wins. The key cannot be overwritten that way, because writeFields skips
            // QBD77.
            d.setField(QBD77, *key);
            d.setField(QStringLiteral("QBD02"), state::Received);
            write(d);
        });
    } else {
        if (first) first();
        qbd.change(write);
        done.key = xTrimRight(deliveryKey);
    }
    // Noted at once, since the guard and takeBack find the record again by its number and not by
    // its key.
    const qint64 written = qbd.recNo();

    try {
        // A new record could not be locked before it existed. Locking inside the try means that a
        // failure to get the lock also takes the new record back.
        if (!delivery) {
            qbd.lock();
            delivery.emplace(qbd, written);
        }
        if (deliveryWrittenHook()) deliveryWrittenHook()(done.key);
        // OrderDeliveries reads the stored rows anew, the one just written included, so the totals
        // cover it. When the header is kept, an empty list is passed and only the totals and the
        // fields writeHeader derives are written.
        writeHeader(qbh, OrderDeliveries(orderKey), done.headerKept ? FieldValues{} : header);
    } catch (...) {
        // No delivery stays without its order's totals: it is taken back.
        // One that cannot be taken back stays, and the user is told so.
        if (!takeBack(qbd, written, before, fields))
            throw DeliveryLeft(deliveryLeftText(kit::errorText(std::current_exception()), done.key,
                                                act == DeliveryAct::Cancel),
                               done.key);
        // The delivery is back as it was, so the original failure is passed on unchanged.
        throw;
    }
    // The locks are still held here, but the listeners run from the event loop later, after this
    // function has returned and let them go.
    ordersChanged();
    return done;
}

bool OrderRecords::takeBack(DataSet& qbd, qint64 recNo, const FieldRow& before, const FieldValues& written) {
    try {
        // The failed save may have left a change open on the data set; it is ended before the
        // restoring one begins.
        qbd.endChange();
        if (!qbd.go(recNo)) return false;
        qbd.change([&](DataSet& d) {
            // An empty row stands for an added delivery: there is no earlier content, so the
            // record itself goes.
            if (before.values.isEmpty()) {
                d.remove();
                return;
            }
            // Only what this save wrote goes back.
            for (const auto& [name, value] : written) {
                const QString field = name.trimmed().toUpper();
                // The key is left alone, and a field that the earlier row does not hold is
                // skipped, since there is no value to put back.
                if (field != QBD77 && before.values.contains(field)) d.setField(field, before.values.value(field));
            }
        });
        return true;
    } catch (const Error&) {
        // This runs inside the caller's catch block. An Error becomes false here so that the
        // caller can report the first failure together with the delivery that stayed.
        return false;
    }
}

std::optional<FieldRow> OrderRecords::ReadOrder(const QString& orderKey) {
    DataSet qbh;
    openOrders(qbh);
    if (!seekExact(qbh, QBH01, orderKey)) return std::nullopt;
    return readRow(qbh);
}

std::optional<FieldRow> OrderRecords::ReadDelivery(const QString& deliveryKey) {
    DataSet qbd;
    openDeliveries(qbd);
    if (!seekExact(qbd, QBD77, deliveryKey)) return std::nullopt;
    return readRow(qbd);
}

QList<FieldRow> OrderRecords::OrderDeliveries(const QString& orderKey) {
    DataSet qbd;
    openDeliveries(qbd, QBD01);
    QList<FieldRow> rows;
    if (!seekExact(qbd, QBD01, orderKey)) return rows;
    const QString key = xTrimRight(orderKey);
    // Under the tag QBD01 the deliveries of one order lie next to each other, so the walk ends at
    // the first other key. It also ends after kOrderDeliveryRows rows, which bounds what the
    // totals are computed from.
    while (!qbd.eof() && rows.size() < kOrderDeliveryRows && xTrimRight(qbd.field(QBD01)) == key) {
        rows << readRow(qbd);
        qbd.skip(1);
    }
    return rows;
}

void OrderRecords::writeHeader(DataSet& qbh, const QList<FieldRow>& deliveries, const FieldValues& header) {
    QList<DeliveryAmounts> amounts;
    for (const FieldRow& d : deliveries)
        amounts << amountsOf(d);
    const OrderTotals totals = computeOrderTotals(amounts);

    // Gives the value a field will have once the header is written: the caller's if the list has
    // the field, even a blank one, otherwise the stored one. The decisions below are made on these
    // values.
    auto saved = [&](const QString& field) {
        const QString* v = valueOf(header, field);
        return v ? *v : qbh.field(field);
    };
    const QDateTime now = Clock::now();
    const bool noDate = isBlankDate(saved(QStringLiteral("QBH03")));
    const bool noState = xTrim(saved(QStringLiteral("QBH02"))).isEmpty();
    // An order settled before its amount due rose is owed again.
    const QString settledState = saved(QStringLiteral("QBH02"));
    // The stored QBH33 and QBH34 must be read before the change below overwrites them, for their
    // sum is the old amount due. With 20000 and 3000 stored and deliveries that now give 30000 and
    // 3000, the old due is 23000 and the new one 33000, and the order's state is decided from that
    // rise and QBH44.
    const QString owedState = orderStateAfterTotals(
        settledState, qbh.integer(QStringLiteral("QBH33")) + qbh.integer(QStringLiteral("QBH34")),
        totals.sales + totals.freight, qbh.integer(QStringLiteral("QBH44")));
    const QString receiptState =
        receiptStateOnSave(saved(QStringLiteral("QBH07")), qbh.field(QStringLiteral("QBH10")));

    qbh.change([&](DataSet& d) {
        // The caller's fields go in first, so that the totals and derived fields set after them
        // win over older figures the window may have sent along.
        writeFields(d, header, QBH01);
        d.setField(QStringLiteral("QBH31"), totals.goods);
        d.setInteger(QStringLiteral("QBH32"), totals.bundles);
        d.setInteger(QStringLiteral("QBH33"), totals.sales);
        d.setInteger(QStringLiteral("QBH34"), totals.freight);
        // Date and time are filled together from one reading of the clock, so they cannot fall on
        // different sides of midnight. A time the caller sent without a date is replaced too.
        if (noDate) {
            d.setField(QStringLiteral("QBH03"), xDateStr(now.date()));
            d.setField(QStringLiteral("QBH04"), now.toString(QStringLiteral("HH:mm")));
        }
        if (noState) d.setField(QStringLiteral("QBH02"), state::Received);
        // Written last of the two, so it stands over both the caller's state and the default for a
        // blank one.
        if (owedState != settledState) d.setField(QStringLiteral("QBH02"), owedState);
        // Follows from the kind in QBH07 and the stored QBH10, and is set after the caller's
        // fields, so a QBH10 sent by the window does not stand.
        d.setField(QStringLiteral("QBH10"), receiptState);
    });
}

OrderRecords::HeaderSave OrderRecords::SaveHeader(const QString& orderKey, const FieldValues& header,
                                                  Totals totals, const tables::RecordImage* shown) {
    DataSet qbh;
    openOrders(qbh);
    const bool found = seekExact(qbh, QBH01, orderKey);
    if (shown) qbh.keepShownRow(*shown, found);
    if (!found) {
        xRecordDeletedMessage();
        return HeaderSave::Missing;
    }
    // The state is checked even when the caller does not send one: the stored state then has to
    // agree with the deliveries.
    const QString* chosen = valueOf(header, QStringLiteral("QBH02"));
    const QString newState = chosen ? *chosen : qbh.field(QStringLiteral("QBH02"));
    const QList<FieldRow> deliveries = OrderDeliveries(orderKey);
    QStringList states;
    for (const FieldRow& d : deliveries)
        states << d["QBD02"];
    // Tested before either branch writes, so a refused save leaves the order untouched, its other
    // fields included.
    if (refusesClosingState(newState, states)) {
        xMessage(closingStateRefusedText());
        return HeaderSave::Refused;
    }
    if (totals == Totals::FromDeliveries) {
        writeHeader(qbh, deliveries, header);
    } else {
        // This branch leaves the totals to the caller: any among the header fields are stored as
        // given. The receipt state is still derived by the same rule as in writeHeader, so both
        // ways of saving agree on it.
        const QString* kind = valueOf(header, QStringLiteral("QBH07"));
        const QString receiptState = receiptStateOnSave(kind ? *kind : qbh.field(QStringLiteral("QBH07")),
                                                        qbh.field(QStringLiteral("QBH10")));
        qbh.change([&](DataSet& d) {
            writeFields(d, header, QBH01);
            d.setField(QStringLiteral("QBH10"), receiptState);
        });
    }
    ordersChanged();
    return HeaderSave::Saved;
}

bool OrderRecords::RecomputeTotals(const QString& orderKey, const FieldValues& header,
                                   const tables::RecordImage* shown) {
    DataSet qbh;
    openOrders(qbh);
    const bool found = seekExact(qbh, QBH01, orderKey);
    if (shown) qbh.keepShownRow(*shown, found);
    // A missing order is told by the return value alone; unlike SaveHeader, no message is shown
    // here.
    if (!found) return false;
    writeHeader(qbh, OrderDeliveries(orderKey), header);
    ordersChanged();
    return true;
}

// ---------------------------------------------------------------- the courier

QList<PendingRow> OrderRecords::PendingDeliveries() {
    const QDate today = Clock::today();
    DataSet qbd, qbh;
    openDeliveries(qbd, QBD01);
    openOrders(qbh);
    // No sent date: a blank date, or the empty mask, sorts before "0".
    const QList<qint64> unsent = qbd.recordsInRange(QBD38, QString(), QStringLiteral("0"), QBD01);
    // Asked once before the loop, as the answer serves all the rows.
    const bool codes = DestinationCodesLoaded(m_folder);
    QList<PendingRow> rows;
    for (qint64 recNo : unsent) {
        // The limit counts rows taken into the list, not records looked at, so skipped deliveries
        // do not use it up.
        if (rows.size() >= kCourierListRows) break;
        qbd.go(recNo);
        // Stays unset when the order is gone, which isDueForCourier can tell from an order whose
        // state is blank.
        std::optional<QString> orderState;
        if (seekExact(qbh, QBH01, qbd.field(QBD01))) orderState = qbh.field(QStringLiteral("QBH02"));
        if (!isDueForCourier(qbd.field(QStringLiteral("QBD42")), qbd.field(QStringLiteral("QBD02")),
                             orderState, today))
            continue;
        PendingRow row;
        row.delivery = readRow(qbd);
        for (const char* f : {"QBH02", "QBH03", "QBH04"})
            row.delivery.values.insert(f, qbh.field(f));
        // A delivery stored before the courier's codes were there shows the
        // code it will take at the run.
        if (codes && xIsBlank(row.delivery["QBD36"]))
            row.delivery.values.insert("QBD36", destinationCodeOf(row.delivery));
        // Must follow the filling of QBD36 above, because the exclusion depends on that code. The
        // code is put only into the listed row here; rereadPending stores it when the run is
        // started.
        row.excluded = isExcludedFromRun(row.delivery["QBD36"], row.delivery["QBD43"]);
        rows << row;
    }
    return rows;
}

QString OrderRecords::destinationCodeOf(const FieldRow& delivery) const {
    return LookupBranch(m_folder, delivery["QBD21"], delivery["QBD22"]).sortCode;
}

bool OrderRecords::SetHold(const QString& deliveryKey, bool hold) {
    DataSet qbd;
    openDeliveries(qbd);
    if (!seekExact(qbd, QBD77, deliveryKey)) return false;
    // Releasing a delivery blanks QBD43 rather than storing a second mark. The sent date and state
    // are not touched, so a released delivery can be listed for the next run again.
    qbd.change([&](DataSet& d) { d.setField(QStringLiteral("QBD43"), hold ? state::Hold : QString()); });
    return true;
}

courier::WaybillRunFiles OrderRecords::WriteWaybillJob(const QList<PendingRow>& rows,
                                                       const TarvoSettings& settings, const QString& name) {
    DataSet qbm, qbh;
    openSenderTables(qbm, qbh);

    const QString folder = paths::native(paths::join(m_folder, QStringLiteral("TARVO")));
    if (!paths::makeDir(folder)) throw Error(QStringLiteral("폴더를 만들 수 없습니다 : %1").arg(folder));
    const courier::WaybillRunFiles files = courier::waybillRunFiles(folder, name);

    // The sender is looked up for each delivery as the job is composed, through the two tables
    // opened once above.
    const courier::WaybillJobFile job = composeWaybillJob(
        rows, [&](const FieldRow& d) { return senderOf(qbh, qbm, d); }, settings, Clock::today());
    QString error;
    // A job that could not be written raises, which stops a run before the bridge is called.
    if (!job.write(files.job, &error)) throw Error(error);
    return files;
}

// Must be called before senderOf, which looks up both tables by key and so needs these tags set.
void OrderRecords::openSenderTables(DataSet& qbm, DataSet& qbh) {
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    OpenQBH(m_folder, qbh, false, false);
    qbh.setOrderTag(QBH01);
}

// The result may be partly filled. Without the order both members stay unset; with the order but
// no such customer, only orderCustomer is set. It is set before the customer lookup, which reads
// it.
SenderSource OrderRecords::senderOf(DataSet& qbh, DataSet& qbm, const FieldRow& d) {
    SenderSource s;
    if (!seekExact(qbh, QBH01, d[QBD01])) return s;
    s.orderCustomer = qbh.field(QStringLiteral("QBH05"));
    if (seekExact(qbm, QStringLiteral("QBM01"), *s.orderCustomer)) s.orderer = readRow(qbm);
    return s;
}

std::optional<courier::WaybillRecord> OrderRecords::SentWaybill(const FieldRow& delivery,
                                                                const TarvoSettings& settings) {
    const QString number = xTrim(delivery["QBD37"]);
    // A delivery without a number has not been sent, so there is no waybill to show for it.
    if (number.isEmpty()) return std::nullopt;
    DataSet qbm, qbh;
    openSenderTables(qbm, qbh);
    const QList<courier::WaybillParcel> parcels =
        waybillParcels(delivery, senderOf(qbh, qbm, delivery), settings, Clock::today());
    if (parcels.isEmpty()) return std::nullopt;
    using F = courier::WaybillRecord::Field;
    // A delivery of several boxes keeps the number of its last one, so the last parcel is the one
    // the stored number belongs to. The list was checked for being empty just above, as last()
    // needs.
    courier::WaybillRecord r = parcels.last().record;
    r[F::WaybillNo] = number;
    // A fare that is not a whole amount enters as 0. If no printed form comes of it, the record
    // keeps the fare it was composed with.
    const courier::FareCode fare =
        courier::printedFare(r[F::FreightKind], r[F::Fare], courier::wholeFare(r[F::Fare]).value_or(0));
    if (fare.formed) r[F::Fare] = fare.text;
    return r;
}

QList<QStringList> OrderRecords::CourierSheet(const QList<PendingRow>& rows, const TarvoSettings& settings) {
    DataSet qbm, qbh;
    openSenderTables(qbm, qbh);
    QList<QStringList> sheet{courierSheetHeadings()};
    // The heading line is already in the sheet, so its size is the running number of the next row,
    // starting at 1. Excluded rows use up no number: of three rows with the second excluded, the
    // other two become 1 and 2.
    for (const PendingRow& row : rows)
        if (!row.excluded)
            sheet << courierSheetRow(int(sheet.size()), row.delivery, senderOf(qbh, qbm, row.delivery), settings);
    return sheet;
}

void OrderRecords::moveOrderAfterWaybill(DataSet& qbh, DataSet& qbd, const QString& orderKey) {
    // Leaves the deliveries ordered by order key, so a caller that goes on looking up delivery
    // keys must set its tag again.
    qbd.setOrderTag(QBD01);
    const QString key = xTrimRight(orderKey);
    if (seekExact(qbd, QBD01, key)) {
        // One delivery still in the state Received keeps the order where it is. With a finished, a
        // cancelled and a received delivery nothing moves; once the third is finished too, none is
        // left waiting and the order moves on.
        for (; !qbd.eof() && xTrimRight(qbd.field(QBD01)) == key; qbd.skip(1))
            if (isState(qbd.field(QStringLiteral("QBD02")), state::Received)) return;
    }
    if (!seekExact(qbh, QBH01, key)) return;
    const QString stored = qbh.field(QStringLiteral("QBH02"));
    // An order state that does not follow the waybills comes back as it was, and the comparison
    // below then ends the call.
    const QString moved = orderStateAfterLastWaybill(stored);
    // A state that stays is not written again: nothing to lock for it.
    if (moved == xTrimRight(stored)) return;
    qbh.change([&](DataSet& d) { d.setField(QStringLiteral("QBH02"), moved); });
}

bool OrderRecords::ApplyWaybill(const QString& deliveryKey, const QString& number) {
    // True when the number now stands with the delivery; a missing or cancelled one gives false.
    return !ApplyWaybills({{deliveryKey, number}}).applied.isEmpty();
}

// Each waybill ends in exactly one of the lists applied, missing, cancelled or kept, so the caller
// can account for each number. The setting for stored numbers decides only about deliveries that
// already have one.
OrderRecords::WaybillsApplied OrderRecords::ApplyWaybills(const QList<Waybill>& waybills, StoredNumber stored) {
    DataSet qbh, qbd;
    openOrders(qbh);
    openDeliveries(qbd);
    // Read once, so that one batch gets one sent date even if it runs past midnight.
    const QString today = xDateStr(Clock::today());
    WaybillsApplied done;
    for (const Waybill& w : waybills) {
        // Needed on each pass, because moveOrderAfterWaybill left the data set ordered by QBD01
        // after the waybill before.
        qbd.setOrderTag(QBD77);
        if (!seekExact(qbd, QBD77, w.key)) {
            done.missing << w.key;
            continue;
        }
        {
            // Read and written under the delivery's lock: a cancel stored
            // just before is seen, none comes in between.
            const HeldLock held{qbd, qbd.recNo()};
            qbd.lock();
            // Asked again although seekExact did, since the delivery may have been deleted between
            // the seek and the lock.
            if (qbd.deleted()) {
                done.missing << w.key;
                continue;
            }
            // A cancelled delivery stays cancelled: the parcel the number
            // stands for is named, to be cancelled with the courier.
            if (isState(qbd.field(QStringLiteral("QBD02")), state::Cancelled)) {
                done.cancelled << w;
                continue;
            }
            const QString had = xTrim(qbd.field(QStringLiteral("QBD37")));
            // With Keep a stored number is not replaced. If 111 is stored and 111 comes, it counts
            // as applied without another write, which lets the result file repeat what was already
            // recorded; if 222 comes, 111 stays and both go into the kept list.
            if (stored == StoredNumber::Keep && !had.isEmpty()) {
                if (had == xTrim(w.number))
                    done.applied << w.key;
                else
                    done.kept << KeptNumber{w.key, had, w.number};
                continue;
            }
            // State, number and sent date are set in one change, so that no reader finds a
            // delivery with a number but still waiting to be sent.
            qbd.change([&](DataSet& d) {
                d.setField(QStringLiteral("QBD02"), state::Done);
                d.setField(QStringLiteral("QBD37"), w.number);
                d.setField(QStringLiteral("QBD38"), today);
            });
        }
        // The guard has gone out of scope by now and left the data set on this same delivery, so
        // its order key can still be read below.
        done.applied << w.key;
        // The order after the delivery's lock is let go, as every writer takes them.
        moveOrderAfterWaybill(qbh, qbd, qbd.field(QBD01));
    }
    return done;
}

OrderRecords::ResultApply OrderRecords::ApplyResultFile(const QString& resultPath) {
    const courier::WaybillResultFile::Read result = courier::WaybillResultFile::read(resultPath);
    ResultApply r;
    r.found = result.found;
    // A missing file is an answer and not a failure: the caller decides from found whether the run
    // was cancelled. A file that is there but reports an error raises.
    if (!result.found) return r;
    if (!result.error.isEmpty()) throw Error(result.error);
    // A delivery of several boxes keeps the number of its last one.
    QList<Waybill> waybills;
    for (const courier::WaybillResultLine& line : result.lines) {
        // Lines of the same delivery are folded into one entry and the later number wins: lines A
        // 1, A 2, B 3 leave A with 2 and B with 3. Each delivery is thus written once at most.
        const auto same = std::find_if(waybills.begin(), waybills.end(),
                                       [&](const Waybill& w) { return w.key == line.key; });
        if (same != waybills.end())
            same->number = line.number;
        else
            waybills << Waybill{line.key, line.number};
    }
    // Keep, so a number stored earlier, by the recorder or by another PC, is not replaced from the
    // file. Equal numbers count into applied even though nothing is written for them.
    const WaybillsApplied done = ApplyWaybills(waybills, StoredNumber::Keep);
    r.applied = int(done.applied.size());
    r.kept = done.kept;
    r.cancelled = done.cancelled;
    return r;
}

bool OrderRecords::CancelApproval(const QString& deliveryKey) {
    DataSet qbh, qbd;
    openOrders(qbh);
    openDeliveries(qbd);
    if (!seekExact(qbd, QBD77, deliveryKey)) return false;
    // These are the three fields ApplyWaybills sets, so they are cleared together; a number or
    // sent date left behind would still mark the delivery as sent.
    qbd.change([](DataSet& d) {
        for (const char* f : {"QBD02", "QBD37", "QBD38"})
            d.setField(f, QString());
    });
    // The delivery is already reset at this point, so an order that is gone does not turn the
    // result into a failure.
    if (!seekExact(qbh, QBH01, qbd.field(QBD01))) return true;
    const QString stored = qbh.field(QStringLiteral("QBH02"));
    const QString back = orderStateAfterApprovalCancel(stored);
    // As after a waybill, the order is written only when its state really changes.
    if (back != xTrimRight(stored))
        qbh.change([&](DataSet& d) { d.setField(QStringLiteral("QBH02"), back); });
    return true;
}

QString OrderRecords::headerKeptText(bool cancel) {
    return (cancel ? QStringLiteral("배송취소와 주문 합계를 저장하였습니다.")
                   : QStringLiteral("배송지 정보와 주문 합계를 저장하였습니다.")) +
           QStringLiteral("\r\r다른 사용자가 그 사이에 주문정보를 고쳤으므로 주문정보의 다른 항목은 "
                          "그 사용자가 저장한 대로 두었습니다");
}

QString OrderRecords::testModeQuestion() {
    return QStringLiteral(
        "테스트환경으로 동작하겠습니까 ?\r\r타르보에 계정이 없는 상태에서 택배승인 상태를 확인하기 위한\r"
        "작업이므로 실제 운영환경에서는 동작하면 안됩니다");
}

QString OrderRecords::cancelledText() {
    return QStringLiteral("취소되었습니다");
}

QString OrderRecords::bridgeFailedText(const QString& reason) {
    return QStringLiteral("택배 연동 모듈을 실행할 수 없습니다.\r") + reason;
}

QString OrderRecords::noBridgeText() {
    return QStringLiteral("택배 연동 모듈(dvTarvo)이 설치되어 있지 않습니다");
}

QString OrderRecords::leftOutText(int count) {
    return QStringLiteral("목록을 불러온 뒤에 발송, 취소, 보류되었거나 주문상태가 바뀐 배송 %1건은 "
                          "전송에서 제외합니다")
        .arg(count);
}

QString OrderRecords::sentElsewhereText(int count) {
    return QStringLiteral("다른 PC에서 지금 택배사로 전송하고 있는 배송 %1건은 전송에서 제외합니다").arg(count);
}

QString OrderRecords::keptNumbersText(const QList<KeptNumber>& kept) {
    QString text = QStringLiteral("다음 배송에는 운송장번호가 이미 저장되어 있어 그대로 두었습니다 (택배사에서 "
                                  "새로 받은 번호는 저장하지 않았습니다)");
    for (const KeptNumber& k : kept)
        text += QStringLiteral("\r%1 : %2 (새 번호 %3)").arg(xTrim(k.key), k.stored, xTrim(k.issued));
    return text;
}

QString OrderRecords::cancelledNumbersText(const QList<Waybill>& cancelled) {
    QString text = QStringLiteral("다음 배송은 취소되어 있어 택배사에서 받은 운송장번호를 저장하지 않았습니다.\r"
                                  "택배사에 이 운송장의 접수 취소를 요청하십시오");
    for (const Waybill& w : cancelled)
        text += QStringLiteral("\r%1 : 운송장번호 %2").arg(xTrim(w.key), xTrim(w.number));
    return text;
}

QString OrderRecords::deadRunQuestion(const QStringList& lines) {
    return QStringLiteral("실시간 승인작업이 끝나지 못하고 멈춘 적이 있습니다 (프로그램이 강제로 끝났거나 PC가 "
                          "꺼졌습니다).\r그때 전송하던 다음 배송은 택배사에 이미 접수되었을 수 있습니다.\r\r") +
           lines.join(QLatin1Char('\r')) +
           QStringLiteral("\r\r택배사에 접수되었는지 먼저 확인하십시오.\r접수되지 않은 것을 확인하였으면 [예]를 눌러 "
                          "다시 전송하고,\r아니면 [아니오]를 누르십시오 (이 배송은 전송하지 않고 남겨 둡니다)");
}

QString OrderRecords::deadRunHeldText(int count) {
    return QStringLiteral("멈춘 승인작업이 전송하던 배송 %1건은 택배사에 이미 접수되었을 수 있어 전송에서 "
                          "제외합니다")
        .arg(count);
}

namespace {

// A delivery that no run has sent yet: no number, no sent date, "접수".
bool stillUnsent(const DataSet& qbd) {
    // The data set must stand on the delivery. All three signs have to agree: a number, a sent
    // date or another state is each enough to show that the delivery was dealt with.
    return xIsBlank(qbd.field(QStringLiteral("QBD37"))) && isBlankDate(qbd.field(QBD38)) &&
           isState(qbd.field(QStringLiteral("QBD02")), state::Received);
}

} // namespace

// Returns the deliveries the user agrees to send again, each with the file of the dead run he was
// asked about. The set asked receives all that were put to him, whatever the answer. An empty
// result therefore means either that there was nothing to ask or that he said no, and asked tells
// the two apart.
QHash<QString, QString> OrderRecords::askResend(const QList<PendingRow>& rows, QSet<QString>& asked) {
    asked.clear();
    const OtherRuns runs = CourierRunHold::look(m_folder);
    if (runs.dead.isEmpty()) return {};
    QSet<QString> listed;
    // Only rows that would go in this run are worth a question; excluded ones are left out.
    for (const PendingRow& row : rows)
        if (!row.excluded) listed.insert(xTrim(row.delivery[QBD77]));
    DataSet qbd;
    openDeliveries(qbd);
    QStringList lines;
    QHash<QString, QString> runOf;
    constexpr int kNamed = 30;
    for (const DeadRun& run : runs.dead) {
        for (const QString& key : run.keys) {
            // The seek has to come before stillUnsent, which reads the record it lands on. A key
            // that two dead runs hold is asked about once, under the first of them.
            if (!listed.contains(key) || asked.contains(key) || !seekExact(qbd, QBD77, key) || !stillUnsent(qbd))
                continue;
            asked.insert(key);
            runOf.insert(key, run.file);
            // Only the lines are limited, not the question: with 34 deliveries 30 are named, one
            // more line tells of the other 4, and the answer counts for all 34.
            if (lines.size() < kNamed)
                lines << QStringLiteral("%1 작업 : %2 %3 %4")
                             .arg(run.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), key,
                                  xTrim(qbd.field(QStringLiteral("QBD03"))),
                                  xTrim(xTrim(qbd.field(QStringLiteral("QBD22"))) + QLatin1Char(' ') +
                                        xTrim(qbd.field(QStringLiteral("QBD23")))));
        }
    }
    if (asked.isEmpty()) return {};
    if (asked.size() > kNamed) lines << QStringLiteral("외 %1건").arg(asked.size() - kNamed);
    // After a no the map is empty but asked stays filled, so the run holds these deliveries back
    // without reporting them a second time.
    return xMessageYN(deadRunQuestion(lines)) ? runOf : QHash<QString, QString>();
}

// Reads the chosen rows again, as the list may have been on the screen for some time. An excluded
// row passes through as it is; any other ends in one place only: in the returned list, in
// elsewhere, in leftOut or in held. The counters and held are reset first, so nothing carries over
// from an earlier call.
QList<PendingRow> OrderRecords::rereadPending(const QList<PendingRow>& rows, const QSet<QString>& sentElsewhere,
                                              const QSet<QString>& heldBack, int& leftOut, int& elsewhere,
                                              QStringList& held) {
    leftOut = 0;
    elsewhere = 0;
    held.clear();
    const QDate today = Clock::today();
    DataSet qbd, qbh;
    openDeliveries(qbd);
    openOrders(qbh);
    const bool codes = DestinationCodesLoaded(m_folder);
    QList<PendingRow> fresh;
    for (const PendingRow& row : rows) {
        if (row.excluded) {
            // Not read again, but kept, so that the caller can still count what is held back.
            fresh << row;
            continue;
        }
        const QString key = xTrim(row.delivery[QBD77]);
        // Tested before the record is read, so a delivery another run is sending counts as sent
        // elsewhere even if that run has already changed its state.
        if (sentElsewhere.contains(key)) {
            ++elsewhere;
            continue;
        }
        // Each step is tried only if the one before held, because the fields are read from the
        // record this seek finds.
        bool due = seekExact(qbd, QBD77, row.delivery[QBD77]);
        std::optional<QString> orderState;
        if (due && seekExact(qbh, QBH01, qbd.field(QBD01))) orderState = qbh.field(QStringLiteral("QBH02"));
        // The hold and the sent date are tested here as well, since either may have been set after
        // the list was loaded.
        due = due && isBlankDate(qbd.field(QStringLiteral("QBD38"))) &&
              !isState(qbd.field(QStringLiteral("QBD43")), state::Hold) &&
              isDueForCourier(qbd.field(QStringLiteral("QBD42")), qbd.field(QStringLiteral("QBD02")),
                              orderState, today);
        if (!due) {
            ++leftOut;
            continue;
        }
        // Comes after the due test, so a delivery that has since been sent or cancelled is told as
        // left out, not as held by a dead run.
        if (heldBack.contains(key)) {
            held << key;
            continue;
        }
        PendingRow now;
        now.delivery = readRow(qbd);
        for (const char* f : {"QBH02", "QBH03", "QBH04"})
            now.delivery.values.insert(f, qbh.field(f));
        // Stored without a code (before the courier's codes were imported): it
        // takes its code now, without being opened again.
        if (codes && xIsBlank(now.delivery["QBD36"])) {
            // The lookup may find no code for the address; then nothing is stored and the row
            // keeps its blank.
            const QString code = destinationCodeOf(now.delivery);
            if (!code.isEmpty()) {
                qbd.change([&](DataSet& d) { d.setField(QStringLiteral("QBD36"), code); });
                // Read back from the record, so the row carries the code exactly as it was stored.
                now.delivery.values.insert("QBD36", qbd.field(QStringLiteral("QBD36")));
            }
        }
        fresh << now;
    }
    return fresh;
}

// Picks the keys that need no holding back any more: deliveries that are gone, or that show a
// number, a sent date or another state. The others may be registered with the courier without a
// trace here and are not returned.
QSet<QString> OrderRecords::settledKeys(const QSet<QString>& keys) {
    QSet<QString> settled;
    if (keys.isEmpty()) return settled;
    DataSet qbd;
    openDeliveries(qbd);
    for (const QString& key : keys)
        if (!seekExact(qbd, QBD77, key) || !stillUnsent(qbd)) settled.insert(key);
    return settled;
}

// Takes the listed rows through the whole run: check the settings, ask about dead runs, claim the
// rows, write the job, send it, store the numbers, report. Before the job is written, a return
// means nothing was sent. Failed can still come with numbers stored, since those issued before the
// failure are kept.
OrderRecords::Approval OrderRecords::RunWaybillApproval(const QList<PendingRow>& rows,
                                                        const TarvoSettings& settings, const Bridge& bridge) {
    // Nothing goes, and no job is written, when no row would go.
    if (sendableRows(rows) == 0) {
        xMessage(nothingToSendText(heldBackRows(rows), DestinationCodesLoaded(m_folder)));
        return Approval::NothingToSend;
    }
    const bool test = settings.testMode();
    // The question stands before the checks of settings and printer, which a test run skips.
    if (test && !xMessageYN(testModeQuestion())) return Approval::Declined;
    if (!test) {
        // A real run registers and numbers parcels: it goes only with the
        // shop's own settings and a printer for the waybills.
        std::optional<QString> problem = courierSettingsProblem(settings);
        // Looked at only when the settings are in order, so the user is told of one problem at a
        // time.
        if (!problem) problem = courier::waybillPrinterMissing(settings.PrintType, settings.PrintName);
        if (problem) {
            xMessage(*problem + QStringLiteral("\r\r아무 자료도 전송하지 않았습니다"));
            return Approval::Refused;
        }
    }
    // What a run that died was sending may be registered with the courier
    // already: it goes again only when the user, having checked, says so.
    QSet<QString> asked;
    // Asked before the claim, so the claim does not wait for the user's answer. The dead runs are
    // looked at again inside it, and that is why an answer is tied to the run's file.
    const QHash<QString, QString> resend = askResend(rows, asked);
    // The rows sent are held from before the job is written until their
    // results are stored, so that no other PC's run sends them meanwhile.
    int leftOut = 0, elsewhere = 0;
    QStringList held;
    QList<PendingRow> fresh;
    CourierRunHold hold;
    // The callback decides from the runs that exist at the moment of the claim. It fills the fresh
    // rows, the counts and the held keys by reference, so these mean something only after claim
    // has returned, and the messages about them wait until then.
    hold.claim(m_folder, formatRunStamp(Clock::now()), [&](const OtherRuns& others) {
        // A key the user let go is sent when the run he was asked about
        // still holds it; any other dead run's key stays back.
        QSet<QString> dead, heldBack;
        for (const DeadRun& run : others.dead)
            for (const QString& key : run.keys) {
                dead.insert(key);
                // If the user agreed to K for run file A, K is let through for A. Should a run
                // file B hold K as well, B is not the file he answered for, so K is held back. A
                // key he was not asked about has no entry and is held back too.
                if (resend.value(key) != run.file) heldBack.insert(key);
            }
        fresh = rereadPending(rows, others.sending, heldBack, leftOut, elsewhere, held);
        RunChoice choice;
        for (const PendingRow& row : fresh)
            if (!row.excluded) choice.send << xTrim(row.delivery[QBD77]);
        // Covers the keys of all the dead runs, not only those listed here, so that deliveries
        // settled in the meantime stop being held.
        choice.freed = settledKeys(dead);
        return choice;
    });
    if (elsewhere > 0) xMessage(sentElsewhereText(elsewhere));
    if (leftOut > 0) xMessage(leftOutText(leftOut));
    // Those the user was asked about have been named; any other is told here.
    const qsizetype unasked = std::count_if(held.cbegin(), held.cend(), [&](const QString& k) { return !asked.contains(k); });
    if (unasked > 0) xMessage(deadRunHeldText(int(unasked)));
    // What the courier would refuse is named before anything goes to it, and
    // stays back (the test mode asks no courier).
    const HeldBack heldRows = heldBackRows(fresh);
    // Stays empty in a test run, where the later tests on it then change nothing.
    const QString refused = test ? QString() : refusedDeliveriesText(fresh, settings, Clock::today());
    // Rows may have dropped out since the first check, being sent elsewhere, no longer due or held
    // back. Without this second check a job with no parcel could be written and handed to the
    // bridge.
    if (sendableRows(fresh) == 0) {
        QString text = nothingToSendText(heldRows, DestinationCodesLoaded(m_folder));
        if (!refused.isEmpty()) text += QStringLiteral("\r\r") + refused;
        xMessage(text);
        return Approval::NothingToSend;
    }
    if (!refused.isEmpty()) xMessage(refused);
    // The job takes the claim's name, so its files and the hold on its rows can be matched.
    const courier::WaybillRunFiles files = WriteWaybillJob(fresh, settings, hold.name());
    // Each number the courier issues is stored with its delivery at once.
    // A delivery of several boxes keeps the number of its last one.
    QList<KeptNumber> kept;
    QList<Waybill> cancelled;
    int recorded = 0;
    // Holds the deliveries whose number was stored by this very run, which is what allows a later
    // box to replace it.
    QSet<QString> recordedKeys;
    const courier::WaybillRecorder record = [&](const QString& key, const QString& number) {
        // The first number for a delivery is stored with Keep, so a number from elsewhere is not
        // lost; later ones replace what this run stored. Three boxes numbered 101, 102 and 103
        // leave 103.
        const WaybillsApplied done = ApplyWaybills(
            {{key, number}}, recordedKeys.contains(key) ? StoredNumber::Replace : StoredNumber::Keep);
        recorded += int(done.applied.size());
        for (const QString& k : done.applied)
            recordedKeys.insert(k);
        kept << done.kept;
        cancelled << done.cancelled;
    };
    // What was not stored is named: numbers kept, and parcels registered for
    // cancelled deliveries (each once, with the last number issued).
    const auto tellNumbers = [&](const ResultApply& result) {
        // The recorder may already have listed the same delivery, so an entry from the result file
        // is added only when its key is not there yet. The check for cancelled deliveries below
        // works alike.
        for (const KeptNumber& k : result.kept)
            if (!std::any_of(kept.begin(), kept.end(), [&](const KeptNumber& o) { return o.key == k.key; }))
                kept << k;
        for (const Waybill& w : result.cancelled) {
            const auto same =
                std::find_if(cancelled.begin(), cancelled.end(), [&](const Waybill& o) { return o.key == w.key; });
            if (same == cancelled.end()) cancelled << w;
        }
        if (!kept.isEmpty()) xMessage(keptNumbersText(kept));
        if (!cancelled.isEmpty()) xMessage(cancelledNumbersText(cancelled));
    };
    // A test run writes the result file itself and needs no bridge. From there on it takes the
    // same path as a real one, so the numbers are stored with the deliveries in the same way.
    if (test) {
        writeWaybillTestResult(files.job, files.result);
    } else {
        QString failure;
        // A bridge that is not there is treated like one that failed, so both end in the same
        // message and return value.
        if (!bridge) {
            failure = noBridgeText();
        } else {
            // Exceptions are turned into text instead of leaving the function, because the numbers
            // issued up to then still have to be stored below.
            try {
                bridge(files.job, files.result, record);
            } catch (const Error& e) {
                failure = e.text();
            } catch (const std::exception& e) {
                failure = QString::fromLocal8Bit(e.what());
            }
        }
        if (!failure.isEmpty()) {
            // Numbers the courier issued before the failure are kept, or those
            // parcels would go out twice.
            tellNumbers(ApplyResultFile(files.result));
            xMessage(bridgeFailedText(failure));
            return Approval::Failed;
        }
    }
    // The file is read although the recorder stored numbers as they came: it brings in those the
    // recorder was not told of, and the repeated ones cause no second write.
    const ResultApply result = ApplyResultFile(files.result);
    tellNumbers(result);
    // A missing result file alone does not mean a cancelled run. If the recorder stored a number,
    // or met a cancelled delivery that the courier had numbered, parcels were registered and the
    // run is reported as done.
    if (!result.found && recorded == 0 && cancelled.isEmpty()) {
        xMessage(cancelledText());
        return Approval::Cancelled;
    }
    xMessage(runDoneText(fresh, test));
    return Approval::Applied;
}

// Counts from what is stored now, not from what the bridge reported. Of five rows with one
// excluded, one cancelled meanwhile and two that have a number, the text says two received one and
// names the fifth.
QString OrderRecords::runDoneText(const QList<PendingRow>& sent, bool test) {
    DataSet qbd;
    openDeliveries(qbd);
    int numbered = 0;
    QStringList without;
    for (const PendingRow& row : sent) {
        // Such a row carried no parcel, so naming it among those without a number would ask the
        // user to send what was not sendable.
        if (row.excluded || xStrToInt(row.delivery["QBD32"]) <= 0) continue;
        // A delivery deleted or cancelled meanwhile is not the shop's to send
        // again (a number the courier gave it was named apart).
        if (!seekExact(qbd, QBD77, row.delivery[QBD77]) || isState(qbd.field(QStringLiteral("QBD02")), state::Cancelled))
            continue;
        // It does not matter where the number came from; one that was stored before this run
        // counts as well.
        if (!xIsBlank(qbd.field(QStringLiteral("QBD37"))))
            ++numbered;
        else
            without << deliveryName(row.delivery);
    }
    QString text = QStringLiteral("택배 승인작업을 마쳤습니다%1.\r\r운송장번호를 받은 배송 %2건")
                       .arg(test ? QStringLiteral(" (테스트환경: 번호는 임의로 만든 것입니다)") : QString())
                       .arg(numbered);
    if (!without.isEmpty())
        text +=
            QStringLiteral("\r\r운송장번호를 받지 못한 배송 %1건 (목록에 남아 있으니 사유를 확인하고 다시 "
                           "전송하십시오):\r")
                .arg(without.size()) +
            without.join(QStringLiteral("\r"));
    return text;
}

// ---------------------------------------------------------------- the delivery window

namespace {
// The order's state and time of entry beside a delivery's fields (blank when the order is gone).
void addOrderFields(FieldRow& row, DataSet& qbh) {
    const bool found = seekExact(qbh, QBH01, row[QBD01]);
    for (const char* f : {"QBH02", "QBH03", "QBH04"})
        row.values.insert(f, found ? qbh.field(f) : QString());
}

} // namespace

// Made of customer, kind of text and day, the same three ApprovedDeliveries asks the log for.
// Several deliveries to one customer on one day therefore share a key.
QString OrderRecords::deliveryTextKey(const QString& customerNo, const QDate& day) {
    return OrderTextLog::Key(customerNo, textkind::Delivery, xDateStr(day));
}

QList<OrderRecords::ApprovedRow> OrderRecords::ApprovedDeliveries() {
    const QDate today = Clock::today();
    OrderTextLog log(m_folder);
    DataSet qbm, qbd, qbh;
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    openDeliveries(qbd, QStringLiteral("QBD37"));
    openOrders(qbh);
    // Chosen by the sent date alone, so what was approved today appears here, whatever the order's
    // state is.
    const QList<qint64> found = qbd.recordsHolding(QBD38, xDateStr(today), QStringLiteral("QBD37"));
    QList<ApprovedRow> rows;
    for (qint64 recNo : found) {
        if (rows.size() >= kCourierListRows) break;
        qbd.go(recNo);
        ApprovedRow row;
        row.delivery = readRow(qbd);
        addOrderFields(row.delivery, qbh);
        // A gift goes out in the orderer's name.
        if (seekExact(qbh, QBH01, row.delivery[QBD01])) {
            const QString orderer = qbh.field(QStringLiteral("QBH05"));
            // Sender fields are filled only when the recipient's customer number differs from the
            // orderer's and the orderer is on file; in the other cases they stay blank.
            if (xTrim(row.delivery["QBD05"]) != xTrim(orderer) &&
                seekExact(qbm, QStringLiteral("QBM01"), orderer)) {
                row.senderName = xTrim(qbm.field(QStringLiteral("QBM03")));
                row.senderAddr1 = xTrim(qbm.field(QStringLiteral("QBM22")));
                row.senderAddr2 = xTrim(qbm.field(QStringLiteral("QBM23")));
                // Telephones are read in shown form, so that an empty number comes out blank and
                // not as its bare mask.
                row.senderPhone = xTrim(qbm.shownField(QStringLiteral("QBM24")));
                row.senderMobile = xTrim(qbm.shownField(QStringLiteral("QBM25")));
            }
        }
        // Looked up by the customer of the delivery, QBD05, not by the orderer: the notice
        // concerns the one who receives the parcel.
        row.noticed = log.Logged(row.delivery["QBD05"], textkind::Delivery, xDateStr(today));
        rows << row;
    }
    return rows;
}

QList<FieldRow> OrderRecords::ReservedDeliveries() {
    DataSet qbd, qbh;
    openDeliveries(qbd, QBD01);
    openOrders(qbh);
    // After today: from the first key above today's, which is today's with its
    // last character raised (the keys are dates of one width).
    QString after = xDateStr(Clock::today());
    // A day ending in 15 gives a bound ending in 16. One ending in 19 gives 1 and a colon, which
    // is no date but sorts after 19 and before 20, so the range still begins right after today.
    after.back() = QChar(after.back().unicode() + 1);
    const QList<qint64> found = qbd.recordsInRange(QStringLiteral("QBD42"), after, QString(), QBD01);
    QList<FieldRow> rows;
    for (qint64 recNo : found) {
        if (rows.size() >= kCourierListRows) break;
        qbd.go(recNo);
        FieldRow row = readRow(qbd);
        addOrderFields(row, qbh);
        rows << row;
    }
    return rows;
}

bool OrderRecords::StoreWaybillNumber(const QString& deliveryKey, const QString& number) {
    DataSet qbd;
    openDeliveries(qbd);
    if (!seekExact(qbd, QBD77, deliveryKey)) return false;
    // Writes the number alone. State and sent date stay as they are and the order is not moved,
    // which is what sets this apart from ApplyWaybill.
    qbd.change([&](DataSet& d) { d.setField(QStringLiteral("QBD37"), number); });
    return true;
}

// Tells how a number from a sheet stands towards a delivery, without writing anything. The number
// is compared as given with stored values that are trimmed, so the caller has to pass it without
// surrounding spaces.
OrderRecords::SheetWaybill OrderRecords::CheckSheetWaybill(const QString& deliveryKey,
                                                           const QString& number) {
    using Kind = SheetWaybill::Kind;
    DataSet qbd;
    openDeliveries(qbd);
    SheetWaybill out;
    if (!seekExact(qbd, QBD77, deliveryKey)) {
        out.kind = Kind::Missing;
        return out;
    }
    const QString stored = xTrim(qbd.field(QStringLiteral("QBD37")));
    const bool approved = isState(qbd.field(QStringLiteral("QBD02")), state::Done);
    // The same number is already there. If the delivery is finished there is nothing left to do;
    // if not, the number is free to be applied, so that the state can follow.
    if (stored == number) {
        out.kind = approved ? Kind::Same : Kind::Free;
        return out;
    }
    // Another number stands with the delivery. It is returned with its state and sent date, so
    // that the caller can show what would be replaced.
    if (!stored.isEmpty()) {
        out.kind = Kind::Stored;
        out.approved = approved;
        out.number = stored;
        out.sent = xTrim(qbd.field(QBD38));
        return out;
    }
    // The search for another holder needs the order by number. A blank number does not get this
    // far: it equals a blank stored one or was answered as Stored.
    qbd.setOrderTag(QStringLiteral("QBD37"));
    for (qbd.seek(number); !qbd.eof() && xTrim(qbd.field(QStringLiteral("QBD37"))) == number; qbd.skip(1)) {
        // A deleted holder does not block the number, and neither does the delivery itself. The
        // walk goes on past them, because several records may carry the same number.
        if (qbd.deleted() || xTrimRight(qbd.field(QBD77)) == xTrimRight(deliveryKey)) continue;
        out.kind = Kind::Held;
        out.holder = xTrim(qbd.field(QBD77));
        break;
    }
    return out;
}

// A blank field simply takes its placeholder out of the text; the stored message itself is not
// changed.
QString OrderRecords::BuildDeliveryText(const QString& message, const FieldRow& d) {
    QString text = xReplace(message, QStringLiteral(".고객명"), xTrim(d["QBD03"]));
    text = xReplace(text, QStringLiteral(".송장번호"), xTrim(d["QBD37"]));
    text = xReplace(text, QStringLiteral(".품목명"), xTrim(d["QBD31"]));
    return xReplace(text, QStringLiteral(".고객주소"), xTrim(d["QBD23"]));
}

bool OrderRecords::LogDeliveryText(const QString& customerNo, const QString& mobile) {
    // Logged under the kind of text that ApprovedDeliveries looks for when it marks a customer as
    // noticed.
    return OrderTextLog(m_folder).Log(customerNo, textkind::Delivery, mobile);
}

} // namespace qb::orders
