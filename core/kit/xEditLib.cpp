// xEditLib: parsing masks, laying values into them and the position arithmetic.
#include "core/kit/xEditLib.h"

#include "platform/text/cp949.h"

#include <algorithm>

namespace xEditLib {

namespace cp = qb::cp949;

namespace {

// ASCII ranges are tested by hand, so the result does not depend on the locale, and a byte of 0x80
// or above never counts as a letter.
bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
// These kinds get the case conversion in accept and may hold half of a double-byte character. The
// digit kinds do neither.
bool takesLetters(MaskKind k) {
    return k == MaskKind::Letter || k == MaskKind::AlphaNum || k == MaskKind::AnyChar;
}

} // namespace

// Outside the display the width is 0. A lead byte with nothing after it counts as 1, so a walk by
// this width always moves on inside the display and never reads past its end.
int charWidthAt(const QByteArray& display, int p) {
    if (p < 0 || p >= display.size()) return 0;
    return (cp::isLead(uchar(display[p])) && p + 1 < display.size()) ? 2 : 1;
}

// The walk starts at the first byte because a code page 949 trail byte can have the value of a
// lead byte, so one byte alone does not tell which it is. With a Hangul syllable followed by "1",
// positions 0, 2 and 3 are starts and 1 is not; the end counts as a start.
bool isCharStart(const QByteArray& display, int p) {
    if (p <= 0) return p == 0;
    int i = 0;
    while (i < p && i < display.size())
        i += charWidthAt(display, i);
    return i == p || (i >= display.size() && p >= display.size());
}

EditMask::EditMask(const QString& textFormat) {
    const QByteArray f = cp::encode(textFormat);
    const int n = int(f.size());

    // The fields: the first unescaped ";" among the last four characters.
    int sep = -1;
    // Only the last four characters are searched, so a ";" further left stays in the mask as a
    // literal. "9999.99.99;1;_" has 14 characters: the search starts at 10, finds the ";" there
    // and leaves "9999.99.99" as the mask and "1;_" as the rest.
    if (n >= 4) {
        for (int i = n - 4; i < n; ++i) {
            if (f[i] == ';' && !(i > 0 && f[i - 1] == '\\')) {
                sep = i;
                break;
            }
        }
    }
    const QByteArray mask = sep < 0 ? f : f.left(sep);
    if (sep >= 0) {
        const QByteArray rest = f.mid(sep + 1);
        const int j = int(rest.indexOf(';'));
        const QByteArray flag = j < 0 ? rest : rest.left(j);
        // Only a flag of exactly "0" drops the literals from the value; an empty flag or any other
        // text keeps them.
        m_keepLiterals = flag != "0";
        if (j >= 0 && j + 1 < rest.size()) {
            const char b = rest[j + 1];
            // The blank has to fill exactly one position, so only a printable ASCII character is
            // taken; otherwise the blank set before stays.
            if (b >= 0x20 && b < 0x7F) m_blank = b;
        }
    }

    MaskCase charCase = MaskCase::None;
    auto addLiteral = [this](char c) {
        MaskPosition p;
        p.literal = c;
        m_pos.push_back(p);
    };
    // charCase is captured by reference, so each position gets the case in force where it stands
    // in the mask. maskChar is stored in upper case so that accept treats "L" and "l" as alike
    // when it looks for a pair.
    auto addInput = [&](MaskKind kind, bool required, char maskChar) {
        MaskPosition p;
        p.kind = kind;
        p.required = required;
        p.charCase = charCase;
        p.maskChar = upperAscii(maskChar);
        m_pos.push_back(p);
    };
    for (int i = 0; i < mask.size();) {
        const char c = mask[i];
        if (c == '\\') {
            // An escaped double-byte character gives two literal positions. After a backslash that
            // ends the mask the width is 0, so nothing is added and the loop ends.
            const int w = charWidthAt(mask, i + 1);
            for (int k = 0; k < w; ++k)
                addLiteral(mask[i + 1 + k]);
            i += 1 + w;
            continue;
        }
        // Both bytes are taken here, before the switch, because a trail byte can equal a mask
        // character such as "A" and would otherwise become an input position.
        if (charWidthAt(mask, i) == 2) {
            addLiteral(mask[i]);
            addLiteral(mask[i + 1]);
            i += 2;
            continue;
        }
        switch (c) {
        // Takes no position and holds for the whole mask, wherever it stands in it.
        case '!':
            m_right = true;
            break;
        case '>':
            charCase = MaskCase::Upper;
            break;
        case '<':
            // "<>" ends the case conversion. The extra step consumes the ">", which would
            // otherwise switch to upper case on the next turn.
            if (i + 1 < mask.size() && mask[i + 1] == '>') {
                charCase = MaskCase::None;
                ++i;
            } else {
                charCase = MaskCase::Lower;
            }
            break;
        case 'L':
            addInput(MaskKind::Letter, true, c);
            break;
        case 'l':
            addInput(MaskKind::Letter, false, c);
            break;
        case 'A':
            addInput(MaskKind::AlphaNum, true, c);
            break;
        case 'a':
            addInput(MaskKind::AlphaNum, false, c);
            break;
        case 'C':
            addInput(MaskKind::AnyChar, true, c);
            break;
        case 'c':
            addInput(MaskKind::AnyChar, false, c);
            break;
        case '0':
            addInput(MaskKind::Digit, true, c);
            break;
        case '9':
            addInput(MaskKind::Digit, false, c);
            break;
        case '#':
            addInput(MaskKind::DigitSign, false, c);
            break;
        default:
            addLiteral(c);
            break; // ":" and "/" are the separators themselves here
        }
        ++i;
    }
}

// Counts bytes, not characters: a Hangul syllable uses up two input positions.
int EditMask::inputCount() const {
    int n = 0;
    for (const MaskPosition& p : m_pos)
        n += p.kind != MaskKind::Literal;
    return n;
}

QByteArray EditMask::emptyDisplay() const {
    return fillInputs({}, m_blank);
}

// Gives a display of exactly width() bytes, which the other methods rely on when they index it by
// position. Copying stops before a character that would cross the width, and the places left are
// filled from the mask. Bytes that are copied are not compared with the mask's literals.
QByteArray EditMask::normalized(const QByteArray& display) const {
    QByteArray out;
    int i = 0;
    while (i < display.size()) {
        const int w = charWidthAt(display, i);
        if (i + w > width()) break;
        out.append(display.mid(i, w));
        i += w;
    }
    for (int p = int(out.size()); p < width(); ++p)
        out.append(isLiteral(p) ? at(p).literal : m_blank);
    return out;
}

// Deals the bytes of `raw` out to the input positions in turn and puts the literals in between.
// Missing bytes become `fill`, and what is left over is dropped. With `right` the padding goes in
// front: "12" in three inputs becomes one fill and then "12".
QByteArray EditMask::fillInputs(const QByteArray& raw, char fill, bool right) const {
    QByteArray src = raw;
    const int inputs = inputCount();
    if (right && src.size() < inputs) src.prepend(QByteArray(inputs - src.size(), fill));
    QByteArray out;
    int r = 0;
    for (int p = 0; p < width(); ++p) {
        if (isLiteral(p)) {
            out.append(at(p).literal);
            continue;
        }
        if (r >= src.size()) {
            out.append(fill);
            continue;
        }
        if (charWidthAt(src, r) == 2) {
            // A double-byte character needs two input positions side by side.
            if (p + 1 < width() && !isLiteral(p + 1)) {
                out.append(src.mid(r, 2));
                ++p;
            } else {
                // A double-byte character without two adjoining inputs is dropped whole and leaves
                // one fill, so half a character never reaches the display.
                out.append(fill);
            }
            r += 2;
            continue;
        }
        out.append(src[r++]);
    }
    return out;
}

// Collects the input positions, strips the blanks at the open end (the left when m_right is set,
// else the right) and turns those inside into spaces. With "_" as the blank, "12_4__" gives "12
// 4"; the inner space keeps the 4 in its place when the value is laid in again.
QByteArray EditMask::rawValue(const QByteArray& display) const {
    const QByteArray d = normalized(display);
    QByteArray raw;
    for (int p = 0; p < width(); ++p)
        if (!isLiteral(p)) raw.append(d[p]);

    // Split into characters so that a trail byte never counts as a blank.
    std::vector<std::pair<int, int>> chars;
    for (int i = 0; i < raw.size();) {
        const int w = charWidthAt(raw, i);
        chars.emplace_back(i, w);
        i += w;
    }
    auto isBlank = [&](const std::pair<int, int>& c) { return c.second == 1 && raw[c.first] == m_blank; };
    size_t b = 0, e = chars.size();
    if (m_right) {
        while (b < e && isBlank(chars[b]))
            ++b;
    } else {
        while (e > b && isBlank(chars[e - 1]))
            --e;
    }
    QByteArray out;
    for (size_t k = b; k < e; ++k)
        out.append(isBlank(chars[k]) ? QByteArray(1, ' ') : raw.mid(chars[k].first, chars[k].second));
    return out;
}

// With literals kept, the stripped value is spread over the mask again with spaces for the empty
// places, so the mask's own blank character does not get into the value. A date box holding only
// year and month gives "2023.02.  ".
QByteArray EditMask::valueText(const QByteArray& display) const {
    const QByteArray raw = rawValue(display);
    if (!m_keepLiterals) return raw;
    return fillInputs(raw, ' ', m_right);
}

// Turns a value into a display. When literals are kept, the value is split at each literal of the
// mask and every piece is fitted to its own field: "2023.2.5" in "9999.99.99" with a space as the
// blank becomes "2023.2 .5 ". Otherwise the bytes fill the inputs in turn, and "20230205" becomes
// "2023.02.05".
QByteArray EditMask::layValue(const QByteArray& value) const {
    QByteArray out;
    if (!m_keepLiterals) {
        out = fillInputs(value, m_blank);
    } else {
        // A sub-field padded or cut to its number of input positions.
        auto fit = [this](const QByteArray& sub, int n) {
            const int len = int(sub.size());
            if (len <= n) {
                const QByteArray pad(n - len, m_blank);
                return m_right ? pad + sub : sub + pad;
            }
            if (!m_right) {
                // The start of the piece is kept. The cut may fall before n so as not to split a
                // double-byte character, and the gap is then blanked.
                const int b = int(cp::boundary(sub, n));
                return sub.left(b) + QByteArray(n - b, m_blank);
            }
            // Right-aligned masks keep the end of the piece. Whole characters are dropped until it
            // fits, and a byte dropped too many becomes a blank: a syllable and "12" (4 bytes) in
            // 3 places has s = 2, giving one blank and "12".
            int s = 0;
            while (s < len - n)
                s += charWidthAt(sub, s);
            return QByteArray(s - (len - n), m_blank) + sub.mid(s);
        };
        QByteArray v = value;
        int from = 0;
        int inputs = 0;
        for (int p = 0; p < width(); ++p) {
            if (!isLiteral(p)) {
                ++inputs;
                continue;
            }
            // A double-byte literal takes two literal positions.
            int litLen = 1;
            if (cp::isLead(uchar(at(p).literal)) && isLiteral(p + 1)) litLen = 2;
            QByteArray lit(1, at(p).literal);
            if (litLen == 2) lit.append(at(p + 1).literal);
            int idx = -1;
            // Steps by whole characters, so a trail byte equal to the literal is not taken for it.
            for (int i = from; i + litLen <= v.size(); i += charWidthAt(v, i)) {
                if (v.mid(i, litLen) == lit) {
                    idx = i;
                    break;
                }
            }
            // A literal the value lacks is added at its end, so the current field gets all that
            // remains, cut to its places, and the later fields stay blank: "20230205" becomes
            // "2023.  .  ".
            if (idx < 0) {
                v.append(lit);
                idx = int(v.size()) - litLen;
            }
            out.append(fit(v.mid(from, idx - from), inputs));
            out.append(lit);
            from = idx + litLen;
            inputs = 0;
            // Skips the second half of a double-byte literal, which was already appended with the
            // first.
            p += litLen - 1;
        }
        out.append(fit(v.mid(from), inputs));
    }
    // Spaces in a value stand for empty places, as rawValue writes them, so at input positions
    // they become the mask's blank.
    for (int p = 0; p < out.size() && p < width(); p += std::max(1, charWidthAt(out, p)))
        if (!isLiteral(p) && out[p] == ' ') out[p] = m_blank;
    return normalized(out);
}

// Returns the first required position that is empty, or -1 when the display passes; an empty
// display passes too. A space also counts as empty, except at an AnyChar position whose mask has
// another blank character, where it is a typed character.
int EditMask::validate(const QByteArray& display) const {
    if (display.isEmpty()) return -1;
    const QByteArray d = normalized(display);
    for (int p = 0; p < width(); ++p) {
        const MaskPosition& m = at(p);
        if (!m.required) continue;
        const char c = d[p];
        if (c == m_blank || (m.kind != MaskKind::AnyChar && c == ' ')) return p;
    }
    return -1;
}

// Returns the bytes to store for the one character `ch` at p, after case conversion, or nothing
// when the position refuses it. The display is not changed; `written` does that.
QByteArray EditMask::accept(const QByteArray& display, int p, const QByteArray& ch) const {
    if (p < 0 || p >= width() || ch.isEmpty()) return {};
    const MaskPosition& m = at(p);
    if (m.kind == MaskKind::Literal) return {};
    if (ch.size() == 1) {
        char c = ch[0];
        bool ok = false;
        switch (m.kind) {
        case MaskKind::Letter:
            ok = isAsciiLetter(c);
            break;
        case MaskKind::AlphaNum:
            ok = isAsciiLetter(c) || isAsciiDigit(c);
            break;
        case MaskKind::AnyChar:
            // The cast matters where char is signed: bytes from 0x80 up would be negative and fail
            // the test meant for control characters.
            ok = uchar(c) >= 0x20;
            break;
        case MaskKind::Digit:
            ok = isAsciiDigit(c);
            break;
        case MaskKind::DigitSign:
            ok = isAsciiDigit(c) || c == ' ' || c == '+' || c == '-';
            break;
        case MaskKind::Literal:
            break;
        }
        if (!ok) return {};
        if (takesLetters(m.kind)) {
            if (m.charCase == MaskCase::Upper) c = upperAscii(c);
            if (m.charCase == MaskCase::Lower) c = lowerAscii(c);
        }
        return QByteArray(1, c);
    }
    // Double-byte: only on a pair of like letter positions, and only where it
    // replaces whole characters of the display.
    if (!takesLetters(m.kind) || p + 1 >= width()) return {};
    const MaskPosition& n = at(p + 1);
    if (n.kind == MaskKind::Literal || n.maskChar != m.maskChar) return {};
    const QByteArray d = normalized(display);
    // Both ends must be character starts, so the new character replaces either two single-byte
    // characters or one double-byte one, never halves of two neighbours.
    if (!isCharStart(d, p) || !isCharStart(d, p + 2)) return {};
    return ch.left(2);
}

// Finds the cursor position after typing at p. In "9999.99.99" it goes from 3 over the dot to 5,
// and from 9 to 10, the width, which means the mask is full. When only literals follow, p itself
// comes back and the cursor stays.
int EditMask::nextInput(const QByteArray& display, int p) const {
    const QByteArray d = normalized(display);
    const int start = p + std::max(1, charWidthAt(d, p));
    if (start >= width()) return width();
    int q = start;
    while (q < width() && (isLiteral(q) || !isCharStart(d, q)))
        ++q;
    if (q >= width()) return p; // only literals follow
    return q;
}

int EditMask::prevInput(const QByteArray& display, int p) const {
    const QByteArray d = normalized(display);
    int q = std::min(p, width()) - 1;
    while (q >= 0 && (isLiteral(q) || !isCharStart(d, q)))
        --q;
    // With no input before p, the cursor goes to the first input, or to 0 in a mask that has none.
    if (q < 0) {
        const int first = inputAtOrAfter(d, 0);
        return first < width() ? first : 0;
    }
    return q;
}

// Returns p itself when it is an input that starts a character, and width() when no input is left.
int EditMask::inputAtOrAfter(const QByteArray& display, int p) const {
    const QByteArray d = normalized(display);
    int q = std::max(p, 0);
    while (q < width() && (isLiteral(q) || !isCharStart(d, q)))
        ++q;
    return std::min(q, width());
}

// Looks only at the nearest literal after p. In "9999.99.99" a "." at position 5 finds the dot at
// 7 and gives 8; any other character gives -1, as does a p with no literal after it.
int EditMask::jumpPastLiteral(int p, char ch) const {
    int q = p + 1;
    while (q < width() && !isLiteral(q))
        ++q;
    if (q < width() && at(q).literal == ch) return q + 1;
    return -1;
}

// Judged by layout alone: digit positions and at least one dot, nothing else, and not
// right-aligned. "9999.99" and "99.99" pass; "99:99" does not.
bool EditMask::isDateMask() const {
    if (m_right || isEmpty()) return false;
    bool literal = false;
    for (const MaskPosition& m : m_pos) {
        if (m.kind == MaskKind::Literal) {
            if (m.literal != '.') return false;
            literal = true;
        } else if (m.kind != MaskKind::Digit && m.kind != MaskKind::DigitSign) {
            return false;
        }
    }
    return literal;
}

bool EditMask::isNumberMask() const {
    if (isEmpty()) return false;
    for (const MaskPosition& m : m_pos)
        if (m.kind != MaskKind::Digit && m.kind != MaskKind::DigitSign) return false;
    return true;
}

// Pads the field around p when it has two places and only the first holds a digit: "2 " becomes
// "02". A four-place year is left alone, and so is a digit standing in the second place.
QByteArray EditMask::closedDateField(const QByteArray& display, int p) const {
    QByteArray d = normalized(display);
    if (!isDateMask() || p < 0 || p >= width() || isLiteral(p)) return d;
    int from = p;
    while (from > 0 && !isLiteral(from - 1))
        --from;
    int to = p;
    while (to < width() && !isLiteral(to))
        ++to;
    const auto blank = [this](char c) { return c == m_blank || c == ' '; };
    if (to - from == 2 && isAsciiDigit(d[from]) && blank(d[from + 1])) {
        d[from + 1] = d[from];
        d[from] = '0';
    }
    return d;
}

QByteArray EditMask::closedDateFields(const QByteArray& display) const {
    QByteArray d = normalized(display);
    // Runs once for each field, from its first place, so "2023.2 .5 " becomes "2023.02.05".
    // Padding keeps the width, so p stays valid throughout.
    for (int p = 0; p < width(); ++p)
        if (!isLiteral(p) && (p == 0 || isLiteral(p - 1))) d = closedDateField(d, p);
    return d;
}

QByteArray EditMask::blanked(const QByteArray& display, int from, int to) const {
    QByteArray d = normalized(display);
    from = std::clamp(from, 0, width());
    to = std::clamp(to, from, width());
    // The range is widened to whole characters at both ends, since blanking one half would leave a
    // stray byte. Literals inside it are put back, not blanked.
    if (!isCharStart(d, from)) --from;
    if (to < width() && !isCharStart(d, to)) ++to;
    for (int p = from; p < to; ++p)
        d[p] = isLiteral(p) ? at(p).literal : m_blank;
    return d;
}

// Overwrites at p without checking the mask, so the character has to come from accept. One that
// would run past the width leaves the display as it was.
QByteArray EditMask::written(const QByteArray& display, int p, const QByteArray& ch) const {
    QByteArray d = normalized(display);
    if (p < 0 || p + ch.size() > width()) return d;
    // Whatever double-byte character the new one covers in part goes whole.
    const int end = p + int(ch.size());
    // When the new character ends in the middle of a double-byte one, `blanked` widens this
    // one-byte range to both halves. It has to run before the copy below, or it would erase the
    // new bytes.
    if (!isCharStart(d, end)) d = blanked(d, end, end + 1);
    if (charWidthAt(d, p) == 2 && ch.size() == 1) d = blanked(d, p + 1, p + 2);
    for (int k = 0; k < ch.size(); ++k)
        d[p + k] = ch[k];
    return d;
}

} // namespace xEditLib
