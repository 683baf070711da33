/*
 * Runs the memo search from the typed words to a list whose rows open their owners. Search hands
 * the words and the opener's table, prefix and fields to ScanMemos, puts the result in m_hits, and
 * showHits fills the grid from it. Grid row k + 1 is m_hits[k], and the memo column's delegate
 * reads the same list by row, so list and grid must change together. While a search runs, its
 * progress callback handles waiting events; that is how Esc reaches CloseOrCancel, which sets
 * m_cancel, and why m_searching has to keep a second search out.
 */
#include "company/memos/TFormZNMemoScan.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace qb::company;

namespace {

// Both positions follow the order of the columns set in the constructor and must move with it.
constexpr int kMemoColumn = 1;
constexpr int kNumberColumn = 2;

// The memo column: the cell holds the plain memo; the words found are
// painted red over it.
class MemoWordsDelegate : public QStyledItemDelegate {
  public:
    // Holds a pointer to the window's list, not a copy, so each new search is painted without
    // telling the delegate.
    MemoWordsDelegate(const QList<MemoHit>* hits, QObject* parent) : QStyledItemDelegate(parent), m_hits(hits) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The cell's own text: the option's has its line breaks made line separators, which rich text ignores.
        const QString text = index.data(Qt::DisplayRole).toString();
        // With the text emptied the style draws only the cell's background and selection;
        // otherwise the plain text would show beneath the coloured one.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        QTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setDocumentMargin(2);
        doc.setTextWidth(opt.rect.width());
        doc.setHtml(html(text, index.row()));
        painter->save();
        // The document draws from its own 0, 0, so the painter is moved to the cell's corner
        // first, and the clip is then given in cell coordinates. The clip keeps a memo taller than
        // its row out of the rows below.
        painter->translate(opt.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        QAbstractTextDocumentLayout::PaintContext context;
        // This colour reaches only the text outside the spans; the red words carry their own and
        // stay red in a selected row.
        context.palette.setColor(QPalette::Text, opt.state & QStyle::State_Selected
                                                     ? opt.palette.color(QPalette::HighlightedText)
                                                     : opt.palette.color(QPalette::Text));
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

  private:
    // The text as rich text, the hit's red spans coloured.
    QString html(const QString& text, int row) const {
        // One flag per character lets overlapping words merge: in "abc" the words "ab" and "bc"
        // give the spans 0, 2 and 1, 2 and so one red run of three. The bounds keep a row without
        // a hit plain and a span inside the text.
        QList<bool> red(text.size(), false);
        if (m_hits && row >= 0 && row < m_hits->size())
            for (const auto& [start, length] : m_hits->at(row).Memo.Red)
                for (int i = start; i < start + length && i < red.size(); ++i)
                    red[i] = true;
        QString out;
        int i = 0;
        // Each pass takes the longest run of one colour: "xaby" with the span 1, 2 becomes "x", a
        // red "ab" and "y".
        while (i < text.size()) {
            int j = i;
            while (j < text.size() && red[j] == red[i])
                ++j;
            // Cut first, escaped after: the spans count plain characters, and a "<" grows to four
            // when escaped. Line breaks become tags because rich text treats a bare one as a
            // blank.
            const QString part = text.mid(i, j - i).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            out += red[i] ? QStringLiteral("<span style=\"color:#FF0000\">") + part + QStringLiteral("</span>") : part;
            i = j;
        }
        return out;
    }

    const QList<MemoHit>* m_hits;
};

} // namespace

TFormZNMemoScan::TFormZNMemoScan(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNMemoScan"));
    setWindowTitle(QStringLiteral(" 메모장 검색"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setPositionKey(QStringLiteral("ZNMemoScan"), 170, 10);

    auto* caption = new QLabel(QStringLiteral("찾을 단어를 입력하세요(,로 구분) [F10]"), this);
    xEditWords = new TxEdit(this);
    xEditWords->setObjectName(QStringLiteral("xEditWords"));
    xEditWords->SetKeyEnter(false);
    xEditWords->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditWords->setToolTip(QStringLiteral("찾을 단어를 ,로 구분하여 연속입력하면 ...이면서...인 조건으로 "
                                          "검색합니다. ( 단축키 F10 ]"));
    caption->setToolTip(xEditWords->toolTip());
    ButtonSearch = newButton("ButtonSearch", QStringLiteral(" ▷F5"));
    ButtonInfo = newButton("ButtonInfo", QStringLiteral(" 고객정보[F3]"), QStringLiteral("현재위치의 상세고객정보를 보여줍니다"));
    ButtonExcel = newButton("ButtonExcel", QStringLiteral(" 엑셀로 저장[F7]"),
                            QStringLiteral("화면의 내용을 외부 엑셀파일로 저장합니다"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]  "), QStringLiteral("검색진행중에는 취소로 동작합니다"));
    // A click on a button leaves the keyboard focus where it was, in the words or on the list.
    for (QPushButton* b : {ButtonSearch, ButtonInfo, ButtonExcel, ButtonClose})
        b->setFocusPolicy(Qt::NoFocus);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    AdvStringGrid1 = new qb::kit::TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setColumns({{QStringLiteral("SEQ"), QStringLiteral(" 순번"), 54, 'R'},
                                {QStringLiteral("MEMO"), QStringLiteral("메모장"), 473},
                                {QStringLiteral("NO"), QStringLiteral("고객번호"), 78},
                                {QStringLiteral("NAME"), QStringLiteral("고객명\n고객정보"), 166},
                                {QStringLiteral("TEL"), QStringLiteral("전화번호\n휴대폰"), 110},
                                {QStringLiteral("ADDR"), QStringLiteral("고객주소"), 222},
                                {QStringLiteral("RECNO"), QStringLiteral("자료위치"), 68, 'R'}});
    AdvStringGrid1->setFixedColumns(1);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setWordWrap(true);
    AdvStringGrid1->setTextElideMode(Qt::ElideNone);
    AdvStringGrid1->verticalHeader()->hide();
    // The same 40 that MemoRowHeight gives up to two lines. Fixed sections cannot be dragged by
    // the user but still take the heights showHits sets.
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(40);
    AdvStringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AdvStringGrid1->horizontalHeader()->setFixedHeight(40);
    AdvStringGrid1->setItemDelegateForColumn(kMemoColumn, new MemoWordsDelegate(&m_hits, AdvStringGrid1));

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(xEditWords, 1);
    top->addWidget(ButtonSearch);
    top->addWidget(ButtonInfo);
    top->addWidget(ButtonExcel);
    top->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(ProgressBar1);
    l->addWidget(AdvStringGrid1, 1);
    resize(1220, 640);

    onClick(ButtonSearch, [this] { Search(); });
    onClick(ButtonInfo, [this] { OpenOwner(); });
    onClick(ButtonExcel, [this] { ExportExcel(); });
    onClick(ButtonClose, [this] { CloseOrCancel(); });
    bindKey(Qt::Key_F5, ButtonSearch);
    bindKey(Qt::Key_F3, ButtonInfo);
    bindKey(Qt::Key_F7, ButtonExcel);
    bindKey(Qt::Key_Escape, ButtonClose);
    bindKey(Qt::Key_F10, [this] {
        xEditWords->setFocus();
        xEditWords->selectAll();
        return true;
    });
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this](const QModelIndex& i) {
                if (!i.isValid()) return;
                // Model rows count from 0, while cell() and m_lastRow count data rows from 1.
                m_lastRow = i.row() + 1;
                if (!xIsBlank(AdvStringGrid1->cell(m_lastRow, kNumberColumn))) OpenOwner();
            }));
}

TFormZNMemoScan::~TFormZNMemoScan() = default;

void TFormZNMemoScan::FormShow() {
    ButtonExcel->setEnabled(xRightPrt());
    m_searching = false;
    m_cancel = false;
    ProgressBar1->hide();
    // Hits of the other kind of owner would open the wrong cards.
    if (m_hitsPrefix != MemoPrefix) {
        // The row last opened is forgotten with the hits, since it means nothing in another
        // owner's list. When the prefix is unchanged, the earlier hits stay listed and only the
        // typed words are cleared.
        m_hits.clear();
        m_hitsPrefix = MemoPrefix;
        m_lastRow = 0;
        showHits();
    }
    xEditWords->SetText(QString());
    xEditWords->setFocus();
}

bool TFormZNMemoScan::FormKeyDown(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter is taken only while the words box has the focus; anywhere else the key is reported as
    // not handled.
    if (enter && focusWidget() == xEditWords) {
        Search();
        return true;
    }
    return false;
}

void TFormZNMemoScan::Search() {
    // F5 or Enter can arrive in the middle of a search, because the callback below handles events;
    // a second search would then run inside the first.
    if (m_searching || xIsBlank(xEditWords->Text())) return;
    // A lone "," is not blank and gets this far, but its one empty word can list nothing except
    // unreadable files.
    const QStringList words = MemoScanWords(xEditWords->Text());
    TMemoScanOwners owners;
    owners.OpenMasterTable = OpenMasterTable;
    owners.MemoPrefix = MemoPrefix;
    owners.ScanFields = ScanFields;
    {
        // The block ends the wait cursor before showHits runs.
        qb::kit::WaitCursor wait;
        m_searching = true;
        m_cancel = false;
        // Hidden because the events handled during the search would otherwise let the user work in
        // the old list, which stays in m_hits until the scan is over.
        AdvStringGrid1->hide();
        AdvStringGrid1->setUpdatesEnabled(false);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        QList<MemoHit> hits;
        // An error raised in ScanMemos skips the assignment, so hits stays empty and the old list
        // is replaced by an empty one. A search stopped by Esc returns normally and keeps what it
        // found.
        qb::kit::guarded([&] {
            hits = ScanMemos(xServerName(), owners, words, [this](int index, int count) {
                // The number of files is known only once the scan has listed them, so the maximum
                // is set from the callback.
                ProgressBar1->setMaximum(count);
                ProgressBar1->setValue(index);
                // The file is read whatever Esc says meanwhile; the search stops before the next.
                const bool go = !m_cancel;
                // Lets the bar repaint and Esc come in. An Esc taken here sets m_cancel after go
                // was read, so it counts at the next call.
                QCoreApplication::processEvents();
                return go;
            });
        });
        m_hits = std::move(hits);
        m_hitsPrefix = MemoPrefix;
        ProgressBar1->hide();
        AdvStringGrid1->setUpdatesEnabled(true);
        AdvStringGrid1->show();
        m_searching = false;
    }
    showHits();
}

void TFormZNMemoScan::showHits() {
    QList<QStringList> rows;
    for (int k = 0; k < m_hits.size(); ++k) {
        const MemoHit& h = m_hits[k];
        // The cells must stand in the order of the constructor's columns. The memo goes in
        // unchanged, because the red spans count its characters.
        rows.append({QStringLiteral("%1").arg(k + 1, 6), h.Memo.Text, h.Number, h.Name + QLatin1Char('\n') + h.Info,
                     h.Phone1 + QLatin1Char('\n') + h.Phone2, h.Addr1 + QLatin1Char('\n') + h.Addr2,
                     QString::number(h.RecNo)});
    }
    AdvStringGrid1->loadRows(rows);
    // Done after loadRows, as a row must exist before it can be sized. A memo of three lines gets
    // 58, an unreadable one 40.
    for (int k = 0; k < m_hits.size(); ++k)
        AdvStringGrid1->verticalHeader()->resizeSection(k, MemoRowHeight(m_hits[k].Memo.Lines));
    // Without hits the focus is left alone, so the user can go on typing words.
    if (m_hits.isEmpty()) return;
    // Returns to the row last opened, even after a new search, if the list still reaches that far:
    // with row 7 opened and only 5 hits now, row 1 is chosen.
    const int row = m_lastRow >= 1 && m_lastRow <= m_hits.size() ? m_lastRow : 1;
    AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(row - 1, kMemoColumn));
    AdvStringGrid1->setFocus();
}

void TFormZNMemoScan::OpenOwner() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row < 1) return;
    // Remembered before the hook runs, so the place is kept whatever the owner's card does.
    m_lastRow = row;
    const QString number = xTrim(AdvStringGrid1->cell(row, kNumberColumn));
    if (number.isEmpty() || !OnOpenRecord) return;
    TOpenRecordArgs args;
    // The scan stored the number trimmed; the hook gets it ten wide again, the form MemoOwnerNo
    // builds for the seek.
    args.Number = xPadLeft(number, 10);
    OnOpenRecord(this, args);
}

void TFormZNMemoScan::ExportExcel() {
    const QString file = xDocExcelFile(QStringLiteral("메모장"));
    // Made before the export starts, so a first export already finds the folder.
    qb::paths::makeDir(qb::paths::join(xProgramDir(), QStringLiteral("DOC")));
    xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("ZNMemoScan"), file);
}

void TFormZNMemoScan::CloseOrCancel() {
    // While searching, this runs from inside Search itself, through its event handling. So it only
    // sets the flag and leaves Search to finish, show the hits and bring the grid back; a second
    // Esc then closes the window.
    if (m_searching)
        m_cancel = true;
    else
        close();
}
