// Grids: layouts in their INI, the pop-up, display formats, and the data grid
// reading only what it shows.
#include "kit_test_util.h"
#include "memory_table.h"

#include "common/paints.h"
#include "common/tempdir.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>

using namespace qb::kit;
using qb::IniFile;

namespace {

QList<TxColumn> codeColumns() {
    return {{QStringLiteral("QBG01"), QStringLiteral("순번"), 40, 'L'},
            {QStringLiteral("QBG02"), QStringLiteral("품목"), 120, 'L'},
            {QStringLiteral("QBG03"), QStringLiteral("단가"), 80, 'R', QStringLiteral("##,###,##0")},
            {QStringLiteral("QBG04"), QStringLiteral("재고"), 40, 'C'}};
}

std::unique_ptr<MemoryTable> bigTable(int n) {
    auto t = std::make_unique<MemoryTable>(
        QList<MemoryTable::Field>{
            {QStringLiteral("CODE"), 6}, {QStringLiteral("NAME"), 20}, {QStringLiteral("AMT"), 9, 'N'}},
        QList<MemoryTable::Tag>{{QStringLiteral("CODE"), {QStringLiteral("CODE")}},
                                {QStringLiteral("NAME"), {QStringLiteral("NAME")}}});
    for (int i = 1; i <= n; ++i)
        t->add({QString::number(i).rightJustified(6, QLatin1Char('0')), QStringLiteral("이름%1").arg(n - i),
                QString::number(i * 10)});
    return t;
}

QStringList visibleFields(const TxGridView& g) {
    QStringList out;
    for (int v = 0; v < g.horizontalHeader()->count(); ++v)
        out.append(g.columns()[g.horizontalHeader()->logicalIndex(v)].field);
    return out;
}

} // namespace

TEST(DisplayFormat, FormatsNumbersAsTheGridsShowThem) {
    const QList<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("1234567"), QStringLiteral("###,###,###"), QStringLiteral("1,234,567")},
        {QStringLiteral("0"), QStringLiteral("###,###,###"), QString()},
        {QStringLiteral("0"), QStringLiteral("##,###,##0"), QStringLiteral("0")},
        {QStringLiteral("  -45000"), QStringLiteral("###,###,###"), QStringLiteral("-45,000")},
        {QStringLiteral("12.5"), QStringLiteral("#,##0.00"), QStringLiteral("12.50")},
        {QStringLiteral("999"), QStringLiteral("##,##0"), QStringLiteral("999")},
        {QStringLiteral("abc"), QStringLiteral("##,##0"), QStringLiteral("abc")},
        {QStringLiteral("  1234"), QString(), QStringLiteral("  1234")},
        // Whole numbers are written from their digits: the same text as through a double.
        {QStringLiteral("1234"), QStringLiteral("#,##0.00"), QStringLiteral("1,234.00")},
        {QStringLiteral("1234"), QStringLiteral("#,##0.0#"), QStringLiteral("1,234.0")},
        {QStringLiteral("007"), QStringLiteral("##0"), QStringLiteral("7")},
        {QStringLiteral("007"), QStringLiteral("#00"), QStringLiteral("07")},
        {QStringLiteral("000"), QStringLiteral("###"), QString()},
        {QStringLiteral("-0"), QStringLiteral("##0"), QStringLiteral("0")},
        {QStringLiteral("-1234567"), QStringLiteral("#,###"), QStringLiteral("-1,234,567")},
        {QStringLiteral("123456789012345"), QStringLiteral("#,###"), QStringLiteral("123,456,789,012,345")},
        {QStringLiteral("1234567890123456"), QStringLiteral("#,###"), QStringLiteral("1,234,567,890,123,456")},
        {QStringLiteral("+5"), QStringLiteral("##0"), QStringLiteral("5")},
        {QStringLiteral("-"), QStringLiteral("##0"), QStringLiteral("-")},
    };
    for (const auto& [text, format, expected] : cases)
        EXPECT_EQ(formatDisplay(text, format), expected) << text.toStdString() << " " << format.toStdString();
}

TEST(GridLayoutFile, ColumnOrderWidthsAlignmentAndFontSurviveSaveAndLoad) {
    ProgramDirFixture dir;
    TxStringGrid grid;
    grid.setColumns(codeColumns());
    grid.setGridName(QStringLiteral("QBGood"));
    grid.loadLayout(); // first load: nothing stored, the file is marked valid
    EXPECT_EQ(IniFile(dir.path(QStringLiteral("LOG/QBGood.INI")))
                  .readString(QStringLiteral("VAR"), QStringLiteral("STA")),
              QStringLiteral("GO"));

    grid.horizontalHeader()->moveSection(2, 0); // the user drags 단가 to the front
    grid.horizontalHeader()->resizeSection(1, 200);
    grid.setGridFont(QStringLiteral("DejaVu Sans"), 12);
    grid.saveLayout();

    TxStringGrid again;
    again.setColumns(codeColumns());
    again.setGridName(QStringLiteral("QBGood"));
    again.loadLayout();
    EXPECT_EQ(visibleFields(again), (QStringList{"QBG03", "QBG01", "QBG02", "QBG04"}));
    EXPECT_EQ(again.horizontalHeader()->sectionSize(1), 200);
    EXPECT_EQ(again.model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("단가")); // heading follows its field
    EXPECT_EQ(again.font().pointSize(), 12);
    EXPECT_EQ(again.horizontalHeader()->font().pointSize(), 12);
    EXPECT_EQ(again.font().family(), QStringLiteral("DejaVu Sans"));
}

TEST(GridLayoutFile, DamagedOrForeignEntriesAndTheReset) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    IniFile ini(dir.path(QStringLiteral("LOG/CoinMain.INI")));
    ini.writeString(QStringLiteral("VAR"), QStringLiteral("STA"), QStringLiteral("GO"));
    ini.writeString(QStringLiteral("VAR"), QStringLiteral("FSIZE"), QStringLiteral("30"));
    ini.writeString(QStringLiteral("FLD"), QStringLiteral("0"), QStringLiteral("QBG04"));
    ini.writeString(QStringLiteral("FLD"), QStringLiteral("1"),
                    QStringLiteral("GONE99")); // a field the grid lacks
    ini.writeString(QStringLiteral("ALI"), QStringLiteral("1"), QStringLiteral("X")); // anything else: centre
    ini.writeString(QStringLiteral("FLD"), QStringLiteral("9"), QStringLiteral("QBG01")); // beyond the grid

    TxStringGrid grid;
    grid.setColumns(codeColumns());
    grid.setGridName(QStringLiteral("CoinMain"));
    grid.loadLayout();
    EXPECT_EQ(grid.font().pointSize(), 9);
    EXPECT_EQ(grid.font().family(), QStringLiteral("굴림체"));
    EXPECT_EQ(visibleFields(grid).first(), QStringLiteral("QBG04"));
    EXPECT_EQ(visibleFields(grid).size(), 4); // no column lost or doubled
    const int second = grid.horizontalHeader()->logicalIndex(1);
    EXPECT_EQ(grid.columns()[second].align, 'C');

    QAction* reset = grid.addResetItem(QStringLiteral("&6. 셀순서 초기화"));
    reset->trigger();
    EXPECT_EQ(ini.readString(QStringLiteral("VAR"), QStringLiteral("STA")), QStringLiteral("NO"));
    TxStringGrid designed;
    designed.setColumns(codeColumns());
    designed.setGridName(QStringLiteral("CoinMain"));
    designed.loadLayout();
    EXPECT_EQ(visibleFields(designed), (QStringList{"QBG01", "QBG02", "QBG03", "QBG04"}));
}

TEST(GridPopup, FontItemAppliesTheChosenFontToGridAndHeadings) {
    ProgramDirFixture dir;
    TxStringGrid grid;
    grid.setColumns(codeColumns());
    grid.addPopupItem(QStringLiteral("&1. 엑셀로 저장하기"), [] {});
    QAction* font = grid.addFontItem(QStringLiteral("&2. 폰트지정"));
    QString presetName, presetSize;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFormFontChange*>(w);
        ASSERT_NE(dlg, nullptr);
        presetName = dlg->ComboBoxFName->currentText();
        presetSize = dlg->SpinEditFSize->text();
        dlg->ComboBoxFName->setEditText(QStringLiteral("DejaVu Serif"));
        dlg->SpinEditFSize->setValue(14);
        QTest::keyClick(dlg->SpinEditFSize, Qt::Key_F12);
    });
    font->trigger();
    EXPECT_EQ(presetName, QStringLiteral("굴림체"));
    EXPECT_EQ(presetSize, QStringLiteral("9"));
    EXPECT_EQ(grid.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(grid.horizontalHeader()->font().pointSize(), 14);
    EXPECT_EQ(grid.popupMenu()->actions().size(), 2);
}

TEST(GridPopup, LayoutItemsFollowTheWindowsItemsUnderTheirNumbers) {
    ProgramDirFixture dir;
    qb::paths::makeDir(dir.path(QStringLiteral("LOG")));
    IniFile ini(dir.path(QStringLiteral("LOG/CoinMain.INI")));
    ini.writeString(QStringLiteral("VAR"), QStringLiteral("STA"), QStringLiteral("GO"));
    TxStringGrid grid;
    grid.setColumns(codeColumns());
    grid.setGridName(QStringLiteral("CoinMain"));
    grid.addPopupItem(QStringLiteral("&1. 엑셀로 저장하기"), [] {});
    grid.addPopupItem(QStringLiteral("&2. 현재위치삭제"), [] {});
    grid.addLayoutItems(3);
    const QList<QAction*> items = grid.popupMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2]->text(), QStringLiteral("&3. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    EXPECT_EQ(items[3]->text(),
              QStringLiteral("&4. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));

    bool fontDialog = false;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFormFontChange*>(w);
        ASSERT_NE(dlg, nullptr);
        fontDialog = true;
        dlg->SpinEditFSize->setValue(12);
        QTest::keyClick(dlg->SpinEditFSize, Qt::Key_F12);
    });
    items[2]->trigger();
    EXPECT_TRUE(fontDialog);
    EXPECT_EQ(grid.font().pointSize(), 12);
    EXPECT_EQ(ini.readString(QStringLiteral("VAR"), QStringLiteral("STA")), QStringLiteral("GO"));

    items[3]->trigger();
    EXPECT_EQ(ini.readString(QStringLiteral("VAR"), QStringLiteral("STA")), QStringLiteral("NO"));
}

TEST(StringGrid, RowZeroHoldsTheHeadingsAndCellsKeepTheirColumnsWhenMoved) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 40},
                     {{}, QStringLiteral("상태"), 36},
                     {{}, QStringLiteral(" 판매금액"), 90}});
    grid.setRowCount(3);
    grid.setCell(1, 1, QStringLiteral("미결"));
    grid.setCell(2, 2, QStringLiteral("12,000"));
    grid.setCellColors(1, 1, Qt::red, Qt::yellow);
    grid.horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral(" 판매금액"));
    EXPECT_EQ(grid.columns()[2].field, QStringLiteral("판매금액"));
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("12,000"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    grid.setCell(5, 0, QStringLiteral("5")); // writing past the end grows the grid
    EXPECT_EQ(grid.rowCount(), 6);
    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).isValid());
}

// Rows of a source are read when a cell of theirs is wanted and only the
// latest are kept: a list as long as a table holds no copy of it. Cells and
// colours set over them stay as set; loading rows ends the source.
TEST(StringGrid, RowsOfASourceAreReadWhenWantedAndFewAreKept) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 40}, {{}, QStringLiteral("전화번호"), 90}});
    const int rows = 3 * TxRowModel::kSourceRowsKept;
    QList<int> reads;
    TxRowModel::RowSource source;
    source.rows = rows;
    source.read = [&reads](int r) {
        reads << r;
        return QStringList{QString::number(r), QStringLiteral("010-%1").arg(r)};
    };
    source.colors = [](int r, int c, const QStringList& cells) -> QPair<QColor, QColor> {
        if (c != 1) return {};
        return {Qt::black,
                cells.value(0).endsWith('7') ? QColor(Qt::yellow) : QColor(r % 2 ? Qt::white : Qt::gray)};
    };
    grid.setRowSource(source);
    EXPECT_EQ(grid.rowCount(), rows + 1);
    EXPECT_TRUE(reads.isEmpty());
    const auto background = [&](int r, int c) {
        return grid.model()->data(grid.model()->index(r - 1, c), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(grid.cell(17, 1), QStringLiteral("010-17"));
    EXPECT_EQ(background(17, 1), QColor(Qt::yellow));
    EXPECT_EQ(background(18, 1), QColor(Qt::gray));
    EXPECT_EQ(grid.cell(17, 0), QStringLiteral("17"));
    EXPECT_EQ(reads, QList<int>({17, 18})) << "a row is read once while it is kept";

    // Every row once, as an export reads them: the first are no longer kept.
    for (int r = 1; r <= rows; ++r)
        ASSERT_EQ(grid.cell(r, 0), QString::number(r));
    reads.clear();
    EXPECT_EQ(grid.cell(rows, 1), QStringLiteral("010-%1").arg(rows));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("010-1"));
    EXPECT_EQ(reads, QList<int>({1}));

    // What the window sets stays over what the source reads.
    grid.setCell(5, 1, QStringLiteral("고침"));
    grid.setCellColors(5, 1, Qt::red, Qt::white);
    for (int r = rows; r > rows - TxRowModel::kSourceRowsKept - 10; --r)
        grid.cell(r, 0);
    EXPECT_EQ(grid.cell(5, 1), QStringLiteral("고침"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(4, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(grid.cell(6, 1), QStringLiteral("010-6"));

    grid.loadRows({{QStringLiteral("1"), QStringLiteral("02-1")}});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("02-1"));
    EXPECT_FALSE(background(1, 1).isValid());
}

// The grids lay a cell's text out once where the style lays it out three
// times: what they paint is still what the style paints, cell for cell.
TEST(StringGrid, CellsLookAsTheStylePaintsThem) {
    for (int size : {9, 7, 10, 11, 12, 14}) {
        TxStringGrid grid;
        ASSERT_EQ(grid.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive), 0);
        grid.setColumns({{{}, QStringLiteral("코드"), 60, 'L'},
                         {{}, QStringLiteral("고객명"), 120, 'C'},
                         {{}, QStringLiteral("금액"), 90, 'R'},
                         {{}, QStringLiteral("비고"), 50, 'L'}});
        grid.loadRows(
            {{QStringLiteral("000001"), QStringLiteral("고객012345"), QStringLiteral("100,000,000"),
              QStringLiteral("WWWWWWWWWWWW")}, // cut short
             {QStringLiteral("Aj_gy"), QString(), QStringLiteral("-5"), QStringLiteral("똠방각하")},
             {QString(), QStringLiteral("아주 긴 이름이 칸을 넘어갑니다 아주 긴 이름"), QStringLiteral("0"),
              QStringLiteral("x")},
             {QStringLiteral("1"), QStringLiteral("가"), QStringLiteral("12,345"), QString()},
             {QStringLiteral("줄\n바꿈"), QStringLiteral(" 앞뒤 "), QStringLiteral("1.50"), QStringLiteral("i")}});
        grid.setCellColors(2, 1, Qt::red, Qt::yellow);
        grid.setCellColors(4, 2, Qt::blue, QColor());
        grid.setFixedColumns(1);
        grid.setBands(true);
        grid.setGridFont(QStringLiteral("굴림체"), size);
        grid.resize(360, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentIndex(grid.model()->index(3, 1));

        for (bool enabled : {true, false}) {
            grid.setEnabled(enabled);
            auto* own = grid.itemDelegate();
            const QImage ownCells = grid.viewport()->grab().toImage();
            grid.setItemDelegate(new QStyledItemDelegate(&grid));
            const QImage styled = grid.viewport()->grab().toImage();
            grid.setItemDelegate(own);
            EXPECT_EQ(ownCells, styled) << "font size " << size << (enabled ? "" : ", disabled");
        }
    }
}

// A grid's scroll bar paints again only when its picture changes: a move
// of less than a pixel of the thumb paints nothing, every other move does
// (the thumb never stays where it was shown, nor the arrows at the ends).
TEST(StringGrid, ScrollBarPaintsOnlyWhatChanges) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 60}});
    TxRowModel::RowSource source;
    source.rows = 1000000;
    source.read = [](int r) { return QStringList{QString::number(r)}; };
    grid.setRowSource(source);
    grid.resize(200, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 900000);

    qbtest::PaintCount paints;
    bar->installEventFilter(&paints);
    QList<int> values;
    for (int v = 0; v < 40; ++v) // off the top end and back onto it
        values << v << 0;
    for (int v = 0; v <= bar->maximum() / 10; v += 997) // less than a pixel at a time
        values << v;
    for (int v = 0; v <= bar->maximum(); v += bar->maximum() / 37) // pixels at a time
        values << v;
    for (int v = bar->maximum() - 40; v <= bar->maximum(); ++v) // onto the bottom end
        values << v;
    values << bar->maximum() / 2 << 0 << bar->maximum();

    bar->setValue(0);
    QCoreApplication::processEvents();
    QImage shown = bar->grab().toImage();
    int skipped = 0;
    for (int v : values) {
        paints.n = 0;
        bar->setValue(v);
        QCoreApplication::processEvents();
        const bool painted = paints.n > 0;
        const QImage now = bar->grab().toImage();
        if (!painted) {
            ASSERT_EQ(now, shown) << "not painted at " << v;
            ++skipped;
        }
        shown = now;
    }
    EXPECT_GT(skipped, values.size() / 3); // the moves of less than a pixel
}

// A tick box in a cell: the user's Space or click tells the window; what the
// window sets tells nothing; boxes go with the rows they stood in.
TEST(StringGrid, TickBoxesInCells) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 40}, {{}, QStringLiteral("승인"), 50}});
    grid.loadRows({{"1", "제외"}, {"2", "제외"}, {"3", "제외"}});
    grid.setCellCheck(1, 1, false);
    grid.setCellCheck(3, 1, true);
    QList<QPair<int, bool>> told;
    QObject::connect(grid.rowModel(), &TxRowModel::checkToggled,
                     [&](int row, int column, bool on) { told.append({row * 10 + column, on}); });
    EXPECT_TRUE(grid.hasCellCheck(1, 1));
    EXPECT_FALSE(grid.hasCellCheck(2, 1));
    EXPECT_EQ(grid.model()->index(2, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(grid.model()->index(1, 1).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsUserCheckable);

    grid.show();
    for (int row : {0, 1}) { // a cell with a box, and one without
        grid.setCurrentIndex(grid.model()->index(row, 1));
        QTest::keyClick(&grid, Qt::Key_Space);
    }
    EXPECT_TRUE(grid.cellChecked(1, 1));
    EXPECT_FALSE(grid.hasCellCheck(2, 1));
    EXPECT_EQ(told, (QList<QPair<int, bool>>{{11, true}}));
    grid.setCellCheck(1, 1, false);
    grid.removeCellCheck(3, 1);
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(grid.hasCellCheck(3, 1));

    grid.setRowCount(2); // the third row goes, and a box set there would too
    grid.setCellCheck(2, 1, true);
    grid.loadRows({{"1", "제외"}});
    EXPECT_FALSE(grid.hasCellCheck(1, 1));
    EXPECT_FALSE(grid.hasCellCheck(2, 1));
}

TEST(DataGrid, ReadsOnlyTheRowsOnScreenOfALargeTable) {
    auto table = bigTable(100000);
    TxDBGrid grid;
    grid.setColumns(
        {{QStringLiteral("CODE"), QStringLiteral("코드"), 60},
         {QStringLiteral("NAME"), QStringLiteral("이름"), 120},
         {QStringLiteral("AMT"), QStringLiteral("금액"), 90, 'R', QStringLiteral("###,###,###")}});
    grid.resize(400, 300);
    table->goBottom();
    table->resetReads();
    grid.setCursor(table.get());
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.currentIndex().row(), 99999);
    EXPECT_LT(table->reads(), 3 * 2 * TxCursorModel::kBlockRows); // a block or two, not the table
    EXPECT_EQ(grid.model()->data(grid.model()->index(99999, 2)).toString(), QStringLiteral("1,000,000"));
    EXPECT_EQ(table->recNo(), 100000); // reading rows leaves the current record where it was

    // The user moves in the grid: the table follows.
    int moved = 0;
    QObject::connect(&grid, &TxDBGrid::recordChanged, [&] { ++moved; });
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table->recNo(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(moved, 2);

    // The window moves the table: the grid follows, in another order too.
    table->setOrder(2);
    table->goTop(); // the smallest name is the last code
    grid.refresh();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), QStringLiteral("100000"));
    grid.markSortColumn();
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              kSortColumnColor);
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).isValid());
}

// The view is handed the first rows of a large table at open, and the rest
// as moves, paging and the window's own moves reach them.
TEST(DataGrid, HandsTheViewTheRowsItReaches) {
    auto table = bigTable(100000);
    TxDBGrid grid;
    grid.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    grid.resize(300, 300);
    table->goTop();
    grid.setCursor(table.get());
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), TxCursorModel::kOpenRows);
    EXPECT_EQ(grid.verticalHeader()->count(), TxCursorModel::kOpenRows);
    EXPECT_EQ(grid.currentIndex().row(), 0);

    const auto at = [&](int row) { return grid.model()->data(grid.model()->index(row, 0)).toString(); };
    // Paging down goes on past the rows handed over first, the table following.
    const int page = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
    for (int i = 0; i < 2 * TxCursorModel::kOpenRows / std::max(1, page) + 2; ++i)
        QTest::keyClick(&grid, Qt::Key_PageDown);
    const int row = grid.currentIndex().row();
    EXPECT_GT(row, TxCursorModel::kOpenRows + page);
    EXPECT_GT(grid.model()->rowCount(), row);
    EXPECT_EQ(table->recNo(), row + 1);
    EXPECT_EQ(at(row), QString::number(row + 1).rightJustified(6, QLatin1Char('0')));
    // So does a line at a time at the edge of what was handed over.
    const int edge = grid.model()->rowCount() - 1;
    grid.setCurrentIndex(grid.model()->index(edge, 0));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentIndex().row(), edge + 1);
    EXPECT_EQ(table->recNo(), edge + 2);

    // Ctrl+End goes to the last record, its page read in one block;
    // Ctrl+Home back to the first.
    table->resetReads();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.viewport()->repaint();
    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.currentIndex().row(), 99999);
    EXPECT_EQ(table->recNo(), 100000);
    EXPECT_LE(table->reads(), TxCursorModel::kBlockRows);
    EXPECT_EQ(at(99999 - page + 1), QString::number(100000 - page + 1).rightJustified(6, QLatin1Char('0')));
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table->recNo(), 1);

    // The window moves the table deep down: the grid selects its row.
    TxDBGrid again;
    again.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    again.resize(300, 300);
    table->goTop();
    again.setCursor(table.get());
    again.show();
    ASSERT_EQ(again.model()->rowCount(), TxCursorModel::kOpenRows);
    table->go(70000);
    again.syncToCursor();
    EXPECT_EQ(again.currentIndex().row(), 69999);
    EXPECT_GE(again.model()->rowCount(), 70000);
    EXPECT_EQ(again.model()->data(again.model()->index(69999, 0)).toString(), QStringLiteral("070000"));
    EXPECT_EQ(again.cursorModel()->recNoAt(69999), 70000);
}

TEST(DataGrid, FollowsAQueryAndRecordsAddedElsewhere) {
    auto table = bigTable(50);
    TxDBGrid grid;
    grid.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    grid.setCursor(table.get());
    table->setQuery(QStringLiteral("CODE = \"00001\""));
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 10);
    EXPECT_EQ(grid.model()->data(grid.model()->index(9, 0)).toString(), QStringLiteral("000019"));
    table->setQuery(QString());
    table->add({QStringLiteral("000051")}); // another PC appended
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 51);
    EXPECT_EQ(grid.model()->data(grid.model()->index(50, 0)).toString(), QStringLiteral("000051"));
}

TEST(DataGrid, AFailedReadIsShownOnceAndPaintsNothing) {
    MessageScript script;
    auto table = bigTable(20);
    TxDBGrid grid;
    grid.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    grid.setCursor(table.get());
    table->failReads(QStringLiteral("Table is not open"));
    grid.refresh();
    grid.show();
    for (int i = 0; i < 3; ++i) {
        grid.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Table is not open")});
}

TEST(DataGrid, StopsFollowingTheTableWhileFrozen) {
    auto table = bigTable(30);
    TxDBGrid grid;
    grid.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    grid.setCursor(table.get());
    grid.freeze();
    table->resetReads();
    table->goTop();
    grid.model()->data(grid.model()->index(25, 0));
    EXPECT_EQ(table->reads(), 0);
    grid.unfreeze();
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(DataGrid, ComputedAndColouredColumns) {
    auto table = bigTable(5);
    TxDBGrid grid;
    const QColor balance(0xDA, 0xED, 0xFA); // $FAEDDA
    grid.setColumns(
        {TxColumn(QStringLiteral("SEL"), QStringLiteral("선택"), 40).computed([](const TxCursor& c) {
             return c.field(QStringLiteral("CODE")).endsWith(QLatin1Char('2')) ? QStringLiteral("선택")
                                                                               : QString();
         }),
         TxColumn(QStringLiteral("AMT"), QStringLiteral("잔 액"), 90, 'R').colored(balance)});
    grid.setCursor(table.get());
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 0)).toString(), QStringLiteral("선택"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 0)).toString(), QString());
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(), balance);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

// A report walking the table suspends the grids over it: they neither read
// nor move it, a click does not move it, and they follow it again after.
TEST(DataGrid, LeavesASuspendedTableAlone) {
    auto table = bigTable(300);
    TxDBGrid grid;
    grid.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
    grid.setCursor(table.get());
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents();
    {
        const ControlsDisabled suspended(*table);
        table->goTop();
        table->skip(150);
        table->resetReads();
        grid.verticalScrollBar()->setValue(200);
        grid.viewport()->repaint();
        grid.setCurrentIndex(grid.model()->index(3, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(table->reads(), 0);
        EXPECT_EQ(table->field(QStringLiteral("CODE")), QStringLiteral("000151"));
    }
    EXPECT_EQ(grid.currentIndex().row(), 150);
    {
        // A grid that goes first lets go of the table.
        TxDBGrid other;
        other.setCursor(table.get());
    }
    table->disableControls();
    table->enableControls();
}

// Rows taken out, in runs and alone: the rows below move up with their
// colours and boxes, and the current row stays on the row it was.
TEST(StringGrid, RowsTakenOutTakeTheirColoursAndBoxes) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 40}, {{}, QStringLiteral("메모"), 80}});
    for (int r = 1; r <= 6; ++r)
        grid.setCell(r, 1, QStringLiteral("메모%1").arg(r));
    grid.setCellColors(4, 1, QColor(), Qt::yellow);
    grid.setCellCheck(6, 1, true);
    grid.setCurrentIndex(grid.model()->index(3, 1)); // row 4
    grid.removeDataRows({2, 3, 5, 3});
    QStringList rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows << grid.cell(r, 1) + (grid.hasCellCheck(r, 1) ? "+" : "");
    EXPECT_EQ(rows, QStringList({"메모1", "메모4", "메모6+"}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    EXPECT_FALSE(grid.model()->data(grid.model()->index(2, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.hasCellCheck(4, 1));
    EXPECT_EQ(grid.currentDataRow(), 2);
}

// Boxes in cells: a click ticks them (told by a signal), a sort moves them,
// their colours and their rows' cells, and leaves the fixed column alone.
TEST(StringGrid, BoxesSortAndEditableColumns) {
    TxStringGrid grid;
    grid.setColumns({{{}, QStringLiteral("순번"), 40},
                     {{}, QStringLiteral("금액"), 80, 'R'},
                     {{}, QStringLiteral("입금"), 60},
                     {{}, QStringLiteral("메모"), 80}});
    grid.setFixedColumns(1);
    const QStringList amounts = {"26,000", "9,000", "100,000", "", "9,000"};
    for (int r = 1; r <= amounts.size(); ++r) {
        grid.setCell(r, 0, QString::number(r));
        grid.setCell(r, 1, amounts[r - 1]);
        grid.setCell(r, 2, QStringLiteral("입금"));
        grid.setCell(r, 3, QStringLiteral("메모%1").arg(r));
        if (r != 4) grid.setCellCheck(r, 2, false);
    }
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QList<QPair<int, int>> toggled;
    QObject::connect(&grid, &TxStringGrid::checkToggled, [&](int row, int column, bool) {
        toggled.append({row, column});
    });
    const QRect box = grid.visualRect(grid.model()->index(1, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    EXPECT_TRUE(grid.cellChecked(2, 2));
    EXPECT_EQ(toggled, (QList<QPair<int, int>>{{2, 2}}));
    grid.setCellColors(2, 2, QColor(), Qt::yellow);
    grid.setCellCheck(1, 2, true); // set by the window: no signal
    EXPECT_EQ(toggled.size(), 1);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(3, 2)) & Qt::ItemIsUserCheckable);

    // Numbers by value, texts as text, equal ones in their order; the fixed column stays.
    grid.sortBy(1);
    QStringList rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows << grid.cell(r, 0) + "|" + grid.cell(r, 1) + "|" + grid.cell(r, 3) + "|" +
                    (grid.hasCellCheck(r, 2) ? (grid.cellChecked(r, 2) ? "x" : "o") : "-");
    EXPECT_EQ(rows, QStringList({QStringLiteral("1||메모4|-"), QStringLiteral("2|9,000|메모2|x"),
                                 QStringLiteral("3|9,000|메모5|o"), QStringLiteral("4|26,000|메모1|x"),
                                 QStringLiteral("5|100,000|메모3|o")}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 2), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);

    // Typing goes only into the columns named.
    grid.setEditable(true);
    grid.setEditableColumns({3});
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 3)) & Qt::ItemIsEditable);
    QList<int> edited;
    QObject::connect(&grid, &TxStringGrid::cellEdited, [&](int row, int) { edited.append(row); });
    grid.setCurrentIndex(grid.model()->index(2, 3));
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    QTest::keyClick(&grid, 'o'); // a key opens the cell and lands in it
    ASSERT_NE(QApplication::focusWidget(), &grid);
    QTest::keyClick(QApplication::focusWidget(), 'k');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over after the key
    EXPECT_EQ(grid.cell(3, 3), "ok");
    EXPECT_EQ(edited, QList<int>{3});
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), "1", Qt::EditRole));
}
