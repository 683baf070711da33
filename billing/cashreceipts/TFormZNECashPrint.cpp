/*
 * Prints a cash receipt from a text template, either as raw bytes to a receipt printer on a serial
 * or LPT port, or through the report engine and a printer driver. PrintReceipt reads the settings
 * and the template, then PR1ON chooses the way. Both ways fill Items from the current record of
 * Table and put those values into the template's lines, so Items must be filled before any line is
 * built. The direct way collects byte pieces and passes them to send, which picks the port; the
 * driver way is called back by the report through m_report.
 */
#include "billing/cashreceipts/TFormZNECashPrint.h"

#include "core/kit/TxCursor.h"
#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/report/xDBReport2.h"
#include "core/module/xDevicePorts.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QSerialPort>

using namespace qb::billing;

namespace {

// The template holds at most this many lines.
constexpr int kLastLine = 98;

const QByteArray kStart("\x1B\x47\x01\x1B\x4D\x30", 6);
const QByteArray kLineEnd("\r\n");
const QByteArray kFeedCut("\x1D\x56\x01", 3);

// Keywords in the order they are looked for; the first found wins.
const QList<QPair<QString, QByteArray>>& keywords() {
    // The lengths are given because each sequence ends in a zero byte, where a plain C string
    // would stop.
    static const QList<QPair<QString, QByteArray>> list = {
        {QStringLiteral(".LOGO1"), QByteArray("\x1C\x70\x01\x00", 4)},
        {QStringLiteral(".DESC1"), QByteArray("\x1C\x70\x02\x00", 4)},
        {QStringLiteral(".LOGO2"), QByteArray("\x1C\x70\x03\x00", 4)},
        {QStringLiteral(".DESC2"), QByteArray("\x1C\x70\x04\x00", 4)},
        {QStringLiteral(".DESC3"), QByteArray("\x1C\x70\x05\x00", 4)},
        {QStringLiteral(".CUT"), QByteArray("\x1D\x56\x42\x00", 4)},
    };
    return list;
}

// Size codes inside a line, in the order they are replaced.
const QList<QPair<QByteArray, QByteArray>>& sizeCodes() {
    static const QList<QPair<QByteArray, QByteArray>> list = {
        {".R2C2", QByteArray("\x1D\x21\x12", 3)},
        {".R2C1", QByteArray("\x1D\x21\x02", 3)},
        {".R1C2", QByteArray("\x1D\x21\x10", 3)},
        {".R1C1", QByteArray("\x1D\x21\x00", 3)},
    };
    return list;
}

const QString kEof = QStringLiteral(".EOF");
// Has a meaning only in PrintReceiptRecord, which puts a large heading in its place.
const QString kHeading = QStringLiteral(".현금영수증");

// Five line ends (seven for the test page), then feed and cut.
QByteArray ending(int lineEnds) {
    return kLineEnd.repeated(lineEnds) + kFeedCut;
}

} // namespace

TFormZNECashPrint::TFormZNECashPrint() = default;
TFormZNECashPrint::~TFormZNECashPrint() = default;

// ---------------------------------------------------------------- the pieces

namespace {
// Accepts ASCII digits only, whereas QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

// Positions count digits only, so hyphens stay where they are: 010-1234-5678 gives
// 010-\*\*\*\*-5678, and 123-45-67890 gives 12\*-\*\*-\*7890.
QString TFormZNECashPrint::MaskIdentity(const QString& identity) {
    int digits = 0;
    for (QChar c : identity)
        if (isDigit(c)) ++digits;
    int from = 9, to = 12; // card numbers
    // The leading zero is tested before the count, so that a ten-digit telephone number is not
    // taken for a business registration number.
    if (identity.startsWith(QLatin1Char('0')))
        from = 4, to = 7; // telephones
    else if (digits == 13)
        from = 7, to = 13; // resident registration numbers
    else if (digits == 10)
        from = 3, to = 6; // business registration numbers
    QString out = identity;
    int n = 0;
    for (QChar& c : out) {
        if (!isDigit(c)) continue;
        ++n;
        if (n >= from && n <= to) c = QLatin1Char('*');
    }
    return out;
}

// Rebuilds the list from the current record: each entry holds a placeholder, its value and the
// field's caption, so ZNEC06 fills ".EC06". Without a Table the list stays empty.
void TFormZNECashPrint::FillReceiptFields() {
    Items.clear();
    if (!Table) return;
    auto add = [this](const QString& field, const QString& value) {
        Items.append({QStringLiteral(".EC") + field.right(2), value, ECashCaption(field)});
    };
    auto text = [this](const char* field) { return Table->field(QLatin1String(field)); };
    add(QStringLiteral("ZNEC01"), text("ZNEC01"));
    add(QStringLiteral("ZNEC02"), text("ZNEC02"));
    add(QStringLiteral("ZNEC03"), text("ZNEC03"));
    // Masked at this point, so the direct print and the driver print both carry the masked number.
    add(QStringLiteral("ZNEC04"), MaskIdentity(text("ZNEC04")));
    add(QStringLiteral("ZNEC05"), text("ZNEC05"));
    add(QStringLiteral("ZNEC06"), xFormat(text("ZNEC06"), QStringLiteral("999,999,999")));
    add(QStringLiteral("ZNEC07"), xFormat(text("ZNEC07"), QStringLiteral("99,999,999")));
    add(QStringLiteral("ZNEC08"), xFormat(text("ZNEC08"), QStringLiteral("99,999,999")));
    add(QStringLiteral("ZNEC09"), xFormat(text("ZNEC09"), QStringLiteral("999,999,999")));
    for (int i = 10; i <= 24; ++i) {
        // ZNEC19 and ZNEC20 are passed over and get no placeholder; the loop adds 10 to 18 and 21
        // to 24.
        if (i > 18 && i < 21) continue;
        const QString field = QStringLiteral("ZNEC%1").arg(i);
        add(field, Table->field(field));
    }
}

// An empty result means that the line is ordinary text.
QByteArray TFormZNECashPrint::KeywordBytes(const QString& line) {
    for (const auto& [word, bytes] : keywords())
        if (line.contains(word)) return bytes;
    return QByteArray();
}

QList<QByteArray> TFormZNECashPrint::ReceiptStream() const {
    QList<QByteArray> pieces{kStart};
    for (int i = 0; i <= kLastLine && i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        // Tested before the keywords, so nothing on the end line or below it is sent.
        if (line.contains(kEof)) break;
        const QByteArray keyword = KeywordBytes(line);
        // A keyword line sends its command alone: other text on the line is dropped and no line
        // end follows.
        if (!keyword.isEmpty()) {
            pieces << keyword;
            continue;
        }
        // Fields go in while the line is still Unicode, then the line is encoded, and the size
        // codes come last so that the command bytes never pass through the encoder.
        QByteArray bytes = qb::cp949::encode(xReplaceFields(line, Items));
        // A size code is ASCII and starts with ".", which is never the second
        // byte of a double-byte character: a byte replacement cannot hit one.
        for (const auto& [code, command] : sizeCodes())
            bytes.replace(code, command);
        pieces << bytes + kLineEnd;
    }
    // Added however the loop ended, so a template without an end mark is fed and cut too.
    pieces << ending(5);
    return pieces;
}

// Needs neither a template nor a record. Each size is shown by a line that names it, and the last
// one sets the normal size again.
QList<QByteArray> TFormZNECashPrint::TestPageStream() {
    const QByteArray twice = kLineEnd.repeated(2);
    auto text = [](const char* s) { return qb::cp949::encode(QString::fromUtf8(s)); };
    return {kStart,
            QByteArray("\x1D\x21\x12", 3) + text("세로2배+가로2배확대") + twice,
            QByteArray("\x1D\x21\x02", 3) + text("세로2배확대") + twice,
            QByteArray("\x1D\x21\x10", 3) + text("가로2배확대") + twice,
            QByteArray("\x1D\x21\x00", 3) + text("정상크기"),
            ending(7)};
}

// ---------------------------------------------------------------- ports

int TFormZNECashPrint::PortSpeed(const QString& baud) {
    static const QList<int> speeds = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200};
    // The text must match a listed speed exactly once trimmed: " 19200 " gives 19200, while
    // "57600" or an empty setting falls back to 9600.
    const QString b = xTrim(baud);
    for (int s : speeds)
        if (b == QString::number(s)) return s;
    return 9600;
}

QString TFormZNECashPrint::SerialDevice(const TECashSet& set) {
    return xSerialDevice(set.P1Port, set.P1Device);
}

QString TFormZNECashPrint::LptDevice(const TECashSet& set) {
    return xLptDevice(set.LptDevice);
}

bool TFormZNECashPrint::isLpt() const {
    // Blanks and letter case do not matter, so " lpt1" counts; any other setting is treated as a
    // serial port.
    return xTrim(Set.P1Port).toUpper() == QLatin1String("LPT1");
}

bool TFormZNECashPrint::send(const QList<QByteArray>& pieces, bool testPage) {
    return isLpt() ? sendLpt(pieces, testPage) : sendCom(pieces);
}

bool TFormZNECashPrint::OpenPrinterPort(QSerialPort& port) {
    if (port.isOpen()) port.close();
    port.setPortName(SerialDevice(Set));
    // The speed is applied when the port opens: a speed the device refuses
    // makes the open fail.
    const bool set = port.setBaudRate(PortSpeed(Set.P1Baud)) && port.setDataBits(QSerialPort::Data8) &&
                     port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
                     port.setFlowControl(QSerialPort::NoFlowControl);
    // One message covers a refused setting, an empty device name and a failed open.
    if (!set || port.portName().isEmpty() || !port.open(QIODevice::WriteOnly)) {
        xMessage(NotConnectedText());
        return false;
    }
    // A port without modem lines (a USB adapter without them, a
    // pseudo-terminal) refuses these; the printer does not need them.
    port.setDataTerminalReady(true);
    port.setRequestToSend(false);
    return true;
}

bool TFormZNECashPrint::sendCom(const QList<QByteArray>& pieces) {
    QSerialPort port;
    if (!OpenPrinterPort(port)) return false;
    // The writes only queue the bytes. They go out in the loop below, which waits at most 50 times
    // 100 ms, about 5 seconds, before the port is closed.
    for (const QByteArray& piece : pieces)
        port.write(piece);
    // Bounded: a printer that reads nothing never holds the program.
    for (int tries = 0; port.bytesToWrite() > 0 && tries < 50; ++tries)
        port.waitForBytesWritten(100);
    port.close();
    return true;
}

bool TFormZNECashPrint::sendLpt(const QList<QByteArray>& pieces, bool testPage) {
    const LptWrite w = xWriteLpt(LptDevice(Set), pieces);
    if (w.written()) return true;
    // The receipt ends with the error of a failed write, the test page with the message.
    if (w.outcome == LptWrite::Outcome::WriteFailed && !testPage)
        throw qb::Error(QStringLiteral("LPT1 프린터에 출력할 수 없습니다: ") + w.error);
    xMessage(LptNotConnectedText());
    return false;
}

// ---------------------------------------------------------------- prints

void TFormZNECashPrint::PrintReceipt() {
    // Read again for each print, so changed settings apply without making a new object.
    ReadECashSet(Set);
    // Comes before the choice of printer because both ways use Lines; if the template cannot be
    // loaded, nothing is printed.
    if (!xLoadPrintForm(xPrintFormPath(QLatin1String(FormName)), Lines, kLastLine)) return;
    if (Set.PR1ON)
        PrintDirect();
    else
        PrintThroughDriver();
}

void TFormZNECashPrint::PrintDirect() {
    // There must be a current record: an unset or closed table, or one at its end, prints nothing.
    if (!Table || !Table->active() || Table->eof()) return;
    FillReceiptFields();
    send(ReceiptStream(), false);
}

void TFormZNECashPrint::PrintThroughDriver() {
    TxDBReport2 r;
    r.Title = QStringLiteral("현금영수증");
    r.JobName = QLatin1String(FormName);
    r.Table = Table;
    r.RangeFree = RangeFree;
    r.OnPrint = [this] { PrintReceiptRecord(); };
    // Points to a local object, so it is valid only while Execute runs. It is reset on the error
    // path too, or a later PrintReceiptRecord would follow a dangling pointer.
    m_report = &r;
    try {
        r.Execute();
    } catch (...) {
        m_report = nullptr;
        throw;
    }
    m_report = nullptr;
}

void TFormZNECashPrint::PrintReceiptRecord() {
    if (!m_report || !m_report->PrtOn) return;
    TxPrtOn& p = *m_report->PrtOn;
    // Filled on each call, since the report may have moved to another record.
    FillReceiptFields();
    // Kind 0 gets the income deduction heading, any other kind the one for proof of expense.
    const bool personal = TradeKind(Table->field(QStringLiteral("ZNEC03"))) == 0;
    for (int i = 0; i <= kLastLine && i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        if (line.contains(kEof)) break;
        // The whole line is replaced by the heading, which is printed on the current line with an
        // empty text two lines further down; ordinary lines each go one line below the last.
        if (line.contains(kHeading)) {
            p.PrtText(p.CurLine(), 1,
                      personal ? QStringLiteral("#F20 현금영수증(소득공제)#L")
                               : QStringLiteral("#F20 현금영수증(지출증빙)#L"));
            p.PrtText(p.CurLine() + 2, 1, QString());
        } else {
            p.PrtText(p.CurLine() + 1, 1, xReplaceFields(line, Items));
        }
    }
}

void TFormZNECashPrint::TestPrint(int run) {
    ReadECashSet(Set);
    // Only run 1 prints; with another value the settings are read and nothing is sent.
    if (run == 1) send(TestPageStream(), true);
}
