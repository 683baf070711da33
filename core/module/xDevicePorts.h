#pragma once
// The printer and serial ports of this PC as the program reaches them. LPT1
// is the device /dev/lp0 unless <program>\LOG\ZNTYPE.INI [ECASH] LptDevice
// names another (a USB adapter's /dev/usb/lp0, or a file standing for the
// printer). The receipt printer of the cash receipts and the counselling slip
// share this rule and the write below. COMn is /dev/ttyS<n-1> unless the
// settings of its user name a device; the receipt printer and the caller-ID
// terminals share that rule.
//
// A device is written only when it exists: a missing printer never becomes a
// file in /dev. Bytes go out unbuffered, in the pieces given.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The device LPT1 opens for a configured name: the name trimmed, or /dev/lp0
// when it is blank.
QString xLptDevice(const QString& configured);
// The device of this PC's settings (ZNTYPE.INI [ECASH] LptDevice).
QString xLptDevice();
// What the user is told when LPT1 cannot be opened or written.
inline QString xLptNotConnectedText() {
    return QStringLiteral("LPT1 프린터가 연결되지 않습니다");
}

// The device a serial port opens: the configured device trimmed when one is
// named, else /dev/ttyS<n-1> for "COMn" (any case, n from 1), else empty.
QString xSerialDevice(const QString& port, const QString& configured);
// The serial devices present on this PC (/dev/ttyS*, /dev/ttyUSB*,
// /dev/ttyACM*), in the order of their names' numbers; `dev` is the folder
// looked in (tests give their own).
QStringList xSerialDevicesPresent(const QString& dev = QStringLiteral("/dev"));

struct LptWrite {
    enum class Outcome { Written, NotOpened, WriteFailed };
    Outcome outcome = Outcome::NotOpened;
    QString error; // the system's words for a failed open or write
    bool written() const { return outcome == Outcome::Written; }
};
// Writes the pieces to an existing device in turn; stops at the first piece
// that cannot be written whole.
LptWrite xWriteLpt(const QString& device, const QList<QByteArray>& pieces);
