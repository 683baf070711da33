#pragma once
// The hooks of the windows that the product shares with its family
// (counselling, anniversaries, tax invoices, cash receipts, quotations, memo
// search). Those windows never name the product's tables: the window that
// opens one fills its hook fields with callbacks first, and the shared window
// calls back through them. Results come back through the reference
// arguments; nothing handed through a hook changes owner.
//
// The texts a hook carries are named fields rather than a row of positional
// parameters, so a caller cannot mix up a telephone number and a record key.

#include <QString>

#include <array>
#include <functional>

class QObject;

namespace qb::tables {
class DataSet;
}

// One direct-mail addressee as 17 texts, by slot: 0 name, 1 sex, 2 telephone 1,
// 3 telephone 2, 4 mobile, 5 customer class, 6 workplace postcode, 7 workplace
// address, 8 workplace address detail, 9 workplace company, 10 department,
// 11 job title, 12 home postcode, 13 home address, 14 home address detail,
// 15 mail flag ("0" none, "1" workplace, "2" home, "3" both), 16 SMS flag ("0" none).
using aDMRecord = std::array<QString, 17>;

// Fills `Rec` from the record of `Table` whose key, in the table's current
// order, equals `Key`. Without such a record (or when it is marked deleted)
// the texts are empty and slots 15 and 16 are "0": an unknown addressee gets
// neither mail nor text messages.
using TFillDMRecordProc = std::function<void(qb::tables::DataSet& Table, const QString& Key, aDMRecord& Rec)>;

// Opens the owners' table of a shared window (the shape of every open routine:
// folder, data set, commit flag, rebuild flag).
using TOpenMasterTableProc = void (*)(const QString& folder, qb::tables::DataSet& ds, bool commit,
                                      bool rebuild);

// What a record opener is asked to open: Kind "C" a company, any other kind a
// customer, by Number; Phone is highlighted on the card and CidKey (the call-log
// row) is kept for the card's next save. Line is passed along and not read.
struct TOpenRecordArgs {
    QString Phone;
    QString CidKey;
    QString Kind;
    QString Line;
    QString Number;
};
// Opens the record; Sender is the calling window. The result is true when the
// opener handled it (callers do not depend on it).
using TOpenRecordEvent = std::function<bool(QObject* Sender, const TOpenRecordArgs& args)>;

// The fourteen texts of a chosen business registration (HJDOC.DBF), in the
// order the picker hands them over.
struct TSaupRecord {
    QString HJDOC01; // owner number
    QString HJDOC12; // business registration number
    QString HJDOC34; // sub-workplace number
    QString HJDOC04; // representative
    QString HJDOC03; // company name
    QString HJDOC05; // address
    QString HJDOC06; // address detail
    QString HJDOC07; // business type
    QString HJDOC09; // business item
    QString HJDOC24; // contact person
    QString HJDOC25; // mobile
    QString HJDOC26; // e-mail
    QString HJDOC31; // cash-receipt kind
    QString HJDOC32; // cash-receipt number
};
// Lets the user choose a business registration. True with `rec` filled when one
// was chosen; false leaves `rec` as it was.
using TPickSaupEvent = std::function<bool(TSaupRecord& rec)>;

// The customer a customer picker hands back.
struct TPickGuestResult {
    int RecNo = 0;
    QString GuestNo;
    QString Name;
    QString Name2;
    QString Phone;
    QString Spare1;
    QString Mobile;
    QString PostCode;
    QString Addr1;
    QString Addr2;
};
// The context the calling window keeps for its picker (a pointer and three
// texts that no opener sets); true with `out` filled when a customer was chosen.
struct TPickGuestContext {
    void* Data = nullptr;
    QString Text1;
    QString Text2;
    QString Text3;
};
using TPickGuestProc = std::function<bool(const TPickGuestContext& context, TPickGuestResult& out)>;

// The product a product picker hands back.
struct TPickGoodResult {
    QString Name;
    QString Standard; // 규격: the product's size or grade
    double UnitPrice = 0;
    double Qty = 0;
    double Amount = 0;
};
// TypedText is what the user had typed where the product is wanted.
using TPickGoodProc = std::function<bool(const QString& TypedText, TPickGoodResult& out)>;

// The hook fields of a shared window. A shared window derives from this beside
// its widget class; an opener finds the fields with dynamic_cast and fills the
// ones that window uses before it shows it. A field keeps its value afterwards.
class TFamilyHooks {
  public:
    virtual ~TFamilyHooks() = default;

    TOpenRecordEvent OnOpenRecord;
    TPickSaupEvent OnPickSaup;
    TPickGuestProc OnPickGuest;
    TPickGoodProc OnPickGood;
    // The owners' table of the anniversary windows: its open routine, the tag
    // on which an owner is found by number, and the copy of an owner into an
    // addressee.
    TOpenMasterTableProc OpenMasterTable = nullptr;
    QString NameField;
    TFillDMRecordProc FillDMRecordHook;
};

// The customer card (FormQBGuest) as other windows drive it: after showing it,
// go to a customer, or start a new customer with a telephone number.
class TGuestCard {
  public:
    virtual ~TGuestCard() = default;
    // Saves a pending change first; Number is the customer number; Phone and
    // CidKey as in TOpenRecordArgs.
    virtual void LocateGuest(QObject* Sender, const TOpenRecordArgs& args) = 0;
    virtual void NewGuestFromPhone(const QString& Phone, const QString& CidKey) = 0;
};

// The company card (FormCorpMain): after showing it, go to a company, or
// start a new company with a telephone number.
class TCorpCard {
  public:
    virtual ~TCorpCard() = default;
    virtual void LocateCorp(QObject* Sender, const TOpenRecordArgs& args) = 0;
    // Saves a pending change first; the number goes laid out into the mobile
    // box when it begins "01", else into the telephone box; CidKey as in
    // TOpenRecordArgs.
    virtual void NewCorpFromPhone(const QString& Phone, const QString& CidKey) = 0;
};

// The counselling window (FormZNFront) as the caller-ID edition drives it:
// after showing it, hand over the caller; the next new record takes the
// customer number, name and telephone (they stay until the next call).
class TFrontCallerInfo {
  public:
    virtual ~TFrontCallerInfo() = default;
    virtual void SetCallerInfo(const QString& GuestNo, const QString& Name, const QString& Phone) = 0;
};

// The business-registration quick search (FormZNSaupSeek) as a modal dialog:
// after it closed with result 1, the record the user chose.
class TSaupSeekResult {
  public:
    virtual ~TSaupSeekResult() = default;
    virtual TSaupRecord SaupRecord() const = 0;
};

// The modal customer search (FormQBGuestSeek) as the main window uses it.
class TGuestSeekDialog {
  public:
    virtual ~TGuestSeekDialog() = default;
    virtual void SetAllowNew(bool allow) = 0;
    // "FND" with GuestNo, "NEW", "CAN", or empty when closed otherwise.
    virtual QString Action() const = 0;
    virtual QString GuestNo() const = 0;
};
