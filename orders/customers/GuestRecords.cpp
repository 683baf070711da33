/*
 * Keeps customer records and the data that hangs on their numbers in step. Numbers are first
 * brought to their stored form, which the index searches, the owner key and the order links all
 * build on. Saves put the fields and the memo into one write callback, which is handed to an
 * append or a change; the card's save then adds the audit row and updates the mailing rows.
 * Deletion gathers record numbers from each related table, locks them all, deletes, and removes
 * files last. The data folder is the only state kept between calls.
 */
#include "orders/customers/GuestRecords.h"

#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "orders/customers/FamilyRecords.h"
#include "orders/desk/RecordDeletion.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QFile>
#include <QSet>

namespace qb::orders {

using tables::DataSet;

namespace {

const QString QBM01 = QStringLiteral("QBM01");
const QString kModule = QStringLiteral("QBM");

void openGuests(const QString& folder, DataSet& ds) {
    OpenQBM(folder, ds, true, false);
    ds.setOrderTag(QBM01);
}

// A field equal to a key, trailing blanks aside.
bool fieldIs(const DataSet& ds, const QString& field, const QString& key) {
    return xTrimRight(ds.field(field)) == xTrimRight(key);
}

// The two flags do not share their "on" value: mail is "2" and text messages "1", while "0" is off
// for both. Writers of ZNM39 and ZNDM39 need this one, writers of ZNM49 and ZNDM49 the next.
QString mailFlag(bool on) {
    return on ? QStringLiteral("2") : QStringLiteral("0");
}

QString textFlag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// One table of field names serves both the card's save and the order window's writes, so an
// address lands in the same fields whichever of them stores it. It is built on the first call and
// shared afterwards.
const AddressFields& guestAddressFields() {
    static const AddressFields fields{QStringLiteral("ZNM80"), QStringLiteral("QBM21"), QStringLiteral("QBM22"),
                                      QStringLiteral("QBM23"), QStringLiteral("ZNM81"), QStringLiteral("ZNM82"),
                                      QStringLiteral("ZNM83")};
    return fields;
}

GuestRecords::GuestRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

// ---------------------------------------------------------------- numbers and keys

QString GuestRecords::GuestNo(const QString& typed) {
    // "12" becomes eight blanks and "12". The alignment makes the text order of the index agree
    // with the order of plain numbers; unaligned, "10" would sort before "9". Aligning a stored
    // number again changes nothing.
    return xPadLeft(xTrim(typed), kGuestNoWidth);
}

bool GuestRecords::NumberFits(const QString& typed) {
    return xLength(xTrim(typed)) <= kGuestNoWidth;
}

QString GuestRecords::LastGuestNo() {
    DataSet qbm;
    openGuests(m_folder, qbm);
    qbm.goBottom();
    // The bottom of the QBM01 order is the highest number. An empty table stands at its end and
    // yields an aligned "0", so the number counted up from it is 1.
    return qbm.eof() ? GuestNo(QStringLiteral("0")) : qbm.field(QBM01);
}

QString GuestRecords::NextGuestNo(const QString& last) {
    return GuestNo(xNextNo(last));
}

QString GuestRecords::NextGuestNo() {
    return NextGuestNo(LastGuestNo());
}

bool GuestRecords::NumberTaken(const QString& number) {
    DataSet qbm;
    openGuests(m_folder, qbm);
    const QString key = GuestNo(number);
    qbm.seek(key);
    // The seek alone does not settle it: the end of the table and the deletion mark are ruled out
    // first, then the whole stored field must equal the aligned key.
    return !qbm.eof() && !qbm.deleted() && qbm.field(QBM01) == key;
}

QString GuestRecords::PhoneKey(const QString& phone, const QString& mobile1, const QString& mobile2) {
    // A number left as its box's mask ("01 -") is none: it would match every "01" looked for.
    QString key = xPhoneValue(phone) + QLatin1Char(',') + xPhoneValue(mobile1) + QLatin1Char(',') + xPhoneValue(mobile2);
    // Only blanks and hyphens go; the commas stay and keep the three numbers apart. A telephone
    // "010-1234-5678" with no mobiles gives "01012345678,,".
    key = xReplace(xReplace(key, QStringLiteral(" "), QString()), QStringLiteral("-"), QString());
    return key.toUpper();
}

QString GuestRecords::OwnerKey(const QString& number) {
    // The number is taken as it comes, so callers pass it aligned: customer 12 has "M", eight
    // blanks and "12". A trimmed number would give a key that matches none of the rows.
    return QLatin1Char('M') + number;
}

QString GuestRecords::MemoPath(const QString& number) const {
    // File names use the trimmed number, unlike the table keys: customer 12 has its memo in
    // QBM-12.TXT. Aligned and trimmed numbers therefore lead to the same file.
    return paths::native(paths::join(paths::join(m_folder, QStringLiteral("MEMO")),
                                     QStringLiteral("QBM-") + xTrim(number) + QStringLiteral(".TXT")));
}

QString GuestRecords::ImagePath(const QString& number) const {
    return paths::native(paths::join(paths::join(m_folder, QStringLiteral("IMAGE")),
                                     QLatin1Char('M') + xTrim(number) + QStringLiteral(".OLE")));
}

// ---------------------------------------------------------------- the card's save

void GuestRecords::SaveGuest(DataSet& qbm, SaveMode mode, const GuestInput& in, const QString& cidKey) {
    const bool isNew = mode == SaveMode::New;
    const QString number = GuestNo(in.Number);
    // The mailing rows carry the name and postcode: they follow a change of either.
    const bool follow =
        !isNew && (xTrim(in.Name) != xTrim(qbm.field(QStringLiteral("QBM03"))) ||
                   xTrim(in.Address.PostCode) != xTrim(qbm.field(QStringLiteral("QBM21"))));
    const QString phoneKey = PhoneKey(in.Phone, in.Mobile1, in.Mobile2);

    // The same callback fills an appended record and a changed one, so both carry the same fields.
    // The memo is stored from inside it, which ties the file to the record's own write.
    const auto write = [&](DataSet& d) {
        d.setField(QBM01, number);
        d.setField(QStringLiteral("QBM02"), in.RegDate);
        d.setField(QStringLiteral("QBM03"), in.Name);
        d.setField(QStringLiteral("QBM04"), in.Grade);
        d.setField(QStringLiteral("QBM24"), in.Phone);
        d.setField(QStringLiteral("QBM25"), in.Mobile1);
        d.setField(QStringLiteral("QBM26"), in.Mobile2);
        d.setField(QStringLiteral("QBM05"), in.LastTrade);
        d.setField(QStringLiteral("ZNM18"), in.Email);
        d.setField(QStringLiteral("ZNM55"), phoneKey);
        d.setField(QStringLiteral("ZNM39"), mailFlag(in.DirectMail));
        d.setField(QStringLiteral("ZNM49"), textFlag(in.TextMessage));
        d.setField(QStringLiteral("QBM07"), in.Receipt);
        xStoreAddressForm(d, guestAddressFields(), in.Address);
        writeMemo(d, number, in.Memo);
    };
    if (isNew)
        qbm.append(write);
    else
        qbm.change(write);

    // The audit row follows the stored record: a refused lock leaves none.
    {
        DataSet log;
        OpenZNEVENT(m_folder, log, true, false);
        AddZNEvent(kModule, isNew ? QStringLiteral("입력") : QStringLiteral("수정"), number, log);
    }
    if (follow) followMailingRows(number, in);
    xLinkCallLog(m_folder, cidKey, QStringLiteral("M"), number, in.Name, in.Address.Address,
                 in.Address.Detail);
}

void GuestRecords::followMailingRows(const QString& number, const GuestInput& in) {
    DataSet ms;
    OpenZNMS(m_folder, ms, false, false);
    ms.setOrderTag(QStringLiteral("ZNMS01"));
    const QString owner = OwnerKey(number);
    // Every anniversary row of the owner that carries its addressee data; the
    // family's birthday rows among them carry none and are passed over.
    const QList<qint64> rows = rowsOfKey(ms, owner, [&](const DataSet& d) {
        return fieldIs(d, QStringLiteral("ZNMS01"), owner);
    });
    for (const qint64 rec : rows) {
        ms.go(rec);
        // Both tests must pass: the row names this customer in ZNMS00 and is marked "M" in ZNDM13.
        // A row that shares only the owner key keeps its contents.
        if (!fieldIs(ms, QStringLiteral("ZNMS00"), number) || xTrim(ms.field(QStringLiteral("ZNDM13"))) != "M")
            continue;
        ms.change([&](DataSet& d) {
            d.setField(QStringLiteral("ZNMS06"), in.Name);
            d.setField(QStringLiteral("ZNDM13"), QStringLiteral("M"));
            d.setField(QStringLiteral("ZNDM09"), in.Phone);
            d.setField(QStringLiteral("ZNDM11"), in.Mobile1);
            d.setField(QStringLiteral("ZNDM12"), in.Grade);
            d.setField(QStringLiteral("ZNDM31"), in.Address.PostCode);
            d.setField(QStringLiteral("ZNDM32"), in.Address.Address);
            d.setField(QStringLiteral("ZNDM33"), in.Address.Detail);
            d.setField(QStringLiteral("ZNDM39"), mailFlag(in.DirectMail));
            d.setField(QStringLiteral("ZNDM49"), textFlag(in.TextMessage));
        });
    }
}

void GuestRecords::writeMemo(DataSet& d, const QString& number, const QString& memo) {
    d.writeBeside([&] { return xStoreMemo(memo, MemoPath(number)); });
}

// ---------------------------------------------------------------- the order window's writes

void GuestRecords::writeParticulars(DataSet& d, const GuestParticulars& in) {
    d.setField(QBM01, GuestNo(in.Number));
    d.setField(QStringLiteral("QBM02"), in.RegDate);
    d.setField(QStringLiteral("QBM03"), in.Name);
    d.setField(QStringLiteral("QBM04"), in.Grade);
    d.setField(QStringLiteral("QBM24"), in.Phone);
    d.setField(QStringLiteral("QBM25"), in.Mobile1);
    d.setField(QStringLiteral("QBM26"), in.Mobile2);
    d.setField(QStringLiteral("ZNM55"), PhoneKey(in.Phone, in.Mobile1, in.Mobile2));
    xStoreAddressForm(d, guestAddressFields(), in.Address);
    // The last trade moves on, never back ("YYYY.MM.DD" compares as text).
    const QString today = xDateStr(Clock::today());
    // An empty QBM05 sorts before any date and so receives today's. With today "2024.03.05", a
    // stored "2023.12.31" is replaced and a stored "2024.04.01" stays.
    if (today > xTrim(d.field(QStringLiteral("QBM05")))) d.setField(QStringLiteral("QBM05"), today);
}

void GuestRecords::writeNewGuestFlags(DataSet& d) {
    // A customer registered here gets the card's defaults: mail and text
    // messages on, as a new card starts with both boxes ticked.
    d.setField(QStringLiteral("ZNM39"), mailFlag(true));
    d.setField(QStringLiteral("ZNM49"), textFlag(true));
}

void GuestRecords::SaveOrderer(const GuestParticulars& in, const QString& receiptKind,
                               const tables::RecordImage* shown) {
    DataSet qbm;
    openGuests(m_folder, qbm);
    const QString number = GuestNo(in.Number);
    const auto write = [&](DataSet& d) {
        writeParticulars(d, in);
        d.setField(QStringLiteral("QBM07"), receiptKind);
        writeMemo(d, number, in.Memo);
    };
    qbm.seek(number);
    const bool found = !qbm.eof() && !qbm.deleted() && qbm.field(QBM01) == number;
    // The row as shown is handed over after the search, because it needs to be told whether the
    // customer was found, and before the change or append that follows.
    if (shown) qbm.keepShownRow(*shown, found);
    if (found)
        qbm.change(write);
    else
        qbm.append([&](DataSet& d) {
            // The flags are set only for an appended customer. Setting them in the shared callback
            // would overwrite an existing customer's own choice about mail and messages.
            write(d);
            writeNewGuestFlags(d);
        });
}

bool GuestRecords::UpdateRecipient(const GuestParticulars& in) {
    DataSet qbm;
    openGuests(m_folder, qbm);
    const QString number = GuestNo(in.Number);
    qbm.seek(number);
    if (qbm.eof() || qbm.deleted() || qbm.field(QBM01) != number) return false;
    // The receipt kind and the mail and text flags are left as they are, since a delivery's
    // recipient part does not carry them.
    qbm.change([&](DataSet& d) {
        writeParticulars(d, in);
        writeMemo(d, number, in.Memo);
    });
    return true;
}

qint64 GuestRecords::RegisterRecipient(const GuestParticulars& in, const QString& ordererNo) {
    DataSet qbm;
    openGuests(m_folder, qbm);
    // Nothing here looks for an existing holder of the number, so the caller has to settle that
    // first, for example with NumberTaken. The orderer's number goes into QBM06 exactly as passed.
    qbm.append([&](DataSet& d) {
        writeParticulars(d, in);
        writeNewGuestFlags(d);
        d.setField(QStringLiteral("QBM06"), ordererNo);
        writeMemo(d, GuestNo(in.Number), in.Memo);
    });
    // The data set still stands on the appended record; its number is what WithdrawRecipient needs
    // to take the registration back.
    return qbm.recNo();
}

bool GuestRecords::WithdrawRecipient(qint64 recNo, const QString& number) {
    const QString no = GuestNo(number);
    try {
        DataSet qbm;
        openGuests(m_folder, qbm);
        // A record number alone is not proof of identity, so the record must also be live and hold
        // the expected customer number before it is deleted.
        if (!qbm.go(recNo) || qbm.deleted() || GuestNo(qbm.field(QBM01)) != no) return false;
        qbm.change([](DataSet& d) { d.remove(); });
    } catch (const Error&) {
        return false;
    }
    // Reached only once the record has been deleted and its table closed. A refused lock returns
    // earlier and leaves the memo in place.
    QFile::remove(MemoPath(no));
    return true;
}

// ---------------------------------------------------------------- deletion

GuestRecords::OwnOrders GuestRecords::ownOrders(const QString& number, DataSet& orders, DataSet& deliveries) {
    OwnOrders own;
    // Both tables are opened in the caller's data sets because the collected record numbers are
    // used on them later, when the deletion locks and deletes those rows.
    OpenQBH(m_folder, orders, false, false);
    orders.setOrderTag(QStringLiteral("QBH05"));
    own.Orders = rowsOfKey(orders, number, [&](const DataSet& d) { return fieldIs(d, "QBH05", number); });
    OpenQBD(m_folder, deliveries, false, false);
    // Every delivery of the customer's orders, whoever receives it.
    deliveries.setOrderTag(QStringLiteral("QBD01"));
    QSet<QString> keys;
    for (const qint64 rec : own.Orders) {
        orders.go(rec);
        const QString key = orders.field(QStringLiteral("QBH01"));
        // A blank order number would gather every delivery whose own order number is blank,
        // whoever it belongs to. A repeated one would list the same deliveries twice.
        if (xIsBlank(key) || keys.contains(key)) continue;
        keys.insert(key);
        own.Deliveries << rowsOfKey(deliveries, key, [&](const DataSet& d) { return fieldIs(d, "QBD01", key); });
    }
    // Deliveries to the customer on other customers' orders belong to those orders.
    const QSet<qint64> taken(own.Deliveries.cbegin(), own.Deliveries.cend());
    deliveries.setOrderTag(QStringLiteral("QBD05"));
    for (const qint64 rec :
         rowsOfKey(deliveries, number, [&](const DataSet& d) { return fieldIs(d, "QBD05", number); }))
        if (!taken.contains(rec)) ++own.Kept;
    return own;
}

GuestRecords::DeletionCount GuestRecords::CountDeletion(const QString& number) {
    DataSet orders, deliveries;
    // This only reads, and it uses the same search as the deletion, so the question counts rows by
    // the rule that later removes them.
    const OwnOrders own = ownOrders(GuestNo(number), orders, deliveries);
    return {int(own.Orders.size()), int(own.Deliveries.size()), own.Kept};
}

QString GuestRecords::DeletionNote(const QString& number) {
    const DeletionCount count = CountDeletion(number);
    QString note = QStringLiteral("함께 삭제되는 자료 : 오더 %1건, 배송 %2건").arg(count.Orders).arg(count.Deliveries);
    if (count.KeptDeliveries > 0)
        note += QStringLiteral("\r다른 고객의 오더로 이 고객에게 가는 배송 %1건은 그대로 남습니다")
                    .arg(count.KeptDeliveries);
    return note;
}

// `number` must be in its stored form, as it goes unaligned into the owner key and the searches.
// The data sets stay open to the end of the function because the collected rows are locked and
// deleted through them.
void GuestRecords::DeleteGuestCascade(DataSet& qbm, const QString& number) {
    const QString owner = OwnerKey(number);
    RecordDeletion deletion;
    deletion.add(qbm, {qbm.recNo()});

    DataSet doc;
    OpenZNDOC(m_folder, doc, false, false);
    doc.setOrderTag(QStringLiteral("ZNDOC01"));
    deletion.add(doc, rowsOfKey(doc, owner, [&](const DataSet& d) { return fieldIs(d, "ZNDOC01", owner); }));

    // The name is read here, while the customer's record still stands.
    OwnerAnniversaries family(m_folder, owner, qbm.field(QStringLiteral("QBM03")));
    family.addTo(deletion);

    // The customer's own registrations only: a company's with the same number stays.
    DataSet saup;
    OpenHJDOC(m_folder, saup, false, false);
    saup.setOrderTag(QStringLiteral("HJDOC01"));
    // The search key has a blank after the number, where the owner kind follows. The test then
    // checks number and kind separately, so a row with HJDOC35 filled in is passed over.
    deletion.add(saup, rowsOfKey(saup, number + QLatin1Char(' '), [&](const DataSet& d) {
                     return fieldIs(d, "HJDOC01", number) && xTrim(d.field(QStringLiteral("HJDOC35"))).isEmpty();
                 }));

    DataSet orders, deliveries;
    const OwnOrders own = ownOrders(number, orders, deliveries);
    deletion.add(orders, own.Orders);
    deletion.add(deliveries, own.Deliveries);

    // Every table has to be added before this call. A row held by someone else raises the error
    // here, before the first deletion, so the customer never loses only part of its data.
    deletion.lockAll();
    deletion.deleteAll();

    {
        DataSet log;
        OpenZNEVENT(m_folder, log, true, false);
        AddZNEvent(kModule, QStringLiteral("삭제"), number, log);
    }
    // Files cannot be locked along with the rows, so they go only after the rows are deleted. A
    // picture or memo that does not exist is no error, as the result is not looked at.
    QFile::remove(ImagePath(number));
    QFile::remove(MemoPath(number));
    family.removePlannerLines();
}

QString GuestRecords::duplicateNumberQuestion() {
    return duplicateNumberQuestion(QStringLiteral("고객번호는"));
}

QString GuestRecords::duplicateNumberQuestion(const QString& firstLine) {
    return firstLine +
           QStringLiteral(
               "\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 자동으로 부여한 후\r저장하겠습니까 ?");
}

QString GuestRecords::deleteQuestion() {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 거래처정보와 관련된 모든 자료가 삭제됩니다");
}

QString GuestRecords::cancelQuestion() {
    return QStringLiteral("확실히 저장을 취소하시겠습니까 ?\r\r\"예\"를 선택하면 저장이 취소됩니다");
}

// ---------------------------------------------------------------- addressees

void FillGuestDMRecord(DataSet& Table, const QString& Key, aDMRecord& Rec) {
    // The addressee is built afresh and assigned whole at the end, so nothing of a previous
    // customer remains in `Rec`, even when this one is not found.
    aDMRecord r;
    // A blank key is turned away before the search, so it cannot land on some record by chance.
    const bool found = !xTrim(Key).isEmpty() && Table.seek(Key) && !Table.eof() && !Table.deleted();
    if (!found) {
        r[15] = r[16] = QStringLiteral("0");
    } else {
        r[0] = Table.field(QStringLiteral("QBM03"));
        r[3] = Table.shownField(QStringLiteral("QBM24"));
        r[4] = Table.shownField(QStringLiteral("QBM25"));
        r[5] = Table.field(QStringLiteral("QBM04"));
        r[12] = Table.field(QStringLiteral("QBM21"));
        r[13] = Table.field(QStringLiteral("QBM22"));
        r[14] = Table.field(QStringLiteral("QBM23"));
        r[15] = Table.field(QStringLiteral("ZNM39"));
        r[16] = Table.field(QStringLiteral("ZNM49"));
    }
    Rec = r;
}

} // namespace qb::orders
