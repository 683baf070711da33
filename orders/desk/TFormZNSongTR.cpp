/*
 * Lists the courier's destination codes from a table, searches them, and passes them to and from
 * Excel. One table object, m_table, serves the grid, the search, the export and the import, so
 * each of these moves the same record position. That is why the search and the export freeze the
 * grid while they run and call ShowCurrent afterwards. An import can leave the table reopened or
 * closed, so it is handed to the list again before the refresh.
 */
#include "orders/desk/TFormZNSongTR.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "orders/desk/TZNSongTRimport.h"
#include "orders/desk/ZNSongTR.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using qb::kit::ListButton;
using qb::kit::TxColumn;

namespace {
// One name for the window position, the grid layout, the sort section and the export, so a change
// here affects all four.
const QString kSongTRLayout = QStringLiteral("SongTR2");
}

QString TFormZNSongTR::notFoundText() {
    return QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다.");
}

TFormZNSongTR::TFormZNSongTR(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNSongTR"));
    setWindowTitle(QStringLiteral(" 타르보택배 도착지 코드관리"));
    setModal(true);

    qb::kit::ListSettings s;
    s.positionKey = kSongTRLayout;
    s.defaultTop = 90;
    s.defaultLeft = 180;
    s.gridName = kSongTRLayout;
    s.sortSection = kSongTRLayout;
    s.startAtLast = true;
    configure(s);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({TxColumn(QStringLiteral("POST"), QStringLiteral("우편번호"), 64),
                         TxColumn(QStringLiteral("DONG"), QStringLiteral("행정구역"), 250),
                         TxColumn(QStringLiteral("TCODE"), QStringLiteral("지점코드"), 60),
                         TxColumn(QStringLiteral("TNAME"), QStringLiteral("지점명"), 80),
                         TxColumn(QStringLiteral("BCODE"), QStringLiteral("분류"), 50),
                         TxColumn(QStringLiteral("TCODE2"), QStringLiteral("항공"), 40, 'C'),
                         TxColumn(QStringLiteral("TCODE3"), QStringLiteral("도서"), 40, 'C'),
                         TxColumn(QStringLiteral("ETC"), QStringLiteral("ETC"), 330)});
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    LabelSeek = new QLabel(QStringLiteral("찾을 우편번호/주소/도착지코드/도착지점명[F10]"), this);
    LabelSeek->setToolTip(QStringLiteral(
        "찾을 자료를 입력하고 ENTER를 누르면 됩니다. 같은 조건으로 계속 찾으려면 [F11]을 누르세요."));
    EditData = new QLineEdit(this);
    EditData->setObjectName(QStringLiteral("EditData"));
    EditData->setMaxLength(53);
    EditData->setAttribute(Qt::WA_InputMethodEnabled, true);
    ButtonSeek = new QPushButton(QStringLiteral("▷"), this);
    ButtonSeek->setObjectName(QStringLiteral("ButtonSeek"));
    ButtonExport = new QPushButton(QStringLiteral("엑셀로 저장하기"), this);
    ButtonExport->setObjectName(QStringLiteral("ButtonExport"));
    ButtonExport->setToolTip(QStringLiteral("외부 엑셀화일로 저장합니다."));
    ButtonImport = new QPushButton(QStringLiteral("엑셀을 붙여넣기"), this);
    ButtonImport->setObjectName(QStringLiteral("ButtonImport"));
    ButtonImport->setToolTip(QStringLiteral("외부 엑셀화일을 불러옵니다."));
    // In a dialog, Enter would also press an auto-default button. Here Enter in the search field
    // has to start the search and nothing else.
    for (QPushButton* b : {ButtonSeek, ButtonExport, ButtonImport})
        b->setAutoDefault(false);
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    followBrowse(ButtonExport);
    followBrowse(ButtonImport);
    // The button goes on from the current record, as F11 does, while Enter in the field starts
    // again at the top.
    onClick(ButtonSeek, [this] { SeekText(false); });
    onClick(ButtonExport, [this] { ExportExcel(); });
    onClick(ButtonImport, [this] { ImportExcel(); });
    connect(EditData, &QLineEdit::returnPressed, this, qb::kit::guard([this] { SeekText(true); }));

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addWidget(LabelCount);
    top->addSpacing(16);
    top->addWidget(LabelSeek);
    top->addWidget(EditData, 1);
    top->addWidget(ButtonSeek);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ButtonExport);
    bottom->addWidget(ButtonImport);
    bottom->addWidget(ButtonClose);
    auto* l = new QGridLayout(this);
    l->addLayout(top, 0, 0);
    l->addWidget(DBGrid1, 1, 0);
    l->addLayout(bottom, 2, 0);
    // Designed size: a sizeable window would take the kit's default of 1022 x 640.
    setFixedSize(1000, 600);
}

TFormZNSongTR::~TFormZNSongTR() = default;

// The create call comes before the open, and the list gets the table only once it has been opened.
void TFormZNSongTR::OpenTables() {
    const QString folder = xServerName();
    qb::orders::CreateZNSONGTR(folder);
    qb::orders::OpenZNSONGTR(folder, m_table, false);
    setTable(&m_table);
}

void TFormZNSongTR::CloseTables() {
    m_table.close();
}

// True reports the key as dealt with; false leaves other keys to the caller.
bool TFormZNSongTR::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) {
        EditData->setFocus();
        EditData->selectAll();
        return true;
    }
    if (e->key() == Qt::Key_F11) {
        SeekText(false);
        return true;
    }
    return false;
}

// Walks the table record by record and stops on the first match, which becomes the current record.
// Without a match the position from before the search is restored. With fromStart the first record
// is tested too; otherwise the search begins one record further on.
bool TFormZNSongTR::SeekText(bool fromStart) {
    if (!table()) return false;
    const QString text = xTrim(EditData->text());
    // Past the end there is no record to come back to, and 0 marks that case for the restore
    // below.
    const qint64 start = m_table.eof() ? 0 : m_table.recNo();
    bool found = false;
    if (!text.isEmpty()) {
        qb::kit::WaitCursor wait;
        DBGrid1->freeze();
        // Unfreezes the grid however the block is left, and before ShowCurrent is called.
        const auto resume = qScopeGuard([this] { DBGrid1->unfreeze(); });
        if (fromStart)
            m_table.goTop();
        else
            m_table.skip(1);
        // The skip before the loop leaves the current record out. Without it a repeated search
        // would stop on the same match again: after a hit on one record, F11 tests the next one
        // first.
        for (; !m_table.eof(); m_table.skip(1)) {
            // Only ETC is compared, as a case-sensitive part of the field. A text that stands in
            // another column but not in ETC is not found.
            if (m_table.field(QStringLiteral("ETC")).contains(text, Qt::CaseSensitive)) {
                found = true;
                break;
            }
        }
        if (!found) {
            // The loop has run past the end here. A search begun on record 40 returns to 40; one
            // begun past the end settles on the last record.
            if (start > 0)
                m_table.go(start);
            else
                m_table.goBottom();
        }
    }
    ShowCurrent();
    // An empty search text skips the whole search without moving the table and ends in this
    // message as well.
    if (!found) xMessage(notFoundText());
    DBGrid1->setFocus();
    return found;
}

// The pairs give the field to read and the heading for it in the sheet. They are kept apart from
// the grid's columns: ETC is left out, and BCODE has a longer heading here. A new column has to be
// added in both places.
void TFormZNSongTR::ExportExcel() {
    const QList<TFormDBF2Excel::FieldPair> fields = {{QStringLiteral("POST"), QStringLiteral("우편번호")},
                                                     {QStringLiteral("DONG"), QStringLiteral("행정구역")},
                                                     {QStringLiteral("TCODE"), QStringLiteral("지점코드")},
                                                     {QStringLiteral("TNAME"), QStringLiteral("지점명")},
                                                     {QStringLiteral("BCODE"), QStringLiteral("분류코드")},
                                                     {QStringLiteral("TCODE2"), QStringLiteral("항공")},
                                                     {QStringLiteral("TCODE3"), QStringLiteral("도서")}};
    {
        // The export reads through the table the grid is showing, so the grid is held still until
        // the block ends.
        DBGrid1->freeze();
        const auto resume = qScopeGuard([this] { DBGrid1->unfreeze(); });
        xExcelFromTable(this, &m_table, fields, kSongTRLayout);
    }
    ShowCurrent();
}

void TFormZNSongTR::ImportExcel() {
    // The import works directly on the open table and the grid of this window, not on copies.
    TZNSongTRimport import(m_table, DBGrid1);
    import.Run(this);
    // Emptying the table reopened it: the grid reads it anew.
    setTable(m_table.active() ? &m_table : nullptr);
    // Comes after the table has been set again, so the list is rebuilt from the reopened table,
    // and the current record is shown last.
    RefreshList();
    ShowCurrent();
}
