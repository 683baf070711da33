/*
 * Shows the receipts of one customer from ZNECASH.DBF in a read-out grid with a count below it.
 * FormShow() opens the table and ties it to the grid, LoadHistory() narrows it to GuestNo, and
 * FormClose() lets both go. The order matters: LoadHistory() needs the table FormShow() opened,
 * and reads GuestNo and GuestName, which must be set by then.
 */
#include "billing/TFormZNECashPri.h"

#include "billing/ECashRecords.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/xModule.h"
#include "core/xModuleQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::billing;
using qb::kit::TxColumn;

namespace {

// One key for the window position, the grid and the Excel item.
const QString kKey = QStringLiteral("ZNECashPri2");

// Takes the heading from ECashCaption(); without a format the column gets an empty one.
TxColumn column(const char* field, int width, char align = 'L', const char* format = nullptr) {
    const QString f = QLatin1String(field);
    return TxColumn(f, ECashCaption(f), width, align, format ? QString::fromUtf8(format) : QString());
}

} // namespace

TFormZNECashPri::TFormZNECashPri(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNECashPri"));
    setWindowTitle(QStringLiteral(" 개별 발행이력"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(kKey, 120, 120);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kKey);
    DBGrid1->setColumns({column("ZNEC01", 76), column("ZNEC02", 56), column("ZNEC03", 40),
                         column("ZNEC04", 120), column("ZNEC05", 72),
                         column("ZNEC06", 80, 'R', "###,###,##0"), column("ZNEC07", 70, 'R', "##,###,##0"),
                         column("ZNEC08", 70, 'R', "##,###,##0"), column("ZNEC09", 80, 'R', "###,###,##0"),
                         column("ZNEC10", 64), column("ZNEC11", 72), column("ZNEC12", 76),
                         column("ZNEC13", 130), column("ZNEC16", 30, 'C'), column("ZNEC17", 120),
                         column("ZNEC18", 80)});
    // The Excel list is separate from the grid's columns, with its own order and headings, so a
    // new field needs an entry in both.
    ActionExcel = xAddExcelItem(
        DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), kKey,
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
    DBGrid1->addFontItem(QStringLiteral("&2. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    DBGrid1->addResetItem(
        QStringLiteral("&3. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));
    ButtonClose = new QPushButton(QStringLiteral("확인[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCount, 1);
    bottom->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    resize(900, 380);

    onClick(ButtonClose, [this] { close(); });
    // Escape is bound to the button, so key and click share the one close() handler.
    bindKey(Qt::Key_Escape, ButtonClose);

    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
}

TFormZNECashPri::~TFormZNECashPri() = default;

void TFormZNECashPri::FormShow() {
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    // A table that cannot be opened has been reported; the list shows empty.
    qb::kit::guarded([this] {
        OpenZNECASH(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("ZNEC01"));
    });
    // A null cursor keeps the grid off a table that did not open.
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
}

void TFormZNECashPri::FormClose() {
    // The layout is kept first, while the grid still has its table; the grid then lets go of the
    // table before it closes, so it is never left pointing at a closed one.
    DBGrid1->saveLayout();
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

void TFormZNECashPri::LoadHistory() {
    qb::kit::WaitCursor hourglass;
    // The title is set before the table is tested, so it names the customer even when the list
    // stays empty.
    setWindowTitle(QStringLiteral(" 개별발행이력 : ") + xTrim(GuestName));
    if (!m_table.active()) return;
    // Compared at the field's full width, so a blank number finds the
    // receipts without one rather than every receipt.
    m_table.setQuery(QStringLiteral("ZNEC14 = ") + xQuoted(xPadLeft(xTrimRight(GuestNo), 10)));
    // The query comes before the move and the count, so both work on this customer's receipts.
    m_table.goTop();
    LabelCount->setText(QStringLiteral("%1 건").arg(m_table.count()));
    DBGrid1->refresh();
}
