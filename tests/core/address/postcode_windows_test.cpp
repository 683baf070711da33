// The two postcode maintenance windows and the order dialog of the road-name table.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/kit_test_util.h"

#include "core/address/TFormPostMain.h"
#include "core/address/TFormZipMain.h"
#include "core/address/TFormZipSeek.h"
#include "core/address/TFormZipSort.h"
#include "core/address/ZipCodeTables.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using qb::kit::ListButton;
using qb::tables::DataSet;

namespace {

// Fixture for the window tests: a folder with an empty ZIPCODE table and a POSTCODE table of three
// lots. The lots are added in ascending postcode order, so record numbers and postcode order agree
// until a test adds a record. The message script is a member, so it lasts as long as the fixture.
struct Postcodes : TablesFixture {
    qb::kit::MessageScript messages;
    Postcodes() {
        QDir().mkpath(path("LOG"));
        create(u"POSTCODE", path("ZIPCODE"));
        create(u"ZIPCODE", path("ZIPCODE"));
        DataSet lot;
        OpenPOSTCODE(data(), lot, true, false);
        // DDD "99" and ETC "old" differ from what the rebuild yields, so the rebuild test shows
        // that filled fields are overwritten, while the other two lots show that empty ones are
        // filled.
        addLot(lot, "135-080", "서울", "강남구", "역삼동", "1~100", "99", "old");
        addLot(lot, "339-800", "세종", "조치원읍", "원리", "", "", "");
        addLot(lot, "423-010", "경기", "광명시", "철산동", "", "", "");
    }
    static void addLot(DataSet& t, const char* zip, const char* sido, const char* gugun, const char* dong,
                       const char* bunji, const char* ddd, const char* etc) {
        t.append([&](DataSet& d) {
            d.setField("ZIPCODE", zip);
            d.setField("SIDO", QString::fromUtf8(sido));
            d.setField("GUGUN", QString::fromUtf8(gugun));
            d.setField("DONG", QString::fromUtf8(dong));
            d.setField("BUNJI", QString::fromUtf8(bunji));
            d.setField("DDD", ddd);
            d.setField("ETC", QString::fromUtf8(etc));
        });
    }
    // Reads through a data set of its own, so the values come from the table and not from the
    // window's edit fields. Order 0 is record order: a record just appended is last() even when
    // its postcode sorts earlier.
    QStringList lotColumn(const char* field) {
        DataSet t;
        OpenPOSTCODE(data(), t, false, false);
        t.setOrder(0);
        return columnOf(t, field);
    }
};

} // namespace

TEST(PostMainWindow, BrowseNewWithPresetAndChangeAfterChange) {
    Postcodes p;
    // Both settings have to be stored before the window is built, because the boxes are checked
    // straight after show().
    xWriteFound("POSTAUTO", 1);
    xWriteFound("POSTMODI", 1);
    TFormPostMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 전국우편번호"));
    EXPECT_TRUE(w.CheckBoxAuto->isChecked());
    EXPECT_TRUE(w.CheckBoxModify->isChecked());
    EXPECT_EQ(w.Table().recNo(), 1) << "on the first record";
    EXPECT_EQ(w.LabelCount->text(), "1 / 3");
    EXPECT_EQ(w.xEditZIPCODE->Text(), "135-080");
    EXPECT_TRUE(w.RadioButtonZip->isChecked());
    EXPECT_EQ(w.GroupBoxInput->title(), QStringLiteral("자료조회"));
    EXPECT_FALSE(w.GroupBoxInput->isEnabled());
    EXPECT_TRUE(w.ButtonRebuild->isEnabled());
    const QModelIndex ddd = w.Grid->model()->index(0, 2);
    EXPECT_EQ(w.Grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("지역번호"));
    EXPECT_EQ(ddd.data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));

    // New with "자동입력기능": the current record's values, the postcode's last places open.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxInput->title(), QStringLiteral("신규입력"));
    // The current record is 135-080: "135-" is kept and the last three places are blanked. The
    // selection starts at 4, behind the hyphen, and covers those three places.
    EXPECT_EQ(w.xEditZIPCODE->EditText(), "135-   ");
    EXPECT_EQ(w.xEditZIPCODE->selectionStart(), 4);
    EXPECT_EQ(w.xEditZIPCODE->selectedText().size(), 3);
    EXPECT_EQ(w.xEditGUGUN->Text(), QStringLiteral("강남구"));
    w.xEditZIPCODE->SetText("135-081");
    w.xEditDONG->SetText(QStringLiteral("도곡동"));
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxInput->title(), QStringLiteral("자료조회"));
    // Only the postcode and the dong were typed. "서울", "강남구" and "1~100" come from the preset, and
    // saving joins the parts into ETC.
    EXPECT_EQ(p.lotColumn("ETC").last(), QStringLiteral("서울 강남구 도곡동 1~100"));
    EXPECT_EQ(w.Table().recCount(), 4);

    // Change with "자동수정기능": the next record becomes current; at the end the last stays.
    w.GoToRecord(2);
    QTest::keyClick(&w, Qt::Key_F3);
    w.xEditBUNJI->SetText("1");
    QTest::keyClick(&w, Qt::Key_F12);
    // Saving builds ETC anew from the parts and writes the seeded "세종" as "세종시". Index 1 is record
    // 2, the one just changed.
    EXPECT_EQ(p.lotColumn("ETC")[1], QStringLiteral("세종시 조치원읍 원리 1"));
    EXPECT_EQ(w.Table().fieldTrim("ZIPCODE"), "423-010");
    w.GoLast();
    // The record number is remembered, not assumed to be 4: in postcode order the appended 135-081
    // is not the last record, 423-010 is.
    const qint64 last = w.Table().recNo();
    QTest::keyClick(&w, Qt::Key_F3);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.Table().recNo(), last);

    // The boxes are kept on close.
    w.CheckBoxAuto->setChecked(false);
    w.close();
    EXPECT_EQ(xReadFound("POSTAUTO"), 0);
    EXPECT_EQ(xReadFound("POSTMODI"), 1);
}

TEST(PostMainWindow, DeleteSortRebuildAndSearch) {
    Postcodes p;
    TFormPostMain w;
    w.show();

    // Sorted by address: the address column is the yellow one, the area code keeps its blue.
    w.RadioButtonEtc->click();
    EXPECT_EQ(w.Table().order(), 2);
    EXPECT_EQ(w.Grid->model()->index(0, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(w.Grid->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xA6, 0xCA, 0xF0));
    w.RadioButtonZip->click();
    EXPECT_EQ(w.Table().order(), 1);

    // "자료구성[F7]": every record's ETC and area code anew.
    p.messages.answer(true);
    // The answer is queued first because the question is asked and answered while this key press
    // is being handled.
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(p.messages.shown()[0].text,
              QStringLiteral("이 작업은 지역번호(DDD)와 행정단위주소를 재구성합니다.\r"
                             "평상시는 이 작업을 하실 필요가 없습니다\r\r확실히 실행하겠습니까?"));
    EXPECT_EQ(p.lotColumn("ETC"),
              (QStringList{QStringLiteral("서울 강남구 역삼동 1~100"), QStringLiteral("세종시 조치원읍 원리"),
                           QStringLiteral("경기 광명시 철산동")}));
    // The area code does not follow from the province alone: 광명시 lies in 경기 but gets 02, like 서울.
    EXPECT_EQ(p.lotColumn("DDD"), (QStringList{"02", "044", "02"}));
    EXPECT_FALSE(w.editing());

    // Search: the address window's chosen row becomes current.
    whenModal([](QWidget* m) {
        auto* s = qobject_cast<TFormZipSeek*>(m);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->PageControl1->currentIndex(), 1);
        s->EditSeek->setText(QStringLiteral("철산"));
        s->Search();
        QTest::keyClick(s, Qt::Key_F12);
    });
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.Table().recNo(), 3);

    // Delete asks with the postcode and the address.
    p.messages.answer(true);
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(p.messages.last(), QStringLiteral("423-010\r\r경기 광명시 철산동\r\r확실히 삭제하겠습니까?"));
    EXPECT_EQ(w.Table().count(), 2);
    w.close();
}

TEST(PostMainWindow, RebuildFollowsTheAdministratorRight) {
    Postcodes p;
    // Both entries must be in place before the window is built. With them set to "N" the rebuild
    // is closed to the user, while searching stays open.
    qb::IniFile(p.path("LOG/ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
    qb::IniFile(p.path("LOG/ZNSTRING.INI")).writeString("PASS", "SUP", "N");
    TFormPostMain w;
    w.show();
    EXPECT_FALSE(w.ButtonRebuild->isEnabled());
    // The key is tried as well as the button, since a shortcut could still reach the rebuild. No
    // message at all means that not even the question was asked.
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(p.messages.count(), 0);
    EXPECT_TRUE(w.button(ListButton::Search)->isEnabled());
    w.close();
}

// A new data folder has no lot-number postcodes: the window says where they
// belong, shows empty, and its rebuild says why it does nothing.
TEST(PostMainWindow, WithoutThePostcodeTableItSaysSo) {
    // The plain fixture is used because Postcodes would create the table. The message script must
    // exist before the window, which reports the missing table while opening.
    TablesFixture fx;
    QDir().mkpath(fx.path("LOG"));
    qb::kit::MessageScript messages;
    TFormPostMain w;
    w.show();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("자료실에서 전국우편번호(지번주소) 자료를 다운받아 설치하셔야 합니다")))
        << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("POSTCODE.DBF"));
    EXPECT_FALSE(QFileInfo::exists(fx.path("POSTCODE.DBF"))) << "shipped data is never made empty";

    // Cleared so that the count of 1 below belongs to F7 alone.
    messages.clear();
    ASSERT_TRUE(w.ButtonRebuild->isEnabled());
    QTest::keyClick(&w, Qt::Key_F7);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("우편번호 자료가 없으므로 재구성할 자료가 없습니다.")));
    EXPECT_EQ(messages.shown()[0].kind, qb::kit::BoxKind::Message);
    w.close();
}

TEST(ZipMainWindow, SortNewAndImports) {
    Postcodes p;
    TFormZipMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 전국도로명주소"));

    // A new record starts from the values shown; save builds the road-name address.
    QTest::keyClick(&w, Qt::Key_F2);
    w.xEditZIPCODE->SetText("445-894");
    w.xEditSIDO->SetText(QStringLiteral("경기도"));
    w.xEditGUGUN->SetText(QStringLiteral("화성시"));
    w.xEditDONG->SetText(QStringLiteral("봉담읍"));
    w.xEditDNAME->SetText(QStringLiteral("동화길"));
    w.xEditDDD->SetText("031");
    QTest::keyClick(&w, Qt::Key_F12);
    // ETC leaves out the province, and a 읍 stands before the road name. The import below puts a 동
    // in parentheses behind the road instead.
    EXPECT_EQ(w.Table().fieldTrim("ETC"), QStringLiteral("화성시 봉담읍 동화길"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(w.xEditSIDO->Text(), QStringLiteral("경기도"));
    w.xEditZIPCODE->SetText("100-011");
    w.xEditSIDO->SetText(QStringLiteral("서울특별시"));
    w.xEditGUGUN->SetText(QStringLiteral("중구"));
    // The new record starts with the previous one's values, so 봉담읍 has to be emptied or it would
    // end up in this address.
    w.xEditDONG->SetText(QString());
    w.xEditDNAME->SetText(QStringLiteral("세종대로"));
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.Table().fieldTrim("ETC"), QStringLiteral("중구 세종대로"));

    // "정렬[F6]": the key 2 orders by address and closes.
    whenModal([](QWidget* m) {
        ASSERT_TRUE(qobject_cast<TFormZipSort*>(m));
        EXPECT_EQ(m->windowTitle(), QStringLiteral(" 정렬순서"));
        QTest::keyClick(m, Qt::Key_2);
    });
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_EQ(w.Table().order(), 2);

    // The postal import through the pop-up, into the window's own table.
    const QString source = p.path("down");
    // importFolder() depends on this entry, so it is written before the list of source files is
    // asked for.
    qb::IniFile(p.path("LOG/ZNUSER.INI")).writeString("ZIPCODE", "ImportFolder", source);
    QDir().mkpath(source + "/우편번호");
    // Each expected source file is created, but only the one for 서울특별시 gets a line; the others
    // stay empty and must not stop the import.
    for (const QString& f : qb::zip::postalSourceFiles(qb::zip::importFolder())) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (f.contains(QStringLiteral("서울특별시")))
            file.write(qb::cp949::encode(u"135080||서울특별시|강남구||1|테헤란로||||||역삼동\r\n"));
    }
    p.messages.answer(true);
    w.ItemPostal->trigger();
    EXPECT_TRUE(p.messages.shown().last().text.startsWith(QStringLiteral("우정사업본부(")));
    EXPECT_EQ(p.messages.count(), 1) << p.messages.last().toStdString();
    EXPECT_TRUE(w.LabelStatus->text().startsWith(QStringLiteral("13/ 13 ")));
    // The two records typed above are gone: the import replaces the contents of the table. It also
    // returns from address order 2 to postcode order 1.
    EXPECT_EQ(w.Table().recCount(), 1);
    EXPECT_EQ(w.Table().order(), 1);
    EXPECT_EQ(w.Table().fieldTrim("ETC"), QStringLiteral("강남구 테헤란로 (역삼동)"));
    EXPECT_EQ(w.xEditZIPCODE->Text(), "135-080");

    // Answered no: nothing happens.
    w.ItemMatch->trigger();
    // No answer is queued this time. The count rises from 1 to 2 for the question alone, and no
    // matching table is created.
    EXPECT_EQ(p.messages.count(), 2);
    EXPECT_FALSE(QFile::exists(p.path("ZIPCODE/ZIPSW.DBF")));
    w.close();
}
