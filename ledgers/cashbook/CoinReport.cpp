/*
 * Gives the ledger reports their common ground: the template name and page layout come from the
 * Shape, and Figure() formats the numbers. CoinSummaryReport adds the walk over the caller's open
 * table in ZNB02 order.
 */
#include "ledgers/cashbook/CoinReport.h"

#include "core/module/xModule.h"
#include "core/tables/DataSet.h"
#include "ledgers/common/LedgerBalance.h"

namespace qb::ledgers {

CoinReport::CoinReport(const Shape& shape) : m_shape(shape) {}

QString CoinReport::Figure(qint64 value, const QString& mask) {
    static const QString wide = QStringLiteral("999,999,999,999,999,999");
    // The wide mask does the grouping and the caller's mask gives only the width: 1234567 with
    // "99,999" stays "1,234,567", since rightJustified pads but does not cut.
    return xTrim(xFormat(QString::number(value), wide)).rightJustified(mask.size());
}

bool CoinReport::loadForm() {
    return TxFormReport::loadForm(QLatin1String(m_shape.jobName) + QStringLiteral(".TXT"), m_shape.lastIndex);
}

void CoinReport::run(kit::TxCursor& table, const QString& title) {
    TxFormReport::run(table, {title, QLatin1String(m_shape.jobName), m_shape.footerLines, AskRange});
}

void CoinReport::header() {
    printHeader(m_shape.headerLines, headerFields(".HEAD", m_title));
}

void CoinSummaryReport::Execute(const QString& title) {
    m_title = title;
    if (!Table || !loadForm()) return;
    // Must stand before the order changes; its destructor restores the caller's place after run()
    // returns.
    const KeptPlace kept(*Table);
    Table->setOrderTag(QStringLiteral("ZNB02"));
    Table->goTop();
    run(*Table, title);
}

} // namespace qb::ledgers
