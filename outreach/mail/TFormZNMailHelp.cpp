/*
 * Lets the user enter a mail account and try it before it is stored. FormShow fills the edits from
 * the settings file; after that the edits are the working copy, and typedAccount gathers them both
 * for the SMTP test and for saving, so a test uses what is typed even when it was never saved.
 * Both tests address the memo's text to the user's own address, one by sending it directly and the
 * other by handing a link to the desktop's mail program. The confirm button writes the account and
 * closes the window only when that worked.
 */
#include "outreach/mail/TFormZNMailHelp.h"

#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "outreach/mail/MailSender.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using qb::outreach::MailAccount;

TFormZNMailHelp::TFormZNMailHelp(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNMailHelp"));
    setWindowTitle(QStringLiteral(" 이메일 회원가입 및 이용안내"));
    // Replaces the dialog's own flags: CustomizeWindowHint drops the default title bar buttons, so
    // only the title and the close button are asked for.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget(PageControl);
    PageControl->addTab(page, QStringLiteral(" 1.회원가입 및 로그인 "));

    auto* notes =
        new QLabel(QStringLiteral("프로그램내에서 이메일을 보내기 위해서는 메일 계정이 필요합니다.\n"
                                  "네이버, 코리아닷컴, 한메일, 네이트 등에서 회원가입을 하면 계정이 "
                                  "만들어집니다.\n"
                                  "위의 사이트들은 외부에서 메일을 보내기 위한 기능이 제한되어있습니다.\n"
                                  "POP3, SMTP를 제공하는 메일계정이 있어야 합니다.\n"
                                  "자체 메일서버가 있는 경우도 가능합니다."),
                   page);
    auto* fields = new QGridLayout;
    // Lays out one row as caption, edit and example. It captures the local grid by reference and
    // may therefore be used only inside this constructor.
    auto edit = [&](const char* name, const QString& caption, const QString& example, int row) {
        auto* e = new TxEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->SetKeyEnter(true);
        e->setMinimumWidth(220);
        fields->addWidget(new QLabel(caption, page), row, 0);
        fields->addWidget(e, row, 1);
        fields->addWidget(new QLabel(example, page), row, 2);
        return e;
    };
    EditSite = edit("EditSite", QStringLiteral("SMTP 서 버 명"), QStringLiteral("예) smtp.example.com"), 0);
    EditPort = edit("EditPort", QStringLiteral("SMTP 포트번호"), QStringLiteral("예) 25, 587, 465"), 1);
    EditUser = edit("EditUser", QStringLiteral("회원 아 이 디"), QStringLiteral("예) haesol"), 2);
    EditPass = edit("EditPass", QStringLiteral("회원 비밀번호"), QStringLiteral("메일 계정의 비밀번호"), 3);
    EditAddr = edit("EditAddr", QStringLiteral("나의 메일주소"), QStringLiteral("예) haesol@example.com"), 4);
    EditPass->setEchoMode(QLineEdit::Password);
    // Runs when the user name is left, the moment at which it can be offered as the address.
    EditUser->OnExit = [this] { copyUserToAddress(); };

    MemoSample = new QPlainTextEdit(page);
    MemoSample->setObjectName(QStringLiteral("MemoSample"));
    MemoSample->setPlainText(
        QStringLiteral("<html><body>\n<p><b>메일 보내기 시험</b></p>\n"
                       "<p>이 편지가 도착하면 메일 설정이 올바른 것입니다.</p>\n</body></html>"));
    MemoSample->setMaximumHeight(110);

    ButtonSmtp = newButton("ButtonSmtp", QStringLiteral("SMTP 방식"),
                           QStringLiteral("SMTP, POP3 기능을 사용하여 직접 전송합니다"));
    ButtonOutlook = newButton("ButtonOutlook", QStringLiteral("아웃룩(OutLook) 방식"),
                              QStringLiteral("아웃룩(OutLook)의 메일보내기 창을 열어서 전송합니다"));
    ButtonHelp = newButton("ButtonHelp", QStringLiteral("도움말[F1]"),
                           QStringLiteral("사용법을 간단하게 안내합니다."));
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    onClick(ButtonSmtp, [this] { TestSmtp(); });
    onClick(ButtonOutlook, [this] { TestMailProgram(); });
    onClick(ButtonHelp, [] { xShowHelp(QStringLiteral("u_cow124"), QStringLiteral("u")); });
    onClick(ButtonOK, [this] { SaveSettings(); });
    bindKey(Qt::Key_F1, ButtonHelp);
    // Escape is tied to the confirm button, so it saves the account and does not discard the
    // edits.
    bindKey(Qt::Key_Escape, ButtonOK);

    auto* tests = new QHBoxLayout;
    tests->addWidget(new QLabel(QStringLiteral("나의 메일주소로 메모장의 내용을 보내봅니다"), page));
    tests->addStretch();
    tests->addWidget(ButtonSmtp);
    tests->addWidget(ButtonOutlook);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(notes);
    pageLayout->addLayout(fields);
    pageLayout->addWidget(MemoSample);
    pageLayout->addLayout(tests);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHelp);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    // At least 620 wide, with the height left to the layout: a hint of 500 by 400 becomes 620 by
    // 400, and one of 700 by 400 stays.
    setFixedSize(sizeHint().expandedTo(QSize(620, 0)));
}

// Shared by both tests, so that a letter arriving either way has the same subject.
QString TFormZNMailHelp::TestSubject() {
    return QStringLiteral("나의 메일주소로 메모장의 내용을 보내봅니다");
}

void TFormZNMailHelp::FormShow() {
    const MailAccount a = qb::outreach::readMailAccount();
    EditSite->SetText(a.Site);
    EditPort->SetText(a.Port);
    EditUser->SetText(a.User);
    EditPass->SetText(a.Pass);
    EditAddr->SetText(a.Addr);
    PageControl->setCurrentIndex(0);
    // Half the window is subtracted from the middle of the usable screen area: for 1920 by 1040 at
    // the origin and a window of 620 by 500, the corner lands at 650, 270. Without a screen the
    // window stays where it is.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFormZNMailHelp::copyUserToAddress() {
    // Fills the address only while it is blank, so one already typed is not overwritten. The
    // server is matched anywhere in its name and in any case, so "SMTP.Example.com" counts too.
    if (xIsBlank(EditAddr->Text()) &&
        EditSite->Text().contains(MailAccount::builtInWord(), Qt::CaseInsensitive))
        EditAddr->SetText(EditUser->Text());
}

// Takes the texts untrimmed; the trimming for a send happens in MailAccount::smtp and sendLetter.
MailAccount TFormZNMailHelp::typedAccount() const {
    MailAccount a;
    a.Site = EditSite->Text();
    a.Port = EditPort->Text();
    a.User = EditUser->Text();
    a.Pass = EditPass->Text();
    a.Addr = EditAddr->Text();
    return a;
}

void TFormZNMailHelp::SaveSettings() {
    // Has to come before the edits are read, because leaving a box can still change them: leaving
    // the user name may fill the address. A refusal ends the save with nothing written and the
    // window open.
    if (!leaveFocusedBox()) return;
    // Nothing typed is lost: a failed save keeps the window open.
    if (!xSettingsWritten(qb::outreach::writeMailAccount(typedAccount()), qb::outreach::mailAccountFile())) return;
    accept();
}

// Sends the memo with the typed account and shows the outcome. Nothing is stored, whether it
// succeeds or fails.
void TFormZNMailHelp::TestSmtp() {
    const MailAccount a = typedAccount();
    qb::outreach::MailLetter letter;
    letter.subject = TestSubject();
    letter.body = MemoSample->toPlainText();
    // Chosen outright, so the test letter skips the trial conversion to code page 949.
    letter.charset = qb::outreach::MailCharset::Utf8;
    // Lets pending repaints through first, since the send below keeps this thread busy until it
    // ends.
    QCoreApplication::processEvents();
    // Declared outside the block, so that the wait cursor is gone before the message box opens.
    qb::net::Outcome o;
    {
        qb::kit::WaitCursor wait;
        o = qb::outreach::sendLetter(a, letter, QString(), xTrim(EditAddr->Text()), TestTimeout);
    }
    if (o)
        xMessage(QStringLiteral("성공적으로 메일을 보냈습니다"));
    else
        xMessage(QStringLiteral("실패 : ") + QString::fromStdString(o.text));
}

void TFormZNMailHelp::TestMailProgram() {
    // Only the address and the memo are used here; server, port, user name and password play no
    // part, so this test says nothing about them.
    xShellOpen(qb::outreach::mailtoLink(xTrim(EditAddr->Text()), TestSubject(), MemoSample->toPlainText()));
}
