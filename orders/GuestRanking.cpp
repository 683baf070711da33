#include "orders/GuestRanking.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/xModule.h"
#include "orders/OrderReports.h"
#include "platform/text/cp949.h"
#include "platform/xbase/fieldcodec.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

namespace qb::orders {

using tables::DataSet;

namespace {

// The raw bytes of a field of the data set's current record.
class FieldReader {
  public:
    FieldReader(DataSet& ds, const char* name) : m_ds(ds), m_index(ds.table().fieldIndex(name)) {
        // Asking by name raises the table layer's error for a field the file lacks.
        if (m_index < 0) ds.field(QLatin1String(name));
    }
    QByteArrayView bytes() const { return m_ds.table().fieldView(m_index); }
    qint64 whole() const { return xbase::codec::parseInteger(bytes()).value_or(0); }

  private:
    DataSet& m_ds;
    int m_index;
};

// Counts of marked places, for the exchange rule's order.
class Fenwick {
  public:
    explicit Fenwick(int n) : m_tree(size_t(n) + 1, 0) {}
    void mark(int place) {
        for (int i = place + 1; i < int(m_tree.size()); i += i & -i)
            ++m_tree[size_t(i)];
    }
    // Marked places below `end`.
    int below(int end) const {
        int n = 0;
        for (int i = end; i > 0; i -= i & -i)
            n += m_tree[size_t(i)];
        return n;
    }

  private:
    std::vector<int> m_tree;
};

// The customer columns of a row: registration date, number, name,
// telephones, address, receipt kind, last trade.
QStringList guestColumns(DataSet& qbm, bool found, const QString& number) {
    if (!found)
        return {QString(), number,    QString(), QString(), QString(),
                QString(), QString(), QString(), QString()};
    const auto f = [&](const char* name) { return qbm.fieldTrim(QLatin1String(name)); };
    return {f("QBM02"),
            number,
            f("QBM03"),
            f("QBM24"),
            f("QBM25"),
            f("QBM26"),
            xTrim(f("QBM22")) + QLatin1Char(' ') + xTrim(f("QBM23")),
            f("QBM07"),
            f("QBM05")};
}

QString runningNumber(int n) {
    return xIntToStrPad(n, 4);
}

} // namespace

// ---------------------------------------------------------------- best customers

BestGuestScan ScanBestGuests(const QString& folder, const QString& from, const QString& to) {
    BestGuestScan scan;
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH03"));
    const FieldReader number(qbh, "QBH05"), date(qbh, "QBH03"), goods(qbh, "QBH33"), freight(qbh, "QBH34");
    const QByteArray last = cp949::encode(to);
    QHash<QByteArray, int> places;
    places.reserve(4096);
    for (qbh.seek(from); !qbh.eof(); qbh.skip(1)) {
        if (date.bytes() > QByteArrayView(last)) break;
        const QByteArray key = number.bytes().toByteArray();
        auto it = places.constFind(key);
        if (it == places.constEnd()) {
            if (scan.Guests.size() >= kRankedGuests) {
                scan.Capped = true;
                break;
            }
            it = places.insert(key, int(scan.Guests.size()));
            scan.Guests.append({cp949::decode(key), 0, 0});
        }
        BestGuest& g = scan.Guests[*it];
        ++g.Count;
        g.Amount += goods.whole() + freight.whole();
        scan.LastDate = cp949::decode(date.bytes().toByteArray());
    }
    return scan;
}

// The exchange rule puts at each place the first of the largest amounts left
// and moves the entries it exchanged on the way (the ever larger ones met
// before it) one exchange further. Entries of one amount keep their places
// among themselves, except that while larger amounts are placed the first of
// them, when no larger amount stands before it, goes behind the others of its
// amount that stand before the first larger one. Each larger amount placed
// does that once, with as many of them as stood before it at the start; so
// per amount the entries are those turns of ever longer fronts of the list.
void SortBestGuests(QList<BestGuest>& guests) {
    const int n = int(guests.size());
    std::vector<int> byAmount(static_cast<size_t>(n));
    std::iota(byAmount.begin(), byAmount.end(), 0);
    std::stable_sort(byAmount.begin(), byAmount.end(),
                     [&](int a, int b) { return guests[a].Amount > guests[b].Amount; });
    Fenwick larger(n);
    std::vector<int> order;
    order.reserve(size_t(n));
    for (size_t first = 0; first < byAmount.size();) {
        size_t end = first;
        while (end < byAmount.size() && guests[byAmount[end]].Amount == guests[byAmount[first]].Amount)
            ++end;
        std::deque<int> equal;
        for (size_t c = first; c < end; ++c) {
            const int place = byAmount[c];
            const int next = c + 1 < end ? byAmount[c + 1] : n;
            equal.push_back(place);
            // The larger amounts between this entry and the next of its amount
            // each turn the front of `equal` by one.
            const int turns = (larger.below(next) - larger.below(place + 1)) % int(equal.size());
            for (int t = 0; t < turns; ++t) {
                equal.push_back(equal.front());
                equal.pop_front();
            }
        }
        order.insert(order.end(), equal.begin(), equal.end());
        for (size_t c = first; c < end; ++c)
            larger.mark(byAmount[c]);
        first = end;
    }
    QList<BestGuest> sorted;
    sorted.reserve(n);
    for (int place : order)
        sorted.append(guests[place]);
    guests = std::move(sorted);
}

bool BestGuestLimits::Listed(const BestGuest& g) const {
    if (Mode == 2) return g.Amount >= MinAmount && g.Count >= MinCount;
    if (Mode == 3) return g.Count >= CountFrom && g.Count <= CountTo;
    return true;
}

GuestListRows BestGuestRows(const QString& folder, const QString& from, const QString& to,
                            const BestGuestLimits& limits) {
    BestGuestScan scan = ScanBestGuests(folder, from, to);
    SortBestGuests(scan.Guests);
    GuestListRows list;
    if (scan.Capped) list.Notice = bestGuestsCappedText(scan.LastDate);
    DataSet qbm;
    OpenQBM(folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    const FieldReader number(qbm, "QBM01");
    for (const BestGuest& g : scan.Guests) {
        if (!limits.Listed(g)) continue;
        const QByteArray key = cp949::encode(g.GuestNo);
        const bool found = !xIsBlank(g.GuestNo) && qbm.seek(g.GuestNo) && !qbm.eof() && number.bytes() == key;
        QStringList row{runningNumber(int(list.Rows.size()) + 1),
                        ReportAmount(g.Count, QStringLiteral("9,999")), ReportAmount(g.Amount)};
        row += guestColumns(qbm, found, g.GuestNo);
        list.Rows.append(row);
    }
    return list;
}

// ---------------------------------------------------------------- dormant customers

GuestListRows DormantGuestRows(const QString& folder, const QString& from, const QString& to) {
    GuestListRows list;
    DataSet qbm, qbh;
    OpenQBM(folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    OpenQBH(folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH05"));
    const FieldReader guestNo(qbm, "QBM01"), orderer(qbh, "QBH05"), date(qbh, "QBH03");
    const QByteArray first = cp949::encode(from), last = cp949::encode(to);
    for (qbm.goTop(); !qbm.eof(); qbm.skip(1)) {
        const QByteArray no = guestNo.bytes().toByteArray();
        qbh.seek(cp949::decode(no + first));
        const bool active = !qbh.eof() && orderer.bytes() == no && date.bytes() >= QByteArrayView(first) &&
                            date.bytes() <= QByteArrayView(last);
        if (active) continue;
        if (list.Rows.size() >= kRankedGuests) {
            const QStringList& shown = list.Rows.constLast();
            list.Notice = dormantGuestsCappedText(xTrim(shown[2]), shown[3]);
            break;
        }
        QStringList row{runningNumber(int(list.Rows.size()) + 1)};
        row += guestColumns(qbm, true, cp949::decode(no));
        list.Rows.append(row);
    }
    return list;
}

QString bestGuestsCappedText(const QString& lastDate) {
    return QStringLiteral("범위 안의 고객이 %1명을 넘어서\r%2 접수분까지만 집계하였습니다.")
        .arg(ReportAmount(kRankedGuests, QStringLiteral("99,999")).trimmed(), lastDate);
}

QString dormantGuestsCappedText(const QString& number, const QString& name) {
    return QStringLiteral("휴면고객이 %1명을 넘어서\r고객번호 %2 %3 까지만 보여줍니다.")
        .arg(ReportAmount(kRankedGuests, QStringLiteral("99,999")).trimmed(), number, name);
}

} // namespace qb::orders
