// The large pop-up and the auto-close confirmation, offscreen: driven
// directly and through the engine's alerts, with the company part's pictures
// installed.
#include "../callerid_support.h"
#include "core/kit/kit_test_util.h"

#include "callerid/windows/CallerWindows.h"
#include "callerid/windows/CallerWorkWindows.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "callerid/windows/TFormZNCallerBig.h"
#include "core/kit/xWindowState.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/windows/TFormZNCallerSum.h"
#include "callerid/windows/TFormZNCallerYN.h"
#include "common/files.h"
#include "company/Company.h"
#include "company/papers/OwnerImage.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xLauncher.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModuleFiles.h"
#include "core/requests/xOwnerPictures.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QSpinBox>
#include <QtTest/QTest>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

// Fixture behind the tests below. Its record hooks only write down what they were given, joined
// with '|', so a test can compare a whole call as one string.
struct CallerPopup : ::testing::Test, CallerFixture {
    QStringList opened;  // Kind|Number|Line|CidKey
    QStringList created; // Phone|Line|CidKey
    CallerPopup() {
        qb::company::install();
        // An empty printer list keeps the tests independent of the printers set up on the machine.
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    }
    // The opener, the printer source, the window registry and the start window names live outside
    // the fixture, so they are put back here. Otherwise the next test would start with this one's
    // settings.
    ~CallerPopup() override {
        setOwnerPictureOpener({});
        qb::report::setPrinterSource({});
        qb::kit::WindowRegistry::instance().clear();
        SetStartWindowNames({});
    }
    // The returned hook keeps a pointer to the fixture, so a window holding it must be gone before
    // the fixture is. The tests meet this by making their windows local to the test body.
    TOpenRecordEvent openHook() {
        return [this](QObject*, const TOpenRecordArgs& a) {
            opened << QStringList{a.Kind, a.Number, a.Line, a.CidKey}.join('|');
            return true;
        };
    }
    TNewFromCallEvent newHook() {
        return [this](const QString& p, const QString& l, const QString& k) {
            created << QStringList{p, l, k}.join('|');
            return true;
        };
    }
    // The bar's memo hooks: MEMO\QBM-<number>.TXT.
    static QString memoFile(const QString& no) { return xServerName() + "/MEMO/QBM-" + xTrim(no) + ".TXT"; }
    static TMemoEvent loadMemo() {
        return [](QPlainTextEdit* m, const QString& no, const QString&) { xLoadMemo(m, memoFile(no)); };
    }
    // The hook has no result to hand back, so a failed write is reported from inside it.
    static TMemoEvent saveMemo() {
        return [](QPlainTextEdit* m, const QString& no, const QString&) {
            EXPECT_TRUE(xStoreMemo(m->toPlainText(), memoFile(no)));
        };
    }
    // Builds a full set of arguments that a test then changes where it needs to. The stray blanks
    // in the address and the information are deliberate, since trimming is among the things
    // tested. An empty owner stands for an unregistered caller.
    TCallerPopupArgs caller(const QString& owner, const QString& kind = "M") {
        TCallerPopupArgs a;
        a.Phone = "02  -1234-5678";
        a.Address = "  서울 강남구 101호 ";
        a.OwnerNo = owner;
        a.OwnerKind = kind;
        a.Line = "회선1";
        a.CidKey = "c250301-102030123-00042";
        a.Number = "02-1234-5678";
        a.Info = " 고 객 명 : 홍길동/VIP\r\n 고객정보 : 단골\r\n";
        a.OnOpenRecord = openHook();
        a.OnNewRecord = newHook();
        a.OnLoadMemo = loadMemo();
        a.OnSaveMemo = saveMemo();
        return a;
    }
    // As it reads: the zero-width breaks after a number's separators do not show.
    static QString shownText(const TFormZNCallerBig& w) { return w.MemoCID->toPlainText().remove(QChar(0x200B)); }
};

} // namespace

TEST_F(CallerPopup, NameAndInfoComeFromTheirLabels) {
    struct Case {
        const char* info;
        const char* name;
    };
    // The order of the labels in the text does not decide: 업 체 명 wins although it comes after 고 객
    // 명, and 고객성명 wins over a later 고 객 명. Lines may end in CR LF or LF alone, and text without a
    // name label gives an empty name.
    const Case cases[] = {
        {" 고객성명 : 홍길동\r\n 고 객 명 : 다른이름\r\n", "홍길동"},
        {" 고 객 명 : 김철수/VIP\r\n 업 체 명 : 한빛상사\r\n", "한빛상사"},
        {" 고 객 명 : 김철수/VIP\n 전화 : 02", "김철수/VIP"},
        {" 전화번호 : 02-1234-5678", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        EXPECT_EQ(TFormZNCallerBig::CallerName(c.info), QString(c.name));
    }
    TFormZNCallerBig w;
    w.ShowCaller(caller("7"));
    // The name keeps what follows the slash; only the blanks around the label's value are dropped.
    EXPECT_EQ(w.Header(), "02-1234-5678\n홍길동/VIP");
    EXPECT_EQ(w.InfoLine(), "단골");
    // "고객주소" off: an empty first line; on: the address trimmed at the end.
    EXPECT_EQ(shownText(w), "\n02-1234-5678\n홍길동/VIP");
    // Both boxes start off, so one click each turns them on. The information then takes the line
    // after the name, and the address comes last in place of the empty first line.
    w.CheckBoxInfo->click();
    w.CheckBoxAddr->click();
    EXPECT_EQ(shownText(w), "02-1234-5678\n홍길동/VIP\n단골\n서울 강남구 101호");
    // The boxes stay on from the clicks above when the same window shows another caller. Without
    // information the name and information lines are left empty but keep their places, so the
    // address is still the fourth line.
    TCallerPopupArgs none = caller("");
    none.Info.clear();
    w.ShowCaller(none);
    EXPECT_EQ(shownText(w), "02-1234-5678\n\n\n서울 강남구 101호");
    w.close();
}

// However narrow the box, a number wraps only after its separators, never
// inside a group of digits.
TEST_F(CallerPopup, ANumberWrapsOnlyAtItsSeparators) {
    TFormZNCallerBig w;
    TCallerPopupArgs a = caller("7");
    // The blank before the first dash gives the layout one more place where it could break.
    a.Number = "031 -777-8888";
    w.ShowCaller(a);
    bool wrapped = false;
    // Narrowing in steps of 25 moves the line end through the number bit by bit, so a bad break at
    // one particular width is not missed.
    for (int width = 900; width >= 300; width -= 25) {
        SCOPED_TRACE(width);
        w.resize(width, 500);
        // Lets the resize reach the text box before its layout is examined.
        QCoreApplication::processEvents();
        w.MemoCID->document()->documentLayout()->documentSize(); // laid out now
        for (QTextBlock b = w.MemoCID->document()->begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains("777")) continue;
            const QString text = b.text();
            QTextLayout* layout = b.layout();
            ASSERT_GT(layout->lineCount(), 0);
            wrapped = wrapped || layout->lineCount() > 1;
            // Starts at the second line: the first begins at position 0 and has no character
            // before it to look at.
            for (int i = 1; i < layout->lineCount(); ++i) {
                const int at = layout->lineAt(i).textStart();
                // A break inside a group has a digit on both sides, as in "77" and "7". After a
                // separator the character before the break is a dash, a blank or a zero-width
                // space, so the test passes.
                EXPECT_FALSE(text[at - 1].isDigit() && text[at].isDigit())
                    << qPrintable(text.left(at)) << " / " << qPrintable(text.mid(at));
            }
        }
    }
    // Without this the test would pass without checking anything if the number had fitted on one
    // line at every width.
    EXPECT_TRUE(wrapped) << "the box never grew narrow enough to wrap the number";
    w.close();
}

TEST_F(CallerPopup, StateRoundTripsAndComesBackOnTheScreen) {
    {
        // The inner block ends this window's life before the file is read and before a second
        // window restores itself from it.
        TFormZNCallerBig w;
        w.ShowCaller(caller("7"));
        EXPECT_FALSE(w.CheckBoxTime->isChecked());
        // With the clock off its panel folds to no height at all; turning it on gives it the fixed
        // clock height and starts the timer.
        EXPECT_EQ(w.PanelTime->height(), 0);
        w.CheckBoxTime->click();
        EXPECT_TRUE(w.Timer1->isActive());
        EXPECT_EQ(w.PanelTime->height(), TFormZNCallerBig::ClockHeight);
        w.CheckBoxAddr->click();
        // A right click on the caller text chooses its font.
        whenModalOf<TFormFontChange>([](TFormFontChange* f) {
            f->SpinEditFSize->setValue(40);
            f->ButtonOK->click();
        });
        // The event goes to the viewport, because that is the widget in a text box that receives
        // mouse and menu events. It carries the position twice, local and on the screen.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                               w.MemoCID->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.MemoCID->viewport(), &menu);
        // Polls for the new size instead of checking at once, and on a timeout reports the size
        // that was found.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.MemoCID->font().pointSize() == 40; }, int(kModalWaitMs)))
            << "the caller text's font is " << w.MemoCID->font().pointSize() << " points";
        // The place is the outer corner, title bar included.
        w.resize(700, 500);
        w.move(30, 40);
        w.close();
        EXPECT_FALSE(w.Timer1->isActive());
    }
    const qb::IniFile ini(path("LOG/ZNCALLER.INI"));
    // TIM and ADR are Y for the two boxes clicked above, and INF stays N for the one left alone.
    // Likewise only FSizeCenter follows the font chosen for the caller text, while FSizeTop keeps
    // its 28.
    EXPECT_EQ(ini.readString("BIG", "TIM"), "Y");
    EXPECT_EQ(ini.readString("BIG", "ADR"), "Y");
    EXPECT_EQ(ini.readString("BIG", "INF"), "N");
    EXPECT_EQ(ini.readString("BIG", "FormLeft"), "30");
    EXPECT_EQ(ini.readString("BIG", "FormWidth"), "700");
    EXPECT_EQ(ini.readString("BIG", "FSizeCenter"), "40");
    EXPECT_EQ(ini.readString("BIG", "FSizeTop"), "28");
    {
        TFormZNCallerBig w;
        w.ShowCaller(caller("7"));
        EXPECT_TRUE(w.CheckBoxTime->isChecked());
        EXPECT_TRUE(w.CheckBoxAddr->isChecked());
        EXPECT_EQ(w.pos(), QPoint(30, 40));
        EXPECT_EQ(w.size(), QSize(700, 500));
        // Compared down to the second, so the check needs the test's time to stand still.
        EXPECT_EQ(w.PanelTime->text(), "2025.03.01   10:20:30");
        w.close();
    }
    // Edits the saved place by hand, with a corner off the screen and a size larger than it, to
    // see what the next window makes of it.
    qb::IniFile(path("LOG/ZNCALLER.INI")).writeString("BIG", "FormTop", "-5");
    qb::IniFile(path("LOG/ZNCALLER.INI")).writeString("BIG", "FormLeft", "-5");
    qb::IniFile(path("LOG/ZNCALLER.INI")).writeString("BIG", "FormHeight", "3000");
    qb::IniFile(path("LOG/ZNCALLER.INI")).writeString("BIG", "FormWidth", "3000");
    // Too large, and (saved on a wider screen) past the right edge: the
    // window comes whole onto this screen, title bar and frame counted in.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [left, width] : {std::pair{-5, 3000}, std::pair{1500, 800}}) {
        SCOPED_TRACE(left);
        // Closing a window saves the place it ended up with, so left and width are written anew
        // for each pass. In the second pass the right edge would be at 1500 + 800 = 2300.
        qb::IniFile(path("LOG/ZNCALLER.INI")).writeInteger("BIG", "FormLeft", left);
        qb::IniFile(path("LOG/ZNCALLER.INI")).writeInteger("BIG", "FormWidth", width);
        TFormZNCallerBig w;
        w.ShowCaller(caller("7"));
        EXPECT_TRUE(area.contains(qb::kit::frameRect(&w))) << qb::kit::frameRect(&w).x() << " " << qb::kit::frameRect(&w).width();
        w.close();
    }
}

TEST_F(CallerPopup, F3OpensTheOwnerOrStartsACompanyThroughTheEngine) {
    TFormZNCallerBig w;
    w.ShowCaller(caller("7"));
    EXPECT_EQ(w.ButtonInfo->text(), "고객정보[F3]");
    pressKey(&w, Qt::Key_F3);
    // The owner number arrives right-aligned in ten columns: "7" was given, and nine blanks come
    // before it.
    EXPECT_EQ(opened, QStringList({"M|         7|회선1|c250301-102030123-00042"}));
    w.close();

    // An unregistered caller through the engine with COPON: a new company.
    DataSet log;
    OpenZNCIDT(data(), log, true, false);
    TFormZNCallerMain engine;
    engine.Settings.SCRON = false;
    engine.Settings.BIGON = true;
    engine.Settings.COPON = true;
    engine.SetCallLog(&log);
    // This hook accepts the call but records nothing. If the engine chose it instead of the
    // company hook, the list of created records would stay empty and the size check below would
    // fail.
    engine.OnNewGuest = [](const QString&, const QString&, const QString&) { return true; };
    engine.OnNewCorp = newHook();
    engine.BigView = &w;
    // The engine has no lookup hook here, so the caller cannot be matched to a customer and the
    // pop-up offers a new record.
    engine.IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0419998888", QString(), "q77");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ButtonInfo->text(), "신규고객[F3]");
    EXPECT_TRUE(w.ButtonInfo->isEnabled());
    pressKey(&w, Qt::Key_F3);
    // Stops the test here when nothing was created, as the next lines read the first entry.
    ASSERT_EQ(created.size(), 1);
    // The bare digits come back as a formatted number whose area code is padded to four columns,
    // so 0419998888 reads "041 -999-8888". The call's own key, q77, is handed on unchanged as the
    // last part.
    EXPECT_TRUE(created[0].startsWith("041 -999-8888|")) << qPrintable(created[0]);
    EXPECT_TRUE(created[0].endsWith("|q77"));
    // Without a hook the button is off.
    TCallerPopupArgs bare = caller("");
    bare.OnNewRecord = nullptr;
    w.ShowCaller(bare);
    EXPECT_FALSE(w.ButtonInfo->isEnabled());
    w.close();
}

TEST_F(CallerPopup, MemoIsKeptOnlyForAnOwner) {
    TFormZNCallerBig w;
    QString saved;
    w.OnMemoSaved = [&saved](const QString& t) { saved = t; };
    w.ShowCaller(caller("7"));
    EXPECT_FALSE(w.MemoCall->isReadOnly());
    w.MemoCall->setFocus();
    // The event is the caller's: sendEvent neither keeps nor frees it.
    QFocusEvent focusIn(QEvent::FocusIn);
    // It is the memo gaining focus that turns the save button on. Sending the event directly makes
    // this independent of whether the window really became active.
    QApplication::sendEvent(w.MemoCall, &focusIn);
    EXPECT_TRUE(w.ButtonMemoSave->isEnabled());
    w.MemoCall->setPlainText("배달은 오전에");
    pressKey(&w, Qt::Key_F11);
    EXPECT_FALSE(w.ButtonMemoSave->isEnabled());
    // The file is in the Korean double-byte code page, not UTF-8, with two bytes for each
    // syllable. Trimming takes off a line end that the store may add.
    EXPECT_EQ(fileBytes(path("MEMO/QBM-7.TXT")).trimmed(), QByteArray("\xb9\xe8\xb4\xde\xc0\xba \xbf\xc0\xc0\xfc\xbf\xa1"));
    EXPECT_EQ(saved, "배달은 오전에");
    // Shown again the memo comes from the file; cancel loads it again.
    w.ShowCaller(caller("7"));
    EXPECT_EQ(w.MemoCall->toPlainText().trimmed(), "배달은 오전에");

    // No owner: nothing to type into, nothing written.
    w.ShowCaller(caller(""));
    EXPECT_TRUE(w.MemoCall->isReadOnly());
    QApplication::sendEvent(w.MemoCall, &focusIn);
    EXPECT_FALSE(w.ButtonMemoSave->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to save without an owner. The name checked next is the one the hook would build from
    // an empty number.
    w.MemoSaveClick();
    EXPECT_FALSE(QFileInfo::exists(path("MEMO/QBM-.TXT")));
    w.close();
}

TEST_F(CallerPopup, PictureShowsThroughTheInstalledEntryOnly) {
    QDir().mkpath(path("IMAGE"));
    QDir().mkpath(path("LOG"));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(qb::company::WriteOwnerImage(qb::company::OwnerImagePath(xServerName(), "C12"), picture));
    // Kept so that a save that should not happen shows up as a change in the file.
    const QByteArray before = fileBytes(path("IMAGE/MC12.OLE"));
    // Written before the window is made, so that it comes up with the picture switched on.
    qb::IniFile(path("LOG/ZNCALLER.INI")).writeString("BIG", "PIC", "Y");
    TFormZNCallerBig w;
    w.ShowCaller(caller("        12", "C"));
    EXPECT_TRUE(w.PictureArea->isVisible());
    EXPECT_TRUE(w.PictureBox->isVisible());
    // The picture's number is the owner kind followed by the owner number without its padding, so
    // "C" and "        12" give C12.
    EXPECT_EQ(w.PictureNo(), "C12");
    EXPECT_EQ(w.ShownPicture().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(w.ButtonPicEdit->isEnabled());
    // F10 acts only through its button, off until the picture is edited.
    EXPECT_FALSE(w.ButtonPicSave->isEnabled());
    pressKey(&w, Qt::Key_F10);
    EXPECT_EQ(fileBytes(path("IMAGE/MC12.OLE")), before);
    // Catches the launch and records it, so F9 starts no outside program during the test.
    qb::kit::LaunchScript launched;
    pressKey(&w, Qt::Key_F9);
    EXPECT_EQ(launched.opened().size(), 1);
    EXPECT_TRUE(w.ButtonPicSave->isEnabled());
    pressKey(&w, Qt::Key_F10);
    EXPECT_FALSE(w.ButtonPicSave->isEnabled());
    // The picture was not altered after F9, so saving must give back the same green.
    EXPECT_EQ(qb::company::ReadOwnerImage(path("IMAGE/MC12.OLE")).pixelColor(5, 5), QColor(Qt::green));

    // A customer without a file: no picture; with the right side hidden nothing is read.
    w.ShowCaller(caller("7"));
    EXPECT_FALSE(w.PictureBox->isVisible());
    EXPECT_FALSE(w.ButtonPicEdit->isEnabled());
    w.CheckBoxHide->click();
    EXPECT_FALSE(w.RightPanel->isVisible());

    // Without the entry the area stays hidden and editing off.
    setOwnerPictureOpener({});
    // Shows the right side again, so that the missing opener is the only reason left for the
    // picture area to stay hidden.
    w.CheckBoxHide->click();
    w.ShowCaller(caller("        12", "C"));
    EXPECT_FALSE(w.PictureArea->isVisible());
    EXPECT_FALSE(w.ButtonPicEdit->isEnabled());
    w.close();
}

TEST_F(CallerPopup, PrintGivesOneLandscapeA4PageAndTheClipboardImage) {
    // Emptied first, so the image found later can only have been put there by F7.
    QApplication::clipboard()->clear();
    TFormZNCallerBig w;
    w.ShowCaller(caller("7"));
    pressKey(&w, Qt::Key_F7);
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    const QImage clip = QApplication::clipboard()->image();
    // The image is counted in device pixels, so the window's size is scaled by its pixel ratio
    // before comparing.
    EXPECT_EQ(clip.size(), w.size() * w.devicePixelRatio());
    const QString pdf = TFormZNCallerBig::PrintFileName();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess info;
    // Needs the pdfinfo tool on the search path; without it the wait fails and the test stops
    // here.
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(out);
    // A4 is 297 x 210 mm, which at 72 points to the inch makes about 842 x 595; the larger figure
    // first means landscape.
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)"))) << qPrintable(out);
    w.close();
}

// ---------------------------------------------------------------- the confirmation

namespace {

// The windows of a run: the engine, the caller bar, the pop-up and the
// confirmation, bound as the program block binds them.
struct CallerRun {
    // Declared before the engine, which keeps a pointer to it, and so destroyed after it.
    DataSet log;
    TFormZNCallerMain engine;
    QWidget bar;
    TFormZNCallerBig big;
    TFormZNCallerYN yn;
    QStringList opened;
    // The lookup hook holds a reference to the fixture, so the run must not outlive it. The order
    // matters too: the windows get their names and are registered before they are bound by name.
    explicit CallerRun(CallerFixture& f) {
        OpenZNCIDT(f.data(), log, true, false);
        f.addCustomer("7", "홍길동", "02  -1234-5678");
        engine.Settings.SCRON = false;
        engine.Settings.AUTGO = true;
        engine.Settings.BIGON = true;
        engine.SetCallLog(&log);
        // Answers from the fixture's customers, among them the one added above.
        engine.OnLookup = [&f](const QString& n, const QString&, TCallerData& d) { d = f.lookup(n); };
        engine.OnOpenRecord = [this](QObject*, const TOpenRecordArgs& a) {
            opened << a.Kind + "|" + a.Number;
            return true;
        };
        // A plain widget can stand in for the caller bar because it is found by its object name.
        bar.setObjectName("FormMainQBCaller");
        for (QWidget* w : {static_cast<QWidget*>(&engine), &bar, static_cast<QWidget*>(&big),
                           static_cast<QWidget*>(&yn)})
            qb::kit::WindowRegistry::instance().add(w);
        BindCallerWindows(engine, {"FormZNCallerMain", "FormMainQBCaller", "FormZNCallerBig", "FormZNCallerYN"});
        engine.show();
        bar.show();
    }
    // The digits are those of customer 7's number without blanks and dashes, so this call comes
    // from a registered owner.
    void call() { engine.IncomingCall(1, 1, QString(), "2025.03.01 10:20", "0212345678", QString(), QString()); }
};

} // namespace

TEST_F(CallerPopup, ConfirmationOverAModalDialogClosesTheWorkOnYes) {
    CallerRun run(*this);
    QWidget order;
    order.setObjectName("QBOrder20250301102030");
    order.setWindowFlag(Qt::WindowStaysOnTopHint);
    order.show();
    QDialog dialog;
    dialog.setObjectName("FormSomeQuestion");
    bool overDialog = false;
    // exec() does not return until the dialog closes, so the call has to come from a timer that
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        run.call();
        // Noted while the dialog is still open. A window that does not belong to the modal dialog
        // would be blocked by it and could not take the answer.
        overDialog = run.yn.isVisible() && run.yn.parentWidget() == &dialog && run.big.parentWidget() == &dialog;
        pressKey(&run.yn, Qt::Key_Y);
    });
    // If Yes fails to close the dialog, it ends here with 2, which is not Rejected, so the test
    // fails instead of hanging.
    QTimer::singleShot(10000, &dialog, [&dialog] { dialog.done(2); }); // never waits for ever
    const int result = dialog.exec();
    EXPECT_TRUE(overDialog);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(order.isVisible());
    EXPECT_FALSE(run.big.isVisible());
    EXPECT_FALSE(run.yn.isVisible());
    EXPECT_TRUE(run.bar.isVisible());
    EXPECT_TRUE(run.engine.isVisible());
    EXPECT_EQ(run.opened, QStringList({"M|         7"}));
    // Both went back to being windows of their own.
    EXPECT_EQ(run.big.parentWidget(), nullptr);
    // The dialog is destroyed before the run. Were it still their parent, it would delete these
    // two windows, which are members of the run and not allocated on their own.
    EXPECT_EQ(run.yn.parentWidget(), nullptr);
}

// With the pop-up on, the question comes in front of it and takes the keys
// until it is answered: Esc meant for the pop-up and a "y" typed at the
// order window (as the window system delivers keys) reach neither.
TEST_F(CallerPopup, TheConfirmationTakesTheKeysUntilItIsAnswered) {
    CallerRun run(*this);
    QWidget order;
    order.setObjectName("QBOrder20250301102030");
    auto* name = new QLineEdit(&order);
    order.show();
    activate(&order);
    name->setFocus();
    run.call();
    ASSERT_TRUE(run.yn.isVisible());
    ASSERT_TRUE(run.big.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &run.yn);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&run.yn));
    // It belongs to the pop-up, whichever window was active: a window manager keeps it in front.
    EXPECT_EQ(run.yn.windowHandle()->transientParent(), run.big.windowHandle());
    // Keys are sent to the QWindow, not the widget, so that they pass Qt's check for a modal
    // window. Sent straight to the widget they would arrive in spite of the question.
    QTest::keyClick(run.big.windowHandle(), Qt::Key_Escape);
    QTest::keyClick(order.windowHandle(), Qt::Key_Y);
    EXPECT_TRUE(run.big.isVisible());
    EXPECT_TRUE(name->text().isEmpty()) << qPrintable(name->text());
    EXPECT_TRUE(run.yn.isVisible());
    QTest::keyClick(run.yn.windowHandle(), Qt::Key_N);
    EXPECT_FALSE(run.yn.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Answered, the pop-up takes its keys again.
    activate(&run.big);
    QTest::keyClick(run.big.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(run.big.isVisible());
    // Neither the No nor the Esc may have opened the caller's record.
    EXPECT_TRUE(run.opened.isEmpty());
}

TEST_F(CallerPopup, ConfirmationNoLeavesTheWorkAndIsOfferedOnlyForWork) {
    CallerRun run(*this);
    // Only start windows are shown: not offered.
    run.call();
    EXPECT_FALSE(run.yn.isVisible());
    // The engine, the bar and the pop-up are all visible at this point, yet none of them counts as
    // work.
    EXPECT_EQ(CountWorkWindows(), 0);
    QWidget order;
    order.setObjectName("QBOrder20250301102030");
    order.show();
    EXPECT_EQ(CountWorkWindows(), 1);
    run.call();
    ASSERT_TRUE(run.yn.isVisible());
    EXPECT_TRUE(run.yn.MemoCID2->toPlainText().startsWith(" 수신번호 : 02  -1234-5678"));
    pressKey(&run.yn, Qt::Key_N);
    EXPECT_FALSE(run.yn.isVisible());
    EXPECT_TRUE(order.isVisible());
    EXPECT_TRUE(run.big.isVisible());
    EXPECT_TRUE(run.opened.isEmpty());
    // Brings the count of work windows back to none for the menu item below.
    order.hide();
    // Menu 9 without work says so first, then asks anyway.
    run.engine.MenuAutoCloseTest->trigger();
    EXPECT_EQ(messages.texts().last(), "작업중인 창이 없지만 테스트로 자동닫기가 실행됩니다");
    EXPECT_TRUE(run.yn.isVisible());
    run.yn.close();
    run.big.close();
}

// The engine's menu opens the history, the volume and the bulk delete of the
// recent calls once the windows are bound, and its test item the pop-up.
TEST_F(CallerPopup, EngineMenuOpensTheBoundWindows) {
    CallerRun run(*this);
    run.call();
    for (QAction* a : {run.engine.MenuHistory, run.engine.MenuVolume, run.engine.MenuBulkDelete,
                       run.engine.MenuBigTest, run.engine.MenuAutoCloseTest})
        EXPECT_TRUE(a->isEnabled()) << qPrintable(a->text());
    QStringList shown;
    whenModalOf<TFormZNCallerAll>([&shown](TFormZNCallerAll* w) {
        // One row is the heading, so the single call of this run gives 1.
        shown << w->objectName() + ":" + QString::number(w->Grid->rowCount() - 1);
        pressKey(w, Qt::Key_Escape);
    });
    // Triggering the item runs a modal window and returns only when it closes, which is why the
    // handler that presses Esc is set up beforehand.
    run.engine.MenuHistory->trigger();
    whenModalOf<TFormZNCallerSum>([&shown](TFormZNCallerSum* w) {
        shown << w->objectName() + ":" + QString::number(w->Volume().Total());
        pressKey(w, Qt::Key_Escape);
    });
    run.engine.MenuVolume->trigger();
    whenModalOf<TFormZNCallerComp>([&shown](TFormZNCallerComp* w) {
        shown << w->objectName();
        // The same day at both ends still takes in the run's one call, which is dated 2025.03.01.
        w->xEditFrom->SetText("2025.03.01");
        w->xEditTo->SetText("2025.03.01");
        pressKey(w, Qt::Key_F12);
    });
    messages.answer(true); // the range and its count asked first
    run.engine.MenuBulkDelete->trigger();
    EXPECT_EQ(shown, QStringList({"FormZNCallerAll:1", "FormZNCallerSum:1", "FormZNCallerComp"}));
    // Only the heading row is left in the engine's grid, while the record count of the call log
    // stays at 1.
    EXPECT_EQ(run.engine.Grid->rowCount(), 1);
    EXPECT_EQ(run.log.recCount(), 1);
}
