/*
 * Runs the company card: it creates the boxes and buttons, lays them out, connects them and moves
 * a company's data between them and the table. The base TxCardForm leads the show, edit, save and
 * delete steps and calls the overrides here for what is particular to companies. The boxes are
 * kept by field name, and that map feeds the binding, the layout, the Tab order and the input for
 * a save. CorpRecords does the storing, while m_settings decides captions, input modes, duplicate
 * checks and memo behaviour. Windows that belong to a company open through a check that first
 * shows the company as stored. A duplicate check borrows the card's own table for a moment and
 * must put back its filter, position and order.
 */
#include "company/card/TFormCorpMain.h"

#include "company/Company.h"
#include "company/card/TFormCorpDupe.h"
#include "company/card/TFormCorpMainSet.h"
#include "company/card/TFormCorpSeek.h"
#include "company/memos/TFormZNMemo.h"
#include "core/address/xAddressGroup.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/requests/xMailSend.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "core/module/xModuleQuery.h"
#include "core/requests/xOutreachWindows.h"
#include "core/requests/xSMSRequest.h"
#include "core/codes/xTable.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/customers/TFormQBGuest.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qb::kit;
using qb::company::CorpCardSettings;
using qb::company::CorpInput;
using qb::company::CorpRecords;
using qb::tables::DataSet;

namespace {

// The boxes whose Enter runs the duplicate check of a new company, with their option.
const std::pair<const char*, const char*> kCorpDupeBoxes[] = {
    {"ZNM01", "01"}, {"ZNM13", "13"}, {"ZNM12", "12"}, {"ZNM27", "27"}, {"ZNM29", "27"},
    {"ZNM28", "28"}, {"ZNM34", "34"}, {"ZNM36", "34"}, {"ZNM35", "35"}};

// Captions are either labels or clickable buttons, so both casts are tried. A null widget fails
// both and is passed over, which covers digits without an entry in m_captions.
void setCorpCaption(QWidget* caption, const QString& text) {
    if (auto* l = qobject_cast<QLabel*>(caption)) l->setText(text);
    if (auto* b = qobject_cast<QToolButton*>(caption)) b->setText(text);
}

// Nothing but a prefix the card puts there itself ("01" of a new mobile, the
// area code a searched address wrote) is no value to look for.
bool corpValueTyped(const QString& field, const QString& text) {
    // The mobile boxes start with "01". Cleaned of blanks and dashes, an untouched box is exactly
    // "01" and is not looked for, while "010-1234" becomes "0101234" and is.
    if (field == QLatin1String("ZNM13") || field == QLatin1String("ZNM12"))
        return qb::company::CorpSearchText(text, true) != QLatin1String("01");
    if (field == QLatin1String("ZNM01")) return true;
    // The telephone mask ####-######### keeps the area code and its dash in the first five
    // characters, so only what follows from the sixth counts. A box with nothing but an area code
    // is not looked for.
    return !xIsBlank(xReplace(xCopyPad(text, 6, 0), QStringLiteral("-"), QString()));
}

} // namespace

// Orders count from 1, so order 3 gives "관리번호순". For 0 or a number above 9, value() returns an
// empty string instead of failing. The list has to stay in the sequence of the table's orders.
QString TFormCorpMain::OrderName(int order) {
    static const QStringList names = {QStringLiteral("업체명순"),   QStringLiteral("고객분류순"),
                                      QStringLiteral("관리번호순"), QStringLiteral("구분코드순"),
                                      QStringLiteral("구분일자순"), QStringLiteral("D.M 우편순"),
                                      QStringLiteral("사업부순"),   QStringLiteral("본사순"),
                                      QStringLiteral("기타사항순")};
    return names.value(order - 1);
}

TFormCorpMain::TFormCorpMain(QWidget* parent)
    : TxCardForm({.Name = QStringLiteral("FormCorpMain"),
                  .Title = QStringLiteral(" 업체 자료관리"),
                  .StaysOnTop = true,
                  .PositionKey = QStringLiteral("ZNCorpMain"),
                  .DefaultLeft = 12,
                  .SortSection = QStringLiteral("CorpMain"),
                  .OpenTable = OpenZNC,
                  .OrderName = OrderName,
                  .Records = cardRecords<CorpRecords>(CorpRecords::CorpNo, CorpRecords::NextCorpNo,
                                                      &CorpRecords::LastCorpNo),
                  .NumberField = QStringLiteral("ZNM05"),
                  .NumberCaption = QStringLiteral("관리번호"),
                  .NewFollowsRights = true,
                  .DeleteCaption = QStringLiteral("삭제[F4]"),
                  .DeleteKey = Qt::Key_F4,
                  .Hints = {QStringLiteral("새로운 업체자료를 등록합니다."),
                            QStringLiteral("현재 업체자료를 변경합니다."),
                            QStringLiteral("현재 업체자료를 삭제합니다."),
                            QStringLiteral("원하는 업체자료를 검색합니다."),
                            QStringLiteral("화면에 보이는 자료의 정렬순서를 변경합니다."),
                            QStringLiteral("입력된 전체자료를 보여줍니다."),
                            QStringLiteral("고객신상카드를 출력합니다.")}},
                 parent) {
    // The steps depend on each other: layOut() places the boxes and buttons the first two have
    // made, and wire() looks boxes up by field name and connects those buttons.
    buildBoxes();
    buildButtons();
    layOut();
    wire();
}

TFormCorpMain::~TFormCorpMain() = default;

// ---------------------------------------------------------------- construction

TxEdit* TFormCorpMain::addBox(QWidget* parent, const QString& field, int length, const QString& format) {
    // Creates a box and enters it in m_boxes under its field name; a field that was never entered
    // there cannot be bound, placed or read later. A box with a mask starts in Latin input, one
    // without starts in Hangul. Masked boxes are given length 0.
    TxEdit* box = entryBox(parent, QStringLiteral("xEdit") + field, length, format);
    box->SetImeMode(format.isEmpty() ? TxEdit::ImeMode::Hangul : TxEdit::ImeMode::Alpha);
    m_boxes.insert(field, box);
    return box;
}

void TFormCorpMain::buildBoxes() {
    GroupBoxFields = new QGroupBox(this);
    GroupBoxFields->setObjectName(QStringLiteral("GroupBoxFields"));
    QWidget* g = GroupBoxFields;
    const QString date = QStringLiteral("9999.99.99");
    const QString mobile = QStringLiteral("###-##########");
    const QString phone = QStringLiteral("####-#########");
    addBox(g, "ZNM07", 0, date);
    addBox(g, "ZNM04", 10);
    addBox(g, "ZNM01", 30);
    addBox(g, "ZNC08", 18);
    addBox(g, "ZNM13", 0, mobile);
    addBox(g, "ZNC18", 18);
    addBox(g, "ZNM12", 0, mobile);
    addBox(g, "ZNC19", 10);
    // The third letter separates the cases: ZNC06 is a code of two characters typed in capitals,
    // while ZNM18 and ZNM40 take 34 characters in small letters. None has a mask, so addBox()
    // would leave them in Hangul input; that is set back here.
    for (const char* f : {"ZNC06", "ZNM18", "ZNM40"}) {
        TxEdit* b = addBox(g, QLatin1String(f), f[2] == 'C' ? 2 : 34);
        b->SetImeMode(TxEdit::ImeMode::Alpha);
        const bool upper = f[2] == 'C';
        b->OnKeyPress = [upper](QChar& c) { c = upper ? c.toUpper() : c.toLower(); };
    }
    addBox(g, "ZNC09", 0, date);
    addBox(g, "ZNC12", 18);
    addBox(g, "ZNC13", 18);
    for (const char* f : {"ZNC20", "ZNC14", "ZNC15"})
        addBox(g, QLatin1String(f), 40);
    for (const char* f : {"ZNC41", "ZNC43", "ZNC42", "ZNC44"})
        addBox(g, QLatin1String(f), 30);
    CheckBoxZNM49 = new QCheckBox(QStringLiteral("문자발송"), g);
    CheckBoxZNM49->setObjectName(QStringLiteral("CheckBoxZNM49"));

    StaticTextZNM07 = clickableCaption(g, QStringLiteral("StaticTextZNM07"), QStringLiteral("*구분일자"));
    StaticTextZNM04 = clickableCaption(g, QStringLiteral("StaticTextZNM04"), QStringLiteral("*고객분류"));
    StaticTextZNC19 = clickableCaption(g, QStringLiteral("StaticTextZNC19"), QStringLiteral("*직    책"));

    GroupBoxUnit = new QGroupBox(QStringLiteral("사업부주소"), this);
    GroupBoxUnit->setObjectName(QStringLiteral("GroupBoxUnit"));
    GroupBoxHead = new QGroupBox(QStringLiteral("본사주소"), this);
    GroupBoxHead->setObjectName(QStringLiteral("GroupBoxHead"));
    Unit = addressGroup(qb::company::corpUnitAddressFields(), GroupBoxUnit);
    Head = addressGroup(qb::company::corpHeadAddressFields(), GroupBoxHead);
    // The address groups bring their own three boxes, which are entered in m_boxes by position:
    // postcode, address, detail. The names in each string must keep that order, or a field would
    // be bound to the wrong box.
    for (const auto& [group, fields] : {std::pair{Unit, "ZNM21 ZNM22 ZNM23"}, std::pair{Head, "ZNM31 ZNM32 ZNM33"}}) {
        const QStringList f = QString::fromLatin1(fields).split(' ');
        m_boxes.insert(f[0], group->PostCode);
        m_boxes.insert(f[1], group->Address);
        m_boxes.insert(f[2], group->Detail);
    }
    for (const char* f : {"ZNM27", "ZNM29", "ZNM28"})
        addBox(GroupBoxUnit, QLatin1String(f), 0, phone);
    for (const char* f : {"ZNM34", "ZNM36", "ZNM35"})
        addBox(GroupBoxHead, QLatin1String(f), 0, phone);
    // Must come after the loops above, since the groups are handed boxes that those loops create.
    // The order is first telephone, second telephone, fax.
    Unit->SetPhoneBoxes({Box("ZNM27"), Box("ZNM29"), Box("ZNM28")});
    Head->SetPhoneBoxes({Box("ZNM34"), Box("ZNM36"), Box("ZNM35")});
    CheckBoxUnitMail = new QCheckBox(QStringLiteral("D.M 발송"), GroupBoxUnit);
    CheckBoxUnitMail->setObjectName(QStringLiteral("CheckBoxUnitMail"));
    CheckBoxHeadMail = new QCheckBox(QStringLiteral("D.M 발송"), GroupBoxHead);
    CheckBoxHeadMail->setObjectName(QStringLiteral("CheckBoxHeadMail"));
    // The postcodes are reached by a click; the check boxes are not in the Tab order.
    for (QWidget* w : std::initializer_list<QWidget*>{Unit->PostCode, Head->PostCode, Unit->RoadName, Head->RoadName,
                                                      CheckBoxUnitMail, CheckBoxHeadMail, CheckBoxZNM49})
        w->setFocusPolicy(Qt::ClickFocus);

    MemoCorp = new QPlainTextEdit(this);
    MemoCorp->setObjectName(QStringLiteral("MemoCorp"));

    xEditZNM05 = entryBox(this, QStringLiteral("xEditZNM05"), 10);
    xEditZNM05->SetImeMode(TxEdit::ImeMode::Alpha);
    // The number box lies outside the group of fields but is entered in the map too, so the
    // binding loop and the Tab order reach it like the others.
    m_boxes.insert(QStringLiteral("ZNM05"), xEditZNM05);

    setEntryBox(GroupBoxFields);
    followEdit(GroupBoxUnit);
    followEdit(GroupBoxHead);
    // Only free text is bound with the trim flag. Dates, telephones, mobiles, postcodes, the code
    // ZNC06 and the padded number are bound without it; corpValueTyped(), for one, counts on the
    // fixed positions of a telephone.
    static const QStringList trimmed = {"ZNM01", "ZNM04", "ZNM18", "ZNM22", "ZNM23", "ZNM32", "ZNM33",
                                        "ZNM40", "ZNC08", "ZNC12", "ZNC13", "ZNC18", "ZNC19", "ZNC41",
                                        "ZNC42", "ZNC43", "ZNC44", "ZNC20", "ZNC14", "ZNC15"};
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        bindField(it.value(), it.key(), trimmed.contains(it.key()));
    bindCheck(Unit->RoadName, QStringLiteral("ZNM80"), QStringLiteral("Y"));
    bindCheck(Head->RoadName, QStringLiteral("ZNM90"), QStringLiteral("Y"));
    // "1" and "0" are the values SaveCorp() writes to ZNM49. The two mail boxes have no binding of
    // their own, because one field, ZNM39, holds both; LoadOwnEntry() sets them.
    bindCheck(CheckBoxZNM49, QStringLiteral("ZNM49"), QStringLiteral("1"), QStringLiteral("0"),
              CheckRule::CheckedUnlessUnchecked);

    buildSortLabels();

    // Tells the base card which box plays which part. It has to follow the creation of all boxes,
    // because the pointers are taken here once.
    CardBoxes boxes;
    boxes.Number = xEditZNM05;
    boxes.Name = Box("ZNM01");
    boxes.Date = Box("ZNM07");
    boxes.Memo = MemoCorp;
    boxes.Addresses = {{Unit, qb::company::corpUnitAddressFields()},
                       {Head, qb::company::corpHeadAddressFields()}};
    for (const char* f : {"ZNM13", "ZNM12", "ZNM27", "ZNM28", "ZNM29", "ZNM34", "ZNM35", "ZNM36"})
        boxes.Phones.append(Box(QLatin1String(f)));
    boxes.Mobiles = {Box("ZNM13"), Box("ZNM12")};
    // A caller's number goes to the contact's mobile ZNM12 or the business unit's first telephone
    // ZNM27, not to the representative's mobile ZNM13.
    boxes.CallerMobile = Box("ZNM12");
    boxes.CallerPhone = Box("ZNM27");
    // A new company starts in the number box, a change in the date box after it.
    boxes.FirstNew = xEditZNM05;
    boxes.FirstChange = Box("ZNM07");
    setCardBoxes(boxes);
}

void TFormCorpMain::buildButtons() {
    buildCardButtons();

    // The captions and hints are narrow UTF-8 literals, so they are converted here once for all
    // the buttons below.
    const auto speed = [this](const char* name, const char* caption, const char* hint, Right right) {
        return speedButton(name, QString::fromUtf8(caption), QString::fromUtf8(hint), right);
    };
    SpeedButtonMemo = speed("SpeedButtonMemo", "메 모 장", "현재 고객의 메모장을 크게봅니다.", Right::Rep);
    SpeedButtonImage = speed("SpeedButtonImage", "그림참조", "약도,사진 등의 그림을 관리합니다.", Right::Rep);
    SpeedButtonMember = speed("SpeedButtonMember", "사원정보", "사원성명, 부서명,직책 등을 관리합니다.", Right::Rep);
    SpeedButtonTrade = speed("SpeedButtonTrade", "거래내역", "현재 업체의 거래내역을  조회합니다.", Right::None);
    SpeedButtonOther = speed("SpeedButtonOther", "기타내역", "현재 업체의 기타내역을  관리합니다.", Right::Rep);
    SpeedButtonSerial = speed("SpeedButtonSerial", "일련번호",
                              "부품이 아닌 완제품의 출고현황을 일련번호별로 기록합니다.", Right::Rep);
    SpeedButtonRelation = speed("SpeedButtonRelation", "관계인자료",
                                "가족,친지,추천인 등의 신상정보를 관리합니다.", Right::Rep);
    SpeedButtonDoc = speed("SpeedButtonDoc", "문서파일", "이력서, 계약서, 사진 등의 각종 문서파일을 관리합니다",
                           Right::Rep);
    SpeedButtonSms =
        speed("SpeedButtonSms", "개별문자", "현재위치의 업체담당자에게 문자메세지(SMS)를 보냅니다.", Right::None);
    SpeedButtonMail = speed("SpeedButtonMail", "e-메일전송", "", Right::None);
    SpeedButtonTel = speed("SpeedButtonTel", "수신내역",
                           "발신자정보표시에 기록된 수신내역중에 고객번호가 동일한 자료만을 보여줍니다.", Right::None);
    SpeedButtonSaup = speed("SpeedButtonSaup", "사업자정보",
                            "세금계산서,거래명세서,현금영수증 인쇄시 사용할 정보를 관리합니다.", Right::None);
    SpeedButtonService = speed("SpeedButtonService", "A/S현황",
                               "별도의 A/S 접수 프로그램과 연동하여 현재 업체의 A/S 현황을 보여줍니다.", Right::None);
    SpeedButtonSetup = speed("SpeedButtonSetup", "환경설정", "사용자 업무환경에 맞게끔 조정합니다.", Right::Sup);
}

void TFormCorpMain::layOut() {
    auto* g = new QGridLayout(GroupBoxFields);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    const auto caption = [this](const QString& text) { return qb::orders::boxCaption(GroupBoxFields, text); };
    // Two maps are needed because the same digits mean different labels: "13" in m_captions is the
    // label of ZNC13, and "13" in m_dupCaptions that of the mobile ZNM13. The first map receives
    // captions from the settings, the second the red or black colour. Both helpers return the
    // widget, so they can wrap it while it is being placed.
    const auto own = [this](const char* digits, QWidget* w) {
        m_captions.insert(QLatin1String(digits), w);
        return w;
    };
    const auto dupe = [this](const char* digits, QLabel* l) {
        m_dupCaptions.insert(QLatin1String(digits), l);
        return l;
    };
    int row = 0;
    g->addWidget(own("07", StaticTextZNM07), row, 0);
    g->addWidget(Box("ZNM07"), row, 1);
    g->addWidget(own("04", StaticTextZNM04), row, 2);
    // `row++` stands in the last widget of each line; a widget added to a line after it would land
    // one row too low.
    g->addWidget(Box("ZNM04"), row++, 3);
    QLabel* name = caption(QStringLiteral("업 체 명"));
    // The company name has both a caption of its own and a duplicate check, so its label goes into
    // both maps.
    g->addWidget(own("01", dupe("01", name)), row, 0);
    g->addWidget(Box("ZNM01"), row++, 1, 1, 3);
    g->addWidget(caption(QStringLiteral(" 대표자명")), row, 0);
    g->addWidget(Box("ZNC08"), row, 1);
    g->addWidget(dupe("13", caption(QStringLiteral("휴대폰"))), row, 2);
    g->addWidget(Box("ZNM13"), row++, 3);
    g->addWidget(caption(QStringLiteral(" 담당자명")), row, 0);
    g->addWidget(Box("ZNC18"), row, 1);
    g->addWidget(dupe("12", caption(QStringLiteral("휴대폰"))), row, 2);
    g->addWidget(Box("ZNM12"), row++, 3);
    g->addWidget(StaticTextZNC19, row, 0);
    g->addWidget(Box("ZNC19"), row, 1);
    g->addWidget(caption(QStringLiteral(" 구분코드")), row, 2);
    g->addWidget(Box("ZNC06"), row++, 3);
    g->addWidget(caption(QStringLiteral(" E - Mail")), row, 0);
    g->addWidget(Box("ZNM18"), row++, 1, 1, 3);
    g->addWidget(caption(QStringLiteral(" HomePage")), row, 0);
    g->addWidget(Box("ZNM40"), row, 1, 1, 2);
    g->addWidget(CheckBoxZNM49, row++, 3);
    g->addWidget(own("09", caption(QStringLiteral("개업일자"))), row, 0);
    g->addWidget(Box("ZNC09"), row, 1);
    g->addWidget(own("12", caption(QStringLiteral("년매출액"))), row, 2);
    g->addWidget(Box("ZNC12"), row++, 3);
    g->addWidget(own("13", caption(QStringLiteral("종업원수"))), row, 0);
    g->addWidget(Box("ZNC13"), row++, 1);
    const std::pair<const char*, const char*> rest[] = {{"20", "ZNC20"}, {"14", "ZNC14"}, {"15", "ZNC15"},
                                                        {"41", "ZNC41"}, {"43", "ZNC43"}, {"42", "ZNC42"},
                                                        {"44", "ZNC44"}};
    for (const auto& [digits, field] : rest) {
        // The default caption only fills the label for now; LoadCardSettings() replaces it with
        // the caption from the settings.
        g->addWidget(own(digits, caption(CorpCardSettings::DefaultCaption(QLatin1String(digits)))), row, 0);
        g->addWidget(Box(QLatin1String(field)), row++, 1, 1, 3);
    }
    for (const char* f : {"ZNM07", "ZNC09"})
        Box(QLatin1String(f))->setFixedWidth(96);
    for (const char* f : {"ZNM13", "ZNM12"})
        Box(QLatin1String(f))->setFixedWidth(130);
    for (const char* f : {"ZNM04", "ZNC08", "ZNC18", "ZNC19", "ZNC06", "ZNC12", "ZNC13"})
        Box(QLatin1String(f))->setMinimumWidth(110);
    g->setColumnStretch(1, 1);

    // Lays out one address box, called for the business unit and the head office. Every part that
    // differs comes in as an argument, so both keep the same look.
    const auto addressGroup = [&](QGroupBox* box, TxAddressGroup* a, QCheckBox* mail, const char* tel,
                                  const char* tel2, const char* fax, const char* telDigits, const char* faxDigits) {
        auto* l = new QGridLayout(box);
        l->setVerticalSpacing(3);
        auto* first = new QHBoxLayout;
        a->PostCode->setFixedWidth(70);
        first->addWidget(a->PostCode);
        first->addWidget(a->Address, 1);
        first->addWidget(a->RoadName);
        l->addLayout(first, 0, 0, 1, 4);
        l->addWidget(a->Detail, 1, 0, 1, 4);
        // One label stands for both telephone boxes, as one option does in kCorpDupeBoxes: "27"
        // covers ZNM27 and ZNM29, and "34" covers ZNM34 and ZNM36.
        l->addWidget(dupe(telDigits, qb::orders::boxCaption(box, QStringLiteral("전화번호"))), 2, 0);
        auto* phones = new QHBoxLayout;
        phones->addWidget(Box(QLatin1String(tel)));
        phones->addWidget(Box(QLatin1String(tel2)));
        phones->addStretch(1);
        l->addLayout(phones, 2, 1, 1, 3);
        l->addWidget(dupe(faxDigits, qb::orders::boxCaption(box, QStringLiteral("팩스번호"))), 3, 0);
        l->addWidget(Box(QLatin1String(fax)), 3, 1, Qt::AlignLeft);
        l->addWidget(mail, 3, 3, Qt::AlignRight);
        for (const char* f : {tel, tel2, fax})
            Box(QLatin1String(f))->setFixedWidth(130);
    };
    addressGroup(GroupBoxUnit, Unit, CheckBoxUnitMail, "ZNM27", "ZNM29", "ZNM28", "27", "28");
    addressGroup(GroupBoxHead, Head, CheckBoxHeadMail, "ZNM34", "ZNM36", "ZNM35", "34", "35");

    auto* top = new QHBoxLayout;
    top->addWidget(LabelCount);
    top->addSpacing(12);
    top->addWidget(LabelSort1);
    top->addWidget(LabelSort2);
    top->addStretch();
    top->addWidget(qb::orders::boxCaption(this, QStringLiteral("관리번호")));
    xEditZNM05->setFixedWidth(100);
    top->addWidget(xEditZNM05);
    QWidget* navigator = createNavigator();
    // The card's navigator has no refresh, and its own hints.
    const std::pair<const char*, const char*> hints[] = {
        {"NavFirst", "맨처음"}, {"NavPrior", "이전"}, {"NavNext", "다음"}, {"NavLast", "마지막"}};
    // A navigator button that is not found under its name is passed over, so a changed name costs
    // the hint but does no harm.
    for (const auto& [button, hint] : hints)
        if (auto* b = navigator->findChild<QToolButton*>(QLatin1String(button))) b->setToolTip(QString::fromUtf8(hint));
    if (auto* refresh = navigator->findChild<QToolButton*>(QStringLiteral("NavRefresh"))) refresh->hide();
    top->addWidget(navigator);

    auto* right = new QVBoxLayout;
    right->addWidget(MemoCorp, 1);
    right->addWidget(GroupBoxUnit);
    right->addWidget(GroupBoxHead);

    auto* upper = new QHBoxLayout;
    upper->addWidget(GroupBoxFields, 5);
    upper->addLayout(right, 4);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete, ButtonSearch, ButtonSort, ButtonAll, ButtonPrint,
                           ButtonSave, ButtonCancel, ButtonClose})
        buttons->addWidget(b);

    auto* speed = new QGridLayout;
    const QList<QToolButton*> speeds = {SpeedButtonMemo,   SpeedButtonImage,   SpeedButtonMember, SpeedButtonTrade,
                                        SpeedButtonOther,  SpeedButtonSerial,  SpeedButtonRelation,
                                        SpeedButtonDoc,    SpeedButtonSms,     SpeedButtonMail,   SpeedButtonTel,
                                        SpeedButtonSaup,   SpeedButtonService, SpeedButtonSetup};
    for (int i = 0; i < speeds.size(); ++i)
        speed->addWidget(speeds[i], 0, i);

    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(upper, 1);
    l->addLayout(speed);
    l->addLayout(buttons);
    resize(984, 600);

    // Enter walks the boxes in this order; the postcodes are left out.
    const QStringList order = {"ZNM05", "ZNM07", "ZNM04", "ZNM01", "ZNC08", "ZNM13", "ZNC18", "ZNM12",
                               "ZNC19", "ZNC06", "ZNM18", "ZNM40", "ZNC09", "ZNC12", "ZNC13", "ZNC20",
                               "ZNC14", "ZNC15", "ZNC41", "ZNC43", "ZNC42", "ZNC44", "ZNM22", "ZNM23",
                               "ZNM27", "ZNM29", "ZNM28", "ZNM32", "ZNM33", "ZNM34", "ZNM36", "ZNM35"};
    // Each step links a box to the one before it, so the pairs form one chain: ZNM05 to ZNM07,
    // ZNM07 to ZNM04 and so on. A box left out of the list is simply not part of this chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(Box(order[i - 1]), Box(order[i]));
}

void TFormCorpMain::wire() {
    qb::orders::dateBox(Box("ZNM07"), StaticTextZNM07);
    for (const char* f : {"ZNM13", "ZNM12"})
        qb::orders::mobileBox(Box(QLatin1String(f)));
    for (const char* f : {"ZNM27", "ZNM29", "ZNM28", "ZNM34", "ZNM36", "ZNM35"})
        qb::orders::phoneBox(Box(QLatin1String(f)));
    // Leaving the number box brings it to the stored form: a typed "12" becomes eight blanks and
    // "12", which is how numbers are compared in the table.
    xEditZNM05->OnExit = [this] { xEditZNM05->SetText(CorpRecords::CorpNo(xEditZNM05->Text())); };
    // The captions can be clicked at any time, but the picker opens only while a record is being
    // edited, as its result is written into the box.
    connect(StaticTextZNM04, &QToolButton::clicked, this, guard([this] {
                if (editing()) pickCode(Box("ZNM04"), QStringLiteral("ZNM04"), 10);
            }));
    // The job title box ZNC19 takes its choices from the code table "ZNM26", not from one under
    // its own name.
    connect(StaticTextZNC19, &QToolButton::clicked, this, guard([this] {
                if (editing()) pickCode(Box("ZNC19"), QStringLiteral("ZNM26"), 10);
            }));
    wireEnterKeys();
    bindKey(QKeyCombination(Qt::AltModifier, Qt::Key_M), [this] {
        // Returns false outside editing to say the key was not used, and true once the cursor has
        // been moved to the memo.
        if (!editing()) return false;
        JumpToMemo();
        return true;
    });

    // The company's own windows open on the company as stored now: another
    // PC may have renumbered it since the card showed it, or deleted it.
    const auto own = [this](std::function<void()> open) {
        // `open` is captured by value, because the handler lives on long after wire() has
        // returned. When ShowStored() answers false, nothing is opened.
        return [this, open] {
            if (ShowStored()) open();
        };
    };
    onClick(SpeedButtonMemo, own([this] { openMemo(); }));
    onClick(SpeedButtonImage, own([this] {
                showPicture();
                // The picture window can add or remove the company's file, so the button captions
                // are brought up to date after it closes; the documents button does the same.
                updateFileCaptions();
            }));
    onClick(SpeedButtonDoc, own([this] {
                qb::company::OpenDocuments(this, CorpRecords::OwnerKey(number()), name());
                updateFileCaptions();
            }));
    onClick(SpeedButtonSaup, own([this] {
                // These defaults are read from the boxes, which ShowStored() has just refreshed.
                // The address is the business unit's whatever the mail boxes say, and the mobile
                // is the contact's, ZNM12.
                TSaupDefaults d;
                d.OwnerNo = number();
                d.OwnerKind = QStringLiteral("C");
                d.TradeName = name();
                d.Representative = Box("ZNC08")->Text();
                d.Address = Unit->Address->Text();
                d.Detail = Unit->Detail->Text();
                d.Contact = Box("ZNC18")->Text();
                d.Mobile = Box("ZNM12")->Text();
                d.Email = Box("ZNM18")->Text();
                qb::company::OpenBusinessInfo(this, d);
            }));
    // Text message and e-mail take what the boxes show and do not go through `own`, so they need
    // no fresh look at the stored company.
    onClick(SpeedButtonSms, [this] {
        TxSMS request = xSMSPerson(Box("ZNC18")->Text(), Box("ZNM12")->Text());
        xSMSSend(request);
    });
    onClick(SpeedButtonMail, [this] { xMailSend(xMailOne(name(), Box("ZNM18")->Text())); });
    onClick(SpeedButtonTel, own([this] { xShowCalls(this, QStringLiteral("C"), number()); }));
    onClick(SpeedButtonService, own([this] {
                if (OnServiceStatus) OnServiceStatus(number(), name());
            }));
    onClick(SpeedButtonSetup, [this] { openSettings(); });
    // The stored values of the company, for the sub-ledgers.
    const auto stored = [this](const char* field) { return cardTable().shownField(QLatin1String(field)); };
    // The link is tested at the click and not here, because SetLinks() can fill m_links after the
    // card has been built.
    onClick(SpeedButtonTrade, own([this, stored] {
                if (m_links.ShowTransactions) m_links.ShowTransactions(this, stored("ZNM05"), stored("ZNM01"));
            }));
    onClick(SpeedButtonMember, own([this, stored] {
                if (!m_links.ShowMembers) return;
                // The mail choice also decides which address the employees window receives. With
                // the head office ticked, alone or together with the business unit, ZNM31 to ZNM35
                // are passed; otherwise the business unit's ZNM21 to ZNM23, ZNM27 and ZNM28.
                const bool head = CheckBoxHeadMail->isChecked();
                TCorpMemberArgs a;
                a.CorpNo = stored("ZNM05");
                a.CorpName = stored("ZNM01");
                a.CorpZip = stored(head ? "ZNM31" : "ZNM21");
                a.CorpAddr1 = stored(head ? "ZNM32" : "ZNM22");
                a.CorpAddr2 = stored(head ? "ZNM33" : "ZNM23");
                a.CorpTel = stored(head ? "ZNM34" : "ZNM27");
                a.CorpFax = stored(head ? "ZNM35" : "ZNM28");
                m_links.ShowMembers(this, a);
            }));
    onClick(SpeedButtonOther, own([this, stored] {
                // The owner key of this ledger has the "C" behind the number, as for the related
                // persons below. Documents use CorpRecords::OwnerKey(), which puts it in front, so
                // the two are not interchangeable.
                if (m_links.ShowOtherDetails)
                    m_links.ShowOtherDetails(this, stored("ZNM05") + QLatin1Char('C'), stored("ZNM01"));
            }));
    onClick(SpeedButtonSerial, own([this, stored] {
                if (m_links.ShowSerialNumbers) m_links.ShowSerialNumbers(this, stored("ZNM05"), stored("ZNM01"));
            }));
    onClick(SpeedButtonRelation, own([this, stored] {
                if (m_links.ShowRelations) m_links.ShowRelations(this, stored("ZNM05") + QLatin1Char('C'));
            }));
}

void TFormCorpMain::wireEnterKeys() {
    // Runs an action when Enter is pressed in a box and leaves `key` unchanged. guarded() takes
    // care of an error raised by the action.
    const auto onEnter = [](TxEdit* box, std::function<void()> act) {
        box->OnKeyDown = [act](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) guarded(act);
        };
    };
    // Enter in an empty category box opens the picker; with text in the box it does not. The job
    // title box below behaves the same way.
    onEnter(Box("ZNM04"), [this] {
        if (xIsBlank(Box("ZNM04")->Text())) pickCode(Box("ZNM04"), QStringLiteral("ZNM04"), 10);
    });
    onEnter(Box("ZNC19"), [this] {
        if (xIsBlank(Box("ZNC19")->Text())) pickCode(Box("ZNC19"), QStringLiteral("ZNM26"), 10);
    });
    for (const auto& [field, option] : kCorpDupeBoxes) {
        // The names are copied into strings of their own, which the handler keeps after the loop
        // has ended.
        TxEdit* box = Box(QLatin1String(field));
        const QString f = QLatin1String(field);
        const QString o = QLatin1String(option);
        onEnter(box, [this, box, f, o] {
            // Checked at each key press, so a change in the settings window takes effect without
            // connecting the boxes again. A company being changed is not checked, since its own
            // record would be found.
            if (state() != ListState::New || !m_settings.Duplicates.value(o)) return;
            const QString text = box->Text();
            if (xIsBlank(text) || !corpValueTyped(f, text)) return;
            CheckDuplicate(text);
        });
    }
}

// Puts a code chosen from the table `code` into the box. A cancelled picker leaves the text as it
// was, and either way the box is returned to at the end.
void TFormCorpMain::pickCode(TxEdit* box, const QString& code, int width) {
    TxTable table;
    table.Owner = this;
    if (table.Execute(code)) {
        QString rest, first;
        // The chosen value is split by `width`, and only `first` goes into the box; `rest` is
        // dropped.
        xSplitText(table.Value, 0, width, rest, first);
        box->SetText(first);
    }
    returnToBox(box, false);
}

void TFormCorpMain::SetLinks(TCorpCardLinks links) {
    // From here on the callbacks must be read from m_links, as the next line does, because `links`
    // has been moved from.
    m_links = std::move(links);
    setTableLinks(m_links.SortCorps, m_links.AllCorps, m_links.PrintCorpCard);
}

// ---------------------------------------------------------------- settings

void TFormCorpMain::LoadCardSettings() {
    // Reads the file anew and applies it to the boxes and labels. It runs from PrepareShow() and
    // again after the settings window was accepted, so each loop has to set both states of an
    // option and not just switch it on.
    m_settings = CorpCardSettings::Read(CorpCardSettings::Defaults::Card);
    for (const QString& f : CorpCardSettings::HangulFields())
        Box(CorpCardSettings::FieldName(f))
            ->SetImeMode(m_settings.Hangul.value(f) ? TxEdit::ImeMode::Hangul : TxEdit::ImeMode::Alpha);
    for (const QString& f : CorpCardSettings::CaptionFields())
        setCorpCaption(m_captions.value(f), m_settings.Caption(f));
    // A red label tells the user that Enter in its box looks for duplicates on a new company;
    // black means the option is off.
    for (const QString& f : CorpCardSettings::DuplicateFields())
        if (QLabel* l = m_dupCaptions.value(f))
            l->setStyleSheet(m_settings.Duplicates.value(f) ? QStringLiteral("color: red;")
                                                           : QStringLiteral("color: black;"));
}

void TFormCorpMain::openSettings() {
    TFormCorpMainSet set(this);
    if (set.exec() == QDialog::Accepted) LoadCardSettings();
    // Shows the current record again even when the settings window was cancelled.
    ShowCurrent();
}

// ---------------------------------------------------------------- the record

void TFormCorpMain::TidyNumber() {
    // Gives the number its stored form, as leaving the box does, for the paths on which the box
    // never lost the focus.
    xEditZNM05->SetText(CorpRecords::CorpNo(number()));
}

// Collects everything SaveCorp() needs, so that CorpRecords never touches a widget. Each name in
// corpTextFields() must have a box, because the box is used without a null test. Addresses are not
// in that list and come from the two groups.
CorpInput TFormCorpMain::input() const {
    CorpInput in;
    in.Text.insert(QStringLiteral("ZNM05"), number());
    for (const QString& f : qb::company::corpTextFields())
        in.Text.insert(f, Box(f)->Text());
    in.Unit = Unit->Typed();
    in.Head = Head->Typed();
    in.UnitMail = CheckBoxUnitMail->isChecked();
    in.HeadMail = CheckBoxHeadMail->isChecked();
    in.TextMessage = CheckBoxZNM49->isChecked();
    in.Memo = MemoCorp->toPlainText();
    return in;
}

void TFormCorpMain::StoreRecord(bool isNew, const QString& cidKey) {
    // For a change, SaveCorp() rewrites the record the card's table stands on, so the table must
    // not be moved between the start of the edit and this call.
    CorpRecords(folder()).SaveCorp(
        cardTable(), isNew ? CorpRecords::SaveMode::New : CorpRecords::SaveMode::Change, input(), cidKey);
}

void TFormCorpMain::RecordStored() {
    // The next company starts with the mail choice of this one.
    xWriteFound(QStringLiteral("ZNC"), xStrToInt(qb::company::DirectMailChoice(
                                           CheckBoxUnitMail->isChecked(), CheckBoxHeadMail->isChecked())));
}

QString TFormCorpMain::DeleteQuestion() const {
    return CorpRecords::deleteQuestion();
}

void TFormCorpMain::RemoveRecord(const QString& number) {
    // Deletes the record the card's table stands on; `number` is passed along for the audit row.
    CorpRecords(folder()).DeleteCorp(cardTable(), number);
}

// ---------------------------------------------------------------- show

void TFormCorpMain::PrepareShow() {
    LoadCardSettings();
}

void TFormCorpMain::FormShow() {
    // The base comes first, so OpenedByLocate is still set while the card is being shown, and is
    // cleared only afterwards.
    TxCardForm::FormShow();
    OpenedByLocate = false;
}

void TFormCorpMain::LoadOwnEntry(bool none) {
    // Splits ZNM39 into its two boxes: "1" ticks the business unit, "2" the head office, "3" both,
    // and anything else neither. With `none` there is no record to read and both are cleared.
    const QString mail = none ? QString() : xTrim(cardTable().field(QStringLiteral("ZNM39")));
    CheckBoxUnitMail->setChecked(mail == QLatin1String("1") || mail == QLatin1String("3"));
    CheckBoxHeadMail->setChecked(mail == QLatin1String("2") || mail == QLatin1String("3"));
}

void TFormCorpMain::EntryShown(bool other) {
    // The picture opens for another company only.
    if (other && m_settings.AddPic && table() && !cardTable().eof() && isVisible())
        guarded([this] { showPicture(); });
}

void TFormCorpMain::showPicture() {
    // The address passed along with the picture is the business unit's when its mail box is
    // ticked, even if both are; otherwise it is the head office's.
    const bool unit = CheckBoxUnitMail->isChecked();
    TxAddressGroup* a = unit ? Unit : Head;
    qb::company::ShowOwnerImage(QLatin1Char('C') + xTrim(number()), name(), a->Address->Text(), a->Detail->Text());
}

void TFormCorpMain::openMemo() {
    // Without a current company there is no number to build the memo's file name from.
    if (!table() || cardTable().eof()) return;
    TFormZNMemo memo(this);
    memo.MemoFile = CorpRecords(folder()).MemoPath(number());
    // Nothing is written under a number the company no longer has.
    memo.Owner = xOwnerCheck::company(folder(), number());
    // Lets the memo window ask for the path under another number, should the company have been
    // renumbered while the window was open. The folder is copied into the function, so it does not
    // depend on the card.
    memo.MemoOf = [folder = folder()](const QString& no) { return CorpRecords(folder).MemoPath(no); };
    memo.MemoWidth = MemoCorp->width();
    memo.MemoFontSize = MemoCorp->font().pointSize();
    memo.NewLineAtTop = m_settings.GoMemo;
    memo.exec();
    // The memo file may have changed in the window, so the card loads the company again.
    ShowCurrent();
}

// ---------------------------------------------------------------- states

void TFormCorpMain::StateEntered() {
    TxCardForm::StateEntered();
    // While editing, the memo is white on blue; otherwise it is blue on the form's own colour. The
    // style sheet is set anew at every change of state, so it needs no clearing in between.
    const QColor back = editing() ? QColor(0, 0, 255) : toQColor(formColor());
    const QColor text = editing() ? QColor(Qt::white) : QColor(0, 0, 255);
    MemoCorp->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; }").arg(back.name(), text.name()));
}

QList<std::pair<QObject*, bool>> TFormCorpMain::LinkedControls() const {
    // Pairs each button with whether there is anything behind it. An empty callback converts to
    // false, so a window nobody has supplied is reported as unavailable. The values are worked out
    // at each call and follow later changes to the links.
    return {
        {SpeedButtonTrade, bool(m_links.ShowTransactions)},
        {SpeedButtonMember, bool(m_links.ShowMembers)},
        {SpeedButtonOther, bool(m_links.ShowOtherDetails)},
        {SpeedButtonSerial, bool(m_links.ShowSerialNumbers)},
        {SpeedButtonRelation, bool(m_links.ShowRelations)},
        {SpeedButtonSms, xSMSReady()},
        {SpeedButtonTel, xCallsReady()},
        {SpeedButtonService, bool(OnServiceStatus)},
    };
}

void TFormCorpMain::ClearEntry() {
    // The road-name boxes keep their state for the next company.
    const bool unitRoad = Unit->RoadName->isChecked();
    const bool headRoad = Head->RoadName->isChecked();
    // The base clears the road-name boxes too, so they are saved before this call and set again
    // after it.
    TxCardForm::ClearEntry();
    Unit->RoadName->setChecked(unitRoad);
    Head->RoadName->setChecked(headRoad);
    // Reads back the number RecordStored() has kept from the last saved company: 1 ticks the
    // business unit, 2 the head office, 3 both, and any other value neither.
    const int mail = xReadFound(QStringLiteral("ZNC"));
    CheckBoxUnitMail->setChecked(mail == 1 || mail == 3);
    CheckBoxHeadMail->setChecked(mail == 2 || mail == 3);
    // A new company accepts text messages unless the user unticks the box, matching the default in
    // CorpInput.
    CheckBoxZNM49->setChecked(true);
}

void TFormCorpMain::JumpToMemo() {
    QTextDocument* doc = MemoCorp->document();
    QTextCursor c(doc);
    // With GoMemo the cursor goes to a blank line at the top, otherwise to one at the end. A line
    // that is already blank is used again, so repeated jumps do not pile up empty lines.
    if (m_settings.GoMemo) {
        if (!doc->firstBlock().text().trimmed().isEmpty()) {
            c.movePosition(QTextCursor::Start);
            c.insertBlock();
        }
        // Inserting a block at the start pushes the old text down and takes the cursor with it to
        // the second line, so it has to be moved back to the first.
        c.movePosition(QTextCursor::Start);
    } else {
        if (!doc->lastBlock().text().trimmed().isEmpty()) {
            c.movePosition(QTextCursor::End);
            c.insertBlock();
        }
        c.movePosition(QTextCursor::End);
        // The last line may hold only blanks and still count as empty; the cursor then goes in
        // front of them.
        c.movePosition(QTextCursor::StartOfBlock);
    }
    MemoCorp->setTextCursor(c);
    MemoCorp->setFocus();
}

// ---------------------------------------------------------------- what other windows call

void TFormCorpMain::LocateCorp(QObject* Sender, const TOpenRecordArgs& args) {
    // Set before Locate(), because the card may be shown during that call and FormShow() clears
    // the flag when it is done.
    OpenedByLocate = true;
    Locate(Sender, args);
}

// Looks for a typed value in ZNM65 of all companies and offers the hits in a window. If the user
// picks one, the new entry is given up and the card goes to that company; otherwise the entry
// stays as it was.
void TFormCorpMain::CheckDuplicate(const QString& Value) {
    if (!table()) return;
    const QString v = qb::company::CorpSearchText(Value, true);
    if (v.isEmpty()) return;
    // Order and position are remembered first, because counting the hits changes both. A record
    // number of 0 stands for a table that is at its end.
    const int order = cardTable().order();
    const qint64 current = cardTable().eof() ? 0 : cardTable().recNo();
    cardTable().setOrderTag(QStringLiteral("ZNM65"));
    cardTable().setQuery(xQuoted(v) + QStringLiteral(" $ ZNM65"));
    const qint64 hits = cardTable().count();
    bool move = false;
    qint64 picked = 0;
    if (hits > 0) {
        // The window runs the same search on a table of its own and is opened only when there are
        // hits, so a unique value goes through without a question.
        TFormCorpDupe dupe(this);
        dupe.SearchText = v;
        move = dupe.exec() == QDialog::Accepted;
        picked = dupe.PickedRecNo;
    }
    // The card's navigation shows every company again.
    cardTable().setQuery(QString());
    // The filter is already gone at this point; the remembered company need not match the searched
    // value and could not be relied on to be reachable under it.
    if (current > 0)
        cardTable().go(current);
    else
        cardTable().goBottom();
    cardTable().setOrder(order);
    // Both must hold, an accepted window and a real record number. Otherwise the card only becomes
    // the active window again and the typed entry is left untouched.
    if (!move || picked <= 0) {
        activateWindow();
        return;
    }
    // The table is moved before the edit is cancelled, so that it already stands on the picked
    // company when the card leaves the new entry.
    cardTable().go(picked);
    CancelEdit();
}

// ---------------------------------------------------------------- the buttons

qint64 TFormCorpMain::SearchRecord() {
    TFormCorpSeek seek(this);
    // 0 means that nothing was chosen. In that case the card shows its current company again
    // before the 0 is returned to the caller.
    const qint64 rec = seek.exec() == QDialog::Accepted ? seek.ResultRecNo : 0;
    if (rec == 0) ShowCurrent();
    return rec;
}
