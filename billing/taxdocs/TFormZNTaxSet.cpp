/*
 * Edits the [SGS] section of ZNTYPE.INI on four tabs: invoice, statement, common settings and
 * supplier. Each tab builder creates its controls and adds a Binding for each setting, tying an
 * INI key and its default to one control. LoadSettings and SaveSettings only walk m_bindings, so a
 * control without a binding is neither read nor written. The constructor must build the tabs
 * before it hooks up the supplier boxes. FormShow reloads from the file each time, and SaveClick
 * writes everything in one go before closing.
 */
#include "billing/taxdocs/TFormZNTaxSet.h"

#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("SGS");
// Ten digits in groups of 3, 2 and 5. The mask puts dashes into the box even when nothing is
// typed, which SaveSettings has to allow for.
const QString kBizMask = QStringLiteral("999-99-99999");

// The file lies in the log folder, so loading and saving both create that folder before they use
// this path.
QString iniPath() {
    return xProgramLogFile(QStringLiteral("ZNTYPE.INI"));
}

QCheckBox* check(const QString& text, QWidget* parent, const char* name) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The limit is in bytes, not characters, which matters for Korean text. With 0 no limit is set
// here; the two number boxes rely on that and get a mask instead.
TxEdit* taxSetEdit(QWidget* parent, const char* name, int maxBytes = 0) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxBytes > 0) e->SetMaxLength(maxBytes);
    return e;
}

// The button id is the position of its text. Loading and saving use the id as an index into the
// binding's values, so texts and values must have the same order and length.
QButtonGroup* choices(QWidget* parent, QVBoxLayout* into, const QStringList& texts) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto* r = new QRadioButton(texts[i], parent);
        group->addButton(r, i);
        into->addWidget(r);
    }
    return group;
}

// Controls that belong to the line above them.
void indent(QLayout* l) {
    l->setContentsMargins(24, 0, 0, 0);
}

} // namespace

TFormZNTaxSet::TFormZNTaxSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNTaxSet"));
    setWindowTitle(QStringLiteral(" 세금계산서/거래명세서 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("SGSet"), 190, 280);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of these calls gives the page numbers that StartPage refers to: 0 is the invoice
    // tab and 3 the supplier tab.
    PageControl1->addTab(buildInvoiceTab(), QStringLiteral(" 1.세금계산서 관련 "));
    PageControl1->addTab(buildStatementTab(), QStringLiteral(" 2.거래명세서 관련 "));
    PageControl1->addTab(buildCommonTab(), QStringLiteral(" 3.공통사항 "));
    PageControl1->addTab(buildSupplierTab(), QStringLiteral(" 4.공급자정보 "));

    ButtonSave = new QPushButton(QStringLiteral("저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a dialog an auto-default button is pressed by Enter, so Enter inside a box could save or
    // cancel by accident.
    for (QPushButton* b : {ButtonSave, ButtonCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(buttons);
    // The height comes from the layout and the width is at least 620. It is computed last, when
    // all tabs and buttons are in place.
    setFixedSize(sizeHint().expandedTo(QSize(620, 0)));

    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // Leaving the box shows or hides the red warning by the result of the check. The handler
    // itself does not keep the user in the box or stop a save.
    EditFRNO->OnExit = [this] { LabelFRNOError->setVisible(!xCheckBizNo(EditFRNO->Text())); };
    EditFRNOJONG->OnExit = [this] { LabelFRNOJONGError->setVisible(!xCheckBizNo(EditFRNOJONG->Text())); };
}

TFormZNTaxSet::~TFormZNTaxSet() = default;

// A binding is meant to carry one control. Loading and saving test check, edit, list and choice in
// that order and handle the first one that is set.
void TFormZNTaxSet::bindCheck(const QString& key, const char* def, QCheckBox* box) {
    Binding b;
    b.key = key;
    b.def = QLatin1String(def);
    b.check = box;
    m_bindings.append(b);
}

// Same as bindCheck for a text box; the default is a QString because it may hold Korean text, as
// the bottom margin line does.
void TFormZNTaxSet::bindEdit(const QString& key, const QString& def, TxEdit* box) {
    Binding b;
    b.key = key;
    b.def = def;
    b.edit = box;
    m_bindings.append(b);
}

// ---------------------------------------------------------------- tabs

QWidget* TFormZNTaxSet::buildPrintTab(const PrintTab& tab, PrintTabControls& out) {
    // Builds the layout the invoice and statement tabs share, returns the page and hands the
    // controls back through out, so the caller can store them in its own members. The page has no
    // parent yet; addTab takes ownership of it.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    // The key letter is worked into object names and INI keys alike: "S" gives ComboSFORM and
    // SGS_SFORM, "G" gives ComboGFORM and SGS_GFORM.
    const QString k = QLatin1String(tab.key);
    l->addWidget(new QLabel(tab.listTitle, w));
    out.list = new QComboBox(w);
    out.list->setObjectName(QStringLiteral("Combo%1FORM").arg(k));
    out.list->addItems(tab.layouts);
    auto* form = new QHBoxLayout;
    indent(form);
    form->addWidget(out.list, 1);
    l->addLayout(form);
    out.marginOk = new QCheckBox(tab.marginTitle, w);
    out.marginOk->setObjectName(QStringLiteral("Check%1LINEOK").arg(k));
    // Created without a name because the helper takes a fixed literal, while this name depends on
    // the key letter and is set on the next line.
    out.margin = taxSetEdit(w, "", 80);
    out.margin->setObjectName(QStringLiteral("Edit%1LINE").arg(k));
    auto* line = new QHBoxLayout;
    indent(line);
    line->addWidget(out.margin, 1);
    l->addWidget(out.marginOk);
    l->addLayout(line);
    for (const PrintTab::Tick& t : tab.ticks) {
        auto* box = new QCheckBox(t.text, w);
        // Dropping the four characters "SGS_" turns the key into the object name: SGS_DANOK
        // becomes CheckDANOK. Every tick key therefore has to start with that prefix.
        box->setObjectName(QStringLiteral("Check") + QLatin1String(t.key).mid(4));
        l->addWidget(box);
        // Appended in the order of tab.ticks. The bindings below and the callers pick the boxes by
        // position, so the two lists must stay in step.
        out.ticks.append(box);
    }
    l->addWidget(new QLabel(tab.choiceTitle, w));
    auto* choice = new QVBoxLayout;
    indent(choice);
    out.choice = choices(w, choice, tab.choiceTexts);
    l->addLayout(choice);
    l->addStretch(1);

    // The list is stored as a number counted from 1, so the default "1" means the first layout.
    // Inserting a layout in the middle would change the meaning of numbers already saved.
    Binding list;
    list.key = QStringLiteral("SGS_%1FORM").arg(k);
    list.def = QStringLiteral("1");
    list.list = out.list;
    m_bindings.append(list);
    bindCheck(QStringLiteral("SGS_%1LINEOK").arg(k), tab.marginOkDef, out.marginOk);
    bindEdit(QStringLiteral("SGS_%1LINE").arg(k), QStringLiteral("하단여백"), out.margin);
    for (int i = 0; i < tab.ticks.size(); ++i)
        bindCheck(QLatin1String(tab.ticks[i].key), tab.ticks[i].def, out.ticks[i]);
    Binding c;
    c.key = QLatin1String(tab.choiceKey);
    // The first value doubles as the default, so choiceValues must not be empty and its order
    // decides what a new installation gets.
    c.def = tab.choiceValues.first();
    c.choice = out.choice;
    c.values = tab.choiceValues;
    c.otherwise = tab.choiceOtherwise;
    m_bindings.append(c);
    return w;
}

QWidget* TFormZNTaxSet::buildInvoiceTab() {
    PrintTab tab;
    tab.key = "S";
    tab.listTitle = QStringLiteral("1. 세금계산서에 사용할 양식을 선택하세요");
    tab.layouts = {QStringLiteral("1.자사제공 A4 폼용지"), QStringLiteral("2.자사제공 연속전산용지(2P)"),
                   QStringLiteral("3.타사제공 전산용지(낱장, A4, 183mmx133mm)"),
                   QStringLiteral("4.타사제공 전산용지(낱장, A4, 182mmx128mm)"),
                   QStringLiteral("5.퀵레포트 A4 빈용지에 출력 ")};
    tab.marginTitle = QStringLiteral("2. 세금계산서 하단 여백에 다음과 같이 인쇄합니다");
    // Each tick has its key, its default and its caption. The order matters beyond the screen,
    // since c.ticks[0] to c.ticks[2] below are assigned to named members by position.
    tab.ticks = {{"SGS_DANOK", "Y", QStringLiteral("3. 품목+규격을 품목에 인쇄합니다")},
                 {"SGS_SEQOK", "N", QStringLiteral("4. 문서번호를 인쇄하지 않습니다")},
                 {"SGS_SSPCOK", "N", QStringLiteral("5. 빈칸에 '이하여백'이라고 추가로 인쇄합니다")}};
    tab.choiceTitle = QStringLiteral("6. 품목이 여러개인 경우 다음과 같이 인쇄합니다");
    tab.choiceKey = "SGS_DETOK";
    tab.choiceTexts = {QStringLiteral("세부내역으로 인쇄"), QStringLiteral("..외 몇건으로 인쇄")};
    tab.choiceValues = {QStringLiteral("Y"), QStringLiteral("N")};
    tab.choiceOtherwise = 1; // any value but "Y" prints the summed line
    PrintTabControls c;
    QWidget* w = buildPrintTab(tab, c);
    ComboSFORM = c.list;
    CheckSLINEOK = c.marginOk;
    EditSLINE = c.margin;
    CheckDANOK = c.ticks[0];
    CheckSEQOK = c.ticks[1];
    CheckSSPCOK = c.ticks[2];
    GroupDETOK = c.choice;
    return w;
}

QWidget* TFormZNTaxSet::buildStatementTab() {
    PrintTab tab;
    tab.key = "G";
    tab.listTitle = QStringLiteral("1. 거래명세서에 사용할 양식을 선택하세요");
    tab.layouts = {QStringLiteral("1.자사제공 A4 표준양식(폼지)"),
                   QStringLiteral("2.자사제공 연속전산용지(2P)"),
                   QStringLiteral("3.표준양식 빈용지( A4 )위에 2장 인쇄"),
                   QStringLiteral("4.표준양식 빈용지( A4 )위에 1장 인쇄")};
    tab.marginTitle = QStringLiteral("2. 거래명세서 하단 여백에 다음과 같이 인쇄합니다");
    tab.ticks = {{"SGS_GDATE", "N", QStringLiteral("3. 거래일자를 품명규격자리에 추가로 인쇄합니다")},
                 {"SGS_GSPCOK", "N", QStringLiteral("4. 빈칸에 '이하여백'이라고 추가로 인쇄합니다")},
                 {"SGS_GTrmOK", "N", QStringLiteral("5. 품명과 규격을 바짝 붙여서 인쇄합니다")}};
    tab.choiceTitle = QStringLiteral("6. 이전미수와 결제잔액을 거래명세서에 다음과 같이 인쇄합니다 ");
    tab.choiceKey = "SGS_GMISMODE";
    tab.choiceTexts = {QStringLiteral("이전미수와 결제잔액을 인쇄하지 않습니다"),
                       QStringLiteral("공급가 밑의 여백에 이전미수와 결제잔액을 추가로 인쇄합니다"),
                       QStringLiteral("공급가 밑의 여백에 이전미수(결제잔액)를 인쇄합니다")};
    // The values stand in the order of the texts above, so checking the third button stores "2".
    tab.choiceValues = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    PrintTabControls c;
    QWidget* w = buildPrintTab(tab, c);
    ComboGFORM = c.list;
    CheckGLINEOK = c.marginOk;
    EditGLINE = c.margin;
    CheckGDATE = c.ticks[0];
    CheckGSPCOK = c.ticks[1];
    CheckGTrmOK = c.ticks[2];
    GroupGMISMODE = c.choice;
    return w;
}

QWidget* TFormZNTaxSet::buildCommonTab() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    CheckHANName = check(QStringLiteral("1. 품목입력을 한글로 합니다"), w, "CheckHANName");
    CheckHANSpec = check(QStringLiteral("2. 규격입력을 한글로 합니다"), w, "CheckHANSpec");
    CheckZEROHIDE = check(QStringLiteral("3. 단가, 수량이 0이면 공백으로 합니다"), w, "CheckZEROHIDE");
    CheckNODANS = check(QStringLiteral("4. 단가, 수량을 무조건 인쇄하지 않습니다"), w, "CheckNODANS");
    CheckZEROBUGA = check(QStringLiteral("5. 공급가액, 세액이 0이면 공백으로 합니다"), w, "CheckZEROBUGA");
    CheckBUGAOK = check(QStringLiteral("6. 부가세 기능을 사용하며 부가세는"), w, "CheckBUGAOK");
    // Two bytes hold a whole percentage up to 99; the default bound below is 10.
    EditBUGAPER = taxSetEdit(w, "EditBUGAPER", 2);
    EditBUGAPER->setFixedWidth(40);
    CheckChangeNo = check(QStringLiteral("7. 저장된 문서번호를 변경하지 못하게 합니다"), w, "CheckChangeNo");
    CheckORGDAN =
        check(QStringLiteral("a. 단가 = ( 공급가액 / 수량 ) 공식으로 출력합니다"), w, "CheckORGDAN");
    CheckNEWDAN =
        check(QStringLiteral("b. 단가 = ( 공급가액 + 세액 ) / 수량  공식으로 출력합니다"), w, "CheckNEWDAN");
    // These five go straight into the column. The VAT tick shares a line with its percentage, and
    // the two price ticks are indented under their own heading, so they are laid out separately.
    for (QCheckBox* c : {CheckHANName, CheckHANSpec, CheckZEROHIDE, CheckNODANS, CheckZEROBUGA})
        l->addWidget(c);
    auto* vat = new QHBoxLayout;
    vat->addWidget(CheckBUGAOK);
    vat->addWidget(EditBUGAPER);
    vat->addWidget(new QLabel(QStringLiteral("% 입니다"), w));
    vat->addStretch(1);
    l->addLayout(vat);
    l->addWidget(CheckChangeNo);
    l->addWidget(new QLabel(QStringLiteral("8. 단가 인쇄방법을 선택하세요"), w));
    auto* price = new QVBoxLayout;
    indent(price);
    price->addWidget(CheckORGDAN);
    price->addWidget(CheckNEWDAN);
    l->addLayout(price);
    l->addStretch(1);

    // Only the two Korean input ticks and the VAT tick start as "Y"; the other ticks on this tab
    // start off when the file has no value for them.
    bindCheck("SGS_HANName", "Y", CheckHANName);
    bindCheck("SGS_HANSpec", "Y", CheckHANSpec);
    bindCheck("SGS_ZEROHIDE", "N", CheckZEROHIDE);
    bindCheck("SGS_NODANS", "N", CheckNODANS);
    bindCheck("SGS_ZEROBUGA", "N", CheckZEROBUGA);
    bindCheck("SGS_BUGAOK", "Y", CheckBUGAOK);
    bindEdit("SGS_BUGAPER", QStringLiteral("10"), EditBUGAPER);
    bindCheck("SGS_ChangeNo", "N", CheckChangeNo);
    bindCheck("SGS_ORGDAN", "N", CheckORGDAN);
    bindCheck("SGS_NEWDAN", "N", CheckNEWDAN);
    return w;
}

QWidget* TFormZNTaxSet::buildSupplierTab() {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("세금계산서/거래명세서에 인쇄할 공급자정보를 입력하세요 "), w), 0,
                 0, 1, 3);
    EditFRNO = taxSetEdit(w, "EditFRNO");
    EditFRNO->SetTextFormat(kBizMask);
    EditFRNOJONG = taxSetEdit(w, "EditFRNOJONG");
    EditFRNOJONG->SetTextFormat(kBizMask);
    EditFRCOMP = taxSetEdit(w, "EditFRCOMP", 24);
    EditFRNAME = taxSetEdit(w, "EditFRNAME", 10);
    EditFRADDR1 = taxSetEdit(w, "EditFRADDR1", 32);
    EditFRADDR2 = taxSetEdit(w, "EditFRADDR2", 32);
    EditFRUP = taxSetEdit(w, "EditFRUP", 40);
    EditFRJONG = taxSetEdit(w, "EditFRJONG", 40);
    EditFRTEL1 = taxSetEdit(w, "EditFRTEL1", 14);
    EditFRTEL2 = taxSetEdit(w, "EditFRTEL2", 14);
    EditFRCONTACT = taxSetEdit(w, "EditFRCONTACT", 30);
    EditFRMOBILE = taxSetEdit(w, "EditFRMOBILE", 20);
    EditFREMAIL = taxSetEdit(w, "EditFREMAIL", 40);
    // Numbers, telephones and the e-mail address are typed in Latin letters and digits, so these
    // boxes switch away from Korean input. The names and addresses are left out.
    for (TxEdit* e : {EditFRNO, EditFRNOJONG, EditFRTEL1, EditFRTEL2, EditFRMOBILE, EditFREMAIL})
        e->SetImeMode(TxEdit::ImeMode::Alpha);
    LabelFRNOError = new QLabel(QStringLiteral("사업자등록번호에 오류가 있습니다"), w);
    LabelFRNOError->setObjectName(QStringLiteral("LabelFRNOError"));
    LabelFRNOJONGError = new QLabel(QStringLiteral("사업자등록번호에 오류가 있습니다"), w);
    LabelFRNOJONGError->setObjectName(QStringLiteral("LabelFRNOJONGError"));
    // Both warnings start hidden and appear when a number box is left with a number that fails the
    // check. FormShow hides them again for each showing.
    for (QLabel* e : {LabelFRNOError, LabelFRNOJONGError}) {
        e->setStyleSheet(QStringLiteral("color: red;"));
        e->hide();
    }
    EditFRNO->setFixedWidth(130);
    EditFRNOJONG->setFixedWidth(130);

    int row = 1;
    // Puts a caption, a box and an optional widget beside it on the next grid row. It captures row
    // by reference, so the calls decide the order from top to bottom.
    auto add = [&](const QString& title, QWidget* box, QWidget* beside = nullptr) {
        g->addWidget(new QLabel(title, w), row, 0);
        g->addWidget(box, row, 1);
        if (beside) g->addWidget(beside, row, 2);
        ++row;
    };
    add(QStringLiteral("등록번호"), EditFRNO, LabelFRNOError);
    add(QStringLiteral("종사업장"), EditFRNOJONG, LabelFRNOJONGError);
    add(QStringLiteral("업 체 명"), EditFRCOMP);
    add(QStringLiteral("대표자명"), EditFRNAME);
    add(QStringLiteral("사업장주소1"), EditFRADDR1);
    add(QStringLiteral("주소2"), EditFRADDR2);
    add(QStringLiteral("업    태"), EditFRUP);
    add(QStringLiteral("종    목"), EditFRJONG);
    // The two telephone boxes share one row through a layout. The helper accepts widgets only, so
    // this row is added by hand and has to advance row itself.
    auto* tel = new QHBoxLayout;
    tel->addWidget(EditFRTEL1);
    tel->addWidget(EditFRTEL2);
    g->addWidget(new QLabel(QStringLiteral("전화번호"), w), row, 0);
    g->addLayout(tel, row++, 1);
    add(QStringLiteral("담당자명"), EditFRCONTACT);
    add(QStringLiteral("휴 대 폰"), EditFRMOBILE);
    add(QStringLiteral("이 메 일"), EditFREMAIL);
    g->addWidget(
        new QLabel(QStringLiteral("전자세금계산서에서의 공급자정보는 { 부가서비스 }에서 별도 관리합니다."),
                   w),
        row++, 0, 1, 3);
    // At this point row is one past the last used row; giving it the stretch gathers the spare
    // height at the bottom instead of spreading the boxes apart.
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);

    // The supplier's boxes start empty: what the shop does not type stays
    // empty (the captions beside them say what goes in).
    for (const auto& [key, box] : std::initializer_list<std::pair<const char*, TxEdit*>>{
             {"SGS_FRNO", EditFRNO},
             {"SGS_FRNOJONG", EditFRNOJONG},
             {"SGS_FRCOMP", EditFRCOMP},
             {"SGS_FRNAME", EditFRNAME},
             {"SGS_FRADDR1", EditFRADDR1},
             {"SGS_FRADDR2", EditFRADDR2},
             {"SGS_FRUP", EditFRUP},
             {"SGS_FRJONG", EditFRJONG},
             {"SGS_FRTEL1", EditFRTEL1},
             {"SGS_FRTEL2", EditFRTEL2},
             {"SGS_FRCONTACT", EditFRCONTACT},
             {"SGS_FRMOBILE", EditFRMOBILE},
             {"SGS_FREMAIL", EditFREMAIL},
         })
        bindEdit(QLatin1String(key), QString(), box);
    return w;
}

// ---------------------------------------------------------------- load and save

QStringList TFormZNTaxSet::Keys() const {
    // The keys come in the order the tabs were bound: invoice, statement, common, supplier.
    QStringList keys;
    for (const Binding& b : m_bindings)
        keys << b.key;
    return keys;
}

// Reloading discards what was typed before an earlier cancel, since the dialog object may be shown
// more than once. A StartPage out of range is pulled to the nearest tab: 7 opens page 3, -1 opens
// page 0.
void TFormZNTaxSet::FormShow() {
    LoadSettings();
    LabelFRNOError->hide();
    LabelFRNOJONGError->hide();
    PageControl1->setCurrentIndex(std::clamp(StartPage, 0, PageControl1->count() - 1));
}

// Fills each control from the file, taking the binding's default for a missing key. A list or
// choice value that no entry stands for is remembered in kept, so that saving does not replace it
// unasked.
void TFormZNTaxSet::LoadSettings() {
    qb::paths::makeDir(xProgramLogDir());
    const qb::IniFile ini(iniPath());
    for (Binding& b : m_bindings) {
        const QString v = ini.readString(kSection, b.key, b.def);
        // Cleared first, so that a value remembered from an earlier load cannot be written back
        // later.
        b.kept.clear();
        if (b.check) {
            // Only an exact "Y" ticks the box. Anything else shows as unticked and is saved as
            // "N".
            b.check->setChecked(v == QLatin1String("Y"));
        } else if (b.edit) {
            b.edit->SetText(xSgsStored(b.key, v));
        } else if (b.list) {
            const int i = xStrToInt(v) - 1;
            // The number must also read back as the same text. "3" selects index 2, while "03" or
            // a number past the end of the list selects nothing and goes to kept.
            const bool known = i >= 0 && i < b.list->count() && QString::number(i + 1) == v;
            b.list->setCurrentIndex(known ? i : -1);
            if (!known) b.kept = v;
        } else if (b.choice) {
            int id = int(b.values.indexOf(v));
            // Without a matching value the binding's fallback decides. For SGS_DETOK a stored "X"
            // falls to button 1, so the next save writes "N" in its place.
            if (id < 0) id = b.otherwise;
            if (id < 0) {
                b.kept = v;
                // No button checked: the group must let go of the one it holds.
                b.choice->setExclusive(false);
                for (QAbstractButton* r : b.choice->buttons())
                    r->setChecked(false);
                b.choice->setExclusive(true);
            } else {
                b.choice->button(id)->setChecked(true);
            }
        }
    }
}

// Collects all values first and then writes them with one call, in the order of m_bindings. Values
// still at their default are written as well.
void TFormZNTaxSet::SaveSettings() {
    QList<qb::IniEntry> entries;
    for (const Binding& b : m_bindings) {
        QString v;
        if (b.check) {
            v = b.check->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        } else if (b.edit) {
            v = b.edit->Text();
            // A masked box holding its dashes only was left empty.
            if (b.edit->IsMasked() && !v.contains(QRegularExpression(QStringLiteral("[^\\s-]")))) v.clear();
        } else if (b.list) {
            // Reverses the load: index 2 is saved as "3". With nothing selected the unknown value
            // from the file goes back unchanged; once the user picks an entry, the pick wins.
            v = b.list->currentIndex() >= 0 ? QString::number(b.list->currentIndex() + 1) : b.kept;
        } else if (b.choice) {
            const int id = b.choice->checkedId();
            // The checked id picks the stored text, and with no button checked the remembered
            // value is written back.
            v = id >= 0 ? b.values[id] : b.kept;
        }
        entries.append({b.key, v});
    }
    qb::paths::makeDir(xProgramLogDir());
    // A failed write is raised as an error that names the file, so SaveClick never reaches done
    // and the dialog stays open with the entries still in it.
    if (!qb::writeIniEntries(iniPath(), kSection, entries))
        throw qb::Error(QStringLiteral("환경설정을 저장할 수 없습니다.\r프로그램 폴더의 LOG 폴더에 쓸 수 있는지 "
                                       "확인한 후 다시 저장하십시요.\r\r%1")
                            .arg(iniPath()));
}

void TFormZNTaxSet::SaveClick() {
    // The box being edited has to be left properly before its text is read. If that is refused,
    // nothing is saved and the dialog stays.
    if (!leaveFocusedBox()) return;
    SaveSettings();
    done(ResultOK);
}
