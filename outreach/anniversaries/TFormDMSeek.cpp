/*
 * Finds one row of the anniversary table by number, name, note or solar date and hands its record
 * number back in FoundRecNo. FormShow opens a table of the dialog's own and connects the grid to
 * it, RunSearch positions or filters that table, and Choose takes the current row and accepts. The
 * search row m_seek owns the box, button and result label and calls RunSearch and Choose back. The
 * grid shows m_table directly, so it must be disconnected before the table is closed or destroyed.
 */
#include "outreach/anniversaries/TFormDMSeek.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "outreach/anniversaries/AnniversaryList.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using qb::kit::TxColumn;

namespace qb::outreach {

namespace {

// Used both for the window position and for the grid's name, so renaming it drops the position and
// the column layout users have stored.
const QString kDMSeekKey = QStringLiteral("DMSeek2");
const QString kFound = QStringLiteral("DMMakeSeek");

TxColumn text(const char* field, const char* title, int width) {
    return TxColumn(QLatin1String(field), QString::fromUtf8(title), width);
}

} // namespace

TFormDMSeek::TFormDMSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("EditSeek"), 36, QStringLiteral("blue")}) {
    setObjectName(QStringLiteral("FormDMSeek"));
    setWindowTitle(QStringLiteral(" 빠른검색"));
    setModal(true);
    setPositionKey(kDMSeekKey, 230, 180);

    // These are the widgets of m_seek, published under the dialog's own names; they are not
    // created a second time.
    EditSeek = m_seek.Box;
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;

    auto* group = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
    auto* choices = new QButtonGroup(this);
    auto* gl = new QHBoxLayout(group);
    const char* captions[4] = {"1.관리번호", "2.고객성명", "3.참고사항", "4.양력일자"};
    for (int i = 0; i < 4; ++i) {
        RadioItem[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        RadioItem[i]->setObjectName(QStringLiteral("RadioItem%1").arg(i + 1));
        choices->addButton(RadioItem[i]);
        gl->addWidget(RadioItem[i]);
        // Qt's digit key codes are consecutive, so i = 2 binds Alt+3 to the third item. The focus
        // then goes back to the search row, ready for typing.
        bindKey(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_1 + i)), [this, i] {
            RadioItem[i]->setChecked(true);
            m_seek.focus();
            return true;
        });
    }
    RadioItem[0]->setChecked(true);

    Grid = new kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setGridName(kDMSeekKey);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setColumns({text("ZNMS00", "관리번호", 76).colored(kit::kSortColumnColor), text("ZNMS06", "고객성명", 90),
                      text("ZNMS02", "기념일자", 76).colored(QColor(218, 237, 250)), text("ZNMS03", "음양", 30),
                      text("ZNMS04", "기념내용", 110), text("ZNMS08", "참고사항", 120),
                      text("ZNDM05", "양력일자", 76), text("ZNDM06", "음력일자", 76), text("ZNDM12", "고객분류", 70),
                      text("ZNDM11", "휴대폰번호", 96), text("ZNDM08", "전화번호#1", 96),
                      text("ZNDM09", "전화번호#2", 96), text("ZNDM31", "자택우편", 60),
                      text("ZNDM32", "자택주소(1)", 180), text("ZNDM33", "자택주소(2)", 140),
                      text("ZNDM39", "우편", 36), text("ZNDM21", "직장우편", 60),
                      text("ZNDM22", "직장주소(1)", 180), text("ZNDM23", "직장주소(2)", 140),
                      text("ZNDM24", "직장상호", 120), text("ZNDM25", "직장부서", 90),
                      text("ZNDM26", "직장직책", 80)});
    Grid->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("자료선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("작업취소[Esc]"));
    m_seek.serve(Grid, [this] { RunSearch(); }, [this] { Choose(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    m_seek.layOutWindow(group, Grid, ButtonOK, ButtonCancel);
    setFixedSize(900, 470);
}

// m_table is a member and is destroyed before the base class deletes the child grid. Without this
// the grid would keep a pointer to a dead table for that time.
TFormDMSeek::~TFormDMSeek() {
    Grid->setCursor(nullptr);
}

// Turns the checked button into the number 1 to 4 that DMSeekQuery and the stored setting use;
// with none checked it gives 1.
int TFormDMSeek::Item() const {
    for (int i = 0; i < 4; ++i)
        if (RadioItem[i]->isChecked()) return i + 1;
    return 1;
}

void TFormDMSeek::FormShow() {
    Grid->setFixedColor(kit::toQColor(formColor()));
    kit::guarded([this] {
        OpenZNMS(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("ZNMS00"));
        m_table.goTop();
    });
    // If the table did not open, the grid gets no cursor, and RunSearch and Choose return early on
    // the same test.
    Grid->setCursor(m_table.active() ? &m_table : nullptr);
    Grid->loadLayout();
    Grid->refresh();
    const int item = xReadFound(kFound);
    // A stored number outside 1 to 4 falls back to the first item: 3 checks RadioItem[2], while 0
    // or 7 checks RadioItem[0].
    RadioItem[item >= 1 && item <= 4 ? item - 1 : 0]->setChecked(true);
    m_seek.start();
}

void TFormDMSeek::FormClose() {
    // With no open table neither the item nor the layout is written. After a close the table is
    // inactive, so a second call does nothing.
    if (m_table.active()) {
        xWriteFound(kFound, Item());
        Grid->saveLayout();
        Grid->setCursor(nullptr);
        m_table.close();
    }
}

bool TFormDMSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}

void TFormDMSeek::RunSearch() {
    kit::WaitCursor wait;
    LabelResult->clear();
    if (!m_table.active()) return;
    // Drops the filter of the previous search first, otherwise the new one would look through the
    // earlier hits alone. A blank search therefore leaves the full list.
    m_table.setQuery(QString());
    if (xIsBlank(EditSeek->Text())) {
        m_seek.sayBlank();
        return;
    }
    const TDMSeek s = DMSeekQuery(Item(), EditSeek->Text());
    m_table.setOrderTag(s.Tag);
    if (Item() == 1) {
        // The number search moves to a row and does not filter. A row that is marked deleted
        // counts as not found; a hit closes the dialog through Choose.
        const bool found = m_table.seek(s.Key) && !m_table.eof() && !m_table.deleted();
        Grid->refresh();
        if (found)
            Choose();
        else
            m_seek.sayNone();
        return;
    }
    m_table.setQuery(s.Filter);
    const qint64 n = m_table.count();
    // Puts the grid on the first hit before showHits reports the count, so the current row is one
    // of the matches.
    m_table.goTop();
    Grid->refresh();
    m_seek.showHits(n);
}

void TFormDMSeek::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    // The record number is taken before the filter is cleared, so it is that of the row the user
    // saw even if clearing moves the position.
    FoundRecNo = m_table.recNo();
    m_table.setQuery(QString());
    accept();
}

} // namespace qb::outreach
