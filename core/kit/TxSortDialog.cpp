/*
 * Builds a tool window of radio buttons where one number serves as button id, index into m_choices
 * and item number. Clicks and keys both end in chooseItem, which checks the button and sets the
 * table's order. Showing the window works the other way: FormShow checks the item that matches the
 * table's present order. Without a table, items can still be selected but no order changes.
 */
#include "core/kit/TxSortDialog.h"

#include "core/kit/TxCursor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qb::kit {

TxSortDialog::TxSortDialog(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RadioGroupSort = new QGroupBox(this);
    RadioGroupSort->setObjectName(QStringLiteral("RadioGroupSort"));
    m_group = new QButtonGroup(this);
    ButtonOK = new QPushButton(QStringLiteral("확인[Esc]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(RadioGroupSort);
    l->addWidget(ButtonOK, 0, Qt::AlignRight);
    onClick(ButtonOK, [this] { done(QDialog::Accepted); });
    bindKey(Qt::Key_Escape, ButtonOK);
    bindKey(Qt::Key_Return, ButtonOK);
    bindKey(Qt::Key_Enter, ButtonOK);
    // idClicked comes from clicks, not from setChecked, so the setChecked in chooseItem does not
    // call back into it.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { chooseItem(id); });
}

void TxSortDialog::setChoices(const QList<SortChoice>& choices, int columns) {
    m_choices = choices;
    for (QAbstractButton* b : m_group->buttons())
        delete b;
    // A widget keeps its first layout, so the old one must go before a new grid can be installed;
    // on the first call this deletes null.
    delete RadioGroupSort->layout();
    auto* g = new QGridLayout(RadioGroupSort);
    // Rounds up so that the columns fill downwards: 7 items in 2 columns give 4 per column, and
    // item 5 lands in row 1, column 1.
    const int perColumn = (int(choices.size()) + std::max(1, columns) - 1) / std::max(1, columns);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i].caption, RadioGroupSort);
        m_group->addButton(b, i);
        g->addWidget(b, i % std::max(1, perColumn), i / std::max(1, perColumn));
    }
}

int TxSortDialog::choiceCount() const {
    return int(m_choices.size());
}

int TxSortDialog::selectedItem() const {
    return m_group->checkedId();
}

// The caller must pass a valid index, as nothing is checked here. With no order given, item 2
// yields order 3.
int TxSortDialog::orderOf(int item) const {
    return m_choices[item].order > 0 ? m_choices[item].order : item + 1;
}

void TxSortDialog::chooseItem(int item) {
    if (item < 0 || item >= m_choices.size()) return;
    if (QAbstractButton* b = m_group->button(item)) b->setChecked(true);
    if (m_table) m_table->setOrder(orderOf(item));
}

void TxSortDialog::FormShow() {
    if (!m_table) return;
    const int order = m_table->order();
    for (int i = 0; i < m_choices.size(); ++i)
        if (orderOf(i) == order) {
            m_group->button(i)->setChecked(true);
            return;
        }
}

bool TxSortDialog::FormKeyDown(QKeyEvent* e) {
    const QString t = e->text();
    if (t.size() != 1 || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QChar c = t[0];
    if (c <= u'0' || c > u'E') return false;
    const int place = int(kCodeAlphabet.indexOf(c)) + 1; // 0: not in the alphabet
    // With 4 items, "B" is place 11, is cut to 4 and chooses item 3.
    if (place > 0 && !m_choices.isEmpty()) chooseItem(std::min(place, int(m_choices.size())) - 1);
    ButtonOK->click();
    return true;
}

} // namespace qb::kit
