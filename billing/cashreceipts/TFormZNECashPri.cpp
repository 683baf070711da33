/*
 * Shows one customer's receipts from ZNECASH.DBF in a small window that stays on top. FormShow
 * opens the table and LoadHistory narrows it by the GuestName and GuestNo set beforehand, so the
 * window has to be shown before the history is loaded. Each further LoadHistory replaces the query
 * on the same open data set, which is how the window passes from one customer to the next.
 */
#include "billing/cashreceipts/TFormZNECashPri.h"

#include "billing/cashreceipts/ECashGrid.h"
#include "billing/cashreceipts/ECashRecords.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::billing;
using qb::kit::TxColumn;

namespace {

// Shared by the window position, the grid and the Excel export.
const QString kECashPriKey = QStringLiteral("ZNECashPri2");

} // namespace

TFormZNECashPri::TFormZNECashPri(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNECashPri"));
    setWindowTitle(QStringLiteral(" 개별 발행이력"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(kECashPriKey, 120, 120);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kECashPriKey);
    DBGrid1->setColumns(
        {ECashColumn("ZNEC01", 76), ECashColumn("ZNEC02", 64), ECashColumn("ZNEC03", 40),
         ECashColumn("ZNEC04", 120), ECashColumn("ZNEC05", 80), ECashColumn("ZNEC06", 80, 'R', "###,###,##0"),
         ECashColumn("ZNEC07", 70, 'R', "##,###,##0"), ECashColumn("ZNEC08", 70, 'R', "##,###,##0"),
         ECashColumn("ZNEC09", 80, 'R', "###,###,##0"), ECashColumn("ZNEC10", 64), ECashColumn("ZNEC11", 72),
         ECashColumn("ZNEC12", 76), ECashColumn("ZNEC13", 130), ECashColumn("ZNEC16", 30, 'C'),
         ECashColumn("ZNEC17", 120), ECashColumn("ZNEC18", 80)});
    // The export gets its own field list: the receipt number comes first, and ZNEC08 and ZNEC16,
    // which the grid shows, are not in it.
    ActionExcel = xAddExcelItem(
        DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), kECashPriKey,
        {{"ZNEC18", "문서번호"},
         {"ZNEC01", "발행일자"},
         {"ZNEC02", "년월"},
         {"ZNEC03", "구분"},
         {"ZNEC04", "신분확인"},
         {"ZNEC05", "승인번호"},
         {"ZNEC06", "공급가액"},
         {"ZNEC07", "부가세"},
         {"ZNEC09", "합계금액"},
         {"ZNEC10", "승인상태"},
         {"ZNEC13", "취소사유"},
         {"ZNEC11", "원거래"},
         {"ZNEC12", "원거래일"},
         {"ZNEC17", "품목"}});
    DBGrid1->addLayoutItems(2);
    ButtonClose = new QPushButton(QStringLiteral("확인[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCount, 1);
    bottom->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    setFixedSize(940, 400);

    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_Escape, ButtonClose);

    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
}

TFormZNECashPri::~TFormZNECashPri() = default;

void TFormZNECashPri::FormShow() {
    // Opens in the order of ZNEC01, the issue date, not by receipt number.
    ShowECashTable(DBGrid1, m_table, xServerName(), QStringLiteral("ZNEC01"), formColor());
}

void TFormZNECashPri::FormClose() {
    CloseECashTable(DBGrid1, m_table);
}

void TFormZNECashPri::LoadHistory() {
    qb::kit::WaitCursor hourglass;
    setWindowTitle(QStringLiteral(" 개별발행이력 : ") + xTrim(GuestName));
    // Without an open table only the caption changes; the count keeps its former text.
    if (!m_table.active()) return;
    // Compared at the field's full width, so that a blank number does not
    // find every receipt; a receipt without a customer number is someone's
    // only by its name.
    QString query = QStringLiteral("ZNEC14 = ") + xQuoted(xPadLeft(xTrimRight(GuestNo), 10));
    // The number "123" is compared as seven blanks and "123", and the name plays no part. A blank
    // number becomes ten blanks, which every receipt without a number would match, so the name,
    // padded to 30, is required as well.
    if (xIsBlank(GuestNo))
        query += QStringLiteral(" .and. ZNEC15 = ") + xQuoted(xPadRight(xTrimRight(GuestName), 30));
    m_table.setQuery(query);
    // Puts the data set on the first receipt of the new query before the grid is drawn again.
    m_table.goTop();
    LabelCount->setText(QStringLiteral("%1 건").arg(m_table.count()));
    DBGrid1->refresh();
}
