#pragma once
// PersonRecords: the employees of a company (ZNCMEM.DBF) and their person
// cards in the family's person master (ZNM.DBF). An employee flagged "등록"
// has a card under its person number (관리번호); the card carries the name,
// department and title, and the company's mailing address as the workplace.
// The employee window is the only writer of ZNM.DBF.
//
// Person numbers are right-aligned with blanks to ten characters, as the
// company numbers are. A number belongs to one employee row of any company:
// two rows naming one card would overwrite each other's person on every save.
//
// Table failures (a record another user holds locked, a missing table) are
// raised as qb::Error for the default handler.

#include <QString>

namespace qb::tables {
class DataSet;
}

// What an employee list of a company is opened with: the number and name as
// stored, and the address, telephone and fax of the office that gets the mail.
struct TCorpMemberArgs {
    QString CorpNo, CorpName, CorpZip, CorpAddr1, CorpAddr2, CorpTel, CorpFax;
};

namespace qb::company {

inline constexpr int kPersonNoWidth = 10;

// The flag of an employee with a person card, and of one without.
QString memberRegistered();
QString memberNotRegistered();

// The boxes of the employee window, as a save writes them.
struct MemberInput {
    QString PersonNo;   // ZNCMEM01
    QString Department; // ZNCMEM02
    QString Title;      // ZNCMEM03
    QString Name;       // ZNCMEM04
    QString Flag;       // ZNCMEM05: "등록" or "안함"
};

// What a save came to: refused with the text to show (the number box takes
// the focus back), or stored.
struct MemberSave {
    bool saved = false;
    QString message;
};

class PersonRecords {
  public:
    explicit PersonRecords(QString dataFolder);

    // A number as stored: trimmed and right-aligned with blanks to ten characters.
    static QString PersonNo(const QString& typed);
    // The last ZNM05 of the person master in number order; nine blanks and
    // "0" for an empty table.
    QString LastPersonNo();
    // The number after `last` (trailing digits counted up, width kept), as stored.
    static QString NextPersonNo(const QString& last);

    // True when an employee row of any company other than record `exceptRec`
    // of ZNCMEM.DBF is flagged "등록" with that number.
    bool NumberTaken(const QString& number, qint64 exceptRec = 0);

    // The person card by the flag: "등록" creates the card (ZNM07 today) or
    // updates the live card of that number, in one locked write whose search
    // keys ZNM65 and ZNM66 are built from the record as it then stands. Any
    // other flag deletes the card of a number still in the box, unless another
    // employee row than `exceptRec` still names it.
    void SaveMember(const TCorpMemberArgs& corp, const MemberInput& input, qint64 exceptRec = 0);

    // The save of the employee window: the number checked (a "등록" row needs
    // a number of its own), the card by SaveMember, then the employee row
    // (`members` stands on it for a change; a new one is appended) with the
    // company's number. `members` stands on the row afterwards. A row saved
    // unregistered deletes only the card it was registered with itself.
    MemberSave SaveEmployee(tables::DataSet& members, bool isNew, const TCorpMemberArgs& corp,
                            const MemberInput& input);

    // Texts the window shows.
    static QString blankNumberText();
    static QString duplicateNumberText();

  private:
    QString m_folder;
};

} // namespace qb::company
