/*
 * Gathers the scope of a period report in a modal dialog: two dates, three switches, a three-way
 * VAT choice and two text filters. FormShow fills the widgets from FromDate, ToDate and the stored
 * settings, so the opener must set the dates before showing the dialog. Choices live in the
 * widgets until Set copies them into the public members and raises Accepted. FormClose stores what
 * the widgets hold, not the members, so it also keeps choices that Set never took.
 */
#include "ledgers/cashbook/TFormZNScope93.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qb::ledgers {

namespace {

// "Y" means the box is ticked, and the boxes are worded negatively: "Y" for subtotals leaves them
// out of the report.
QString yesNo(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

// A filter box: "_" and blanks stand for none.
QString scopeFilter(const TxEdit* box) {
    // Trimming comes before the comparison, so " _ " counts as no filter just as "_" does. Only a
    // lone underscore is special: "a_b" stays a filter.
    const QString text = xTrim(box->Text());
    return text == QLatin1String("_") ? QString() : text;
}

// FormShow reads the two filters through this reader, while FormClose writes them with
// xWriteString. Section and key names must therefore stay the same in both places.
IniFile scopeStrings() {
    return IniFile(xProgramLogFile(QStringLiteral("ZNSTRING.INI")));
}

} // namespace

TFormZNScope93::TFormZNScope93(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNScope93"));
    setWindowTitle(QStringLiteral(" 기간별 세부내역서"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNScope93"), 330, 360);

    // The date boxes start as children of the dialog; adding them to the group's layout moves them
    // into the group box.
    xEditFrom = entryBox(this, QStringLiteral("xEditFrom"), 0, QStringLiteral("9999.99.99"));
    xEditTo = entryBox(this, QStringLiteral("xEditTo"), 0, QStringLiteral("9999.99.99"));
    auto* period = new QGroupBox(QStringLiteral("출력기간"), this);
    auto* p = new QHBoxLayout(period);
    p->addWidget(xEditFrom);
    p->addWidget(new QLabel(QStringLiteral("~"), period));
    p->addWidget(xEditTo);
    p->addStretch(1);

    // The radio buttons need this common parent: Qt makes sibling radio buttons exclusive, so
    // checking one clears the other two. FormShow relies on that and checks just one. The check
    // boxes beside them stay independent.
    auto* options = new QGroupBox(QStringLiteral("출력선택"), this);
    CheckBoxNoZNB02 = new QCheckBox(QStringLiteral("적요별 소계를 출력하지 않습니다."), options);
    CheckBoxNoZNB02->setObjectName(QStringLiteral("CheckBoxNoZNB02"));
    CheckBoxNoZNB03 = new QCheckBox(QStringLiteral("비고별 소계를 출력하지 않습니다."), options);
    CheckBoxNoZNB03->setObjectName(QStringLiteral("CheckBoxNoZNB03"));
    CheckBoxNoZNB13 = new QCheckBox(QStringLiteral("잔액 항목을 출력하지 않습니다."), options);
    CheckBoxNoZNB13->setObjectName(QStringLiteral("CheckBoxNoZNB13"));
    RadioButtonVat = new QRadioButton(QStringLiteral("부가세가 포함된 자료만 인쇄합니다."), options);
    RadioButtonVat->setObjectName(QStringLiteral("RadioButtonVat"));
    RadioButtonNoVat = new QRadioButton(QStringLiteral("부가세가 포함되지 않은 자료만 인쇄합니다."), options);
    RadioButtonNoVat->setObjectName(QStringLiteral("RadioButtonNoVat"));
    RadioButtonAll = new QRadioButton(QStringLiteral("모든 자료를 인쇄합니다."), options);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    auto* o = new QVBoxLayout(options);
    // The element type is spelled out because the list mixes check boxes and radio buttons, from
    // which no common pointer type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxNoZNB02, CheckBoxNoZNB03, CheckBoxNoZNB13,
                                                      RadioButtonVat, RadioButtonNoVat, RadioButtonAll})
        o->addWidget(w);

    auto* filters = new QGroupBox(QStringLiteral("조건지정"), this);
    xEditZNB02 = entryBox(filters, QStringLiteral("xEditZNB02"), 12);
    xEditZNB02->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB03 = entryBox(filters, QStringLiteral("xEditZNB03"), 26);
    xEditZNB03->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonTable = newButton("ButtonTable", QStringLiteral("테이블"));
    ButtonBlank = newButton("ButtonBlank", QStringLiteral("공 백"));
    auto* f = new QGridLayout(filters);
    f->addWidget(new QLabel(QStringLiteral("적    요"), filters), 0, 0);
    f->addWidget(xEditZNB02, 0, 1);
    f->addWidget(ButtonTable, 0, 2);
    f->addWidget(new QLabel(QStringLiteral("비    고"), filters), 1, 0);
    f->addWidget(xEditZNB03, 1, 1);
    f->addWidget(ButtonBlank, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("적요와 비고를 지정하게 되면 해당 조건에 해당"), filters), 2, 0, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("하는 자료만을 출력합니다."), filters), 3, 0, 1, 3);
    xEditZNB02->setFixedWidth(120);
    xEditZNB03->setFixedWidth(220);

    ButtonSet = newButton("ButtonSet", QStringLiteral("설정[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonSet, [this] { Set(); });
    onClick(ButtonCancel, [this] { reject(); });
    onClick(ButtonTable, [this] { PickSummary(); });
    // Empties the boxes only; SummaryFilter and RemarkFilter keep their values until Set runs.
    onClick(ButtonBlank, [this] {
        xEditZNB02->SetText(QString());
        xEditZNB03->SetText(QString());
    });
    bindKey(Qt::Key_F12, ButtonSet);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSet);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(period);
    l->addWidget(options);
    l->addWidget(filters);
    l->addLayout(buttons);
    // Must come last: the size hint counts the finished layouts and the fixed box widths set
    // above, and the window cannot be resized afterwards.
    setFixedSize(sizeHint());
}

void TFormZNScope93::FormShow() {
    const QString s = Section();
    // Without a stored value the default "Y" ticks the box, so a first report comes without
    // subtotals and balance. Any stored value other than "Y" clears it.
    CheckBoxNoZNB02->setChecked(xReadString(s, QStringLiteral("NOZNB02"), QStringLiteral("Y")) == "Y");
    CheckBoxNoZNB03->setChecked(xReadString(s, QStringLiteral("NOZNB03"), QStringLiteral("Y")) == "Y");
    CheckBoxNoZNB13->setChecked(xReadString(s, QStringLiteral("NOZNB13"), QStringLiteral("Y")) == "Y");
    // A first print takes every entry; a shop without VAT entries would get an empty report.
    const QString buga = xReadString(s, QStringLiteral("BUGA"), QStringLiteral("3"));
    (buga == "1" ? RadioButtonVat : buga == "2" ? RadioButtonNoVat : RadioButtonAll)->setChecked(true);
    const IniFile ini = scopeStrings();
    xEditZNB02->SetText(ini.readString(s, QStringLiteral("SCOPE02"), QStringLiteral("_")));
    xEditZNB03->SetText(ini.readString(s, QStringLiteral("SCOPE03"), QStringLiteral("_")));
    xEditFrom->SetText(FromDate);
    xEditTo->SetText(ToDate);
    // Reset on each show, so that a dialog shown again and then cancelled does not still carry the
    // true of an earlier Set.
    Accepted = false;
    xEditFrom->setFocus();
    xEditFrom->selectAll();
}

void TFormZNScope93::FormClose() {
    const QString s = Section();
    xWriteString(s, QStringLiteral("NOZNB02"), yesNo(CheckBoxNoZNB02));
    xWriteString(s, QStringLiteral("NOZNB03"), yesNo(CheckBoxNoZNB03));
    xWriteString(s, QStringLiteral("NOZNB13"), yesNo(CheckBoxNoZNB13));
    // The same three codes as in Set, and FormShow maps them back: "1" and "2" to their own
    // buttons, any other value to the button for all entries.
    xWriteString(s, QStringLiteral("BUGA"), RadioButtonVat->isChecked()     ? QStringLiteral("1")
                                            : RadioButtonNoVat->isChecked() ? QStringLiteral("2")
                                                                            : QStringLiteral("3"));
    // The raw box text is kept, "_" included; scopeFilter is applied only to the values Set hands
    // out.
    xWriteString(s, QStringLiteral("SCOPE02"), xEditZNB02->Text());
    xWriteString(s, QStringLiteral("SCOPE03"), xEditZNB03->Text());
}

void TFormZNScope93::Set() {
    // The members are filled before accept() ends the dialog, so they are complete when a caller
    // waiting in exec() goes on.
    FromDate = xEditFrom->Text();
    ToDate = xEditTo->Text();
    VatChoice = RadioButtonVat->isChecked()     ? QStringLiteral("1")
                : RadioButtonNoVat->isChecked() ? QStringLiteral("2")
                                                : QStringLiteral("3");
    NoSummaryTotals = yesNo(CheckBoxNoZNB02);
    NoRemarkTotals = yesNo(CheckBoxNoZNB03);
    NoBalance = yesNo(CheckBoxNoZNB13);
    SummaryFilter = scopeFilter(xEditZNB02);
    RemarkFilter = scopeFilter(xEditZNB03);
    Accepted = true;
    accept();
}

void TFormZNScope93::PickSummary() {
    TxTable pick;
    pick.Owner = this;
    // A pick that is not confirmed leaves the typed filter as it was. The box is returned to in
    // both cases.
    if (pick.Execute(QStringLiteral("ZNB021"))) xEditZNB02->SetText(pick.Value);
    returnToBox(xEditZNB02, false);
}

} // namespace qb::ledgers
