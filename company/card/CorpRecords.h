#pragma once
// CorpRecords: every write to the companies (ZNC.DBF): the next company
// number, the prepared search keys, the direct-mail choice, the save of the
// company card with its audit row, call-log link and memo, and the delete.
// The company card, the company register and the caller-ID card reach the
// companies through here.
//
// Company numbers (ZNM05) are right-aligned with blanks to ten characters.
// What hangs on a company (memo, picture, documents, sub-ledger rows, the
// calls linked to it) is keyed by its number and stays when the company is
// deleted; that is why a new number also counts past deleted companies.
//
// Table failures (a record another user holds locked, a missing table) are
// raised as qb::Error for the default handler.

#include "core/address/xAddressGroup.h"

#include <QHash>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::company {

inline constexpr int kCorpNoWidth = 10;

// The business unit's address (ZNM80, ZNM21..ZNM23, ZNM81..ZNM83) and the head
// office's (ZNM90, ZNM31..ZNM33, ZNM91..ZNM93).
const AddressFields& corpUnitAddressFields();
const AddressFields& corpHeadAddressFields();

// The plain text fields of a company the card writes as typed, in the card's order.
const QStringList& corpTextFields();

// The boxes of the company card, as a save writes them.
struct CorpInput {
    QHash<QString, QString> Text; // field name -> box text (corpTextFields(), ZNM05 too)
    AddressForm Unit;             // 사업부
    AddressForm Head;             // 본사
    bool UnitMail = false;        // "D.M 발송" of the business unit
    bool HeadMail = false;        // of the head office
    bool TextMessage = true;      // "문자발송"
    QString Memo;                 // <data>\MEMO\ZNC-<no>.TXT

    QString value(const QString& field) const { return Text.value(field); }
};

// The prepared search keys ZNM64, ZNM65, ZNM66 of a company.
struct CorpKeys {
    QString Other;   // ZNM64
    QString People;  // ZNM65
    QString Address; // ZNM66
};
// Built from the field texts as shown (not trimmed): blanks removed, and for
// ZNM65 every "-" as well. `value` gives the text of a field by name; the
// address parts are asked for under ZNM22, ZNM23, ZNM32, ZNM33.
CorpKeys BuildCorpKeys(const std::function<QString(const QString& field)>& value);
// A search text cleaned as the keys are: blanks removed, and "-" too for ZNM65.
QString CorpSearchText(const QString& typed, bool dropDashes);

// ZNM39 from the two "D.M 발송" boxes: "3" both, "1" business unit, "2" head
// office, "0" neither; ZNM17 the business unit's postcode for "1", else the head office's.
QString DirectMailChoice(bool unit, bool head);
QString DirectMailPostCode(const QString& choice, const QString& unitPostCode, const QString& headPostCode);

class CorpRecords {
  public:
    explicit CorpRecords(QString dataFolder);
    const QString& dataFolder() const { return m_folder; }

    // A number as stored: trimmed and right-aligned with blanks to ten characters.
    static QString CorpNo(const QString& typed);
    // The last ZNM05 in number order, deleted companies counted; nine blanks
    // and "0" for an empty table.
    QString LastCorpNo();
    // The number after `last` (trailing digits counted up, width kept), as stored.
    static QString NextCorpNo(const QString& last);
    QString NextCorpNo();
    // True when a live company holds exactly that number.
    bool NumberTaken(const QString& number);

    QString MemoPath(const QString& number) const;
    QString ImagePath(const QString& number) const;
    // "C" + the number as stored: the owner key of documents.
    static QString OwnerKey(const QString& number);

    enum class SaveMode { New, Change };
    // New: a record is appended to `znc` with the input; Change: the record
    // `znc` stands on is rewritten. Both addresses keep their previous form,
    // the keys are built and the memo is written with the record (a cleared
    // memo empties its file; one that cannot be written leaves the record as
    // it was), then the audit row "입력" or "수정" follows the stored record
    // (a refused lock leaves none) and the received call `cidKey` is linked
    // with "C". `znc` stands on the company afterwards.
    void SaveCorp(tables::DataSet& znc, SaveMode mode, const CorpInput& input, const QString& cidKey);
    // Marks the company `znc` stands on deleted, then writes the audit row
    // "삭제". Memo, picture, documents and sub-ledger rows stay.
    void DeleteCorp(tables::DataSet& znc, const QString& number);

    // The renumbering's move: what hangs on the company's old number follows
    // the new one: transactions, other details, employees, serial numbers,
    // related persons, received calls (CIDSERI with CIDMODE "C"), tax
    // documents (ZNTAX03), documents, business registration, picture and memo.
    // Every row is locked before the first is written, so a row another user
    // holds changes nothing (qb::Error). A document or registration row that
    // the new number has already (a deleted company's) and a file of the new
    // number are never overwritten: the old one stays, and the returned
    // notes say which.
    QStringList MoveCorpLinks(const QString& OldNo, const QString& NewNo);

    // Texts the card shows.
    static QString duplicateNumberQuestion();
    static QString deleteQuestion();
    static QString cancelQuestion();

  private:
    QString m_folder;
};

// Brings back a company the audit browser names: recalled while no live
// company holds its number; the text says what happened.
struct CorpRecall {
    bool restored = false;
    QString text;
};
CorpRecall RecallCorp(const QString& dataFolder, const QString& corpNo);

} // namespace qb::company
