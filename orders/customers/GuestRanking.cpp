#include "orders/customers/GuestRanking.h"

#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/reports/OrderReports.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/table_orders.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <numeric>
#include <optional>
#include <unordered_map>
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

QString guestRankingRunningNumber(int n) {
    return xIntToStrPad(n, 4);
}

} // namespace

// ---------------------------------------------------------------- best customers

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

// The customer columns of a row: registration date, number, name,
// telephones, address, receipt kind, last trade. The fields' places are
// found once; each is cut at its bytes (blanks and control bytes are single
// bytes in CP949) and decoded once.
class GuestColumns {
  public:
    // How a field loses the blanks after it: only blanks (as the data set
    // gives a field), or control bytes too.
    enum class Trim { Blanks, BlanksAndControls };

    GuestColumns(DataSet& qbm, Trim trim)
        : m_trim(trim), m_joined(qbm, "QBM02"), m_name(qbm, "QBM03"), m_phone(qbm, "QBM24"), m_phone2(qbm, "QBM25"),
          m_phone3(qbm, "QBM26"), m_address(qbm, "QBM22"), m_address2(qbm, "QBM23"), m_receipt(qbm, "QBM07"),
          m_lastTrade(qbm, "QBM05") {}

    // The columns of the customer whose record is `record`; empty ones but
    // the number for a customer not found (an empty record).
    void add(QStringList& row, const QString& number, QByteArrayView record) const {
        row.reserve(row.size() + kColumns);
        if (record.isEmpty()) {
            row << QString() << number;
            for (int i = 2; i < kColumns; ++i)
                row << QString();
            return;
        }
        QString address = both(m_address.in(record));
        address += QLatin1Char(' ');
        address += both(m_address2.in(record));
        row << text(m_joined.in(record)) << number << text(m_name.in(record)) << xPhoneValue(text(m_phone.in(record)))
            << xPhoneValue(text(m_phone2.in(record))) << xPhoneValue(text(m_phone3.in(record))) << address
            << text(m_receipt.in(record)) << text(m_lastTrade.in(record));
    }

  private:
    static constexpr int kColumns = 9;
    QString text(QByteArrayView b) const {
        while (!b.isEmpty() && (b.back() == ' ' || (m_trim == Trim::BlanksAndControls && quint8(b.back()) < 32)))
            b.chop(1);
        return cp949::decode(b);
    }
    // As xTrim() shows a text: without blanks or control bytes on either side.
    static QString both(QByteArrayView b) {
        while (!b.isEmpty() && quint8(b.back()) <= 32)
            b.chop(1);
        while (!b.isEmpty() && quint8(b.front()) <= 32)
            b = b.sliced(1);
        return cp949::decode(b);
    }

    Trim m_trim;
    FieldPlace m_joined, m_name, m_phone, m_phone2, m_phone3, m_address, m_address2, m_receipt, m_lastTrade;
};

// Whether the data set's tag `name` holds every record in ascending order
// under the key `expression` (upper case, without blanks).
bool plainTag(DataSet& ds, const char* name, const char* expression) {
    const int tag = ds.orderOfTag(QLatin1String(name));
    if (tag <= 0) return false;
    const xbase::TagDesc desc = ds.orders().tagDesc(tag);
    QByteArray key = desc.keyExpr.toUpper();
    key.replace(' ', QByteArray());
    return key == expression && !desc.descending && !desc.unique && desc.forExpr.isEmpty();
}

// The customers' numbers with their record numbers from the number tag,
// in its order, when its keys are the numbers as stored and it holds every
// record (deleted ones too: they are passed over where their records are
// read); false where it cannot serve. No customer record is read.
bool numbersFromTag(DataSet& qbm, qsizetype width, QByteArray& numbers, std::vector<std::uint32_t>& recnos) {
    if (!plainTag(qbm, "QBM01", "QBM01")) return false;
    qbm.setOrderTag(QStringLiteral("QBM01"));
    qbm.orders().clearScope();
    bool fits = true;
    const xbase::Status s = qbm.orders().forEachEntryKey([&](std::uint32_t recno, QByteArrayView key) {
        if (key.size() != width) return fits = false;
        numbers.append(key);
        recnos.push_back(recno);
        return true;
    });
    if (!s) tables::raiseEngineError(s, qbm.path());
    if (!fits) {
        numbers.clear();
        recnos.clear();
    }
    return fits;
}

// The records `wanted` (in any order, some more than once) that the
// environment shows, read where they lie: by record number.
std::unordered_map<std::uint32_t, QByteArray> shownRecords(DataSet& ds, std::vector<std::uint32_t> wanted) {
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const bool hideDeleted = xbase::environment().hideDeleted;
    std::unordered_map<std::uint32_t, QByteArray> shown;
    shown.reserve(wanted.size());
    const xbase::Status s = ds.orders().forEachRecordOf(wanted, [&](std::uint32_t recno, QByteArrayView r) {
        if (!hideDeleted || r.isEmpty() || r[0] != '*') shown.emplace(recno, r.toByteArray());
        return true;
    });
    if (!s) tables::raiseEngineError(s, ds.path());
    return shown;
}

// The record of each of the customers `numbers` (as stored) that a seek of
// the number tag finds: the first shown record of that number in the tag's
// order, whose number is exactly it; an empty array where there is none.
// The tag is read once and the records found read where they lie; without
// a plain number tag, a seek per customer.
std::vector<QByteArray> customerRecords(DataSet& qbm, const QList<QByteArray>& numbers) {
    const FieldPlace number(qbm, "QBM01");
    const qsizetype width = number.length;
    std::vector<QByteArray> records(std::size_t(numbers.size()));
    const auto sought = [&](const QByteArray& n) { return n.size() == width && !xIsBlank(cp949::decode(n)); };
    QByteArray keys;
    std::vector<std::uint32_t> recnos;
    const auto keyAt = [&](std::size_t i) { return QByteArrayView(keys).sliced(qsizetype(i) * width, width); };
    std::vector<std::size_t> entries; // places in the tag's order
    bool byTag = numbersFromTag(qbm, width, keys, recnos);
    if (byTag) {
        entries.resize(recnos.size());
        std::iota(entries.begin(), entries.end(), std::size_t(0));
        byTag = std::is_sorted(entries.begin(), entries.end(),
                               [&](std::size_t a, std::size_t b) { return keyAt(a) < keyAt(b); });
    }
    if (!byTag) {
        qbm.setOrderTag(QStringLiteral("QBM01"));
        for (qsizetype i = 0; i < numbers.size(); ++i)
            if (sought(numbers[i]) && qbm.seek(cp949::decode(numbers[i])) && !qbm.eof() &&
                number.in(qbm.table().recordBytes()) == QByteArrayView(numbers[i]))
                records[std::size_t(i)] = qbm.table().recordBytes().toByteArray();
        return records;
    }
    // Each customer's entries: those of its number, in the tag's order.
    std::vector<std::pair<std::size_t, std::size_t>> found(std::size_t(numbers.size()), {0, 0});
    std::vector<std::uint32_t> wanted;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (!sought(numbers[i])) continue;
        const QByteArrayView n(numbers[i]);
        const auto lo = std::lower_bound(entries.begin(), entries.end(), n,
                                         [&](std::size_t e, QByteArrayView v) { return keyAt(e) < v; });
        const auto hi = std::upper_bound(lo, entries.end(), n,
                                         [&](QByteArrayView v, std::size_t e) { return v < keyAt(e); });
        found[std::size_t(i)] = {std::size_t(lo - entries.begin()), std::size_t(hi - entries.begin())};
        for (auto e = lo; e != hi; ++e)
            wanted.push_back(recnos[*e]);
    }
    const std::unordered_map<std::uint32_t, QByteArray> shown = shownRecords(qbm, std::move(wanted));
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t e = found[i].first; e < found[i].second; ++e) {
            const auto it = shown.find(recnos[e]);
            if (it == shown.end()) continue;
            if (number.in(it->second) == QByteArrayView(numbers[qsizetype(i)])) records[i] = it->second;
            break;
        }
    return records;
}

// The scan of ScanBestGuests through the date tag's entries: the record
// numbers from `first` on while their dates are not after `last`, from the
// tag alone; then those records read where they lie, in record number order;
// then counted in the tag's order, the same orders in the same order as a
// walk of the tag record by record counts them. False where the tag's keys
// are not the dates as stored: the caller walks the tag.
bool scanBestByTag(DataSet& qbh, const QByteArray& first, const QByteArray& last, BestGuestScan& scan) {
    const FieldPlace number(qbh, "QBH05"), date(qbh, "QBH03"), goods(qbh, "QBH33"), freight(qbh, "QBH34");
    if (!plainTag(qbh, "QBH03", "QBH03")) return false;
    qbh.setOrderTag(QStringLiteral("QBH03"));
    std::vector<std::uint32_t> entries; // record numbers in the tag's order
    bool fits = true;
    xbase::Status s = qbh.orders().setScope(first, {});
    if (s)
        s = qbh.orders().forEachEntryKey([&](std::uint32_t recno, QByteArrayView key) {
            if (key.size() != date.length) return fits = false;
            if (key > QByteArrayView(last)) return false;
            entries.push_back(recno);
            return true;
        });
    const xbase::Status cleared = qbh.orders().clearScope();
    if (!s) tables::raiseEngineError(s, qbh.path());
    if (!cleared) tables::raiseEngineError(cleared, qbh.path());
    if (!fits) return false;

    // The entries by record number, to read each record once where it lies.
    std::vector<std::uint32_t> byRecord(entries.size());
    std::iota(byRecord.begin(), byRecord.end(), std::uint32_t(0));
    std::sort(byRecord.begin(), byRecord.end(), [&](std::uint32_t a, std::uint32_t b) {
        return entries[a] < entries[b];
    });
    std::vector<std::uint32_t> recnos;
    recnos.reserve(byRecord.size());
    for (const std::uint32_t e : byRecord)
        if (recnos.empty() || recnos.back() != entries[e]) recnos.push_back(entries[e]);
    // Per entry: whether it counts (its record shown, its date not after
    // `last`), its amount and its customer's number as stored.
    enum : std::uint8_t { Unread, Counted, Later };
    std::vector<std::uint8_t> state(entries.size(), Unread);
    std::vector<qint64> amounts(entries.size(), 0);
    QByteArray numbers(qsizetype(entries.size()) * number.length, ' ');
    const bool hideDeleted = xbase::environment().hideDeleted;
    std::size_t at = 0;
    s = qbh.orders().forEachRecordOf(recnos, [&](std::uint32_t recno, QByteArrayView record) {
        while (at < byRecord.size() && entries[byRecord[at]] < recno)
            ++at;
        for (; at < byRecord.size() && entries[byRecord[at]] == recno; ++at) {
            const std::uint32_t e = byRecord[at];
            if (hideDeleted && record[0] == '*') continue;
            state[e] = date.in(record) > QByteArrayView(last) ? Later : Counted;
            amounts[e] = xbase::codec::parseInteger(goods.in(record)).value_or(0) +
                         xbase::codec::parseInteger(freight.in(record)).value_or(0);
            std::memcpy(numbers.data() + qsizetype(e) * number.length, number.in(record).data(),
                        std::size_t(number.length));
        }
        return true;
    });
    if (!s) tables::raiseEngineError(s, qbh.path());

    QHash<QByteArray, int> places;
    places.reserve(4096);
    std::size_t lastCounted = entries.size();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (state[e] == Unread) continue;
        if (state[e] == Later) break;
        // A key over the number's bytes in place: only a customer met first is copied.
        const QByteArray key =
            QByteArray::fromRawData(numbers.constData() + qsizetype(e) * number.length, number.length);
        auto it = places.constFind(key);
        if (it == places.constEnd()) {
            if (scan.Guests.size() >= kRankedGuests) {
                scan.Capped = true;
                break;
            }
            it = places.insert(QByteArray(key.constData(), key.size()), int(scan.Guests.size()));
            scan.Guests.append({cp949::decode(key), 0, 0});
        }
        BestGuest& g = scan.Guests[*it];
        ++g.Count;
        g.Amount += amounts[e];
        lastCounted = e;
    }
    // The date of the last order counted, its record read once more.
    if (lastCounted < entries.size()) {
        const auto read = shownRecords(qbh, {entries[lastCounted]});
        if (const auto it = read.find(entries[lastCounted]); it != read.end())
            scan.LastDate = cp949::decode(date.in(it->second));
    }
    return true;
}

} // namespace

BestGuestScan ScanBestGuests(const QString& folder, const QString& from, const QString& to) {
    BestGuestScan scan;
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    const QByteArray last = cp949::encode(to);
    if (scanBestByTag(qbh, cp949::encode(from), last, scan)) return scan;
    qbh.setOrderTag(QStringLiteral("QBH03"));
    const FieldReader number(qbh, "QBH05"), date(qbh, "QBH03"), goods(qbh, "QBH33"), freight(qbh, "QBH34");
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
    QList<const BestGuest*> listed;
    QList<QByteArray> numbers;
    for (const BestGuest& g : scan.Guests)
        if (limits.Listed(g)) {
            listed.append(&g);
            numbers.append(cp949::encode(g.GuestNo));
        }
    DataSet qbm;
    OpenQBM(folder, qbm, false, false);
    const std::vector<QByteArray> records = customerRecords(qbm, numbers);
    const GuestColumns columns(qbm, GuestColumns::Trim::Blanks);
    list.Rows.reserve(listed.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const BestGuest& g = *listed[i];
        QStringList row{guestRankingRunningNumber(int(list.Rows.size()) + 1),
                        ReportAmount(g.Count, QStringLiteral("9,999")), ReportAmount(g.Amount)};
        columns.add(row, g.GuestNo, records[std::size_t(i)]);
        list.Rows.append(std::move(row));
    }
    return list;
}

// ---------------------------------------------------------------- dormant customers

namespace {

// Every record the environment shows, in record order, read in large blocks.
void eachRecord(DataSet& ds, const std::function<void(std::uint32_t recno, QByteArrayView)>& visit) {
    const bool hideDeleted = xbase::environment().hideDeleted;
    const xbase::Status s = ds.table().forEachRecord([&](std::uint32_t recno, QByteArrayView record) {
        if (!hideDeleted || record[0] != '*') visit(recno, record);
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

// The customers with an order from `first` to `last`, by one pass over
// every order.
NumberSet customersWithOrders(DataSet& qbh, const QByteArray& first, const QByteArray& last) {
    const FieldPlace number(qbh, "QBH05"), date(qbh, "QBH03");
    NumberSet active(number.length);
    eachRecord(qbh, [&](std::uint32_t, QByteArrayView record) {
        const QByteArrayView d = date.in(record);
        if (d >= QByteArrayView(first) && d <= QByteArrayView(last)) active.insert(number.in(record));
    });
    return active;
}

// Whether each of the customers `numbers` (numbers as stored, `width` bytes
// each, side by side, ascending, each once) has an order from `first` to
// `last`, or nothing where the orders' tags cannot tell. The QBH05 tag (the
// number followed by the order date) is walked once along the numbers: a
// customer has such an order exactly when the tag holds a key of the number
// and a date from the one to the other whose order is still there; so the
// tag is read and, of the orders, only so much as shows that.
std::optional<std::vector<bool>> activeByTag(DataSet& qbh, const QByteArray& numbers, qsizetype width,
                                             const QByteArray& first, const QByteArray& last) {
    const int tag = qbh.orderOfTag(QStringLiteral("QBH05"));
    if (tag <= 0) return std::nullopt;
    const xbase::TagDesc desc = qbh.orders().tagDesc(tag);
    QByteArray expression = desc.keyExpr.toUpper();
    expression.replace(' ', QByteArray());
    const FieldPlace number(qbh, "QBH05"), date(qbh, "QBH03");
    // The key must be the number and the date as stored, of every order,
    // the bounds as wide as the date.
    if (expression != "QBH05+QBH03" || desc.unique || !desc.forExpr.isEmpty() || width != number.length ||
        first.size() != date.length || last.size() != date.length)
        return std::nullopt;
    qbh.setOrderTag(QStringLiteral("QBH05"));
    xbase::Result<std::vector<bool>> any = qbh.orders().anyInPrefixRanges(numbers, width, first, last);
    if (!any) tables::raiseEngineError(any.status(), qbh.path());
    return std::move(any.value());
}

} // namespace

// The customers come in the order of the QBM01 tag: by number as stored,
// equal numbers by record number.
GuestListRows DormantGuestRows(const QString& folder, const QString& from, const QString& to) {
    DataSet qbm;
    OpenQBM(folder, qbm, false, false);
    const FieldPlace number(qbm, "QBM01");
    // The customers' numbers in one block, with their record numbers: from
    // the number tag, or else one pass over the customers; only the records
    // of the customers not active are read again, for their columns.
    QByteArray numbers;
    std::vector<std::uint32_t> recnos;
    const std::uint32_t count = qbm.table().recordCount().valueOr(0);
    numbers.reserve(qsizetype(count) * number.length);
    recnos.reserve(count);
    if (!numbersFromTag(qbm, number.length, numbers, recnos))
        eachRecord(qbm, [&](std::uint32_t recno, QByteArrayView record) {
            numbers.append(number.in(record));
            recnos.push_back(recno);
        });
    const qsizetype width = number.length;
    const auto numberOf = [&](std::size_t i) { return QByteArrayView(numbers).sliced(qsizetype(i) * width, width); };
    // All numbers have the field's width: their order is that of their bytes.
    const auto before = [&](std::size_t a, std::size_t b) {
        return std::memcmp(numbers.constData() + qsizetype(a) * width, numbers.constData() + qsizetype(b) * width,
                           std::size_t(width)) < 0;
    };
    std::vector<std::size_t> byNumber(recnos.size());
    std::iota(byNumber.begin(), byNumber.end(), std::size_t(0));
    // Customers numbered as they were added are in order already.
    if (!std::is_sorted(byNumber.begin(), byNumber.end(), before))
        std::stable_sort(byNumber.begin(), byNumber.end(), before);
    QByteArray distinct; // the numbers, each once, in order, side by side
    distinct.reserve(numbers.size());
    for (const std::size_t i : byNumber)
        if (distinct.isEmpty() || QByteArrayView(distinct).last(width) != numberOf(i)) distinct.append(numberOf(i));
    const std::size_t distinctCount = std::size_t(distinct.size() / width);
    const auto distinctAt = [&](std::size_t n) { return QByteArrayView(distinct).sliced(qsizetype(n) * width, width); };

    const QByteArray first = cp949::encode(from), last = cp949::encode(to);
    std::vector<bool> active(distinctCount);
    {
        DataSet qbh;
        OpenQBH(folder, qbh, false, false);
        if (std::optional<std::vector<bool>> any = activeByTag(qbh, distinct, width, first, last)) {
            active = std::move(*any);
        } else {
            const NumberSet withOrders = customersWithOrders(qbh, first, last);
            for (std::size_t n = 0; n < distinctCount; ++n)
                active[n] = withOrders.contains(distinctAt(n));
        }
    }

    // The dormant customers in order, as many as are listed, and whether
    // more are: the records of the customers not active, read where they
    // lie as many at a time as could still be listed; those deleted or gone
    // since are passed over.
    std::vector<std::size_t> candidates; // places in byNumber's order
    {
        std::size_t n = 0;
        for (const std::size_t i : byNumber) {
            while (distinctAt(n) != numberOf(i))
                ++n;
            if (!active[n]) candidates.push_back(i);
        }
    }
    std::vector<QByteArray> listed;
    bool more = false;
    for (std::size_t next = 0; next < candidates.size() && !more;) {
        const std::size_t end =
            std::min(candidates.size(), next + std::size_t(kRankedGuests) + 1 - listed.size());
        std::vector<std::uint32_t> wanted;
        for (std::size_t c = next; c < end; ++c)
            wanted.push_back(recnos[candidates[c]]);
        std::unordered_map<std::uint32_t, QByteArray> records = shownRecords(qbm, std::move(wanted));
        for (; next < end; ++next) {
            const auto it = records.find(recnos[candidates[next]]);
            if (it == records.end()) continue;
            if (listed.size() >= std::size_t(kRankedGuests)) {
                more = true;
                break;
            }
            listed.push_back(std::move(it->second));
        }
    }

    GuestListRows list;
    list.Rows.reserve(qsizetype(listed.size()));
    const GuestColumns columns(qbm, GuestColumns::Trim::BlanksAndControls);
    for (const QByteArray& record : listed) {
        QStringList row{guestRankingRunningNumber(int(list.Rows.size()) + 1)};
        columns.add(row, cp949::decode(number.in(record)), record);
        list.Rows.append(std::move(row));
    }
    if (more && !list.Rows.isEmpty()) {
        const QStringList& shown = list.Rows.constLast();
        list.Notice = dormantGuestsCappedText(xTrim(shown[2]), shown[3]);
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
