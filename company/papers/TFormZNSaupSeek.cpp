/*
 * Runs a modal pick window over the table that OpenHJDOC opens, and keeps one chosen record for
 * the caller. FormShow opens m_table and hands it to the grid, so the search and the list share
 * one cursor: whatever Search does to the order, query or position shows in DBGrid1 after a
 * refresh. Search reads the text and either jumps to a number or narrows the list; Choose copies
 * the record the cursor stands on into m_chosen and closes. The seek row m_seek gets both as
 * callbacks, and the buttons reach Choose or close with ResultCancel.
 */
#include "company/papers/TFormZNSaupSeek.h"

#include "company/papers/SaupRecords.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using qb::company::SaupSeek;
using qb::kit::TxColumn;

TFormZNSaupSeek::TFormZNSaupSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("xEditSeek"), 0, QStringLiteral("red")}) {
    setObjectName(QStringLiteral("FormZNSaupSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNSaupSeekX5"), 230, 40);

    // These three pointers name widgets that m_seek already built in the initializer list, so they
    // are not created a second time here.
    xEditSeek = m_seek.Box;
    xEditSeek->setToolTip(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"));
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;
    auto* items = new QGroupBox(QStringLiteral("검색항목"), this);
    RadioButtonText = new QRadioButton(QStringLiteral("&1.등록번호+대표자명+상호+신분확인+/관리번호"), items);
    RadioButtonText->setObjectName(QStringLiteral("RadioButtonText"));
    RadioButtonText->setChecked(true);
    auto* il = new QHBoxLayout(items);
    il->addWidget(RadioButtonText);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(QStringLiteral("ZNSaupSeekX5"));
    // A layout kept by field holds each field once.
    DBGrid1->setColumns({TxColumn(QStringLiteral("HJDOC03"), QStringLiteral("상호 / 업 체 명"), 160),
                         TxColumn(QStringLiteral("HJDOC04"), QStringLiteral("대표자명"), 80),
                         TxColumn(QStringLiteral("HJDOC12"), QStringLiteral("등록번호"), 96),
                         TxColumn(QStringLiteral("HJDOC31"), QStringLiteral("구분"), 40),
                         TxColumn(QStringLiteral("HJDOC32"), QStringLiteral("현금영수증"), 120),
                         TxColumn(QStringLiteral("HJDOC05"), QStringLiteral("사업장(행정주소)"), 200),
                         TxColumn(QStringLiteral("HJDOC06"), QStringLiteral("사업장(상세주소)"), 160),
                         TxColumn(QStringLiteral("HJDOC07"), QStringLiteral("업태"), 100),
                         TxColumn(QStringLiteral("HJDOC09"), QStringLiteral("종목"), 100),
                         TxColumn(QStringLiteral("HJDOC01"), QStringLiteral("관리번호"), 80),
                         TxColumn(QStringLiteral("HJDOC24"), QStringLiteral("담당자"), 80),
                         TxColumn(QStringLiteral("HJDOC25"), QStringLiteral("휴대폰"), 100),
                         TxColumn(QStringLiteral("HJDOC26"), QStringLiteral("이메일"), 160)});
    DBGrid1->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("자료선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("작업취소[Esc]"));
    m_seek.layOutWindow(items, DBGrid1, ButtonOK, ButtonCancel);
    setFixedSize(960, 480);

    // The seek row calls back into Search and Choose, so its own triggers and the OK button run
    // the same code.
    m_seek.serve(DBGrid1, [this] { Search(); }, [this] { Choose(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    onClick(RadioButtonText, [this] { m_seek.reset(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

TFormZNSaupSeek::~TFormZNSaupSeek() = default;

void TFormZNSaupSeek::FormShow() {
    // Cleared on every show, so a window that is reopened and cancelled does not hand back the
    // earlier choice.
    m_chosen = {};
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    qb::kit::guarded([&] {
        OpenHJDOC(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("HJDOC03"));
        m_table.goTop();
    });
    // If the open did not leave the table active, the grid gets no cursor, and Search and Choose
    // return at once on the same test.
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
    DBGrid1->refresh();
    m_seek.start();
}

void TFormZNSaupSeek::FormClose() {
    DBGrid1->saveLayout();
    // The grid lets go of the cursor before the table closes, so it is never left pointing at a
    // closed table.
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

void TFormZNSaupSeek::Search() {
    if (!m_table.active()) return;
    qb::kit::WaitCursor wait;
    const SaupSeek seek = qb::company::SaupSeekOf(xEditSeek->Text());
    switch (seek.kind) {
    case SaupSeek::Kind::Blank:
        m_seek.sayBlank();
        m_seek.focus();
        return;
    case SaupSeek::Kind::Number:
        // The seek looks up the value in the current order, so the number order has to be selected
        // first. It stays selected whether or not the number is found.
        m_table.setOrderTag(QStringLiteral("HJDOC01"));
        // The field is compared with the value again, so a seek that stops on another record
        // counts as not found.
        if (m_table.seek(seek.value) && !m_table.eof() && m_table.field(QStringLiteral("HJDOC01")) == seek.value) {
            Choose();
            return;
        }
        DBGrid1->refresh();
        LabelResult->setText(QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        m_seek.focus();
        return;
    case SaupSeek::Kind::Text:
        break;
    }
    // A search that finds nothing leaves the list as it was.
    const QString before = m_table.query();
    m_table.setQuery(seek.value);
    const qint64 hits = m_table.count();
    // The query put back may itself come from an earlier search: after one with five hits and then
    // one with none, the five are listed again while showHits is still given 0.
    if (hits == 0) m_table.setQuery(before);
    // The cursor stands on the first record before showHits gets the count, so a Choose that
    // follows takes that record.
    m_table.goTop();
    DBGrid1->refresh();
    m_seek.showHits(hits);
}

void TFormZNSaupSeek::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    // The values are copied while the cursor still stands on the record; FormClose closes the
    // table, and SaupRecord answers from this copy.
    m_chosen = qb::company::SaupValues(m_table);
    done(ResultOK);
}

bool TFormZNSaupSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}
