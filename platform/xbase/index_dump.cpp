/*
 * Renders each tag of an open table's index as text: its header facts, its keys walked forwards
 * and backwards, and the outcome of a series of seeks. tags opens the table and index and hands
 * over to tagSections, which lists keys through an NsxCursor on the index but seeks through
 * TableOrders, so that the record landed on can be shown too. Some probe values come from a key
 * met during the forward walk, so that walk has to run first. One Status is carried through both
 * loops; once it fails, the text gathered so far is dropped and the error returned.
 */
#include "platform/xbase/index_dump.h"

#include "platform/xbase/dump.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <QFileInfo>

namespace qb::xbase::dump {
namespace {

// Fixed notation with two decimals: 7 prints as 7.00, and large keys do not switch to exponent
// form.
QByteArray num(double v) {
    return QByteArray::number(v, 'f', 2);
}

// Numeric keys are decoded to a number; others are printed as all their keySize() bytes, escaped
// and quoted, so trailing blanks stay visible.
QByteArray keyText(const NsxIndex::Tag& t, const std::uint8_t* key) {
    if (isNumericKey(t.header.keyType)) return num(decodeNumberKey(key));
    return '"' + escape(QByteArrayView(reinterpret_cast<const char*>(key), t.keySize())) + '"';
}

// One seek to try. Numeric tags seek number and print shown; other tags both seek and print text,
// which is why the probes below leave one side empty.
struct Probe {
    QByteArray shown; // the value as printed
    QByteArray text;  // character seek value
    double number = 0;
    bool soft = false, last = false;
    const char* comment;
};

} // namespace

Result<QByteArray> tagSections(TableOrders& orders) {
    NsxIndex* ix = orders.index();
    if (!ix) return QByteArray();
    Table& table = orders.table();
    Result<std::uint32_t> total = table.recordCount();
    if (!total) return total.status();
    // A seek that ends at end of file is reported with the number after the last record: 501 for a
    // table of 500.
    const std::uint32_t eofRecno = total.value() + 1;
    const QByteArray bag = QFileInfo(ix->path()).completeBaseName().toLatin1();
    // Keys are listed and seeks made with deleted records visible.
    const bool hide = environment().hideDeleted;
    // The setting outlives this call, so nothing between here and the line that restores it may
    // return: failures set s and break instead.
    environment().hideDeleted = false;
    QByteArray o;
    Status s;
    for (int t = 0; t < ix->tagCount() && s; ++t) {
        const NsxIndex::Tag& tag = ix->tag(t);
        const bool numeric = isNumericKey(tag.header.keyType);
        o += "[tag " + QByteArray::number(t + 1) + "]\n";
        o += "name=" + tag.name + '\n';
        o += "bag=" + bag + '\n';
        o += "key=" + tag.header.keyExpr + '\n';
        o += "for=" + tag.header.forExpr + '\n';
        o += QByteArray("descending=") + (tag.header.descending ? "T" : "F") + '\n';
        o += QByteArray("unique=") + (tag.header.unique ? "T" : "F") + '\n';
        // Key types other than Char and Logical are all shown as N.
        o += QByteArray("keytype=") +
             (tag.header.keyType == KeyType::Char      ? "C"
              : tag.header.keyType == KeyType::Logical ? "L"
                                                       : "N") +
             '\n';
        o += "keysize=" + QByteArray::number(tag.keySize()) + '\n';
        Result<std::uint64_t> n = ix->keyCount(t);
        if (!n) {
            s = n.status();
            break;
        }
        o += "keycount=" + QByteArray::number(n.value()) + '\n';
        o += "# order: position recno key\n";
        std::vector<std::uint32_t> forward, backward;
        std::vector<std::uint8_t> key50;
        NsxCursor c;
        s = ix->orderFirst(t, c);
        for (std::uint64_t pos = 1; s && c.valid; ++pos) {
            o += QByteArray::number(pos) + ' ' + QByteArray::number(c.recno) + ' ' +
                 keyText(tag, c.key.data()) + '\n';
            forward.push_back(c.recno);
            // The first key is kept until position 50 replaces it: a tag with 30 keys is probed
            // with its key 1, and an empty tag leaves key50 empty.
            if (pos == 50 || key50.empty()) key50 = c.key;
            s = ix->orderNext(c);
        }
        if (s) s = ix->orderLast(t, c);
        while (s && c.valid) {
            backward.push_back(c.recno);
            s = ix->orderPrev(c);
        }
        if (!s) break;
        // Walking 3,1,2 backwards gives 2,1,3; turned round it must equal the forward list, so a
        // missing or repeated record shows up as F too.
        std::reverse(backward.begin(), backward.end());
        o += "recorder=";
        for (std::size_t i = 0; i < forward.size(); ++i)
            o += (i ? "," : "") + QByteArray::number(forward[i]);
        o += "\nreverse_walk_matches=";
        o += backward == forward ? "T\n" : "F\n";

        std::vector<Probe> probes;
        if (numeric) {
            if (!key50.empty()) {
                const double k = decodeNumberKey(key50.data());
                probes.push_back({num(k), {}, k, false, false, "exact key of position 50"});
                probes.push_back({num(k), {}, k, false, true, "exact key of position 50, last"});
                // Half a unit above the key misses when the keys are whole numbers: 12 gives
                // 12.50, between 12 and 13.
                probes.push_back(
                    {num(k + 0.5), {}, k + 0.5, false, false, "missing key (key 50 + 0.5), no softseek"});
                probes.push_back(
                    {num(k + 0.5), {}, k + 0.5, true, false, "missing key (key 50 + 0.5), softseek"});
            }
            probes.push_back({"0", {}, 0, false, false, "zero"});
            probes.push_back({"-1000000000000", {}, -1e12, true, false, "below all keys (-1e12), softseek"});
            probes.push_back({"1000000000000", {}, 1e12, true, false, "above all keys (1e12), softseek"});
            probes.push_back({"99999999999", {}, 99999999999.0, false, true, "fixed 99999999999, last"});
            probes.push_back({"-99999999999", {}, -99999999999.0, false, false, "fixed -99999999999"});
            probes.push_back({"0.01", {}, 0.01, true, false, "fixed 0.01, softseek"});
        } else {
            if (!key50.empty()) {
                // The full stored key with its padding, so the exact probes compare at the whole
                // key width.
                const QByteArray k(reinterpret_cast<const char*>(key50.data()), qsizetype(key50.size()));
                QByteArray trimmed = k;
                while (trimmed.endsWith(' '))
                    trimmed.chop(1);
                // With a key size of 10, "AB" padded with blanks becomes "AB~", while a key
                // filling all 10 bytes loses its last one, so that the '~' still falls inside the
                // key width.
                if (trimmed.size() >= tag.keySize()) trimmed.truncate(tag.keySize() - 1); // room for the '~'
                probes.push_back({{}, k, 0, false, false, "exact key of position 50"});
                probes.push_back({{}, k, 0, false, true, "exact key of position 50, last"});
                probes.push_back({{}, k.left(3), 0, false, false, "prefix (3 bytes) of key 50"});
                probes.push_back(
                    {{}, trimmed + '~', 0, false, false, "missing key (key 50 trimmed + '~'), no softseek"});
                probes.push_back(
                    {{}, trimmed + '~', 0, true, false, "missing key (key 50 trimmed + '~'), softseek"});
            }
            probes.push_back({{}, "\x01", 0, true, false, "below all keys (\\x01), softseek"});
            probes.push_back(
                {{}, "\xFF\xFF\xFF", 0, true, false, "above all keys (\\xFF\\xFF\\xFF), softseek"});
            probes.push_back({{}, "\xFF\xFF\xFF", 0, false, false, "above all keys, no softseek"});
            probes.push_back({{}, "", 0, false, false, "empty string"});
            probes.push_back({{}, "C0250", 0, false, false, "fixed C0250"});
            probes.push_back({{}, "C0250", 0, false, true, "fixed C0250, last"});
            probes.push_back({{}, "C025", 0, false, false, "fixed prefix C025"});
            probes.push_back({{}, "C0250X", 0, true, false, "fixed missing C0250X, softseek"});
            probes.push_back({{}, "2023.01", 0, false, false, "fixed prefix 2023.01"});
            probes.push_back({{}, "2023.01.0~", 0, true, false, "fixed missing 2023.01.0~, softseek"});
            probes.push_back({{}, "          ", 0, false, true, "blank key (10 spaces), last"});
        }
        // TableOrders counts orders from 1, the index its tags from 0. The order must be set
        // before the seeks, which run in the current one.
        if (!(s = orders.setOrder(t + 1))) break;
        // The key shown after a seek is computed from the record itself, not taken from the index.
        // If the expression does not parse, the dump goes on with '?' bytes in its place.
        Result<Expression> parsed = Expression::parseKey(tag.header.keyExpr, table.schema());
        const Expression* keyExpr = parsed ? &parsed.value() : nullptr;
        for (const Probe& p : probes) {
            TableOrders::SeekOptions opt;
            opt.last = p.last;
            opt.soft = p.soft;
            s = numeric ? orders.seek(p.number, opt) : orders.seek(p.text, opt);
            if (!s) break;
            o += "seek " + (numeric ? p.shown : '"' + escape(p.text) + '"');
            o += QByteArray(" soft=") + (p.soft ? "T" : "F") + " last=" + (p.last ? "T" : "F");
            o += QByteArray(" -> found=") + (orders.found() ? "T" : "F") +
                 " eof=" + (orders.eof() ? "T" : "F");
            if (orders.eof()) {
                o += " recno=" + QByteArray::number(eofRecno) + " keyno=0";
            } else {
                Result<std::uint64_t> pos = orders.orderPosition();
                if (!pos) {
                    // The break leaves only the probe loop; the failed s then ends the outer loop
                    // at its condition.
                    s = pos.status();
                    break;
                }
                o += " recno=" + QByteArray::number(orders.recNo()) +
                     " keyno=" + QByteArray::number(pos.value());
                // The key of the record found.
                const QByteArray k =
                    keyExpr ? keyExpr->key(table.recordBytes().data()) : QByteArray(tag.keySize(), '?');
                o += " key=" + keyText(tag, reinterpret_cast<const std::uint8_t*>(k.constData()));
            }
            o += QByteArray("   # ") + p.comment + '\n';
        }
        o += '\n';
    }
    environment().hideDeleted = hide;
    if (!s) return s;
    return o;
}

Result<QByteArray> tags(const QString& path, const QByteArray& password) {
    Table t;
    Status s = openForDump(t, path, password);
    if (!s) return s;
    TableOrders orders(t);
    if (!orders.indexExists()) return QByteArray();
    s = orders.openIndex();
    if (!s) return s;
    Result<QByteArray> out = tagSections(orders);
    // The index is closed before the table that orders was built on. This runs after a failed dump
    // as well, and the error is returned afterwards.
    orders.closeIndex();
    t.close();
    return out;
}

} // namespace qb::xbase::dump
