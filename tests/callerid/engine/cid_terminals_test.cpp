// The frame readers of the serial caller-ID terminals, fed the same bytes in
// every split into chunks, and fed noise (random bytes, frames cut in half,
// text, a line without an end) between real frames.
#include "core/print_qstring.h"

#include "callerid/engine/CidTerminals.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

using qb::callerid::CallKeeperKey;
using qb::callerid::CallKeeperTerminal;
using qb::callerid::CidOutput;
using qb::callerid::CidTerminal;
using qb::callerid::MakeCidTerminal;

namespace {

// Feeds byte streams, built by hand or drawn from a seeded generator, to the caller-ID frame
// readers and checks what comes back. One suite takes a table of streams with expected texts:
// terminalOf makes a reader, Feed returns outputs, and describe turns them into short strings to
// compare. The other puts noise between real calls and compares the numbers read, also watching
// how much the reader buffers. The Call Keeper frames are scrambled with the same key that
// terminalOf hands its reader, so the two must change together. Expected dates and times come from
// a fixed clock, which has to be set before the first Feed.
const CallKeeperKey kFixtureKey = {0x11, 0x22, 0x33, 0x44, 0x55};

// Unreadable data shows once for a run of it, however it was chunked.
QStringList describe(const QList<CidOutput>& outputs) {
    // Runs are merged only when adjacent. An output between two unreadable pieces keeps both, as
    // in the row expecting unreadable, send SIE, unreadable.
    QStringList out;
    for (const CidOutput& o : outputs) {
        switch (o.kind) {
        case CidOutput::Kind::Unreadable:
            if (out.isEmpty() || out.back() != QLatin1String("unreadable")) out << QStringLiteral("unreadable");
            break;
        case CidOutput::Kind::Call:
            // An empty Buff leaves a blank at the end, which trimmed removes; a stored call keeps
            // its " B". An empty Number stays visible as two blanks in a row, as the withheld USB
            // case expects.
            out << QStringLiteral("call %1 %2 %3 %4").arg(o.Line).arg(o.Number, o.DateTime, o.Buff).trimmed();
            break;
        case CidOutput::Kind::TestAnswer:
            out << QStringLiteral("test");
            break;
        case CidOutput::Kind::SendToAll:
            // Latin-1 maps each byte to one character, so bytes above 0x7F would show in a failed
            // comparison instead of being merged or dropped.
            out << QStringLiteral("send ") + QString::fromLatin1(o.Bytes);
            break;
        }
    }
    return out;
}

// Model 5 is built directly because its reader needs the fixture key. "7m" exists only in these
// tests and turns into model 7 with the factory's second argument true. Other names go to the
// factory as they are, which can return null.
std::unique_ptr<CidTerminal> terminalOf(const QString& model) {
    if (model == QLatin1String("5")) return std::make_unique<CallKeeperTerminal>(kFixtureKey);
    if (model == QLatin1String("7m")) return MakeCidTerminal(QStringLiteral("7"), true);
    return MakeCidTerminal(model);
}

// A Call Keeper frame: 80 81 L and the payload scrambled with the fixture key.
QByteArray callKeeperFrame(const QByteArray& plain, int length = -1) {
    QByteArray frame("\x80\x81", 2);
    // The length byte is not scrambled. Passing a length makes it disagree with the payload: 68
    // over the 15 bytes of keeperCall gives a frame that announces more than it carries.
    frame.append(char(length < 0 ? plain.size() : length));
    // The key position restarts with each frame and wraps after five bytes, so payload byte 5 uses
    // key byte 0 again. A leading '1' (0x31) under 0x11 goes out as 0x20.
    for (qsizetype i = 0; i < plain.size(); ++i)
        frame.append(char(static_cast<unsigned char>(plain[i]) ^ kFixtureKey[size_t(i % 5)]));
    return frame;
}

// A frame whose payload goes as it is: the test answer ends in a plain blank.
QByteArray plainKeeperFrame(const QByteArray& payload) {
    // For "6 " this gives 80 81 02 36 20: the length counts the payload alone, not the two header
    // bytes.
    return QByteArray("\x80\x81", 2) + char(payload.size()) + payload;
}

// Takes ints so that values above 0x7F, such as 0x9F, can be listed without a narrowing error;
// each is cut to one byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Rows are aggregate initialised, so the order of the fields matters: a row may stop after
// expected, but to set wholeOnly it has to give today and testPending first.
struct TerminalCase {
    const char* name;
    const char* model; // "7m": model 7 with the PC's clock for live calls
    QByteArray stream;
    QStringList expected;
    // Besides the live calls' date, this decides the year of a stored call, whose frame carries
    // month and day only.
    QDate today = QDate(2025, 3, 1);
    // Set on the reader before its first chunk. The same bytes can mean a test answer or noise
    // depending on it, so several streams appear with and without it.
    bool testPending = false;
    bool wholeOnly = false; // a rule about the whole chunk: not split
};

// The table is built when the tests are registered, before a fixture has run SetUp, so nothing in
// here may depend on the fixed clock. Expected times are written out instead.
QList<TerminalCase> terminalCases() {
    // Burumi: line 1 "0212345678" interleaved with line 3 "0212" (digits + 128 on line 3).
    const QByteArray line1 = bytes({0x10, 0x30, 0x32, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x1F});
    const QByteArray line3 = bytes({0x90, 0xB0, 0xB2, 0xB1, 0xB2, 0x9F});
    QByteArray interleaved;
    for (int i = 0; i < line1.size(); ++i) {
        interleaved.append(line1[i]);
        if (i < line3.size()) interleaved.append(line3[i]);
    }
    // Type '1', 0x02, a count of 10, ten digits and two more bytes, 15 in all. The "XY" lies past
    // the count and must not reach the number.
    const QByteArray keeperCall = QByteArray("1") + bytes({0x02, 10}) + "0212345678" + "XY";
    return {
        {"burumi lines interleaved", "4", interleaved,
         {"call 3 0212 2025.03.01 10:20", "call 1 0212345678 2025.03.01 10:20"}},
        {"burumi end byte alone", "4", bytes({0xB1, 0x9F}), {"unreadable"}},
        {"burumi number of two digits", "4", bytes({0x10, 0x31, 0x31, 0x1F}), {"unreadable"}},
        {"burumi test answer", "4", "?V", {"test"}, QDate(2025, 3, 1), true, true},
        {"burumi V without a test", "4", QByteArray("?V") + line1, {"unreadable", "call 1 0212345678 2025.03.01 10:20"},
         QDate(2025, 3, 1), false, true},
        {"call keeper call", "5", callKeeperFrame(keeperCall), {"call 1 0212345678 2025.03.01 10:20"}},
        {"call keeper length 1", "5", callKeeperFrame("1"), {}},
        {"call keeper length 68 dropped", "5", callKeeperFrame(keeperCall, 68) + callKeeperFrame(keeperCall),
         {"unreadable", "call 1 0212345678 2025.03.01 10:20"}},
        {"call keeper without STX", "5", callKeeperFrame("1ABCDEF"), {"call 1 0000000000 2025.03.01 10:20"}},
        {"call keeper count of 16", "5", callKeeperFrame(QByteArray("1") + bytes({0x02, 16}) + "0212345678"),
         {"unreadable"}},
        {"call keeper count past the payload", "5", callKeeperFrame(QByteArray("1") + bytes({0x02, 12}) + "0212345678"),
         {"unreadable"}},
        {"call keeper number that is no digits", "5", callKeeperFrame(QByteArray("1") + bytes({0x02, 4}) + "02AB"),
         {"unreadable"}},
        {"call keeper without a message type", "5", callKeeperFrame(QByteArray("X") + bytes({0x02, 4}) + "0212"),
         {"unreadable"}},
        {"call keeper frame cut short", "5", callKeeperFrame(keeperCall).left(8) + callKeeperFrame(keeperCall),
         {"unreadable", "call 1 0212345678 2025.03.01 10:20"}},
        {"call keeper test answer", "5", plainKeeperFrame("6 ") + callKeeperFrame(keeperCall),
         {"test", "call 1 0212345678 2025.03.01 10:20"}, QDate(2025, 3, 1), true},
        {"call keeper blank without a test", "5", plainKeeperFrame("xy "), {"unreadable"}},
        {"callstar live call", "7", "SI1050112300212345678E",
         {"send SIE", "call 1 0212345678 2025.05.01 12:30"}},
        {"callstar stored call of last year", "7", "SM2123123590212345678E",
         {"send SIE", "call 2 0212345678 2024.12.31 23:59 B"}, QDate(2025, 1, 2)},
        {"callstar stored call of this year", "7", "SM2010123590212345678E",
         {"send SIE", "call 2 0212345678 2025.01.01 23:59 B"}, QDate(2025, 1, 2)},
        {"callstar live call on the PC's clock", "7m", "SI1050112300212345678E",
         {"send SIE", "call 1 0212345678 2025.03.01 10:20"}},
        {"callstar test answer", "7", "SBE", {"send SIE", "test"}, QDate(2025, 3, 1), true},
        {"callstar B without a test", "7", "SBE", {"send SIE"}},
        {"callstar line 5 is no line", "7", "SI5050112300212345678E", {"send SIE", "unreadable"}},
        {"callstar no such day", "7", "SI1023012300212345678E", {"send SIE", "unreadable"}},
        {"callstar no such time", "7", "SI1050124300212345678E", {"send SIE", "unreadable"}},
        {"callstar time of letters", "7", "SI1052X1J5L0212345678E", {"send SIE", "unreadable"}},
        {"callstar number of letters", "7", "SI10501123002123O5678E", {"send SIE", "unreadable"}},
        {"callstar withheld", "7", "SI105011230P E", {"send SIE", "call 1 P 2025.05.01 12:30"}},
        {"callstar longer than a frame", "7", "SI10501123002123456789012345E", {"unreadable", "send SIE", "unreadable"}},
        {"callstar end without start", "7", "XESI1050112300212345678E",
         {"unreadable", "send SIE", "unreadable", "send SIE", "call 1 0212345678 2025.05.01 12:30"}},
        {"usb callstar call", "8", bytes({0x02}) + "1I0212345678" + bytes({0x03}),
         {"call 1 0212345678 2025.03.01 10:20"}},
        {"usb callstar test answer", "8", bytes({0x02}) + "1P" + bytes({0x03}), {"test"}, QDate(2025, 3, 1), true},
        {"usb callstar withheld", "8", bytes({0x02}) + "2I" + QByteArray(18, ' ') + bytes({0x03}),
         {"call 2  2025.03.01 10:20"}},
        {"usb callstar binary number", "8", bytes({0x02}) + "1I02\xff\x7f" "45678" + bytes({0x03}), {"unreadable"}},
        {"usb callstar end without start", "8", bytes({0x03, 0x02}) + "1I0212345678" + bytes({0x03}),
         {"unreadable", "call 1 0212345678 2025.03.01 10:20"}},
        {"ldk call", "9", bytes({0x07}) + "001   0212345678" + bytes({0x0D, 0x0A}),
         {"call 1 0212345678 2025.03.01 10:20"}},
        // The line is read from characters 13..15, inside the number's 9..19.
        {"ldk dashed form", "9", bytes({0x07}) + "--      02100034567 " + bytes({0x0D, 0x0A}),
         {"call 3 02100034567 2025.03.01 10:20"}},
        {"ldk line that is no number", "9", bytes({0x07}) + "ab    0212345678" + bytes({0x0A}), {"unreadable"}},
        {"ldk line 0", "9", bytes({0x07}) + "000   0212345678" + bytes({0x0A}), {"unreadable"}},
        {"ldk line without a number", "9", bytes({0x07}) + "5" + bytes({0x0A}), {"unreadable"}},
        // A number longer than usual is read whole or refused, never cut
        // to another number.
        {"burumi fifteen digits", "4", bytes({0x10}) + "010123456789012" + bytes({0x1F}),
         {"call 1 010123456789012 2025.03.01 10:20"}},
        {"burumi past its longest number", "4", bytes({0x10}) + "010123456789012345678" + bytes({0x1F}),
         {"unreadable"}},
        {"call keeper fifteen digits", "5", callKeeperFrame(QByteArray("1") + bytes({0x02, 15}) + "010123456789012"),
         {"call 1 010123456789012 2025.03.01 10:20"}},
        {"callstar fifteen digits", "7", "SI105011230010123456789012E",
         {"send SIE", "call 1 010123456789012 2025.05.01 12:30"}},
        {"usb callstar fifteen digits", "8", bytes({0x02}) + "1I010123456789012" + bytes({0x03}),
         {"call 1 010123456789012 2025.03.01 10:20"}},
        {"ldk number past its field", "9", bytes({0x07}) + "001   010123456789012" + bytes({0x0D, 0x0A}),
         {"unreadable"}},
        {"ldk dashed number past its field", "9", bytes({0x07}) + "--      010123456789012" + bytes({0x0D, 0x0A}),
         {"unreadable"}},
        {"ldk number begun before its field", "9", bytes({0x07}) + "001  01012345678" + bytes({0x0D, 0x0A}),
         {"unreadable"}},
        {"ldk stray line end", "9", QByteArray("RING") + bytes({0x0A, 0x07}) + "002   0311112222" + bytes({0x0D, 0x0A}),
         {"unreadable", "call 2 0311112222 2025.03.01 10:20"}},
    };
}

class TerminalFrames : public ::testing::TestWithParam<TerminalCase> {
  protected:
    // The seconds are set but never expected: outputs carry the time to the minute, 10:20.
    void SetUp() override { qb::Clock::setFixed(QDateTime(GetParam().today, QTime(10, 20, 30))); }
    // The clock is set through a static call, so a fixed time left behind would reach later tests
    // in the same run.
    void TearDown() override { qb::Clock::reset(); }
};

// Each split of the stream into two chunks, and byte by byte.
TEST_P(TerminalFrames, GiveTheSameOutputInEveryChunking) {
    const TerminalCase& c = GetParam();
    // The whole stream as one chunk comes first, and it is the only chunking for rows whose rule
    // looks at a complete chunk.
    QList<QList<QByteArray>> chunkings = {{c.stream}};
    if (!c.wholeOnly) {
        // The cut runs from 1 to size - 1, so neither half is empty. "SBE" is fed whole, as S|BE,
        // as SB|E and as three single bytes.
        for (int at = 1; at < c.stream.size(); ++at)
            chunkings.append({c.stream.left(at), c.stream.mid(at)});
        // One byte per Feed is the hardest case for the reader: a header, count or number never
        // arrives together and has to be carried over between calls.
        QList<QByteArray> single;
        for (char ch : c.stream)
            single.append(QByteArray(1, ch));
        chunkings.append(single);
    }
    for (const QList<QByteArray>& chunks : chunkings) {
        // A new reader for each chunking, so that neither buffered bytes nor a spent test flag
        // from the last one can change the result.
        auto terminal = terminalOf(QString::fromLatin1(c.model));
        // The factory gives null for a model it does not know; stopping here avoids calling
        // through an empty pointer.
        ASSERT_TRUE(terminal);
        terminal->SetTestPending(c.testPending);
        QList<CidOutput> got;
        // Outputs are joined across chunks before describe sees them, so a run of noise split over
        // several Feed calls still counts as one "unreadable".
        for (const QByteArray& chunk : chunks)
            got += terminal->Feed(2, chunk);
        EXPECT_EQ(describe(got), c.expected) << "first chunk " << chunks.first().size() << " of " << chunks.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TerminalFrames, ::testing::ValuesIn(terminalCases()),
                         [](const ::testing::TestParamInfo<TerminalCase>& info) {
                             std::string name = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may have.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Frames of two ports interleave without mixing.
TEST(TerminalPorts, KeepTheirOwnFrames) {
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 20)));
    auto terminal = MakeCidTerminal(QStringLiteral("8"));
    QList<CidOutput> got;
    // Port 1 stops in mid-number and port 2 starts its own frame. With a shared buffer the second
    // 0x02 would fall inside the first frame; kept apart, "02" joins "12345678" and "0311" joins
    // "112222".
    got += terminal->Feed(1, bytes({0x02}) + "1I02");
    got += terminal->Feed(2, bytes({0x02}) + "2I0311");
    got += terminal->Feed(1, QByteArray("12345678") + bytes({0x03}));
    got += terminal->Feed(2, QByteArray("112222") + bytes({0x03}));
    EXPECT_EQ(describe(got), QStringList({"call 1 0212345678 2025.03.01 10:20", "call 2 0311112222 2025.03.01 10:20"}));
    // A model the factory does not know gives a null pointer, the case the ASSERT in the table
    // test guards against.
    EXPECT_FALSE(MakeCidTerminal(QStringLiteral("3")));
    // There is no fixture here to restore the clock, so the test does it itself.
    qb::Clock::reset();
}

// The test answer is taken once; the next blank-ended frame is a call again.
TEST(TerminalPorts, TheCallKeeperTestIsAnsweredOnce) {
    CallKeeperTerminal terminal(kFixtureKey);
    // The flag has to be raised before the frame arrives. The first matching answer lowers it,
    // which TestPending shows.
    terminal.SetTestPending(true);
    EXPECT_EQ(describe(terminal.Feed(1, plainKeeperFrame("6 "))), QStringList({"test"}));
    EXPECT_FALSE(terminal.TestPending());
    // The same bytes again. Only the absence of "test" is checked, and since no time is compared
    // this test can leave the clock alone.
    EXPECT_FALSE(describe(terminal.Feed(1, plainKeeperFrame("6 "))).contains("test"));
}

// ---------------------------------------------------------------- noise on the line

// A real frame of each model: line 1..4, a number of ten or eleven digits.
QByteArray realFrame(const QString& model, int line, const QByteArray& number) {
    if (model == QLatin1String("4")) {
        QByteArray f(1, char(0x10 + (line - 1) * 64));
        for (char c : number)
            f.append(char(c + (line - 1) * 64));
        return f + char(0x1F + (line - 1) * 64);
    }
    // The count byte follows the number's real size, so ten and eleven digits both work; "XY"
    // again lies beyond it.
    if (model == QLatin1String("5")) return callKeeperFrame(QByteArray("1") + bytes({0x02, int(number.size())}) + number + "XY");
    if (model == QLatin1String("7")) return "SI" + QByteArray::number(line) + "0501123" + QByteArray::number(line) + number + "E";
    if (model == QLatin1String("8")) return bytes({0x02}) + QByteArray::number(line) + "I" + number + bytes({0x03});
    // The line is padded to three digits and followed by three blanks. With two blanks the number
    // starts too early, which the table above expects to be refused.
    return bytes({0x07}) + QByteArray::number(line).rightJustified(3, '0') + "   " + number + bytes({0x0D, 0x0A});
}

// The start byte of a model's frames (the Call Keeper's header).
QByteArray startOf(const QString& model) {
    if (model == QLatin1String("4")) return bytes({0x10});
    // The third byte is the announced length. 67 is one below the 68 that the table expects to be
    // dropped.
    if (model == QLatin1String("5")) return bytes({0x80, 0x81, 67});
    if (model == QLatin1String("7")) return "S";
    if (model == QLatin1String("8")) return bytes({0x02});
    return bytes({0x07});
}

// Lines of text as a printer or a modem would send them, with dates and
// times written with letters as misread text has them.
QByteArray textLine(std::mt19937& rnd) {
    // Several words hold S or E, the bytes that open and close a model 7 frame. "0212345678" looks
    // like a number but is never sent as a real call in the noise test, so reading it would show
    // up there.
    static const char* const words[] = {"2025.2X.OO", "J5:LZ", "RING", "CONNECT", "ERROR", "Sales", "TEL",
                                        "0212345678", "Event", "S/N", "E-mail", "OK", "ATZ", "#12", "--"};
    QByteArray line;
    // Three to ten words a line. The line feed at its end is also the byte that closes a model 9
    // frame, so each line ends one without a start.
    const int n = 3 + int(rnd() % 8);
    for (int i = 0; i < n; ++i)
        line += QByteArray(words[rnd() % std::size(words)]) + ' ';
    return line + "\r\n";
}

// The values are used as numbers, in the seed and as an index into the names of noiseCaseName. A
// new kind has to be added in both lists at the same place.
enum class Noise { Random, HalfFrames, TextLines, LongLine };

struct NoiseCase {
    const char* model;
    Noise noise;
};

class TerminalNoise : public ::testing::TestWithParam<NoiseCase> {
  protected:
    // Together with the fixed seed this makes a run give the same result on any day.
    void SetUp() override { qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))); }
    void TearDown() override { qb::Clock::reset(); }
};

// Sixteen bursts of noise, each followed by a real call: the sixteen calls
// are read and nothing else is; the noise is told; what the reader holds
// stays within its longest frame.
TEST_P(TerminalNoise, OnlyTheRealCallsAreRead) {
    const QString model = QString::fromLatin1(GetParam().model);
    const Noise noise = GetParam().noise;
    // Each pair gets its own seed: the noise moves it by 7 while the models span 4 to 9, so Random
    // with 9 adds 9 and HalfFrames with 4 adds 11. A failure can be repeated exactly.
    std::mt19937 rnd(20250301u + unsigned(noise) * 7u + unsigned(model.toInt()));
    auto terminal = terminalOf(model);
    QStringList numbers;
    QStringList got;
    // Raised by a single unreadable output anywhere in the run, not counted per burst.
    bool told = false;
    // The highest fill seen after any Feed call.
    qsizetype held = 0;
    // Reads come in pieces of any size, as a serial port hands them over.
    const auto feed = [&](const QByteArray& stream) {
        // An empty stream makes no Feed call at all, which is what happens with the unused tail of
        // most noise kinds.
        for (qsizetype at = 0; at < stream.size();) {
            // Pieces hold 1 to 4096 bytes, cut to what is left. The lower bound of 1 keeps the
            // loop moving.
            const qsizetype n = std::min<qsizetype>(1 + rnd() % 4096, stream.size() - at);
            for (const CidOutput& o : terminal->Feed(1, QByteArrayView(stream).sliced(at, n))) {
                if (o.kind == CidOutput::Kind::Call) got << o.Number;
                if (o.kind == CidOutput::Kind::Unreadable) told = true;
            }
            held = std::max(held, terminal->Buffered());
            at += n;
        }
    };
    for (int burst = 0; burst < 16; ++burst) {
        const int line = 1 + burst % 4;
        // Each burst has its own number, burst 1 giving 02101234567, so a lost, doubled or
        // misplaced call shows in the final comparison.
        const QByteArray number = "0" + QByteArray::number(2100000000LL + burst * 1234567LL);
        const QByteArray real = realFrame(model, line, number);
        QByteArray after;
        switch (noise) {
        case Noise::Random: {
            QByteArray b(256 * 1024, '\0');
            for (char& c : b)
                c = char(rnd());
            // Model 5 keeps its zero bytes because a scrambled payload can hold them: a '3' (0x33)
            // under key byte 0x33 goes out as 0.
            if (model != QLatin1String("5")) b.replace('\0', "\x01"); // the port drops NUL for these
            feed(b);
            break;
        }
        case Noise::HalfFrames: {
            // The head of a frame cut short before the call, the tail of
            // another after it (together they would make a frame).
            const QByteArray other = realFrame(model, line, "0319998888");
            // Between 1 and size - 1 bytes, so never a whole frame. A cut model 5 head may already
            // announce a length that reaches into the real call behind it, and the reader must
            // still find that call.
            feed(other.left(1 + rnd() % (other.size() - 1)));
            // Starts at 1 to size - 2: the first byte is always missing and at least two remain.
            // The size of the other frame can be used because both have the same model, line and
            // number length.
            after = realFrame(model, line, "0317776666").mid(1 + rnd() % (other.size() - 2));
            break;
        }
        case Noise::TextLines: {
            QByteArray text;
            for (int i = 0; i < 2000; ++i)
                text += textLine(rnd);
            feed(text);
            break;
        }
        case Noise::LongLine: {
            // A frame started and never ended: megabytes of digits.
            feed(startOf(model));
            // 16 blocks of 64 KiB make 1 MiB per burst. The digits are plausible content, so the
            // reader must give up by length and not wait for a byte that cannot belong.
            const QByteArray digits(64 * 1024, '7');
            for (int i = 0; i < 16; ++i)
                feed(digits);
            break;
        }
        }
        // The real call follows with no separator, so the reader has to recover from the noise on
        // the call's own start.
        feed(real);
        feed(std::exchange(after, {}));
        numbers << QString::fromLatin1(number);
    }
    // Equal lists mean the same calls in the same order, with nothing extra made from the noise.
    EXPECT_EQ(got, numbers);
    EXPECT_TRUE(told);
    // Model 4 may hold a partial number for each of its four lines at once, hence four times its
    // limit. Models 7, 8 and 9 share one bound. Only port 1 is fed, so this covers a single port.
    const int longest = model == QLatin1String("5") ? CallKeeperTerminal::MaxLength
                        : model == QLatin1String("4") ? 4 * qb::callerid::BurumiTerminal::MaxDigits
                                                      : qb::callerid::LdkTerminal::MaxLength;
    EXPECT_LE(held, longest);
}

std::string noiseCaseName(const ::testing::TestParamInfo<NoiseCase>& info) {
    // Indexed by the Noise value, so it must keep that order; the result reads like Model4Random.
    static const char* const names[] = {"Random", "HalfFrames", "TextLines", "LongLine"};
    return std::string("Model") + info.param.model + names[int(info.param.noise)];
}

// Five models with four kinds of noise each. "7m" cannot simply be added: realFrame and startOf do
// not know it and would fall through to model 9's format.
INSTANTIATE_TEST_SUITE_P(
    Models, TerminalNoise,
    ::testing::Values(NoiseCase{"4", Noise::Random}, NoiseCase{"4", Noise::HalfFrames}, NoiseCase{"4", Noise::TextLines},
                      NoiseCase{"4", Noise::LongLine}, NoiseCase{"5", Noise::Random}, NoiseCase{"5", Noise::HalfFrames},
                      NoiseCase{"5", Noise::TextLines}, NoiseCase{"5", Noise::LongLine}, NoiseCase{"7", Noise::Random},
                      NoiseCase{"7", Noise::HalfFrames}, NoiseCase{"7", Noise::TextLines}, NoiseCase{"7", Noise::LongLine},
                      NoiseCase{"8", Noise::Random}, NoiseCase{"8", Noise::HalfFrames}, NoiseCase{"8", Noise::TextLines},
                      NoiseCase{"8", Noise::LongLine}, NoiseCase{"9", Noise::Random}, NoiseCase{"9", Noise::HalfFrames},
                      NoiseCase{"9", Noise::TextLines}, NoiseCase{"9", Noise::LongLine}),
    noiseCaseName);

} // namespace
