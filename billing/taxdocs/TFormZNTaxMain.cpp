/*
 * Runs the register window of tax invoices and trade statements: a marked list over the document
 * headers, with entry, search, range, printing and e-tax actions hung on its buttons and popup
 * menu. OpenTables comes first, as it opens headers and item lines and loads Settings. After that
 * the actions share m_table, the marks (SelMark, SelCount) and the range (RangeFilter,
 * RangeCount). Document prints narrow m_table for a moment and put it back, while the two issue
 * lists build a filter of their own. Actions that may change documents end with a reload so that
 * the list shows what is stored.
 */
#include "billing/taxdocs/TFormZNTaxMain.h"

#include "billing/taxdocs/TFormZNPrt3SQuick.h"
#include "billing/taxdocs/TFormZNScope43.h"
#include "billing/taxdocs/TFormZNScope45.h"
#include "billing/taxdocs/TFormZNStatGet.h"
#include "billing/taxdocs/TFormZNTaxBaro.h"
#include "billing/taxdocs/TFormZNTaxChange.h"
#include "billing/taxdocs/TFormZNTaxItem.h"
#include "billing/taxdocs/TFormZNTaxPri.h"
#include "billing/taxdocs/TFormZNTaxSeek.h"
#include "billing/taxdocs/TFormZNTaxSet.h"
#include "billing/taxdocs/TFormZNTaxSort.h"
#include "billing/taxdocs/TZNPrt3S.h"
#include "billing/taxdocs/TZNPrt3T.h"
#include "billing/taxdocs/TZNPrt51.h"
#include "billing/taxdocs/TZNPrt52.h"
#include "billing/taxdocs/TZNPrt53.h"
#include "billing/taxdocs/TaxBaroService.h"
#include "billing/taxdocs/TaxDocuments.h"
#include "billing/taxdocs/TaxGrid.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModuleQuery.h"
#include "core/module/xModuleShell.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>

using namespace qb::billing;
using qb::kit::Right;

namespace {

const QString kTaxMainKey = QStringLiteral("ZNTaxMain9");
// The same field goes to the register look, xNewMark and xQueryValue. They have to agree, or a
// print would look for marks in another field than the list writes.
const QString kTaxMainMarkField = QStringLiteral("ZNTAX99");

// Every document not yet issued at the service in blue, light cyan on the
// selected row.
StateColors documentColors(const QString& state, bool selected) {
    // Only the issued state gets the empty colour set. A document that is merely registered at the
    // service is still coloured like one never sent.
    if (state == etax::Issued) return {};
    return {selected ? QColor(128, 255, 255) : QColor(Qt::blue), {}};
}

// The text between the double quotes of a filter.
QString q(const QString& text) {
    return xQuoted(text);
}

// The date part of the two issue lists; the company list ends its period
// with the last day too.
QString dateFilter(int dateMode, const QString& from, const QString& to) {
    // Dates are compared as text. Mode 2 takes a month: "2024.03" becomes later than "2024.03.00"
    // and earlier than "2024.03.32", which lets in days 01 to 31 whatever the month's length. Any
    // other mode is read as a period with both ends included, so callers turn away mode 0
    // beforehand.
    switch (dateMode) {
    case 1:
        return QStringLiteral("ZNTAX02 = ") + q(from);
    case 2:
        return QStringLiteral("( ZNTAX02 > %1 ) .and. ( ZNTAX02 < %2 )")
            .arg(q(from + QStringLiteral(".00")), q(from + QStringLiteral(".32")));
    default:
        return QStringLiteral("( ZNTAX02 >= %1 ) .and. ( ZNTAX02 <= %2 )").arg(q(from), q(to));
    }
}

// Uses the same mode numbers as dateFilter, so a printed title names the period that its filter
// selects. A new mode has to be added to both.
QString dateWords(int dateMode, const QString& from, const QString& to) {
    switch (dateMode) {
    case 1:
        return QStringLiteral("일별: ") + from;
    case 2:
        return QStringLiteral("월별: ") + from;
    default:
        return QStringLiteral("기간: ") + from + QStringLiteral(" ~ ") + to;
    }
}

// The company and issue-kind clauses both lists add.
QString companyAndKind(int corpMode, const QString& corpText, int issueScope) {
    // Each clause begins with .and., so the result can only follow another condition. It stays
    // empty when neither company nor issue kind is limited.
    QString f;
    // A name or number compared at the field's full width, in single quotes.
    auto quoted = [](const QString& text, int width) {
        // Padding comes before the quotes are doubled, so the width counts the characters of the
        // value itself. A five-letter name with one apostrophe is filled to 26 and then written
        // with 27 between the outer quotes; doubling first would leave the compared value one
        // blank short.
        return QLatin1Char('\'') + xPadRight(text, width).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    // Mode 2 compares the company name and mode 3 its number. A blank text adds no clause, so the
    // list then covers all companies instead of those with an empty field.
    if (corpMode == 2 && !xIsBlank(corpText))
        f += QStringLiteral(" .and. ( ZNTAX05 = %1)").arg(quoted(corpText, 26));
    else if (corpMode == 3 && !xIsBlank(corpText))
        f += QStringLiteral(" .and. ( ZNTAX04 = %1)").arg(quoted(corpText, 12));
    const QString none = QStringLiteral("제외");
    // Scope 2 keeps only the documents marked as excluded from tax invoicing, scope 3 only the
    // others. Any other value leaves both in.
    if (issueScope == 2) f += QStringLiteral(" .and. ( ZNTAX21 = %1 )").arg(q(none));
    if (issueScope == 3) f += QStringLiteral(" .and. ( ZNTAX21 <> %1 )").arg(q(none));
    return f;
}

RegisterLook taxMainLook() {
    RegisterLook l;
    l.objectName = "FormZNTaxMain";
    l.caption = QStringLiteral(" 세금계산서/거래명세서 관리");
    // Window position, grid layout and sort section are all kept under one key, so changing it
    // drops what users have saved for this register.
    l.settings = {.positionKey = kTaxMainKey, .defaultTop = 130, .defaultLeft = 12, .gridName = kTaxMainKey,
                  .sortSection = kTaxMainKey};
    l.markField = kTaxMainMarkField;
    l.stateField = QStringLiteral("ZNTAX29");
    l.colors = documentColors;
    return l;
}

} // namespace

// Builds the window without touching data: the tables only get their names here and are opened in
// OpenTables. The order of the calls matters near the end, because layOutRegister receives the
// button pointers by value and each button must have been created by then.
TFormZNTaxMain::TFormZNTaxMain(QWidget* parent) : TxMarkRegister(taxMainLook(), parent) {
    // No gesture opens a cell editor. Changes go through the entry window, which checks the
    // amounts before anything is stored.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRegisterColumns({TaxColumn("ZNTAX01", 80),       TaxColumn("ZNTAX02", 76),
                        TaxColumn("ZNTAX29", 64),       TaxColumn("ZNTAX27", 130),
                        TaxColumn("ZNTAX21", 40),       TaxColumn("ZNTAX03", 70),
                        TaxColumn("ZNTAX04", 100),      TaxColumn("ZNTAX05", 150),
                        TaxColumn("ZNTAX13", 80, true), TaxColumn("ZNTAX14", 70, true),
                        TaxColumn("ZNTAX15", 80, true), TaxColumn("ZNTAX23", 40),
                        TaxColumn("ZNTAX16", 80, true), TaxColumn("ZNTAX17", 80, true),
                        TaxColumn("ZNTAX18", 80, true), TaxColumn("ZNTAX09", 80),
                        TaxColumn("ZNTAX10", 80),       TaxColumn("ZNTAX08", 120),
                        TaxColumn("ZNTAX07", 160),      TaxColumn("ZNTAX19", 120),
                        TaxColumn("ZNTAX20", 120),      TaxColumn("ZNTAX06", 70),
                        TaxColumn("ZNTAX24", 70),       TaxColumn("ZNTAX25", 100),
                        TaxColumn("ZNTAX26", 140),      TaxColumn("ZNTAX28", 130),
                        TaxColumn("ZNTAX34", 90)});
    qb::billing::KeepTaxAmountsWhole(DBGrid1);

    ActionCancel = popupItem("&1. 연동취소 - 현재위치의 자료를 연동취소합니다 ", Right::None,
                        [this] { CancelRegistration(); });
    ActionCancelKey = popupItem("&2. 연동취소 - 화면에 없는 연동문서를 연동취소합니다", Right::None,
                           [this] { CancelByKey(); });
    ActionDelete = popupItem("&3. 현재위치삭제 - 현재위치의 세금계산서 자료를 삭제합니다", Right::Del,
                        [this] { DeleteRecord(); });
    ActionRenumber = popupItem("&4. 문서번호정리 - 세금계산서 문서번호를 새로 부여합니다", Right::Rep,
                          [this] { Renumber(); });
    // The layout entries carry on the numbering after item 4, and the help item that follows is
    // numbered 7. Adding a menu item above means renumbering the captions and this argument.
    DBGrid1->addLayoutItems(5);
    ActionHelp = popupItem("&7. 도움말 - 세금계산서/거래명세서에 대한 도움말을 제공합니다", Right::None,
                      [] { xShowHelp(QStringLiteral("u_cow102"), QStringLiteral("u")); });
    // Ctrl+D triggers the menu's own delete action, so key and menu share one path and one right.
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_D), ActionDelete);

    auto button = [this](const char* name, const char* caption, Right right, QKeyCombination key,
                         std::function<void()> act) {
        // The captions arrive as narrow literals with Korean text, hence the explicit UTF-8
        // conversion.
        return actionButton(name, QString::fromUtf8(caption), right, key, std::move(act));
    };
    // Stands for "no shortcut" on the buttons that are reached by mouse only.
    const QKeyCombination none(Qt::Key_unknown);
    addEntryButtons(QStringLiteral("자료검색[F5]"), QStringLiteral("정렬순서[F6]"));
    setSortDialog<TFormZNTaxSort>();
    ButtonInvoice =
        button("ButtonInvoice", "세금계산서 인쇄[F7]", Right::Prt, Qt::Key_F7, [this] { PrintInvoices(); });
    ButtonStatement =
        button("ButtonStatement", "거래명세서 인쇄[F8]", Right::Prt, Qt::Key_F8, [this] { PrintStatements(); });
    ButtonPeriod =
        button("ButtonPeriod", "기간별 발행내역[F9]", Right::Prt, Qt::Key_F9, [this] { PrintPeriodList(); });
    ButtonCompany =
        button("ButtonCompany", "업체별 발행내역[F10]", Right::Prt, Qt::Key_F10, [this] { PrintCompanyList(); });
    ButtonRange = button("ButtonRange", "범위설정[F11]", Right::None, Qt::Key_F11, [this] { SetRange(); });
    ButtonAll = button("ButtonAll", "전체자료[F12]", Right::None, Qt::Key_F12, [this] { AllDocuments(); });
    ButtonETax = button("ButtonETax", "전자세금계산서", Right::None, none, [this] { ShowETax(); });
    ButtonHistory = button("ButtonHistory", "개별발행이력", Right::None, none, [this] { ShowHistory(); });
    ButtonSettings = button("ButtonSettings", "환경설정", Right::None, none, [this] { EditSettings(); });
    addCloseButton();
    // The first list holds the entry and print buttons, the second the range and window buttons.
    // The pointers are read at this call, so a button created later would be passed as null.
    layOutRegister(true,
                   {{ButtonNew, ButtonChange, ButtonSearch, ButtonSort, ButtonInvoice, ButtonStatement, ButtonPeriod,
                     ButtonCompany},
                    {ButtonRange, ButtonAll, ButtonETax, ButtonHistory, ButtonSettings}},
                   QSize(1060, 590));

    m_table.setTableName(QStringLiteral("ZNTAX.DBF"));
    m_lines.setTableName(QStringLiteral("ZNTAXB.DBF"));
}

TFormZNTaxMain::~TFormZNTaxMain() = default;

// ---------------------------------------------------------------- show and close

void TFormZNTaxMain::OpenTables() {
    DataFolder = xServerName();
    // Marks and range belong to the table as it was open before. They are dropped before the new
    // opening so that no old filter or count is applied to another data folder.
    clearMarks();
    RangeFilter.clear();
    RangeCount = 0;
    OpenZNTAX(DataFolder, m_table, true, false);
    OpenZNTAXB(DataFolder, m_lines, true, false);
    m_lines.setOrderTag(QStringLiteral("ZNTAXB01"));
    // The base register gets the header table only once it is open. The item lines are never shown
    // in the list and stay with this class.
    setTable(&m_table);
    drawMark();
    LoadSettings();
}

void TFormZNTaxMain::CloseTables() {
    // The base closes the table given to setTable. The item lines are unknown to it and have to be
    // closed here.
    TxMarkRegister::CloseTables();
    m_lines.close();
}

void TFormZNTaxMain::LoadSettings() {
    // Called on opening and again by EditSettings after a save, so the next print or window is
    // handed the new values.
    Settings = LoadSgsSettings();
}

QString TFormZNTaxMain::CounterText() const {
    // Within a range the counter shows the number taken when the range was set, not a fresh count.
    if (RangeCount > 0) return QString::number(RangeCount);
    return TxListForm::CounterText();
}

QString TFormZNTaxMain::rangeQuery() const {
    // The count decides, not the filter text: a range that found no documents is treated as no
    // range.
    return RangeCount > 0 ? RangeFilter : QString();
}

// ---------------------------------------------------------------- entry, search, sort

void TFormZNTaxMain::runEntry(const QString& mode) {
    {
        // The inner block destroys the entry window before the list is reloaded, while the tables
        // it points to are no longer in use by it.
        TFormZNTaxItem d(this);
        d.Mode = mode;
        d.HeaderTable = &m_table;
        d.LineTable = &m_lines;
        d.OnPickSaup = OnPickSaup;
        d.Settings = Settings;
        // The result is not looked at. The list is reloaded after a cancel as well, which also
        // brings back the row position if the window moved the table.
        d.exec();
    }
    reload(true);
}

qint64 TFormZNTaxMain::SearchRecord() {
    TFormZNTaxSeek seek(this);
    // The search is told the current range. A return of 0 means nothing was chosen, otherwise it
    // is the record number found.
    seek.ScopeCount = RangeCount;
    seek.ScopeFilter = RangeFilter;
    if (seek.exec() != TFormZNTaxSeek::ResultOK) return 0;
    return seek.FoundRecNo;
}

// ---------------------------------------------------------------- range

QString TFormZNTaxMain::RangeFilterOf(int dateMode, const QString& from, const QString& to, int etaxScope) {
    // Statements without tax invoice leave the list.
    QString f = QStringLiteral("( ZNTAX21 <> %1 )").arg(q(QStringLiteral("제외")));
    // Each date mode adds its own clause to the exclusion above. For a month the first seven
    // characters are compared, so "2024.03" matches "2024.03.15". Mode 0 would add no date limit,
    // but SetRange returns before it gets here.
    if (dateMode == 1) f += QStringLiteral(" .and. ( ZNTAX02 = %1 )").arg(q(from));
    if (dateMode == 2) f += QStringLiteral(" .and. ( substr(ZNTAX02,1,7) = %1 )").arg(q(from));
    if (dateMode == 3) f += QStringLiteral(" .and. ( ZNTAX02 >= %1 .and. ZNTAX02 <= %2 )").arg(q(from), q(to));
    // Issued electronically: registered or issued at the service.
    const QString registered = q(etax::Registered);
    const QString issued = q(etax::Issued);
    // Scope 2 wants documents in neither state, so both inequalities are joined with .and.; scope
    // 3 wants either state and uses .or. instead. Other values leave the state open.
    if (etaxScope == 2)
        f += QStringLiteral(" .and. ( ZNTAX29 <> %1 .and. ZNTAX29 <> %2 )").arg(registered, issued);
    if (etaxScope == 3) f += QStringLiteral(" .and. ( ZNTAX29 = %1 .or. ZNTAX29 = %2 )").arg(registered, issued);
    return f;
}

void TFormZNTaxMain::SetRange() {
    if (!m_table.active()) return;
    QString filter;
    {
        TFormZNScope45 scope(this);
        // A cancelled window or one without a date choice returns before anything is assigned, so
        // the range set earlier stays in force.
        if (scope.exec() != TFormZNScope45::ResultOK || scope.DateMode == 0) return;
        filter = RangeFilterOf(scope.DateMode, scope.DateFrom, scope.DateTo, scope.ETaxScope);
    }
    {
        qb::kit::WaitCursor hourglass;
        // The grid is detached while the query changes and the cursor moves. The block ends before
        // RefreshList, so the list is attached again when it is redrawn.
        qb::kit::ControlsDisabled detached(m_table);
        RangeFilter = filter;
        m_table.setQuery(filter);
        // Counted after the query is set, so it covers only documents inside the range.
        // CounterText and rangeQuery both rely on this number.
        RangeCount = m_table.count();
        m_table.goBottom();
    }
    RefreshList();
    ShowCurrent();
    DBGrid1->setFocus();
}

void TFormZNTaxMain::AllDocuments() {
    if (!m_table.active()) return;
    xNewMark(m_table, SelMark, SelCount, RangeCount, kTaxMainMarkField);
    RangeFilter.clear();
    RefreshList();
    ShowCurrent();
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- prints

void TFormZNTaxMain::printMarked(const std::function<void(bool marked)>& print) {
    if (!m_table.active()) return;
    // Remembered so that the user returns to the same row after the print. At the end of the table
    // there is no record to return to, and 0 is kept.
    qint64 recNo = m_table.eof() ? 0 : m_table.recNo();
    // Marks counted but none found: nothing is printed (the user was told).
    if (!xQueryValue(m_table, kTaxMainMarkField, SelMark, SelCount, rangeQuery(), 0, recNo)) return;
    // Marked documents that the list holds: the print starts at the first.
    const bool marked = SelCount > 0 && m_table.query() != rangeQuery();
    // Set up only after the query for the print succeeded, and run on every way out, including an
    // early return inside the print. The record number is captured by reference, so the value it
    // has at the end is the one used.
    const auto restore = qScopeGuard([this, &recNo] {
        xQueryRestore(m_table, RangeFilter, RangeCount > 0, recNo);
        RefreshList();
        ShowCurrent();
        DBGrid1->setFocus();
    });
    print(marked);
}

void TFormZNTaxMain::setUpPrint(TaxDocumentPrint& p, bool marked) {
    // The print works on the register's own tables and moves their position. That is why it is run
    // inside printMarked, which restores query and row afterwards.
    p.DocTable = &m_table;
    p.LineTable = &m_lines;
    p.NoRangeDefault = true;
    p.Marked = marked;
    p.Settings = Settings;
}

bool TFormZNTaxMain::supplierReady() {
    // The prints go ahead in three cases: the supplier is complete, the user chooses to leave its
    // boxes blank, or the settings window was saved.
    if (!xSgsSupplierMissing(Settings)) return true;
    const bool enter = xMessageYN(
        QStringLiteral("세금계산서/거래명세서에 인쇄할 공급자정보(등록번호, 업체명)가 저장되어 있지 않습니다.\r\r"
                       "지금 [환경설정]의 [4.공급자정보]에 입력하시겠습니까 ?\r"
                       "( 아니오 : 공급자 칸을 비워둔 채로 인쇄합니다 )"));
    if (!enter) return true;
    // Printed only once the supplier was saved; a cancelled window prints nothing.
    return EditSettings(TFormZNTaxSet::SupplierPage);
}

void TFormZNTaxMain::PrintInvoices() {
    // Asked before printMarked changes the query. A refusal then leaves the list as it was, and
    // newly saved supplier data is in Settings before the print takes it.
    if (!supplierReady()) return;
    printMarked([this](bool marked) {
        // Form "5" has its own preview window; every other value goes through the common print
        // class.
        if (Settings.SGS_SFORM() == QLatin1String("5")) {
            // Declared before the form, so it is released after it: the grid stays detached until
            // the preview window is gone.
            qb::kit::ControlsDisabled detached(m_table);
            TFormZNPrt3SQuick form;
            form.PrintSource = QStringLiteral("TAX");
            form.DocTable = &m_table;
            form.LineTable = &m_lines;
            form.Marked = marked;
            // One page per marked document, for example 3 marks give 3. Without marks the current
            // document alone makes 1.
            form.PageCount = SelCount > 0 ? int(SelCount) : 1;
            form.Settings = Settings;
            form.Preview();
            return;
        }
        TZNPrt3S p;
        setUpPrint(p, marked);
        p.Execute(QStringLiteral("세금계산서 인쇄"));
    });
}

void TFormZNTaxMain::PrintStatements() {
    if (!supplierReady()) return;
    printMarked([this](bool marked) {
        TZNPrt3T p;
        setUpPrint(p, marked);
        p.Execute(QStringLiteral("거래명세서 인쇄"));
    });
}

TFormZNTaxMain::IssueList TFormZNTaxMain::PeriodList(int dateMode, const QString& from, const QString& to,
                                                     int corpMode, const QString& corpText, int issueScope) {
    // Title and filter come from the same arguments. For the single day "2024.03.15" with scope 3
    // the filter asks for that date and then, joined by .and., for an issue kind other than the
    // excluded one.
    return {QStringLiteral("기간별 발행내역서 ( ") + dateWords(dateMode, from, to) + QStringLiteral(" )"),
            dateFilter(dateMode, from, to) + companyAndKind(corpMode, corpText, issueScope)};
}

TFormZNTaxMain::IssueList TFormZNTaxMain::CompanyList(int dateMode, const QString& from, const QString& to,
                                                      int corpMode, const QString& corpText, int issueScope) {
    return {QStringLiteral("업체별 세금계산서 발행내역 ( ") + dateWords(dateMode, from, to) + QStringLiteral(" )"),
            dateFilter(dateMode, from, to) + companyAndKind(corpMode, corpText, issueScope)};
}

void TFormZNTaxMain::PrintPeriodList() {
    if (!m_table.active()) return;
    TFormZNScope43 scope;
    scope.DetailAllowed = 1;
    scope.exec();
    DBGrid1->setFocus();
    // The window's result is not read; a date mode of 0 is what tells that nothing is to be
    // printed.
    if (scope.DateMode == 0) return;
    const IssueList list = PeriodList(scope.DateMode, scope.DateFrom, scope.DateTo, scope.CorpMode,
                                      scope.CorpText, scope.IssueScope);
    // Takes the common base of both list classes, so the two print forms are filled in the same
    // way. The captured references are used only within this method.
    auto run = [&](TaxIssueList& r) {
        r.NoRangeDefault = false;
        // The printed list follows the order in which the register is sorted at the moment.
        r.IndexOrder = m_table.order();
        r.Filter = list.filter;
        r.Execute(list.title);
    };
    if (scope.PrintForm == 1) {
        TZNPrt51 r;
        run(r);
    } else {
        TZNPrt53 r;
        run(r);
    }
    DBGrid1->setFocus();
}

void TFormZNTaxMain::PrintCompanyList() {
    if (!m_table.active()) return;
    TFormZNScope43 scope;
    // Offers the company of the current row as the first choice. With no current row the window
    // keeps its own defaults.
    if (!m_table.eof()) {
        scope.CorpNo = m_table.field(QStringLiteral("ZNTAX04"));
        scope.CorpName = m_table.field(QStringLiteral("ZNTAX05"));
    }
    scope.DetailAllowed = 0;
    scope.exec();
    DBGrid1->setFocus();
    if (scope.DateMode == 0) return;
    const IssueList list = CompanyList(scope.DateMode, scope.DateFrom, scope.DateTo, scope.CorpMode,
                                       scope.CorpText, scope.IssueScope);
    TZNPrt52 r;
    r.NoRangeDefault = false;
    // The print needs the company mode besides the filter, which alone does not tell it how the
    // company was chosen.
    r.CorpMode = scope.CorpMode;
    r.Filter = list.filter;
    r.Execute(list.title);
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- windows of the register

void TFormZNTaxMain::ShowETax() {
    TFormZNTaxBaro* w = runWindow("FormZNTaxBaro", m_etax);
    // The fields are assigned on every call, because the window may be one that is already open
    // with the marks and range of an earlier time.
    w->HelpMode = false;
    w->Settings = Settings;
    w->SelMark = SelMark;
    w->SelCount = SelCount;
    w->RangeFilter = RangeFilter;
    w->RangeCount = RangeCount;
    if (w->isVisible()) {
        // Open already: it takes the marks, range and settings of now.
        w->Service().Settings = Settings;
        w->QueryPending();
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void TFormZNTaxMain::ShowHistory() {
    if (!m_table.active() || m_table.eof()) return;
    TFormZNTaxPri* w = runWindow("FormZNTaxPri", m_history);
    // The company has to be set before ShowCompany. This also lets an open history window switch
    // to the row now selected.
    w->CorpName = m_table.field(QStringLiteral("ZNTAX05"));
    w->CorpNo = m_table.field(QStringLiteral("ZNTAX04"));
    w->show();
    w->raise();
    w->ShowCompany();
}

// True only when the settings were saved and loaded again. supplierReady passes this result on, so
// a cancelled window stops the print.
bool TFormZNTaxMain::EditSettings(int page) {
    TFormZNTaxSet set(this);
    set.StartPage = page;
    if (set.exec() != TFormZNTaxSet::ResultOK) return false;
    LoadSettings();
    return true;
}

// ---------------------------------------------------------------- the service, delete, renumber

void TFormZNTaxMain::CancelRegistration() {
    if (!m_table.active() || m_table.eof()) return;
    const QString refused = QStringLiteral("연동완료인 자료에 한해서 승인취소가 가능합니다");
    // Table fields are filled with blanks to their width, so the state is trimmed before it is
    // compared.
    if (xTrim(m_table.field(QStringLiteral("ZNTAX29"))) != etax::Registered) {
        xMessage(refused);
        return;
    }
    // Placed after the state check: a refusal there leaves the list untouched, while from here on
    // it is reloaded whether the service accepts the cancellation or not.
    const auto refresh = qScopeGuard([this] { reload(true); });
    TaxBaroService service(DataFolder);
    // Another PC changed the document meanwhile: nothing was sent.
    if (!service.CancelRecord(m_table)) xMessage(refused);
}

void TFormZNTaxMain::CancelByKey() {
    QString key;
    {
        // The block closes the question window before the service is called.
        TFormZNStatGet ask(this);
        ask.Title = QStringLiteral(" 전자세금계산서");
        ask.Heading = QStringLiteral(" 연동취소할 연동문서번호를 입력하세요");
        ask.InitialText = QString();
        if (ask.exec() != TFormZNStatGet::ResultOK) return;
        key = ask.Answer;
    }
    TaxBaroService service(DataFolder);
    // Works from the typed key alone, without the register's tables, and therefore needs neither a
    // current row nor a reload.
    const TaxBaroOutcome r = service.DeleteInvoice(key);
    xMessage(r.ok ? QStringLiteral("정상적으로 연동취소 되었습니다") : QStringLiteral("연동취소 실패 : ") + r.Text);
}

QString TFormZNTaxMain::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 문서정보와 품목리스트 모두 삭제됩니다.");
}

void TFormZNTaxMain::DeleteCurrent() {
    // Both tables are handed over because the document's item lines go with its header, as
    // DeleteQuestion tells the user.
    TaxDocuments(m_table, m_lines).DeleteDocument();
}

void TFormZNTaxMain::Renumber() {
    if (!m_table.active()) return;
    {
        TFormZNTaxChange change(this);
        change.HeaderTable = &m_table;
        change.LineTable = &m_lines;
        // The result is not checked; the reload below runs either way, since the window works
        // directly on the register's tables.
        change.exec();
    }
    reload(true);
}
