#pragma once
// TFormZNECashPrint: prints the cash receipt of one ZNECASH.DBF record from
// the template ZNPRT#56.TXT, either straight to a receipt printer (ESC/POS
// bytes on a serial port or LPT1) or through the report driver to the
// printer, the preview or a text file. Created for one print and freed; it
// shows no window of its own.
//
// Ports. A serial port is named "COM1" to "COM30" in the settings and opens
// /dev/ttyS<n-1>, unless ZNTYPE.INI [ECASH] P1Device names another device;
// LPT1 follows the printer-port rule of core/module/xDevicePorts.h. A port that cannot be opened at the speed
// asked (a speed the device refuses included) is reported and nothing is sent.
// The printer's answer is not read.
//
// Template lines on the receipt printer: a line holding a keyword sends the
// keyword's command instead of text (".EOF" ends the layout); other lines are
// filled and sent with the size codes ".R1C1" ... ".R2C2" turned into
// commands. Through the driver only ".EOF" and the heading ".현금영수증" are
// special; every other line prints as it stands.

#include "billing/cashreceipts/ECashRecords.h"
#include "core/report/xPrintForm.h"
#include "core/module/xDevicePorts.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QSerialPort;

namespace qb::kit {
class TxCursor;
}
namespace qb::report {
class TxDBReport2;
}

class TFormZNECashPrint {
  public:
    TFormZNECashPrint();
    ~TFormZNECashPrint();
    TFormZNECashPrint(const TFormZNECashPrint&) = delete;
    TFormZNECashPrint& operator=(const TFormZNECashPrint&) = delete;

    // Set by the list window: its data set (the current record is printed)
    // and the dialog's switch (true: the range "현재위치" is not preselected).
    qb::kit::TxCursor* Table = nullptr;
    bool RangeFree = false;

    // The settings copied before every print, the template and the placeholders.
    qb::billing::TECashSet Set;
    QStringList Lines;
    aReplaceItems Items;

    // Prints the current record of Table.
    void PrintReceipt();
    // With 1 prints the test page on the configured port.
    void TestPrint(int run);

    void PrintDirect();
    void PrintThroughDriver();
    // The placeholders from the current record of Table.
    void FillReceiptFields();
    // The record event of the driver.
    void PrintReceiptRecord();

    // The byte stream of the receipt (the placeholders filled) and of the
    // test page, in the pieces they are written in.
    QList<QByteArray> ReceiptStream() const;
    static QList<QByteArray> TestPageStream();

    // The identity number as printed: digits masked by its kind.
    static QString MaskIdentity(const QString& identity);
    // The baud rate the port opens at: a known speed, or 9600.
    static int PortSpeed(const QString& baud);
    // The device of the serial port and of LPT1 for these settings.
    static QString SerialDevice(const qb::billing::TECashSet& set);
    static QString LptDevice(const qb::billing::TECashSet& set);
    // Opens the serial port of the settings for writing: its device at its
    // speed, 8 data bits, no parity, one stop bit, no flow control, DTR on and
    // RTS off. False, after the message, when it cannot be opened.
    bool OpenPrinterPort(QSerialPort& port);
    // The bytes of a template keyword; empty for a line without one.
    static QByteArray KeywordBytes(const QString& line);

    static QString NotConnectedText() { return QStringLiteral("프린터가 연결되지 않습니다"); }
    static QString LptNotConnectedText() { return xLptNotConnectedText(); }
    // The template and the report's job.
    static constexpr const char* FormName = "ZNPRT#56.TXT";

  private:
    bool isLpt() const;
    // Writes the pieces to the configured port; false (after the message)
    // when it could not be opened.
    bool send(const QList<QByteArray>& pieces, bool testPage);
    bool sendCom(const QList<QByteArray>& pieces);
    bool sendLpt(const QList<QByteArray>& pieces, bool testPage);

    qb::report::TxDBReport2* m_report = nullptr; // the driver's run under way
};
