#pragma once
// The ledgers' pickers: a modal list over a ledger's master list (banks,
// loans, cards) from which the entry window takes a name. Each picker is a
// SeekLook: its caption, table, columns, key field and the width its name is
// padded to, and its place.
//
// The list opens on its first row in the table's first order; the first
// column is yellow, the third light blue. "자료선택[F12]" (F12, Enter or a
// double click in the list) closes as OK, "작업취소[Esc]" cancels. Whatever
// closes it, the key field of the row under the cursor is copied into
// PickedName, trimmed and padded (a blank an older list stored before a name
// is none); the openers read it only after OK.

#include "core/kit/TxForm.h"
#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"

class QPushButton;

namespace qb::ledgers {

struct SeekLook {
    const char* objectName = "";
    QString caption;
    void (*open)(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild) = nullptr;
    bool commit = false;
    QList<kit::TxColumn> columns;
    QString keyField;
    int keyWidth = 0;
    QString positionKey; // also the grid layout's name
    int defTop = 0;
    int defLeft = 0;
};

// The query of the entries of one account, loan or card (ZNB03): the name
// compared trimmed, so an entry stored with the blank an older master list
// put before its names is found too.
QString LedgerNameQuery(const QString& name);

class TFormLedgerSeek : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormLedgerSeek(SeekLook look, QWidget* parent = nullptr);
    ~TFormLedgerSeek() override;

    // The key of the row under the cursor when the picker closed, padded.
    QString PickedName;

    tables::DataSet& Table() { return m_table; }
    const SeekLook& look() const { return m_look; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "자료선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "작업취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    SeekLook m_look;
    tables::DataSet m_table;
};

// The bank list's columns (ZNG01 to ZNG07), also those of its own window.
QList<kit::TxColumn> BankListColumns();

// " 은행찾기": the bank list ZNG.DBF; the name is ZNG01, 20 wide.
class TFormBankSeek : public TFormLedgerSeek {
    Q_OBJECT
  public:
    explicit TFormBankSeek(QWidget* parent = nullptr);
};

// " 대출찾기": the loan list ZNL.DBF; the name is ZNL01, 12 wide.
class TFormLentSeek : public TFormLedgerSeek {
    Q_OBJECT
  public:
    explicit TFormLentSeek(QWidget* parent = nullptr);
};

// " 카드찾기": the card list ZND.DBF; the name is ZND01, 14 wide.
class TFormCardSeek : public TFormLedgerSeek {
    Q_OBJECT
  public:
    explicit TFormCardSeek(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
