#pragma once
// The frame readers of the serial caller-ID terminals. A terminal reports a
// ringing call as a frame of bytes on its port; the bytes arrive in chunks
// of any size (one receive event each), and each port keeps its own state,
// so frames of different ports may interleave. A reader turns the chunks of
// a port into what the engine acts on: a call, the answer to a test request,
// or bytes to send to every open port.
//
// A frame is a call only when it has the form its terminal sends: digits
// where digits belong, a real date and time, a line the terminal has, no
// longer than the terminal's longest frame. Anything else on the line (noise,
// a frame cut short, text, an end byte without a start) is dropped and told
// as Unreadable; a real frame after it is still read, and no buffer grows
// past the longest frame.
//
// Models: "4" Burumi (lines 1..4 in the byte values), "5" Call Keeper
// (scrambled frames), "7" CallStar with call memory, "8" USB CallStar,
// "9" LDK-50/100 key telephone system.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace qb::callerid {

struct CidOutput {
    enum class Kind { Call, TestAnswer, SendToAll, Unreadable };
    Kind kind = Kind::Call;
    int Line = 0;         // Call: the terminal's line (the engine's Index)
    QString Number;       // Call: as the terminal sent it
    QString DateTime;     // Call: "YYYY.MM.DD HH:MM"
    QString Buff;         // Call: "B" for a call from the terminal's memory
    QByteArray Bytes;     // SendToAll
};

class CidTerminal {
  public:
    static constexpr int Ports = 5;
    virtual ~CidTerminal() = default;
    // One receive event of port 1..5.
    virtual QList<CidOutput> Feed(int port, QByteArrayView chunk) = 0;
    // The bytes held for frames not finished yet, over every port: never
    // more than the terminal's longest frame per port (and line).
    virtual qsizetype Buffered() const = 0;
    // Set when a test request went out: a terminal's answer is taken as one
    // only then, once (the Call Keeper answers with an ordinary frame, and
    // noise may look like any answer).
    void SetTestPending(bool on) { m_testPending = on; }
    bool TestPending() const { return m_testPending; }

  protected:
    bool takeTestAnswer() { return std::exchange(m_testPending, false); }

  private:
    bool m_testPending = false;
};

// Model "4". A number is 3 to 20 digits; a byte that fits no frame of any
// line drops the numbers being received on every line of the port.
class BurumiTerminal : public CidTerminal {
  public:
    static constexpr int MaxDigits = 20;
    QList<CidOutput> Feed(int port, QByteArrayView chunk) override;
    qsizetype Buffered() const override;

  private:
    struct LineState {
        QByteArray buffer;
        bool inFrame = false;
    };
    std::array<std::array<LineState, 4>, Ports> m_lines;
};

// The Call Keeper's descrambling key: a constant of the terminal's protocol.
using CallKeeperKey = std::array<std::uint8_t, 5>;
extern const CallKeeperKey kCallKeeperKey;

// Model "5".
class CallKeeperTerminal : public CidTerminal {
  public:
    explicit CallKeeperTerminal(const CallKeeperKey& key = kCallKeeperKey) : m_key(key) {}
    QList<CidOutput> Feed(int port, QByteArrayView chunk) override;
    qsizetype Buffered() const override;
    // The calling number of a descrambled payload: the bytes after STX and
    // their count, or "0000000000" without STX. False when the payload is
    // not the terminal's: no message-type digit first, bytes other than
    // text, a count of 16 or more or past the payload, a number other than
    // digits, or (without STX) other than printable text.
    static bool PayloadNumber(const QByteArray& plain, QString& number);

    static constexpr int MaxLength = 67;

  private:
    struct PortState {
        int state = 1;
        int length = 0;
        QByteArray payload;
    };
    void feed(PortState& s, QByteArrayView bytes, QList<CidOutput>& out);
    CallKeeperKey m_key;
    std::array<PortState, Ports> m_ports;
};

// Frames between a start and an end byte, one buffer per port: the base of
// models "7", "8" and "9". Bytes outside a frame (blanks and line ends
// aside) are unreadable; an end byte without a start drops only the bytes
// before it; a frame that grows past `maxLength` is dropped.
class FramedTerminal : public CidTerminal {
  public:
    QList<CidOutput> Feed(int port, QByteArrayView chunk) override;
    qsizetype Buffered() const override;

  protected:
    FramedTerminal(char start, char end, QByteArrayView ignored, int maxLength)
        : m_start(start), m_end(end), m_ignored(ignored.toByteArray()), m_maxLength(maxLength) {}
    // Called at an end byte: before the frame is checked (model "7" answers
    // every end byte), and with a complete frame; false when the frame is
    // not one the terminal sends.
    virtual void EndByte(QList<CidOutput>&) {}
    virtual bool Frame(const QByteArray& frame, QList<CidOutput>& out) = 0;

  private:
    struct PortState {
        QByteArray buffer;
        bool inFrame = false;
    };
    char m_start;
    char m_end;
    QByteArray m_ignored;
    int m_maxLength;
    std::array<PortState, Ports> m_ports;
};

// Model "7": kind, line 1..4, MMDDHHMM, the number in characters 11..25.
// `clockTime`: live calls take the PC's clock (MOSON).
class CallStarTerminal : public FramedTerminal {
  public:
    static constexpr int MaxLength = 25;
    explicit CallStarTerminal(bool clockTime = false)
        : FramedTerminal('S', 'E', {}, MaxLength), m_clockTime(clockTime) {}

  protected:
    void EndByte(QList<CidOutput>& out) override;
    bool Frame(const QByteArray& frame, QList<CidOutput>& out) override;

  private:
    bool m_clockTime;
};

// Model "8": line 1..4, kind, the number in characters 3..20.
class UsbCallStarTerminal : public FramedTerminal {
  public:
    static constexpr int MaxLength = 20;
    UsbCallStarTerminal() : FramedTerminal('\x02', '\x03', {}, MaxLength) {}

  protected:
    bool Frame(const QByteArray& frame, QList<CidOutput>& out) override;
};

// Model "9": one printed line of the key telephone system, the line number
// and the calling number in their columns; a number that runs past its
// column on either side is refused.
class LdkTerminal : public FramedTerminal {
  public:
    static constexpr int MaxLength = 80;
    LdkTerminal() : FramedTerminal('\x07', '\x0A', "\r", MaxLength) {}

  protected:
    bool Frame(const QByteArray& frame, QList<CidOutput>& out) override;
};

// The reader of a model; null for a model that has none ("3", "1", ...).
std::unique_ptr<CidTerminal> MakeCidTerminal(const QString& model, bool clockTime = false);

} // namespace qb::callerid
