// xModule: text, number and date procedures. Byte counts are CP949 bytes.
#include "core/module/xModule.h"

#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cp = qb::cp949;

namespace {

// A fill of 0 stands for a space, so no zero byte gets into padded text.
char fillChar(char fill) { return fill == 0 ? ' ' : fill; }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Only a to z change, one character for one, so a folded text keeps its length and positions.
// xReplace depends on that.
QChar asciiUpper(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c; }

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The n bytes from 0-based offset `from`, plain (used where the caller has
// already made sure both ends are character boundaries).
QByteArray bytesAt(const QByteArray& b, qsizetype from, qsizetype n) {
    if (from >= b.size() || n <= 0) return {};
    return b.mid(from, n);
}

// Adds one to a run of decimal digits.
QString incrementDigits(const QString& digits) {
    // The carry runs from the right: "0199" turns its nines to zeros and becomes "0200", leading
    // zeros kept. Only when all digits were nines does the run grow by one place, "99" to "100".
    QString r = digits;
    int i = int(r.size()) - 1;
    for (; i >= 0; --i) {
        if (r[i] == QLatin1Char('9')) {
            r[i] = QLatin1Char('0');
        } else {
            r[i] = QChar(r[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) r.prepend(QLatin1Char('1'));
    return r;
}

// The parts are read at fixed places, hh at 0, mm at 3 and ss at 6, and the separators are not
// looked at. "01:30:05" gives 5405; a part that is missing counts as 0.
int secondsOf(const QString& t) {
    return xStrToInt(t.mid(0, 2)) * 3600 + xStrToInt(t.mid(3, 2)) * 60 + xStrToInt(t.mid(6, 2));
}

QString hms(qint64 secs) {
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString xTrim(const QString& text) {
    // Every code up to 32 counts as blank, so tabs, line breaks and control characters go as well
    // as spaces. The wide space U+3000 stays.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32) ++b;
    while (e > b && text[e - 1].unicode() <= 32) --e;
    return text.mid(b, e - b);
}

QString xTrimRight(const QString& text) {
    qsizetype e = text.size();
    while (e > 0 && text[e - 1].unicode() <= 32) --e;
    return text.left(e);
}

QString xUpperAscii(const QString& text) {
    QString r = text;
    for (QChar& c : r) c = asciiUpper(c);
    return r;
}

QString xCenter(const QString& text, int width) {
    // The width is in bytes, and an odd remainder is dropped: 5 bytes in a width of 10 get 2
    // spaces on each side, 9 bytes in all.
    const int n = (width - xLength(text)) / 2;
    if (n > 0) return xSpace(n) + text + xSpace(n);
    return text;
}

QString xPadRight(const QString& text, int length, char fill) {
    // Lengths are measured on the encoded bytes, since a Hangul syllable takes two of them: "가"
    // padded to 4 gets two fill bytes, not three.
    const QByteArray b = cp::encode(text);
    if (length <= 0) return {};
    if (b.size() > length) return cp::decode(cp::fitBytes(b, length, fillChar(fill)));
    return cp::decode(b + QByteArray(length - b.size(), fillChar(fill)));
}

QString xPadLeft(const QString& text, int length, char fill) {
    const QByteArray b = cp::encode(text);
    if (length <= 0) return {};
    if (b.size() > length) {
        // Keep the left part where it starts; a double-byte character at the
        // cut is left out and its place filled after it, so the width stays
        // exact and fixed-width output does not shift.
        QByteArray cut = cp::leftBytes(b, length);
        return cp::decode(cut + QByteArray(length - cut.size(), fillChar(fill)));
    }
    // The fill goes in front, so "7" to length 3 with fill '0' gives "007".
    return cp::decode(QByteArray(length - b.size(), fillChar(fill)) + b);
}

QString xSpace(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString xRepeat(const QString& text, int count) { return count > 0 ? text.repeated(count) : QString(); }

bool xIsBlank(const QString& text) {
    // The second test is for a date mask with nothing typed in it. It must match exactly, ten
    // characters with its spaces, because trimming would still leave the dots.
    return xTrim(text).isEmpty() || text == QLatin1String("    .  .  ");
}

QString xIntToStrPad(qint64 number, int length, char fill) {
    return xPadLeft(QString::number(number), length, fill);
}

QString xFloatToStrPad(int length, char fill, double value) {
    // The shortest digits that read back as the same double are used, so 0.1 stays "0.1" and gets
    // no tail of rounding digits.
    return xPadLeft(QString::number(value, 'g', QLocale::FloatingPointShortest), length, fill);
}

void xSplitText(const QString& text, int from, int count, QString& rest, QString& first) {
    const QByteArray b = cp::encode(text);
    // `from` counts bytes from 1, and anything below 1 is taken as 1. A start past the end leaves
    // both results empty.
    const qsizetype start = std::max(from, 1) - 1;
    if (start >= b.size()) {
        first.clear();
        rest.clear();
        return;
    }
    // A count of 0 means everything up to the end; a negative count means nothing.
    const qsizetype n = count == 0 ? b.size() : std::max(count, 0);
    const QByteArray piece = bytesAt(b, start, n);
    // Breaks are counted only in the first n bytes. With "ab\r\ncd", from 1 and count 4, the piece
    // "ab\r\n" holds two of them, so the end moves from 4 to 6 and "cd" still belongs to the first
    // part.
    qsizetype breaks = 0;
    for (char c : piece)
        if (isLineBreak(c)) ++breaks;
    // Line breaks do not count toward the length; the end goes back to a
    // character boundary so that no double-byte character is cut.
    qsizetype end = cp::boundary(b, std::min(b.size(), start + n + breaks));
    // Going back to a boundary can land before the start; the first part is then empty rather than
    // of negative length.
    if (end < start) end = start;
    first = cp::decode(b.mid(start, end - start));
    QByteArray r = b.mid(end);
    if (!r.isEmpty() && isLineBreak(r[0])) r.remove(0, 1);
    rest = cp::decode(r);
}

QString xCopyPad(const QString& text, int from, int count) {
    QByteArray b = cp::encode(text);
    const qsizetype k = count == 0 ? b.size() : count;
    // A text too short for the piece asked for is lengthened first, so the result keeps its width:
    // "abc" from 3 with count 4 gives "c" and three spaces. The sum is made in qsizetype so that
    // large arguments do not overflow an int.
    if (b.size() < qsizetype(from) + count - 1) b.append(QByteArray(k, ' '));
    return cp::decode(cp::midBytes(b, std::max(from, 1) - 1, k));
}

QString xReplace(const QString& text, const QString& oldText, const QString& newText) {
    // An empty search text would be found at every position without moving `pos` on, and the loop
    // below would never end.
    if (oldText.isEmpty()) return text;
    const QString foldedOld = xUpperAscii(oldText);
    const QString folded = xUpperAscii(text);
    QString out;
    qsizetype pos = 0;
    for (;;) {
        // The search runs on the folded copies, but the pieces are cut from the original text, so
        // whatever is not replaced keeps its case. Going on after the hit means newText is never
        // searched itself.
        qsizetype hit = folded.indexOf(foldedOld, pos, Qt::CaseSensitive);
        if (hit < 0) break;
        out += QStringView(text).mid(pos, hit - pos);
        out += newText;
        pos = hit + oldText.size();
    }
    out += QStringView(text).mid(pos);
    return out;
}

QString xDigits(const QString& text, bool keepSign) {
    QString d;
    for (QChar c : text)
        if (isDigit(c)) d += c;
    // The result is never empty: a text without digits gives "0", which the callers here can
    // convert or format without a test of their own.
    if (d.isEmpty()) d = QStringLiteral("0");
    if (keepSign && xTrim(text).startsWith(QLatin1Char('-'))) d.prepend(QLatin1Char('-'));
    return d;
}

QString xFormat(const QString& text, const QString& mask) {
    // A thousands group in the mask marks an amount, filled from the right; other masks are filled
    // from the left, as dates and times are.
    if (mask.contains(QLatin1String(",999"))) return xFormatNumber(text, mask);
    return xFormatMask(text, mask);
}

QString xFormatNumber(const QString& text, const QString& mask) {
    const QString digits = xDigits(text);
    const QString m = xTrim(mask);
    QString result;
    qsizetype d = digits.size();
    // Mask and digits are walked from the right, and the walk stops with the last digit, so no
    // comma is left in front: with "9,999,999", "1234567" gives "1,234,567" and "123" gives just
    // "123", padded to the mask's width. Digits for which the mask has no 9 are not shown.
    for (qsizetype i = m.size() - 1; i >= 0 && d > 0; --i) {
        const QChar c = m[i];
        if (c == QLatin1Char('9')) result.prepend(digits[--d]);
        else if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-')) result.prepend(c);
    }
    if (xTrim(text).startsWith(QLatin1Char('-'))) result.prepend(QLatin1Char('-'));
    return xPadLeft(result, int(mask.size()));
}

QString xFormatMask(const QString& text, const QString& mask) {
    QString out;
    qsizetype t = 0;
    // The walk ends with the text, so a part-typed value gets no dangling separator: with
    // "9999.99.99", "20240105" gives "2024.01.05" but "2024" stays "2024".
    for (qsizetype i = 0; i < mask.size() && t < text.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('9')) {
            out += text[t++];
        } else if (c == QLatin1Char('.')) {
            out += c;
            // A dot already in the text is used up by the mask's dot, so formatting a formatted
            // date again does not double its dots.
            if (text[t] == QLatin1Char('.')) ++t;
        } else if (c == QLatin1Char('-') || c == QLatin1Char(':')) {
            out += c;
        }
    }
    return out;
}

int xStrToInt(const QString& text) {
    if (xIsBlank(text)) return 0;
    QString t = xTrim(text);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // The fraction is cut, not rounded: "12.7" gives 12. Other characters, such as thousands
    // commas, are skipped below, so "1,234" gives 1234.
    if (dot >= 0) t.truncate(dot);
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c) || (i == 0 && c == QLatin1Char('-'))) s += c;
    }
    if (s.isEmpty() || s == QLatin1String("-")) return 0;
    // Beyond 32 bits the value is clamped.
    const bool neg = s.startsWith(QLatin1Char('-'));
    qint64 v = 0;
    for (QChar c : QStringView(s).mid(neg ? 1 : 0)) {
        v = v * 10 + (c.unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing v. The limit is one above
        // INT_MAX because "-2147483648" is still a valid int and must come through exactly.
        if (v > qint64(INT_MAX) + 1) break;
    }
    if (neg) v = -v;
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

qint64 xStrToInt64(const QString& text) {
    // Unlike xStrToInt, this does not cut at a decimal point; the point is dropped like any other
    // non-digit, so "12.50" reads as 1250.
    const QString d = xDigits(text, true);
    const bool negative = d.startsWith(QLatin1Char('-'));
    // The sum is kept in 128 bits so that it can pass the 64-bit limit by a digit before the loop
    // stops, and the clamp then sees a true value.
    constexpr __int128 hi = std::numeric_limits<qint64>::max();
    __int128 v = 0;
    for (QChar c : QStringView(d).mid(negative ? 1 : 0)) {
        v = v * 10 + (c.unicode() - '0');
        if (v > hi + 1) break;
    }
    if (negative) v = -v;
    return qint64(std::clamp<__int128>(v, -hi - 1, hi));
}

double xStrToFloat(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = xTrim(t).toDouble(&ok);
    // Text that is not a number as a whole gives 0.0, with no sign to the caller that it failed.
    // Only the commas are forgiven.
    return ok ? v : 0.0;
}

QString xNextNo(const QString& text) {
    const QString t = xTrim(text);
    if (t.isEmpty()) return QStringLiteral("1");
    // Only the digits at the very end are counted up; all before them is kept: "A-009" becomes
    // "A-010".
    qsizetype runStart = t.size();
    while (runStart > 0 && isDigit(t[runStart - 1])) --runStart;
    if (runStart == t.size()) {
        // Without digits at the end a "1" is added. A text with no blanks around it is taken as
        // filling its field, so its first character makes room: "ABC" gives "BC1", while "ABC "
        // gives "ABC1".
        if (t.size() == text.size()) return t.mid(1) + QLatin1Char('1');
        return t + QLatin1Char('1');
    }
    const QString head = t.left(runStart);
    QString run = t.mid(runStart);
    QString prefix;
    // Filled with zeros to fifteen places, the digits compare as text in the same order as
    // numbers.
    const QString padded = run.size() >= 15 ? run : QString(15 - run.size(), QLatin1Char('0')) + run;
    // Above the 32-bit limit the first two digits are set aside and only the rest counts up:
    // "20240100019" splits into "20" and "240100019" and gives "20240100020".
    if (padded > QLatin1String("000002147483647") && run.size() > 2) {
        prefix = run.left(2);
        run = run.mid(2);
    }
    return head + prefix + incrementDigits(run);
}

QString xWrap(const QString& text, int width) {
    if (text.contains(QLatin1String("<br>")) || text.contains(QLatin1String("<BR>"))) return xBrToLines(text, width);
    return xWrapLines(text, width);
}

QString xWrapLines(const QString& text, int width) {
    QByteArray b = cp::encode(text);
    QByteArray out;
    qsizetype pos = 0;
    // A remainder of blanks alone ends the loop and is dropped, so trailing spaces make no extra
    // line. A width below 1 gives an empty text.
    while (width >= 1 && !xIsBlank(cp::decode(QByteArrayView(b).sliced(pos)))) {
        const qsizetype left = b.size() - pos;
        // Only a last piece shorter than the width goes out without a line break. With width 4,
        // "abcdef" gives "abcd", a break and "ef", while "abcdefgh" ends with a break after
        // "efgh".
        if (left < width) {
            out += b.mid(pos);
            break;
        }
        qsizetype take = cp::boundary(QByteArrayView(b).sliced(pos), width);
        // A width of one byte cannot hold a double-byte character: take it whole
        // rather than loop for ever.
        if (take == 0) take = std::min<qsizetype>(2, left);
        out += b.mid(pos, take);
        out += "\r\n";
        pos += take;
    }
    return cp::decode(out);
}

QString xBrToLines(const QString& text, int width) {
    // xReplace ignores case, so every spelling of the mark becomes "<BR>" and the loop needs to
    // look for one form only.
    QString t = xReplace(text, QStringLiteral("<br>"), QStringLiteral("<BR>"));
    QString out;
    while (!xIsBlank(t) && width >= 1) {
        const qsizetype br = t.indexOf(QLatin1String("<BR>"));
        QString line = br < 0 ? t : t.left(br);
        if (xLength(line) > width) {
            QString rest, first;
            xSplitText(line, 1, width, rest, first);
            // A line before a mark that is longer than the width is cut there, and the rest of it
            // is not carried to the next line.
            line = first;
        }
        if (br < 0) break;
        out += line + QStringLiteral("\r\n");
        t = t.mid(br + 4);
    }
    out += t;
    return out;
}

QString xLinesText(const QStringList& lines, int width) {
    QString joined;
    // The lines are trimmed and joined with nothing between them, so the wrapping alone decides
    // where the new lines break.
    for (const QString& l : lines) joined += xTrim(l);
    return xWrap(joined, width);
}

QString xMemoToText(const QString& text, int width) {
    QString t = text;
    // CR LF must be replaced before the single CR; the other way round each pair would become two
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    QString out;
    if (width <= 0) {
        QStringList parts;
        for (const QString& l : lines)
            if (!xTrim(l).isEmpty()) parts << xTrim(l);
        // Without a width the memo becomes one line, its non-blank lines trimmed and parted by
        // commas.
        out = parts.join(QLatin1Char(','));
    } else {
        for (const QString& l : lines) {
            if (l.isEmpty()) continue;
            const int len = xLength(l);
            // Each line is filled up to the next multiple of the width: 12 bytes at width 10 are
            // padded to 20. An exact multiple gets no padding.
            const int target = ((len + width - 1) / width) * width;
            out += l + xSpace(target - len) + QLatin1Char('\n');
        }
    }
    // This takes off the last line's break, and its padding with it.
    return xTrimRight(out);
}

QString xControlText(const QString& text) {
    QString t = xTrimRight(text);
    // A leading space shows as a dot. Blank text has already been trimmed to nothing, so it does
    // not turn into a lone dot.
    if (t.startsWith(QLatin1Char(' '))) t[0] = QLatin1Char('.');
    return t;
}

// Bytes, not characters: "가a" has length 3.
int xLength(const QString& text) { return int(cp::byteLength(text)); }

bool xIsDigits(const QString& text) {
    for (QChar c : text)
        if (!isDigit(c)) return false;
    // An empty text passes too, so a caller that needs a number must test for that itself.
    return true;
}

int xCount99(const aString99& list) {
    int n = 0;
    while (n < 99 && !list[size_t(n)].isEmpty()) ++n;
    // Counting stops at the first empty entry; entries after a gap are not counted. The bound of
    // 99 is tested first, so a full list is not read past its end.
    return n;
}

QString xNumberToHangul(qint64 n) {
    if (n == 0) return QStringLiteral("영");
    // Korean counts in groups of four digits (만, 억, 조, 경), each read with
    // 천, 백 and 십. Below 억 a one before 십, 백 or 천 is not said (십만, not
    // 일십만); from 억 up it is (일십억), as amounts are written on documents.
    static const QString digitWords[] = {QString(), QStringLiteral("일"), QStringLiteral("이"), QStringLiteral("삼"),
                                         QStringLiteral("사"), QStringLiteral("오"), QStringLiteral("육"),
                                         QStringLiteral("칠"), QStringLiteral("팔"), QStringLiteral("구")};
    static const QString places[] = {QString(), QStringLiteral("십"), QStringLiteral("백"), QStringLiteral("천")};
    static const QString groups[] = {QString(), QStringLiteral("만"), QStringLiteral("억"), QStringLiteral("조"),
                                     QStringLiteral("경")};
    const bool negative = n < 0;
    // The sign is dropped in unsigned arithmetic, because the smallest qint64 has no positive
    // counterpart and negating it directly would overflow.
    quint64 rest = negative ? quint64(0) - quint64(n) : quint64(n);
    QString out;
    for (int g = 0; rest > 0; ++g, rest /= 10000) {
        int group = int(rest % 10000);
        // A group of zeros adds neither digits nor its group word: 100000000 is "일억", with no 만 in
        // it.
        if (group == 0) continue;
        QString words;
        for (int k = 0; k < 4; ++k, group /= 10) {
            const int d = group % 10;
            if (d == 0) continue;
            // Only a one with a place word after it is left out, so the units digit is always
            // said: 110000 reads "십일만" and 1234 "천이백삼십사", while 1000000000 reads "일십억".
            const bool unitOnly = d == 1 && k > 0 && g < 2;
            words.prepend((unitOnly ? QString() : digitWords[d]) + places[k]);
        }
        out.prepend(words + groups[g]);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString xPhoneFormat(const QString& text) {
    const QString d = xDigits(text);
    const qsizetype L = d.size();
    // Both helpers count digits from 1, as the group positions below are written, and `part`
    // includes its last digit.
    auto part = [&](int a, int b) { return d.mid(a - 1, b - a + 1); };
    auto from = [&](int a) { return d.mid(a - 1); };
    const QString dash = QStringLiteral("-");
    // Up to eight digits there is no area code to split off, so the text goes back as typed, not
    // as bare digits.
    if (L <= 8) return text;
    if (L == 9 && d.startsWith(QLatin1String("01"))) return part(1, 3) + dash + part(4, 6) + dash + part(7, 9);
    // Digits past the groups stay in the last one: dropped, they would leave
    // another, valid-looking number.
    if (d.startsWith(QLatin1String("02"))) {
        if (L == 9) return QStringLiteral("02  -") + part(3, 5) + dash + part(6, 9);
        // The area code is filled to four places so that the first dash always stands in the same
        // column: "02  -", "031 -" or a four-digit code. Mobile numbers starting with 01 are
        // written without that filling.
        return QStringLiteral("02  -") + part(3, 6) + dash + from(7);
    }
    if (d.startsWith(QLatin1String("01"))) {
        if (L == 10) return part(1, 3) + dash + part(4, 6) + dash + part(7, 10);
        return part(1, 3) + dash + part(4, 7) + dash + from(8);
    }
    if (L <= 10) return part(1, 3) + QStringLiteral(" -") + part(4, 6) + dash + from(7);
    if (L == 11) return part(1, 3) + QStringLiteral(" -") + part(4, 7) + dash + from(8);
    return part(1, 4) + QStringLiteral(" -") + part(5, 8) + dash + from(9);
}

QString xPhoneValue(const QString& text) {
    // With a dash, only what follows it decides: "02  -" or "010-" is a prefix with no number yet
    // and gives an empty text.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const QStringView number = dash < 0 ? QStringView(text) : QStringView(text).mid(dash + 1);
    // Only whether there are digits, and the first few of them, tell.
    char16_t digits[4];
    qsizetype count = 0;
    for (QChar c : number) {
        if (!isDigit(c)) continue;
        if (count < 4) digits[count] = c.unicode();
        ++count;
    }
    if (count == 0) return {};
    // Without a dash only a lone mobile prefix is no number.
    const QStringView first(digits, std::min<qsizetype>(count, 4));
    if (dash < 0 && count <= 3 && (first == u"01" || first == u"010")) {
        QStringView trimmed(text);
        while (!trimmed.isEmpty() && trimmed.front().unicode() <= 32)
            trimmed = trimmed.sliced(1);
        while (!trimmed.isEmpty() && trimmed.back().unicode() <= 32)
            trimmed.chop(1);
        // Only a text that is nothing but the prefix and blanks is emptied. Anything else in it, a
        // letter for instance, keeps the whole text as typed.
        if (trimmed == first) return {};
    }
    return text;
}

bool xCheckBizNo(const QString& text) {
    // A number of zeros and a blank one, with or without its dashes, mean that none was given and
    // pass.
    if (text == QLatin1String("000-00-00000")) return true;
    QString t = text;
    t.remove(QLatin1Char('-'));
    if (xTrim(t).isEmpty()) return true;
    if (t.size() != 10) return false;
    int d[11];
    for (int i = 1; i <= 10; ++i) d[i] = xStrToInt(QString(t[i - 1]));
    // The first nine digits are weighted and summed, and the tens of five times the ninth are
    // added once more. For 123-45-67891 the sum is 165 + 4 = 169; its last digit 9 leaves 10 - 9 =
    // 1, which is the tenth digit.
    const int s = d[1] + 3 * d[2] + 7 * d[3] + d[4] + 3 * d[5] + 7 * d[6] + d[7] + 3 * d[8] + 5 * d[9] + (5 * d[9]) / 10;
    int c = s % 10;
    if (c > 0) c = 10 - c;
    return c == d[10];
}

qint64 xVatOfTotal(qint64 amount) {
    // The supply is the gross amount's ten elevenths rounded up to the won, so
    // the VAT is its eleventh cut. Cut toward zero, a return mirrors its sale:
    // -1,000 has -90 as 1,000 has 90, and the two sum to nothing.
    return amount / 11;
}

bool xSplitGross(qint64 total, qint64& supply, qint64& vat) {
    // Amounts already entered are never overwritten: the split is made only when supply and VAT
    // are both 0 and the total is positive. False means that nothing was changed.
    if (supply != 0 || vat != 0 || total <= 0) return false;
    vat = xVatOfTotal(total);
    // Supply is what remains, not a rounding of its own, so the two always add up to the total:
    // 10,000 gives 909 and 9,091.
    supply = total - vat;
    return true;
}

QString xAmountsMismatch(qint64 supply, qint64 vat, qint64 total, const QString& supplyCaption,
                         const QString& vatCaption, const QString& totalCaption) {
    // An empty text means that the amounts agree; otherwise the caller gets a sentence to show.
    if (supply + vat == total) return QString();
    const QLocale figures(QLocale::English);
    const auto won = [&](qint64 n) { return figures.toString(n) + QStringLiteral("원"); };
    return QStringLiteral("%1 %2과 %3 %4을 더한 %5이 %6 %7과 맞지 않습니다")
        .arg(supplyCaption, won(supply), vatCaption, won(vat), won(supply + vat), totalCaption, won(total));
}

QString xWinVersion() { return QStringLiteral("98"); }

QString xWeekday(const QDate& date) {
    static const QString days = QStringLiteral("일월화수목금토");
    if (!date.isValid()) return {};
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, the first letter
    // of the list.
    return days.at(date.dayOfWeek() % 7);
}

QString xDateStr(const QDate& date) { return date.toString(QStringLiteral("yyyy.MM.dd")); }

QDateTime xStrToDate(const QString& text) {
    const int y = xStrToInt(text.mid(0, 4));
    const int m = xStrToInt(text.mid(5, 2));
    int d = xStrToInt(text.mid(8, 2));
    if (m >= 1 && m <= 12) {
        const QString days = xDaysInMonth(text);
        // A day past the end of the month is drawn back to the last one, "2023.02.31" to the 28th.
        // Both sides are two digits, so comparing them as text is enough.
        if (text.mid(8, 2) > days) d = days.toInt();
    }
    // A text that gives no date yields the present moment with its time of day, whereas a good one
    // yields midnight. Callers cannot tell a failed reading from the value alone.
    if (y == 0 || m == 0 || m > 12 || d == 0 || d > 31) return qb::Clock::now();
    const QDate date(y, m, d);
    if (!date.isValid()) return qb::Clock::now();
    return QDateTime(date, QTime(0, 0));
}

int xYearOf(const QDate& date) { return date.year(); }
int xMonthOf(const QDate& date) { return date.month(); }
int xDayOf(const QDate& date) { return date.day(); }

QString xDaysInMonth(const QString& text) {
    const int year = xStrToInt(text.mid(0, 4));
    const int month = xStrToInt(text.mid(5, 2));
    if (month < 1 || month > 12) return QStringLiteral("00");
    // Each month takes two digits of the table, so February is at offset 2. Every fourth year
    // counts as a leap year, which agrees with the calendar from 1901 to 2099.
    const QString table = year % 4 == 0 ? QStringLiteral("312931303130313130313031")
                                        : QStringLiteral("312831303130313130313031");
    return table.mid(2 * month - 2, 2);
}

QString xMonthDaysText(int year, int month, int lastDay) {
    const QString days = QStringLiteral("%1월은 1일부터 %2일까지입니다.").arg(month).arg(lastDay);
    return year > 0 ? QStringLiteral("%1년 ").arg(year) + days : days;
}

static QString shiftMonth(const QString& t, int delta) {
    const qsizetype L = t.size();
    // The length tells the form: yyyyMM, yyyy.MM or yyyy.MM.dd. Any other text goes back
    // unchanged.
    if (L != 6 && L != 7 && L != 10) return t;
    int year = xStrToInt(t.mid(0, 4));
    int month = xStrToInt(L == 6 ? t.mid(4, 2) : t.mid(5, 2));
    month += delta;
    // Wrapping sets the month outright, so this holds for steps of one month only.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    if (L == 6) return QString::number(year) + mm;
    if (L == 7) return QString::number(year) + QLatin1Char('.') + mm;
    // The day is carried over unchecked: "2024.01.31" moves to "2024.02.31", which xStrToDate
    // would draw back to the 29th.
    return QString::number(year) + QLatin1Char('.') + mm + t.mid(7);
}

QString xPrevMonth(const QString& text) { return shiftMonth(text, -1); }

QString xNextMonth(const QString& text) {
    QString t = xTrim(text);
    // Without a usable month the count starts from the current one, so an empty field gives next
    // month as yyyyMM. xPrevMonth has no such default and returns a short text as it is.
    if (t.size() < 6) t = qb::Clock::today().toString(QStringLiteral("yyyyMM"));
    return shiftMonth(t, +1);
}

QString xElapsed(const QString& start, const QString& end) {
    QString s = xTrim(start), e = xTrim(end);
    // When either time is missing or too short, this fixed text is returned instead of a
    // difference.
    if (s.size() < 4 || e.size() < 4) return QStringLiteral("12:00:00");
    if (s.size() == 5) s += QStringLiteral(":00");
    if (e.size() == 5) e += QStringLiteral(":00");
    const int a = secondsOf(s);
    int b = secondsOf(e);
    // An end before the start belongs to the next day: 23:50 to 00:10 gives "00:20:00".
    if (b < a) b += 24 * 3600;
    return hms(b - a);
}

QString xTimeDiff(const QString& time1, const QString& time2) {
    QString s1 = xTrim(time1), s2 = xTrim(time2);
    if (s1.size() == 5) s1 += QStringLiteral(":00");
    if (s2.size() == 5) s2 += QStringLiteral(":00");
    qint64 diff = secondsOf(s1) - secondsOf(s2);
    if (diff < 0) diff += 24 * 3600; // callers pass time1 >= time2; an earlier one wraps past midnight
    return hms(diff);
}

QString xParseDate(const QString& text) {
    QString s = xTrim(text);
    // The Korean date words become dots, and the closing 일 goes, so that one set of forms serves
    // all spellings: "2024년1월5일" turns into "2024.1.5" and comes out as "2024.01.05".
    s.replace(QStringLiteral("년"), QStringLiteral("."));
    s.replace(QStringLiteral("월"), QStringLiteral("."));
    s.remove(QStringLiteral("일"));
    s.replace(QLatin1Char('-'), QLatin1Char('.'));
    s.replace(QLatin1Char('/'), QLatin1Char('.'));
    const QString year = QString::number(qb::Clock::today().year());
    const qsizetype L = s.size();
    auto dotAt = [&](int pos) { return pos <= L && s[pos - 1] == QLatin1Char('.'); };
    auto sub = [&](int a, int b) { return s.mid(a - 1, b - a + 1); };
    // Length and dot positions pick the form. A missing year becomes this year and a missing day
    // the 01: "2024.03" gives "2024.03.01", and "24.01.05" gives "2024.01.05". With seven
    // characters the form with two dots must be tried first, since "2024.1." also passes the test
    // for one. The parts are not checked as numbers or as real days.
    QString r;
    if (L == 3 && dotAt(2)) r = year + QStringLiteral(".0") + sub(1, 1) + QStringLiteral(".0") + sub(3, 3);
    else if (L == 4 && dotAt(2)) r = year + QStringLiteral(".0") + s;
    else if (L == 4 && dotAt(3)) r = year + QLatin1Char('.') + sub(1, 3) + QLatin1Char('0') + sub(4, 4);
    else if (L == 5 && dotAt(3)) r = year + QLatin1Char('.') + s;
    else if (L == 7 && dotAt(5) && dotAt(7)) r = sub(1, 4) + QStringLiteral(".0") + sub(6, 6) + QStringLiteral(".01");
    else if (L == 7 && dotAt(5)) r = s + QStringLiteral(".01");
    else if (L == 8 && dotAt(5) && dotAt(8)) r = s + QStringLiteral("01");
    else if (L == 8 && dotAt(3) && dotAt(6)) r = QStringLiteral("20") + s;
    else if (L == 8 && dotAt(5) && dotAt(7)) r = sub(1, 4) + QStringLiteral(".0") + sub(6, 6) + QStringLiteral(".0") + sub(8, 8);
    else if (L == 9 && dotAt(5) && dotAt(7)) r = sub(1, 4) + QStringLiteral(".0") + sub(6, 9);
    else if (L == 9 && dotAt(5) && dotAt(8)) r = sub(1, 8) + QLatin1Char('0') + sub(9, 9);
    // A full day written with "-" or "/" comes back in dots, as the short forms do.
    else if (L == 10 && dotAt(5) && dotAt(8)) r = s;
    // Only a full ten-character date is returned; a text that fits no form comes back as typed,
    // blanks included.
    if (r.size() == 10) return r;
    return text;
}
