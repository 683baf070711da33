/*
 * Classifies received numbers and reads and writes the rows of the call log through one shared
 * data set. The free functions sort a number into a kind first and derive from it the text to show
 * or to store. Methods that search or walk the table put its order and place back through
 * CallLogPlace, while those that take a record number, and Append, move the data set and do not
 * return it. Most of the former kind hand back rows or record numbers, since the place they found
 * is gone once they return.
 */
#include "callerid/engine/CallLog.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

#include <algorithm>

namespace qb::callerid {

namespace {

// The table's order and place, back as they were when the scope ends.
class CallLogPlace {
  public:
    explicit CallLogPlace(tables::DataSet& ds) : m_ds(ds), m_order(ds.order()), m_recNo(ds.recNo()) {}
    ~CallLogPlace() {
        // The order goes back before the record, so that going to the record is the last move. A
        // record number of 0 or less means there is no place to return to.
        m_ds.setOrder(m_order);
        if (m_recNo > 0) m_ds.go(m_recNo);
    }

  private:
    tables::DataSet& m_ds;
    int m_order;
    qint64 m_recNo;
};

} // namespace

namespace {

const QString kWithheldText = QStringLiteral("발신자표시제한");
const QString kUnavailableText = QStringLiteral("발신번호 없음");

} // namespace

// The tests run on the trimmed text, so "P " counts as withheld. The prefix "발신자" covers
// kWithheldText, and kUnavailableText is compared whole, which lets a stored display text be
// classified again.
CallNumberKind CallNumberKindOf(const QString& number) {
    const QString n = xTrim(number);
    if (n.isEmpty() || n == QLatin1String("?") || n == QLatin1String("P") ||
        n.startsWith(QStringLiteral("발신자")))
        return CallNumberKind::Withheld;
    if (n == QLatin1String("O") || n == QLatin1String("0000000000") || n == kUnavailableText)
        return CallNumberKind::Unavailable;
    return CallNumberKind::Number;
}

bool CallWithheld(const QString& number) {
    return CallNumberKindOf(number) != CallNumberKind::Number;
}

QString CallShownNumber(const QString& received) {
    switch (CallNumberKindOf(received)) {
    case CallNumberKind::Withheld:
        return kWithheldText;
    case CallNumberKind::Unavailable:
        return kUnavailableText;
    case CallNumberKind::Number:
        break;
    }
    // Only a real number gets here; both marks have returned their fixed text above.
    return xPhoneFormat(xTrim(received));
}

QString CallReceivedNumber(const QString& received) {
    return CallWithheld(received) ? QString() : xTrim(received);
}

QString CallLog::ShownNumber(const QString& received) const {
    const QString shown = CallShownNumber(received);
    if (xLength(shown) <= m_table.fieldWidth(QStringLiteral("CIDTELE"))) return shown;
    // The mark texts are not numbers, so reducing them to digits would lose them; they are
    // returned even when longer than the field.
    return CallWithheld(received) ? shown : xDigits(received);
}

QString CallLog::NewKey() {
    const QDateTime now = qb::Clock::now();
    // The random part is padded with zeros, 42 becoming "00042", so that keys keep one length.
    return QLatin1Char('c') + now.toString(QStringLiteral("yyMMdd-HHmmsszzz-")) +
           QStringLiteral("%1").arg(qb::Random::bounded(99999), 5, 10, QLatin1Char('0'));
}

qint64 CallLog::FindKey(const QString& key) {
    const QString k = xTrim(key);
    if (k.isEmpty()) return 0;
    CallLogPlace place(m_table);
    m_table.setOrderTag(QStringLiteral("CIDSNUM"));
    if (!m_table.seek(k)) return 0;
    // The seek may stop on a longer key that merely begins with k: looking for "q12" can land on
    // "q123". The walk goes on while the prefix holds and accepts only an equal key. The record
    // number is taken before the destructor of CallLogPlace moves the data set back.
    for (; !m_table.eof() && m_table.fieldTrim(QStringLiteral("CIDSNUM")).startsWith(k); m_table.skip(1))
        if (m_table.fieldTrim(QStringLiteral("CIDSNUM")) == k) return m_table.recNo();
    return 0;
}

// The range is checked before moving, so 0 or a number past the end leaves the place alone. On
// success the data set stands on the record, which the callers rely on for their read or write.
bool CallLog::goLive(qint64 recNo) {
    if (recNo <= 0 || recNo > m_table.recCount()) return false;
    return m_table.go(recNo) && !m_table.deleted();
}

TCallRow CallLog::readCurrent() const {
    // Only trailing blanks go; leading ones, as in a number padded on the left, stay part of the
    // value.
    const auto f = [this](const char* name) { return xTrimRight(m_table.field(QString::fromLatin1(name))); };
    TCallRow r;
    r.Date = f("CIDDATE");
    r.Time = f("CIDTIME");
    r.Tele = f("CIDTELE");
    r.Line = f("CIDLINE");
    r.Name = f("CIDNAME");
    r.Addr = f("CIDADDR");
    r.Seri = f("CIDSERI");
    r.SNum = f("CIDSNUM");
    r.Data = f("CIDDATA");
    r.Mode = f("CIDMODE");
    r.Buff = f("CIDBUFF");
    r.Stat = f("CIDSTAT");
    r.Memo = xTrimRight(m_table.field(QStringLiteral("CIDMEMO")));
    r.RecNo = m_table.recNo();
    return r;
}

bool CallLog::Read(qint64 recNo, TCallRow& row) {
    if (!goLive(recNo)) return false;
    row = readCurrent();
    return true;
}

bool CallLog::ReadShown(qint64 recNo, TCallRow& row) {
    if (recNo <= 0 || recNo > m_table.recCount() || !m_table.go(recNo)) return false;
    row = readCurrent();
    return true;
}

qint64 CallLog::Append(const TCallRow& row) {
    m_table.append([&row](tables::DataSet& d) {
        d.setField(QStringLiteral("CIDDATE"), row.Date);
        d.setField(QStringLiteral("CIDTIME"), row.Time);
        d.setField(QStringLiteral("CIDTELE"), row.Tele);
        d.setField(QStringLiteral("CIDSERI"), row.Seri);
        d.setField(QStringLiteral("CIDNAME"), row.Name);
        d.setField(QStringLiteral("CIDADDR"), row.Addr);
        d.setField(QStringLiteral("CIDMODE"), row.Mode);
        d.setField(QStringLiteral("CIDLINE"), row.Line);
        d.setField(QStringLiteral("CIDDATA"), row.Data);
        d.setField(QStringLiteral("CIDMEMO"), row.Memo);
        d.setField(QStringLiteral("CIDBUFF"), row.Buff);
        d.setField(QStringLiteral("CIDSTAT"), row.Stat);
        d.setField(QStringLiteral("CIDSNUM"), row.SNum);
    });
    // The data set stands on the appended record here, so its number is the new row's.
    return m_table.recNo();
}

bool CallLog::SetBuff(qint64 recNo, const QString& buff) {
    if (!goLive(recNo)) return false;
    m_table.change([&buff](tables::DataSet& d) { d.setField(QStringLiteral("CIDBUFF"), buff); });
    return true;
}

// All five fields are overwritten together. A lookup that found nobody therefore blanks the former
// owner's number, name, address and memo and sets the mode "P".
bool CallLog::WriteOwner(qint64 recNo, const TCallerData& data) {
    if (!goLive(recNo)) return false;
    m_table.change([&data](tables::DataSet& d) {
        d.setField(QStringLiteral("CIDSERI"), data.Number);
        d.setField(QStringLiteral("CIDNAME"), data.Name);
        d.setField(QStringLiteral("CIDADDR"), xTrim(data.Address1) + QLatin1Char(' ') + xTrim(data.Address2));
        d.setField(QStringLiteral("CIDMODE"), data.Mode);
        d.setField(QStringLiteral("CIDMEMO"), data.Info);
    });
    return true;
}

bool CallLog::Remove(qint64 recNo) {
    if (!goLive(recNo)) return false;
    m_table.lock();
    // The guard releases the lock on every way out, also by an exception, and after the commit on
    // the normal path.
    const auto unlock = qScopeGuard([this] { m_table.unlock(); });
    m_table.remove();
    m_table.commit();
    return true;
}

int CallLog::RenameDuplicateKeys() {
    CallLogPlace place(m_table);
    m_table.setOrderTag(QStringLiteral("CIDDATE"));
    QString previous = QStringLiteral("1");
    int count = 0;
    for (m_table.goTop(); !m_table.eof(); m_table.skip(1)) {
        const QString key = m_table.fieldTrim(QStringLiteral("CIDSNUM"));
        // `previous` keeps the original key after a rename, so a third equal row is caught too: A,
        // A, A, B, B becomes A, A1, A2, B, B3 and the result is 3. Equal keys with another key
        // between them are not compared, and neighbouring blank keys count as equal.
        if (key != previous) {
            previous = key;
            continue;
        }
        const QString renamed = key + QString::number(++count);
        m_table.change([&renamed](tables::DataSet& d) { d.setField(QStringLiteral("CIDSNUM"), renamed); });
    }
    return count;
}

QList<TCallRow> CallLog::Latest(int max) {
    CallLogPlace place(m_table);
    m_table.setOrderTag(QStringLiteral("CIDDATE"));
    QList<TCallRow> rows;
    // Walks back from the newest row and reverses at the end: with ten rows and max 3 it reads the
    // 10th, 9th and 8th and returns 8th, 9th, 10th. A skip that moves nowhere ends the walk at the
    // first row.
    for (m_table.goBottom(); !m_table.bof() && !m_table.eof() && rows.size() < max;) {
        rows.append(readCurrent());
        if (m_table.skip(-1) == 0) break;
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QList<qint64> CallLog::LatestRecNos(int max) {
    CallLogPlace place(m_table);
    m_table.setOrderTag(QStringLiteral("CIDDATE"));
    return m_table.lastRecNos(max);
}

QList<TCallRow> CallLog::RowsAfter(qint64 after, const QSet<qint64>& skip) {
    CallLogPlace place(m_table);
    QList<TCallRow> rows;
    // The count is taken once, so rows appended during the loop wait for the next call. With after
    // 7, ten records and 9 in `skip`, rows 8 and 10 are returned if not deleted.
    const qint64 count = m_table.recCount();
    for (qint64 n = std::max<qint64>(after, 0) + 1; n <= count; ++n)
        if (!skip.contains(n) && goLive(n)) rows.append(readCurrent());
    return rows;
}

qint64 CallLog::RecordCount() const {
    return m_table.recCount();
}

} // namespace qb::callerid
