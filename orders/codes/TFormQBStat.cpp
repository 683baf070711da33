/*
 * Maintains the order states: a number, a word, a note and two colours each. The three texts are
 * bound to fields and handled by TxListForm; the colours are not, and live in m_color and
 * m_fontColor. ClearEntry and LoadEntry set them through SetSampleColors, chooseColor changes one
 * of them, and WriteEntry stores both. In the list the colours travel in two hidden grid columns,
 * from which StatRowDelegate paints each row.
 */
#include "orders/codes/TFormQBStat.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace qb::kit;

namespace {

const QString SEQ = QStringLiteral("SEQ");
const QString STAT = QStringLiteral("STAT");
const QString BIGO = QStringLiteral("BIGO");
const QString COLOR = QStringLiteral("COLOR");
const QString FCOLOR = QStringLiteral("FCOLOR");
// Hidden grid columns that carry each row's colours to the painter.
constexpr int kColorColumn = 3;
// These two numbers are positions in the setColumns list of the constructor. Adding or moving a
// column there means changing them as well.
constexpr int kFontColorColumn = 4;
const QColor kIndexColumnColor(0xFF, 0xFF, 0x80);

// Each row in its state's colours; the column of the current order light
// yellow; on the selected row only the state keeps its colours.
class StatRowDelegate : public QStyledItemDelegate {
  public:
    // The grid is the delegate's parent, so it also deletes it, and m_grid stays valid for as long
    // as the delegate paints.
    StatRowDelegate(TxDBGrid* grid, std::function<QString()> sortField)
        : QStyledItemDelegate(grid), m_grid(grid), m_sortField(std::move(sortField)) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QAbstractItemModel* m = index.model();
        const QString field = m_grid->columns().value(index.column()).field;
        const bool selected = option.state & QStyle::State_Selected;
        // The colours come from other cells of the same row, read through the model, so painting
        // any column needs only its own index.
        const quint32 back = quint32(xStrToInt(m->index(index.row(), kColorColumn).data().toString()));
        const quint32 font = quint32(xStrToInt(m->index(index.row(), kFontColorColumn).data().toString()));
        QColor bg, fg;
        if (!selected) {
            // The order is asked for at each paint, so a change shows at the next repaint. It is a
            // tag name compared with a field name: a column turns yellow only if the two are
            // equal. Should the order be STAT, the state word is yellow as well, and shows its own
            // colours only on the selected row.
            const bool indexColumn = field == m_sortField();
            bg = indexColumn ? kIndexColumnColor : toQColor(back);
            fg = indexColumn ? QColor(Qt::black) : toQColor(font);
        } else if (field == STAT) {
            bg = toQColor(back);
            fg = toQColor(font);
        } else {
            bg = option.palette.highlight().color();
            fg = option.palette.highlightedText().color();
        }
        p->fillRect(option.rect, bg);
        p->setPen(fg);
        const QString text = index.data().toString();
        // Short fields (number and word) centred, the note from the left.
        const Qt::Alignment align =
            (field == SEQ || field == STAT ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        p->drawText(option.rect.adjusted(2, 2, -2, 0), int(align), text);
    }

  private:
    TxDBGrid* m_grid;
    std::function<QString()> m_sortField;
};

} // namespace

TFormQBStat::TFormQBStat(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormQBStat"));
    setWindowTitle(QStringLiteral(" 테이블:상태분류"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    ListSettings s;
    s.positionKey = QStringLiteral("QBStat");
    s.defaultTop = 90;
    s.defaultLeft = 250;
    s.startAtLast = true;
    configure(s);

    DBGrid1 = new TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{SEQ, QStringLiteral("순번"), 50, 'C'},
                         {STAT, QStringLiteral("상태"), 50, 'C'},
                         {BIGO, QStringLiteral("비고"), 160},
                         {COLOR, COLOR, 0},
                         {FCOLOR, FCOLOR, 0}});
    DBGrid1->setColumnHidden(kColorColumn, true);
    DBGrid1->setColumnHidden(kFontColorColumn, true);
    // Until OpenTables has set a table the function returns an empty name, which equals none of
    // the column fields, so no column is marked.
    DBGrid1->setItemDelegate(new StatRowDelegate(
        DBGrid1, [this] { return table() ? table()->tagName(table()->order()) : QString(); }));
    setGrid(DBGrid1);
    followBrowse(xAddExcelItem(
        DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면의 내용을 엑셀파일로 저장합니다"),
        QStringLiteral("QBS"),
        {{SEQ, QStringLiteral("순번")}, {STAT, QStringLiteral("상태")}, {BIGO, QStringLiteral("비고")}}));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(button(ListButton::Change)); });

    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    xEditSeq = new TxEdit(GroupBoxInput);
    xEditSeq->setObjectName(QStringLiteral("xEditSeq"));
    xEditSeq->SetTextFormat(QStringLiteral("9999"));
    xEditSeq->SetKeyEnter(true);
    // Pads to four digits, as NextSeq does: "12" becomes "0012". Text of unequal length would not
    // sort by its numeric value.
    xEditSeq->OnExit = [this] { xEditSeq->SetText(xPadLeft(xTrim(xEditSeq->Text()), 4, '0')); };
    xEditStat = new TxEdit(GroupBoxInput);
    xEditStat->setObjectName(QStringLiteral("xEditStat"));
    xEditStat->SetMaxLength(4);
    xEditStat->SetKeyEnter(true);
    xEditBigo = new TxEdit(GroupBoxInput);
    xEditBigo->setObjectName(QStringLiteral("xEditBigo"));
    xEditBigo->SetMaxLength(20);
    xEditBigo->SetKeyEnter(true);
    xEditColor = new TxEdit(GroupBoxInput);
    xEditColor->setObjectName(QStringLiteral("xEditColor"));
    // This box is a sample, not an input: its text stays fixed while SetSampleColors changes its
    // background and font colour.
    xEditColor->SetText(QStringLiteral("  글자색"));
    xEditColor->setReadOnly(true);
    // Without focus the box is passed over when the user moves through the inputs by Tab or mouse.
    xEditColor->setFocusPolicy(Qt::NoFocus);
    ButtonColor = new QPushButton(QStringLiteral("배경색"), GroupBoxInput);
    ButtonFontColor = new QPushButton(QStringLiteral("글자색"), GroupBoxInput);
    onClick(ButtonColor, [this] { chooseColor(false); });
    onClick(ButtonFontColor, [this] { chooseColor(true); });
    followEdit(ButtonColor);
    followEdit(ButtonFontColor);
    bindField(xEditSeq, SEQ);
    bindField(xEditStat, STAT, true);
    bindField(xEditBigo, BIGO, true);
    setEntryBox(GroupBoxInput);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    QPushButton* bNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    bNew->setToolTip(QStringLiteral("테이블에 항목을 추가"));
    QPushButton* bChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    bChange->setToolTip(QStringLiteral("현재위치의 내용을 변경"));
    QPushButton* bDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    bDelete->setToolTip(QStringLiteral("현재위치의 내용을 삭제"));
    QPushButton* bClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    QPushButton* bSave = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    QPushButton* bCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));

    auto* entry = new QGridLayout(GroupBoxInput);
    entry->addWidget(new QLabel(QStringLiteral("순번"), GroupBoxInput), 0, 0);
    entry->addWidget(xEditSeq, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("상태"), GroupBoxInput), 1, 0);
    entry->addWidget(xEditStat, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("비고"), GroupBoxInput), 2, 0);
    entry->addWidget(xEditBigo, 2, 1, 1, 2);
    entry->addWidget(xEditColor, 3, 1);
    entry->addWidget(ButtonColor, 3, 2);
    entry->addWidget(ButtonFontColor, 3, 3);
    entry->addWidget(bSave, 4, 2);
    entry->addWidget(bCancel, 4, 3);

    auto* notes = new QLabel(QStringLiteral("접수 - 접수상태 배송제외\n"
                                            "입금 - 입금상태 배송대상\n"
                                            "후불 - 미입금상태 배송대상\n"
                                            "완결 - 입금완료 배송완료\n"
                                            "미결 - 미입금상태 배송완료\n"
                                            "취소 - 주문취소\n\n"
                                            "위의 6가지 상태는 반드시 있어야 합니다.\n"
                                            "그 외 임의로 추가하여 사용하면 됩니다.\n\n"
                                            "입력순서가 아닌 순번에 따라 표시됩니다.\n"
                                            "순번은 0001,0002,0003 등으로 입력하세요."),
                             this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bNew, bChange, bDelete, bClose})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(LabelCount);
    right->addWidget(GroupBoxInput);
    right->addWidget(notes);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(createNavigator());
    left->addWidget(DBGrid1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(640, 420);
}

TFormQBStat::~TFormQBStat() = default;

// The table is put in SEQ order before the list receives it, so the rows appear by number and not
// in the order they were entered.
void TFormQBStat::OpenTables() {
    OpenQBS(xServerName(), m_table, true, false);
    m_table.setOrderTag(SEQ);
    setTable(&m_table);
}

void TFormQBStat::CloseTables() {
    m_table.close();
}

// Goes to the last record in SEQ order and returns the number after it: "0012" gives "0013". A
// closed or empty table keeps the starting value "   0", which gives "0001".
QString TFormQBStat::NextSeq() {
    QString last = QStringLiteral("   0");
    if (m_table.active()) {
        // The visit to the last record moves the table's cursor, so the place and the order are
        // noted first. 0 means there was no current record.
        const qint64 rec = m_table.eof() ? 0 : m_table.recNo();
        const int order = m_table.order();
        m_table.setOrderTag(SEQ);
        m_table.goBottom();
        if (!m_table.eof()) last = m_table.field(SEQ);
        // The order goes back before the record, so the cursor ends on the starting record in the
        // order the list was using.
        m_table.setOrder(order);
        if (rec > 0) m_table.go(rec);
    }
    return xPadLeft(xTrim(xNextNo(last)), 4, '0');
}

// Changes the members and the sample together, so the colours on show are the ones WriteEntry will
// store. Setting a member alone would break that.
void TFormQBStat::SetSampleColors(quint32 background, quint32 font) {
    m_color = background;
    m_fontColor = font;
    xEditColor->SetColor(background);
    // The palette is taken after SetColor, so a background that call may have put there is kept
    // when the palette is set again.
    QPalette pal = xEditColor->palette();
    pal.setColor(QPalette::Text, toQColor(font));
    xEditColor->setPalette(pal);
}

void TFormQBStat::chooseColor(bool font) {
    const QColor chosen = QColorDialog::getColor(toQColor(font ? m_fontColor : m_color), this);
    // Cancelling the dialog returns an invalid colour; both colours then stay as they were.
    if (!chosen.isValid()) return;
    // SetSampleColors takes both colours, so the one not being chosen is handed back unchanged.
    // toBgr turns the choice into the number form that the members and the table hold.
    if (font)
        SetSampleColors(m_color, toBgr(chosen));
    else
        SetSampleColors(toBgr(chosen), m_fontColor);
}

// A new state starts with the next number proposed, black text and a white background. The colours
// must be set here, or the entry would begin with those of the state shown before.
void TFormQBStat::ClearEntry() {
    TxListForm::ClearEntry();
    xEditSeq->SetText(NextSeq());
    SetSampleColors(0xFFFFFF, 0x000000);
}

void TFormQBStat::LoadEntry() {
    TxListForm::LoadEntry();
    // With no record to read, the sample keeps the colours it had.
    if (!table() || table()->eof()) return;
    SetSampleColors(quint32(m_table.integer(COLOR)), quint32(m_table.integer(FCOLOR)));
}

// The base knows nothing of the two colours, so they are written here, into the same table, after
// the bound fields.
void TFormQBStat::WriteEntry() {
    TxListForm::WriteEntry();
    m_table.setInteger(COLOR, m_color);
    m_table.setInteger(FCOLOR, m_fontColor);
}

// Needs a table with a current record, whose state word and note are put before the question.
QString TFormQBStat::DeleteQuestion() const {
    return table()->field(STAT) + QLatin1Char(' ') + table()->field(BIGO) +
           QStringLiteral("\r\r확실히 삭제하겠습니까?");
}
