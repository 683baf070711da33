// The engine's start and stop: its settings of this PC, its serial ports
// against pseudo-terminal pairs standing for the terminals, and the usage
// report against a loopback web server.
#include "../callerid_support.h"
#include "common/fake_http_server.h"
#include "common/pty_pair.h"

#include "callerid/engine/CallerUsage.h"
#include "callerid/engine/CidPorts.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "core/kit/TxGrid.h"
#include "core/module/xModuleShell.h"
#include "platform/text/cp949.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QStackedWidget>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

// Runs the event loop until `done` or two seconds have passed.
template <typename F> bool waitFor(F done) {
    QElapsedTimer t;
    t.start();
    // The loop must keep turning here, because the serial ports and reports deliver their data
    // through this thread's events. A plain sleep would let the time run out with nothing
    // received.
    while (!done() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the last round still counts as
    // success.
    return done();
}

// Each test gets a fresh call log and window. The log is declared before the window because the
// window keeps a pointer to it, and members are destroyed in reverse order. A test writes its INI
// text first, then calls LoadCallerSettings, then StartCallerId, since settings written later are
// not seen until the next load.
struct EngineStart : ::testing::Test, CallerFixture {
    DataSet log;
    std::unique_ptr<TFormZNCallerMain> w;

    void SetUp() override {
        OpenZNCIDT(data(), log, true, false);
        w = std::make_unique<TFormZNCallerMain>();
        w->SetCallLog(&log);
    }
    // The window goes first, then the global thread pool gets up to six seconds to finish. The
    // usage report runs there, and a job left over could reach into the next test.
    void TearDown() override {
        w.reset();
        QThreadPool::globalInstance()->waitForDone(6000);
    }
    void callerIni(const QByteArray& set) { writeIni(path("LOG/ZNCALLER.INI"), "[SET]\r\n" + set); }
    // The left box is where the port messages appear, so tests compare its plain text line by
    // line.
    QString leftBox() const { return w->MemoCID1->toPlainText(); }
};

} // namespace

// ---------------------------------------------------------------- settings

// Without settings COM1 is used but no terminal model is set: the port says
// it is not ready and why, and stays shut; " 점검" says the same.
TEST_F(EngineStart, WithoutSettingsComOneSaysItHasNoTerminalModel) {
    w->LoadCallerSettings();
    EXPECT_TRUE(QDir(path("LOG")).exists());
    EXPECT_TRUE(w->Settings.TOPON);
    EXPECT_TRUE(w->Settings.SCRON);
    EXPECT_FALSE(w->Settings.CIDNO);
    // With no INI file these are the defaults: the window on top and SCRON on, CIDNO off, model
    // code 3 and the wide layout with its memo panel.
    EXPECT_EQ(w->Settings.CIDIS, "3");
    EXPECT_EQ(w->size(), QSize(922, 520));
    w->StartCallerId(false);
    // Port numbers count from 1, as in COM1. "N" stands for a port that is not ready and "Y" for a
    // ready one.
    EXPECT_EQ(w->Ports->PortState(1), "N");
    EXPECT_FALSE(w->Ports->Port(1)->isOpen());
    EXPECT_EQ(leftBox().split('\n'), QStringList({" 통신포트 COM1", " 단말기 모델이 지정되지 않아 준비되지 않았습니다.",
                                                   " 환경설정의 [3.단말기 모델]에서 사용하는 단말기를 선택하십시오."}));
    EXPECT_FALSE(leftBox().contains("정상적으로 준비되었습니다"));
    // The test button must still answer when no port is open, by naming the missing model.
    w->Row1.Test->click();
    EXPECT_TRUE(leftBox().contains(" 현재 지정된 단말기가 없습니다."));
}

TEST_F(EngineStart, KeysAreReadInAnyCaseAndOnlyYSwitchesAFlagOn) {
    // Key names are mixed on purpose, while the values tell a capital Y from a small one. SCRON is
    // on by default, so a small y that leaves it false shows that the key was found and its value
    // not taken as yes.
    callerIni("scron=y\r\nTopOn=N\r\nCOPON=Y\r\nbigon=Y\r\ncidis=7\r\ncidp2=Y\r\nCIDN12=카운터\r\nCIDX07=창고\r\n"
              "ciddev2=/dev/null-terminal\r\nfldna=  예약  \r\n");
    w->LoadCallerSettings();
    const TCallerSettings& s = w->Settings;
    EXPECT_FALSE(s.SCRON);
    EXPECT_FALSE(s.TOPON);
    EXPECT_TRUE(s.COPON);
    EXPECT_TRUE(s.BIGON);
    EXPECT_EQ(s.CIDIS, "7");
    EXPECT_EQ(s.CIDP[1], "Y");
    EXPECT_EQ(s.CIDN[0][1], "카운터");
    // Here the digits are not the index: CIDX07 fills CIDx[1].
    EXPECT_EQ(s.CIDx[1], "창고");
    EXPECT_EQ(s.CIDDEV[1], "/dev/null-terminal");
    // Blanks around a caption are trimmed when it is read.
    EXPECT_EQ(s.FLDNA, "예약");
}

TEST_F(EngineStart, TheLayoutFollowsTheSettings) {
    struct Case {
        const char* set;
        QSize size;
        bool memoPanel;
        bool narrow;
    };
    // The heights add up from separate parts. Hiding the memo panel takes 225 off (520 to 295, 550
    // to 325) and LINIS=06 takes 76 off (325 to 249, 520 to 444). SCRIS=2 selects the narrow width
    // of 477. In the last case the small y does not hide the panel, so only the 76 are taken off.
    const Case cases[] = {
        {"", {922, 520}, true, false},
        {"MEMOFF=Y\r\n", {922, 295}, false, false},
        {"SCRIS=2\r\n", {477, 550}, true, true},
        {"SCRIS=2\r\nMEMOFF=Y\r\n", {477, 325}, false, true},
        {"SCRIS=2\r\nMEMOFF=Y\r\nLINIS=06\r\n", {477, 249}, false, true},
        {"MEMOFF=y\r\nLINIS=06\r\n", {922, 444}, true, false},
    };
    // One window serves all cases, so every load must also undo what the case before it had
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        callerIni(c.set);
        w->LoadCallerSettings();
        EXPECT_EQ(w->size(), c.size);
        // isHidden is asked, not isVisible: the test does not show the window, and a child of an
        // unshown window reports itself as not visible even when nobody hid it.
        EXPECT_EQ(!w->MemoPanel->isHidden(), c.memoPanel);
        EXPECT_EQ(!w->Row2.Panel->isHidden(), c.narrow);
        EXPECT_EQ(!w->Row1.Panel->isHidden(), !c.narrow);
    }
}

TEST_F(EngineStart, TheNewRecordCaptionsTakeFiveBytesWithoutSplittingALetter) {
    struct Case {
        const char* set;
        const char* newA;
        const char* newB;
    };
    // A Hangul letter takes two bytes in CP949. "가나다" is six bytes, and a cut at five would halve
    // the last letter, so four bytes remain: "가나". "AB가나" is also six and becomes "AB가". Without a
    // capital Y in ChkNA or ChkNB the built-in caption stays, whatever FLDNA holds.
    const Case cases[] = {
        {"ChkNA=Y\r\nFLDNA=ABCDEFG\r\n", " ABCDE[F2]", " 신규B[F3]"},
        {"ChkNA=Y\r\nFLDNA=가나다\r\nChkNB=Y\r\nFLDNB=AB가나\r\n", " 가나[F2]", " AB가[F3]"},
        {"ChkNA=y\r\nFLDNA=가나다\r\n", " 신규A[F2]", " 신규B[F3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        callerIni(c.set);
        w->LoadCallerSettings();
        EXPECT_EQ(w->Row1.NewA->text(), c.newA);
        EXPECT_EQ(w->Row2.NewA->text(), c.newA);
        EXPECT_EQ(w->Row1.NewB->text(), c.newB);
    }
}

TEST(CallerScrambling, IsUndoneAndKeepsWhatItDoesNotMove) {
    // The samples reach the edges of what is moved: "~" and "!" at the ends of printable ASCII,
    // "가" and "힣" as the first and last Hangul syllables, and a mix of both kinds.
    for (const QString& text : {QStringLiteral("kt_user01"), QStringLiteral("~!pass word!~"), QStringLiteral("홍길동"),
                                QStringLiteral("가힣"), QStringLiteral("암호x")}) {
        EXPECT_NE(CallerScramble(text), text);
        EXPECT_EQ(CallerUnscramble(CallerScramble(text)), text);
        // The stored form survives the INI file's code page.
        EXPECT_EQ(qb::cp949::decode(qb::cp949::encode(CallerScramble(text))), CallerScramble(text)) << qPrintable(text);
    }
    // Blanks, the middle dot and a lone consonant such as "ㄱ" lie outside the moved ranges and
    // come back unchanged.
    EXPECT_EQ(CallerScramble(" \t·ㄱ"), " \t·ㄱ");
}

// ---------------------------------------------------------------- the terminals on their ports

TEST_F(EngineStart, ACallStarIsAskedForItsCallsAndItsCallIsLogged) {
    // The pair needs socat, so the test is skipped where it is not installed. The engine opens
    // pty.printer as its device, and take and send work the terminal's end.
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    // CIDDEV1 replaces the device behind COM1, but the messages go on calling it COM1.
    callerIni("CIDIS=7\r\nCIDDEV1=" + pty.printer.toUtf8() + "\r\n");
    w->LoadCallerSettings();
    w->StartCallerId(false);
    EXPECT_EQ(w->Ports->PortState(1), "Y");
    EXPECT_TRUE(leftBox().contains(" 콜스타 버퍼기능 단말기가 정상적으로 준비되었습니다."));
    EXPECT_EQ(pty.take(3), "SME");
    ASSERT_TRUE(pty.send("SI105011230"));
    ASSERT_TRUE(pty.send("0212345678E"));
    ASSERT_TRUE(waitFor([&] { return calls({"CIDDATA"}).size() == 1; }));
    EXPECT_EQ(calls({"CIDLINE", "CIDDATA", "CIDDATE", "CIDTIME"}), QStringList({"회선1x1|0212345678|2025.05.01|12:30"}));
    // Once the call is taken, the engine answers the terminal with "SIE".
    EXPECT_EQ(pty.take(3), "SIE");
    // " 점검": the terminal is asked again.
    w->Row1.Test->click();
    EXPECT_EQ(pty.take(3), "SME");
    pty.send("SBE");
    ASSERT_TRUE(waitFor([&] { return leftBox().contains(" 콜스타 CID 단말기가 시리얼포트 COM1"); }));
    // The answer "SBE" holds no time, so the time shown is added on the engine's side.
    EXPECT_TRUE(leftBox().contains(" 현재시간: 10:20:30"));
    // Stopped, the port no longer listens.
    w->StopCallerId();
    EXPECT_FALSE(w->Ports->Port(1)->isOpen());
}

TEST_F(EngineStart, EachModelSendsItsTestRequest) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    struct Case {
        const char* model;
        QByteArray request;
        const char* answer; // what the terminal says back
        const char* words;  // then in the left box
    };
    // The literals are split after "\x02" because a hex escape takes in every hex digit that
    // follows: "\x021P" would be read as one escape of 0x21. The request of model 8 is 22 bytes
    // long: three leading bytes, 18 blanks and the closing 0x03.
    const Case cases[] = {
        {"4", "?", "?V", " 부르미 단말기가 시리얼포트 COM1"},
        {"8", QByteArray("\x02\x20\x50", 3) + QByteArray(18, ' ') + "\x03", "\x02" "1P\x03",
         " USB 전용 콜스타 CID 단말기가 시리얼포트 COM1"},
        {"9", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        callerIni(QByteArray("CIDIS=") + c.model + "\r\nCIDDEV1=" + pty.printer.toUtf8() + "\r\n");
        w->LoadCallerSettings();
        // Each round starts again on the same device with no stop in between, so a start has to
        // replace the ports of the one before it.
        w->StartCallerId(false);
        pty.take(100); // nothing is left from before
        w->Row1.Test->click();
        EXPECT_EQ(pty.take(c.request.size()), c.request);
        if (!*c.answer) continue;
        pty.send(c.answer);
        // The words differ from model to model, so text left by an earlier round cannot satisfy
        // this wait.
        EXPECT_TRUE(waitFor([&] { return leftBox().contains(QString::fromUtf8(c.words)); })) << qPrintable(leftBox());
    }
}

TEST_F(EngineStart, TheCallKeeperOpensSlowerAndTakesItsTestFromTheNextFrame) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    callerIni("CIDIS=5\r\nCIDDEV1=" + pty.printer.toUtf8() + "\r\n");
    w->LoadCallerSettings();
    w->StartCallerId(false);
    EXPECT_EQ(w->Ports->Port(1)->baudRate(), 1200);
    // The speed is also read at the pseudo-terminal, which shows that 1200 baud reached the device
    // and not only the port object.
    EXPECT_EQ(pty.printerSpeed(), speed_t(B1200));
    w->Row1.Test->click();
    // Five bytes in all: the two header bytes, the length 2 and two scrambled body bytes. The
    // frame after the click answers the test and must not be logged as a call.
    pty.send(QByteArray("\x80\x81\x02" "6 ", 5));
    EXPECT_TRUE(waitFor([&] { return leftBox().contains(" 콜키퍼(Call Keeper) 단말기가 시리얼포트 COM1"); }));
    EXPECT_TRUE(calls({"CIDDATA"}).isEmpty());
}

// A terminal that sends a mark in place of the number (a withheld or an
// unavailable call) logs and shows the call as a blank number is, never the
// mark as a number; with NOBAL such calls are dropped.
TEST_F(EngineStart, WithheldAndUnavailableMarksOfEachModelAreNoNumbers) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    // Stands in for the big caller window and keeps each number it is asked to show.
    struct RecordingBig : TCallerBigView {
        QStringList numbers;
        void ShowCaller(const TCallerPopupArgs& a) override { numbers << a.Number; }
    } big;
    // A Call Keeper frame, scrambled as the terminal does.
    const auto keeper = [](const QByteArray& plain) {
        QByteArray frame("\x80\x81", 2);
        // The length byte counts the body alone, and the key repeats every five bytes. For
        // "1ABCDEF" the length is 7, the sixth byte is scrambled with key[0] again, and the frame
        // comes to 10 bytes.
        frame.append(char(plain.size()));
        for (qsizetype i = 0; i < plain.size(); ++i)
            frame.append(char(static_cast<unsigned char>(plain[i]) ^ kCallKeeperKey[size_t(i % 5)]));
        return frame;
    };
    const QString withheld = "발신자표시제한";
    const QString unavailable = "발신번호 없음";
    struct Case {
        const char* model;
        QByteArray frame;
        QString shown;
        QByteArray call; // a call of 0212345678 from the same model
    };
    const QByteArray callStar = "SI1050112300212345678E";
    const QByteArray usb = "\x02"
                           "1I0212345678\x03";
    const QByteArray ldk = "\x07"
                           "003   0212345678\n";
    const QByteArray keeperCall = keeper(QByteArray("1\x02\x0a", 3) + "0212345678XY");
    // P in the number's place means withheld and O means unavailable. The mark may be padded with
    // blanks or stand alone, and both forms must be recognised.
    const Case cases[] = {
        {"7", "SI105011230P          E", withheld, callStar},
        {"7", "SI105011230OE", unavailable, callStar},
        {"8",
         "\x02"
         "1IP" +
             QByteArray(17, ' ') + "\x03",
         withheld, usb},
        {"8",
         "\x02"
         "2IO\x03",
         unavailable, usb},
        {"9",
         "\x07"
         "001   P          \r\n",
         withheld, ldk},
        {"9",
         "\x07"
         "002   O\r\n",
         unavailable, ldk},
        // The Call Keeper's own report of a call without a number.
        {"5", keeper("1ABCDEF"), unavailable, keeperCall},
    };
    for (const bool nobal : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.model) + " " + c.shown.toStdString() + (nobal ? " NOBAL" : ""));
            callerIni(QByteArray("CIDIS=") + c.model + "\r\nCIDDEV1=" + pty.printer.toUtf8() +
                      "\r\nBIGON=Y\r\nSCRON=N\r\nTOPON=Y\r\nNOBAL=" + (nobal ? "Y" : "N") + "\r\n");
            w->LoadCallerSettings();
            w->BigView = &big;
            w->StartCallerId(false);
            pty.take(100); // the start's request to the terminal
            // The log and the recorded numbers grow over all rounds, so each round compares with
            // the counts taken just before its frame.
            const qsizetype before = calls({"CIDSNUM"}).size();
            const qsizetype shown = big.numbers.size();
            ASSERT_TRUE(pty.send(c.frame));
            // A dropped call leaves nothing to wait for. An ordinary call is therefore sent behind
            // it on the same port: once that one is logged, the marked frame has already been
            // read, and any row of its own would show up after "before".
            if (nobal) {
                // The call after it is logged, and it alone.
                ASSERT_TRUE(pty.send(c.call));
                ASSERT_TRUE(waitFor([&] { return calls({"CIDSNUM"}).size() > before; }));
                EXPECT_EQ(calls({"CIDDATA"}).mid(before), QStringList({"0212345678"}));
                EXPECT_EQ(big.numbers.size(), shown + 1);
                continue;
            }
            ASSERT_TRUE(waitFor([&] { return calls({"CIDSNUM"}).size() == before + 1; }));
            // The words go to CIDTELE while CIDDATA stays empty, hence the bare "|" at the end.
            EXPECT_EQ(calls({"CIDTELE", "CIDDATA"}).last(), c.shown + "|");
            // Only the first line is compared, and only up to the opening bracket.
            EXPECT_EQ(w->NewestBox()->toPlainText().section('\n', 0, 0).section("  (", 0, 0),
                      " " + c.shown + " : ---------");
            ASSERT_EQ(big.numbers.size(), shown + 1);
            EXPECT_EQ(big.numbers.last(), c.shown);
            EXPECT_EQ(w->LastCall().Phone, c.shown);
        }
    }
    // The big view is local to this test while the window lives on until TearDown, so the ports
    // are stopped before the view goes out of scope.
    w->StopCallerId();
}

TEST_F(EngineStart, AMissingDeviceIsReportedAndTheNextPortStillOpens) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    callerIni("CIDIS=4\r\nCIDDEV1=" + path("no-such-tty").toUtf8() + "\r\nCIDP2=Y\r\nCIDDEV2=" + pty.printer.toUtf8() +
              "\r\n");
    w->LoadCallerSettings();
    w->StartCallerId(false);
    // The first device does not exist, and its failure must not end the loop over the ports.
    EXPECT_EQ(w->Ports->PortState(1), "N");
    EXPECT_EQ(w->Ports->PortState(2), "Y");
    // The box starts empty: its first empty line does not show.
    EXPECT_EQ(leftBox().split('\n'),
              QStringList({" 통신포트 COM1", " 부르미 고객관리 CID 단말기가 초기화에 문제가 발생하였습니다.", "",
                           " 통신포트 COM2", " 부르미 고객관리 CID 단말기가 정상적으로 준비되었습니다."}));
    // Bytes of the open port reach the reader; NUL bytes are dropped first.
    pty.send(QByteArray("\x10\x30\x32\x00\x31\x1F", 6));
    ASSERT_TRUE(waitFor([&] { return calls({"CIDDATA"}).size() == 1; }));
    // The bytes 0x30, 0x32 and 0x31 are the digits 0, 2 and 1. With the NUL between them gone the
    // number reads "021", and the line name shows that it came in on port 2.
    EXPECT_EQ(calls({"CIDLINE", "CIDDATA"}), QStringList({"회선2x1|021"}));
}

// Noise on the line is told once per burst; a real frame ends the burst and
// is logged; the next burst is told again.
TEST_F(EngineStart, UnreadableDataIsToldOncePerBurst) {
    PtyPair pty(path());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    callerIni("CIDIS=8\r\nCIDDEV1=" + pty.printer.toUtf8() + "\r\n");
    w->LoadCallerSettings();
    w->StartCallerId(false);
    ASSERT_EQ(w->Ports->PortState(1), "Y");
    // The left box also takes the call before the newest: the reports are counted as they come.
    QList<QStringList> told;
    // The original handler is kept and called from the new one, so the window still gets every
    // report while the test counts the ones about unreadable data.
    const auto report = w->Ports->OnReport;
    w->Ports->OnReport = [&](const QStringList& lines) {
        if (lines.contains(" 단말기가 보내는 형식이 아닌 자료가 들어와 무시하였습니다.")) told << lines;
        report(lines);
    };
    const auto callsLogged = [&](int n) { return waitFor([&] { return calls({"CIDDATA"}).size() == n; }); };
    // Three kinds of noise in a row: plain modem text, stray end bytes with garbage, and a framed
    // piece whose content is no valid message. Together they are one burst and may give one
    // report.
    for (const QByteArray& noise : {QByteArray("ATZ\r\nRING\r\n"), QByteArray("\x03\x03garbage"), QByteArray("\x02" "9Z\x03")})
        ASSERT_TRUE(pty.send(noise));
    ASSERT_TRUE(pty.send(QByteArray("\x02" "1I0212345678\x03")));
    ASSERT_TRUE(callsLogged(1));
    // The call was sent after the noise, so once it is logged the whole burst has been read and
    // the count is final.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringList({"", " 통신포트 COM1", " 단말기가 보내는 형식이 아닌 자료가 들어와 무시하였습니다.",
                                    " 단말기 모델과 연결된 장치를 확인하십시오."}));
    ASSERT_TRUE(pty.send(QByteArray("NO CARRIER\r\n")));
    ASSERT_TRUE(pty.send(QByteArray("\x02" "2I0311112222\x03")));
    ASSERT_TRUE(callsLogged(2));
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(calls({"CIDDATA"}), QStringList({"0212345678", "0311112222"}));
}

// ---------------------------------------------------------------- the usage report

TEST_F(EngineStart, TheUsageReportGoesOnlyToASetHostAndNeverHoldsTheStart) {
    qbtest::FakeHttpServer web;
    web.reply("/call/csprogram/csMemCall.asp", {200, "1|OK"});
    // No host: nothing leaves the PC.
    w->LoadCallerSettings();
    w->StartCallerId(false);
    // Waiting for the pool gives an unwanted report time to arrive before the list is found empty.
    QThreadPool::globalInstance()->waitForDone(6000);
    EXPECT_TRUE(web.requests().empty());

    // The user ID is stored scrambled, and the engine has to undo that before sending it. The
    // blank and the "&" in it test the form encoding.
    writeIni(path("LOG/ZNUSER.INI"), QByteArray("[HELP]\r\nHost=") + web.url().c_str() + "\r\n[KT]\r\nUserOK=Y\r\nUserID=" +
                                         CallerScramble("kt user&1").toUtf8() + "\r\n");
    // With port 1 switched off, this test needs no terminal.
    callerIni("CIDIS=4\r\nCIDP1=N\r\n");
    w->LoadCallerSettings();
    w->StartCallerId(false);
    QThreadPool::globalInstance()->waitForDone(6000);
    ASSERT_EQ(web.requests().size(), 1u);
    const qbtest::RecordedRequest r = web.requests()[0];
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)");
    const QUrlQuery form(QString::fromStdString(r.body));
    EXPECT_EQ(form.queryItemValue("MODE"), "GUEST");
    EXPECT_EQ(form.queryItemValue("SERI"), xInstallSeri());
    EXPECT_EQ(form.queryItemValue("PCIDIS"), "4");
    EXPECT_EQ(form.queryItemValue("KTOAIS"), "H");
    EXPECT_EQ(form.queryItemValue("KTOALM"), "2025.03.01");
    // An unescaped "&" would end the value at "kt user". QUrlQuery leaves "+" as it is, so the
    // test turns it back into a blank.
    EXPECT_EQ(form.queryItemValue("KTOAID", QUrl::FullyDecoded).replace('+', ' '), "kt user&1");

    // A host that never answers: the start does not wait for it.
    web.reply("/call/csprogram/csMemCall.asp", qbtest::HttpReply::stalled());
    // With CIDNO on, the report must carry "X" in place of the model code.
    callerIni("CIDNO=Y\r\nCIDP1=N\r\n");
    w->LoadCallerSettings();
    QElapsedTimer t;
    t.start();
    w->StartCallerId(false);
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_TRUE(waitFor([&] { return web.requests().size() == 2; }));
    // The server is stopped before the pool is waited for, because the stalled reply could
    // otherwise keep the worker busy.
    web.stop();
    QThreadPool::globalInstance()->waitForDone(6000);
    EXPECT_EQ(QUrlQuery(QString::fromStdString(web.requests()[1].body)).queryItemValue("PCIDIS"), "X");
}

TEST_F(EngineStart, AFullStartLoadsTheLogAndShowsItsLastCall) {
    callerIni("CIDP1=N\r\n");
    w->LoadCallerSettings();
    w->IncomingCall(1, 1, QString(), "2025.03.01 09:00", "0311112222", QString(), QString());
    w->IncomingCall(1, 1, QString(), "2025.03.01 09:05", "0212345678", QString(), QString());
    // The grid is emptied while the log keeps both calls, so the rows counted below can only come
    // from the start reading the log.
    w->Grid->clearRows();
    w->StartCallerId(true);
    // One row of the grid is its heading, so it is taken off the count.
    EXPECT_EQ(w->Grid->rowCount() - 1, 2);
    // The later call, of 09:05, is the one shown. Its area code is filled up to four places, so
    // "02" is followed by two blanks.
    EXPECT_TRUE(w->NewestBox()->toPlainText().contains("02  -1234-5678"));
}
