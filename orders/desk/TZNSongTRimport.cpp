#include "orders/desk/TZNSongTRimport.h"

#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"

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
    import.OnImportRow = [this](const QString& choice, const TFormExcel2DBF::Cells& cells, QString& answer) {
        ImportRow(choice, cells, answer);
};
import.exec();
}

void TZNSongTRimport::ImportRow(const QString& choice, const TFormExcel2DBF::Cells& cells, QString& answer) {
    for (size_t i = 0; i < Cells.size(); ++i)
        Cells[i] = cells[i];
    if (xIsBlank(Cells[0])) {
        answer = QStringLiteral("E");
        return;
    }
    const QString post = xTrim(Cells[0]);
    // Emptying the table reopens it: the postcode order is chosen again.
    if (m_table.tagName(m_table.order()).compare(kPost, Qt::CaseInsensitive) != 0) m_table.setOrderTag(kPost);
    if (choice == QLatin1String("skip") && qb::orders::seekExact(m_table, kPost, post)) {
        answer = QStringLiteral("D");
        return;
    }
    const QString etc =
        QStringList({post, xTrim(Cells[1]), xTrim(Cells[3]), xTrim(Cells[4])}).join(QLatin1Char(','));
    m_table.append([&](DataSet& d) {
        d.setField(kPost, post);
        d.setField(QStringLiteral("DONG"), Cells[1]);
        d.setField(QStringLiteral("TCODE"), Cells[2]);
        d.setField(QStringLiteral("TNAME"), Cells[3]);
        d.setField(QStringLiteral("BCODE"), Cells[4]);
        d.setField(QStringLiteral("TCODE2"), Cells[5]);
        d.setField(QStringLiteral("TCODE3"), Cells[6]);
        d.setField(QStringLiteral("ETC"), etc);
    });
    answer = QStringLiteral("N");
}
