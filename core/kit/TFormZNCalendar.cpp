// TFormZNCalendar: the calendar window and its lunar table.
#include "core/kit/TFormZNCalendar.h"

#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One lunar year: the days of months 1 to 12, the month its leap month follows
// (0 for none) with the leap month's days, and the solar date of its first day.
struct LunarYearRecord {
    int year;
    std::array<quint8, 12> months;
    quint8 leapMonth;
    quint8 leapLength;
    const char* newYear;
};

#include "core/kit/ZNLunarTable.inc"

constexpr int kTableYears = int(std::size(kLunarYears));
constexpr int kFirstLunarYear = kLunarYears[0].year;

const QString kNoDate = QStringLiteral("0000.00.00");

QDate parseDate(const char* text) {
    return QDate::fromString(QLatin1String(text), QStringLiteral("yyyy.MM.dd"));
}

// The table's dates in parsed form: newYear[i] belongs to kLunarYears[i], and lastSolar is the
// last solar day a conversion accepts or returns.
struct LunarTable {
    std::array<QDate, kTableYears> newYear;
    QDate lastSolar;
};

const LunarTable& lunarTable() {
    static const LunarTable table = [] {
        LunarTable t;
        for (int i = 0; i < kTableYears; ++i)
            t.newYear[size_t(i)] = parseDate(kLunarYears[i].newYear);
        t.lastSolar = parseDate(kLunarLastSolar);
        return t;
    }();
    return table;
}

const LunarYearRecord* lunarYear(int year) {
    // Works only while the table's years follow one another without a gap, because the index is
    // the distance from the first year.
    const int i = year - kFirstLunarYear;
    return i >= 0 && i < kTableYears ? &kLunarYears[i] : nullptr;
}

QString dateText(int y, int m, int d) {
    return QStringLiteral("%1.%2.%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

bool isDigits(QStringView s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !s.isEmpty();
}

// The sexagenary names and the twelve animals.
const char* const kStems[] = {"갑", "을", "병", "정", "무", "기", "경", "신", "임", "계"};
// Each Hanja list must keep the order of its Hangul list, since ShowMonth uses one index for both.
const char* const kStemsHanja[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[] = {"자", "축", "인", "묘", "진", "사", "오", "미", "신", "유", "술", "해"};
const char* const kBranchesHanja[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const char* const kAnimals[] = {"쥐  ", "소", "호랑이", "토끼", "용", "뱀  ",
                                "말  ", "양", "원숭이", "닭  ", "개", "돼지"};

constexpr QRgb kCalendarWhite = 0xFFFFFF;
constexpr QRgb kCalendarYellow = 0xFFFF00;

// Red sits in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF, the reverse of
// the QRgb values above.
QColor calendarFromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void paintCell(QLabel* cell, QRgb rgb) {
    QPalette pal = cell->palette();
    pal.setColor(QPalette::Window, QColor(rgb));
    cell->setPalette(pal);
}

const QString kPositionKey = QStringLiteral("xCalendar");

} // namespace

// ---------------------------------------------------------------- converter

int TFormZNCalendar::FirstYear() {
    // One year after the table's first, because the start of January in that first year lies
    // before its lunar new year, in a lunar year the table does not hold.
    return kFirstLunarYear + 1;
}
int TFormZNCalendar::LastYear() {
    return lunarTable().lastSolar.year();
}

// Mode "N" turns a solar date into a lunar one, and any other mode does the reverse; a refused
// date gives kNoDate. leap is an output of the first direction only and is written only on
// success, so the caller must initialize it. The other direction neither reads nor sets it.
QString TFormZNCalendar::ConvertDate(const QString& date, bool& leap, const QString& mode) {
    // The year compared as text, as the callers have always relied on. Solar
    // days early in the first year lie in the lunar year before it: a lunar
    // date of that year converts back as long as it falls inside the table.
    const bool toSolar = mode != QLatin1String("N");
    const QString year = date.left(4);
    const int firstYear = toSolar ? FirstYear() - 1 : FirstYear();
    if (year < QString::number(firstYear) || year > QString::number(LastYear())) return kNoDate;
    // Positions 4 and 7 are not looked at, so any separator passes, and text after the tenth
    // character is ignored.
    if (date.size() < 10 || !isDigits(QStringView(date).mid(0, 4)) ||
        !isDigits(QStringView(date).mid(5, 2)) || !isDigits(QStringView(date).mid(8, 2)))
        return kNoDate;
    const int y = date.mid(0, 4).toInt();
    const int m = date.mid(5, 2).toInt();
    const int d = date.mid(8, 2).toInt();
    const LunarTable& table = lunarTable();

    if (!toSolar) {
        const QDate solar(y, m, d);
        if (!solar.isValid() || solar > table.lastSolar) return kNoDate;
        int ly = y;
        // The days before lunar new year belong to the previous lunar year: with new year on
        // 2024.02.10, 2024.01.15 falls in 2023.
        if (solar < table.newYear[size_t(y - kFirstLunarYear)]) --ly;
        const LunarYearRecord* rec = lunarYear(ly);
        if (!rec) return kNoDate;
        // Days since new year, counted from 0, hence the + 1 in the results. The loop takes off
        // month after month, a leap month right after the regular month of the same number. With
        // months of 29 and 30 days and a leap month after the second, 62 becomes 33, then 3, which
        // is day 4 of leap month 2.
        qint64 day = table.newYear[size_t(ly - kFirstLunarYear)].daysTo(solar);
        for (int month = 1; month <= 12; ++month) {
            const int length = rec->months[size_t(month - 1)];
            if (day < length) {
                leap = false;
                return dateText(ly, month, int(day) + 1);
            }
            day -= length;
            if (month == rec->leapMonth) {
                if (day < rec->leapLength) {
                    leap = true;
                    return dateText(ly, month, int(day) + 1);
                }
                day -= rec->leapLength;
            }
        }
        return kNoDate; // the table's years are whole, so a day always finds its month
    }

    // Lunar to solar. The month always means the regular month; a day past the
    // month's end runs on into the next one, as the anniversary lists expect of a
    // 30th in a short month.
    if (m < 1 || m > 12 || d < 1 || d > 30) return kNoDate;
    const LunarYearRecord* rec = lunarYear(y);
    if (!rec) return kNoDate;
    // Day 1 adds nothing, since newYear is itself the first of month 1. Day 30 of a first month
    // with 29 days gives 29, the day after that month's end.
    qint64 days = d - 1;
    for (int month = 1; month < m; ++month)
        days += rec->months[size_t(month - 1)];
    // The leap month follows its regular month, so with a leap month 2 its days count from month 3
    // on but not for month 2 itself.
    if (rec->leapMonth && m > rec->leapMonth) days += rec->leapLength;
    const QDate solar = table.newYear[size_t(y - kFirstLunarYear)].addDays(days);
    // Holds the answer to the solar range of the other direction, so a date returned here is one
    // that mode "N" accepts.
    if (solar > table.lastSolar || solar < QDate(FirstYear(), 1, 1)) return kNoDate;
    return xDateStr(solar);
}

// ---------------------------------------------------------------- window

TFormZNCalendar::TFormZNCalendar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZNCalendar"));
    setWindowTitle(QStringLiteral(" 달력"));
    // On top, without border icons.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    auto makeSpin = [this](const char* name, int min, int max) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        // Changed with the spin buttons only.
        if (auto* edit = s->findChild<QLineEdit*>()) edit->setReadOnly(true);
        s->setFocusPolicy(Qt::NoFocus);
        s->setKeyboardTracking(false);
        s->setAlignment(Qt::AlignRight);
        return s;
    };
    AdvSpinEditYYYY = makeSpin("AdvSpinEditYYYY", FirstYear(), LastYear());
    // 0 and 13 are stops beyond the year's ends that let the buttons step out of January or
    // December; monthChange turns them into a change of year.
    AdvSpinEditMM = makeSpin("AdvSpinEditMM", 0, 13);
    top->addWidget(AdvSpinEditYYYY);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(AdvSpinEditMM);
    top->addWidget(new QLabel(QStringLiteral("月"), this));
    top->addStretch();

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int c = 0; c < 7; ++c) {
        auto* h = new QLabel(QString::fromUtf8(weekdays[c]), this);
        h->setAlignment(Qt::AlignCenter);
        if (c == 0) h->setStyleSheet(QStringLiteral("color: red"));
        if (c == 6) h->setStyleSheet(QStringLiteral("color: blue"));
        grid->addWidget(h, 0, c);
    }
    // Six weeks of seven cells below the headings: index 9 goes to row 2, column 2. The same index
    // finds the cell again in ShowMonth and eventFilter.
    for (int i = 0; i < 42; ++i) {
        auto* cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("StaticText%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        cell->setAlignment(Qt::AlignCenter);
        cell->setAutoFillBackground(true);
        cell->setFrameShape(QFrame::Panel);
        cell->setFrameShadow(QFrame::Sunken);
        cell->setMinimumSize(34, 24);
        cell->installEventFilter(this);
        StaticText[size_t(i)] = cell;
        grid->addWidget(cell, 1 + i / 7, i % 7);
    }

    LabelDate = new QLabel(this);
    LabelDate->setObjectName(QStringLiteral("LabelDate"));
    LabelUmDay = new QLabel(this);
    LabelUmDay->setObjectName(QStringLiteral("LabelUmDay"));
    LabelKanJi = new QLabel(this);
    LabelKanJi->setObjectName(QStringLiteral("LabelKanJi"));
    auto* lunar = new QHBoxLayout;
    lunar->addWidget(new QLabel(QStringLiteral("음력"), this));
    lunar->addWidget(LabelUmDay, 1);

    ButtonSelect = new QPushButton(QStringLiteral("    선택[F12]"), this);
    ButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonCancel = new QPushButton(QStringLiteral("    취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* b : {ButtonSelect, ButtonCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Cancelling does not put SelectedDate back, so the caller must take the date only on result
    // 1.
    connect(ButtonSelect, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(grid);
    main->addWidget(LabelDate);
    main->addLayout(lunar);
    main->addWidget(LabelKanJi);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the ranges are set, since setRange can change the value and the handlers
    // need cells and labels that did not exist then.
    connect(AdvSpinEditYYYY, &QSpinBox::valueChanged, this, &TFormZNCalendar::yearChange);
    connect(AdvSpinEditMM, &QSpinBox::valueChanged, this, &TFormZNCalendar::monthChange);

    // The window takes keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    SelectedDate = qb::Clock::today();
    syncSpinners();
    ShowMonth();
}

void TFormZNCalendar::showEvent(QShowEvent* e) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, calendarFromBgr(xReadColor()));
    setPalette(pal);
    // Each show starts from today again; a date set before showing does not survive this.
    SelectedDate = qb::Clock::today();
    syncSpinners();
    ShowMonth();
    // KIT: the window kit's position helpers take this over once they land.
    PositionRecord rec = xReadPositionRecord(kPositionKey, 120, 12, size());
    if (const QScreen* s = screen()) rec = xCorrectPosition(rec, s->geometry().size());
    move(rec.left, rec.top);
    QDialog::showEvent(e);
}

void TFormZNCalendar::done(int result) {
    // Saved before QDialog::done, which hides the window; a window that is already hidden leaves
    // the stored position alone. The record takes top first, so y comes before x.
    if (isVisible()) {
        const QPoint at = qb::kit::framePosition(this);
        xWritePositionRecord(kPositionKey, PositionRecord{at.y(), at.x(), height(), width()});
    }
    QDialog::done(result);
}

void TFormZNCalendar::syncSpinners() {
    // setValue emits valueChanged at once, and the flag keeps yearChange and monthChange from
    // reacting to a value that SelectedDate already has.
    m_syncing = true;
    AdvSpinEditYYYY->setValue(SelectedDate.year());
    AdvSpinEditMM->setValue(SelectedDate.month());
    m_syncing = false;
}

void TFormZNCalendar::ShowMonth() {
    m_firstDay = QDate(SelectedDate.year(), SelectedDate.month(), 1);
    const int weekday = m_firstDay.dayOfWeek() % 7 + 1; // 1 Sunday to 7 Saturday
    // m_offset is the cell, counted from 1, that holds the first of the month. A month starting on
    // Wednesday has 4, so cell 1 is three days earlier. With 8 for Sunday, a month of 31 days ends
    // in cell 38, still within the 42.
    m_offset = weekday == 1 ? 8 : weekday;              // a month starting on Sunday starts in row two

    const QString text = xDateStr(SelectedDate);
    LabelDate->setText(text);
    bool leap = false;
    const QString lunar = ConvertDate(text, leap, QStringLiteral("N"));
    if (lunar == kNoDate) {
        // Outside the table there is no lunar date and no year name to show.
        LabelUmDay->clear();
        LabelKanJi->clear();
    } else {
        const int y = lunar.left(4).toInt();
        LabelUmDay->setText(QStringLiteral("%1").arg(y + 2333, 4, 10, QLatin1Char('0')) +
                            QStringLiteral("년 ") + lunar.mid(5, 2) + QStringLiteral("월 ") +
                            lunar.mid(8, 2) + QStringLiteral("일 ") +
                            (leap ? QStringLiteral("(윤달)") : QStringLiteral("(평달)")));
        // Position in the cycle of 60: for 2024 it is (2024 - 4) % 60 = 40, so stem 0 갑, branch 4
        // 진 and animal 용. The added 60 keeps the index from going negative for years below 4.
        const int k = ((y - 4) % 60 + 60) % 60;
        LabelKanJi->setText(QString::fromUtf8(kStems[k % 10]) + QString::fromUtf8(kBranches[k % 12]) +
                            QLatin1Char('(') + QString::fromUtf8(kStemsHanja[k % 10]) +
                            QString::fromUtf8(kBranchesHanja[k % 12]) + QStringLiteral(")년 / ") +
                            QString::fromUtf8(kAnimals[k % 12]));
    }

    for (int i = 1; i <= 42; ++i) {
        QLabel* cell = StaticText[size_t(i - 1)];
        const QDate day = m_firstDay.addDays(i - m_offset);
        cell->setText(QString::number(day.day()));
        paintCell(cell, day == SelectedDate ? kCalendarYellow : kCalendarWhite);
        // Days of the neighbouring months are disabled because a cell holds only a day number;
        // cellClick would otherwise read them as days of the shown month.
        cell->setEnabled(day.month() == m_firstDay.month() && day.year() == m_firstDay.year());
    }
}

void TFormZNCalendar::setDate(const QDate& date) {
    const QDate first(FirstYear(), 1, 1);
    const QDate last = lunarTable().lastSolar;
    // The arrow keys can step past either end of the range; clamping leaves the selection on the
    // end day.
    SelectedDate = std::clamp(date, first, last);
    syncSpinners();
    ShowMonth();
}

void TFormZNCalendar::cellClick(int index, bool twice) {
    QLabel* cell = StaticText[size_t(index)];
    if (!cell->isEnabled()) return;
    const QDate day(AdvSpinEditYYYY->value(), AdvSpinEditMM->value(), cell->text().toInt());
    if (day.isValid()) {
        SelectedDate = day;
    } else {
        SelectedDate = qb::Clock::today();
        syncSpinners();
    }
    ShowMonth();
    // A double click arrives as a press and then this event, so the day is already selected and
    // the click only confirms it, by the same route as F12.
    if (twice) ButtonSelect->click();
}

void TFormZNCalendar::yearChange(int year) {
    if (m_syncing) return;
    // A 29 February in a year without one becomes the month's last day.
    SelectedDate = xStrToDate(dateText(year, SelectedDate.month(), SelectedDate.day())).date();
    ShowMonth();
}

void TFormZNCalendar::monthChange(int month) {
    if (m_syncing) return;
    int year = SelectedDate.year();
    if (month == 13 || month == 0) {
        const int next = month == 13 ? year + 1 : year - 1;
        // Both setValue calls for a change of year must pass unnoticed: the year's would otherwise
        // move SelectedDate before the month is settled.
        m_syncing = true;
        if (next < AdvSpinEditYYYY->minimum() || next > AdvSpinEditYYYY->maximum()) {
            // The end of the table: the month stays.
            AdvSpinEditMM->setValue(SelectedDate.month());
            m_syncing = false;
            return;
        }
        year = next;
        month = month == 13 ? 1 : 12;
        AdvSpinEditYYYY->setValue(year);
        AdvSpinEditMM->setValue(month);
        m_syncing = false;
    }
    // Keeps the day within the new month: 31 January 2024 becomes 29 February. The shortened day
    // stays when the month is changed again.
    const int last = xDaysInMonth(dateText(year, month, 1)).toInt();
    SelectedDate = QDate(year, month, std::min(SelectedDate.day(), last));
    ShowMonth();
}

// Shared by eventFilter and keyPressEvent; true means the key is used up and must not go on to a
// control or to QDialog.
bool TFormZNCalendar::handleKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
        setDate(SelectedDate.addDays(-1));
        return true;
    case Qt::Key_Right:
        setDate(SelectedDate.addDays(1));
        return true;
    case Qt::Key_Up:
        setDate(SelectedDate.addDays(-7));
        return true;
    case Qt::Key_Down:
        setDate(SelectedDate.addDays(7));
        return true;
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ButtonSelect->click();
        return true;
    case Qt::Key_Escape:
        ButtonCancel->click();
        return true;
    default:
        return false;
    }
}

bool TFormZNCalendar::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    // The spinners change with their buttons only.
    if (e->type() == QEvent::Wheel) return true;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 42; ++i) {
            if (watched == StaticText[size_t(i)]) {
                cellClick(i, e->type() == QEvent::MouseButtonDblClick);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFormZNCalendar::keyPressEvent(QKeyEvent* e) {
    // Tried before the base class, whose own Escape handling would close with result 0 and not the
    // 2 of ButtonCancel.
    if (handleKey(e)) return;
    QDialog::keyPressEvent(e);
}
