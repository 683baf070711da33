// The users window: 30 rows over the encrypted users table and the two
// switches of the shared settings file.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "common/elsewhere.h"
#include "common/full_disk.h"

#include "core/kit/kit_test_util.h"

#include "core/main/TFormMainQB.h"
#include "core/admin/TFormZNPass21.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <ostream>

using qb::IniFile;
using qb::tables::DataSet;

namespace {

using Form = TFormZNPass21;

struct Stored {
    QString name, id, pass;
    QStringList cells;
};

class UsersWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { fx.create(u"ZNPASS21"); }

    // The records of the table, in record order, trimmed.
    QList<Stored> records() {
        DataSet ds;
        OpenZNPASS21(fx.data(), ds, false, false);
        QList<Stored> list;
        for (qint64 r = 1; r <= ds.recCount(); ++r) {
            ds.go(r);
            Stored s{ds.fieldTrim("UserName"), ds.fieldTrim("UserID"), ds.fieldTrim("UserPass"), {}};
            for (int c = 0; c < Form::CellCount; ++c)
                s.cells << ds.fieldTrim(Form::CellField(c));
            list << s;
        }
        return list;
    }
    void addRecord(const Stored& s) {
        DataSet ds;
        OpenZNPASS21(fx.data(), ds, true, false);
        ds.append([&s](DataSet& d) {
            d.setField("UserName", s.name);
            d.setField("UserID", s.id);
            d.setField("UserPass", s.pass);
            for (int c = 0; c < s.cells.size(); ++c)
                d.setField(Form::CellField(c), s.cells[c]);
        });
    }
    static QStringList cells(const Form& w, int row) {
        QStringList list;
        for (QLabel* l : w.StaticText[size_t(row)])
            list << l->text();
        return list;
    }
    IniFile shared() { return IniFile(fx.path("LOG/ZNUSER.INI")); }

    TablesFixture fx;
    qb::kit::MessageScript messages;
};

const QStringList kAllGranted = {"가능", "가능", "가능", "가능", "가능", "가능", "가능", "사용"};
const QStringList kNothing = {"불가", "불가", "불가", "불가", "불가", "불가", "불가", "중지"};

} // namespace

TEST_F(UsersWindowTest, AnEmptyTableShowsTheAdministratorAndStoresThirtyRecords) {
    Form w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 로그인 - 사용자 등록(ID/Password)"));
    EXPECT_TRUE(w.CheckBoxNoUse->isChecked()); // login off by default
    EXPECT_FALSE(w.CheckBoxSeekLogOk->isChecked());
    EXPECT_TRUE(w.ButtonOK->isEnabled());
    EXPECT_EQ(w.xEditUserName[0]->Text(), QStringLiteral("전산관리자"));
    EXPECT_EQ(cells(w, 0), kAllGranted);
    for (int r = 1; r < Form::RowCount; ++r) {
        EXPECT_EQ(w.xEditUserName[size_t(r)]->Text(), QString()) << r;
        EXPECT_EQ(cells(w, r), kNothing) << r;
    }
    // Colours follow the words: blue for a right or "사용", red otherwise.
    const auto fontOf = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_EQ(fontOf(w.StaticText[0][Form::Ena]), qb::kit::toQColor(0xFF0000));
    EXPECT_EQ(fontOf(w.StaticText[1][Form::Add]), qb::kit::toQColor(0x0000FF));
    EXPECT_EQ(w.StaticText[4][Form::Cos]->objectName(), QStringLiteral("StaticTextCos05"));
    EXPECT_EQ(w.xEditUserPass[29]->objectName(), QStringLiteral("xEditUserPass30"));

    w.xEditUserID[0]->SetText(QStringLiteral("admin"));
    w.xEditUserPass[0]->SetText(QStringLiteral("1234"));
    w.ButtonOK->click();
    EXPECT_EQ(w.result(), Form::ResultOK);
    EXPECT_EQ(messages.count(), 0);

    const QList<Stored> list = records();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list[0].name, QStringLiteral("전산관리자"));
    EXPECT_EQ(list[0].id, QStringLiteral("admin"));
    EXPECT_EQ(list[0].pass, QStringLiteral("1234"));
    EXPECT_EQ(list[0].cells, kAllGranted);
    EXPECT_EQ(list[29].cells, kNothing);
    EXPECT_EQ(shared().readString("PASS", "PassNoUse"), QStringLiteral("Y"));
    EXPECT_EQ(shared().readString("PASS", "SeekLogOk"), QStringLiteral("N"));
}

TEST_F(UsersWindowTest, RowsAndSwitchesAreStoredAndShownAgain) {
    // Record 1 claims other rights: row 1 shows and stores its fixed ones.
    addRecord({"아무개", "boss", "pw", {"불가", "불가", "불가", "불가", "불가", "불가", "불가", "중지"}});
    // Rights never set are granted, except the administrator's; "enabled" as stored.
    addRecord({"김영희", "kim", "k1", {"", "", "", "", "", "", "", ""}});
    addRecord({"박철수", "park", "p1", {"가능", "불가", "가능", "불가", "가능", "불가", "가능", "사용"}});
    {
        Form w;
        w.show();
        EXPECT_EQ(w.xEditUserName[0]->Text(), QStringLiteral("전산관리자"));
        EXPECT_EQ(w.xEditUserID[0]->Text(), QStringLiteral("boss"));
        EXPECT_EQ(cells(w, 0), kAllGranted);
        EXPECT_EQ(w.xEditUserName[1]->Text(), QStringLiteral("김영희"));
        EXPECT_EQ(cells(w, 1), QStringList({"가능", "가능", "가능", "가능", "가능", "가능", "불가", ""}));
        EXPECT_EQ(cells(w, 2), QStringList({"가능", "불가", "가능", "불가", "가능", "불가", "가능", "사용"}));
        EXPECT_EQ(cells(w, 3), kNothing);

        // Clicks toggle rows 2 to 30; row 1 takes none.
        QTest::mouseClick(w.StaticText[0][Form::Add], Qt::LeftButton);
        EXPECT_EQ(w.StaticText[0][Form::Add]->text(), QStringLiteral("가능"));
        QTest::mouseClick(w.StaticText[1][Form::Sup], Qt::LeftButton); // 불가 -> 가능
        QTest::mouseClick(w.StaticText[1][Form::Ena], Qt::LeftButton); // blank -> 중지
        QTest::mouseClick(w.StaticText[1][Form::Ena], Qt::LeftButton); // 중지 -> 사용
        QTest::mouseClick(w.StaticText[2][Form::Rep], Qt::LeftButton); // 불가 -> 가능
        QTest::mouseClick(w.StaticText[2][Form::Add], Qt::LeftButton); // 가능 -> 불가
        EXPECT_EQ(cells(w, 1), QStringList({"가능", "가능", "가능", "가능", "가능", "가능", "가능", "사용"}));
        EXPECT_EQ(w.StaticText[2][Form::Add]->palette().color(QPalette::WindowText),
                  qb::kit::toQColor(0x0000FF));

        // A row without an ID is stored stopped, whatever its cell shows.
        w.xEditUserName[3]->SetText(QStringLiteral("이름만"));
        QTest::mouseClick(w.StaticText[3][Form::Ena], Qt::LeftButton);
        EXPECT_EQ(w.StaticText[3][Form::Ena]->text(), QStringLiteral("사용"));
        w.xEditUserID[2]->SetText(QString());

        w.CheckBoxNoUse->setChecked(false);
        w.CheckBoxSeekLogOk->setChecked(true);
        w.ButtonOK->click();
        EXPECT_EQ(w.result(), Form::ResultOK);
    }
    const QList<Stored> list = records();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list[0].name, QStringLiteral("전산관리자"));
    EXPECT_EQ(list[0].cells, kAllGranted);
    EXPECT_EQ(list[1].cells, QStringList({"가능", "가능", "가능", "가능", "가능", "가능", "가능", "사용"}));
    EXPECT_EQ(list[2].cells, QStringList({"불가", "가능", "가능", "불가", "가능", "불가", "가능", "중지"}));
    EXPECT_EQ(list[3].name, QStringLiteral("이름만"));
    EXPECT_EQ(list[3].cells.last(), QStringLiteral("중지"));

    // The first switch is the login switch every PC reads.
    EXPECT_EQ(shared().readString("PASS", "PassNoUse"), QStringLiteral("N"));
    EXPECT_EQ(shared().readString("PASS", "SeekLogOk"), QStringLiteral("Y"));
    EXPECT_FALSE(xPassNoUse());

    Form again;
    again.show();
    EXPECT_FALSE(again.CheckBoxNoUse->isChecked());
    EXPECT_TRUE(again.CheckBoxSeekLogOk->isChecked());
    EXPECT_EQ(again.xEditUserID[1]->Text(), QStringLiteral("kim"));
    EXPECT_EQ(cells(again, 2), list[2].cells);

    // Ticked again, the rights checks are off again.
    again.CheckBoxNoUse->setChecked(true);
    again.ButtonOK->click();
    EXPECT_TRUE(xPassNoUse());
    EXPECT_EQ(records().size(), 30);
}

TEST_F(UsersWindowTest, CancelAndMissingRightsStoreNothing) {
    {
        Form w;
        w.show();
        w.CheckBoxNoUse->setChecked(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.result(), Form::ResultCancel);
    }
    EXPECT_TRUE(records().isEmpty());
    EXPECT_FALSE(shared().valueExists("PASS", "PassNoUse"));

    // Login on and no administrator right on this PC: the window can only be closed.
    shared().writeString("PASS", "PassNoUse", "N");
    xWriteString(QStringLiteral("PASS"), QStringLiteral("SUP"), QStringLiteral("N"));
    Form w;
    w.show();
    EXPECT_FALSE(w.ButtonOK->isEnabled());
    w.hide();
}

// Rows that could not be read are defaults; they never overwrite the users.
TEST_F(UsersWindowTest, ATableThatCannotBeOpenedIsNotOverwritten) {
    QFile::remove(fx.path("ZNPASS21.DBF"));
    Form w;
    w.show();
    ASSERT_EQ(messages.count(), 1); // the engine's text
    EXPECT_EQ(w.xEditUserName[0]->Text(), QStringLiteral("전산관리자"));
    w.CheckBoxNoUse->setChecked(false);
    messages.clear();
    w.ButtonOK->click();
    EXPECT_TRUE(w.isVisible()); // not closed
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(shared().valueExists("PASS", "PassNoUse"));
    EXPECT_FALSE(QFile::exists(fx.path("ZNPASS21.DBF")));
    w.hide();
}

// A full disk refuses the switches: no empty settings file is left in their
// place, and the message names the file as it lies on disk and why.
TEST_F(UsersWindowTest, SwitchesAFullDiskRefusesLeaveNoFileAndSayWhy) {
    QB_ON_FULL_DISK();
    QDir().mkpath(fx.path("LOG"));
    Form w;
    w.show();
    w.CheckBoxNoUse->setChecked(false);
    {
        fulldisk::Full full(fx.path("LOG"));
        w.ButtonOK->click();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(fx.path("LOG/ZNUSER.INI")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("설정을 저장할 수 없습니다.\r\r") +
                                           fx.path("LOG/ZNUSER.INI") + QStringLiteral("\r사유 : 디스크 공간 부족\r")))
        << messages.last().toStdString();
    w.hide();
}

// Two PCs with the window open on one users table. A store writes only the
// rows this PC changed: another PC's new user stays. A row both changed, or
// rows another PC added to a table this window showed short, are not written
// over: the stale-save message, "아니오" keeps the input, "예" shows what is
// stored. F12 stores from the ID box as the button does.
TEST_F(UsersWindowTest, UsersAnotherPCStoredMeanwhileStay) {
    addRecord({"", "admin", "1", kAllGranted});
    for (int r = 2; r <= 30; ++r)
        addRecord({"", "", "", kNothing});
    const auto elsewhere = [&](int row, const Stored& user) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            OpenZNPASS21(fx.data(), ds, true, false);
            ds.go(row);
            ds.change([&](DataSet& d) {
                d.setField("UserName", user.name);
                d.setField("UserID", user.id);
            });
        }));
    };
    {
        Form w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        elsewhere(2, {"김둘", "kim02", "", {}});
        w.xEditUserName[2]->SetText(QStringLiteral("박셋"));
        w.xEditUserID[2]->setFocus();
        typeText(w.xEditUserID[2], "park03");
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('|').toStdString();
        EXPECT_EQ(w.result(), Form::ResultOK);
    }
    QList<Stored> list = records();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list[1].name + '/' + list[1].id, QStringLiteral("김둘/kim02"));
    EXPECT_EQ(list[2].name + '/' + list[2].id, QStringLiteral("박셋/park03"));

    Form w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    elsewhere(4, {"최넷", "choi04", "", {}});
    w.xEditUserName[3]->SetText(QStringLiteral("정넷"));
    w.xEditUserID[1]->SetText(QStringLiteral("kim2"));
    messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.xEditUserName[3]->Text(), QStringLiteral("정넷"));
    list = records();
    EXPECT_EQ(list[3].name, QStringLiteral("최넷"));
    EXPECT_EQ(list[1].id, QStringLiteral("kim02")) << "nothing written";

    messages.clear();
    messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.xEditUserName[3]->Text(), QStringLiteral("최넷"));
    EXPECT_EQ(w.xEditUserID[1]->Text(), QStringLiteral("kim02"));
    w.xEditUserPass[3]->SetText(QStringLiteral("pw4"));
    messages.clear();
    w.ButtonOK->click();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.result(), Form::ResultOK);
    list = records();
    EXPECT_EQ(list[3].name + '/' + list[3].id + '/' + list[3].pass, QStringLiteral("최넷/choi04/pw4"));
}

// Both PCs store their first users into an empty table: the second store
// finds the records the first added and writes nothing over them.
TEST_F(UsersWindowTest, RecordsAnotherPCAddedToAnEmptyTableStay) {
    Form w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(runElsewhere([&] {
        for (int r = 1; r <= 30; ++r)
            addRecord({r == 2 ? "김둘" : "", r == 2 ? "kim02" : "", "", kNothing});
    }));
    w.xEditUserID[2]->SetText(QStringLiteral("park03"));
    messages.answer(false);
    w.ButtonOK->click();
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_TRUE(w.isVisible());
    const QList<Stored> list = records();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list[1].id, QStringLiteral("kim02"));
    EXPECT_EQ(list[2].id, QString());
    w.hide();
}

TEST_F(UsersWindowTest, TheMainMenuOpensIt) {
    qb::kit::WindowRegistry::instance().clear();
    TFormMainQB main;
    main.UpdateMenuState();
    QAction* item = main.MenuAction(QStringLiteral("사용자 등록 (ID/&Password)"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    QString title;
    QWidget* owner = nullptr;
    whenModal([&](QWidget* m) {
        title = m->windowTitle();
        owner = m->parentWidget();
        auto* w = qobject_cast<Form*>(m);
        ASSERT_NE(w, nullptr);
        w->xEditUserID[1]->SetText(QStringLiteral("clerk"));
        w->ButtonOK->click();
    });
    item->trigger();
    EXPECT_EQ(title, QStringLiteral(" 로그인 - 사용자 등록(ID/Password)"));
    EXPECT_EQ(owner, &main);
    const QList<Stored> list = records();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list[1].id, QStringLiteral("clerk"));
}
