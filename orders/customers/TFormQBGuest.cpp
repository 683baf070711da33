/*
 * Runs the customer card: it fills its boxes from the current customer record, gathers them into a
 * GuestInput for saving, and lists that customer's orders in a grid. The constructor builds the
 * widgets, then lays them out and wires them; showing the form reads the grades and order-state
 * colours, then jumps to the customer number kept at the last close. The base form drives
 * browsing, editing, saving and deleting through the overrides here, which hand the record work to
 * GuestRecords. Other windows are reached through the function objects in m_links, which may be
 * empty and are tested before a call. Most actions on a customer call ShowStored before reading
 * number(), since the number on screen may be out of date.
 */
#include "orders/customers/TFormQBGuest.h"

#include "core/address/xAddressGroup.h"
#include "core/address/xModuleAddress.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "core/module/xModuleQuery.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qb::kit;
using qb::orders::GuestInput;
using qb::orders::GuestRecords;
using qb::tables::DataSet;

namespace {

// Input colours while editing and while browsing. Both are greys with three equal bytes, so
// red-first or blue-first order makes no difference; a tinted value would have to follow the order
// the kit expects.
constexpr quint32 kEditColor = 0xFFFFFF;
constexpr quint32 kBrowseColor = 0xEBEBEB;
// Upper limit on the rows LoadOrderHistory puts in the grid. A customer with 1200 orders gets the
// first 1000 in order-number order, and the remaining 200 are not listed.
constexpr int kMaxOrders = 1000;

// The order history's columns.
enum OrderColumn { ONo, OState, OTaker, OGoods, OSales, OPaidOn, OPayer, OTakenAt, OOrderNo, OBundles, OFreight };

// The position in this list is also the index in ComboBoxQBM07, and the text itself is what
// input() hands over for saving. LoadOwnEntry looks the stored text up here, so rewording an entry
// means records holding the old text no longer match.
const QStringList kReceipts = {QStringLiteral("발행안함"), QStringLiteral("전자세금"), QStringLiteral("현금영수")};

} // namespace

QString TFormQBGuest::blankOrderText() {
    return QStringLiteral("접수번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}

QString TFormQBGuest::OrderName(int order) {
    // Held in index-order sequence, because the number passed in is a position in this list. A
    // name inserted in the middle would shift the names of the orders after it.
    static const QStringList names = {
        QStringLiteral("고객번호"), QStringLiteral("등록일자"), QStringLiteral("고객명순"), QStringLiteral("고객등급"),
        QStringLiteral("최근거래일"), QStringLiteral("우편번호"), QStringLiteral("행정구역"), QStringLiteral("전화번호"),
        QStringLiteral("휴대폰"), QStringLiteral("판매금액"), QStringLiteral("판매횟수"), QStringLiteral("미수금")};
    // Orders count from 1 and the list from 0, so order 3 reads entry 2, "고객명순". A number outside
    // 1 to 12 gives an empty string instead of failing, because value() checks the range.
    return names.value(order - 1);
}

TFormQBGuest::TFormQBGuest(QWidget* parent)
    : TxCardForm({.Name = QStringLiteral("FormQBGuest"),
                  .Title = QStringLiteral(" 거래처관리"),
                  .PositionKey = QStringLiteral("QBGuest"),
                  .DefaultLeft = 20,
                  .SortSection = QStringLiteral("QBGuest"),
                  .OpenTable = OpenQBM,
                  .OrderName = OrderName,
                  .Records = cardRecords<GuestRecords>(GuestRecords::GuestNo, GuestRecords::NextGuestNo,
                                                       &GuestRecords::LastGuestNo),
                  .NumberField = QStringLiteral("QBM01"),
                  .NumberCaption = QStringLiteral("고객번호"),
                  .DeleteCaption = QStringLiteral("자료삭제"),
                  .SpeedWidth = 76},
                 parent) {
    // The three builders come first because layOut and wire use the widget pointers they set. The
    // header initialises those pointers to null, so moving either call up would use a null
    // pointer.
    buildBoxes();
    buildButtons();
    buildGrid();
    layOut();
    wire();
}

TFormQBGuest::~TFormQBGuest() = default;

// ---------------------------------------------------------------- construction

void TFormQBGuest::buildBoxes() {
    GroupBoxFields = new QGroupBox(this);
    GroupBoxFields->setObjectName(QStringLiteral("GroupBoxFields"));
    QWidget* g = GroupBoxFields;
    xEditQBM01 = qb::orders::entryBox(g, QStringLiteral("xEditQBM01"), 10);
    StaticTextQBM02 = new QToolButton(g);
    StaticTextQBM02->setObjectName(QStringLiteral("StaticTextQBM02"));
    StaticTextQBM02->setText(QStringLiteral("*등록일자"));
    StaticTextQBM02->setAutoRaise(true);
    xEditQBM02 = qb::orders::entryBox(g, QStringLiteral("xEditQBM02"), 0, QStringLiteral("9999.99.99"));
    xEditQBM03 = qb::orders::entryBox(g, QStringLiteral("xEditQBM03"), 20);
    xEditQBM03->SetImeMode(TxEdit::ImeMode::Hangul);
    ComboBoxQBM04 = new QComboBox(g);
    ComboBoxQBM04->setObjectName(QStringLiteral("ComboBoxQBM04"));
    ComboBoxQBM04->setMaxVisibleItems(20);
    Address = addressGroup(qb::orders::guestAddressFields(), g);
    xEditQBM24 = qb::orders::entryBox(g, QStringLiteral("xEditQBM24"), 0, QStringLiteral("####-#########"));
    xEditQBM25 = qb::orders::entryBox(g, QStringLiteral("xEditQBM25"), 0, QStringLiteral("###-##########"));
    xEditQBM26 = qb::orders::entryBox(g, QStringLiteral("xEditQBM26"), 0, QStringLiteral("###-##########"));
    Address->SetPhoneBoxes({xEditQBM24});
    xEditQBM05 = qb::orders::entryBox(g, QStringLiteral("xEditQBM05"), 0, QStringLiteral("9999.99.99"));
    // The last trade date can be read but not typed. It still goes through input() with the other
    // boxes, so a save passes on the date that was shown.
    xEditQBM05->setReadOnly(true);
    xEditZNM18 = qb::orders::entryBox(g, QStringLiteral("xEditZNM18"), 34);
    ComboBoxQBM07 = new QComboBox(g);
    ComboBoxQBM07->setObjectName(QStringLiteral("ComboBoxQBM07"));
    ComboBoxQBM07->addItems(kReceipts);
    CheckBoxZNM39 = new QCheckBox(QStringLiteral("D.M 발송"), g);
    CheckBoxZNM39->setObjectName(QStringLiteral("CheckBoxZNM39"));
    CheckBoxZNM49 = new QCheckBox(QStringLiteral("문자발송"), g);
    CheckBoxZNM49->setObjectName(QStringLiteral("CheckBoxZNM49"));
    // The memo's parent is the form and not the group box, as it stands beside the group in the
    // layout. It has no bindField call either: the base gets it through boxes.Memo, and
    // StateEntered sets its colour.
    MemoGuest = new QPlainTextEdit(this);
    MemoGuest->setObjectName(QStringLiteral("MemoGuest"));

    setEntryBox(GroupBoxFields);
    bindField(xEditQBM01, QStringLiteral("QBM01"));
    bindField(xEditQBM02, QStringLiteral("QBM02"));
    bindField(xEditQBM03, QStringLiteral("QBM03"), true);
    bindField(Address->PostCode, QStringLiteral("QBM21"), true);
    bindField(Address->Address, QStringLiteral("QBM22"), true);
    bindCheck(Address->RoadName, QStringLiteral("ZNM80"), QStringLiteral("Y"));
    bindField(Address->Detail, QStringLiteral("QBM23"), true);
    bindField(xEditQBM24, QStringLiteral("QBM24"));
    bindField(xEditQBM25, QStringLiteral("QBM25"));
    bindField(xEditQBM26, QStringLiteral("QBM26"));
    bindField(xEditQBM05, QStringLiteral("QBM05"));
    bindField(xEditZNM18, QStringLiteral("ZNM18"), true);
    // The two flags are stored with different values, "2" and "0" for direct mail but "1" and "0"
    // for text messages, so the arguments of one call cannot be copied to the other.
    bindCheck(CheckBoxZNM39, QStringLiteral("ZNM39"), QStringLiteral("2"), QStringLiteral("0"),
              CheckRule::CheckedUnlessUnchecked);
    bindCheck(CheckBoxZNM49, QStringLiteral("ZNM49"), QStringLiteral("1"), QStringLiteral("0"),
              CheckRule::CheckedUnlessUnchecked);

    buildSortLabels();

    // Tells the base form which box plays which part. One box may have several: xEditQBM25 is a
    // phone, a mobile and the box for a caller's mobile number. A new customer starts at the name
    // box, a change at the registration date.
    CardBoxes boxes;
    boxes.Number = xEditQBM01;
    boxes.Name = xEditQBM03;
    boxes.Date = xEditQBM02;
    boxes.Memo = MemoGuest;
    boxes.Addresses = {{Address, qb::orders::guestAddressFields()}};
    boxes.Phones = {xEditQBM24, xEditQBM25, xEditQBM26};
    boxes.Mobiles = {xEditQBM25, xEditQBM26};
    boxes.CallerMobile = xEditQBM25;
    boxes.CallerPhone = xEditQBM24;
    boxes.FirstNew = xEditQBM03;
    boxes.FirstChange = xEditQBM02;
    setCardBoxes(boxes);
}

void TFormQBGuest::buildButtons() {
    // "신규등록[F2]" is at hand in browse whatever the rights; the others follow them.
    buildCardButtons();
    ButtonOrders = new QPushButton(QStringLiteral(" 오더관리[F12]"), this);
    ButtonOrderChange = new QPushButton(QStringLiteral(" 오더변경[F10]"), this);
    ButtonOrderAdd = new QPushButton(QStringLiteral(" 오더추가[F11]"), this);
    // One row for each order button: widget, object name, key and the right it needs. The loop
    // below applies the same settings to the three of them, so a further order button needs a row
    // here and a place in layOut.
    const QList<std::tuple<QPushButton*, const char*, Qt::Key, Right>> orderButtons = {
        {ButtonOrders, "ButtonOrders", Qt::Key_F12, Right::None},
        {ButtonOrderChange, "ButtonOrderChange", Qt::Key_F10, Right::Rep},
        {ButtonOrderAdd, "ButtonOrderAdd", Qt::Key_F11, Right::None}};
    for (const auto& [b, name, key, right] : orderButtons) {
        b->setObjectName(QLatin1String(name));
        // In a Qt dialog an auto-default button can be pressed by Enter, while this form uses
        // Enter to move between inputs.
        b->setAutoDefault(false);
        followBrowse(b, right);
        bindKey(key, b);
    }
    // The caption goes through fromUtf8 because it holds Hangul; a Latin-1 conversion, good enough
    // for the object names above, would garble it.
    const auto speed = [this](const char* name, const char* caption, Right right) {
        return speedButton(name, QString::fromUtf8(caption), QString(), right);
    };
    SpeedButtonDoc = speed("SpeedButtonDoc", "문서파일", Right::Rep);
    SpeedButtonImage = speed("SpeedButtonImage", "그림참조", Right::Rep);
    SpeedButtonFam = speed("SpeedButtonFam", "가족사항", Right::Rep);
    SpeedButtonDays = speed("SpeedButtonDays", "기념관리", Right::Rep);
    SpeedButtonSaup = speed("SpeedButtonSaup", "사업자정보", Right::Rep);
    SpeedButtonMail = speed("SpeedButtonMail", "e-메일전송", Right::Prt);
    SpeedButtonTel = speed("SpeedButtonTel", "수신내역", Right::Rep);
    SpeedButtonSms = speed("SpeedButtonSms", "개별문자", Right::Rep);
}

// The columns set up here, the OrderColumn values and the fields appended in LoadOrderHistory
// share one order and must change together. ChangeOrder finds the order number by OOrderNo, so a
// column added before it in just one of the places would make it read the wrong cell.
void TFormQBGuest::buildGrid() {
    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    qb::orders::rowList(AdvStringGrid1);
    AdvStringGrid1->setBands(true);
    // The order number is shown whole: its column is a little wider than the others' measure.
    AdvStringGrid1->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("상태"), 36, 'C'),
         TxColumn({}, QStringLiteral("접수자"), 50), TxColumn({}, QStringLiteral("품목명"), 290),
         TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'), TxColumn({}, QStringLiteral("입금일자"), 80),
         TxColumn({}, QStringLiteral("입금자명"), 130), TxColumn({}, QStringLiteral("접수일시"), 120),
         TxColumn({}, QStringLiteral("접수번호"), 134), TxColumn({}, QStringLiteral("묶음"), 44, 'R'),
         TxColumn({}, QStringLiteral("   택배비"), 78, 'R')});
    ActionOrderChange = AdvStringGrid1->addPopupItem(
        QStringLiteral("&1. 오더변경 - 선택된 오더의 내용을 변경합니다"), [this] { guarded([this] { ChangeOrder(); }); });
    ActionOrderAdd = AdvStringGrid1->addPopupItem(QStringLiteral("&2. 오더추가 - 새로운 오더를 추가합니다"),
                                                  [this] { guarded([this] { NewOrder(); }); });
    // Goes through the button instead of calling the link, so the menu item takes the same path as
    // a click, including the ShowStored check attached in wire.
    ActionOrders = AdvStringGrid1->addPopupItem(
        QStringLiteral("&3. 오더관리 - 전체 오더에 대한 관리 및 집계를 제공합니다"), [this] { press(ButtonOrders); });
    ActionExcel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&4. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this] {
            // The suggested file lies in the DOC folder under the program directory and its name
            // ends in a two-digit year, month and day. Two exports on the same day are therefore
            // offered the same name.
            const QString file = qb::paths::join(qb::paths::join(xProgramDir(), QStringLiteral("DOC")),
                                                 QStringLiteral("DOLVEN-거래처관리") +
                                                     qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
                                                     QStringLiteral(".XLS"));
            guarded([&] { xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("QBGuest"), file); });
        });
    // The menu actions are tied to the browse state separately from the buttons that do the same
    // work, with the same rights. The Excel item is not tied to it.
    followBrowse(ActionOrderChange, Right::Rep);
    followBrowse(ActionOrderAdd);
    followBrowse(ActionOrders);
}

void TFormQBGuest::layOut() {
    auto* g = new QGridLayout(GroupBoxFields);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("고객번호")), 0, 0);
    g->addWidget(xEditQBM01, 0, 1);
    g->addWidget(StaticTextQBM02, 0, 2, Qt::AlignRight);
    g->addWidget(xEditQBM02, 0, 3);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("고 객 명")), 1, 0);
    g->addWidget(xEditQBM03, 1, 1);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("고객등급")), 1, 2);
    g->addWidget(ComboBoxQBM04, 1, 3);
    auto* addressCaption = qb::orders::boxCaption(GroupBoxFields, QStringLiteral(" 주    소"));
    // The caption takes a copy of the address box's tooltip as it is now; a tooltip set on the box
    // later does not reach the caption.
    addressCaption->setToolTip(Address->Address->toolTip());
    g->addWidget(addressCaption, 2, 0);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(Address->PostCode);
    addressRow->addWidget(Address->Address, 1);
    addressRow->addWidget(Address->RoadName);
    g->addLayout(addressRow, 2, 1, 1, 4);
    g->addWidget(Address->Detail, 3, 1, 1, 4);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("전화번호")), 4, 0);
    g->addWidget(xEditQBM24, 4, 1);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("휴대폰")), 4, 2);
    auto* mobiles = new QHBoxLayout;
    mobiles->addWidget(xEditQBM25);
    mobiles->addWidget(xEditQBM26);
    g->addLayout(mobiles, 4, 3, 1, 2);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral(" 최근거래")), 5, 0);
    g->addWidget(xEditQBM05, 5, 1);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral(" E - Mail")), 5, 2);
    g->addWidget(xEditZNM18, 5, 3, 1, 2);
    g->addWidget(qb::orders::boxCaption(GroupBoxFields, QStringLiteral("영 수 증")), 6, 0);
    g->addWidget(ComboBoxQBM07, 6, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(CheckBoxZNM39);
    flags->addWidget(CheckBoxZNM49);
    flags->addStretch();
    g->addLayout(flags, 6, 3, 1, 2);
    xEditQBM01->setFixedWidth(110);
    xEditQBM02->setFixedWidth(100);
    xEditQBM03->setFixedWidth(170);
    ComboBoxQBM04->setFixedWidth(120);
    Address->PostCode->setFixedWidth(70);
    xEditQBM24->setFixedWidth(130);
    xEditQBM25->setFixedWidth(130);
    xEditQBM26->setFixedWidth(130);
    xEditQBM05->setFixedWidth(100);
    ComboBoxQBM07->setFixedWidth(110);
    // The numbered columns before it hold boxes of fixed width, so column 4 takes up the spare
    // space. The address rows span columns 1 to 4 and widen with it.
    g->setColumnStretch(4, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addWidget(LabelCount);
    top->addStretch();
    top->addWidget(LabelSort1);
    top->addWidget(LabelSort2);

    auto* memoBox = new QVBoxLayout;
    memoBox->addWidget(new QLabel(QStringLiteral("메  모"), this));
    memoBox->addWidget(MemoGuest, 1);

    auto* buttons = new QGridLayout;
    const QList<QPushButton*> column = {ButtonNew,  ButtonChange, ButtonDelete, ButtonSearch, ButtonSort,
                                        ButtonAll,  ButtonPrint,  ButtonSave,   ButtonCancel, ButtonClose};
    for (int i = 0; i < column.size(); ++i) {
        column[i]->setMinimumWidth(104);
        // Fills downwards, five buttons to a column: ButtonSave is entry 7, so it lands in row 7 %
        // 5 = 2, column 7 / 5 = 1. The sequence of the list above is thus the sequence on screen.
        buttons->addWidget(column[i], i % 5, i / 5);
    }

    auto* upper = new QHBoxLayout;
    upper->addWidget(GroupBoxFields);
    upper->addLayout(memoBox, 1);
    upper->addLayout(buttons);

    auto* speed = new QHBoxLayout;
    for (QToolButton* b : {SpeedButtonDoc, SpeedButtonImage, SpeedButtonFam, SpeedButtonDays, SpeedButtonSaup,
                           SpeedButtonMail, SpeedButtonTel, SpeedButtonSms})
        speed->addWidget(b);
    speed->addStretch();
    speed->addWidget(ButtonOrders);
    speed->addWidget(ButtonOrderChange);
    speed->addWidget(ButtonOrderAdd);

    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(upper);
    l->addLayout(speed);
    l->addWidget(AdvStringGrid1, 1);
    resize(1010, 660);
}

void TFormQBGuest::wire() {
    // The customer's own windows open on the customer as stored now: another
    // PC may have renumbered him since the card showed him, or deleted him.
    const auto own = [this](std::function<void()> open) {
        // The inner function holds its own copy of open, since it runs on a click long after wire
        // has returned.
        return [this, open] {
            // When ShowStored reports false the window is not opened. The action reads number()
            // and name() after this call, so it gets the values just loaded and not those on
            // screen at the click.
            if (ShowStored()) open();
        };
    };
    onClick(ButtonOrders, own([this] {
                if (m_links.ShowGuestOrders) m_links.ShowGuestOrders(number(), name());
            }));
    // Not wrapped in own, because ChangeOrder and NewOrder call ShowStored themselves. ChangeOrder
    // has to read the selected row first, and a reload ahead of it could lose that selection.
    onClick(ButtonOrderChange, [this] { ChangeOrder(); });
    onClick(ButtonOrderAdd, [this] { NewOrder(); });
    // A double click does not pass through the button, so the button's enabled state is tested
    // here. That keeps a double click from opening an order when the right, the browse state or
    // the link has disabled the button.
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, guard([this](const QModelIndex& i) {
                if (i.isValid() && ButtonOrderChange->isEnabled()) ChangeOrder();
            }));
    qb::orders::dateBox(xEditQBM02, StaticTextQBM02);
    qb::orders::phoneBox(xEditQBM24);
    qb::orders::mobileBox(xEditQBM25);
    qb::orders::mobileBox(xEditQBM26);
    qb::orders::freshLineMemo(MemoGuest);

    onClick(SpeedButtonFam, [this] { OpenFamily(); });
    onClick(SpeedButtonDoc, own([this] {
                if (!m_links.OpenDocuments) return;
                m_links.OpenDocuments(this, GuestRecords::OwnerKey(number()), name());
                // The captions of the file buttons are brought up to date once the call returns,
                // as the documents may have changed.
                updateFileCaptions();
            }));
    onClick(SpeedButtonImage, own([this] {
                if (!m_links.ShowImage) return;
                m_links.ShowImage(number(), name(), Address->Address->Text(), Address->Detail->Text());
                updateFileCaptions();
            }));
    onClick(SpeedButtonDays, own([this] {
                if (m_links.OpenAnniversaries)
                    m_links.OpenAnniversaries(this, GuestRecords::OwnerKey(number()), name());
            }));
    onClick(SpeedButtonSaup, own([this] {
                if (!m_links.OpenBusinessInfo) return;
                // The customer's name serves as both representative and contact. The fields not
                // assigned here stay empty, among them OwnerKind, whose empty value stands for a
                // customer.
                TSaupDefaults d;
                d.OwnerNo = number();
                d.Representative = name();
                d.Address = Address->Address->Text();
                d.Detail = Address->Detail->Text();
                d.Contact = name();
                d.Mobile = xEditQBM25->Text();
                m_links.OpenBusinessInfo(this, d);
            }));
    // Uses the name and address in the boxes without reloading the record, unlike the actions
    // wrapped in own.
    onClick(SpeedButtonMail, [this] {
        if (m_links.SendMail) m_links.SendMail(name(), xEditZNM18->Text());
    });
    onClick(SpeedButtonTel, own([this] {
                if (m_links.ShowCalls) m_links.ShowCalls(this, QStringLiteral("M"), number());
            }));
    onClick(SpeedButtonSms, [this] {
        // The message takes its name and mobile number from the table's current record and not
        // from the boxes, so there must be a record: at the end of the table the click does
        // nothing.
        if (!m_links.SendSms || cardTable().eof()) return;
        m_links.SendSms(cardTable(), cardTable().field(QStringLiteral("QBM03")),
                        cardTable().shownField(QStringLiteral("QBM25")));
    });
}

void TFormQBGuest::SetLinks(TGuestCardLinks links) {
    // The links are moved into the member first, and the next line reads them from there, because
    // the parameter is left in an unspecified state after the move.
    m_links = std::move(links);
    setTableLinks(m_links.SortGuests, m_links.AllGuests, m_links.PrintGuestCard);
}

// ---------------------------------------------------------------- the record

GuestInput TFormQBGuest::input() const {
    // Takes the boxes as they stand, with no checks of its own. The grade and the receipt are
    // handed over as the text shown, not as a list position, so reordering either list does not
    // alter what is saved.
    GuestInput in;
    in.Number = number();
    in.RegDate = xEditQBM02->Text();
    in.Name = xEditQBM03->Text();
    in.Grade = ComboBoxQBM04->currentText();
    in.Address = Address->Typed();
    in.Phone = xEditQBM24->Text();
    in.Mobile1 = xEditQBM25->Text();
    in.Mobile2 = xEditQBM26->Text();
    in.LastTrade = xEditQBM05->Text();
    in.Email = xEditZNM18->Text();
    in.Receipt = ComboBoxQBM07->currentText();
    in.DirectMail = CheckBoxZNM39->isChecked();
    in.TextMessage = CheckBoxZNM49->isChecked();
    in.Memo = MemoGuest->toPlainText();
    return in;
}

// The base says whether the record is new and passes the key of a received call; this turns the
// flag into a save mode and adds the contents of the boxes.
void TFormQBGuest::StoreRecord(bool isNew, const QString& cidKey) {
    GuestRecords(folder()).SaveGuest(
        cardTable(), isNew ? GuestRecords::SaveMode::New : GuestRecords::SaveMode::Change, input(), cidKey);
}

QString TFormQBGuest::DeleteQuestion() const {
    // The two carriage returns leave a blank line between the question and the note about this
    // customer, which is looked up by the number shown.
    return GuestRecords::deleteQuestion() + QStringLiteral("\r\r") +
           GuestRecords(folder()).DeletionNote(number());
}

// The parameter hides the inherited number() inside this method, so the delete works on the number
// the caller passed and not on whatever the box holds by then.
void TFormQBGuest::RemoveRecord(const QString& number) {
    GuestRecords(folder()).DeleteGuestCascade(cardTable(), number);
}

void TFormQBGuest::RecordsChanged() {
    if (m_links.RefreshRegister) m_links.RefreshRegister();
}

// ---------------------------------------------------------------- show

void TFormQBGuest::PrepareShow() {
    // The grades, as stored, in sequence order.
    ComboBoxQBM04->clear();
    // Reads through a local data set, so the card's own table keeps its position. The tag is
    // chosen before goTop because it decides which record comes first and in what sequence skip
    // moves on.
    guarded([this] {
        DataSet qbp;
        OpenQBP(folder(), qbp, false, false);
        qbp.setOrderTag(QStringLiteral("QBP01"));
        for (qbp.goTop(); !qbp.eof(); qbp.skip(1))
            ComboBoxQBM04->addItem(qbp.field(QStringLiteral("QBP02")));
    });
    // Filler rows marked "EOF" in the browse colour go in first. If LoadStatTable throws, its
    // assignment never happens and these rows remain, so the lookups in LoadOrderHistory still
    // have a filled table to search.
    m_stat = {};
    for (qb::orders::TStatTable& row : m_stat) {
        row.Stat = QStringLiteral("EOF");
        row.Color = kBrowseColor;
    }
    guarded([this] { m_stat = qb::orders::LoadStatTable(folder()); });
}

void TFormQBGuest::FormShow() {
    // The base has to run first: it brings the tables into use, and LocateGuest needs them to find
    // the customer.
    TxCardForm::FormShow();
    TOpenRecordArgs args;
    // With no number kept from an earlier run, the text "none" is what LocateGuest is asked to
    // find.
    args.Number = xReadString(QStringLiteral("QBGuest"), QStringLiteral("GuestNo"), QStringLiteral("none"));
    LocateGuest(nullptr, args);
}

void TFormQBGuest::FormClose() {
    // Written before the base closes the form. Without a table there is no customer to remember,
    // and the number kept earlier stays as it is.
    if (table()) xWriteString(QStringLiteral("QBGuest"), QStringLiteral("GuestNo"), number());
    TxCardForm::FormClose();
}

void TFormQBGuest::LoadOwnEntry(bool none) {
    // A grade the code list lacks shows as stored and is saved back so.
    showStored(ComboBoxQBM04, none ? QString() : cardTable().field(QStringLiteral("QBM04")));
    const QString receipt = none ? QString() : xTrim(cardTable().field(QStringLiteral("QBM07")));
    // indexOf gives -1 for an empty or unlisted receipt, and max turns that into 0, so "발행안함" is
    // shown. A stored "현금영수" gives 2 and selects the third entry.
    ComboBoxQBM07->setCurrentIndex(std::max(0, int(kReceipts.indexOf(receipt))));
}

void TFormQBGuest::EntryShown(bool) {
    LoadOrderHistory();
    // Row 0 is the heading, so a count above 1 means there is at least one order. Focus is left
    // alone while the form is hidden.
    if (AdvStringGrid1->rowCount() > 1 && isVisible()) AdvStringGrid1->setFocus();
}

void TFormQBGuest::LoadOrderHistory() {
    QList<QStringList> rows;
    // Runs parallel to rows, one entry for each order, with null where no state matches. The
    // colours wait here because the grid cells exist only after loadRows.
    QList<const qb::orders::TStatTable*> colours;
    // With no folder set nothing is opened, yet the empty list is still loaded below, which clears
    // the orders of the customer shown before.
    if (!folder().isEmpty()) {
        WaitCursor wait;
        DataSet qbh;
        OpenQBH(folder(), qbh, false, false);
        // The customer's orders through the customer-number tag, in order-number order.
        const QList<qint64> found =
            qbh.recordsHolding(QStringLiteral("QBH05"), number(), QStringLiteral("QBH01"));
        for (qint64 recNo : found) {
            if (rows.size() >= kMaxOrders) break;
            qbh.go(recNo);
            const auto f = [&](const char* name) { return xTrimRight(qbh.field(QLatin1String(name))); };
            QStringList row;
            // The values follow the OrderColumn sequence. The running number is the count of rows
            // so far plus one, since this row is not yet in the list: the first order gets 1. Date
            // and time, QBH03 and QBH04, share one column.
            row << xPadLeft(QString::number(rows.size() + 1), 4) << f("QBH02") << f("QBH06") << f("QBH31")
                << xFormatNumber(f("QBH33"), QStringLiteral("999,999,999")) << f("QBH41") << f("QBH43")
                << f("QBH03") + QLatin1Char(' ') + f("QBH04") << f("QBH01") << xPadLeft(xTrim(f("QBH32")), 3)
                << xFormatNumber(f("QBH34"), QStringLiteral("9,999,999"));
            rows << row;
            colours << qb::orders::FindStat(m_stat, f("QBH02"));
        }
    }
    AdvStringGrid1->loadRows(rows);
    // Grid rows are one ahead of the list because of the heading: entry 0 colours row 1. A null
    // entry leaves its state cell in the normal colours.
    for (int i = 0; i < colours.size(); ++i)
        if (const qb::orders::TStatTable* s = colours[i])
            AdvStringGrid1->setCellColors(i + 1, OState, toQColor(s->FColor), toQColor(s->Color));
}

// ---------------------------------------------------------------- states

void TFormQBGuest::StateEntered() {
    TxCardForm::StateEntered();
    // Set after the base has handled the new state, so the last trade date keeps the browse colour
    // even while editing, in line with its being read-only.
    xEditQBM05->SetColor(kBrowseColor);
    // The two lists and the memo are not bound with bindField, so their colours follow the editing
    // state here.
    for (QComboBox* c : {ComboBoxQBM04, ComboBoxQBM07})
        setInputColor(c, editing() ? kEditColor : kBrowseColor);
    setInputColor(MemoGuest, editing() ? kEditColor : kBrowseColor);
}

QList<std::pair<QObject*, bool>> TFormQBGuest::LinkedControls() const {
    // Pairs a control with whether its link is set. A button and its menu action both need a row,
    // or one would stay usable without the other. SpeedButtonFam has no row because OpenFamily
    // creates its window directly.
    return {
        {ButtonOrders, bool(m_links.ShowGuestOrders)},
        {ActionOrders, bool(m_links.ShowGuestOrders)},
        {ButtonOrderChange, bool(m_links.OpenOrderWindow)},
        {ActionOrderChange, bool(m_links.OpenOrderWindow)},
        {ButtonOrderAdd, bool(m_links.OpenOrderWindow)},
        {ActionOrderAdd, bool(m_links.OpenOrderWindow)},
        {SpeedButtonDoc, bool(m_links.OpenDocuments)},
        {SpeedButtonImage, bool(m_links.ShowImage)},
        {SpeedButtonDays, bool(m_links.OpenAnniversaries)},
        {SpeedButtonSaup, bool(m_links.OpenBusinessInfo)},
        {SpeedButtonMail, bool(m_links.SendMail)},
        {SpeedButtonTel, bool(m_links.ShowCalls)},
        {SpeedButtonSms, bool(m_links.SendSms)},
    };
}

void TFormQBGuest::ClearEntry() {
    TxCardForm::ClearEntry();
    // A blank card starts with both mailing flags on, the first grade and the first receipt entry.
    // With no grades loaded the index is -1, which leaves the list without a selection.
    CheckBoxZNM39->setChecked(true);
    CheckBoxZNM49->setChecked(true);
    ComboBoxQBM04->setCurrentIndex(ComboBoxQBM04->count() > 0 ? 0 : -1);
    ComboBoxQBM07->setCurrentIndex(0);
    // Lists the orders again for the cleared card; otherwise those of the previous customer would
    // stay in the grid.
    LoadOrderHistory();
}

// ---------------------------------------------------------------- what other windows call

void TFormQBGuest::RefreshGuest() {
    // Other windows may call this while the card has no table open, and then nothing happens.
    if (!table()) return;
    // Goes to the record the table already stands on, so the customer stays the same. At the end
    // of the table there is no record to go to, and ShowCurrent is called directly.
    if (!cardTable().eof()) cardTable().go(cardTable().recNo());
    ShowCurrent();
}

// Both arguments are ignored: the card shows its own current customer again, whichever customer
// the order window names.
void TFormQBGuest::OrderWindowClosed(const QString&, const QString&) {
    RefreshGuest();
}

// ---------------------------------------------------------------- the buttons

qint64 TFormQBGuest::SearchRecord() {
    TFormQBGuestSeek seek(this);
    seek.AllowNew = true;
    seek.exec();
    // Returns the record number of the customer found, or 0 when there is none to go to. Choosing
    // a new customer also returns 0, after pressing ButtonNew so that entry starts the same way as
    // from the button.
    if (seek.Action() == QLatin1String("FND")) return seek.RecNo();
    if (seek.Action() == QLatin1String("NEW")) press(ButtonNew);
    return 0;
}

void TFormQBGuest::NewOrder() {
    // The link is tested first, so the record is not reloaded when no window could open.
    // ShowStored must come before number() is read below, or the order could go to a number that
    // has since changed.
    if (!m_links.OpenOrderWindow || !ShowStored()) return;
    TOrderWindowArgs a;
    a.Name = qb::orders::OrderWindowName();
    a.Caller = QStringLiteral("QBGuest");
    a.Mode = QStringLiteral("ADD");
    a.GuestNo = number();
    m_links.OpenOrderWindow(this, a);
}

void TFormQBGuest::ChangeOrder() {
    if (!m_links.OpenOrderWindow) return;
    const int row = AdvStringGrid1->currentDataRow();
    // Row 0 is the heading and lower values mean no row is selected; neither names an order.
    if (row <= 0) return;
    // The order number is copied before ShowStored lists the orders again, because the reload may
    // change the selected row. The customer number is read after it, for the opposite reason: it
    // must be the one stored now.
    const QString order = AdvStringGrid1->cell(row, OOrderNo);
    if (xIsBlank(order)) {
        xMessage(blankOrderText());
        return;
    }
    // The orders listed again with the customer as stored now.
    if (!ShowStored()) return;
    TOrderWindowArgs a;
    a.Name = qb::orders::OrderWindowName(order);
    a.Caller = QStringLiteral("QBGuest");
    a.Mode = QStringLiteral("REP");
    a.GuestNo = number();
    a.OrderNo = order;
    m_links.OpenOrderWindow(this, a);
}

void TFormQBGuest::OpenFamily() {
    if (!ShowStored()) return;
    TFormZNFam family(this);
    // The owner key is built from the number just reloaded, so the family list belongs to the
    // customer as stored. The window is local and modal: exec returns when it closes, and it is
    // then destroyed.
    family.OwnerKey = GuestRecords::OwnerKey(number());
    family.OwnerName = name();
    family.ChooseCalendar = m_links.ChooseSolarLunar;
    family.exec();
}

// ---------------------------------------------------------------- keys

bool TFormQBGuest::FormKeyDown(QKeyEvent* e) {
    // The base gets the key first, and a key it has handled goes no further. Returning true tells
    // the caller that the key is used up; other keys fall through to false.
    if (TxCardForm::FormKeyDown(e)) return true;
    const int key = e->key();
    // Enter in the two lists moves on, as it does in the boxes.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (ComboBoxQBM04->hasFocus() || ComboBoxQBM07->hasFocus())) {
        focusNextChild();
        return true;
    }
    return false;
}
