/*
 * Shows and stores the business registration of one owner, with the details for cash receipts. The
 * constructor calls build and then wire; FormShow makes the owner check and calls LoadSaup, which
 * fills the boxes from the stored record or from the opener's defaults. SaveSaup gathers the boxes
 * into a new record and passes it through m_owner to SaupRecords. m_shown, filled by each
 * LoadSaup, goes along with the save, so the two must keep using the same member.
 */
#include "company/papers/TFormZNSaup.h"

#include "company/papers/SaupRecords.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::company::SaupRecords;

namespace {

// Ten digits and two dashes make 12 characters, the length given to both number boxes.
const QString kSaupBizMask = QStringLiteral("999-99-99999");

// A length of 0 or less leaves the box's own limit in place. Boxes for numbers and mail ask for
// Alpha input; the rest start in Hangul.
TxEdit* saupBox(QWidget* parent, const char* name, int bytes, TxEdit::ImeMode ime = TxEdit::ImeMode::Hangul) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (bytes > 0) e->SetMaxLength(bytes);
    e->SetImeMode(ime);
    return e;
}

// A number box stores nothing while it holds no digit (its dashes alone).
QString saupNumberOf(const TxEdit* box) {
    // One digit is enough for the text to come back whole, dashes and gaps included:
    // "123-45-67890" is returned as it stands, "   -  -     " as an empty string.
    const QString text = box->Text();
    for (const QChar c : text)
        if (c.isDigit()) return text;
    return {};
}

} // namespace

TFormZNSaup::TFormZNSaup(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNSaup"));
    setWindowTitle(QStringLiteral(" 사업자등록증"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setPositionKey(QStringLiteral("ZNSaup"), 260, 300);
    // build must run first: wire attaches its handlers to the widgets created there.
    build();
    wire();
}

TFormZNSaup::~TFormZNSaup() = default;

void TFormZNSaup::build() {
    GroupBoxSaup = new QGroupBox(QStringLiteral(" 사업자정보 "), this);
    GroupBoxSaup->setObjectName(QStringLiteral("GroupBoxSaup"));
    xEditHJDOC12 = saupBox(GroupBoxSaup, "xEditHJDOC12", 12, TxEdit::ImeMode::Alpha);
    xEditHJDOC12->SetTextFormat(kSaupBizMask);
    xEditHJDOC34 = saupBox(GroupBoxSaup, "xEditHJDOC34", 12, TxEdit::ImeMode::Alpha);
    xEditHJDOC34->SetTextFormat(kSaupBizMask);
    xEditHJDOC03 = saupBox(GroupBoxSaup, "xEditHJDOC03", 32);
    xEditHJDOC04 = saupBox(GroupBoxSaup, "xEditHJDOC04", 16);
    xEditHJDOC07 = saupBox(GroupBoxSaup, "xEditHJDOC07", 32);
    xEditHJDOC09 = saupBox(GroupBoxSaup, "xEditHJDOC09", 32);
    xEditHJDOC05 = saupBox(GroupBoxSaup, "xEditHJDOC05", 50);
    xEditHJDOC06 = saupBox(GroupBoxSaup, "xEditHJDOC06", 50);
    xEditHJDOC24 = saupBox(GroupBoxSaup, "xEditHJDOC24", 30);
    xEditHJDOC25 = saupBox(GroupBoxSaup, "xEditHJDOC25", 20, TxEdit::ImeMode::Alpha);
    xEditHJDOC26 = saupBox(GroupBoxSaup, "xEditHJDOC26", 40, TxEdit::ImeMode::Alpha);
    LabelBizNoError = new QLabel(QStringLiteral("사업자번호 오류"), GroupBoxSaup);
    LabelBizNoError->setObjectName(QStringLiteral("LabelBizNoError"));
    LabelJongNoError = new QLabel(QStringLiteral("종사업장번호 오류"), GroupBoxSaup);
    LabelJongNoError->setObjectName(QStringLiteral("LabelJongNoError"));
    for (QLabel* l : {LabelBizNoError, LabelJongNoError}) {
        l->setStyleSheet(QStringLiteral("color: red;"));
        // Shown only by the checks in wire. A hidden label takes no room in the layout, so the
        // fixed size set at the end of build does not count it.
        l->hide();
    }

    GroupBoxCash = new QGroupBox(QStringLiteral(" 현금영수증 "), this);
    GroupBoxCash->setObjectName(QStringLiteral("GroupBoxCash"));
    ComboBoxHJDOC31 = new QComboBox(GroupBoxCash);
    ComboBoxHJDOC31->setObjectName(QStringLiteral("ComboBoxHJDOC31"));
    ComboBoxHJDOC31->addItems({QStringLiteral("개인"), QStringLiteral("사업")});
    ComboBoxHJDOC31->setToolTip(QStringLiteral("개인소득공제, 사업자지출증빙"));
    xEditHJDOC32 = saupBox(GroupBoxCash, "xEditHJDOC32", 20, TxEdit::ImeMode::Alpha);
    xEditHJDOC32->setToolTip(
        QStringLiteral("주민등록번호, 휴대폰번호, 신용카드번호\n사업자등록번호, QR코드 ( - 입력가능 )"));

    ButtonSave = newButton("ButtonSave", QStringLiteral("자료저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("저장취소[Esc]"));
    // Without focus of their own, the buttons leave the cursor in the box being typed in when they
    // are clicked. That is why SaveSaup calls leaveFocusedBox itself.
    for (QPushButton* b : {ButtonSave, ButtonCancel})
        b->setFocusPolicy(Qt::NoFocus);

    // The registration: two numbers with their labels, then a box per line.
    auto* g = new QGridLayout(GroupBoxSaup);
    const auto caption = [&](int row, int col, const char* text) {
        g->addWidget(new QLabel(QString::fromUtf8(text), GroupBoxSaup), row, col);
    };
    caption(0, 0, "등록번호");
    g->addWidget(xEditHJDOC12, 0, 1);
    g->addWidget(LabelBizNoError, 0, 2);
    caption(1, 0, "종사업장번호");
    g->addWidget(xEditHJDOC34, 1, 1);
    g->addWidget(LabelJongNoError, 1, 2);
    // The order here is the order on the screen. The second address box has an empty caption, so
    // it reads as a continuation of the line above.
    const QList<std::pair<const char*, TxEdit*>> lines = {
        {"상    호", xEditHJDOC03}, {"대표자명", xEditHJDOC04}, {"업    태", xEditHJDOC07},
        {"종    목", xEditHJDOC09}, {"주    소", xEditHJDOC05}, {"", xEditHJDOC06},
        {"담당자명", xEditHJDOC24}, {"휴 대 폰", xEditHJDOC25}, {"이 메 일", xEditHJDOC26}};
    // Rows 0 and 1 hold the two numbers, so the nine lines fill rows 2 to 10. The caption uses row
    // before row++ moves it on, which keeps caption and box side by side; each box spans columns 1
    // and 2.
    int row = 2;
    for (const auto& [text, box] : lines) {
        caption(row, 0, text);
        g->addWidget(box, row++, 1, 1, 2);
    }
    g->setColumnStretch(2, 1);
    for (TxEdit* e : {xEditHJDOC12, xEditHJDOC34})
        e->setFixedWidth(120);
    for (TxEdit* e : {xEditHJDOC04, xEditHJDOC24, xEditHJDOC25})
        e->setMaximumWidth(200);

    auto* c = new QGridLayout(GroupBoxCash);
    c->addWidget(new QLabel(QStringLiteral("발행구분"), GroupBoxCash), 0, 0);
    c->addWidget(ComboBoxHJDOC31, 0, 1);
    c->addWidget(new QLabel(QStringLiteral("신분확인"), GroupBoxCash), 1, 0);
    c->addWidget(xEditHJDOC32, 1, 1);
    c->setColumnStretch(2, 1);
    xEditHJDOC32->setFixedWidth(200);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBoxSaup);
    l->addWidget(GroupBoxCash);
    l->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));

    // setTabOrder links just two widgets, so previous moves along to form one chain. It runs from
    // the registration number through the kind list to xEditHJDOC32; a new box has to be added at
    // its place here too.
    QWidget* previous = xEditHJDOC12;
    for (QWidget* w : QList<QWidget*>{xEditHJDOC34, xEditHJDOC03, xEditHJDOC04, xEditHJDOC07, xEditHJDOC09,
                                      xEditHJDOC05, xEditHJDOC06, xEditHJDOC24, xEditHJDOC25, xEditHJDOC26,
                                      ComboBoxHJDOC31, xEditHJDOC32}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void TFormZNSaup::wire() {
    onClick(ButtonSave, [this] { SaveSaup(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // The check only shows or hides the label when the cursor leaves the box; neither its result
    // nor the label is looked at in SaveSaup.
    xEditHJDOC12->OnExit = [this] { LabelBizNoError->setVisible(!xCheckBizNo(xEditHJDOC12->Text())); };
    xEditHJDOC34->OnExit = [this] { LabelJongNoError->setVisible(!xCheckBizNo(xEditHJDOC34->Text())); };
    xEditHJDOC25->OnExit = [this] { layOutPhone(xEditHJDOC25); };
}

void TFormZNSaup::FormShow() {
    const QString folder = xServerName();
    // Made anew at each showing, since the opener may have set another owner. Only the exact text
    // "C" selects a company; any other kind is checked as a customer.
    m_owner = OwnerKind == QLatin1String("C") ? xOwnerCheck::company(folder, OwnerNo)
                                               : xOwnerCheck::customer(folder, OwnerNo);
    // Clears what an earlier showing left. LoadSaup does not check the numbers, so a wrong stored
    // number gets its label only once its box is left.
    LabelBizNoError->hide();
    LabelJongNoError->hide();
    LoadSaup();
    xEditHJDOC12->setFocus();
}

void TFormZNSaup::LoadSaup() {
    // Runs at showing, as the reload step given to saveShown and after a renumbering. Each time it
    // replaces the boxes, m_shown and m_change together, so typed text that was not stored is
    // lost.
    const std::optional<TSaupRecord> found = SaupRecords(xServerName()).Find(OwnerNo, OwnerKind, &m_shown);
    m_change = found.has_value();
    GroupBoxSaup->setTitle(m_change ? QStringLiteral(" 사업자정보 ( 수정 ) ") : QStringLiteral(" 사업자정보 ( 신규 ) "));
    TSaupRecord r;
    if (found) {
        r = *found;
    } else {
        // Only fields with an opener's default are set; the two numbers, HJDOC07, HJDOC09 and
        // HJDOC32 start empty.
        r.HJDOC31 = QStringLiteral("개인");
        r.HJDOC03 = DefCompany;
        r.HJDOC04 = DefOwner;
        r.HJDOC05 = DefAddr1;
        r.HJDOC06 = DefAddr2;
        r.HJDOC24 = DefContact;
        r.HJDOC25 = DefMobile;
        r.HJDOC26 = DefMail;
    }
    // The numbers and the kind as stored; the rest trimmed.
    xEditHJDOC12->SetText(r.HJDOC12);
    xEditHJDOC34->SetText(r.HJDOC34);
    const QList<std::pair<TxEdit*, const QString*>> trimmed = {
        {xEditHJDOC03, &r.HJDOC03}, {xEditHJDOC04, &r.HJDOC04}, {xEditHJDOC07, &r.HJDOC07},
        {xEditHJDOC09, &r.HJDOC09}, {xEditHJDOC05, &r.HJDOC05}, {xEditHJDOC06, &r.HJDOC06},
        {xEditHJDOC24, &r.HJDOC24}, {xEditHJDOC25, &r.HJDOC25}, {xEditHJDOC26, &r.HJDOC26},
        {xEditHJDOC32, &r.HJDOC32}};
    for (const auto& [box, value] : trimmed)
        box->SetText(xTrim(*value));
    const int kind = ComboBoxHJDOC31->findText(xTrim(r.HJDOC31));
    // findText gives -1 for a blank or unknown kind, and max turns that into 0, "개인"; "사업" gives
    // 1. The list therefore always has a choice for SaveSaup to read.
    ComboBoxHJDOC31->setCurrentIndex(std::max(0, kind));
}

bool TFormZNSaup::SaveSaup() {
    // Comes before the boxes are read, so that the box still being typed in is finished first; a
    // refusal ends the save with nothing stored.
    if (!leaveFocusedBox()) return false;
    // An owner not yet saved has no number to store the registration under.
    if (xIsBlank(OwnerNo)) {
        xMessage(QStringLiteral("관리번호가 없어서 사업자정보를 저장할 수 없습니다.\r\r먼저 자료를 저장하십시오."));
        return false;
    }
    TSaupRecord r;
    r.HJDOC12 = saupNumberOf(xEditHJDOC12);
    r.HJDOC34 = saupNumberOf(xEditHJDOC34);
    r.HJDOC03 = xEditHJDOC03->Text();
    r.HJDOC04 = xEditHJDOC04->Text();
    r.HJDOC05 = xEditHJDOC05->Text();
    r.HJDOC06 = xEditHJDOC06->Text();
    r.HJDOC07 = xEditHJDOC07->Text();
    r.HJDOC09 = xEditHJDOC09->Text();
    r.HJDOC24 = xEditHJDOC24->Text();
    r.HJDOC25 = xEditHJDOC25->Text();
    r.HJDOC26 = xEditHJDOC26->Text();
    r.HJDOC31 = ComboBoxHJDOC31->currentText();
    r.HJDOC32 = xEditHJDOC32->Text();
    // Nothing is stored under a number the owner no longer has.
    bool saved = false;
    // saved starts false and turns true only if the first function runs and saveShown reports
    // success. Both functions work on local variables by reference or on this window, and the
    // result is read right after the call.
    m_owner.save(
        [&] {
            saved = qb::kit::saveShown([&] { SaupRecords(xServerName()).Save(OwnerNo, OwnerKind, r, &m_shown); },
                                       [this] { LoadSaup(); });
        },
        [this](const QString& no) {
            // OwnerNo changes before LoadSaup, which looks the record up by it. saved stays false
            // on this path, so the window remains open with the registration found under the new
            // number.
            OwnerNo = no;
            LoadSaup();
        });
    // Leaves the window open whenever nothing was stored; ResultOK is given only after a real
    // save.
    if (!saved) return false;
    done(ResultOK);
    return true;
}

bool TFormZNSaup::FormKeyDown(QKeyEvent* e) {
    // Enter in the kind list moves on, as in the boxes.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Return is the main key and Enter the one on the number pad. From the list the focus goes to
    // xEditHJDOC32, next in the tab order; true marks the key as handled, while other keys get
    // false.
    if (enter && focusWidget() == ComboBoxHJDOC31) {
        focusNextChild();
        return true;
    }
    return false;
}
