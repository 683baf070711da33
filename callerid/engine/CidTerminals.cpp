#include "callerid/engine/CidTerminals.h"

#include "platform/seams/clock.h"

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

// Characters from..to (counted from 1) of a frame as text.
QString cidChars(const QByteArray& frame, int from, int to) {
    return QString::fromLatin1(frame.mid(from - 1, to - from + 1));
}

bool cidPortInRange(int port) {
    return port >= 1 && port <= CidTerminal::Ports;
}

} // namespace

// ---------------------------------------------------------------- Burumi

QList<CidOutput> BurumiTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    if (chunk.size() >= 2 && chunk[1] == 'V') {
        out.append(cidTestAnswer());
        return out;
    }
    for (const char ch : chunk) {
        const int b = static_cast<unsigned char>(ch);
        // The byte's range is its line; the value within it the character.
        const int line = b < 80 ? 1 : b < 144 ? 2 : b < 208 ? 3 : 4;
        const int value = b - (line - 1) * 64;
        LineState& s = m_lines[port - 1][line - 1];
        if (value == 16) {
            s.inFrame = true;
            s.buffer.clear();
        } else if (value == 31) {
            if (s.inFrame) out.append(cidCall(line, QString::fromLatin1(s.buffer), cidClockTime()));
            s.inFrame = false;
            s.buffer.clear();
        } else {
            s.buffer.append(char(value));
        }
    }
    return out;
}

// ---------------------------------------------------------------- Call Keeper

QString CallKeeperTerminal::PayloadNumber(const QByteArray& plain) {
    const qsizetype stx = plain.indexOf('\x02');
    if (stx < 0 || stx + 1 >= plain.size()) return QStringLiteral("0000000000");
    const int n = static_cast<unsigned char>(plain[stx + 1]);
    if (n >= 16) return QStringLiteral("0000000000");
    return QString::fromLatin1(plain.mid(stx + 2, n));
}

QList<CidOutput> CallKeeperTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    PortState& s = m_ports[port - 1];
    for (const char ch : chunk) {
        const int b = static_cast<unsigned char>(ch);
        switch (s.state) {
        case 1:
            if (b == 0x80) s.state = 2;
            break;
        case 2:
            s.state = b == 0x81 ? 3 : 1;
            break;
        case 3:
            if (b >= 1 && b <= MaxLength) {
                s.length = b;
                s.payload.clear();
                s.state = 4;
            } else {
                s.state = 1;
            }
            break;
        default:
            s.payload.append(ch);
            if (s.payload.size() < s.length) break;
            s.state = 1;
            if (s.payload.back() == ' ' && m_testPending) {
                m_testPending = false;
                out.append(cidTestAnswer());
            } else if (s.length > 1) {
                QByteArray plain = s.payload;
                for (qsizetype i = 0; i < plain.size(); ++i)
                    plain[i] = char(static_cast<unsigned char>(plain[i]) ^ m_key[size_t(i % 5)]);
                out.append(cidCall(1, PayloadNumber(plain), cidClockTime()));
            }
            s.payload.clear();
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- framed models

QList<CidOutput> FramedTerminal::Feed(int port, QByteArrayView chunk) {
    QList<CidOutput> out;
    if (!cidPortInRange(port)) return out;
    PortState& s = m_ports[port - 1];
    for (const char ch : chunk) {
        if (ch == m_start) {
            s.inFrame = true;
            s.buffer.clear();
        } else if (ch == m_end) {
            EndByte(out);
            // An end without a start: the rest of this chunk is dropped.
            if (!s.inFrame) return out;
            Frame(s.buffer, out);
            s.inFrame = false;
            s.buffer.clear();
        } else if (!m_ignored.contains(ch)) {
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

void CallStarTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const char kind = frame.isEmpty() ? '\0' : frame[0];
    if (kind == 'B') {
        out.append(cidTestAnswer());
        return;
    }
    if (kind != 'M' && kind != 'I') return;
    bool ok = false;
    const int line = cidChars(frame, 2, 2).toInt(&ok);
    if (!ok || line < 1 || line > 4) return;
    const QDateTime now = qb::Clock::now();
    QString stamp = cidChars(frame, 3, 10); // MMDDHHMM
    if (kind == 'I' && m_clockTime) stamp = now.toString(QStringLiteral("MMddHHmm"));
    int year = now.date().year();
    // A stored call dated later in the year than today came in last year.
    if (kind == 'M' && stamp.left(4) > now.toString(QStringLiteral("MMdd"))) --year;
    const QString dateTime = QString::number(year) + QLatin1Char('.') + stamp.mid(0, 2) + QLatin1Char('.') +
                             stamp.mid(2, 2) + QLatin1Char(' ') + stamp.mid(4, 2) + QLatin1Char(':') + stamp.mid(6, 2);
    out.append(cidCall(line, cidChars(frame, 11, 25).trimmed(), dateTime,
                       kind == 'M' ? QStringLiteral("B") : QString()));
}

void UsbCallStarTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const QString kind = cidChars(frame, 2, 2);
    if (kind == QLatin1String("P")) {
        out.append(cidTestAnswer());
        return;
    }
    if (kind != QLatin1String("I")) return;
    bool ok = false;
    const int line = cidChars(frame, 1, 1).toInt(&ok);
    if (ok && line >= 1 && line <= 4) out.append(cidCall(line, cidChars(frame, 3, 20).trimmed(), cidClockTime()));
}

void LdkTerminal::Frame(const QByteArray& frame, QList<CidOutput>& out) {
    const QByteArray text = frame.trimmed();
    const bool dashed = text.startsWith("--");
    const int line = cidChars(text, dashed ? 13 : 1, dashed ? 15 : 3).trimmed().toInt();
    const QString number = dashed ? cidChars(text, 9, 19) : cidChars(text, 7, 17);
    out.append(cidCall(line, number.trimmed(), cidClockTime()));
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
