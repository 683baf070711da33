/*
 * Builds the search widgets on a window's form and turns clicks and keys into two callbacks, one
 * that searches and one that chooses. serve stores the callbacks and has to run before keyDown or
 * showHits needs them, since calling an empty std::function throws. The window passes its key
 * presses to keyDown, and after a search it passes the number of records found to showHits, which
 * decides where the focus goes next.
 */
#include "core/kit/xSeekRow.h"

#include "core/kit/TxCursor.h"
#include "core/kit/TxForm.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::kit {

SeekRow::SeekRow(TxForm* form, const Look& look) : m_form(form) {
    Caption = new QLabel(QStringLiteral("찾을 자료는[F8]"), form);
    Box = new TxEdit(form);
    Box->setObjectName(look.boxName);
    Box->SetKeyEnter(false);
    Box->SetKeyArrow(false);
    Button = new QPushButton(QStringLiteral("▷"), form);
    Button->setObjectName(QStringLiteral("ButtonSeek"));
    // In a QDialog an auto-default button answers Enter by itself; with this off, Enter is left to
    // keyDown.
    Button->setAutoDefault(false);
    if (look.buttonWidth > 0) Button->setFixedWidth(look.buttonWidth);
    Result = new QLabel(form);
    Result->setObjectName(QStringLiteral("LabelResult"));
    Result->setStyleSheet(QStringLiteral("color: %1;").arg(look.resultColor));

    // Has no parent until another layout takes it in: the window either calls layOutWindow or
    // places Layout itself.
    Layout = new QHBoxLayout;
    Layout->addWidget(Caption);
    Layout->addWidget(Box, 1);
    Layout->addWidget(Button);
}

void SeekRow::layOutWindow(QWidget* choices, QWidget* list, QPushButton* ok, QPushButton* cancel, QWidget* hint) {
    auto* search = new QVBoxLayout;
    search->addLayout(Layout);
    if (hint) search->addWidget(hint);
    search->addWidget(Result);
    auto* top = new QHBoxLayout;
    top->addLayout(search, 1);
    if (choices) top->addWidget(choices);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* l = new QVBoxLayout(m_form);
    l->addLayout(top);
    l->addWidget(list, 1);
    l->addLayout(buttons);
}

void SeekRow::serve(TxDBGrid* list, std::function<void()> search, std::function<void()> choose) {
    m_list = list;
    m_search = std::move(search);
    m_choose = std::move(choose);
    m_form->onClick(Button, [this] { m_search(); });
    m_form->bindKey(Qt::Key_F8, [this] {
        focus();
        return true;
    });
    if (list) QObject::connect(list, &QAbstractItemView::doubleClicked, m_form, guard([this] { m_choose(); }));
}

bool SeekRow::keyDown(QKeyEvent* e) const {
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QWidget* focused = m_form->focusWidget();
    if (enter && focused == Box) {
        m_search();
        return true;
    }
    // Enter in the box is dealt with above this test, so a window served without a list can still
    // search by key.
    if (!m_list) return false;
    if (enter && focused == m_list) {
        m_choose();
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && e->modifiers() == Qt::NoModifier && focused != m_list) {
        if (TxCursor* table = m_list->cursor(); table && table->active()) {
            table->skip(key == Qt::Key_Up ? -1 : 1);
            // Down on the last record skips to eof, where there is no record; goBottom returns to
            // the last one before the grid follows the cursor.
            if (table->eof()) table->goBottom();
            m_list->syncToCursor();
        }
        // The focus moves and the key counts as taken even when there is no active table. On the
        // next arrow the list has the focus, so keyDown answers false and leaves the key to the
        // list.
        m_list->setFocus();
        return true;
    }
    return false;
}

void SeekRow::focus() const {
    Box->setFocus();
    Box->selectAll();
}

void SeekRow::reset() const {
    Result->clear();
    focus();
}

void SeekRow::start() const {
    // reset() selects this blank, so the first character typed replaces it.
    Box->SetText(QStringLiteral(" "));
    reset();
}

void SeekRow::sayBlank() const {
    Result->setText(QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"));
}

void SeekRow::sayNone() const {
    Result->setText(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
}

// 0 hits return the user to the box, 1 runs the choice at once and leaves the result line as it
// was, and 12 shows the count and focuses the list. More than one hit therefore needs a list
// passed to serve.
void SeekRow::showHits(qint64 hits) const {
    if (hits == 0) {
        sayNone();
        focus();
    } else if (hits == 1) {
        m_choose();
    } else {
        Result->setText(QStringLiteral("해당자료가 %1개 존재합니다.").arg(hits));
        m_list->setFocus();
    }
}

} // namespace qb::kit
