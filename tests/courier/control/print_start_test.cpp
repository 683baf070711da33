// The waybill control printing through the real layouts: PrintStart against
// the fake courier service, each waybill on the PDF target, each layout's
// failure shown in its own words while the parcel's number still comes back.
#include "common/tempdir.h"
#include "courier/printing/WaybillPrints.h"
#include "courier/control_support.h"
#include "../print_support.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qb::courier;
using F = WaybillRecord::Field;

namespace {

// The base class, the program folder and the empty printer list are all built before the
// constructor body runs, so the real layouts are installed last, over whatever the control fixture
// set up.
struct PrintingControl : ControlFixture {
    ProgramDirFixture prog;
    waybilltest::Printers none{{}}; // no printer installed: the PDF target is the default one
    PrintingControl() { installWaybillPrinting(); }

    // Sorted by name, so a test can compare whole lists. A DOC folder that was never created gives
    // an empty list, which counts as nothing printed.
    QStringList files() const { return QDir(prog.path("DOC")).entryList(QDir::Files, QDir::Name); }
};

TEST(PrintStart, ThreeSheetsAreThreeOnePagePdfs) {
    PrintingControl f;
    Waybiller control;
    QStringList expected;
    // The slot goes in as iCnt. Each run must write a file of its own, named by the number it
    // returned and the layout, whichever slot it asks for.
    for (qint16 slot = 1; slot <= 3; ++slot) {
        PrintArgs a;
        a.pData = sampleText();
        a.printType = "LaserC";
        a.iCnt = slot;
        const QString number = a.run(control);
        ASSERT_EQ(number.size(), 11);
        expected << "WAYBILL-" + number + "-LaserC.PDF";
    }
    EXPECT_TRUE(f.messages.texts().isEmpty()) << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The directory listing comes back in name order, so the expected names are put in the same
    // order. Equality also catches a stray fourth file.
    expected.sort();
    ASSERT_EQ(f.files(), expected);
    for (const QString& file : expected) {
        const QString info = waybilltest::runTool("pdfinfo", {f.prog.path("DOC/" + file)});
        // The newline after the 1 matters: without it a sheet of 10 or 12 pages would match too.
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << file.toStdString();
    }
}

TEST(PrintStart, ALayoutsFailureIsShownAndTheNumberStillComesBack) {
    struct Case {
        const char* name;
        QString type;
        QString printName;
        float pTop;
        // Left empty where the failure comes from the print arguments and not from the record.
        std::function<void(WaybillRecord&)> change;
        // Looked for anywhere in the shown text. In the first case the bad number 6051234567X
        // itself leads the message, grouped as 605-1234-567X.
        QString message; // how the message starts
        bool file;       // a sheet or label still printed
    };
    const QList<Case> cases = {
        {"a number Codabar cannot carry", "LaserC", "", 0,
         [](WaybillRecord& r) { r[F::WaybillNo] = "6051234567X"; },
         "605-1234-567X 송장발행 중 문제발생(LaserC) 오류 코드 : 201 오류 내용 : ", false},
        {"a tick box that is no number", "LaserC", "", 0, [](WaybillRecord& r) { r[F::MarkNo] = "x"; },
         "송장발행 중 문제발생(LaserC) 오류 코드 : 202 오류 내용 : ", true},
        {"a TEC position beyond 16 bits",
         "LabelTECB",
         "PDF 파일",
         40000,
         {},
         "송장발행 중 문제발생(LabelTECB) 오류 코드 : 203 오류 내용 : ",
         false},
        {"a printer nobody installed",
         "LabelTSC",
         "Nowhere",
         0,
         {},
         "송장발행 중 문제발생 : 설치된 프린터 중에 \"Nowhere\"이(가) 없습니다",
         false},
        {"a printer nobody installed",
         "LabelTECSV4B",
         "Nowhere",
         0,
         {},
         "송장발행 중 문제발생 : 설치된 프린터",
         false},
        {"a layout nobody knows", "LabelZebra", "PDF 파일", 0, {}, "프린터 모듈명이 잘못되었습니다,", false},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so the message and file counts below start from zero.
        PrintingControl f;
        // The message is shown with the normal cursor.
        bool waitCursor = false;
        // Declared before it is assigned because the lambda captures it by reference and forwards
        // to it. The fixture's own handler thus still records the text and gives the answer.
        qb::kit::MessageHandler script;
        script = qb::kit::setMessageHandler([&](qb::kit::BoxKind kind, const QString& text) {
            // Once set it stays set, so one message shown under the wait cursor fails the case
            // even if a later one is fine.
            waitCursor = waitCursor || QApplication::overrideCursor() != nullptr;
            return script(kind, text);
        });
        Waybiller control;
        PrintArgs a;
        a.pData = sampleText(c.change);
        a.printType = c.type;
        a.printName = c.printName;
        a.pTop = c.pTop;
        const QString number = a.run(control);
        // The layout runs after the parcel is registered, so its failure must not cost the caller
        // the number.
        EXPECT_EQ(number.size(), 11) << c.name;
        ASSERT_EQ(f.messages.texts().size(), 1)
            << c.name << ": " << f.messages.texts().join('|').toStdString();
        const QString shown = f.messages.texts()[0];
        EXPECT_TRUE(shown.contains(c.message)) << c.name << ": " << shown.toStdString();
        EXPECT_FALSE(shown.contains('\n')) << c.name;
        EXPECT_FALSE(waitCursor) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(f.files().size(), c.file ? 1 : 0) << c.name;
        // The lambda refers to locals of this loop pass, so the former handler goes back before
        // they are destroyed.
        qb::kit::setMessageHandler(script);
    }
}

} // namespace
