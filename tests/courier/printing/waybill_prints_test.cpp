// The four waybill layouts, as their calls: the A4 sheet as the printer
// object draws it (in twips), the labels as the drivers are called. The
// golden files were checked once by hand against the layouts' tables. The A4
// sheet goes to paper with its texts fitted to their room (WaybillFit.h):
// where the sample's lines stand closer than their letters are high, its
// golden file holds the lowered size (the height), and the one address that
// reached under a barcode stands clear of it.
#include "common/tempdir.h"
#include "courier/printing/WaybillPrints.h"
#include "../print_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qb::courier;
using namespace waybilltest;
using K = qb::report::RecordingCanvas::Kind;

namespace {

constexpr int kWaybillNo = 1, kMarkNo = 20, kGoods = 25, kNote = 26;

WaybillRecord sampleWith(std::initializer_list<std::pair<int, QString>> changes) {
    WaybillRecord r = sampleRecord();
    for (const auto& [field, value] : changes)
        r.fields[size_t(field)] = value;
    return r;
}

// ---- A4 -----------------------------------------------------------------------

// The A4 layout on a printer that records in twips.
struct Sheet : ProgramDirFixture {
    Printers printers{{"Laser"}, "Laser"};
    Documents docs{1440};
    QString message;

    QList<RecordingCanvas::Op> print(const WaybillRecord& r, qint16 iCnt = 1, float pTop = 0,
                                     const QString& group = "NH") {
        {
            WaybillPrinter printer(waybillDevice(defaultWaybillPrinterName()), "WAYBILL-TEST-LaserC");
            message = LaserC(printer, group, iCnt, pTop, r);
            printer.EndDoc();
        }
        return docs.docs.isEmpty() ? QList<RecordingCanvas::Op>() : docs.docs.last()->canvas.ops;
    }
    static QList<RecordingCanvas::Op> texts(const QList<RecordingCanvas::Op>& ops) {
        QList<RecordingCanvas::Op> out;
        for (const auto& op : ops)
            if (op.kind == K::AngledText) out << op;
        return out;
    }
};

TEST(LaserC, SampleSheetMatchesItsGoldenFile) {
    Sheet s;
    s.print(sampleRecord());
    EXPECT_EQ(s.message, QString());
    ASSERT_EQ(s.docs.docs.size(), 1);
    const auto& doc = *s.docs.docs[0];
    EXPECT_FALSE(doc.device.pdf);
    EXPECT_EQ(doc.device.printerName, "Laser");
    EXPECT_TRUE(doc.device.labelMm.isEmpty()); // A4 from the printable area's corner
    expectGolden(dumpOps(doc.canvas), "laserc_sample.txt");
}

TEST(LaserC, SlotsFollowTheCountOnTheSheet) {
    Sheet s;
    // Item 1 (the number, dx 14.0, dy 0) in the top, middle and bottom slot, then the top again.
    const std::pair<qint16, int> places[] = {{1, 0}, {2, 5585}, {3, 11056}, {4, 0}, {0, 11056}, {-1, 0}};
    for (const auto& [count, y] : places) {
        const auto texts = Sheet::texts(s.print(sampleRecord(), count));
        ASSERT_EQ(texts.size(), 64) << count;
        EXPECT_EQ(texts[0].x, 7711) << count;
        EXPECT_EQ(texts[0].y, y) << count;
    }
    // One sheet each: the third slot's page break waits for a drawing that never comes.
    for (const auto& doc : s.docs.docs) {
        EXPECT_EQ(doc->canvas.page, 1);
        EXPECT_TRUE(doc->ended());
    }
    // With pTop 1.0 and the second slot, item 2 stands at 1.3 cm, 11.55 cm.
    const auto texts = Sheet::texts(s.print(sampleRecord(), 2, 1.0f));
    EXPECT_EQ(QPoint(texts[1].x, texts[1].y), QPoint(737, 6549));
}

TEST(LaserC, GoodsTickAndGroupCaption) {
    Sheet s;
    const QString goods = sampleRecord().fields[kGoods];
    ASSERT_EQ(goods.size(), 40);
    auto texts = Sheet::texts(s.print(sampleRecord()));
    // Items 52 to 59: three slices of the goods, then empty texts.
    QStringList slices;
    for (int i = 51; i <= 58; ++i)
        slices << texts[i].text;
    EXPECT_EQ(slices, (QStringList{goods.left(15), goods.mid(15, 17), goods.mid(32), "", "", "", "", ""}));
    // MarkNo 2: the tick at 9.4 cm; "NH" prints its caption last.
    EXPECT_EQ(texts[61].text, "√");
    EXPECT_EQ(QPoint(texts[61].x, texts[61].y), QPoint(5330, 3175));
    EXPECT_EQ(texts[63].text, "농협(일반)");

    texts = Sheet::texts(s.print(sampleWith({{kMarkNo, ""}}), 1, 0, "TEST"));
    ASSERT_EQ(texts.size(), 63);
    for (const auto& t : texts)
        EXPECT_NE(t.text, "√");
    EXPECT_EQ(texts.last().text, "");
}

TEST(LaserC, FailuresShowTheirMessage) {
    Sheet s;
    // A number Codabar cannot carry: nothing drawn, no sheet.
    EXPECT_TRUE(s.print(sampleWith({{kWaybillNo, "6051234567X"}})).isEmpty());
    EXPECT_TRUE(s.docs.docs.isEmpty());
    EXPECT_TRUE(
        s.message.startsWith("605-1234-567X 송장발행 중 문제발생(LaserC) 오류 코드 : 201 오류 내용 : "))
        << s.message.toStdString();
    EXPECT_FALSE(s.message.contains('\n'));

    // A tick box that is no number: the sheet keeps items up to 61.
    const auto ops = s.print(sampleWith({{kMarkNo, "x"}}));
    EXPECT_EQ(Sheet::texts(ops).size(), 61);
    EXPECT_EQ(ops.last().kind, K::End);
    EXPECT_TRUE(
        s.message.startsWith("605-1234-5678 송장발행 중 문제발생(LaserC) 오류 코드 : 202 오류 내용 : "))
        << s.message.toStdString();

    // A printer that cannot start a document.
    qb::report::setCanvasFactory([](const qb::report::PrtDevice&) {
        auto c = std::make_unique<RecordingCanvas>();
        c->failBegin = true;
        return c;
    });
    s.print(sampleRecord());
    qb::report::setCanvasFactory(nullptr);
    EXPECT_EQ(
        s.message,
        "605-1234-5678 송장발행 중 문제발생(LaserC) 오류 코드 : 205 오류 내용 : 프린터를 사용할 수 없습니다");
}

TEST(WaybillPrinter, APageBreakWaitsForSomethingAfterIt) {
    ProgramDirFixture prog;
    Printers printers{{"Laser"}, "Laser"};
    Documents docs{1440};
    {
        WaybillPrinter p(waybillDevice("Laser"), "A");
        p.NewPage(); // nothing drawn yet: no page to leave
        EXPECT_FALSE(p.hasDocument());
        EXPECT_FALSE(p.print(0, 0, "1").failed());
        p.NewPage();
        EXPECT_FALSE(p.fillRect(QRectF(0, 0, 10, 10)).failed());
        p.NewPage();
        p.EndDoc();
    }
    ASSERT_EQ(docs.docs.size(), 1);
    EXPECT_EQ(dumpOps(docs.docs[0]->canvas),
              (QStringList{"begin A", "text 0 0 0  10 200 \"1\"", "page", "rect 0 0 10 10", "end"}));
    {
        WaybillPrinter p(waybillDevice("Laser"), "B");
        p.print(0, 0, "left open");
    }
    EXPECT_EQ(docs.docs[1]->canvas.ops.last().kind, K::Abort); // a document left open is given up
}

// ---- labels -------------------------------------------------------------------

struct Call {
    QString name;
    QStringList args;
};
// A logged call taken apart: its name and its arguments (quotes removed).
Call parse(const QString& line) {
    static const QRegularExpression re(R"(^(\w+)\((.*)\)$)");
    const auto m = re.match(line);
    Call c{m.captured(1), {}};
    static const QRegularExpression arg(R"re("([^"]*)"|([^,\s][^,]*))re");
    for (auto it = arg.globalMatch(m.captured(2)); it.hasNext();) {
        const auto a = it.next();
        c.args << (a.capturedLength(1) || a.captured(0).startsWith('"') ? a.captured(1) : a.captured(2));
    }
    return c;
}
QList<Call> callsNamed(const QStringList& lines, const QString& name) {
    QList<Call> out;
    for (const QString& l : lines)
        if (Call c = parse(l); c.name == name) out << c;
    return out;
}

using TecLayout = QString (*)(TbsDriver&, const QString&, const QString&, float, float, const WaybillRecord&);

TEST(LabelLayouts, SampleLabelsMatchTheirGoldenFiles) {
    Printers printers{{"TSC TDP-244"}};
    const std::pair<TecLayout, const char*> tec[] = {{LabelTECB, "labeltecb_sample.txt"},
                                                     {LabelTECSV4B, "labeltecsv4b_sample.txt"}};
    for (const auto& [layout, golden] : tec) {
        RecordingTbsDriver d;
        EXPECT_EQ(layout(d, "NH", " TEC B-SX4 ", 0, 0, sampleRecord()), QString());
        expectGolden(d.calls, golden);
    }
    RecordingTscLib t;
    EXPECT_EQ(LabelTSC(t, "TSC TDP-244", 0, 0, sampleRecord()), QString());
    expectGolden(t.calls, "labeltsc_sample.txt");
}

TEST(LabelLayouts, TecGoodsSlicesAndOffsets) {
    const QString goods60 = QString("가나다라마바사아자차").repeated(6);
    RecordingTbsDriver d;
    LabelTECB(d, "NH", "TEC", 0, 0, sampleWith({{kGoods, goods60}}));
    const auto texts = callsNamed(d.calls, "WriteToPrinter");
    ASSERT_EQ(texts.size(), 67);
    QStringList slices;
    for (int k = 0; k <= 18; ++k) {
        const Call& c = texts[42 + k];
        EXPECT_EQ(c.args[1].toInt(), 75 + 50 * k);
        EXPECT_EQ(c.args[2].toInt(), 1200);
        slices << c.args[7];
    }
    EXPECT_EQ(slices.mid(0, 3), (QStringList{goods60.left(25), goods60.mid(25, 25), goods60.mid(50)}));
    EXPECT_EQ(slices.mid(3), QStringList(16, QString()));
    EXPECT_EQ(texts[18].args[7], "농협(일반)");

    // pTop 100 moves every item, goods and barcodes included, 100 along y; nothing across.
    RecordingTbsDriver moved;
    LabelTECB(moved, "NH", "TEC", 100, 0, sampleWith({{kGoods, goods60}}));
    ASSERT_EQ(moved.calls.size(), d.calls.size());
    for (qsizetype i = 0; i < d.calls.size(); ++i) {
        const Call a = parse(d.calls[i]), b = parse(moved.calls[i]);
        if (!a.name.startsWith("WriteToPrinter")) {
            EXPECT_EQ(a.args, b.args) << i;
            continue;
        }
        EXPECT_EQ(b.args[1], a.args[1]) << i;
        EXPECT_EQ(b.args[2].toInt(), a.args[2].toInt() + 100) << i;
    }

    // The small label: 21 slices of 27 from a = 27, each moved by pLeft.
    const QString goods30 = goods60.left(30);
    RecordingTbsDriver small;
    LabelTECSV4B(small, "", "TEC", 0, 10, sampleWith({{kGoods, goods30}}));
    const auto smallTexts = callsNamed(small.calls, "WriteToPrinter");
    ASSERT_EQ(smallTexts.size(), 71);
    for (int i = 1; i <= 21; ++i) {
        const Call& c = smallTexts[43 + i];
        EXPECT_EQ(c.args[1].toInt(), 10 + 27 * i) << i;
        EXPECT_EQ(c.args[7], i == 1 ? goods30.left(27) : i == 2 ? goods30.mid(27) : QString()) << i;
    }
    EXPECT_EQ(smallTexts[20].args[7], ""); // no caption without "NH"
}

TEST(LabelLayouts, TecFailuresShowTheirMessages) {
    // A y outside 16 bits: the items before it were passed, the label is never closed (printed).
    RecordingTbsDriver d;
    QString m = LabelTECB(d, "", "TEC", 40000, 0, sampleRecord());
    EXPECT_TRUE(m.startsWith("605-1234-5678 송장발행 중 문제발생(LabelTECB) 오류 코드 : 203 오류 내용 : "))
        << m.toStdString();
    EXPECT_TRUE(callsNamed(d.calls, "PrinterClose").isEmpty());
    EXPECT_TRUE(callsNamed(d.calls, "WriteToPrinterExt").isEmpty());

    RecordingTbsDriver small;
    m = LabelTECSV4B(small, "", "TEC", 40000, 0, sampleRecord());
    EXPECT_TRUE(m.startsWith("605-1234-5678 송장발행 중 문제발생 : 좌표 ")) << m.toStdString();

    // No printer of the name; a label that could not be printed; a number Codabar cannot carry.
    RecordingTbsDriver none;
    none.handle = 0;
    EXPECT_EQ(LabelTECB(none, "", "Nowhere", 0, 0, sampleRecord()),
              "605-1234-5678 송장발행 중 문제발생(LabelTECB) 오류 코드 : 204 오류 내용 : 설치된 프린터 중에 "
              "\"Nowhere\"이(가) 없습니다");
    EXPECT_TRUE(callsNamed(none.calls, "WriteToPrinter").isEmpty());
    RecordingTbsDriver jammed;
    jammed.closed = 0;
    EXPECT_EQ(LabelTECSV4B(jammed, "", "TEC", 0, 0, sampleRecord()),
              "605-1234-5678 송장발행 중 문제발생 : 프린터를 사용할 수 없습니다");
    RecordingTbsDriver bad;
    m = LabelTECB(bad, "", "TEC", 0, 0, sampleWith({{kWaybillNo, "6051234567X"}}));
    EXPECT_TRUE(m.contains("오류 코드 : 201")) << m.toStdString();
    EXPECT_TRUE(bad.calls.isEmpty());
}

TEST(LabelLayouts, TscGoodsNotesAndPrinterName) {
    Printers printers{{"Laser", "TSC TDP-244"}, "Laser"};
    const QString goods45 = QString("가나다라마바사아자").repeated(5);
    RecordingTscLib t;
    EXPECT_EQ(LabelTSC(t, "tsc tdp-244", 0, 0, sampleWith({{kGoods, goods45}, {kNote, QString(40, 'n')}})),
              QString());
    EXPECT_EQ(callsNamed(t.calls, "openport")[0].args, QStringList{"TSC TDP-244"});
    const auto texts = callsNamed(t.calls, "windowsfont");
    // After "주문번호:" and "- 상품명 - ": the goods in two lines, the note in three, no "비고:".
    const QList<QStringList> lines = {{"740", "850", goods45.left(30)},
                                      {"707", "850", goods45.mid(30)},
                                      {"420", "420", QString(15, 'n')},
                                      {"390", "420", QString(15, 'n')},
                                      {"360", "420", QString(10, 'n')}};
    for (int i = 0; i < lines.size(); ++i) {
        const Call& c = texts[2 + i];
        EXPECT_EQ((QStringList{c.args[0], c.args[1], c.args[7]}), lines[i]) << i;
        EXPECT_EQ(c.args[2], "24");
    }
    EXPECT_EQ(texts.size(), 45);

    RecordingTscLib shortNote;
    LabelTSC(shortNote, "TSC TDP-244", 0, 0, sampleWith({{kNote, QString(15, 'n')}}));
    EXPECT_EQ(callsNamed(shortNote.calls, "windowsfont")[4].args[7], "비고:" + QString(15, 'n'));
}

TEST(LabelLayouts, TscFailuresShowTheirMessages) {
    Printers printers{{"TSC TDP-244"}};
    RecordingTscLib t;
    EXPECT_EQ(LabelTSC(t, "Nowhere", 0, 0, sampleRecord()),
              "송장발행 중 문제발생 : 설치된 프린터 중에 \"Nowhere\"이(가) 없습니다");
    EXPECT_TRUE(t.calls.isEmpty());
    EXPECT_TRUE(LabelTSC(t, "", 0, 0, sampleRecord()).startsWith("송장발행 중 문제발생"));

    // A label that could not be printed frees the port.
    RecordingTscLib jammed;
    jammed.printed = 0;
    EXPECT_EQ(LabelTSC(jammed, "TSC TDP-244", 0, 0, sampleRecord()),
              "송장발행 중 문제발생 : 프린터를 사용할 수 없습니다");
    EXPECT_EQ(jammed.calls.last(), "closeport()");
}

} // namespace
