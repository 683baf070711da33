/*
 * Builds a list window with an entry box from a CodeTableDef and lets TxListForm run it. The
 * constructor creates the grid, inputs and buttons and binds inputs to table fields; the overrides
 * open the table and handle the price, which is not bound. The price and sold-out inputs exist
 * only when the definition has items set, so code outside the constructor tests their pointers
 * before use. Renumber works on the same table directly, outside the entry cycle, and afterwards
 * puts the order and the current record back.
 */
#include "orders/codes/TFormQBCode.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;

namespace {
const QString kDeleteQuestion = QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

// The definition is copied into m_def, so a temporary such as the result of Def() may be passed.
// Later methods read m_def, not the parameter.
TFormQBCode::TFormQBCode(const CodeTableDef& def, QWidget* parent) : TxListForm(parent), m_def(def) {
    setObjectName(def.objectName);
    setWindowTitle(def.caption);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    ListSettings s;
    s.positionKey = def.positionKey;
    s.defaultTop = def.defaultTop;
    s.defaultLeft = def.defaultLeft;
    s.startAtLast = def.startAtLast;
    configure(s);

    DBGrid1 = new TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The name column gets 8 units for each byte of the name and 8 more: 14 bytes give 120.
    QList<TxColumn> columns = {{def.seqField, QStringLiteral("순번"), 40, 'C'},
                               {def.nameField, def.nameTitle, def.nameWidth * 8 + 8}};
    if (def.items) {
        columns << TxColumn(QStringLiteral("QBG03"), QStringLiteral("단가"), 80, 'R',
                            QStringLiteral("##,###,##0"))
                << TxColumn(QStringLiteral("QBG04"), QStringLiteral("재고"), 40, 'C');
    }
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(button(ListButton::Change)); });
    QList<TFormDBF2Excel::FieldPair> excel;
    for (const auto& [field, heading] : def.excelColumns)
        excel.append({field, heading});
    ActionExcel = xAddExcelItem(DBGrid1, def.excelCaption, def.excelTitle, excel);
    followBrowse(ActionExcel);
    connect(ActionExcel, &QAction::triggered, this, [this] { ShowCurrent(); });
    // Without renumbering ActionRenumber stays null. Renumber passes errors on after restoring the
    // list, which is why the menu calls it through guarded.
    if (def.renumber) {
        ActionRenumber =
            DBGrid1->addPopupItem(QStringLiteral("&2. 순번을 다시부여 - 가나다순으로 순번을 다시 부여합니다"),
                                  [this] { qb::kit::guarded([this] { Renumber(); }); });
        followBrowse(ActionRenumber);
    }

    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    auto* entry = new QGridLayout(GroupBoxInput);
    xEditSeq = new TxEdit(GroupBoxInput);
    xEditSeq->setObjectName(QStringLiteral("xEditSeq"));
    if (def.seqMask.isEmpty())
        xEditSeq->SetMaxLength(3);
    else
        xEditSeq->SetTextFormat(def.seqMask);
    xEditSeq->SetKeyEnter(true);
    // The numbers are kept as text, where "10" would sort before "7"; padded, "007" comes before
    // "010". A box left blank becomes "000".
    if (def.padSeq)
        xEditSeq->OnExit = [this] { xEditSeq->SetText(xPadLeft(xTrim(xEditSeq->Text()), 3, '0')); };
    xEditName = new TxEdit(GroupBoxInput);
    xEditName->setObjectName(QStringLiteral("xEditName"));
    xEditName->SetMaxLength(def.nameWidth);
    xEditName->SetKeyEnter(true);
    bindField(xEditSeq, def.seqField);
    bindField(xEditName, def.nameField, true);
    entry->addWidget(new QLabel(QStringLiteral("순번"), GroupBoxInput), 0, 0);
    entry->addWidget(xEditSeq, 0, 1);
    entry->addWidget(new QLabel(def.nameTitle, GroupBoxInput), 1, 0);
    entry->addWidget(xEditName, 1, 1);
    if (def.items) {
        xEditPrice = new TxEdit(GroupBoxInput);
        xEditPrice->setObjectName(QStringLiteral("xEditPrice"));
        xEditPrice->SetTextFormat(QStringLiteral("99,999,999"));
        xEditPrice->SetKeyEnter(true);
        CheckBoxSoldOut = new QCheckBox(QStringLiteral("품절상태"), GroupBoxInput);
        CheckBoxSoldOut->setObjectName(QStringLiteral("CheckBoxSoldOut"));
        // Not bound: the price is written as the whole number its text reads.
        bindCheck(CheckBoxSoldOut, QStringLiteral("QBG04"), QStringLiteral("품절"));
        entry->addWidget(new QLabel(QStringLiteral("단가"), GroupBoxInput), 2, 0);
        entry->addWidget(xEditPrice, 2, 1);
        entry->addWidget(CheckBoxSoldOut, 3, 1);
    }
    setEntryBox(GroupBoxInput);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    QPushButton* bSave = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    QPushButton* bCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    QPushButton* bNew = addButton(ListButton::New, QStringLiteral("입력[F2]"));
    QPushButton* bChange = addButton(ListButton::Change, QStringLiteral("수정[F3]"));
    QPushButton* bDelete = addButton(ListButton::Delete, QStringLiteral("삭제[F4]"));
    QPushButton* bClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));

    QString notes =
        QStringLiteral("입력순서가 아닌 순번에 따라 표시됩니다.\n순번은 001,002,003 등으로 입력하세요.");
    if (def.items) notes += QStringLiteral("\n품절상태는 주문입력의 품목에서 표시되지 않습니다.");

    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(bSave);
    saveRow->addWidget(bCancel);
    auto* lower = new QGridLayout;
    lower->addWidget(bNew, 0, 0);
    lower->addWidget(bChange, 0, 1);
    lower->addWidget(bDelete, 1, 0);
    lower->addWidget(bClose, 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(LabelCount);
    right->addWidget(GroupBoxInput);
    right->addLayout(saveRow);
    right->addWidget(new QLabel(notes, this));
    right->addStretch();
    right->addLayout(lower);
    auto* left = new QVBoxLayout;
    left->addWidget(createNavigator());
    left->addWidget(DBGrid1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    setFixedSize(def.items ? 620 : 520, 400);
}

TFormQBCode::~TFormQBCode() = default;

// The sequence tag is chosen before setTable, so the list receives the table already in number
// order. The tag has the same name as the field, so seqField must name both.
void TFormQBCode::OpenTables() {
    m_def.open(xServerName(), m_table, true, false);
    m_table.setOrderTag(m_def.seqField);
    setTable(&m_table);
}

void TFormQBCode::CloseTables() {
    m_table.close();
}

// The price box is not bound to a field, so a new item gets its starting price of 0 here.
void TFormQBCode::ClearEntry() {
    TxListForm::ClearEntry();
    if (xEditPrice) xEditPrice->SetText(QStringLiteral("0"));
}

// With no table, or at its end, there is no record to read and this override leaves the price box
// alone.
void TFormQBCode::LoadEntry() {
    TxListForm::LoadEntry();
    // The price as a number, laid out by the box.
    if (xEditPrice && table() && !table()->eof())
        xEditPrice->SetText(QString::number(xStrToInt(table()->field(QStringLiteral("QBG03")))));
}

// Stores the price through xStrToInt, so the field receives a number and not the box's text with
// its commas.
void TFormQBCode::WriteEntry() {
    TxListForm::WriteEntry();
    if (xEditPrice) m_table.setInteger(QStringLiteral("QBG03"), xStrToInt(xEditPrice->Text()));
}

// Needs a table with a current record. Items are named with their number too, as in "012 / name";
// the other tables show the name alone.
QString TFormQBCode::DeleteQuestion() const {
    const QString name = table()->field(m_def.nameField);
    if (m_def.items) return table()->field(m_def.seqField) + QStringLiteral(" / ") + name + kDeleteQuestion;
    return name + kDeleteQuestion;
}

// White while editing, light grey otherwise. Both values have three equal bytes, so the order of
// red and blue makes no difference to them.
void TFormQBCode::StateEntered() {
    if (xEditPrice) xEditPrice->SetColor(editing() ? 0xFFFFFF : 0xEBEBEB);
}

// Returns true only for the Enter key it has used to move the focus; for other keys it returns
// false.
bool TFormQBCode::FormKeyDown(QKeyEvent* e) {
    // Enter on the sold-out box moves on, as Enter in the inputs does.
    if (CheckBoxSoldOut && CheckBoxSoldOut->hasFocus() &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return true;
    }
    return false;
}

// Does nothing when the table is closed or an entry is being edited. For example, 001, 003, 003,
// 010 becomes 001, 002, 003, 004.
void TFormQBCode::Renumber() {
    if (!m_table.active() || editing()) return;
    DBGrid1->freeze();
    const int order = m_table.order();
    // Record numbers start at 1, so 0 can stand for "no current record" and restore then skips the
    // move.
    const qint64 current = m_table.eof() ? 0 : m_table.recNo();
    // Renumbering rewrites the key of the order it walks: the records are
    // collected first, so each is numbered exactly once.
    m_table.setOrderTag(m_def.seqField);
    QList<qint64> records;
    for (m_table.goTop(); !m_table.eof(); m_table.skip(1))
        records << m_table.recNo();
    // Runs on success and on failure, so the freeze above is always matched by an unfreeze.
    // Writing a new sequence number does not change the record number, so go() finds the same
    // record even though its key is different.
    auto restore = [&] {
        m_table.setOrder(order);
        if (current > 0) m_table.go(current);
        DBGrid1->unfreeze();
        RefreshList();
        ShowCurrent();
    };
    try {
        m_table.setSpeedMode(true);
        int n = 0;
        // An error ends the walk; the records already numbered are not set back here.
        for (const qint64 rec : records) {
            m_table.go(rec);
            m_table.lock();
            try {
                // n is raised before it is used, so the first record gets 001 and the seventh 007.
                m_table.setField(m_def.seqField, xPadLeft(QString::number(++n), 3, '0'));
            } catch (...) {
                // The lock is given up before the error travels on, so a failed write does not
                // leave its record locked.
                m_table.unlock();
                throw;
            }
            m_table.unlock();
        }
        m_table.setSpeedMode(false);
    } catch (...) {
        // An error from this second attempt is dropped so that restore still runs, and the closing
        // throw then passes on the first error.
        try {
            m_table.setSpeedMode(false);
        } catch (...) {
        }
        restore();
        throw;
    }
    restore();
}
