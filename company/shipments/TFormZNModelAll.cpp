/*
 * Lists shipment rows without a company query, so rows of different dealers stand together, and
 * lets the user delete, search, sort, export and import them. The constructor hands settings,
 * grid, counter label and buttons to the base list form; the overrides then open the table, word
 * the delete question and run the dialogs. Grid, export and import work on the one data set
 * m_table. Export and import hold back the display meanwhile and release it through scope guards,
 * so it is released however they end.
 */
#include "company/shipments/TFormZNModelAll.h"

#include "company/shipments/ModelDialogs.h"
#include "company/shipments/ModelRecords.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::Right;

TFormZNModelAll::TFormZNModelAll(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNModelAll"));
    setWindowTitle(QStringLiteral(" 전체 일련번호 출고현황 "));
    setModal(true);

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("ModelAll1");
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = QStringLiteral("ModelAll1");
    s.sortSection = QStringLiteral("ModelAll1");
    s.startAtLast = true;
    configure(s);

    LabelPlace = new QLabel(this);
    LabelPlace->setObjectName(QStringLiteral("LabelPlace"));
    setCounterLabel(LabelPlace);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(ModelGridColumns(qb::company::LoadModelLabels()));
    DBGrid1->addLayoutItems(1);
    setGrid(DBGrid1);

    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonSort->setObjectName(QStringLiteral("ButtonSort"));
    ButtonExport = actionButton("ButtonExport", QStringLiteral("엑셀로 저장하기[F7]"), Right::Prt, Qt::Key_F7,
                                [this] { ExportExcel(); });
    ButtonImport = actionButton("ButtonImport", QStringLiteral("엑셀을 붙여넣기[F8]"), Right::Rep, Qt::Key_F8,
                                [this] { ImportExcel(); });
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonClose); });

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(LabelPlace);
    top->addWidget(createNavigator());
    auto* keys = new QHBoxLayout;
    for (QPushButton* b : {ButtonDelete, ButtonSearch, ButtonSort, ButtonExport, ButtonImport})
        keys->addWidget(b);
    keys->addStretch(1);
    keys->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->setSpacing(4);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(keys);
    resize(1200, 600);
}

TFormZNModelAll::~TFormZNModelAll() = default;

void TFormZNModelAll::OpenTables() {
    // m_table is a member that can be closed and opened again, so it is handed to the list only
    // when the list does not hold it yet.
    OpenZNMODEL(xServerName(), m_table, xAutoSave(), false);
    if (table() != &m_table) setTable(&m_table);
}

void TFormZNModelAll::CloseTables() {
    m_table.close();
}

QString TFormZNModelAll::DeleteQuestion() const {
    // The carriage returns part range, date and question: serials A100 to A120 shipped on
    // 2024.05.01 give "A100~A120", then "2024.05.01", then the question.
    return m_table.fieldTrim(QStringLiteral("ZNMODEL01")) + QLatin1Char('~') +
           m_table.fieldTrim(QStringLiteral("ZNMODEL02")) + QLatin1Char('\r') +
           m_table.fieldTrim(QStringLiteral("ZNMODEL03")) + QStringLiteral("\r\r확실히 삭제하겠습니까 ?");
}

qint64 TFormZNModelAll::SearchRecord() {
    TFormZNModelSeek dialog(this);
    // Any ending but ResultOK answers 0, which stands for no row picked; otherwise the answer is a
    // record number.
    if (dialog.exec() != TFormZNModelSeek::ResultOK) return 0;
    return dialog.PickedRecNo;
}

void TFormZNModelAll::SortTable() {
    TFormZNModelSort dialog(this);
    runSortDialog(dialog);
}

void TFormZNModelAll::ExportExcel() {
    if (!m_table.active()) return;
    DBGrid1->freeze();
    const auto thaw = qScopeGuard([this] { DBGrid1->unfreeze(); });
    xExcelFromTable(this, &m_table, qb::company::ModelExcelColumns(), QStringLiteral("ZNModelAll"));
    ShowCurrent();
}

void TFormZNModelAll::ImportExcel() {
    if (!m_table.active()) return;
    qb::tables::DataSet* table = &m_table;
    // The user's order is noted before the switch, because ImportModelRow works on tag ZNMODEL01
    // and leaves the table on it; without the note the chosen sort could not be put back.
    const int order = table->order();
    table->setOrderTag(QStringLiteral("ZNMODEL01"));
    table->disableControls();
    // Declared before the dialog, this guard runs after the dialog is destroyed. Controls are
    // enabled first, even when the import left the table closed; order, list and cursor follow
    // only on an open table.
    const auto restore = qScopeGuard([this, table, order] {
        table->enableControls();
        if (!table->active()) return;
        table->setOrder(order);
        RefreshList();
        ShowCurrent();
    });
    TFormExcel2DBF dialog(this);
    dialog.Title = ImportTitle();
    dialog.Table = table;
    // Emptying the table needs it alone: the opener's data set is closed meanwhile.
    dialog.ViewDataSet = CallerTable;
    // The captured pointer leads to a member, which outlives the dialog. The outcome goes back
    // unchanged, so the importer learns of a refused or blank row.
    dialog.OnImportRow = [table](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return qb::company::ImportModelRow(run, *table, cells);
    };
    dialog.exec();
}
