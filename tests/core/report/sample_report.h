#pragma once
// A customer list printed from the test template ZNPRT#TEST the way a list
// print class does it: page header, one line per record, a footer line before
// every page break and the total at the end.
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"

#include <QStringList>

inline QStringList sampleNames() {
    return {QStringLiteral("김철수"), QStringLiteral("남궁민수"), QStringLiteral("Kim"),
            QStringLiteral("이영희"), QStringLiteral("박 똠"),    QStringLiteral("최정")};
}

// Prints `count` records; false when the template cannot be loaded.
inline bool printSampleList(TxPrtOn& p, int count, int footerLines = 3) {
    QStringList form;
    if (!xLoadPrintForm(xPrintFormPath(QStringLiteral("ZNPRT#TEST")), form, 9)) return false;
    auto header = [&] {
        const aReplaceItems items{{QStringLiteral(".TITLE"), QStringLiteral("고객 목록"), {}},
                                  {QStringLiteral(".DATE"), QStringLiteral("2024.03.05"), {}},
                                  {QStringLiteral(".PAGE"), QString::number(p.PageNo), {}}};
        for (int i = 0; i <= 4; ++i)
            p.PrtText(p.CurLine() + 1, 1, xReplaceFields(form[i], items));
    };
    qint64 sum = 0;
    header();
    for (int n = 1; n <= count; ++n) {
        if (p.CurLine() > p.LastLine - footerLines) {
            p.PrtText(p.CurLine() + 1, 1, form[6]);
            p.NewPage();
            header();
        }
        const qint64 amount = 1000 * n + 500;
        sum += amount;
        const QString phone = QStringLiteral("010-%1-%2").arg(1000 + n).arg(5000 + n * 7);
        const aReplaceItems items{
            {QStringLiteral(".D01"), xIntToStrPad(n, 4), QStringLiteral("번호")},
            {QStringLiteral(".D02"), sampleNames()[(n - 1) % sampleNames().size()], QStringLiteral("고객명")},
            {QStringLiteral(".D03"), phone, QStringLiteral("전화번호")},
            {QStringLiteral(".D04"), xFormatNumber(QString::number(amount), QStringLiteral("999,999,999")),
             QStringLiteral("금액")}};
        p.PrtText(p.CurLine() + 1, 1, xReplaceFields(form[5], items));
        p.PrtRow(items);
    }
    p.PrtText(p.CurLine() + 1, 1, form[6]);
    const aReplaceItems total{
        {QStringLiteral(".SUM"), xFormatNumber(QString::number(sum), QStringLiteral("999,999,999")), {}}};
    p.PrtText(p.CurLine() + 1, 1, xReplaceFields(form[7], total));
    return true;
}
