// The cash-receipt settings window: its defaults, the save of every key, the
// registration-number warning, the layout editor and the test print.
#include "ecash_support.h"
#include "common/pty_pair.h"

#include "core/kit/kit_test_util.h"

#include "billing/cashreceipts/TFormZNECashPrint.h"
#include "billing/cashreceipts/TFormZNECashSet.h"
#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Settings : ::testing::Test, ECashFixture {
    qb::IniFile ini{path("LOG/ZNTYPE.INI")};
    QString key(const char* k) { return ini.readString("ECASH", k, "<none>"); }
};

} // namespace

// Without an [ECASH] section the window shows its defaults ("COM1", although a
// receipt goes to "COM4"); the save writes all fifteen keys as shown.
TEST_F(Settings, DefaultsAndTheSaveOfEveryKey) {
    TFormZNECashSet w;
    w.show();
    EXPECT_EQ(w.windowTitle(), " 현금영수증 환경설정");
    EXPECT_EQ(w.PageControl1->tabText(0), " 1.현금영수증 관련 ");
    EXPECT_EQ(w.PageControl1->tabText(1), " 2.발급자정보 ");
    EXPECT_EQ(w.ComboBoxForm->currentText(), "1.자사제공 A4 표준양식");
    EXPECT_FALSE(w.CheckBoxPr1On->isChecked());
    EXPECT_EQ(std::tuple(w.ComboBoxP1Name->currentText(), w.ComboBoxP1Port->currentText(),
                         w.ComboBoxP1Baud->currentText()),
              std::tuple(QString("SRP350"), QString("COM1"), QString("9600")));
    EXPECT_EQ(w.xEditCpum->Text(), "품목");
    EXPECT_EQ(w.xEditFrNo->Text(), "000-00-00000");
    EXPECT_EQ(w.xEditFrAddr2->Text(), "주소(상세주소)");
    EXPECT_TRUE(w.LabelBizNoWarning->isHidden());
    TECashSet printing;
    ReadECashSet(printing);
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(printing), "/dev/ttyS3");

    w.CheckBoxPr1On->setChecked(true);
    w.ComboBoxP1Port->setCurrentText("COM7");
    w.xEditFrComp->SetText("해솔담 식품");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.result(), TFormZNECashSet::ResultOK);
    EXPECT_EQ(ini.keys("ECASH").size(), 15);
    for (const auto& [k, shown] : QList<QPair<const char*, QString>>{{"CFORM", "1"},
                                                                     {"PR1ON", "Y"},
                                                                     {"P1Name", "SRP350"},
                                                                     {"P1Port", "COM7"},
                                                                     {"P1Baud", "9600"},
                                                                     {"CPUM", "품목"},
                                                                     {"FRNO", "000-00-00000"},
                                                                     {"FRCOMP", "해솔담 식품"},
                                                                     {"FRTEL2", "전화번호2"}})
        EXPECT_EQ(key(k), shown) << k;
    ReadECashSet(printing);
    EXPECT_EQ(TFormZNECashPrint::SerialDevice(printing), "/dev/ttyS6");

    // Shown again: what was saved.
    TFormZNECashSet again;
    again.show();
    EXPECT_TRUE(again.CheckBoxPr1On->isChecked());
    EXPECT_EQ(again.ComboBoxP1Port->currentText(), "COM7");
    EXPECT_EQ(again.xEditFrComp->Text(), "해솔담 식품");
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), TFormZNECashSet::ResultCancel);
}

// A value the lists lack (written by hand) is shown and kept by a save.
TEST_F(Settings, AValueTheListsLackIsKept) {
    setPrinter({{"P1Baud", "115200"}, {"P1Port", "COM31"}});
    TFormZNECashSet w;
    w.show();
    EXPECT_EQ(w.ComboBoxP1Baud->currentText(), "115200");
    w.ButtonSave->click();
    EXPECT_EQ(key("P1Baud"), "115200");
    EXPECT_EQ(key("P1Port"), "COM31");
}

// Leaving the registration number shows the warning when its check digit is
// wrong; blank and zeros pass.
TEST_F(Settings, RegistrationNumberWarning) {
    TFormZNECashSet w;
    w.show();
    for (const auto& [number, warned] : QList<QPair<QString, bool>>{
             {"214-86-12345", true}, {"214-86-12341", false}, {"000-00-00000", false}, {"", false}}) {
        w.xEditFrNo->SetText(number);
        w.xEditFrNo->OnExit();
        EXPECT_EQ(!w.LabelBizNoWarning->isHidden(), warned) << qPrintable(number);
    }
}

// "양식변경" opens the layout in the editor, the program's own put in place
// when the shop has none; a shop's own is never replaced.
TEST_F(Settings, TheLayoutOpensInTheEditor) {
    qb::kit::LaunchScript launched;
    TFormZNECashSet w;
    w.show();
    w.ButtonForm->click();
    ASSERT_EQ(launched.opened().size(), 1);
    const QString form = launched.opened()[0];
    EXPECT_TRUE(form.endsWith("/sys/ZNPRT#56.TXT")) << qPrintable(form);
    QFile f(form);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = qb::cp949::decode(f.readAll());
    EXPECT_TRUE(text.startsWith(".현금영수증\r\n")) << qPrintable(text.left(40));
    EXPECT_TRUE(text.contains(".EOF"));
    f.close();

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("shop's own\r\n");
    f.close();
    w.ButtonForm->click();
    QFile again(form);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "shop's own\r\n");
}

// "시험인쇄" saves what the window shows, then prints the test page on that port.
TEST_F(Settings, TheTestPrintSavesFirst) {
    PtyPair pty(data());
    if (!pty.ready()) GTEST_SKIP() << "socat is not installed";
    setPrinter({{"P1Device", pty.printer}});
    TFormZNECashSet w;
    w.show();
    w.ComboBoxP1Port->setCurrentText("COM2");
    w.ComboBoxP1Baud->setCurrentText("38400");
    w.ButtonTest->click();
    EXPECT_EQ(key("P1Port"), "COM2");
    EXPECT_EQ(key("P1Baud"), "38400");
    EXPECT_EQ(ini.keys("ECASH").size(), 16); // and the device of our own, kept
    const QByteArray page = pty.take(1000);
    EXPECT_TRUE(page.startsWith(QByteArray::fromHex("1B47011B4D301D2112"))) << page.toHex(' ').constData();
    EXPECT_TRUE(page.endsWith(QByteArray("\r\n").repeated(7) + QByteArray::fromHex("1D5601")));
    EXPECT_TRUE(w.isVisible()) << "the test print does not close the window";
    EXPECT_TRUE(messages.texts().isEmpty());
}
