/*
 * Holds the dialogs that work on the ZNFRONT counselling records: sort order, quick search, search
 * by several conditions, deletion by days, report layout and Excel import. The quick search opens
 * a data set of its own on show, filters it with the query that FrontSeekQuery builds, and hands
 * back only a record number. Deletion and import work on a table supplied through their Table
 * pointer, and do nothing while it is null or not open. The import changes that table's order and
 * puts it back afterwards. Queries, counting, deleting and row import are left to the functions of
 * qb::company.
 */
#include "company/counselling/FrontDialogs.h"

#include "company/counselling/FrontRecords.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using qb::kit::TxColumn;

// ---------------------------------------------------------------- sort

TFormZNFrontSort::TFormZNFrontSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZNFrontSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // The numbers are part of the captions, so a choice that is added or moved needs its text
    // renumbered by hand.
    setChoices({{QStringLiteral("1. 상담일자+시간순")},
                {QStringLiteral("2. 상담자+상담일자순")},
                {QStringLiteral("3. 고객번호순")},
                {QStringLiteral("4. 고객정보순")},
                {QStringLiteral("5. 처리자+처리일자순")}});
    setPositionKey(QStringLiteral("ZNFrontSort"), 320, 370);
}

// ---------------------------------------------------------------- quick search

namespace {
// Shared by the window position, the grid layout and the stored search item; a new name would lose
// all three.
const QString kFrontSeekKey = QStringLiteral("ZNFrontSeek");
}

TFormZNFrontSeek::TFormZNFrontSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("xEditSeek"), 0, QStringLiteral("red")}) {
    setObjectName(QStringLiteral("FormZNFrontSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(kFrontSeekKey, 230, 40);

    xEditSeek = m_seek.Box;
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;
    auto* hint = new QLabel(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"), this);
    auto* items = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    ItemGroup = new QButtonGroup(this);
    auto* il = new QHBoxLayout(items);
    const QStringList captions = {QStringLiteral("1. 고객정보+전화번호+상담제목"), QStringLiteral("2. 상담일자"),
                                  QStringLiteral("3. 상 담 자"), QStringLiteral("4. 상담내용")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], items);
        r->setObjectName(QStringLiteral("RadioItem%1").arg(i + 1));
        // The ids run from 1 to 4, the numbers shown in the captions. They are also what
        // SearchItem returns and FrontSeekQuery receives.
        ItemGroup->addButton(r, i + 1);
        RadioItems << r;
        il->addWidget(r);
        onClick(r, [this] { m_seek.reset(); });
        // Alt+1 to Alt+4, since Qt::Key_1 + i counts up with the buttons. SetSearchItem resets the
        // search row as well, because checking a button from code emits no clicked signal.
        bindKey(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_1 + i)), [this, i] {
            SetSearchItem(i + 1);
            return true;
        });
    }
    // Gives the exclusive group a checked button from the start; FormShow may then move it to the
    // stored item.
    RadioItems[0]->setChecked(true);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kFrontSeekKey);
    // ZNFRONT01 carries the sort colour because FormShow sets that order and no method of this
    // class sets another.
    DBGrid1->setColumns({TxColumn(QStringLiteral("ZNFRONT01"), QStringLiteral("상담일자"), 76, 'C')
                             .colored(qb::kit::kSortColumnColor),
                         TxColumn(QStringLiteral("ZNFRONT02"), QStringLiteral("시간"), 40, 'C'),
                         TxColumn(QStringLiteral("ZNFRONT03"), QStringLiteral("상 담 자"), 70),
                         TxColumn(QStringLiteral("ZNFRONT04"), QStringLiteral("고객정보"), 130),
                         TxColumn(QStringLiteral("ZNFRONT05"), QStringLiteral("전화번호"), 100),
                         TxColumn(QStringLiteral("ZNFRONT12"), QStringLiteral("휴대폰번호"), 100),
                         TxColumn(QStringLiteral("ZNFRONT06"), QStringLiteral("상담제목"), 180),
                         TxColumn(QStringLiteral("ZNFRONT77"), QStringLiteral("구분"), 36, 'C'),
                         TxColumn(QStringLiteral("ZNFRONT07"), QStringLiteral("처리일자"), 76, 'C'),
                         TxColumn(QStringLiteral("ZNFRONT08"), QStringLiteral("시간"), 40, 'C'),
                         TxColumn(QStringLiteral("ZNFRONT09"), QStringLiteral("처 리 자"), 70)});
    DBGrid1->addFontItem(QStringLiteral("&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    DBGrid1->addResetItem(QStringLiteral("&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));

    ButtonOK = newButton("ButtonOK", QStringLiteral("자료선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("작업취소[Esc]"));
    m_seek.layOutWindow(items, DBGrid1, ButtonOK, ButtonCancel, hint);
    setFixedSize(980, 480);

    m_seek.serve(DBGrid1, [this] { Search(); }, [this] { Choose(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

TFormZNFrontSeek::~TFormZNFrontSeek() = default;

// checkedId() is -1 while no button is checked, and max() turns that into item 1, so the result is
// always a usable item number.
int TFormZNFrontSeek::SearchItem() const {
    return std::max(1, ItemGroup->checkedId());
}

// Item numbers start at 1 and the button list at 0. With four buttons, 0 or 5 falls back to item
// 1, while 3 checks RadioItems[2].
void TFormZNFrontSeek::SetSearchItem(int item) {
    if (item < 1 || item > RadioItems.size()) item = 1;
    RadioItems[item - 1]->setChecked(true);
    m_seek.reset();
}

// FilterCount switches the caller's condition on; at 0 or below FilterText is ignored even if it
// is filled in. FormShow and Search both take the condition from here.
QString TFormZNFrontSeek::within() const {
    return FilterCount > 0 ? FilterText : QString();
}

// Clears the last answer, then opens the table and prepares its view before the grid sees it. If
// the opening fails, the grid gets no cursor, and Search and Choose return at once.
void TFormZNFrontSeek::FormShow() {
    FoundRecNo = 0;
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    qb::kit::guarded([this] {
        OpenZNFRONT(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("ZNFRONT01"));
        if (!within().isEmpty()) m_table.setQuery(within());
        // Comes after the order and the filter, so that the list starts at the first record that
        // passes them.
        m_table.goTop();
    });
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->refresh();
    const int stored = xReadFound(kFrontSeekKey);
    // The stored number counts from 0, so 3 means the fourth button. A value outside 0 to 3
    // selects the first one.
    RadioItems[stored >= 0 && stored < RadioItems.size() ? stored : 0]->setChecked(true);
    m_seek.start();
}

// The layout is saved and the cursor taken from the grid before the table closes, so the grid is
// never left on a closed table. The item is stored from 0, item 4 as 3, and only if the table was
// open.
void TFormZNFrontSeek::FormClose() {
    if (m_table.active()) {
        DBGrid1->saveLayout();
        DBGrid1->setCursor(nullptr);
        m_table.close();
        xWriteFound(kFrontSeekKey, SearchItem() - 1);
    }
}

void TFormZNFrontSeek::Search() {
    if (!m_table.active()) return;
    const qb::kit::WaitCursor wait;
    LabelResult->clear();
    // The caller's condition goes into the query itself, since setQuery below replaces the filter
    // that FormShow had set.
    const QString query = qb::company::FrontSeekQuery(SearchItem(), xEditSeek->Text(), within());
    // An empty query means there is nothing to look for. Returning before setQuery leaves the
    // earlier hits in the list.
    if (query.isEmpty()) {
        m_seek.sayBlank();
        m_seek.focus();
        return;
    }
    m_table.setQuery(query);
    const qint64 hits = m_table.count();
    // Follows the count, so the list begins at the first hit wherever counting left the record
    // pointer.
    m_table.goTop();
    DBGrid1->refresh();
    m_seek.showHits(hits);
}

// Gives back only the record number, and nothing at all at the end of the table, so an empty list
// cannot be answered with OK.
void TFormZNFrontSeek::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    FoundRecNo = m_table.recNo();
    done(ResultOK);
}

bool TFormZNFrontSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}

// ---------------------------------------------------------------- multi-condition

namespace {

// Derives the field from the key: "F01" loses its first letter and becomes ZNFRONT01. Keys must
// therefore be one letter followed by the digits of an existing field. Range rows get the date
// mask, four, two and two digits parted by dots; the others are trimmed text with Hangul input.
TScopeRow frontScopeRow(const char* caption, const char* key, TScopeRow::Kind kind, int length) {
    TScopeRow r;
    r.caption = QString::fromUtf8(caption);
    r.key = QString::fromLatin1(key);
    r.kind = kind;
    r.fields = {QStringLiteral("ZNFRONT") + r.key.mid(1)};
    r.length = length;
    if (kind == TScopeRow::Kind::Range) {
        r.mask = QStringLiteral("####.##.##");
    } else {
        r.trimmed = true;
        r.hangul = true;
    }
    return r;
}

} // namespace

QList<TScopeRow> TFormZNFrontScope::Rows() {
    using Kind = TScopeRow::Kind;
    // The date rows pass length 0 and take their shape from the mask set in frontScopeRow.
    return {frontScopeRow("상담일자", "F01", Kind::Range, 0),
            // The counsellor and the handler begin with the text, as their "%" promises.
            frontScopeRow("상 담 자%", "F03", Kind::BeginsWith, 10),
            frontScopeRow("고객정보%", "F04", Kind::Contains, 30),
            frontScopeRow("전화번호%", "F05", Kind::Contains, 30),
            frontScopeRow("상담제목%", "F06", Kind::Contains, 30),
            frontScopeRow("기타사항%", "F11", Kind::Contains, 30),
            frontScopeRow("상담내용%", "F88", Kind::Contains, 22),
            frontScopeRow("처리일자", "F07", Kind::Range, 0),
            frontScopeRow("처 리 자%", "F09", Kind::BeginsWith, 10)};
}

TFormZNFrontScope::TFormZNFrontScope(QWidget* parent) : TxScopeDialog(parent) {
    setObjectName(QStringLiteral("FormZNFrontScope"));
    setWindowTitle(QStringLiteral(" 다중선택 조건 ( ...이면서 ...인 )"));
    setPositionKey(QStringLiteral("ZNFrontScope"), 250, 370);
    setRows(Rows(), QStringLiteral("ZNFRONT.INI"), QStringLiteral("ZNFront"));
    // layout() is looked up after setRows. With no layout, or one that is not a box layout, the
    // cast gives null and the window simply has no notes.
    if (auto* l = qobject_cast<QBoxLayout*>(layout())) {
        auto* notes = new QLabel(QStringLiteral("검색항목에 별(*)표가 있는것은 공백상태에서\n"
                                                "엔터(Enter)를 치면 테이블이 나타납니다.\n"
                                                "검색항목에 퍼센트(%)표시가 있는것은 문자열\n"
                                                "의 일부분만 입력하여도 검색이 가능합니다."),
                                 this);
        notes->setObjectName(QStringLiteral("LabelNotes"));
        // The index count() - 1 puts the notes above the last item: with three items they go in at
        // 2, and the former last one moves to 3.
        l->insertWidget(l->count() - 1, notes);
    }
}

// ---------------------------------------------------------------- bulk delete

TFormZNFrontComp::TFormZNFrontComp(QWidget* parent)
    : TxDaysDeleteDialog(parent, QStringLiteral("ZNFrontComp"), QStringLiteral("상담일자"),
                         QStringLiteral("상담자료")) {}

// Counts over the same table and the same two dates that deleteDays receives, so a change to the
// range handling in one must be made in the other. The wait cursor and the frozen controls last
// until the return, after the count is finished.
qint64 TFormZNFrontComp::countDays(const QString& from, const QString& to) {
    if (!Table || !Table->active()) return 0;
    const qb::kit::WaitCursor wait;
    const qb::kit::ControlsDisabled frozen(*Table);
    return qb::company::CountFrontDays(*Table, from, to);
}

// Returns what DeleteFrontDays reports, or 0 without an open table. The controls stay frozen for
// the whole run, so they do not follow the record pointer through the deletions.
qint64 TFormZNFrontComp::deleteDays(const QString& from, const QString& to) {
    if (!Table || !Table->active()) return 0;
    const qb::kit::WaitCursor wait;
    const qb::kit::ControlsDisabled frozen(*Table);
    return qb::company::DeleteFrontDays(*Table, from, to);
}

// ---------------------------------------------------------------- settings

TFormZNFrontSet::TFormZNFrontSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNFrontSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNFrontSet"), 120, 20);

    auto* page = new QGroupBox(QStringLiteral(" 보 고 서 "), this);
    RadioForm1 = new QRadioButton(
        QStringLiteral("상담일자,고객정보,전화번호,상담제목,처리일자,상담자, 처리자,메모장 6줄 "), page);
    RadioForm1->setObjectName(QStringLiteral("RadioForm1"));
    RadioForm2 = new QRadioButton(
        QStringLiteral("고객명,고객주소,기타사항1,기타사항2,상담제목,접수일,처리일,휴대폰,전화번호 2줄"), page);
    RadioForm2->setObjectName(QStringLiteral("RadioForm2"));
    auto* pl = new QVBoxLayout(page);
    pl->addWidget(new QLabel(QStringLiteral("1. 보고서에 사용할 양식을 선택하세요"), page));
    pl->addWidget(RadioForm1);
    pl->addWidget(RadioForm2);

    ButtonOK = newButton("ButtonOK", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    // The save callback closes the window itself through done(ResultOK); the value passed last is
    // the result for a cancel.
    layOutOkCancel(page, ButtonOK, ButtonCancel, [this] { Save(); }, ResultCancel);
}

// Qt refuses to uncheck the checked button of an exclusive group, so setChecked(false) alone would
// leave an earlier choice standing. Exclusiveness is therefore off while both buttons are set from
// the stored value, and on again before the user can click.
void TFormZNFrontSet::FormShow() {
    const QString form = qb::company::FrontReportForm();
    // Neither is chosen for a value that is neither layout.
    RadioForm1->setAutoExclusive(false);
    RadioForm2->setAutoExclusive(false);
    RadioForm1->setChecked(form == QLatin1String("1"));
    RadioForm2->setChecked(form == QLatin1String("2"));
    RadioForm1->setAutoExclusive(true);
    RadioForm2->setAutoExclusive(true);
}

void TFormZNFrontSet::Save() {
    // With neither button checked an empty text is stored, and the window still closes with OK.
    const QString form =
        RadioForm1->isChecked() ? QStringLiteral("1") : RadioForm2->isChecked() ? QStringLiteral("2") : QString();
    qb::company::SaveFrontReportForm(form);
    done(ResultOK);
}

// ---------------------------------------------------------------- import

void TZNFrontImport::Execute(QWidget* parent) {
    if (!Table || !Table->active()) return;
    // The local copy lets the guard and the row callback work on this one table without reaching
    // back into the object.
    qb::tables::DataSet* table = Table;
    // Must be read before the import order is set below, or the caller's order could not be
    // restored.
    const int order = table->order();
    table->setOrderTag(QStringLiteral("ZNFRONT01"));
    table->disableControls();
    // Runs on each way out from here on, also when the dialog throws. Declared before the dialog,
    // it acts after the dialog is destroyed. The order is put back before the controls are
    // enabled, so they do not see the table in the import order.
    const auto restore = qScopeGuard([table, order] {
        if (!table->active()) return;
        table->setOrder(order);
        table->enableControls();
    });
    TFormExcel2DBF dialog(parent);
    dialog.Title = Title();
    dialog.Table = table;
    // Hands each row the dialog passes in to ImportFrontRow together with the run, and gives its
    // result back to the dialog. It must be set before exec().
    dialog.OnImportRow = [table](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return qb::company::ImportFrontRow(run, *table, cells);
    };
    // Blocks until the dialog closes, which keeps the table pointer and the guard in force for the
    // whole import. The dialog's result is not used: the table is restored the same way after a
    // cancel.
    dialog.exec();
}
