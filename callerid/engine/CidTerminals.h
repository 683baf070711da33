#pragma once
// The frame readers of the serial caller-ID terminals. A terminal reports a
// ringing call as a frame of bytes on its port; the bytes arrive in chunks
// of any size (one receive event each), and each port keeps its own state,
// so frames of different ports may interleave. A reader turns the chunks of
// a port into what the engine acts on: a call, the answer to a test request,
// or bytes to send to every open port.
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

namespace qb::callerid {

struct CidOutput {
    enum class Kind { Call, TestAnswer, SendToAll };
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
    // The Call Keeper answers a test with an ordinary frame: it is taken as
    // the answer while this is set.
    virtual void SetTestPending(bool) {}
    virtual bool TestPending() const { return false; }
};

// Model "4".
class BurumiTerminal : public CidTerminal {
  public:
    QList<CidOutput> Feed(int port, QByteArrayView chunk) override;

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
    void SetTestPending(bool on) override { m_testPending = on; }
    bool TestPending() const override { return m_testPending; }
    // The calling number of a descrambled payload: the bytes after STX and
    // their count, or "0000000000" without STX or with a count of 16 or more.
    static QString PayloadNumber(const QByteArray& plain);

    static constexpr int MaxLength = 67;

  private:
    struct PortState {
        int state = 1;
        int length = 0;
        QByteArray payload;
    };
    CallKeeperKey m_key;
    std::array<PortState, Ports> m_ports;
    bool m_testPending = false;
};

// Frames between a start and an end byte, one buffer per port: the base of
// models "7", "8" and "9". An end byte outside a frame drops the rest of the
// chunk.
class FramedTerminal : public CidTerminal {
  public:
    QList<CidOutput> Feed(int port, QByteArrayView chunk) override;

  protected:
    FramedTerminal(char start, char end, QByteArrayView ignored) : m_start(start), m_end(end), m_ignored(ignored.toByteArray()) {}
    // Called at an end byte: before the frame is checked (model "7" answers
    // every end byte), and with a complete frame.
    virtual void EndByte(QList<CidOutput>&) {}
    virtual void Frame(const QByteArray& frame, QList<CidOutput>& out) = 0;

  private:
    struct PortState {
        QByteArray buffer;
        bool inFrame = false;
    };
    char m_start;
    char m_end;
    QByteArray m_ignored;
    std::array<PortState, Ports> m_ports;
};

// Model "7". `clockTime`: live calls take the PC's clock (MOSON).
class CallStarTerminal : public FramedTerminal {
  public:
    explicit CallStarTerminal(bool clockTime = false) : FramedTerminal('S', 'E', {}), m_clockTime(clockTime) {}

  protected:
    void EndByte(QList<CidOutput>& out) override;
    void Frame(const QByteArray& frame, QList<CidOutput>& out) override;

  private:
    bool m_clockTime;
};

// Model "8".
class UsbCallStarTerminal : public FramedTerminal {
  public:
    UsbCallStarTerminal() : FramedTerminal('\x02', '\x03', {}) {}

  protected:
    void Frame(const QByteArray& frame, QList<CidOutput>& out) override;
};

// Model "9".
class LdkTerminal : public FramedTerminal {
  public:
    LdkTerminal() : FramedTerminal('\x07', '\x0A', "\r") {}

  protected:
    void Frame(const QByteArray& frame, QList<CidOutput>& out) override;
};

// The reader of a model; null for a model that has none ("3", "1", ...).
std::unique_ptr<CidTerminal> MakeCidTerminal(const QString& model, bool clockTime = false);

} // namespace qb::callerid
