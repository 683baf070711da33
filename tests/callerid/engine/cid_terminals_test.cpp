// The frame readers of the serial caller-ID terminals, fed the same bytes in
// every split into chunks.
#include "core/print_qstring.h"

#include "callerid/engine/CidTerminals.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

using qb::callerid::CallKeeperKey;
using qb::callerid::CallKeeperTerminal;
using qb::callerid::CidOutput;
using qb::callerid::CidTerminal;
using qb::callerid::MakeCidTerminal;

namespace {

const CallKeeperKey kFixtureKey = {0x11, 0x22, 0x33, 0x44, 0x55};

QStringList describe(const QList<CidOutput>& outputs) {
    QStringList out;
    for (const CidOutput& o : outputs) {
        switch (o.kind) {
        case CidOutput::Kind::Call:
            out << QStringLiteral("call %1 %2 %3 %4").arg(o.Line).arg(o.Number, o.DateTime, o.Buff).trimmed();
            break;
        case CidOutput::Kind::TestAnswer:
            out << QStringLiteral("test");
            break;
        case CidOutput::Kind::SendToAll:
            out << QStringLiteral("send ") + QString::fromLatin1(o.Bytes);
            break;
        }
    }
    return out;
}

std::unique_ptr<CidTerminal> terminalOf(const QString& model) {
    if (model == QLatin1String("5")) return std::make_unique<CallKeeperTerminal>(kFixtureKey);
    if (model == QLatin1String("7m")) return MakeCidTerminal(QStringLiteral("7"), true);
    return MakeCidTerminal(model);
}

// A Call Keeper frame: 80 81 L and the payload scrambled with the fixture key.
QByteArray callKeeperFrame(const QByteArray& plain, int length = -1) {
    QByteArray frame("\x80\x81", 2);
    frame.append(char(length < 0 ? plain.size() : length));
    for (qsizetype i = 0; i < plain.size(); ++i)
        frame.append(char(static_cast<unsigned char>(plain[i]) ^ kFixtureKey[size_t(i % 5)]));
    return frame;
}

// A frame whose payload goes as it is: the test answer ends in a plain blank.
QByteArray plainKeeperFrame(const QByteArray& payload) {
    return QByteArray("\x80\x81", 2) + char(payload.size()) + payload;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

struct TerminalCase {
    const char* name;
    const char* model; // "7m": model 7 with the PC's clock for live calls
    QByteArray stream;
    QStringList expected;
    QDate today = QDate(2025, 3, 1);
    bool testPending = false;
    bool wholeOnly = false; // a rule about the whole chunk: not split
};

QList<TerminalCase> terminalCases() {
    // Burumi: line 1 "0212345678" interleaved with line 3 "0212" (digits + 128 on line 3).
    const QByteArray line1 = bytes({0x10, 0x30, 0x32, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x1F});
    const QByteArray line3 = bytes({0x90, 0xB0, 0xB2, 0xB1, 0xB2, 0x9F});
    QByteArray interleaved;
    for (int i = 0; i < line1.size(); ++i) {
        interleaved.append(line1[i]);
        if (i < line3.size()) interleaved.append(line3[i]);
    }
    const QByteArray keeperCall = QByteArray("1") + bytes({0x02, 10}) + "0212345678" + "XY";
    return {
        {"burumi lines interleaved", "4", interleaved,
         {"call 3 0212 2025.03.01 10:20", "call 1 0212345678 2025.03.01 10:20"}},
        {"burumi end byte alone", "4", bytes({0xB1, 0x9F}), {}},
        {"burumi test answer", "4", "?V", {"test"}, QDate(2025, 3, 1), false, true},
        {"call keeper call", "5", callKeeperFrame(keeperCall), {"call 1 0212345678 2025.03.01 10:20"}},
        {"call keeper length 1", "5", callKeeperFrame("1"), {}},
        {"call keeper length 68 dropped", "5", callKeeperFrame(keeperCall, 68) + callKeeperFrame(keeperCall),
         {"call 1 0212345678 2025.03.01 10:20"}},
        {"call keeper without STX", "5", callKeeperFrame("1ABCDEF"), {"call 1 0000000000 2025.03.01 10:20"}},
        {"call keeper count of 16", "5", callKeeperFrame(QByteArray("1") + bytes({0x02, 16}) + "0212345678"),
         {"call 1 0000000000 2025.03.01 10:20"}},
        {"call keeper test answer", "5", plainKeeperFrame("6 ") + callKeeperFrame(keeperCall),
         {"test", "call 1 0212345678 2025.03.01 10:20"}, QDate(2025, 3, 1), true},
        {"call keeper blank without a test", "5", plainKeeperFrame("xy "), {"call 1 0000000000 2025.03.01 10:20"}},
        {"callstar live call", "7", "SI1050112300212345678E",
         {"send SIE", "call 1 0212345678 2025.05.01 12:30"}},
        {"callstar stored call of last year", "7", "SM2123123590212345678E",
         {"send SIE", "call 2 0212345678 2024.12.31 23:59 B"}, QDate(2025, 1, 2)},
        {"callstar stored call of this year", "7", "SM2010123590212345678E",
         {"send SIE", "call 2 0212345678 2025.01.01 23:59 B"}, QDate(2025, 1, 2)},
        {"callstar live call on the PC's clock", "7m", "SI1050112300212345678E",
         {"send SIE", "call 1 0212345678 2025.03.01 10:20"}},
        {"callstar test answer", "7", "SBE", {"send SIE", "test"}},
        {"callstar line 5 is no line", "7", "SI5050112300212345678E", {"send SIE"}},
        {"callstar end without start", "7", "XEI1050112300212345678E", {"send SIE"}, QDate(2025, 3, 1), false, true},
        {"usb callstar call", "8", bytes({0x02}) + "1I0212345678" + bytes({0x03}),
         {"call 1 0212345678 2025.03.01 10:20"}},
        {"usb callstar test answer", "8", bytes({0x02}) + "1P" + bytes({0x03}), {"test"}},
        {"usb callstar end without start", "8", bytes({0x03, 0x02}) + "1I0212345678" + bytes({0x03}), {},
         QDate(2025, 3, 1), false, true},
        {"ldk call", "9", bytes({0x07}) + "001   0212345678" + bytes({0x0D, 0x0A}),
         {"call 1 0212345678 2025.03.01 10:20"}},
        // The line is read from characters 13..15, inside the number's 9..19.
        {"ldk dashed form", "9", bytes({0x07}) + "--      02100034567 " + bytes({0x0D, 0x0A}),
         {"call 3 02100034567 2025.03.01 10:20"}},
        {"ldk line that is no number", "9", bytes({0x07}) + "ab    0212345678" + bytes({0x0A}),
         {"call 0 0212345678 2025.03.01 10:20"}},
    };
}

class TerminalFrames : public ::testing::TestWithParam<TerminalCase> {
  protected:
    void SetUp() override { qb::Clock::setFixed(QDateTime(GetParam().today, QTime(10, 20, 30))); }
    void TearDown() override { qb::Clock::reset(); }
};

// Each split of the stream into two chunks, and byte by byte.
TEST_P(TerminalFrames, GiveTheSameOutputInEveryChunking) {
    const TerminalCase& c = GetParam();
    QList<QList<QByteArray>> chunkings = {{c.stream}};
    if (!c.wholeOnly) {
        for (int at = 1; at < c.stream.size(); ++at)
            chunkings.append({c.stream.left(at), c.stream.mid(at)});
        QList<QByteArray> single;
        for (char ch : c.stream)
            single.append(QByteArray(1, ch));
        chunkings.append(single);
    }
    for (const QList<QByteArray>& chunks : chunkings) {
        auto terminal = terminalOf(QString::fromLatin1(c.model));
        ASSERT_TRUE(terminal);
        terminal->SetTestPending(c.testPending);
        QList<CidOutput> got;
        for (const QByteArray& chunk : chunks)
            got += terminal->Feed(2, chunk);
        EXPECT_EQ(describe(got), c.expected) << "first chunk " << chunks.first().size() << " of " << chunks.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TerminalFrames, ::testing::ValuesIn(terminalCases()),
                         [](const ::testing::TestParamInfo<TerminalCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Frames of two ports interleave without mixing.
TEST(TerminalPorts, KeepTheirOwnFrames) {
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(10, 20)));
    auto terminal = MakeCidTerminal(QStringLiteral("8"));
    QList<CidOutput> got;
    got += terminal->Feed(1, bytes({0x02}) + "1I02");
    got += terminal->Feed(2, bytes({0x02}) + "2I0311");
    got += terminal->Feed(1, QByteArray("12345678") + bytes({0x03}));
    got += terminal->Feed(2, QByteArray("112222") + bytes({0x03}));
    EXPECT_EQ(describe(got), QStringList({"call 1 0212345678 2025.03.01 10:20", "call 2 0311112222 2025.03.01 10:20"}));
    EXPECT_FALSE(MakeCidTerminal(QStringLiteral("3")));
    qb::Clock::reset();
}

// The test answer is taken once; the next blank-ended frame is a call again.
TEST(TerminalPorts, TheCallKeeperTestIsAnsweredOnce) {
    CallKeeperTerminal terminal(kFixtureKey);
    terminal.SetTestPending(true);
    EXPECT_EQ(describe(terminal.Feed(1, plainKeeperFrame("6 "))), QStringList({"test"}));
    EXPECT_FALSE(terminal.TestPending());
    const QList<CidOutput> next = terminal.Feed(1, plainKeeperFrame("6 "));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.first().kind, CidOutput::Kind::Call);
}

} // namespace
