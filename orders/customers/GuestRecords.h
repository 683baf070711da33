#pragma once
// GuestRecords: every write to the customers (QBM.DBF) and to what belongs to
// a customer elsewhere: the next customer number, the telephone search key,
// the save of the card with its mailing rows, call-log link, memo and audit
// row, the deletion of a customer with everything keyed by its number, and
// the copy of a customer into a direct-mail addressee. The customer card, the
// customer search and the order window reach the customers only through here.
//
// Customer numbers (QBM01) are right-aligned with blanks to ten characters;
// the rows of a customer in ZNFAM.DBF, ZNMS.DBF and ZNDOC.DBF are keyed by the
// owner key "M" + the ten-character number, its orders, deliveries and
// business registrations by the number alone.
//
// Operations open the tables they need and close them before they return;
// those that write the customer record itself take the caller's customer data
// set, standing on that customer. Table failures (a record another user holds
// locked, a missing table) are raised as qb::Error for the default handler.

#include "core/address/xAddressGroup.h"
#include "core/main/xModuleHooks.h"

#include <QString>
#include <QStringList>

namespace qb::tables {
class DataSet;
struct RecordImage;
}

namespace qb::orders {

inline constexpr int kGuestNoWidth = 10;

// The customer's address fields with the previous form.
const AddressFields& guestAddressFields();

// The boxes of the customer card, as a save writes them.
struct GuestInput {
    QString Number;    // QBM01
    QString RegDate;   // QBM02
    QString Name;      // QBM03
    QString Grade;     // QBM04
    AddressForm Address; // ZNM80, QBM21, QBM22, QBM23
    QString Phone;     // QBM24
    QString Mobile1;   // QBM25
    QString Mobile2;   // QBM26
    QString LastTrade; // QBM05
    QString Email;     // ZNM18
    QString Receipt;   // QBM07
    bool DirectMail = true;  // ZNM39 "2", or "0"
    bool TextMessage = true; // ZNM49 "1", or "0"
    QString Memo;            // <data>\MEMO\QBM-<no>.TXT
};

// A customer's particulars as an order window writes them: the orderer from
// its customer part, a recipient from its delivery part.
struct GuestParticulars {
    QString Number;      // QBM01
    QString RegDate;     // QBM02
    QString Name;        // QBM03
    QString Grade;       // QBM04
    AddressForm Address; // ZNM80, QBM21, QBM22, QBM23 (the typed form only)
    QString Phone;       // QBM24
    QString Mobile1;     // QBM25
    QString Mobile2;     // QBM26
    QString Memo;        // <data>\MEMO\QBM-<no>.TXT
};

class GuestRecords {
  public:
    explicit GuestRecords(QString dataFolder);
    const QString& dataFolder() const { return m_folder; }

    // ---- numbers and keys
    // A number as stored: trimmed and right-aligned with blanks to ten characters.
    static QString GuestNo(const QString& typed);
    // Whether a typed number, trimmed, fits the ten characters of a number.
    static bool NumberFits(const QString& typed);
    // The last QBM01 in number order, as stored; nine blanks and "0" for an empty table.
    QString LastGuestNo();
    // The number after `last` (its trailing digit run counted up, its width
    // kept: "0009" gives "0010", "A009" "A010"), as stored.
    static QString NextGuestNo(const QString& last);
    QString NextGuestNo();
    // True when a customer (not deleted) holds exactly that number.
    bool NumberTaken(const QString& number);
    // The telephone search key ZNM55: the three telephone texts joined with
    // ",", blanks and "-" removed, upper-cased.
    static QString PhoneKey(const QString& phone, const QString& mobile1, const QString& mobile2);
    // "M" + the number as stored.
    static QString OwnerKey(const QString& number);
    QString MemoPath(const QString& number) const;
    QString ImagePath(const QString& number) const;

    // ---- the card's save
    enum class SaveMode { New, Change };
    // New: a record is appended to `qbm` with the input; Change: the record
    // `qbm` stands on is rewritten. The address keeps its previous form, the
    // mailing rows of the customer follow a new name or postcode, a received
    // call (cidKey) is linked to the customer, the memo is written with the
    // record (a cleared memo empties its file) and an audit row "입력" or
    // "수정" follows the stored record. `qbm` stands on the customer
    // afterwards. A lock refused on the customer record, or a memo file that
    // cannot be written, leaves everything as it was.
    void SaveGuest(tables::DataSet& qbm, SaveMode mode, const GuestInput& input, const QString& cidKey);

    // ---- the order window's writes
    // Each writes the particulars with the telephone key, the address kept in
    // its previous form on a switch, and QBM05 moved on to today when today is
    // later, and the memo with them (a cleared memo empties its file; one
    // that cannot be written leaves the record as it was).
    // The orderer: the customer with the number, appended when there is none
    // (with the mail and text flags on, as on a new card); the receipt kind
    // QBM07 is written too.
    // `shown`: the customer as the order window showed him (with his memo
    // file), checked as a change of him (tables::DataSet::beginChange).
    void SaveOrderer(const GuestParticulars& in, const QString& receiptKind,
                     const tables::RecordImage* shown = nullptr);
    // A delivery's recipient written back into the customer; false (nothing
    // written) when no customer has the number.
    bool UpdateRecipient(const GuestParticulars& in);
    // A recipient registered with a delivery: appended whole in one write,
    // with QBM06 the orderer's number and the flags of a new card. Its
    // record number.
    qint64 RegisterRecipient(const GuestParticulars& in, const QString& ordererNo);
    // The recipient registered as record `recNo` for a delivery that was not
    // stored, taken back: the record deleted while it still holds `number`,
    // and his memo file removed. False, with nothing changed, when that
    // cannot be done (the record cannot be written, or holds another number).
    bool WithdrawRecipient(qint64 recNo, const QString& number);

    // ---- deletion
    // Deletes the customer `qbm` stands on, whose number is `number`, with
    // every row keyed by its number or owner key: documents, anniversaries
    // (with their planner lines), family, its own business registrations,
    // and its orders with all their deliveries; then its memo and picture
    // files and an audit row "삭제". A delivery on another customer's order
    // that names this customer as recipient stays as it is: it is part of
    // that order. Every row is locked first: when another user holds one,
    // nothing is deleted and the engine's error is raised.
    void DeleteGuestCascade(tables::DataSet& qbm, const QString& number);
    // What a deletion of the customer takes along and leaves, for the question before it.
    struct DeletionCount {
        int Orders = 0;         // its orders
        int Deliveries = 0;     // the deliveries of its orders
        int KeptDeliveries = 0; // deliveries to it on other customers' orders
    };
    DeletionCount CountDeletion(const QString& number);
    // The count in the words the delete questions end with.
    QString DeletionNote(const QString& number);

    // ---- renumbering
    // Moves what is kept under a customer's number to its new number: the
    // callback of xChangeNo and xChangeNoAuto (core/registers/xChangeNo.h), which run it
    // while they hold the customer record. Orders (QBH05), deliveries (QBD05),
    // counselling records picked for the customer (ZNFRONT10), received calls
    // (CIDSERI with CIDMODE "M"), the day's notes of texts sent (QBT01),
    // family rows (ZNFAM01), anniversary and mailing rows (ZNMS01, and ZNMS00
    // where it holds the number), the document record (ZNDOC01) and the
    // customer's own business registration (HJDOC01 with a blank owner kind; a
    // company's stays) follow, then the memo and the picture file. Every row is
    // locked first: when another user holds one, nothing moves and the
    // engine's error is raised. A document record or a registration that the
    // new number has already, and a memo or picture file of the new number,
    // are kept: the old ones stay under the old number. The texts returned say
    // which, for the caller to show once the change is done.
    QStringList MoveGuestLinks(const QString& OldNo, const QString& NewNo);

    // Texts the card shows.
    static QString duplicateNumberQuestion();
    // The same question under another first line ("배송지 고객번호(7)는").
    static QString duplicateNumberQuestion(const QString& firstLine);
    static QString deleteQuestion();
    static QString cancelQuestion();

  private:
    // The customer's orders and their deliveries, by record number, in the
    // data sets it opens for them.
    struct OwnOrders {
        QList<qint64> Orders;
        QList<qint64> Deliveries;
        int Kept = 0; // deliveries to the customer on other orders
    };
    OwnOrders ownOrders(const QString& number, tables::DataSet& orders, tables::DataSet& deliveries);
    void followMailingRows(const QString& number, const GuestInput& input);
    // The memo written with the record (DataSet::writeBeside): a cleared memo
    // empties its file; one that cannot be written leaves the record as it was.
    void writeMemo(tables::DataSet& d, const QString& number, const QString& memo);
    void writeParticulars(tables::DataSet& d, const GuestParticulars& in);
    static void writeNewGuestFlags(tables::DataSet& d);

    QString m_folder;
};

// The direct-mail addressee of the customer whose key, in `Table`'s current
// order, is `Key` (a TFillDMRecordProc): name, telephones, grade, address and
// the two flags as stored; an unknown or deleted customer gives empty texts
// with both flags "0".
void FillGuestDMRecord(tables::DataSet& Table, const QString& Key, aDMRecord& Rec);

} // namespace qb::orders
