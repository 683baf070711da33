#include "core/registers/TxRegisterForm.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/tables/uZNEvent.h"
#include "core/registers/xChangeNo.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>

using qb::kit::ControlsDisabled;
using qb::kit::TxColumn;
using qb::kit::TxCursor;

TxRegisterForm::TxRegisterForm(QWidget* parent) : TxListForm(parent) {}

TxRegisterForm::~TxRegisterForm() = default;

void TxRegisterForm::configureRegister(const QString& key) {
    qb::kit::ListSettings s;
    s.positionKey = key;
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = key;
    s.sortSection = key;
    s.startAtLast = true;
    configure(s);
}

void TxRegisterForm::createRegisterLabels(QLabel*& hint, QLabel*& counter) {
    hint = new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this);
    hint->setObjectName(QStringLiteral("LabelHint"));
    counter = new QLabel(this);
    counter->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(counter);
}

// ---------------------------------------------------------------- tables

void TxRegisterForm::OpenTables() {
    const QString folder = xServerName();
    OpenZNEVENT(folder, m_events, false, false);
    try {
        OpenRegisterTable(folder, m_table);
    } catch (...) {
        m_events.close();
        throw;
    }
    setTable(&m_table);
    restart();
    recount();
}

void TxRegisterForm::recount() {
    // Without a query in force the count is that of the records listed; under
    // one (a condition, or a group action's own) the last count stands.
    if (m_table.active() && m_table.query().isEmpty()) m_shownCount = m_table.count();
}

void TxRegisterForm::RefreshList() {
    recount();
    TxListForm::RefreshList();
}

void TxRegisterForm::CloseTables() {
    m_table.close();
    m_events.close();
}

void TxRegisterForm::restart() {
    xNewMark(m_table, m_mark, m_marked, m_hits, m_markField);
    m_condition.clear();
    m_conditionActive = false;
}

void TxRegisterForm::showList() {
    if (!table()) return;
    RefreshList();
    ShowCurrent();
}

void TxRegisterForm::RefreshRegister() {
    if (!table() || !m_table.active()) return;
    // The record may have left the list: stand on the last one then.
    if (!m_table.eof() && !m_table.go(m_table.recNo())) m_table.goBottom();
    showList();
}

QString TxRegisterForm::CounterText() const {
    TxCursor* t = table();
    if (!t) return QString();
    if (m_conditionActive) return QString::number(m_hits);
    const qint64 pos = t->eof() ? 0 : t->position();
    return QString::number(pos) + QStringLiteral(" / ") + QString::number(m_shownCount);
}

// ---------------------------------------------------------------- the group

void TxRegisterForm::SelectByConditions() {
    if (!table()) return;
    QString filter;
    if (!ChooseConditions(filter)) return;
    repaint();
    MarkByFilter(filter);
}

void TxRegisterForm::MarkByFilter(const QString& filter) {
    if (!table()) return;
    try {
        ControlsDisabled still(m_table);
        xMarkQuery(m_table, m_markField, filter, m_mark, m_marked, m_condition, m_hits);
        m_conditionActive = true;
    } catch (...) {
        // Records before the locked one hold the new mark: a mark of their
        // own, as F12 draws it, leaves none of them selected.
        restart();
        showList();
        throw;
    }
    showList();
}

void TxRegisterForm::ClearSelection() {
    if (!table()) return;
    restart();
    showList();
}

void TxRegisterForm::ToggleCurrentMark() {
    if (!table() || m_table.eof()) return;
    xToggleMark(m_table, m_markField, m_mark, m_marked);
    // Past the last record: the last one stays current.
    if (m_table.eof()) m_table.goBottom();
    showList();
}

bool TxRegisterForm::currentMarked() const {
    return m_table.active() && !m_table.eof() && xTrim(m_table.field(m_markField)) == m_mark;
}

void TxRegisterForm::forgetDeleted(bool wasMarked) {
    if (wasMarked && m_marked > 0) --m_marked;
    if (m_conditionActive && m_hits > 0) --m_hits;
}

bool TxRegisterForm::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && grid() && grid()->hasFocus() &&
        !editing()) {
        ToggleCurrentMark();
        return true;
    }
    return TxListForm::FormKeyDown(e);
}

// ---------------------------------------------------------------- group actions

void TxRegisterForm::OnSelection(const std::function<void()>& action) {
    if (!table()) return;
    qint64 recNo = 0;
    {
        ControlsDisabled still(m_table);
        xQueryValue(m_table, m_markField, m_mark, m_marked, m_conditionActive ? m_condition : QString(), 0, recNo);
        const auto restore = qScopeGuard([&] {
            try {
                xQueryRestore(m_table, m_condition, m_conditionActive, recNo);
                if (m_table.eof()) m_table.goBottom();
            } catch (const std::exception& e) {
                // An error of the action is the one the user sees.
                qWarning("The register's condition was not restored: %s", e.what());
            }
        });
        action();
    }
    showList();
}

void TxRegisterForm::SendGroupText(TxSMS (*request)(TxCursor& table)) {
    if (!table()) return;
    TxSMS sms;
    OnSelection([&] {
        sms = request(m_table);
        xSMSSend(sms);
    });
    xSMSShow(sms);
}

void TxRegisterForm::SendGroupMail(TMailRequest (*request)(qb::tables::DataSet& table)) {
    OnSelection([&] { xMailSend(request(m_table)); });
}

void TxRegisterForm::PrintGroupLabels(TDMLabelRequest (*request)(qb::tables::DataSet& table, const QString& mark)) {
    if (!table()) return;
    {
        ControlsDisabled still(m_table);
        xDMLabelPrint(request(m_table, m_mark));
    }
    showList();
}

// ---------------------------------------------------------------- renumbering

void TxRegisterForm::ChangeNumbers(bool automatic, const QString& noField, const MoveLinks& moveLinks) {
    if (!table() || m_table.eof()) return;
    QStringList notes;
    TLibProcChange change;
    change.DataSet = &m_table;
    change.EventSet = &m_events;
    change.NoField = noField;
    change.OnChangeNo = [&](const QString& oldNo, const QString& newNo) { notes += moveLinks(oldNo, newNo); };
    {
        const auto show = qScopeGuard([this] { showList(); });
        if (automatic)
            xChangeNoAuto(change);
        else
            xChangeNo(change);
    }
    if (!notes.isEmpty()) xMessage(notes.join(QStringLiteral("\r\r")));
}

// ---------------------------------------------------------------- columns

TxColumn TxRegisterForm::markColumn(const QString& title, int width) const {
    return TxColumn(QStringLiteral("SELMARK"), title, width, 'C').computed([this, title](const TxCursor& c) {
        return xTrim(c.field(m_markField)) == m_mark ? title : QString();
    });
}

TxColumn TxRegisterForm::excludedColumn(const QString& title, const QString& flagField, int width) {
    return TxColumn(flagField + QStringLiteral("X"), title, width, 'C').computed([flagField](const TxCursor& c) {
        return xTrim(c.field(flagField)) == QLatin1String("0") ? QStringLiteral("제외") : QString();
    });
}
