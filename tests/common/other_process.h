#pragma once
#include <QProcess>
#include <QString>

// Another process holding a table open, as the program on another PC does
// (a shared or exclusive open-mode lock on the file).
class OtherProcess {
  public:
    explicit OtherProcess(const QString& path, bool exclusive = false) {
        const QString script =
            QStringLiteral("import fcntl,sys,time\n"
                           "f=open(sys.argv[1],'rb')\n"
                           "fcntl.flock(f, fcntl.LOCK_EX if sys.argv[2]=='x' else fcntl.LOCK_SH)\n"
                           "print('held', flush=True)\n"
                           "time.sleep(60)\n");
        m_process.start("/usr/bin/python3", {"-c", script, path, exclusive ? "x" : "s"});
        m_held = m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("held");
    }
    ~OtherProcess() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool held() const { return m_held; }

  private:
    QProcess m_process;
    bool m_held = false;
};
