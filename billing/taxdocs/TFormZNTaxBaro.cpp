/*
 * Runs the window through which a shop sends its waiting tax documents to an online invoice
 * service and manages its membership there. The constructor builds six tabs and ties their buttons
 * to handlers; the handlers go through one TaxBaroService, which FormShow creates anew and which
 * holds the member settings in Etax. QueryPending narrows m_table to the documents waiting, Send
 * works through that table together with m_lines, and m_count carries the number of rows to the
 * counter label. Long calls let the event loop run, so m_sending keeps the window from closing
 * during a send. On closing, the states are refreshed and the options saved before the register
 * window is reread.
 */
#include "billing/taxdocs/TFormZNTaxBaro.h"

#include "billing/taxdocs/TFormZNTaxMain.h"
#include "billing/taxdocs/TaxGrid.h"
#include "billing/taxdocs/TaxPrintSlots.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"
#include "platform/seams/launcher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qb::billing;
using qb::billing::TaxColumn;

namespace {

// Serves as both the position key and the grid name in configure(), so a new value changes the two
// together.
const QString kTaxBaroKey = QStringLiteral("ZNTaxBaro4");
// Stands in a value label until a query has filled it; FormShow puts it back on each show.
const QString kNoValue = QStringLiteral("-------");
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kGreyBox = 0xEBEBEB;

// A count or an amount in "9,999,999", all its digits kept.
QString figure(qint64 n) {
    return xTrim(TaxFigure(n, QStringLiteral("9,999,999")));
}

// A button that reads like a link on its tab.
QPushButton* linkButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Qt makes push buttons inside a QDialog auto-default, which lets Enter press them; links
    // should answer only to a deliberate click.
    b->setAutoDefault(false);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("text-align: left; color: #1a4fa0; text-decoration: underline;"));
    return b;
}

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(kNoValue, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

TxEdit* baroBox(QWidget* parent, const char* name, int length, const char* mask = nullptr) {
    // A missing mask is passed on as an empty string. The boxes with a mask pass 0 as their
    // length, and so does the postcode box, which xPostCodeBox sets up afterwards.
    return entryBox(parent, QLatin1String(name), length, mask ? QString(QLatin1String(mask)) : QString());
}

} // namespace

// Order matters here: the build functions create the buttons and boxes, so they have to run before
// the onClick and bindKey calls that use those pointers. The tables get only their names now; they
// are opened later by OpenTables.
TFormZNTaxBaro::TFormZNTaxBaro(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNTaxBaro"));
    setWindowTitle(QStringLiteral(" 전자세금계산서"));
    // Set while the window is still hidden, because Qt hides a visible widget when its window
    // flags change.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    configure({.positionKey = kTaxBaroKey, .defaultTop = 190, .defaultLeft = 280, .gridName = kTaxBaroKey, .sortSection = {}, .startAtLast = false});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildSendTab(), QStringLiteral(" 1.전자세금계산서 발행"));
    PageControl1->addTab(buildMemberTab(), QStringLiteral(" 2.전자세금계산서 로그인 및 회원가입 "));
    PageControl1->addTab(buildBalanceTab(), QStringLiteral(" 3.조회 및 충전서비스 "));
    PageControl1->addTab(buildCertificateTab(), QStringLiteral(" 4.인증서 및 인감등록 "));
    PageControl1->addTab(buildOptionsTab(), QStringLiteral(" 5.선택사항  "));
    // An empty page, since choosing the tab is itself the action. The handler below recognises it
    // by position, so a tab added after this one would become the closing tab instead.
    PageControl1->addTab(new QWidget, QStringLiteral(" 6.종료  "));
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1);
    setFixedSize(980, 560);

    // Choosing the last tab closes the window.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // With six tabs count() is 6, so index 5 closes the window and 0 to 4 merely switch pages.
        if (index == PageControl1->count() - 1) close();
    });
    onClick(SpeedButtonSend, [this] { SpeedButtonSendClick(); });
    onClick(SpeedButtonStat, [this] { SpeedButtonStatClick(); });
    // The service's pages, each at the address the service gives for the member.
    using Address = std::function<QString(const TaxBaroClient&, const EtaxSettings&)>;
    // The functions are only stored here and run at the click, when openPage passes in the client
    // and the member settings of that moment. A new page of the service needs one more entry and
    // no handler of its own.
    const QList<QPair<QPushButton*, Address>> pages = {
        {SpeedButtonSave,
         [](const TaxBaroClient& c, const EtaxSettings& e) {
             return c.GetBaroBillURL(e.CorpNum(), e.ID, e.PW, QStringLiteral("INTEROPBOX"));
         }},
        {SpeedButtonSale,
         [](const TaxBaroClient& c, const EtaxSettings& e) {
             return c.GetBaroBillURL(e.CorpNum(), e.ID, e.PW, QStringLiteral("SALESBOX"));
         }},
        {SpeedButtonBaroSite,
         [](const TaxBaroClient& c, const EtaxSettings& e) { return c.GetLoginURL(e.CorpNum(), e.ID, e.PW); }},
        {SpeedButtonCashBank,
         [](const TaxBaroClient& c, const EtaxSettings& e) { return c.GetCashChargeURL(e.CorpNum(), e.ID, e.PW); }},
        {SpeedButtonCredSave,
         [](const TaxBaroClient& c, const EtaxSettings& e) {
             return c.GetCertificateRegistURL(e.CorpNum(), e.ID, e.PW);
         }},
        {SpeedButton2,
         [](const TaxBaroClient& c, const EtaxSettings& e) { return c.GetJicInRegistURL(e.CorpNum(), e.ID, e.PW); }},
    };
    // The capture address = address gives each handler its own copy of the function; a reference
    // would dangle, as pages ends with the constructor.
    for (const auto& [button, address] : pages)
        onClick(button, [this, address = address] { openPage(address); });
    onClick(BitBtnExit, [this] { close(); });
    onClick(SpeedButtonCheck, [this] { SpeedButtonCheckClick(); });
    onClick(SpeedButtonLoginNew, [this] { SpeedButtonLoginNewClick(); });
    onClick(SpeedButtonLoginRep, [this] { SpeedButtonLoginRepClick(); });
    onClick(CheckBoxPW, [this] { openPassword(CheckBoxPW->isChecked()); });
    onClick(SpeedButtonCashShow, [this] { SpeedButtonCashShowClick(); });
    onClick(SpeedButtonCredShow, [this] { SpeedButtonCredShowClick(); });
    // F7 and F8 answer to the mouse only.
    bindKey(Qt::Key_F5, SpeedButtonSend);
    bindKey(Qt::Key_F6, SpeedButtonSave);
    bindKey(Qt::Key_Escape, BitBtnExit);

    // The folder is not known yet: it comes from the service, which FormShow creates for the
    // server name current at that time.
    m_table.setTableName(QStringLiteral("ZNTAX.DBF"));
    m_lines.setTableName(QStringLiteral("ZNTAXB.DBF"));
}

TFormZNTaxBaro::~TFormZNTaxBaro() = default;

// ---------------------------------------------------------------- the tabs

QWidget* TFormZNTaxBaro::buildSendTab() {
    // Made without a parent; addTab in the constructor passes the page to the tab widget, which
    // then owns it and everything on it. The other build functions work the same way.
    auto* page = new QWidget;
    LabelTitle = new QLabel(QStringLiteral("전송대상은 다음과 같습니다"), page);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelCount = new QLabel(page);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    DBGrid1 = new qb::kit::TxDBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Cells cannot be edited in place. A row's state changes through the popup item or through the
    // service's calls.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns({TaxColumn("ZNTAX01", 80),        TaxColumn("ZNTAX02", 76),
                         TaxColumn("ZNTAX29", 64),        TaxColumn("ZNTAX27", 130),
                         TaxColumn("ZNTAX21", 40),        TaxColumn("ZNTAX03", 70),
                         TaxColumn("ZNTAX04", 100),        TaxColumn("ZNTAX05", 150),
                         TaxColumn("ZNTAX15", 80, true),  TaxColumn("ZNTAX06", 70),
                         TaxColumn("ZNTAX13", 80, true),  TaxColumn("ZNTAX14", 70, true),
                         TaxColumn("ZNTAX16", 80, true),  TaxColumn("ZNTAX17", 80, true),
                         TaxColumn("ZNTAX18", 80, true),  TaxColumn("ZNTAX09", 80),
                         TaxColumn("ZNTAX10", 80),        TaxColumn("ZNTAX08", 120),
                         TaxColumn("ZNTAX07", 160),       TaxColumn("ZNTAX19", 120),
                         TaxColumn("ZNTAX20", 120),       TaxColumn("ZNTAX23", 40),
                         TaxColumn("ZNTAX24", 70),        TaxColumn("ZNTAX25", 100),
                         TaxColumn("ZNTAX26", 140),       TaxColumn("ZNTAX28", 130)});
    setGrid(DBGrid1);
    qb::billing::KeepTaxAmountsWhole(DBGrid1);
    PopUpCancel = DBGrid1->addPopupItem(
        QStringLiteral("&1. 발행안함 - 현재위치의 자료를 '발행안함'으로  변경합니다"), [this] { PopUpCancelClick(); });
    DBGrid1->addLayoutItems(2);

    SpeedButtonSend = newButton("SpeedButtonSend", QStringLiteral("바로빌로 전송[F5]"));
    SpeedButtonSave = newButton("SpeedButtonSave", QStringLiteral("연동문서함[F6]"),
                                QStringLiteral("연동완료된 대상들을 바로빌사이트에서 일괄발행합니다"));
    SpeedButtonSale = newButton("SpeedButtonSale", QStringLiteral("매출보관함[F7]"),
                                QStringLiteral("바로빌사이트에서 매출보관함을 확인합니다"));
    SpeedButtonStat = newButton("SpeedButtonStat", QStringLiteral("상태확인[F8]"));
    BitBtnExit = newButton("BitBtnExit", QStringLiteral("닫기[Esc]"));
    for (QPushButton* b : {SpeedButtonSend, SpeedButtonSave, SpeedButtonSale, SpeedButtonStat, BitBtnExit}) {
        b->setParent(page);
        // A button without focus leaves the keyboard where it was, so a click does not take it
        // away from the grid.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(LabelTitle, 1);
    top->addWidget(LabelCount);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(createNavigator());
    bottom->addStretch(1);
    for (QPushButton* b : {SpeedButtonSend, SpeedButtonSave, SpeedButtonSale, SpeedButtonStat, BitBtnExit})
        bottom->addWidget(b);
    auto* l = new QVBoxLayout(page);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    return page;
}

QWidget* TFormZNTaxBaro::buildMemberTab() {
    auto* page = new QWidget;
    xEditNO = baroBox(page, "xEditNO", 0, "999-99-99999");
    xEditCOMP = baroBox(page, "xEditCOMP", 24);
    xEditNAME = baroBox(page, "xEditNAME", 10);
    xEditPOST = baroBox(page, "xEditPOST", 0);
    xPostCodeBox(xEditPOST);
    xEditADDR1 = baroBox(page, "xEditADDR1", 32);
    xEditADDR2 = baroBox(page, "xEditADDR2", 32);
    xEditUP = baroBox(page, "xEditUP", 40);
    xEditJONG = baroBox(page, "xEditJONG", 40);
    xEditTEL1 = baroBox(page, "xEditTEL1", 14);
    xEditTEL2 = baroBox(page, "xEditTEL2", 14);
    xEditCONTACT = baroBox(page, "xEditCONTACT", 30);
    xEditJUMIN = baroBox(page, "xEditJUMIN", 0, "999999-9999999");
    xEditMOBILE = baroBox(page, "xEditMOBILE", 20);
    xEditEMAIL = baroBox(page, "xEditEMAIL", 40);
    xEditID = baroBox(page, "xEditID", 20);
    xEditPW = baroBox(page, "xEditPW", 20);
    // Hides the characters on screen only; MemberBoxes still reads the real text.
    xEditPW->setEchoMode(QLineEdit::Password);
    SpeedButtonLoginNew = newButton("SpeedButtonLoginNew", QStringLiteral("신규회원가입"));
    SpeedButtonLoginRep = newButton("SpeedButtonLoginRep", QStringLiteral("회원정보수정"));
    SpeedButtonCheck = newButton("SpeedButtonCheck", QStringLiteral("가입여부확인"));
    CheckBoxPW = new QCheckBox(QStringLiteral("패스워드 변경"), page);
    CheckBoxPW->setObjectName(QStringLiteral("CheckBoxPW"));

    auto* g = new QGridLayout;
    // The two lists are walked with one index in the loop below, so they must stay equally long,
    // now eight rows each. The empty caption keeps the second address line in step with the
    // right-hand column.
    const QList<QPair<QString, QWidget*>> left = {
        {QStringLiteral("사업자등록번호"), xEditNO}, {QStringLiteral("업 체 명"), xEditCOMP},
        {QStringLiteral("대표자명"), xEditNAME},      {QStringLiteral("우편번호"), xEditPOST},
        {QStringLiteral("사업장주소1"), xEditADDR1}, {QStringLiteral(""), xEditADDR2},
        {QStringLiteral("업태"), xEditUP},            {QStringLiteral("종목"), xEditJONG}};
    const QList<QPair<QString, QWidget*>> right = {
        {QStringLiteral("전화번호 1"), xEditTEL1},     {QStringLiteral("전화번호 2"), xEditTEL2},
        {QStringLiteral("담당자명"), xEditCONTACT},    {QStringLiteral("담당자주민번호"), xEditJUMIN},
        {QStringLiteral("담당자휴대폰"), xEditMOBILE}, {QStringLiteral("담당자이메일"), xEditEMAIL},
        {QStringLiteral("아이디"), xEditID},           {QStringLiteral("패스워드"), xEditPW}};
    // Row i takes four grid columns: caption and box from left in 0 and 1, caption and box from
    // right in 2 and 3. The loop is bounded by left alone, so a shorter right would be read past
    // its end.
    for (int i = 0; i < left.size(); ++i) {
        g->addWidget(new QLabel(left[i].first, page), i, 0);
        g->addWidget(left[i].second, i, 1);
        g->addWidget(new QLabel(right[i].first, page), i, 2);
        g->addWidget(right[i].second, i, 3);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBoxPW);
    buttons->addStretch(1);
    for (QPushButton* b : {SpeedButtonCheck, SpeedButtonLoginNew, SpeedButtonLoginRep}) {
        b->setParent(page);
        buttons->addWidget(b);
    }
    auto* note = new QLabel(
        QStringLiteral("• 법인사업자와 일정 규모 이상의 개인사업자는 세금계산서를 전자로 발행하고, 발행일 다음날까지 "
                       "국세청에 전송해야 합니다.\n"
                       "• 전자세금계산서를 발행한 개인사업자는 발행 건수에 따라 부가가치세 세액공제를 받을 수 "
                       "있습니다.\n"
                       "• 가입하지 않았으면 가입자정보를 모두 기입하고 [ 신규회원가입 ]을, 이미 가입했으면 "
                       "[ 회원정보수정 ]을 누르십시오."),
        page);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(true);
    auto* l = new QVBoxLayout(page);
    l->addLayout(g);
    l->addLayout(buttons);
    l->addWidget(note);
    l->addStretch(1);
    return page;
}

QWidget* TFormZNTaxBaro::buildBalanceTab() {
    auto* page = new QWidget;
    SpeedButtonCashShow = linkButton(page, "SpeedButtonCashShow", QStringLiteral("여기를 클릭하면 현재 잔액을 보여줍니다"));
    LabelBalance = valueLabel(page, "LabelBalance");
    LabelPrice1 = valueLabel(page, "LabelPrice1");
    LabelPrice2 = valueLabel(page, "LabelPrice2");
    LabelCount1 = valueLabel(page, "LabelCount1");
    LabelCount2 = valueLabel(page, "LabelCount2");
    LabelCount3 = valueLabel(page, "LabelCount3");
    SpeedButtonCashBank = linkButton(page, "SpeedButtonCashBank", QStringLiteral("여기를 클릭하면 잔액을 충전할 수 있습니다"));
    SpeedButtonBaroSite =
        linkButton(page, "SpeedButtonBaroSite", QStringLiteral("여기를 클릭하면 회원전용 홈페이지에 연결합니다 "));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("현재잔액"), page), 0, 0);
    g->addWidget(LabelBalance, 0, 1);
    // A caption stands only on the first row of its group: rows 1 and 2 hold the two unit prices,
    // rows 3 to 5 the three possible counts that SpeedButtonCashShowClick works out from them.
    g->addWidget(new QLabel(QStringLiteral("발행단가"), page), 1, 0);
    g->addWidget(LabelPrice1, 1, 1);
    g->addWidget(LabelPrice2, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("가능건수"), page), 3, 0);
    g->addWidget(LabelCount1, 3, 1);
    g->addWidget(LabelCount2, 4, 1);
    g->addWidget(LabelCount3, 5, 1);
    g->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(page);
    l->addWidget(SpeedButtonCashShow);
    l->addLayout(g);
    l->addSpacing(16);
    l->addWidget(SpeedButtonCashBank);
    l->addWidget(SpeedButtonBaroSite);
    l->addStretch(1);
    return page;
}

QWidget* TFormZNTaxBaro::buildCertificateTab() {
    auto* page = new QWidget;
    SpeedButtonCredShow = linkButton(page, "SpeedButtonCredShow", QStringLiteral("여기를 클릭하면 만료일을 보여줍니다"));
    LabelExpiry = valueLabel(page, "LabelExpiry");
    SpeedButtonCredSave = linkButton(page, "SpeedButtonCredSave", QStringLiteral("여기를 클릭하면 공인인증서를 등록합니다"));
    SpeedButton2 = linkButton(page, "SpeedButton2", QStringLiteral("여기를 클릭하면 인감을 등록합니다"));
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(new QLabel(QStringLiteral("인증서 만료일"), page));
    expiry->addWidget(LabelExpiry, 1);
    auto* l = new QVBoxLayout(page);
    l->addWidget(SpeedButtonCredShow);
    l->addLayout(expiry);
    l->addSpacing(16);
    l->addWidget(SpeedButtonCredSave);
    l->addWidget(SpeedButton2);
    l->addStretch(1);
    return page;
}

QWidget* TFormZNTaxBaro::buildOptionsTab() {
    auto* page = new QWidget;
    // The three option boxes have no click handler. LoadEtaxSettings sets them from the stored
    // settings, and FormClose reads them back and saves them.
    CheckBoxETC1 = new QCheckBox(QStringLiteral("1. 기타사항1을 전자세금계산서의 비고란에 인쇄합니다"), page);
    CheckBoxETC1->setObjectName(QStringLiteral("CheckBoxETC1"));
    CheckBoxETC2 = new QCheckBox(QStringLiteral("2. 기타사항2를 전자세금계산서의 비고란에 인쇄합니다"), page);
    CheckBoxETC2->setObjectName(QStringLiteral("CheckBoxETC2"));
    CheckBoxFILE = new QCheckBox(QStringLiteral("3.거래명세서를 첨부하여 전자세금계산서를 전송합니다"), page);
    CheckBoxFILE->setObjectName(QStringLiteral("CheckBoxFILE"));
    auto* l = new QVBoxLayout(page);
    l->addWidget(CheckBoxETC1);
    l->addWidget(CheckBoxETC2);
    l->addWidget(CheckBoxFILE);
    l->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- show and close

TaxBaroService& TFormZNTaxBaro::Service() {
    // Created on first use, so a call made before the window is shown works too. FormShow replaces
    // the object, so a reference obtained here must not be kept across a show.
    if (!m_service) m_service = std::make_unique<TaxBaroService>(xServerName());
    return *m_service;
}

// Prepares the window anew each time, as one instance can be shown repeatedly. The service is
// created first because everything after it depends on it: the settings are loaded through it and
// OpenTables asks it for the data folder. The list is queried only if the table is active once the
// base class has done its part.
void TFormZNTaxBaro::FormShow() {
    m_service = std::make_unique<TaxBaroService>(xServerName());
    // The register's settings; without them this PC's.
    const bool given = std::any_of(Settings.Slots.begin(), Settings.Slots.end(),
                                   [](const QString& v) { return !v.isEmpty(); });
    // One filled slot is enough for the opener's set to replace the service's as a whole; the two
    // are not merged slot by slot. This has to come before LoadEtaxSettings so that the load works
    // with the right set.
    if (given) m_service->Settings = Settings;
    LoadEtaxSettings();
    // The template is read only when the FILE option is on, because && stops at the first false. A
    // failed read is reported and the window still opens.
    if (m_service->Etax.FILE == QLatin1String("Y") && !m_service->ReadStatementTemplate())
        xMessage(QStringLiteral("거래명세서 양식이 누락되었습니다:  ") +
                 qb::paths::toNative(m_service->StatementTemplatePath()));
    qb::paths::makeDir(qb::paths::join(xProgramDir(), QStringLiteral("DOC")));
    TxListForm::FormShow();
    if (m_table.active()) QueryPending();
    LabelTitle->setText(QStringLiteral("전송대상은 다음과 같습니다"));
    // Leaving through the last tab keeps that tab current, so each show has to choose a page
    // again. Blocking the signals keeps the currentChanged handler out of this.
    PageControl1->blockSignals(true);
    PageControl1->setCurrentIndex(HelpMode ? 1 : 0);
    PageControl1->blockSignals(false);
    // Sending and checking states both need an open table, and neither is offered in HelpMode. The
    // two handlers test the same conditions again on their own.
    SpeedButtonSend->setEnabled(!HelpMode && m_table.active());
    SpeedButtonStat->setEnabled(!HelpMode && m_table.active());
    // Figures from an earlier show may no longer hold, so they are cleared until they are asked
    // for again.
    for (QLabel* label : {LabelBalance, LabelPrice1, LabelPrice2, LabelCount1, LabelCount2, LabelCount3, LabelExpiry})
        label->setText(kNoValue);
}

void TFormZNTaxBaro::OpenTables() {
    // Both tables are opened in the folder the service reports, so the service must already be the
    // one for the wanted server.
    OpenZNTAX(Service().dataFolder(), m_table, false, false);
    // The documents to send, or to ask about, are found through the state's tag.
    m_table.setQueriesThroughTags(true);
    OpenZNTAXB(Service().dataFolder(), m_lines, false, false);
    m_lines.setOrderTag(QStringLiteral("ZNTAXB01"));
    setTable(&m_table);
}

void TFormZNTaxBaro::CloseTables() {
    m_table.close();
    m_lines.close();
}

QString TFormZNTaxBaro::CounterText() const {
    // Shows the stored m_count and does not count by itself. Code that changes which rows match
    // has to set m_count before it refreshes the list, as QueryPending and the send do.
    return QStringLiteral("%1 건").arg(m_count);
}

// The state refresh needs the open table, so it comes before the base class's FormClose. Neither a
// failed refresh nor a failed save stops the close; each is only reported. The register is reread
// last, when the states have already been updated.
void TFormZNTaxBaro::FormClose() {
    TaxBaroService& s = Service();
    // The states of the registered documents; a service that cannot be
    // reached is reported and the window closes all the same.
    if (s.Etax.Member() && m_table.active()) {
        qb::kit::WaitCursor hourglass;
        // The callback lets waiting events through, so the window goes on repainting while the
        // service is asked.
        qb::kit::guarded([&] { s.RefreshStates(m_table, [] { QCoreApplication::processEvents(); }); });
    }
    if (!s.SaveOptions(CheckBoxFILE->isChecked(), CheckBoxETC1->isChecked(), CheckBoxETC2->isChecked()))
        xMessage(QStringLiteral("설정을 저장할 수 없습니다: ") + qb::paths::toNative(EtaxSettingsFile(s.dataFolder())));
    TxListForm::FormClose();
    refreshRegister();
}

// The close button, Esc, the last tab and the title bar all end up here, so this one test covers
// them. The flag is up only while SpeedButtonSendClick is inside its send block.
void TFormZNTaxBaro::closeEvent(QCloseEvent* e) {
    // A send lets events through between documents: the window stays meanwhile.
    if (m_sending) {
        e->ignore();
        return;
    }
    TxListForm::closeEvent(e);
}

void TFormZNTaxBaro::refreshRegister() {
    // The register of the run, or the one that made this window.
    auto* reg =
        qobject_cast<TFormZNTaxMain*>(qb::kit::WindowRegistry::instance().findMade(QStringLiteral("FormZNTaxMain")));
    // qobject_cast gives null both for a missing window and for one of another class, so the
    // parent is tried whenever the registry has no usable entry.
    if (!reg) reg = qobject_cast<TFormZNTaxMain*>(parentWidget());
    // A hidden register is left alone: it is neither reread nor brought to the front.
    if (!reg || !reg->isVisible()) return;
    reg->RefreshList();
    reg->ShowCurrent();
    reg->activateWindow();
}

// ---------------------------------------------------------------- settings

void TFormZNTaxBaro::LoadEtaxSettings() {
    // Overwrites all the member boxes, so text typed but not saved is lost. The send calls the
    // service's own LoadEtaxSettings instead, which leaves the boxes as they are.
    TaxBaroService& s = Service();
    s.LoadEtaxSettings();
    const EtaxSettings& e = s.Etax;
    const QList<QPair<TxEdit*, QString>> boxes = {
        {xEditNO, e.NO},       {xEditCOMP, e.COMP},         {xEditNAME, e.NAME},   {xEditPOST, e.POST},
        {xEditADDR1, e.ADDR1}, {xEditADDR2, e.ADDR2},       {xEditUP, e.UP},       {xEditJONG, e.JONG},
        {xEditTEL1, e.TEL1},   {xEditTEL2, e.TEL2},         {xEditCONTACT, e.CONTACT}, {xEditJUMIN, e.JUMIN},
        {xEditMOBILE, e.MOBILE}, {xEditEMAIL, e.EMAIL},     {xEditID, e.ID},       {xEditPW, e.PW}};
    for (const auto& [b, v] : boxes)
        b->SetText(v);
    // Only the exact text "Y" ticks a box; an empty value or a lower-case "y" leaves it off.
    CheckBoxFILE->setChecked(e.FILE == QLatin1String("Y"));
    CheckBoxETC1->setChecked(e.ETC1 == QLatin1String("Y"));
    CheckBoxETC2->setChecked(e.ETC2 == QLatin1String("Y"));
    SpeedButtonBaroSite->setEnabled(e.Member());
    SpeedButtonLoginNew->setEnabled(!e.Member());
    // Membership decides what is open. A member gets the site link and the password tick, with id
    // and password shut; a shop that is not a member gets the sign-up button and both boxes open.
    // The tick is disabled in that case, so it cannot shut the password box again.
    openLogin(!e.Member());
    CheckBoxPW->setChecked(false);
    CheckBoxPW->setEnabled(e.Member());
}

EtaxSettings TFormZNTaxBaro::MemberBoxes() const {
    // Starts from the loaded settings, so values without a box on this tab, such as FILE, ETC1 and
    // ETC2, come through unchanged when the result is saved. The method is const and cannot call
    // Service(), hence the test for a service that does not exist yet.
    EtaxSettings b = m_service ? m_service->Etax : EtaxSettings();
    auto shown = [](const TxEdit* e) { return xTrim(e->EditText()); };
    b.NO = shown(xEditNO);
    b.COMP = shown(xEditCOMP);
    b.NAME = shown(xEditNAME);
    b.POST = shown(xEditPOST);
    b.ADDR1 = shown(xEditADDR1);
    b.ADDR2 = shown(xEditADDR2);
    b.UP = shown(xEditUP);
    b.JONG = shown(xEditJONG);
    b.TEL1 = shown(xEditTEL1);
    b.TEL2 = shown(xEditTEL2);
    b.CONTACT = shown(xEditCONTACT);
    b.JUMIN = shown(xEditJUMIN);
    b.MOBILE = shown(xEditMOBILE);
    b.EMAIL = shown(xEditEMAIL);
    b.ID = shown(xEditID);
    b.PW = shown(xEditPW);
    return b;
}

// Checks the boxes in the order of the rules and stops at the first that is too short, so the user
// sees one message at a time. The second address line and the second telephone have no rule and
// may stay empty.
bool TFormZNTaxBaro::CheckMemberEntries() {
    struct Rule {
        TxEdit* box;
        int least; // bytes of the trimmed text as shown
        const char* message;
    };
    const QList<Rule> rules = {
        {xEditNO, 4, "오류: 사업자등록번호"},   {xEditCOMP, 4, "오류: 업체명"},
        {xEditNAME, 4, "오류: 대표자명"},       {xEditPOST, 5, "오류: 우편번호"},
        {xEditADDR1, 4, "오류: 사업장주소1"},   {xEditUP, 4, "오류: 업태"},
        {xEditJONG, 4, "오류: 종목"},           {xEditTEL1, 4, "오류: 전화번호1"},
        {xEditCONTACT, 4, "오류: 담당자명"},    {xEditJUMIN, 4, "오류: 담당자주민번호"},
        {xEditMOBILE, 4, "오류: 담당자휴대폰"}, {xEditEMAIL, 4, "오류: 담당자이메일"},
        {xEditID, 4, "오류: 아이디"},           {xEditPW, 4, "오류: 패스워드"}};
    for (const Rule& r : rules) {
        // Trimming comes before measuring, so blanks do not count: in a box with a minimum of 4,
        // "abc" padded with spaces is 3 bytes and is refused, while "abcd" passes.
        if (xLength(xTrim(r.box->EditText())) >= r.least) continue;
        xMessage(QString::fromUtf8(r.message));
        r.box->setFocus();
        return false;
    }
    return true;
}

void TFormZNTaxBaro::openLogin(bool open) {
    for (TxEdit* e : {xEditID, xEditPW}) {
        e->SetColor(open ? kWhite : kGreyBox);
        e->setReadOnly(!open);
        e->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    }
}

// Works on the password box alone, so that a member can change the password while the id stays
// shut.
void TFormZNTaxBaro::openPassword(bool open) {
    xEditPW->SetColor(open ? kWhite : kGreyBox);
    xEditPW->setReadOnly(!open);
    xEditPW->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- tab 1

void TFormZNTaxBaro::QueryPending() {
    if (!m_table.active()) return;
    QString q = QStringLiteral("( ZNTAX29 = %1 ) .or. ( ZNTAX29 = %2 )")
                    .arg(xQuoted(etax::ToRegister), xQuoted(etax::ToUpdate));
    // Marks take precedence over the range: with 2 marked and 50 in the range, only the 2 are
    // considered. With neither, every waiting document is listed. The parentheses around the first
    // condition are needed because .and. binds tighter than .or., and without them the restriction
    // would apply to the second state only.
    if (SelCount > 0)
        q = QStringLiteral("( %1 ) .and. ( ZNTAX99 = %2 )").arg(q, xQuoted(SelMark));
    else if (RangeCount > 0)
        q = QStringLiteral("( %1 ) .and. ( %2 )").arg(q, RangeFilter);
    {
        // Keeps the controls detached while order, query and position change. They are attached
        // again at the end of the block, before the grid is redrawn below.
        qb::kit::ControlsDisabled detached(m_table);
        m_table.setOrderTag(QStringLiteral("ZNTAX01"));
        m_table.setQuery(q);
        m_table.goTop();
        m_count = m_table.count();
    }
    // Also removes the result line that an earlier send left in the heading.
    LabelTitle->setText(QStringLiteral("전송대상은 다음과 같습니다"));
    DBGrid1->markSortColumn();
    RefreshList();
    ShowCurrent();
}

// Sends the listed documents. The settings are reread first so that the seller check works on
// stored values, and a shop with details missing is taken to the member tab instead.
void TFormZNTaxBaro::SpeedButtonSendClick() {
    if (HelpMode || !m_table.active()) return;
    Service().LoadEtaxSettings();
    if (const QString missing = Service().Etax.SellerMissingText(); !missing.isEmpty()) {
        xMessage(missing);
        PageControl1->setCurrentIndex(1);
        return;
    }
    TaxBaroService::SendCounts n;
    {
        // The block ends before the closing message, so the cursor, the grid, the buttons and
        // m_sending are all restored by the time the user reads it.
        qb::kit::WaitCursor hourglass;
        SpeedButtonSend->setEnabled(false);
        BitBtnExit->setEnabled(false);
        // Must be up before Send starts, because the callback given to Send runs the event loop
        // and a close request could arrive through it.
        m_sending = true;
        DBGrid1->freeze();
        // Runs however Send ends, by an exception too; otherwise m_sending would stay true and
        // closeEvent would go on refusing. Guards unwind in reverse order, so the heading below is
        // written first and the grid is released and redrawn after it.
        const auto done = qScopeGuard([this] {
            m_sending = false;
            DBGrid1->unfreeze();
            SpeedButtonSend->setEnabled(true);
            BitBtnExit->setEnabled(true);
            m_count = m_table.count();
            RefreshList();
            ShowCurrent();
        });
        SentCount = FailCount = 0;
        // The counts of the documents sent before a failure stand in the heading.
        const auto heading = qScopeGuard([this] {
            LabelTitle->setText(QStringLiteral("전송결과: 완료(%1), 실패(%2)").arg(SentCount).arg(FailCount));
        });
        n = Service().Send(m_table, m_lines, [] { QCoreApplication::processEvents(); });
        SentCount = n.sent;
        FailCount = n.failed;
    }
    xMessage(SendDoneText(n));
}

// Builds the message from the parts that apply. With 3 sent, 1 failed and nothing left unsent, the
// totals are followed by both hints; with all counts at zero only the totals remain. Unsent
// documents are counted separately and listed one to a line, \r being the line break.
QString TFormZNTaxBaro::SendDoneText(const TaxBaroService::SendCounts& n) {
    QString text =
        QStringLiteral("전자세금계산서 전송을 마쳤습니다.\r\r완료 %1건, 실패 %2건").arg(n.sent).arg(n.failed);
    if (n.sent > 0) text += QStringLiteral("\r연동완료된 계산서는 [연동문서함[F6]]에서 발행하십시오.");
    if (n.failed > 0) text += QStringLiteral("\r실패한 자료는 목록의 결과 칸에서 사유를 확인하십시오.");
    if (!n.unsent.isEmpty())
        text +=
            QStringLiteral("\r\r금액이 맞지 않아 전송하지 않은 자료 %1건 (자료수정에서 금액을 고치십시오):\r")
                .arg(n.unsent.size()) +
            n.unsent.join(QStringLiteral("\r"));
    return text;
}

void TFormZNTaxBaro::SpeedButtonStatClick() {
    if (HelpMode || !m_table.active()) return;
    {
        qb::kit::WaitCursor hourglass;
        qb::kit::ControlsDisabled detached(m_table);
        // The count is taken when the block is left, even if the refresh throws, and before the
        // controls are attached again, since this guard was declared after them.
        const auto after = qScopeGuard([this] { m_count = m_table.count(); });
        Service().RefreshStates(m_table, [] { QCoreApplication::processEvents(); });
    }
    DBGrid1->markSortColumn();
    RefreshList();
    ShowCurrent();
    refreshRegister();
}

void TFormZNTaxBaro::PopUpCancelClick() {
    // At eof, as with an empty list, there is no current row to change.
    if (!m_table.active() || m_table.eof()) return;
    // The new state is not one of the two QueryPending looks for, so the row drops out of the list
    // when the query runs again.
    m_table.change([](qb::tables::DataSet& d) { d.setField(QStringLiteral("ZNTAX29"), etax::NotSent); });
    QueryPending();
}

// ---------------------------------------------------------------- the service's pages

QString TFormZNTaxBaro::refusal(qint64 answer) {
    // The number stays in front of the words: -5 gives "-5 : " and then the service's text for -5.
    return QString::number(answer) + QStringLiteral(" : ") + Service().ErrorText(int(answer));
}

// Shared by all the page buttons. The request runs in its own block, so the wait cursor is gone
// before a message or the browser appears.
void TFormZNTaxBaro::openPage(const std::function<QString(const TaxBaroClient&, const EtaxSettings&)>& address) {
    QString url;
    {
        qb::kit::WaitCursor hourglass;
        url = xTrim(address(Service().Client(), Service().Etax));
    }
    // A negative code in place of an address is the service's refusal.
    bool number = false;
    // A real address does not parse as a number, so number is false and the text goes to the
    // launcher. The text "-31100" parses to a negative value and is shown through refusal()
    // instead.
    const qint64 code = url.toLongLong(&number);
    if (number && code < 0) {
        xMessage(refusal(code));
        return;
    }
    qb::Launcher::open(url);
}

// ---------------------------------------------------------------- tab 2

void TFormZNTaxBaro::SpeedButtonCheckClick() {
    // The box shows the number with dashes and the service is asked without them: 123-45-67890
    // becomes 1234567890. The number is taken from the box rather than the settings, so it can be
    // checked before anything is saved.
    const QString corp = xTrim(xEditNO->EditText().remove(QLatin1Char('-')));
    int answer = 0;
    {
        qb::kit::WaitCursor hourglass;
        answer = Service().Client().CheckCorpIsMember(corp, corp);
    }
    // Only 1, -1 and -2 have a message of their own. 0 and all other values take the default
    // branch, which shows the answer in brackets and opens sign-up, even where LoadEtaxSettings
    // had closed it.
    switch (answer) {
    case 1:
        xMessage(QStringLiteral("이미 가입하셨습니다. 가입자정보를 모두 기입하고나 나서 [ 회원정보수정 ]을 하시면 "
                                "됩니다"));
        break;
    case -1:
        xMessage(QStringLiteral("휴/폐업 상태입니다"));
        break;
    case -2:
        xMessage(QStringLiteral("가입하셨다가 탈퇴하셨습니다"));
        break;
    default:
        xMessage(QStringLiteral("가입하지 않으셨습니다. 가입자정보를 모두 기입하고 나서 [ 신규회원가입 ]을 하시면 "
                                "됩니다(%1)")
                     .arg(answer));
        SpeedButtonLoginNew->setEnabled(true);
        openLogin(true);
    }
}

namespace {

BaroCorp corpOf(const EtaxSettings& b) {
    // The values are matched to BaroCorp's members by position. Swapping two strings would still
    // compile, so a change in either order has to be made in both places.
    return {b.CorpNum(), b.COMP, b.NAME, b.UP, b.JONG, b.POST, b.ADDR1, b.ADDR2};
}

BaroUser userOf(const EtaxSettings& b) {
    BaroUser u;
    u.ID = b.ID;
    u.PWD = b.PW;
    u.MemberName = b.CONTACT;
    // remove() changes the string it is called on, so a copy is made of the const settings.
    // Without the dash of the 999999-9999999 mask, 13 digits are left.
    u.JuminNum = QString(b.JUMIN).remove(QLatin1Char('-'));
    u.TEL = b.TEL1;
    u.HP = b.MOBILE;
    u.Email = b.EMAIL;
    u.Grade = QStringLiteral("담당자");
    return u;
}

} // namespace

// Registers the shop with the details on the tab. Any answer from 0 up counts as success.
// SaveMember runs either way, with the outcome as its flag, and comes before LoadEtaxSettings
// because that refills the boxes from the settings.
void TFormZNTaxBaro::SpeedButtonLoginNewClick() {
    if (!CheckMemberEntries()) return;
    const EtaxSettings b = MemberBoxes();
    int answer = 0;
    {
        qb::kit::WaitCursor hourglass;
        answer = Service().Client().RegistCorp(corpOf(b), userOf(b));
    }
    const bool member = answer >= 0;
    xMessage(member ? QStringLiteral("정상적으로 회원가입이 되었습니다") : refusal(answer));
    Service().SaveMember(b, member);
    LoadEtaxSettings();
}

void TFormZNTaxBaro::SpeedButtonLoginRepClick() {
    if (!CheckMemberEntries()) return;
    const EtaxSettings b = MemberBoxes();
    const TaxBaroClient c = Service().Client();
    // The changes are made one by one in this order. The password step returns 0 when the tick is
    // off, which counts as success. The lambdas capture by reference, which holds because they run
    // only within this method.
    const QList<std::function<int()>> steps = {
        [&] { return c.UpdateCorpInfo(corpOf(b)); },
        [&] { return c.UpdateUserInfo(b.CorpNum(), userOf(b)); },
        [&] { return CheckBoxPW->isChecked() ? c.UpdateUserPWD(b.CorpNum(), b.ID, b.PW) : 0; },
    };
    // The first negative answer ends the run before SaveMember. If the second step is refused, the
    // company data has already been changed at the service while the stored settings keep their
    // old values.
    for (const auto& step : steps) {
        int answer = 0;
        {
            qb::kit::WaitCursor hourglass;
            answer = step();
        }
        if (answer < 0) {
            xMessage(refusal(answer));
            return;
        }
    }
    xMessage(QStringLiteral("정상적으로 회원정보가 변경되었습니다"));
    openLogin(false);
    Service().SaveMember(b, true);
    LoadEtaxSettings();
}

// ---------------------------------------------------------------- tabs 3 and 4

void TFormZNTaxBaro::SpeedButtonCashShowClick() {
    // Asks for the balance and the two unit prices in turn. A negative answer is shown as a
    // refusal in its own label and does not stop the remaining questions.
    qb::kit::WaitCursor hourglass;
    const TaxBaroService& s = Service();
    const TaxBaroClient c = s.Client();
    const QString corp = s.Etax.CorpNum();
    const qint64 balance = c.GetBalanceCostAmount(corp);
    LabelBalance->setText(balance < 0 ? refusal(balance) : figure(balance) + QStringLiteral(" ( 원 )"));
    const qint64 taxPrice = c.GetChargeUnitCost(corp, 1);
    LabelPrice1->setText(taxPrice < 0 ? refusal(taxPrice) : figure(taxPrice) + QStringLiteral(" ( 세금계산서 )"));
    const qint64 smsPrice = c.GetChargeUnitCost(corp, 11);
    LabelPrice2->setText(smsPrice < 0 ? refusal(smsPrice) : figure(smsPrice) + QStringLiteral(" ( 문자메시지 )"));
    // The tests for values above zero keep refusal codes and a zero price out of the division.
    // Whole-number division rounds down: with a balance of 10000 and prices of 200 and 30, the
    // counts are 50, 333 and, for both together at 230, 43.
    if (balance > 0 && taxPrice > 0)
        LabelCount1->setText(figure(balance / taxPrice) + QStringLiteral(" ( 세금계산서만 전송시 )"));
    if (balance > 0 && smsPrice > 0)
        LabelCount2->setText(figure(balance / smsPrice) + QStringLiteral(" ( 문자메시지만 전송시 )"));
    if (balance > 0 && taxPrice > 0 && smsPrice > 0)
        LabelCount3->setText(figure(balance / (taxPrice + smsPrice)) +
                             QStringLiteral(" ( 세금계산서+문자메시지 동시전송시 )"));
}

void TFormZNTaxBaro::SpeedButtonCredShowClick() {
    qb::kit::WaitCursor hourglass;
    const QString answer = Service().Client().GetCertificateExpireDate(Service().Etax.CorpNum());
    // The answer is text, so the code for a missing certificate is compared as text. Anything else
    // is shown just as the service returned it.
    LabelExpiry->setText(xTrim(answer) == QLatin1String("-31100") ? QStringLiteral("등록된 인증서가 없습니다")
                                                                   : answer);
}
