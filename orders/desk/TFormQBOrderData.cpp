/*
 * Takes in one order: its customer, its header and its deliveries, each part edited by itself.
 * OpenOrderWindow sets the mode and the keys, FormShow loads or clears the parts by that mode, and
 * setButtons then enables what the current step allows, so that one part at a time can be saved.
 * SaveGuest creates the order that the header and the deliveries hang on. Loading a record keeps
 * an image of it, which a later save hands over to be compared with the stored one, so a load must
 * come before an edit. On closing, the window that asked for it is told to list again.
 */
#include "orders/desk/TFormQBOrderData.h"

#include "core/address/xAddressGroup.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/error.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/customers/GuestRecords.h"
#include "orders/desk/OrderRules.h"
#include "orders/desk/TFormQBGoodMenu.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/desk/TFormQBOrderGood.h"
#include "orders/codes/TStatTable.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qb::kit;
using qb::orders::FieldRow;
using qb::orders::FieldValues;
using qb::orders::GuestParticulars;
using qb::orders::GuestRecords;
using qb::orders::OrderRecords;
using qb::tables::DataSet;

namespace {

constexpr quint32 kOrderDataEditColor = 0xFFFFFF;
constexpr quint32 kOrderDataBrowseColor = 0xEBEBEB; // 15461355, the window colour
const QColor kCancelledColor(255, 0, 0);   // 255 ($0000FF)

// The one state in which CancelListedDelivery lets a listed delivery be cancelled.
const QString kReceived = QStringLiteral("접수");

// The delivery part's modes (LabelStatSong).
const QString kSongAdd = QStringLiteral("배송추가");
const QString kSongChange = QStringLiteral("배송변경");
const QString kSongSelf = QStringLiteral("본인수령");
const QString kSongNewGuest = QStringLiteral("고객등록");
const QString kSongGuest = QStringLiteral("기존고객");

// The first entry doubles as the fallback in receiptKind and as the default of a new customer and
// a new header, so the order of the list matters.
const QStringList kOrderDataReceipts = {QStringLiteral("발행안함"), QStringLiteral("전자세금"),
                               QStringLiteral("현금영수")};
const QStringList kFreightKinds = {QStringLiteral("선불"), QStringLiteral("착불"), QStringLiteral("무료"),
                                   QStringLiteral("항공"), QStringLiteral("본사")};
// clearSong picks index 0, so the first word is the state a new delivery starts with.
const QStringList kSongStates = {QStringLiteral("접수"), QStringLiteral("완료"), QStringLiteral("취소")};

// The delivery list's columns.
enum SongColumn {
    // Positions in a row of the delivery list; the order must match the columns in buildList and
    // the row built in ListDeliveries. SGuestNo and SKey are read back from the grid to find the
    // records behind a row.
    SNo,
    SState,
    SName,
    SGoods,
    SSales,
    SAddress,
    SPhone,
    SMobile1,
    SMobile2,
    SBundles,
    SFreight,
    SPlanned,
    SNote,
    SWaybill,
    SSent,
    SGuestNo,
    SKey
};

// One set of links for the whole program, shared by each order window. As a static inside a
// function it is built at its first use, so SetLinks may be called before any window exists.
TOrderWindowLinks& links() {
    static TOrderWindowLinks l;
    return l;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setMaxVisibleItems(20);
    return c;
}

// Auto-default is switched off because Enter walks through the boxes here and must not press a
// button on the way.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// An empty list gets index -1, no choice, in place of an entry that does not exist.
void selectFirst(QComboBox* c) {
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// The receipt kind as the lists show it: a kind they do not know is "발행안함".
QString receiptKind(const QString& stored) {
    const QString k = xTrim(stored);
    return kOrderDataReceipts.contains(k) ? k : kOrderDataReceipts.first();
}

// The text must be in the form 2024.03.05 to give a date. While a date is half typed the result is
// an invalid QDate, and that is what xWeekday is given.
QString weekdayOf(const QString& date) {
    return xWeekday(QDate::fromString(xTrim(date), QStringLiteral("yyyy.MM.dd")));
}

// Turns a box's text into an integer and back, so the stored text carries neither grouping nor
// padding.
QString number(const QString& text) {
    return QString::number(xStrToInt(text));
}

// The three overloads change the lock and the colour together, so that a box that looks writable
// is writable. A drop-down has no read-only state and is disabled instead.
void editable(TxEdit* box, bool on) {
    box->setReadOnly(!on);
    box->SetColor(on ? kOrderDataEditColor : kOrderDataBrowseColor);
}

void editable(QComboBox* c, bool on) {
    c->setEnabled(on);
    setInputColor(c, on ? kOrderDataEditColor : kOrderDataBrowseColor);
}

void editable(QPlainTextEdit* memo, bool on) {
    memo->setReadOnly(!on);
    setInputColor(memo, on ? kOrderDataEditColor : kOrderDataBrowseColor);
}

} // namespace

// ---------------------------------------------------------------- opening

namespace qb::orders {

// The name identifies the window of an order: a key 12-34 gives QBOrder1234 each time, and so an
// open window can be found again. Without a key the clock down to the millisecond stands in, which
// lets several windows for new orders be open side by side.
QString OrderWindowName(const QString& orderKey) {
    const QString key = xTrim(orderKey);
    if (key.isEmpty())
        return QStringLiteral("QBOrder") + Clock::now().toString(QStringLiteral("yyMMddHHmmsszzz"));
    return QStringLiteral("QBOrder") + QString(key).remove(QLatin1Char('-'));
}

// Only a stored order is looked for among the open windows, so that it is not edited in two of
// them; the open one is brought forward as it stands, and the caller and customer passed now are
// not applied to it. Each other mode makes a new window.
TFormQBOrderData* OpenOrderWindow(QWidget* opener, const QString& caller, const QString& mode,
                                  const QString& guestNo, const QString& orderNo) {
    const bool existing = mode == QLatin1String("REP");
    const QString name = OrderWindowName(existing ? orderNo : QString());
    if (existing) {
        if (auto* open = qobject_cast<TFormQBOrderData*>(kit::WindowRegistry::instance().findOpen(name))) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto* w = new TFormQBOrderData(opener);
    // Replaces the common name given by the constructor with the one that findOpen is asked for.
    w->setObjectName(name);
    // These fields are the window's input. They must be set before show, because FormShow reads
    // them to decide what to load.
    w->Caller = caller;
    w->Mode = mode;
    w->GuestNo = guestNo;
    if (existing) w->OrderNo = orderNo;
    kit::WindowRegistry::instance().add(w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace qb::orders

void TFormQBOrderData::SetLinks(TOrderWindowLinks l) {
    links() = std::move(l);
}

const TOrderWindowLinks& TFormQBOrderData::Links() {
    return links();
}

QString TFormQBOrderData::noRecipientText() {
    return QStringLiteral("배송지의 고객정보는 필수입니다");
}

QString TFormQBOrderData::destinationNotFoundText(const QString& address) {
    return QStringLiteral("주소 : ") + address + QStringLiteral("\r\r도착점 코드를 찾을 수 없습니다");
}

QString TFormQBOrderData::cancelDeliveryQuestion(const QString& name, const QString& address,
                                                 const QString& goods) {
    return name + QLatin1Char('\r') + address + QLatin1Char('\r') + goods +
           QStringLiteral("\r\r확실히 배송취소를 하시겠습니까 ?");
}

// ---------------------------------------------------------------- construction

TFormQBOrderData::TFormQBOrderData(QWidget* opener) : TxForm(opener) {
    setObjectName(QStringLiteral("FormQBOrderData"));
    setWindowTitle(QStringLiteral(" 거래처관리 "));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The window frees itself when closed, so the pointer that OpenOrderWindow returns must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setPositionKey(QStringLiteral("QBOrderData"), 210, 160);

    // The order of these calls matters: layOut and wire use the controls through their members,
    // and setButtons also switches the list's menu actions, which buildList makes.
    buildGuestPart();
    buildHeaderPart();
    buildSongPart();
    buildList();
    layOut();
    wire();
    setButtons(ButtonSet::Off);
}

TFormQBOrderData::~TFormQBOrderData() = default;

void TFormQBOrderData::buildGuestPart() {
    GroupBoxGuest = new QGroupBox(QStringLiteral("주문자"), this);
    GroupBoxGuest->setObjectName(QStringLiteral("GroupBoxGuest"));
    QWidget* g = GroupBoxGuest;
    xEditQBM01 = qb::orders::entryBox(g, QStringLiteral("xEditQBM01"), 10);
    StaticTextQBM02 = clickableCaption(g, QStringLiteral("StaticTextQBM02"), QStringLiteral("*등록일자"));
    xEditQBM02 = qb::orders::entryBox(g, QStringLiteral("xEditQBM02"), 0, QStringLiteral("9999.99.99"));
    xEditQBM03 = qb::orders::entryBox(g, QStringLiteral("xEditQBM03"), 20);
    xEditQBM03->SetImeMode(TxEdit::ImeMode::Hangul);
    ComboBoxQBM04 = makeList(g, QStringLiteral("ComboBoxQBM04"));
    ComboBoxQBM07 = makeList(g, QStringLiteral("ComboBoxQBM07"), kOrderDataReceipts);
    Address = new TxAddressGroup(qb::orders::guestAddressFields(), g);
    xEditQBM24 = qb::orders::entryBox(g, QStringLiteral("xEditQBM24"), 0, QStringLiteral("####-#########"));
    xEditQBM25 = qb::orders::entryBox(g, QStringLiteral("xEditQBM25"), 0, QStringLiteral("###-##########"));
    xEditQBM26 = qb::orders::entryBox(g, QStringLiteral("xEditQBM26"), 0, QStringLiteral("###-##########"));
    Address->SetPhoneBoxes({xEditQBM24});
    Memo1 = new QPlainTextEdit(g);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    ButtonGuestChange =
        makeButton(g, QStringLiteral("ButtonGuestChange"), QStringLiteral(" 주문자 변경[F3]"));
    ButtonSaup = makeButton(g, QStringLiteral("ButtonSaup"), QStringLiteral(" 영수증정보[F4]"));
    ButtonGuestSave = makeButton(g, QStringLiteral("ButtonGuestSave"), QStringLiteral(" 자료저장[F12]"));
    ButtonGuestCancel = makeButton(g, QStringLiteral("ButtonGuestCancel"), QStringLiteral(" 저장취소[Esc]"));
}

void TFormQBOrderData::buildHeaderPart() {
    GroupBoxOrder = new QGroupBox(QStringLiteral("주문정보"), this);
    GroupBoxOrder->setObjectName(QStringLiteral("GroupBoxOrder"));
    QWidget* g = GroupBoxOrder;
    StaticTextQBH03 = clickableCaption(g, QStringLiteral("StaticTextQBH03"), QStringLiteral("*접수일자"));
    xEditQBH03 = qb::orders::entryBox(g, QStringLiteral("xEditQBH03"), 0, QStringLiteral("9999.99.99"));
    xEditQBH04 = qb::orders::entryBox(g, QStringLiteral("xEditQBH04"), 0, QStringLiteral("99:99"));
    xEditQBH06 = qb::orders::entryBox(g, QStringLiteral("xEditQBH06"), 20);
    ComboBoxQBH02 = makeList(g, QStringLiteral("ComboBoxQBH02"));
    ComboBoxQBH07 = makeList(g, QStringLiteral("ComboBoxQBH07"), kOrderDataReceipts);
    xEditQBH08 = qb::orders::entryBox(g, QStringLiteral("xEditQBH08"), 10);
    xEditQBH31 = qb::orders::entryBox(g, QStringLiteral("xEditQBH31"), 40);
    xEditQBH31->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditQBH32 = qb::orders::entryBox(g, QStringLiteral("xEditQBH32"), 0, QStringLiteral("999"));
    xEditQBH33 = qb::orders::entryBox(g, QStringLiteral("xEditQBH33"), 0, QStringLiteral("999,999,999"));
    xEditQBH34 = qb::orders::entryBox(g, QStringLiteral("xEditQBH34"), 0, QStringLiteral("9,999,999"));
    StaticTextQBH41 = clickableCaption(g, QStringLiteral("StaticTextQBH41"), QStringLiteral("*입금일"));
    xEditQBH41 = qb::orders::entryBox(g, QStringLiteral("xEditQBH41"), 0, QStringLiteral("9999.99.99"));
    ComboBoxQBH42 = makeList(g, QStringLiteral("ComboBoxQBH42"));
    xEditQBH43 = qb::orders::entryBox(g, QStringLiteral("xEditQBH43"), 32);
    xEditQBH43->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonOrderChange =
        makeButton(g, QStringLiteral("ButtonOrderChange"), QStringLiteral(" 주문정보 변경[F5]"));
    ButtonOrderSave = makeButton(g, QStringLiteral("ButtonOrderSave"), QStringLiteral(" 주문정보 저장[F12]"));
    ButtonOrderCancel = makeButton(g, QStringLiteral("ButtonOrderCancel"), QStringLiteral(" 저장취소[Esc]"));
}

void TFormQBOrderData::buildSongPart() {
    GroupBoxSong = new QGroupBox(QStringLiteral("배송지"), this);
    GroupBoxSong->setObjectName(QStringLiteral("GroupBoxSong"));
    QWidget* g = GroupBoxSong;
    // More than a caption: its text is the mode of the delivery part, read through SongMode and
    // set through setSongMode.
    LabelStatSong = new QLabel(g);
    LabelStatSong->setObjectName(QStringLiteral("LabelStatSong"));
    LabelStatSong->setAlignment(Qt::AlignCenter);
    LabelStatSong->setMinimumWidth(64);
    LabelStatSong->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    StaticTextQBD03 = clickableCaption(g, QStringLiteral("StaticTextQBD03"), QStringLiteral("*고 객 명"));
    xEditQBD03 = qb::orders::entryBox(g, QStringLiteral("xEditQBD03"), 20);
    xEditQBD03->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditQBD05 = qb::orders::entryBox(g, QStringLiteral("xEditQBD05"), 10);
    StaticTextSongQBM02 = clickableCaption(g, QStringLiteral("StaticTextSongQBM02"), QStringLiteral("*등록일자"));
    xEditSongQBM02 =
        qb::orders::entryBox(g, QStringLiteral("xEditSongQBM02"), 0, QStringLiteral("9999.99.99"));
    ComboBoxSongQBM04 = makeList(g, QStringLiteral("ComboBoxSongQBM04"));
    // The last three field names are left empty, so this group is tied to four fields of the
    // delivery, while the orderer's group gets the full set of guestAddressFields.
    SongAddress = new TxAddressGroup({QStringLiteral("QBD20"),
                                      QStringLiteral("QBD21"),
                                      QStringLiteral("QBD22"),
                                      QStringLiteral("QBD23"),
                                      {},
                                      {},
                                      {}},
                                     g);
    xEditQBD24 = qb::orders::entryBox(g, QStringLiteral("xEditQBD24"), 0, QStringLiteral("####-#########"));
    xEditQBD25 = qb::orders::entryBox(g, QStringLiteral("xEditQBD25"), 0, QStringLiteral("###-##########"));
    xEditQBD26 = qb::orders::entryBox(g, QStringLiteral("xEditQBD26"), 0, QStringLiteral("###-##########"));
    SongAddress->SetPhoneBoxes({xEditQBD24});
    StaticTextQBD31 = clickableCaption(g, QStringLiteral("StaticTextQBD31"), QStringLiteral("*품 목 명"));
    xEditQBD31 = qb::orders::entryBox(g, QStringLiteral("xEditQBD31"), 40);
    xEditQBD31->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditQBD32 = qb::orders::entryBox(g, QStringLiteral("xEditQBD32"), 0, QStringLiteral("999"));
    xEditQBD33 = qb::orders::entryBox(g, QStringLiteral("xEditQBD33"), 0, QStringLiteral("999,999,999"));
    ComboBoxQBD35 = makeList(g, QStringLiteral("ComboBoxQBD35"), kFreightKinds);
    xEditQBD34 = qb::orders::entryBox(g, QStringLiteral("xEditQBD34"), 0, QStringLiteral("999,999"));
    StaticTextQBD36 = clickableCaption(g, QStringLiteral("StaticTextQBD36"), QStringLiteral("*도착점"));
    xEditQBD36 = qb::orders::entryBox(g, QStringLiteral("xEditQBD36"), 6);
    LabelQBD36Note = new QLabel(qb::orders::destinationCodesMissingNote(), g);
    LabelQBD36Note->setObjectName(QStringLiteral("LabelQBD36Note"));
    LabelQBD36Note->setStyleSheet(QStringLiteral("color: #c00000;"));
    LabelQBD36Note->setToolTip(
        qb::orders::destinationCodesMissingText().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Starts hidden; showDestinationNote decides from then on whether it is seen.
    LabelQBD36Note->hide();
    xEditQBD41 = qb::orders::entryBox(g, QStringLiteral("xEditQBD41"), 50);
    xEditQBD41->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextQBD42 = clickableCaption(g, QStringLiteral("StaticTextQBD42"), QStringLiteral("*배송예정"));
    xEditQBD42 = qb::orders::entryBox(g, QStringLiteral("xEditQBD42"), 0, QStringLiteral("9999.99.99"));
    EditWeekQBD42 = new QLineEdit(g);
    StaticTextQBD38 = clickableCaption(g, QStringLiteral("StaticTextQBD38"), QStringLiteral("*배송완료"));
    xEditQBD38 = qb::orders::entryBox(g, QStringLiteral("xEditQBD38"), 0, QStringLiteral("9999.99.99"));
    EditWeekQBD38 = new QLineEdit(g);
    // The weekday boxes are filled from the date boxes beside them, so they can neither be typed
    // in nor reached by Tab or a click.
    for (QLineEdit* week : {EditWeekQBD42, EditWeekQBD38}) {
        week->setReadOnly(true);
        week->setFocusPolicy(Qt::NoFocus);
        week->setFixedWidth(26);
        week->setAlignment(Qt::AlignCenter);
    }
    EditWeekQBD42->setObjectName(QStringLiteral("EditWeekQBD42"));
    EditWeekQBD38->setObjectName(QStringLiteral("EditWeekQBD38"));
    xEditQBD37 = qb::orders::entryBox(g, QStringLiteral("xEditQBD37"), 16);
    ComboBoxQBD02 = makeList(g, QStringLiteral("ComboBoxQBD02"), kSongStates);
    xEditQBD51 = qb::orders::entryBox(g, QStringLiteral("xEditQBD51"), 20);
    xEditQBD51->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditQBD52 = qb::orders::entryBox(g, QStringLiteral("xEditQBD52"), 0, QStringLiteral("####-#########"));
    Memo2 = new QPlainTextEdit(g);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    CheckBoxUpdate = new QCheckBox(QStringLiteral("변경된 신상을 고객정보에 반영"), g);
    CheckBoxUpdate->setObjectName(QStringLiteral("CheckBoxUpdate"));
    ButtonSongAdd = makeButton(g, QStringLiteral("ButtonSongAdd"), QStringLiteral(" 배송지추가[F6]"));
    ButtonSelf = makeButton(g, QStringLiteral("ButtonSelf"), QStringLiteral(" 본인수령[F7] "));
    ButtonSeek = makeButton(g, QStringLiteral("ButtonSeek"), QStringLiteral(" 고객검색[F8]"));
    ButtonSongSaveNext =
        makeButton(g, QStringLiteral("ButtonSongSaveNext"), QStringLiteral(" 배송지정보 저장후 계속[F11]"));
    ButtonSongSave = makeButton(g, QStringLiteral("ButtonSongSave"), QStringLiteral(" 배송지정보 저장[F12]"));
    ButtonSongCancel = makeButton(g, QStringLiteral("ButtonSongCancel"), QStringLiteral(" 저장취소[Esc]"));
}

void TFormQBOrderData::buildList() {
    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    qb::orders::rowList(AdvStringGrid1);
    AdvStringGrid1->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("상태"), 36, 'C'),
         TxColumn({}, QStringLiteral("고객명"), 90), TxColumn({}, QStringLiteral("품목명"), 290),
         TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'), TxColumn({}, QStringLiteral("고객주소"), 320),
         TxColumn({}, QStringLiteral("전화번호"), 106), TxColumn({}, QStringLiteral("휴대폰1"), 106),
         TxColumn({}, QStringLiteral("휴대폰2"), 106), TxColumn({}, QStringLiteral("묶음"), 36, 'R'),
         TxColumn({}, QStringLiteral("    택배비"), 86), TxColumn({}, QStringLiteral("배송예정일"), 80),
         TxColumn({}, QStringLiteral("배송참조"), 200), TxColumn({}, QStringLiteral("송장번호"), 100),
         TxColumn({}, QStringLiteral("배송일자"), 80), TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
         TxColumn({}, QStringLiteral("고유번호"), 124)});
    // The actions are kept in members because updateListActions switches them with the state of
    // the window. Their work runs guarded, as they are called from a menu and not through onClick.
    ActionSongChange =
        AdvStringGrid1->addPopupItem(QStringLiteral("&1. 배송변경 - 배송지 주소변경 및 품목변경을 합니다"),
                                     [this] { guarded([this] { ChangeListedDelivery(); }); });
    ActionSongCancel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&2. 배송취소 - 배송중이 아닌 주문건에 한하여 배송취소를 합니다"),
        [this] { guarded([this] { CancelListedDelivery(); }); });
    AdvStringGrid1->popupMenu()->addSeparator();
    ActionExcel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&3. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this] {
            guarded([this] {
                const QString doc = qb::paths::join(xProgramDir(), QStringLiteral("DOC"));
                // The folder may not exist yet, so it is made before a file is named in it.
                qb::paths::makeDir(doc);
                // The name ends in the day, for 5 March 2024 in -24-03-05.XLS, so exports made on
                // the same day share one name.
                const QString file =
                    qb::paths::join(doc, QStringLiteral("DOLVEN-거래처관리") +
                                             qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
                                             QStringLiteral(".XLS"));
                xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("QBOrderData"), file);
            });
        });
}

void TFormQBOrderData::layOut() {
    // The orderer.
    auto* gl = new QGridLayout(GroupBoxGuest);
    gl->setHorizontalSpacing(4);
    gl->setVerticalSpacing(3);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral("고객번호")), 0, 0);
    gl->addWidget(xEditQBM01, 0, 1);
    gl->addWidget(StaticTextQBM02, 0, 2, Qt::AlignRight);
    gl->addWidget(xEditQBM02, 0, 3);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral("고 객 명")), 1, 0);
    gl->addWidget(xEditQBM03, 1, 1);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral("고객등급")), 1, 2);
    gl->addWidget(ComboBoxQBM04, 1, 3);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral("영 수 증")), 2, 0);
    gl->addWidget(ComboBoxQBM07, 2, 1);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral(" 주    소")), 3, 0);
    auto* address = new QHBoxLayout;
    address->addWidget(Address->PostCode);
    address->addWidget(Address->Address, 1);
    address->addWidget(Address->RoadName);
    gl->addLayout(address, 3, 1, 1, 4);
    gl->addWidget(Address->Detail, 4, 1, 1, 4);
    gl->addWidget(qb::orders::boxCaption(GroupBoxGuest, QStringLiteral("전화번호")), 5, 0);
    auto* mobiles = new QHBoxLayout;
    mobiles->addWidget(xEditQBM24);
    mobiles->addWidget(new QLabel(QStringLiteral("휴대폰"), GroupBoxGuest));
    mobiles->addWidget(xEditQBM25);
    mobiles->addWidget(xEditQBM26);
    mobiles->addStretch(1);
    gl->addLayout(mobiles, 5, 1, 1, 4);
    // The memo takes the first three rows of the last column; from the fourth row on the address
    // lines span that column too.
    gl->addWidget(Memo1, 0, 4, 3, 1);
    auto* guestButtons = new QHBoxLayout;
    for (QPushButton* b : {ButtonGuestChange, ButtonSaup, ButtonGuestSave, ButtonGuestCancel})
        guestButtons->addWidget(b);
    gl->addLayout(guestButtons, 6, 0, 1, 5);
    xEditQBM01->setFixedWidth(92);
    xEditQBM02->setFixedWidth(86);
    xEditQBM03->setFixedWidth(130);
    ComboBoxQBM04->setFixedWidth(96);
    ComboBoxQBM07->setFixedWidth(96);
    Address->PostCode->setFixedWidth(64);
    xEditQBM24->setFixedWidth(130);
    xEditQBM25->setFixedWidth(130);
    xEditQBM26->setFixedWidth(130);
    Memo1->setMinimumWidth(150);
    gl->setColumnStretch(4, 1);

    // The header.
    auto* hl = new QGridLayout(GroupBoxOrder);
    hl->setHorizontalSpacing(4);
    hl->setVerticalSpacing(3);
    hl->addWidget(StaticTextQBH03, 0, 0, Qt::AlignRight);
    auto* when = new QHBoxLayout;
    when->addWidget(xEditQBH03);
    when->addWidget(xEditQBH04);
    hl->addLayout(when, 0, 1);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("접수자")), 0, 2);
    hl->addWidget(xEditQBH06, 0, 3);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("상태")), 1, 0);
    hl->addWidget(ComboBoxQBH02, 1, 1);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("영 수 증")), 1, 2);
    auto* receipt = new QHBoxLayout;
    receipt->addWidget(ComboBoxQBH07);
    receipt->addWidget(new QLabel(QStringLiteral("문서번호"), GroupBoxOrder));
    receipt->addWidget(xEditQBH08);
    hl->addLayout(receipt, 1, 3);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("품 목 명")), 2, 0);
    hl->addWidget(xEditQBH31, 2, 1, 1, 3);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("묶음")), 3, 0);
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(xEditQBH32);
    amounts->addWidget(new QLabel(QStringLiteral("판매금액"), GroupBoxOrder));
    amounts->addWidget(xEditQBH33);
    hl->addLayout(amounts, 3, 1);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("택배비")), 3, 2);
    hl->addWidget(xEditQBH34, 3, 3, Qt::AlignLeft);
    hl->addWidget(StaticTextQBH41, 4, 0, Qt::AlignRight);
    hl->addWidget(xEditQBH41, 4, 1, Qt::AlignLeft);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("은행")), 4, 2);
    hl->addWidget(ComboBoxQBH42, 4, 3, Qt::AlignLeft);
    hl->addWidget(qb::orders::boxCaption(GroupBoxOrder, QStringLiteral("입금자명")), 5, 0);
    hl->addWidget(xEditQBH43, 5, 1, 1, 3);
    auto* orderButtons = new QHBoxLayout;
    for (QPushButton* b : {ButtonOrderChange, ButtonOrderSave, ButtonOrderCancel})
        orderButtons->addWidget(b);
    hl->addLayout(orderButtons, 6, 0, 1, 4);
    xEditQBH03->setFixedWidth(86);
    xEditQBH04->setFixedWidth(48);
    xEditQBH06->setFixedWidth(120);
    ComboBoxQBH02->setFixedWidth(86);
    ComboBoxQBH07->setFixedWidth(90);
    xEditQBH08->setFixedWidth(90);
    xEditQBH32->setFixedWidth(40);
    xEditQBH33->setFixedWidth(100);
    xEditQBH34->setFixedWidth(90);
    xEditQBH41->setFixedWidth(86);
    ComboBoxQBH42->setFixedWidth(120);

    // The delivery.
    auto* sl = new QGridLayout(GroupBoxSong);
    sl->setHorizontalSpacing(4);
    sl->setVerticalSpacing(3);
    sl->addWidget(LabelStatSong, 0, 0);
    auto* who = new QHBoxLayout;
    who->addWidget(StaticTextQBD03);
    who->addWidget(xEditQBD03);
    who->addWidget(xEditQBD05);
    who->addWidget(StaticTextSongQBM02);
    who->addWidget(xEditSongQBM02);
    who->addWidget(new QLabel(QStringLiteral("고객등급"), GroupBoxSong));
    who->addWidget(ComboBoxSongQBM04);
    who->addWidget(CheckBoxUpdate);
    who->addStretch(1);
    sl->addLayout(who, 0, 1, 1, 3);
    sl->addWidget(qb::orders::boxCaption(GroupBoxSong, QStringLiteral(" 주    소")), 1, 0);
    auto* songAddress = new QHBoxLayout;
    songAddress->addWidget(SongAddress->PostCode);
    songAddress->addWidget(SongAddress->Address, 2);
    songAddress->addWidget(SongAddress->RoadName);
    songAddress->addWidget(SongAddress->Detail, 3);
    sl->addLayout(songAddress, 1, 1, 1, 3);
    sl->addWidget(qb::orders::boxCaption(GroupBoxSong, QStringLiteral("전화번호")), 2, 0);
    auto* phones = new QHBoxLayout;
    phones->addWidget(xEditQBD24);
    phones->addWidget(new QLabel(QStringLiteral("휴대폰"), GroupBoxSong));
    phones->addWidget(xEditQBD25);
    phones->addWidget(xEditQBD26);
    phones->addSpacing(12);
    phones->addWidget(new QLabel(QStringLiteral("송하인명"), GroupBoxSong));
    phones->addWidget(xEditQBD51);
    phones->addWidget(new QLabel(QStringLiteral("송하인전화"), GroupBoxSong));
    phones->addWidget(xEditQBD52);
    phones->addStretch(1);
    sl->addLayout(phones, 2, 1, 1, 2);
    sl->addWidget(StaticTextQBD31, 3, 0, Qt::AlignRight);
    auto* goods = new QHBoxLayout;
    goods->addWidget(xEditQBD31, 1);
    goods->addWidget(new QLabel(QStringLiteral("묶음"), GroupBoxSong));
    goods->addWidget(xEditQBD32);
    goods->addWidget(new QLabel(QStringLiteral("판매금액"), GroupBoxSong));
    goods->addWidget(xEditQBD33);
    goods->addWidget(new QLabel(QStringLiteral("택배비"), GroupBoxSong));
    goods->addWidget(ComboBoxQBD35);
    goods->addWidget(xEditQBD34);
    goods->addWidget(StaticTextQBD36);
    goods->addWidget(xEditQBD36);
    sl->addLayout(goods, 3, 1, 1, 2);
    sl->addWidget(qb::orders::boxCaption(GroupBoxSong, QStringLiteral("배송참조")), 4, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(xEditQBD41, 1);
    xEditQBD41->setMinimumWidth(330);
    dates->addWidget(StaticTextQBD42);
    dates->addWidget(xEditQBD42);
    dates->addWidget(EditWeekQBD42);
    dates->addWidget(StaticTextQBD38);
    dates->addWidget(xEditQBD38);
    dates->addWidget(EditWeekQBD38);
    dates->addWidget(new QLabel(QStringLiteral("송장번호"), GroupBoxSong));
    dates->addWidget(xEditQBD37);
    dates->addWidget(new QLabel(QStringLiteral("상태"), GroupBoxSong));
    dates->addWidget(ComboBoxQBD02);
    sl->addLayout(dates, 4, 1, 1, 3);
    // The memo stands beside the telephone and goods rows, which is why those two span two columns
    // while the rows above and below them span three.
    sl->addWidget(Memo2, 2, 3, 2, 1);
    auto* songButtons = new QHBoxLayout;
    for (QPushButton* b :
         {ButtonSongAdd, ButtonSelf, ButtonSeek, ButtonSongSaveNext, ButtonSongSave, ButtonSongCancel})
        songButtons->addWidget(b);
    songButtons->addSpacing(8);
    songButtons->addWidget(LabelQBD36Note);
    songButtons->addStretch(1);
    sl->addLayout(songButtons, 5, 0, 1, 4);
    xEditQBD03->setFixedWidth(130);
    xEditQBD05->setFixedWidth(86);
    xEditSongQBM02->setFixedWidth(86);
    ComboBoxSongQBM04->setFixedWidth(96);
    SongAddress->PostCode->setFixedWidth(64);
    xEditQBD24->setFixedWidth(130);
    xEditQBD25->setFixedWidth(130);
    xEditQBD26->setFixedWidth(130);
    xEditQBD51->setFixedWidth(120);
    xEditQBD52->setFixedWidth(130);
    xEditQBD32->setFixedWidth(40);
    xEditQBD33->setFixedWidth(100);
    ComboBoxQBD35->setFixedWidth(64);
    xEditQBD34->setFixedWidth(70);
    xEditQBD36->setFixedWidth(60);
    xEditQBD42->setFixedWidth(86);
    xEditQBD38->setFixedWidth(86);
    xEditQBD37->setFixedWidth(120);
    ComboBoxQBD02->setFixedWidth(64);
    Memo2->setMinimumWidth(170);
    sl->setColumnStretch(3, 1);

    auto* upper = new QHBoxLayout;
    // The two upper parts share the width 11 to 9, the orderer getting a little more for his memo
    // column.
    upper->addWidget(GroupBoxGuest, 11);
    upper->addWidget(GroupBoxOrder, 9);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 4, 6, 6);
    l->setSpacing(4);
    l->addLayout(upper);
    l->addWidget(GroupBoxSong);
    l->addWidget(AdvStringGrid1, 1);
    // Enter and Tab walk each part as it reads, left to right and down.
    const QList<QWidget*> guestOrder = {
        xEditQBM01, xEditQBM02,        xEditQBM03,       ComboBoxQBM04,     ComboBoxQBM07,
        Memo1,      Address->PostCode, Address->Address, Address->RoadName, Address->Detail,
        xEditQBM24, xEditQBM25,        xEditQBM26};
    const QList<QWidget*> songOrder = {xEditQBD03,           xEditQBD05,
                                       xEditSongQBM02,       ComboBoxSongQBM04,
                                       CheckBoxUpdate,       SongAddress->PostCode,
                                       SongAddress->Address, SongAddress->RoadName,
                                       SongAddress->Detail,  xEditQBD24,
                                       xEditQBD25,           xEditQBD26,
                                       xEditQBD51,           xEditQBD52,
                                       xEditQBD31,           xEditQBD32,
                                       xEditQBD33,           ComboBoxQBD35,
                                       xEditQBD34,           xEditQBD36,
                                       xEditQBD41,           xEditQBD42,
                                       xEditQBD38,           xEditQBD37,
                                       ComboBoxQBD02,        Memo2};
    // setTabOrder links one pair at a time, so the pairs are given in sequence: the second widget
    // of one call is the first of the next. The header's boxes are in neither chain and keep the
    // order in which they were made.
    for (const QList<QWidget*>* chain : {&guestOrder, &songOrder})
        for (qsizetype i = 1; i < chain->size(); ++i)
            setTabOrder(chain->at(i - 1), chain->at(i));
    // A window of fixed design: on a 1366x768 screen it stands whole, title bar included.
    setFixedSize(1240, 700);
}

void TFormQBOrderData::wire() {
    // The orderer.
    onClick(ButtonGuestSave, [this] { SaveGuest(); });
    onClick(ButtonGuestChange, [this] { ChangeGuest(); });
    onClick(ButtonGuestCancel, [this] { CancelGuest(); });
    onClick(ButtonSaup, [this] {
        // Without a handler the click does nothing; setButtons keeps the button disabled in that
        // case as well. What is passed on is the text on the screen, not the stored record.
        if (!links().OpenBusinessInfo) return;
        TSaupDefaults d;
        d.OwnerNo = xEditQBM01->Text();
        d.Representative = xEditQBM03->Text();
        d.Contact = xEditQBM03->Text();
        d.Address = Address->Address->Text();
        d.Detail = Address->Detail->Text();
        d.Mobile = xEditQBM25->Text();
        links().OpenBusinessInfo(this, d);
    });
    // Brings a typed number into its stored form as soon as the box is left, so that later
    // comparisons see the same text as the table holds.
    xEditQBM01->OnExit = [this] { xEditQBM01->SetText(GuestRecords::GuestNo(xEditQBM01->Text())); };
    qb::orders::dateBox(xEditQBM02, StaticTextQBM02);
    qb::orders::phoneBox(xEditQBM24);
    qb::orders::mobileBox(xEditQBM25);
    qb::orders::mobileBox(xEditQBM26);
    qb::orders::freshLineMemo(Memo1);

    // The header.
    onClick(ButtonOrderChange, [this] { ChangeHeader(); });
    onClick(ButtonOrderSave, [this] { SaveHeader(); });
    onClick(ButtonOrderCancel, [this] { CancelHeader(); });
    qb::orders::dateBox(xEditQBH03, StaticTextQBH03);
    qb::orders::dateBox(xEditQBH41, StaticTextQBH41);

    // The delivery.
    onClick(ButtonSongAdd, [this] { AddDelivery(); });
    onClick(ButtonSelf, [this] { SelfReceive(); });
    onClick(ButtonSeek, [this] { SeekRecipient(); });
    onClick(ButtonSongSave, [this] { SaveDelivery(false); });
    onClick(ButtonSongSaveNext, [this] { SaveDelivery(true); });
    onClick(ButtonSongCancel, [this] { CancelDeliveryEdit(); });
    // The captions work as buttons, but they are not switched by setButtons; those of the delivery
    // part check the editing flag themselves.
    onClick(StaticTextQBD03, [this] {
        if (m_songEditing) press(ButtonSeek);
    });
    onClick(StaticTextQBD31, [this] { PickGoods(); });
    onClick(StaticTextQBD36, [this] {
        if (m_songEditing) LookupDestination(true);
    });
    // Enter in the name: on with a recipient, else the customer search for a new delivery.
    xEditQBD03->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        if (xIsBlank(xEditQBD05->Text()) && SongMode() == kSongAdd) {
            key = 0;
            press(ButtonSeek);
        }
    };
    SongAddress->OnSearched = [this] { LookupDestination(false); };
    qb::orders::dateBox(xEditSongQBM02, StaticTextSongQBM02);
    qb::orders::dateBox(xEditQBD42, StaticTextQBD42);
    qb::orders::dateBox(xEditQBD38, StaticTextQBD38);
    // The note depends on both boxes, so a change in either one, typed or set by a load, brings it
    // up to date.
    for (TxEdit* box : {xEditQBD36, xEditQBD05})
        connect(box, &QLineEdit::textChanged, this, [this] { showDestinationNote(); });
    // textChanged also fires when the text is set by the program, so loading or clearing a
    // delivery updates the weekday without a call of its own.
    connect(xEditQBD42, &QLineEdit::textChanged, this,
            [this] { EditWeekQBD42->setText(weekdayOf(xEditQBD42->Text())); });
    connect(xEditQBD38, &QLineEdit::textChanged, this,
            [this] { EditWeekQBD38->setText(weekdayOf(xEditQBD38->Text())); });
    qb::orders::phoneBox(xEditQBD24);
    qb::orders::phoneBox(xEditQBD52);
    qb::orders::mobileBox(xEditQBD25);
    qb::orders::mobileBox(xEditQBD26);
    // The note is cut to its field, never inside a character.
    xEditQBD41->OnExit = [this] {
        QString rest, first;
        xSplitText(xEditQBD41->Text(), 1, 50, rest, first);
        xEditQBD41->SetText(xTrim(first));
    };
    qb::orders::freshLineMemo(Memo2);

    // The list.
    connect(AdvStringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guard([this](const QModelIndex& current, const QModelIndex&) {
                // Moving through the list shows the delivery of the row. Nothing is loaded while
                // ListDeliveries is filling the grid, nor while a listed delivery is being
                // changed, since the load would overwrite what was typed. The row-number column is
                // left out too.
                if (m_listing || !m_changeKey.isEmpty() || !current.isValid() || current.column() < 1) return;
                // The model counts data rows from 0 and the grid's cells from 1, below the
                // heading.
                loadListedRow(current.row() + 1);
            }));
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, guard([this](const QModelIndex& i) {
                if (i.isValid() && ActionSongChange->isEnabled()) ChangeListedDelivery();
            }));

    // Keys: F12 and Esc press the first enabled of the three parts' buttons.
    for (QPushButton* b : {ButtonGuestSave, ButtonOrderSave, ButtonSongSave})
        bindKey(Qt::Key_F12, b);
    for (QPushButton* b : {ButtonGuestCancel, ButtonOrderCancel, ButtonSongCancel})
        bindKey(Qt::Key_Escape, b);
    bindKey(Qt::Key_F3, ButtonGuestChange);
    bindKey(Qt::Key_F4, ButtonSaup);
    bindKey(Qt::Key_F5, ButtonOrderChange);
    bindKey(Qt::Key_F6, ButtonSongAdd);
    bindKey(Qt::Key_F7, ButtonSelf);
    bindKey(Qt::Key_F8, ButtonSeek);
    bindKey(Qt::Key_F11, ButtonSongSaveNext);
}

bool TFormQBOrderData::FormKeyDown(QKeyEvent* e) {
    // Enter in a drop-down moves on, as it does in the boxes.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // The focus may be in another window of the program, so the drop-down must belong to this one.
    // False leaves the key to its usual handling.
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    if (!list || list->window() != this) return false;
    focusNextChild();
    return true;
}

// ---------------------------------------------------------------- states and buttons

void TFormQBOrderData::setButtons(ButtonSet set) {
    // Sets each button from one state, so that the parts are not edited at the same time. At most
    // one save button and one cancel button is enabled in any state, and that is what lets F12 and
    // Esc be shared by three buttons each.
    m_set = set;
    const bool order = !m_orderKey.isEmpty();
    const bool browse = set == ButtonSet::Browse;
    const bool guestEdit = set == ButtonSet::NewGuest || set == ButtonSet::GuestEdit;
    const bool delivery = set == ButtonSet::Delivery;
    ButtonGuestChange->setEnabled(browse);
    ButtonSaup->setEnabled(browse && bool(links().OpenBusinessInfo));
    ButtonGuestSave->setEnabled(guestEdit);
    // The same button cancels an edit or ends the work. Its caption tells which, and CancelGuest
    // reads the caption back, so the two texts must stay in step with the check there. In the
    // Closing state it is the one button left enabled.
    ButtonGuestCancel->setEnabled(guestEdit || browse || set == ButtonSet::Closing);
    ButtonGuestCancel->setText(set == ButtonSet::GuestEdit ? QStringLiteral(" 저장취소[Esc]")
                                                           : QStringLiteral(" 작업완료[Esc]"));
    // Nothing of an order is stored before the order exists.
    ButtonOrderChange->setEnabled(browse && order);
    ButtonOrderSave->setEnabled(set == ButtonSet::HeaderEdit);
    ButtonOrderCancel->setEnabled(set == ButtonSet::HeaderEdit);
    ButtonSongAdd->setEnabled(browse && order);
    for (QPushButton* b : {ButtonSelf, ButtonSeek, ButtonSongSaveNext, ButtonSongSave, ButtonSongCancel})
        b->setEnabled(delivery);
    updateListActions();
}

void TFormQBOrderData::updateListActions() {
    // A listed delivery is changed or cancelled while the orderer and the
    // header are not being edited; cancelled only while no delivery is either.
    const bool others = m_set == ButtonSet::Browse || m_set == ButtonSet::Delivery;
    // A change may be started from the list while another delivery is open for input; a cancel may
    // not, because it loads its own delivery into the same boxes.
    ActionSongChange->setEnabled(others);
    ActionSongCancel->setEnabled(m_set == ButtonSet::Browse);
}

void TFormQBOrderData::setGuestEditable(bool on, bool numberWritable) {
    m_guestEditing = on;
    for (TxEdit* box : {xEditQBM02, xEditQBM03, Address->PostCode, Address->Address, Address->Detail,
                        xEditQBM24, xEditQBM25, xEditQBM26})
        editable(box, on);
    // The number can be typed only while a new customer is entered. For a stored one it is the key
    // by which his record is found again.
    editable(xEditQBM01, on && numberWritable);
    editable(ComboBoxQBM04, on);
    editable(ComboBoxQBM07, on);
    Address->RoadName->setEnabled(on);
    editable(Memo1, on);
    StaticTextQBM02->setEnabled(on);
    // An opened order puts the address group in its change mode, a new customer or a further order
    // in its mode for a new address. Mode is read at the time of the call, and SaveGuest turns it
    // to REP, so a later change in the same window counts as the former.
    Address->SetMode(!on                            ? TxAddressGroup::Mode::Browse
                     : Mode == QLatin1String("REP") ? TxAddressGroup::Mode::Change
                                                    : TxAddressGroup::Mode::New);
}

void TFormQBOrderData::setHeaderEditable(bool on) {
    m_headerEditing = on;
    for (TxEdit* box : {xEditQBH03, xEditQBH04, xEditQBH06, xEditQBH31, xEditQBH32, xEditQBH33, xEditQBH34,
                        xEditQBH41, xEditQBH43})
        editable(box, on);
    // Read-only in either state: the document number is shown here but not typed, and headerValues
    // does not pass it on.
    editable(xEditQBH08, false);
    for (QComboBox* c : {ComboBoxQBH02, ComboBoxQBH07, ComboBoxQBH42})
        editable(c, on);
    StaticTextQBH03->setEnabled(on);
    StaticTextQBH41->setEnabled(on);
}

void TFormQBOrderData::setSongEditable(bool on) {
    m_songEditing = on;
    const QList<TxEdit*> boxes = {xEditQBD03,
                                  xEditSongQBM02,
                                  SongAddress->PostCode,
                                  SongAddress->Address,
                                  SongAddress->Detail,
                                  xEditQBD24,
                                  xEditQBD25,
                                  xEditQBD26,
                                  xEditQBD31,
                                  xEditQBD32,
                                  xEditQBD33,
                                  xEditQBD34,
                                  xEditQBD36,
                                  xEditQBD41,
                                  xEditQBD42,
                                  xEditQBD38,
                                  xEditQBD37,
                                  xEditQBD51,
                                  xEditQBD52};
    // In browse the boxes take no tab stops: Tab goes from the list to the buttons.
    const Qt::FocusPolicy focus = on ? Qt::StrongFocus : Qt::ClickFocus;
    for (TxEdit* box : boxes) {
        editable(box, on);
        box->setFocusPolicy(focus);
    }
    // The recipient's number is not typed. It comes from SelfReceive, from the customer search or
    // from a loaded delivery, and SaveDelivery takes an empty one to mean that no recipient was
    // chosen.
    editable(xEditQBD05, false);
    xEditQBD05->setFocusPolicy(focus);
    for (QComboBox* c : {ComboBoxSongQBM04, ComboBoxQBD35, ComboBoxQBD02})
        editable(c, on);
    editable(Memo2, on);
    Memo2->setFocusPolicy(focus);
    SongAddress->RoadName->setEnabled(on);
    CheckBoxUpdate->setEnabled(on);
    SongAddress->SetMode(on ? TxAddressGroup::Mode::New : TxAddressGroup::Mode::Browse);
}

// The label is the state itself, with no second variable to keep in step. It says where the
// recipient came from; whether a save creates or changes a delivery is decided by m_changeKey.
QString TFormQBOrderData::SongMode() const {
    return LabelStatSong->text();
}

void TFormQBOrderData::setSongMode(const QString& mode) {
    LabelStatSong->setText(mode);
}

// ---------------------------------------------------------------- show and close

void TFormQBOrderData::fillLists() {
    // The grades of both parts, the banks and the order states, as the code tables hold them.
    for (QComboBox* c : {ComboBoxQBM04, ComboBoxSongQBM04, ComboBoxQBH42, ComboBoxQBH02})
        c->clear();
    // Each table is read under its own guard, so one that cannot be opened leaves its lists empty
    // and the others are still filled.
    guarded([this] {
        DataSet qbp;
        OpenQBP(m_folder, qbp, false, false);
        qbp.setOrderTag(QStringLiteral("QBP01"));
        for (qbp.goTop(); !qbp.eof(); qbp.skip(1)) {
            // One reading serves both parts, so the orderer and the recipient are offered the same
            // grades in the same order.
            const QString grade = xTrim(qbp.field(QStringLiteral("QBP02")));
            ComboBoxQBM04->addItem(grade);
            ComboBoxSongQBM04->addItem(grade);
        }
    });
    guarded([this] {
        DataSet qbb;
        OpenQBB(m_folder, qbb, false, false);
        qbb.setOrderTag(QStringLiteral("QBB01"));
        for (qbb.goTop(); !qbb.eof(); qbb.skip(1))
            ComboBoxQBH42->addItem(xTrim(qbb.field(QStringLiteral("QBB02"))));
    });
    guarded([this] {
        ComboBoxQBH02->addItems(
            qb::orders::StatWords(qb::orders::LoadStatTable(m_folder, qb::orders::kStatTableRows - 1)));
    });
}

void TFormQBOrderData::FormShow() {
    m_destinationCodes = qb::orders::LoadTarvoSettings(xProgramDir()).destinationCodes();
    m_folder = xServerName();
    // The table is not looked at when the setting is off. The result is a first answer;
    // LookupDestination asks again at each lookup.
    m_codesLoaded = m_destinationCodes && qb::orders::DestinationCodesLoaded(m_folder);
    // Keys are emptied before the lists and buttons are set, because setButtons reads m_orderKey
    // and the list's row handler reads m_changeKey.
    m_orderKey.clear();
    m_songKey.clear();
    m_changeKey.clear();
    fillLists();
    AdvStringGrid1->clearRows();
    clearSong();
    setSongEditable(false);
    setSongMode(QString());
    setButtons(ButtonSet::Off);

    if (Mode == QLatin1String("REP")) {
        setWindowTitle(QStringLiteral(" 오더관리 > 오더변경 ( ") + OrderNo + QStringLiteral(" )"));
        m_orderKey = OrderNo;
        setGuestEditable(false);
        setHeaderEditable(false);
        // The orderer as the order holds him now: another PC may have given
        // him a new number since the caller listed the order.
        if (const std::optional<FieldRow> order = OrderRecords(m_folder).ReadOrder(m_orderKey))
            GuestNo = (*order)[QStringLiteral("QBH05")];
        // With the customer or the order gone there is nothing to work on, so the window stays
        // open in the Closing state, where it can be ended and nothing can be edited.
        if (!LoadGuest(GuestNo, true) || !LoadHeader(m_orderKey)) {
            setButtons(ButtonSet::Closing);
            return;
        }
        ListDeliveries();
        const int rows = AdvStringGrid1->rowCount() - 1;
        // ListDeliveries selects a row but holds back the row handler meanwhile, so the delivery
        // of the last row is loaded here by an explicit call.
        if (rows > 0) loadListedRow(rows);
        setButtons(ButtonSet::Browse);
        AdvStringGrid1->setFocus();
        return;
    }
    const bool isNew = Mode == QLatin1String("NEW");
    setWindowTitle(isNew ? QStringLiteral(" 오더관리 > 고객등록") : QStringLiteral(" 오더관리 > 오더추가"));
    // A new order begins with the orderer. The header shows its defaults but stays locked until
    // SaveGuest has made an order to store it in.
    setHeaderEditable(false);
    headerDefaults();
    if (isNew) {
        clearGuest();
    } else if (!LoadGuest(GuestNo, true)) {
        setGuestEditable(false);
        setButtons(ButtonSet::Closing);
        return;
    }
    // Set after the customer is loaded or cleared. The number is open for a new customer and
    // closed for a further order of a known one.
    setGuestEditable(true, isNew);
    setButtons(isNew ? ButtonSet::NewGuest : ButtonSet::GuestEdit);
    xEditQBM03->selectAll();
    xEditQBM03->setFocus();
}

void TFormQBOrderData::FormClose() {
    // Everything is switched off before the caller is told, so that no button or key of this
    // window starts work while it closes.
    setButtons(ButtonSet::Off);
    tellCaller();
}

void TFormQBOrderData::tellCaller() {
    if (xTrim(Caller).isEmpty()) return;
    // A caller not made yet is not shown either: nothing to tell.
    QWidget* caller = WindowRegistry::instance().findMade(QStringLiteral("Form") + xTrim(Caller));
    if (!caller || !caller->isVisible()) return;
    // Taken from the boxes and not from GuestNo, because a customer saved in this window has his
    // number and name there.
    const QString no = xEditQBM01->Text();
    const QString name = xEditQBM03->Text();
    if (auto* told = dynamic_cast<qb::orders::TOrderCaller*>(caller))
        guarded([&] { told->OrderWindowClosed(no, name); });
    caller->raise();
    caller->activateWindow();
}

// ---------------------------------------------------------------- the orderer

void TFormQBOrderData::clearGuest() {
    // There is no stored customer to watch yet, so the check of an earlier one is dropped.
    m_guestNumber = xOwnerCheck();
    // A proposal and not a reservation: SaveGuest tests it again before it writes.
    xEditQBM01->SetText(GuestRecords(m_folder).NextGuestNo());
    xEditQBM02->SetText(xDateStr(qb::Clock::today()));
    for (TxEdit* box : {xEditQBM03, Address->PostCode, Address->Address, Address->Detail, xEditQBM24})
        box->Clear();
    // The mobile boxes start with the digits that mobile numbers begin with, so they are not empty
    // for a new customer.
    xEditQBM25->SetText(QStringLiteral("01"));
    xEditQBM26->SetText(QStringLiteral("01"));
    Address->RoadName->setChecked(false);
    Address->SetStored(AddressForm());
    Memo1->clear();
    selectFirst(ComboBoxQBM04);
    ComboBoxQBM07->setCurrentIndex(0);
}

// Fills the orderer's part from the stored record and renews what later saves depend on: the image
// in m_guestShown and the number check in m_guestNumber. It returns false with a message, and with
// the boxes untouched, when the number is not found. The flag chooses the message, since a number
// brought from another window may have been renumbered as well as deleted.
bool TFormQBOrderData::LoadGuest(const QString& number, bool opening) {
    DataSet qbm;
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    if (!qb::orders::seekExact(qbm, QStringLiteral("QBM01"), GuestRecords::GuestNo(number))) {
        // A number the window was opened with: deleted, or renumbered since the caller read it.
        if (opening)
            xMessage(xOwnerMissingText(QStringLiteral("고객"), number));
        else
            xRecordDeletedMessage();
        return false;
    }
    const auto f = [&](const char* name) { return qbm.field(QLatin1String(name)); };
    xEditQBM01->SetText(f("QBM01"));
    xEditQBM02->SetText(f("QBM02"));
    xEditQBM03->SetText(xTrim(f("QBM03")));
    showStored(ComboBoxQBM04, f("QBM04"));
    Address->Show(xTrim(f("ZNM80")) == QLatin1String("Y"), f("QBM21"), f("QBM22"), f("QBM23"));
    Address->SetStored(xReadAddressForm(qbm, qb::orders::guestAddressFields()));
    xEditQBM24->SetText(f("QBM24"));
    xEditQBM25->SetText(f("QBM25"));
    xEditQBM26->SetText(f("QBM26"));
    ComboBoxQBM07->setCurrentText(receiptKind(f("QBM07")));
    xLoadMemo(Memo1, GuestRecords(m_folder).MemoPath(f("QBM01")));
    // The memo lies in a file of its own, so its path goes into the image too; a memo changed
    // elsewhere is then noticed along with the record.
    m_guestShown = qbm.image({GuestRecords(m_folder).MemoPath(f("QBM01"))});
    // From here on the check stands for this customer, and a renumbering by another PC shows up in
    // guestStillNumbered and during the save of a delivery.
    m_guestNumber = xOwnerCheck::customer(m_folder, f("QBM01"));
    return true;
}

bool TFormQBOrderData::guestStillNumbered() {
    // A renumbering is reported as an exception. It is turned into false here after the window has
    // moved on to the new number, so the caller stops its save and the user sees the reloaded data
    // first.
    try {
        m_guestNumber.check();
        return true;
    } catch (const OwnerRenumbered& r) {
        followRenumberedGuest(r);
        return false;
    }
}

void TFormQBOrderData::followRenumberedGuest(const OwnerRenumbered& r) {
    // Deleted meanwhile: there is nobody to follow.
    const QString now = m_guestNumber.refused(r);
    if (now.isEmpty()) return;
    // The orderer's own delivery goes to him under his new number.
    if (xTrim(xEditQBD05->Text()) == xTrim(r.oldNo)) xEditQBD05->SetText(now);
    GuestNo = now;
    // The order is read again only when the customer was found under the new number. Its header
    // and deliveries carry his number too, so their images would otherwise be out of date at the
    // next save.
    if (LoadGuest(now)) reloadOrder();
}

GuestParticulars TFormQBOrderData::guestParticulars() const {
    GuestParticulars p;
    p.Number = xEditQBM01->Text();
    p.RegDate = xEditQBM02->Text();
    p.Name = xEditQBM03->Text();
    p.Grade = ComboBoxQBM04->currentText();
    p.Address = Address->Typed();
    p.Phone = xEditQBM24->Text();
    p.Mobile1 = xEditQBM25->Text();
    p.Mobile2 = xEditQBM26->Text();
    p.Memo = Memo1->toPlainText();
    return p;
}

bool TFormQBOrderData::SaveGuest() {
    // Leaving the box lets its exit handler run, such as the one that puts the customer's number
    // into its stored form; a save by F12 would otherwise take the text half typed.
    if (!leaveFocusedBox()) return false;
    GuestRecords records(m_folder);
    const bool isNew = Mode == QLatin1String("NEW");
    // Worked out before the save, because Mode is changed to REP further down.
    const bool newOrder = isNew || Mode == QLatin1String("ADD");
    xEditQBM01->SetText(GuestRecords::GuestNo(xEditQBM01->Text()));
    if (isNew) {
        // Another PC may have taken the number meanwhile.
        while (records.NumberTaken(xEditQBM01->Text())) {
            const QString first =
                QStringLiteral("고객번호(") + xTrim(xEditQBM01->Text()) + QStringLiteral(")는");
            // Refusing another number ends the input without saving. Mode stays NEW and there is
            // no order key, so what remains for the user is to change the customer again or to
            // close.
            if (!xMessageYN(GuestRecords::duplicateNumberQuestion(first))) {
                setGuestEditable(false);
                setButtons(ButtonSet::Browse);
                return false;
            }
            // The loop tests this number as well, so it ends when a free one is found or the user
            // says no.
            xEditQBM01->SetText(records.NextGuestNo());
            xEditQBM01->setFocus();
        }
    }
    // A new customer has no stored record to compare with, so no image is passed for him.
    const qb::tables::RecordImage* shown = isNew ? nullptr : shownOrNone(m_guestShown);
    if (!qb::kit::saveShown(
            [&] {
                // The waiting cursor lives inside the lambda, so it is gone again before anything
                // is asked or shown about the save.
                WaitCursor wait;
                records.SaveOrderer(guestParticulars(), ComboBoxQBM07->currentText(), shown);
            },
            [this] { LoadGuest(xEditQBM01->Text()); }))
        return false;
    // What is stored now is the start of the next change.
    if (!isNew) guarded([this] { LoadGuest(xEditQBM01->Text()); });
    setGuestEditable(false);
    // Only the first save of a new customer or a further order makes an order; later saves of the
    // orderer in this window find Mode at REP and leave the order as it is.
    if (newOrder) {
        // Without a free key the customer stays saved and the window keeps no order.
        m_orderKey = OrderRecords(m_folder).CreateOrder(xEditQBM01->Text());
    }
    // From here on the window works as if it had been opened on a stored order. Without this a
    // second save would create another order.
    Mode = QStringLiteral("REP");
    // Comes after the order key is set, because setButtons enables the header's and the
    // deliveries' buttons only when there is one.
    setButtons(ButtonSet::Browse);
    return true;
}

void TFormQBOrderData::ChangeGuest() {
    // The change starts from what is stored now.
    if (!LoadGuest(xEditQBM01->Text())) return;
    // The number stays locked, since the save looks the record up by it.
    setGuestEditable(true, false);
    setButtons(ButtonSet::GuestEdit);
    xEditQBM03->selectAll();
    xEditQBM03->setFocus();
}

void TFormQBOrderData::CancelGuest() {
    // Three cases share this button. With the work done, or with a new customer not yet saved, it
    // closes the window; during a change of a stored customer it puts the stored values back and
    // returns to browsing.
    if (xTrim(ButtonGuestCancel->text()) == QStringLiteral("작업완료[Esc]") || Mode == QLatin1String("NEW")) {
        close();
        return;
    }
    // Loading again throws away what was typed and renews the image as well.
    if (!LoadGuest(xEditQBM01->Text())) return;
    setGuestEditable(false);
    setButtons(ButtonSet::Browse);
}

// ---------------------------------------------------------------- the header

void TFormQBOrderData::headerDefaults() {
    // The clock is read once for both boxes; read twice around midnight, the day and the time
    // could belong to different days.
    const QDateTime now = qb::Clock::now();
    xEditQBH03->SetText(xDateStr(now.date()));
    xEditQBH04->SetText(now.toString(QStringLiteral("HH:mm")));
    xEditQBH06->SetText(xUserName());
    xEditQBH31->Clear();
    for (TxEdit* box : {xEditQBH32, xEditQBH33, xEditQBH34})
        box->SetText(QStringLiteral("0"));
    xEditQBH41->Clear();
    xEditQBH43->Clear();
    xEditQBH08->Clear();
    showStored(ComboBoxQBH02, qb::orders::state::PayLater);
    // Kept beside the drop-down, so that a state the save refuses can be put back.
    m_loadedState = qb::orders::state::PayLater;
    selectFirst(ComboBoxQBH42);
    ComboBoxQBH07->setCurrentIndex(0);
}

// Fills the header part from the stored order and keeps its image. It returns false with a message
// when the order is gone and leaves the boxes as they were, which its callers use to stay in their
// present state.
bool TFormQBOrderData::LoadHeader(const QString& orderKey) {
    const std::optional<FieldRow> order = OrderRecords(m_folder).ReadOrder(orderKey);
    if (!order) {
        xRecordDeletedMessage();
        return false;
    }
    const FieldRow& h = *order;
    // This image goes along with the saves of the deliveries as well, because they pass the
    // header's values too.
    m_headerShown = qb::orders::imageOf(h);
    xEditQBH03->SetText(h["QBH03"]);
    xEditQBH04->SetText(h["QBH04"]);
    xEditQBH06->SetText(xTrim(h["QBH06"]));
    xEditQBH31->SetText(xTrim(h["QBH31"]));
    xEditQBH32->SetText(xTrim(h["QBH32"]));
    xEditQBH33->SetText(xTrim(h["QBH33"]));
    xEditQBH34->SetText(xTrim(h["QBH34"]));
    showStored(ComboBoxQBH02, h["QBH02"]);
    // The state as stored, which SaveHeader shows again when the chosen one is refused.
    m_loadedState = xTrim(h["QBH02"]);
    showStored(ComboBoxQBH42, h["QBH42"]);
    xEditQBH43->SetText(xTrim(h["QBH43"]));
    xEditQBH41->SetText(h["QBH41"]);
    ComboBoxQBH07->setCurrentText(receiptKind(h["QBH07"]));
    xEditQBH08->SetText(h["QBH08"]);
    return true;
}

// Collects the header as it stands on the screen. The customer's number comes from the orderer's
// box, not from a box of the header, so the order follows him when he is renumbered. The saving
// and the cancelling of a delivery use the same values.
FieldValues TFormQBOrderData::headerValues() const {
    return {{QStringLiteral("QBH01"), m_orderKey},
            {QStringLiteral("QBH02"), ComboBoxQBH02->currentText()},
            {QStringLiteral("QBH03"), xEditQBH03->Text()},
            {QStringLiteral("QBH04"), xEditQBH04->Text()},
            {QStringLiteral("QBH05"), GuestRecords::GuestNo(xEditQBM01->Text())},
            {QStringLiteral("QBH06"), xEditQBH06->Text()},
            {QStringLiteral("QBH31"), xEditQBH31->Text()},
            {QStringLiteral("QBH32"), number(xEditQBH32->Text())},
            {QStringLiteral("QBH33"), number(xEditQBH33->Text())},
            {QStringLiteral("QBH34"), number(xEditQBH34->Text())},
            {QStringLiteral("QBH41"), xEditQBH41->Text()},
            {QStringLiteral("QBH42"), ComboBoxQBH42->currentText()},
            {QStringLiteral("QBH43"), xEditQBH43->Text()},
            {QStringLiteral("QBH07"), ComboBoxQBH07->currentText()}};
}

void TFormQBOrderData::ChangeHeader() {
    if (m_orderKey.isEmpty()) return;
    // The change starts from what is stored now.
    if (!LoadHeader(m_orderKey)) return;
    setHeaderEditable(true);
    setButtons(ButtonSet::HeaderEdit);
    xEditQBH31->selectAll();
    xEditQBH31->setFocus();
}

bool TFormQBOrderData::SaveHeader() {
    if (m_orderKey.isEmpty()) return false;
    if (!leaveFocusedBox()) return false;
    // Asked before anything is written: an order saved under the old number would no longer belong
    // to its customer.
    if (!guestStillNumbered()) return false;
    // Starts as Missing, so a result is taken for a success only after the save has set it.
    OrderRecords::HeaderSave saved = OrderRecords::HeaderSave::Missing;
    if (!qb::kit::saveShown(
            [&] {
                WaitCursor wait;
                // The totals are stored as typed here.
                saved = OrderRecords(m_folder).SaveHeader(
                    m_orderKey, headerValues(), OrderRecords::Totals::AsTyped, shownOrNone(m_headerShown));
            },
            [this] { reloadOrder(); }))
        return false;
    // A refused state goes back to the stored one at once, while the other boxes keep what was
    // typed.
    if (saved == OrderRecords::HeaderSave::Refused) showStored(ComboBoxQBH02, m_loadedState);
    // Refused, or the order is gone: the header stays as typed, in edit state.
    if (saved != OrderRecords::HeaderSave::Saved) return false;
    // What is stored now is the start of the next change of the header.
    if (const std::optional<FieldRow> order = OrderRecords(m_folder).ReadOrder(m_orderKey))
        m_headerShown = qb::orders::imageOf(*order);
    // The state just saved is now the one to fall back on.
    m_loadedState = xTrim(ComboBoxQBH02->currentText());
    setHeaderEditable(false);
    setButtons(ButtonSet::Browse);
    return true;
}

void TFormQBOrderData::reloadOrder() {
    // The header as stored, and the deliveries that hang on it.
    const int row = AdvStringGrid1->currentDataRow();
    // The delivery's key is remembered and not the row, because a delivery added or removed
    // elsewhere shifts the rows.
    const QString selected = row > 0 ? AdvStringGrid1->cell(row, SKey) : QString();
    if (LoadHeader(m_orderKey)) ListDeliveries(selected);
}

void TFormQBOrderData::CancelHeader() {
    // Typed values are dropped by reading the stored ones. When the order cannot be found the part
    // stays in edit state.
    if (!LoadHeader(m_orderKey)) return;
    setHeaderEditable(false);
    setButtons(ButtonSet::Browse);
}

// ---------------------------------------------------------------- the delivery list

void TFormQBOrderData::ListDeliveries(const QString& selectKey) {
    QList<QStringList> rows;
    QList<int> cancelled;
    // Holds an image of each listed delivery by its key. CancelListedDelivery compares against it,
    // so it must come from the same reading as the rows.
    m_listed.clear();
    // Without an order the list is emptied and nothing is read.
    if (!m_orderKey.isEmpty()) {
        for (const FieldRow& d : OrderRecords(m_folder).OrderDeliveries(m_orderKey)) {
            m_listed.insert(xTrim(d["QBD77"]), qb::orders::imageOf(d));
            const auto f = [&](const char* name) { return xTrimRight(d[QLatin1String(name)]); };
            // The cells follow SongColumn. The last two, the recipient's number and the delivery's
            // key, go in untrimmed; where the key is compared it is trimmed on both sides.
            QStringList row;
            row << xPadLeft(QString::number(rows.size() + 1), 4) << f("QBD02") << f("QBD03") << f("QBD31")
                << xFormatNumber(d["QBD33"], QStringLiteral("999,999,999"))
                << xTrim(d["QBD22"]) + QLatin1Char(' ') + xTrim(d["QBD23"]) << f("QBD24") << f("QBD25")
                << f("QBD26") << xPadLeft(xTrim(d["QBD32"]), 3)
                << d["QBD35"] + xFormatNumber(d["QBD34"], QStringLiteral("999,999")) << f("QBD42")
                << f("QBD41") << f("QBD37") << f("QBD38") << d["QBD05"] << d["QBD77"];
            rows << row;
            // The row has been added already, so the size is its row number in the grid: the first
            // delivery gives 1, below the heading.
            if (qb::orders::isState(d["QBD02"], qb::orders::state::Cancelled)) cancelled << int(rows.size());
        }
    }
    // Loading rows and selecting one move the current cell, and the handler in wire would load a
    // delivery each time, perhaps over one being typed. The flag holds it back until the list
    // stands.
    m_listing = true;
    AdvStringGrid1->loadRows(rows);
    for (int r : std::as_const(cancelled))
        AdvStringGrid1->setCellColors(r, SState, kCancelledColor, QColor());
    // The last row is the default. With three deliveries, an empty or unknown key selects row 3,
    // and the key of the first selects row 1.
    int select = int(rows.size());
    for (int r = 1; r <= rows.size(); ++r)
        if (!selectKey.isEmpty() && xTrim(AdvStringGrid1->cell(r, SKey)) == xTrim(selectKey)) select = r;
    // With no rows select is 0, and neither the selection nor the focus is moved.
    if (select > 0) {
        AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(select - 1, SState));
        AdvStringGrid1->setFocus();
    }
    m_listing = false;
}

void TFormQBOrderData::loadListedRow(int row) {
    // Row 0 is the heading, and rowCount counts it, so the valid rows run from 1 to rowCount - 1.
    if (row < 1 || row >= AdvStringGrid1->rowCount()) return;
    LoadDelivery(AdvStringGrid1->cell(row, SKey), AdvStringGrid1->cell(row, SGuestNo));
}

// Sets the values of an empty delivery. It changes neither the mode label, nor the edit state, nor
// m_changeKey; the callers set those as their step needs.
void TFormQBOrderData::clearSong() {
    for (TxEdit* box :
         {xEditQBD03, xEditQBD05, SongAddress->PostCode, SongAddress->Address, SongAddress->Detail,
          xEditQBD24, xEditQBD31, xEditQBD36, xEditQBD41, xEditQBD51, xEditQBD52, xEditQBD38, xEditQBD37})
        box->Clear();
    Memo2->clear();
    const QString today = xDateStr(qb::Clock::today());
    xEditSongQBM02->SetText(today);
    // The planned day starts as today, while the day of completion was cleared above and stays
    // empty until the goods are sent.
    xEditQBD42->SetText(today);
    xEditQBD25->SetText(QStringLiteral("01"));
    xEditQBD26->SetText(QStringLiteral("01"));
    xEditQBD32->SetDefault(QStringLiteral("1"));
    xEditQBD33->SetText(QStringLiteral("0"));
    xEditQBD34->SetText(QStringLiteral("0"));
    selectFirst(ComboBoxSongQBM04);
    ComboBoxQBD35->setCurrentIndex(0);
    ComboBoxQBD02->setCurrentIndex(0);
    SongAddress->RoadName->setChecked(false);
    CheckBoxUpdate->setChecked(false);
}

// Shows a stored delivery and keeps its image for a later change. The recipient's number is passed
// apart because the registration date, the grade and the memo come from his customer record and
// not from the delivery. It returns false with a message when the delivery is gone.
bool TFormQBOrderData::LoadDelivery(const QString& deliveryKey, const QString& recipientNo) {
    const std::optional<FieldRow> found = OrderRecords(m_folder).ReadDelivery(deliveryKey);
    if (!found) {
        xRecordDeletedMessage();
        return false;
    }
    const FieldRow& d = *found;
    // The image that SaveDelivery hands over when the delivery shown is changed.
    m_deliveryShown = qb::orders::imageOf(d);
    xEditQBD03->SetText(xTrim(d["QBD03"]));
    xEditQBD05->SetText(d["QBD05"]);
    SongAddress->Show(xTrim(d["QBD20"]) == QLatin1String("Y"), d["QBD21"], d["QBD22"], d["QBD23"]);
    xEditQBD24->SetText(d["QBD24"]);
    xEditQBD25->SetText(d["QBD25"]);
    xEditQBD26->SetText(d["QBD26"]);
    xEditQBD31->SetText(xTrim(d["QBD31"]));
    xEditQBD32->SetText(xTrim(d["QBD32"]));
    xEditQBD33->SetText(xTrim(d["QBD33"]));
    xEditQBD36->SetText(xTrim(d["QBD36"]));
    xEditQBD34->SetText(xTrim(d["QBD34"]));
    showStored(ComboBoxQBD35, d["QBD35"]);
    showStored(ComboBoxQBD02, d["QBD02"]);
    xEditQBD41->SetText(xTrim(d["QBD41"]));
    xEditQBD42->SetText(d["QBD42"]);
    xEditQBD51->SetText(xTrim(d["QBD51"]));
    xEditQBD52->SetText(d["QBD52"]);
    xEditQBD38->SetText(d["QBD38"]);
    xEditQBD37->SetText(xTrim(d["QBD37"]));
    // The recipient's registration date and grade, and his memo.
    DataSet qbm;
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    if (qb::orders::seekExact(qbm, QStringLiteral("QBM01"), GuestRecords::GuestNo(recipientNo))) {
        xEditSongQBM02->SetText(qbm.field(QStringLiteral("QBM02")));
        showStored(ComboBoxSongQBM04, qbm.field(QStringLiteral("QBM04")));
    }
    // The memo is a file named by the customer's number, so it is loaded apart from the record.
    xLoadMemo(Memo2, GuestRecords(m_folder).MemoPath(recipientNo));
    return true;
}

// ---------------------------------------------------------------- the delivery part

void TFormQBOrderData::AddDelivery() {
    if (m_orderKey.isEmpty()) return;
    const QString shown = xTrim(ComboBoxQBH02->currentText());
    // The state on the screen decides: an order that is settled or done takes no further delivery.
    if (shown == qb::orders::state::Settled || shown == qb::orders::state::Done) {
        xMessage(ComboBoxQBH02->currentText() + QStringLiteral(" 상태에서는 배송지 추가가 안됩니다"));
        return;
    }
    // An empty change key is what makes SaveDelivery create a delivery. A key left from an earlier
    // change would make it write over that one.
    m_changeKey.clear();
    clearSong();
    setSongEditable(true);
    // Set after clearSong. In this mode Enter in an empty recipient's name goes to the customer
    // search.
    setSongMode(kSongAdd);
    setButtons(ButtonSet::Delivery);
    xEditQBD03->selectAll();
    xEditQBD03->setFocus();
}

// Makes the orderer the recipient by copying his part of the window, memo included, and leaves the
// goods to be typed. The mode set here also makes SaveDelivery write the delivery's particulars
// back to his customer record, without the check box.
void TFormQBOrderData::SelfReceive() {
    setSongMode(kSongSelf);
    xEditQBD03->SetText(xEditQBM03->Text());
    xEditSongQBM02->SetText(xEditQBM02->Text());
    xEditQBD05->SetText(xEditQBM01->Text());
    SongAddress->Show(Address->RoadName->isChecked(), Address->PostCode->Text(), Address->Address->Text(),
                      Address->Detail->Text());
    xEditQBD24->SetText(xEditQBM24->Text());
    xEditQBD25->SetText(xEditQBM25->Text());
    xEditQBD26->SetText(xEditQBM26->Text());
    Memo2->setPlainText(Memo1->toPlainText());
    showStored(ComboBoxSongQBM04, ComboBoxQBM04->currentText());
    xEditQBD31->selectAll();
    xEditQBD31->setFocus();
    // Asked after the address is in place, since the lookup reads the post code and the address
    // from the boxes. It runs quietly, without a message when no code is found.
    LookupDestination(false);
}

void TFormQBOrderData::SeekRecipient() {
    TFormQBGuestSeek seek(this);
    seek.AllowNew = true;
    // The name typed so far starts the search, so Enter in the name box leads straight to matching
    // customers.
    seek.SeekText = xEditQBD03->Text();
    seek.exec();
    // The dialog's action tells a new customer from a found one. With any other answer the
    // delivery part is left as it was.
    if (seek.Action() == QLatin1String("NEW")) {
        // Cleared before the new customer's data is set, so that the address and goods of another
        // recipient do not stay behind. The mode must follow, for SaveDelivery registers a
        // customer only in that mode.
        clearSong();
        setSongMode(kSongNewGuest);
        xEditQBD05->SetText(seek.GuestNo());
        xEditQBD03->SetText(seek.GuestName());
        xEditQBD24->SetText(seek.Phone());
        xEditQBD25->SetText(seek.Mobile1());
        xEditQBD03->selectAll();
        xEditQBD03->setFocus();
    } else if (seek.Action() == QLatin1String("FND")) {
        // The customer exists already, so the save does not register him. The goods typed so far
        // are kept, unlike for a new customer.
        setSongMode(kSongGuest);
        xEditQBD03->SetText(seek.GuestName());
        xEditSongQBM02->SetText(seek.RegDate());
        xEditQBD05->SetText(seek.GuestNo());
        showStored(ComboBoxSongQBM04, seek.Grade());
        SongAddress->Show(xTrim(seek.RoadName()) == QLatin1String("Y"), seek.PostCode(), seek.Address(),
                          seek.AddressDetail());
        xEditQBD24->SetText(seek.Phone());
        xEditQBD25->SetText(seek.Mobile1());
        xEditQBD26->SetText(seek.Mobile2());
        // The search brings no memo; it is read from the file of the number found.
        xLoadMemo(Memo2, GuestRecords(m_folder).MemoPath(seek.GuestNo()));
        xEditQBD31->selectAll();
        xEditQBD31->setFocus();
        LookupDestination(false);
    }
}

// The recipient as a customer record, used both to register a new one and to write changes back to
// a known one.
GuestParticulars TFormQBOrderData::recipientParticulars() const {
    GuestParticulars p;
    p.Number = xEditQBD05->Text();
    p.RegDate = xEditSongQBM02->Text();
    p.Name = xEditQBD03->Text();
    p.Grade = ComboBoxSongQBM04->currentText();
    p.Address = SongAddress->Typed();
    p.Phone = xEditQBD24->Text();
    p.Mobile1 = xEditQBD25->Text();
    p.Mobile2 = xEditQBD26->Text();
    p.Memo = Memo2->toPlainText();
    return p;
}

FieldValues TFormQBOrderData::deliveryValues() const {
    // Ties the delivery to its order. The delivery's own key is not among the values: a change
    // passes it separately, and a creation returns it.
    return {{QStringLiteral("QBD01"), m_orderKey},
            {QStringLiteral("QBD03"), xEditQBD03->Text()},
            {QStringLiteral("QBD05"), GuestRecords::GuestNo(xEditQBD05->Text())},
            {QStringLiteral("QBD20"),
             SongAddress->RoadName->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
            {QStringLiteral("QBD21"), SongAddress->Typed().PostCode},
            {QStringLiteral("QBD22"), SongAddress->Address->Text()},
            {QStringLiteral("QBD23"), SongAddress->Detail->Text()},
            {QStringLiteral("QBD24"), xEditQBD24->Text()},
            {QStringLiteral("QBD25"), xEditQBD25->Text()},
            {QStringLiteral("QBD26"), xEditQBD26->Text()},
            {QStringLiteral("QBD31"), xEditQBD31->Text()},
            {QStringLiteral("QBD32"), number(xEditQBD32->Text())},
            {QStringLiteral("QBD33"), number(xEditQBD33->Text())},
            {QStringLiteral("QBD35"), ComboBoxQBD35->currentText()},
            {QStringLiteral("QBD02"), ComboBoxQBD02->currentText()},
            {QStringLiteral("QBD34"), number(xEditQBD34->Text())},
            {QStringLiteral("QBD36"), xEditQBD36->Text()},
            {QStringLiteral("QBD41"), xEditQBD41->Text()},
            {QStringLiteral("QBD42"), xEditQBD42->Text()},
            {QStringLiteral("QBD51"), xEditQBD51->Text()},
            {QStringLiteral("QBD52"), xEditQBD52->Text()},
            {QStringLiteral("QBD38"), xEditQBD38->Text()},
            {QStringLiteral("QBD37"), xEditQBD37->Text()}};
}

bool TFormQBOrderData::SaveDelivery(bool next) {
    if (!leaveFocusedBox()) return false;
    // An empty number means that neither the search nor the self-receipt button was used, even
    // when a name was typed.
    if (xIsBlank(xEditQBD05->Text())) {
        xMessage(noRecipientText());
        return false;
    }
    if (m_orderKey.isEmpty()) return false;
    GuestRecords guests(m_folder);
    const QString mode = SongMode();
    // Only a customer from the search's new entry still needs a free number. The question is
    // repeated for each number that turns out to be taken, and a refusal leaves the input open.
    if (mode == kSongNewGuest) {
        xEditQBD05->SetText(GuestRecords::GuestNo(xEditQBD05->Text()));
        // The search's number is not reserved: another PC may have taken it.
        while (guests.NumberTaken(xEditQBD05->Text())) {
            const QString first =
                QStringLiteral("배송지 고객번호(") + xTrim(xEditQBD05->Text()) + QStringLiteral(")는");
            if (!xMessageYN(GuestRecords::duplicateNumberQuestion(first))) {
                xEditQBD05->selectAll();
                xEditQBD05->setFocus();
                return false;
            }
            xEditQBD05->SetText(guests.NextGuestNo());
        }
    }
    // The particulars typed here go back to the customer record when the recipient is the orderer
    // himself, or when the check box asks for it. It is worked out before the save, during which
    // the mode label may change.
    const bool writeBack = mode == kSongSelf || CheckBoxUpdate->isChecked();
    // The recipient's record goes with the delivery: written once the order
    // and the delivery are held and checked, before the delivery, so that a
    // record (or memo) that cannot be written leaves no delivery behind.
    // The orderer's number is checked there too, under the order's lock: a
    // renumbering by another PC is not missed between the check and the write.
    std::optional<qint64> registered; // the recipient this save registered
    // Handed to the order records and run from inside their save, so an exception thrown here ends
    // that save before the delivery is written.
    const auto recipient = [&] {
        m_guestNumber.check();
        if (SongMode() == kSongNewGuest) {
            registered = guests.RegisterRecipient(recipientParticulars(), GuestRecords::GuestNo(xEditQBM01->Text()));
            // Registered: a second try of this save must not register him again.
            setSongMode(kSongGuest);
        }
        // Reads the boxes at the time of the call, after the registration, so the record already
        // exists when a new recipient's particulars are to be updated as well.
        if (writeBack) guests.UpdateRecipient(recipientParticulars());
    };
    // A save that stores no delivery takes back the recipient it registered
    // for it, and the same key again registers him with the delivery. One
    // that cannot be taken back stays registered, and is not registered twice.
    const auto withdraw = [&] {
        // Does nothing unless this very save registered somebody. The mode goes back to new
        // customer only when the record was really taken back; otherwise it stays at known
        // customer.
        if (registered && guests.WithdrawRecipient(*registered, xEditQBD05->Text())) setSongMode(kSongNewGuest);
    };
    OrderRecords orders(m_folder);
    OrderRecords::DeliveryWritten written;
    try {
        // The change key decides between the two ways, not the mode label: in a change the label
        // may have turned to self-receipt or to a customer found by the search.
        if (!m_changeKey.isEmpty()) {
            if (!qb::kit::saveShown(
                    [&] {
                        WaitCursor wait;
                        // The delivery and the header go together, each with the image it was
                        // loaded from, because the order's totals are stored along with the
                        // delivery.
                        written = orders.ChangeDelivery(m_changeKey, deliveryValues(), shownOrNone(m_deliveryShown),
                                                        headerValues(), shownOrNone(m_headerShown), recipient);
                    },
                    [this] {
                        // The list shows the stored deliveries; the change goes on from the one stored.
                        const QString key = m_changeKey;
                        // Renews the header's image and the list; the load after it brings in the
                        // stored delivery with its new image, so the next try compares with what
                        // is stored now.
                        reloadOrder();
                        LoadDelivery(key, xEditQBD05->Text());
                        xEditQBD31->setFocus();
                    }))
                return false;
        } else {
            WaitCursor wait;
            written = orders.CreateDelivery(deliveryValues(), headerValues(), shownOrNone(m_headerShown), recipient);
        }
    } catch (const OwnerRenumbered& r) {
        // Nothing written: the window follows the orderer to his new number.
        followRenumberedGuest(r);
        // The input stays open under the new number, and the user can press save again.
        return false;
    } catch (const qb::orders::DeliveryLeft& left) {
        // The delivery stays stored, with its recipient, without its order's
        // totals: the same key goes on as a change of it, and stores both.
        m_changeKey = m_songKey = left.key();
        // It holds what was typed: the change goes on from it, or without a
        // check where it cannot be read now (the folder that went away).
        m_deliveryShown = {};
        // A delivery that cannot be read here must not hide the message below, so this failure is
        // swallowed and the empty image set above stays.
        try {
            if (const std::optional<FieldRow> row = orders.ReadDelivery(left.key()))
                m_deliveryShown = qb::orders::imageOf(*row);
        } catch (const qb::Error&) {
            // Read again at the next save.
        }
        xMessage(left.text());
        return false;
    } catch (...) {
        withdraw();
        // The error goes on to the guard round the button after the recipient has been taken back.
        throw;
    }
    if (!written) {
        // An end without a key and without an exception stores nothing either, so a recipient
        // registered for it is taken back here too.
        withdraw();
        return false;
    }
    // Stored with the order's totals: the input is done before anything is shown again.
    m_songKey = written.key;
    // Emptied before the list is loaded again, so that rows can be browsed once more.
    m_changeKey.clear();
    setSongEditable(false);
    setButtons(ButtonSet::Browse);
    // The orderer may have been the recipient, and then his record has just been rewritten.
    // Reading him again renews the boxes and the image; with the old image his next change would
    // be compared with a record that is no longer stored.
    if (writeBack) LoadGuest(xEditQBM01->Text());
    // The saved delivery is found by its key and selected, wherever it stands in the list.
    ListDeliveries(m_songKey);
    // The header is read again because its record was written with the delivery, and its image
    // must match it.
    LoadHeader(m_orderKey);
    if (written.headerKept) xMessage(OrderRecords::headerKeptText(false));
    // Last of all, since the button is enabled only in the Browse state set above. The new
    // delivery starts from cleared boxes.
    if (next) press(ButtonSongAdd);
    return true;
}

void TFormQBOrderData::CancelDeliveryEdit() {
    // Without the key the list loads its rows again, and a later save is not taken for a change of
    // this delivery.
    m_changeKey.clear();
    setSongEditable(false);
    clearSong();
    setButtons(ButtonSet::Browse);
}

void TFormQBOrderData::ChangeListedDelivery() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row <= 0) {
        xMessage(QStringLiteral("변경할 내용이 없습니다"));
        return;
    }
    const QString key = AdvStringGrid1->cell(row, SKey);
    // The delivery is read again before the boxes open, so the change starts from the stored
    // values and from a fresh image. One deleted meanwhile is reported, and the state of the
    // window stays.
    if (!LoadDelivery(key, AdvStringGrid1->cell(row, SGuestNo))) return;
    // The change takes the delivery set: Esc cancels the change, it does not close the window.
    setSongEditable(true);
    setButtons(ButtonSet::Delivery);
    setSongMode(kSongChange);
    // Set after the load. From here on moving through the list no longer loads rows, and
    // SaveDelivery changes this delivery and creates none.
    m_changeKey = key;
    m_songKey = key;
    xEditQBD31->selectAll();
    xEditQBD31->setFocus();
}

void TFormQBOrderData::CancelListedDelivery() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row <= 0) {
        xMessage(QStringLiteral("취소할 내용이 없습니다"));
        return;
    }
    const QString state = AdvStringGrid1->cell(row, SState);
    // A first check on the listed state, which spares the question. The save checks the stored
    // state again and reports it through notPending.
    if (xTrim(state) != kReceived) {
        xMessage(state + QStringLiteral("상태는 배송취소가 안됩니다"));
        return;
    }
    const QString key = AdvStringGrid1->cell(row, SKey);
    const QString recipientNo = AdvStringGrid1->cell(row, SGuestNo);
    // Shown in the delivery part so that the question is asked with the whole delivery in view.
    // One that is gone is dropped from the list by reading the order again.
    if (!LoadDelivery(key, recipientNo)) {
        reloadOrder();
        return;
    }
    if (!xMessageYN(cancelDeliveryQuestion(AdvStringGrid1->cell(row, SName),
                                           AdvStringGrid1->cell(row, SAddress),
                                           AdvStringGrid1->cell(row, SGoods))))
        return;
    // Checked against the delivery as the list shows it, as a delete is.
    qb::tables::RecordImage shown = m_listed.value(xTrim(key));
    OrderRecords::DeliveryWritten cancelled;
    // Goes round again only when the delivery was changed by somebody else and the user still
    // wants to cancel it. Each other outcome leaves the loop by break, by return or by an
    // exception passed on.
    for (;;) {
        try {
            WaitCursor wait;
            cancelled = OrderRecords(m_folder).CancelDelivery(key, shownOrNone(shown), headerValues(),
                                                              shownOrNone(m_headerShown));
            break;
        } catch (const RecordDeleted&) {
            xRecordDeletedMessage();
            reloadOrder();
            return;
        } catch (const qb::orders::DeliveryLeft& left) {
            // Stored without its order's totals: the list shows what is stored.
            reloadOrder();
            xMessage(left.text());
            return;
        } catch (const RecordChanged&) {
            // The stored delivery is what the question is about.
            reloadOrder();
            // The question that follows must be about the delivery as it is now, so the new values
            // are shown first.
            LoadDelivery(key, recipientNo);
            if (!xChangedActQuestion(QStringLiteral("배송취소"))) return;
            // reloadOrder has filled m_listed anew, so the next try compares with the version the
            // user has just agreed to. With the old image it would be stopped again in the same
            // way.
            shown = m_listed.value(xTrim(key));
        }
    }
    // The list and the header are read again before the outcome is told, so the messages below
    // stand beside what is stored.
    reloadOrder();
    if (!cancelled.notPending.isEmpty()) {
        // Sent or cancelled elsewhere meanwhile: the list shows what is stored.
        xMessage(cancelled.notPending + QStringLiteral("상태는 배송취소가 안됩니다"));
        return;
    }
    if (!cancelled) return;
    // The list has its new state from the reload, while the drop-down of the delivery part is set
    // here, because reloading the list does not load the delivery.
    showStored(ComboBoxQBD02, qb::orders::state::Cancelled);
    if (cancelled.headerKept) xMessage(OrderRecords::headerKeptText(true));
}

void TFormQBOrderData::showDestinationNote() {
    // Shown when the destination codes are in use but not loaded, a recipient is chosen and the
    // code is still missing. A code typed by hand hides it.
    LabelQBD36Note->setVisible(m_destinationCodes && !m_codesLoaded && xIsBlank(xEditQBD36->Text()) &&
                               !xIsBlank(xEditQBD05->Text()));
}

// Finds the destination code for the address in the delivery part. The loud form answers a click
// on the caption and reports a failure; the quiet form follows a change of the address and says
// nothing.
void TFormQBOrderData::LookupDestination(bool loud) {
    if (!m_destinationCodes) return;
    // The list may have been loaded since the window opened.
    m_codesLoaded = qb::orders::DestinationCodesLoaded(m_folder);
    if (!m_codesLoaded) {
        // A code left from another address must not stand beside the new one, so the quiet form
        // empties the box; the loud form leaves it as it is and tells why there is no answer.
        if (loud)
            xMessage(qb::orders::destinationCodesMissingText());
        else
            xEditQBD36->SetText(QString());
        showDestinationNote();
        return;
    }
    const QString code =
        qb::orders::LookupBranch(m_folder, SongAddress->PostCode->Text(), SongAddress->Address->Text())
            .sortCode;
    // The quiet form writes the result even when it is empty, for the same reason: the address has
    // just changed. The loud form writes only a code that was found, so a code typed by hand
    // outlives a failed lookup.
    if (!loud)
        xEditQBD36->SetText(code);
    else if (!code.isEmpty())
        xEditQBD36->SetText(code);
    else
        xMessage(destinationNotFoundText(SongAddress->Address->Text()));
}

void TFormQBOrderData::PickGoods() {
    // The caption that leads here can be clicked while browsing too, and then the goods must not
    // change.
    if (!m_songEditing) return;
    TFormQBOrderGood picker(this);
    // The picker starts from the goods already typed. A cancelled picker changes nothing, and an
    // accepted one replaces both the text and the amount, so the two belong together.
    picker.GoodsText = xEditQBD31->Text();
    if (picker.exec() != QDialog::Accepted) return;
    xEditQBD31->SetText(picker.ChosenText);
    xEditQBD33->SetText(QString::number(picker.ChosenAmount));
}
