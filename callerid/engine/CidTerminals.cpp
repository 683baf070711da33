#include "callerid/engine/CidTerminals.h"

#include "platform/seams/clock.h"

#include <utility>

namespace qb::callerid {

// Fixed by the terminal's protocol.
const CallKeeperKey kCallKeeperKey = {0x4B, 0x31, 0x9C, 0x27, 0x5E};

namespace {

QString cidClockTime() {
    return qb::Clock::now().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

CidOutput cidCall(int line, const QString& number, const QString& dateTime, const QString& buff = QString()) {
    CidOutput o;
    o.kind = CidOutput::Kind::Call;
    o.Line = line;
    o.Number = number;
    o.DateTime = dateTime;
    o.Buff = buff;
    return o;
}

CidOutput cidTestAnswer() {
    CidOutput o;
    o.kind = CidOutput::Kind::TestAnswer;
    return o;
}

// Unreadable bytes were dropped: told once until something else is read.
void cidNoise(QList<CidOutput>& out) {
    if (!out.isEmpty() && out.back().kind == CidOutput::Kind::Unreadable) return;
    CidOutput o;
    o.kind = CidOutput::Kind::Unreadable;
    out.append(o);
}

// Characters from..to (counted from 1) of a frame as text.
QString cidChars(const QByteArray& frame, int from, int to) {
    return QString::fromLatin1(frame.mid(from - 1, to - from + 1));
}

bool cidPortInRange(int port) {
    return port >= 1 && port <= CidTerminal::Ports;
}

bool cidDigits(QByteArrayView text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number field as a terminal fills it: digits, blank for a call without a
// number, or the letter some terminals send for a withheld ("P") or an
// unavailable ("O") one; padded with blanks.
bool cidNumberField(const QByteArray& field, QString& number) {
    const QByteArray n = field.trimmed();
    if (!cidDigits(n) && n != "P" && n != "O") return false;
    number = QString::fromLatin1(n);
    return true;
}

// A line field: digits of a line from 1 to `last`, padded with blanks.
int cidLineField(const QByteArray& field, int last) {
    const QByteArray n = field.trimmed();
    if (n.isEmpty() || !cidDigits(n)) return 0;
    const int line = n.toInt();
    return line >= 1 && line <= last ? line : 0;
}

bool cidBlankByte(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\0';
}

} // namespace

// ---------------------------------------------------------------- Burumi

QList<CidOutput> BurumiTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    if (chunk.size() >= 2 && chunk[1] == 'V' && takeTestAnswer()) {
        out.append(cidTestAnswer());
        return out;
    }
    auto& lines = m_lines[port - 1];
    const auto dropAll = [&] {
        for (LineState& l : lines) {
            l.inFrame = false;
            l.buffer.clear();
        }
        cidNoise(out);
    };
    for (const char ch : chunk) {
        const int b = static_cast<unsigned char>(ch);
        // The byte's range is its line; the value within it the character.
        const int line = b < 80 ? 1 : b < 144 ? 2 : b < 208 ? 3 : 4;
        const int value = b - (line - 1) * 64;
        LineState& s = lines[line - 1];
        if (value == 16) {
            if (s.inFrame) cidNoise(out); // a number cut short
            s.inFrame = true;
            s.buffer.clear();
        } else if (value == 31) {
            if (s.inFrame && s.buffer.size() >= 3)
                out.append(cidCall(line, QString::fromLatin1(s.buffer), cidClockTime()));
            else
                cidNoise(out);
            s.inFrame = false;
            s.buffer.clear();
        } else if (s.inFrame && value >= '0' && value <= '9' && s.buffer.size() < MaxDigits) {
            s.buffer.append(char(value));
        } else {
            // Noise, or a number longer than any: what is being received on
            // this port cannot be trusted.
            dropAll();
        }
    }
    return out;
}

qsizetype BurumiTerminal::Buffered() const {
    qsizetype n = 0;
    for (const auto& port : m_lines)
        for (const LineState& l : port)
            n += l.buffer.size();
    return n;
}

// ---------------------------------------------------------------- Call Keeper

bool CallKeeperTerminal::PayloadNumber(const QByteArray& plain, QString& number) {
    if (plain.isEmpty() || plain[0] < '0' || plain[0] > '9') return false;
    // The terminal sends text: what descrambles to other bytes was not its frame.
    for (const char c : plain)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    const qsizetype stx = plain.indexOf('\x02');
    if (stx < 0) {
        // The terminal's own report of a call without a number.
        for (const char c : plain)
            if (c < 0x20 || c > 0x7E) return false;
        number = QStringLiteral("0000000000");
        return true;
    }
    if (stx + 1 >= plain.size()) return false;
    const int n = static_cast<unsigned char>(plain[stx + 1]);
    if (n >= 16 || stx + 2 + n > plain.size()) return false;
    const QByteArray digits = plain.mid(stx + 2, n);
    if (!cidDigits(digits)) return false;
    number = QString::fromLatin1(digits);
    return true;
}

QList<CidOutput> CallKeeperTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    feed(m_ports[port - 1], chunk, out);
    return out;
}

void CallKeeperTerminal::feed(PortState& s, QByteArrayView bytes, QList<CidOutput>& out) {
    for (const char ch : bytes) {
        const int b = static_cast<unsigned char>(ch);
        switch (s.state) {
        case 1:
            if (b == 0x80)
                s.state = 2;
            else
                cidNoise(out);
            break;
        case 2:
            if (b == 0x81) {
                s.state = 3;
            } else {
                s.state = b == 0x80 ? 2 : 1;
                cidNoise(out);
            }
            break;
        case 3:
            if (b >= 1 && b <= MaxLength) {
                s.length = b;
                s.payload.clear();
                s.state = 4;
            } else {
                s.state = b == 0x80 ? 2 : 1;
                cidNoise(out);
            }
            break;
        default: {
            s.payload.append(ch);
            if (s.payload.size() < s.length) break;
            s.state = 1;
            const QByteArray payload = std::exchange(s.payload, {});
            // A frame cut short holds the start of the next one: the next
            // is read from its header on, the cut one is dropped.
            if (const qsizetype next = payload.indexOf("\x80\x81"); next >= 0) {
                cidNoise(out);
                feed(s, QByteArrayView(payload).sliced(next), out);
                break;
            }
            if (payload.back() == ' ' && TestPending()) {
                takeTestAnswer();
                out.append(cidTestAnswer());
                break;
            }
            if (s.length == 1) break;
            QByteArray plain = payload;
            for (qsizetype i = 0; i < plain.size(); ++i)
                plain[i] = char(static_cast<unsigned char>(plain[i]) ^ m_key[size_t(i % 5)]);
            QString number;
            if (PayloadNumber(plain, number)) {
                out.append(cidCall(1, number, cidClockTime()));
                break;
            }
            cidNoise(out);
            // A frame cut short just before the next header's 80: its 81 comes next.
            if (payload.back() == '\x80') s.state = 2;
            break;
        }
        }
    }
}

qsizetype CallKeeperTerminal::Buffered() const {
    qsizetype n = 0;
    for (const PortState& p : m_ports)
        n += p.payload.size();
    return n;
}

// ---------------------------------------------------------------- framed models

qsizetype FramedTerminal::Buffered() const {
    qsizetype n = 0;
    for (const PortState& p : m_ports)
        n += p.buffer.size();
    return n;
}

QList<CidOutput> FramedTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    PortState& s = m_ports[port - 1];
    for (const char ch : chunk) {
        if (ch == m_start) {
            if (s.inFrame) cidNoise(out); // a frame cut short
            s.inFrame = true;
            s.buffer.clear();
        } else if (ch == m_end) {
            EndByte(out);
            // An end without a start: only the bytes before it are gone.
            if (!s.inFrame) {
                cidNoise(out);
                continue;
            }
            if (!Frame(s.buffer, out)) cidNoise(out);
            s.inFrame = false;
            s.buffer.clear();
        } else if (m_ignored.contains(ch)) {
        } else if (!s.inFrame) {
            if (!cidBlankByte(ch)) cidNoise(out);
        } else if (s.buffer.size() >= m_maxLength) {
            // Longer than any frame of the terminal: dropped as it grows.
            s.inFrame = false;
            s.buffer.clear();
            cidNoise(out);
        } else {
            s.buffer.append(ch);
        }
    }
    return out;
}

void CallStarTerminal::EndByte(QList<CidOutput>& out) {
    CidOutput o;
    o.kind = CidOutput::Kind::SendToAll;
    o.Bytes = QByteArrayLiteral("SIE");
    out.append(o);
}

bool CallStarTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const char kind = frame.isEmpty() ? '\0' : frame[0];
    if (kind == 'B') {
        if (takeTestAnswer()) out.append(cidTestAnswer());
        return true;
    }
    if ((kind != 'M' && kind != 'I') || frame.size() < 10) return false;
    const int line = cidLineField(frame.mid(1, 1), 4);
    QString number;
    const QByteArray stamp = frame.mid(2, 8); // MMDDHHMM
    if (!line || !cidDigits(stamp) || !cidNumberField(frame.mid(10), number)) return false;
    const QDateTime now = qb::Clock::now();
    int year = now.date().year();
    // A stored call dated later in the year than today came in last year.
    if (kind == 'M' && QString::fromLatin1(stamp.left(4)) > now.toString(QStringLiteral("MMdd"))) --year;
    const QDate day(year, stamp.mid(0, 2).toInt(), stamp.mid(2, 2).toInt());
    const QTime time(stamp.mid(4, 2).toInt(), stamp.mid(6, 2).toInt());
    if (!day.isValid() || !time.isValid()) return false;
    QDateTime at(day, time);
    if (kind == 'I' && m_clockTime) at = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    out.append(cidCall(line, number, at.toString(QStringLiteral("yyyy.MM.dd HH:mm")),
                       kind == 'M' ? QStringLiteral("B") : QString()));
    return true;
}

bool UsbCallStarTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const QString kind = cidChars(frame, 2, 2);
    if (kind == QLatin1String("P")) {
        if (takeTestAnswer()) out.append(cidTestAnswer());
        return true;
    }
    const int line = cidLineField(frame.mid(0, 1), 4);
    QString number;
    if (kind != QLatin1String("I") || !line || !cidNumberField(frame.mid(2), number)) return false;
    out.append(cidCall(line, number, cidClockTime()));
    return true;
}

bool LdkTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const QByteArray text = frame.trimmed();
    const bool dashed = text.startsWith("--");
    const int line = cidLineField(dashed ? text.mid(12, 3) : text.mid(0, 3), 999);
    // The number has a field of eleven characters. Digits on either side of
    // it mean a longer number: read from the field alone it would be someone
    // else's, so the frame is refused.
    const qsizetype from = dashed ? 8 : 6;
    const qsizetype to = from + 11;
    if (text.size() > to && text[to] != ' ') return false;
    if (text.size() > from && text[from - 1] != ' ') return false;
    // Its lines are trimmed: a number left blank is no longer there to tell a call by.
    QString number;
    if (!line || !cidNumberField(text.mid(from, 11), number) || number.isEmpty()) return false;
    out.append(cidCall(line, number, cidClockTime()));
    return true;
}

std::unique_ptr<CidTerminal> MakeCidTerminal(const QString& model, bool clockTime) {
    const QString m = model.trimmed();
    if (m == QLatin1String("4")) return std::make_unique<BurumiTerminal>();
    if (m == QLatin1String("5")) return std::make_unique<CallKeeperTerminal>();
    if (m == QLatin1String("7")) return std::make_unique<CallStarTerminal>(clockTime);
    if (m == QLatin1String("8")) return std::make_unique<UsbCallStarTerminal>();
    if (m == QLatin1String("9")) return std::make_unique<LdkTerminal>();
    return nullptr;
}

} // namespace qb::callerid
