// The main window: start-up rules, menu wiring, hooks and the programs it starts.
#include "core/print_qstring.h"
#include "common/tempdir.h"
#include "core/kit/kit_test_util.h"

#include "core/admin/TFormLogoVer.h"
#include "core/main/TFormMainQB.h"
#include "core/admin/TFormZNPass21.h"
#include "core/admin/TFormZNServer.h"
#include "core/admin/TFormZNSystem.h"
#include "core/address/TxZipCode.h"
#include "core/tables/TableCatalogue.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/xDataFolder.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/seams/launcher.h"
#include "platform/xbase/environment.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

#include <memory>
#include <ostream>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using qb::IniFile;
using qb::kit::MessageScript;
using qb::kit::WindowRegistry;

namespace {

// A Wednesday.
const QDateTime kNow(QDate(2025, 3, 5), QTime(9, 30, 0));
// The caption prefix that belongs to kNow: 5 March 2025 with the Korean short name for Wednesday.
// The two must be changed together, and the blank after the closing bracket is part of the
// expected text.
const QString kDateText = QStringLiteral("【 2025.03.05/수 】 ");

// One request to the launcher, as the stub in SetUp saw it. The argument list is dropped there, so
// tests can check the kind and the target only.
struct Launched {
    qb::Launcher::Kind kind;
    QString target;
};

// A window of the run that records what it had when it was shown.
class FakeShared : public QWidget, public TFamilyHooks {
  public:
    // The registry is handed nothing but the widget, so the object name that the main window looks
    // it up by has to be set before the add.
    explicit FakeShared(const QString& name) {
        setObjectName(name);
        WindowRegistry::instance().add(this);
    }
    // Snapshots taken at the show, kept apart from the live hooks. A hook that the main window set
    // after showing the window would leave its flag false here.
    bool openAtShow = false, saupAtShow = false, guestAtShow = false, goodAtShow = false, fillAtShow = false;
    TOpenMasterTableProc masterAtShow = nullptr;
    QString nameFieldAtShow;
    int shows = 0;

  protected:
    // The hooks are read inside the show event itself, which is the latest moment at which they
    // can still count as set beforehand. OpenMasterTable is kept as a function pointer, not as a
    // flag, so a test can tell which table opener was given.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        ++shows;
        openAtShow = bool(OnOpenRecord);
        saupAtShow = bool(OnPickSaup);
        guestAtShow = bool(OnPickGuest);
        goodAtShow = bool(OnPickGood);
        fillAtShow = bool(FillDMRecordHook);
        masterAtShow = OpenMasterTable;
        nameFieldAtShow = NameField;
    }
};

// One call that reached a card. All fakes of a test write to the same list, so its order shows
// which card was called first. The sender stays null for "new", because that call carries none.
struct Located {
    QString how; // "guest", "new", "corp"
    QObject* sender = nullptr;
    TOpenRecordArgs args;
};

// Both a registered window and a customer card, so a test can check the call it received and
// whether it was shown. The log belongs to the test and must outlive the card.
class FakeGuestCard : public FakeShared, public TGuestCard {
  public:
    explicit FakeGuestCard(QList<Located>* log) : FakeShared(QStringLiteral("FormQBGuest")), m_log(log) {}
    void LocateGuest(QObject* sender, const TOpenRecordArgs& args) override {
        m_log->append({QStringLiteral("guest"), sender, args});
    }
    // Phone and key are packed into the same argument record as a lookup, which lets one list hold
    // both kinds of call. Number stays empty for these entries.
    void NewGuestFromPhone(const QString& phone, const QString& cidKey) override {
        TOpenRecordArgs a;
        a.Phone = phone;
        a.CidKey = cidKey;
        m_log->append({QStringLiteral("new"), nullptr, a});
    }

  private:
    QList<Located>* m_log;
};

class FakeCorpCard : public FakeShared, public TCorpCard {
  public:
    explicit FakeCorpCard(QList<Located>* log) : FakeShared(QStringLiteral("FormCorpMain")), m_log(log) {}
    void LocateCorp(QObject* sender, const TOpenRecordArgs& args) override {
        m_log->append({QStringLiteral("corp"), sender, args});
    }
    // Leaves no trace in the log, so a test that expected this call would find the list too short.
    void NewCorpFromPhone(const QString&, const QString&) override {}

  private:
    QList<Located>* m_log;
};

// A modal dialog that answers at once with a scripted result.
class FakeDialog : public QDialog {
  public:
    // The result is fixed when the dialog is made, and a null run counter means that the runs are
    // not counted.
    FakeDialog(QWidget* owner, int result, int* runs) : QDialog(owner), m_result(result), m_runs(runs) {}
    // Returns without showing anything or entering an event loop, so the menu action that started
    // the dialog finishes within trigger(). Tests with real dialogs need whenModal instead.
    int exec() override {
        if (m_runs) ++*m_runs;
        return m_result;
    }

  private:
    int m_result;
    int* m_runs;
};

// The company search: a dialog result combined with a record to fetch.
class FakeSaupSeek : public FakeDialog, public TSaupSeekResult {
  public:
    using FakeDialog::FakeDialog;
    // The record is offered whatever exec() returned. It is up to the caller to look at the result
    // first, which is what the PickSaupRecord test relies on.
    TSaupRecord SaupRecord() const override {
        TSaupRecord r;
        r.HJDOC01 = QStringLiteral("         7");
        r.HJDOC12 = QStringLiteral("123-45-67890");
        r.HJDOC03 = QStringLiteral("해솔상회");
        r.HJDOC32 = QStringLiteral("010-1234-5678");
        return r;
    }
};

// Its exec() result is 1 in every case, even when the action says "CAN". What the main window does
// next can therefore depend only on Action().
class FakeGuestSeek : public FakeDialog, public TGuestSeekDialog {
  public:
    FakeGuestSeek(QString action, QString number, bool* allowNew)
        : FakeDialog(nullptr, 1, nullptr), m_action(std::move(action)), m_number(std::move(number)),
          m_allowNew(allowNew) {}
    // Written through a pointer to the test's variable, so the value can still be read when the
    // dialog is gone.
    void SetAllowNew(bool allow) override { *m_allowNew = allow; }
    QString Action() const override { return m_action; }
    QString GuestNo() const override { return m_number; }

  private:
    QString m_action, m_number;
    bool* m_allowNew;
};

// Gives each test its own program folder, a fixed time, an empty window registry, scripted message
// boxes and a launcher that starts nothing.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(prog.path()).mkdir(QStringLiteral("LOG"));
        // Captions contain today's date, so the time has to be set before a test makes a window.
        qb::Clock::setFixed(kNow);
        WindowRegistry::instance().clear();
        // The stub reads launcherAnswer at each call, so a test can let a later start fail without
        // installing another stub.
        qb::Launcher::setSource([this](qb::Launcher::Kind kind, const QString& target, const QStringList&) {
            launched.append({kind, target});
            return launcherAnswer;
        });
    }
    // The launcher stub holds a pointer to this fixture and the registry is shared by the whole
    // process. Both are cleared so that the next test does not meet objects of this one.
    void TearDown() override {
        qb::Launcher::reset();
        WindowRegistry::instance().clear();
    }

    // Changes the file only. A window takes the new value when its start-up routine runs, so call
    // this before StartUp() or before an action that runs it again.
    void writeUser(const QString& key, const QString& value) {
        IniFile(prog.path("LOG/ZNUSER.INI")).writeString(QStringLiteral("SERVER"), key, value);
    }
    // A missing caption is recorded with its text. EXPECT is used because the fatal ASSERT macros
    // of GoogleTest cannot stand in a function that returns a value.
    QAction* item(TFormMainQB& w, const char* caption) {
        QAction* a = w.MenuAction(QString::fromUtf8(caption));
        EXPECT_NE(a, nullptr) << caption;
        return a;
    }

    ProgramDirFixture prog;
    MessageScript messages;
    QList<Launched> launched;
    // What the stub reports back to the program: false plays a start that failed.
    bool launcherAnswer = true;
};

} // namespace

TEST_F(MainWindowTest, StartUpWithoutSettingsGivesTheDefaultCaptionMaximised) {
    // SetUp made this folder. It is removed so that the check further down proves the start-up
    // routine creates it.
    QDir(prog.path("LOG")).removeRecursively();
    TFormMainQB w;
    w.show(); // the first show runs the start-up routine once the window is up
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" ") + TFormMainQB::AppTitle());
    // The caption above is still the plain one, because show() only schedules the start-up
    // routine. It runs when events are processed, and everything checked below depends on that
    // turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(),
              kDateText + QStringLiteral("해솔담 - 김특산품 주문배송관리   사용자명: 사용자"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // Without a ServerName setting, the program folder itself is the data folder.
    EXPECT_EQ(w.ServerName, prog.path());
    EXPECT_TRUE(QFileInfo(prog.path("LOG")).isDir());
    EXPECT_EQ(QCoreApplication::applicationName(), TFormMainQB::DefaultTitle());
    // The routine writes no settings file; the program folder, the data folder
    // by default, got its tables without a question.
    EXPECT_FALSE(QFile::exists(prog.path("LOG/ZNUSER.INI")));
    // Exactly one box, and its kind is a message, not a question: the default folder is filled
    // without asking, while a folder chosen in the server window is asked about first.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown()[0].kind, qb::kit::BoxKind::Message);
    EXPECT_EQ(messages.last(), xNewDataFolderText(prog.path()));
    // One table stands for the whole set here. The data folder test goes through all of them.
    EXPECT_TRUE(QFile::exists(prog.path("QBM.DBF")));
}

// What a backup the PC lost halfway left in the data folder (its copies of the
// tables, its unfinished archive) goes when the program opens the folder.
TEST_F(MainWindowTest, StartUpRemovesWhatAKilledBackupLeftInTheDataFolder) {
    // Two kinds of leftovers are laid out: this folder with copies and an archive inside it, and a
    // loose partial archive directly in the data folder.
    const QString work = prog.path(".qb-backup-aB3dE9");
    QDir().mkpath(work);
    for (const QString& name : {QStringLiteral(".held"), QStringLiteral("QBM.DBF"),
                                QStringLiteral(".dolven-2025-03-05-0900.zip.0123456789abcdef.tmp.Qw12Er")}) {
        QFile file(work + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a backup the PC lost");
    }
    const QString partial = prog.path(".dolven-2025-03-05-0900.zip.fedcba9876543210.tmp");
    {
        QFile file(partial);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Puts the times 600 seconds, ten minutes, into the past, so that nothing looks freshly
    // written. The real system time is used, not the fixed clock, because the file system stamped
    // the files with it.
    const struct timeval old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    // The folder is in the list as well: creating the files in it had just renewed its own time.
    for (const QString& p :
         {work + "/.held", work + "/QBM.DBF",
          work + "/.dolven-2025-03-05-0900.zip.0123456789abcdef.tmp.Qw12Er", partial, work})
        ASSERT_EQ(::utimes(QFile::encodeName(p).constData(), old), 0) << p.toStdString();
    TFormMainQB w;
    // Called directly, so neither a show nor a turn of the event loop is needed before the checks.
    w.StartUp();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(partial));
}

// The engine runs with the program's environment from the first show on.
TEST_F(MainWindowTest, FirstShowSetsTheTableEnvironment) {
    // The environment is global to the process. It is saved here and put back at the end, or later
    // tests would run with this test's values.
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::xbase::environment() = qb::xbase::Environment();
    // Deliberately far from the 60000 ms expected below, so the check can pass only if the show
    // really set the value.
    qb::xbase::environment().lockWait = std::chrono::milliseconds(10);
    {
        TFormMainQB w;
        EXPECT_FALSE(qb::xbase::environment().hideDeleted); // creating the window sets nothing
        w.show();
        // Read straight after show() with no events processed. The environment is set during the
        // show itself, earlier than the caption and the folder, which wait for the event loop.
        const qb::xbase::Environment& env = qb::xbase::environment();
        EXPECT_TRUE(env.hideDeleted);
        EXPECT_TRUE(env.softSeek);
        EXPECT_EQ(env.lockWait, std::chrono::milliseconds(60000));
        w.hide();
    }
    qb::xbase::environment() = saved;
}

// Each case writes a few settings into an otherwise missing file, so every setting not named in
// the case takes its default: date shown, window maximised, fixed title.
TEST_F(MainWindowTest, StartUpFollowsEachSetting) {
    struct Case {
        // No case may leave this empty: the first pair names the case in failure messages and
        // decides whether the application name is checked.
        QList<QPair<QString, QString>> settings;
        QString caption;
        bool maximised;
    };
    // The user part when no name is recorded on this PC. It ends the caption in every case, with
    // or without the date.
    const QString user = QStringLiteral("   사용자명: 사용자");
    const QList<Case> cases = {
        // AppMode "1" takes AppName as the title; anything else keeps the fixed title.
        {{{"AppMode", "1"}, {"AppName", "우리상회 주문관리"}}, kDateText + "우리상회 주문관리" + user, true},
        {{{"AppMode", "0"}, {"AppName", "우리상회 주문관리"}},
         kDateText + TFormMainQB::DefaultTitle() + user,
         true},
        {{{"AppMode", "Y"}, {"AppName", "우리상회 주문관리"}},
         kDateText + TFormMainQB::DefaultTitle() + user,
         true},
        // Only "1" shows the date; only "1" maximises.
        {{{"DateShowMode", "0"}}, TFormMainQB::DefaultTitle() + user, true},
        {{{"DateShowMode", "Y"}}, TFormMainQB::DefaultTitle() + user, true},
        {{{"DispFullMode", "0"}}, kDateText + TFormMainQB::DefaultTitle() + user, false},
    };
    for (const Case& c : cases) {
        // Without this, the settings of the previous case would stay in the file. The AppMode of
        // the first case, for example, would still rename the later ones.
        QFile::remove(prog.path("LOG/ZNUSER.INI"));
        for (const auto& [key, value] : c.settings)
            writeUser(key, value);
        TFormMainQB w;
        EXPECT_TRUE(w.StartUp());
        EXPECT_EQ(w.windowTitle(), c.caption) << c.settings.first().first.toStdString();
        // The window is never shown here; the maximised flag can be read from its state all the
        // same.
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.maximised) << c.caption.toStdString();
        // Only a title taken from AppName must also reach the application name, so the check is
        // limited to that case.
        if (c.settings.first().first == QLatin1String("AppMode") &&
            c.settings.first().second == QLatin1String("1")) {
            EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("우리상회 주문관리"));
        }
    }
}

TEST_F(MainWindowTest, StartUpTakesTheDataFolderAsWrittenAndTheUserOfThisPc) {
    // Mixed case and a closing slash, so that any tidying of the path would show up in the
    // comparison below.
    writeUser(QStringLiteral("ServerName"), QStringLiteral("//server/Data/"));
    // The user name goes to the settings of this PC, not to the SERVER section that writeUser
    // fills.
    xWriteString(QStringLiteral("PASS"), QStringLiteral("NAME"), QStringLiteral("김영희"));
    TFormMainQB w;
    w.StartUp();
    EXPECT_EQ(w.ServerName, QStringLiteral("//server/Data/")); // not upper-cased, unlike xServerName
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("   사용자명: 김영희")));
    // A server that cannot be reached is said so, named as the user typed it;
    // no folder of this PC takes its place.
    EXPECT_EQ(messages.texts(), QStringList{xNoNetworkFolderText(QStringLiteral("//server/Data/"))});
    // On Linux, a path that begins with two slashes is resolved from the root. The upper-cased
    // server path would then name a local folder /SERVER, and none may have been created.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/SERVER")));
}

// With DispFullMode "0" the window sits in the top left corner, 1014 pixels wide, and cannot be
// resized.
TEST_F(MainWindowTest, NotFullScreenIsTheFixedStripAtTheTop) {
    writeUser(QStringLiteral("DispFullMode"), QStringLiteral("0"));
    TFormMainQB w;
    w.StartUp();
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.width(), 1014);
    // Equal minimum and maximum sizes are how Qt expresses a fixed size.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // Switched to full screen on a re-run, the window may grow again.
    writeUser(QStringLiteral("DispFullMode"), QStringLiteral("1"));
    // The same window object runs the routine a second time. It has to lift the size limits of the
    // first run, or the window would keep the strip's fixed size.
    w.StartUp();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_NE(w.minimumSize(), w.maximumSize());
}

// One window goes through five starts while the settings file changes in between, so each start is
// checked against what the earlier ones left behind.
TEST_F(MainWindowTest, CompanyWordRenamesTheCompanyMenuAndWindows) {
    FakeShared corpMain(QStringLiteral("FormCorpMain"));
    FakeShared corpRep(QStringLiteral("FormCorpRep"));
    IniFile corp(prog.path("LOG/CORPMAIN.INI"));
    TFormMainQB w;
    // Heading and item are read before the first start, to have the designed texts to compare
    // with.
    const QString heading = w.Menu(4)->title();
    const QString item1 = w.Menu(4)->actions().at(0)->text();

    // Only when the file says "Y".
    corp.writeString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("y"));
    // Quotation marks and the blanks inside them must not reach the menu: later the heading reads
    // 협력사관리, with nothing before or after the word.
    corp.writeString(QStringLiteral("SET"), QStringLiteral("FCorpMode"), QStringLiteral("\"  협력사 \""));
    w.StartUp();
    EXPECT_EQ(w.Menu(4)->title(), heading);
    EXPECT_EQ(w.Menu(4)->actions().at(0)->text(), item1);

    corp.writeString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("Y"));
    w.StartUp();
    EXPECT_EQ(w.Menu(4)->title(), QStringLiteral("협력사관리(&W)   "));
    EXPECT_EQ(w.Menu(4)->actions().at(0)->text(), QStringLiteral("&1. 협력사자료  고 객 관 리"));
    EXPECT_EQ(w.Menu(4)->actions().at(1)->text(),
              QStringLiteral("&2. 협력사자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송"));
    // These two windows existed before the start, so the routine renames them on the spot.
    EXPECT_EQ(corpMain.windowTitle(), QStringLiteral(" 협력사 자료관리"));
    EXPECT_EQ(corpRep.windowTitle(), QStringLiteral(" 협력사자료 관리대장"));

    // Switched off again, the word stays until the program restarts.
    corp.writeString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("N"));
    w.StartUp();
    EXPECT_EQ(w.Menu(4)->title(), QStringLiteral("협력사관리(&W)   "));

    // The word defaults to "업체".
    corp.writeString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("Y"));
    // The key is removed, not emptied: this checks the default for a missing entry. The company
    // word stays switched on, so the menu changes from the earlier word to the default.
    corp.deleteKey(QStringLiteral("SET"), QStringLiteral("FCorpMode"));
    w.StartUp();
    EXPECT_EQ(w.Menu(4)->title(), QStringLiteral("업체관리(&W)   "));
}

// The company windows made after the start take the word too, and a start
// makes neither of them for it.
TEST_F(MainWindowTest, CompanyWordReachesCompanyWindowsMadeLater) {
    IniFile corp(prog.path("LOG/CORPMAIN.INI"));
    corp.writeString(QStringLiteral("SET"), QStringLiteral("CCorpMode"), QStringLiteral("Y"));
    corp.writeString(QStringLiteral("SET"), QStringLiteral("FCorpMode"), QStringLiteral("협력사"));
    // Owns the windows that the makers create, while the registry gets plain pointers. Its size
    // also tells how many windows have been made so far.
    std::vector<std::unique_ptr<QWidget>> made;
    for (const QString& name : {QStringLiteral("FormCorpMain"), QStringLiteral("FormCorpRep")})
        WindowRegistry::instance().addMaker(name, [&made] {
            made.push_back(std::make_unique<QWidget>());
            return made.back().get();
        });
    TFormMainQB w;
    w.StartUp();
    w.UpdateMenuState();
    // Checked after both the start and the menu update: neither may call a maker. The next line
    // shows that a maker alone is enough to enable the item.
    EXPECT_TRUE(made.empty());
    ASSERT_TRUE(item(w, "&2. 협력사자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")->isEnabled());
    // The item is looked up by its renamed caption. Triggering it makes the register window and no
    // other.
    item(w, "&2. 협력사자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")->trigger();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->isVisible());
    EXPECT_EQ(made[0]->windowTitle(), QStringLiteral(" 협력사자료 관리대장"));
    // This window has not been made yet, as the count of one shows, so find() calls its maker. The
    // title is already right although no menu item was used, which means the word is applied when
    // a window is made, not when it is opened from the menu.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("FormCorpMain"))->windowTitle(),
              QStringLiteral(" 협력사 자료관리"));
    made[0]->hide();
}

TEST_F(MainWindowTest, MenuAndToolBarAsDesigned) {
    TFormMainQB w;
    QStringList headings;
    for (int i = 0; i < 8; ++i)
        headings.append(w.Menu(i)->title());
    EXPECT_EQ(headings, TFormMainQB::MenuHeadings());
    // Separators: after item 4 of the first menu and after the system check and the restore in the last.
    const QList<QAction*> first = w.Menu(0)->actions();
    // Separators count as actions. Index 4 is therefore the place right after the fourth item only
    // if items are counted from zero, and the size is asserted first because at() needs a valid
    // index.
    ASSERT_EQ(first.size(), 7);
    EXPECT_TRUE(first.at(4)->isSeparator());
    const QList<QAction*> last = w.Menu(7)->actions();
    // Ten entries: five items at 0 to 4, a separator at 5, two items at 6 and 7, a separator at 8
    // and one item at 9.
    ASSERT_EQ(last.size(), 10);
    EXPECT_TRUE(last.at(5)->isSeparator());
    EXPECT_TRUE(last.at(8)->isSeparator());

    QStringList tools;
    // The cast gives null for tool bar entries that are not tool buttons, such as separators, so
    // only buttons are compared with the expected captions.
    for (QAction* a : w.ToolBar()->actions())
        if (auto* b = qobject_cast<QToolButton*>(w.ToolBar()->widgetForAction(a))) tools.append(b->text());
    EXPECT_EQ(tools, TFormMainQB::ToolButtons());
    EXPECT_FALSE(w.ToolBar()->findChild<QToolButton*>(QStringLiteral("ToolBlank"))->isEnabled());
    // Each named button shows its picture (made at its first paint), enabled or not.
    for (const QString& caption : TFormMainQB::ToolButtons()) {
        // A button without a caption cannot be found by name and needs no picture.
        if (caption.isEmpty()) continue;
        const QIcon icon = w.ToolButton(caption)->icon();
        const QSize size = w.ToolButton(caption)->iconSize();
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            EXPECT_FALSE(icon.pixmap(size, mode).isNull()) << caption.toStdString() << " " << int(mode);
    }
}

// Works through the whole menu in both directions: an item in the list must be enabled, and any
// other item must be disabled.
TEST_F(MainWindowTest, ItemsWithoutTheirWindowAreDisabledAndEnableWhenItIsThere) {
    TFormMainQB w;
    w.UpdateMenuState();
    // What works before any business window exists.
    const QStringList working = {
        "금 전 관 리 (Coin)",    "예 금 관 리 (Bank)",         "대 출 관 리 (Lent)",
        "카 드 관 리 (Card)",    "발신자정보표시 (Caller ID)", "원격접속 상담 A/S 요청",
        "제작자  정보 (&About)", "달력보기 (Calen&Dar)",       "사용자 등록 (ID/&Password)",
        "서버지정 (&Server)",    "작 업 종 료     (E&xit)",    "전국우편번호관리(PostCode)",
        "전국도로명주소관리 (ZipCode)"};
    // The listed texts are compared with contains(), because the full captions may have a number
    // in front.
    for (const TMainMenuItem& i : TFormMainQB::MenuItems()) {
        bool expected = false;
        for (const QString& c : working)
            expected = expected || i.Caption.contains(c);
        EXPECT_EQ(w.MenuAction(i.Caption)->isEnabled(), expected) << i.Caption.toStdString();
    }
    EXPECT_FALSE(w.ToolButton(QStringLiteral("오더관리"))->isEnabled());
    EXPECT_FALSE(w.ToolButton(QStringLiteral("자료검색"))->isEnabled());
    EXPECT_TRUE(w.ToolButton(QStringLiteral("발신자표시"))->isEnabled());

    // A window of the run, a dialog factory and a link each enable their item.
    FakeShared order(QStringLiteral("FormQBOrder"));
    int runs = 0;
    w.SetDialogFactory(QStringLiteral("TFormQBGood"),
                       [&runs](QWidget* o) { return new FakeDialog(o, 1, &runs); });
    int sms = 0;
    TFormMainQB::TMainLinks links;
    links.SendSmsNew = [&sms] { ++sms; };
    w.SetLinks(links);
    // Registering a window, a factory or a link does not touch the menu by itself. The states are
    // worked out again only by this call.
    w.UpdateMenuState();
    QAction* orderItem = item(w, "&1. 오더관리 - 거래처를 검색하여 주문오더를 입력합니다");
    ASSERT_TRUE(orderItem->isEnabled());
    EXPECT_TRUE(w.ToolButton(QStringLiteral("오더관리"))->isEnabled());
    w.ToolButton(QStringLiteral("오더관리"))->click(); // the tool button shares the item's handler
    EXPECT_TRUE(order.isVisible());
    item(w, "&1. 품목등록 -김, 곶감, 절임배추, 양파 등의 품목관리")->trigger();
    EXPECT_EQ(runs, 1);
    w.ToolButton(QStringLiteral("문자메시지"))->click();
    EXPECT_EQ(sms, 1);
    // None of the three ways ended in the message that a function is not ready.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MainWindowTest, SharedWindowsGetTheirHooksBeforeTheyShow) {
    struct Case {
        const char* window;
        const char* caption;
        // The hooks expected at the show. The master column stands for three things at once: the
        // table opener, the fill hook and the name field.
        bool open, saup, guest, good, master;
    };
    const QList<Case> cases = {
        {"FormQBGuestRep", "&2. 거래처 관리대장 - 우편라벨(D.M)인쇄/문자메시지(SMS)전송", true, false, false,
         false, false},
        {"FormDMMake", "&3. 거래처 기념일현황 ", true, false, false, false, true},
        {"FormZNGJMain", "&6. 견적서(見積書)  문서관리 ", false, false, false, true, false},
        {"FormZNTaxMain", "&7. 전자세금계산서/거래명세서 (바로빌&&국세청연동)", false, true, false, false,
         false},
        {"FormZNECash", "&8. 현금영수증 관리 (KT&&국세청연동)", false, true, false, false, false},
        {"FormZNFront", "&a. 상담관리 (Sales Information)", true, false, true, false, false},
    };
    TFormMainQB w;
    TFormMainQB::TMainLinks links;
    // The stubs only have to be present, since the test never calls them. Nothing is linked for
    // opening a record or picking a company, so the main window must supply those two hooks
    // itself.
    links.PickGoodItem = [](const QString&, TPickGoodResult&) { return true; };
    links.PickGuestRecord = [](const TPickGuestContext&, TPickGuestResult&) { return true; };
    links.FillGuestDMRecord = [](qb::tables::DataSet&, const QString&, aDMRecord&) {};
    w.SetLinks(links);
    for (const Case& c : cases) {
        // Lives for one round of the loop. The menu has to be updated after it is made, or its
        // item would still be disabled and trigger() would do nothing.
        FakeShared target(QString::fromLatin1(c.window));
        w.UpdateMenuState();
        item(w, c.caption)->trigger();
        EXPECT_EQ(target.shows, 1) << c.window;
        EXPECT_EQ(target.openAtShow, c.open) << c.window;
        EXPECT_EQ(target.saupAtShow, c.saup) << c.window;
        EXPECT_EQ(target.guestAtShow, c.guest) << c.window;
        EXPECT_EQ(target.goodAtShow, c.good) << c.window;
        // The anniversary list finds its owners by customer number.
        EXPECT_EQ(target.fillAtShow, c.master) << c.window;
        EXPECT_EQ(target.masterAtShow, c.master ? &OpenQBM : nullptr) << c.window;
        EXPECT_EQ(target.nameFieldAtShow, c.master ? QStringLiteral("QBM01") : QString()) << c.window;
    }
}

TEST_F(MainWindowTest, OpenGuestOrCorpGoesToTheCardOfTheKind) {
    QList<Located> log;
    FakeGuestCard guest(&log);
    FakeCorpCard corp(&log);
    FakeShared front(QStringLiteral("FormZNFront"));
    TFormMainQB w;
    w.UpdateMenuState();
    // Opening the window from the menu is what gives it its hook, so this has to come before
    // OnOpenRecord is used.
    item(w, "&a. 상담관리 (Sales Information)")->trigger();
    ASSERT_TRUE(front.OnOpenRecord);

    TOpenRecordArgs company{QStringLiteral("02-123-4567"), QStringLiteral("c250305-093000000-12345"),
                            QStringLiteral("C"), QString(), QStringLiteral("        12")};
    EXPECT_TRUE(front.OnOpenRecord(&front, company));
    TOpenRecordArgs customer = company;
    // Only the kind differs between the two calls, so the choice of card can depend on nothing
    // else: "C" leads to the company card and "M" to the customer card.
    customer.Kind = QStringLiteral("M");
    EXPECT_TRUE(front.OnOpenRecord(&front, customer));

    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].how, QStringLiteral("corp"));
    EXPECT_EQ(log[0].sender, &front);
    EXPECT_EQ(log[0].args.Number, company.Number);
    EXPECT_EQ(log[0].args.Phone, company.Phone);
    EXPECT_EQ(log[0].args.CidKey, company.CidKey);
    EXPECT_EQ(log[1].how, QStringLiteral("guest"));
    // The test shows neither card itself. The hook has to bring the card to the screen as well as
    // locate the record.
    EXPECT_TRUE(corp.isVisible());
    EXPECT_TRUE(guest.isVisible());
}

// The company register's memo search hands a hit on without a kind: its
// hook opens the company card all the same, never the customer card.
TEST_F(MainWindowTest, TheCompanyRegistersHookOpensTheCompanyCard) {
    QList<Located> log;
    FakeGuestCard guest(&log);
    FakeCorpCard corp(&log);
    FakeShared reg(QStringLiteral("FormCorpRep"));
    TFormMainQB w;
    w.UpdateMenuState();
    item(w, "&2. 업체자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")->trigger();
    ASSERT_TRUE(reg.openAtShow);
    // Only the number is filled in and the kind stays empty. Both cards are registered, so a wrong
    // choice would show up in the log.
    TOpenRecordArgs hit;
    hit.Number = QStringLiteral("         7");
    EXPECT_TRUE(reg.OnOpenRecord(&reg, hit));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].how, QStringLiteral("corp"));
    EXPECT_EQ(log[0].args.Number, hit.Number);
    EXPECT_TRUE(corp.isVisible());
    EXPECT_FALSE(guest.isVisible());
}

TEST_F(MainWindowTest, PickSaupRecordCopiesOnlyAChosenRecord) {
    TFormMainQB w;
    TSaupRecord rec;
    // A mark in the record: if a cancelled search copied anything, this text would be gone.
    rec.HJDOC03 = QStringLiteral("그대로");
    EXPECT_FALSE(w.PickSaupRecord(rec)); // no search window yet

    // Captured by reference, so changing it later alters the next dialog without another factory.
    // With 2 the fake still offers its record, and only 1 may be taken as a choice.
    int result = 2;
    w.SetDialogFactory(QStringLiteral("TFormZNSaupSeek"),
                       [&result](QWidget* o) { return new FakeSaupSeek(o, result, nullptr); });
    EXPECT_FALSE(w.PickSaupRecord(rec));
    EXPECT_EQ(rec.HJDOC03, QStringLiteral("그대로"));

    result = 1;
    EXPECT_TRUE(w.PickSaupRecord(rec));
    EXPECT_EQ(rec.HJDOC01, QStringLiteral("         7"));
    EXPECT_EQ(rec.HJDOC03, QStringLiteral("해솔상회"));
    EXPECT_EQ(rec.HJDOC32, QStringLiteral("010-1234-5678"));
}

TEST_F(MainWindowTest, GuestSeekButtonOpensTheCardOnTheAnswer) {
    QList<Located> log;
    FakeGuestCard guest(&log);
    TFormMainQB w;
    QString action, number;
    bool allowNew = false;
    // Runs anew at each click and reads action and number at that moment. The search is expected
    // to be made without an owner.
    w.SetDialogFactory(QStringLiteral("TFormQBGuestSeek"), [&](QWidget* owner) {
        EXPECT_EQ(owner, nullptr);
        return new FakeGuestSeek(action, number, &allowNew);
    });
    w.UpdateMenuState();
    QToolButton* seek = w.ToolButton(QStringLiteral("자료검색"));
    ASSERT_TRUE(seek->isEnabled());

    action = QStringLiteral("CAN");
    seek->click();
    // The permission to add a customer is given to the dialog even when the search is then
    // cancelled.
    EXPECT_TRUE(allowNew);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(guest.isVisible());

    action = QStringLiteral("FND");
    number = QStringLiteral("        42");
    seek->click();
    // The number from the previous search is left in place. The entry must still come out as
    // "new", so the action decides and not the presence of a number.
    action = QStringLiteral("NEW");
    seek->click();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].how, QStringLiteral("guest"));
    EXPECT_EQ(log[0].args.Number, QStringLiteral("        42"));
    EXPECT_TRUE(log[0].args.Phone.isEmpty());
    EXPECT_EQ(log[1].how, QStringLiteral("new"));
    EXPECT_TRUE(guest.isVisible());
}

TEST_F(MainWindowTest, MoneyLedgersCheckTheRightFirst) {
    TFormMainQB w;
    w.UpdateMenuState();
    QAction* coin = item(w, "&3. 금 전 관 리 (Coin)");
    ASSERT_TRUE(coin->isEnabled());

    // Rights granted (login off): the ledger is not there yet.
    coin->trigger();
    // The right is checked first and passes, and only then is the missing window noticed. That is
    // why the item is enabled although no ledger exists.
    EXPECT_EQ(messages.texts(), QStringList{TFormMainQB::NotReadyText()});

    // Login on and the right denied on this PC.
    IniFile(prog.path("LOG/ZNUSER.INI"))
        .writeString("PASS", "PassNoUse", "N"); // the data folder is the program folder
    // A small "n" is enough to refuse the right.
    xWriteString(QStringLiteral("PASS"), QStringLiteral("COS"), QStringLiteral("n"));
    // The window exists this time, so a refusal cannot be confused with the message for a ledger
    // that is not there.
    FakeShared bank(QStringLiteral("FormBankMain"));
    messages.clear();
    item(w, "&4. 예 금 관 리 (Bank)")->trigger();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("금전관리 사용권한이 없습니다.\r"
                                         "전산관리자에게 문의하여 권한여부를 확인하십시오.")});
    EXPECT_FALSE(bank.isVisible());

    // The right is read again at each use: neither a start nor a menu update comes between this
    // change and the click.
    xWriteString(QStringLiteral("PASS"), QStringLiteral("COS"), QStringLiteral("Y"));
    messages.clear();
    item(w, "&4. 예 금 관 리 (Bank)")->trigger();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(bank.isVisible());
}

TEST_F(MainWindowTest, CallerIdProgramStartsFromBesideThisProgram) {
    TFormMainQB w;
    w.UpdateMenuState();
    w.ToolButton(QStringLiteral("발신자표시"))->click();
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(
        QStringLiteral("발신자표시 프로그램 QBCaller.EXE\"를 별도로 설치하셔야 합니다\r")));
    // One carriage return means that the message has exactly two lines.
    EXPECT_EQ(messages.last().count(QLatin1Char('\r')), 1);

    // An empty file is enough, because the program only looks whether it is there; the launcher
    // stub starts nothing. The message speaks of an .EXE, but the file looked for has no extension
    // here.
    QFile exe(prog.path("QBCaller"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    messages.clear();
    item(w, "&3. 발신자정보표시 (Caller ID)")->trigger();
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].kind, qb::Launcher::Kind::Start);
    EXPECT_EQ(launched[0].target, prog.path("QBCaller"));

    // A start that fails is not reported.
    launcherAnswer = false;
    item(w, "&3. 발신자정보표시 (Caller ID)")->trigger();
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MainWindowTest, RoadNameAddressesNeedTheirTable) {
    TFormMainQB w;
    int runs = 0;
    w.SetDialogFactory(QStringLiteral("TFormZipMain"),
                       [&runs](QWidget* o) { return new FakeDialog(o, 1, &runs); });
    w.UpdateMenuState();
    QAction* zip = item(w, "&2. 전국도로명주소관리 (ZipCode)");
    ASSERT_TRUE(zip->isEnabled());
    // Declined: nothing made, no window.
    messages.answer(false);
    // The item stays enabled without the table, and the question comes only when it is used.
    zip->trigger();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(messages.count(), 1);
    // Only the beginning is compared, as the box may go on after this text.
    EXPECT_TRUE(messages.last().startsWith(TxZipCode::NotLoadedText(true)));
    EXPECT_FALSE(TxZipCode::RoadTableInstalled());
    messages.clear();

    // Also proves that declining left nothing behind: QDir::mkdir returns false when the folder
    // already exists.
    ASSERT_TRUE(QDir(prog.path()).mkdir(QStringLiteral("zipcode")));
    QFile table(prog.path("zipcode/ZipCode.dbf")); // found whatever its case
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    zip->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(messages.count(), 0);

    // Accepted: an empty table to import the postal files into, then the window.
    ASSERT_TRUE(QDir(prog.path("zipcode")).removeRecursively());
    messages.answer(true);
    zip->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(TxZipCode::RoadTableInstalled());
}

TEST_F(MainWindowTest, DialogsThatChangeTheDataFolderRunTheStartUpAgain) {
    TFormMainQB w;
    w.StartUp();
    const QString before = w.windowTitle();
    int result = 2;
    w.SetDialogFactory(QStringLiteral("TFormZNBackDisk"), [&result](QWidget* o) {
        // While the dialog runs, another setting changes.
        IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI"))).writeString("SERVER", "DateShowMode", "0");
        return new FakeDialog(o, result, nullptr);
    });
    w.UpdateMenuState();
    // The backup re-runs the start-up whatever its result.
    item(w, "자료를 외부로 압축보관(백업)하기")->trigger();
    EXPECT_NE(w.windowTitle(), before);
    // The caption now begins with the title and no longer with the date, so the changed setting
    // was read. The dialog result was 2, not 1.
    EXPECT_TRUE(w.windowTitle().startsWith(TFormMainQB::DefaultTitle()));
}

TEST_F(MainWindowTest, DataFolderWindowChangesCaptionAndFolderWithoutRestart) {
    TFormMainQB w;
    w.StartUp();
    messages.clear();
    // The closing slash is part of the expected value: ServerName keeps the folder as it was
    // entered.
    const QString other = prog.path("SHARED") + QLatin1Char('/');
    // Has to be set up before the trigger below, which does not return until the dialog is closed.
    // The callback then works the dialog from inside.
    whenModal([&](QWidget* m) {
        auto* server = qobject_cast<TFormZNServer*>(m);
        ASSERT_NE(server, nullptr);
        server->xEditServerName->SetText(other);
        server->CheckBoxAppMode->setChecked(true);
        server->xEditAppName->SetText(QStringLiteral("새이름 주문관리"));
        server->CheckBoxDateShow->setChecked(false);
        // F12 confirms the entries and closes the window; Escape, used further down, discards
        // them.
        QTest::keyClick(server, Qt::Key_F12);
    });
    messages.answer(true); // the new folder holds no table: make it a data folder
    item(w, "서버지정 (&Server)")->trigger();
    EXPECT_EQ(w.ServerName, other);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("새이름 주문관리   사용자명: 사용자"));
    // The question about the new folder comes first, followed by one more box.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].text, xNewDataFolderQuestion());
    // xServerName gives the path in upper case, so it is first turned into a path of this system.
    // The canonical forms then agree in spite of the closing slash.
    EXPECT_EQ(QFileInfo(qb::paths::native(xServerName())).canonicalFilePath(),
              QFileInfo(other).canonicalFilePath());
    for (const qb::tables::TableDef* def : qb::tables::dataFolderTables())
        EXPECT_TRUE(QFileInfo::exists(other + def->fileName())) << def->fileName().toStdString();

    // Cancelled, the start-up routine does not run again: a setting changed
    // meanwhile does not show.
    whenModal([&](QWidget* m) {
        IniFile(prog.path("LOG/ZNUSER.INI")).writeString("SERVER", "DateShowMode", "1");
        QTest::keyClick(m, Qt::Key_Escape);
    });
    item(w, "서버지정 (&Server)")->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("새이름 주문관리   사용자명: 사용자"));
}

TEST_F(MainWindowTest, AboutBoxShowsTheProgramAndLinksToTheMaker) {
    TFormMainQB w;
    w.UpdateMenuState();
    // The texts are copied out while the box is open, because the dialog cannot be relied on once
    // the click below has returned.
    QString desc, prog_, vers;
    bool hotAfterEnter = false;
    int result = -1;
    whenModal([&](QWidget* m) {
        auto* about = qobject_cast<TFormLogoVer*>(m);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), QStringLiteral(" 제작자정보"));
        desc = about->LabelDesc->text();
        prog_ = about->LabelProg->text();
        vers = about->LabelVers->text();
        // No real pointer moves in a test, so the enter and leave events are sent to the label by
        // hand. The highlight has to be read between the two.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(about->LabelLink, &enter);
        hotAfterEnter = about->LinkHot();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(about->LabelLink, &leave);
        QTest::mouseClick(about->LabelLink, Qt::LeftButton);
        // Connected before the key is pressed, since the result arrives while the box is closing.
        QObject::connect(about, &QDialog::finished, [&result](int r) { result = r; });
        QTest::keyClick(about, Qt::Key_Escape);
    });
    w.ToolButton(QStringLiteral("기술지원"))->click();
    EXPECT_EQ(desc, QStringLiteral("김특산품 주문배송관리를 위한"));
    EXPECT_EQ(prog_, QStringLiteral("해솔담 주문관리"));
    EXPECT_EQ(vers, QStringLiteral("Version 2.13"));
    EXPECT_TRUE(hotAfterEnter);
    // Escape ends this box with 1, whereas a plain QDialog would be rejected with 0.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(launched.size(), 1);
    // A link is opened, while the caller display program is started: the launcher is told the two
    // apart by the kind.
    EXPECT_EQ(launched[0].kind, qb::Launcher::Kind::Open);
    EXPECT_TRUE(launched[0].target.startsWith(QStringLiteral("http")));
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow) {
    TFormMainQB w;
    w.show();
    int closed = 0;
    QObject::connect(&w, &TFormMainQB::Closed, [&closed] { ++closed; });
    w.ToolButton(QStringLiteral("작업완료"))->click();
    // The signal must come exactly once for one click, and the window must be gone as well.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, TheSystemCheckGetsTheProductsTablesAndTheFolderThenStartUpRunsAgain) {
    // A check window that records what it was handed instead of running.
    struct RecordingCheck : TFormZNSystem {
        using TFormZNSystem::TFormZNSystem;
        // Lists the file name of each table first and the folder last. The check of the positions
        // further down depends on this order.
        int exec() override {
            for (const qb::admin::CheckEntry& e : Check().tables())
                (*seen) << e.fileName;
            (*seen) << ServerName;
            return 0;
        }
        QStringList* seen = nullptr;
    };
    TFormMainQB w;
    writeUser(QStringLiteral("ServerName"), prog.path("data/"));
    w.StartUp();
    messages.clear();
    QStringList seen;
    w.SetDialogFactory(QStringLiteral("TFormZNSystem"), [&seen](QWidget* o) {
        auto* check = new RecordingCheck(o);
        // Has to be set before the dialog is returned, because exec() writes through this pointer.
        check->seen = &seen;
        return check;
    });
    w.UpdateMenuState();
    // Written after the first start, so the date can disappear from the caption only through a
    // second one.
    writeUser(QStringLiteral("DateShowMode"), QStringLiteral("0"));
    item(w, "시스템점검 /모든자료삭제 (Sys&tem)")->trigger();
    // 52 table files and the folder make 53 entries.
    ASSERT_EQ(seen.size(), 53);
    // The product's nine tables close the list: they take positions 43 to 51, after 43 others, and
    // the folder follows at 52.
    EXPECT_EQ(seen.mid(43, 9), (QStringList{"QBB.DBF", "QBC.DBF", "QBD.DBF", "QBG.DBF", "QBH.DBF", "QBM.DBF",
                                            "QBP.DBF", "QBS.DBF", "QBT.DBF"}));
    EXPECT_EQ(seen.last(), prog.path("data/")) << "the folder as read, not upper-cased";
    EXPECT_TRUE(w.windowTitle().startsWith(TFormMainQB::DefaultTitle())) << "the start-up ran again";
}

TEST_F(MainWindowTest, ARestoreRemovesEveryIndexOnlyWhenItRestored) {
    TFormMainQB w;
    w.StartUp(); // the program folder gets its tables with their indexes
    messages.clear();
    int result = 2;
    w.SetDialogFactory(QStringLiteral("TFormZNBackHard"),
                       [&result](QWidget* o) { return new FakeDialog(o, result, nullptr); });
    w.UpdateMenuState();
    QAction* restore = item(w, "압축보관자료를 가져와서 복구하기");
    ASSERT_TRUE(restore->isEnabled());
    // Counted before anything is restored. With result 2 the number must stay the same, with
    // result 1 it must drop to nothing.
    const int indexes = int(QDir(prog.path()).entryList({"*.NSX"}).size());
    // Makes sure that there is something to lose; with no index files, the last check would pass
    // without proving anything.
    ASSERT_GT(indexes, 40);

    // Cancelled: no index goes, but the start-up runs again.
    writeUser(QStringLiteral("DateShowMode"), QStringLiteral("0"));
    restore->trigger();
    EXPECT_EQ(QDir(prog.path()).entryList({"*.NSX"}).size(), indexes);
    EXPECT_TRUE(w.windowTitle().startsWith(TFormMainQB::DefaultTitle()));

    result = 1;
    restore->trigger();
    // The index files are still absent when the action returns, so nothing has built them again by
    // then.
    EXPECT_TRUE(QDir(prog.path()).entryList({"*.NSX"}).isEmpty());
}
