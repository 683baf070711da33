/*
 * Shows a payment sheet in a grid and books its rows into the orders. LoadFile fills two things
 * that belong together, the grid with the cell texts and m_flags with what the reader noted about
 * each cell; SaveClicked builds the payments from these two and does not open the file again.
 * FormShow takes the data folder and locks the save button, so the window has to be shown before a
 * save, and OpenClicked unlocks the button once a file was chosen. OrderPayments does the writing,
 * while an ImportRun gathers the outcome for the closing message.
 */
#include "billing/receivables/TFormQBMisuEnt.h"

#include "core/excel/ImportRule.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/xls/xlsreader.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using qb::billing::OrderPayments;
using qb::billing::PaymentImport;
using qb::billing::PaymentRow;
using qb::kit::TxColumn;

namespace {

// Columns of the grid before a sheet is loaded.
constexpr int kEmptyColumns = 18;

// Replaces the whole column set, because each sheet may have another width. The captions start
// empty; LoadFile writes them into row 0 afterwards.
void setBlankColumns(qb::kit::TxStringGrid* grid, int count) {
    QList<TxColumn> columns;
    for (int c = 0; c < count; ++c)
        columns.append(TxColumn(QStringLiteral("C%1").arg(c), QString(), 64));
    grid->setColumns(columns);
}

} // namespace

TFormQBMisuEnt::TFormQBMisuEnt(QWidget* parent)
    : TxForm(parent), LogFile(qb::excel::ImportRun::defaultLogFile()) {
    setObjectName(QStringLiteral("FormQBMisuEnt"));
    setWindowTitle(QStringLiteral(" 엑셀로 승인작업"));
    setModal(true);

    AdvStringGrid1 = new qb::kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setFixedColumns(1);
    AdvStringGrid1->setTextElideMode(Qt::ElideNone);
    setBlankColumns(AdvStringGrid1, kEmptyColumns);

    ButtonOpen = newButton("ButtonOpen", QStringLiteral("  XLS 열기[F2]"));
    ButtonSave = newButton("ButtonSave", QStringLiteral("  자료저장[F12]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]"));
    LabelCells = new QLabel(
        QStringLiteral("셀순서 A:접수번호, B:입금액, C:입금일자, D:입금은행, E:입금자명 그 외는 무시됩니다"),
        this);
    LabelCells->setObjectName(QStringLiteral("LabelCells"));

    auto* strip = new QHBoxLayout;
    strip->addWidget(ButtonOpen);
    strip->addWidget(ButtonSave);
    strip->addWidget(ButtonClose);
    strip->addSpacing(12);
    strip->addWidget(LabelCells, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(strip);
    resize(960, 560);

    onClick(ButtonOpen, [this] { OpenClicked(); });
    onClick(ButtonSave, [this] { SaveClicked(); });
    onClick(ButtonClose, [this] { done(0); });
    bindKey(Qt::Key_F2, ButtonOpen);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);
}

TFormQBMisuEnt::~TFormQBMisuEnt() = default;

void TFormQBMisuEnt::FormShow() {
    m_folder = xServerName();
    ButtonSave->setEnabled(false);
    // The file dialog comes up together with the window.
    QTimer::singleShot(0, this, qb::kit::guard([this] {
                           if (isVisible()) OpenClicked();
                       }));
}

void TFormQBMisuEnt::OpenClicked() {
    const QString path =
        xOpenFileDialog(this, QString(), QStringLiteral("XLS"), QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    if (path.isEmpty()) return;
    LoadFile(path);
    // As before a failed read: the rows shown, if any, may still be saved.
    ButtonSave->setEnabled(true);
}

bool TFormQBMisuEnt::LoadFile(const QString& path) {
    qb::kit::WaitCursor wait;
    const qb::xls::ReadResult sheet = qb::xls::readXls(qb::paths::native(path));
    if (!sheet.ok()) {
        qWarning("Payment import of %s failed: %s", qPrintable(path), qPrintable(sheet.error));
        xMessage(qb::excel::UnreadableSheetText(sheet));
        return false;
    }
    // The cells where they lie on the sheet: A1 is the top left corner.
    QList<QStringList> rows = qb::xls::rowsFromA1(sheet);
    // Keyed by row and column counted from A1, the caption row being row 0. The grid keeps its
    // captions in row 0 too, so a grid position finds its flags without any shift.
    m_flags = qb::xls::flagsFromA1(sheet);
    // Starts at 1 so that an empty sheet still leaves the grid one column.
    int width = 1;
    for (const QStringList& row : std::as_const(rows))
        width = std::max(width, int(row.size()));
    setBlankColumns(AdvStringGrid1, width);
    // The caption row leaves the list here, so what loadRows gets is payments only; an empty sheet
    // has no first row to take.
    const QStringList captions = rows.isEmpty() ? QStringList() : rows.takeFirst();
    for (int c = 0; c < captions.size(); ++c)
        AdvStringGrid1->setCell(0, c, captions[c]);
    AdvStringGrid1->loadRows(rows);
    AdvStringGrid1->resizeColumnsToContents();
    QHeaderView* h = AdvStringGrid1->horizontalHeader();
    for (int c = 0; c < width; ++c)
        h->resizeSection(c, h->sectionSize(c) + 4);
    return true;
}

void TFormQBMisuEnt::SaveClicked() {
    // Each cell with what the sheet held, named as the window names the columns.
    static const char* const captions[] = {"접수번호", "입금액", "입금일자", "입금은행", "입금자명"};
    QStringList headings;
    for (int c = 0; c < AdvStringGrid1->colCount(); ++c)
        headings << AdvStringGrid1->cell(0, c);
    // For each of the five payment fields, the grid column that holds it, found from the caption
    // row.
    const QList<int> columns = OrderPayments::sheetColumns(headings);
    // Field n of grid row r, read from the column chosen for it. A cell without an entry in
    // m_flags gets default flags.
    const auto cell = [&](int r, int n) {
        const int c = columns[n];
        return qb::excel::SheetCell(AdvStringGrid1->cell(r, c), m_flags.value({r, c}),
                                    QString::fromUtf8(captions[n]));
    };
    QList<PaymentRow> rows;
    for (int r = 1; r < AdvStringGrid1->rowCount(); ++r)
        rows.append({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4)});
    qb::excel::ImportRun run(QStringLiteral("over"), LogFile);
    {
        // The inner block ends the wait cursor before the closing message waits for the user.
        qb::kit::WaitCursor wait;
        OrderPayments(m_folder).Import(rows, run);
    }
    xMessage(run.finish());
    // Closes with 1 after a save, where the close button gives 0.
    done(1);
}
