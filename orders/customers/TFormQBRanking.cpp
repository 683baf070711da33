/*
 * Runs a customer list whose columns and query come from a subclass. Setting a range goes through
 * AskRange, then Compute, then the grid, and a cancelled question leaves the rows on screen alone.
 * From the current row the customer number is taken to the registered customer card, which is made
 * application-modal over the list and turned back to non-modal by an event filter when it hides.
 */
#include "orders/customers/TFormQBRanking.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "orders/customers/TFormQBGuest.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;

namespace {

// Gives a window its ordinary modality back once it hides.
class ModalUntilHidden : public QObject {
  public:
    // The window is the parent, so the filter dies with it at the latest. The list to return to is
    // held weakly because it may be destroyed while the card is still open.
    ModalUntilHidden(QWidget* window, QWidget* returnTo) : QObject(window), m_returnTo(returnTo) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* obj, QEvent* e) override {
        // Spontaneous hide events come from the window system, for example on minimising, and must
        // not end the modality. A hide by the program itself, closing included, does.
        if (e->type() == QEvent::Hide && !static_cast<QHideEvent*>(e)->spontaneous()) {
            auto* w = static_cast<QWidget*>(obj);
            w->removeEventFilter(this);
            w->setWindowModality(Qt::NonModal);
            if (m_returnTo && m_returnTo->isVisible()) m_returnTo->activateWindow();
            // Deletion is deferred because this object is still inside its own event handler.
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<QWidget> m_returnTo;
};

} // namespace

// The kind is moved into the member first, so the body must read m_kind and not the emptied
// parameter.
TFormQBRanking::TFormQBRanking(QWidget* parent, Kind kind) : TxForm(parent), m_kind(std::move(kind)) {
    const QString name = QLatin1String(m_kind.name);
    setObjectName(QStringLiteral("Form") + name);
    setWindowTitle(m_kind.caption);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setPositionKey(name, 90, 2);

    ButtonScope = newButton("ButtonScope", QStringLiteral(" 범위설정[F5]"));
    ButtonGuest = newButton("ButtonGuest", QStringLiteral(" 거래처정보[F2]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]"));
    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setFixedColumns(1);
    AdvStringGrid1->setTextElideMode(Qt::ElideNone);
    AdvStringGrid1->setColumns(m_kind.columns);
    ActionExcel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this, name] {
            const QString folder = QDir::cleanPath(qb::paths::join(xProgramDir(), QStringLiteral("DOC")));
            // On 9 March 2025 the best-customer list suggests "DOLVEN-우수고객-25-03-09.XLS" in the
            // DOC folder.
            const QString file = qb::paths::join(
                folder, m_kind.excelName + qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) +
                            QStringLiteral(".XLS"));
            guarded([&] { xExcelFromGrid(this, AdvStringGrid1, name, file); });
        });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonScope);
    buttons->addWidget(ButtonGuest);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(buttons);
    l->addWidget(AdvStringGrid1, 1);
    // The window opens as wide as its columns plus 40 pixels, up to 1340. The dormant list's
    // columns add up to 1088, giving 1128.
    int width = 40;
    for (const TxColumn& c : m_kind.columns)
        width += c.width;
    resize(std::min(width, 1340), 640);

    onClick(ButtonScope, [this] { setRange(); });
    onClick(ButtonGuest, [this] { ShowGuest(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F5, ButtonScope);
    bindKey(Qt::Key_F2, ButtonGuest);
    bindKey(Qt::Key_Escape, ButtonClose);
}

void TFormQBRanking::setRange() {
    if (!AskRange()) return;
    // What an earlier range showed goes first: a range that cannot be read shows nothing.
    AdvStringGrid1->clearRows();
    qb::orders::GuestListRows list;
    {
        // The inner block ends the wait cursor before a notice can appear. Processing events first
        // lets the emptied grid repaint before the query holds up the thread.
        WaitCursor wait;
        QApplication::processEvents();
        list = Compute();
    }
    AdvStringGrid1->loadRows(list.Rows);
    if (!list.Rows.isEmpty()) {
        // The first customer is the current one, for " 거래처정보[F2]" at once.
        AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(0, 0));
        AdvStringGrid1->setFocus();
    }
    if (!list.Notice.isEmpty()) xMessage(list.Notice);
}

QString TFormQBRanking::GuestNoOf(int row) const {
    return AdvStringGrid1->cell(row, m_kind.numberColumn);
}

void TFormQBRanking::ShowGuest() {
    const int row = AdvStringGrid1->currentDataRow();
    // Data rows count from 1 here, so 0 or less means there is no current customer.
    if (row <= 0) return;
    // The card is looked up, not created; without a registered one the key does nothing.
    auto* card = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
    if (!card) return;
    TOpenRecordArgs args;
    args.Number = GuestNoOf(row);
    if (card->isVisible()) {
        // Open already behind this modal list: its pending input is saved
        // first (a card that keeps it stays as it is), then it comes over the list.
        card->LocateGuest(this, args);
        if (card->editing()) return;
        // Qt applies a change of modality to a window only when it is next shown, so a visible
        // card has to be hidden first.
        card->hide();
    }
    card->setWindowModality(Qt::ApplicationModal);
    // Installed after the hide above; earlier, that hide would trigger the filter and undo the
    // modality at once.
    new ModalUntilHidden(card, this);
    card->show();
    card->raise();
    card->activateWindow();
    card->LocateGuest(this, args);
}
