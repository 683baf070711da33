#pragma once
// The five serial ports of the caller-ID terminals, COM1 to COM5. Open()
// sets up every port whose key (CIDP1..CIDP5) is "Y" with the parameters of
// the terminal model and reports each in the engine's left box; a port that
// cannot be opened, or that has no terminal model to read it, is reported
// and skipped. Received bytes go through the model's frame reader
// (CidTerminals.h); calls go to OnCall, test answers, start-up lines and
// unreadable data (once per burst) to OnReport. Test() sends the model's
// test request.
//
// COMn opens the device of core/module/xDevicePorts.h: ZNCALLER.INI [SET] CIDDEVn
// when it names one, else /dev/ttyS<n-1>.

#include "callerid/engine/CallerSettings.h"
#include "callerid/engine/CidTerminals.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QSerialPort;

namespace qb::callerid {

class CidPorts : public QObject {
    Q_OBJECT
  public:
    explicit CidPorts(QObject* parent = nullptr);
    ~CidPorts() override;

    // A call of port `group` (1..5), as IncomingCall takes it.
    std::function<void(int group, const CidOutput& call)> OnCall;
    // Lines for the left box, which is shown first.
    std::function<void(const QStringList& lines)> OnReport;

    // Closes the ports of the last Open(), then opens those of `settings`.
    void Open(const TCallerSettings& settings);
    // Closes every used port that is open; an error on one is ignored.
    void Close();
    // The test request of the model to the open ports ("1": a hint instead).
    void Test();

    // "Y" when port n (1..5) was opened by the last Open(), else "N".
    QString PortState(int n) const;
    bool IsOpen(int n) const;
    QSerialPort* Port(int n) const { return m_ports[size_t(n - 1)]; }
    // The parameters of a model.
    static int BaudRate(const QString& model);
    // The first words of the model's lines; empty for other models.
    static QString ModelText(const QString& model);
    // The model's words in a test answer; empty when it has none.
    static QString TestAnswerText(const QString& model);
    // What a used port says when no terminal model is set.
    static QString NoModelText();

  private:
    bool openPort(int n);
    void received(int n);
    void sendToOpen(const QByteArray& bytes);
    void writePort(int n, const QByteArray& bytes);
    void report(const QStringList& lines);
    void unreadable(int n);

    TCallerSettings m_settings;
    std::array<QSerialPort*, CidTerminal::Ports> m_ports{};
    std::array<bool, CidTerminal::Ports> m_opened{};
    // Unreadable data told and not yet followed by a frame read, and when it last came.
    std::array<bool, CidTerminal::Ports> m_noisy{};
    std::array<QDateTime, CidTerminal::Ports> m_lastNoise{};
    std::unique_ptr<CidTerminal> m_terminal;
};

} // namespace qb::callerid
