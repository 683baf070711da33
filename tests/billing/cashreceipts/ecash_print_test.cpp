// The receipt printer: the byte stream on a serial port (a socat
// pseudo-terminal pair) and on LPT1 (a file), the test page, the speeds, the
// masking of the identity number, and the print through the report driver.
#include "ecash_support.h"
#include "common/pty_pair.h"

#include "common/files.h"
#include "core/report/report_script.h"

#include "billing/cashreceipts/TFormZNECashPrint.h"
#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>

#include <gtest/gtest.h>

using namespace qb::billing;
namespace cp = qb::cp949;

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}
QByteArray ko(const char* s) {
    return cp::encode(QString::fromUtf8(s));
}

// A layout with every keyword and size code, and a line after the end.
const char* const kTemplate = ".LOGO1\r\n"
                              ".DESC1\r\n"
                              ".R2C2.EC18\r\n"
                              ".LOGO2\r\n"
                              "번호:.R1C1.EC04\r\n"
                              ".DESC2\r\n"
                              ".R2C1합계 .EC09      원.R1C2\r\n"
                              ".DESC3\r\n"
                              ".BARCO .EC05\r\n"
                              ".CUT\r\n"
                              ".EOF\r\n"
                              "never printed\r\n";

// What that layout sends for the fixture's receipt.
QByteArray expectedReceipt() {
    return hex("1B47011B4D30") + hex("1C700100") + hex("1C700200") + hex("1D2112") + "1000-00001\r\n" +
           hex("1C700300") + ko("번호:") + hex("1D2100") + "010-****-5678       \r\n" + hex("1C700400") +
           hex("1D2102") + ko("합계      11,000원") + hex("1D2110") + "\r\n" + hex("1C700500") +
           ".BARCO 123456789\r\n" + hex("1D564200") + QByteArray("\r\n").repeated(5) + hex("1D5601");
}

QByteArray expectedTestPage() {
    return hex("1B47011B4D30") + hex("1D2112") + ko("세로2배+가로2배확대") + "\r\n\r\n" + hex("1D2102") +
           ko("세로2배확대") + "\r\n\r\n" + hex("1D2110") + ko("가로2배확대") + "\r\n\r\n" + hex("1D2100") +
           ko("정상크기") + QByteArray("\r\n").repeated(7) + hex("1D5601");
}

struct Printer : ::testing::Test, ECashFixture {
    DataSet ds;
    Printer() {
        add("1000-00001", ecash::Approved, {{"ZNEC05", "123456789"}, {"ZNEC01", "2026.12.12"}});
        OpenZNECASH(data(), ds, false, false);
        SeekReceipt(ds, "1000-00001");
        QDir().mkpath(path("sys"));
    }
    void useTemplate(const QByteArray& cp949) { writeFile(path("sys/ZNPRT#56.TXT"), cp949); }
    void print() {
        TFormZNECashPrint p;
        p.Table = &ds;
        p.PrintReceipt();
    }
};

} // namespace

TEST(ECashMasking, OnlyTheDigitsOfItsKindAreMasked) {
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"010-1234-5678", "010-****-5678"},             // a telephone keeps its first three and last four
        {"8001011234567", "800101*******"},             // a resident number keeps its first six
        {"800101-1234567", "800101-*******"},           //
        {"999-99-99999", "99*-**-*9999"},               // a business number: digits 3 to 6
        {"1234-5678-9012-3456", "1234-5678-****-3456"}, // a card number: its third group
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormZNECashPrint::MaskIdentity(c.stored), c.printed) << c.stored;
}

TEST(ECashPorts, PortNamesSpeedsAndDevices) {
    for (const auto& [baud, speed] : QList<QPair<QString, int>>{{"1200", 1200},
                                                                {"14400", 14400},
                                                                {"38400", 38400},
                                                                {"115200", 115200},
                                                                {"57600", 9600},
                                                                {"", 9600}})
        EXPECT_EQ(TFormZNECashPrint::PortSpeed(baud), speed) << qPrintable(baud);
    TECashSet s;
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(s), "/dev/ttyS3"); // COM4, the printing default
    s.P1Port = "COM1";
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(s), "/dev/ttyS0");
    s.P1Port = "COM30";
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(s), "/dev/ttyS29");
    s.P1Port = "COMX";
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(s), "");
    s.P1Device = "/dev/ttyUSB0";
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(s), "/dev/ttyUSB0");
    EXPECT_EQ(TFormZNECashPrint::LptDevice(s), "/dev/lp0");
    s.LptDevice = "/dev/usb/lp1";
    EXPECT_EQ(TFormZNECashPrint::LptDevice(s), "/dev/usb/lp1");
}

// The receipt on a serial port: exactly the layout's bytes, at the speed set.
TEST_F(Printer, ReceiptOnASerialPort) {
    PtyPair pty(data());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    useTemplate(ko(kTemplate));
    setPrinter({{"PR1ON", "Y"}, {"P1Port", "COM3"}, {"P1Baud", "19200"}, {"P1Device", pty.printer}});
    print();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('/'));
    const QByteArray expected = expectedReceipt();
    EXPECT_EQ(pty.take(expected.size() + 1).toHex(' '), expected.toHex(' '));

    // The test page, on the port as configured.
    TFormZNECashPrint p;
    p.TestPrint(1);
    EXPECT_EQ(pty.take(expectedTestPage().size() + 1).toHex(' '), expectedTestPage().toHex(' '));
}

// The port opens at the speed set; one it does not know opens at 9600.
TEST_F(Printer, ThePortOpensAtItsSpeed) {
    PtyPair pty(data());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    for (const auto& [baud, speed] : QList<QPair<QString, speed_t>>{{"19200", B19200}, {"57600", B9600}}) {
        TFormZNECashPrint p;
        p.Set.P1Device = pty.printer;
        p.Set.P1Baud = baud;
        QSerialPort port;
        ASSERT_TRUE(p.OpenPrinterPort(port));
        EXPECT_EQ(pty.printerSpeed(), speed) << qPrintable(baud);
    }
}

// A device that cannot be opened: the message, nothing sent.
TEST_F(Printer, AnUnopenablePortIsReported) {
    useTemplate(ko(kTemplate));
    setPrinter({{"PR1ON", "Y"}, {"P1Port", "COM2"}, {"P1Device", path("no-such-tty")}});
    print();
    TFormZNECashPrint p;
    p.TestPrint(1);
    EXPECT_EQ(messages.texts(), QStringList({"프린터가 연결되지 않습니다", "프린터가 연결되지 않습니다"}));
    EXPECT_FALSE(QFile::exists(path("no-such-tty")));
}

// LPT1 receives the same stream, the ".BARCO" line as text; a missing LPT1 is
// reported and never becomes a file.
TEST_F(Printer, ReceiptOnLpt1) {
    useTemplate(ko(kTemplate));
    writeFile(path("lp0"), "old");
    setPrinter({{"PR1ON", "Y"}, {"P1Port", "LPT1"}, {"LptDevice", path("lp0")}});
    print();
    EXPECT_EQ(fileBytes(path("lp0")).toHex(' '), expectedReceipt().toHex(' '));
    TFormZNECashPrint p;
    p.TestPrint(1);
    EXPECT_EQ(fileBytes(path("lp0")).toHex(' '), expectedTestPage().toHex(' '));
    EXPECT_TRUE(messages.texts().isEmpty());

    setPrinter({{"LptDevice", path("lp9")}});
    print();
    p.TestPrint(1);
    EXPECT_EQ(messages.texts(),
              QStringList({"LPT1 프린터가 연결되지 않습니다", "LPT1 프린터가 연결되지 않습니다"}));
    EXPECT_FALSE(QFile::exists(path("lp9")));

    // A layout without ".EOF" is read up to its 99th line.
    QByteArray long_;
    for (int i = 1; i <= 120; ++i)
        long_ += "L" + QByteArray::number(i) + "\r\n";
    useTemplate(long_);
    setPrinter({{"LptDevice", path("lp0")}});
    print();
    const QByteArray out = fileBytes(path("lp0"));
    EXPECT_TRUE(out.contains("\r\nL99\r\n\r\n\r\n"));
    EXPECT_FALSE(out.contains("L100"));
}

// Through the driver to a text file: the heading becomes the receipt's kind,
// every other line (keywords included) prints as it stands, filled.
TEST_F(Printer, ThroughTheDriverTheHeadingNamesTheKind) {
    useTemplate(ko(".현금영수증\r\n번호 .EC18      신분 .EC04\r\n.R2C2 .CUT\r\n.EOF\r\n끝 아님\r\n"));
    add("1000-00002", ecash::Approved, {{"ZNEC03", "사업"}, {"ZNEC04", "214-86-12345"}});
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("receipt.txt"); });
    for (const auto& [no, heading, identity] : QList<std::tuple<QString, QString, QString>>{
             {"1000-00001", "현금영수증(소득공제)", "010-****-5678"},
             {"1000-00002", "현금영수증(지출증빙)", "21*-**-*2345"}}) {
        ReportScript script;
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        SeekReceipt(ds, no);
        print();
        const QStringList lines = cp::decode(fileBytes(path("receipt.txt"))).split("\r\n");
        ASSERT_GE(lines.size(), 4) << qPrintable(no);
        EXPECT_EQ(lines[0].trimmed(), heading);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2].trimmed(), "번호 " + no + " 신분 " + identity);
        EXPECT_EQ(lines[3].trimmed(), ".R2C2 .CUT");
        EXPECT_FALSE(lines.join('\n').contains("끝 아님"));
    }
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
}

// The program's own layout, installed when the shop has none, printed to PDF.
TEST_F(Printer, TheOwnLayoutPrintsToPdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("receipt.pdf"); });
    ReportScript script;
    script.steps = {ReportScript::answer(Qt::Key_F5)};
    print();
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
    EXPECT_TRUE(QFile::exists(path("sys/ZNPRT#56.TXT")));
    QProcess text;
    text.start("pdftotext", {"-layout", path("receipt.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString page =
        QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* want : {"현금영수증(소득공제)", "영수증번호:1000-00001", "승인번호:123456789",
                             "신분확인:010-****-5678", "공급가액:10,000원", "합계금액:11,000원"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(want))) << want << "\n" << qPrintable(page);
}
