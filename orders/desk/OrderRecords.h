#pragma once
// OrderRecords: every write to orders (QBH.DBF) and deliveries (QBD.DBF) that
// the order window, the delivery window and the caller-ID edition make, with
// the rules that keep the two tables together: keys, states, totals, the
// courier's list, the job of a run, applying its result and cancelling an
// approval. Windows bind their controls to these operations and spell none of
// the rules out themselves.
//
// Each operation opens the tables it needs through their open routines and
// closes them before it returns. Table failures (a record another user holds
// locked, a missing table) are raised as qb::Error for the default handler;
// the expected outcomes (no free key, a refused state, a record gone) are
// results, with a message shown where an operation below says so.

#include "core/kit/error.h"
#include "courier/service/WaybillFiles.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/OrderRules.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace qb::tables {
class DataSet;
struct RecordImage;
}

namespace qb::orders {

// Field values to write, by field name, in the order given.
using FieldValues = QList<QPair<QString, QString>>;

// A row as a window read it, as the start of a change of it: the writers
// below that take one write nothing (kit::RecordChanged) when another user
// changed a field they write since, or replaced the row under its key, and
// raise kit::RecordDeleted for a row deleted meanwhile.
tables::RecordImage imageOf(const FieldRow& row);

// Lists longer than this are cut: the courier's list and an order's deliveries.
inline constexpr int kCourierListRows = 1000;
inline constexpr int kOrderDeliveryRows = 100;

class OrderRecords {
  public:
    explicit OrderRecords(QString dataFolder);
    const QString& dataFolder() const { return m_folder; }

    // ---- orders and deliveries ------------------------------------------------
    // A new order row with only its key and orderer. Empty, with the message
    // shown and no row written, when no free key was found.
    QString CreateOrder(const QString& customerNo);
    // What a delivery written with its order's totals came to.
    struct DeliveryWritten {
        QString key; // the delivery written; empty when nothing was written
        // Another user changed the order's header since `shownHeader`: its
        // fields stayed as stored, only its totals (and the state they call
        // for) were written.
        bool headerKept = false;
        // A cancel of a delivery no longer "접수": its state as stored, nothing written.
        QString notPending;
        // A cancel, or a change of what its parcel carries, of a delivery a
        // courier run is sending: refused with sendingText(), nothing written.
        bool sending = false;
        explicit operator bool() const { return !key.isEmpty(); }
    };
    // A delivery's append, change and cancel, each with its order's totals as
    // one step under the order's lock. The order (the one the fields name, or
    // the delivery's own) is locked first; a delivery to change or cancel is
    // locked and checked against `shown` (imageOf; a change: the fields it
    // writes, a cancel: every field); then `first` runs (what is written with
    // the delivery: the recipient's record), then the delivery is written and
    // the header with the totals of the stored deliveries, with the fields
    // of `header` (the order window's boxes) while the header is as
    // `shownHeader` showed it, the totals aside (otherwise headerKept), and
    // the state the new amount due calls for (orderStateAfterTotals).
    // Nothing is written when the order or the delivery is gone (the message
    // that another user deleted it, or kit::RecordDeleted with `shown`), the
    // check raises kit::RecordChanged, `first` raises, a cancelled delivery
    // is not "접수" any more, or no free key was found (the message). A
    // delivery a courier run is sending (CourierRunGate, on any PC) is not
    // cancelled, nor is what its parcel carries changed: recipient, address,
    // telephones, goods, boxes, freight, state, day, hold, number (`sending`,
    // with the message). A header that cannot be written takes back what was
    // written of the delivery, under the delivery's lock held since its
    // check, and raises; when that cannot be done either, DeliveryLeft.
    // A new delivery is appended whole: its key, "접수", then `fields`
    // (which may set another state; a key among them is not taken).
    DeliveryWritten CreateDelivery(const FieldValues& fields, const FieldValues& header = {},
                                   const tables::RecordImage* shownHeader = nullptr,
                                   const std::function<void()>& first = {});
    DeliveryWritten ChangeDelivery(const QString& deliveryKey, const FieldValues& fields,
                                   const tables::RecordImage* shown = nullptr, const FieldValues& header = {},
                                   const tables::RecordImage* shownHeader = nullptr,
                                   const std::function<void()>& first = {});
    DeliveryWritten CancelDelivery(const QString& deliveryKey, const tables::RecordImage* shown = nullptr,
                                   const FieldValues& header = {},
                                   const tables::RecordImage* shownHeader = nullptr);
    // What the user is told when the header was kept (DeliveryWritten::headerKept).
    static QString headerKeptText(bool cancel);
    // A cancel or a change refused while a run sends the delivery.
    static QString sendingText(bool cancel);
    // A delivery left stored without its order's totals (DeliveryLeft).
    static QString deliveryLeftText(const QString& failure, const QString& key, bool cancel);

    // The deliveries of an order in key order (at most 100), fields as read.
    QList<FieldRow> OrderDeliveries(const QString& orderKey);
    // An order, a delivery, fields as read; none when no row (not deleted) has the key.
    std::optional<FieldRow> ReadOrder(const QString& orderKey);
    std::optional<FieldRow> ReadDelivery(const QString& deliveryKey);

    enum class HeaderSave { Saved, Refused, Missing };
    // Where a header save takes the goods, bundles, sales and freight from.
    enum class Totals {
        FromDeliveries, // the totals of the order's deliveries
        AsTyped         // as the header gives them (a header saved by hand)
    };
    // The header save: "완결" and "미결" are refused while a delivery of the
    // order is "접수" (the message is shown, nothing written); otherwise the
    // fields are written, and the receipt state follows the receipt kind being
    // saved. With the totals of the deliveries a blank order date and time
    // become now and a blank state "접수"; typed totals are stored as typed,
    // until the next totals run. A missing order shows the message that
    // another user deleted it.
    HeaderSave SaveHeader(const QString& orderKey, const FieldValues& header,
                          Totals totals = Totals::FromDeliveries, const tables::RecordImage* shown = nullptr);
    // The totals run: the header as
    // stored, or with the fields of `header` (an order window's boxes), saved
    // with new totals and without the refusal. False when the order is gone.
    bool RecomputeTotals(const QString& orderKey, const FieldValues& header = {},
                         const tables::RecordImage* shown = nullptr);

    // ---- the courier ----------------------------------------------------------
    // Deliveries due today without a sent date whose order is paid or pay-later,
    // in order-number order, at most 1000, each with its order's QBH02, QBH03
    // and QBH04; a delivery stored without a destination code shows the one
    // its address finds in the courier's list (stored at the run); one
    // without a code still, or on hold, comes ticked.
    QList<PendingRow> PendingDeliveries();
    // Holds a delivery back from the courier ("보류") or releases it.
    bool SetHold(const QString& deliveryKey, bool hold);

    // Writes the job of the rows not ticked into <data>\TARVO (created when
    // missing) under the run's name (CourierRunHold::name) and returns both
    // file names.
    courier::WaybillRunFiles WriteWaybillJob(const QList<PendingRow>& rows, const TarvoSettings& settings,
                                             const QString& name);

    // The waybill of a delivery sent before, to print it again: the parcel of
    // its last box (whose number the delivery keeps) with that number and the
    // fare as a waybill prints it. None while the delivery has no number or
    // no box.
    std::optional<courier::WaybillRecord> SentWaybill(const FieldRow& delivery,
                                                      const TarvoSettings& settings);

    // The pending rows not ticked as the courier's standard sheet: the
    // headings, then one row each (courierSheetRow), numbered from 1.
    QList<QStringList> CourierSheet(const QList<PendingRow>& rows, const TarvoSettings& settings);

    // One waybill: the delivery "완료" with its number and today, and its order
    // moved on when none of its deliveries is "접수" any more. False when no
    // delivery has the key.
    bool ApplyWaybill(const QString& deliveryKey, const QString& number);
    // Waybills by delivery key, in the order given, with the tables opened
    // once. The keys found and the keys no delivery has. A table failure
    // (a record another user holds) ends the run with qb::Error: the waybills
    // before it stay applied. With `Keep`, a delivery that has a number
    // already keeps it: the same number is applied (nothing written again),
    // another one is listed in `kept` and not written. A cancelled delivery
    // is never written: its waybill is listed in `cancelled`.
    struct Waybill {
        QString key, number;
    };
    struct KeptNumber {
        QString key, stored, issued;
    };
    enum class StoredNumber { Replace, Keep };
    struct WaybillsApplied {
        QStringList applied, missing;
        QList<KeptNumber> kept;
        QList<Waybill> cancelled;
    };
    WaybillsApplied ApplyWaybills(const QList<Waybill>& waybills, StoredNumber stored = StoredNumber::Replace);
    // A run's result file applied with `Keep`.
    struct ResultApply {
        bool found = false; // false: no result file, the run was cancelled
        int applied = 0;    // lines whose delivery was found
        QList<KeptNumber> kept;
        QList<Waybill> cancelled;
    };
    ResultApply ApplyResultFile(const QString& resultPath);
    // The approval of a delivery withdrawn: state, waybill number and sent date
    // blank, its order "완결" back to "입금" and "미결" to "후불".
    bool CancelApproval(const QString& deliveryKey);

    // The approval command. In the test mode the user confirms and a made-up
    // result is written; otherwise `bridge` runs the job (job file, result
    // file, and the recorder that stores each number with its delivery as
    // the courier issues it). Before the job is written every row not ticked
    // is read again by its key: one sent, cancelled or held since the list
    // was loaded, or whose order is no longer paid or pay-later, is left out,
    // and the user is told how many (another PC may have sent it meanwhile).
    // The rows sent are held (CourierRunHold) until the results are stored: a
    // row another PC's run is sending is left out, and the user is told so.
    // Rows a run that died was sending and that are still unsent may be
    // registered with the courier already: the user is asked about them,
    // named with that run's time, and they go only with a yes; otherwise
    // they stay held back from every run. The run's files are named from its
    // run file's name. A number stored already is never replaced, nor a
    // cancelled delivery written; the user is told which, with the numbers
    // (cancelledNumbersText). A result file is
    // applied; without one the run was cancelled ("취소되었습니다"). Without a
    // bridge, or when the bridge fails, the user is told why, the job file
    // stays and whatever result lines the bridge wrote are applied (those
    // waybills were issued): Failed.
    // With no row to send, or (real runs) with the shop's courier settings
    // missing or the waybills' printer not installed, the user is told why
    // and no job is written: NothingToSend, Refused.
    // A row read again that has no destination code takes the one its address
    // finds in the courier's list, stored with the delivery. In a real run the
    // rows the courier would refuse for a gap of the delivery
    // (refusedDeliveriesText) are named before the job is written and left out. A run that is applied ends with
    // a word of how many deliveries got their numbers and which did not.
    enum class Approval { Declined, Cancelled, Applied, Failed, NothingToSend, Refused };
    using Bridge = std::function<void(const QString& jobFile, const QString& resultFile,
                                      const courier::WaybillRecorder& record)>;
    Approval RunWaybillApproval(const QList<PendingRow>& rows, const TarvoSettings& settings,
                                const Bridge& bridge);

    // Texts the operations show.
    static QString testModeQuestion();
    static QString cancelledText();
    static QString bridgeFailedText(const QString& reason);
    static QString noBridgeText();
    static QString leftOutText(int count);
    static QString sentElsewhereText(int count);
    static QString keptNumbersText(const QList<KeptNumber>& kept);
    static QString cancelledNumbersText(const QList<Waybill>& cancelled);
    // The question about a dead run's deliveries, one line each.
    static QString deadRunQuestion(const QStringList& lines);
    static QString deadRunHeldText(int count);

    // ---- the delivery window --------------------------------------------------
    // One row of the approved list.
    struct ApprovedRow {
        FieldRow delivery; // with its order's QBH02, QBH03 and QBH04 (blank when the order is gone)
        // The orderer of a gift (the delivery's customer is not the order's),
        // each trimmed; blank otherwise.
        QString senderName, senderAddr1, senderAddr2, senderPhone, senderMobile;
        bool noticed = false; // a delivery notice went to the recipient today
    };
    // Deliveries sent today in waybill-number order, at most 1000.
    QList<ApprovedRow> ApprovedDeliveries();
    // Deliveries planned after today, every state, in order-number order, at
    // most 1000, each with its order's QBH02, QBH03 and QBH04 when found.
    QList<FieldRow> ReservedDeliveries();
    // The waybill number the tracking found. False when no delivery has the key.
    bool StoreWaybillNumber(const QString& deliveryKey, const QString& number);
    // What the courier's sheet giving `number` to the delivery of
    // `deliveryKey` would do: Free to store it; Missing without such a
    // delivery; Same when the delivery is approved with that number already;
    // Stored when it holds another number (approved when its state is
    // "완료"), given with its sent date; Held when another delivery holds the
    // number, given with that delivery's key.
    struct SheetWaybill {
        enum class Kind { Free, Missing, Same, Stored, Held } kind = Kind::Free;
        bool approved = false;
        QString number, sent; // Stored: the stored number and sent date
        QString holder;       // Held: the other delivery's key
    };
    SheetWaybill CheckSheetWaybill(const QString& deliveryKey, const QString& number);

    // The notice of a row: every ".고객명", ".송장번호", ".품목명" and ".고객주소"
    // (the second address line) of the template, in any case, replaced by the
    // row's trimmed value.
    static QString BuildDeliveryText(const QString& message, const FieldRow& delivery);
    // Notes in QBT.DBF that a delivery notice went to the customer today; a
    // customer noted already today keeps his row. True when a row was added.
    bool LogDeliveryText(const QString& customerNo, const QString& mobile);
    // The key of that note: the customer number as stored (ten characters), "배송", the day.
    static QString deliveryTextKey(const QString& customerNo, const QDate& day);

  private:
    enum class DeliveryAct { Add, Change, Cancel };
    DeliveryWritten writeDelivery(DeliveryAct act, const QString& deliveryKey, const FieldValues& fields,
                                  const tables::RecordImage* shown, const FieldValues& header,
                                  const tables::RecordImage* shownHeader, const std::function<void()>& first);
    // The fields a save wrote into the delivery at `recNo` written back as
    // they were (`before`; empty: a new one, deleted). False when that
    // cannot be done.
    static bool takeBack(tables::DataSet& qbd, qint64 recNo, const FieldRow& before, const FieldValues& written);

    // The rows as the run sends them: ticked rows as listed, the others read
    // again (see RunWaybillApproval); `leftOut` counts those no longer due,
    // `elsewhere` those whose keys are in `sentElsewhere`, `held` lists those
    // still due whose keys are in `heldBack`.
    QList<PendingRow> rereadPending(const QList<PendingRow>& rows, const QSet<QString>& sentElsewhere,
                                    const QSet<QString>& heldBack, int& leftOut, int& elsewhere,
                                    QStringList& held);
    // The rows listed to go that dead runs hold and that are still unsent
    // (`asked`): the user is asked whether they go again. The keys that do,
    // each with the run file that held it.
    QHash<QString, QString> askResend(const QList<PendingRow>& rows, QSet<QString>& asked);
    // Of the keys, those whose deliveries are sent, cancelled or gone.
    QSet<QString> settledKeys(const QSet<QString>& keys);
    // The destination code the delivery's postcode or address finds in the
    // courier's list; blank when none.
    QString destinationCodeOf(const FieldRow& delivery) const;
    // The closing word of an applied run over the rows sent.
    QString runDoneText(const QList<PendingRow>& sent, bool test);

    // Finds the order and orderer of a delivery in the tables given (QBH on
    // QBH01, QBM on QBM01).
    static SenderSource senderOf(tables::DataSet& qbh, tables::DataSet& qbm, const FieldRow& delivery);
    // QBM and QBH opened for reading, for the sender lookup.
    void openSenderTables(tables::DataSet& qbm, tables::DataSet& qbh);

    void openOrders(tables::DataSet& ds, const QString& tag = QString());
    void openDeliveries(tables::DataSet& ds, const QString& tag = QString());
    // Moves an order on once no delivery of it is pending.
    void moveOrderAfterWaybill(tables::DataSet& qbh, tables::DataSet& qbd, const QString& orderKey);
    // The header with the totals of the order's deliveries.
    void writeHeader(tables::DataSet& qbh, const QList<FieldRow>& deliveries, const FieldValues& header);

    QString m_folder;
};

// A delivery's write whose order's header could not be written, and which
// could not be taken back either: the delivery stays stored under `key`,
// which the text says, and its order's totals are the old ones. The same save
// again, as a change of that delivery, stores both.
class DeliveryLeft : public Error {
  public:
    DeliveryLeft(const QString& text, QString key);
    const QString& key() const { return m_key; }

  private:
    QString m_key;
};

// Tests act between a delivery's write and its order's header's (a disk
// that fills up then): called with the delivery's key.
void setDeliveryWrittenHook(std::function<void(const QString& key)> hook);

// Positions a data set, in its current order, exactly on `key` (its key field
// equal to `key` with trailing blanks dropped). False when no such record is
// visible.
bool seekExact(tables::DataSet& ds, const QString& keyField, const QString& key);

} // namespace qb::orders
