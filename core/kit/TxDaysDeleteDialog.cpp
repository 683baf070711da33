#include "core/kit/TxDaysDeleteDialog.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::kit {

namespace {

bool dayValid(const QString& day) {
    return day.size() == 10 && QDate::fromString(day, QStringLiteral("yyyy.MM.dd")).isValid();
}

// A count with its thousands marked ("88,000").
QString countText(qint64 n) {
    return xTrim(xFormatNumber(QString::number(n), QStringLiteral("999,999,999,999")));
}

} // namespace

bool TxDaysDeleteDialog::DayBlank(const QString& day) {
    for (QChar c : day)
        if (c.isDigit()) return false;
    return true;
}

TxDaysDeleteDialog::TxDaysDeleteDialog(QWidget* parent, const QString& name, const QString& days,
                                       const QString& records)
    : TxForm(parent), m_days(days), m_records(records) {
    setObjectName(QStringLiteral("Form") + name);
    setWindowTitle(QStringLiteral(" 일괄삭제"));
    setModal(true);
    setPositionKey(name, 270, 310);

    auto* range = new QGroupBox(QLatin1Char(' ') + days + QStringLiteral(" 범위지정 "), this);
    xEditFrom = entryBox(range, QStringLiteral("xEditFrom"), 0, QStringLiteral("9999.99.99"));
    xEditTo = entryBox(range, QStringLiteral("xEditTo"), 0, QStringLiteral("9999.99.99"));
    for (TxEdit* e : {xEditFrom, xEditTo})
        e->setFixedWidth(110);
    auto* g = new QGridLayout(range);
    g->addWidget(new QLabel(QStringLiteral("시작일자"), range), 0, 0);
    g->addWidget(xEditFrom, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("종료일자"), range), 1, 0);
    g->addWidget(xEditTo, 1, 1);
    int row = 2;
    for (const QString& note : {days + QStringLiteral(" 범위를 YYYY.MM.DD 형식으로"),
                                QStringLiteral("입력하면 해당범위내의 ") + records + QStringLiteral("를"),
                                QStringLiteral("삭제"), QStringLiteral("합니다.")})
        g->addWidget(new QLabel(note, range), row++, 0, 1, 2);
    xEditFrom->OnExit = [this] {
        if (DayBlank(xEditTo->Text())) xEditTo->SetText(xEditFrom->Text());
    };

    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    QVBoxLayout* l = layOutOkCancel(range, ButtonOK, ButtonCancel, [this] { Confirm(); }, ResultCancel);
    // A small dialog: as large as its controls, wherever its place was saved from.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TxDaysDeleteDialog::Confirm() {
    const QString from = xTrim(xEditFrom->Text());
    const QString to = DayBlank(xEditTo->Text()) ? QString() : xTrim(xEditTo->Text());
    // Without a start day there is no range: nothing is deleted.
    if (DayBlank(from)) {
        xMessage(QStringLiteral("시작일자를 YYYY.MM.DD 형식으로 입력하세요."));
        xEditFrom->setFocus();
        return;
    }
    // A day that is not in the calendar would stretch the range past what
    // was meant: it is refused before anything goes.
    for (const QString& day : to.isEmpty() ? QStringList{from} : QStringList{from, to}) {
        if (!dayValid(day)) {
            xMessage(QStringLiteral("날짜가 올바르지 않습니다 : ") + day);
            return;
        }
    }
    // Many records may go in one step: the user sees the range and how many first.
    const qint64 found = countDays(from, to);
    const QString range = to.isEmpty() ? from : from + QStringLiteral(" ~ ") + to;
    if (found == 0) {
        xMessage(QStringLiteral("%1 %2 범위에 삭제할 %3가 없습니다.").arg(m_days, range, m_records));
        return;
    }
    if (!xMessageYN(QStringLiteral("%1 %2 범위의 %3 %4건을 삭제합니다.\r\r확실히 삭제하겠습니까 ?")
                        .arg(m_days, range, m_records, countText(found))))
        return;
    const qint64 deleted = deleteDays(from, to);
    xMessage(QStringLiteral("%1건의 %2가 삭제되었습니다.").arg(countText(deleted), m_records));
    done(ResultOK);
}

} // namespace qb::kit
