// xEdit: the formatted input box.
#include "core/kit/xEdit.h"

#include <QToolButton>

#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <utility>

namespace cp = qb::cp949;

EDBEditError::EDBEditError(const QString& text) : std::runtime_error(text.toStdString()) {}

namespace {

std::function<void()>& beepHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void(const QString&)>& errorHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

QColor fromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kYellow = 0x00FFFF; // blue-green-red order

// Focus changes inside the window; activation of another window or a pop-up
// menu is no entry or exit of the box.
bool isControlFocusChange(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A pasted figure read as the number it shows: the blanks and line break
// around it dropped, and, when it is written as a number ("-7,000", "12,500.75"),
// its group separators and the zeros leading its digits. Anything else is
// returned trimmed, for the typing rules to judge.
QString pastedFigure(const QString& clip) {
    const QString t = clip.trimmed();
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') ++i;
    const qsizetype start = i;
    QString digits;
    for (; i < t.size() && (isAsciiDigit(t[i]) || t[i] == u','); ++i)
        if (t[i] != u',') digits.append(t[i]);
    if (digits.isEmpty() || t[start] == u',') return t;
    const qsizetype fraction = i;
    if (i < t.size() && t[i] == u'.') ++i;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i;
    if (i != t.size()) return t;
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits[lead] == u'0')
        ++lead;
    return t.left(start) + digits.mid(lead) + t.mid(fraction);
}

// A text that is a figure: digits, with the signs and separators figures are
// written with ("-12.5", "1,200", "010-1234-5678", "2026.12.15"), around it
// at most a line break.
bool isFigure(const QString& clip) {
    const QString t = clip.trimmed();
    static const QString marks = QStringLiteral("+-,.:/ ");
    return std::any_of(t.cbegin(), t.cend(), isAsciiDigit) &&
           std::all_of(t.cbegin(), t.cend(), [](QChar c) { return isAsciiDigit(c) || marks.contains(c); });
}

// The digits of a figure before its fraction.
int wholeDigits(const QString& figure) {
    const qsizetype dot = figure.indexOf(u'.');
    const QString whole = dot < 0 ? figure : figure.left(dot);
    return int(std::count_if(whole.cbegin(), whole.cend(), isAsciiDigit));
}

// "입금액이" or "판매금액이" but "수량이"/"단가가": the subject particle after a caption.
QString withSubject(const QString& caption) {
    const QChar last = caption.isEmpty() ? QChar() : caption.back();
    const bool closed = last.unicode() >= 0xAC00 && last.unicode() <= 0xD7A3
                            ? (last.unicode() - 0xAC00) % 28 != 0
                            : isAsciiDigit(last) && QStringLiteral("013678").contains(last);
    return caption + (closed ? QStringLiteral("이") : QStringLiteral("가"));
}

// A caption as a message names it: spacing, mnemonics, key hints ("[F2]") and
// a closing colon dropped ("입 금 액" reads "입금액").
QString cleanCaption(QString text) {
    static const QRegularExpression hint(QStringLiteral("\\[[^\\]]*\\]"));
    text.remove(hint);
    text.remove(u'&');
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    while (text.endsWith(u':') || text.endsWith(u'*'))
        text.chop(1);
    return text;
}

// Plain and numeric boxes: MaxLength counts CP949 bytes.
class ByteLimitValidator : public QValidator {
  public:
    ByteLimitValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override {
        return cp::byteLength(input) <= m_limit ? Acceptable : Invalid;
    }

  private:
    int m_limit;
};

} // namespace

TxEdit::TxEdit(QWidget* parent) : QLineEdit(parent) {
    QFont f;
    // A fixed-pitch Korean face, so that numbers laid out with blanks line up.
    f.setFamilies(
        {QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(11);
    setFont(f);
    QLineEdit::setMaxLength(32767);
    applyColor();
    resize(62, sizeHint().height());
}

TxEdit::~TxEdit() = default;

void TxEdit::SetBeep(std::function<void()> beep) {
    beepHook() = std::move(beep);
}
void TxEdit::SetErrorHandler(std::function<void(const QString&)> handler) {
    errorHook() = std::move(handler);
}

void TxEdit::beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void TxEdit::reportError(const QString& text) {
    // KIT: the default error handler of the window kit shows the text.
    if (errorHook())
        errorHook()(text);
    else
        qWarning("%s", qPrintable(text));
}

// ---------------------------------------------------------------- properties

bool TxEdit::isNumeric() const {
    return m_textFormat.contains(QLatin1String(",999"));
}
bool TxEdit::IsMasked() const {
    return !m_textFormat.isEmpty() && !isNumeric();
}
bool TxEdit::isNumberBox() const {
    return isNumeric() || (IsMasked() && m_mask.isNumberMask());
}
bool TxEdit::isDateBox() const {
    return IsMasked() && m_mask.isDateMask();
}

bool TxEdit::holdsEmptyValue() const {
    const QString shown = text();
    if (isDateBox()) return std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); });
    if (!isNumberBox()) return false;
    if (!m_defaultShown.isEmpty() && shown == m_defaultShown) return true;
    // A numeric box: blanks and separators with at most zeros ("", "          0").
    // A mask: blanks only, as a "0" typed there is the start of "05".
    return std::all_of(shown.cbegin(), shown.cend(), [this](QChar c) {
        if (IsMasked()) return c == u' ' || c == QLatin1Char(m_mask.blank());
        return c == u'0' || c == u' ' || c == u',';
    });
}

bool TxEdit::wholeTextSelected() const {
    return !text().isEmpty() && selectionStart() == 0 && selectedText().size() == text().size();
}

void TxEdit::SetTextFormat(const QString& format) {
    if (format == m_textFormat) return;
    const int cursor = cursorByte();
    // The value out of the old format...
    QString raw;
    if (IsMasked())
        raw = cp::decode(m_mask.rawValue(displayBytes()));
    else if (isNumeric())
        raw = xTrim(text());
    else
        raw = text();

    m_textFormat = format;
    m_mask = IsMasked() ? xEditLib::EditMask(format) : xEditLib::EditMask();
    m_phone = IsPhoneFormat(format);
    m_shiftSelecting = false;

    // ...into the new one: input characters fill the input positions in order.
    QString shown;
    if (IsMasked()) {
        QByteArray d = m_mask.fillInputs(cp::encode(raw), m_mask.blank());
        for (int p = 0; p < d.size(); p += std::max(1, xEditLib::charWidthAt(d, p)))
            if (!m_mask.isLiteral(p) && d[p] == ' ') d[p] = m_mask.blank();
        shown = cp::decode(d);
    } else if (isNumeric()) {
        shown = FormatNumber(raw, format);
    } else {
        shown = raw;
    }
    m_maxLength = IsMasked() ? m_mask.width() : 0;
    updateValidator();
    // Dropped text would bypass the mask and the number rules.
    setAcceptDrops(m_textFormat.isEmpty());
    if (shown != text()) QLineEdit::setText(shown);
    m_oldValue = text();
    if (hasFocus()) {
        if (IsMasked())
            placeCursor(std::min(cursor, m_mask.width()));
        else
            setCursorPosition(std::min(byteToIndex(displayBytes(), cursor), int(text().size())));
    }
}

void TxEdit::SetMaxLength(int length) {
    m_maxLength = IsMasked() ? m_mask.width() : std::max(0, length);
    updateValidator();
}

void TxEdit::updateValidator() {
    // A number box is limited by its format's digits, not by the blanks and
    // separators of its layout.
    const bool wanted = !IsMasked() && !isNumeric() && m_maxLength > 0;
    if (m_validator) {
        setValidator(nullptr);
        delete m_validator;
        m_validator = nullptr;
    }
    if (wanted) {
        m_validator = new ByteLimitValidator(m_maxLength, this);
        setValidator(m_validator);
    }
}

void TxEdit::SetColor(quint32 bgr) {
    m_color = bgr & 0xFFFFFF;
    applyColor();
}

void TxEdit::applyColor() {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, fromBgr(m_color));
    setPalette(pal);
}

void TxEdit::SetImeMode(ImeMode mode) {
    Qt::InputMethodHints hints = inputMethodHints() & ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    if (mode == ImeMode::Alpha) hints |= Qt::ImhPreferLatin;
    setInputMethodHints(hints);
}

// ---------------------------------------------------------------- text

QString TxEdit::Text() const {
    if (IsMasked()) {
        const QString value = cp::decode(m_mask.valueText(displayBytes()));
        return m_phone ? xPhoneValue(value) : value;
    }
    return text();
}

bool TxEdit::IsPhoneFormat(const QString& format) {
    // "###-##########" (a mobile) or "####-#########" (a telephone).
    const qsizetype dash = format.indexOf(QLatin1Char('-'));
    if (dash < 2 || dash > 4 || dash + 1 >= format.size()) return false;
    for (qsizetype i = 0; i < format.size(); ++i)
        if (i != dash && format[i] != QLatin1Char('#')) return false;
    return true;
}

void TxEdit::SetText(const QString& value) {
    QString shown;
    if (IsMasked())
        shown = cp::decode(m_mask.layValue(cp::encode(value)));
    else if (isNumeric())
        shown = FormatNumber(value, m_textFormat);
    else
        shown = value;
    if (shown != text()) {
        const int cursor = cursorByte();
        QLineEdit::setText(shown);
        if (IsMasked() && hasFocus()) placeCursor(std::min(cursor, m_mask.width()));
    }
    setModified(false);
    m_oldValue = text();
    m_defaultShown.clear();
    m_run = {};
    startFigure(true);
    m_fraction = false;
}

void TxEdit::SetDefault(const QString& value) {
    SetText(value);
    m_defaultShown = text();
}

int TxEdit::GetTextLen() const {
    return int(cp::byteLength(text()));
}

void TxEdit::Clear() {
    SetText(QString());
}

QString TxEdit::FormatNumber(const QString& value, const QString& format) {
    QString digits;
    for (QChar c : value)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    const int length = int(format.size());
    // An overflow shown stays one when the box is laid out again (left).
    if (digits.isEmpty() && value.contains(QLatin1Char('#'))) return QString(length, QLatin1Char('#'));
    if (digits.isEmpty()) return QString(length, QLatin1Char(' '));
    // A number wider than the format is shown as an overflow, never cut to
    // its last digits, which would show another number.
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0'))
        ++lead;
    if (digits.size() - lead > format.count(QLatin1Char('9'))) return QString(length, QLatin1Char('#'));

    const QString f = format.trimmed();
    QString out;
    qsizetype d = digits.size() - 1;
    for (qsizetype i = f.size() - 1; i >= 0 && d >= 0; --i) {
        const QChar c = f[i];
        if (c == QLatin1Char('9'))
            out.prepend(digits[d--]);
        else if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-'))
            out.prepend(c);
    }
    if (xTrim(value).startsWith(QLatin1Char('-'))) out.prepend(QLatin1Char('-'));
    // A negative number that fills the format is one wider than it: cutting it
    // to the format's length would drop its last digit and make it another number.
    if (out.size() < length) return QString(length - out.size(), QLatin1Char(' ')) + out;
    return out;
}

QString TxEdit::numericAccepted(const QString& typed) {
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // The first character of a number replaces an empty value wherever the caret stands.
    const QChar first = typed.isEmpty() ? QChar() : typed.front();
    if ((isDigit(first) || first == u'-') && holdsEmptyValue()) selectAll();
    const int room = int(m_textFormat.count(QLatin1Char('9')));
    // Both texts are held here: the iterators of one temporary never meet another's.
    const QString shown = text();
    const QString selected = selectedText();
    int digits = int(std::count_if(shown.cbegin(), shown.cend(), isDigit)) -
                 int(std::count_if(selected.cbegin(), selected.cend(), isDigit));
    QString out;
    bool refused = false;
    for (QChar c : typed) {
        if (c == QLatin1Char('.')) {
            m_fraction = true;
            refused = true;
            continue;
        }
        if (isDigit(c)) {
            if (m_fraction || digits >= room) {
                refused = true;
                continue;
            }
            ++digits;
        }
        out.append(c);
    }
    if (refused) beep();
    return out;
}

void TxEdit::insertTyped(const QString& text) {
    if (isReadOnly()) return;
    const QString taken = isNumeric() ? numericAccepted(text) : text;
    if (!taken.isEmpty()) insert(taken);
}

// ---------------------------------------------------------------- checking

void TxEdit::Reset() {
    if (!isModified()) return;
    QLineEdit::setText(m_oldValue);
    setModified(false);
    startFigure(true);
    if (IsMasked() && hasFocus()) placeCursor(0);
}

bool TxEdit::Validate(const QString& display, int& pos) {
    pos = m_mask.validate(cp::encode(display));
    return pos < 0;
}

void TxEdit::ValidateError() {
    beep();
    throw EDBEditError(EDBEditError::InvalidInputEscape());
}

void TxEdit::ValidateEdit() {
    if (!IsMasked() || !isModified()) return;
    int pos = -1;
    QString dateError;
    if (Validate(text(), pos)) {
        dateError = typedDateError(pos);
        if (dateError.isEmpty()) return;
    }
    // Only a focus actually taken back is a re-entry; a box that kept the focus
    // (Enter) saves its old value normally on its next entry.
    if (!hasFocus()) {
        m_reentering = true;
        setFocus(Qt::OtherFocusReason);
    }
    if (dateError.isEmpty()) {
        startFigure(false);
        placeCursor(pos);
        ValidateError();
    }
    selectDateField(pos);
    beep();
    throw EDBEditError(dateError);
}

QString TxEdit::DateError(const QString& format, const QString& display, DateCalendar calendar,
                          int* position) {
    const xEditLib::EditMask mask(format);
    if (!mask.isDateMask()) return {};
    const QByteArray d = mask.normalized(cp::encode(display));
    // The fields between the dots: where each starts, how wide, its digits.
    struct Field {
        int at = -1;
        int width = 0;
        QByteArray digits;
        int value() const { return digits.isEmpty() ? -1 : digits.toInt(); }
    };
    QList<Field> fields;
    for (int p = 0; p < mask.width();) {
        if (mask.isLiteral(p)) {
            ++p;
            continue;
        }
        Field f;
        f.at = p;
        for (; p < mask.width() && !mask.isLiteral(p); ++p, ++f.width)
            if (d[p] >= '0' && d[p] <= '9') f.digits += d[p];
        fields << f;
    }
    Field year, month, day;
    const auto widths = [&](std::initializer_list<int> w) {
        return std::equal(fields.cbegin(), fields.cend(), w.begin(), w.end(),
                          [](const Field& f, int width) { return f.width == width; });
    };
    if (widths({4, 2, 2})) {
        year = fields[0];
        month = fields[1];
        day = fields[2];
    } else if (widths({4, 2})) {
        year = fields[0];
        month = fields[1];
    } else if (widths({2, 2})) {
        month = fields[0];
        day = fields[1];
    } else {
        return {};
    }
    const QString heading = QStringLiteral("날짜를 확인하세요.\r\r");
    const auto refuse = [&](const Field& f, const QString& text) {
        if (position) *position = f.at;
        return heading + text;
    };
    const int m = month.value();
    if (m >= 0 && (m < 1 || m > 12)) return refuse(month, QStringLiteral("월은 1월부터 12월까지입니다."));
    const int dd = day.value();
    if (dd < 0) return {};
    if (m < 0)
        return dd >= 1 && dd <= 31 ? QString() : refuse(day, QStringLiteral("일은 1일부터 31일까지입니다."));
    // A year not typed whole is not known: February may then have 29 days.
    const int y = year.digits.size() == 4 && year.value() > 0 ? year.value() : 0;
    const int solar = y > 0 ? QDate(y, m, 1).daysInMonth() : (m == 2 ? 29 : QDate(2001, m, 1).daysInMonth());
    const int lunar = 30;
    const int last = calendar == DateCalendar::Solar   ? solar
                     : calendar == DateCalendar::Lunar ? lunar
                                                       : std::max(solar, lunar);
    if (dd >= 1 && dd <= last) return {};
    if (last != solar) return refuse(day, QStringLiteral("음력 ") + xMonthDaysText(0, m, last));
    return refuse(day, xMonthDaysText(y, m, last));
}

QString TxEdit::TimeError(const QString& format, const QString& display, int* position) {
    const xEditLib::EditMask mask(format);
    // "99:99" or "##:##": hours and minutes of two places each.
    if (mask.width() != 5 || !mask.isLiteral(2) || mask.at(2).literal != ':' || mask.isLiteral(0) ||
        mask.isLiteral(1) || mask.isLiteral(3) || mask.isLiteral(4))
        return {};
    const QByteArray d = mask.normalized(qb::cp949::encode(display));
    const auto field = [&d](int at) {
        QByteArray digits;
        for (int p = at; p < at + 2; ++p)
            if (d[p] >= '0' && d[p] <= '9') digits += d[p];
        return digits.isEmpty() ? -1 : digits.toInt();
    };
    const QString heading = QStringLiteral("시간을 확인하세요.\r\r");
    if (field(0) > 23) {
        if (position) *position = 0;
        return heading + QStringLiteral("시는 0시부터 23시까지입니다.");
    }
    if (field(3) > 59) {
        if (position) *position = 3;
        return heading + QStringLiteral("분은 0분부터 59분까지입니다.");
    }
    return {};
}

QString TxEdit::typedDateError(int& pos) const {
    if (IsMasked() && isModified() && !isDateBox()) return TimeError(m_textFormat, text(), &pos);
    if (!isDateBox() || !isModified()) return {};
    return DateError(m_textFormat, text(), CalendarOfDate ? CalendarOfDate() : DateCalendar::Solar, &pos);
}

void TxEdit::selectDateField(int p) {
    // The field at fault is typed anew in place.
    startFigure(false);
    int end = p;
    while (end < m_mask.width() && !m_mask.isLiteral(end))
        ++end;
    selectBytes(p, end);
}

bool TxEdit::CheckDate() {
    int pos = -1;
    const QString error = typedDateError(pos);
    if (error.isEmpty()) return true;
    if (!hasFocus()) {
        m_reentering = true;
        setFocus(Qt::OtherFocusReason);
    }
    selectDateField(pos);
    beep();
    reportError(error);
    return false;
}

bool TxEdit::ApplyExit() {
    m_run = {};
    if (IsMasked()) {
        FinishTyping();
        if (!checkEdit()) return false;
    } else if (isNumeric()) {
        SetText(text());
    }
    if (OnExit) OnExit();
    return true;
}

void TxEdit::FinishTyping() {
    if (!IsMasked() || !isModified() || !m_mask.isDateMask()) return;
    const QByteArray d = m_mask.normalized(displayBytes());
    const QByteArray closed = m_mask.closedDateFields(d);
    if (closed == d) return;
    const int cursor = cursorByte();
    const bool focused = hasFocus();
    QLineEdit::setText(cp::decode(closed));
    setModified(true);
    emit textEdited(text());
    if (focused) placeCursor(cursor);
}

bool TxEdit::checkEdit() {
    try {
        ValidateEdit();
        return true;
    } catch (const EDBEditError& e) {
        reportError(e.Text());
        return false;
    }
}

// ---------------------------------------------------------------- positions

QByteArray TxEdit::displayBytes() const {
    return cp::encode(text());
}

int TxEdit::byteToIndex(const QByteArray& display, int p) const {
    return int(cp::decode(display.left(std::clamp(p, 0, int(display.size())))).size());
}

int TxEdit::indexToByte(int index) const {
    return int(cp::byteLength(QStringView(text()).left(index)));
}

void TxEdit::selectionBytes(int& from, int& to) const {
    if (hasSelectedText()) {
        from = indexToByte(selectionStart());
        to = indexToByte(selectionEnd());
    } else {
        from = to = indexToByte(cursorPosition());
    }
}

int TxEdit::cursorByte() const {
    int from = 0, to = 0;
    selectionBytes(from, to);
    return from;
}

// Overwrite mode: the character at the cursor is selected, so typing replaces it;
// at the display width nothing is.
void TxEdit::placeCursor(int p) {
    m_shiftSelecting = false;
    m_caret = p;
    const QByteArray d = displayBytes();
    if (p >= 0 && p < m_mask.width() && p < d.size()) {
        setSelection(byteToIndex(d, p), 1);
    } else {
        deselect();
        setCursorPosition(int(text().size()));
    }
}

void TxEdit::selectBytes(int anchor, int caret) {
    if (anchor == caret) {
        placeCursor(caret);
        return;
    }
    const QByteArray d = displayBytes();
    const int a = byteToIndex(d, anchor);
    setSelection(a, byteToIndex(d, caret) - a);
}

void TxEdit::applyOverwrite() {
    if (!IsMasked() || hasSelectedText()) return;
    placeCursor(indexToByte(cursorPosition()));
}

void TxEdit::setDisplay(const QByteArray& display, int cursor) {
    const QString s = cp::decode(display);
    if (s != text()) {
        QLineEdit::setText(s);
        setModified(true);
        emit textEdited(s);
    }
    placeCursor(cursor);
}

// ---------------------------------------------------------------- mask editing

void TxEdit::startFigure(bool anew) {
    m_startAnew = anew;
    m_figureStart = QString();
}

bool TxEdit::typeChar(QChar ch) {
    if (isReadOnly()) return true;
    const QByteArray c = cp::encode(QString(ch));
    // What the box showed before the figure being typed, for a refusal to bring back.
    if (m_figureStart.isNull()) m_figureStart = text();
    // A number or date begun in a box that holds none starts at its first
    // position; so does every figure typed after a click, Home or the entry,
    // in place of what the box showed. Places selected (by the user, or by
    // the window on entry: a mobile's digits after its "01") are typed over.
    int from = 0, to = 0;
    selectionBytes(from, to);
    const bool anew = std::exchange(m_startAnew, false) &&
                      to - from <= xEditLib::charWidthAt(m_mask.normalized(displayBytes()), from);
    const bool emptyNumber = isAsciiDigit(ch) && (isNumberBox() || isDateBox()) && holdsEmptyValue();
    if (anew || emptyNumber) {
        const QByteArray empty = m_mask.emptyDisplay();
        const int first = m_mask.inputAtOrAfter(empty, 0);
        if (!emptyNumber && (first >= m_mask.width() || m_mask.accept(empty, first, c).isEmpty())) {
            // No figure starts with it: refused, the box as it was.
            m_startAnew = true;
            beep();
            return true;
        }
        m_run = {};
        setDisplay(empty, first);
    }
    QByteArray d = m_mask.normalized(displayBytes());
    selectionBytes(from, to);
    const TypingRun run = std::exchange(m_run, {});
    // Right after typing moved the cursor over literals by itself, one of those
    // literals typed is taken as that literal: "2023" then "." stays on the month.
    if (run.skippedTo >= 0 && from == run.skippedTo && c.size() == 1 && run.skipped.contains(c[0])) {
        m_run.freshField = run.freshField;
        return true;
    }
    if (to - from > xEditLib::charWidthAt(d, from)) {
        d = m_mask.blanked(d, from, to);
        from = m_mask.inputAtOrAfter(d, from);
        setDisplay(d, from);
    }
    const int p = from;
    if (p >= m_mask.width() && c.size() == 1 && m_mask.emptyDisplay().contains(c[0]) && c[0] != ' ') {
        beep(); // a separator after the last place: nothing left to close
        return true;
    }
    if (p >= m_mask.width()) {
        // One character more than the box has places: the figure does not fit.
        // It is refused whole, the box showing what it showed before it.
        const QString figure = cp::decode(m_mask.rawValue(d)).remove(u' ') + ch;
        setDisplay(cp::encode(m_figureStart), m_mask.inputAtOrAfter(cp::encode(m_figureStart), 0));
        if (m_figureStart == m_oldValue) setModified(false);
        startFigure(true);
        m_run = {};
        refuseTooLong(figure);
        return false;
    }
    if (c == "?" && ch != QLatin1Char('?')) { // nothing code page 949 can hold
        beep();
        return true;
    }
    if (m_mask.isLiteral(p)) {
        setDisplay(d, m_mask.nextInput(d, p));
        return true;
    }
    // The end of the date field that holds p.
    const bool date = m_mask.isDateMask();
    int fieldEnd = p;
    while (fieldEnd < m_mask.width() && !m_mask.isLiteral(fieldEnd))
        ++fieldEnd;
    const QByteArray accepted = m_mask.accept(d, p, c);
    if (accepted.isEmpty()) {
        const int jump = c.size() == 1 ? m_mask.jumpPastLiteral(p, c[0]) : -1;
        if (jump < 0) {
            beep();
            return true;
        }
        // The literal typed after digits closes their field: what stood after
        // them goes ("20." leaves "20" and blanks, also over an earlier date),
        // and a month or day of one digit gets its "0".
        if (date && run.typed) d = m_mask.blanked(d, p, fieldEnd);
        d = m_mask.closedDateField(d, p);
        const int next = m_mask.inputAtOrAfter(d, jump);
        setDisplay(d, next);
        if (date) m_run.freshField = next;
        return true;
    }
    // A date field the typing went on into is typed anew: the first digit
    // clears what an earlier date left in the rest of it.
    if (date && p == run.freshField) d = m_mask.blanked(d, p + int(accepted.size()), fieldEnd);
    d = m_mask.written(d, p, accepted);
    const int next = m_mask.nextInput(d, p);
    m_run.typed = true;
    for (int q = p + int(accepted.size()); q < next; ++q)
        if (m_mask.isLiteral(q)) m_run.skipped.append(m_mask.at(q).literal);
    if (!m_run.skipped.isEmpty()) {
        m_run.skippedTo = next;
        m_run.freshField = next;
        m_run.typed = false;
    }
    setDisplay(d, next);
    return true;
}

void TxEdit::deleteSelection() {
    if (isReadOnly()) return;
    const QByteArray d = m_mask.normalized(displayBytes());
    int from = 0, to = 0;
    selectionBytes(from, to);
    if (from >= m_mask.width()) return;
    if (to <= from) to = from + std::max(1, xEditLib::charWidthAt(d, from));
    const bool one = to - from <= xEditLib::charWidthAt(d, from);
    const QByteArray n = m_mask.blanked(d, from, to);
    setDisplay(n, one ? from : m_mask.inputAtOrAfter(n, from));
}

void TxEdit::backspace() {
    if (isReadOnly()) return;
    const QByteArray d = m_mask.normalized(displayBytes());
    int from = 0, to = 0;
    selectionBytes(from, to);
    if (to - from > xEditLib::charWidthAt(d, from)) {
        deleteSelection();
        return;
    }
    const int p = m_mask.prevInput(d, from);
    if (p >= m_mask.width()) return;
    const QByteArray n = m_mask.blanked(d, p, p + std::max(1, xEditLib::charWidthAt(d, p)));
    setDisplay(n, p);
}

void TxEdit::cutSelection() {
    if (hasSelectedText()) copy();
    deleteSelection();
}

void TxEdit::pasteText(const QString& pasted) {
    if (isReadOnly()) return;
    const QByteArray d = m_mask.normalized(displayBytes());
    int from = 0, to = 0;
    selectionBytes(from, to);
    // What a sheet's cell copies ends with a line break.
    QString text = pasted.trimmed();
    if (isNumberBox()) {
        // Digit positions only: the number as it shows, without its separators.
        text = pastedFigure(text);
        const qsizetype dot = text.indexOf(u'.');
        const QString whole = dot < 0 ? text : text.left(dot);
        if (whole.isEmpty() || !std::all_of(whole.cbegin(), whole.cend(), isAsciiDigit)) {
            beep();
            return;
        }
        if (dot >= 0) beep(); // the fraction is refused, as typed
        text = whole;
    }
    if (text.isEmpty()) return;
    m_figureStart = QString();
    const int width = m_mask.width();
    // A paste is the whole figure, wherever the caret stands; over several
    // places selected it goes there, or is the whole figure when it does not
    // fit there.
    const bool anew = std::exchange(m_startAnew, false);
    const bool part = to - from > xEditLib::charWidthAt(d, from) &&
                      !(isAsciiDigit(text.front()) && (isNumberBox() || isDateBox()) && holdsEmptyValue());
    Laid laid = part ? laidIn(d, from, to, text) : Laid{{}, 0, true};
    if (laid.tooLong) laid = laidIn(d, 0, width, text);
    if (laid.tooLong || laid.display.isEmpty()) {
        // Past the places, or not one character of it fits: the box as it was.
        m_startAnew = anew;
        if (laid.tooLong)
            refuseTooLong(pasted);
        else
            beep();
        return;
    }
    setDisplay(laid.display, std::min(laid.end, width));
}

TxEdit::Laid TxEdit::laidIn(QByteArray d, int from, int to, const QString& text) const {
    if (to > from) d = m_mask.blanked(d, from, to);
    const int width = m_mask.width();
    int p = from;
    bool taken = false;
    for (QChar ch : text) {
        // More than the box holds: none of it is taken.
        if (p >= width) return {{}, 0, true};
        const QByteArray c = cp::encode(QString(ch));
        // A literal in the way: the same character is consumed, any other one
        // goes after it.
        bool consumed = false;
        while (p < width && m_mask.isLiteral(p)) {
            const bool same = c.size() == 1 && c[0] == m_mask.at(p).literal;
            ++p;
            if (same) {
                consumed = true;
                break;
            }
        }
        if (consumed) continue;
        if (p >= width) return {{}, 0, true};
        const QByteArray accepted = m_mask.accept(d, p, c);
        if (accepted.isEmpty()) {
            const int w = std::max(1, xEditLib::charWidthAt(d, p));
            d = m_mask.blanked(d, p, p + 1);
            p += w;
        } else {
            d = m_mask.written(d, p, accepted);
            p += int(accepted.size());
            taken = true;
        }
    }
    if (!taken) return {};
    return {d, p, false};
}

void TxEdit::shiftArrow(bool right) {
    const QByteArray d = m_mask.normalized(displayBytes());
    int from = 0, to = 0;
    selectionBytes(from, to);
    if (!m_shiftSelecting) {
        // The overwrite selection counts as selected: the first step grows it.
        m_anchor = right ? from : to;
        m_caret = right ? to : from;
        if (from == to) m_anchor = m_caret = from;
    }
    if (right) {
        m_caret = std::min(m_mask.width(), m_caret + std::max(1, xEditLib::charWidthAt(d, m_caret)));
    } else {
        int q = std::max(0, m_caret - 1);
        while (q > 0 && !xEditLib::isCharStart(d, q))
            --q;
        m_caret = q;
    }
    const int caret = m_caret;
    selectBytes(m_anchor, caret);
    m_caret = caret;
    m_shiftSelecting = m_anchor != caret;
}

QString TxEdit::tooLongText(const QString& figure) const {
    if (isNumeric()) return figureTooLargeText(this, m_textFormat.trimmed().remove(u'-'), figure);
    if (isNumberBox()) return figureTooLargeText(this, QString(m_mask.inputCount(), u'9'), figure);
    QString caption = boxCaption(this);
    if (caption.isEmpty()) caption = QStringLiteral("입력값");
    return QStringLiteral("%1 너무 깁니다 (%2자리까지) : %3")
        .arg(withSubject(caption))
        .arg(IsMasked() ? m_mask.inputCount() : m_maxLength)
        .arg(figure);
}

void TxEdit::refuseTooLong(const QString& figure) {
    beep();
    reportError(tooLongText(figure.trimmed()));
}

void TxEdit::plainPaste(const QString& pasted) {
    if (isReadOnly()) return;
    m_fraction = false;
    if (!isNumeric()) {
        QString clip = pasted;
        if (m_maxLength > 0) {
            const int room = m_maxLength - GetTextLen() + int(cp::byteLength(selectedText()));
            // A figure (a margin, an account or telephone number) is never cut
            // into another one: it is taken whole or refused whole.
            if (isFigure(clip)) {
                clip = clip.trimmed();
                if (cp::byteLength(clip) > room) {
                    refuseTooLong(clip);
                    return;
                }
            }
            clip = cp::left(clip, std::max(0, room));
        }
        insert(clip);
        return;
    }
    // A number box: the figure as it shows, whole or not at all.
    const QString figure = pastedFigure(pasted);
    const QChar first = figure.isEmpty() ? QChar() : figure.front();
    const bool replaces = (isAsciiDigit(first) || first == u'-') && holdsEmptyValue();
    const QString shown = text();
    int s = cursorPosition(), e = s;
    if (replaces) {
        s = 0;
        e = int(shown.size());
    } else if (hasSelectedText()) {
        s = selectionStart();
        e = selectionEnd();
    }
    const QString kept = shown.left(s) + shown.mid(e);
    const int room = int(m_textFormat.count(u'9')) - int(std::count_if(kept.cbegin(), kept.cend(), isAsciiDigit));
    if (wholeDigits(figure) > room) {
        refuseTooLong(pasted);
        return;
    }
    const QString taken = numericAccepted(figure);
    if (taken.isEmpty()) return;
    const QString next = shown.left(s) + taken + shown.mid(e);
    QLineEdit::setText(next);
    setCursorPosition(s + int(taken.size()));
    setModified(true);
    emit textEdited(next);
}

// ---------------------------------------------------------------- events

bool TxEdit::event(QEvent* e) {
    // A changed mask box keeps Esc for Reset; otherwise it reaches the window.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape && IsMasked() && isModified()) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TxEdit::keyPressEvent(QKeyEvent* e) {
    if (!isModifierKey(e->key())) m_entrySelection = false;
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (OnKeyDown) {
        // A character without a key code (Hangul from the input method) has key 0
        // already: only a key the handler cleared is stopped.
        const int pressed = key;
        OnKeyDown(key, mods);
        if (key == 0 && pressed != 0) {
            e->accept();
            return;
        }
        if (pressed == 0) key = 0;
    }

    // Focus moves, all modes.
    if (!(mods & Qt::AltModifier)) {
        if (m_keyArrow && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            focusNextPrevChild(key == Qt::Key_Down);
            e->accept();
            return;
        }
        if (m_keyEnter && isEnterKey(key)) {
            focusNextPrevChild(true);
            e->accept();
            return;
        }
    }

    if (!IsMasked()) {
        if (e->matches(QKeySequence::Paste) && (m_maxLength > 0 || isNumeric())) {
            plainPaste(QGuiApplication::clipboard()->text());
            e->accept();
            return;
        }
        const QString t = e->text();
        if (OnKeyPress && t.size() == 1) {
            QChar c = t[0];
            OnKeyPress(c);
            if (c.isNull()) {
                e->accept();
                return;
            }
            if (c != t[0] && c.unicode() >= 0x20) {
                insertTyped(QString(c));
                e->accept();
                return;
            }
        }
        if (isNumeric()) {
            const bool printable =
                !t.isEmpty() && !(mods & Qt::ControlModifier) &&
                std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
            if (printable) {
                insertTyped(t);
                e->accept();
                return;
            }
            // Moving the caret or editing otherwise ends a refused fraction.
            if (!isModifierKey(key)) m_fraction = false;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }

    // Mask mode. Nothing happens while Alt is held.
    if (mods & Qt::AltModifier) {
        e->ignore();
        return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Only a character typed next keeps the automatic move over a literal; a
    // key that moves the caret or edits in place keeps the figure for what is
    // typed next (Home starts it anew, below).
    if (!isModifierKey(key) && (e->text().isEmpty() || e->text()[0].unicode() < 0x20 || ctrl)) {
        m_run = {};
        if (!e->matches(QKeySequence::Paste) && !e->matches(QKeySequence::Copy)) startFigure(false);
    }
    const QByteArray d = m_mask.normalized(displayBytes());
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (ctrl) {
            QLineEdit::keyPressEvent(e); // the one-character selection returns on release
        } else if (shift) {
            shiftArrow(key == Qt::Key_Right);
        } else {
            const int p = cursorByte();
            placeCursor(key == Qt::Key_Right ? m_mask.nextInput(d, p) : m_mask.prevInput(d, p));
        }
        e->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        int from = 0, to = 0;
        selectionBytes(from, to);
        if (shift)
            key == Qt::Key_Home ? selectBytes(to, 0) : selectBytes(from, m_mask.width());
        else
            placeCursor(key == Qt::Key_Home ? 0 : m_mask.width());
        startFigure(key == Qt::Key_Home && !shift);
        e->accept();
        return;
    }
    case Qt::Key_Delete:
        if (shift)
            cutSelection();
        else if (!ctrl)
            deleteSelection();
        e->accept();
        return;
    case Qt::Key_Backspace:
        backspace();
        e->accept();
        return;
    case Qt::Key_Insert:
        if (shift) {
            pasteText(QGuiApplication::clipboard()->text());
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (e->matches(QKeySequence::Cut)) {
        cutSelection();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(e);
        applyOverwrite();
        return;
    }

    const QString t = e->text();
    if (!t.isEmpty()) {
        QChar c = t[0];
        if (OnKeyPress) {
            OnKeyPress(c);
            if (c.isNull()) {
                e->accept();
                return;
            }
        }
        if (c.unicode() == 0x1B) { // Esc
            if (isModified()) {
                Reset();
                e->accept();
            } else {
                e->ignore();
            }
            return;
        }
        if (isEnterKey(key) || c == QLatin1Char('\r')) {
            FinishTyping();
            if (isReadOnly() || checkEdit())
                QLineEdit::keyPressEvent(e); // returnPressed, and on to the window
            else
                e->accept();
            return;
        }
        if (c.unicode() >= 0x20) {
            if (t.size() == 1)
                typeChar(c);
            else
                for (QChar ch : t)
                    if (!typeChar(ch)) break;
        }
        e->accept(); // every other character is the box's
        return;
    }
    if (key == Qt::Key_Escape) { // no text with the key
        if (isModified()) {
            Reset();
            e->accept();
        } else {
            e->ignore();
        }
        return;
    }
    if (isEnterKey(key)) {
        FinishTyping();
        if (isReadOnly() || checkEdit()) QLineEdit::keyPressEvent(e);
        return;
    }
    QLineEdit::keyPressEvent(e);
    applyOverwrite();
}

void TxEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (IsMasked() && !m_shiftSelecting) applyOverwrite();
}

void TxEdit::inputMethodEvent(QInputMethodEvent* e) {
    if ((isNumberBox() || isDateBox()) && e->commitString().size() > 1) {
        // A text committed at once (an input method's paste) is taken as a paste.
        const QString commit = e->commitString();
        if (isNumeric())
            plainPaste(commit);
        else
            pasteText(commit);
        if (!e->preeditString().isEmpty() || !e->attributes().isEmpty()) {
            QInputMethodEvent rest(e->preeditString(), e->attributes());
            QLineEdit::inputMethodEvent(&rest);
        }
        e->accept();
        return;
    }
    if (isNumeric() && !e->commitString().isEmpty()) {
        // The committed text passes the numeric box's rules like typed keys.
        QInputMethodEvent taken(e->preeditString(), e->attributes());
        taken.setCommitString(numericAccepted(e->commitString()), e->replacementStart(),
                              e->replacementLength());
        QLineEdit::inputMethodEvent(&taken);
        e->setAccepted(taken.isAccepted());
        return;
    }
    if (!IsMasked()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // A mask box takes what the input method commits, character by character;
    // the composition itself is not shown in the overwrite display.
    for (QChar ch : e->commitString()) {
        QChar c = ch;
        if (OnKeyPress) {
            OnKeyPress(c);
            if (c.isNull()) continue;
        }
        if (c.unicode() >= 0x20 && !typeChar(c)) break;
    }
    e->accept();
}

void TxEdit::focusInEvent(QFocusEvent* e) {
    // The window coming back gives the focus back to the box that had it:
    // no new entry. A box that was not entered when the focus comes to it
    // that way (a message closed after the box was left, or the window's
    // first activation) is entered now, so that leaving it applies its exit.
    if (!isControlFocusChange(e->reason()) && m_entered) {
        QLineEdit::focusInEvent(e);
        return;
    }
    m_entered = true;
    m_run = {};
    m_fraction = false;
    if (m_reentering) {
        // Back after a failed check: the old value and the window's handler stay.
        m_reentering = false;
        QLineEdit::focusInEvent(e);
    } else {
        if (IsMasked()) m_oldValue = text();
        startFigure(true);
        QLineEdit::focusInEvent(e);
        if (isNumeric()) {
            // Digits typed into a number replace it: the click that enters keeps
            // the selection too (mousePressEvent).
            selectAll();
        } else if (m_autoSelect && e->reason() != Qt::MouseFocusReason)
            selectAll();
        else if (!m_autoSelect && e->reason() != Qt::MouseFocusReason)
            deselect();
        if (OnEnter) OnEnter();
    }
    if (IsMasked()) applyOverwrite();
    m_entrySelection = wholeTextSelected();
    if ((m_color == kWhite || fromBgr(m_color) == QApplication::palette().color(QPalette::Base)) &&
        !hasSelectedText())
        SetColor(kYellow);
}

void TxEdit::focusOutEvent(QFocusEvent* e) {
    m_pressKeeps = false;
    // A box that a failed check elsewhere passed the focus through without
    // entering it is not left either.
    if (!isControlFocusChange(e->reason()) || !m_entered) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    m_entered = false;
    m_run = {};
    startFigure(false);
    if (m_color == kYellow) SetColor(kWhite);
    if (IsMasked()) {
        FinishTyping();
        // A failed check abandons the exit: the focus is back in the box.
        if (!checkEdit()) {
            m_entered = hasFocus();
            return;
        }
    } else if (isNumeric()) {
        SetText(text());
    }
    QLineEdit::focusOutEvent(e);
    if (OnExit) OnExit();
}

void TxEdit::mousePressEvent(QMouseEvent* e) {
    m_buttonDownX = int(e->position().x());
    m_shiftSelecting = false;
    m_run = {};
    m_fraction = false;
    m_pressKeeps = false;
    if (std::exchange(m_entrySelection, false) && e->button() == Qt::LeftButton &&
        !(e->modifiers() & Qt::ShiftModifier) && isNumberBox() && wholeTextSelected()) {
        // The first click on a number that entering the box selected whole (the
        // click that entered, or one after Tab) keeps it selected, so the digits
        // typed next replace it; a drag starts from here. A later click places
        // the caret.
        m_pressKeeps = true;
        m_pressAt = e->position();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TxEdit::mouseMoveEvent(QMouseEvent* e) {
    if (m_pressKeeps) {
        if ((e->position() - m_pressAt).manhattanLength() < QApplication::startDragDistance() ||
            !(e->buttons() & Qt::LeftButton)) {
            e->accept();
            return;
        }
        // A drag: the press it started with is the line edit's after all.
        m_pressKeeps = false;
        QMouseEvent press(QEvent::MouseButtonPress, m_pressAt, mapToGlobal(m_pressAt), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QLineEdit::mousePressEvent(&press);
    }
    QLineEdit::mouseMoveEvent(e);
}

void TxEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (std::exchange(m_pressKeeps, false)) {
        e->accept();
        return;
    }
    if ((isNumeric() || (!IsMasked() && m_maxLength > 0)) && e->button() == Qt::MiddleButton) {
        // The X11 selection paste takes the number rules like any other paste.
        const QClipboard* clip = QGuiApplication::clipboard();
        if (clip->supportsSelection()) plainPaste(clip->text(QClipboard::Selection));
        e->accept();
        return;
    }
    if (IsMasked() && e->button() == Qt::MiddleButton) {
        // The X11 selection paste goes through the mask like any other paste.
        const QClipboard* clip = QGuiApplication::clipboard();
        if (clip->supportsSelection()) pasteText(clip->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (!IsMasked()) return;
    if (e->button() == Qt::LeftButton) {
        // A click, not a drag: what is typed or pasted next is the whole figure,
        // from the first place. A box that holds nothing (a time, a date, a
        // telephone number) shows the caret there too; one that shows a figure
        // keeps it where the click landed, for Delete and Backspace.
        startFigure(selectedText().size() <= 1);
        if (m_startAnew && maskBlank()) {
            placeCursor(m_mask.inputAtOrAfter(m_mask.normalized(displayBytes()), 0));
            return;
        }
    }
    applyOverwrite();
}

bool TxEdit::maskBlank() const {
    const QByteArray d = m_mask.normalized(displayBytes());
    for (int p = 0; p < m_mask.width(); ++p)
        if (!m_mask.isLiteral(p) && d[p] != ' ' && d[p] != m_mask.blank()) return false;
    return true;
}

void TxEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    m_run = {};
    m_fraction = false;
    startFigure(false);
    // A number is one word: a double-click selects it whole, never the blanks before it.
    if (isNumberBox() && e->button() == Qt::LeftButton) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
    if (IsMasked()) applyOverwrite();
}

void TxEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (m_textFormat.isEmpty()) {
        QMenu* menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A box with a limit takes the menu's paste as it takes the keys' one.
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* a : menu->actions()) {
            if (m_maxLength <= 0 || !a->text().startsWith(pasteText)) continue;
            a->setObjectName(QStringLiteral("edit-paste"));
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { plainPaste(QGuiApplication::clipboard()->text()); });
        }
        menu->popup(e->globalPos());
        e->accept();
        return;
    }
    // The edit commands of the usual menu, routed through the mask or the number
    // rules as the keys are; no undo, whose history the overwrite display does
    // not keep.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [&](const char* name, const char* text, bool enabled, auto slot) {
        QAction* a = menu->addAction(QCoreApplication::translate("QLineEdit", text));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    const bool selected = hasSelectedText();
    const bool masked = IsMasked();
    if (!isReadOnly()) add("edit-cut", "Cu&t", selected, [this, masked] { masked ? cutSelection() : cut(); });
    add("edit-copy", "&Copy", selected, [this] { copy(); });
    if (!isReadOnly()) {
        add("edit-paste", "&Paste", !QGuiApplication::clipboard()->text().isEmpty(), [this, masked] {
            const QString clip = QGuiApplication::clipboard()->text();
            masked ? pasteText(clip) : plainPaste(clip);
        });
        add("edit-delete", "Delete", selected, [this, masked] { masked ? deleteSelection() : del(); });
    }
    menu->addSeparator();
    add("select-all", "Select All", !text().isEmpty(), [this] { selectAll(); });
    menu->popup(e->globalPos());
    e->accept();
}

TxEdit* entryBox(QWidget* parent, const QString& name, int maxLength, const QString& format) {
    auto* e = new TxEdit(parent);
    e->setObjectName(name);
    if (format.isEmpty())
        e->SetMaxLength(maxLength);
    else
        e->SetTextFormat(format);
    e->SetKeyEnter(true);
    return e;
}

void layOutPhone(TxEdit* box) {
    const QString number = box->Text();
    if (!number.isEmpty()) box->SetText(xPhoneFormat(number));
}

TxEdit* readOnlyBox(QWidget* parent, const QString& name) {
    auto* e = new TxEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->SetColor(15461355); // grey in every state
    return e;
}

void onEnterWhen(TxEdit* box, std::function<bool()> when, std::function<void()> act) {
    box->OnKeyDown = [when = std::move(when), act = std::move(act)](int& key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !when()) return;
        key = 0;
        qb::kit::guarded(act);
    };
}

void dateCalendarFrom(TxEdit* date, const TxEdit* solarLunar) {
    date->CalendarOfDate = [solarLunar] {
        const QString calendar = xTrim(solarLunar->Text());
        if (calendar == QStringLiteral("음")) return TxEdit::DateCalendar::Lunar;
        if (calendar == QStringLiteral("양")) return TxEdit::DateCalendar::Solar;
        return TxEdit::DateCalendar::Either;
    };
}

bool maskEmpty(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'.' && c != u':' && c != u'-') return false;
    return true;
}

QString boxCaption(const QWidget* box) {
    if (!box) return {};
    if (const auto* edit = qobject_cast<const TxEdit*>(box); edit && !edit->Caption().isEmpty())
        return edit->Caption();
    const QWidget* window = box->window();
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // A label that names the box as its buddy.
    for (const QWidget* w : widgets)
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy() == box)
            if (QString c = cleanCaption(label->text()); !c.isEmpty()) return c;
    // Else the caption laid out on its left in its row, or right above it.
    const QRect at(box->mapTo(window, QPoint(0, 0)), box->size());
    const auto captionText = [](const QWidget* w) -> QString {
        if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        if (const auto* button = qobject_cast<const QToolButton*>(w); button && button->focusPolicy() == Qt::NoFocus)
            return button->text();
        return {};
    };
    // A box of the same row between a label and `box` is the one the label
    // names (a side panel's captions name its own boxes, not the rows beside it).
    const auto sameRow = [&at](const QRect& r) { return r.top() <= at.center().y() && r.bottom() >= at.center().y(); };
    int inputOnLeft = std::numeric_limits<int>::min();
    for (const QWidget* w : widgets) {
        const bool input = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                           qobject_cast<const QTextEdit*>(w);
        if (!input || w == box || w->window() != window || !w->isVisible()) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (sameRow(r) && r.right() <= at.left() + 2) inputOnLeft = std::max(inputOnLeft, r.right());
    }
    QString left, leftPastBox, above;
    int leftGap = 1 << 30, pastGap = 1 << 30, aboveGap = 1 << 30;
    for (const QWidget* w : widgets) {
        if (w->window() != window || !w->isVisible()) continue;
        const QString text = cleanCaption(captionText(w));
        // A row's number beside the boxes of a row names none of them.
        if (text.isEmpty() || text.contains(u'<') || std::all_of(text.cbegin(), text.cend(), isAsciiDigit))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (sameRow(r) && r.right() <= at.left() + 2) {
            const int gap = at.left() - r.right();
            if (r.right() > inputOnLeft && gap < leftGap) {
                leftGap = gap;
                left = text;
            } else if (r.right() <= inputOnLeft && gap < pastGap) {
                pastGap = gap;
                leftPastBox = text;
            }
        } else if (r.left() < at.right() && r.right() > at.left() && r.bottom() <= at.top() + 2) {
            // A column's heading over rows of boxes names each box of its column.
            if (const int gap = at.top() - r.bottom(); gap < aboveGap) {
                aboveGap = gap;
                above = text;
            }
        }
    }
    if (!left.isEmpty()) return left;
    if (!above.isEmpty()) return above;
    // The second box of a caption that names two (휴대폰 with its two numbers).
    if (!leftPastBox.isEmpty()) return leftPastBox;
    return box->accessibleName();
}

QString figureTooLargeText(const QWidget* box, const QString& limit, const QString& figure) {
    QString caption = boxCaption(box);
    if (caption.isEmpty()) caption = QStringLiteral("입력값");
    return QStringLiteral("%1 너무 큽니다 (%2까지) : %3").arg(withSubject(caption), limit, figure);
}

bool checkPeriod(TxEdit* from, TxEdit* to) {
    const QString start = from->EditText();
    const QString end = to->EditText();
    QString why;
    TxEdit* fault = to;
    if (maskEmpty(end))
        why = QStringLiteral("끝나는 날짜를 입력하세요.");
    else if (!maskEmpty(start) && start > end)
        why = QStringLiteral("시작하는 날짜(%1)가 끝나는 날짜(%2)보다 늦습니다.").arg(xTrim(start), xTrim(end)), fault = from;
    if (why.isEmpty()) return true;
    xMessage(QStringLiteral("기간을 확인하세요.\r\r") + why);
    fault->setFocus(Qt::OtherFocusReason);
    fault->selectAll();
    return false;
}

bool checkWholeDate(TxEdit* box) {
    const QString shown = box->EditText();
    if (maskEmpty(shown) || !shown.contains(u' ')) return true;
    xMessage(QStringLiteral("날짜를 확인하세요.\r\r날짜를 모두 입력하세요."));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

QToolButton* clickableCaption(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
