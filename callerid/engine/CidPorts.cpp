/*
 * Drives five serial ports with one shared frame reader chosen by the terminal model. Open()
 * closes the old ports, takes the new settings, makes the reader and opens each port marked "Y".
 * From then on the event loop brings incoming bytes to received(), which feeds the reader and
 * turns its outputs into calls, report lines or bytes sent back to the open ports. Nothing is read
 * until Open() has made a reader, and Close() relies on the settings of the last Open() to know
 * which ports were in use.
 */
#include "callerid/engine/CidPorts.h"

#include "core/module/xDevicePorts.h"
#include "platform/seams/clock.h"

#include <QLoggingCategory>
#include <QSerialPort>

namespace qb::callerid {

namespace {

Q_LOGGING_CATEGORY(lcCidPorts, "qb.callerid.ports")

bool cidIsCallKeeper(const QString& model) {
    // Model "5" alone differs in three places: its speed, its modem lines and the keeping of zero
    // bytes.
    return model.trimmed() == QLatin1String("5");
}

} // namespace

CidPorts::CidPorts(QObject* parent) : QObject(parent) {
    for (int n = 1; n <= CidTerminal::Ports; ++n) {
        auto* port = new QSerialPort(this);
        port->setObjectName(QStringLiteral("ComPortC%1").arg(n));
        // Connected once, since the port objects outlive each Open() and Close(); the captured n
        // tells received() which port spoke.
        connect(port, &QSerialPort::readyRead, this, [this, n] { received(n); });
        m_ports[size_t(n - 1)] = port;
    }
}

CidPorts::~CidPorts() {
    // The ports are child objects, deleted by the QObject base only after this class's members are
    // gone, so they are closed here while the settings can still be read.
    Close();
}

int CidPorts::BaudRate(const QString& model) {
    return cidIsCallKeeper(model) ? 1200 : 19200;
}

QString CidPorts::ModelText(const QString& model) {
    const QString m = model.trimmed();
    if (m == QLatin1String("4")) return QStringLiteral(" 부르미 고객관리 CID 단말기가");
    if (m == QLatin1String("5")) return QStringLiteral(" 콜키퍼 CID 단말기가");
    if (m == QLatin1String("7")) return QStringLiteral(" 콜스타 버퍼기능 단말기가");
    if (m == QLatin1String("8")) return QStringLiteral(" 콜스타 USB전용 단말기가");
    if (m == QLatin1String("9")) return QStringLiteral(" 디지탈키폰 LDK50/100 시스템이");
    return QString();
}

// Each text ends in "COM" because received() appends the port number directly, giving for example
// "COM2".
QString CidPorts::TestAnswerText(const QString& model) {
    const QString m = model.trimmed();
    if (m == QLatin1String("4")) return QStringLiteral(" 부르미 단말기가 시리얼포트 COM");
    if (m == QLatin1String("5")) return QStringLiteral(" 콜키퍼(Call Keeper) 단말기가 시리얼포트 COM");
    if (m == QLatin1String("7")) return QStringLiteral(" 콜스타 CID 단말기가 시리얼포트 COM");
    if (m == QLatin1String("8")) return QStringLiteral(" USB 전용 콜스타 CID 단말기가 시리얼포트 COM");
    return QString();
}

QString CidPorts::NoModelText() {
    return QStringLiteral(" 단말기 모델이 지정되지 않아 준비되지 않았습니다.");
}

QString CidPorts::PortState(int n) const {
    return n >= 1 && n <= CidTerminal::Ports && m_opened[size_t(n - 1)] ? QStringLiteral("Y") : QStringLiteral("N");
}

bool CidPorts::IsOpen(int n) const {
    // The range test comes first because it guards both array accesses. Unlike PortState(), this
    // asks the port itself.
    return n >= 1 && n <= CidTerminal::Ports && m_settings.CIDP[n - 1] == QLatin1String("Y") &&
           m_ports[size_t(n - 1)]->isOpen();
}

void CidPorts::report(const QStringList& lines) {
    if (OnReport) OnReport(lines);
}

void CidPorts::Open(const TCallerSettings& settings) {
    // Must run before the settings are replaced: Close() picks the ports by the old CIDP flags,
    // and a port switched off in the new settings would otherwise stay open.
    Close();
    m_settings = settings;
    // A fresh reader drops half-received frames. It is null for a model without one, such as the
    // default "3".
    m_terminal = MakeCidTerminal(settings.CIDIS, settings.MOSON);
    const QString text = ModelText(settings.CIDIS);
    for (int n = 1; n <= CidTerminal::Ports; ++n) {
        m_opened[size_t(n - 1)] = false;
        m_noisy[size_t(n - 1)] = false;
        if (settings.CIDP[n - 1] != QLatin1String("Y")) continue;
        // Without a model no call could be read: the port stays shut and says why.
        if (!m_terminal) {
            report({QString(), QStringLiteral(" 통신포트 COM%1").arg(n), NoModelText(),
                    QStringLiteral(" 환경설정의 [3.단말기 모델]에서 사용하는 단말기를 선택하십시오.")});
            continue;
        }
        const bool ok = openPort(n);
        report({QString(), QStringLiteral(" 통신포트 COM%1").arg(n),
                text + (ok ? QStringLiteral(" 정상적으로 준비되었습니다.")
                           : QStringLiteral(" 초기화에 문제가 발생하였습니다."))});
        if (!ok) continue;
        // Set after the report, so an OnReport handler asking PortState() still gets "N" for this
        // port.
        m_opened[size_t(n - 1)] = true;
        // The CallStar is told to send its stored calls.
        if (settings.CIDIS.trimmed() == QLatin1String("7")) writePort(n, "SME");
    }
}

bool CidPorts::openPort(int n) {
    QSerialPort* port = m_ports[size_t(n - 1)];
    if (port->isOpen()) port->close();
    const QString device = xSerialDevice(QStringLiteral("COM%1").arg(n), m_settings.CIDDEV[n - 1]);
    port->setPortName(device);
    port->setBaudRate(BaudRate(m_settings.CIDIS));
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (device.isEmpty() || !port->open(QIODevice::ReadWrite)) {
        qCInfo(lcCidPorts) << "COM" << n << device << "not opened:" << port->errorString();
        return false;
    }
    // A device without modem lines (a pseudo-terminal, some USB adapters)
    // refuses these; the terminal still talks, so the port stays open.
    const bool callKeeper = cidIsCallKeeper(m_settings.CIDIS);
    // Set only now because QSerialPort needs an open port for it. Model "5" gets DTR off and RTS
    // on, the others the reverse.
    if (!port->setDataTerminalReady(!callKeeper) || !port->setRequestToSend(callKeeper)) {
        qCInfo(lcCidPorts) << "COM" << n << device << "refuses modem control:" << port->errorString();
        port->clearError();
    }
    return true;
}

void CidPorts::Close() {
    for (int n = 1; n <= CidTerminal::Ports; ++n) {
        QSerialPort* port = m_ports[size_t(n - 1)];
        if (m_settings.CIDP[n - 1] == QLatin1String("Y") && port->isOpen()) port->close();
        m_opened[size_t(n - 1)] = false;
    }
}

void CidPorts::sendToOpen(const QByteArray& bytes) {
    for (int n = 1; n <= CidTerminal::Ports; ++n)
        if (IsOpen(n)) writePort(n, bytes);
}

void CidPorts::writePort(int n, const QByteArray& bytes) {
    QSerialPort* port = m_ports[size_t(n - 1)];
    port->write(bytes);
    // Out now, not at the next turn of the event loop: a short request never waits.
    port->flush();
}

void CidPorts::received(int n) {
    QByteArray bytes = m_ports[size_t(n - 1)]->readAll();
    if (!m_terminal) return;
    // Model "5" counts its payload by length and scrambles it with XOR, so a character equal to
    // its key byte arrives as zero; removing it would shift the rest of the frame.
    if (!cidIsCallKeeper(m_settings.CIDIS)) bytes.replace('\0', QByteArray());
    if (bytes.isEmpty()) return;
    for (const CidOutput& o : m_terminal->Feed(n, bytes)) {
        // A call or test answer ends the burst. SendToAll does not, because model "7" produces it
        // at every end byte, even amid noise, and each bad frame would then be reported again.
        if (o.kind != CidOutput::Kind::Unreadable && o.kind != CidOutput::Kind::SendToAll)
            m_noisy[size_t(n - 1)] = false;
        switch (o.kind) {
        case CidOutput::Kind::Call:
            if (OnCall) OnCall(n, o);
            break;
        case CidOutput::Kind::Unreadable:
            unreadable(n);
            break;
        case CidOutput::Kind::SendToAll:
            sendToOpen(o.Bytes);
            break;
        case CidOutput::Kind::TestAnswer:
            report({QString(),
                    QStringLiteral(" 현재시간: ") + qb::Clock::now().toString(QStringLiteral("HH:mm:ss")),
                    TestAnswerText(m_settings.CIDIS) + QString::number(n),
                    QStringLiteral(" 에서 정상적으로 동작하고 있습니다.")});
            break;
        }
    }
}

void CidPorts::unreadable(int n) {
    // Once per burst: a burst ends with a frame read, or a minute without noise.
    const QDateTime now = qb::Clock::now();
    const size_t i = size_t(n - 1);
    // Worked out before the two fields are overwritten. The minute runs from the last noise, not
    // the last report: noise at 0, 50 and 100 seconds is reported once, and again at 170.
    const bool told = m_noisy[i] && m_lastNoise[i].isValid() && m_lastNoise[i].secsTo(now) < 60;
    m_noisy[i] = true;
    m_lastNoise[i] = now;
    if (told) return;
    qCInfo(lcCidPorts) << "COM" << n << "unreadable data";
    report({QString(), QStringLiteral(" 통신포트 COM%1").arg(n),
            QStringLiteral(" 단말기가 보내는 형식이 아닌 자료가 들어와 무시하였습니다."),
            QStringLiteral(" 단말기 모델과 연결된 장치를 확인하십시오.")});
}

void CidPorts::Test() {
    const QString model = m_settings.CIDIS.trimmed();
    if (!m_terminal) {
        report({QString(), QStringLiteral(" 환경설정에서 단말기 종류를 설정하십시오"),
                QStringLiteral(" 현재 지정된 단말기가 없습니다.")});
        return;
    }
    // The answer is taken as one only after the request.
    m_terminal->SetTestPending(true);
    // Models "5" and "9" are sent nothing; for "5" the reader just waits for a payload ending in a
    // blank. The request for "8" is 3 + 18 + 1 = 22 bytes.
    if (model == QLatin1String("4"))
        sendToOpen("?");
    else if (model == QLatin1String("7"))
        sendToOpen("SME");
    else if (model == QLatin1String("8"))
        sendToOpen(QByteArray("\x02 P", 3) + QByteArray(18, ' ') + QByteArray("\x03", 1));
}

} // namespace qb::callerid
