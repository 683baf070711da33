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
    for (size_t i = 0; i < Cells.size(); ++i)
        Cells[i] = cells[i];
    if (xIsBlank(Cells[0])) return run.blank();
    const QString post = xTrim(Cells[0]);
    const QString etc =
        QStringList({post, xTrim(Cells[1]), xTrim(Cells[3]), xTrim(Cells[4])}).join(QLatin1Char(','));
    return run.store(m_table, {kPost, 1, {{kPost, post, true}}}, [&] {
        m_table.setField(kPost, post);
        m_table.setField(QStringLiteral("DONG"), Cells[1]);
        m_table.setField(QStringLiteral("TCODE"), Cells[2]);
        m_table.setField(QStringLiteral("TNAME"), Cells[3]);
        m_table.setField(QStringLiteral("BCODE"), Cells[4]);
        m_table.setField(QStringLiteral("TCODE2"), Cells[5]);
        m_table.setField(QStringLiteral("TCODE3"), Cells[6]);
        m_table.setField(QStringLiteral("ETC"), etc);
    });
}
