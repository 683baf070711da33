#pragma once
// xEditLib: the edit-mask language of the formatted input box TxEdit.
//
// A mask is a run of mask characters, optionally followed by ";" and a save flag
// and again by ";" and the blank character ("999-999;0;_"). Every mask character
// that is not a directive takes one display position; a double-byte (Hangul)
// character of the display text takes two. All positions and widths here are
// 0-based byte offsets into the display text held in code page 949, so display
// texts are QByteArrays of CP949 bytes; TxEdit converts at its edges.
//
//   L l   letter (required / optional)       0 9  digit (required / optional)
//   A a   letter or digit                     #    digit, blank, "+" or "-"
//   C c   any character                       : /  time and date separator literals
//   !     right-aligned input                 > <  upper / lower case from here on
//   <>    case conversion off                 \    the next character is a literal
//   any other character is a literal, shown in place and never typed over.

#include <QByteArray>
#include <QString>

#include <vector>

namespace xEditLib {

enum class MaskKind { Literal, Letter, AlphaNum, AnyChar, Digit, DigitSign };
enum class MaskCase { None, Upper, Lower };

struct MaskPosition {
    MaskKind kind = MaskKind::Literal;
    bool required = false;
    MaskCase charCase = MaskCase::None;
    char maskChar = 0; // the mask character, upper-cased ("LL", "Cc" pair up for Hangul)
    char literal = 0;  // the byte a literal position shows
};

// Byte length of the CP949 character that starts at `p` (1 or 2; 0 past the end).
int charWidthAt(const QByteArray& display, int p);
// True when `p` starts a character of the display text (or is its end).
bool isCharStart(const QByteArray& display, int p);

class EditMask {
  public:
    EditMask() = default;
    explicit EditMask(const QString& textFormat);

    bool isEmpty() const { return m_pos.empty(); }
    // Display positions: input positions and literals.
    int width() const { return int(m_pos.size()); }
    bool keepLiterals() const { return m_keepLiterals; }
    char blank() const { return m_blank; }
    bool rightAligned() const { return m_right; }
    const MaskPosition& at(int p) const { return m_pos[size_t(p)]; }
    bool isLiteral(int p) const { return p >= 0 && p < width() && at(p).kind == MaskKind::Literal; }
    int inputCount() const;

    // The display of an empty box: literals in place, blanks elsewhere.
    QByteArray emptyDisplay() const;
    // Brings a display text to exactly width() bytes: missing positions become
    // literals or blanks, a cut never leaves half a character.
    QByteArray normalized(const QByteArray& display) const;

    // Assigning Text: the value laid into the mask (literals found in the value
    // split it into sub-fields; without kept literals the characters fill the
    // input positions in order).
    QByteArray layValue(const QByteArray& value) const;
    // The characters of `raw` in the input positions in order, literals in
    // place, missing positions `fill` (at the start when `right`).
    QByteArray fillInputs(const QByteArray& raw, char fill, bool right = false) const;
    // The input characters of a display, trailing blanks dropped (leading ones
    // with "!") and blanks turned into spaces.
    QByteArray rawValue(const QByteArray& display) const;
    // Reading Text: rawValue, laid into the mask again when literals are kept.
    QByteArray valueText(const QByteArray& display) const;
    // The first required position left empty, or -1. An empty text passes.
    int validate(const QByteArray& display) const;

    // A typed character (one or two CP949 bytes) checked against input
    // position p and case-converted; empty when the position refuses it. A
    // double-byte character needs a matching pair of positions ("LL", "cc",
    // "Aa") that cuts through no other double-byte character of the display.
    QByteArray accept(const QByteArray& display, int p, const QByteArray& ch) const;

    // Position arithmetic over a display text.
    // The next input position after the character at p, never beyond width();
    // p itself when only literals follow it.
    int nextInput(const QByteArray& display, int p) const;
    // The input position before p; the first input position when none is left.
    int prevInput(const QByteArray& display, int p) const;
    // The first input position at or after p (width() when none).
    int inputAtOrAfter(const QByteArray& display, int p) const;
    // The position after the first literal that follows p, when that literal
    // is `ch`; -1 otherwise ("." typed in the year of "9999.99.99" goes on to
    // the month).
    int jumpPastLiteral(int p, char ch) const;
    // Date masks ("9999.99.99", "9999.99", "####.##.##", "99.99": digit
    // positions and "." literals only): a field of two positions holding one
    // digit and a blank gets a leading "0" ("2 " becomes "02"), so that a month
    // or day typed with one digit reads as itself. The field that holds p, or
    // every field; other masks and other fields are returned unchanged.
    bool isDateMask() const;
    // Digit positions only, no literal ("999", "99"): a number typed in a mask.
    bool isNumberMask() const;
    QByteArray closedDateField(const QByteArray& display, int p) const;
    QByteArray closedDateFields(const QByteArray& display) const;
    // Blanks the characters of [from, to): input positions get the blank
    // character, literals stay; a double-byte character cut by either end is
    // blanked whole.
    QByteArray blanked(const QByteArray& display, int from, int to) const;
    // Writes `ch` (one or two bytes) at p; a double-byte character it partly
    // covers is blanked whole.
    QByteArray written(const QByteArray& display, int p, const QByteArray& ch) const;

  private:
    std::vector<MaskPosition> m_pos;
    bool m_keepLiterals = true;
    bool m_right = false;
    char m_blank = ' ';
};

} // namespace xEditLib
