// The waybill control against a fake courier EDI service: a parcel's run from
// authorisation to the layout, what stops it and what it shows, the tracking
// query, the INI reader and the test button.
#include "courier/control_support.h"

#include "platform/net/outcome.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::courier;
using qbtest::FakeTarvoService;
using F = WaybillRecord::Field;
using Scripted = FakeTarvoService::Scripted;

namespace {

// The format is tested first, so the digits are only converted when there are eleven characters to
// split. For 60000000012 the last 2 is compared with the check digit worked out from 6000000001.
bool validNumber(const QString& n) {
    return isWaybillNumber(n) && n.right(1).toInt() == waybillCheckDigit(n.left(10).toLongLong());
}

// The fake service keeps its arguments as byte strings, so Korean text is compared as UTF-8 bytes.
std::vector<std::string> utf8(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

// One control prints three parcels in a row, which shows what is shared between runs and what is
// done per parcel: authorisation and the number block are asked for once, while saving, printing
// and ending the document happen three times.
TEST(Waybiller, ThreeParcelsAreAuthorisedNumberedRegisteredAndPrinted) {
    ControlFixture f;
    Waybiller control;
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        PrintArgs a;
        a.pData = sampleText();
        numbers << a.run(control);
        EXPECT_EQ(a.pData, sampleText()); // the caller's text stays as it was
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(f.messages.texts().isEmpty()) << f.messages.texts().join("|").toStdString();
    ASSERT_EQ(numbers.size(), 3);
    for (const QString& n : numbers)
        EXPECT_TRUE(validNumber(n)) << n.toStdString();
    // A set drops duplicates, so a size of 3 proves that no number was given out twice.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 3);
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kAuth).size(), 1u);
    // One block has to cover all three parcels; the second and third take their numbers from what
    // the first run stored.
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kBlock).size(), 1u);

    const auto saves = f.edi.calls(FakeTarvoService::kSave);
    ASSERT_EQ(saves.size(), 3u);
    // The 31 arguments as coded, in the order of the service's description.
    const QStringList expected = {kUser,
                                  kPassword,
                                  "Y",
                                  numbers[0],
                                  kUser,
                                  "해솔담",
                                  "0611234567",
                                  "01098765432",
                                  "",
                                  "",
                                  "전남 해남군 해남읍",
                                  "해솔길 1",
                                  "김수하",
                                  "01012345678",
                                  "021234567",
                                  "",
                                  "",
                                  "서울 중구 세종대로",
                                  "1번지 101호",
                                  "030",
                                  "1",
                                  "B34",
                                  "절임배추(2)",
                                  "5000",
                                  "1500",
                                  "0",
                                  "",
                                  "제주",
                                  "20261212",
                                  "문 앞",
                                  "REF-77"};
    EXPECT_EQ(saves[0].args, utf8(expected));
    EXPECT_EQ(saves[0].names.size(), 31u);
    EXPECT_EQ(saves[0].names[3], "pSlipNo");
    // Ties each returned number to its own save, in the order of the runs.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(saves[i].args[3], numbers[int(i)].toStdString());

    // Printed as registered: the courier's address lines, the run's settings.
    ASSERT_EQ(f.layouts->printed.size(), 3);
    EXPECT_EQ(f.layouts->ended, 3);
    // The receiver's address was sent without the "(등록)" mark and is printed with it, so these
    // lines come from the answer to the save and not from the record. The fare differs the other
    // way: sent as 5000, printed as 5,000.
    const LayoutLog::Printed& p = f.layouts->printed[0];
    EXPECT_EQ(p.type, "LabelTSC");
    EXPECT_EQ(p.waybill.strPrtGb, "NH");
    EXPECT_EQ(p.waybill.printName, "TSC TDP-244");
    EXPECT_EQ(p.waybill.iCnt, 1);
    EXPECT_FLOAT_EQ(p.waybill.pTop, 1.5f);
    EXPECT_FLOAT_EQ(p.waybill.pLeft, -0.5f);
    EXPECT_EQ(p.waybill.record[F::WaybillNo], numbers[0]);
    EXPECT_EQ(p.waybill.record[F::ReceiverAddr1], "(등록)서울 중구 세종대로");
    EXPECT_EQ(p.waybill.record[F::ReceiverAddr2], "(등록)1번지 101호");
    EXPECT_EQ(p.waybill.record[F::Fare], "5,000");
}

// Each case spoils the sample parcel in one respect and expects one message. The checks must come
// before a number is taken, so neither the block nor the save is called and SLIP_NO stays empty.
TEST(Waybiller, AParcelThatFailsItsChecksTakesNoNumberAndIsNotSent) {
    struct Case {
        const char* name;
        std::function<void(WaybillRecord&)> change;
        const char* text;
    } cases[] = {
        {"sort code", [](WaybillRecord& r) { r[F::SortCode] = ""; }, "분류코드가 잘못되었습니다."},
        {"freight kind", [](WaybillRecord& r) { r[F::FreightKind] = ""; }, "운임구분값이 잘못되었습니다."},
        {"recipient", [](WaybillRecord& r) { r[F::ReceiverName] = ""; }, "수하인명을 입력하십시요"},
        {"recipient's phone", [](WaybillRecord& r) { r[F::ReceiverPhone] = "-"; },
         "수하인 연락처를 입력하십시요."},
        {"address 1", [](WaybillRecord& r) { r[F::ReceiverAddr1] = ""; }, "수하인주소1을 입력하십시요."},
        {"address 2", [](WaybillRecord& r) { r[F::ReceiverAddr2] = ""; }, "수하인주소2을 입력하십시요."},
        {"branch", [](WaybillRecord& r) { r[F::BranchCode] = ""; }, "집하지점코드를 입력하십시요."},
        {"another branch", [](WaybillRecord& r) { r[F::BranchCode] = "56"; },
         "집하지점&거래처코드가 틀립니다. 코드 확인하십시요."},
        {"collect, air prepaid",
         [](WaybillRecord& r) {
             r[F::FreightKind] = QStringLiteral("착불");
             r[F::AirFreightKind] = QStringLiteral("항공선불");
         },
         "택배운임과 항공운임값은 동일해야합니다.(착불)"},
        {"credit, air collect", [](WaybillRecord& r) { r[F::AirFreightKind] = QStringLiteral("항공착불"); },
         "택배운임과 항공운임값은 동일해야합니다.(선불)"},
        {"negative fare", [](WaybillRecord& r) { r[F::Fare] = " -2,000"; },
         "운임이 음수입니다. 운임을 확인하십시요."},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText(c.change);
        EXPECT_EQ(a.run(control), "") << c.name;
        // The failure text describes the parcel, so the expected one is built from a record with
        // the same change applied.
        WaybillRecord parcel = sampleParcel();
        c.change(parcel);
        EXPECT_EQ(f.messages.texts(),
                  QStringList({printStartFailure(0, "", QString::fromUtf8(c.text), parcel)}))
            << c.name;
        EXPECT_TRUE(f.edi.calls(FakeTarvoService::kBlock).empty()) << c.name;
        EXPECT_TRUE(f.edi.calls(FakeTarvoService::kSave).empty()) << c.name;
        EXPECT_TRUE(f.layouts->printed.isEmpty()) << c.name;
        EXPECT_EQ(f.read("SLIP_NO"), "") << c.name;
    }

    // A record of 30 fields fails before the service is asked anything.
    ControlFixture f;
    Waybiller control;
    PrintArgs a;
    // Sections 0 to 29 are the first 30 fields, one short of the 31 a record needs.
    a.pData = sampleText().section(QChar(kWaybillSeparator), 0, 29);
    EXPECT_EQ(a.run(control), "");
    EXPECT_EQ(f.messages.last(),
              printStartFailure(int(TarvoError::ShortRecord),
                                "운송장 자료의 항목이 30개뿐입니다 (31개여야 합니다)", "", std::nullopt));
    // Counts calls of every kind, so not even the authorisation was asked for.
    EXPECT_TRUE(f.edi.calls().empty());
}

// The length is counted with the dash: "6000-000099" has eleven characters and is kept, returned
// with its dash and sent as 6000000099. The same ten digits without the dash are one character
// short, so the last part gets a new number from a block.
TEST(Waybiller, AnElevenCharacterWaybillNumberIsKept) {
    for (const char* number : {"60000000999", "6000-000099"}) {
        ControlFixture f;
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText([&](WaybillRecord& r) { r[F::WaybillNo] = number; });
        EXPECT_EQ(a.run(control), number);
        EXPECT_TRUE(f.edi.calls(FakeTarvoService::kBlock).empty()) << number;
        const auto saves = f.edi.calls(FakeTarvoService::kSave);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].args[3], QString(number).remove('-').toStdString());
    }
    // Any other length takes a new number.
    ControlFixture f;
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText([](WaybillRecord& r) { r[F::WaybillNo] = "6000000099"; });
    EXPECT_TRUE(validNumber(a.run(control)));
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kBlock).size(), 1u);
}

// Fares from 1000 to 3999 that are not collect are shown as a code: the second digit, then a
// letter for the band. So 1800 gives 8(A), 2,500 gives 5(B), 2600 gives 6(C) and 3999 gives 9(D).
// Just outside, 900 and 4000 are printed as typed, and so is a collect (착불) fare of 2,500. The
// leading blanks of "  2,000" do not disturb the code.
TEST(Waybiller, TheFareAsTheWaybillShowsIt) {
    struct Case {
        const char* kind;
        const char* fare;
        const char* shown;
    } cases[] = {
        {"신용", "1800", "8(A)"},   {"신용", "2,500", "5(B)"},   {"신용", "2600", "6(C)"},
        {"신용", "3000", "0(D)"},   {"신용", "900", "900"},      {"신용", "35,000", "35,000"},
        {"착불", "2,500", "2,500"}, {"신용", "  2,000", "0(B)"}, {"선불", "3999", "9(D)"},
        {"신용", "4000", "4000"},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText([&](WaybillRecord& r) {
            r[F::FreightKind] = QString::fromUtf8(c.kind);
            r[F::Fare] = c.fare;
        });
        EXPECT_TRUE(validNumber(a.run(control))) << c.fare;
        ASSERT_EQ(f.layouts->printed.size(), 1) << c.fare;
        EXPECT_EQ(f.layouts->printed[0].waybill.record[F::Fare], QString::fromUtf8(c.shown)) << c.fare;
        // The service gets the fare as typed, without its commas.
        EXPECT_EQ(f.edi.calls(FakeTarvoService::kSave)[0].args[23],
                  QString(c.fare).remove(',').toStdString());
        EXPECT_TRUE(f.messages.texts().isEmpty()) << c.fare;
    }

    // "2.5" rounds to 2 and has no second digit: the display code fails, its
    // description is printed in place of the fare, the parcel keeps its number.
    ControlFixture f;
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText([](WaybillRecord& r) { r[F::Fare] = "2.5"; });
    EXPECT_TRUE(validNumber(a.run(control)));
    // The same text is expected twice: inside the message and as the printed fare.
    const QString description = QStringLiteral("운임 표시를 만들 수 없습니다 (2.5)");
    EXPECT_EQ(f.messages.texts(),
              QStringList({QStringLiteral("송장발행 중 문제발생(CheckPrice) \n오류 코드 : %1\n오류 내용 : %2")
                               .arg(int(TarvoError::DisplayCode))
                               .arg(description)}));
    ASSERT_EQ(f.layouts->printed.size(), 1);
    EXPECT_EQ(f.layouts->printed[0].waybill.record[F::Fare], description);
}

// The same parcel is run twice with one control, and only the INI setting changes in between. That
// shows two things: the no-print list is read again on each run, and the fare only has to be a
// number when a waybill will be printed. The customer's code stands second in the list, after a
// comma and a blank, and must still be found.
TEST(Waybiller, AFareThatIsNoNumberFailsOnlyWhenItIsPrinted) {
    ControlFixture f;
    (void)f.ini.write({{"NoPrintEdiCodes", "11111111, " + kUser}});
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText([](WaybillRecord& r) { r[F::Fare] = QStringLiteral("무료"); });
    // Not printed: registered, numbered, nothing printed and no document ended.
    EXPECT_TRUE(validNumber(a.run(control)));
    EXPECT_TRUE(f.layouts->printed.isEmpty());
    EXPECT_EQ(f.layouts->ended, 0);
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kSave).size(), 1u);

    // Printed: it fails before a number is spent.
    (void)f.ini.write({{"NoPrintEdiCodes", ""}});
    // Taken after the first run has used a number, so the comparison below shows that the failed
    // run used none.
    const QString slip = f.read("SLIP_NO");
    EXPECT_EQ(a.run(control), "");
    WaybillRecord free = sampleParcel();
    free[F::Fare] = QStringLiteral("무료");
    EXPECT_EQ(f.messages.last(), printStartFailure(int(TarvoError::FareNotNumber),
                                                   "운임이 숫자가 아닙니다: \"무료\"", "", free));
    EXPECT_EQ(f.read("SLIP_NO"), slip);
    // Still the one save of the unprinted run.
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kSave).size(), 1u);
}

// By the time the layout is chosen the parcel is already registered, so neither an unknown layout
// key nor a layout that fails may take the number away from the caller. Both only show a message.
TEST(Waybiller, LayoutKeysAndLayoutFailuresLeaveTheParcelRegistered) {
    ControlFixture f;
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText();
    a.printType = "LabelXYZ";
    EXPECT_TRUE(validNumber(a.run(control)));
    EXPECT_EQ(f.messages.texts(), QStringList({Waybiller::unknownLayoutText()}));
    // No layout was started, so there is no document to end.
    EXPECT_EQ(f.layouts->ended, 0);
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kSave).size(), 1u);

    for (const char* type : {"LaserC", "LabelTECB", "LabelTECSV4B", "LabelTSC"}) {
        a.printType = type;
        EXPECT_TRUE(validNumber(a.run(control)));
        EXPECT_EQ(f.layouts->printed.last().type, type);
    }
    // One for each known layout; the unknown key before the loop added none.
    EXPECT_EQ(f.layouts->ended, 4);

    // The unknown layout's message is still in the log and would spoil the exact comparison below.
    f.messages.clear();
    // The print type is still LabelTSC from the last pass of the loop, which is why the message
    // names it.
    f.layouts->raise = true;
    EXPECT_TRUE(validNumber(a.run(control)));
    EXPECT_EQ(f.messages.texts(), QStringList({"송장 출력 중 문제발생(LabelTSC) \nprinter on fire"}));
}

TEST(Waybiller, WhatTheSaveAnswers) {
    {
        // Refused: the reason is shown, the number is spent.
        ControlFixture f;
        // The 1 limits the script to the first save: the second run below goes through. A 0, as
        // used further down, applies to every call.
        f.edi.scriptCall(FakeTarvoService::kSave, 1,
                         {Scripted::Answer, "FALSEΞ이미 등록된 운송장번호입니다"});
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText();
        EXPECT_EQ(a.run(control), "");
        EXPECT_EQ(f.messages.texts(),
                  QStringList({printStartFailure(0, "", "이미 등록된 운송장번호입니다")}));
        EXPECT_NE(f.read("SLIP_NO"), "");
        const QString spent = QString::fromStdString(f.edi.calls(FakeTarvoService::kSave)[0].args[3]);
        // A number that was refused once must not be offered again, so the next run has to come
        // back with another one.
        EXPECT_NE(a.run(control), spent);
        // Only the second run reached the layout.
        EXPECT_TRUE(f.layouts->printed.size() == 1);

        // A refusal without words still fails the parcel.
        f.messages.clear();
        f.edi.scriptCall(FakeTarvoService::kSave, 0, {Scripted::Answer, "FALSEΞ"});
        EXPECT_EQ(a.run(control), "");
        EXPECT_EQ(f.messages.texts(), QStringList({printStartFailure(0, "", "")}));
    }
    {
        // "TRUE" alone: registered; the record's address lines are printed.
        ControlFixture f;
        f.edi.scriptCall(FakeTarvoService::kSave, 0, {Scripted::Answer, "TRUE"});
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText();
        EXPECT_TRUE(validNumber(a.run(control)));
        ASSERT_EQ(f.layouts->printed.size(), 1);
        // The bare line, without the "(등록)" mark that the service's full answer would have put
        // there.
        EXPECT_EQ(f.layouts->printed[0].waybill.record[F::ReceiverAddr1], "서울 중구 세종대로");
        EXPECT_TRUE(f.messages.texts().isEmpty());
    }
    {
        // An answer without its parts: a failure of the run with the raw answer.
        ControlFixture f;
        f.edi.scriptCall(FakeTarvoService::kSave, 0, {Scripted::Answer, "OK"});
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText();
        EXPECT_EQ(a.run(control), "");
        EXPECT_EQ(f.messages.texts().size(), 1);
        // The run's usual failure text comes first with code 0 and no description; what could not
        // be read follows on a line of its own.
        EXPECT_TRUE(f.messages.last().startsWith(printStartFailure(0, "", "") +
                                                 "\n오류 : 서버의 응답을 읽을 수 없습니다"))
            << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().endsWith(": OK (코드 11)")) << f.messages.last().toStdString();
    }
    {
        // "READY" as the print group makes the save a second check: no "TRUE".
        ControlFixture f;
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText();
        a.strPrtGb = "READY";
        EXPECT_EQ(a.run(control), "");
        // The save itself is never called, and the run ends with the same code 11 as the
        // unreadable "OK" above.
        EXPECT_TRUE(f.edi.calls(FakeTarvoService::kSave).empty());
        EXPECT_TRUE(f.messages.last().endsWith("(코드 11)")) << f.messages.last().toStdString();
    }
    {
        // A save that stalls: its own message, then the run's.
        ControlFixture f;
        f.edi.scriptCall(FakeTarvoService::kSave, 0, {Scripted::Stall, ""});
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText();
        EXPECT_EQ(a.run(control), "");
        ASSERT_EQ(f.messages.count(), 2);
        const QString prefix = kUser + "송장발행 중 문제발생(PickFormSave) \n오류 코드 : 4\n오류 내용 : ";
        EXPECT_TRUE(f.messages.texts()[0].startsWith(prefix)) << f.messages.texts()[0].toStdString();
        // The rest after the prefix is the description. It is taken from the first message and
        // looked for in the second, so the test does not depend on its wording.
        const QString description = f.messages.texts()[0].mid(prefix.size());
        EXPECT_TRUE(f.messages.texts()[1].contains(description)) << f.messages.texts()[1].toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A message box can stay open for as long as the user likes. While it does, the wait cursor must
// be gone and the number lock released, or other users of the numbers would be held up. The
// handler tests both at the moment a message is shown.
TEST(Waybiller, MessagesComeWithTheNormalCursorAndTheNumbersFree) {
    ControlFixture f;
    // Every block request gets this single number as its answer, which the control does not accept
    // as a block. Both runs below therefore fail in the same way.
    f.edi.scriptCall(FakeTarvoService::kBlock, 0, {Scripted::Answer, "60000000012"});
    int shown = 0;
    const auto previous = qb::kit::setMessageHandler([&](qb::kit::BoxKind, const QString&) {
        ++shown;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Opens the lock file anew, because an open file description lock conflicts with one held
        // through another descriptor even inside the same process. An ordinary record lock would
        // not, and the test would miss a lock held by the control.
        const int fd = ::open(QFile::encodeName(f.ini.lockPath()).constData(), O_RDWR);
        // Zeroed on purpose: start and length 0 cover the whole file, and l_pid must be 0 for this
        // kind of lock.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // The non-waiting form: if the lock is held, the call fails and the test reports it, where
        // a waiting call would hang inside the handler.
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0); // nobody holds the numbers
        ::close(fd);
        return true;
    });
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText();
    EXPECT_EQ(a.run(control), "");
    // Gives messages back to the fixture, so the second run's texts are recorded and can be
    // compared.
    qb::kit::setMessageHandler(previous);
    // One message from the step that failed and one from the run as a whole.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The texts, with the block's raw answer.
    f.messages.clear();
    EXPECT_EQ(a.run(control), "");
    ASSERT_EQ(f.messages.count(), 2);
    EXPECT_TRUE(f.messages.texts()[0].startsWith(
        kUser + "송장발행 중 문제발생(GetSlipNo) \n오류 코드 : 11\n오류 내용 : "));
    EXPECT_TRUE(f.messages.texts()[0].endsWith("\n오류 내용2 : 60000000012"));
    EXPECT_EQ(f.messages.texts()[1], printStartFailure(0, "", Waybiller::noNumberText()));
    EXPECT_TRUE(f.edi.calls(FakeTarvoService::kSave).empty());
}

// The failing step reports with its own code, 3 for the stopped service. The run then repeats the
// same description under code 0.
TEST(Waybiller, FailedAuthorisationShowsItsStepAndTheRun) {
    ControlFixture f;
    f.edi.stop();
    Waybiller control;
    PrintArgs a;
    a.pData = sampleText();
    EXPECT_EQ(a.run(control), "");
    ASSERT_EQ(f.messages.count(), 2);
    const QString prefix = kUser + "송장발행 중 문제발생(CheckAuth) \n오류 코드 : 3\n오류 내용 : ";
    EXPECT_TRUE(f.messages.texts()[0].startsWith(prefix)) << f.messages.texts()[0].toStdString();
    EXPECT_EQ(f.messages.texts()[1], printStartFailure(0, "", f.messages.texts()[0].mid(prefix.size())));

    // No service set: a clear failure naming the setting.
    ControlFixture g;
    (void)g.ini.write({{"EdiHost", ""}});
    // The same control and arguments as before, now under the second fixture, whose messages and
    // settings are the ones in force.
    EXPECT_EQ(a.run(control), "");
    EXPECT_TRUE(g.messages.texts()[0].contains("EdiHost"));
    EXPECT_TRUE(g.edi.calls().empty());
}

TEST(Waybiller, TrackingQuery) {
    ControlFixture f;
    Waybiller control;
    QString code = kUser, user = kUser, password = kPassword;
    const QString sep(kWaybillSeparator);
    const QString noNumbers =
        QStringLiteral("화물추적 조회중 문제발생 \n코드: 0\n내용: \n웹: ") + Waybiller::noTraceNumbersText();

    // One bad number stops the whole query. In the first list a nine-digit number stands before a
    // good one; in the second the apostrophe makes up the eleventh character, so a check of the
    // length alone would let it through.
    for (QString numbers : {QString("600000000") + sep + "60000000012", QString("6000000001'")}) {
        EXPECT_EQ(control.GetTraceData(code, user, password, numbers), "");
        EXPECT_EQ(f.messages.last(), noNumbers);
    }
    EXPECT_TRUE(f.edi.calls(FakeTarvoService::kTrace).empty());

    f.edi.setTraceAnswer("TRUEΞ60000000012Ξ배송완료");
    QString two = "60000000012" + sep + "6000000002";
    EXPECT_EQ(control.GetTraceData(code, user, password, two), "TRUEΞ60000000012Ξ배송완료");
    auto calls = f.edi.calls(FakeTarvoService::kTrace);
    ASSERT_EQ(calls.size(), 1u);
    // The separators are replaced: each number is put in single quotes and the list is joined with
    // commas into one argument.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"56214930", "3961", "'60000000012','6000000002'"}));
    f.edi.setTraceAnswer("FALSEΞ조회된 자료가 없습니다");
    // A refusal from the service is handed to the caller as it came, just like a good answer.
    EXPECT_EQ(control.GetTraceData(code, user, password, two), "FALSEΞ조회된 자료가 없습니다");

    // A refused connection: messages and an empty result.
    ControlFixture g;
    g.edi.stop();
    EXPECT_EQ(control.GetTraceData(code, user, password, two), "");
    // The new fixture has no stored authorisation, so the query fails at that step first: one
    // message from the authorisation and one from the query, which carries code 0.
    ASSERT_EQ(g.messages.count(), 2);
    EXPECT_TRUE(g.messages.texts()[1].startsWith("화물추적 조회중 문제발생 \n코드: 0\n내용: \n웹: "));
    (void)g.ini.write({{"AUTH_CHECK", "20261212"}, {"AUTH_YN", "Y"}}); // authorised earlier today
    g.messages.clear();
    EXPECT_EQ(control.GetTraceData(code, user, password, two), "");
    // With the day's authorisation stored, that step is skipped and the tracking call itself
    // fails. Only the query's message is left, now with code 3.
    ASSERT_EQ(g.messages.count(), 1);
    EXPECT_TRUE(g.messages.last().startsWith("화물추적 조회중 문제발생 \n코드: 3\n내용: "));
    EXPECT_TRUE(g.messages.last().endsWith("\n웹: "));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The section is asked for as SEC and written as [Sec], so case does not matter. A long value is
// cut to 2047 characters and surrounding quotes are dropped. The default stands in only for a key
// that is missing: a key with an empty value gives an empty string.
TEST(Waybiller, IniValuesAndANumberAlone) {
    ControlFixture f;
    Waybiller control;
    const QString path = f.folder() + "/X.INI";
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Sec]\r\nlong=" + QByteArray(3000, 'a') + "\r\nquoted=\"a b\"\r\nempty=\r\n");
    ini.close();
    QString section = "SEC", key = "long", def = "d", file = path;
    EXPECT_EQ(control.GetIniString(section, key, def, file), QString(2047, 'a'));
    key = "quoted";
    EXPECT_EQ(control.GetIniString(section, key, def, file), "a b");
    key = "empty";
    EXPECT_EQ(control.GetIniString(section, key, def, file), "");
    key = "missing";
    EXPECT_EQ(control.GetIniString(section, key, def, file), "d");

    // A number alone asks no authorisation.
    QString group = "NH", code = kUser, user = kUser, password = kPassword;
    EXPECT_TRUE(validNumber(control.GetSlipNum(group, code, user, password)));
    EXPECT_TRUE(f.edi.calls(FakeTarvoService::kAuth).empty());
    EXPECT_EQ(f.edi.calls(FakeTarvoService::kBlock).size(), 1u);
}

// The button runs a complete print with built-in values. The click is handled before click()
// returns, so the results can be checked at once.
TEST(Waybiller, TheTestButtonSendsItsSampleAndEndsThePrint) {
    ControlFixture f;
    Waybiller control;
    EXPECT_EQ(control.size(), QSize(122, 65));
    EXPECT_EQ(control.Command1->geometry(), QRect(16, 16, 97, 41));
    EXPECT_EQ(control.Command1->text().remove('\n'), "v2.7_OCX테스트(2012-07-26)"); // over two lines

    control.Command1->click();
    EXPECT_TRUE(f.messages.texts().isEmpty()) << f.messages.texts().join("|").toStdString();
    const auto saves = f.edi.calls(FakeTarvoService::kSave);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].args[0], "56214930");
    EXPECT_EQ(saves[0].args[1], "3961");
    EXPECT_EQ(saves[0].args[19], "030");
    EXPECT_EQ(saves[0].args[21], "562");
    EXPECT_EQ(saves[0].args[23], "2500");
    EXPECT_EQ(saves[0].args[24], "2000");
    EXPECT_EQ(saves[0].args[26], "010");
    ASSERT_EQ(f.layouts->printed.size(), 1);
    EXPECT_EQ(f.layouts->printed[0].type, "LaserC");
    // The sample uses the layout's key as the printer name as well.
    EXPECT_EQ(f.layouts->printed[0].waybill.printName, "LaserC");
    EXPECT_EQ(f.layouts->printed[0].waybill.strPrtGb, "TEST");
    // The fare was sent as 2500 and is printed as its code: second digit 5, band B.
    EXPECT_EQ(f.layouts->printed[0].waybill.record[F::Fare], "5(B)");
    EXPECT_EQ(f.layouts->ended, 2); // after the layout, and by the button
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
