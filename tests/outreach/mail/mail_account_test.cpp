// The mail account window (ZNUSER.INI [Mail] and the test letters) and the
// account-management folder window ([AUTOINIT] PATH).
#include "mail_support.h"

#include "common/unwritable_file.h"

#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "outreach/mail/TFormZNMailHelp.h"
#include "outreach/mail/TFormZNinitHelp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QUrlQuery>

using qbtest::decodeHeader;

namespace {

using MailAccountWindow = MailFixture;

// The order of the keys must match the lists the tests compare with. The default "-" tells a key
// that is absent from one stored empty.
QStringList storedAccount(const qb::IniFile& ini) {
    QStringList values;
    for (const char* key : {"Site", "Port", "User", "Pass", "Addr"})
        values << ini.readString("Mail", key, "-");
    return values;
}

// Fills the window without closing it, so the caller decides between Esc and the frame. The
// password goes in by key strokes, after a clear() because keys would add to the old text. The
// address is set last: leaving the user name can fill an empty address, and the value given here
// must win.
void type(TFormZNMailHelp& w, const QString& site, const QString& port, const QString& user,
          const QString& pass, const QString& addr) {
    w.EditSite->SetText(site);
    w.EditPort->SetText(port);
    w.EditUser->SetText(user);
    w.EditPass->clear();
    w.EditPass->setFocus();
    QTest::keyClicks(w.EditPass, pass); // Latin letters, as typed
    w.EditAddr->SetText(addr);
}

} // namespace

// Esc stores the five settings as they were typed, a mixed-case password too;
// the frame's close stores nothing, and the e-mail window keeps what it read.
TEST_F(MailAccountWindow, EscStoresAsTypedAndTheFrameStoresNothing) {
    Window mail(*this);
    EXPECT_EQ(mail->Account.Site, QStringLiteral("smtp.example.com")); // a new installation
    // The handler has to be in place before the click below, because the click opens the modal
    // window that the handler fills in and closes. A failed ASSERT inside it leaves only the
    // lambda, not the test.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZNMailHelp*>(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->EditSite->Text(), QStringLiteral("smtp.example.com"));
        EXPECT_EQ(w->EditPort->Text(), QStringLiteral("25"));
        EXPECT_EQ(w->EditUser->Text(), QStringLiteral("user@example.com"));
        EXPECT_EQ(w->EditPass->Text(), QStringLiteral("6385"));
        EXPECT_EQ(w->EditAddr->Text(), QStringLiteral("user@example.com"));
        type(*w, "Mail.Shop.KR", "587", "HaeSol", "PassWord7", "HaeSol@Shop.KR");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    mail->ButtonSetup->click();
    const QStringList typed = {"Mail.Shop.KR", "587", "HaeSol", "PassWord7", "HaeSol@Shop.KR"};
    EXPECT_EQ(storedAccount(userIni()), typed);
    EXPECT_EQ(mail->Account.Pass, QStringLiteral("PassWord7")); // read again after the OK

    // All five values differ from those stored before, so a store by mistake would show in any of
    // them.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZNMailHelp*>(m);
        type(*w, "other", "1", "x", "y", "z");
        w->close();
    });
    mail->ButtonSetup->click();
    EXPECT_EQ(storedAccount(userIni()), typed);
    EXPECT_EQ(mail->Account.Site, QStringLiteral("Mail.Shop.KR"));
}

// A settings window whose file cannot be written says so and stays open with
// what was typed (nothing is lost, nothing is reported as saved); once the
// file can be written, the same key stores it.
TEST_F(MailAccountWindow, ASaveThatFailsIsSaidAndTheWindowStaysOpen) {
    // One settings window per case. Both functions run later, inside the loop: open hands over a
    // live window, and stored reads the file anew at each call, so it can be compared before and
    // after a save.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<qb::kit::TxForm>()> open; // shown, something typed
        std::function<QString()> stored;                         // what the file holds of it
        QString typed;
    };
    QDir().mkpath(path("ACC"));
    writeFile(path("ACC/INIT.EXE"), "MZ");
    // Declared before the cases, since the second one keeps a reference to it and queues its
    // answer only when its window is opened.
    qb::kit::FileDialogScript dialogs;
    const QList<Case> cases = {
        {"mail account",
         [] {
             auto w = std::make_unique<TFormZNMailHelp>();
             w->show();
             type(*w, "Mail.Shop.KR", "587", "HaeSol", "PassWord7", "HaeSol@Shop.KR");
             return w;
         },
         [this] { return userIni().readString("Mail", "Site"); },
         "Mail.Shop.KR"},
        {"account-management folder",
         [&] {
             dialogs.answer(path("ACC/INIT.EXE"));
             auto w = std::make_unique<TFormZNinitHelp>();
             w->show();
             w->ButtonFind->click();
             return w;
         },
         [this] { return userIni().readString("AUTOINIT", "PATH"); },
         path("ACC/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(userIni().writeString("X", "Y", "1")); // the file there to lock
        // Held by pointer so that the lock can be dropped in the middle of the pass, while the
        // window stays open.
        auto lock = std::make_unique<UnwritableFile>(userIni().path());
        if (!lock->ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
        const QString before = c.stored();
        std::unique_ptr<qb::kit::TxForm> w = c.open();
        // Drops what opening and filling the window may have said, so that the list below holds
        // the message of the failed save alone.
        messages.clear();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(messages.texts(), QStringList({xSettingsNotWrittenText(userIni().path())}));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(c.stored(), before);

        // From here the file can be written again. The same window gets the same key with nothing
        // typed anew, which proves that it kept the values through the failure.
        lock.reset();
        messages.clear();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(c.stored(), c.typed);
    }
}

// Leaving the user name fills an empty address, on the built-in server only.
TEST_F(MailAccountWindow, TheBuiltInServerTakesTheUserNameAsAddress) {
    struct Case {
        QString site, addr, expected;
    };
    // In order: an empty address is filled; the server name is compared without regard to case,
    // and an address of blanks counts as empty; an address already given is kept; another server
    // leaves the address empty.
    const Case cases[] = {{"smtp.example.com", "", "haesol@example.com"},
                          {"SMTP.EXAMPLE.COM", "   ", "haesol@example.com"},
                          {"smtp.example.com", "own@example.com", "own@example.com"},
                          {"mail.shop.kr", "", ""}};
    for (const Case& c : cases) {
        TFormZNMailHelp w;
        w.show();
        w.activateWindow();
        // Qt moves the keyboard focus only within an active window, and the address is filled when
        // the user name loses the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, int(kModalWaitMs)));
        w.EditSite->SetText(c.site);
        w.EditAddr->SetText(c.addr);
        // The user name must hold the focus before the Tab, or there would be nothing to leave.
        w.EditUser->setFocus();
        w.EditUser->SetText(QStringLiteral("haesol@example.com"));
        QTest::keyClick(w.EditUser, Qt::Key_Tab);
        EXPECT_EQ(w.EditAddr->Text(), c.expected) << c.site.toStdString() << " / " << c.addr.toStdString();
        w.close();
    }
}

// The SMTP test goes from the own address to the own address, in UTF-8, and
// says how it went; the mail-program test hands the same letter over.
TEST_F(MailAccountWindow, TheTestLettersReachTheOwnAddress) {
    // The sink is set up with the password Pw-7; further down pw-7, different only in case, must
    // be turned down.
    qbtest::SmtpSink sink({{}, std::string("Pw-7")});
    ASSERT_TRUE(sink.ready()) << sink.log();
    TFormZNMailHelp w;
    // Bounds the wait for the server, so a connection that hangs ends the test step after five
    // seconds.
    w.TestTimeout = std::chrono::seconds(5);
    w.show();
    // The blanks around the address are deliberate: sender and receiver are expected without them
    // below.
    type(w, "127.0.0.1", QString::number(sink.port()), "shop", "Pw-7", " shop@example.com ");
    // The emoji takes two UTF-16 units in a QString and four bytes in UTF-8, and the ampersand
    // would split the mailto query if it were not escaped. Both must come back unchanged on either
    // way.
    w.MemoSample->setPlainText(QStringLiteral("<p>시험 😀 & 확인</p>"));
    w.ButtonSmtp->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("성공적으로 메일을 보냈습니다")});
    const auto stored = sink.messages();
    ASSERT_EQ(stored.size(), 1u) << sink.log();
    EXPECT_EQ(stored[0].from, "shop@example.com");
    EXPECT_EQ(stored[0].to, std::vector<std::string>{"shop@example.com"});
    const qbtest::ReadMessage m = qbtest::readMessage(stored[0].data);
    EXPECT_EQ(m.headers.at("Content-Type"), "text/html; charset=UTF-8");
    EXPECT_EQ(decodeHeader(m.headers.at("Subject")), TFormZNMailHelp::TestSubject());
    EXPECT_EQ(qbtest::bodyText(m), QStringLiteral("<p>시험 😀 & 확인</p>"));

    // A wrong port or password: "실패 : " and the reason.
    const int closed = qbtest::unusedPort();
    // One fault at a time: first a port nobody listens on with the right password, then the right
    // port with the wrong password.
    for (const auto& [port, pass] :
         {std::pair{closed, QStringLiteral("Pw-7")}, {sink.port(), QStringLiteral("pw-7")}}) {
        messages.clear();
        type(w, "127.0.0.1", QString::number(port), "shop", pass, "shop@example.com");
        w.ButtonSmtp->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("실패 : "))) << messages.last().toStdString();
        // The prefix alone has 5 characters, so more than 10 means that a reason of at least 6
        // follows it.
        EXPECT_GT(messages.last().size(), 10);
    }
    // Still the one letter from the successful test: neither failed attempt delivered anything.
    EXPECT_EQ(sink.messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(path("DVERR.TXT")));

    w.ButtonOutlook->click();
    ASSERT_EQ(launched.opened().size(), 1);
    const QString link = launched.opened().first();
    ASSERT_TRUE(link.startsWith(QStringLiteral("mailto:shop@example.com?"))) << link.toStdString();
    // Splits at the first question mark and undoes the percent escapes. Exactly two items, subject
    // and body, show that the ampersand in the text was not taken for a separator.
    const auto items = QUrlQuery(link.mid(link.indexOf('?') + 1)).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].second, TFormZNMailHelp::TestSubject());
    EXPECT_EQ(items[1].second, QStringLiteral("<p>시험 😀 & 확인</p>"));

    QTest::keyClick(&w, Qt::Key_F1);
    // The list of launched links keeps growing, so the help page is the second entry after the
    // mailto link.
    ASSERT_EQ(launched.opened().size(), 2);
    EXPECT_TRUE(launched.opened().last().contains(QStringLiteral("u_cow124")))
        << launched.opened().last().toStdString();
    w.close();
}

// ---------------------------------------------------------------- account-management folder

TEST_F(MailAccountWindow, TheAccountManagementFolderIsCheckedAndStored) {
    {
        // Each window lives in its own block, so the next one starts afresh from what the settings
        // file holds by then.
        TFormZNinitHelp w;
        w.show();
        EXPECT_EQ(w.LabelFolder->text(), QStringLiteral("C:/"));
        EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("실패"));
        w.close(); // the frame stores nothing
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(userIni().valueExists("AUTOINIT", "PATH"));

    QDir().mkpath(path("ACC"));
    writeFile(path("ACC/INIT.EXE"), "MZ");
    qb::kit::FileDialogScript dialogs;
    // The answers are used up in order, one for each click on the find button: first the file,
    // then a cancel.
    dialogs.answer(path("ACC/INIT.EXE")).answer(QString());
    {
        TFormZNinitHelp w;
        w.show();
        w.ButtonFind->click();
        EXPECT_EQ(w.LabelFolder->text(), path("ACC/"));
        EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("정상"));
        // Cancelled: the folder stays and is checked again.
        w.ButtonFind->click();
        // The second dialog must open in the folder found by the first, before anything has been
        // stored.
        EXPECT_EQ(dialogs.requests()[1].folder, path("ACC/"));
        EXPECT_EQ(w.LabelFolder->text(), path("ACC/"));
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // What is stored is the folder with its closing slash, without the name of the file that was
    // picked.
    EXPECT_EQ(userIni().readString("AUTOINIT", "PATH"), path("ACC/"));
    {
        TFormZNinitHelp w;
        w.show();
        EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("정상"));
        // The file goes away only after the window has shown 정상, so the change to 실패 can come only
        // from the check made after the cancelled dialog.
        QFile::remove(path("ACC/INIT.EXE"));
        w.ButtonFind->click(); // no answer left: cancelled
        EXPECT_EQ(w.LabelStatus->text(), QStringLiteral("실패"));
        w.close();
    }
}
