/*
 * Runs the delivery window: lists of today's pending, approved and reserved deliveries, and two
 * tabs for the courier and text message settings. A list load reads the records through
 * OrderRecords into m_pending, m_approved or m_reserved and fills the grid in the same order, so
 * grid row r is element r - 1; the row actions rest on that. Actions that change stored deliveries
 * mostly reload the list, the others patch grid and record together. FormShow must run first: it
 * sets m_folder and loads m_tarvo and m_song, which approval, printing, tracking and texts use.
 */
#include "orders/desk/TFormQBSong.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/module/xModule.h"
#include "core/main/xModuleHooks.h"
#include "core/module/xModuleShell.h"
#include "core/requests/xSMSRequest.h"
#include "courier/printing/WaybillPrinter.h"
#include "courier/printing/WaybillPrints.h"
#include "orders/desk/CourierWeb.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/desk/OrderRules.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormQBSongEnt.h"
#include "orders/desk/TFormQBSongTak.h"
#include "orders/desk/TFormZNSongTR.h"
#include "orders/desk/ZNSongTR.h"
#include "orders/desk/TNoticeBoard.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qb::kit;
using qb::orders::FieldRow;
using qb::orders::OrderRecords;
using qb::orders::PendingRow;

namespace {

const QColor kMarked(255, 255, 0); // a ticked box's cells
// The row bands of the approved list, needed here because paintApprovedBox has to give a box its
// band back when the tick goes.
const QColor kBandGrey(0xEB, 0xEB, 0xEB);
const QColor kBandWhite(255, 255, 255);

// The pending list's columns.
enum SendColumn {
    // The values are grid column numbers from 0 (PNo) to 23 (PError). The titles in buildLists and
    // the row built in LoadSendList follow the same order by position alone, so a new column must
    // go into all three at the same place.
    PNo,
    PWhen,
    PState,
    PExclude,
    PGoods,
    PBundles,
    PSales,
    PFreight,
    PName,
    PAddr1,
    PAddr2,
    PPhone,
    PMobile,
    PNote,
    PGuestNo,
    PPlanned,
    PCode,
    PSender,
    PSenderPhone,
    POrderNo,
    PRecNo,
    PKey,
    PWaybill,
    PError
};
// The approved list's columns.
enum ApprovedColumn {
    // The same rule as for the pending list, with 28 columns: this order, the second title list in
    // buildLists and the row in LoadApprovedList must agree. AText and ACancel hold the tick boxes
    // that the text and cancel actions read.
    ANo,
    AWaybill,
    ASent,
    AText,
    ACancel,
    AWhen,
    AState,
    AGoods,
    ABundles,
    ASales,
    AFreight,
    AName,
    AAddr1,
    AAddr2,
    APhone,
    AMobile,
    ANote,
    ASender,
    ASenderAddr1,
    ASenderAddr2,
    ASenderPhone,
    ASenderMobile,
    AGuestNo,
    APlanned,
    ACode,
    AOrderNo,
    ARecNo,
    AKey
};
// The reservations' columns.
enum ReservedColumn {
    // 19 columns, in step with the third title list and with LoadReservedList. The order number
    // stands at another position in each of the three lists, which is why orderOfSelectedRow picks
    // the column by grid.
    RNo,
    RWhen,
    RState,
    RPlanned,
    RGoods,
    RBundles,
    RSales,
    RFreight,
    RName,
    RAddr1,
    RAddr2,
    RPhone,
    RMobile,
    RNote,
    RGuestNo,
    RCode,
    ROrderNo,
    RRecNo,
    RKey
};

// The values are the page indexes of PageControl1, so they must follow the order in which the
// constructor adds the pages.
enum Tab { TabSend, TabApproved, TabReserved, TabTarvo, TabMunja };

// The cells the three lists show alike, from a delivery with its order's fields.
struct DeliveryCells {
    QString when, state, goods, bundles, sales, freight, name, addr1, addr2, phone, mobile, note, guestNo,
        planned, code, orderNo, recNo, key;
};

// Turns the stored fields into the texts shown. Most lose only their trailing blanks, the two
// address parts both ends, and the customer number is passed on as it is stored. The three lists
// take their common cells from here, so a change of format reaches all of them.
DeliveryCells cellsOf(const FieldRow& d) {
    const auto f = [&](const char* name) { return xTrimRight(d[QLatin1String(name)]); };
    DeliveryCells c;
    c.when = f("QBH03") + QLatin1Char(' ') + f("QBH04");
    c.state = f("QBH02");
    c.goods = f("QBD31");
    c.bundles = xPadLeft(xTrim(d["QBD32"]), 3);
    c.sales = xFormatNumber(d["QBD33"], QStringLiteral("999,999,999"));
    // One cell holds two fields: the text of QBD35 stands directly before the formatted amount of
    // QBD34.
    c.freight = d["QBD35"] + xFormatNumber(d["QBD34"], QStringLiteral("999,999"));
    c.name = f("QBD03");
    c.addr1 = xTrim(d["QBD22"]);
    c.addr2 = xTrim(d["QBD23"]);
    c.phone = f("QBD24");
    c.mobile = f("QBD25");
    c.note = f("QBD41");
    c.guestNo = d["QBD05"];
    c.planned = f("QBD42");
    c.code = f("QBD36");
    c.orderNo = f("QBD01");
    c.recNo = QString::number(d.recNo);
    c.key = f("QBD77");
    return c;
}

// The titles are narrow literals holding Korean text, so they must be read as UTF-8; Latin-1 would
// garble them. The first argument of the column stays empty, since these lists are addressed by
// column number.
QList<TxColumn> columns(const QList<std::pair<const char*, int>>& list) {
    QList<TxColumn> out;
    for (const auto& [title, width] : list)
        out << TxColumn({}, QString::fromUtf8(title), width);
    return out;
}

TxEdit* settingBox(QWidget* parent, const char* name) {
    return qb::orders::entryBox(parent, QString::fromLatin1(name), 0);
}

// The words go through Latin-1, so only plain ASCII may be passed, such as "Y" and "N" or "TEST"
// and "REAL".
QString songYesNo(bool on, const char* yes, const char* no) {
    return QString::fromLatin1(on ? yes : no);
}

// A notice request to one recipient with the notice settings.
TxSMS noticeRequest(const qb::orders::SongSettings& song, const QString& name, const QString& mobile,
                    const QString& text, int autoSend) {
    // The request starts with what xSMSPerson fills in, and the settings replace only parts of it:
    // the text when the template is switched on, the sender when a number is entered. With the
    // template off, the text passed in is dropped and the one from xSMSPerson stays.
    TxSMS request = xSMSPerson(name, mobile);
    if (song.messageOn()) request.Message = text;
    if (!xIsBlank(song.MobileK)) request.Sender = song.MobileK;
    request.AutoSend = autoSend;
    return request;
}

} // namespace

// ---------------------------------------------------------------- texts

QString TFormQBSong::noOrderNoText() {
    return QStringLiteral("접수번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}

QString TFormQBSong::noGuestNoText() {
    return QStringLiteral("고객번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}

QString TFormQBSong::groupTestText() {
    return QStringLiteral("단체문자를 발송하기전에 반드시 테스트를 해야합니다");
}

QString TFormQBSong::groupTestQuestion() {
    return QStringLiteral("문자 테스트가 정상입니까 ?");
}

QString TFormQBSong::noServerSettingsText() {
    return QStringLiteral("정보를 가져올 수 없습니다");
}

// ---------------------------------------------------------------- construction

TFormQBSong::TFormQBSong(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBSong"));
    setWindowTitle(QStringLiteral(" 배송관리"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setPositionKey(QStringLiteral("QBSong"), 120, 30);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab index results from the order of the calls below: the first page becomes 0, which is
    // TabSend, the last 4, which is TabMunja.
    const auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
        return w;
    };
    TabSheetSend = page("TabSheetSend", QStringLiteral(" 1.금일배송대상 "));
    TabSheetCancel = page("TabSheetCancel", QStringLiteral(" 2.금일승인자료  "));
    TabSheetNext = page("TabSheetNext", QStringLiteral(" 3.배송예약현황 "));
    TabSheetTarvo = page("TabSheetTarvo", QStringLiteral(" 4.타르보택배 로그인 및 회원가입 "));
    TabSheetMunja = page("TabSheetMunja", QStringLiteral(" 5.문자메시지  "));

    // The order matters: the three build methods create the lists, boxes and buttons, layOut moves
    // them onto their pages, and wire connects them. A control used in layOut or wire before it is
    // created would be a null pointer.
    buildLists();
    buildTarvoTab();
    buildSongTab();
    layOut();
    wire();
}

TFormQBSong::~TFormQBSong() = default;

void TFormQBSong::buildLists() {
    // The three lists are set up alike, so a setting meant for all of them belongs in this helper.
    const auto grid = [](QWidget* parent, const char* name) {
        auto* g = new TxStringGrid(parent);
        g->setObjectName(QString::fromLatin1(name));
        qb::orders::rowList(g);
        return g;
    };
    AdvStringGrid1 = grid(TabSheetSend, "AdvStringGrid1");
    AdvStringGrid1->setColumns(
        columns({{"순번", 40},     {"접수일시", 120},  {"상태", 36},        {" 승인", 50},
                 {"품목명", 290},  {"묶음", 36},       {"   판매금액", 90}, {"   택배비", 86},
                 {"고객명", 90},   {"고객주소1", 260}, {"고객주소2", 200},  {"전화번호", 106},
                 {"휴대폰", 106},  {"배송참조", 356},  {"  고객번호", 80},  {"배송예정일", 80},
                 {"도착점", 54},   {"송하인", 90},     {"송하인전화", 106}, {"접수번호", 124},
                 {"자료위치", 70}, {"고유번호", 124},  {"운송장번호", 130}, {"오류내용", 1200}}));
    AdvStringGrid2 = grid(TabSheetCancel, "AdvStringGrid2");
    AdvStringGrid2->setColumns(
        columns({{"순번", 40},        {"택배송장번호", 124}, {"배송일자", 80},     {"문자", 55},
                 {"승인", 55},        {"접수일시", 120},     {"상태", 36},         {"품목명", 290},
                 {"묶음", 36},        {"   판매금액", 90},   {"   택배비", 86},    {"고객명", 90},
                 {"고객주소1", 260},  {"고객주소2", 260},    {"전화번호", 106},    {"휴대폰", 106},
                 {"배송참조", 356},   {"발송자", 90},        {"발송자주소1", 260}, {"발송자주소2", 260},
                 {"발송자전화", 106}, {"발송자휴대폰", 106}, {"  고객번호", 80},   {"배송예정일", 80},
                 {"도착점", 54},      {"접수번호", 124},     {"자료위치", 70},     {"고유번호", 124}}));
    AdvStringGrid3 = grid(TabSheetNext, "AdvStringGrid3");
    AdvStringGrid3->setColumns(columns({{"순번", 40},
                                        {"접수일시", 120},
                                        {"상태", 36},
                                        {"배송예정일", 80},
                                        {"품목명", 290},
                                        {"묶음", 36},
                                        {"   판매금액", 90},
                                        {"   택배비", 86},
                                        {"고객명", 90},
                                        {"고객주소1", 260},
                                        {"고객주소2", 200},
                                        {"전화번호", 106},
                                        {"휴대폰", 106},
                                        {"배송참조", 356},
                                        {"  고객번호", 80},
                                        {"도착점", 54},
                                        {"접수번호", 124},
                                        {"자료위치", 70},
                                        {"고유번호", 124}}));
    // The three lists get the same Excel item but differ in the section and in the name of the
    // file it proposes.
    const struct {
        TxStringGrid* grid;
        const char* section;
        const char* file;
    } exports[] = {{AdvStringGrid1, "PopUpExcel01", "배송대상"},
                   {AdvStringGrid2, "PopUpExcel02", "승인자료"},
                   {AdvStringGrid3, "PopUpExcel03", "배송예약"}};
    for (const auto& e : exports) {
        TxStringGrid* g = e.grid;
        const QString section = QString::fromLatin1(e.section);
        const QString name = QString::fromUtf8(e.file);
        // The grid and both texts are captured by value, because the item is chosen long after
        // this loop and its variables are gone.
        g->addPopupItem(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                        [this, g, section, name] {
                            guarded([&] { xExcelFromGrid(this, g, section, xDocExcelFile(name)); });
                        });
    }
    // The numbers in the captions go on from the Excel item, which the loop above has already
    // added as the first. These three work on the approved list only.
    ActionCancelMark = AdvStringGrid2->addPopupItem(
        QStringLiteral("&2. 승인선택 - 현재위치 밑으로 승인 선택/취소 "), [this] { markDown(ACancel); });
    ActionTextMark = AdvStringGrid2->addPopupItem(
        QStringLiteral("&3. 문자선택 - 현재위치 밑으로 문자 선택/취소"), [this] { markDown(AText); });
    ActionReprint = AdvStringGrid2->addPopupItem(
        QStringLiteral("&4. 송장 다시 인쇄 - 선택한 자료의 운송장을 다시 인쇄합니다"),
        [this] { guarded([this] { ReprintWaybill(); }); });

    // Stays empty until showHeldBack writes into it; layOut puts it between the pending list and
    // its buttons.
    LabelHeldBack = new QLabel(TabSheetSend);
    LabelHeldBack->setObjectName(QStringLiteral("LabelHeldBack"));
    LabelHeldBack->setStyleSheet(QStringLiteral("color: #c00000;"));
    ButtonClose1 = newButton("ButtonClose1", QStringLiteral(" 닫기[Esc]"));
    ButtonGuest1 = newButton("ButtonGuest1", QStringLiteral(" 주문자정보[F2]"));
    ButtonOrder1 = newButton("ButtonOrder1", QStringLiteral(" 오더변경[F3]"));
    ButtonRefresh1 = newButton("ButtonRefresh1", QStringLiteral(" 화면갱신[F4]"));
    ButtonExcel1 = newButton("ButtonExcel1", QStringLiteral(" 엑셀로 저장[F5]"),
                             QStringLiteral("타르보택배의 표준엑셀파일 형식으로 저장합니다"));
    ButtonExcelApprove =
        newButton("ButtonExcelApprove", QStringLiteral(" 엑셀로 승인작업[F6]"),
                  QStringLiteral("주문번호(A), 송장번호(B)로 된 엑셀파일을 불러와서 승인작업을 합니다"));
    AdvSmoothButtonSend = newButton("AdvSmoothButtonSend", QStringLiteral("   실시간 승인작업[F12]"));

    ButtonClose2 = newButton("ButtonClose2", QStringLiteral(" 닫기[Esc]  "));
    ButtonGuest2 = newButton("ButtonGuest2", QStringLiteral(" 주문자정보[F2]"));
    ButtonOrder2 = newButton("ButtonOrder2", QStringLiteral(" 오더변경[F3]"));
    ButtonRefresh2 = newButton("ButtonRefresh2", QStringLiteral(" 화면갱신[F4]"));
    AdvSmoothButtonCancel2 = newButton("AdvSmoothButtonCancel2", QStringLiteral(" 승인취소[F5]  "),
                                       QStringLiteral("승인취소로 체크된 자료들을 승인취소합니다"));
    ButtonTrace = newButton("ButtonTrace", QStringLiteral(" 배송조회[F6]  "));
    ButtonSmsOne = newButton("ButtonSmsOne", QStringLiteral("  개별문자[F7]"));
    ButtonSmsAll = newButton("ButtonSmsAll", QStringLiteral("  단체문자[F8]"));

    ButtonClose3 = newButton("ButtonClose3", QStringLiteral(" 닫기[Esc]"));
    ButtonGuest3 = newButton("ButtonGuest3", QStringLiteral(" 주문자정보[F2]"));
    ButtonOrder3 = newButton("ButtonOrder3", QStringLiteral(" 오더변경[F3]"));
    ButtonRefresh3 = newButton("ButtonRefresh3", QStringLiteral(" 화면갱신[F4]"));
}

void TFormQBSong::buildTarvoTab() {
    QWidget* t = TabSheetTarvo;
    // Two of the captions can be clicked: this one offers to fetch the courier settings from the
    // server folder, StaticTextPrintName opens the choice of printer. wire connects both.
    StaticTextPrtGb = clickableCaption(t, QStringLiteral("StaticTextPrtGb"), QStringLiteral("*타르보 운영서버"));
    StaticTextPrintName =
        clickableCaption(t, QStringLiteral("StaticTextPrintName"), QStringLiteral("*프린트명(TSC TDP-244)"));
    xEditPrtGb = settingBox(t, "xEditPrtGb");
    xEditEdiComCd = settingBox(t, "xEditEdiComCd");
    xEditUserID = settingBox(t, "xEditUserID");
    xEditUserPwd = settingBox(t, "xEditUserPwd");
    xEditPrtNm = settingBox(t, "xEditPrtNm");
    xEditPrintType = settingBox(t, "xEditPrintType");
    xEditPrintName = settingBox(t, "xEditPrintName");
    xEditPrintTop = settingBox(t, "xEditPrintTop");
    xEditPrintLeft = settingBox(t, "xEditPrintLeft");
    xEditFromName = settingBox(t, "xEditFromName");
    xEditFromTele = settingBox(t, "xEditFromTele");
    xEditFromMobile = settingBox(t, "xEditFromMobile");
    xEditFromAddr1 = settingBox(t, "xEditFromAddr1");
    xEditFromAddr2 = settingBox(t, "xEditFromAddr2");
    xEditFromGood = settingBox(t, "xEditFromGood");
    xEditTackName = settingBox(t, "xEditTackName");
    xEditTackMobile = settingBox(t, "xEditTackMobile");
    xEditTackCode = settingBox(t, "xEditTackCode");
    xEditTackCorp = settingBox(t, "xEditTackCorp");
    // Stored as "TEST" or "REAL" in the Mode setting. The text that layOut puts below it tells the
    // user to tick it only for trying out approvals without a courier account, never in real
    // operation.
    CheckBoxMode = new QCheckBox(QStringLiteral("테스트환경으로 동작합니다"), t);
    CheckBoxMode->setObjectName(QStringLiteral("CheckBoxMode"));
    // Stored as "Y" or "N" in TCode, the setting that lets the order window look up a delivery's
    // destination code.
    CheckBoxTCODE = new QCheckBox(QStringLiteral("오더입력시 도착점코드를 가져옵니다"), t);
    CheckBoxTCODE->setObjectName(QStringLiteral("CheckBoxTCODE"));
    LabelTarvoStat = new QLabel(t);
    LabelTarvoStat->setObjectName(QStringLiteral("LabelTarvoStat"));
    ButtonTarvoSave = newButton("ButtonTarvoSave", QStringLiteral("  저장[F12]"));
    ButtonClose4 = newButton("ButtonClose4", QStringLiteral("   닫기[Esc]"));
    ButtonHelp = newButton("ButtonHelp", QStringLiteral("   도움말[F1]  "));
    ButtonCodes = newButton("ButtonCodes", QStringLiteral("   타르보택배 도착점 코드관리"));
}

void TFormQBSong::buildSongTab() {
    QWidget* t = TabSheetMunja;
    // Decides whether the template below it is used at all. When it is off, noticeRequest leaves
    // the text of a request as xSMSPerson made it.
    CheckBoxMessage =
        new QCheckBox(QStringLiteral("1. 금일승인고객에게 문자를 보낼 때 다음의 내용으로  보냅니다"), t);
    CheckBoxMessage->setObjectName(QStringLiteral("CheckBoxMessage"));
    xEditMessage = settingBox(t, "xEditMessage");
    xEditMobile = settingBox(t, "xEditMobile");
    LabelSongStat = new QLabel(t);
    LabelSongStat->setObjectName(QStringLiteral("LabelSongStat"));
    ButtonSongSave = newButton("ButtonSongSave", QStringLiteral("  저장[F12]"));
    ButtonClose5 = newButton("ButtonClose5", QStringLiteral("   닫기[Esc]"));
    ButtonServer = newButton("ButtonServer", QStringLiteral("  서버에서 환경설정 가져오기 "));
}

void TFormQBSong::layOut() {
    // Gives a list tab its shape: the grid takes all spare height, then comes the note if there is
    // one, then the buttons in the order of the list passed in. The buttons are moved to the tab
    // here, so one left out of its list would not appear on the page.
    const auto listTab = [](QWidget* tab, TxStringGrid* grid, const QList<QPushButton*>& buttons,
                            QLabel* note = nullptr) {
        auto* v = new QVBoxLayout(tab);
        v->setContentsMargins(4, 4, 4, 4);
        v->addWidget(grid, 1);
        if (note) v->addWidget(note);
        auto* row = new QHBoxLayout;
        for (QPushButton* b : buttons) {
            b->setParent(tab);
            row->addWidget(b);
        }
        row->addStretch(1);
        v->addLayout(row);
    };
    listTab(TabSheetSend, AdvStringGrid1,
            {ButtonGuest1, ButtonOrder1, ButtonRefresh1, ButtonExcel1, ButtonExcelApprove,
             AdvSmoothButtonSend, ButtonClose1},
            LabelHeldBack);
    listTab(TabSheetCancel, AdvStringGrid2,
            {ButtonGuest2, ButtonOrder2, ButtonRefresh2, AdvSmoothButtonCancel2, ButtonTrace, ButtonSmsOne,
             ButtonSmsAll, ButtonClose2});
    listTab(TabSheetNext, AdvStringGrid3, {ButtonGuest3, ButtonOrder3, ButtonRefresh3, ButtonClose3});

    // Tab 4: the courier's account and printer on the left, the sender and pickup on the right.
    {
        QWidget* t = TabSheetTarvo;
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(4);
        const auto caption = [t](const char* text) {
            return qb::orders::boxCaption(t, QString::fromUtf8(text));
        };
        // The position in the list is the grid row, so caption and box stay side by side and a new
        // setting needs one pair here. It also needs its lines in TarvoSettingsLoad and
        // TarvoSettingsSave.
        const QList<std::pair<QWidget*, TxEdit*>> left = {
            {StaticTextPrtGb, xEditPrtGb},
            {caption("거래처 주관코드"), xEditEdiComCd},
            {caption("거래처 코드"), xEditUserID},
            {caption("거래처 비밀번호"), xEditUserPwd},
            {caption("설치드라이버(TDP-244)"), xEditPrtNm},
            {caption("프린트 타입(LabelTSC)"), xEditPrintType},
            {StaticTextPrintName, xEditPrintName},
            {caption("상단여백(12)"), xEditPrintTop},
            {caption("좌측여백(12)"), xEditPrintLeft},
        };
        const QList<std::pair<QWidget*, TxEdit*>> right = {
            {caption("보내는분"), xEditFromName},        {caption("전화번호"), xEditFromTele},
            {caption("휴대폰"), xEditFromMobile},        {caption("주소1"), xEditFromAddr1},
            {caption("주소2"), xEditFromAddr2},          {caption("상품구분"), xEditFromGood},
            {caption("집하자명(소장)"), xEditTackName},  {caption("집하자 휴대폰"), xEditTackMobile},
            {caption("집하점코드(406)"), xEditTackCode}, {caption("집하점명(보령)"), xEditTackCorp},
        };
        for (int i = 0; i < left.size(); ++i) {
            g->addWidget(left[i].first, i, 0, Qt::AlignRight);
            g->addWidget(left[i].second, i, 1);
            left[i].second->setFixedWidth(220);
        }
        for (int i = 0; i < right.size(); ++i) {
            g->addWidget(right[i].first, i, 2, Qt::AlignRight);
            g->addWidget(right[i].second, i, 3);
            right[i].second->setMinimumWidth(360);
        }
        // Column 4 holds nothing and takes the spare width, so the captions and boxes stay
        // together on the left.
        g->setColumnStretch(4, 1);
        auto* options = new QVBoxLayout;
        options->addWidget(CheckBoxMode);
        options->addWidget(new QLabel(
            QStringLiteral("이 옵션은 타르보에 계정이 없는 상태에서 택배승인 상태를 확인하기"), t));
        options->addWidget(
            new QLabel(QStringLiteral("위한 작업이므로 실제 운영환경에서는 체크하면 안됩니다"), t));
        options->addSpacing(8);
        options->addWidget(CheckBoxTCODE);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {ButtonTarvoSave, ButtonHelp, ButtonCodes, ButtonClose4}) {
            b->setParent(t);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        auto* v = new QVBoxLayout(t);
        v->setContentsMargins(12, 12, 12, 8);
        v->addLayout(g);
        v->addSpacing(10);
        v->addLayout(options);
        v->addStretch(1);
        v->addWidget(LabelTarvoStat);
        v->addLayout(buttons);
    }

    // Tab 5: the notice's template and sender number, and the placeholders it may hold.
    {
        QWidget* t = TabSheetMunja;
        auto* v = new QVBoxLayout(t);
        v->setContentsMargins(12, 12, 12, 8);
        v->addWidget(CheckBoxMessage);
        v->addWidget(xEditMessage);
        auto* sender = new QHBoxLayout;
        sender->addWidget(new QLabel(QStringLiteral("2. 보내는 사람 전화번호는"), t));
        sender->addWidget(xEditMobile);
        sender->addWidget(new QLabel(QStringLiteral("를 사용합니다."), t));
        sender->addStretch(1);
        xEditMobile->setFixedWidth(160);
        v->addSpacing(8);
        v->addLayout(sender);
        v->addSpacing(12);
        // These lines only tell the user which placeholders exist. The texts are built by
        // OrderRecords::BuildDeliveryText from the template and a delivery, so a placeholder added
        // there should be listed here as well.
        for (const char* line :
             {"문자내용으로 사용할 수 있는 변수는 다음과 같습니다", "    .고객명   : 받는 고객명",
              "    .송장번호 : 택배 운송장번호", "    .품목명   : 배송 품목명",
              "    .고객주소 : 받는 고객의 주소2",
              "예) .고객명님 배송이 시작되었습니다 타르보택배 운송장번호 .송장번호 .품목명"})
            v->addWidget(new QLabel(QString::fromUtf8(line), t));
        v->addStretch(1);
        v->addWidget(LabelSongStat);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {ButtonSongSave, ButtonServer, ButtonClose5}) {
            b->setParent(t);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        v->addLayout(buttons);
    }

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(PageControl1);
    // A window of fixed design: on a 1366x768 screen it stands whole, title bar included.
    setFixedSize(1300, 590);
}

void TFormQBSong::wire() {
    // The same action stands on several tabs as a button of its own, and all copies are wired to
    // one method and one key. For customer, order and refresh, the method finds out through the
    // current tab which list is meant.
    for (QPushButton* b : {ButtonClose1, ButtonClose2, ButtonClose3, ButtonClose4, ButtonClose5}) {
        onClick(b, [this] { close(); });
        bindKey(Qt::Key_Escape, b);
    }
    for (QPushButton* b : {ButtonGuest1, ButtonGuest2, ButtonGuest3}) {
        onClick(b, [this] { ShowGuest(); });
        bindKey(Qt::Key_F2, b);
    }
    for (QPushButton* b : {ButtonOrder1, ButtonOrder2, ButtonOrder3}) {
        onClick(b, [this] { OpenOrder(); });
        bindKey(Qt::Key_F3, b);
    }
    for (QPushButton* b : {ButtonRefresh1, ButtonRefresh2, ButtonRefresh3}) {
        onClick(b, [this] { RefreshActiveTab(); });
        bindKey(Qt::Key_F4, b);
    }
    onClick(AdvSmoothButtonSend, [this] { RunApproval(); });
    onClick(ButtonExcel1, [this] { SaveCourierExcel(); });
    onClick(ButtonExcelApprove, [this] { ApproveFromExcel(); });
    onClick(AdvSmoothButtonCancel2, [this] { CancelApprovals(); });
    onClick(ButtonTrace, [this] { TraceDelivery(); });
    onClick(ButtonSmsOne, [this] { SendOneText(); });
    onClick(ButtonSmsAll, [this] { SendGroupText(); });
    onClick(ButtonTarvoSave, [this] { TarvoSettingsSave(); });
    onClick(ButtonSongSave, [this] { SongSettingsSave(); });
    onClick(ButtonHelp, [this] { ShowHelp(); });
    onClick(ButtonCodes, [this] { OpenDestinationCodes(); });
    onClick(StaticTextPrintName, [this] { ChoosePrinter(); });
    // The fetched values go into the boxes and into m_tarvo, not yet into the program folder. They
    // are stored there by the save button or on leaving the tab. The question comes first because
    // what is in the boxes is overwritten.
    onClick(StaticTextPrtGb, [this] {
        if (xMessageYN(QStringLiteral("서버위치의 타르보택배 로그인 정보를 가져오겠습니까 ?")))
            TarvoSettingsLoad(true, true);
    });
    // Works like the courier settings: the boxes and m_song take the server's values, and a save
    // or leaving the tab stores them in the program folder.
    onClick(ButtonServer, [this] {
        if (xMessageYN(QStringLiteral("서버위치의 환경설정을 가져오겠습니까 ?")))
            SongSettingsLoad(true, true);
    });
    // F5 and F6 are each bound twice, to a button of the pending list and to one of the approved
    // list. A new key has to be checked against the bindings of all five tabs.
    bindKey(Qt::Key_F5, ButtonExcel1);
    bindKey(Qt::Key_F5, AdvSmoothButtonCancel2);
    bindKey(Qt::Key_F6, ButtonExcelApprove);
    bindKey(Qt::Key_F6, ButtonTrace);
    bindKey(Qt::Key_F7, ButtonSmsOne);
    bindKey(Qt::Key_F8, ButtonSmsAll);
    for (QPushButton* b : {AdvSmoothButtonSend, ButtonTarvoSave, ButtonSongSave})
        bindKey(Qt::Key_F12, b);
    // F1 is bound to the action and not to ButtonHelp, which stands on the courier tab only. The
    // true returned reports the key as handled.
    bindKey(Qt::Key_F1, [this] {
        guarded([this] { ShowHelp(); });
        return true;
    });

    // Connected after the pages were added, so building the window starts no load and no save.
    connect(PageControl1, &QTabWidget::currentChanged, this, guard([this](int index) { tabChanged(index); }));
    // A double click opens the order of the grid's current row. The index is only checked for
    // being valid, so that a double click beside the rows opens nothing.
    for (TxStringGrid* g : {AdvStringGrid1, AdvStringGrid2, AdvStringGrid3})
        connect(g, &QAbstractItemView::doubleClicked, this, guard([this](const QModelIndex& i) {
                    if (i.isValid()) OpenOrder();
                }));
    // A tick in the pending list is stored at once by holdToggled, while the boxes of the approved
    // list are only repainted and take effect when a button is pressed.
    connect(AdvStringGrid1->rowModel(), &TxRowModel::checkToggled, this,
            guard([this](int row, int column, bool checked) {
                if (column == PExclude) holdToggled(row, checked);
            }));
    connect(AdvStringGrid2->rowModel(), &TxRowModel::checkToggled, this,
            guard([this](int row, int column, bool) { paintApprovedBox(row, column); }));
}

// ---------------------------------------------------------------- show and tabs

void TFormQBSong::FormShow() {
    // The folder comes first, because the lists are read from it. Both settings are then read from
    // the program folder, since fromServer is false, and shown in their boxes.
    m_folder = xServerName();
    TarvoSettingsLoad(true, false);
    SongSettingsLoad(true, false);
    // Texts go out only through a gateway window.
    ButtonSmsOne->setEnabled(xSMSReady());
    ButtonSmsAll->setEnabled(xSMSReady());
    {
        // The window may have been closed on another tab. Unblocked, the switch back would run
        // tabChanged, which would save a settings tab and load the list, which is then loaded
        // again below. With the signal blocked, m_tab and the status labels must be set by hand.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(TabSend);
    }
    m_tab = TabSend;
    LabelTarvoStat->clear();
    LabelSongStat->clear();
    LoadSendList();
}

void TFormQBSong::tabChanged(int index) {
    // Leaving a settings tab saves it; the change itself is never refused.
    const int left = m_tab;
    // The signal brings only the new index, so m_tab remembers the tab being left and is moved on
    // after that one has been read.
    m_tab = index;
    // The save has a guarded call of its own, so that a save that throws does not keep the new tab
    // from being refreshed.
    if (left == TabTarvo) guarded([this] { TarvoSettingsSave(); });
    if (left == TabMunja) guarded([this] { SongSettingsSave(); });
    // Cleared after the saves, which write their success message into these labels; the other way
    // round, the message would still stand there on the next visit.
    LabelTarvoStat->clear();
    LabelSongStat->clear();
    RefreshActiveTab();
}

// Reads the visible list again. The settings tabs have nothing to reload, so what the user has
// typed there is left alone.
void TFormQBSong::RefreshActiveTab() {
    switch (PageControl1->currentIndex()) {
    case TabSend:
        LoadSendList();
        break;
    case TabApproved:
        LoadApprovedList();
        break;
    case TabReserved:
        LoadReservedList();
        break;
    default:
        break;
    }
}

// Called when an order window opened from here has closed. Neither argument is used: whatever
// order it was, the list in view is read again, and a list not in view is loaded when its tab is
// chosen.
void TFormQBSong::OrderWindowClosed(const QString&, const QString&) {
    RefreshActiveTab();
}

// Returns null on the two settings tabs, so a caller has to check the result before using it.
TxStringGrid* TFormQBSong::activeGrid() const {
    switch (PageControl1->currentIndex()) {
    case TabSend:
        return AdvStringGrid1;
    case TabApproved:
        return AdvStringGrid2;
    case TabReserved:
        return AdvStringGrid3;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- the lists

void TFormQBSong::LoadSendList() {
    WaitCursor wait;
    // Kept as a member, because the tick boxes, the approval run and the courier sheet all work on
    // these records and not on the cell texts.
    m_pending = OrderRecords(m_folder).PendingDeliveries();
    QList<QStringList> rows;
    for (const PendingRow& p : std::as_const(m_pending)) {
        const DeliveryCells c = cellsOf(p.delivery);
        const auto f = [&](const char* name) { return xTrimRight(p.delivery[QLatin1String(name)]); };
        // The size is read before the row is appended, so the first row gets number 1. The values
        // must stand in the order of SendColumn.
        rows << QStringList{xPadLeft(QString::number(rows.size() + 1), 4),
                            c.when,
                            c.state,
                            QStringLiteral("제외"),
                            c.goods,
                            c.bundles,
                            c.sales,
                            c.freight,
                            c.name,
                            c.addr1,
                            c.addr2,
                            c.phone,
                            c.mobile,
                            c.note,
                            c.guestNo,
                            c.planned,
                            c.code,
                            f("QBD51"),
                            f("QBD52"),
                            c.orderNo,
                            c.recNo,
                            c.key,
                            f("QBD37"),
                            f("QBD44")};
    }
    AdvStringGrid1->loadRows(rows);
    // Asked again at every load, because the user can load codes in the window that
    // OpenDestinationCodes opens. It must be set before showHeldBack runs, which reads it.
    m_codesLoaded = qb::orders::DestinationCodesLoaded(m_folder);
    // Cells count their rows from 1, the records from 0, so row 1 is m_pending[0]. A held delivery
    // shows its tick and has both the box and the destination code in yellow.
    for (int r = 1; r <= m_pending.size(); ++r) {
        AdvStringGrid1->setCellCheck(r, PExclude, m_pending[r - 1].excluded);
        if (m_pending[r - 1].excluded)
            for (int column : {int(PExclude), int(PCode)})
                AdvStringGrid1->setCellColors(r, column, QColor(), kMarked);
    }
    // Here the row counts from 0, as the model's index has no title row. With an empty list there
    // is no cell to select, and the focus stays where it is.
    if (!rows.isEmpty()) {
        AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(0, PWhen));
        AdvStringGrid1->setFocus();
    }
    showHeldBack();
}

void TFormQBSong::showHeldBack() {
    // Counted from m_pending and not from the grid, so a toggled hold must reach m_pending before
    // this is called.
    const qb::orders::HeldBack held = qb::orders::heldBackRows(m_pending);
    QString text = qb::orders::heldBackText(held);
    // The hint about missing codes is added only when both hold: some row lacks its code and the
    // courier's list holds none. With three rows lacking a code but codes loaded, the text stays
    // without the hint.
    if (held.noCode > 0 && !m_codesLoaded)
        text += QStringLiteral("   ") + qb::orders::destinationCodesMissingNote();
    LabelHeldBack->setText(text);
}

void TFormQBSong::holdToggled(int row, bool hold) {
    if (row < 1 || row > m_pending.size()) return;
    // Three places have to agree after a click: the record in m_pending, the colour of the two
    // cells and the stored delivery. The count below the list is made from the first, so it is
    // renewed last.
    m_pending[row - 1].excluded = hold;
    for (int column : {int(PExclude), int(PCode)})
        AdvStringGrid1->setCellColors(row, column, QColor(), hold ? kMarked : QColor());
    // The hold is kept in the delivery, so that it outlives the list.
    OrderRecords(m_folder).SetHold(AdvStringGrid1->cell(row, PKey), hold);
    showHeldBack();
}

void TFormQBSong::LoadApprovedList() {
    WaitCursor wait;
    m_approved = OrderRecords(m_folder).ApprovedDeliveries();
    QList<QStringList> rows;
    for (const OrderRecords::ApprovedRow& a : std::as_const(m_approved)) {
        const DeliveryCells c = cellsOf(a.delivery);
        const auto f = [&](const char* name) { return xTrimRight(a.delivery[QLatin1String(name)]); };
        // The order follows ApprovedColumn. The text cell is left empty for a customer already
        // noticed, to match the missing box. The sender columns come from the row's own sender
        // values and not from the delivery's fields.
        rows << QStringList{xPadLeft(QString::number(rows.size() + 1), 4),
                            f("QBD37"),
                            f("QBD38"),
                            a.noticed ? QString() : QStringLiteral("문자"),
                            QStringLiteral("취소"),
                            c.when,
                            c.state,
                            c.goods,
                            c.bundles,
                            c.sales,
                            c.freight,
                            c.name,
                            c.addr1,
                            c.addr2,
                            c.phone,
                            c.mobile,
                            c.note,
                            a.senderName,
                            a.senderAddr1,
                            a.senderAddr2,
                            a.senderPhone,
                            a.senderMobile,
                            c.guestNo,
                            c.planned,
                            c.code,
                            c.orderNo,
                            c.recNo,
                            c.key};
    }
    AdvStringGrid2->loadRows(rows);
    for (int r = 1; r <= m_approved.size(); ++r) {
        // A customer noticed today gets no second box.
        if (!m_approved[r - 1].noticed) AdvStringGrid2->setCellCheck(r, AText, false);
        // Both boxes start unticked after a load, so marks the user has made are lost whenever the
        // list is read again. The painting comes after the boxes are set, because the colour is
        // taken from the tick.
        AdvStringGrid2->setCellCheck(r, ACancel, false);
        paintApprovedBox(r, AText);
        paintApprovedBox(r, ACancel);
    }
    if (!rows.isEmpty()) {
        AdvStringGrid2->setCurrentIndex(AdvStringGrid2->model()->index(0, AWaybill));
        AdvStringGrid2->setFocus();
    }
}

// Odd rows are white and even rows grey, so row 1 gets white back when its tick goes and row 2
// grey. The signal reports toggles in whatever column, hence the check at the start.
void TFormQBSong::paintApprovedBox(int row, int column) {
    if (column != AText && column != ACancel) return;
    const QColor band = row % 2 == 1 ? kBandWhite : kBandGrey;
    AdvStringGrid2->setCellColors(row, column, QColor(),
                                  AdvStringGrid2->cellChecked(row, column) ? kMarked : band);
}

void TFormQBSong::markDown(int column) {
    const int from = AdvStringGrid2->currentDataRow();
    if (from < 1) return;
    // The box in the current row decides for all rows below: they get the opposite of its state
    // and are not inverted one by one. If row 3 is ticked, 4 is not and 5 is, starting at row 3
    // clears all three. Rows above stay as they are.
    const bool tick = !AdvStringGrid2->cellChecked(from, column);
    // The row count includes the title row, so the last data row is rowCount() - 1. Rows without a
    // box in this column, such as those of customers already noticed, are passed over and get
    // none.
    for (int r = from; r < AdvStringGrid2->rowCount(); ++r) {
        if (!AdvStringGrid2->hasCellCheck(r, column)) continue;
        AdvStringGrid2->setCellCheck(r, column, tick);
        paintApprovedBox(r, column);
    }
}

void TFormQBSong::LoadReservedList() {
    WaitCursor wait;
    // The reserved list has no tick boxes, so after the load nothing more is set than the selected
    // cell.
    m_reserved = OrderRecords(m_folder).ReservedDeliveries();
    QList<QStringList> rows;
    for (const FieldRow& d : std::as_const(m_reserved)) {
        const DeliveryCells c = cellsOf(d);
        rows << QStringList{xPadLeft(QString::number(rows.size() + 1), 4),
                            c.when,
                            c.state,
                            c.planned,
                            c.goods,
                            c.bundles,
                            c.sales,
                            c.freight,
                            c.name,
                            c.addr1,
                            c.addr2,
                            c.phone,
                            c.mobile,
                            c.note,
                            c.guestNo,
                            c.code,
                            c.orderNo,
                            c.recNo,
                            c.key};
    }
    AdvStringGrid3->loadRows(rows);
    if (!rows.isEmpty()) {
        AdvStringGrid3->setCurrentIndex(AdvStringGrid3->model()->index(0, RWhen));
        AdvStringGrid3->setFocus();
    }
}

// ---------------------------------------------------------------- customer and order

QString TFormQBSong::orderOfSelectedRow(QString& orderNo) {
    // Finds the orderer of the selected row, and hands back the order number through the
    // parameter. An empty result tells the caller to stop: the user has been told why, except on a
    // settings tab, where nothing is shown.
    TxStringGrid* grid = activeGrid();
    if (!grid) return QString();
    const int column = grid == AdvStringGrid1   ? int(POrderNo)
                       : grid == AdvStringGrid2 ? int(AOrderNo)
                                                : int(ROrderNo);
    const int row = grid->currentDataRow();
    orderNo = row > 0 ? xTrim(grid->cell(row, column)) : QString();
    if (orderNo.isEmpty()) {
        xMessage(noOrderNoText());
        return QString();
    }
    // The order is read to get the orderer from QBH05. The customer number in the lists comes from
    // QBD05 of the delivery and can be another person's. An order that is no longer there gives an
    // empty number and ends in the same message as a blank one.
    const std::optional<FieldRow> order = OrderRecords(m_folder).ReadOrder(orderNo);
    const QString guestNo = order ? (*order)["QBH05"] : QString();
    if (xIsBlank(guestNo)) {
        xMessage(noGuestNoText());
        return QString();
    }
    return guestNo;
}

void TFormQBSong::ShowGuest() {
    QString orderNo;
    const QString guestNo = orderOfSelectedRow(orderNo);
    if (guestNo.isEmpty()) return;
    WindowRegistry& windows = WindowRegistry::instance();
    // The customer window is looked up by its registered name and used through TGuestCard alone.
    // If it is not registered or is not such a card, nothing happens.
    auto* card = dynamic_cast<TGuestCard*>(windows.find(QStringLiteral("FormQBGuest")));
    if (!card) return;
    windows.showWindow(QStringLiteral("FormQBGuest"));
    TOpenRecordArgs args;
    args.Number = guestNo;
    card->LocateGuest(this, args);
}

void TFormQBSong::OpenOrder() {
    QString orderNo;
    const QString guestNo = orderOfSelectedRow(orderNo);
    if (guestNo.isEmpty()) return;
    // "REP" opens an existing order, and one already open comes to the front instead of opening
    // twice. "QBSong" is the key by which the order window finds this one again when it closes,
    // which leads to OrderWindowClosed.
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBSong"), QStringLiteral("REP"), guestNo, orderNo);
}

// ---------------------------------------------------------------- the courier

void TFormQBSong::RunApproval() {
    // A copy is handed to the run, with the holds taken from the boxes as they stand now, so that
    // the run works with what the user sees. m_pending itself is not touched here.
    QList<PendingRow> rows = m_pending;
    for (int r = 1; r <= rows.size(); ++r)
        rows[r - 1].excluded = AdvStringGrid1->cellChecked(r, PExclude);
    const OrderRecords::Approval done = OrderRecords(m_folder).RunWaybillApproval(rows, m_tarvo, m_bridge);
    // The list is read again after a failed run too, since stored deliveries may have changed
    // before the failure. With other outcomes the list and its selection stay.
    if (done == OrderRecords::Approval::Applied || done == OrderRecords::Approval::Failed) LoadSendList();
}

void TFormQBSong::SaveCourierExcel() {
    TFormQBSongTak sheet(this);
    {
        WaitCursor wait;
        // The sheet is built from m_pending, holds included, with the sender and account settings
        // of m_tarvo. The block ends the wait cursor before the dialog opens and waits for the
        // user.
        sheet.SetSheet(OrderRecords(m_folder).CourierSheet(m_pending, m_tarvo));
    }
    sheet.CourierWord = QStringLiteral("타르보");
    sheet.exec();
}

void TFormQBSong::ApproveFromExcel() {
    {
        // The block destroys the dialog before the list is loaded. The reload does not depend on
        // how the dialog ended.
        TFormQBSongEnt approval(this);
        approval.exec();
    }
    LoadSendList();
}

void TFormQBSong::CancelApprovals() {
    OrderRecords records(m_folder);
    // The ticked rows are cancelled one after the other by their key. The reload comes after the
    // loop, because it replaces the rows and clears the ticks that the loop is still reading.
    for (int r = 1; r < AdvStringGrid2->rowCount(); ++r)
        if (AdvStringGrid2->cellChecked(r, ACancel)) records.CancelApproval(AdvStringGrid2->cell(r, AKey));
    LoadApprovedList();
}

void TFormQBSong::ReprintWaybill() {
    const int row = AdvStringGrid2->currentDataRow();
    // The row has to have its record in m_approved, as the waybill is made from that record and
    // not from the cells.
    if (row < 1 || row > m_approved.size()) {
        xMessage(QStringLiteral("다시 인쇄할 자료를 먼저 선택하십시오"));
        return;
    }
    // A returned text means that the printer cannot be used and says why; no text means it is
    // there. This is checked before the waybill is put together, and the message sends the user to
    // the tab where the printer is set.
    if (const std::optional<QString> missing =
            qb::courier::waybillPrinterMissing(m_tarvo.PrintType, m_tarvo.PrintName)) {
        xMessage(*missing +
                 QStringLiteral("\r\r[4.타르보택배 로그인 및 회원가입] 탭에서 프린터를 확인하십시오"));
        return;
    }
    const std::optional<qb::courier::WaybillRecord> record =
        OrderRecords(m_folder).SentWaybill(m_approved[row - 1].delivery, m_tarvo);
    // Without a waybill number there is no record to print, so the function ends before a print
    // job is begun.
    if (!record) {
        xMessage(QStringLiteral("송장번호가 없는 자료는 다시 인쇄할 수 없습니다"));
        return;
    }
    // The offsets as the courier run hands them to the layouts.
    const auto lines = qb::orders::waybillJobHeader(m_tarvo);
    // The header lines are written and read back in the form the courier run uses, so a reprint
    // gets its margins the same way as a first print. If they cannot be read, both margins are 0.
    const auto header = qb::courier::WaybillJobHeader::read(QStringList(lines.begin(), lines.end()));
    qb::courier::WaybillPrint waybill;
    waybill.strPrtGb = m_tarvo.PrtGb;
    waybill.pTop = header ? header->pTop : 0;
    waybill.pLeft = header ? header->pLeft : 0;
    waybill.printName = m_tarvo.PrintName;
    waybill.record = *record;
    qb::courier::PrintedLayouts layouts;
    // One waybill makes one job: print puts it into the document, and endDocument closes it. The
    // printer and its type are those set now, which need not be those of the first print.
    layouts.print(m_tarvo.PrintType, waybill);
    layouts.endDocument();
}

void TFormQBSong::TraceDelivery() {
    const int row = AdvStringGrid2->currentDataRow();
    if (row < 1) return;
    const QString key = AdvStringGrid2->cell(row, AKey);
    QString reply;
    {
        // The wait cursor lasts only for the request to the server; the block ends it before a
        // message can appear.
        WaitCursor wait;
        reply = qb::orders::TrackDelivery(xHelpHost(), m_tarvo.UserID, m_tarvo.UserPwd, key);
    }
    // No number in the reply is an ordinary outcome: the reply is then turned into a message for
    // the user, and nothing is stored.
    const std::optional<QString> number = qb::orders::trackedWaybillNumber(reply);
    if (!number) {
        xMessage(qb::orders::trackingReplyText(reply));
        return;
    }
    // False means that the delivery is gone from the stored data. The list is left as it is, so
    // that it does not show a number that was not saved.
    if (!OrderRecords(m_folder).StoreWaybillNumber(key, *number)) {
        xRecordDeletedMessage();
        return;
    }
    AdvStringGrid2->setCell(row, AWaybill, *number);
    // The record is changed along with the cell, because ReprintWaybill hands on the record; with
    // the cell alone changed, it would still pass the old number.
    if (row <= m_approved.size())
        m_approved[row - 1].delivery.values.insert(QStringLiteral("QBD37"), *number);
    xMessage(*number);
}

// ---------------------------------------------------------------- notices

void TFormQBSong::SendOneText() {
    const int row = AdvStringGrid2->currentDataRow();
    if (row < 1 || row > m_approved.size()) return;
    const FieldRow& d = m_approved[row - 1].delivery;
    const QString name = xTrim(d["QBD03"]);
    const QString mobile = xTrim(d["QBD25"]);
    // The last argument, 0, sets AutoSend for a single text; the group run passes 1 for its texts.
    TxSMS request =
        noticeRequest(m_song, name, mobile, OrderRecords::BuildDeliveryText(m_song.Message, d), 0);
    xSMSSend(request);
    // Sent or not, the gateway window has it now: the note follows the dispatch.
    AdvStringGrid2->removeCellCheck(row, AText);
    AdvStringGrid2->setCell(row, AText, QString());
    // Along with the removed box this keeps the row out of a following group run, which skips rows
    // without one. The list is not reloaded, so the other ticks and the selection stay.
    m_approved[row - 1].noticed = true;
    OrderRecords(m_folder).LogDeliveryText(d["QBD05"], mobile);
}

void TFormQBSong::SendGroupText() {
    if (m_approved.isEmpty()) return;
    xMessage(groupTestText());
    // The test goes to the sender's own number from the settings, with the text of the first
    // delivery in the list, so the user can see the template filled in. Until the question is
    // answered with yes, no customer gets a text.
    TxSMS test =
        noticeRequest(m_song, QStringLiteral("테스트"), m_song.MobileK,
                      OrderRecords::BuildDeliveryText(m_song.Message, m_approved.first().delivery), 0);
    xSMSSend(test);
    if (!xMessageYN(groupTestQuestion())) return;
    OrderRecords records(m_folder);
    for (int r = 1; r <= m_approved.size(); ++r) {
        // A tick takes a row out of the group run, and a row without a box has been noticed
        // already. Of 10 rows with 2 noticed and 3 ticked, 5 get a text.
        if (!AdvStringGrid2->hasCellCheck(r, AText) || AdvStringGrid2->cellChecked(r, AText)) continue;
        const FieldRow& d = m_approved[r - 1].delivery;
        const QString mobile = xTrim(d["QBD25"]);
        TxSMS request = noticeRequest(m_song, xTrim(d["QBD03"]), mobile,
                                      OrderRecords::BuildDeliveryText(m_song.Message, d), 1);
        xSMSSend(request);
        // Written for each text handed over. The reload at the end then shows the new state from
        // the stored data, where SendOneText changes its single row by hand.
        records.LogDeliveryText(d["QBD05"], mobile);
    }
    LoadApprovedList();
}

// ---------------------------------------------------------------- settings

void TFormQBSong::TarvoSettingsLoad(bool fill, bool fromServer) {
    // Checked before anything is changed: if the server folder has no settings file, m_tarvo and
    // the boxes keep their values.
    if (fromServer && !qb::paths::exists(qb::paths::join(m_folder, QStringLiteral("LOG/ZNTARVO.INI")))) {
        xMessage(noServerSettingsText());
        return;
    }
    // m_tarvo is replaced in both cases; fill decides only whether the boxes follow. The save uses
    // this to renew m_tarvo while leaving the boxes as typed.
    m_tarvo = qb::orders::LoadTarvoSettings(fromServer ? m_folder : xProgramDir());
    if (!fill) return;
    const qb::orders::TarvoSettings& s = m_tarvo;
    const QList<std::pair<TxEdit*, QString>> boxes = {
        {xEditPrtGb, s.PrtGb},         {xEditEdiComCd, s.EdiComCd},     {xEditUserID, s.UserID},
        {xEditUserPwd, s.UserPwd},     {xEditPrtNm, s.PrtNm},           {xEditPrintType, s.PrintType},
        {xEditPrintName, s.PrintName}, {xEditPrintTop, s.PrintTop},     {xEditPrintLeft, s.PrintLeft},
        {xEditFromName, s.FromName},   {xEditFromTele, s.FromTele},     {xEditFromMobile, s.FromMobile},
        {xEditFromAddr1, s.FromAddr1}, {xEditFromAddr2, s.FromAddr2},   {xEditFromGood, s.FromGood},
        {xEditTackName, s.TackName},   {xEditTackMobile, s.TackMobile}, {xEditTackCode, s.TackCode},
        {xEditTackCorp, s.TackCorp},
    };
    for (const auto& [box, value] : boxes)
        box->SetText(value);
    CheckBoxMode->setChecked(s.testMode());
    CheckBoxTCODE->setChecked(s.destinationCodes());
}

void TFormQBSong::TarvoSettingsSave() {
    // The boxes are collected in a fresh record and not in m_tarvo, so a save that fails leaves
    // the settings in use unchanged.
    qb::orders::TarvoSettings s;
    {
        WaitCursor wait;
        s.PrtGb = xEditPrtGb->Text();
        s.EdiComCd = xEditEdiComCd->Text();
        s.UserID = xEditUserID->Text();
        s.UserPwd = xEditUserPwd->Text();
        s.PrtNm = xEditPrtNm->Text();
        s.PrintType = xEditPrintType->Text();
        s.PrintName = xEditPrintName->Text();
        s.PrintTop = xEditPrintTop->Text();
        s.PrintLeft = xEditPrintLeft->Text();
        s.FromName = xEditFromName->Text();
        s.FromTele = xEditFromTele->Text();
        s.FromMobile = xEditFromMobile->Text();
        s.FromAddr1 = xEditFromAddr1->Text();
        s.FromAddr2 = xEditFromAddr2->Text();
        s.FromGood = xEditFromGood->Text();
        s.TackName = xEditTackName->Text();
        s.TackMobile = xEditTackMobile->Text();
        s.TackCode = xEditTackCode->Text();
        s.TackCorp = xEditTackCorp->Text();
        s.Mode = songYesNo(CheckBoxMode->isChecked(), "TEST", "REAL");
        s.TCode = songYesNo(CheckBoxTCODE->isChecked(), "Y", "N");
        // A failed write ends the method by an exception, so neither the success message nor the
        // report further down is reached.
        if (!qb::orders::SaveTarvoSettings(xProgramDir(), s))
            throw qb::Error(QStringLiteral("전자택배 설정을 저장할 수 없습니다 : ") +
                            xProgramLogFile(QStringLiteral("ZNTARVO.INI")));
        // Read back from the file, so that approval and printing go on with the values as they
        // were stored.
        TarvoSettingsLoad(false, false);
        LabelTarvoStat->setText(QStringLiteral("전자택배 설정이 정상적으로 저장되었습니다"));
    }
    const QString host = xMakerReportHost();
    // The report needs both a courier user ID and a host to send it to; without one of them the
    // save is complete here. It also runs when the settings are saved by leaving the tab.
    if (xIsBlank(s.UserID) || host.isEmpty()) return;
    WaitCursor wait;
    // The report carries the installation's serial and the user ID. If it fails, this is noted and
    // no more: the settings are stored by then and stay so.
    if (!qb::orders::ReportTarvoMember(host, xInstallSeri(), xTrim(s.UserID)))
        xMakerReportFailed(m_folder, QStringLiteral("택배가입"), QStringLiteral("접속오류"));
}

void TFormQBSong::SongSettingsLoad(bool fill, bool fromServer) {
    // The same order as for the courier settings: a missing file on the server ends the method
    // before m_song or a box is touched.
    if (fromServer && !qb::paths::exists(qb::paths::join(m_folder, QStringLiteral("LOG/QBTYPE.INI")))) {
        xMessage(noServerSettingsText());
        return;
    }
    m_song = qb::orders::LoadSongSettings(fromServer ? m_folder : xProgramDir());
    if (!fill) return;
    CheckBoxMessage->setChecked(m_song.messageOn());
    xEditMessage->SetText(m_song.Message);
    xEditMobile->SetText(m_song.MobileK);
}

void TFormQBSong::SongSettingsSave() {
    qb::orders::SongSettings s;
    s.MessageOK = songYesNo(CheckBoxMessage->isChecked(), "Y", "N");
    s.Message = xEditMessage->Text();
    s.MobileK = xEditMobile->Text();
    if (!qb::orders::SaveSongSettings(xProgramDir(), s))
        throw qb::Error(QStringLiteral("문자메시지 설정을 저장할 수 없습니다 : ") +
                        xProgramLogFile(QStringLiteral("QBTYPE.INI")));
    // Renews m_song from the stored file without filling the boxes again. The next text uses the
    // new template and sender from then on.
    SongSettingsLoad(false, false);
    LabelSongStat->setText(QStringLiteral("문자메시지 설정이 정상적으로 저장되었습니다"));
}

void TFormQBSong::ChoosePrinter() {
    const QStringList printers = qb::courier::waybillPrinterNames();
    // A name that is not among the printers gives -1, which becomes 0, so the choice opens on the
    // first printer.
    const int row = std::max(0, int(printers.indexOf(xTrim(xEditPrintName->Text()))));
    TFormPrinterSetUp setUp(printers, row, false, this);
    if (setUp.exec() != QDialog::Accepted) return;
    const int chosen = setUp.PrinterRow();
    // The row is checked against the list, so an OK without a chosen printer changes nothing. The
    // name goes into the box only; m_tarvo gets it with the next save, and reprints use the old
    // printer until then.
    if (chosen >= 0 && chosen < printers.size()) xEditPrintName->SetText(printers[chosen]);
}

void TFormQBSong::OpenDestinationCodes() {
    TFormZNSongTR codes(this);
    // Nothing is reloaded here. The pending list asks anew whether codes are loaded when the user
    // goes back to its tab.
    codes.exec();
}

void TFormQBSong::ShowHelp() {
    auto* board = dynamic_cast<TNoticeBoard*>(WindowRegistry::instance().find(QStringLiteral("FormDVBoard")));
    // The help page is shown in the notice board window; where that window is not registered, F1
    // and the button do nothing.
    if (!board) return;
    board->ShowPage(xHelpHost() + QStringLiteral("/dataroom/upgrade/qb/u_qbw101.htm"));
}
