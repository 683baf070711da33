/*
 * Feeds the rows of an Excel sheet into the open destination code table. Run switches the table to
 * postcode order, holds the grid still and opens the import window, which hands each row back to
 * ImportRow. ImportRow copies the cells, converts the codes and passes the field assignments to
 * the import run as a callback. The table is held by reference, so it must outlive this object.
 */
#include "orders/desk/TZNSongTRimport.h"

#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QScopeGuard>

using qb::tables::DataSet;

namespace {
const QString kPost = QStringLiteral("POST");
}

TZNSongTRimport::TZNSongTRimport(DataSet& table, qb::kit::TxDBGrid* grid) : m_table(table), m_grid(grid) {}

QString TZNSongTRimport::title() {
    return QStringLiteral("표준 엑셀포맷을 지원합니다.");
}

void TZNSongTRimport::Run(QWidget* parent) {
    const int order = m_table.order();
    m_table.setOrderTag(kPost);
    if (m_grid) m_grid->freeze();
    // The guard also runs when the import leaves by an exception. The order goes back before the
    // grid thaws, so the grid does not follow the table in postcode order.
    const auto restore = qScopeGuard([&] {
        if (!m_table.active()) return;
        m_table.setOrder(order);
        if (m_grid) m_grid->unfreeze();
    });
    TFormExcel2DBF import(parent);
    import.Title = title();
    import.Table = &m_table;
    import.OnImportRow = [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return ImportRow(run, cells);
    };
    import.exec();
}

qb::excel::RowOutcome TZNSongTRimport::ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    // The columns as the window's export names them.
    static const QHash<QString, QString> captions = {
        {kPost, QStringLiteral("우편번호")},           {QStringLiteral("DONG"), QStringLiteral("행정구역")},
        {QStringLiteral("TCODE"), QStringLiteral("지점코드")}, {QStringLiteral("TNAME"), QStringLiteral("지점명")},
        {QStringLiteral("BCODE"), QStringLiteral("분류코드")}, {QStringLiteral("TCODE2"), QStringLiteral("항공")},
        {QStringLiteral("TCODE3"), QStringLiteral("도서")}};
    run.setCaptions(captions);
    // Seven cells are read whatever the row holds, so the caller has to supply indexes 0 to 6.
    for (size_t i = 0; i < Cells.size(); ++i)
        Cells[i] = cells[i];
    if (xIsBlank(Cells[0])) return run.blank();
    const QString post = qb::excel::PostcodeCell(cells[0], run.caption(kPost));
    run.nameRow(post);
    // Codes are kept whole or not at all: a cut one would send parcels elsewhere.
    const auto code = [&](const QString& field, size_t n) {
        return qb::excel::CodeCell(cells[n], m_table.fieldWidth(field), run.caption(field));
    };
    // The codes are converted ahead of store, not in its callback, so a code too long for its
    // field is met before any field is set.
    const QString branch = code(QStringLiteral("TCODE"), 2), sorting = code(QStringLiteral("BCODE"), 4),
                  air = code(QStringLiteral("TCODE2"), 5), island = code(QStringLiteral("TCODE3"), 6);
    // LookupBranch looks for a substring in this text. An empty cell keeps its comma: postcode
    // 06236, no area, branch name 강남 and sorting code A12 give "06236,,강남,A12".
    const QString etc =
        QStringList({post, xTrim(Cells[1]), xTrim(Cells[3]), xTrim(Cells[4])}).join(QLatin1Char(','));
    return run.store(m_table, {kPost, 1, {{kPost, post, true}}}, [&] {
        m_table.setField(kPost, post);
        m_table.setField(QStringLiteral("DONG"), Cells[1]);
        m_table.setField(QStringLiteral("TCODE"), branch);
        m_table.setField(QStringLiteral("TNAME"), Cells[3]);
        m_table.setField(QStringLiteral("BCODE"), sorting);
        m_table.setField(QStringLiteral("TCODE2"), air);
        m_table.setField(QStringLiteral("TCODE3"), island);
        m_table.setField(QStringLiteral("ETC"), etc);
    });
}
