/*
 * Builds the settings window from a Kind record and turns its boxes into the filter, title and
 * fields of a print run. FormShow resets dates and customer and loads the kept choices; FormClose
 * saves them. In between, the handlers change m_sortNo, m_guestNo and m_guest, which the boxes
 * only display. print() collects everything afresh through Scope() and the sort dialog's lookups,
 * then calls the derived class's PrintReport, so a report differs only in its Kind and its print
 * class.
 */
#include "orders/reports/TFormQBReport.h"

#include "core/kit/xEdit.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/reports/TFormQBReportSort.h"
#include "orders/customers/uLibQBPrt.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using qb::orders::OrderReportScope;
using qb::orders::OrderReportSettings;

namespace {

// All three bytes are equal, so the grey comes out the same in RGB and BGR byte order.
constexpr quint32 kReadOnlyColor = 0xEBEBEB;

TxEdit* dateBox(QWidget* parent, const char* name, const QString& mask) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetTextFormat(mask);
    e->SetKeyEnter(true);
    return e;
}

// For values that only code sets; without a focus policy the Tab key and the mouse pass the box
// by.
TxEdit* readOnlyBox(QWidget* parent, const char* name) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->SetColor(kReadOnlyColor);
    return e;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

} // namespace

// The parameter is moved into m_kind, so the body must read m_kind and not kind. The boxes have to
// exist before layOut and wire run; those two test the customer pointers, which stay null when
// buildGuest is skipped.
TFormQBReport::TFormQBReport(QWidget* parent, Kind kind) : TxForm(parent), m_kind(std::move(kind)) {
    const QString name = QLatin1String(m_kind.name);
    setObjectName(QStringLiteral("Form") + name);
    setWindowTitle(m_kind.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(name.toUpper(), 120, 240);
    buildRange();
    if (m_kind.byGuest) buildGuest();
    buildForm();
    layOut();
    wire();
}

// Drops the first two characters of the name. Loading and saving both go through here, so they
// meet in the same section.
QString TFormQBReport::section() const {
    return QLatin1String(m_kind.name).mid(2); // "Rep31"
}

// ---------------------------------------------------------------- construction

void TFormQBReport::buildRange() {
    // The word shown must agree with the date field that print() filters on, which is chosen by
    // the same flag.
    const QString word = m_kind.deliveries ? QStringLiteral("배송일자") : QStringLiteral("접수일자");
    GroupBoxRange = new QGroupBox(QLatin1Char(' ') + word + QStringLiteral(" 범위지정 "), this);
    GroupBoxRange->setObjectName(QStringLiteral("GroupBoxRange"));
    RadioButtonDay = radio(GroupBoxRange, "RadioButtonDay", QStringLiteral("일  별"));
    RadioButtonMonth = radio(GroupBoxRange, "RadioButtonMonth", QStringLiteral("월  별"));
    RadioButtonTerm = radio(GroupBoxRange, "RadioButtonTerm", QStringLiteral("기간별"));
    RadioButtonAll = radio(GroupBoxRange, "RadioButtonAll", QStringLiteral("전체 ") + word);
    xEditDay = dateBox(GroupBoxRange, "xEditDay", QStringLiteral("9999.99.99"));
    xEditMonth = dateBox(GroupBoxRange, "xEditMonth", QStringLiteral("9999.99"));
    xEditFrom = dateBox(GroupBoxRange, "xEditFrom", QStringLiteral("9999.99.99"));
    xEditTo = dateBox(GroupBoxRange, "xEditTo", QStringLiteral("9999.99.99"));
}

void TFormQBReport::buildGuest() {
    GroupBoxGuest = new QGroupBox(QStringLiteral(" 고객지정 "), this);
    GroupBoxGuest->setObjectName(QStringLiteral("GroupBoxGuest"));
    xEditGuestNo = readOnlyBox(GroupBoxGuest, "xEditGuestNo");
    xEditGuestName = readOnlyBox(GroupBoxGuest, "xEditGuestName");
    // layOut puts the button in the group's layout, which makes the group its parent; the same
    // goes for ButtonSort.
    ButtonGuest = newButton("ButtonGuest", QStringLiteral("고객검색[F5]"));
}

void TFormQBReport::buildForm() {
    GroupBoxForm = new QGroupBox(QStringLiteral(" 출력양식 "), this);
    GroupBoxForm->setObjectName(QStringLiteral("GroupBoxForm"));
    xEditSort = readOnlyBox(GroupBoxForm, "xEditSort");
    ButtonSort = newButton("ButtonSort", QStringLiteral("테이블"));
    ComboBoxForm = new QComboBox(GroupBoxForm);
    ComboBoxForm->setObjectName(QStringLiteral("ComboBoxForm"));
    // The combo box has this one layout, so index 0 is its only valid choice. FormShow relies on
    // there being at least one item when it clamps the kept number.
    ComboBoxForm->addItem(QStringLiteral("1. 기본양식 (") + QLatin1String(m_kind.templateName) +
                          QStringLiteral(".TXT)"));
    CheckBoxNoLine = new QCheckBox(QStringLiteral("3. 자료사이의 경계선을 사용하지 않습니다."), GroupBoxForm);
    CheckBoxNoLine->setObjectName(QStringLiteral("CheckBoxNoLine"));
    ButtonPrint = newButton("ButtonPrint", QStringLiteral("보고서 인쇄[F12]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral("완료[Esc]"));
}

void TFormQBReport::layOut() {
    auto* r = new QGridLayout(GroupBoxRange);
    r->addWidget(RadioButtonDay, 0, 0);
    r->addWidget(RadioButtonMonth, 1, 0);
    r->addWidget(RadioButtonTerm, 2, 0);
    r->addWidget(RadioButtonAll, 3, 0, 1, 4);
    r->addWidget(xEditDay, 0, 1);
    r->addWidget(xEditMonth, 1, 1);
    r->addWidget(xEditFrom, 2, 1);
    m_tilde = new QLabel(QStringLiteral("~"), GroupBoxRange);
    r->addWidget(m_tilde, 2, 2);
    r->addWidget(xEditTo, 2, 3);
    // A hidden box keeps its place: the window does not change its size with the range.
    for (QWidget* w : std::initializer_list<QWidget*>{xEditDay, xEditMonth, xEditFrom, xEditTo, m_tilde}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    for (TxEdit* e : {xEditDay, xEditMonth, xEditFrom, xEditTo})
        e->setFixedWidth(96);
    // The empty fifth column takes the spare width, so the date boxes stay together at the left.
    r->setColumnStretch(4, 1);

    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBoxRange);
    // Null unless the report is by customer; the group and its hints then take no room at all.
    if (GroupBoxGuest) {
        auto* g = new QGridLayout(GroupBoxGuest);
        g->addWidget(new QLabel(QStringLiteral("고객번호"), GroupBoxGuest), 0, 0);
        g->addWidget(xEditGuestNo, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("고 객 명"), GroupBoxGuest), 0, 2);
        g->addWidget(xEditGuestName, 0, 3);
        g->addWidget(ButtonGuest, 0, 4);
        g->addWidget(
            new QLabel(QStringLiteral("고객번호와 고객명은 직접 입력할 수 없습니다."), GroupBoxGuest), 1, 0,
            1, 5);
        g->addWidget(
            new QLabel(QStringLiteral("고객검색 버튼을 클릭하여 고객번호를 선택하면 됩니다."), GroupBoxGuest),
            2, 0, 1, 5);
        xEditGuestNo->setFixedWidth(96);
        l->addWidget(GroupBoxGuest);
    }
    auto* f = new QGridLayout(GroupBoxForm);
    f->addWidget(new QLabel(QStringLiteral("1.정렬순서"), GroupBoxForm), 0, 0);
    f->addWidget(xEditSort, 0, 1);
    f->addWidget(ButtonSort, 0, 2);
    f->addWidget(new QLabel(QStringLiteral("2.양식선택"), GroupBoxForm), 1, 0);
    f->addWidget(ComboBoxForm, 1, 1, 1, 2);
    f->addWidget(CheckBoxNoLine, 2, 0, 1, 3);
    f->setColumnStretch(1, 1);
    l->addWidget(GroupBoxForm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonClose);
    l->addLayout(buttons);
    // A dialog of fixed size: its boxes keep their places.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs once, after all buttons are built. F12, Esc and F5 are bound to the buttons, so key and
// click share one handler.
void TFormQBReport::wire() {
    for (QRadioButton* r : {RadioButtonDay, RadioButtonMonth, RadioButtonTerm, RadioButtonAll})
        onClick(r, [this] { followRange(); });
    onClick(ButtonSort, [this] { chooseSort(); });
    onClick(ButtonPrint, [this] { print(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F12, ButtonPrint);
    bindKey(Qt::Key_Escape, ButtonClose);
    if (ButtonGuest) {
        onClick(ButtonGuest, [this] { pickGuest(); });
        bindKey(Qt::Key_F5, ButtonGuest);
    }
}

// ---------------------------------------------------------------- show and close

void TFormQBReport::FormShow() {
    const QDate today = qb::Clock::today();
    xEditDay->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    xEditMonth->SetText(today.toString(QStringLiteral("yyyy.MM")));
    // The "01" is literal text in the format: on 2024.05.17 the period runs from 2024.05.01 to
    // 2024.05.17.
    xEditFrom->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    xEditTo->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    // No customer is carried over from an earlier showing, so a report by customer starts with
    // printing disabled.
    if (m_kind.byGuest) {
        m_guestNo.clear();
        m_guest = {};
        xEditGuestNo->SetText(QString());
        xEditGuestName->SetText(QString());
    }
    const OrderReportSettings s = OrderReportSettings::load(section());
    // A kept number outside the list is pulled to the nearest item: with one layout, 3 becomes 0.
    ComboBoxForm->setCurrentIndex(std::clamp(s.Form, 0, ComboBoxForm->count() - 1));
    CheckBoxNoLine->setChecked(s.NoLine);
    // Taken as stored, without a range check: for a number outside the items NameOf gives an empty
    // text and OrderOf gives order 1.
    m_sortNo = s.Sort;
    showSort();
    // Must follow the clearing of m_guestNo above, which CanPrint reads.
    ButtonPrint->setEnabled(CanPrint());
    // Each opening starts with the whole range. followRange is called directly to hide the date
    // boxes, not left to a click.
    RadioButtonAll->setChecked(true);
    followRange();
}

// Keeps layout, separator and sort only; the range and the customer are not saved.
void TFormQBReport::FormClose() {
    OrderReportSettings s;
    // currentIndex is -1 when nothing is selected; that is stored as the first layout.
    s.Form = std::max(0, ComboBoxForm->currentIndex());
    s.NoLine = CheckBoxNoLine->isChecked();
    s.Sort = m_sortNo;
    s.save(section());
}

void TFormQBReport::followRange() {
    // Pairs each range with its boxes. The whole range has none, so choosing it hides all four and
    // moves no focus.
    const QList<std::pair<QRadioButton*, QList<TxEdit*>>> boxes = {{RadioButtonDay, {xEditDay}},
                                                                   {RadioButtonMonth, {xEditMonth}},
                                                                   {RadioButtonTerm, {xEditFrom, xEditTo}},
                                                                   {RadioButtonAll, {}}};
    for (const auto& [button, edits] : boxes) {
        for (TxEdit* e : edits)
            e->setVisible(button->isChecked());
        // Focus comes after setVisible, because a hidden box cannot take it; for the period it
        // goes to the first date.
        if (button->isChecked() && !edits.isEmpty()) edits.first()->setFocus();
    }
    m_tilde->setVisible(RadioButtonTerm->isChecked());
}

// Sets the state of the print button and is asked again by print() itself. Whatever changes
// m_guestNo must refresh the button, as FormShow and pickGuest do.
bool TFormQBReport::CanPrint() const {
    return xRightPrt() && (!m_kind.byGuest || !m_guestNo.isEmpty());
}

// ---------------------------------------------------------------- the choices

void TFormQBReport::pickGuest() {
    TPickGuestResult chosen;
    // When the search gives no customer, the one chosen before stays in force.
    if (!PickGuestRecord({}, chosen)) return;
    // This form of the number is both shown and passed to the filter through Scope().
    m_guestNo = qb::orders::GuestRecords::GuestNo(chosen.GuestNo);
    xEditGuestNo->SetText(m_guestNo);
    xEditGuestName->SetText(chosen.Name);
    // Trims both parts but keeps the separator even beside an empty one: phone "A" without a
    // mobile gives "A / ". For the name, "Kim" and "1234" become "Kim ( 1234 )" with the bracket
    // added below.
    const auto join = [](const QString& a, const char* between, const QString& b) {
        return xTrim(a) + QLatin1String(between) + xTrim(b);
    };
    m_guest.GuestName = join(chosen.Name, " ( ", xTrim(m_guestNo)) + QStringLiteral(" )");
    m_guest.GuestTele = join(chosen.Phone, " / ", chosen.Mobile);
    m_guest.GuestAddr = join(chosen.Addr1, " ", chosen.Addr2);
    ButtonPrint->setEnabled(CanPrint());
    activateWindow();
}

void TFormQBReport::chooseSort() {
    std::unique_ptr<TFormQBReportSort> dialog(m_kind.makeSort(this));
    // Set before exec, since the dialog selects its starting item from SortNo when it is shown.
    // Cancelling leaves m_sortNo as it was.
    dialog->SortNo = m_sortNo;
    if (dialog->exec() != QDialog::Accepted) return;
    m_sortNo = dialog->SortNo;
    showSort();
}

void TFormQBReport::showSort() {
    // The dialog is never shown; it is built only to look up the item's name. Without a parent,
    // the unique_ptr is its sole owner.
    const std::unique_ptr<TFormQBReportSort> dialog(m_kind.makeSort(nullptr));
    xEditSort->SetText(dialog->NameOf(m_sortNo));
}

// With the whole range checked, Mode keeps its default. All four date texts are copied, hidden
// boxes included; Mode tells which of them count. GuestNo stays empty for reports not by customer.
OrderReportScope TFormQBReport::Scope() const {
    OrderReportScope s;
    if (RadioButtonDay->isChecked())
        s.Mode = OrderReportScope::Range::Day;
    else if (RadioButtonMonth->isChecked())
        s.Mode = OrderReportScope::Range::Month;
    else if (RadioButtonTerm->isChecked())
        s.Mode = OrderReportScope::Range::Period;
    s.Day = xEditDay->Text();
    s.Month = xEditMonth->Text();
    s.From = xEditFrom->Text();
    s.To = xEditTo->Text();
    s.GuestNo = m_guestNo;
    return s;
}

void TFormQBReport::print() {
    if (!CanPrint()) return;
    // Only the period has two dates to check against each other; a failed check ends the print
    // before anything is built.
    if (RadioButtonTerm->isChecked() && !checkPeriod(xEditFrom, xEditTo)) return;
    // One snapshot serves both filter and title, so the heading matches the records printed.
    const OrderReportScope scope = Scope();
    const std::unique_ptr<TFormQBReportSort> sort(m_kind.makeSort(nullptr));
    TQBPrtFields fields;
    // Deliveries are filtered on QBD38, orders on QBH03.
    fields.Filter = scope.Filter(m_kind.deliveries ? QStringLiteral("QBD38") : QStringLiteral("QBH03"),
                                 m_kind.deliveries);
    // Converts the item number to an index order: item 3 of the delivery sorts gives 4, item 3 of
    // the order sorts gives 3.
    fields.SortNo = sort->OrderOf(m_sortNo);
    fields.FormNo = std::max(0, ComboBoxForm->currentIndex());
    fields.NoLine = CheckBoxNoLine->isChecked();
    PrintReport(scope.Title(m_kind.titlePrefix), fields);
    activateWindow();
}
