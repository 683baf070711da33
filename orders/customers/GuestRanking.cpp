#include "orders/customers/GuestRanking.h"

#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/reports/OrderReports.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/fieldcodec.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <string_view>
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
// telephones, address, receipt kind, last trade; `text` gives a field of the
// customer without its trailing blanks, or nothing for a customer not found.
QStringList guestColumns(const QString& number, const std::function<QString(const char*)>& text = {}) {
    if (!text)
        return {QString(), number,    QString(), QString(), QString(),
                QString(), QString(), QString(), QString()};
    return {text("QBM02"),
            number,
            text("QBM03"),
            xPhoneValue(text("QBM24")),
            xPhoneValue(text("QBM25")),
            xPhoneValue(text("QBM26")),
            xTrim(text("QBM22")) + QLatin1Char(' ') + xTrim(text("QBM23")),
            text("QBM07"),
            text("QBM05")};
}

QString guestRankingRunningNumber(int n) {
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
        QStringList row{guestRankingRunningNumber(int(list.Rows.size()) + 1),
                        ReportAmount(g.Count, QStringLiteral("9,999")), ReportAmount(g.Amount)};
        if (found)
            row +=
                guestColumns(g.GuestNo, [&](const char* name) { return qbm.fieldTrim(QLatin1String(name)); });
        else
            row += guestColumns(g.GuestNo);
        list.Rows.append(row);
    }
    return list;
}

// ---------------------------------------------------------------- dormant customers

namespace {

// A field's place in the records of a table, to read records in bulk.
struct FieldPlace {
    qsizetype offset = 0, length = 0;
    FieldPlace(DataSet& ds, const char* name) {
        const int i = ds.table().fieldIndex(name);
        if (i < 0) ds.field(QLatin1String(name)); // the table layer's error for a field the file lacks
        offset = ds.table().schema().fields[i].offset;
        length = ds.table().schema().fields[i].length;
    }
    QByteArrayView in(QByteArrayView record) const { return record.sliced(offset, length); }
};

// Every record the environment shows, in record order, read in large blocks.
void eachRecord(DataSet& ds, const std::function<void(QByteArrayView)>& visit) {
    const bool hideDeleted = xbase::environment().hideDeleted;
    const xbase::Status s = ds.table().forEachRecord([&](std::uint32_t, QByteArrayView record) {
        if (!hideDeleted || record[0] != '*') visit(record);
        return true;
    });
    if (!s) tables::raiseEngineError(s, ds.path());
}

// Customer numbers as stored (all of one width), in one block of bytes with
// an open-addressed table of places: a look-up copies nothing.
class NumberSet {
  public:
    explicit NumberSet(qsizetype width) : m_width(width), m_slots(1024, 0) {}
    bool contains(QByteArrayView number) const { return m_slots[find(number)] != 0; }
    void insert(QByteArrayView number) {
        const size_t slot = find(number);
        if (m_slots[slot]) return;
        m_bytes.append(number);
        m_slots[slot] = quint32(m_bytes.size() / m_width);
        if (2 * m_bytes.size() / m_width > qsizetype(m_slots.size())) grow();
    }

  private:
    QByteArrayView at(quint32 place) const { return {m_bytes.constData() + (place - 1) * m_width, m_width}; }
    // The slot holding `number`, or the empty one where it belongs.
    size_t find(QByteArrayView number) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = qHash(number) & mask;; i = (i + 1) & mask)
            if (!m_slots[i] || at(m_slots[i]) == number) return i;
    }
    void grow() {
        std::vector<quint32> old(m_slots.size() * 2, 0);
        old.swap(m_slots);
        for (quint32 place : old)
            if (place) m_slots[find(at(place))] = place;
    }

    qsizetype m_width;
    QByteArray m_bytes;
    std::vector<quint32> m_slots; // 1-based places in m_bytes; 0: empty
};

// The customers with an order from `first` to `last`. A seek of a customer's
// number and the from date on the QBH05 tag reaches that customer's key with
// a date not after the to date exactly when there is such an order; one pass
// over the orders answers it for every customer at once.
NumberSet customersWithOrders(const QString& folder, const QByteArray& first, const QByteArray& last) {
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    const FieldPlace number(qbh, "QBH05"), date(qbh, "QBH03");
    NumberSet active(number.length);
    eachRecord(qbh, [&](QByteArrayView record) {
        const QByteArrayView d = date.in(record);
        if (d >= QByteArrayView(first) && d <= QByteArrayView(last)) active.insert(number.in(record));
    });
    return active;
}

} // namespace

// The customers come in the order of the QBM01 tag: by number as stored,
// equal numbers by record number.
GuestListRows DormantGuestRows(const QString& folder, const QString& from, const QString& to) {
    const NumberSet active = customersWithOrders(folder, cp949::encode(from), cp949::encode(to));
    DataSet qbm;
    OpenQBM(folder, qbm, false, false);
    const FieldPlace number(qbm, "QBM01");
    struct Dormant {
        QByteArray number;
        QByteArray record;
    };
    std::vector<Dormant> dormant;
    eachRecord(qbm, [&](QByteArrayView record) {
        const QByteArrayView no = number.in(record);
        if (!active.contains(no)) dormant.push_back({no.toByteArray(), record.toByteArray()});
    });
    std::stable_sort(dormant.begin(), dormant.end(),
                     [](const Dormant& a, const Dormant& b) { return a.number < b.number; });

    GuestListRows list;
    std::map<std::string_view, FieldPlace> places;
    for (const Dormant& d : dormant) {
        if (list.Rows.size() >= kRankedGuests) {
            const QStringList& shown = list.Rows.constLast();
            list.Notice = dormantGuestsCappedText(xTrim(shown[2]), shown[3]);
            break;
        }
        QStringList row{guestRankingRunningNumber(int(list.Rows.size()) + 1)};
        row += guestColumns(cp949::decode(d.number), [&](const char* name) {
            auto it = places.find(name);
            if (it == places.end()) it = places.emplace(name, FieldPlace(qbm, name)).first;
            return xTrimRight(cp949::decode(it->second.in(d.record).toByteArray()));
        });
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
