// xModule, record queries and selection marks.
#include "core/module/xModuleQuery.h"

#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QCoreApplication>
#include <QSet>

namespace {

constexpr int kMarks = 9999; // "0000" to "9998"
constexpr int kDraws = 200;  // random draws before the first free mark is taken

// Zero-padded so that every mark has four characters: 42 becomes "0042". The mark is later
// compared as text, in the query of xQueryValue and in xToggleMark.
QString markText(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The marks the table's records hold, deleted records included (a recall
// must not bring one into a new selection).
QSet<int> marksInUse(qb::tables::DataSet& ds, const QString& markField) {
    QSet<int> used;
    qb::xbase::Table& t = ds.table();
    const int index = t.fieldIndex(markField.trimmed().toLatin1());
    // An unknown field is raised as an error, since an empty set would make every mark look free.
    if (index < 0) throw qb::Error(QStringLiteral("Field not found: %1").arg(markField));
    const qb::xbase::FieldDesc& f = t.schema().fields[index];
    const qb::xbase::Status s = t.forEachRecord([&](std::uint32_t, QByteArrayView bytes) {
        bool ok = false;
        // The raw field bytes are trimmed before conversion. A blank field fails to convert and is
        // skipped, as is a number outside 0 to 9998.
        const int n = QByteArrayView(bytes.sliced(f.offset, f.length)).trimmed().toInt(&ok);
        if (ok && n >= 0 && n < kMarks) used.insert(n);
        return true;
    });
    if (!s) qb::tables::raiseEngineError(s, ds.path());
    return used;
}

} // namespace

// Drops double quotes so that the text cannot end the literal xQuoted puts around it; 19"A is
// compared as 19A.
QString xNoQuotes(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

QString xQuoted(const QString& text) {
    return QLatin1Char('"') + xNoQuotes(text) + QLatin1Char('"');
}

// Keeps double quotes, unlike xQuoted, by switching to apostrophes as delimiters and doubling
// those inside: 5" o'k becomes '5" o''k'.
QString xLiteral(const QString& text) {
    if (!text.contains(QLatin1Char('"'))) return xQuoted(text);
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString xDrawMark(qb::tables::DataSet& ds, const QString& markField) {
    // The generator is started once for the run (qb::Random), so marks drawn
    // in quick succession differ.
    int n = qb::Random::bounded(kMarks);
    // Without a field name or an open table there is nothing to compare with, so the first draw is
    // returned unchecked.
    if (markField.trimmed().isEmpty() || !ds.active()) return markText(n);
    const QSet<int> used = marksInUse(ds, markField);
    // Redraws stop at a free mark or after kDraws tries; the loop after this one then steps up
    // from the last draw, wrapping from 9998 to 0.
    for (int i = 0; i < kDraws && used.contains(n); ++i)
        n = qb::Random::bounded(kMarks);
    // A table that holds nearly every mark: the next free one.
    for (int i = 0; i < kMarks && used.contains(n); ++i)
        n = (n + 1) % kMarks;
    return markText(n);
}

bool xMarkQuery(qb::tables::DataSet& ds, const QString& markField, const QString& filter, QString& mark,
                qint64& counter, QString& filterOut, qint64& count) {
    if (!ds.active()) return false;
    qint64 marked = 0;
    {
        // The wait cursor lives only in this block, so it is gone before the message waits for the
        // user.
        qb::kit::WaitCursor wait;
        mark = xDrawMark(ds, markField);
        counter = 0;
        filterOut = filter;
        ds.setQuery(filter);
        const QString value = mark;
        marked = ds.bulkChange(filter, [&](qb::tables::DataSet& d) { d.setField(markField, value); });
        ds.goTop();
        count = marked;
        counter = marked;
    }
    xMessage(QStringLiteral("전체 ") + QString::number(ds.recCount()) + QStringLiteral("개중에\r\r") +
             QString::number(marked) + QStringLiteral("개의 자료가 선택되었습니다.\r"));
    return true;
}

// Starts an empty selection without writing to any record: old marks stay in the table but differ
// from the newly drawn one. The filter is dropped and the table stands at its end.
bool xNewMark(qb::tables::DataSet& ds, QString& mark, qint64& counter1, qint64& counter2,
              const QString& markField) {
    if (!ds.active()) return false;
    mark = xDrawMark(ds, markField);
    counter1 = 0;
    counter2 = 0;
    ds.setQuery(QString());
    ds.goBottom();
    QCoreApplication::processEvents();
    return true;
}

// Narrows the table to the marked records before a job. With nothing selected the present query
// stays and the result is still true. The caller hands recNo to xQueryRestore afterwards.
bool xQueryValue(qb::tables::DataSet& ds, const QString& markField, const QString& mark, qint64 selected,
                 const QString& filter, int /*spare*/, qint64& recNo) {
    if (!ds.active()) return false;
    qb::kit::WaitCursor wait;
    recNo = ds.recNo();
    if (selected > 0) {
        // With field MK, mark 0042 and filter A=1 .or. B=2 the query is MK = "0042" .and. (A=1
        // .or. B=2).
        QString query = markField.trimmed() + QStringLiteral(" = ") + xQuoted(mark);
        // The caller's filter in parentheses: one with ".or." must not widen
        // the marked records to all of its second half.
        if (!xIsBlank(filter)) query += QStringLiteral(" .and. (") + filter + QLatin1Char(')');
        ds.setQuery(query);
        if (ds.count() == 0) {
            // The caller's filter and position are put back before false is returned, so the list
            // is not left empty.
            ds.setQuery(xIsBlank(filter) ? QString() : filter);
            ds.go(recNo);
            xMessage(xNoMarksFoundText(selected));
            return false;
        }
    }
    QCoreApplication::processEvents();
    return true;
}

QString xNoMarksFoundText(qint64 selected) {
    return QStringLiteral("선택한 자료 %1건이 목록에 없습니다.\r"
                          "다른 PC에서 같은 자료를 선택하면 이 PC의 선택은 풀립니다.\r\r"
                          "아무 자료도 처리하지 않았습니다. 다시 선택하십시오.")
        .arg(selected);
}

QString xNoMarksAllShownText(qint64 shown) {
    return QStringLiteral("선택한 자료가 없어서 화면에 보이는 자료 %1건 모두를 대상으로 합니다.").arg(shown);
}

bool xQueryRestore(qb::tables::DataSet& ds, const QString& filter, bool useFilter, qint64 recNo) {
    if (!ds.active()) return false;
    qb::kit::WaitCursor wait;
    ds.setQuery(useFilter ? filter : QString());
    // Moved after the query is set, so the position is sought under the restored filter.
    ds.go(recNo);
    return true;
}

bool xToggleMark(qb::tables::DataSet& ds, const QString& markField, const QString& mark, qint64& counter) {
    if (!ds.active()) return false;
    // Compared without the blanks that pad the field to its width.
    const bool marked = xTrim(ds.field(markField)) == mark;
    // A record holding another selection's mark counts as unmarked: with mark 0042, a stored 0017
    // is overwritten by 0042 and the counter rises by one.
    const QString value = marked ? QString() : mark;
    ds.change([&](qb::tables::DataSet& d) { d.setField(markField, value); });
    counter += marked ? -1 : 1;
    // Steps to the next record, so repeated calls mark successive rows.
    ds.skip(1);
    return true;
}
