/*
 * Imports a spreadsheet of ledger entries into an open ledger table. RunLedgerImport is the
 * general part: it switches the table's order, disables its controls, runs the import dialog and
 * restores the table afterwards. Execute passes it ImportRow, which checks and converts one sheet
 * row and stores it under a key of summary, remark and day. Table and Month must be set before
 * Execute, because the rows are checked against that month.
 */
#include "ledgers/cashbook/TZNCoinImport.h"

#include "core/kit/TxCursor.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/CoinRecords.h"

#include <QScopeGuard>

namespace qb::ledgers {

namespace {
const QString kImportTag = QStringLiteral("ZNB02");
}

void RunLedgerImport(tables::DataSet* table, const QString& tag, const QString& title,
                     TFormExcel2DBF::ImportRowFn onRow, QWidget* parent) {
    if (!table) return;
    // Remembered before the tag changes it, so that the user's sort order can be put back at the
    // end.
    const int order = table->order();
    table->setOrderTag(tag);
    table->disableControls();
    // Declared before the dialog, so it runs after the dialog is destroyed, on an exception as
    // well. The order is restored before the controls are enabled, so they wake up in the old
    // order.
    const auto restore = qScopeGuard([&] {
        if (!table->active()) return;
        table->setOrder(order);
        table->enableControls();
    });
    TFormExcel2DBF dialog(parent);
    dialog.Title = title;
    dialog.Table = table;
    dialog.OnImportRow = std::move(onRow);
    dialog.exec();
}

void TZNCoinImport::Execute(QWidget* parent) {
    RunLedgerImport(Table, kImportTag, Title(),
                    [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
                        return ImportRow(run, cells);
                    },
                    parent);
}

qb::excel::RowOutcome TZNCoinImport::ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    using qb::excel::NumberCell;
    // The columns as the ledger's export names them.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ZNB01"), QStringLiteral("일자")},   {QStringLiteral("ZNB02"), QStringLiteral("적요")},
        {QStringLiteral("ZNB03"), QStringLiteral("비고")},   {QStringLiteral("ZNB12"), QStringLiteral("지출")},
        {QStringLiteral("ZNB11"), QStringLiteral("수입")},   {QStringLiteral("ZNB13"), QStringLiteral("잔액")},
        {QStringLiteral("ZNB14"), QStringLiteral("부가세")}, {QStringLiteral("ZNB04"), QStringLiteral("기타사항")}};
    run.setCaptions(captions);
    if (xIsBlank(cells[0] + cells[1])) return run.blank();
    run.nameRow(xTrim(cells[0]) + QLatin1Char(' ') + xTrim(cells[1]));
    // A day of the month the ledger shows, as its entry box takes it.
    const QString day = xTrim(cells[0]);
    // The last day is taken from the month's own date text, so leap years need no extra case: a
    // final "29" gives 29.
    const int last = Month.lastDay().right(2).toInt();
    // Anything but one or two digits becomes 0 and is refused below. "5" and "05" both give 5, a
    // full date is too long, and "31" fails in a month of 30 days.
    const int dayNo = day.size() <= 2 && xIsDigits(day) ? day.toInt() : 0;
    if (dayNo < 1 || dayNo > last)
        throw qb::excel::RowRefused(QStringLiteral("일자 \"%1\" : %2년 %3월은 1일부터 %4일까지입니다")
                                        .arg(day, Month.yearText(), QString::number(Month.month), QString::number(last)));
    const QString summary = xTrim(cells[1]);
    const QString remark = cells[2];
    // Expense stands before income in the sheet, although its field ZNB12 has the higher number;
    // swapping the two cells would turn spending into income.
    const qint64 expense = NumberCell(cells[3], QStringLiteral("지출"));
    const qint64 income = NumberCell(cells[4], QStringLiteral("수입"));
    const qint64 balance = NumberCell(cells[5], QStringLiteral("잔액"));
    const qint64 vat = NumberCell(cells[6], QStringLiteral("부가세"));
    QString note = cells[8];
    // Line ends are first reduced to a bare line feed and then widened, so an existing pair does
    // not gain a second carriage return: "a\r\nb\nc" becomes "a\r\nb\r\nc".
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The parts follow the order of the ZNB02 tag, summary, remark, day, which RunLedgerImport has
    // set on the table.
    const qb::excel::RowKey key{kImportTag,
                                3,
                                {{QStringLiteral("ZNB02"), summary},
                                 {QStringLiteral("ZNB03"), remark},
                                 {QStringLiteral("ZNB01"), day, true, true, '0'}}};
    return run.store(*Table, key, [&] {
        // Days are stored with two digits, "5" as "05", so that they sort correctly as text.
        Table->setField(QStringLiteral("ZNB01"), xPadLeft(day, 2, '0'));
        Table->setField(QStringLiteral("ZNB02"), summary);
        Table->setField(QStringLiteral("ZNB03"), remark);
        Table->setInteger(QStringLiteral("ZNB12"), expense);
        Table->setInteger(QStringLiteral("ZNB11"), income);
        Table->setInteger(QStringLiteral("ZNB13"), balance);
        Table->setInteger(QStringLiteral("ZNB14"), vat);
        Table->setField(QStringLiteral("ZNB04"), cells[7]);
        Table->setField(QStringLiteral("ZNB09"), note);
    });
}

} // namespace qb::ledgers
