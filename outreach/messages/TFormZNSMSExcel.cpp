/*
 * Fills a receiver list from an Excel sheet. Opening a file runs the file dialog, reads the sheet
 * into m_sheet with its columns where the sheet has them, and copies columns A and B into Rows, up
 * to kSmsCapacity. Loaded is the opener's sign that Rows holds a new list: it is cleared before
 * each try and set just before accept. A file that cannot be read leaves the dialog open and Rows
 * as they were.
 */
#include "outreach/messages/TFormZNSMSExcel.h"

#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/requests/xSMSRequest.h"
#include "platform/xls/xlsreader.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormZNSMSExcel::TFormZNSMSExcel(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNSMSExcel"));
    setWindowTitle(QStringLiteral(" 문자메시지"));
    setPositionKey(QStringLiteral("SMSExcel"), 200, 200);

    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"엑셀에 저장되어 있는 휴대폰번호를 불러와서 단체 문자를 보낼 수 있습니다",
          "엑셀형식은 셀 A에 휴대폰번호, 셀 B에 고객명이 있어야 합니다.",
          "휴대폰번호는 반드시 있어야 하며 고객명은 생략해도 됩니다.", "최대 69,999개의 자료로 한정됩니다."})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    SpeedButtonOpen = new QPushButton(QStringLiteral("엑셀불러오기[F12]"), this);
    SpeedButtonOpen->setObjectName(QStringLiteral("SpeedButtonOpen"));
    SpeedButtonExit = new QPushButton(QStringLiteral("취소[Esc]"), this);
    SpeedButtonExit->setObjectName(QStringLiteral("SpeedButtonExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButtonOpen);
    buttons->addWidget(SpeedButtonExit);
    layout->addLayout(buttons);
    // A dialog of its designed size: no stored size applies.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onClick(SpeedButtonOpen, [this] { SpeedButtonOpenClick(); });
    onClick(SpeedButtonExit, [this] { SpeedButtonExitClick(); });
    // The captions name the keys; they press the buttons.
    bindKey(Qt::Key_F12, SpeedButtonOpen);
    bindKey(Qt::Key_Escape, SpeedButtonExit);
}

QString TFormZNSMSExcel::UnreadableText() {
    return QStringLiteral("엑셀(Excel)이 설치되어있지 않거나 파일을 열수 없습니다.");
}

void TFormZNSMSExcel::SpeedButtonExitClick() {
    Loaded = false;
    reject();
}

bool TFormZNSMSExcel::LoadXls(const QString& file) {
    qb::kit::WaitCursor wait;
    const qb::xls::ReadResult sheet = qb::xls::readXls(file);
    if (!sheet.ok()) {
        xMessage(UnreadableText());
        return false;
    }
    // The cells by their sheet column: column A may be empty on every row.
    m_sheet.clear();
    // Empty rows and cells go in front so that indexes match the sheet. With firstRow 2 and
    // firstColumn 1, two empty rows come first and each row read gets one empty cell, so index 0
    // is column A and index 1 is column B.
    for (int r = 0; r < sheet.firstRow; ++r)
        m_sheet.append(QStringList());
    for (const QStringList& row : sheet.rows)
        m_sheet.append(QStringList(sheet.firstColumn, QString()) + row);
    return true;
}

void TFormZNSMSExcel::SpeedButtonOpenClick() {
    const QString file =
        xOpenFileDialog(this, QString(), QStringLiteral("XLS"), QStringLiteral("Excel Files (*.XLS)|*.XLS"));
    QCoreApplication::processEvents();
    Loaded = false;
    if (file.isEmpty()) return;
    qb::kit::WaitCursor wait;
    // Both buttons are off during the read, so they can neither close the dialog nor start a
    // second read on the same m_sheet.
    SpeedButtonOpen->setEnabled(false);
    SpeedButtonExit->setEnabled(false);
    const bool read = LoadXls(file);
    // After a file that could not be read the user may choose another one.
    SpeedButtonOpen->setEnabled(true);
    SpeedButtonExit->setEnabled(true);
    if (!read) return;
    Rows.clear();
    for (const QStringList& row : std::as_const(m_sheet)) {
        if (Rows.size() == kSmsCapacity) break;
        // QStringList::value gives an empty string past the end of a row, so a row without a name,
        // or without cells, needs no test of its own.
        Rows.append({xTrim(row.value(0)), row.value(1)});
    }
    Loaded = true;
    accept();
}
