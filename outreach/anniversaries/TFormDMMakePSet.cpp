/*
 * Lets the user set the form, title, period and separator options of a printed report and keeps
 * them for the next run. On show the stored options are loaded into m_options and spread over the
 * controls. On F12 Proceed takes the controls back into m_options, saves them and accepts, so an
 * opener reads the result through Options() afterwards. Cancel rejects without touching m_options,
 * which then still holds what was loaded on show.
 */
#include "outreach/anniversaries/TFormDMMakePSet.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qb::outreach {

namespace {
// Gives the "Y" or "N" form in which the options are kept. FormShow compares with "Y", so an empty
// or unknown stored value shows as an unchecked box.
QString labelSetYn(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

TFormDMMakePSet::TFormDMMakePSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormDMMakePSet"));
    setWindowTitle(QStringLiteral(" 보고서 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("DMMakePSet"), 300, 450);

    auto* forms = new QGroupBox(QStringLiteral("1. 보고서에 사용할 양식을 선택하세요."), this);
    RadioButtonLong = new QRadioButton(
        QStringLiteral("1.고객정보,고객분류,성,연령,참고사항,생일,전화번호,휴대폰번호,고객주소   ( ZNPRT#04 )"), forms);
    RadioButtonLong->setObjectName(QStringLiteral("RadioButtonLong"));
    RadioButtonShort = new QRadioButton(
        QStringLiteral("2.고객정보,성,참고사항,연령,생일,전화번호                                ( ZNPRT#05 )"),
        forms);
    RadioButtonShort->setObjectName(QStringLiteral("RadioButtonShort"));
    auto* fl = new QVBoxLayout(forms);
    fl->addWidget(RadioButtonLong);
    fl->addWidget(RadioButtonShort);
    CheckBoxTitle = new QCheckBox(QStringLiteral("2. 보고서 제목을 다음과 같이 변경합니다."), this);
    CheckBoxTitle->setObjectName(QStringLiteral("CheckBoxTitle"));
    xEditTitle = new TxEdit(this);
    xEditTitle->setObjectName(QStringLiteral("xEditTitle"));
    xEditTitle->SetMaxLength(60);
    xEditTitle->SetImeMode(TxEdit::ImeMode::Hangul);
    CheckBoxNoRange = new QCheckBox(QStringLiteral("3. 보고서 제목에 범위설정기간을 명시하지 않습니다."), this);
    CheckBoxNoRange->setObjectName(QStringLiteral("CheckBoxNoRange"));
    CheckBoxNoLine = new QCheckBox(QStringLiteral("4. 자료사이의 경계선을 사용하지 않습니다."), this);
    CheckBoxNoLine->setObjectName(QStringLiteral("CheckBoxNoLine"));
    ButtonOK = newButton("ButtonOK", QStringLiteral("작업진행[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("인쇄취소[Esc]"));
    onClick(ButtonOK, [this] { Proceed(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(forms);
    l->addWidget(CheckBoxTitle);
    l->addWidget(xEditTitle);
    l->addWidget(CheckBoxNoRange);
    l->addWidget(CheckBoxNoLine);
    l->addLayout(buttons);
    // The size comes from the finished layout, so this has to stay after the last widget is added.
    setFixedSize(sizeHint());
}

TFormDMMakePSet::~TFormDMMakePSet() = default;

void TFormDMMakePSet::FormShow() {
    // DefaultTitle is read here, so the opener must set it before showing the window. In the next
    // line any template name other than ZNPRT#04, an empty one included, selects the short form.
    m_options = LoadDMReportOptions(DefaultTitle);
    (m_options.TemplateName == QLatin1String("ZNPRT#04") ? RadioButtonLong : RadioButtonShort)->setChecked(true);
    CheckBoxTitle->setChecked(m_options.TitleOK == QLatin1String("Y"));
    xEditTitle->SetText(m_options.Title);
    CheckBoxNoRange->setChecked(m_options.NoRange == QLatin1String("Y"));
    CheckBoxNoLine->setChecked(m_options.NoLine == QLatin1String("Y"));
}

void TFormDMMakePSet::Proceed() {
    m_options.TemplateName = RadioButtonLong->isChecked() ? QStringLiteral("ZNPRT#04") : QStringLiteral("ZNPRT#05");
    m_options.TitleOK = labelSetYn(CheckBoxTitle);
    // The title is stored even when its check box is off. TitleOK alone tells whether it applies,
    // and a typed title is still there when the box is checked again.
    m_options.Title = xEditTitle->Text();
    m_options.NoRange = labelSetYn(CheckBoxNoRange);
    m_options.NoLine = labelSetYn(CheckBoxNoLine);
    // Options that cannot be kept still serve this print; the user is told.
    xSettingsWritten(SaveDMReportOptions(m_options), DMReportOptionsFile());
    accept();
}

} // namespace qb::outreach
