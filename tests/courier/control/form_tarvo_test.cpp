// The bridge's job run: the job file read, one control call per parcel, the
// result file written line by line; what leaves no result file; the dialog
// while it runs; and whole runs through the real control against the fake
// service, where each fault stops the run at its parcel.
#include "courier/control_support.h"

#include "common/files.h"
#include "core/kit/error.h"
#include "courier/control/vbTarvo.h"
#include "platform/seams/components.h"
#include "platform/text/cp949.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qb::courier;
using qbtest::FakeTarvoService;
using Scripted = FakeTarvoService::Scripted;
using F = WaybillRecord::Field;

namespace {

// A control that answers from a list (an empty entry fails the parcel, "throw"
// raises) and notes what it was given and what the result file held then.
class RecordingControl : public WaybillControl {
  public:
    // Holds copies taken at the moment of the call. PrintStart receives references into the
    // caller's variables, so keeping references would let a later parcel overwrite what an earlier
    // one was given.
    struct Call {
        QString prtGb, prtNm, ediComCd, userId, pwd, data, printType, printName;
        qint16 iCnt;
        float top, left;
        QByteArray resultSoFar;
    };
    // Indexed by call number. Calls past the end of the list get 60000000012, so an empty list
    // means every parcel succeeds with that same number.
    QStringList answers;
    // The file read back during each call to see which lines have already reached the disk. Empty
    // when the result goes to a device.
    QString resultPath;
    QList<Call> calls;
    std::function<void()> during; // runs inside each call

    // Notes the call first, then runs the hook, then answers. A call that raises is therefore
    // still counted, which the "the control raises" case relies on when it expects one call.
    QString PrintStart(QString& strPrtGb, QString& strPrtNm, QString& strEdiComCd, QString& strUserId,
                       QString& strPwd, qint16& iCnt, float& pTop, float& pLeft, QString& pData,
                       QString& printType, QString& printName) override {
        // The initialisers follow the member order of Call, not the parameter order: the strings
        // come first, then the count, the two offsets and the file contents.
        calls.append({strPrtGb, strPrtNm, strEdiComCd, strUserId, strPwd, pData, printType, printName, iCnt,
                      pTop, pLeft, fileBytes(resultPath)});
        if (during) during();
        // The call has already been appended, so its own index is size() - 1: the first call reads
        // answers[0].
        const QString a = answers.value(calls.size() - 1, QStringLiteral("60000000012"));
        // A plain standard exception, not a qb::Error, so the run has to cope with errors that
        // carry no program text of their own.
        if (a == "throw") throw std::runtime_error("control gone");
        return a;
    }
};

// Builds a job file: header lines, then parcel lines, each in CP949 and ended by CR LF, then the
// end mark. With endLine false the caller supplies the ending, or leaves the file without one.
QByteArray jobBytes(const QStringList& header, const QStringList& parcels, bool endLine = true) {
    QByteArray out;
    for (const QString& l : header + parcels)
        out += qb::cp949::encode(l) + "\r\n";
    if (endLine) out += ".EOF\r\n";
    return out;
}

const QStringList kHeader = {"NH", "TDP-244", "56214930", "56214930", "3961",
                             "1",  "1.5",     "-0.5",     "LabelTSC", "TSC"};

// Names a job file and a result file in the scratch folder that differ only in the last letter, S
// and R. Neither file is created here: a test writes the job itself, and the run makes the result.
struct BridgeFixture : ControlFixture {
    QString job = dir.path() + "/20261212-101010123S.TXT";
    QString result = dir.path() + "/20261212-101010123R.TXT";
    RecordingControl* control = nullptr; // the last one made; the dialog owns it

    // Installs a maker that runs when a dialog is built, so each new dialog gets a fresh control
    // and `control` moves on to it. The maker captures this fixture and reads `result` only when
    // it runs, which is why a test may still change `result` after this call.
    void useRecordingControl(QStringList answers = {}) {
        setWaybillControlMaker([this, answers] {
            auto c = std::make_unique<RecordingControl>();
            c->answers = answers;
            // Reading /dev/full yields zero bytes without end, so a read-back inside PrintStart
            // would never finish.
            c->resultPath = result.startsWith("/dev/") ? QString() : result; // a device is not read back
            // The plain pointer has to be taken before the unique_ptr is returned, because
            // ownership then passes on to the dialog.
            control = c.get();
            return c;
        });
    }
    // The dialog made, its send button pressed.
    qb::courier::WaybillRecorder record; // the dialog's recorder; empty: none
    // Paths and recorder are set before the click, which starts the run. click() is synchronous,
    // so the run is over when this returns. The caller must hold on to the returned dialog for as
    // long as it looks at `control`.
    std::unique_ptr<FormTarvo> send() {
        auto form = std::make_unique<FormTarvo>();
        form->srcFileName = job;
        form->tagFileName = result;
        form->recordNumber = record;
        form->show();
        form->CommandSend->click();
        return form;
    }
    QList<WaybillResultLine> lines() const { return WaybillResultFile::parse(fileBytes(result)); }
};

// Presses a button of the modal dialog once it is up.
void whenModal(const std::function<void(FormTarvo&)>& act) {
    // A zero timer fires only once an event loop runs, here the loop of the modal dialog. So
    // whenModal has to be called before the blocking MyForm. The action is copied into the lambda
    // because the caller's temporary is gone by the time it fires.
    QTimer::singleShot(0, [act] {
        auto* form = qobject_cast<FormTarvo*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        act(*form);
    });
}

} // namespace

TEST(FormTarvo, TheDialogAsItIsBuilt) {
    BridgeFixture f;
    FormTarvo form;
    EXPECT_EQ(form.windowTitle(), " 타르보택배");
    EXPECT_EQ(form.size(), QSize(326, 46));
    EXPECT_EQ(form.CommandSend->geometry(), QRect(8, 8, 225, 33));
    EXPECT_EQ(form.CommandSend->text(), "타르보서버로 전송시작");
    EXPECT_EQ(form.CommandClose->geometry(), QRect(240, 8, 81, 33));
    EXPECT_EQ(form.CommandClose->text(), "취소[Esc]");
    // No recording control is installed in this test, so the cast shows that the dialog gets the
    // real Waybiller by default.
    auto* face = dynamic_cast<Waybiller*>(form.Waybiller1.get());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->parentWidget(), &form);
    form.show();
    // A child widget normally appears together with its parent, so this holds only if the control
    // was hidden explicitly.
    EXPECT_FALSE(face->isVisible());
}

TEST(FormTarvo, OneCallAndOneResultLinePerParcelEachOnDiskBeforeTheNext) {
    BridgeFixture f;
    f.useRecordingControl({"60000000012", "60000000023", "60000000034"});
    const QString record = sampleText();
    // The key has 15 characters and gets one blank to reach 16. The result line then adds " - ",
    // which is why two blanks stand before the hyphen in the expected text. All three parcels
    // share the key, so only the numbers show that the order was kept.
    const QString key = WaybillJobFile::lineKey("261212-10101012"); // padded to 16
    writeFile(f.job, jobBytes(kHeader, {key + record, key + record, key + record}));
    auto form = f.send();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(f.messages.texts().isEmpty());
    EXPECT_EQ(fileBytes(f.result), QByteArray("\"261212-10101012  - 60000000012\"\r\n"
                                              "\"261212-10101012  - 60000000023\"\r\n"
                                              "\"261212-10101012  - 60000000034\"\r\n"));
    ASSERT_EQ(f.control->calls.size(), 3);
    // Call n must find n - 1 finished lines in the file. Lines held in a buffer until the end of
    // the run would leave these counts at zero.
    EXPECT_EQ(f.control->calls[0].resultSoFar, "");
    EXPECT_EQ(f.control->calls[1].resultSoFar.count('\n'), 1);
    EXPECT_EQ(f.control->calls[2].resultSoFar.count('\n'), 2);
    // The key is characters 1 to 16; the record the rest, untouched.
    const RecordingControl::Call& c = f.control->calls[0];
    EXPECT_EQ(c.data, record);
    EXPECT_EQ(c.prtGb, "NH");
    EXPECT_EQ(c.prtNm, "TDP-244");
    EXPECT_EQ(c.ediComCd, "56214930");
    EXPECT_EQ(c.pwd, "3961");
    EXPECT_EQ(c.iCnt, 1);
    EXPECT_FLOAT_EQ(c.top, 1.5f);
    EXPECT_FLOAT_EQ(c.left, -0.5f);
    EXPECT_EQ(c.printType, "LabelTSC");
    EXPECT_EQ(c.printName, "TSC");
}

// The parcel that fails still gets its line, with whatever the control answered: nothing, or the
// two blanks as they are. Parcels after it are neither sent nor written, yet the dialog closes as
// accepted.
TEST(FormTarvo, TheRunStopsAtTheFirstParcelWithoutANumber) {
    struct Case {
        const char* name;
        QStringList answers;
        int calls;
        QStringList numbers;
    } cases[] = {
        {"parcel 2 of 3 fails", {"60000000012", "", "60000000034"}, 2, {"60000000012", ""}},
        {"a blank number is none", {"60000000012", "  "}, 2, {"60000000012", "  "}},
        {"the control raises", {"throw", "60000000023"}, 1, {""}},
    };
    for (const Case& c : cases) {
        BridgeFixture f;
        f.useRecordingControl(c.answers);
        writeFile(f.job, jobBytes(kHeader, {"k1              x", "k2              y", "k3              z"}));
        auto form = f.send();
        EXPECT_EQ(form->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(f.control->calls.size(), c.calls) << c.name;
        const QList<QByteArray> lines = fileBytes(f.result).split('\n');
        // Splitting at LF leaves an empty piece after the last line, hence one more than the
        // expected lines: two numbers give three pieces.
        ASSERT_EQ(lines.size(), c.numbers.size() + 1) << c.name;
        // The split took away the LF but left the CR, so chopped(1) drops only the LF from the
        // expected line.
        for (qsizetype i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(lines[i], WaybillResultFile::line(QString("k%1").arg(i + 1), c.numbers[i]).chopped(1))
                << c.name;
    }
}

// Each issued number goes to the recorder before its result line. A line
// that cannot be written, or a number that cannot be recorded, stops the run
// and shows the key and the number (and whether the delivery has it).
TEST(FormTarvo, ANumberNotKeptInBothPlacesStopsTheRunAndShowsTheNumber) {
    const QString stopped = "\n나머지 자료는 전송하지 않았습니다";
    struct Case {
        const char* name;
        // The flags choose whether a recorder is set, whether it raises, and whether the result
        // goes to a device that refuses every write. `parcels` is the number of control calls
        // expected before the stop.
        bool recorder, recorderFails, fullDisk;
        int parcels;
        QStringList recorded;
        QString message;
    } cases[] = {
        {"no recorder, full disk", false, false, true, 1, {},
         "결과 파일에 쓸 수 없습니다 : /dev/full\nk1               - 60000000012" + stopped},
        {"recorded, full disk", true, false, true, 1, {"k1=60000000012"},
         "결과 파일에 쓸 수 없습니다 : /dev/full\nk1               - 60000000012\n운송장번호는 배송에 "
         "저장되었습니다" + stopped},
        {"recorder fails", true, true, false, 1, {},
         "운송장번호를 배송에 저장할 수 없습니다 : k1 - 60000000012\n자료파일이 잠겨 있습니다" + stopped},
        {"recorded, both lines written", true, false, false, 2, {"k1=60000000012", "k2=60000000023"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeFixture f;
        f.useRecordingControl({"60000000012", "60000000023"});
        writeFile(f.job, jobBytes(kHeader, {"k1              x", "k2              y"}));
        // Set before send(), since both the dialog's target name and the control's read-back path
        // are taken from `result` at that point.
        if (c.fullDisk) f.result = "/dev/full"; // every write fails: the disk is full
        QStringList recorded;
        if (c.recorder)
            f.record = [&](const QString& key, const QString& number) {
                // Raises before the list is extended, so `recorded` stays empty. The text of this
                // error must turn up in the message shown to the user.
                if (c.recorderFails) throw qb::Error("자료파일이 잠겨 있습니다");
                recorded << key + "=" + number;
            };
        const auto form = f.send();
        EXPECT_EQ(f.control->calls.size(), c.parcels);
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_EQ(f.messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // With a failing recorder the first parcel's line is still written and then the run stops,
        // so one call gives one line. The device case is left out because /dev/full cannot be read
        // back and counted.
        if (!c.fullDisk) {
            EXPECT_EQ(fileBytes(f.result).count('\n'), c.parcels) << "the line of a number not recorded is written";
        }
    }
}

TEST(FormTarvo, WhereTheJobEndsAndWhatItsHeaderNumbersBecome) {
    // The end mark counts even with blanks around it, and the k2 line after it is ignored, giving
    // one parcel. Without a mark the end of the file ends the job, and a last line lacking CR LF
    // still counts, giving two. No parcels at all still leaves an empty result file.
    struct End {
        const char* name;
        QByteArray tail;
        int parcels;
    } ends[] = {
        {"end line with blanks", "k1              x\r\n .EOF \r\nk2              y\r\n", 1},
        {"end of the file", "k1              x\r\nk2              y", 2},
        {"no parcels", ".EOF\r\n", 0},
    };
    for (const End& e : ends) {
        BridgeFixture f;
        f.useRecordingControl();
        writeFile(f.job, jobBytes(kHeader, {}, false) + e.tail);
        const auto form = f.send(); // the control lives as long as its dialog
        EXPECT_EQ(f.control->calls.size(), e.parcels) << e.name;
        EXPECT_TRUE(QFile::exists(f.result)) << e.name;
        EXPECT_EQ(fileBytes(f.result).count('\n'), e.parcels) << e.name;
    }

    // The count is rounded half to even: 1.5 and 2.5 both become 2. Leading blanks are skipped and
    // reading stops at the first character that is not part of a number, so " 3x" gives 3 and
    // "abc" gives 0.
    struct Count {
        const char* line;
        qint16 count;
    } counts[] = {{"1.5", 2}, {"2.5", 2}, {" 3x", 3}, {"abc", 0}};
    for (const Count& c : counts) {
        BridgeFixture f;
        f.useRecordingControl();
        QStringList header = kHeader;
        header[5] = c.line;
        writeFile(f.job, jobBytes(header, {"k1              x"}));
        const auto form = f.send(); // the control lives as long as its dialog
        ASSERT_EQ(f.control->calls.size(), 1) << c.line;
        EXPECT_EQ(f.control->calls[0].iCnt, c.count) << c.line;
    }
}

// In these cases nothing may reach the control. The last one shows that the result file is opened
// before the first parcel is sent: if it cannot be made, no number is issued that would have
// nowhere to go.
TEST(FormTarvo, WhatLeavesNoResultFile) {
    struct Case {
        const char* name;
        std::function<void(BridgeFixture&)> setUp;
        const char* message; // the start of the message shown
    } cases[] = {
        {"no job file", [](BridgeFixture&) {}, "파일이 존재하지 않습니다 : "},
        {"a short header", [](BridgeFixture& f) { writeFile(f.job, jobBytes(kHeader.mid(0, 9), {}, false)); },
         "작업 파일의 머리글이 9줄뿐입니다"},
        {"line 6 beyond 16 bits",
         [](BridgeFixture& f) {
             QStringList h = kHeader;
             // The count is passed as a qint16, whose largest value is 32767, so 40000 must be
             // refused and not wrapped to a negative number.
             h[5] = "40000";
             writeFile(f.job, jobBytes(h, {"k1              x"}));
         },
         "작업 파일 6번째 줄의 값이 범위를 벗어났습니다: \"40000\""},
        {"a result file that cannot be made",
         [](BridgeFixture& f) {
             writeFile(f.job, jobBytes(kHeader, {"k1              x"}));
             // The parent folders do not exist, so creating the file fails although the scratch
             // folder itself is writable.
             f.result = f.dir.path() + "/no/folder/R.TXT";
         },
         "결과 파일을 만들 수 없습니다 : "},
    };
    for (const Case& c : cases) {
        BridgeFixture f;
        f.useRecordingControl();
        c.setUp(f);
        auto form = f.send();
        EXPECT_EQ(f.messages.count(), 1) << c.name;
        EXPECT_TRUE(f.messages.last().startsWith(QString::fromUtf8(c.message)))
            << f.messages.last().toStdString();
        EXPECT_TRUE(form->isVisible()) << c.name; // the dialog stays; the user may close it
        EXPECT_FALSE(QFile::exists(f.result)) << c.name;
        EXPECT_TRUE(f.control->calls.isEmpty()) << c.name;
    }
    // The table above compares only the start of each message; here the whole text for a missing
    // job file is checked, path included.
    BridgeFixture f;
    f.useRecordingControl();
    auto form = f.send();
    EXPECT_EQ(f.messages.last(), FormTarvo::missingJobText(f.job));
}

TEST(FormTarvo, MyFormReturnsOnceTheDialogIsClosed) {
    BridgeFixture f;
    f.useRecordingControl();
    writeFile(f.job, jobBytes(kHeader, {"k1              x"}));

    // Esc: nothing sent, no result file.
    whenModal([](FormTarvo& form) { QTest::keyClick(&form, Qt::Key_Escape); });
    // MyForm returns 0 whether the user cancels, sends or the control cannot be made, so a caller
    // learns the outcome from the result file alone.
    EXPECT_EQ(vbTarvo().MyForm(f.job, f.result), 0);
    EXPECT_FALSE(QFile::exists(f.result));
    // The close button.
    whenModal([](FormTarvo& form) { form.CommandClose->click(); });
    EXPECT_EQ(vbTarvo().MyForm(f.job, f.result), 0);
    EXPECT_FALSE(QFile::exists(f.result));
    // Send: the run, then the dialog closes by itself.
    whenModal([](FormTarvo& form) { form.CommandSend->click(); });
    EXPECT_EQ(vbTarvo().MyForm(f.job, f.result), 0);
    EXPECT_EQ(WaybillResultFile::read(f.result).lines.size(), 1);

    // A control that cannot be made: its reason, no dialog, no file.
    QFile::remove(f.result);
    setWaybillControlMaker(
        []() -> std::unique_ptr<WaybillControl> { throw std::runtime_error("not installed"); });
    // No action is queued with whenModal this time: if a dialog did open, this call would block.
    // The result file of the previous run was removed first, so that its absence afterwards means
    // something.
    EXPECT_EQ(vbTarvo().MyForm(f.job, f.result), 0);
    EXPECT_EQ(f.messages.last(), "운송장 컨트롤을 만들 수 없습니다.\nnot installed");
    EXPECT_FALSE(QFile::exists(f.result));
}

TEST(FormTarvo, WhileItRunsButtonsEscAndClosingDoNothing) {
    BridgeFixture f;
    f.useRecordingControl({"60000000012", "60000000023"});
    writeFile(f.job, jobBytes(kHeader, {"k1              x", "k2              y"}));
    // Built by hand instead of through send(), because the hook must be put on the control after
    // the dialog has made it and before the run starts.
    FormTarvo form;
    form.srcFileName = f.job;
    form.tagFileName = f.result;
    form.show();
    int during = 0;
    f.control->during = [&] {
        ++during;
        EXPECT_TRUE(form.running());
        EXPECT_FALSE(form.CommandSend->isEnabled());
        // click() on a disabled button does nothing, so the send button is covered by its disabled
        // state. Esc, close(), reject() and the direct CommandSendClick() do not go through a
        // button, so the dialog itself has to ignore them while running.
        form.CommandClose->click();
        form.CommandSend->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        form.close();
        form.reject();
        form.CommandSendClick(); // no second run inside the first
        EXPECT_TRUE(form.isVisible());
    };
    form.CommandSend->click();
    // Two parcels, two hook calls: a nested run would have raised this count and the number of
    // control calls. The dialog closes only after the second parcel.
    EXPECT_EQ(during, 2);
    EXPECT_EQ(f.control->calls.size(), 2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fileBytes(f.result).count('\n'), 2);
}

// ---- whole runs through the real control ---------------------------------------------------

namespace {

// The real control, with a hook before each parcel.
class HookedWaybiller : public Waybiller {
  public:
    std::function<void(int parcel)> before;
    // Runs the hook before the real call, so a service stopped in the hook is already gone when
    // this parcel makes its first request. Parcels count from 1 and start over with each new
    // control.
    QString PrintStart(QString& prtGb, QString& prtNm, QString& ediComCd, QString& userId, QString& pwd,
                       qint16& iCnt, float& top, float& left, QString& data, QString& printType,
                       QString& printName) override {
        if (before) before(++m_parcel);
        return Waybiller::PrintStart(prtGb, prtNm, ediComCd, userId, pwd, iCnt, top, left, data, printType,
                                     printName);
    }

  private:
    int m_parcel = 0;
};

struct Fault {
    const char* name;
    const char* operation;
    // With a reply, the service stays up and gives this answer to one chosen call. Without one,
    // the hook stops the service just before the failing parcel.
    std::optional<Scripted> reply; // nothing: the service is gone from that parcel on
    int parcel;                    // the parcel that fails
    QStringList messages;          // the start of each message shown
};

} // namespace

// A failed call usually shows two messages: the control's own, naming the operation and an error
// code, then the run's, naming the parcel. Where the service itself gave a reason, or an
// authorisation answer that is not understood, only the run's message appears.
TEST(FormTarvo, EachFaultOfTheServiceStopsTheRunAtItsParcel) {
    const QString auth = kUser + "송장발행 중 문제발생(CheckAuth) \n오류 코드 : ";
    const QString slip = kUser + "송장발행 중 문제발생(GetSlipNo) \n오류 코드 : ";
    const QString save = kUser + "송장발행 중 문제발생(PickFormSave) \n오류 코드 : ";
    // The parcel is named in the run's message, then why it did not go.
    const qb::courier::WaybillRecord parcel = sampleParcel();
    // Called with no reason, this yields just the part that names the parcel, which serves as the
    // common start of the run's messages.
    const QString named = Waybiller::refusalText({}, QString(), &parcel);
    // This ending belongs to save calls whose reply could not be used: stalled, HTTP 500, SOAP
    // fault or no XML. The other faults end in the reason form below.
    const QString run = named + "\n오류 : 서버의 응답을 읽을 수 없습니다";
    const QString runText = named + "\n사유 : ";
    const QString noNumber = runText + Waybiller::noNumberText();
    // The block replies differ in how far they can be read. "60000000012" has no ^ to split at and
    // gives code 11; "X^Y" splits into two parts that are not numbers and gives 103. In a refusal,
    // the text after "FALSE-" or "FALSEΞ" is shown as the reason.
    const Fault faults[] = {
        {"authorisation refused", FakeTarvoService::kAuth, std::nullopt, 1, {auth + "3\n", runText}},
        {"authorisation stalled",
         FakeTarvoService::kAuth,
         Scripted{Scripted::Stall, ""},
         1,
         {auth + "4\n", runText}},
        {"authorisation with a reason",
         FakeTarvoService::kAuth,
         Scripted{Scripted::Answer, "FALSE-계약 만료"},
         1,
         {runText + "계약 만료"}},
        {"authorisation answering otherwise",
         FakeTarvoService::kAuth,
         Scripted{Scripted::Answer, "NO"},
         1,
         {runText + "권한 조회 결과값이 잘못되었습니다. 전산팀으로 문의주십시요."}},
        {"block refused", FakeTarvoService::kBlock, std::nullopt, 2, {slip + "3\n", noNumber}},
        {"block stalled",
         FakeTarvoService::kBlock,
         Scripted{Scripted::Stall, ""},
         2,
         {slip + "4\n", noNumber}},
        {"block without parts",
         FakeTarvoService::kBlock,
         Scripted{Scripted::Answer, "60000000012"},
         2,
         {slip + "11\n", noNumber}},
        {"block of no numbers",
         FakeTarvoService::kBlock,
         Scripted{Scripted::Answer, "X^Y"},
         2,
         {slip + "103\n", noNumber}},
        {"save refused",
         FakeTarvoService::kSave,
         Scripted{Scripted::Answer, "FALSEΞ주소 불명"},
         2,
         {runText + "주소 불명"}},
        {"save stalled", FakeTarvoService::kSave, Scripted{Scripted::Stall, ""}, 2, {save + "4\n", run}},
        {"save HTTP 500", FakeTarvoService::kSave, Scripted{Scripted::Http500, ""}, 2, {save + "8\n", run}},
        {"save SOAP fault",
         FakeTarvoService::kSave,
         Scripted{Scripted::SoapFault, "DB 오류"},
         2,
         {save + "10\n", run}},
        {"save no XML", FakeTarvoService::kSave, Scripted{Scripted::NotXml, ""}, 2, {save + "11\n", run}},
    };
    for (const Fault& fault : faults) {
        BridgeFixture f;
        // Blocks of one number make parcel 2 ask for a block of its own. With larger blocks it
        // would take its number from the first one, and the block faults would never be met.
        f.edi.setBlocks(6000000001, 1); // a block for every parcel
        const std::string op = fault.operation;
        if (fault.reply) {
            // The operation's call for the failing parcel (authorisation is asked once).
            const int nth = op == FakeTarvoService::kAuth ? 1 : fault.parcel;
            f.edi.scriptCall(op, nth, *fault.reply);
        }
        setWaybillControlMaker([&f, &fault] {
            auto w = std::make_unique<HookedWaybiller>();
            w->before = [&f, &fault](int parcel) {
                // Parcel 1 has already been authorised when the service stops at parcel 2, and
                // authorisation is not asked again, so the first request to fail there is the one
                // for a block.
                if (!fault.reply && parcel == fault.parcel) f.edi.stop();
            };
            return w;
        });
        const QString record = sampleText();
        writeFile(f.job, jobBytes(kHeader, {"k1              " + record, "k2              " + record,
                                            "k3              " + record}));
        const auto form = f.send(); // the control lives as long as its dialog

        // Parsing leaves out a line without a number, while the raw split keeps it. For a fault at
        // parcel 2 that means one parsed line but three pieces: both lines and the empty rest.
        const QList<WaybillResultLine> applied = f.lines();
        const QList<QByteArray> lines = fileBytes(f.result).split('\n');
        ASSERT_EQ(lines.size(), fault.parcel + 1) << fault.name; // the last: the empty piece after CR LF
        EXPECT_EQ(applied.size(), fault.parcel - 1) << fault.name;
        for (const WaybillResultLine& l : applied)
            EXPECT_TRUE(isWaybillNumber(l.number)) << fault.name;
        // k1 or k2 padded to 16 characters ends in 14 blanks, and the separator adds one more
        // before the hyphen. The CR stays because the split was made at LF.
        EXPECT_EQ(lines[fault.parcel - 1], QString("\"k%1               - \"\r").arg(fault.parcel).toLatin1())
            << fault.name;
        // Must stop the test on a mismatch, since the loop below indexes the shown messages by the
        // expected count.
        ASSERT_EQ(f.messages.count(), fault.messages.size())
            << fault.name << ": " << f.messages.texts().join(" | ").toStdString();
        for (qsizetype i = 0; i < fault.messages.size(); ++i)
            EXPECT_TRUE(f.messages.texts()[i].startsWith(fault.messages[i]))
                << fault.name << ": " << f.messages.texts()[i].toStdString();
        if (op == FakeTarvoService::kAuth) {
            EXPECT_EQ(f.read("AUTH_CHECK"), "") << fault.name; // nothing cached
        } else {
            // Counts saves over the whole run. A block fault at parcel 2 leaves only parcel 1's
            // save; a save fault adds the failed attempt, making two. A third would mean a retry
            // or that parcel 3 was sent.
            EXPECT_EQ(f.edi.calls(FakeTarvoService::kSave).size(), op == FakeTarvoService::kBlock ? 1u : 2u)
                << fault.name;
        }
        // A wait cursor set during the run must be taken back on the failure paths too, or it
        // would stay over the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << fault.name;
    }
}
