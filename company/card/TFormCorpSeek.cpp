/*
 * Runs the quick search over a company data set that the window opens when shown and closes again
 * in FormClose. RunSearch turns the typed text into a filter expression on one of the search
 * fields, counts the hits and refreshes the grid; Choose copies the current record into the result
 * members and accepts. The grid, the sort box and the search share m_table, so its order, filter
 * and position are set before the grid is refreshed. FormClose stores these with the text and the
 * hit count, and restoreLastSearch brings them back on the next show.
 */
#include "company/card/TFormCorpSeek.h"

#include "company/card/CorpRecords.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using qb::kit::TxColumn;

namespace {

// Names the window position, the grid layout, the INI section and the stored kind alike, so
// changing it drops everything remembered under the old name.
const QString kCorpSeekKey = QStringLiteral("CorpSeek");

// Read as written: the program's own read upper-cases, and a search for
// lower-case letters would then find nothing.
QString corpSeekStored(const QString& key) {
    return qb::IniFile(xProgramLogFile(QStringLiteral("ZNSTRING.INI"))).readString(kCorpSeekKey, key);
}

// Builds an xBase containment test: the text stands left of "$" and the field right of it, as in
// xQuoted(text) followed by " $ ZNM66", which is true where ZNM66 contains the text.
QString corpContains(const QString& text, const char* field) {
    return xQuoted(text) + QStringLiteral(" $ ") + QLatin1String(field);
}

} // namespace

QList<TxColumn> TFormCorpSeek::Columns() {
    // Field names are plain ASCII and go through QLatin1String; the titles are Korean and must be
    // decoded as UTF-8.
    const auto c = [](const char* field, const char* title, int width) {
        return TxColumn(QLatin1String(field), QString::fromUtf8(title), width);
    };
    return {c("ZNM05", "관리번호", 76),   c("ZNM01", "업체명", 150),      c("ZNC08", "대표자명", 80),
            c("ZNM13", "대표자휴대폰", 100), c("ZNC18", "담당자명", 80),  c("ZNM12", "담당자휴대폰", 100),
            c("ZNM27", "사업부전화", 100), c("ZNM29", "사업부전화2", 100), c("ZNM34", "본사전화", 100),
            c("ZNM36", "본사전화2", 100),  c("ZNM21", "사업부우편", 60),  c("ZNM22", "사업부주소(1)", 180),
            c("ZNM23", "사업부주소(2)", 150), c("ZNM31", "본사우편", 60), c("ZNM32", "본사주소(1)", 180),
            c("ZNM33", "본사주소(2)", 150), c("ZNC06", "구분코드", 60),   c("ZNM04", "고객분류", 80),
            c("ZNM07", "구분일자", 80),    c("ZNC09", "개업일자", 80),    c("ZNC12", "년매출액", 90),
            c("ZNC13", "종업원수", 70),    c("ZNC14", "비고-2", 140),     c("ZNC15", "비고-3", 140),
            c("ZNC19", "직책", 70),        c("ZNM28", "사업부팩스", 100), c("ZNM35", "본사팩스", 100)};
}

TFormCorpSeek::TFormCorpSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("EditSeek"), 36, QStringLiteral("red")}) {
    setObjectName(QStringLiteral("FormCorpSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(kCorpSeekKey, 230, 30);

    EditSeek = m_seek.Box;
    EditSeek->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;
    CheckBoxNext = new QCheckBox(QStringLiteral("1번 검색항목에 연속검색 기능을 사용합니다."), this);
    CheckBoxNext->setObjectName(QStringLiteral("CheckBoxNext"));
    CheckBoxSort = new QCheckBox(QStringLiteral("관리번호순이 아닌 업체명순으로 정렬합니다."), this);
    CheckBoxSort->setObjectName(QStringLiteral("CheckBoxSort"));
    auto* hint = new QWidget(this);
    auto* hl = new QVBoxLayout(hint);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(CheckBoxNext);
    hl->addWidget(CheckBoxSort);

    auto* group = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    auto* kinds = new QButtonGroup(this);
    auto* gl = new QVBoxLayout(group);
    const char* captions[3] = {"1.업체명+대표자+담당자+전화번호+/관리번호 ( 2,3,4번 연속검색 )",
                               "2.사업부주소+본사주소", "3.기타사항"};
    for (int i = 0; i < 3; ++i) {
        RadioKind[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        RadioKind[i]->setObjectName(QStringLiteral("RadioKind%1").arg(i + 1));
        kinds->addButton(RadioKind[i]);
        gl->addWidget(RadioKind[i]);
        onClick(RadioKind[i], [this] { m_seek.reset(); });
        // Qt::Key_1 + i gives Alt+1 to Alt+3. setChecked() emits no clicked signal, so the key has
        // to call m_seek.reset() itself, as a mouse click does through onClick.
        bindKey(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_1 + i)), [this, i] {
            RadioKind[i]->setChecked(true);
            m_seek.reset();
            return true;
        });
    }

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kCorpSeekKey);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns(Columns());
    DBGrid1->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("선 택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취 소[Esc]"));
    m_seek.serve(DBGrid1, [this] { RunSearch(); }, [this] { Choose(); });
    m_seek.layOutWindow(group, DBGrid1, ButtonOK, ButtonCancel, hint);
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { reject(); });
    // Sorting changes only the order: the filter and the hit count stay, and no new search is run.
    onClick(CheckBoxSort, [this] {
        applyOrder();
        DBGrid1->refresh();
    });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    setFixedSize(980, 520);
}

TFormCorpSeek::~TFormCorpSeek() {
    // m_table is a member and is destroyed before the QWidget base deletes the child grid, so the
    // grid must let go of it here.
    DBGrid1->setCursor(nullptr);
}

int TFormCorpSeek::Kind() const {
    for (int i = 0; i < 3; ++i)
        if (RadioKind[i]->isChecked()) return i + 1;
    return 0;
}

// Picks the index by the sort box, ZNM01 for names or ZNM05 for numbers, then has the grid mark
// the column that goes with it.
void TFormCorpSeek::applyOrder() {
    if (!m_table.active()) return;
    m_table.setOrderTag(CheckBoxSort->isChecked() ? QStringLiteral("ZNM01") : QStringLiteral("ZNM05"));
    DBGrid1->markSortColumn();
}

// Opens the table first and attaches it to the grid only if that worked; the later steps test
// active(), so the window still comes up with an empty list when the opening fails. ResultRecNo is
// cleared so that a cancel does not leave the record of an earlier choice.
void TFormCorpSeek::FormShow() {
    ResultRecNo = 0;
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    qb::kit::guarded([this] { OpenZNC(xServerName(), m_table, false, false); });
    const int kind = xReadFound(kCorpSeekKey);
    for (int i = 0; i < 3; ++i)
        RadioKind[i]->setChecked(kind == i);
    CheckBoxSort->setChecked(xReadString(kCorpSeekKey, QStringLiteral("SORT"), QStringLiteral("N")) == "Y");
    CheckBoxNext->setChecked(xReadString(kCorpSeekKey, QStringLiteral("Next"), QStringLiteral("N")) == "Y");
    // The sort box sets the order first; a stored order number may replace it in
    // restoreLastSearch.
    applyOrder();
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
    if (m_table.active()) qb::kit::guarded([this] { restoreLastSearch(); });
    DBGrid1->refresh();
    EditSeek->SetText(corpSeekStored(QStringLiteral("SDATA")));
    EditSeek->setToolTip(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다."));
    m_seek.reset();
}

void TFormCorpSeek::restoreLastSearch() {
    m_count = xStrToInt(corpSeekStored(QStringLiteral("COUNT")));
    // No hits were kept, as after a lookup by number, so the old query is not applied again. The
    // list shows what the caller's filter allows, placed at its last record.
    if (m_count <= 0) {
        m_table.setQuery(FilterOn > 0 ? Filter : QString());
        m_table.goBottom();
        return;
    }
    const int order = xStrToInt(corpSeekStored(QStringLiteral("ORDER")));
    // Order numbers start at 1. A stored 5 on a table with four tags is ignored, and the order
    // from applyOrder stays.
    if (order > 0 && order <= m_table.tagCount()) m_table.setOrder(order);
    m_table.setQuery(corpSeekStored(QStringLiteral("QUERY")));
    const qint64 rec = xStrToInt(corpSeekStored(QStringLiteral("RECNO")));
    // The position comes last, once order and filter are in force. A missing record number, a
    // failed go() and the end of the table all lead to the first record.
    if (rec <= 0 || !m_table.go(rec) || m_table.eof()) m_table.goTop();
}

void TFormCorpSeek::RunSearch() {
    if (!m_table.active()) return;
    qb::kit::WaitCursor wait;
    LabelResult->clear();
    // Set again because a lookup by number or a restored search may have left another order on the
    // table.
    applyOrder();
    const bool fixed = FilterOn > 0;
    const QString suffix = fixed ? QStringLiteral("  .and. ") + Filter : QString();
    // If the box is empty this filter remains, and the list shows all that the caller's condition
    // admits.
    m_table.setQuery(fixed ? Filter : QString());
    const QString t = xTrim(EditSeek->Text());
    // Each call replaces the filter of the one before instead of narrowing it, so the caller's
    // condition has to be added every time.
    const auto query = [&](const QString& condition) {
        m_table.setQuery(condition + suffix);
        return m_table.count();
    };
    if (!t.isEmpty()) {
        const QString bare = qb::company::CorpSearchText(t, false);
        switch (Kind()) {
        case 2:
            query(corpContains(bare, "ZNM66"));
            break;
        case 3:
            query(corpContains(bare, "ZNM64"));
            break;
        default:
            // For "/123" the part after the slash, "123", goes through CorpNo to become the key.
            // This branch returns on its own and skips the counting at the end.
            if (bare.startsWith(QLatin1Char('/'))) {
                // A number: that company or nothing; the hit count is not kept.
                const QString number = qb::company::CorpRecords::CorpNo(bare.mid(1));
                m_table.setQuery(QString());
                // seek() works along the active order, so the number index is needed here whatever
                // the sort box says.
                m_table.setOrderTag(QStringLiteral("ZNM05"));
                m_count = 0;
                // Reaching a record is not enough: it must not be marked deleted, and its ZNM05
                // must equal the whole number.
                const bool found = m_table.seek(number) && !m_table.eof() && !m_table.deleted() &&
                                   m_table.field(QStringLiteral("ZNM05")) == number;
                DBGrid1->refresh();
                if (found) {
                    Choose();
                    return;
                }
                LabelResult->setText(QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
                m_seek.focus();
                return;
            }
            // The && chain stops at the first search with hits, and the filter of that search
            // stays on the table. With the box ticked and nothing found, the fields are tried in
            // the order ZNM65, ZNM66, ZNM64 and finally ZNM05; with it clear, only ZNM65 is.
            if (query(corpContains(qb::company::CorpSearchText(t, true), "ZNM65")) == 0 &&
                CheckBoxNext->isChecked() && query(corpContains(bare, "ZNM66")) == 0 &&
                query(corpContains(bare, "ZNM64")) == 0)
                query(corpContains(qb::company::CorpRecords::CorpNo(t), "ZNM05"));
            break;
        }
    }
    m_count = m_table.count();
    m_table.goTop();
    DBGrid1->refresh();
    m_seek.showHits(m_count);
}

// Does nothing at the end of the table, so an empty list cannot close the window with OK.
void TFormCorpSeek::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    ResultRecNo = m_table.recNo();
    ResultNo = m_table.field(QStringLiteral("ZNM05"));
    ResultName = m_table.fieldTrim(QStringLiteral("ZNM01")).trimmed();
    accept();
}

// Order, query and record number are read from the open table, so they are written before close().
// The grid also saves its layout and gives up the cursor before that.
void TFormCorpSeek::FormClose() {
    if (m_table.active()) {
        xWriteString(kCorpSeekKey, QStringLiteral("ORDER"), QString::number(m_table.order()));
        xWriteString(kCorpSeekKey, QStringLiteral("QUERY"), m_table.query());
        xWriteString(kCorpSeekKey, QStringLiteral("COUNT"), QString::number(m_count));
        xWriteString(kCorpSeekKey, QStringLiteral("SDATA"), EditSeek->Text());
        // 0 at the end of the table tells restoreLastSearch that there is no position to return
        // to.
        xWriteString(kCorpSeekKey, QStringLiteral("RECNO"),
                     QString::number(m_table.eof() ? 0 : m_table.recNo()));
        DBGrid1->saveLayout();
        DBGrid1->setCursor(nullptr);
        m_table.close();
    }
    const int kind = Kind();
    // Stored from 0: kind 2 is written as 1, and FormShow then checks RadioKind[1]. With no kind
    // chosen 3 is written, which matches none of the three buttons.
    xWriteFound(kCorpSeekKey, kind == 0 ? 3 : kind - 1);
    xWriteString(kCorpSeekKey, QStringLiteral("SORT"), CheckBoxSort->isChecked() ? "Y" : "N");
    xWriteString(kCorpSeekKey, QStringLiteral("NEXT"), CheckBoxNext->isChecked() ? "Y" : "N");
}

bool TFormCorpSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}
