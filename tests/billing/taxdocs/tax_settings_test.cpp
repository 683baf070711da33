// The tax-invoice settings: the register's reader and the settings window.
#include "common/tempdir.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TFormZNTaxSet.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Names the same file that the window saves to. A later test keeps one such object across a save
// and expects it to return the newly saved values.
qb::IniFile typeIni(const ProgramDirFixture& p) {
    return qb::IniFile(p.path("LOG/ZNTYPE.INI"));
}

} // namespace

TEST(TaxSettings, BeforeTheFirstSaveTheRegisterAndTheWindowHaveTheirOwnDefaults) {
    // The fixture has to exist before the reader or the window is used, because both work in the
    // program folder that p.path points into.
    ProgramDirFixture p;
    const TSGSet s = LoadSgsSettings();
    EXPECT_TRUE(QFileInfo(p.path("LOG")).isDir()) << "the reader makes the LOG folder";
    EXPECT_EQ(s.SGS_SLINEOK(), "Y");
    EXPECT_EQ(s.SGS_SLINE(), "_");
    // No sample supplier: its slots are blank until the shop saves its own.
    for (const QString& blank : {s.SGS_FRNO(), s.SGS_FRNOJONG(), s.SGS_FRCOMP(), s.SGS_FRNAME(), s.SGS_FRADDR1(),
                                 s.SGS_FRUP(), s.SGS_FRJONG(), s.SGS_FRCONTACT(), s.SGS_FRMOBILE(), s.SGS_FREMAIL(),
                                 s.SGS_FRTEL1()})
        EXPECT_EQ(blank, "");
    // The second address line is the exception among the supplier slots: without a stored key it
    // reads as an underscore, not as blank.
    EXPECT_EQ(s.SGS_FRADDR2(), "_");
    EXPECT_TRUE(xSgsSupplierMissing(s));
    EXPECT_EQ(s.SGS_BUGAPER(), "10");
    EXPECT_EQ(s.SGS_GMISMODE(), "0");
    // Counts the slots that have a default. The eleven supplier values checked above are blank, so
    // 36 - 11 = 25 slots must be filled.
    int filled = 0;
    for (const QString& slot : s.Slots)
        filled += slot.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 36 - 11);
    // These positions stay empty as well. Slots therefore has gaps, and a slot's index says
    // nothing about how many settings there are.
    for (int empty : {15, 31, 34, 41, 46, 47})
        EXPECT_TRUE(s.Slots[size_t(empty)].isEmpty()) << empty;

    // There is still no settings file here, so the window shows its own defaults: the bottom line
    // is off and has a caption text, where the reader gave "Y" and an underscore.
    TFormZNTaxSet w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.CheckSLINEOK->isChecked()) << "the window's own default";
    EXPECT_EQ(w.EditSLINE->Text(), "하단여백");
    EXPECT_EQ(w.EditFRCOMP->Text(), "");
    EXPECT_EQ(w.EditFRTEL2->Text(), "");
    EXPECT_EQ(w.ComboSFORM->currentIndex(), 0);
    EXPECT_EQ(w.GroupDETOK->checkedId(), 0);
    EXPECT_EQ(w.GroupGMISMODE->checkedId(), 0);
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.Keys().size(), 37);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), TFormZNTaxSet::ResultCancel);
    EXPECT_FALSE(QFile::exists(p.path("LOG/ZNTYPE.INI"))) << "cancel writes nothing";

    // After one save both agree.
    w.show();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxSet::ResultOK);
    // The reader's defaults apply only while a key is absent. The save wrote the window's values,
    // so "N" now replaces the earlier "Y".
    EXPECT_EQ(LoadSgsSettings().SGS_SLINEOK(), "N");
    EXPECT_EQ(LoadSgsSettings().SGS_SLINE(), "하단여백");
}

TEST(TaxSettings, TheWindowWritesEveryKeyAndTheReaderReturnsThem) {
    ProgramDirFixture p;
    // Collects message boxes for the whole test. The count is expected to be zero after the save,
    // which proves that a doubtful business number does not stop it with a dialog.
    qb::kit::MessageScript messages;
    TFormZNTaxSet w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The layout lists are stored counting from one: index 4 is saved as "5", and index 2 in the
    // next list as "3".
    w.ComboSFORM->setCurrentIndex(4);
    w.ComboGFORM->setCurrentIndex(2);
    w.CheckSLINEOK->setChecked(true);
    w.EditSLINE->SetText("감사합니다");
    // Button 1 of this group is saved as "N", while the next group saves the button's id itself,
    // so its button 2 becomes "2".
    w.GroupDETOK->button(1)->setChecked(true);
    w.GroupGMISMODE->button(2)->setChecked(true);
    w.CheckHANName->setChecked(false);
    w.CheckBUGAOK->setChecked(false);
    w.EditBUGAPER->SetText("5");
    w.CheckChangeNo->setChecked(true);
    w.CheckNEWDAN->setChecked(true);
    w.EditFRTEL2->SetText("02-123-4567");
    w.EditFRCOMP->SetText("해솔상회");

    // A business number that fails the check only warns, and is saved as typed.
    w.PageControl1->setCurrentIndex(3);
    // The number is checked when its box loses the focus. The supplier page must be in front
    // first, since a box on a hidden page cannot take the focus, and moving to the trade name then
    // triggers the check.
    w.EditFRNO->setFocus();
    w.EditFRNO->SetText("123-45-67890");
    w.EditFRCOMP->setFocus();
    EXPECT_TRUE(w.LabelFRNOError->isVisibleTo(&w));
    w.EditFRNO->setFocus();
    // A number of zeros only raises no warning, so the label shown for the previous number has to
    // disappear again.
    w.EditFRNO->SetText("000-00-00000");
    w.EditFRCOMP->setFocus();
    EXPECT_FALSE(w.LabelFRNOError->isVisibleTo(&w));
    // Puts the failing number back, so that the save below is tried with a value that was warned
    // about.
    w.EditFRNO->SetText("123-45-67890");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNTaxSet::ResultOK);
    EXPECT_EQ(messages.count(), 0);

    const qb::IniFile ini = typeIni(p);
    EXPECT_EQ(ini.keys("SGS").size(), 37);
    // Read straight from the file, whereas the values below go through the settings reader.
    EXPECT_EQ(ini.readString("SGS", "SGS_FRTEL2"), "02-123-4567");
    const TSGSet s = LoadSgsSettings();
    EXPECT_EQ(s.SGS_SFORM(), "5");
    EXPECT_EQ(s.SGS_GFORM(), "3");
    EXPECT_EQ(s.SGS_SLINEOK(), "Y");
    EXPECT_EQ(s.SGS_SLINE(), "감사합니다");
    EXPECT_EQ(s.SGS_DETOK(), "N");
    EXPECT_EQ(s.SGS_GMISMODE(), "2");
    EXPECT_EQ(s.SGS_HANName(), "N");
    EXPECT_EQ(s.SGS_BUGAOK(), "N");
    EXPECT_EQ(s.SGS_BUGAPER(), "5");
    EXPECT_EQ(s.SGS_ChangeNo(), "Y");
    EXPECT_EQ(s.SGS_NEWDAN(), "Y");
    EXPECT_EQ(s.SGS_ORGDAN(), "N");
    EXPECT_EQ(s.SGS_FRNO(), "123-45-67890");
    EXPECT_EQ(s.SGS_FRCOMP(), "해솔상회");
    // The key now exists with an empty value, so the reader's underscore default for this line no
    // longer applies.
    EXPECT_EQ(s.SGS_FRADDR2(), "") << "a box left empty stays empty";
    EXPECT_FALSE(xSgsSupplierMissing(s));

    // Shown again, every control reads back what it wrote.
    TFormZNTaxSet again;
    again.show();
    EXPECT_EQ(again.ComboSFORM->currentIndex(), 4);
    EXPECT_EQ(again.GroupDETOK->checkedId(), 1);
    EXPECT_EQ(again.GroupGMISMODE->checkedId(), 2);
    EXPECT_TRUE(again.CheckChangeNo->isChecked());
    EXPECT_EQ(again.EditFRTEL2->Text(), "02-123-4567");
    again.close();
}

TEST(TaxSettings, ValuesTheListsDoNotKnowAreKeptAndKeysIgnoreCase) {
    ProgramDirFixture p;
    QDir().mkpath(p.path("LOG"));
    QFile f(p.path("LOG/ZNTYPE.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section and some keys are in lower case, and the values 7, 9 and X match no choice the
    // window offers.
    f.write("[sgs]\r\nsgs_sform=7\r\nSGS_GMISMODE=9\r\nSGS_DETOK=X\r\nsgs_bugaok=N\r\n");
    f.close();

    const TSGSet s = LoadSgsSettings();
    EXPECT_EQ(s.SGS_SFORM(), "7") << "read back as typed";
    EXPECT_EQ(s.SGS_GMISMODE(), "9");
    EXPECT_EQ(s.SGS_BUGAOK(), "N");

    TFormZNTaxSet w;
    w.show();
    // An index or id of -1 means that nothing is selected, which is how the window shows a stored
    // value it has no entry for.
    EXPECT_EQ(w.ComboSFORM->currentIndex(), -1);
    EXPECT_EQ(w.GroupGMISMODE->checkedId(), -1);
    EXPECT_EQ(w.GroupDETOK->checkedId(), 1) << "any other value than Y shows the summed line";
    EXPECT_FALSE(w.CheckBUGAOK->isChecked());
    w.SaveClick();
    const TSGSet after = LoadSgsSettings();
    EXPECT_EQ(after.SGS_SFORM(), "7") << "an untouched unknown layout is not changed by a save";
    EXPECT_EQ(after.SGS_GMISMODE(), "9");
    // X is not preserved as 7 and 9 are. It had already selected button 1 of its group, so the
    // save writes that button's value, "N".
    EXPECT_EQ(after.SGS_DETOK(), "N");
}

// The supplier tab stores what was typed and nothing else: boxes left empty
// (a number box holding its dashes only) stay empty. Caption words and the
// sample number that earlier versions stored read as empty, in the register
// and in the window, and the next save clears them from the file.
TEST(TaxSettings, TheSupplierTabStoresOnlyWhatWasTyped) {
    ProgramDirFixture p;
    QDir().mkpath(p.path("LOG"));
    qb::IniFile ini = typeIni(p);
    // All but the last of these are captions or the zero number, which must read as empty. The
    // last is an ordinary value and must survive both the reading and the save.
    const QList<QPair<QString, QString>> stored = {
        {"SGS_FRNO", "000-00-00000"}, {"SGS_FRCOMP", "업체명"},    {"SGS_FRNAME", "대표자명"},
        {"SGS_FRCONTACT", "담당자명"}, {"SGS_FRMOBILE", "휴대폰"}, {"SGS_FREMAIL", "이메일주소"},
        {"SGS_FRTEL2", "전화번호2"},   {"SGS_FRUP", "도소매"}};
    for (const auto& [key, value] : stored)
        ASSERT_TRUE(ini.writeString("SGS", key, value));
    const TSGSet s = LoadSgsSettings();
    EXPECT_EQ(s.SGS_FRNO(), "");
    EXPECT_EQ(s.SGS_FRCOMP(), "");
    EXPECT_EQ(s.SGS_FRCONTACT(), "");
    EXPECT_EQ(s.SGS_FRUP(), "도소매") << "a typed value stays";
    EXPECT_TRUE(xSgsSupplierMissing(s));

    TFormZNTaxSet w;
    // Set before show, because it decides which page the window opens on. The supplier page is
    // index 3.
    w.StartPage = TFormZNTaxSet::SupplierPage;
    w.show();
    EXPECT_EQ(w.PageControl1->currentIndex(), 3);
    EXPECT_EQ(w.EditFRCONTACT->Text(), "");
    EXPECT_EQ(w.EditFRMOBILE->Text(), "");
    EXPECT_EQ(w.EditFREMAIL->Text(), "");
    w.EditFRNAME->SetText("김한들");
    w.SaveClick();
    for (const char* key : {"SGS_FRNO", "SGS_FRNOJONG", "SGS_FRCOMP", "SGS_FRCONTACT", "SGS_FRMOBILE",
                            "SGS_FREMAIL", "SGS_FRTEL1", "SGS_FRTEL2", "SGS_FRADDR1", "SGS_FRADDR2"})
        EXPECT_EQ(ini.readString("SGS", key, "<none>"), "") << key;
    EXPECT_EQ(ini.readString("SGS", "SGS_FRNAME"), "김한들");
    EXPECT_EQ(ini.readString("SGS", "SGS_FRUP"), "도소매");
    // The representative alone is no supplier; the trade name or the number is.
    EXPECT_TRUE(xSgsSupplierMissing(LoadSgsSettings()));
    ASSERT_TRUE(ini.writeString("SGS", "SGS_FRCOMP", "해솔상회"));
    EXPECT_FALSE(xSgsSupplierMissing(LoadSgsSettings()));
    // Clears the trade name again, so that the next check passes on the business number alone.
    ASSERT_TRUE(ini.writeString("SGS", "SGS_FRCOMP", ""));
    ASSERT_TRUE(ini.writeString("SGS", "SGS_FRNO", "214-86-12345"));
    EXPECT_FALSE(xSgsSupplierMissing(LoadSgsSettings()));
}
