/*
 * Extends the date range form TFormZNScope92 with company, issue and print choices and turns the
 * checked buttons into plain result fields. The constructor builds three radio groups and
 * rearranges the base form's grid around them. FormShow checks the buttons from the saved
 * settings; done reads them back, saves them and only then passes the result to the base class.
 * DetailAllowed, CorpNo and CorpName must be set before the form is shown, because FormShow reads
 * all three.
 */
#include "billing/taxdocs/TFormZNScope43.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used for the position key as well as for reading and writing the choices, so a new name would
// leave the saved choices behind.
const QString kScope43Section = QStringLiteral("ZNScope43");

QRadioButton* scope43Radio(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

// A group of explanation lines and choices, one under the other.
QGroupBox* group(QWidget* parent, const char* title, const QStringList& lines, const QList<QRadioButton*>& radios) {
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    auto* l = new QVBoxLayout(g);
    for (const QString& line : lines)
        l->addWidget(new QLabel(line, g));
    for (QRadioButton* r : radios) {
        // Qt makes radio buttons with the same parent exclude one another. They were created with
        // the form as parent, so each set has to move into its own box, or checking an issue
        // choice would uncheck the company choice.
        r->setParent(g);
        l->addWidget(r);
    }
    return g;
}

// "1" the first choice, "2" the second, anything else the third.
int choiceOf(const QString& stored) {
    return stored == QLatin1String("1") ? 1 : stored == QLatin1String("2") ? 2 : 3;
}

} // namespace

TFormZNScope43::TFormZNScope43(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope43"));
    setPositionKey(kScope43Section, 240, 110);
    GroupBoxScope->setTitle(QStringLiteral("발행일자"));

    RadioButtonCorpAll = scope43Radio(this, "RadioButtonCorpAll", "업체를 지정하지 않음");
    RadioButtonCorpName = scope43Radio(this, "RadioButtonCorpName", "아래의 업체명으로 지정");
    RadioButtonCorpNo = scope43Radio(this, "RadioButtonCorpNo", "아래의 사업자번호로 지정");
    GroupBoxCorp = group(this, "업체지정",
                         {QStringLiteral("업체를 지정하지 않으면 전체 업체를 대상으로 "),
                          QStringLiteral("보고서가 작성되며 특정업체명을 입력하면 해당 "),
                          QStringLiteral("업체의 자료만 출력합니다.")},
                         {RadioButtonCorpAll, RadioButtonCorpName, RadioButtonCorpNo});
    GroupBoxCorp->setObjectName(QStringLiteral("GroupBoxCorp"));
    xEditCorpName = new TxEdit(GroupBoxCorp);
    xEditCorpName->setObjectName(QStringLiteral("xEditCorpName"));
    xEditCorpName->SetMaxLength(26);
    xEditCorpNo = new TxEdit(GroupBoxCorp);
    xEditCorpNo->setObjectName(QStringLiteral("xEditCorpNo"));
    xEditCorpNo->SetMaxLength(12);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("업 체 명"), GroupBoxCorp), 0, 0);
    boxes->addWidget(xEditCorpName, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("사업자번호"), GroupBoxCorp), 1, 0);
    boxes->addWidget(xEditCorpNo, 1, 1);
    // The cast holds because group() gave the box a QVBoxLayout. The two input rows go in last and
    // so stand below the radio buttons.
    static_cast<QVBoxLayout*>(GroupBoxCorp->layout())->addLayout(boxes);

    RadioButtonIssueAll = scope43Radio(this, "RadioButtonIssueAll", "전체자료를 대상으로 합니다");
    RadioButtonIssueNone = scope43Radio(this, "RadioButtonIssueNone", "세금계산서 발행안한 자료만으로 합니다");
    RadioButtonIssueTax = scope43Radio(this, "RadioButtonIssueTax", "세금계산서를 발행한 자료만으로 합니다");
    GroupBoxIssue = group(this, "발행옵션",
                          {QStringLiteral("세금계산서를 발행안하고 거래명세서만 발행한"),
                           QStringLiteral("자료만 보고서로 인쇄하려면 아래에서 세금계산서"),
                           QStringLiteral("발행안함을 선택하면 됩니다.")},
                          {RadioButtonIssueAll, RadioButtonIssueNone, RadioButtonIssueTax});
    GroupBoxIssue->setObjectName(QStringLiteral("GroupBoxIssue"));

    RadioButtonPrintPlain = scope43Radio(this, "RadioButtonPrintPlain", "세부내역을 인쇄하지 않습니다");
    RadioButtonPrintLines = scope43Radio(this, "RadioButtonPrintLines", "품목,규격등 세부내역을 인쇄합니다");
    GroupBoxPrint = group(this, "인쇄옵션", {}, {RadioButtonPrintPlain, RadioButtonPrintLines});
    GroupBoxPrint->setObjectName(QStringLiteral("GroupBoxPrint"));

    // Dates, issue and print choices on the left, the company on the right,
    // the buttons at the foot.
    auto* l = static_cast<QGridLayout*>(layout());
    // removeWidget takes the buttons out of the grid without deleting them, so they can be placed
    // again in the bottom row. The cast relies on the base form having a QGridLayout.
    l->removeWidget(ButtonSet);
    l->removeWidget(ButtonCancel);
    l->addWidget(GroupBoxIssue, 1, 0, 1, 2);
    l->addWidget(GroupBoxPrint, 2, 0, 1, 2);
    l->addWidget(GroupBoxCorp, 0, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSet);
    buttons->addWidget(ButtonCancel);
    l->addLayout(buttons, 3, 0, 1, 3);

    onClick(RadioButtonCorpName, [this] { xEditCorpName->setFocus(); });
    onClick(RadioButtonCorpNo, [this] { xEditCorpNo->setFocus(); });
}

void TFormZNScope43::FormShow() {
    // Checked before the base FormShow runs, so that the base code finds the day choice selected.
    RadioButtonDay->setChecked(true);
    TFormZNScope92::FormShow();
    // Both boxes are filled from the current document whichever company choice is checked; done
    // reads only the one that matches.
    xEditCorpName->SetText(CorpName);
    xEditCorpNo->SetText(CorpNo);
    const QList<QRadioButton*> corp = {RadioButtonCorpAll, RadioButtonCorpName, RadioButtonCorpNo};
    // The list order must match the numbers done writes: a stored "2" gives choiceOf 2, index 1,
    // the trade name button. choiceOf returns 1 to 3, so the index stays within the list.
    corp[choiceOf(xReadString(kScope43Section, QStringLiteral("GUBUN"), QStringLiteral("1"))) - 1]->setChecked(true);
    const QList<QRadioButton*> issue = {RadioButtonIssueAll, RadioButtonIssueNone, RadioButtonIssueTax};
    issue[choiceOf(xReadString(kScope43Section, QStringLiteral("SCOPE"), QStringLiteral("1"))) - 1]->setChecked(true);
    // Without DetailAllowed the plain form is checked whatever was stored, and the item line
    // button is disabled below, so PrintForm comes out as 1.
    const bool plain = xReadString(kScope43Section, QStringLiteral("PFORM"), QStringLiteral("1")) == QLatin1String("1");
    (plain || DetailAllowed == 0 ? RadioButtonPrintPlain : RadioButtonPrintLines)->setChecked(true);
    RadioButtonPrintLines->setEnabled(DetailAllowed != 0);
    DateMode = 0;
}

// The three choices are read on cancel too, because they are saved either way. Cancelling with the
// number button checked still stores GUBUN "3", while DateMode becomes 0. The dates and CorpText
// are not touched on cancel, so a caller must test DateMode before using them.
void TFormZNScope43::done(int result) {
    CorpMode = RadioButtonCorpName->isChecked() ? 2 : RadioButtonCorpNo->isChecked() ? 3 : 1;
    IssueScope = RadioButtonIssueNone->isChecked() ? 2 : RadioButtonIssueTax->isChecked() ? 3 : 1;
    PrintForm = RadioButtonPrintLines->isChecked() ? 2 : 1;
    if (result == ResultOK) {
        DateMode = ScopeKind;
        DateFrom = FromText;
        // Only a period has an end; for a day or a month DateTo is empty and DateFrom alone
        // carries the date.
        DateTo = ScopeKind == 3 ? ToText : QString();
        CorpText = CorpMode == 2   ? xTrim(xEditCorpName->Text())
                   : CorpMode == 3 ? xTrim(xEditCorpNo->Text())
                                   : QString();
    } else {
        DateMode = 0;
    }
    xWriteString(kScope43Section, QStringLiteral("GUBUN"), QString::number(CorpMode));
    xWriteString(kScope43Section, QStringLiteral("SCOPE"), QString::number(IssueScope));
    // Skipped for the company list, where the plain form was forced: a stored "2" survives and is
    // offered again in the period list.
    if (DetailAllowed == 1) xWriteString(kScope43Section, QStringLiteral("PFORM"), QString::number(PrintForm));
    TFormZNScope92::done(result);
}
