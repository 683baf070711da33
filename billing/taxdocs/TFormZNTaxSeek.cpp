/*
 * Searches ZNTAX.DBF through a data set of the dialog's own and hands the chosen document back in
 * Picked and FoundRecNo. FormShow opens the table under the caller's scope; RunSearch then
 * replaces that scope with a query on the typed text, or seeks a counterparty number. The search
 * row m_seek is given RunSearch and Choose as its actions, while the buttons, F12 and Escape lead
 * to Choose and Cancel. Those two put the scope back before they close the dialog. ScopeFilter and
 * ScopeCount must be set before showing, as FormShow reads them.
 */
#include "billing/taxdocs/TFormZNTaxSeek.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using qb::kit::TxColumn;
using qb::tables::DataSet;

namespace {

const QString kKey = QStringLiteral("ZNTaxSeek4");
const QString kAmount = QStringLiteral("###,###,##0");

// The two helpers keep columns of a kind alike: amounts are right-aligned, 80 wide and grouped by
// thousands, so 1234567 shows as 1,234,567, while texts bring their own width.
QList<TxColumn> columns() {
    auto amount = [](const char* field, const char* title) {
        return TxColumn(QLatin1String(field), QString::fromUtf8(title), 80, 'R', kAmount);
    };
    auto text = [](const char* field, const char* title, int width) {
        return TxColumn(QLatin1String(field), QString::fromUtf8(title), width);
    };
    return {text("ZNTAX01", "문서번호", 80).colored(qb::kit::kSortColumnColor),
            text("ZNTAX02", "발행일자", 76),
            text("ZNTAX03", "업체번호", 70),
            text("ZNTAX04", "사업자번호", 90),
            text("ZNTAX05", "업체상호", 150),
            text("ZNTAX06", "대표자명", 70),
            text("ZNTAX07", "주소1", 160),
            text("ZNTAX08", "주소2", 120),
            text("ZNTAX09", "업태", 80),
            text("ZNTAX10", "종목", 80),
            amount("ZNTAX13", "공급가"),
            amount("ZNTAX14", "부가세"),
            amount("ZNTAX15", "합계금액"),
            amount("ZNTAX16", "이전미수"),
            amount("ZNTAX17", "입금금액"),
            amount("ZNTAX18", "결제잔액"),
            text("ZNTAX19", "기타사항1", 120),
            text("ZNTAX20", "기타사항2", 120),
            text("ZNTAX21", " 발행", 40),
            text("ZNTAX23", "결제", 40),
            text("ZNTAX24", "담당자명", 70),
            text("ZNTAX25", "휴대폰", 100),
            text("ZNTAX26", "이메일", 140),
            text("ZNTAX27", "전송결과", 120),
            text("ZNTAX28", "연동문서번호", 120),
            text("ZNTAX29", "발행상태", 64),
            text("ZNTAX34", "종사업장", 90)};
}

} // namespace

TFormZNTaxSeek::TFormZNTaxSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("EditSeek"), 36, QStringLiteral("blue")}),
      m_table(std::make_unique<DataSet>()) {
    setObjectName(QStringLiteral("FormZNTaxSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(kKey, 230, 40);

    EditSeek = m_seek.Box;
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;
    auto* hint =
        new QLabel(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"), this);

    GroupChoice = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    RadioNumber = new QRadioButton(QStringLiteral("1.영수증번호+사업자번호+업체상호+/업체번호"), GroupChoice);
    RadioNumber->setObjectName(QStringLiteral("RadioNumber"));
    RadioDate = new QRadioButton(QStringLiteral("2.발행일자"), GroupChoice);
    RadioDate->setObjectName(QStringLiteral("RadioDate"));
    // Checked before the toggled signal is connected at the end of the constructor, so building
    // the dialog does not run ResetSearch.
    RadioNumber->setChecked(true);
    auto* choices = new QButtonGroup(this);
    choices->addButton(RadioNumber);
    choices->addButton(RadioDate);
    auto* cl = new QVBoxLayout(GroupChoice);
    cl->addWidget(RadioNumber);
    cl->addWidget(RadioDate);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setGridName(kKey);
    Grid->setColumns(columns());
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));

    m_seek.layOutWindow(GroupChoice, Grid, ButtonOK, ButtonCancel, hint);
    // Of a fixed size, so that it fits a laptop's screen at its place.
    setFixedSize(900, 470);

    m_seek.serve(Grid, [this] { RunSearch(); }, [this] { Choose(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { Cancel(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    bindKey(Qt::ALT | Qt::Key_1, [this] {
        RadioNumber->setChecked(true);
        return true;
    });
    bindKey(Qt::ALT | Qt::Key_2, [this] {
        RadioDate->setChecked(true);
        return true;
    });
    // One connection is enough: the two buttons exclude each other, so every change of the choice
    // toggles RadioNumber one way or the other. Connecting RadioDate too would reset twice.
    connect(RadioNumber, &QRadioButton::toggled, this, qb::kit::guard([this] { ResetSearch(); }));
}

// The grid is a child widget and is destroyed by the base class, after the member m_table is gone.
// Taking the cursor away first keeps the grid from holding a dead data set.
TFormZNTaxSeek::~TFormZNTaxSeek() {
    Grid->setCursor(nullptr);
}

void TFormZNTaxSeek::FormShow() {
    Grid->setFixedColor(qb::kit::toQColor(formColor()));
    // A table that cannot be opened has been reported; the dialog shows empty.
    qb::kit::guarded([this] {
        OpenZNTAX(xServerName(), *m_table, false, false);
        m_table->setOrderTag(QStringLiteral("ZNTAX01"));
        // A count of 0 means no scope, whatever ScopeFilter holds; restoreScope follows the same
        // rule.
        if (ScopeCount > 0) m_table->setQuery(ScopeFilter);
        m_table->goTop();
    });
    // When opening failed the grid gets no cursor. RunSearch and Choose test active() for the same
    // case.
    Grid->setCursor(m_table->active() ? m_table.get() : nullptr);
    Grid->loadLayout();
    Grid->refresh();
    const bool byDate = xReadFound(kKey) == 1;
    {
        // Restoring the saved choice is not a change by the user, so the toggled signal is held
        // back and ResetSearch does not run. This also covers checking RadioDate, which unchecks
        // RadioNumber.
        const QSignalBlocker block(RadioNumber);
        (byDate ? RadioDate : RadioNumber)->setChecked(true);
    }
    m_seek.start();
}

void TFormZNTaxSeek::FormClose() {
    if (m_table->active()) {
        Grid->saveLayout();
        // The grid lets go of the data set before it closes; the layout is saved while the cursor
        // is still attached.
        Grid->setCursor(nullptr);
        m_table->close();
    }
    // Stored as 1 for the date and 0 for the number, which FormShow reads back. It is written even
    // if the table never opened.
    xWriteFound(kKey, RadioDate->isChecked() ? 1 : 0);
}

void TFormZNTaxSeek::ResetSearch() {
    m_seek.reset();
}

bool TFormZNTaxSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}

void TFormZNTaxSeek::RunSearch() {
    qb::kit::WaitCursor wait;
    // Blanks and quotes never reach the query: a quote cannot end its literal,
    // and a text of nothing but them would match every document.
    QString text = xNoQuotes(EditSeek->Text());
    text.remove(QLatin1Char(' '));
    if (xIsBlank(text)) {
        m_seek.sayBlank();
        return;
    }
    if (!m_table->active()) return;

    // "/12" looks up counterparty 12 by an index seek instead of a query, and a hit is chosen at
    // once. A seek can land on a record marked as deleted, which counts as not found. The slash is
    // cut off before TaxPartyKey builds the key.
    if (text.startsWith(QLatin1Char('/'))) {
        m_table->setOrderTag(QStringLiteral("ZNTAX03"));
        const bool found = m_table->seek(qb::billing::TaxPartyKey(text.mid(1))) && !m_table->deleted();
        Grid->refresh();
        if (found) {
            Choose();
            return;
        }
        LabelResult->setText(QStringLiteral("업체번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    // Numbers, business numbers and names are held without dashes.
    const bool byDate = RadioDate->isChecked();
    // "123-45-67890" is searched as "1234567890". A date keeps its dashes. A text of dashes alone
    // becomes empty here, after the first blank test has passed, hence the second test below.
    if (!byDate) text.remove(QLatin1Char('-'));
    if (text.isEmpty()) {
        m_seek.sayBlank();
        return;
    }
    // The $ operator asks whether the text occurs anywhere in the field, so "345" also finds
    // "1234567890". The query takes the place of the caller's scope, so a search reaches documents
    // outside it.
    m_table->setQuery(xQuoted(text) + (byDate ? QStringLiteral(" $ ZNTAX02") : QStringLiteral(" $ ZNTAX65")));
    const qint64 n = m_table->count();
    // Makes the first hit the current record, the one Choose would take.
    m_table->goTop();
    Grid->refresh();
    m_seek.showHits(n);
}

// An empty query lifts the search filter when the caller gave no scope.
void TFormZNTaxSeek::restoreScope() {
    if (m_table->active()) m_table->setQuery(ScopeCount > 0 ? ScopeFilter : QString());
}

// The results are read before restoreScope, because setting another query may move the current
// record. With no open table or no current record the dialog stays open and the results stay as
// they were.
void TFormZNTaxSeek::Choose() {
    if (!m_table->active() || m_table->eof()) return;
    Picked = qb::billing::CounterpartyOf(*m_table);
    FoundRecNo = m_table->recNo();
    restoreScope();
    done(ResultOK);
}

// Leaves Picked and FoundRecNo untouched, so the caller has to go by the result code and not by
// their values.
void TFormZNTaxSeek::Cancel() {
    restoreScope();
    done(ResultCancel);
}
