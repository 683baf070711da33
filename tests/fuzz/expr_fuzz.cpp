// Fuzz target for the query language: parsing conditions and key expressions
// over a table with text, number, date, logical and memo fields, and
// evaluating whatever parses on records made of the input's bytes.
//
// Input: the expression text, then optionally a NUL and record bytes.

#include "platform/xbase/expr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace qb::xbase;

namespace {

Schema makeSchema() {
    Schema s;
    const struct {
        const char* name;
        char type;
        int len;
    } fields[] = {{"NAME", 'C', 12}, {"QTY", 'N', 10},  {"DAY", 'D', 8},
                  {"OK", 'L', 1},    {"NOTE", 'M', 10}, {"CODE", 'C', 5}};
    for (const auto& f : fields)
        s.append({f.name, f.type, f.len});
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Schema schema = makeSchema();
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(data, 0, size);
    const size_t textLen = nul ? size_t(static_cast<const uint8_t*>(nul) - data) : size;
    QByteArray rec(schema.recordLength, ' ');
    if (nul)
        std::memcpy(rec.data(), data + textLen + 1, std::min<size_t>(size - textLen - 1, size_t(rec.size())));
    const MemoLoader memo = [&](int, QByteArrayView p) { return p.toByteArray(); };
    const QByteArrayView expr(text, qsizetype(textLen));
    Result<Expression> e = Expression::parse(expr, schema);
    if (e && e.value().type() == Expression::Type::Logical) (void)e.value().test(rec.constData(), &memo);
    Result<Expression> k = Expression::parseKey(expr, schema);
    if (k) (void)k.value().key(rec.constData());
    (void)compareText(expr, QByteArrayView(rec));
    (void)containsText(expr, QByteArrayView(rec));
    return 0;
}
