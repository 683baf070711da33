#pragma once
// TxCardForm: the cards of customers and companies, one record at a time
// viewed, entered, changed and deleted. A card is a definition over this base
// (CardDef for the window, its table and its buttons; CardBoxes for the boxes
// the base works with) and the record work of its own records class; the card
// class builds and lays out its boxes and adds what only it has.
//
// What lives here once:
//   - the window, the list settings and the ten buttons ("신규등록[F2]" to
//     "완료[Esc]"), the counter and the order labels, the speed buttons;
//   - the tables: the card's table and the documents' table (ZNDOC);
//   - the record shown: address groups, memo, the order's name, the
//     telephones' colours, the captions of "그림참조" and "문서파일", and the
//     received call that located the record, kept while it is read again;
//   - a new record: the next number (its last one in the labels), today's
//     date, "01" in the mobiles, empty addresses and memo;
//   - the save: a blank number refused; the number checked right before
//     the append (another PC may
//     have taken it meanwhile, then the next one is offered), the two-PC check
//     of the list base, the call linked on the save; the delete;
//   - what other windows call: the locate by number (a pending input saved
//     first, the telephone a caller rang from highlighted) and a new record
//     from a received call;
//   - the sort, full list and print links on the card's data set, and the
//     buttons whose window or service is not there, which stay off;
//   - PageUp and PageDown in browse.

#include "core/address/xAddressGroup.h"
#include "core/kit/TxListForm.h"
#include "core/main/xModuleHooks.h"
#include "core/tables/DataSet.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The rules of the card's records class (see cardRecords below).
struct CardRecords {
    // The stored form of a typed number, the number after the last one, the
    // documents' owner key of a number.
    QString (*NumberKey)(const QString& typed) = nullptr;
    QString (*NumberAfter)(const QString& last) = nullptr;
    QString (*OwnerKey)(const QString& number) = nullptr;
    // In a data folder: the memo file and the picture of a number, the last
    // number, and whether a number is taken.
    std::function<QString(const QString& folder, const QString& number)> MemoPath;
    std::function<QString(const QString& folder, const QString& number)> ImagePath;
    std::function<QString(const QString& folder)> LastNumber;
    std::function<bool(const QString& folder, const QString& number)> NumberTaken;
    QString CancelQuestion;
    QString DuplicateNumberQuestion;
};

// The rules of a records class R (GuestRecords, CorpRecords): R(folder) with
// MemoPath, ImagePath and NumberTaken, the static OwnerKey, cancelQuestion and
// duplicateNumberQuestion, and the three that carry the record's name.
template <class R>
CardRecords cardRecords(QString (*numberKey)(const QString&), QString (*numberAfter)(const QString&),
                        QString (R::*lastNumber)()) {
    CardRecords r;
    r.NumberKey = numberKey;
    r.NumberAfter = numberAfter;
    r.OwnerKey = R::OwnerKey;
    r.MemoPath = [](const QString& folder, const QString& no) { return R(folder).MemoPath(no); };
    r.ImagePath = [](const QString& folder, const QString& no) { return R(folder).ImagePath(no); };
    r.LastNumber = [lastNumber](const QString& folder) { return (R(folder).*lastNumber)(); };
    r.NumberTaken = [](const QString& folder, const QString& no) { return R(folder).NumberTaken(no); };
    r.CancelQuestion = R::cancelQuestion();
    r.DuplicateNumberQuestion = R::duplicateNumberQuestion();
    return r;
}

struct CardDef {
    QString Name; // the window's object name
    QString Title;
    bool StaysOnTop = false;
    // Placement (top 100) and the order's section.
    QString PositionKey;
    int DefaultLeft = 0;
    QString SortSection;
    // The card's table, the name of an index order (as the sort dialog has
    // it), the rules of its records and its number field.
    TOpenMasterTableProc OpenTable = nullptr;
    QString (*OrderName)(int order) = nullptr;
    CardRecords Records;
    QString NumberField;
    // The caption of the number box, for the save's word when it is blank.
    QString NumberCaption;
    // "신규등록[F2]" follows the rights like the other buttons; otherwise it is
    // at hand in browse whatever they say.
    bool NewFollowsRights = false;
    // "자료삭제" and its key.
    QString DeleteCaption;
    QKeyCombination DeleteKey = Qt::Key_unknown;
    // The hints of the ten buttons, New to Close; empty: none.
    QStringList Hints;
    // The speed buttons' least width.
    int SpeedWidth = 70;
};

// The boxes the base fills, reads and colours; the card makes them.
struct CardBoxes {
    TxEdit* Number = nullptr;
    TxEdit* Name = nullptr;
    TxEdit* Date = nullptr; // today in a new record
    QPlainTextEdit* Memo = nullptr;
    QList<std::pair<TxAddressGroup*, AddressFields>> Addresses;
    QList<TxEdit*> Phones;  // each telephone: a caller's is highlighted
    QList<TxEdit*> Mobiles; // "01" in a new record
    // A new record from a received call: a mobile number, or another.
    TxEdit* CallerMobile = nullptr;
    TxEdit* CallerPhone = nullptr;
    // The first input of a new record and of a change.
    QWidget* FirstNew = nullptr;
    QWidget* FirstChange = nullptr;
};

class TxCardForm : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    // The message of a card started from a call whose number its box cannot hold.
    static QString PhoneLeftOutText(const QString& number);
    ~TxCardForm() override;

    // "저장[F12]": true when the record was stored.
    bool SaveClick();
    // The received call that the next save links to the record.
    const QString& CidKey() const { return m_cidKey; }
    // The window that last located a record; focused again when the card closes.
    QPointer<QWidget> ReturnForm;

    // ---- controls
    QGroupBox* GroupBoxFields = nullptr; // its caption is the state word
    QLabel* LabelSort1 = nullptr;        // "정렬순서" / "LastNo"
    QLabel* LabelSort2 = nullptr;        // the order's name / the last number
    QLabel* LabelCount = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;
    QToolButton* SpeedButtonDoc = nullptr;   // "문서파일" / "문서있음"
    QToolButton* SpeedButtonImage = nullptr; // "그림참조" / "그림있음"

  protected:
    using Table = qb::tables::DataSet;
    using TableLink = std::function<void(QWidget* owner, Table& records)>;

    TxCardForm(CardDef def, QWidget* parent);

    // ---- the pieces a card builds with
    void buildSortLabels();
    void buildCardButtons();
    QToolButton* speedButton(const char* name, const QString& caption, const QString& hint,
                             qb::kit::Right right);
    // An address group whose boxes move on with Enter.
    TxAddressGroup* addressGroup(const AddressFields& fields, QWidget* parent);
    // The boxes; the number becomes an input a save needs.
    void setCardBoxes(CardBoxes boxes);
    // The sort, full list and print of the card's data set; the buttons follow.
    void setTableLinks(TableLink sort, TableLink all, TableLink print);

    // The next number into the number box, the last one into the labels.
    void NextNumber();
    QString number() const;
    QString name() const;
    const QString& folder() const { return m_folder; }
    Table& cardTable() { return m_table; }
    void updateFileCaptions();
    // Finds the record by its number; a pending input is saved first, and when
    // it is not the card keeps it.
    void Locate(QObject* sender, const TOpenRecordArgs& args);
    // A new record with the number of a received call. A number longer than
    // its telephone box holds is left out, and the message says which; the
    // card comes in front again after it.
    void NewFromPhone(const QString& phone, const QString& cidKey);
    // Before a window of the record's own opens (its orders, family,
    // transactions, documents, memo ...): the record read again from the
    // file and shown, so the window opens on the number and name stored now
    // (another PC may have renumbered it). False, with the deleted-record
    // message, when another PC deleted it (the card goes on to the record
    // after it) or the card shows none: then nothing is to open.
    bool ShowStored();

    // ---- what the card defines
    // Writes the boxes into the record (a new one or the one shown), linking the call.
    virtual void StoreRecord(bool isNew, const QString& cidKey) = 0;
    virtual void RemoveRecord(const QString& number) = 0;
    // The controls of windows or services besides the sort, list and print,
    // with whether each is there.
    virtual QList<std::pair<QObject*, bool>> LinkedControls() const = 0;
    // Before the number of a new record is checked.
    virtual void TidyNumber() {}
    // After a store, before the card goes back to browse.
    virtual void RecordStored() {}
    // After a save tried or a delete: windows that list the records follow.
    virtual void RecordsChanged() {}
    // The card's own part of the record shown, before the shared part.
    virtual void LoadOwnEntry(bool none) { Q_UNUSED(none); }
    // After the record was shown; `other`: not the one shown before.
    virtual void EntryShown(bool other) { Q_UNUSED(other); }
    // Before the tables open on show.
    virtual void PrepareShow() {}

    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    QWidget* FirstEntryInput() const override;
    QStringList ChangeFiles() const override;
    void DeleteCurrent() override;
    bool ConfirmCancel() override;
    void SortTable() override;
    void AllRecords() override;
    void PrintRecords() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void StateEntered() override;
    void FormShow() override;
    void FormClose() override;

  private:
    CardDef m_def;
    CardBoxes m_cardBoxes;
    Table m_table;
    Table m_doc;
    QString m_folder;
    QString m_cidKey;
    qint64 m_shownRec = 0; // the record the card shows; a reload of it keeps m_cidKey
    TableLink m_sort;
    TableLink m_all;
    TableLink m_print;
};
