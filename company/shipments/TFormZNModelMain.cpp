/*
 * Edits and lists the shipment rows of one company, with the entry boxes moved to and from the
 * table as a ModelEntry. Opening builds m_query from CorpNo, and that text is then shared: the
 * list shows it, the search gets it, and the report and the all-dealers window put it back after
 * using the table. The base list form calls the overrides for clearing, loading and writing the
 * boxes. CorpNo can change while the window is open, so the query is rebuilt whenever the owner's
 * number does. CorpNo and CorpName must be set before the tables are opened.
 */
#include "company/shipments/TFormZNModelMain.h"

#include "company/shipments/ModelDialogs.h"
#include "company/card/TFormCorpSeek.h"
#include "company/shipments/TFormZNModelAll.h"
#include "company/shipments/TFormZNScope44.h"
#include "company/shipments/TZNPrt3A.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using qb::company::ModelEntry;
using qb::kit::ListButton;
using qb::kit::Right;

namespace {

// A free function, because the result is an argument of the base constructor and is needed before
// this object's own members exist.
qb::kit::ListSettings modelSettings() {
    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("ModelMain");
    s.defaultTop = 140;
    s.defaultLeft = 130;
    s.gridName = QStringLiteral("ZNModelMain");
    s.sortSection = QStringLiteral("ZNModelMain");
    return s;
}

} // namespace

TFormZNModelMain::TFormZNModelMain(QWidget* parent) : TxCompanyList(modelSettings(), parent) {
    setObjectName(QStringLiteral("FormZNModelMain"));
    setWindowTitle(QStringLiteral(" 일련번호 출고현황"));
    setModal(true);
    // m_labels still holds its defaults here; FormShow reads the stored captions and sets the
    // columns again.
    addListGrid(this, ModelGridColumns(m_labels), false);
    DBGrid1->addLayoutItems(1);

    // The order matters: layOut places the boxes, captions and buttons that the two build steps
    // create, and would meet null pointers if it ran first.
    buildEntry();
    buildButtons();
    layOut(createNavigator());
}

TFormZNModelMain::~TFormZNModelMain() = default;

// ---------------------------------------------------------------- layout

void TFormZNModelMain::buildEntry() {
    GroupBoxEntry = new QGroupBox(this);
    GroupBoxEntry->setObjectName(QStringLiteral("GroupBoxEntry"));
    auto* g = GroupBoxEntry;
    xEditZNModel01 = entryBox(g, QStringLiteral("xEditZNModel01"), 22);
    xEditZNModel02 = entryBox(g, QStringLiteral("xEditZNModel02"), 22);
    xEditZNModel03 = entryBox(g, QStringLiteral("xEditZNModel03"), 0, QStringLiteral("9999.99.99"));
    xEditZNModel04 = entryBox(g, QStringLiteral("xEditZNModel04"), 44);
    xEditZNModel05 = entryBox(g, QStringLiteral("xEditZNModel05"), 22);
    xEditZNModel06 = entryBox(g, QStringLiteral("xEditZNModel06"), 22);
    xEditZNModel09 = entryBox(g, QStringLiteral("xEditZNModel09"), 22);
    for (TxEdit* e : {xEditZNModel01, xEditZNModel02, xEditZNModel09})
        e->SetImeMode(TxEdit::ImeMode::Alpha);
    xEditZNModel07 = readOnlyBox(g, QStringLiteral("xEditZNModel07"));
    xEditZNModel08 = readOnlyBox(g, QStringLiteral("xEditZNModel08"));

    StaticText03 = clickableCaption(g, QStringLiteral("StaticText03"), QStringLiteral("*출고일자"));
    StaticText04 = clickableCaption(g, QStringLiteral("StaticText04"), QStringLiteral("*모 델 명"));
    StaticText05 = clickableCaption(g, QStringLiteral("StaticText05"), QStringLiteral("*제품사양"));
    StaticText06 = clickableCaption(g, QStringLiteral("StaticText06"), QStringLiteral("*수 입 원"));
    StaticText09 = clickableCaption(g, QStringLiteral("StaticText09"), QStringLiteral("맵시리얼"));
    ButtonCorpSeek = new QPushButton(QStringLiteral("업체관리에서 검색"), g);
    ButtonCorpSeek->setObjectName(QStringLiteral("ButtonCorpSeek"));
    ButtonCorpSeek->setAutoDefault(false);
    ButtonCorpSeek->setFocusPolicy(Qt::NoFocus);

    // The editable boxes follow the state (colour, the first one focused);
    // what they show and write is this window's own.
    for (TxEdit* e : {xEditZNModel01, xEditZNModel02, xEditZNModel03, xEditZNModel04, xEditZNModel05,
                      xEditZNModel06, xEditZNModel09})
        bindField(e, e->objectName().mid(5).toUpper());
    setEntryBox(GroupBoxEntry);

    // Gives back a test that holds the box pointer by value, so the text is examined when Enter is
    // pressed and not while the window is being built.
    auto blank = [](TxEdit* box) { return [box] { return xIsBlank(box->Text()); }; };
    onClick(StaticText03, [this] { PickDate(); });
    // Enter opens the calendar only while no date is entered. The date box has an input mask, so
    // it is tested with maskEmpty and not with the blank test of the other boxes.
    onEnterWhen(xEditZNModel03, [this] { return maskEmpty(xEditZNModel03->Text()); },
                     [this] { PickDate(); });
    // Each caption is tied to its box and the code list it picks from; a click opens the list at
    // any content, Enter only when the box is blank.
    const QList<std::tuple<QToolButton*, TxEdit*, const char*>> picks = {
        {StaticText04, xEditZNModel04, "HJM03"}, {StaticText05, xEditZNModel05, "HJM04"},
        {StaticText06, xEditZNModel06, "HJM08"}};
    for (const auto& pick : picks) {
        QToolButton* caption = std::get<0>(pick);
        TxEdit* box = std::get<1>(pick);
        const QString list = QLatin1String(std::get<2>(pick));
        // Box and list name are captured by value, since the loop's variables are gone by the time
        // of the click.
        onClick(caption, [this, box, list] { PickCode(box, list); });
        onEnterWhen(box, blank(box), [this, box, list] { PickCode(box, list); });
    }
    // The map serial's caption, and Enter in it while the importer is blank,
    // fill the importer from its list.
    onClick(StaticText09, [this] { PickCode(xEditZNModel06, QStringLiteral("HJM08")); });
    onEnterWhen(xEditZNModel09, blank(xEditZNModel06),
                     [this] { PickCode(xEditZNModel06, QStringLiteral("HJM08")); });
    onClick(ButtonCorpSeek, [this] { PickCorp(); });
}

void TFormZNModelMain::buildButtons() {
    ButtonNew = roleButton(ListButton::New, "ButtonNew", QStringLiteral("신규[F2]"));
    ButtonChange = roleButton(ListButton::Change, "ButtonChange", QStringLiteral("수정[F3]"));
    ButtonDelete = roleButton(ListButton::Delete, "ButtonDelete", QStringLiteral("삭제[F4]"));
    ButtonReport = roleButton(ListButton::Print, "ButtonReport", QStringLiteral("보고서[F9]"));
    ButtonSet = actionButton("ButtonSet", QStringLiteral("환경설정"), Right::Sup, Qt::Key_unknown,
                             [this] { Settings(); });
    ButtonSort = roleButton(ListButton::Sort, "ButtonSort", QStringLiteral("정렬[F6]"));
    setSortDialog<TFormZNModelSort>();
    ButtonAll = roleButton(ListButton::All, "ButtonAll", QStringLiteral("전체자료[F7]"));
    // Reached by its button only: F5 is not bound in this window.
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("검색[F5]"), Qt::Key_unknown);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSave = roleButton(ListButton::Save, "ButtonSave", QStringLiteral("저장[F12]"));
    addCancelClose(QStringLiteral("취소/종료[Esc]"));
}

void TFormZNModelMain::layOut(QWidget* navigator) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(" 출고건수:"), this));
    top->addWidget(LabelCount);
    top->addStretch(1);
    top->addWidget(navigator);

    auto* entry = new QGridLayout(GroupBoxEntry);
    entry->setVerticalSpacing(2);
    // Packs up to three widgets side by side and skips null ones; the stretch at the end keeps
    // them to the left of their grid cell.
    auto row = [](QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : {a, b, c})
            if (w) h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), GroupBoxEntry); };
    entry->addWidget(label(" 일련번호"), 0, 0);
    entry->addLayout(row(xEditZNModel01, label("부터"), nullptr), 0, 1);
    entry->addLayout(row(xEditZNModel02, label("까지"), nullptr), 0, 3);
    entry->addWidget(StaticText03, 1, 0);
    entry->addLayout(row(xEditZNModel03), 1, 1);
    entry->addWidget(StaticText09, 1, 2);
    entry->addLayout(row(xEditZNModel09), 1, 3);
    entry->addWidget(StaticText04, 2, 0);
    // The model box spans columns 1 to 3, the whole width beside its caption, as it takes 44 where
    // the neighbouring text boxes take 22.
    entry->addWidget(xEditZNModel04, 2, 1, 1, 3);
    entry->addWidget(StaticText05, 3, 0);
    entry->addLayout(row(xEditZNModel05), 3, 1);
    entry->addWidget(StaticText06, 3, 2);
    entry->addLayout(row(xEditZNModel06), 3, 3);
    entry->addWidget(label(" 판매점코드"), 4, 0);
    entry->addLayout(row(xEditZNModel07, ButtonCorpSeek), 4, 1);
    entry->addWidget(label(" 판 매 점"), 4, 2);
    entry->addLayout(row(xEditZNModel08), 4, 3);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(3, 1);
    for (TxEdit* e : {xEditZNModel01, xEditZNModel02, xEditZNModel05, xEditZNModel06, xEditZNModel09})
        e->setFixedWidth(190);
    xEditZNModel03->setFixedWidth(90);
    xEditZNModel07->setFixedWidth(90);
    xEditZNModel08->setFixedWidth(300);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete, ButtonReport, ButtonSet})
        side->addWidget(b);
    side->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBoxEntry, 1);
    lower->addLayout(side);

    layOutList(this, top, lower, {ButtonSort, ButtonAll, ButtonSearch}, {ButtonSave, ButtonCancel});
    resize(1180, 640);
}

// ---------------------------------------------------------------- show and close

void TFormZNModelMain::OpenTables() {
    m_folder = xServerName();
    OpenZNMODEL(m_folder, m_table, xAutoSave(), false);
    // A company's shipments are found through the company's tag and shown
    // in the order chosen: the list reads them, not the table.
    m_table.setQueriesThroughTags(true);
    // The table is handed to the list before the query is set, and the rows are counted after it,
    // so m_count is the number of this company's rows and not of the whole table.
    takeTable();
    m_query = qb::company::ModelCompanyQuery(CorpNo);
    m_table.setQuery(m_query);
    m_count = m_table.count();
    watchOwner(xOwnerCheck::company(m_folder, CorpNo));
}

void TFormZNModelMain::ReopenOnOwner(const QString& newNo) {
    // The number and the query come first, because SetCompanyQuery reads m_query; with the old
    // text the list would go on looking for rows under the former number.
    CorpNo = newNo;
    m_query = qb::company::ModelCompanyQuery(CorpNo);
    SetCompanyQuery();
    TxOwnerListForm::ReopenOnOwner(newNo);
}

void TFormZNModelMain::FormShow() {
    setWindowTitle(QStringLiteral(" 일련번호 출고현황 - ") + xTrim(CorpName));
    // Labels are read again at each show, before the base class shows the list, so the captions
    // match the settings file by then.
    m_labels = qb::company::LoadModelLabels();
    ApplyLabels();
    TxListForm::FormShow();
}

void TFormZNModelMain::ApplyLabels() {
    const QList<std::pair<QToolButton*, TxEdit*>> fields = {
        {StaticText04, xEditZNModel04}, {StaticText05, xEditZNModel05}, {StaticText06, xEditZNModel06}};
    // Index 0 to 2 stands for fields 04 to 06 in the labels as in this list, so the two must keep
    // the same order. A field marked english starts in Alpha input, otherwise in Hangul.
    for (int i = 0; i < 3; ++i) {
        fields[i].first->setText(m_labels.caption(i));
        fields[i].second->SetImeMode(m_labels.english[size_t(i)] ? TxEdit::ImeMode::Alpha
                                                                 : TxEdit::ImeMode::Hangul);
    }
    // The titles change with the columns; the stored widths and order come back.
    if (isVisible()) DBGrid1->saveLayout();
    // New columns replace the old ones together with their widths, which is why a visible grid
    // saves its layout before this call and loads it after. The sort mark and the current row are
    // then set anew on the fresh columns.
    DBGrid1->setColumns(ModelGridColumns(m_labels));
    if (isVisible()) {
        DBGrid1->loadLayout();
        DBGrid1->markSortColumn();
        DBGrid1->syncToCursor();
    }
}

void TFormZNModelMain::SetCompanyQuery() {
    // Setting a query needs an open table; on a closed one nothing happens and m_query stays ready
    // for the next opening.
    if (!m_table.active()) return;
    m_table.setQuery(m_query);
    m_table.goBottom();
}

// ---------------------------------------------------------------- entry

ModelEntry TFormZNModelMain::Input() const {
    ModelEntry e;
    // Pairs field numbers with boxes, 07 and 08 included although the user cannot type in them.
    // ShowEntry has to use the same pairs, or a loaded row would be saved with its values in other
    // fields.
    const QList<std::pair<int, TxEdit*>> boxes = {
        {1, xEditZNModel01}, {2, xEditZNModel02}, {3, xEditZNModel03}, {4, xEditZNModel04}, {5, xEditZNModel05},
        {6, xEditZNModel06}, {7, xEditZNModel07}, {8, xEditZNModel08}, {9, xEditZNModel09}};
    for (const auto& [n, box] : boxes)
        e.set(n, box->Text());
    return e;
}

void TFormZNModelMain::ShowEntry(const ModelEntry& e) {
    const QList<std::pair<int, TxEdit*>> boxes = {
        {1, xEditZNModel01}, {2, xEditZNModel02}, {3, xEditZNModel03}, {4, xEditZNModel04}, {5, xEditZNModel05},
        {6, xEditZNModel06}, {7, xEditZNModel07}, {8, xEditZNModel08}, {9, xEditZNModel09}};
    for (const auto& [n, box] : boxes)
        box->SetText(e.value(n));
}

void TFormZNModelMain::ClearEntry() {
    // Fields not set here stay empty strings, and ShowEntry writes those too, so nothing of the
    // row shown before remains in the boxes.
    ModelEntry e;
    e.set(3, xDateStr(qb::Clock::today()));
    e.set(7, CorpNo);
    e.set(8, CorpName);
    ShowEntry(e);
}

void TFormZNModelMain::LoadEntry() {
    // With no current record, as in a company without shipments, an empty entry clears the boxes,
    // the company's number and name included.
    if (!m_table.active() || m_table.eof()) {
        ShowEntry(ModelEntry{});
        return;
    }
    ShowEntry(qb::company::ReadModelEntry(m_table));
}

void TFormZNModelMain::WriteEntry() {
    // The boxes are read once, and the owner check stands before the write. When PickCorp has put
    // another company's number in box 07, the comparison fails and the check of this window's
    // company is skipped.
    const ModelEntry e = Input();
    // A row of this window's company is not written under a number it no longer has.
    if (xTrim(e.value(7)) == xTrim(CorpNo)) checkOwner();
    qb::company::WriteModelEntry(m_table, e);
}

void TFormZNModelMain::RefreshList() {
    // The company's number as stored now, then its rows counted.
    followOwner();
    // Counted before the base class refreshes, since CounterText only hands out the stored number;
    // a row added or deleted would otherwise leave the old count on show.
    if (m_table.active()) m_count = m_table.count();
    TxListForm::RefreshList();
}

QString TFormZNModelMain::CounterText() const {
    return QString::number(m_count);
}

QString TFormZNModelMain::DeleteQuestion() const {
    return m_table.fieldTrim(QStringLiteral("ZNMODEL01")) + QLatin1Char('~') +
           m_table.fieldTrim(QStringLiteral("ZNMODEL02")) + QLatin1Char('\r') +
           m_table.fieldTrim(QStringLiteral("ZNMODEL03")) + QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

// ---------------------------------------------------------------- pickers

void TFormZNModelMain::PickDate() {
    // Outside an edit the click does nothing, because the boxes then show a stored row.
    if (editing()) xPickDateInto(this, xEditZNModel03);
}

void TFormZNModelMain::PickCode(TxEdit* box, const QString& code) {
    if (editing()) xPickInto(this, box, code);
}

void TFormZNModelMain::PickCorp() {
    if (!editing()) return;
    TFormCorpSeek seek(this);
    seek.FilterOn = 0;
    seek.Filter.clear();
    // A cancelled search leaves both boxes as they were. An accepted one replaces number and name
    // together, so the row never gets one company's number with another's name.
    if (seek.exec() != QDialog::Accepted) return;
    xEditZNModel07->SetText(seek.ResultNo);
    xEditZNModel08->SetText(seek.ResultName);
}

// ---------------------------------------------------------------- buttons

qint64 TFormZNModelMain::SearchRecord() {
    TFormZNModelSeek dialog(this);
    // The dialog gets this company's row count and query from the caller, as it searches beyond
    // them. Answering 0 means that no row was picked.
    dialog.CallerCount = m_count;
    dialog.CallerFilter = m_query;
    if (dialog.exec() != TFormZNModelSeek::ResultOK) return 0;
    return dialog.PickedRecNo;
}

void TFormZNModelMain::AllRecords() {
    {
        // The grid reads nothing while the other window may close the table.
        const qb::kit::ControlsDisabled frozen(m_table);
        // Created after the freeze, this window and its own data set are gone before the grid is
        // released at the end of the block.
        TFormZNModelAll all(this);
        all.CallerTable = &m_table;
        all.exec();
    }
    // Needed after the block because the table may have been closed, emptied or refilled
    // meanwhile. The list returns to this company's rows and stands on the last one.
    SetCompanyQuery();
}

void TFormZNModelMain::PrintRecords() {
    if (!m_table.active()) return;
    // The report takes the company's number as stored now.
    followOwner();
    TFormZNScope44 scope(this);
    scope.exec();
    // Kind 0 is a cancelled range dialog; leaving here keeps the table's query and position
    // untouched.
    if (scope.ScopeKind == 0) return;
    const qb::company::ModelReportRange range =
        qb::company::ModelReportOf(CorpNo, CorpName, scope.ScopeKind, scope.ScopeFrom, scope.ScopeTo);
    {
        const qb::kit::ControlsDisabled frozen(m_table);
        // The position is noted before the report's query replaces the list's; 0 marks that there
        // was no current row, and the list then returns to its last row.
        const qint64 rec = m_table.eof() ? 0 : m_table.recNo();
        // Declared after the freeze, so it runs before the freeze ends: the grid never shows the
        // report's rows. The query goes back first and the record is looked up under it. If the
        // table was closed in the meantime, nothing is restored.
        const auto restore = qScopeGuard([&] {
            if (!m_table.active()) return;
            m_table.setQuery(m_query);
            if (rec > 0)
                m_table.go(rec);
            else
                m_table.goBottom();
        });
        m_table.setQuery(range.query);
        TZNPrt3A print;
        print.PrintTable = &m_table;
        print.RangeFlag = 1;
        print.Run(range.title);
    }
    RefreshList();
}

void TFormZNModelMain::Settings() {
    TFormZNModelSet dialog(this);
    if (dialog.exec() != TFormZNModelSet::ResultOK) return;
    // The captions are read back from the settings file and not taken from the dialog, so the
    // window shows what a later opening will read.
    m_labels = qb::company::LoadModelLabels();
    ApplyLabels();
}
