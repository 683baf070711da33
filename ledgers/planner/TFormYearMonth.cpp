/*
 * Builds a small fixed-size modal dialog that takes a day of the month and one line of text, and
 * files that line in all twelve months of the caller's year table. The constructor wires the
 * boxes, buttons and keys; the OK button and F12 both end in Confirm, which checks the input first
 * and writes only when nothing is refused. Year and Table have to be set before that point, and
 * the table stays the caller's: the dialog never frees it.
 */
#include "ledgers/planner/TFormYearMonth.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "ledgers/planner/YearRecords.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::ledgers {

TFormYearMonth::TFormYearMonth(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormYearMonth"));
    setWindowTitle(QStringLiteral(" 월간행사등록"));
    setModal(true);
    setPositionKey(QStringLiteral("YearMonth"), 300, 360);

    GroupBox1 = new QGroupBox(QStringLiteral(" 자료등록 "), this);
    // Two characters are enough for "32", the entry for a month's end; a day beyond the month's
    // length is cut back when it is filed.
    xEditDay = entryBox(GroupBox1, QStringLiteral("xEditDay"), 2, QStringLiteral("99"));
    xEditDay->setFixedWidth(40);
    xEditCont = entryBox(GroupBox1, QStringLiteral("xEditCont"), 20);
    xEditCont->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditCont->setFixedWidth(200);
    ButtonOk = newButton("ButtonOk", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonOk, [this] { Confirm(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOk);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* g = new QGridLayout(GroupBox1);
    g->addWidget(new QLabel(QStringLiteral("행사일자"), GroupBox1), 0, 0);
    auto* day = new QHBoxLayout;
    day->addWidget(xEditDay);
    day->addWidget(new QLabel(QStringLiteral("일"), GroupBox1));
    day->addStretch(1);
    g->addLayout(day, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("기념내용"), GroupBox1), 1, 0);
    g->addWidget(xEditCont, 1, 1);
    const QStringList help = {QStringLiteral("매월 같은 날짜에 행해지는 행사내역을"),
                              QStringLiteral("등록 할 수 있습니다."),
                              QStringLiteral("행사일자가 매월 말일인 경우 행사일자"),
                              QStringLiteral("를 '32'로 입력하면 자동환산됩니다.")};
    auto* hint = new QLabel(help.join(QLatin1Char('\n')), GroupBox1);
    g->addWidget(hint, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBox1);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormYearMonth::FormShow() {
    xEditDay->setFocus();
    xEditDay->selectAll();
}

void TFormYearMonth::Confirm() {
    // With no table set there is nothing to write to, so the dialog just stays open, without a
    // message.
    if (!Table) return;
    const QString refusal = YearMonthEventRefusal(xEditDay->Text(), xEditCont->Text());
    if (!refusal.isEmpty()) {
        xMessage(refusal);
        // The refusal is only a text, so the day is tested again to find the box to return to:
        // "00" leads back to the day, "15" with blank content to the content. The year 2000 is
        // arbitrary, since whether the list is empty depends on the day text alone.
        returnToBox(YearMonthEventDays(2000, xEditDay->Text()).isEmpty() ? xEditDay : xEditCont, false);
        return;
    }
    {
        // The inner block ends the wait cursor's life before accept() closes the dialog.
        const kit::WaitCursor wait;
        FileYearMonthEvent(*Table, xStrToInt(Year), xEditDay->Text(), xEditCont->Text());
    }
    accept();
}

} // namespace qb::ledgers
