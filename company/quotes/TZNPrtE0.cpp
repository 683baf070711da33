/*
 * Prints the current quotation in the layout chosen in the settings. Run checks the layout and
 * loads its template first, then either fills the A4 pages and opens the preview, or hands a
 * callback to the text report.
 */
#include "company/quotes/TZNPrtE0.h"

#include "company/quotes/QuotePrint.h"
#include "company/quotes/TFormZNGJQuick.h"
#include "core/kit/xMessage.h"
#include "core/report/xDBReport2.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

namespace qb::company {

void TZNPrtE0::Run(const QString& title) {
    const QuoteSettings settings = LoadQuoteSettings();
    const QString layout = xTrim(settings.form);
    const QString name = QuoteTemplateName(layout);
    QStringList form;
    // Layout "3" is drawn entirely in code, so it alone needs neither a template name nor a file.
    if (layout != QLatin1String("3")) {
        if (name.isEmpty()) {
            xMessage(QStringLiteral("견적서 양식 번호가 올바르지 않습니다: ") + layout +
                     QStringLiteral("\r\r[환경설정]에서 양식을 다시 선택하세요."));
            return;
        }
        if (!xLoadPrintForm(xPrintFormPath(name), form, FormLines - 1)) return;
    }
    QuoteRecords records(QuoteTable, RowTable);

    if (layout == QLatin1String("3") || layout == QLatin1String("4")) {
        const QuoteHeader header = QuoteHeaderOf(QuoteTable);
        TFormZNGJQuick quick;
        quick.Form = layout;
        quick.Pages = QuoteFormPages(layout, header, records.PrintRows(header.number, false), settings);
        quick.Preview();
        return;
    }

    TxDBReport2 r;
    r.Title = title;
    r.JobName = name;
    r.Table = &QuoteTable;
    r.RangeFree = RangeFree;
    if (layout == QLatin1String("0")) {
        r.FontSize = 9;
        r.LPI = 8;
        r.CPI = QStringLiteral("12");
    }
    // Captures locals by reference, which holds because Execute runs below while they still exist.
    // Header and rows are read when the report calls, not before.
    r.OnPrint = [&] {
        const QuoteHeader header = QuoteHeaderOf(QuoteTable);
        const QStringList lines =
            QuoteTextLines(form, QuoteTextItems(header, records.PrintRows(header.number, true), settings));
        for (int i = 0; i < lines.size(); ++i)
            r.PrtOn->PrtText(i + 1, 1, lines[i]);
    };
    r.Execute();
}

} // namespace qb::company
