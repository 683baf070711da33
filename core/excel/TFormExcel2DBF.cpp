/*
 * Imports an Excel sheet in two steps, by way of a grid the user can look at first. Showing the
 * window queues the file dialog; LoadFile then fills the grid, keeps the sheet's row offset and
 * cell flags beside it, and enables saving. StoreRows reads the grid back, joins each cell with
 * its flag and caption, and passes the rows to the caller's callback through one ImportRun. The
 * grid, m_firstRow and m_flags describe the same sheet and must change together. OnImportRow has
 * to be set before storing, and Table too when the choice is "init".
 */
#include "core/excel/TFormExcel2DBF.h"

#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/TxCursor.h"
#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"
#include "platform/xls/xlsreader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

using qb::kit::TxCursor;

TFormExcel2DBF::TFormExcel2DBF(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormExcel2DBF"));
    setWindowTitle(QStringLiteral(" XLS 관리"));

    AdvStringGrid1 = new qb::kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    // Not editable, because m_flags is looked up by grid position and would no longer fit a cell
    // whose text was changed by hand.
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setWordWrap(true);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(16);

    ButtonOpen = new QPushButton(QStringLiteral("XLS열기[F2]"), this);
    ButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    ButtonOpen->setToolTip(QStringLiteral("외부의 엑셀파일을 화면으로 불러들입니다."));
    ButtonSave = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonSave->setToolTip(QStringLiteral("화면의 엑셀내용을 데이타베이스로 저장합니다."));
    ButtonClose = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonHelp = new QPushButton(QStringLiteral("도움말[F1]"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonHelp->setToolTip(QStringLiteral("사용법을 간단하게 안내합니다."));
    LabelTitle = new QLabel(QStringLiteral("표준 엑셀포맷을 지원합니다."), this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    AdvProgress1 = new QProgressBar(this);
    AdvProgress1->setObjectName(QStringLiteral("AdvProgress1"));

    auto* strip = new QHBoxLayout;
    strip->addWidget(ButtonOpen);
    strip->addWidget(ButtonSave);
    strip->addWidget(ButtonClose);
    strip->addWidget(ButtonHelp);
    strip->addWidget(LabelTitle, 1);
    strip->addWidget(AdvProgress1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(strip);
    resize(1000, 640);

    onClick(ButtonOpen, [this] { OpenClicked(); });
    onClick(ButtonSave, [this] { SaveClicked(); });
    onClick(ButtonClose, [this] { done(0); });
    // The button only: the key F1 is not bound in this window.
    onClick(ButtonHelp, [] { xShowHelp(QStringLiteral("u_cow135"), QStringLiteral("u")); });
    bindKey(Qt::Key_F2, ButtonOpen);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);
}

void TFormExcel2DBF::FormShow() {
    LabelTitle->setText(Title);
    AdvProgress1->setVisible(false);
    AdvStringGrid1->setFixedColumns(1);
    ButtonSave->setEnabled(false);
    // The file dialog comes up together with the window.
    QTimer::singleShot(0, this, qb::kit::guard([this] {
                           // The call runs from the event loop, by which time the window may be
                           // closed again; then no dialog must appear.
                           if (isVisible()) OpenClicked();
                       }));
}

void TFormExcel2DBF::OpenClicked() {
    const QString path =
        xOpenFileDialog(this, QString(), QStringLiteral("XLS"), QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    if (path.isEmpty()) return;
    LoadFile(path);
}

bool TFormExcel2DBF::LoadFile(const QString& path) {
    const qb::xls::ReadResult sheet = qb::xls::readXls(qb::paths::native(path));
    if (!sheet.ok()) {
        qWarning("Excel import of %s failed: %s", qPrintable(path), qPrintable(sheet.error));
        xMessage(qb::excel::UnreadableSheetText(sheet));
        // Leaves before the grid, m_firstRow or m_flags is touched, so a sheet loaded earlier
        // stays complete and can still be stored.
        return false;
    }
    QList<qb::kit::TxColumn> columns;
    const QStringList header = sheet.rows.value(0);
    for (const QString& title : header)
        columns.append(qb::kit::TxColumn(QString(), title));
    AdvStringGrid1->setColumns(columns);
    AdvStringGrid1->loadRows(sheet.rows.mid(1));
    AdvStringGrid1->resizeColumnsToContents();
    m_firstRow = sheet.firstRow;
    m_flags = sheet.flags;
    // Storing is offered only for a sheet that was read: after a failed read
    // "init" would empty the table and store nothing in its place.
    ButtonSave->setEnabled(true);
    return true;
}

void TFormExcel2DBF::SaveClicked() {
    TFormExcel2Stat stat;
    // The result of exec is not needed: Choice remains "stop" unless the select button set it, and
    // StoreRows returns on that.
    stat.exec();
    StoreRows(stat.Choice);
}

void TFormExcel2DBF::StoreRows(const QString& choice) {
    if (choice == QLatin1String("stop")) return;
    // Checked before EmptyTable, so that records are not deleted when there is nothing to store
    // the new ones.
    if (!OnImportRow) throw qb::Error(QStringLiteral("엑셀자료를 저장할 곳이 지정되지 않았습니다."));
    if (choice == QLatin1String("init") && !EmptyTable()) return;

    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rows = AdvStringGrid1->rowCount();
    AdvProgress1->setRange(0, rows);
    AdvProgress1->setVisible(true);
    qb::excel::ImportRun run(choice, LogFile);
    {
        // Runs at the end of this block, also when an exception leaves it, so the closing message
        // appears with the normal cursor and no progress bar.
        const auto restore = qScopeGuard([this] {
            AdvProgress1->setVisible(false);
            QApplication::restoreOverrideCursor();
        });
        // At most 100 columns are passed on; with 120 in the sheet, entries 0 to 99 are filled and
        // entry 100 keeps its default.
        const int columns = std::min(AdvStringGrid1->colCount(), CellCount - 1);
        // A cell names its column by the sheet's caption, or by its place.
        QStringList captions;
        for (int c = 0; c < columns; ++c) {
            const QString caption = xTrim(AdvStringGrid1->cell(0, c));
            captions << (caption.isEmpty() ? QStringLiteral("%1번째 칸").arg(c + 1) : caption);
        }
        for (int r = 1; r < rows; ++r) {
            QCoreApplication::processEvents();
            AdvProgress1->setValue(r);
            Cells cells;
            for (int c = 0; c < columns; ++c)
                cells[size_t(c)] =
                    qb::excel::SheetCell(AdvStringGrid1->cell(r, c), m_flags.value({r, c}), captions[c]);
            // The number is the row as Excel counts it. m_firstRow counts from 0, so with the
            // header in sheet row 4 it is 3, and the first data row gives 3 + 1 + 1 = 5.
            run.row(m_firstRow + r + 1, [&] { return OnImportRow(run, cells); });
        }
    }
    xMessage(run.finish());
    done(1);
}

bool TFormExcel2DBF::EmptyTable() {
    if (!Table) throw qb::Error(QStringLiteral("초기화할 자료가 지정되지 않았습니다."));
    if (!xMessageYN(QStringLiteral("기존 자료를 모두 삭제하고 초기화합니다.\r\r확실히 진행하겠습니까 ?")))
        return false;
    // Remembered so that a view the caller had closed is not opened at the end.
    const bool viewWasOpen = ViewDataSet && ViewDataSet->active();
    bool emptied = false;
    try {
        if (viewWasOpen) ViewDataSet->close();
        // Zap needs the table opened exclusively, and such an open cannot succeed while another
        // cursor holds the file, so the view is closed first and Table is reopened.
        Table->close();
        Table->setExclusive(true);
        Table->open();
        Table->zap();
        // Reached only when zap has returned; a failure in a step before it leaves false, and
        // StoreRows then stops without storing.
        emptied = true;
    } catch (const std::exception& e) {
        qWarning("Emptying the import table failed: %s", e.what());
    }
    if (emptied)
        xMessage(QStringLiteral("관련 자료를 삭제하였습니다"));
    else
        xMessage(
            QStringLiteral("데이타베이스를 다른곳에서 사용중이라 실패하였습니다.\r모든 프로그램을 종료하고 "
                           "네트웍상에서 다른 사용자가 있는지 확인하시고\r컴퓨터를 껏다 키신후에 다시 "
                           "실행하십시오."));
    // Shared again in both cases, on the first record, and the view back.
    Table->close();
    Table->setExclusive(false);
    Table->open();
    Table->goTop();
    if (viewWasOpen) ViewDataSet->open();
    return emptied;
}
