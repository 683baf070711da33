/*
 * Reads an .XLS sheet of delivery keys and waybill numbers into a grid and, on request, stores the
 * numbers as approvals, one row at a time. Showing the window empties it and then brings up the
 * open dialog. LoadFile keeps the sheet in m_rows, and SaveClicked works from m_rows too, so the
 * grid is for viewing only. The save button stays off until a sheet has been read. The deliveries
 * are checked and changed through OrderRecords, while the import run collects the outcome of the
 * rows and supplies the closing text.
 */
#include "orders/desk/TFormQBSongEnt.h"

#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/excel/ImportRule.h"
#include "core/module/xModule.h"
#include "courier/service/WaybillFiles.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/OrderRecords.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"

#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using qb::kit::TxColumn;
using qb::orders::OrderRecords;

namespace {
// A lower limit, not a fixed width: a heading row of 5 cells still gives 18 columns, one of 25
// cells gives 25.
constexpr int kGridColumns = 18;
}

TFormQBSongEnt::TFormQBSongEnt(QWidget* parent)
    : TxForm(parent), LogFile(qb::excel::ImportRun::defaultLogFile()) {
    setObjectName(QStringLiteral("FormQBSongEnt"));
    setWindowTitle(QStringLiteral(" 엑셀을 불러와서 일괄 승인작업"));

    AdvStringGrid1 = new qb::kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(18);
    AdvStringGrid1->setFixedColumns(1);

    LabelNote = new QLabel(QStringLiteral("셀순서 A:고유번호, B:운송장번호 그 외는 무시됩니다"), this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    ButtonOpen = newButton("ButtonOpen", QStringLiteral("  XLS 열기[F2]"));
    ButtonSave = newButton("ButtonSave", QStringLiteral("  자료저장[F12]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]"));

    auto* strip = new QHBoxLayout;
    strip->addWidget(ButtonOpen);
    strip->addWidget(ButtonSave);
    strip->addWidget(LabelNote, 1);
    strip->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(strip);
    resize(900, 560);

    onClick(ButtonOpen, [this] { OpenClicked(); });
    onClick(ButtonSave, [this] { SaveClicked(); });
    onClick(ButtonClose, [this] { done(0); });
    bindKey(Qt::Key_F2, ButtonOpen);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);
}

// Rows, grid and save button are reset together, so a window shown again cannot save the sheet of
// the time before. The folder read here is the one SaveClicked opens its records with.
void TFormQBSongEnt::FormShow() {
    m_folder = xServerName();
    QList<TxColumn> columns;
    for (int c = 0; c < kGridColumns; ++c)
        columns << TxColumn(QString(), QString());
    AdvStringGrid1->setColumns(columns);
    AdvStringGrid1->clearRows();
    m_rows.clear();
    ButtonSave->setEnabled(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The open dialog comes up together with the window.
    QTimer::singleShot(0, this, qb::kit::guard([this] {
                           // The timer fires only once control is back in the event loop. The
                           // window may be closed by then, and no dialog should come up for it.
                           if (isVisible()) OpenClicked();
                       }));
}

void TFormQBSongEnt::OpenClicked() {
    const QString path =
        xOpenFileDialog(this, QString(), QStringLiteral("XLS"), QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    if (!path.isEmpty()) LoadFile(path);
}

bool TFormQBSongEnt::LoadFile(const QString& path) {
    const qb::xls::ReadResult sheet = qb::xls::readXls(qb::paths::native(path));
    // Leaves before m_rows and the grid are touched, so a sheet loaded earlier stays in place and
    // can still be saved.
    if (!sheet.ok()) {
        qWarning("Approval sheet %s not read: %s", qPrintable(path), qPrintable(sheet.error));
        xMessage(qb::excel::UnreadableSheetText(sheet));
        return false;
    }
    // Column A and sheet row 1 stay where the user sees them, whatever is blank.
    m_rows = qb::xls::rowsFromA1(sheet);
    // A sheet without rows gives an empty list here, and a column past the last heading gets an
    // empty title, so neither case needs a test of its own.
    const QStringList headings = m_rows.value(0);
    QList<TxColumn> columns;
    for (int c = 0; c < std::max(kGridColumns, int(headings.size())); ++c)
        columns << TxColumn(QString(), headings.value(c));
    AdvStringGrid1->setColumns(columns);
    // The headings went into the column titles, so the first grid row is m_rows[1].
    AdvStringGrid1->loadRows(m_rows.mid(1));
    AdvStringGrid1->resizeColumnsToContents();
    ButtonSave->setEnabled(true);
    return true;
}

// A row runs through a chain of tests and leaves at the first one that fails: blank cells, form of
// the number, width of the key, number repeated within the sheet, state of the delivery in the
// tables. Only a row that passes them all reaches ApplyWaybills. What the lambda returns is the
// outcome of that row alone, so a refusal does not stop the loop.
void TFormQBSongEnt::SaveClicked() {
    using qb::excel::RowOutcome;
    // Each row on its own: a delivery another PC holds refuses its row, and the
    // rest is applied; the same sheet read again finishes it.
    qb::excel::ImportRun run(QStringLiteral("over"), LogFile);
    OrderRecords orders(m_folder);
    // The waybill numbers the rows above gave, with their sheet rows.
    QHash<QString, int> given;
    {
        // The block around the loop ends the wait cursor before the closing message comes up.
        qb::kit::WaitCursor wait;
        // Index 0 holds the headings. The run is given r + 1, the row number Excel shows:
        // m_rows[1] is sheet row 2.
        for (qsizetype r = 1; r < m_rows.size(); ++r) {
            const QString key = xTrim(m_rows[r].value(0));
            const QString cell = m_rows[r].value(1);
            run.row(int(r) + 1, [&] {
                // One missing cell is enough to pass a row over as blank; a key without a number
                // is not refused.
                if (key.isEmpty() || xIsBlank(cell)) return run.blank();
                run.nameRow(key);
                const std::optional<QString> number = qb::orders::waybillNumberOf(cell);
                if (!number)
                    return run.refuse(key, QStringLiteral("운송장번호가 올바르지 않습니다 (저장되어 있던 운송장번호는 "
                                                          "그대로입니다): ") +
                                               cell.simplified());
                // A short key padded on the left as keys are stored; a longer one refused
                // rather than cut into another delivery's key.
                const QString stored = run.updateKey({QStringLiteral("QBD77"), key, true, true, ' ',
                                                      QStringLiteral("고유번호")},
                                                     qb::courier::kWaybillKeyWidth);
                // A number stored already is never rewritten unseen, nor one
                // number stored on two deliveries.
                if (const auto above = given.constFind(*number); above != given.cend())
                    return run.refuse(
                        key,
                        QStringLiteral("운송장번호 %1 는 %2행과 같은 번호입니다").arg(*number).arg(*above));
                using Kind = OrderRecords::SheetWaybill::Kind;
                // Looks up the delivery and the number before anything is written; only Free goes
                // on to the write below.
                const OrderRecords::SheetWaybill check = orders.CheckSheetWaybill(stored, *number);
                switch (check.kind) {
                case Kind::Missing:
                    return run.refuse(key, QStringLiteral("고유번호를 찾을 수 없습니다"));
                // Covers two states with a message each: a delivery already approved, and one that
                // has a number stored without being approved.
                case Kind::Stored:
                    return run.refuse(key, check.approved
                                               ? QStringLiteral("이미 승인된 자료입니다: %1 운송장번호 %2")
                                                     .arg(check.sent, check.number)
                                               : QStringLiteral("운송장번호 %1 이(가) 이미 저장되어 있습니다")
                                                     .arg(check.number));
                case Kind::Held:
                    return run.refuse(
                        key, QStringLiteral("운송장번호 %1 는 다른 배송(고유번호 %2)에 저장되어 있습니다")
                                 .arg(*number, check.holder));
                // Nothing is written, yet the number counts as given. If sheet row 2 ends here and
                // row 5 brings the same number for another key, row 5 is refused with a pointer to
                // row 2.
                case Kind::Same:
                    given.insert(*number, int(r) + 1);
                    return run.skip(key);
                case Kind::Free:
                    break;
                }
                // The list holds just this waybill, so the result lists speak for this row and no
                // other.
                const OrderRecords::WaybillsApplied applied =
                    orders.ApplyWaybills({OrderRecords::Waybill{stored, *number}});
                // Tested before the applied list, so that a cancelled delivery gets its own
                // message and not the one for an unknown key.
                if (!applied.cancelled.isEmpty())
                    return run.refuse(key, QStringLiteral("취소된 배송입니다: 운송장번호 %1 는 저장하지 않았습니다 "
                                                          "(택배사에 접수 취소를 요청하십시오)")
                                               .arg(*number));
                if (applied.applied.isEmpty()) return run.refuse(key, QStringLiteral("고유번호를 찾을 수 없습니다"));
                // Noted only after the write went through. The number of a refused row stays free
                // for a later row.
                given.insert(*number, int(r) + 1);
                return RowOutcome::Updated;
            });
        }
    }
    xMessage(run.finish());
    // Closes with 1 after a save, whatever became of the rows; the close button gives 0.
    done(1);
}
