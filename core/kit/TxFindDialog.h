#pragma once
// TxFindDialog (" 자료찾기"): the text search that moves a list window's own
// table to the next record holding a text. The opener sets Table to its data
// set and runs the dialog modally; each search walks that data set in its
// current order and query, so the window's grid follows the record found.
//
// A member (TFormCoinFound, the ledgers' searches, the quotations') declares
// in a FindLook the fields whose text is searched, the result line, its hint
// lines, the switches at start and its placement.
//
// One search (Enter in the box or "▷"):
//  - the search text is the box trimmed, upper-cased unless "대소문자구분";
//    a blank text searches nothing and says so;
//  - "처음부터" starts at the first record, "현재부터" one record on;
//  - each record's text is its fields joined as stored, then trimmed, and
//    upper-cased unless "대소문자구분"; with "중간문자검색" it matches when the
//    search text occurs in it, otherwise only when both are equal;
//  - a match shows the result line and stays on that record; the end of the
//    table without one says "해당 자료를 찾을수가 없습니다." + CR +
//    "확인후 다시 작업바랍니다." and stays past the last record;
//  - then a beep, and the scope turns to "현재부터" so that the next search
//    goes on after the match. Typing in the box turns it back to "처음부터".
// The grids over the table are suspended during the walk (ControlsDisabled)
// and follow the table again afterwards; OnMoved tells the opener after
// every search, so that it can show the record found.
//
// Upper-casing touches the letters a to z only, as the stored texts' own case
// rules go no further.

#include "core/kit/TxForm.h"
#include "core/kit/xSeekRow.h"

#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qb::kit {

class TxCursor;

struct FindLook {
    QStringList fields;       // the text of a record: these fields joined as stored, trimmed
    QStringList resultFields; // the result line: these fields trimmed, joined with ", "; empty: `fields`
    std::function<QString(const TxCursor&)> result; // a result line of the member's own, before resultFields
    QStringList hints;        // label lines under the search row
    bool caseSensitive = false; // "대소문자구분" at start
    bool substring = true;      // "중간문자검색" at start
    QString positionKey;
    int defTop = 0;
    int defLeft = 0;
};

class TxFindDialog : public TxForm {
    Q_OBJECT
  public:
    explicit TxFindDialog(const FindLook& look, QWidget* parent = nullptr);
    ~TxFindDialog() override;

    // The opener's data set; not owned.
    TxCursor* Table = nullptr;
    // After each search, when the table has moved.
    std::function<void()> OnMoved;

    // One search as "▷" runs it; true when a record matched.
    bool Search();
    // The text a record is tested on, before upper-casing.
    QString RecordText() const;
    // The result line of the current record.
    QString ResultText() const;
    // The message at the end of the table.
    static QString NotFoundText();

    const FindLook& look() const { return m_look; }

    SeekRow& Row() { return *m_row; } // the caption, the box, "▷" and the result line
    QCheckBox* CheckBoxCase = nullptr;       // "대소문자구분"
    QCheckBox* CheckBoxMiddle = nullptr;     // "중간문자검색"
    QRadioButton* RadioButtonCurrent = nullptr; // "현재부터"
    QRadioButton* RadioButtonFirst = nullptr;   // "처음부터"
    QPushButton* ButtonClose = nullptr;         // "종료[Esc]"

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    bool matches(const QString& wanted) const;

    FindLook m_look;
    std::unique_ptr<SeekRow> m_row;
};

} // namespace qb::kit
