/*
 * Edits a fixed list of 30 users with their rights, held in a table, and two switches held in an
 * INI file. LoadUsers() keeps each row twice, in m_read as the table had it and in Users with
 * defaults filled in, and then fills the controls. From then on the input lives in the controls
 * alone: ToggleCell() changes a label's text, and screenRows() reads everything back. StoreUsers()
 * compares that with m_read, locks and checks the rows that differ, and then writes the switches,
 * the changed rows and the missing records. It therefore needs a LoadUsers() on the open table
 * before it.
 */
#include "core/admin/TFormZNPass21.h"

#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString kPass = QStringLiteral("PASS");
const QString kAllowed = QStringLiteral("가능");
const QString kDenied = QStringLiteral("불가");
const QString kEnabled = QStringLiteral("사용");
const QString kStopped = QStringLiteral("중지");
const QString kAdminName = QStringLiteral("전산관리자");
// The rights' cells in order: their controls' names and, after "User", their fields.
const char* const kCellNames[TFormZNPass21::CellCount] = {"Add", "Rep", "Del", "Prt",
                                                          "Cos", "CMS", "Sup", "Ena"};

// A cell that answers a click.
class TCellLabel : public QLabel {
  public:
    explicit TCellLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> OnClick;

  protected:
    // The call is guarded because an exception must not escape from a Qt event handler. Cells
    // without a handler, those of the first row, ignore the click.
    void mousePressEvent(QMouseEvent* e) override {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && OnClick) qb::kit::guarded(OnClick);
    }
};

QString pass21UserIni() {
    return xDataLogFile(QStringLiteral("ZNUSER.INI"));
}

QLabel* heading(const char* top, const char* bottom, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(top) + QLatin1Char('\n') + QString::fromUtf8(bottom), parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TFormZNPass21::TFormZNPass21(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNPass21"));
    setWindowTitle(QStringLiteral(" 로그인 - 사용자 등록(ID/Password)"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // The headings stay in place above the rows, which scroll when the
    // screen is too low for all thirty (a laptop's 768 lines are).
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00")) + 6;
    // Number, three boxes and eight cells make twelve columns. Headings and rows are separate
    // grids, so the same widths and spacing must go to both or the headings would not stand above
    // their columns.
    const int columnWidths[4 + CellCount] = {numberWidth, 110, 130, 130, 50, 50, 50, 50, 50, 50, 50, 50};
    const auto columns = [&](QGridLayout* g) {
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(1);
        g->setContentsMargins(0, 0, 0, 0);
        for (int c = 0; c < 4 + CellCount; ++c)
            g->setColumnMinimumWidth(c, columnWidths[c]);
        // One empty column beyond the last takes up spare width; without it the two grids could
        // stretch differently.
        g->setColumnStretch(4 + CellCount, 1);
    };
    auto* headings = new QGridLayout;
    columns(headings);
    headings->addWidget(heading("사 용 자 명", "(User Name)", this), 0, 1);
    headings->addWidget(heading("아 이 디", "(User ID)", this), 0, 2);
    headings->addWidget(heading("패 스 워 드", "(User Password)", this), 0, 3);
    const char* const tops[CellCount] = {"입력",  "수정",  "삭제",   "보고서",
                                         "금 전", "자 동", "관리자", "사용"};
    const char* const bottoms[CellCount] = {"권한",  "권한",  "권한",   "출  력",
                                            "관 리", "이 체", "기  능", "중지"};
    for (int c = 0; c < CellCount; ++c)
        headings->addWidget(heading(tops[c], bottoms[c], this), 0, 4 + c);

    m_rows = new QScrollArea(this);
    m_rows->setObjectName(QStringLiteral("ScrollBoxUsers"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setWidgetResizable(true);
    auto* rows = new QWidget(m_rows);
    auto* grid = new QGridLayout(rows);
    columns(grid);

    for (int r = 0; r < RowCount; ++r) {
        // Row index 0 becomes "01" and 29 becomes "30"; the number is also the ending of the
        // controls' object names, such as xEditUserName01.
        const QString no = QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'));
        grid->addWidget(new QLabel(no, rows), r, 0);

        const auto box = [&](const char* name, int bytes, TxEdit::ImeMode ime, int column, int width) {
            auto* e = new TxEdit(rows);
            e->setObjectName(QLatin1String(name) + no);
            e->SetMaxLength(bytes);
            e->SetImeMode(ime);
            e->setFixedWidth(width);
            grid->addWidget(e, r, column);
            // A box reached with Tab or the arrows scrolls into sight.
            connect(qApp, &QApplication::focusChanged, e, [this, e](QWidget*, QWidget* now) {
                // focusChanged reports every change of focus in the application, so a box reacts
                // only when it is the one that receives the focus.
                if (now == e) m_rows->ensureWidgetVisible(e, 0, 4);
            });
            return e;
        };
        xEditUserName[size_t(r)] = box("xEditUserName", 10, TxEdit::ImeMode::Hangul, 1, 110);
        xEditUserID[size_t(r)] = box("xEditUserID", 14, TxEdit::ImeMode::Alpha, 2, 130);
        xEditUserPass[size_t(r)] = box("xEditUserPass", 14, TxEdit::ImeMode::Alpha, 3, 130);

        for (int c = 0; c < CellCount; ++c) {
            auto* cell = new TCellLabel(rows);
            cell->setObjectName(QStringLiteral("StaticText") + QLatin1String(kCellNames[c]) + no);
            cell->setAlignment(Qt::AlignCenter);
            cell->setFrameShape(QFrame::Panel);
            cell->setFrameShadow(QFrame::Sunken);
            cell->setFixedWidth(50);
            // The administrator's cells get neither hand cursor nor handler; ToggleCell() also
            // refuses row 0, so a direct call cannot change them either.
            if (r > 0) {
                cell->setCursor(Qt::PointingHandCursor);
                // Row and column are captured by value, as the loop variables are gone by the time
                // of the click.
                cell->OnClick = [this, r, c] { ToggleCell(r, c); };
            }
            StaticText[size_t(r)][size_t(c)] = cell;
            grid->addWidget(cell, r, 4 + c);
        }
    }

    auto* note1 =
        new QLabel(QStringLiteral("아이디와 패스워드는 알파벳과 숫자만 가능하며 한글은 지원되지않으며 "
                                  "대소문자를 구분하지 않습니다."),
                   this);
    auto* note2 = new QLabel(
        QStringLiteral("전산관리자 아이디와 패스워드를 생략하면 로그인기능이 정상적으로 동작하지 않습니다."),
        this);
    CheckBoxNoUse = new QCheckBox(
        QStringLiteral("1. 로그인 기능을 사용하지 않습니다 ( 위에서 설정한 권한기능이 무시됩니다 )"), this);
    CheckBoxNoUse->setObjectName(QStringLiteral("CheckBoxNoUse"));
    CheckBoxSeekLogOk = new QCheckBox(
        QStringLiteral("2. 고객검색을 하면 로그파일을 기록합니다  ( 시스템점검의 작업이력에서 조회 )"), this);
    CheckBoxSeekLogOk->setObjectName(QStringLiteral("CheckBoxSeekLogOk"));

    ButtonOK = new QPushButton(QStringLiteral("확인[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* b : {ButtonOK, ButtonCancel})
        b->setAutoDefault(false);

    auto* switches = new QVBoxLayout;
    switches->addWidget(CheckBoxNoUse);
    switches->addWidget(CheckBoxSeekLogOk);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(switches, 1);
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);

    // The scroll area takes the widget once its grid is filled, so that the size hint used next
    // covers all the rows.
    m_rows->setWidget(rows);
    // The horizontal scroll bar is switched off, so the area must be wide enough for the rows plus
    // the vertical bar; otherwise the last cells would be cut off out of reach.
    m_rows->setMinimumWidth(rows->sizeHint().width() + m_rows->verticalScrollBar()->sizeHint().width());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headings);
    layout->addWidget(m_rows, 1);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(bottom);

    onClick(ButtonOK, [this] { OkClick(); });
    // Cancelling needs no undo, because the input has not left the controls.
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

TFormZNPass21::~TFormZNPass21() = default;

// The comparison is exact: a text with blanks around it, or an empty one, comes out red.
// LoadUsers() trims the texts before they get here.
quint32 TFormZNPass21::RightColor(const QString& text) {
    return text == kAllowed || text == kEnabled ? 0xFF0000 : 0x0000FF;
}

// Cell 0 gives "UserAdd" and cell 7 "UserEna". The index is not checked and must lie between 0 and
// CellCount - 1.
QString TFormZNPass21::CellField(int cell) {
    return QStringLiteral("User") + QLatin1String(kCellNames[cell]);
}

void TFormZNPass21::FitScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // All thirty rows where the screen has room; fewer, scrolled, where it
    // has not. The window manager's frame comes on top.
    const QMargins frame = qb::kit::frameMargins(this);
    // The height of everything but the rows: headings, notes, switches, buttons and margins.
    const int others = sizeHint().height() - m_rows->sizeHint().height();
    const int rows = m_rows->widget()->sizeHint().height();
    const int room = area.height() - frame.top() - frame.bottom() - others;
    // With 30 rows needing 750 pixels and room for 500, the area becomes 500 high and scrolls;
    // with room for 900 it becomes 750. It does not go below the height of four boxes, however low
    // the screen is.
    m_rows->setFixedHeight(std::max(std::min(rows, room), 4 * xEditUserName[0]->sizeHint().height()));
    // The row area's height has to be set first, because the window's size hint is calculated from
    // it.
    setFixedSize(sizeHint());
    const QSize whole = size().grownBy(frame);
    // Centres the window including its frame: 900 pixels in an area 1000 wide leave 50 on the
    // left. Where the window is larger than the area, max() keeps its top left corner inside.
    move(area.left() + std::max(0, (area.width() - whole.width()) / 2),
         area.top() + std::max(0, (area.height() - whole.height()) / 2));
}

void TFormZNPass21::FormShow() {
    FitScreen();
    ButtonOK->setEnabled(xRightSup());
    // Whatever the table does, the rows show: defaults when it cannot be read.
    const bool opened = qb::kit::guarded([this] { OpenZNPASS21(xServerName(), m_table, true, false); });
    // A failed opening must leave the table inactive, since active() is what LoadUsers() and
    // StoreUsers() go by: the first then shows defaults, the second refuses to store.
    if (!opened) m_table.close();
    LoadUsers();
}

void TFormZNPass21::FormClose() {
    m_table.close();
}

// The label's text is the cell's value, which screenRows() reads back; text and colour are set
// together here so that they cannot disagree.
void TFormZNPass21::SetCell(int row, int cell, const QString& text) {
    QLabel* l = StaticText[size_t(row)][size_t(cell)];
    l->setText(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, qb::kit::toQColor(RightColor(text)));
    l->setPalette(p);
}

// Also serves as the reload after a save that met another PC's change, so it replaces all that the
// window holds, including input not yet stored.
void TFormZNPass21::LoadUsers() {
    qb::paths::makeDir(xDataLogDir());
    const qb::IniFile ini(pass21UserIni());
    // A missing entry counts as "Y" here, which leaves the login off, and as "N" for the search
    // log.
    CheckBoxNoUse->setChecked(ini.readString(kPass, QStringLiteral("PassNoUse"), QStringLiteral("Y")) ==
                              QLatin1String("Y"));
    CheckBoxSeekLogOk->setChecked(ini.readString(kPass, QStringLiteral("SeekLogOk"), QStringLiteral("N")) ==
                                  QLatin1String("Y"));

    // What is read now is the start of the change: its rows are checked
    // when the window stores them.
    if (m_table.active()) m_table.endChange();
    // With 12 records, rows 1 to 12 are read and 13 to 30 get defaults; with 35, the first 30 are
    // read.
    const qint64 stored = m_table.active() ? std::min<qint64>(m_table.recCount(), RowCount) : 0;
    // Kept without the limit of 30, because StoreUsers() compares it with the table's record count
    // to notice added records.
    m_readCount = m_table.active() ? m_table.recCount() : 0;
    for (int r = 0; r < RowCount; ++r) {
        tUserRec& u = Users[size_t(r)];
        tUserRec& read = m_read[size_t(r)];
        if (r < stored) {
            // Row index r belongs to record r + 1. The record must be current before
            // beginChange(), and the fields are read after it, so that the later check starts from
            // what is shown.
            m_table.go(r + 1);
            m_table.beginChange();
            // This copy keeps the fields as they are, without the defaults that go into Users
            // below. A blank right thus shows as "가능" but differs from the copy, so the next store
            // writes the default into the table.
            read.UserName = m_table.field(QStringLiteral("UserName"));
            read.UserID = m_table.field(QStringLiteral("UserID"));
            read.UserPass = m_table.field(QStringLiteral("UserPass"));
            for (int c = 0; c < CellCount; ++c)
                read.Cells[size_t(c)] = m_table.field(CellField(c));
            u.UserName = m_table.field(QStringLiteral("UserName"));
            u.UserID = m_table.field(QStringLiteral("UserID"));
            u.UserPass = m_table.field(QStringLiteral("UserPass"));
            for (int c = 0; c < CellCount; ++c)
                u.Cells[size_t(c)] = m_table.field(CellField(c));
            // A right never set is granted, except the administrator's.
            for (int c = Add; c <= CMS; ++c)
                if (xIsBlank(u.Cells[size_t(c)])) u.Cells[size_t(c)] = kAllowed;
            if (xIsBlank(u.Cells[Sup])) u.Cells[Sup] = kDenied;
        } else {
            // Starting from an empty record clears what an earlier load may have left in this row.
            u = tUserRec();
            for (int c = Add; c <= Sup; ++c)
                u.Cells[size_t(c)] = kDenied;
            u.Cells[Ena] = kStopped;
            // A row past the table's records is added as its defaults.
            read = u;
        }
    }

    for (int r = 0; r < RowCount; ++r) {
        const tUserRec& u = Users[size_t(r)];
        const bool admin = r == 0;
        xEditUserName[size_t(r)]->SetText(admin ? kAdminName : xTrim(u.UserName));
        xEditUserID[size_t(r)]->SetText(xTrim(u.UserID));
        xEditUserPass[size_t(r)]->SetText(xTrim(u.UserPass));
        for (int c = 0; c < CellCount; ++c) {
            QString text = xTrim(u.Cells[size_t(c)]);
            // The fixed values go to the screen only, while m_read keeps those of the table. If
            // the two differ, screenRows() picks up the fixed ones and the store writes them.
            if (admin) text = c == Ena ? kEnabled : kAllowed;
            SetCell(r, c, text);
        }
    }
}

void TFormZNPass21::ToggleCell(int row, int cell) {
    if (row <= 0 || row >= RowCount || cell < 0 || cell >= CellCount) return;
    const QString now = StaticText[size_t(row)][size_t(cell)]->text();
    QString next;
    // The last cell has its own pair of texts. In the other cells anything but "불가" turns into
    // "불가", so a click on "가능" denies and the next one grants again.
    if (cell == Ena)
        next = now == kStopped ? kEnabled : kStopped;
    else
        next = now == kDenied ? kAllowed : kDenied;
    SetCell(row, cell, next);
}

// Takes the texts as they stand in the controls, untrimmed; sameUser() does the trimming when it
// compares.
std::array<TFormZNPass21::tUserRec, TFormZNPass21::RowCount> TFormZNPass21::screenRows() const {
    std::array<tUserRec, RowCount> rows;
    for (int r = 0; r < RowCount; ++r) {
        tUserRec& u = rows[size_t(r)];
        u.UserName = xEditUserName[size_t(r)]->Text();
        u.UserID = xEditUserID[size_t(r)]->Text();
        u.UserPass = xEditUserPass[size_t(r)]->Text();
        for (int c = 0; c < CellCount; ++c)
            u.Cells[size_t(c)] = StaticText[size_t(r)][size_t(c)]->text();
        // A user without an ID cannot log in.
        if (xIsBlank(u.UserID)) u.Cells[Ena] = kStopped;
    }
    return rows;
}

namespace {

// Blanks at the ends do not count: m_read holds the fields as read, while the screen shows them
// trimmed. Without this, padded fields would make untouched rows look changed.
bool sameUser(const TFormZNPass21::tUserRec& a, const TFormZNPass21::tUserRec& b) {
    if (xTrim(a.UserName) != xTrim(b.UserName) || xTrim(a.UserID) != xTrim(b.UserID) ||
        xTrim(a.UserPass) != xTrim(b.UserPass))
        return false;
    for (size_t c = 0; c < a.Cells.size(); ++c)
        if (xTrim(a.Cells[c]) != xTrim(b.Cells[c])) return false;
    return true;
}

} // namespace

// Checks come first and writing last: locks, record count, switches, rows. An error in one of the
// first three steps leaves the table's rows as they were.
void TFormZNPass21::StoreUsers() {
    // Rows shown without the table behind them are defaults: storing them
    // would overwrite the users that the table holds.
    if (!m_table.active())
        throw qb::Error(QStringLiteral("사용자 자료파일(ZNPASS21.DBF)을 열지 못해 저장할 수 없습니다."));

    Users = screenRows();
    // The returned function keeps a reference to the record, not a copy, and runs later in
    // writeAll(). It must be given elements of the member Users, which live that long; a temporary
    // would be gone by then.
    const auto writer = [](const tUserRec& u) {
        return [&u](qb::tables::DataSet& d) {
            d.setField(QStringLiteral("UserName"), u.UserName);
            d.setField(QStringLiteral("UserID"), u.UserID);
            d.setField(QStringLiteral("UserPass"), u.UserPass);
            for (int c = 0; c < CellCount; ++c)
                d.setField(CellField(c), u.Cells[size_t(c)]);
        };
    };
    // The rows that differ from what was read, each checked against it under
    // its lock before any is written.
    const qint64 stored = std::min<qint64>(m_readCount, RowCount);
    qb::tables::RowLocks locks;
    for (int r = 0; r < stored; ++r)
        if (!sameUser(Users[size_t(r)], m_read[size_t(r)])) locks.add(m_table, {r + 1}, writer(Users[size_t(r)]));
    // Locking comes before the switches are written, so a row changed elsewhere stops the store
    // while the INI file is still untouched.
    locks.lockAll();
    // The table is filled to its 30 records; rows another PC added since
    // they were shown are not written over.
    if (stored < RowCount && m_table.recCount() != m_readCount)
        throw qb::kit::RecordChanged(xRecordChangedText());

    // The switches: the login switch counts for every PC at once.
    qb::paths::makeDir(xDataLogDir());
    // Both switches go out in one call, and before the rows: if the file cannot be written, the
    // error below is thrown with no row stored.
    const bool written =
        qb::writeIniEntries(pass21UserIni(), kPass,
                            {{QStringLiteral("PassNoUse"),
                              CheckBoxNoUse->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
                             {QStringLiteral("SeekLogOk"),
                              CheckBoxSeekLogOk->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")}});
    if (!written) throw qb::Error(xSettingsNotWrittenText(pass21UserIni()));

    locks.writeAll();
    // With 12 records read, indexes 12 to 29 are appended as records 13 to 30, empty rows
    // included, which keeps row and record numbers in step. With 30 or more the loop does nothing.
    for (int r = int(stored); r < RowCount; ++r)
        m_table.append(writer(Users[size_t(r)]));
    // Ends the change that LoadUsers() began, once everything has been written.
    m_table.endChange();
}

void TFormZNPass21::OkClick() {
    // The box being edited must be left first; if it refuses, nothing is stored and the window
    // stays open.
    if (!leaveFocusedBox()) return;
    // saveShown() gets the store and, for the case of a stale row, the reload. The window closes
    // only when it reports success; otherwise it stays open.
    if (qb::kit::saveShown([this] { StoreUsers(); }, [this] { LoadUsers(); })) done(ResultOK);
}
