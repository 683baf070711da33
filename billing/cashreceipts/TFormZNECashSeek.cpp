/*
 * Runs the modal search for one cash receipt on a data set of its own. FormShow opens the table
 * under the caller's filter; RunSearch turns the typed text into an xBase filter, joins it to the
 * caller's and passes it to setQuery, which moves to the first hit and redraws the grid. Choose
 * copies the current record into the Found fields and closes, while cancel closes without copying.
 * RunSearch, Choose and cancel test first that the table is active, since opening it can fail.
 */
#include "billing/cashreceipts/TFormZNECashSeek.h"

#include "billing/cashreceipts/ECashGrid.h"
#include "billing/cashreceipts/ECashRecords.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace qb::billing;
using qb::kit::TxColumn;

TFormZNECashSeek::TFormZNECashSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("xEditSeek"), 0, QStringLiteral("red")}) {
    setObjectName(QStringLiteral("FormZNECashSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNECashSeek4"), 230, 40);

    xEditSeek = m_seek.Box;
    xEditSeek->setToolTip(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"));
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;
    auto* items = new QGroupBox(QStringLiteral("검색항목"), this);
    RadioButtonText =
        new QRadioButton(QStringLiteral("&1.영수증번호+신분확인+승인번호+고객명+/고객번호"), items);
    RadioButtonText->setObjectName(QStringLiteral("RadioButtonText"));
    RadioButtonText->setChecked(true);
    RadioButtonDate = new QRadioButton(QStringLiteral("&2.발행일자"), items);
    RadioButtonDate->setObjectName(QStringLiteral("RadioButtonDate"));

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(QStringLiteral("ZNECashSeek4"));
    DBGrid1->setColumns(
        {ECashColumn("ZNEC18", 80), ECashColumn("ZNEC01", 76), ECashColumn("ZNEC02", 64),
         ECashColumn("ZNEC14", 70), ECashColumn("ZNEC15", 110), ECashColumn("ZNEC03", 40),
         ECashColumn("ZNEC04", 120), ECashColumn("ZNEC05", 80), ECashColumn("ZNEC06", 80, 'R', "###,###,##0"),
         ECashColumn("ZNEC07", 70, 'R', "##,###,##0"), ECashColumn("ZNEC09", 80, 'R', "###,###,##0"),
         ECashColumn("ZNEC10", 64), ECashColumn("ZNEC13", 130), ECashColumn("ZNEC11", 72),
         ECashColumn("ZNEC12", 76), ECashColumn("ZNEC17", 120)});
    DBGrid1->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));

    auto* il = new QHBoxLayout(items);
    il->addWidget(RadioButtonText);
    il->addWidget(RadioButtonDate);
    il->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelResult, 1);
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);
    auto* l = new QGridLayout(this);
    l->addLayout(m_seek.Layout, 0, 0);
    l->addWidget(items, 1, 0);
    l->addWidget(DBGrid1, 2, 0);
    l->addLayout(bottom, 3, 0);
    setFixedSize(940, 460);

    m_seek.serve(DBGrid1, [this] { RunSearch(); }, [this] { Choose(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { cancel(); });
    // Picking a search field puts the focus back in the search box, so that typing can go on at
    // once.
    for (QRadioButton* r : {RadioButtonText, RadioButtonDate})
        onClick(r, [this] { m_seek.focus(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    // Only the name is set here; the table is opened in FormShow and closed in FormClose.
    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
}

TFormZNECashSeek::~TFormZNECashSeek() = default;

QString TFormZNECashSeek::callerQuery() const {
    return UseQuery ? Query : QString();
}

// The brackets keep a caller's filter whole: with the filter A .or. B the result is part .and. (A
// .or. B); without them .and. would bind to A alone. A blank filter adds nothing.
QString TFormZNECashSeek::withCaller(const QString& part) const {
    const QString caller = callerQuery();
    return xIsBlank(caller) ? part : part + QStringLiteral(" .and. (") + caller + QLatin1Char(')');
}

// Moving to the top after the filter change matters to RunSearch: it reads eof() right afterwards
// to tell whether anything matched.
void TFormZNECashSeek::setQuery(const QString& query) {
    m_table.setQuery(query);
    m_table.goTop();
    DBGrid1->refresh();
    DBGrid1->markSortColumn();
}

void TFormZNECashSeek::FormShow() {
    // Cleared at each showing, so that after a cancel the record number is 0 and not that of an
    // earlier choice. The other Found fields keep their old values.
    FoundRecNo = 0;
    if (ShowECashTable(DBGrid1, m_table, xServerName(), QStringLiteral("ZNEC01"), formColor()))
        setQuery(callerQuery());
    m_seek.start();
}

void TFormZNECashSeek::FormClose() {
    CloseECashTable(DBGrid1, m_table);
}

void TFormZNECashSeek::RunSearch() {
    if (!m_table.active()) return;
    QString text = xEditSeek->Text();
    // Blanks go before the tests below, so "/ 123" counts as customer number 123, and a lone "/"
    // counts as blank input.
    text.remove(QLatin1Char(' '));
    const bool guest = text.startsWith(QLatin1Char('/'));
    if (text.isEmpty() || (guest && text.size() == 1)) {
        m_seek.sayBlank();
        m_seek.focus();
        return;
    }
    // The slash form is handled before the radio buttons are looked at, so it works under either
    // choice.
    if (guest) {
        // The customer's receipts, as the number is stored: right-aligned in 10.
        const QString before = m_table.query();
        setQuery(withCaller(QStringLiteral("ZNEC14 = ") + xQuoted(xPadLeft(text.mid(1), 10))));
        if (!m_table.eof()) {
            Choose();
            return;
        }
        // Without a hit the list goes back to the filter it had before, so an earlier result stays
        // on screen.
        setQuery(before);
        LabelResult->setText(QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        m_seek.focus();
        return;
    }
    const bool byDate = RadioButtonDate->isChecked();
    // Dashes are dropped for the search text only; a date keeps them, so "2024-05" is looked up as
    // typed.
    if (!byDate) text.remove(QLatin1Char('-'));
    // The $ operator is true when the left string occurs anywhere in the field. Each search starts
    // from the caller's filter again and does not narrow the previous result.
    setQuery(
        withCaller(xQuoted(text) + (byDate ? QStringLiteral(" $ ZNEC01") : QStringLiteral(" $ ZNEC65"))));
    m_seek.showHits(m_table.count());
}

void TFormZNECashSeek::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    // The values are copied before the filter is reset below, because changing the filter can move
    // the current record.
    FoundRecNo = m_table.recNo();
    FoundGuestNo = m_table.field(QStringLiteral("ZNEC14"));
    FoundName = xTrim(m_table.field(QStringLiteral("ZNEC15")));
    FoundKind = m_table.field(QStringLiteral("ZNEC03"));
    FoundIdNo = xTrim(m_table.field(QStringLiteral("ZNEC04")));
    FoundOwnerKind = m_table.field(QStringLiteral("ZNEC16"));
    m_table.setQuery(callerQuery());
    done(ResultOK);
}

void TFormZNECashSeek::cancel() {
    if (m_table.active()) m_table.setQuery(callerQuery());
    done(ResultCancel);
}

bool TFormZNECashSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}
