/*
 * Edits the cash-receipt settings held in one INI section. The constructor builds both pages and
 * wires the buttons; at each showing LoadSettings fills the controls from the file, and
 * SaveSettings writes them all back. Both go through issuerEdits for the text boxes, so the two
 * directions use the same keys. The test print depends on the file as well, so it saves before it
 * prints.
 */
#include "billing/cashreceipts/TFormZNECashSet.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/TFormZNECashPrint.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/report/xPrintForm.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qb::billing;
namespace paths = qb::paths;

namespace {

// Looks the key up in ECashSetKeys, the list of keys with their defaults; a key missing there gets
// an empty default.
QString keyDefault(const QString& key) {
    for (const auto& [k, v] : ECashSetKeys())
        if (k == key) return v;
    return QString();
}

TxEdit* edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetMaxLength(maxLength);
    e->SetKeyEnter(true);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// Shows a stored value; one the list lacks (written by hand) is added, so
// that a save keeps it.
void select(QComboBox* c, const QString& value) {
    // Without the added entry setCurrentText would do nothing, as the box is not editable, and the
    // previous choice would stay selected. A stored speed of "57600", for example, is appended
    // after "38400"; a second load finds it and adds no duplicate. The comparison is
    // case-sensitive.
    if (c->findText(value) < 0) c->addItem(value);
    c->setCurrentText(value);
}

} // namespace

TFormZNECashSet::TFormZNECashSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNECashSet"));
    setWindowTitle(QStringLiteral(" 현금영수증 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNECashSet"), 190, 280);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // 1. the receipt and its printer
    auto* receipt = new QWidget;
    ComboBoxForm = combo(receipt, "ComboBoxForm", {QStringLiteral("1.자사제공 A4 표준양식")});
    CheckBoxPr1On =
        new QCheckBox(QStringLiteral("일반 프린터 대신에 영수증 프린터를 직접 설정합니다"), receipt);
    CheckBoxPr1On->setObjectName(QStringLiteral("CheckBoxPr1On"));
    ComboBoxP1Name = combo(receipt, "ComboBoxP1Name",
                           {QStringLiteral("사용안함"), QStringLiteral("SRP350"), QStringLiteral("STP131"),
                            QStringLiteral("HS-P01")});
    QStringList ports{QStringLiteral("LPT1")};
    for (int i = 1; i <= 30; ++i)
        ports << QStringLiteral("COM%1").arg(i);
    ComboBoxP1Port = combo(receipt, "ComboBoxP1Port", ports);
    ComboBoxP1Baud =
        combo(receipt, "ComboBoxP1Baud", {"1200", "2400", "4800", "9600", "14400", "19200", "38400"});
    xEditCpum = edit(receipt, "xEditCpum", 20);
    ButtonForm = new QPushButton(QStringLiteral("양식변경"), receipt);
    ButtonForm->setObjectName(QStringLiteral("ButtonForm"));
    ButtonTest = new QPushButton(QStringLiteral("시험인쇄"), receipt);
    ButtonTest->setObjectName(QStringLiteral("ButtonTest"));
    auto* rl = new QFormLayout(receipt);
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(ComboBoxForm, 1);
    formRow->addWidget(ButtonForm);
    rl->addRow(QStringLiteral("영수증 양식"), formRow);
    rl->addRow(QStringLiteral("품목 표시"), xEditCpum);
    rl->addRow(CheckBoxPr1On);
    rl->addRow(QStringLiteral("프린터 모델"), ComboBoxP1Name);
    rl->addRow(QStringLiteral("연결 포트"), ComboBoxP1Port);
    auto* baudRow = new QHBoxLayout;
    baudRow->addWidget(ComboBoxP1Baud, 1);
    baudRow->addWidget(ButtonTest);
    rl->addRow(QStringLiteral("통신 속도"), baudRow);

    // 2. the issuer
    auto* issuer = new QWidget;
    xEditFrNo = edit(issuer, "xEditFrNo", 0);
    // The mask gives this box its shape, three, two and five digits, which is why it is created
    // with a length of 0 while the other boxes get a real limit.
    xEditFrNo->SetTextFormat(QStringLiteral("999-99-99999"));
    // The number is checked when the box is left, not at each key, so a half-typed number raises
    // no warning.
    xEditFrNo->OnExit = [this] { CheckBizNo(); };
    LabelBizNoWarning = new QLabel(QStringLiteral("사업자등록번호에 오류가 있습니다"), issuer);
    LabelBizNoWarning->setObjectName(QStringLiteral("LabelBizNoWarning"));
    LabelBizNoWarning->setStyleSheet(QStringLiteral("color: red;"));
    xEditFrComp = edit(issuer, "xEditFrComp", 24);
    xEditFrName = edit(issuer, "xEditFrName", 10);
    xEditFrAddr1 = edit(issuer, "xEditFrAddr1", 32);
    xEditFrAddr2 = edit(issuer, "xEditFrAddr2", 32);
    xEditFrUp = edit(issuer, "xEditFrUp", 40);
    xEditFrJong = edit(issuer, "xEditFrJong", 40);
    xEditFrTel1 = edit(issuer, "xEditFrTel1", 14);
    xEditFrTel2 = edit(issuer, "xEditFrTel2", 14);
    auto* il = new QFormLayout(issuer);
    auto* noRow = new QHBoxLayout;
    noRow->addWidget(xEditFrNo);
    noRow->addWidget(LabelBizNoWarning, 1);
    il->addRow(QStringLiteral("사업자등록번호"), noRow);
    il->addRow(QStringLiteral("상호"), xEditFrComp);
    il->addRow(QStringLiteral("대표자"), xEditFrName);
    il->addRow(QStringLiteral("주소"), xEditFrAddr1);
    il->addRow(QString(), xEditFrAddr2);
    il->addRow(QStringLiteral("업태"), xEditFrUp);
    il->addRow(QStringLiteral("종목"), xEditFrJong);
    il->addRow(QStringLiteral("전화번호1"), xEditFrTel1);
    il->addRow(QStringLiteral("전화번호2"), xEditFrTel2);

    PageControl1->addTab(receipt, QStringLiteral(" 1.현금영수증 관련 "));
    PageControl1->addTab(issuer, QStringLiteral(" 2.발급자정보 "));

    ButtonSave = new QPushButton(QStringLiteral("저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Push buttons in a dialog are auto-default, so Enter in a text box could press one of them,
    // for instance start a test print. Turning this off leaves Enter to the boxes.
    for (QPushButton* b : {ButtonForm, ButtonTest, ButtonSave, ButtonCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setFixedSize(560, 420);

    onClick(ButtonSave, [this] {
        // F12 can arrive while a box is still being edited, so that box is left first; if it
        // refuses, nothing is saved and the window stays open.
        if (!leaveFocusedBox()) return;
        // SaveSettings throws when the file cannot be written, so done is not reached and the
        // entries remain on screen.
        SaveSettings();
        done(ResultOK);
    });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    onClick(ButtonForm, [this] { EditForm(); });
    onClick(ButtonTest, [this] { RunTestPrint(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// Pairs each INI key with its text box for both loading and saving. CPUM belongs here too,
// although its box sits on the first page. A key added here also needs an entry in ECashSetKeys if
// its default is not to be empty.
QList<QPair<QString, TxEdit*>> TFormZNECashSet::issuerEdits() const {
    return {{"CPUM", xEditCpum},     {"FRNO", xEditFrNo},       {"FRCOMP", xEditFrComp},
            {"FRNAME", xEditFrName}, {"FRADDR1", xEditFrAddr1}, {"FRADDR2", xEditFrAddr2},
            {"FRUP", xEditFrUp},     {"FRJONG", xEditFrJong},   {"FRTEL1", xEditFrTel1},
            {"FRTEL2", xEditFrTel2}};
}

void TFormZNECashSet::FormShow() {
    // Loading does not call the number check itself, so a warning left from an earlier showing is
    // removed here.
    LabelBizNoWarning->hide();
    LoadSettings();
}

void TFormZNECashSet::LoadSettings() {
    paths::makeDir(xProgramLogDir());
    const qb::IniFile ini(ECashSetFile());
    auto read = [&](const QString& key) { return ini.readString(ECashSection, key, keyDefault(key)); };
    // The file counts forms from 1 and the box from 0: "1" gives index 0. With a single form in
    // the list, "3" gives 2, which is out of range and falls back to 0; the next save then writes
    // 1. Unlike the boxes filled through select, an unknown form is not kept.
    const int form = xStrToInt(read(QStringLiteral("CFORM"))) - 1;
    ComboBoxForm->setCurrentIndex(form >= 0 && form < ComboBoxForm->count() ? form : 0);
    // Only a capital "Y" ticks the box; any other stored value leaves it clear, and a save then
    // writes "N".
    CheckBoxPr1On->setChecked(read(QStringLiteral("PR1ON")) == QLatin1String("Y"));
    select(ComboBoxP1Name, read(QStringLiteral("P1Name")));
    select(ComboBoxP1Port, read(QStringLiteral("P1Port")));
    select(ComboBoxP1Baud, read(QStringLiteral("P1Baud")));
    for (const auto& [key, box] : issuerEdits())
        box->SetText(read(key));
}

void TFormZNECashSet::SaveSettings() {
    // The keys and encodings here must match those LoadSettings reads: the form index goes back to
    // counting from 1, and the tick becomes "Y" or "N". The printer boxes store their visible
    // text, so rewording a list entry changes what is written.
    QList<qb::IniEntry> entries = {
        {QStringLiteral("CFORM"), QString::number(ComboBoxForm->currentIndex() + 1)},
        {QStringLiteral("PR1ON"), CheckBoxPr1On->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
        {QStringLiteral("P1Name"), ComboBoxP1Name->currentText()},
        {QStringLiteral("P1Port"), ComboBoxP1Port->currentText()},
        {QStringLiteral("P1Baud"), ComboBoxP1Baud->currentText()},
    };
    for (const auto& [key, box] : issuerEdits())
        entries.append({key, box->Text()});
    // The folder is created before the write, since it may not exist yet on this PC.
    paths::makeDir(xProgramLogDir());
    if (!qb::writeIniEntries(ECashSetFile(), ECashSection, entries))
        throw qb::Error(QStringLiteral("설정을 저장할 수 없습니다: ") + ECashSetFile());
}

// This only shows or hides the label. A number that fails the check can still be saved.
void TFormZNECashSet::CheckBizNo() {
    LabelBizNoWarning->setVisible(!xCheckBizNo(xEditFrNo->Text()));
}

void TFormZNECashSet::EditForm() {
    // The program's own layout is put in place first when the shop has none.
    const QString form = xPrintFormPath(QLatin1String(TFormZNECashPrint::FormName));
    // The editor opens only when the template is in place; if installing it fails, nothing is
    // opened. The path comes from the same FormName constant the print class declares for its
    // template.
    if (xInstallPrintForm(form)) xOpenInEditor(paths::native(form));
}

void TFormZNECashSet::RunTestPrint() {
    // The print object gets no values from this window, so changed controls count only once they
    // are in the file. They stay saved even if the window is cancelled afterwards. If saving
    // throws, no test page is printed.
    SaveSettings();
    TFormZNECashPrint print;
    print.TestPrint(1);
}
