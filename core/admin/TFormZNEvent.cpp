/*
 * Shows the log ZNEVENT.DBF in a grid, colours rows by their action, and offers sorting, an export
 * by date range and the restore of a deleted record. FormShow() opens the table and hands it to
 * the grid as its cursor, so grid, export and restore share one record position in m_table. Code
 * that moves this position ends with followRecord(), which sets the restore button from
 * recallable(). The restoring itself is left to the hook OnRecall; the workbook is written by
 * OnExport, which the constructor fills with a default that can be replaced.
 */
#include "core/admin/TFormZNEvent.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/kit/xZNScope92.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

using qb::kit::TxColumn;

namespace {

const QString kLayout = QStringLiteral("uZNEvent");
const QString kAction = QStringLiteral("ZNEVENT04");
const QString kKey = QStringLiteral("ZNEVENT05");

// Action words in red (deleted) and blue (changed); the key of a start or end
// in red. In the selected row these texts are yellow.
class EventDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // The colour of a cell may depend on another cell of its row, so the action's text is fetched
    // through index.sibling(). The action column is found by field name, which keeps this working
    // if the columns are listed in another order.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const qb::kit::TxGridModel*>(index.model());
        if (!model) return;
        const QList<TxColumn>& cols = model->columns();
        int actionColumn = -1;
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].field == kAction) actionColumn = i;
        // Without an action column no row can be judged, and the cells keep the grid's own
        // colours.
        if (actionColumn < 0) return;
        const QColor colour = TFormZNEvent::TextColour(
            cols[index.column()].field, index.sibling(index.row(), actionColumn).data().toString(),
            option->state & QStyle::State_Selected);
        if (!colour.isValid()) return;
        // Qt paints selected text with HighlightedText and other text with Text; setting both
        // makes the colour hold in either state.
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, colour);
    }
};

} // namespace

TFormZNEvent::TFormZNEvent(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNEvent"));
    setWindowTitle(QStringLiteral(" 이벤트관리자"));
    setModal(true);
    setPositionKey(kLayout, 200, 200);
    m_table.setTableName(QStringLiteral("ZNEVENT.DBF"));
    // The lambda captures nothing and works on the owner and cursor it is given, so it exports
    // whatever query and order the caller has put on the table.
    OnExport = [](QWidget* owner, qb::kit::TxCursor& table) {
        QList<TFormDBF2Excel::FieldPair> fields;
        for (const auto& [field, caption] : ExportColumns())
            fields.append({field, caption});
        xExcelFromTable(owner, &table, fields, QStringLiteral("ZNEVENT"));
    };

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setGridName(kLayout);
    Grid->setColumns({{QStringLiteral("ZNEVENT01"), QStringLiteral("작업일자"), 80},
                      {QStringLiteral("ZNEVENT02"), QStringLiteral("시 간"), 50},
                      {QStringLiteral("ZNEVENT03"), QStringLiteral("구분"), 40},
                      {QStringLiteral("ZNEVENT04"), QStringLiteral("작업"), 40},
                      {QStringLiteral("ZNEVENT05"), QStringLiteral("변경전번호"), 90},
                      {QStringLiteral("ZNEVENT06"), QStringLiteral("변경후번호"), 90},
                      {QStringLiteral("ZNEVENT07"), QStringLiteral("작업자ID"), 110}});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate() does not take ownership; the grid as parent is what frees the delegate.
    Grid->setItemDelegate(new EventDelegate(Grid));
    ItemOrderDate = Grid->addPopupItem(QStringLiteral("&1. 작업일자순 정렬"),
                                       [this] { OrderBy(QStringLiteral("ZNEVENT01")); });
    ItemOrderKey = Grid->addPopupItem(QStringLiteral("&2. 고객번호순 정렬"),
                                      [this] { OrderBy(QStringLiteral("ZNEVENT05")); });
    ItemExport = Grid->addPopupItem(QStringLiteral("&3. 범위설정 후 엑셀저장"), [this] { ExportRange(); });
    Grid->addLayoutItems(4);

    ButtonRecall = new QPushButton(QStringLiteral("삭제자료복구[F2]"), this);
    ButtonRecall->setObjectName(QStringLiteral("ButtonRecall"));
    ButtonClose = new QPushButton(QStringLiteral("확인[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Push buttons in a dialog are autoDefault, so Enter would press one of them; here the keys
    // are F2 and Esc.
    for (QPushButton* b : {ButtonRecall, ButtonClose})
        b->setAutoDefault(false);
    onClick(ButtonRecall, [this] { RecallRecord(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F2, ButtonRecall);
    bindKey(Qt::Key_Escape, ButtonClose);
    connect(Grid, &qb::kit::TxDBGrid::recordChanged, this, [this] { followRecord(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonRecall);
    buttons->addWidget(ButtonClose);
    auto* l = new QGridLayout(this);
    l->addWidget(Grid, 0, 0);
    l->addLayout(buttons, 1, 0);
    // Designed size: a sizeable window would take the kit's default of 1022 x 640,
    // which at its default place runs off a 768-line screen.
    setFixedSize(600, 480);
}

TFormZNEvent::~TFormZNEvent() = default;

void TFormZNEvent::FormShow() {
    Grid->setFixedColor(qb::kit::toQColor(formColor()));
    ItemExport->setEnabled(bool(OnExport));
    // A log that cannot be opened has been reported; the window shows empty.
    qb::kit::guarded([this] {
        OpenZNEVENT(xServerName(), m_table, false, false);
        m_table.goBottom();
    });
    // If opening threw, goBottom() was skipped and the table may not be active; the grid then gets
    // no cursor at all.
    Grid->setCursor(m_table.active() ? &m_table : nullptr);
    Grid->loadLayout();
    Grid->markSortColumn();
    Grid->refresh();
    followRecord();
}

void TFormZNEvent::FormClose() {
    // The layout is saved while the grid still has its data, and the grid lets go of the cursor
    // before the table closes, so it cannot read from a closed table.
    Grid->saveLayout();
    Grid->setCursor(nullptr);
    m_table.close();
}

// A deletion not yet undone: one restored already keeps its "복구성공", which a
// second press (its number now taken by the restored record) would overwrite.
bool TFormZNEvent::recallable() const {
    // The order of the tests matters: fields are read after it is known that the table is open and
    // stands on a record.
    return m_table.active() && !m_table.eof() && xTrim(m_table.field(kAction)) == QStringLiteral("삭제") &&
           xTrim(m_table.field(QStringLiteral("ZNEVENT06"))) != QStringLiteral("복구성공");
}

void TFormZNEvent::followRecord() {
    ButtonRecall->setEnabled(recallable());
}

void TFormZNEvent::OrderBy(const QString& tag) {
    if (!m_table.active()) return;
    m_table.setOrderTag(tag);
    Grid->markSortColumn();
    Grid->refresh();
    followRecord();
}

// The test is repeated here because the method is public and can be called without the button,
// whose state followRecord() controls.
void TFormZNEvent::RecallRecord() {
    if (!recallable()) return;
    const QString module = m_table.field(QStringLiteral("ZNEVENT03"));
    // This refusal comes before the log is touched: ZNEVENT06 stays as it was and the row remains
    // recallable. The text is trimmed for the comparison, while the hook receives module and key
    // as the fields hold them.
    if (xTrim(module) == QStringLiteral("CRD")) {
        xMessage(QStringLiteral("주차관리에서는 지원되지 않는 기능입니다"));
        return;
    }
    const QString key = m_table.field(kKey);
    // The log record stays locked while the hook restores; without a hook
    // nothing can be restored.
    m_table.change([&](qb::tables::DataSet& d) {
        // A missing hook counts as a failure. "복구성공" makes recallable() false for this row from
        // now on; "복구실패" does not, so the restore can be tried again.
        const bool restored = OnRecall ? OnRecall(key, module) : false;
        d.setField(QStringLiteral("ZNEVENT06"),
                   restored ? QStringLiteral("복구성공") : QStringLiteral("복구실패"));
    });
    // Moves on to the next record in the current order, ready for another F2. On the last of five
    // records skip() runs past the end, and goBottom() returns to the fifth.
    m_table.skip(1);
    if (m_table.eof()) m_table.goBottom();
    Grid->refresh();
    followRecord();
}

// The action colours its own cell for "삭제" and "수정", but the key cell for "시작" and "종료". For
// example, ZNEVENT04 with "수정" gives blue, or yellow when selected, while ZNEVENT05 in the same
// row gives an invalid colour.
QColor TFormZNEvent::TextColour(const QString& field, const QString& action, bool selected) {
    const QString a = xTrim(action);
    QColor colour;
    if (field == kAction && a == QStringLiteral("삭제"))
        colour = Qt::red;
    else if (field == kAction && a == QStringLiteral("수정"))
        colour = Qt::blue;
    else if (field == kKey && (a == QStringLiteral("시작") || a == QStringLiteral("종료")))
        colour = Qt::red;
    // An invalid colour stays invalid in the selected row, so plain cells keep the grid's
    // selection colour.
    if (colour.isValid() && selected) colour = Qt::yellow;
    return colour;
}

QString TFormZNEvent::RangeQuery(int kind, const QString& from, const QString& to) {
    const QString field = QStringLiteral("ZNEVENT01");
    switch (kind) {
    case 1:
        return field + QStringLiteral(" = ") + xQuoted(from);
    case 2:
        // The dates are compared as text, and the bounds lie just outside the days of a month.
        // "2024.05" gives "2024.05.00" and "2024.05.32", both excluded: "2024.05.01" to
        // "2024.05.31" match, "2024.06.01" does not.
        return QStringLiteral("( ") + xQuoted(from + QStringLiteral(".00")) + QStringLiteral(" < ") + field +
               QStringLiteral(" ) .and. ( ") + xQuoted(from + QStringLiteral(".32")) + QStringLiteral(" > ") +
               field + QStringLiteral(" )");
    case 3:
        return QStringLiteral("( ") + field + QStringLiteral(" >= ") + xQuoted(from) +
               QStringLiteral(" ) .and. ( ") + field + QStringLiteral(" <= ") + xQuoted(to) +
               QStringLiteral(" )");
    default:
        // An empty query would mean no filter at all, that is, the whole log; ExportRange()
        // therefore stops when it gets one.
        return {};
    }
}

QList<QPair<QString, QString>> TFormZNEvent::ExportColumns() {
    return {{QStringLiteral("ZNEVENT01"), QStringLiteral("작업일자")},
            {QStringLiteral("ZNEVENT02"), QStringLiteral("시간")},
            {QStringLiteral("ZNEVENT03"), QStringLiteral("구분")},
            {QStringLiteral("ZNEVENT04"), QStringLiteral("작업")},
            {QStringLiteral("ZNEVENT05"), QStringLiteral("변경전번호")},
            {QStringLiteral("ZNEVENT06"), QStringLiteral("변경후번호")},
            {QStringLiteral("ZNEVENT07"), QStringLiteral("작업자ID")}};
}

void TFormZNEvent::ExportRange() {
    if (!m_table.active() || !OnExport) return;
    TFormZNScope92 scope(this);
    if (scope.exec() != TFormZNScope92::ResultOK) return;
    const QString query = RangeQuery(scope.ScopeKind, scope.FromText, scope.ToText);
    if (query.isEmpty()) return;

    // Order and position are noted before anything is changed, since the export works on the very
    // cursor that the grid shows. The grid is frozen meanwhile so that it does not follow the
    // export through the records.
    const int order = m_table.order();
    const qint64 recNo = m_table.recNo();
    Grid->freeze();
    auto restore = [&] {
        m_table.setOrder(order);
        // The query is lifted before go(): the record the user stood on may lie outside the
        // exported range.
        m_table.setQuery(QString());
        m_table.go(recNo);
        Grid->unfreeze();
        Grid->refresh();
        followRecord();
    };
    try {
        // The export runs in key order whatever order the grid has; goTop() comes after order and
        // query so that it lands on the first record of the range.
        m_table.setOrderTag(QStringLiteral("ZNEVENT05"));
        m_table.setQuery(query);
        m_table.goTop();
        OnExport(this, m_table);
    } catch (...) {
        // A failed export must not leave the log filtered or the grid frozen, so the state is put
        // back before the error goes on to the caller.
        restore();
        throw;
    }
    restore();
}
