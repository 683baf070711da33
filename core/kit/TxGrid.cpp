/*
 * Formats, stores, draws and navigates the rows of two kinds of grid built on one model base and
 * one view base. The cursor grid reads records on demand while it paints, keeps only the block
 * read last, and may work with an upper bound for its row count until reading meets the end. The
 * filled grid holds its rows as text or asks a row source for them. In the filled grid's own
 * methods data rows count from 1, with 0 as the heading, while Qt's model indexes count from 0.
 */
#include "core/kit/TxGrid.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QComboBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace qb::kit {

// ---------------------------------------------------------------- display formats

namespace {

// A display format taken apart once: a grid formats each cell of a column
// through the same one.
struct DisplayFormat {
    QString format;
    bool group = false;
    // For "#,##0.0#" group is true, minInt is 1, decimals is 2 and minDec is 1.
    int minInt = 0, decimals = 0, minDec = 0;
};

// One format is remembered per thread and the reference returned points at it, so a call with
// another format overwrites what an earlier caller still holds. Use the result before asking for
// the next format.
const DisplayFormat& displayFormatOf(const QString& format) {
    thread_local DisplayFormat last;
    if (last.format.isNull() || last.format != format) {
        const qsizetype dot = format.indexOf(QLatin1Char('.'));
        const QStringView intPart = dot < 0 ? QStringView(format) : QStringView(format).left(dot);
        const QStringView decPart = dot < 0 ? QStringView() : QStringView(format).mid(dot + 1);
        last.format = format;
        last.group = intPart.contains(QLatin1Char(','));
        last.minInt = int(intPart.count(QLatin1Char('0')));
        last.decimals = int(decPart.size());
        last.minDec = int(decPart.count(QLatin1Char('0')));
    }
    return last;
}

// The whole part `ip` and the decimals `dp` of a number written out as `f`
// asks: decimals cut to their zeros that must show, leading zeros only as far
// as "0" placeholders ask for them, thousands grouped.
QString shapeNumber(QString ip, QString dp, bool negative, const DisplayFormat& f) {
    // Only zeros beyond minDec are cut: under "0.0#" the decimals of 1.50 become "5" and those of
    // 2.00 become "0".
    while (dp.size() > f.minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    qsizetype zeros = 0;
    // Without a "0" placeholder the whole part may vanish: 0.5 under "#.#" gives ".5", and 0 under
    // "#" gives an empty text.
    while (ip.size() - zeros > f.minInt && ip.at(zeros) == QLatin1Char('0'))
        ++zeros;
    ip.remove(0, zeros);
    while (ip.size() < f.minInt)
        ip.prepend(QLatin1Char('0'));
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567.
    if (f.group)
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    QString out = ip;
    if (!dp.isEmpty()) out += QLatin1Char('.') + dp;
    if (out.isEmpty()) return QString();
    // Looks at the digits after rounding, so a value that rounds to zero loses its sign: -0.004
    // under "0.00" shows as 0.00, not -0.00.
    const bool nonZero =
        std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (negative && nonZero) out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

// Takes one of four ways out. An empty format returns the text untouched, a short whole number is
// written straight from its digits, another number is rounded to the format's decimals and shaped,
// and text that is no number comes back trimmed but otherwise as it was.
QString formatDisplay(const QString& text, const QString& format) {
    if (format.isEmpty()) return text;
    const DisplayFormat& f = displayFormatOf(format);
    const QStringView t = QStringView(text).trimmed();
    // A whole number of up to 15 digits (amounts and counts, most cells) is
    // written out from its digits: a double holds each such number exactly,
    // so the pass through one gives the same text, only slower.
    const bool minus = !t.isEmpty() && t.front() == QLatin1Char('-');
    const QStringView digits = minus ? t.mid(1) : t;
    // A decimal point, an exponent or a leading plus sends the text on to the double below. A lone
    // "-" leaves no digits and ends there as well, where it fails to convert and is returned as
    // text.
    if (!digits.isEmpty() && digits.size() <= 15 &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // As shapeNumber shapes it, written at once: leading zeros dropped
        // down to the "0" placeholders, the decimals' zeros that must show.
        qsizetype skip = 0;
        while (digits.size() - skip > f.minInt && digits.at(skip) == u'0')
            ++skip;
        const QStringView whole = digits.mid(skip);
        const qsizetype pad = std::max<qsizetype>(0, f.minInt - whole.size()), intLen = pad + whole.size();
        // One comma for each full group of three before the last: seven digits give (7 - 1) / 3 =
        // 2, six digits give 1.
        const qsizetype commas = f.group && intLen > 3 ? (intLen - 1) / 3 : 0;
        const bool nonZero = std::any_of(whole.begin(), whole.end(), [](QChar c) { return c != u'0'; });
        const bool sign = minus && nonZero;
        // Must equal exactly what is written below, because the string starts out uninitialised.
        // For -01234 under "#,##0.00" the leading zero is skipped and 1 sign, 4 digits, 1 comma
        // and 3 for ".00" make the 9 characters of -1,234.00.
        const qsizetype length = sign + intLen + commas + (f.minDec > 0 ? 1 + f.minDec : 0);
        if (length == 0) return QString();
        QString out(length, Qt::Uninitialized);
        QChar* o = out.data();
        if (sign) *o++ = u'-';
        for (qsizetype k = 0; k < intLen; ++k) {
            // The comma stands before a digit when a multiple of three digits is left: with
            // 1234567 that is at k = 1 (6 left) and at k = 4 (3 left).
            if (k > 0 && commas && (intLen - k) % 3 == 0) *o++ = u',';
            *o++ = k < pad ? QChar(u'0') : whole.at(k - pad);
        }
        if (f.minDec > 0) {
            *o++ = u'.';
            for (int k = 0; k < f.minDec; ++k)
                *o++ = u'0';
        }
        return out;
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) return t.toString();
    // Written without its sign, which shapeNumber() puts back only where a digit other than zero
    // is left.
    const QString written = QString::number(std::fabs(value), 'f', f.decimals);
    const qsizetype d = written.indexOf(QLatin1Char('.'));
    return shapeNumber(d < 0 ? written : written.left(d), d < 0 ? QString() : written.mid(d + 1), value < 0, f);
}

static Qt::Alignment alignmentOf(char a) {
    switch (a) {
    case 'R':
        return Qt::AlignRight | Qt::AlignVCenter;
    case 'C':
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// ---------------------------------------------------------------- model base

void TxGridModel::setColumns(const QList<TxColumn>& columns) {
    // The number of columns may change, so the whole model is reset; views lose their current cell
    // and selection with it.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void TxGridModel::setColumnAlign(int column, char align) {
    if (column < 0 || column >= m_columns.size()) return;
    m_columns[column].align = align;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void TxGridModel::setSortField(const QString& field) {
    m_sortField = field;
    // The sort field affects nothing but the background in columnRole(), so that is the one role
    // announced. An empty grid has no valid corner indexes to announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int TxGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TxGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns[section].title;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

// Answers what depends on the column alone, and the two row models fall back on it. For the
// background a fixed column's colour comes before the column's own colour, and that before the
// mark of the sort column. The column must be valid, since it is used as an index without a test.
QVariant TxGridModel::columnRole(int column, int role) const {
    const TxColumn& c = m_columns[column];
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(c.align));
    if (role == Qt::BackgroundRole) {
        if (column < m_fixedColumns) return m_fixedColor;
        if (c.color.isValid()) return c.color;
        if (!m_sortField.isEmpty() && c.field.compare(m_sortField, Qt::CaseInsensitive) == 0)
            return kSortColumnColor;
        return {};
    }
    return {};
}

// ---------------------------------------------------------------- view base

namespace {

// A scroll bar that paints again only when its picture changes. Paging
// through a long list moves the value by less than a pixel of the thumb most
// of the time, and a scroll bar's paint (a gradient down its whole groove) can
// cost as much as the page of text beside it.
class GridScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    // Holds back the base class, and with it the repaint, only for a value change that would leave
    // the same picture. Changes of range, steps or orientation go through.
    void sliderChange(SliderChange change) override {
        // A style that shows the bar for a while after each move needs every change.
        if (change == SliderValueChange && m_painted && *m_painted == look() &&
            !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* e) override {
        QScrollBar::paintEvent(e);
        // Only a paint of the whole bar shows what it looks like now.
        if ((QRegion(rect()) - e->region()).isEmpty())
            m_painted = look();
        else
            m_painted.reset();
    }

  private:
    // What a value shows: where the thumb stands, and whether it stands at
    // either end (a style may grey the arrow there).
    struct Look {
        QRect thumb;
        bool atMinimum = false, atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        QStyleOptionSlider o;
        initStyleOption(&o);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this),
                o.sliderPosition <= o.minimum, o.sliderPosition >= o.maximum};
    }
    // Empty before the first paint and after a partial one; the next value change then repaints
    // whatever it shows.
    std::optional<Look> m_painted;
};

// Paints a cell as the style does, with its text laid out once. The style
// lays a cell's text out three times (its size, whether it must be cut
// short, the lines drawn), which is most of what a page of a grid costs.
// Cells that the style draws in some other way (the current and selected
// rows, icons, tick boxes, cut or wrapped text, other styles) it still draws.
class GridItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        // Fills in the model's text, font, alignment and colours, on which both the test and the
        // drawing below depend.
        initStyleOption(&opt, index);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        if (!plain(opt, style) || !paintPlain(painter, opt, style))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

  private:
    static bool plain(const QStyleOptionViewItem& o, const QStyle* style) {
        constexpr auto kDrawnOtherwise = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
        constexpr auto kFeatures = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator |
                                   QStyleOptionViewItem::WrapText;
        // A style sheet puts a QStyleSheetStyle in front of the real style, and its rules would be
        // lost in the short drawing, so it is refused along with styles other than Fusion.
        return !(o.state & kDrawnOtherwise) && !(o.features & kFeatures) && o.direction == Qt::LeftToRight &&
               !o.text.contains(QChar::LineSeparator) && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
               !style->inherits("QStyleSheetStyle");
    }

    // False, with nothing painted, where the text does not fit its cell.
    static bool paintPlain(QPainter* p, const QStyleOptionViewItem& o, const QStyle* style) {
        // The inset Qt's common style keeps on either side of a cell's text. With another value
        // the text would jump sideways whenever a row is selected, because the style draws
        // selected rows.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
        const QRect textRect = o.rect.adjusted(margin, 0, -margin, 0);
        std::optional<QTextLayout> layout;
        qreal height = 0;
        if (!o.text.isEmpty()) {
            QTextOption textOption;
            // Lines break only where the text itself asks for it, so text that is too wide shows
            // up in naturalTextWidth() below instead of running on into a second line.
            textOption.setWrapMode(QTextOption::ManualWrap);
            textOption.setTextDirection(o.direction);
            textOption.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
            layout.emplace(o.text, o.font);
            layout->setTextOption(textOption);
            // Keeps the glyphs past endLayout(): the draw would shape the text again.
            layout->setCacheEnabled(true);
            layout->beginLayout();
            QTextLine line = layout->createLine();
            line.setLineWidth(textRect.width());
            height = line.height();
            // Near the edge the style may cut it short: the style decides.
            const bool fits = line.naturalTextWidth() < textRect.width() - 1 && !layout->createLine().isValid();
            layout->endLayout();
            if (!fits) return false;
        }
        p->save();
        p->setClipRect(o.rect);
        // The panel carries the cell's background brush, so it has to be painted before the text.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, o.widget);
        if (layout) {
            QPalette::ColorGroup cg = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (cg == QPalette::Normal && !(o.state & QStyle::State_Active)) cg = QPalette::Inactive;
            p->setPen(o.palette.color(cg, QPalette::Text));
            // The style's place for the lines: whole pixels, as its rectangles are.
            const QRect lines = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                                    QSize(textRect.width(), qRound(height)), textRect);
            layout->draw(p, QPointF(textRect.left(), lines.top()));
        }
        p->restore();
        return true;
    }
};

} // namespace

TxGridView::TxGridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new GridItemDelegate(this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    m_popup = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!m_popup->isEmpty()) m_popup->popup(viewport()->mapToGlobal(p));
    });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed heights mean that no row is measured by its contents, which in a cursor grid would
    // read records just to lay out the view.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    setGridFont(QStringLiteral("굴림체"), 9);
}

// Must come before setColumns(), columns() and setSortField(), which use m_model without a test.
// TxDBGrid and TxStringGrid call it in their constructors.
void TxGridView::setGridModel(TxGridModel* model) {
    m_model = model;
    setModel(model);
}

void TxGridView::setColumns(const QList<TxColumn>& columns) {
    QList<TxColumn> cols = columns;
    // Stored layouts and the sort mark find a column by its field, so a column without one goes by
    // its title.
    for (TxColumn& c : cols)
        if (c.field.isEmpty()) c.field = xTrim(c.title);
    m_model->setColumns(cols);
    // Only after the model has taken the columns: its reset rebuilds the header's sections, and
    // widths set earlier would be lost.
    for (int i = 0; i < cols.size(); ++i)
        horizontalHeader()->resizeSection(i, cols[i].width);
}

const QList<TxColumn>& TxGridView::columns() const {
    return m_model->columns();
}

GridLayout TxGridView::layout() const {
    GridLayout l;
    const QHeaderView* h = horizontalHeader();
    // Walks the columns as they stand on screen, so the order of the list records where the user
    // dragged them, while field and alignment come from the model's own numbering.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        const TxColumn& c = columns()[logical];
        l.columns.append({c.field, h->sectionSize(logical), c.align});
    }
    l.fontSize = font().pointSize();
    l.fontName = font().family();
    return l;
}

// Settles the places from left to right. A column not yet placed stands at v or further right, so
// moving it to v shifts only unsettled ones. A stored order B, A on a grid showing A, B, C moves B
// to the front, finds A already second and leaves C last.
void TxGridView::applyLayout(const GridLayout& l) {
    QHeaderView* h = horizontalHeader();
    const int n = std::min(int(l.columns.size()), h->count());
    QList<bool> placed(h->count(), false);
    for (int v = 0; v < n; ++v) {
        const GridColumnLayout& stored = l.columns[v];
        int logical = -1;
        // Columns already placed are passed over, so two stored entries with the same field land
        // on two columns of that field and not twice on the first.
        for (int j = 0; j < columns().size(); ++j)
            if (!placed[j] && columns()[j].field.compare(stored.field, Qt::CaseInsensitive) == 0) {
                logical = j;
                break;
            }
        // A field this grid does not show: the column standing there stays.
        if (logical < 0)
            logical = h->logicalIndex(v);
        else if (h->visualIndex(logical) != v)
            h->moveSection(h->visualIndex(logical), v);
        placed[logical] = true;
        if (stored.width > 0) h->resizeSection(logical, stored.width);
        m_model->setColumnAlign(logical, stored.align);
    }
    setGridFont(l.fontName, l.fontSize);
}

void TxGridView::loadLayout() {
    if (m_gridName.isEmpty()) return;
    applyLayout(xLoadGridLayout(m_gridName, layout()));
}

void TxGridView::saveLayout() {
    if (m_gridName.isEmpty()) return;
    xSaveGridLayout(m_gridName, layout());
}

void TxGridView::setGridFont(const QString& name, int pointSize) {
    QFont f(name);
    // Sizes of zero or less become 9. QFont::pointSize() answers -1 for a font sized in pixels,
    // and layout() hands on whatever it answers.
    f.setPointSize(pointSize > 0 ? pointSize : 9);
    setFont(f);
    horizontalHeader()->setFont(f);
}

void TxGridView::setFixedColor(const QColor& color) {
    // Set on the header alone. A style sheet on the view itself would make GridItemDelegate leave
    // all cells to the slower drawing of the style.
    horizontalHeader()->setStyleSheet(
        QStringLiteral(
            "QHeaderView::section { background-color: %1; border: 1px solid #a0a0a0; padding: 1px; }")
            .arg(color.name()));
    if (m_model) m_model->setFixedColor(color);
}

void TxGridView::setSortField(const QString& field) {
    m_model->setSortField(field);
}

QAction* TxGridView::addPopupItem(const QString& caption, std::function<void()> action) {
    QAction* a = m_popup->addAction(caption);
    connect(a, &QAction::triggered, this, guard([action = std::move(action)] { action(); }));
    return a;
}

QAction* TxGridView::addFontItem(const QString& caption) {
    return addPopupItem(caption, [this] { chooseFont(); });
}

QAction* TxGridView::addResetItem(const QString& caption) {
    return addPopupItem(caption, [this] {
        // Works on the stored layout by name and moves no column on screen, which is why the
        // caption tells the user to start again.
        if (!m_gridName.isEmpty()) xResetGrid(m_gridName);
    });
}

QString TxGridView::fontItemCaption(int number) {
    return QStringLiteral("&%1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다").arg(number);
}

QString TxGridView::resetItemCaption(int number) {
    return QStringLiteral("&%1. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다")
        .arg(number);
}

// Uses up two menu numbers, so further items of the caller begin at number + 2.
void TxGridView::addLayoutItems(int number) {
    addFontItem(fontItemCaption(number));
    addResetItem(resetItemCaption(number + 1));
}

void TxGridView::chooseFont() {
    TFormFontChange dialog(window());
    dialog.FontName = font().family();
    dialog.FontSize = QString::number(font().pointSize());
    if (dialog.exec() != TFormFontChange::ResultOK) return;
    setGridFont(dialog.ComboBoxFName->currentText(), xStrToInt(dialog.SpinEditFSize->text()));
}

// ---------------------------------------------------------------- cursor model

TxCursorModel::~TxCursorModel() = default;

void TxCursorModel::setCursor(TxCursor* cursor) {
    beginResetModel();
    // The listener was made for the cursor being replaced, so it goes before the new one is taken.
    m_listener.reset();
    m_cursor = cursor;
    if (cursor) m_listener = std::make_unique<ControlsListener>(*cursor, [this] { emit resumed(); });
    // m_count is how many rows the model believes in, m_shown how many of them the views have been
    // given, m_bound the figure taken by the last refresh, and m_end the exact number or -1 while
    // it is not known.
    m_count = 0;
    m_shown = 0;
    m_bound = 0;
    m_end = -1;
    m_recNos.clear();
    m_cells.clear();
    m_failed = false;
    endResetModel();
    refresh();
}

// Counts again and drops the block held. A frozen model keeps its number of rows without touching
// the cursor, and a missing cursor or a failed count leaves no rows. After a failure m_failed
// keeps ensureRow() from running into the same error for each cell painted, until refresh() or
// setCursor() clears it.
void TxCursorModel::refresh() {
    m_recNos.clear();
    m_cells.clear();
    m_first = 0;
    m_failed = false;
    qint64 count = 0;
    if (m_cursor && !frozen()) {
        m_end = -1;
        try {
            // A bound is shown until reading meets the end; the whole table
            // is counted only where the cursor cannot bound it.
            const qint64 bound = m_cursor->countBound();
            count = bound >= 0 ? bound : m_cursor->count();
            // A bound of 0 is exact too, since there cannot be fewer rows than none.
            if (bound < 0 || count == 0) m_end = count;
        } catch (...) {
            m_failed = true;
            emit readFailed(errorText(std::current_exception()));
        }
        // The first block is read at once: where it holds the end, the rows are exact from the start.
        m_bound = count;
        // If the bound is 500 and the cursor meets its end after 30 rows of this block,
        // learnEnd(30) sets m_end and the views are told 30 straight away. The correction
        // learnEnd() has queued then finds nothing left to do.
        if (!m_failed && m_end < 0 && readBlock(0, count) && m_end >= 0) count = m_end;
    } else if (frozen()) {
        count = m_count;
    }
    applyCount(count);
}

// Rows come and go without a model reset, so the heading keeps its layout.
void TxCursorModel::applyCount(qint64 count) {
    const int oldRows = rowCount();
    // Views are given no more rows than they had, or kOpenRows at the start; the rest wait for
    // fetchMore() or showRow(). Someone who has paged far down therefore keeps those rows over a
    // refresh.
    const qint64 shown = std::min(count, std::max<qint64>(m_shown, kOpenRows));
    const int newRows = int(std::min<qint64>(shown, INT_MAX));
    if (newRows < oldRows) {
        // The members change between the begin and end calls because rowCount() reads m_shown, and
        // Qt expects the old number before and the new one after.
        beginRemoveRows({}, newRows, oldRows - 1);
        m_count = count;
        m_shown = shown;
        endRemoveRows();
    } else if (newRows > oldRows) {
        beginInsertRows({}, oldRows, newRows - 1);
        m_count = count;
        m_shown = shown;
        endInsertRows();
    }
    // Needed where the number of shown rows stayed the same but the total behind it did not.
    m_count = count;
    m_shown = shown;
    // Rows that stayed may now stand for other records, so all of them are announced as changed.
    if (newRows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(newRows - 1, columnCount() - 1));
}

// Only adds rows, up to m_count; taking rows away is left to applyCount().
void TxCursorModel::showRows(qint64 rows) {
    rows = std::min(rows, m_count);
    if (rows <= m_shown) return;
    const int oldRows = rowCount();
    const int newRows = int(std::min<qint64>(rows, INT_MAX));
    // Qt counts rows in an int, so past INT_MAX only the model's own figure moves on and no
    // insertion is announced.
    if (newRows <= oldRows) {
        m_shown = rows;
        return;
    }
    beginInsertRows({}, oldRows, newRows - 1);
    m_shown = rows;
    endInsertRows();
}

bool TxCursorModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_shown < m_count;
}

void TxCursorModel::fetchMore(const QModelIndex& parent) {
    // Twice as many each time: paging to the end hands rows over a few times, not on every page.
    if (!parent.isValid()) showRows(std::max<qint64>(2 * m_shown, kOpenRows));
}

void TxCursorModel::showRow(qint64 row) {
    // Hands over a block beyond the row asked for, or twice the rows shown if that is more, so a
    // long run of small moves does not insert rows at each step.
    if (row >= m_shown) showRows(std::max<qint64>(row + 1 + kBlockRows, 2 * m_shown));
}

void TxCursorModel::showAllRows() {
    showRows(m_count);
}

// Stores the exact count at once, so that later reads stop at it, while the views hear of it from
// the queued call.
void TxCursorModel::learnEnd(qint64 end) {
    m_end = end;
    if (end == m_count) return;
    // Reads happen while the view paints, when rows may not change: they change right after.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again on arrival: a refresh, a freeze or another cursor may have come in
            // between, and then the count is either right already or not to be touched.
            if (m_end >= 0 && m_end != m_count && !frozen()) applyCount(m_end);
        },
        Qt::QueuedConnection);
}

// While frozen, ensureRow() serves only rows of the block already held and leaves the cursor
// alone. Thawing refreshes, because the records may have changed in the meantime.
void TxCursorModel::setFrozen(bool frozen) {
    if (m_frozen == frozen) return;
    m_frozen = frozen;
    if (!frozen) refresh();
}

int TxCursorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::min<qint64>(m_shown, INT_MAX));
}

// Reads the record the cursor stands on, so the caller has to position it first. A column with a
// compute function ignores its field. The text is trimmed on the right before the format is
// applied, and a column without a format shows it as it then is.
QStringList TxCursorModel::readRow() const {
    QStringList row;
    row.reserve(m_columns.size());
    for (const TxColumn& c : m_columns) {
        QString t = c.compute ? c.compute(*m_cursor) : m_cursor->shownField(c.field);
        t = xTrimRight(t);
        if (!c.format.isEmpty()) t = formatDisplay(t, c.format);
        row.append(t);
    }
    return row;
}

// Puts the cursor on the record of `row`, from whichever known place is nearest:
// the top, the bottom, or either end of the block read last. The bottom
// serves only once the number of rows is known: it is counted for that.
void TxCursorModel::positionAt(qint64 row) {
    const qint64 total = m_end >= 0 ? m_end : m_bound;
    // Each candidate is judged by the number of records to skip. With 1000 rows, a block holding
    // rows 900 to 963 and row 970 wanted, the top costs 970, the bottom 29, the block's first row
    // 70 and its last row 7, so the last row is the start.
    qint64 best = row; // from the top
    int how = 0;
    if (total - 1 - row < best) {
        best = total - 1 - row;
        how = 1;
    }
    if (!m_recNos.isEmpty()) {
        const qint64 last = m_first + m_recNos.size() - 1;
        if (std::llabs(row - m_first) < best) {
            best = std::llabs(row - m_first);
            how = 2;
        }
        if (std::llabs(row - last) < best) how = 3;
    }
    // With a bound alone, the distance from the bottom would be measured from a last row that may
    // not exist, and the rows would get wrong numbers.
    if (how == 1 && m_end < 0) learnEnd(m_cursor->count());
    switch (how) {
    case 0:
        m_cursor->goTop();
        if (row > 0) m_cursor->skip(row);
        break;
    case 1:
        m_cursor->goBottom();
        if (m_end - 1 - row > 0) m_cursor->skip(-(m_end - 1 - row));
        break;
    case 2:
        m_cursor->go(m_recNos.first());
        if (row != m_first) m_cursor->skip(row - m_first);
        break;
    default: {
        const qint64 last = m_first + m_recNos.size() - 1;
        m_cursor->go(m_recNos.last());
        if (row != last) m_cursor->skip(row - last);
    }
    }
}

// Reads up to kBlockRows rows from `start`, stopping before `limit`, and then puts the cursor back
// on its record, because rowOfCurrent() and the selection follow the cursor's place.
bool TxCursorModel::readBlock(qint64 start, qint64 limit) {
    // The moves there, the rows and the way back: one look at other users' changes.
    const BlockRead block(*m_cursor);
    const bool hadRecord = !m_cursor->eof();
    const qint64 saved = m_cursor->recNo();
    // Gathered apart from the members: positionAt() still measures from the old block, and a read
    // that fails half way must leave that block whole.
    QList<qint64> recNos;
    QList<QStringList> cells;
    recNos.reserve(kBlockRows);
    cells.reserve(kBlockRows);
    bool ok = true;
    try {
        positionAt(start);
        // positionAt() may just have learned the true end, and it can lie above `start`. The limit
        // then stops the loop at once, so that no record is taken under a wrong row number.
        if (m_end >= 0) limit = std::min(limit, m_end);
        int k = 0;
        for (; k < kBlockRows && start + k < limit && !m_cursor->eof(); ++k) {
            recNos.append(m_cursor->recNo());
            cells.append(readRow());
            m_cursor->skip(1);
        }
        // The records ended here. Met on the way from the rows above, that
        // is where the list ends; met before the first row, it ends above
        // `start`, and only a count tells where.
        if (m_cursor->eof() && start < limit && (k > 0 || m_end < 0))
            learnEnd(k > 0 || start == 0 ? start + k : m_cursor->count());
    } catch (...) {
        ok = false;
        m_failed = true;
        // Shown after the paint that asked for the rows.
        const QString text = errorText(std::current_exception());
        QMetaObject::invokeMethod(
            const_cast<TxCursorModel*>(this), [this, text] { emit readFailed(text); }, Qt::QueuedConnection);
    }
    // Tried after a failed read as well. An error on the way back is dropped and does not cost the
    // rows already read.
    try {
        if (hadRecord)
            m_cursor->go(saved);
        else {
            // Past the end there is no record number to go back to, so that place is reached again
            // by stepping beyond the last record.
            m_cursor->goBottom();
            m_cursor->skip(1);
        }
    } catch (...) {
    }
    if (ok) {
        m_first = start;
        m_recNos = recNos;
        m_cells = cells;
    }
    return ok;
}

// Makes sure the row is in the block held, reading another block if it has to; false means there
// is nothing to show for it. The block is looked at first, so its rows stay readable while the
// model is frozen or after an error.
bool TxCursorModel::ensureRow(qint64 row) {
    if (row >= m_first && row < m_first + m_recNos.size()) return true;
    if (!m_cursor || frozen() || m_failed || row < 0 || row >= m_count || (m_end >= 0 && row >= m_end))
        return false;
    // Reading upwards takes the rows above, downwards those below.
    qint64 start = row < m_first ? row - (kBlockRows - 8) : row - 8;
    // A block never reaches past the last row: at the end (Ctrl+End) it takes
    // the rows above, and the last page is read in one block.
    start = std::min(start, (m_end >= 0 ? m_end : m_count) - kBlockRows);
    // Were a block 64 rows and the total 1000, asking for row 995 would give 987, pulled back to
    // 936, and rows 936 to 999 would come in one read. With fewer rows than a block the start
    // turns negative and becomes 0 here.
    start = std::clamp<qint64>(start, 0, std::max<qint64>(0, m_count - 1));
    if (!readBlock(start, m_count)) return false;
    return row >= m_first && row < m_first + m_recNos.size();
}

QVariant TxCursorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) {
        // Qt asks through a const method, but reading on demand replaces the block, hence the
        // cast. Only text needs the record; colours and alignment are answered below without
        // moving the cursor.
        auto* self = const_cast<TxCursorModel*>(this);
        if (!self->ensureRow(index.row())) return {};
        return m_cells[index.row() - m_first].value(index.column());
    }
    return columnRole(index.column(), role);
}

qint64 TxCursorModel::recNoAt(int row) {
    // 0 tells the caller that the row could not be read; currentChanged() goes only to numbers
    // above it.
    if (!ensureRow(row)) return 0;
    return m_recNos[row - m_first];
}

// Looks for the record in the block held and asks the cursor for its position only when it is not
// there. That position counts from 1, the row returned from 0. At the end of the records, or
// without a position, the answer is -1.
int TxCursorModel::rowOfCurrent() {
    if (!m_cursor || m_cursor->eof()) return -1;
    const qint64 rec = m_cursor->recNo();
    const qsizetype i = m_recNos.indexOf(rec);
    if (i >= 0) return int(m_first + i);
    const qint64 pos = m_cursor->position();
    return pos > 0 ? int(pos - 1) : -1;
}

// ---------------------------------------------------------------- data grid

TxDBGrid::TxDBGrid(QWidget* parent) : TxGridView(parent), m_model(new TxCursorModel(this)) {
    setGridModel(m_model);
    connect(m_model, &TxCursorModel::readFailed, this, [](const QString& text) { xMessage(text); });
    connect(m_model, &TxCursorModel::resumed, this, [this] {
        // A frozen grid lets the signal pass, since unfreeze() refreshes it anyway.
        if (!m_model->frozen()) refresh();
    });
}

void TxDBGrid::setCursor(TxCursor* cursor) {
    m_model->setCursor(cursor);
    syncToCursor();
}

void TxDBGrid::refresh() {
    m_model->refresh();
    syncToCursor();
}

void TxDBGrid::syncToCursor() {
    if (m_model->frozen()) return;
    // Setting the current cell calls currentChanged(), which would send the cursor to the row that
    // was just derived from it; the flag stops that.
    m_syncing = true;
    const int row = m_model->rowOfCurrent();
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // The row has to be handed to the view before there can be a valid index for it.
        m_model->showRow(row);
        // Keeps the column the user was in, or takes the first when there is no current cell.
        const int col = std::max(0, currentIndex().column());
        const QModelIndex idx = m_model->index(row, col);
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    m_syncing = false;
}

void TxDBGrid::freeze() {
    m_model->setFrozen(true);
}

void TxDBGrid::unfreeze() {
    m_model->setFrozen(false);
    syncToCursor();
}

void TxDBGrid::markSortColumn() {
    TxCursor* c = cursor();
    // The active order's tag name is compared with the columns' fields, regardless of case. A tag
    // named differently from the fields marks no column, and neither does a grid without a cursor.
    setSortField(c ? c->tagName(c->order()) : QString());
}

void TxDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TxGridView::currentChanged(current, previous);
    // Moves made by syncToCursor() and moves within a row leave the cursor where it is; only a
    // change of row by the user goes further.
    if (m_syncing || !current.isValid() || current.row() == previous.row()) return;
    TxCursor* c = cursor();
    if (!c || m_model->frozen()) return;
    guarded([&] {
        // This may read a block, but readBlock() puts the cursor back, so go() starts from the
        // record that was current before.
        const qint64 rec = m_model->recNoAt(current.row());
        if (rec > 0 && c->go(rec)) emit recordChanged();
    });
}

QModelIndex TxDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveEnd && (modifiers & Qt::ControlModifier)) {
        // The view can move only to rows it has been given, so a jump to the end needs them all
        // first.
        m_model->showAllRows();
    } else if (action == MoveDown || action == MovePageDown || action == MoveNext) {
        // A page ahead of the move, so that it never stops at the rows handed over so far.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        const int row = std::max(0, currentIndex().row());
        // With 20 rows to a page, the current row 85 and 120 rows handed over, 85 + 40 reaches
        // 125, so more rows are asked for before the move is worked out.
        if (row + 2 * page >= m_model->rowCount()) m_model->showRow(qint64(row) + 2 * page);
    }
    return TxGridView::moveCursor(action, modifiers);
}

// ---------------------------------------------------------------- filled grid

static quint64 cellKey(int row, int column) {
    // The row fills the upper half and the column the lower, read back with key >> 32 and
    // quint32(key): row 3, column 2 is 0x300000002. The casts keep a negative column's sign out of
    // the row's half.
    return (quint64(quint32(row)) << 32) | quint32(column);
}

int TxRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : dataRows();
}

int TxRowModel::dataRows() const {
    return m_source ? m_source->rows : int(m_rows.size());
}

// Keeps up to kSourceRowsKept rows and lets go of the one read longest ago, however recently it
// was used. The reference points into the hash, so it holds only until another row is read. A
// source without a read function gives empty rows.
const QStringList& TxRowModel::sourceRow(int row) const {
    const auto kept = m_sourceRows.constFind(row);
    if (kept != m_sourceRows.constEnd()) return *kept;
    if (m_sourceOrder.size() >= kSourceRowsKept) m_sourceRows.remove(m_sourceOrder.takeFirst());
    m_sourceOrder.append(row);
    return *m_sourceRows.insert(row, m_source->read ? m_source->read(row) : QStringList());
}

// Drops the row source together with what belongs to single cells, but leaves m_rows to the
// callers.
void TxRowModel::forgetCells() {
    m_source.reset();
    m_sourceRows.clear();
    m_sourceOrder.clear();
    m_sourceSet.clear();
    m_colors.clear();
    m_checks.clear();
}

void TxRowModel::setRowSource(RowSource source) {
    beginResetModel();
    m_rows.clear();
    // Has to come before the new source is stored, because it clears m_source too.
    forgetCells();
    m_source = std::move(source);
    endResetModel();
}

void TxRowModel::setRows(int rows) {
    // `rows` includes the heading: setRows(5) leaves four data rows, and 0 or 1 leaves none.
    const int want = std::max(0, rows - 1);
    const int have = dataRows();
    if (want < have) {
        beginRemoveRows({}, want, have - 1);
        if (m_source)
            m_source->rows = want;
        else
            m_rows.resize(want);
        endRemoveRows();
        // The keys count rows from 1, so row `want` is the last one whose colours stay.
        for (auto it = m_colors.begin(); it != m_colors.end();)
            it = int(it.key() >> 32) > want ? m_colors.erase(it) : std::next(it);
        for (auto it = m_checks.begin(); it != m_checks.end();)
            it = int(it.key() >> 32) > want ? m_checks.erase(it) : std::next(it);
    } else if (want > have) {
        beginInsertRows({}, have, want - 1);
        if (m_source)
            m_source->rows = want;
        else
            m_rows.resize(want);
        endInsertRows();
    }
    // Also runs when rows were added or none went: a tick set beyond the last row is dropped,
    // whereas a colour set ahead of its row waits until rows are removed.
    for (auto it = m_checks.begin(); it != m_checks.end();)
        it = int(it.key() >> 32) > want ? m_checks.erase(it) : std::next(it);
}

void TxRowModel::clearRows() {
    // The rows leave while the source is still in place, since setRows() takes the present number
    // from it and announces their removal to the views.
    setRows(1);
    forgetCells();
}

void TxRowModel::loadRows(QList<QStringList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    forgetCells();
    endResetModel();
}

// Row numbers count from 1 and may come unsorted or twice. With a row source nothing is removed,
// because the model holds no rows of its own then.
void TxRowModel::removeDataRows(QList<int> rows) {
    if (m_source) return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Builds a colour or tick map anew after a run is taken out: cells of the run go, those below
    // move up and those above keep their key. Taking out rows 3 and 4 turns row 7 into row 5.
    const auto shifted = [](auto& cells, int first, int last) {
        std::remove_reference_t<decltype(cells)> kept;
        const int taken = last - first + 1;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const int row = int(it.key() >> 32);
            if (row >= first && row <= last) continue;
            kept.insert(row > last ? cellKey(row - taken, int(quint32(it.key()))) : it.key(), it.value());
        }
        cells = std::move(kept);
    };
    // Runs of neighbouring rows, from the bottom: the rows above keep their numbers.
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype begin = end - 1;
        // Gathers a run so that it is announced as one removal: 2, 3 and 7 are taken out as 7
        // alone and then as 2 to 3.
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        const int first = rows[begin], last = rows[end - 1];
        end = begin;
        if (first < 1 || last > int(m_rows.size())) continue;
        beginRemoveRows({}, first - 1, last - 1);
        m_rows.remove(first - 1, last - first + 1);
        endRemoveRows();
        shifted(m_colors, first, last);
        shifted(m_checks, first, last);
    }
}

namespace {

// A cell as a number when it is one ("26,000", " -5"); none otherwise.
std::optional<double> numberOf(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

void TxRowModel::sortRows(int column, Qt::SortOrder order) {
    if (m_source || column < m_fixedColumns || column >= m_columns.size() || m_rows.size() < 2) return;
    QList<int> at(m_rows.size());
    // `at` lists the old rows in their new order and newRowOf, below, is its inverse. Rows C, A, B
    // sorted upwards give at = 1, 2, 0 and newRowOf = 2, 0, 1.
    std::iota(at.begin(), at.end(), 0);
    const auto less = [&](int a, int b) {
        const QString x = m_rows[a].value(column), y = m_rows[b].value(column);
        const std::optional<double> nx = numberOf(x), ny = numberOf(y);
        if (nx && ny) return *nx < *ny;
        return x.trimmed() < y.trimmed();
    };
    // Descending order swaps the two rows compared instead of reversing the result, so rows with
    // equal cells keep their order in either direction.
    std::stable_sort(at.begin(), at.end(),
                     [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });

    // Announced as a change of layout and not as a reset, so that the views keep their current
    // cell and selection, which are mapped to the new rows at the end.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<QStringList> rows(m_rows.size());
    QHash<quint64, QPair<QColor, QColor>> colors;
    QHash<quint64, bool> checks;
    // The fixed columns stay where they were.
    const auto movedKey = [&](quint64 key, int toRow) {
        const int col = int(quint32(key));
        return col < m_fixedColumns ? key : cellKey(toRow, col);
    };
    QList<int> newRowOf(m_rows.size());
    for (int to = 0; to < at.size(); ++to)
        newRowOf[at[to]] = to;
    for (int to = 0; to < at.size(); ++to) {
        // Takes the whole row along and then puts back the fixed cells of the row that stood in
        // this place, so a fixed column numbering the rows still reads 1, 2, 3 after the sort.
        QStringList moved = m_rows[at[to]];
        const QStringList& kept = m_rows[to];
        for (int c = 0; c < m_fixedColumns; ++c) {
            while (moved.size() <= c)
                moved.append(QString());
            moved[c] = kept.value(c);
        }
        rows[to] = std::move(moved);
    }
    for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it) {
        // Keys count rows from 1 and newRowOf from 0, hence the -1 here and the +1 below. Colours
        // set beyond the last row have no new place and keep their key.
        const int from = int(it.key() >> 32) - 1;
        colors.insert(from < newRowOf.size() ? movedKey(it.key(), newRowOf[from] + 1) : it.key(), it.value());
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const int from = int(it.key() >> 32) - 1;
        checks.insert(from < newRowOf.size() ? movedKey(it.key(), newRowOf[from] + 1) : it.key(), it.value());
    }
    m_rows = std::move(rows);
    m_colors = std::move(colors);
    m_checks = std::move(checks);
    // The views' current and selected cells go with their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before)
        after.append(index(newRowOf.value(i.row(), i.row()), i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Row 0 answers with the heading's title, and a place outside the grid or past the end of a short
// row with an empty text. With a row source, text put in by setCell() comes before what the source
// reads.
QString TxRowModel::cell(int row, int column) const {
    if (column < 0 || column >= m_columns.size()) return {};
    if (row == 0) return m_columns[column].title;
    if (row < 1 || row > dataRows()) return {};
    if (m_source) {
        const auto set = m_sourceSet.constFind(cellKey(row, column));
        return set != m_sourceSet.constEnd() ? *set : sourceRow(row).value(column);
    }
    return m_rows[row - 1].value(column);
}

void TxRowModel::setCell(int row, int column, const QString& text) {
    if (column < 0 || column >= m_columns.size()) return;
    if (row == 0) {
        m_columns[column].title = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    if (row < 1) return;
    // Writing below the last row makes the grid longer. The count includes the heading, so data
    // row 5 needs setRows(6).
    if (row > dataRows()) setRows(row + 1);
    if (m_source) {
        // The source is not written to. The text is kept beside it, so it outlasts the row being
        // dropped from the cache and read again, until forgetCells() clears it.
        m_sourceSet.insert(cellKey(row, column), text);
        const QModelIndex i = index(row - 1, column);
        emit dataChanged(i, i, {Qt::DisplayRole});
        return;
    }
    QStringList& r = m_rows[row - 1];
    // setRows() adds rows as empty lists, so cells up to the column are filled in first.
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
    const QModelIndex i = index(row - 1, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void TxRowModel::setCellColors(int row, int column, const QColor& font, const QColor& background) {
    if (row < 1) return;
    // May be called before the row exists; only the notice to the views needs it. An invalid
    // colour leaves that part to the rules further down in data().
    m_colors.insert(cellKey(row, column), {font, background});
    if (row <= dataRows()) {
        const QModelIndex i = index(row - 1, column);
        emit dataChanged(i, i, {Qt::ForegroundRole, Qt::BackgroundRole});
    }
}

void TxRowModel::setCellCheck(int row, int column, bool checked) {
    if (row < 1 || column < 0) return;
    // An entry means that the cell has a box, and its value whether it is ticked. Unticking
    // therefore keeps the box; removeCellCheck() takes it away.
    m_checks.insert(cellKey(row, column), checked);
    if (row <= dataRows()) {
        const QModelIndex i = index(row - 1, column);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }
}

void TxRowModel::removeCellCheck(int row, int column) {
    if (!m_checks.remove(cellKey(row, column)) || row > dataRows()) return;
    const QModelIndex i = index(row - 1, column);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

bool TxRowModel::hasCellCheck(int row, int column) const {
    return m_checks.contains(cellKey(row, column));
}

bool TxRowModel::cellChecked(int row, int column) const {
    return m_checks.value(cellKey(row, column), false);
}

QVariant TxRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const int row = index.row() + 1;
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cell(row, index.column());
    if (role == Qt::CheckStateRole) {
        const auto box = m_checks.constFind(cellKey(row, index.column()));
        if (box == m_checks.constEnd()) return {};
        return *box ? Qt::Checked : Qt::Unchecked;
    }
    // Colours set on the cell replace those of the source altogether, even where one of the pair
    // is invalid. The source is asked only for the two colour roles, since the question may read a
    // row.
    const auto set = m_colors.constFind(cellKey(row, index.column()));
    QPair<QColor, QColor> colors;
    if (set != m_colors.constEnd())
        colors = *set;
    else if (m_source && m_source->colors && (role == Qt::ForegroundRole || role == Qt::BackgroundRole))
        colors = m_source->colors(row, index.column(), sourceRow(row));
    if (role == Qt::ForegroundRole && colors.first.isValid()) return colors.first;
    if (role == Qt::BackgroundRole) {
        // The cell's own background comes first, then the column's, and only where neither has one
        // does the banding show: grey on the even data rows, counted from 1.
        if (colors.second.isValid()) return colors.second;
        const QVariant fixed = columnRole(index.column(), role);
        if (fixed.isValid()) return fixed;
        if (m_bands) return row % 2 == 0 ? kGrey : kWhite;
        return {};
    }
    return columnRole(index.column(), role);
}

Qt::ItemFlags TxRowModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TxGridModel::flags(index);
    if (!index.isValid()) return f;
    // A box cell is ticked, not typed into.
    if (hasCellCheck(index.row() + 1, index.column())) return f | Qt::ItemIsUserCheckable;
    // Without a list of editable columns all but the fixed ones may be typed into. A list decides
    // alone, even for a fixed column.
    const bool column = m_editableColumns.isEmpty() ? index.column() >= m_fixedColumns
                                                    : m_editableColumns.contains(index.column());
    if (m_editable && column) f |= Qt::ItemIsEditable;
    return f;
}

// The way in for what the user ticks or types through the view. checkToggled and cellEdited are
// sent only from here, so a handler that calls setCell() or setCellCheck() itself does not set
// itself off again.
bool TxRowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const int row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        if (!hasCellCheck(row, index.column())) return false;
        const bool checked = value.toInt() == Qt::Checked;
        setCellCheck(row, index.column(), checked);
        emit checkToggled(row, index.column(), checked);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    setCell(row, index.column(), value.toString());
    emit cellEdited(row, index.column());
    return true;
}

TxStringGrid::TxStringGrid(QWidget* parent) : TxGridView(parent), m_model(new TxRowModel(this)) {
    setGridModel(m_model);
    connect(m_model, &TxRowModel::checkToggled, this, &TxStringGrid::checkToggled);
    connect(m_model, &TxRowModel::cellEdited, this, &TxStringGrid::cellEdited);
}

void TxStringGrid::setHeaderSort(bool on) {
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(on);
    h->setSectionsClickable(on);
    // The old connection goes first, otherwise switching the sort on twice would sort twice for
    // each click.
    disconnect(h, &QHeaderView::sectionClicked, this, nullptr);
    if (!on) return;
    connect(h, &QHeaderView::sectionClicked, this, guard([this](int column) {
                if (column < m_model->fixedColumns() || column >= colCount()) {
                    // The heading turned its own indicator: put it back.
                    horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
                    return;
                }
                // Clicking the column already sorted upwards turns it round; another column, or
                // one sorted downwards, starts upwards.
                const bool again = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder;
                sortBy(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
                emit sortedByHeading(column);
            }));
}

void TxStringGrid::sortBy(int column, Qt::SortOrder order) {
    if (column < m_model->fixedColumns() || column >= colCount()) return;
    // Remembered so that a click on a column that cannot be sorted can set the heading's arrow
    // back to the order in force.
    m_sortColumn = column;
    m_sortOrder = order;
    m_model->sortRows(column, order);
    horizontalHeader()->setSortIndicator(column, order);
}

void TxStringGrid::inputMethodEvent(QInputMethodEvent* e) {
    const QModelIndex at = currentIndex();
    // An input method can deliver finished text without a key press the edit triggers would see.
    // Such text opens the editor of the current cell and is passed on to it below, so its first
    // characters are not lost. Text still being composed goes to the base class.
    if (m_model->editable() && state() != EditingState && at.isValid() && (at.flags() & Qt::ItemIsEditable) &&
        e->preeditString().isEmpty() && !e->commitString().isEmpty()) {
        edit(at);
        QWidget* editor = QApplication::focusWidget();
        // Only an editor that took the focus inside this grid gets the text; if none opened, the
        // event takes the ordinary way.
        if (editor && editor != this && viewport()->isAncestorOf(editor)) {
            QApplication::sendEvent(editor, e);
            return;
        }
    }
    TxGridView::inputMethodEvent(e);
}

void TxStringGrid::setEditable(bool on) {
    m_model->setEditable(on);
    // A cell is typed into where it stands, as in a spreadsheet.
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

int TxStringGrid::currentDataRow() const {
    const QModelIndex i = currentIndex();
    // 0, the heading's number, stands for no current row.
    return i.isValid() ? i.row() + 1 : 0;
}

} // namespace qb::kit
