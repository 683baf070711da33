/*
 * Gives ready-made widgets their shared entry behaviour, mostly through handlers that run long
 * after the wiring call has returned. The telephone and mobile boxes share one leave handler and
 * differ in what entering selects. The date wiring leads both the caption click and the Enter key
 * to the same picker, and the memo wiring attaches an event filter.
 */
#include "orders/customers/EntryBoxes.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace qb::orders {

namespace {

void layOutOnExit(TxEdit* box) {
    box->OnExit = [box] { layOutPhone(box); };
}

bool writable(const TxEdit* box) {
    return box->isEnabled() && !box->isReadOnly();
}

// Nothing is opened for a box that cannot be written, and when the calendar returns false the box
// keeps its text and the callback does not run.
void pickDate(TxEdit* box, const std::function<void()>& picked) {
    if (!writable(box)) return;
    QString date;
    if (!xCalendar(date)) return;
    box->SetText(date);
    if (picked) picked();
}

// The memo is the parent and so deletes this filter with itself. The filter returns false, so the
// memo still handles the focus event.
class FreshLine : public QObject {
  public:
    explicit FreshLine(QPlainTextEdit* memo) : QObject(memo), m_memo(memo) { memo->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == m_memo && e->type() == QEvent::FocusIn && !m_memo->isReadOnly()) {
            QTextCursor c(m_memo->document());
            // A blank first line is used as it stands, so entering the memo repeatedly does not
            // pile up empty lines.
            if (!xIsBlank(m_memo->document()->firstBlock().text())) {
                c.movePosition(QTextCursor::Start);
                c.insertText(QStringLiteral("\n"));
            }
            c.movePosition(QTextCursor::Start);
            m_memo->setTextCursor(c);
        }
        return false;
    }

  private:
    QPlainTextEdit* m_memo;
};

} // namespace

QLabel* boxCaption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void rowList(kit::TxStringGrid* grid) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->hide();
    grid->setFixedColumns(1);
    // The cells hold the fields as stored: their trailing blanks are no cut text.
    grid->setTextElideMode(Qt::ElideNone);
}

void phoneBox(TxEdit* box) {
    box->OnEnter = [box] {
        // Four code places and the dash take offsets 0 to 4, so the number starts at 5. A leading
        // blank means no area code, and the selection is left alone.
        if (!box->EditText().startsWith(QLatin1Char(' '))) box->setSelection(5, 10);
    };
    layOutOnExit(box);
}

void mobileBox(TxEdit* box) {
    box->OnEnter = [box] { box->setSelection(2, 12); };
    layOutOnExit(box);
}

void dateBox(TxEdit* box, QAbstractButton* caption, std::function<void()> picked) {
    if (caption)
        QObject::connect(caption, &QAbstractButton::clicked, box,
                         kit::guard([box, picked] { pickDate(box, picked); }));
    // Only the completely empty mask opens the calendar; with a partly typed date the key passes
    // through unchanged.
    box->OnKeyDown = [box, picked](int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            box->EditText() == QLatin1String("    .  .  ") && writable(box)) {
            key = 0;
            kit::guarded([&] { pickDate(box, picked); });
        }
    };
}

void freshLineMemo(QPlainTextEdit* memo) {
    new FreshLine(memo);
}

} // namespace qb::orders
