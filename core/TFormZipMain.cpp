/*
 * A modal list window for road-name addresses, with a grid, an entry box, buttons and two imports
 * from text files in the grid's popup menu. The constructor builds the widgets and registers them
 * with TxListForm; the overrides supply the steps that differ here, such as opening the table,
 * composing the address and searching. Grid, entry boxes and the postal import share m_table, so
 * that import freezes the grid and sets the table again afterwards. The matching import is not
 * given m_table and leaves the grid as it is. Both imports report through showFile and showLine.
 */
#include "core/TFormZipMain.h"

#include "core/TFormZipSort.h"
#include "core/TxZipCode.h"
#include "core/ZipCodeTables.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/uLibZN.h"
#include "core/xModule.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;

namespace {

TxEdit* makeBox(QWidget* parent, const char* name, int width) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetMaxLength(width);
    return e;
}

// The last part of a path that fits the status line.
QString pathEnd(const QString& path) {
    // A path of up to 60 characters stays whole; a longer one becomes three dots and its last 57
    // characters, again 60 in all.
    return path.size() > 60 ? QStringLiteral("...") + path.right(57) : path;
}

// Qt keeps override cursors on a stack, so each one set must be restored once. Doing this in the
// destructor also covers an import that ends with an exception.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFormZipMain::TFormZipMain(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZipMain"));
    setWindowTitle(QStringLiteral(" 전국도로명주소"));
    setModal(true);

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("zipmain3");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = QStringLiteral("zipmain3");
    s.startAtLast = false;
    configure(s);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setColumns({{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호"), 60},
                      {QStringLiteral("SIDO"), QStringLiteral("시도"), 80},
                      {QStringLiteral("GUGUN"), QStringLiteral("구군"), 90},
                      {QStringLiteral("DONG"), QStringLiteral("읍면"), 60},
                      {QStringLiteral("DNAME"), QStringLiteral("도로명"), 120},
                      {QStringLiteral("DR"), QStringLiteral("대량배달처명"), 150},
                      {QStringLiteral("BNAME"), QStringLiteral("법정동명"), 70},
                      {QStringLiteral("DDD"), QStringLiteral("DDD"), 40},
                      {QStringLiteral("DCODE"), QStringLiteral("도로명코드"), 90},
                      {QStringLiteral("ETC"), QStringLiteral("도로명주소"), 300}});
    // Cells are not edited in place: changes go through the entry boxes, so that WriteEntry can
    // compose ETC again.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setGrid(Grid);
    ItemPostal =
        Grid->addPopupItem(QStringLiteral("&1. 우정사업본부 TXT파일불러오기 - 각 항목은 |로 구분되어있음"),
                           [this] { ImportPostal(); });
    ItemMatch =
        Grid->addPopupItem(QStringLiteral("&2. 주소매칭자료 TXT파일불러오기 - 16개 시도별로 자료생성함"),
                           [this] { ImportMatch(); });
    followBrowse(ItemPostal);
    followBrowse(ItemMatch);
    Grid->addFontItem(QStringLiteral("&3. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    Grid->addResetItem(
        QStringLiteral("&4. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));

    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    xEditZIPCODE = makeBox(GroupBoxInput, "xEditZIPCODE", 7);
    xEditSIDO = makeBox(GroupBoxInput, "xEditSIDO", 14);
    xEditGUGUN = makeBox(GroupBoxInput, "xEditGUGUN", 18);
    xEditDONG = makeBox(GroupBoxInput, "xEditDONG", 8);
    xEditDCODE = makeBox(GroupBoxInput, "xEditDCODE", 12);
    xEditDNAME = makeBox(GroupBoxInput, "xEditDNAME", 22);
    xEditDR = makeBox(GroupBoxInput, "xEditDR", 40);
    xEditBNAME = makeBox(GroupBoxInput, "xEditBNAME", 12);
    xEditDDD = makeBox(GroupBoxInput, "xEditDDD", 3);
    auto* form = new QFormLayout(GroupBoxInput);
    const QList<std::pair<TxEdit*, const char*>> boxes = {
        {xEditZIPCODE, "ZIPCODE"}, {xEditSIDO, "SIDO"},   {xEditGUGUN, "GUGUN"},
        {xEditDONG, "DONG"},       {xEditDCODE, "DCODE"}, {xEditDNAME, "DNAME"},
        {xEditDR, "DR"},           {xEditBNAME, "BNAME"}, {xEditDDD, "DDD"}};
    // The captions match the boxes by index, so a new box needs its caption at the same place in
    // this list.
    const QStringList captions = {
        QStringLiteral("우편번호"),     QStringLiteral("시도"),       QStringLiteral("구군"),
        QStringLiteral("읍면"),         QStringLiteral("도로명코드"), QStringLiteral("도로명"),
        QStringLiteral("대량배달처명"), QStringLiteral("법정동명"),   QStringLiteral("DDD")};
    // The order of the list is also the order of the rows in the form.
    for (int i = 0; i < boxes.size(); ++i) {
        bindField(boxes[i].first, QLatin1String(boxes[i].second), true);
        form->addRow(captions[i], boxes[i].first);
    }
    setEntryBox(GroupBoxInput);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("StatusBar1"));

    addButton(ListButton::New, QStringLiteral("신규[F2]"));
    addButton(ListButton::Change, QStringLiteral("수정[F3]"));
    addButton(ListButton::Delete, QStringLiteral("삭제[F4]"));
    addButton(ListButton::Search, QStringLiteral("검색[F5]"));
    addButton(ListButton::Sort, QStringLiteral("정렬[F6]"));
    addButton(ListButton::Save, QStringLiteral("자료저장[F12]"));
    addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    // A double click takes the same way as the change button instead of having an edit path of its
    // own.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { press(button(ListButton::Change)); });

    auto* side = new QVBoxLayout;
    side->addWidget(GroupBoxInput);
    auto* buttons = new QGridLayout;
    const QList<ListButton> roles = {ListButton::New,    ListButton::Change, ListButton::Delete,
                                     ListButton::Search, ListButton::Sort,   ListButton::Save,
                                     ListButton::Cancel, ListButton::Close};
    // Two buttons to a row: Search has index 3 and lands in row 1, column 1, both counted from 0.
    for (int i = 0; i < roles.size(); ++i)
        buttons->addWidget(button(roles[i]), i / 2, i % 2);
    side->addLayout(buttons);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addWidget(LabelCount);
    top->addStretch(1);
    auto* l = new QGridLayout(this);
    l->addLayout(top, 0, 0);
    l->addWidget(Grid, 1, 0);
    // The side column spans two rows, beside both the navigator line and the grid; the status line
    // below runs under both columns.
    l->addLayout(side, 0, 1, 2, 1);
    l->addWidget(LabelStatus, 2, 0, 1, 2);
    resize(1000, 600);
}

TFormZipMain::~TFormZipMain() = default;

// Expects the full province name, such as "서울특별시"; the short form "서울" is not matched here.
QString TFormZipMain::AreaCodeFull(const QString& province, const QString& district) {
    return qb::zip::AreaCodeFull(province, district);
}

void TFormZipMain::OpenTables() {
    // The table is opened before it is handed to the list, so the list starts on an open cursor.
    OpenZIPCODE(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormZipMain::CloseTables() {
    m_table.close();
}

void TFormZipMain::ClearEntry() {
    // A new record starts from the values shown.
}

void TFormZipMain::WriteEntry() {
    // The base step comes first and handles the bound boxes. ETC has no box of its own and is
    // composed from the text of three of them, so it follows each edit of district, town or road
    // name.
    TxListForm::WriteEntry();
    m_table.setField(QStringLiteral("ETC"),
                     qb::zip::zipEtc(xEditGUGUN->Text(), xEditDONG->Text(), xEditDNAME->Text()));
}

QString TFormZipMain::DeleteQuestion() const {
    // The text comes from the table's current record, the one to be deleted, and not from the
    // entry boxes.
    return xTrim(m_table.field(QStringLiteral("ZIPCODE"))) + QStringLiteral("\r\r") +
           xTrim(m_table.field(QStringLiteral("ETC"))) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

qint64 TFormZipMain::SearchRecord() {
    // The box title tells of the search while the dialog is open; stateWord then puts back the
    // word for the list's state. The record number found goes to the caller, and this method does
    // not move the table itself.
    GroupBoxInput->setTitle(QStringLiteral("자료찾기"));
    TxZipCode zip;
    const qint64 rec = zip.SeekRecord(true);
    GroupBoxInput->setTitle(stateWord());
    return rec;
}

void TFormZipMain::SortTable() {
    TFormZipSort sort(this);
    runSortDialog(sort);
}

void TFormZipMain::ColourZipSort() {
    Grid->markSortColumn();
}

void TFormZipMain::showFile(int n, int files, const QString& path) {
    LabelStatus->setText(QString::number(n) + QStringLiteral("/ ") + QString::number(files) +
                         QLatin1Char(' ') + pathEnd(path));
    // The import runs in the window's own thread, so without this call the label would not be
    // redrawn until the import ended.
    QCoreApplication::processEvents();
}

void TFormZipMain::showLine(qint64 line) {
    // The line number is written into the label that is also the list's counter, which is why both
    // imports end with ShowCurrent.
    LabelCount->setText(QString::number(line));
    QCoreApplication::processEvents();
}

void TFormZipMain::ImportPostal() {
    // The question comes before anything is touched, as the import deletes the existing records.
    if (!xMessageYN(
            QStringLiteral("우정사업본부(www.epost.go.kr)에서 제공하는 텍스트파일을 읽어들여 데이타베이스로 "
                           "전환합니다\r이 작업을 하시면 기존 자료가 모두 삭제되고 새로 생성됩니다\r\r"
                           "확실히 이 작업을 하시겠습니까 ?")))
        return;
    qb::zip::ImportProgress progress;
    progress.onFile = [this](int n, int files, const QString& path) { showFile(n, files, path); };
    progress.onLine = [this](qint64 line) { showLine(line); };
    // The import replaces the table under the grid, so the grid must not draw from it until resume
    // has run.
    Grid->freeze();
    // Runs after success and after failure alike. A failed import may leave the table closed, and
    // the list then gets no table at all. The table is set before the grid is released, so that
    // the grid does not draw from the old state.
    auto resume = [this] {
        // The import reopens the table; the grid reads it anew.
        setTable(m_table.active() ? &m_table : nullptr);
        Grid->unfreeze();
        ColourZipSort();
        RefreshList();
        ShowCurrent();
    };
    try {
        // The wait cursor belongs to the try block, so it is gone before resume runs on either
        // path.
        WaitCursor wait;
        qb::zip::ImportPostalFiles(m_table, qb::zip::importFolder(), progress);
    } catch (...) {
        // The window is made usable again first; the exception then goes on to the caller.
        resume();
        throw;
    }
    resume();
}

void TFormZipMain::ImportMatch() {
    if (!xMessageYN(
            QStringLiteral("도로명주소(www.juso.go.kr)에서 제공하는 텍스트파일을 읽어들여 데이타베이스로 "
                           "전환합니다\r확실히 이 작업을 하시겠습니까 ?")))
        return;
    qb::zip::ImportProgress progress;
    progress.onFile = [this](int n, int files, const QString& path) { showFile(n, files, path); };
    progress.onLine = [this](qint64 line) { showLine(line); };
    {
        // The block ends the wait cursor before the current record is shown again. On an exception
        // the cursor is restored too, and ShowCurrent is not reached.
        WaitCursor wait;
        qb::zip::ImportMatchFiles(xProgramDir(), qb::zip::importFolder(), progress);
    }
    ShowCurrent();
}
