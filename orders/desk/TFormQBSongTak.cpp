/*
 * Shows a prepared sheet in a grid and writes it to an .XLS file. SetSheet keeps the rows and
 * fills the grid. The written cells come from those kept rows and only the column widths from the
 * grid. CourierWord has to be set before the window is shown, since the caption and the button
 * text are made at that moment.
 */
#include "orders/desk/TFormQBSongTak.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"
#include "platform/xls/xlswriter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::TxColumn;

TFormQBSongTak::TFormQBSongTak(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBSongTak"));
    setPositionKey(QStringLiteral("QBSongTak"), 120, 30);

    AdvStringGrid1 = new qb::kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(18);

    ButtonSave = newButton("ButtonSave", QString());
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]"));

    auto* strip = new QHBoxLayout;
    strip->addWidget(ButtonSave);
    strip->addStretch(1);
    strip->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(strip);
    resize(1000, 560);

    onClick(ButtonSave, [this] { SaveExcel(); });
    onClick(ButtonClose, [this] { done(0); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);
}

void TFormQBSongTak::SetSheet(const QList<QStringList>& rows) {
    m_rows = rows;
    QList<TxColumn> columns;
    // Row 0 decides the number of columns; an empty list gives a grid without columns.
    for (const QString& title : rows.value(0))
        columns << TxColumn(QString(), title);
    AdvStringGrid1->setColumns(columns);
    AdvStringGrid1->loadRows(rows.mid(1));
    AdvStringGrid1->resizeColumnsToContents();
}

void TFormQBSongTak::FormShow() {
    setWindowTitle(CourierWord + QStringLiteral("표준엑셀"));
    ButtonSave->setText(CourierWord + QStringLiteral("표준엑셀로 저장하기[F12]"));
}

// The time goes down to the minute, so a save at five past nine ends in "-0905.XLS" and a second
// one within that minute proposes the same name.
QString TFormQBSongTak::DefaultFile() const {
    return qb::paths::join(qb::paths::join(QDir::homePath(), QStringLiteral("TEMP")),
                           CourierWord + qb::Clock::now().toString(QStringLiteral("yy-MM-dd-HHmm")) +
                               QStringLiteral(".XLS"));
}

void TFormQBSongTak::SaveExcel() {
    const QString proposed = DefaultFile();
    const QString folder = QFileInfo(proposed).absolutePath();
    // Made before the dialog opens, which starts in this folder.
    qb::paths::makeDir(folder);
    QString path = xSaveFileDialog(this, folder, QFileInfo(proposed).fileName(), QStringLiteral("XLS"),
                                   QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    if (path.isEmpty()) return;
    path = qb::paths::native(path);
    // Asked after the path has been brought to its native form, so the question and the write
    // concern the same file.
    if (!xExcelMayReplace(path)) return;

    qb::xls::Sheet sheet;
    sheet.rows = m_rows;
    // Takes the widths as they stand in the grid now, including any change since the sheet was
    // loaded.
    for (int c = 0; c < AdvStringGrid1->colCount(); ++c)
        sheet.columnWidths << AdvStringGrid1->columnWidth(c);
    const qb::xls::WriteResult result = qb::xls::writeXls(path, sheet);
    if (!result.ok()) {
        xExcelWriteFailed(path, result);
        return;
    }
    xExcelWritten(path);
}
