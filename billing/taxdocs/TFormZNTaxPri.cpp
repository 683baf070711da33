/*
 * Lists the ZNTAX.DBF documents of one business registration number in a read-only grid, with
 * their count below and an Excel export. The constructor builds the grid and names the table;
 * OpenTables opens it, sorts it by issue date and narrows it when CorpNo is already set.
 * ShowCompany then applies CorpName and CorpNo again, so both must be set before it is called.
 * Both paths go through companyQuery and leave the number of documents in m_count, which the
 * counter text reads.
 */
#include "billing/taxdocs/TFormZNTaxPri.h"

#include "billing/taxdocs/TaxGrid.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::billing::TaxColumn;

namespace {
// One key serves the window position, the grid layout and the Excel export, so changing it would
// cut the form off from what was saved under the old one.
const QString kTaxPriKey = QStringLiteral("ZNTaxPri2");
} // namespace

TFormZNTaxPri::TFormZNTaxPri(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNTaxPri"));
    setWindowTitle(QStringLiteral(" 개별 발행이력"));
    // Shown beside the register, which stays on top.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    configure({.positionKey = kTaxPriKey, .defaultTop = 120, .defaultLeft = 120, .gridName = kTaxPriKey, .sortSection = {}, .startAtLast = false});

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns({TaxColumn("ZNTAX01", 80), TaxColumn("ZNTAX02", 76), TaxColumn("ZNTAX29", 64),
                         TaxColumn("ZNTAX13", 80, true), TaxColumn("ZNTAX14", 70, true),
                         TaxColumn("ZNTAX15", 80, true), TaxColumn("ZNTAX05", 150), TaxColumn("ZNTAX06", 70),
                         TaxColumn("ZNTAX07", 160), TaxColumn("ZNTAX08", 120), TaxColumn("ZNTAX24", 70),
                         TaxColumn("ZNTAX25", 100), TaxColumn("ZNTAX26", 140), TaxColumn("ZNTAX28", 130)});
    setGrid(DBGrid1);
    qb::billing::KeepTaxAmountsWhole(DBGrid1);
    ActionExcel = xAddExcelItem(DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                                kTaxPriKey,
                                {{"ZNTAX01", "문서번호"},
                                 {"ZNTAX02", "발행일자"},
                                 {"ZNTAX29", "발행상태"},
                                 {"ZNTAX13", "공급가"},
                                 {"ZNTAX14", "부가세"},
                                 {"ZNTAX15", "합계금액"},
                                 {"ZNTAX05", "업체상호"},
                                 {"ZNTAX06", "대표자명"},
                                 {"ZNTAX07", "주소1"},
                                 {"ZNTAX08", "주소2"},
                                 {"ZNTAX24", "담당자명"},
                                 {"ZNTAX25", "휴대폰"},
                                 {"ZNTAX26", "이메일"}});
    DBGrid1->addLayoutItems(2);
    ButtonClose = addButton(qb::kit::ListButton::Close, QStringLiteral("확인[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(createNavigator());
    bottom->addWidget(LabelCount, 1);
    bottom->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    setFixedSize(940, 400);

    m_table.setTableName(QStringLiteral("ZNTAX.DBF"));
}

TFormZNTaxPri::~TFormZNTaxPri() = default;

namespace {

// The documents of the company with this registration number.
QString companyQuery(const QString& corpNo) {
    // The number stands inside a quoted literal, which a quote in the stored value would end
    // early, so quotes are taken out first. 1234567890 gives ( ZNTAX04 ="1234567890" ).
    return QStringLiteral("( ZNTAX04 =\"%1\" )").arg(xNoQuotes(corpNo));
}

} // namespace

void TFormZNTaxPri::OpenTables() {
    OpenZNTAX(xServerName(), m_table, false, false);
    // A company's documents are found through the company's tag and shown
    // by date: the list reads them, not the table.
    m_table.setQueriesThroughTags(true);
    m_table.setOrderTag(QStringLiteral("ZNTAX02"));
    // The company's documents from the first showing when the company is
    // known: the whole table is not counted for a list of a few.
    if (!CorpNo.isEmpty()) m_table.setQuery(companyQuery(CorpNo));
    // Kept in a member so that CounterText only has to format a number. Whatever changes the query
    // must set it again, as ShowCompany does.
    m_count = m_table.count();
    setTable(&m_table);
}

void TFormZNTaxPri::CloseTables() {
    m_table.close();
}

QString TFormZNTaxPri::CounterText() const {
    // A closed table gives an empty text, so a count left over from an earlier showing does not
    // appear.
    return m_table.active() ? QStringLiteral("%1 건").arg(m_count) : QString();
}

// Sets the caption, query, place and count anew on each call, which is why it serves a change of
// company in the open window as well as the first showing.
void TFormZNTaxPri::ShowCompany() {
    qb::kit::WaitCursor hourglass;
    setWindowTitle(QStringLiteral(" 개별발행이력 : ") + xTrim(CorpName));
    // The caption is already changed at this point; without an open table there is nothing to
    // query or count.
    if (!m_table.active()) return;
    {
        // The controls are held off while the query, the place and the count change. The block
        // ends before RefreshList, so the list is refreshed with the controls attached again and
        // the new m_count in place.
        qb::kit::ControlsDisabled detached(m_table);
        m_table.setQuery(companyQuery(CorpNo));
        m_table.goTop();
        m_count = m_table.count();
    }
    RefreshList();
    ShowCurrent();
}
