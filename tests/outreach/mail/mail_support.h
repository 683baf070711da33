#pragma once
// E-mail tests: a program folder that is also the data folder, the mail
// account written into ZNUSER.INI, the program's messages and the launcher
// scripted, and a mail sink on 127.0.0.1 read back as a mail reader would.
#include "common/files.h"
#include "common/loopback.h"
#include "common/mail_reader.h"
#include "common/smtp_sink.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"
#include "core/tables/uLibZN.h"
#include "outreach/mail/TFormZNMailSend.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>

using qb::tables::DataSet;

struct MailFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    qb::kit::LaunchScript launched;

    MailFixture() { QDir().mkpath(path("LOG")); }

    qb::IniFile userIni() const { return qb::IniFile(path("LOG/ZNUSER.INI")); }
    qb::IniFile stringIni() const { return qb::IniFile(path("LOG/ZNSTRING.INI")); }

    // The shop's account in [Mail]: the server on 127.0.0.1.
    void account(int port, const QString& user = {}, const QString& pass = {},
                 const QString& addr = QStringLiteral("shop@example.com")) {
        qb::IniFile ini = userIni();
        ini.writeString("Mail", "Site", "127.0.0.1");
        ini.writeString("Mail", "Port", QString::number(port));
        ini.writeString("Mail", "User", user);
        ini.writeString("Mail", "Pass", pass);
        ini.writeString("Mail", "Addr", addr);
    }

    // An e-mail window of its own, shown with the request; its error list in
    // the scratch folder.
    struct Window {
        TFormZNMailSend form;
        explicit Window(MailFixture& fx, const TMailRequest& request = xMailNone()) {
            form.ErrorListFile = fx.path("DVERR.TXT");
            form.SendTimeout = std::chrono::seconds(5);
            static_cast<TMailRequest&>(form) = request;
            form.show();
            form.activateWindow();
            (void)QTest::qWaitForWindowActive(&form, int(kModalWaitMs));
        }
        ~Window() { form.hide(); }
        TFormZNMailSend* operator->() { return &form; }
    };

    // A cell of the list typed as the user types: the cell chosen, one key
    // event per character (Hangul too), then Enter.
    static void typeCell(TFormZNMailSend& w, int row, int column, const QString& text) {
        w.Grid->setCurrentIndex(w.Grid->model()->index(row - 1, column));
        w.Grid->setFocus();
        for (QChar c : text) {
            QWidget* target =
                QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w.Grid);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(w.Grid);
        QTest::keyClick(target, Qt::Key_Return);
    }

    // A cell typed through an input method that hands over whole words
    // without a composition first, then Enter.
    static void commitCell(TFormZNMailSend& w, int row, int column, const QString& text) {
        w.Grid->setCurrentIndex(w.Grid->model()->index(row - 1, column));
        w.Grid->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w.Grid, &commit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    QByteArray errorList() const { return fileBytes(path("DVERR.TXT")); }
    static QByteArray cp949(const QString& text) { return qb::cp949::encode(text); }
};

// The stored messages of a sink as a mail reader reads them.
inline std::vector<qbtest::ReadMessage> readAll(const qbtest::SmtpSink& sink) {
    std::vector<qbtest::ReadMessage> list;
    for (const qbtest::SinkMessage& m : sink.messages())
        list.push_back(qbtest::readMessage(m.data));
    return list;
}
