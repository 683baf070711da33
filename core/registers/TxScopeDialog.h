#pragma once
// TxScopeDialog: the multi-condition dialogs of the registers ("...이면서
// ...인"). A dialog is defined by its rows: each row is a tick box and what
// the user gives for it (a range of two boxes, one text, or a choice of
// words), and the condition it adds to the filter when ticked. The dialog
// turns the ticked rows into one filter of the engine's query language; the
// register then marks the records that pass it (xMarkQuery).
//
// The conditions are kept per PC in an INI file of <program>\LOG, one section
// per dialog: the tick under "C" + key ("Y" or "N"), the first box or the
// choice's word under "F" + key, the second box under "T" + key. A value not
// stored yet reads as "_", which shows as an empty box. Closing the dialog by
// either button writes them all, so a cancelled dialog shows the same
// conditions next time.
//
// Every text the user typed goes into the filter as a literal through
// xQuoted: a typed double quote is dropped and can never end the literal.

#include "core/kit/TxForm.h"

#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class TxEdit;

// One word of a choice row: its caption, the word stored in the INI file and
// the condition it adds (empty: none).
struct TScopeChoice {
    QString caption;
    QString stored;
    QString condition;
};

struct TScopeRow {
    enum class Kind {
        Range,      // ( F >= "from" ) .and. ( F <= "to"), inclusive
        Contains,   // ( "text" $ F ), over several fields joined by .or.
        BeginsWith, // ( F = "text" ): the engine's =, the field begins with the text
        Exact,      // ( F = "text" ), the text padded to the field's width: an identical value only
        Choice,     // the condition of the chosen word
    };

    QString caption; // the tick box
    QString key;     // the INI keys: "C" + key, "F" + key, "T" + key
    Kind kind = Kind::Contains;
    QStringList fields;      // Contains: one or more fields; the others: one
    QString mask;            // the boxes' text format (TxEdit); empty: plain
    int length = 0;          // a plain box's length in bytes (0: no limit)
    bool alignRight = false; // a number: right-aligned to `length`, trimmed while typed in
    bool trimmed = false;    // the text is trimmed before it is used and stored
    bool hangul = false;     // the box types Hangul
    int width = 0;           // Exact: the field's width in bytes
    QList<TScopeChoice> choices;
    int defaultChoice = 0;                        // shown when the stored word is none of the choices
    QString defaultValue = QStringLiteral("_");   // of the "F" key when none is stored
    // A code list (xTable.h): Enter in the box while it is blank picks an entry into it.
    QString pickCode;
};

// What the user gave for one row.
struct TScopeCondition {
    bool ticked = false;
    QString from; // the first box, or the only one
    QString to;
    int choice = 0;
};

// The text of a row's box as it goes into the filter (alignment and trimming).
QString xScopeValue(const TScopeRow& row, const QString& typed);
// The condition of one row, ticked or not; empty when it adds none.
QString xScopeCondition(const TScopeRow& row, const TScopeCondition& condition);
// The filter of the ticked rows, in row order: ".T." followed by " .and. "
// and each condition, then without its first nine characters when any was
// added (so that it begins " ( "); ".T." when none is ticked.
QString xScopeFilter(const QList<TScopeRow>& rows, const QList<TScopeCondition>& conditions);

class TxScopeDialog : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TxScopeDialog(QWidget* parent = nullptr);
    ~TxScopeDialog() override;

    // The filter built on close; the opener reads it after ResultOK.
    QString Filter;

    const QList<TScopeRow>& rows() const { return m_rows; }
    // The conditions as the controls hold them.
    QList<TScopeCondition> Conditions() const;

    // Per row (null where the row has none).
    QList<QCheckBox*> TickBoxes;
    QList<TxEdit*> FromBoxes;
    QList<TxEdit*> ToBoxes;
    QList<QButtonGroup*> ChoiceGroups;
    QPushButton* ButtonOK = nullptr;     // "확인[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    // The concrete dialog's constructor: its rows, its INI file in
    // <program>\LOG and its section. Builds the controls.
    void setRows(const QList<TScopeRow>& rows, const QString& iniName, const QString& section);

    void FormShow() override;
    void FormClose() override;

  private:
    QString iniPath() const;
    void readConditions();
    void writeConditions();
    // A range of numbers: entering either box trims both, leaving either
    // right-aligns both.
    void alignPair(int row, bool align);

    QList<TScopeRow> m_rows;
    // The application's focus changes: dropped before the boxes go, whose
    // destruction moves the focus while the rows are gone already.
    QMetaObject::Connection m_focusWatch;
    QString m_iniName;
    QString m_section;
};
