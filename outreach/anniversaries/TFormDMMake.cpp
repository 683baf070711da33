/*
 * Shows the anniversary rows in a grid and runs the commands on them: range, search, sort, marks,
 * texts, labels, report, export and the yearly recomputation. ListFilter, ListCount and m_title
 * describe the list in force, and DefaultFilter sets all three back together. SelMark is the value
 * that a marked row carries in ZNDM99, so it must be drawn after the table is open and before rows
 * are marked. Commands that move through the table first note the record number, detach the
 * controls, do their work, put filter and row back, and only then refresh the grid through
 * showList.
 */
#include "outreach/anniversaries/TFormDMMake.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/requests/xDMLabels.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/anniversaries/AnniversaryReport.h"
#include "outreach/anniversaries/TFormDMMakePSet.h"
#include "outreach/anniversaries/TFormDMSeek.h"
#include "outreach/anniversaries/TFormDMSort.h"
#include "outreach/anniversaries/TFormZNScope94.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace qb::outreach {

namespace {

const QString kDMMakeKey = QStringLiteral("DMMake7");
const QString kMarkField = QStringLiteral("ZNDM99");
const QColor kLightBlue(218, 237, 250);
// The owner kind of the customers, whose table the hooks give.
const QString kDMCustomerKind = QStringLiteral("M");

// Field names are plain ASCII, while the titles hold Korean text and so must be read as UTF-8.
TxColumn col(const char* field, const char* title, int width, char align = 'L') {
    return TxColumn(QString::fromLatin1(field), QString::fromUtf8(title), width, align);
}

} // namespace

TFormDMMake::TFormDMMake(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormDMMake"));
    setWindowTitle(QStringLiteral(" 기념일현황/양력일기준"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // The window position, the grid layout and the sort order are all stored under the same key,
    // so changing kDMMakeKey loses sight of all three.
    configure({.positionKey = kDMMakeKey, .defaultTop = 120, .defaultLeft = 2, .gridName = kDMMakeKey, .sortSection = kDMMakeKey});

    LabelTitle = new QLabel(DMDefaultTitle(), this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first three columns show texts worked out from ZNDM99, ZNDM39 and ZNDM49 instead of the
    // raw values. The mark column reads SelMark through this each time it is computed, so a newly
    // drawn mark takes effect without setting the columns again.
    DBGrid1->setColumns(
        {col("ZNDM99_N", "선택", 36, 'C').computed([this](const kit::TxCursor& c) {
             return DMSelectText(c.field(kMarkField), SelMark);
         }),
         col("ZNDM39_N", "우편", 36, 'C').computed([](const kit::TxCursor& c) {
             return DMMailText(c.field(QStringLiteral("ZNDM39")));
         }),
         col("ZNDM49_N", "문자", 36, 'C').computed([](const kit::TxCursor& c) {
             return DMSmsText(c.field(QStringLiteral("ZNDM49")));
         }),
         col("ZNMS00", "관리번호", 76, 'R'), col("ZNMS06", "고객성명", 90), col("ZNDM02", "성", 24, 'C'),
         col("ZNMS02", "기념일자", 76, 'C'), col("ZNMS03", "음양", 30, 'C'), col("ZNMS05", "매년", 30, 'C'),
         col("ZNMS04", "기념내용", 110), col("ZNMS08", "참고사항", 140), col("ZNDM04", "나이", 32, 'R'),
         col("ZNDM05", "양력일자", 76, 'C').colored(kLightBlue), col("ZNDM06", "음력일자", 76, 'C'),
         col("ZNDM12", "고객분류", 70), col("ZNDM11", "휴대폰번호", 96), col("ZNDM08", "전화번호#1", 96),
         col("ZNDM09", "전화번호#2", 96), col("ZNDM31", "자택우편", 60), col("ZNDM32", "자택주소(1)", 180),
         col("ZNDM33", "자택주소(2)", 140), col("ZNDM21", "직장우편", 60), col("ZNDM22", "직장주소(1)", 180),
         col("ZNDM23", "직장주소(2)", 140), col("ZNDM24", "직장상호", 120), col("ZNDM25", "직장부서", 90),
         col("ZNDM26", "직장직책", 80)});
    setGrid(DBGrid1);
    DBGrid1->addPopupItem(QStringLiteral("&1. 엑셀저장 - 화면에 보이는 내용을 엑셀파일로 저장합니다"),
                          [this] { ExportExcel(); });
    DBGrid1->addPopupItem(
        QStringLiteral("&2. 올해생일계산 - 생년월일을 기준으로 올해의 생일/나이를 계산합니다 "),
        [this] { PopUpAgeClick(); });
    DBGrid1->addLayoutItems(3);

    auto button = [this](const char* name, const char* caption, Right right, Qt::Key key,
                         std::function<void()> act) {
        return actionButton(name, QString::fromUtf8(caption), right, key, std::move(act));
    };
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬[F6]"));
    ButtonOwner = button("ButtonOwner", "고객정보[F7]", Right::None, Qt::Key_F7, [this] { OpenOwner(); });
    ButtonReport = button("ButtonReport", "보고서[F9]", Right::Prt, Qt::Key_F9, [this] { PrintReport(); });
    ButtonRange = button("ButtonRange", "범위설정[F10]", Right::None, Qt::Key_F10, [this] { SetRange(); });
    ButtonAll = addButton(ListButton::All, QStringLiteral("전체자료[F11]"), Qt::Key_F11);
    // Qt::Key_unknown stands for no shortcut: the two text buttons and the label button are
    // reached by their buttons only.
    ButtonSmsOne = button("ButtonSmsOne", "개별문자", Right::None, Qt::Key_unknown, [this] { SendOne(); });
    ButtonSmsAll = button("ButtonSmsAll", "단체문자", Right::None, Qt::Key_unknown, [this] { SendMarked(); });
    ButtonLabels = button("ButtonLabels", "우편라벨(DM)", Right::Prt, Qt::Key_unknown, [this] { PrintLabels(); });
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSort->setObjectName(QStringLiteral("ButtonSort"));
    ButtonAll->setObjectName(QStringLiteral("ButtonAll"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // These buttons must not take the focus from the grid when clicked, because Space marks a row
    // only while the grid has it.
    for (QPushButton* b : {ButtonSearch, ButtonSort, ButtonAll, ButtonClose})
        b->setFocusPolicy(Qt::NoFocus);
    // A double click goes through the button, so it takes the same path as F7.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonOwner); });
    // Answers false when the focus is elsewhere, so that Space counts as handled only when it has
    // marked a row.
    bindKey(Qt::Key_Space, [this] {
        if (!DBGrid1->hasFocus()) return false;
        ToggleMark();
        return true;
    });

    auto* top = new QHBoxLayout;
    top->addWidget(LabelTitle, 1);
    top->addWidget(LabelCount);
    top->addWidget(createNavigator());
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {ButtonSearch, ButtonSort, ButtonOwner, ButtonReport, ButtonRange, ButtonAll,
                           ButtonSmsOne, ButtonSmsAll, ButtonLabels})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(row);
    setFixedSize(1060, 560);

    m_table.setTableName(QStringLiteral("ZNMS.DBF"));
}

TFormDMMake::~TFormDMMake() = default;

// ---------------------------------------------------------------- show and close

void TFormDMMake::FormShow() {
    // The rights are asked for on every show and not in the constructor, since the form is created
    // once and kept for the run.
    TxListForm::FormShow();
    // The report and the labels need the right to print.
    ButtonReport->setEnabled(xRightPrt());
    ButtonLabels->setEnabled(xRightPrt());
}

// The owners' table is opened through a hook and stays closed when none is set. The mark needs the
// open anniversary table, and DefaultFilter comes last because it queries that table and sets the
// title. SelCount starts at 0 to go with the new mark.
void TFormDMMake::OpenTables() {
    DataFolder = xServerName();
    SelCount = 0;
    if (OpenMasterTable) {
        OpenMasterTable(DataFolder, m_master, false, false);
        if (!NameField.isEmpty()) m_master.setOrderTag(NameField);
    }
    OpenZNMS(DataFolder, m_table, false, false);
    setTable(&m_table);
    SelMark = xDrawMark(m_table, kMarkField);
    Range = LoadDMRange(qb::Clock::today());
    DefaultFilter();
}

void TFormDMMake::CloseTables() {
    m_master.close();
    m_table.close();
}

QString TFormDMMake::CounterText() const {
    return QString::number(ListCount);
}

QString TFormDMMake::TitleText() const {
    return m_title;
}

// Sets the filter, its row count and the title as one step, so that none of them describes an
// earlier list. Range is left alone and still presets the range dialog; the marks stay too. The
// cursor ends on the last row.
void TFormDMMake::DefaultFilter() {
    if (!m_table.active()) return;
    ListFilter = DMDefaultFilter();
    m_table.setQuery(ListFilter);
    ListCount = m_table.count();
    m_table.goBottom();
    m_title = DMDefaultTitle();
    LabelTitle->setText(m_title);
}

// Call this after the controls are attached again, as it refreshes the grid. With atFirst false it
// goes to the current record once more by its number; past the end there is no record to go to, so
// the cursor is left where it is.
void TFormDMMake::showList(bool atFirst) {
    if (atFirst)
        m_table.goTop();
    else if (!m_table.eof())
        m_table.go(m_table.recNo());
    RefreshList();
    ShowCurrent();
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- range, all rows, search, sort

void TFormDMMake::ApplyRange(const TDMRange& range) {
    if (!m_table.active()) return;
    Range = range;
    SaveDMRange(range);
    m_title = DMRangeTitle(range);
    LabelTitle->setText(m_title);
    {
        kit::WaitCursor hourglass;
        kit::ControlsDisabled detached(m_table);
        // The new filter is built from the one in force, so the result depends on ListFilter as
        // well as on the range. The block ends before showList so that the grid is attached again
        // when it is refreshed.
        ListFilter = DMRangeFilter(ListFilter, range);
        m_table.setQuery(ListFilter);
        ListCount = m_table.count();
    }
    showList(true);
}

void TFormDMMake::SetRange() {
    if (!m_table.active()) return;
    TDMRange range;
    {
        // The dialog starts with the range last applied. When it is left without confirming, the
        // filter, the title and the saved range stay as they are.
        TFormZNScope94 scope(this);
        scope.FromDate = Range.FromDate;
        scope.ToDate = Range.ToDate;
        scope.Content = Range.Content;
        scope.CustomerClass = Range.CustomerClass;
        scope.exec();
        if (!scope.Confirmed) return;
        range = {scope.FromDate, scope.ToDate, scope.Content, scope.CustomerClass};
    }
    ApplyRange(range);
}

// Draws a new mark, which drops the present selection, and goes back to the default list. The
// variable unused only fills an argument; DefaultFilter counts the list itself.
void TFormDMMake::AllRecords() {
    qint64 unused = 0;
    xNewMark(m_table, SelMark, SelCount, unused, kMarkField);
    DefaultFilter();
}

// Goes back to the default list before asking, so the search is not confined to a range. That also
// holds when the dialog is cancelled: the range is gone by then. The answer 0 means that no record
// was chosen.
qint64 TFormDMMake::SearchRecord() {
    DefaultFilter();
    RefreshList();
    TFormDMSeek seek(this);
    if (seek.exec() != QDialog::Accepted) return 0;
    return seek.FoundRecNo;
}

void TFormDMMake::SortTable() {
    TFormDMSort sort(this);
    runSortDialog(sort);
}

// ---------------------------------------------------------------- marks, owner, texts, labels

void TFormDMMake::ToggleMark() {
    if (!m_table.active() || m_table.eof()) return;
    xToggleMark(m_table, kMarkField, SelMark, SelCount);
    // If the toggle leaves the cursor past the end, as can happen on the last row, it goes back to
    // the last row so that the grid keeps a current one.
    if (m_table.eof()) m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

// The number alone does not identify an owner, since customers and companies share this table; the
// kind from ZNDM13 goes with it. Without a hook or a current row nothing happens.
void TFormDMMake::OpenOwner() {
    if (!OnOpenRecord || !m_table.active() || m_table.eof()) return;
    TOpenRecordArgs args;
    args.Number = m_table.field(QStringLiteral("ZNMS00"));
    args.Kind = m_table.field(QStringLiteral("ZNDM13"));
    OnOpenRecord(this, args);
}

// Texts the owner of the current row, whether it is marked or not.
void TFormDMMake::SendOne() {
    if (!m_table.active() || m_table.eof()) return;
    TxSMS sms = xSMSPerson(m_table.fieldTrim(QStringLiteral("ZNMS06")), m_table.fieldTrim(QStringLiteral("ZNDM11")));
    xSMSSend(sms);
}

void TFormDMMake::SendMarked() {
    if (!m_table.active()) return;
    // 0 stands for no current row, as the cursor is past the end.
    qint64 recNo = m_table.eof() ? 0 : m_table.recNo();
    {
        kit::ControlsDisabled detached(m_table);
        // Marks counted but none found: nobody is sent to (the user was told).
        if (xQueryValue(m_table, kMarkField, SelMark, SelCount, ListFilter, 0, recNo)) {
            // Set up only when the query for the marked rows succeeded. It runs after the text is
            // sent and before the controls are attached again, because guards are undone in
            // reverse order, so the grid never shows the marked rows as its list.
            const auto restore = qScopeGuard([&] { xQueryRestore(m_table, ListFilter, ListCount > 0, recNo); });
            TxSMS sms = xSMSAnniversaries(m_table);
            xSMSSend(sms);
        }
    }
    showList(false);
    xSMSShow(TxSMS());
}

void TFormDMMake::PrintLabels() {
    if (!m_table.active()) return;
    const qint64 recNo = m_table.eof() ? 0 : m_table.recNo();
    {
        kit::ControlsDisabled detached(m_table);
        // Collecting the labels may leave the table on another query or row. The guard is declared
        // after detached and so runs first: the list's filter and row are back before the grid is
        // attached again.
        const auto restore = qScopeGuard([&] {
            m_table.setQuery(ListFilter);
            if (recNo > 0) m_table.go(recNo);
        });
        xDMLabelPrint(xDMAnniversaryLabels(m_table, SelMark));
    }
    showList(false);
}

void TFormDMMake::ExportExcel() {
    if (!m_table.active()) return;
    // The export takes these fields in this order with captions of its own, some of which differ
    // from the grid's. A new grid column has to be added here too if it is to reach the sheet.
    const QList<TFormDBF2Excel::FieldPair> fields = {
        {"ZNMS00", "고객번호"},      {"ZNMS06", "고객정보"},    {"ZNDM02", "性"},
        {"ZNMS08", "참고사항"},      {"ZNDM04", "비고"},        {"ZNDM05", "양력일자"},
        {"ZNDM06", "음력일자"},      {"ZNMS03", "음"},          {"ZNDM12", "고객분류"},
        {"ZNDM11", "휴대폰번호"},    {"ZNDM08", "전화번호#1"},  {"ZNDM09", "전화번호#2"},
        {"ZNDM21", "직장우편"},      {"ZNDM22", "직장주소(1)"}, {"ZNDM23", "직장주소(2)"},
        {"ZNDM24", "직장상호"},      {"ZNDM25", "직장부서"},    {"ZNDM26", "직장직책"},
        {"ZNDM31", "자택우편"},      {"ZNDM32", "자택주소(1)"}, {"ZNDM33", "자택주소(2)"}};
    const qint64 recNo = m_table.eof() ? 0 : m_table.recNo();
    {
        kit::ControlsDisabled detached(m_table);
        xExcelFromTable(this, &m_table, fields, kDMMakeKey);
        // Only the row is put back, since no other filter was set here. The marks play no part:
        // the rows come from the list as it is filtered.
        if (recNo > 0) m_table.go(recNo);
    }
    showList(false);
}

// ---------------------------------------------------------------- report

void TFormDMMake::PrintReport() {
    if (!m_table.active()) return;
    TDMReportOptions options;
    {
        // The options are copied while the dialog still exists, and it is closed before printing
        // starts. Cancelling leaves the table untouched.
        TFormDMMakePSet set(nullptr);
        set.DefaultTitle = QStringLiteral("기념일현황");
        if (set.exec() != QDialog::Accepted) return;
        options = set.Options();
    }
    // The default list has no range to name.
    const bool ranged = m_title != DMDefaultTitle();
    const QString title = DMReportTitle(options, ranged ? m_title : QString());
    const qint64 recNo = m_table.eof() ? 0 : m_table.recNo();
    {
        kit::ControlsDisabled detached(m_table);
        const auto restore = qScopeGuard([&] {
            m_table.setQuery(ListFilter);
            if (recNo > 0) m_table.go(recNo);
        });
        // The marked rows, or the whole list when none is marked.
        m_table.setQuery(kMarkField + QStringLiteral(" = ") + xQuoted(SelMark));
        if (m_table.count() == 0) {
            m_table.setQuery(ListFilter);
            // The report takes the table as it stands, so with no marks both the filter and the
            // current row are set again before printing.
            if (recNo > 0) m_table.go(recNo);
        } else {
            m_table.goTop();
        }
        PrintAnniversaries(m_table, options, title);
    }
    showList(false);
}

// ---------------------------------------------------------------- recomputation

void TFormDMMake::PopUpAgeClick() {
    // The year is read once, so the question names the same year that the recomputation uses, even
    // if the answer comes after midnight on New Year's Eve.
    const int year = qb::Clock::today().year();
    const QString ask = QStringLiteral("올해(") + QString::number(year) +
                        QStringLiteral(")를 기준으로 생년월일을 다시 계산합니다.") + QStringLiteral("\r") +
                        QStringLiteral("음력생일의 경우 매년 양력일자가 달라지므로 이 작업을 년초에 반드시 한번 "
                                       "하셔야 합니다") +
                        QStringLiteral("\r\r작업을 진행하겠습니까 ?");
    if (!xMessageYN(ask)) return;
    const TDMRecomputeResult r = Recompute(year);
    if (r.Unconverted > 0)
        xMessage(QString::number(r.Unconverted) +
                 QStringLiteral("건의 기념일은 양력과 음력을 서로 바꿀 수 없어 날짜를 바꾸지 않았습니다."));
}

// Works over the default list, so a range in force is dropped and the list stays on the default
// afterwards. An inactive table gives an empty result.
TDMRecomputeResult TFormDMMake::Recompute(int year) {
    if (!m_table.active()) return {};
    kit::WaitCursor hourglass;
    DefaultFilter();
    TDMRecomputeResult r;
    {
        // Declared before detached, so it runs after the controls are attached again: the cursor
        // goes to the last row and then the grid is released. The guard also does this when the
        // recomputation ends by an exception.
        const auto back = qScopeGuard([this] {
            m_table.goBottom();
            DBGrid1->unfreeze();
        });
        DBGrid1->freeze();
        kit::ControlsDisabled detached(m_table);
        // Company rows keep their copy: no company table is given here.
        r = RecomputeAnniversaries(m_table, {{kDMCustomerKind, &m_master, FillDMRecordHook}}, year, [this](qint64 n) {
            // Shows progress in place of the plain count, for example "120 / 3500"; ListCount was
            // set by DefaultFilter above and is the total of the rows gone through.
            LabelCount->setText(QString::number(n) + QStringLiteral(" / ") + QString::number(ListCount));
            // Lets the counter repaint during the long loop. User input is held back, so no key or
            // click can start another command on the table while its rows are being rewritten.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    RefreshList();
    ShowCurrent();
    return r;
}

} // namespace qb::outreach
