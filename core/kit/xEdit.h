#pragma once
// xEdit: TxEdit, the single-line input box of almost every window (names,
// amounts, dates, times, telephone numbers, postcodes, registration numbers).
//
// One format, TextFormat, decides how a box behaves:
//   empty              a plain edit box;
//   holding ",999"     numeric: the text is laid out right-aligned with blanks and
//                      thousands separators when assigned and when the box is left
//                      ("999,999,999": "7654321" shows "  7,654,321"); entered by
//                      a key or a click, the box selects its whole text; typing
//                      refuses, with a beep, a "." and the digits after it (the
//                      formats are whole) and a digit beyond the format's "9"s;
//   anything else      an edit mask (xEditLib.h) typed in overwrite mode: the
//                      literals stand in place, empty positions show the blank
//                      character ("    .  .  " for an empty "9999.99.99" box).
//                      Dates are typed with or without their dots: a "." right
//                      after the cursor moved over it by itself is taken as it,
//                      one closing a month or day of one digit pads it with "0".
//
// Number boxes (numeric, and masks of digits only such as "999") take what is
// typed as the number meant, however the box was reached:
//   - holding only their empty value (blanks, "0", or the default the window laid
//     with SetDefault), a typed, pasted or committed digit or "-" replaces it
//     wherever the caret stands ("0" with the caret before it takes 7000 as 7000);
//   - entered (by Tab, Enter or a click), the box's whole text is selected, and
//     the first click after that keeps it so wherever it lands, unless it drags;
//     a double-click selects the whole number, never the blanks before it;
//   - leaving the box lays the number out, and that is the value read;
//   - a paste (or an input method's commit of several characters) is the
//     figure it shows, group separators dropped; it is taken by the typing
//     rules when its digits fit, else refused whole (tooLongText names
//     the box's caption, boxCaption, and its limit) and the box keeps what it had.
// A mask box (a telephone, registration number, date, time...) takes a figure
// typed after a click anywhere in it, after Home or after entering it as the
// whole figure: the first character clears what the box showed (a stored
// figure, or what the window laid in: today, "01 -") and goes to its first
// place, so that what is stored is exactly what was typed. Keys that move the
// caret (the arrows, End) or edit in place (Delete, Backspace) keep the figure,
// and what is typed next overwrites from the caret. A paste is the whole
// figure wherever the caret stands (over several places selected it goes
// there when it fits). A figure longer than the places is refused with a
// message naming the box and its limit (tooLongText), the box keeping what it
// had; a time box ("99:99") refuses a time the clock lacks (TimeError), as a
// date box its dates.
// Date boxes (dates, year-months "9999.99", month-days "99.99") refuse a date
// the calendar lacks: leaving the box, and TxForm::leaveFocusedBox before a
// save, name the month's days and put the focus back on the field, the input
// kept. A date only laid in (a stored one) is shown as it is and not judged.
// KeyEnter and KeyArrow make Enter and the up and down arrows move the focus like
// Tab and Shift+Tab.
//
// Text is the value: in mask mode derived from the display text EditText (the
// QLineEdit text); SetText lays a value into the box. Widths, positions and
// MaxLength count bytes of code page 949, so a Hangul syllable counts two.
// Hangul typed through an input method works in plain and numeric boxes and, at
// paired letter positions ("LL", "cc"), in mask boxes.
//
// Set the text through SetText, never through QLineEdit::setText, or the mask is
// bypassed. The other published properties of the box (ReadOnly, Enabled, echo
// mode for PasswordChar, ...) are QLineEdit's own.

#include "core/kit/xEditLib.h"

#include <QLineEdit>
#include <QPointF>

#include <functional>
#include <stdexcept>

class QValidator;

// The box's own exception: a required mask position left empty.
class EDBEditError : public std::runtime_error {
  public:
    explicit EDBEditError(const QString& text);
    QString Text() const { return QString::fromUtf8(what()); }

    static QString InvalidInput() { return QStringLiteral("Invalid input value"); }
    // Two blanks after the full stop.
    static QString InvalidInputEscape() {
        return QStringLiteral("Invalid input value.  Use escape key to abandon changes");
    }
};

class QToolButton;

class TxEdit : public QLineEdit {
    Q_OBJECT

  public:
    // Handlers of the window. OnKeyDown runs before the box's own key handling and
    // stops it by setting the key to 0; OnKeyPress sees each typed character
    // before it is taken and stops it by setting it to a null QChar.
    using KeyEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
    using KeyPressEvent = std::function<void(QChar& key)>;
    using NotifyEvent = std::function<void()>;

    enum class ImeMode { DontCare, Alpha, Hangul };

    explicit TxEdit(QWidget* parent = nullptr);
    ~TxEdit() override;

    bool KeyEnter() const { return m_keyEnter; }
    void SetKeyEnter(bool on) { m_keyEnter = on; }
    bool KeyArrow() const { return m_keyArrow; }
    void SetKeyArrow(bool on) { m_keyArrow = on; }
    QString TextFormat() const { return m_textFormat; }
    void SetTextFormat(const QString& format);
    // In CP949 bytes; 0 means no limit. A mask box's is always its display width.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    // The background as a colour value in blue-green-red order ($FFFFFF white).
    quint32 Color() const { return m_color; }
    void SetColor(quint32 bgr);
    void SetImeMode(ImeMode mode);

    // The caption that messages name the box by; unset, boxCaption finds the
    // label beside it.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    // The value text: in mask mode without blanks (and without literals when the
    // mask says so); in the other modes the display text as it stands. A
    // telephone box (IsPhoneFormat) holding no digit after its area code or
    // mobile prefix has the blank value (xPhoneValue): "01 -" is no number.
    QString Text() const;
    // A telephone layout: two to four "#", a dash and "#"s ("###-##########").
    static bool IsPhoneFormat(const QString& format);
    void SetText(const QString& value);
    // A number box: lays `value` in as SetText does, as the box's default (a
    // new row's quantity "1"): until it is changed, the first digit typed
    // replaces it as it replaces a shown "0".
    void SetDefault(const QString& value);
    // The display text, literals and blank characters included.
    QString EditText() const { return text(); }
    // Length of the display text in CP949 bytes.
    int GetTextLen() const;
    // A format that is not empty and holds no ",999": the mask rules apply.
    bool IsMasked() const;

    // The numeric layout: the digits of `value` walked into the "9"s of `format`
    // from the right, separators only between digits, a leading "-" kept, then
    // padded on the left to the format's length. No digit at all gives blanks;
    // more digits than the format's "9"s give "#" over the whole width.
    static QString FormatNumber(const QString& value, const QString& format);

    // Assigns the empty text (mask mode: blanks and literals; numeric: blanks).
    virtual void Clear();
    virtual bool EditCanModify() { return true; }
    // Undoes the user's changes since the box was entered.
    virtual void Reset();
    // False with the failing position (a 0-based byte position) when a required
    // position of the display text is empty.
    virtual bool Validate(const QString& display, int& pos);
    // Beeps and throws EDBEditError.
    virtual void ValidateError();
    // Mask mode, after a change by the user: a failing check takes the focus
    // back, puts the cursor on the position and throws through ValidateError.
    virtual void ValidateEdit();
    // Closes what the user typed into a date box: a month or day typed with one
    // digit gets its leading "0" ("2023.2.5" reads "2023.02.05"). Leaving the
    // box and Enter do it, and a window's bound keys before they act (TxForm);
    // a value assigned through SetText is left as laid.
    void FinishTyping();
    // Which calendar a date box's date is of. A window whose date may be lunar
    // (a birthday with its solar/lunar box) answers through CalendarOfDate; a
    // lunar month has up to 30 days, and while the calendar is not known yet
    // a day either calendar has passes.
    enum class DateCalendar { Solar, Lunar, Either };
    // A date as a date box of `format` shows it, checked against the calendar:
    // empty when it exists (or holds too little to tell: a blank field is not
    // judged), else the message naming the days of its month. `position`
    // receives the byte position of the field at fault.
    static QString DateError(const QString& format, const QString& display,
                             DateCalendar calendar = DateCalendar::Solar, int* position = nullptr);
    // A time as a time box of `format` ("99:99", "##:##") shows it: empty when
    // the clock has it (a blank field is not judged), else the message naming
    // the hours or minutes there are.
    static QString TimeError(const QString& format, const QString& display, int* position = nullptr);
    // A date box holding a date the user changed and the calendar lacks (a
    // time box, a time the clock lacks): the
    // focus goes back to it, its field selected, and the message is shown.
    // False then; true for every other box.
    bool CheckDate();
    // Applies what leaving the box applies while the focus stays in it: the
    // date's closing, the number's layout, the mask's check (false, the error
    // shown, when it fails) and the window's OnExit. A save pressed by its key
    // runs it first (TxForm::leaveFocusedBox).
    bool ApplyExit();

    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    // A date box's calendar (unset: solar); see dateCalendarFrom.
    std::function<DateCalendar()> CalendarOfDate;

    // Seams. The beep (tests count it), and where an EDBEditError raised inside
    // the box's own event handling is shown: the window kit's default error
    // handler installs itself here (until then the text goes to the log).
    static void SetBeep(std::function<void()> beep);
    static void SetErrorHandler(std::function<void(const QString&)> handler);

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    bool isNumeric() const;
    // Numeric, or a mask of digit positions only.
    bool isNumberBox() const;
    bool isDateBox() const;
    // A number box showing nothing but its empty value or its default; a date
    // box showing no digit.
    bool holdsEmptyValue() const;
    bool wholeTextSelected() const;
    // A mask box showing only blanks and its literals.
    bool maskBlank() const;
    // The date check of ValidateEdit and CheckDate: the message, and the
    // field's position through `pos`; empty when the date may stay.
    QString typedDateError(int& pos) const;
    // Selects the date field that starts at byte position p.
    void selectDateField(int p);
    QByteArray displayBytes() const;
    int byteToIndex(const QByteArray& display, int p) const;
    int indexToByte(int index) const;
    void selectionBytes(int& from, int& to) const;
    int cursorByte() const;
    void placeCursor(int p);
    void selectBytes(int anchor, int caret);
    void applyOverwrite();
    void setDisplay(const QByteArray& display, int cursor);
    void applyColor();
    void updateValidator();
    static void beep();
    static void reportError(const QString& text);
    // Runs ValidateEdit and shows its error; false when the check failed.
    bool checkEdit();

    // Numeric mode: what of `typed` the box takes. A "." and the digits after
    // it are refused (every numeric format is whole), and so is a digit beyond
    // the format's "9"s; a refusal beeps. A box holding its empty value is
    // selected whole first when `typed` starts a number.
    QString numericAccepted(const QString& typed);
    void insertTyped(const QString& text);

    // Mask mode editing. typeChar is false when the character, one past the
    // places, refused the figure typed.
    bool typeChar(QChar ch);
    // What comes next starts a figure: anew at the first place (a click, Home,
    // the entry, a value laid in), or where the caret stands.
    void startFigure(bool anew);
    void deleteSelection();
    void backspace();
    void cutSelection();
    // A paste that does not fit (more digits than a number box holds, more
    // characters than a mask has places) is refused whole: a beep and the
    // message naming the box's caption and its limit, the box as it was.
    void pasteText(const QString& pasted);
    // `text` laid into `display` from byte position `from`, over [from, to):
    // the display and where the laying stopped; no display when it takes none
    // of its characters, or runs past the places (tooLong).
    struct Laid {
        QByteArray display;
        int end = 0;
        bool tooLong = false;
    };
    Laid laidIn(QByteArray display, int from, int to, const QString& text) const;
    QString tooLongText(const QString& figure) const;
    void refuseTooLong(const QString& figure);
    void shiftArrow(bool right);
    // Plain boxes: a paste cut to the room left, but a figure (digits and
    // their separators) taken whole or refused whole. Numeric boxes: the figure
    // the paste shows ("7,000" is 7000), taken by the number rules, or refused whole.
    void plainPaste(const QString& pasted);

    QString m_caption;
    bool m_keyEnter = true;
    bool m_keyArrow = true;
    bool m_autoSelect = true;
    QString m_textFormat;
    xEditLib::EditMask m_mask;
    int m_maxLength = 0;
    quint32 m_color = 0xFFFFFF;
    bool m_reentering = false;
    bool m_entered = false;
    bool m_shiftSelecting = false;
    int m_anchor = 0;
    int m_caret = 0;
    int m_buttonDownX = 0;
    // Mask mode: what the user's typing just did, for the next character. Any
    // other key, a click or a change of focus ends the run.
    struct TypingRun {
        int skippedTo = -1; // typing moved the cursor by itself over literals to here,
        QByteArray skipped; // passing these: one of them typed next is taken as passed
        int freshField = -1; // a date field that typing entered: its first digit starts it anew
        bool typed = false;  // the last key typed a character
    };
    TypingRun m_run;
    // Mask mode: the next character typed or pasted starts the figure anew at
    // the first place (after a click, Home, the entry, a value laid in).
    bool m_startAnew = false;
    // What the box showed before the figure being typed (null between figures).
    QString m_figureStart;
    // Numeric mode: a "." was refused; digits typed after it are refused too
    // until the caret moves or the text is edited otherwise.
    bool m_fraction = false;
    // The whole text selected by entering the box, not touched since by a key or a click.
    bool m_entrySelection = false;
    // A number box: a press on its whole selected text, kept until the
    // release unless the mouse drags; the press, to start the drag from.
    bool m_pressKeeps = false;
    QPointF m_pressAt;
    // The display SetDefault laid, while it stands.
    QString m_defaultShown;
    bool m_phone = false;
    QString m_oldValue;
    QValidator* m_validator = nullptr;
};

// The caption that names `box` in a message: TxEdit::Caption when set, a label
// whose buddy it is, else the label (or clickable caption) laid out on its left
// in its row (with no other box between them) or right above it (a column's
// heading), else the nearest one on its left past another box (a caption over
// two boxes); a row's number passed over;
// spacing and key hints dropped ("입 금 액" reads "입금액"). Empty when there is none.
QString boxCaption(const QWidget* box);
// The message for a figure too large for `box`: its caption, the largest
// figure it takes (`limit`, as shown) and the figure refused.
QString figureTooLargeText(const QWidget* box, const QString& limit, const QString& figure);
// A box named `name` that Enter leaves for the next one: plain of at most
// `maxLength` bytes (0: any), or with the text format `format`.
TxEdit* entryBox(QWidget* parent, const QString& name, int maxLength, const QString& format = QString());
// Lays a telephone box's number out (xPhoneFormat); a box without a number
// keeps what it shows, so the prefix a window put there stays to type after.
void layOutPhone(TxEdit* box);
// A flat caption beside a box that does something for it when clicked (opens
// its calendar or pick list); it never takes the focus from the box.
QToolButton* clickableCaption(QWidget* parent, const QString& name, const QString& text);
// A box shown grey in every state, read only, that never takes the focus.
TxEdit* readOnlyBox(QWidget* parent, const QString& name);
// Enter in `box` while `when` holds runs `act` (under the default handler)
// instead of moving on: a blank box opens its calendar or pick list.
void onEnterWhen(TxEdit* box, std::function<bool()> when, std::function<void()> act);
// A period typed into two date boxes: false, with "기간을 확인하세요." and the
// focus on the box at fault, when its end is blank or its start lies after
// its end (a blank start is from the first day there is).
bool checkPeriod(TxEdit* from, TxEdit* to);
// A date box holding part of a date (some places typed, others blank) is
// refused with the date message, the focus on it; empty or whole passes.
bool checkWholeDate(TxEdit* box);
// A masked box holding nothing but blanks and its literals (". : -").
bool maskEmpty(const QString& text);
// The date in `date` is of the calendar `solarLunar` names: "음" lunar, "양"
// solar, anything else not known yet.
void dateCalendarFrom(TxEdit* date, const TxEdit* solarLunar);

