#include "platform/xbase/expr.h"

#include "platform/text/cp949.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qb::xbase {

using Type = Expression::Type;

struct Expression::Node {
    enum Kind {
        Field,
        Text,
        Number,
        Bool,
        Substr,
        Concat,
        Add,
        Sub,
        Neg,
        Compare,
        Contains,
        And,
        Or,
        // Shapes of the filters the program builds, which the steps of a
        // condition test directly on the record bytes: a text field against a
        // text, a text against a text field, a number field against a number,
        // a text in a text field. (A Compare or a Contains to the tree walk.)
        CmpFieldText,
        CmpTextField,
        CmpFieldNumber,
        ContainsTextField,
    };
    enum Op { Eq, Ne, Lt, Le, Gt, Ge };
    Kind kind = Bool;
    Type type = Type::Logical;
    // Field
    int field = -1;
    int offset = 0;
    int length = 0;
    char fieldType = 'C';
    // literals
    QByteArray text;
    double number = 0;
    bool flag = false;
    Op op = Eq;
    int width = 0; // text results: fixed width in bytes
    // CmpFieldText: bytes to compare, and the result when they are equal
    // (0, or -1 when the text is longer than the field with content).
    int cmpLength = 0;
    int cmpTail = 0;
    int depth = 1; // of the tree below and including this node
    std::shared_ptr<const Node> a, b, c;
};

using Node = Expression::Node;
using NodeP = std::shared_ptr<const Node>;

// ---- comparison helpers ------------------------------------------------------

int compareText(QByteArrayView l, QByteArrayView r) {
    qsizetype rn = r.size();
    if (rn == 0) return 0;
    while (rn > l.size() && r[rn - 1] == ' ')
        --rn;
    const qsizetype n = std::min(l.size(), rn);
    if (n) {
        const int c = std::memcmp(l.data(), r.data(), std::size_t(n));
        if (c) return c;
    }
    return rn <= l.size() ? 0 : -1;
}

bool containsText(QByteArrayView needle, QByteArrayView hay) {
    const qsizetype n = needle.size(), h = hay.size();
    if (n == 0 || n > h) return false;
    const char* base = hay.data();
    const char* text = needle.data();
    const qsizetype last = h - n; // the last place a match can start
    qsizetype boundary = 0;       // a known character boundary at or before the places looked at
    // A match at `pos` counts where a character starts: walked to character
    // by character from the last boundary (places come in rising order).
    const auto startsCharacter = [&](qsizetype pos) {
        while (boundary < pos)
            boundary += cp949::isLead(static_cast<unsigned char>(base[boundary])) ? 2 : 1;
        return boundary == pos;
    };
    qsizetype pos = 0;
#if defined(__SSE2__)
    // Sixteen places at a time: only those whose first and last bytes are
    // the text's are compared whole. (A field's few dozen bytes: a call of
    // memmem for each record cost more than the comparisons.)
    const __m128i firstByte = _mm_set1_epi8(text[0]), lastByte = _mm_set1_epi8(text[n - 1]);
    for (; pos + 15 <= last; pos += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos + n - 1));
        unsigned places = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, firstByte), _mm_cmpeq_epi8(ends, lastByte))));
        for (; places; places &= places - 1) {
            const qsizetype at = pos + std::countr_zero(places);
            if (std::memcmp(base + at, text, std::size_t(n)) == 0 && startsCharacter(at)) return true;
        }
    }
#endif
    for (; pos <= last; ++pos)
        if (base[pos] == text[0] && std::memcmp(base + pos, text, std::size_t(n)) == 0 && startsCharacter(pos))
            return true;
    return false;
}

namespace {

// ---- evaluation --------------------------------------------------------------

struct Val {
    QByteArrayView s;
    double n = 0;
    bool b = false;
};

struct Ctx {
    const char* rec;
    const MemoLoader* memo;
    // Texts made during the evaluation (memos, joined texts); rarely needed.
    // A QByteArray keeps its data where it is when the vector moves it, so
    // views handed out stay valid.
    std::unique_ptr<std::vector<QByteArray>> scratch;
    QByteArrayView keep(QByteArray bytes) {
        if (!scratch) scratch = std::make_unique<std::vector<QByteArray>>();
        scratch->push_back(std::move(bytes));
        return scratch->back();
    }
};

// A number used as a position or a count: NaN is 0, and anything beyond what
// a text can hold is cut to a bound (a double past the integer range does not
// convert).
qsizetype clampedCount(double v) {
    if (!(v == v)) return 0;
    constexpr double kBound = 1e9;
    return qsizetype(std::clamp(v, -kBound, kBound));
}

bool logicalByte(char c) {
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

Val eval(const Node* n, Ctx& cx);

int compareVals(const Node* n, const Val& x, const Val& y) {
    const Type ta = n->a->type, tb = n->b->type;
    if (ta == Type::Char || tb == Type::Char) return compareText(x.s, y.s);
    if (ta == Type::Logical) return int(x.b) - int(y.b);
    return x.n < y.n ? -1 : (x.n > y.n ? 1 : 0);
}

// The operator a node of the common shapes stands for.
Node::Kind generalKind(Node::Kind k) {
    switch (k) {
    case Node::CmpFieldText:
    case Node::CmpTextField:
    case Node::CmpFieldNumber:
        return Node::Compare;
    case Node::ContainsTextField:
        return Node::Contains;
    default:
        return k;
    }
}

Val eval(const Node* n, Ctx& cx) {
    Val v;
    // The common shapes are tested directly by the steps of a condition;
    // met anywhere else, they are what they stand for.
    switch (generalKind(n->kind)) {
    case Node::Field: {
        const char* p = cx.rec + n->offset;
        switch (n->fieldType) {
        case 'N':
        case 'F':
            v.n = parseNumber(p, n->length);
            break;
        case 'L':
            v.b = logicalByte(*p);
            break;
        case 'D':
            v.s = QByteArrayView(p, n->length);
            v.n = julianDay(v.s);
            break;
        case 'M':
            if (cx.memo && *cx.memo) v.s = cx.keep((*cx.memo)(n->field, QByteArrayView(p, n->length)));
            break;
        default:
            v.s = QByteArrayView(p, n->length);
        }
        return v;
    }
    case Node::Text:
        v.s = n->text;
        return v;
    case Node::Number:
        v.n = n->number;
        return v;
    case Node::Bool:
        v.b = n->flag;
        return v;
    case Node::Substr: {
        const Val s = eval(n->a.get(), cx);
        const qsizetype len = s.s.size();
        qsizetype start = clampedCount(eval(n->b.get(), cx).n);
        if (start < 0) start = len + start + 1; // from the end, as the family counts
        if (start < 1) start = 1;
        qsizetype count = n->c ? clampedCount(eval(n->c.get(), cx).n) : len;
        if (start > len || count <= 0) {
            v.s = QByteArrayView();
        } else {
            count = std::min(count, len - start + 1);
            v.s = s.s.sliced(start - 1, count);
        }
        return v;
    }
    case Node::Concat: {
        const Val x = eval(n->a.get(), cx), y = eval(n->b.get(), cx);
        QByteArray joined;
        joined.reserve(x.s.size() + y.s.size());
        joined.append(x.s).append(y.s);
        v.s = cx.keep(std::move(joined));
        return v;
    }
    case Node::Add:
        v.n = eval(n->a.get(), cx).n + eval(n->b.get(), cx).n;
        return v;
    case Node::Sub:
        v.n = eval(n->a.get(), cx).n - eval(n->b.get(), cx).n;
        return v;
    case Node::Neg:
        v.n = -eval(n->a.get(), cx).n;
        return v;
    case Node::Compare: {
        const int c = compareVals(n, eval(n->a.get(), cx), eval(n->b.get(), cx));
        switch (n->op) {
        case Node::Eq:
            v.b = c == 0;
            break;
        case Node::Ne:
            v.b = c != 0;
            break;
        case Node::Lt:
            v.b = c < 0;
            break;
        case Node::Le:
            v.b = c <= 0;
            break;
        case Node::Gt:
            v.b = c > 0;
            break;
        case Node::Ge:
            v.b = c >= 0;
            break;
        }
        return v;
    }
    case Node::Contains:
        v.b = containsText(eval(n->a.get(), cx).s, eval(n->b.get(), cx).s);
        return v;
    case Node::And:
        v.b = eval(n->a.get(), cx).b && eval(n->b.get(), cx).b;
        return v;
    case Node::Or:
        v.b = eval(n->a.get(), cx).b || eval(n->b.get(), cx).b;
        return v;
    default: // the common shapes, taken as what they stand for above
        break;
    }
    return v;
}

// ---- parsing -------------------------------------------------------------------

const char* typeName(Type t) {
    switch (t) {
    case Type::Char:
        return "text";
    case Type::Numeric:
        return "number";
    case Type::Date:
        return "date";
    case Type::Logical:
        return "logical";
    }
    return "?";
}

// How deep an expression may nest (parentheses, function arguments, signs,
// operators applied one after the other): the parser and the evaluator walk
// the tree recursively, so depth is what the stack pays for.
constexpr int kMaxDepth = 256;

class Parser {
  public:
    Parser(QByteArrayView text, const Schema& schema) : m_s(text), m_schema(schema) {}

    NodeP parseAll() {
        NodeP n = parseOr();
        if (!m_error.isOk()) return nullptr;
        skipBlanks();
        if (m_pos < m_s.size()) return fail(QStringLiteral("unexpected \"%1\"").arg(rest()));
        return n;
    }
    Status error() const { return m_error; }

  private:
    QByteArrayView m_s;
    const Schema& m_schema;
    qsizetype m_pos = 0;
    Status m_error;
    int m_nesting = 0; // parse levels entered through "(", substr( and signs

    // One level of nesting for the scope of a parse step.
    struct Level {
        Parser& p;
        explicit Level(Parser& parser) : p(parser) { ++p.m_nesting; }
        ~Level() { --p.m_nesting; }
        bool tooDeep() const { return p.m_nesting > kMaxDepth; }
    };
    NodeP tooDeep() { return fail(QStringLiteral("it nests more than %1 levels deep").arg(kMaxDepth)); }

    QString rest() const {
        return cp949::decode(m_s.sliced(m_pos).first(std::min<qsizetype>(20, m_s.size() - m_pos)));
    }

    NodeP fail(const QString& what, ErrorCode code = ErrorCode::Syntax) {
        if (m_error.isOk())
            m_error = Status(
                code, QStringLiteral("Syntax error in expression \"%1\": %2").arg(cp949::decode(m_s), what));
        return nullptr;
    }

    void skipBlanks() {
        while (m_pos < m_s.size() &&
               (m_s[m_pos] == ' ' || m_s[m_pos] == '\t' || m_s[m_pos] == '\r' || m_s[m_pos] == '\n'))
            ++m_pos;
    }
    bool atEnd() {
        skipBlanks();
        return m_pos >= m_s.size();
    }
    char peek() {
        skipBlanks();
        return m_pos < m_s.size() ? m_s[m_pos] : '\0';
    }
    // A dotted keyword such as ".and." (case-insensitive).
    bool takeDotWord(const char* word) {
        skipBlanks();
        const qsizetype n = qsizetype(std::strlen(word));
        if (m_pos + n > m_s.size()) return false;
        if (QByteArrayView(m_s.data() + m_pos, n).compare(QByteArrayView(word, n), Qt::CaseInsensitive) != 0)
            return false;
        m_pos += n;
        return true;
    }
    bool take(const char* tok) {
        skipBlanks();
        const qsizetype n = qsizetype(std::strlen(tok));
        if (m_pos + n > m_s.size() || std::memcmp(m_s.data() + m_pos, tok, std::size_t(n)) != 0) return false;
        m_pos += n;
        return true;
    }

    // A node over its operands; a tree deeper than kMaxDepth is refused.
    NodeP make(Node&& n) {
        int below = 0;
        for (const NodeP* child : {&n.a, &n.b, &n.c})
            if (*child) below = std::max(below, (*child)->depth);
        n.depth = below + 1;
        if (n.depth > kMaxDepth) return tooDeep();
        return std::make_shared<const Node>(std::move(n));
    }

    NodeP needLogical(NodeP n, const char* op) {
        if (n && n->type != Type::Logical)
            return fail(QStringLiteral("%1 needs logical operands, not a %2")
                            .arg(QLatin1String(op), QLatin1String(typeName(n->type))));
        return n;
    }

    // operand { word operand }, the operands logical. A long chain ("a .or.
    // b .or. c ...") becomes a balanced tree, evaluated left to right as
    // written, so its depth grows with the logarithm of its length.
    NodeP parseLogical(NodeP (Parser::*operand)(), const char* word, Node::Kind kind) {
        NodeP first = (this->*operand)();
        if (!first) return nullptr;
        std::vector<NodeP> terms{first};
        while (takeDotWord(word)) {
            NodeP next = (this->*operand)();
            if (!next) return nullptr;
            terms.push_back(next);
        }
        if (terms.size() == 1) return first;
        for (const NodeP& t : terms)
            if (!needLogical(t, word)) return nullptr;
        return joinBalanced(terms, 0, terms.size(), kind);
    }

    NodeP joinBalanced(const std::vector<NodeP>& terms, std::size_t lo, std::size_t hi, Node::Kind kind) {
        if (hi - lo == 1) return terms[lo];
        const std::size_t mid = lo + (hi - lo) / 2;
        NodeP left = joinBalanced(terms, lo, mid, kind);
        NodeP right = left ? joinBalanced(terms, mid, hi, kind) : nullptr;
        if (!right) return nullptr;
        Node n;
        n.kind = kind;
        n.a = left;
        n.b = right;
        return make(std::move(n));
    }

    NodeP parseOr() { return parseLogical(&Parser::parseAnd, ".or.", Node::Or); }

    NodeP parseAnd() { return parseLogical(&Parser::parseCompare, ".and.", Node::And); }

    NodeP parseCompare() {
        NodeP left = parseAdd();
        if (!left) return nullptr;
        struct OpTok {
            const char* tok;
            Node::Op op;
        };
        static const OpTok ops[] = {{"<>", Node::Ne}, {"<=", Node::Le}, {">=", Node::Ge},
                                    {"=", Node::Eq},  {"<", Node::Lt},  {">", Node::Gt}};
        for (const OpTok& o : ops) {
            if (!take(o.tok)) continue;
            NodeP right = parseAdd();
            if (!right) return nullptr;
            const bool texts = (left->type == Type::Char || left->type == Type::Date) &&
                               (right->type == Type::Char || right->type == Type::Date);
            if (left->type != right->type && !texts)
                return fail(QStringLiteral("\"%1\" compares a %2 with a %3")
                                .arg(QLatin1String(o.tok), QLatin1String(typeName(left->type)),
                                     QLatin1String(typeName(right->type))));
            if (left->type == Type::Logical && o.op != Node::Eq && o.op != Node::Ne)
                return fail(QStringLiteral("\"%1\" cannot order logical values").arg(QLatin1String(o.tok)));
            Node n;
            n.kind = Node::Compare;
            n.op = o.op;
            // A date compared with a text compares the stored text.
            if (left->type != right->type) {
                left = asText(left);
                right = asText(right);
            }
            n.a = left;
            n.b = right;
            shape(n);
            return make(std::move(n));
        }
        if (take("$")) {
            NodeP right = parseAdd();
            if (!right) return nullptr;
            if (left->type != Type::Char || right->type != Type::Char)
                return fail(QStringLiteral("\"$\" needs text on both sides"));
            Node n;
            n.kind = Node::Contains;
            n.a = left;
            n.b = right;
            if (left->kind == Node::Text && isPlainField(right.get(), 'C')) n.kind = Node::ContainsTextField;
            return make(std::move(n));
        }
        return left;
    }

    static bool isPlainField(const Node* n, char type) {
        return n->kind == Node::Field && (n->fieldType == type || (type == 'N' && n->fieldType == 'F'));
    }

    // Picks a direct evaluation for the common comparison shapes.
    static void shape(Node& n) {
        const Node* a = n.a.get();
        const Node* b = n.b.get();
        if (isPlainField(a, 'C') && b->kind == Node::Text) {
            const QByteArray& r = b->text;
            qsizetype rn = r.size();
            while (rn > a->length && r[rn - 1] == ' ')
                --rn;
            if (r.isEmpty()) {
                n.cmpLength = 0;
                n.cmpTail = 0;
            } else {
                n.cmpLength = int(std::min<qsizetype>(a->length, rn));
                n.cmpTail = rn <= a->length ? 0 : -1;
            }
            n.kind = Node::CmpFieldText;
        } else if (a->kind == Node::Text && isPlainField(b, 'C')) {
            n.kind = Node::CmpTextField;
        } else if (isPlainField(a, 'N') && b->kind == Node::Number) {
            n.kind = Node::CmpFieldNumber;
        }
    }

    NodeP asText(NodeP n) {
        if (n->type != Type::Date) return n;
        Node copy = *n;
        copy.type = Type::Char;
        copy.fieldType = 'C';
        copy.width = n->length;
        return make(std::move(copy));
    }

    NodeP parseAdd() {
        NodeP left = parseUnary();
        for (;;) {
            if (!left) return nullptr;
            const bool plus = take("+");
            if (!plus && !take("-")) return left;
            NodeP right = parseUnary();
            if (!right) return nullptr;
            Node n;
            n.a = left;
            n.b = right;
            if (left->type == Type::Char && right->type == Type::Char && plus) {
                n.kind = Node::Concat;
                n.type = Type::Char;
                n.width = left->width + right->width;
            } else if (left->type == Type::Numeric && right->type == Type::Numeric) {
                n.kind = plus ? Node::Add : Node::Sub;
                n.type = Type::Numeric;
            } else {
                return fail(QStringLiteral("\"%1\" cannot join a %2 and a %3")
                                .arg(plus ? QStringLiteral("+") : QStringLiteral("-"),
                                     QLatin1String(typeName(left->type)),
                                     QLatin1String(typeName(right->type))));
            }
            left = make(std::move(n));
        }
    }

    NodeP parseUnary() {
        if (take("-")) {
            const Level level(*this);
            if (level.tooDeep()) return tooDeep();
            NodeP x = parseUnary();
            if (!x) return nullptr;
            if (x->type != Type::Numeric) return fail(QStringLiteral("\"-\" needs a number"));
            if (x->kind == Node::Number) {
                Node n = *x;
                n.number = -n.number;
                return make(std::move(n));
            }
            Node n;
            n.kind = Node::Neg;
            n.type = Type::Numeric;
            n.a = x;
            return make(std::move(n));
        }
        return parsePrimary();
    }

    NodeP parsePrimary() {
        if (atEnd()) return fail(QStringLiteral("the expression ends too early"));
        const char c = m_s[m_pos];
        if (c == '(') {
            ++m_pos;
            const Level level(*this);
            if (level.tooDeep()) return tooDeep();
            NodeP inner = parseOr();
            if (!inner) return nullptr;
            if (!take(")")) return fail(QStringLiteral("a \")\" is missing"));
            return inner;
        }
        if (c == '"' || c == '\'') return parseString(c);
        if ((c >= '0' && c <= '9') ||
            (c == '.' && m_pos + 1 < m_s.size() && m_s[m_pos + 1] >= '0' && m_s[m_pos + 1] <= '9'))
            return parseNumberLiteral();
        if (c == '.') {
            Node n;
            n.kind = Node::Bool;
            if (takeDotWord(".t.")) {
                n.flag = true;
                return make(std::move(n));
            }
            if (takeDotWord(".f.")) return make(std::move(n));
            return fail(QStringLiteral("unexpected \"%1\"").arg(rest()));
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return parseName();
        return fail(QStringLiteral("unexpected \"%1\"").arg(rest()));
    }

    NodeP parseString(char quote) {
        ++m_pos;
        QByteArray text;
        for (;;) {
            if (m_pos >= m_s.size()) return fail(QStringLiteral("a text has no closing quote"));
            const char ch = m_s[m_pos++];
            if (ch == quote) {
                if (quote == '\'' && m_pos < m_s.size() && m_s[m_pos] == '\'') {
                    text.append('\'');
                    ++m_pos;
                    continue;
                }
                break;
            }
            text.append(ch);
            // The trail byte of a double-byte character is never a quote.
            if (cp949::isLead(static_cast<unsigned char>(ch)) && m_pos < m_s.size())
                text.append(m_s[m_pos++]);
        }
        Node n;
        n.kind = Node::Text;
        n.type = Type::Char;
        n.width = int(text.size());
        n.text = text;
        return make(std::move(n));
    }

    NodeP parseNumberLiteral() {
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && m_s[m_pos] >= '0' && m_s[m_pos] <= '9')
            ++m_pos;
        if (m_pos + 1 < m_s.size() && m_s[m_pos] == '.' && m_s[m_pos + 1] >= '0' && m_s[m_pos + 1] <= '9') {
            ++m_pos;
            while (m_pos < m_s.size() && m_s[m_pos] >= '0' && m_s[m_pos] <= '9')
                ++m_pos;
        }
        Node n;
        n.kind = Node::Number;
        n.type = Type::Numeric;
        n.number = parseNumber(m_s.data() + start, int(m_pos - start));
        return make(std::move(n));
    }

    NodeP parseName() {
        const qsizetype start = m_pos;
        while (m_pos < m_s.size()) {
            const char ch = m_s[m_pos];
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
                ++m_pos;
            else
                break;
        }
        const QByteArrayView name = m_s.sliced(start, m_pos - start);
        if (peek() == '(') {
            if (name.compare("substr", Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("unknown function \"%1\"").arg(QString::fromLatin1(name)));
            ++m_pos;
            return parseSubstr();
        }
        const int idx = m_schema.indexOf(name);
        if (idx < 0)
            return fail(QStringLiteral("the table has no field \"%1\"").arg(QString::fromLatin1(name)),
                        ErrorCode::NoField);
        const FieldDesc& f = m_schema.fields[idx];
        Node n;
        n.kind = Node::Field;
        n.field = idx;
        n.offset = f.offset;
        n.length = f.length;
        n.fieldType = f.type;
        switch (f.type) {
        case 'N':
        case 'F':
            n.type = Type::Numeric;
            break;
        case 'L':
            n.type = Type::Logical;
            break;
        case 'D':
            n.type = Type::Date;
            n.width = f.length;
            break;
        default:
            n.type = Type::Char;
            n.width = f.type == 'M' ? 0 : f.length;
        }
        return make(std::move(n));
    }

    NodeP parseSubstr() {
        const Level level(*this);
        if (level.tooDeep()) return tooDeep();
        NodeP s = parseOr();
        if (!s) return nullptr;
        if (s->type != Type::Char) return fail(QStringLiteral("substr() needs a text"));
        if (!take(",")) return fail(QStringLiteral("substr() needs a start"));
        NodeP start = parseOr();
        if (!start) return nullptr;
        if (start->type != Type::Numeric) return fail(QStringLiteral("substr() needs a number as start"));
        NodeP count;
        if (take(",")) {
            count = parseOr();
            if (!count) return nullptr;
            if (count->type != Type::Numeric)
                return fail(QStringLiteral("substr() needs a number as length"));
        }
        if (!take(")")) return fail(QStringLiteral("a \")\" is missing"));
        Node n;
        n.kind = Node::Substr;
        n.type = Type::Char;
        n.a = s;
        n.b = start;
        n.c = count;
        // The width of a key made with substr(): known when start and length are.
        int width = s->width;
        if (start->kind == Node::Number) {
            const qsizetype st = std::max<qsizetype>(1, clampedCount(start->number));
            width = int(std::max<qsizetype>(0, s->width - st + 1));
        }
        if (count && count->kind == Node::Number)
            width = int(std::min<qsizetype>(width, std::max<qsizetype>(0, clampedCount(count->number))));
        n.width = width;
        return make(std::move(n));
    }
};

bool hasMemo(const Node* n) {
    if (!n) return false;
    if (n->kind == Node::Field && n->fieldType == 'M') return true;
    return hasMemo(n->a.get()) || hasMemo(n->b.get()) || hasMemo(n->c.get());
}

// Collects the record slices of a key made only of text fields joined by "+".
bool collectSlices(const Node* n, std::vector<std::pair<int, int>>& out) {
    if (n->kind == Node::Field && n->type == Type::Char && n->fieldType != 'M') {
        out.emplace_back(n->offset, n->length);
        return true;
    }
    if (n->kind == Node::Concat) return collectSlices(n->a.get(), out) && collectSlices(n->b.get(), out);
    return false;
}

constexpr int kMaxKeySize = 250;

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;

Result<Expression> Expression::parse(QByteArrayView text, const Schema& schema) {
    Parser p(text, schema);
    NodeP root = p.parseAll();
    if (!root) return p.error();
    Expression e;
    e.m_root = root;
    e.m_text = text.toByteArray();
    e.compile();
    return e;
}

Result<Expression> Expression::parseCondition(QByteArrayView text, const Schema& schema) {
    Result<Expression> r = parse(text, schema);
    if (r && r.value().type() != Type::Logical)
        return Status(ErrorCode::Syntax,
                      QStringLiteral("Syntax error in expression \"%1\": the condition is a %2, "
                                     "not a logical value")
                          .arg(cp949::decode(text), QLatin1String(typeName(r.value().type()))));
    return r;
}

Result<Expression> Expression::parseKey(QByteArrayView text, const Schema& schema) {
    Result<Expression> r = parse(text, schema);
    if (!r) return r;
    Expression& e = r.value();
    const auto bad = [&](const QString& why) {
        return Status(
            ErrorCode::Syntax,
            QStringLiteral("Syntax error in key expression \"%1\": %2").arg(cp949::decode(text), why));
    };
    if (hasMemo(e.m_root.get())) return bad(QStringLiteral("a memo field cannot be a key"));
    switch (e.type()) {
    case Type::Char:
        if (e.m_root->width <= 0) return bad(QStringLiteral("the key has no width"));
        e.m_keySize = std::min(e.m_root->width, kMaxKeySize);
        break;
    case Type::Numeric:
    case Type::Date:
        e.m_keySize = 8;
        break;
    case Type::Logical:
        e.m_keySize = 1;
        break;
    }
    std::vector<std::pair<int, int>> slices;
    if (e.type() == Type::Char && collectSlices(e.m_root.get(), slices)) {
        e.m_sliceKey = true;
        for (auto [off, len] : slices)
            e.m_slices.push_back({off, len});
    }
    return r;
}

bool Expression::usesMemo() const {
    return hasMemo(m_root.get());
}

std::vector<int> Expression::fieldOffsets() const {
    std::vector<int> out;
    std::function<void(const Node*)> walk = [&](const Node* n) {
        if (!n) return;
        if (n->kind == Node::Field) out.push_back(n->offset);
        walk(n->a.get());
        walk(n->b.get());
        walk(n->c.get());
    };
    walk(m_root.get());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Type Expression::type() const {
    return m_root ? m_root->type : Type::Logical;
}
int Expression::width() const {
    return m_root ? m_root->width : 0;
}

namespace {

enum StepKind : std::uint8_t {
    FieldTextStep,    // a C field against a text
    TextFieldStep,    // a text against a C field
    FieldNumberStep,  // an N field against a number
    ContainsStep,     // a text in a C field
    LogicalFieldStep, // an L field
    TreeStep,         // anything else, through the tree
};

std::uint8_t acceptMask(Node::Op op) {
    switch (op) {
    case Node::Eq:
        return 0b010;
    case Node::Ne:
        return 0b101;
    case Node::Lt:
        return 0b001;
    case Node::Le:
        return 0b011;
    case Node::Gt:
        return 0b100;
    case Node::Ge:
        return 0b110;
    }
    return 0;
}

// A number field of 8 to 16 bytes in the shape a table writes most, blanks
// then digits: its digits right-aligned in 16 bytes with '0' for every blank
// before them, the first byte lowest in w[0] and the last highest in w[1].
// false for any other text.
inline bool plainDigits(const char* p, int n, std::uint64_t w[2]) {
    if constexpr (std::endian::native != std::endian::little) return false;
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull, kHigh = 0x8080808080808080ull,
                            kLow7 = 0x7F7F7F7F7F7F7F7Full, kZeros = 0x3030303030303030ull;
    if (n < 8 || n > 16) return false;
    // The field right-aligned in 16 bytes, blanks in front.
    std::memcpy(&w[1], p + n - 8, 8);
    const int pad = 16 - n;
    if (pad == 8) {
        w[0] = kBlanks;
    } else {
        std::memcpy(&w[0], p, 8);
        if (pad) w[0] = (w[0] << (8 * pad)) | (kBlanks >> (8 * (8 - pad)));
    }
    std::uint64_t blanks[2];
    for (int k = 0; k < 2; ++k) {
        const std::uint64_t x = w[k];
        const std::uint64_t eq = x ^ kBlanks;
        const std::uint64_t blank = ~(((eq & kLow7) + kLow7) | eq) & kHigh;
        const std::uint64_t digit = (x + 0x5050505050505050ull) & ~(x + 0x4646464646464646ull) & kHigh;
        if ((x & kHigh) || ((blank | digit) != kHigh)) return false; // a byte neither blank nor digit
        const std::uint64_t lead = (blank >> 7) * 0xFF;
        if (lead & (lead + 1)) return false; // a blank after a digit
        blanks[k] = lead;
        w[k] = (x & ~lead) | (kZeros & lead);
    }
    if (blanks[1] && blanks[0] != ~std::uint64_t(0)) return false; // blanks after digits
    return true;
}

// The value of such a field (what parseNumber() gives for it).
inline bool plainNumber(const char* p, int n, double& out) {
    std::uint64_t w[2];
    if (!plainDigits(p, n, w)) return false;
    std::uint64_t value[2];
    for (int k = 0; k < 2; ++k) {
        // Eight digits to their value, two, four, then eight at a time.
        std::uint64_t v = w[k] - 0x3030303030303030ull;
        v = ((v * 2561) >> 8) & 0x00FF00FF00FF00FFull;
        v = ((v * 6553601) >> 16) & 0x0000FFFF0000FFFFull;
        value[k] = (v * 42949672960001ull) >> 32;
    }
    out = double(value[0] * 100000000ull + value[1]);
    return true;
}

// Eight bytes read so that comparing two such words compares the bytes as
// memcmp does.
inline std::uint64_t bigEndianWord(std::uint64_t bytesInMemoryOrder) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytesInMemoryOrder);
    return bytesInMemoryOrder;
}

inline int compareWords(std::uint64_t a, std::uint64_t b) {
    return int(a > b) - int(a < b);
}

// The low `n` bytes (1 to 8) of a word.
inline std::uint64_t lowBytes(int n) {
    return n >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1;
}

// Whether a comparison that came out as `c` (<0, 0, >0) passes.
inline bool accepts(std::uint8_t mask, int c) {
    return ((mask >> ((c > 0) - (c < 0) + 1)) & 1) != 0;
}

} // namespace

void Expression::compile() {
    m_steps.clear();
    m_entry = kFail;
    if (m_root && m_root->type == Type::Logical) m_entry = compileStep(m_root.get(), kPass, kFail);
}

// The steps of `n` that go on to `onTrue` or `onFalse`; returns the first.
int Expression::compileStep(const Node* n, int onTrue, int onFalse) {
    switch (n->kind) {
    case Node::And:
        return compileStep(n->a.get(), compileStep(n->b.get(), onTrue, onFalse), onFalse);
    case Node::Or:
        return compileStep(n->a.get(), onTrue, compileStep(n->b.get(), onTrue, onFalse));
    case Node::Bool:
        return n->flag ? onTrue : onFalse;
    default:
        break;
    }
    Step s;
    s.accept = acceptMask(n->op);
    s.next[0] = onFalse;
    s.next[1] = onTrue;
    const auto field = [&s](const Node* f) {
        s.offset = f->offset;
        s.length = f->length;
    };
    const auto text = [&s](const Node* t) {
        s.text = t->text.constData();
        s.textLength = int(t->text.size());
    };
    switch (n->kind) {
    case Node::CmpFieldText:
        s.kind = FieldTextStep;
        field(n->a.get());
        text(n->b.get());
        s.cmpLength = n->cmpLength;
        s.cmpTail = n->cmpTail;
        // The eight record bytes that end where the compared ones do (the
        // record's own bytes: the field starts after the deletion flag).
        if (s.cmpLength >= 1 && s.cmpLength <= 8 && s.offset + s.cmpLength >= 8) {
            std::uint64_t w = 0;
            std::memcpy(reinterpret_cast<char*>(&w) + (8 - s.cmpLength), s.text, std::size_t(s.cmpLength));
            s.word = bigEndianWord(w) & lowBytes(s.cmpLength);
            s.wordText = true;
        }
        break;
    case Node::CmpTextField:
        s.kind = TextFieldStep;
        text(n->a.get());
        field(n->b.get());
        break;
    case Node::CmpFieldNumber:
        s.kind = FieldNumberStep;
        field(n->a.get());
        s.number = n->b->number;
        // Up to 15 digits every value of the field is exact as a double, so
        // comparing digits gives what comparing the values does.
        if (s.length >= 8 && s.length <= 15 && s.number >= 0 && s.number < 1e16 && s.number == std::floor(s.number)) {
            char d[17];
            std::snprintf(d, sizeof d, "%016llu", static_cast<unsigned long long>(s.number));
            std::uint64_t w[2];
            std::memcpy(w, d, 16);
            s.digits[0] = bigEndianWord(w[0]);
            s.digits[1] = bigEndianWord(w[1]);
            s.wordNumber = true;
        }
        break;
    case Node::ContainsTextField:
        s.kind = ContainsStep;
        text(n->a.get());
        field(n->b.get());
        break;
    case Node::Field:
        if (n->fieldType == 'L') {
            s.kind = LogicalFieldStep;
            field(n);
            break;
        }
        [[fallthrough]];
    default:
        s.kind = TreeStep;
        s.node = n;
    }
    m_steps.push_back(s);
    return int(m_steps.size()) - 1;
}

// A field against a text of 1 to 8 bytes (wordText).
inline bool Expression::passesByTextWord(const Step& s, const char* record) {
    std::uint64_t w;
    std::memcpy(&w, record + s.offset + s.cmpLength - 8, 8);
    const int c = compareWords(bigEndianWord(w) & lowBytes(s.cmpLength), s.word);
    return accepts(s.accept, c ? c : s.cmpTail);
}

// A number field against a whole number (wordNumber): by digits where the
// field has the plain shape, by value otherwise.
inline bool Expression::passesByDigits(const Step& s, const char* record) {
    std::uint64_t w[2];
    if (!plainDigits(record + s.offset, s.length, w)) {
        const double x = parseNumber(record + s.offset, s.length);
        return accepts(s.accept, x < s.number ? -1 : (x > s.number ? 1 : 0));
    }
    const int hi = compareWords(bigEndianWord(w[0]), s.digits[0]);
    return accepts(s.accept, hi ? hi : compareWords(bigEndianWord(w[1]), s.digits[1]));
}

inline bool Expression::passes(const Step& s, const char* record, const MemoLoader* memo) const {
    switch (s.kind) {
    case FieldTextStep: {
        if (s.wordText) return passesByTextWord(s, record);
        // The few bytes of a filter's text, compared as memcmp does.
        const char* f = record + s.offset;
        int c = 0;
        for (int k = 0; k < s.cmpLength; ++k) {
            if (f[k] != s.text[k]) {
                c = int(std::uint8_t(f[k])) - int(std::uint8_t(s.text[k]));
                break;
            }
        }
        return accepts(s.accept, c ? c : s.cmpTail);
    }
    case FieldNumberStep: {
        if (s.wordNumber) return passesByDigits(s, record);
        double x;
        if (!plainNumber(record + s.offset, s.length, x)) x = parseNumber(record + s.offset, s.length);
        return accepts(s.accept, x < s.number ? -1 : (x > s.number ? 1 : 0));
    }
    case ContainsStep:
        return containsText(QByteArrayView(s.text, s.textLength), QByteArrayView(record + s.offset, s.length));
    case TextFieldStep:
        return accepts(s.accept,
                       compareText(QByteArrayView(s.text, s.textLength), QByteArrayView(record + s.offset, s.length)));
    case LogicalFieldStep:
        return logicalByte(record[s.offset]);
    default: {
        Ctx cx{record, memo, {}};
        return eval(s.node, cx).b;
    }
    }
}

bool Expression::test(const char* record, const MemoLoader* memo) const {
    if (!m_root) return false;
    int i = m_entry;
    while (i >= 0) {
        const Step& s = m_steps[std::size_t(i)];
        i = s.next[passes(s, record, memo)];
    }
    return i == kPass;
}

std::uint32_t Expression::testMany(const char* base, std::size_t stride, const std::uint32_t* at, std::uint32_t n,
                                   std::uint8_t* pass, const MemoLoader* memo) const {
    if (pass) std::memset(pass, 0, n);
    if (!m_root || n == 0 || m_entry == kFail) return 0;
    if (m_entry == kPass) {
        if (pass) std::memset(pass, 1, n);
        return n;
    }
    // One list per step of the records (their places in `at`) that reach
    // it, and one each for those that end true and false. A step only ever
    // leads to steps made before it, so taking the steps from the entry down
    // finds every list complete when its turn comes.
    const std::size_t steps = m_steps.size();
    const std::size_t yes = steps, no = steps + 1;
    // A slot more than the records in each: the write of a record to the list
    // it does not go to may land one past the end of that list.
    const std::size_t room = std::size_t(n) + 1;
    thread_local std::vector<std::uint32_t> lists, counts;
    lists.resize((steps + 2) * room);
    counts.assign(steps + 2, 0);
    const auto listOf = [&](int next) { return next >= 0 ? std::size_t(next) : next == kPass ? yes : no; };
    std::uint32_t* const entry = lists.data() + std::size_t(m_entry) * room;
    for (std::uint32_t k = 0; k < n; ++k)
        entry[k] = k;
    counts[std::size_t(m_entry)] = n;
    for (int i = m_entry; i >= 0; --i) {
        const std::size_t from = std::size_t(i);
        const std::uint32_t count = counts[from];
        if (count == 0) continue;
        const Step& s = m_steps[from];
        const std::uint32_t* in = lists.data() + from * room;
        const std::size_t t = listOf(s.next[1]), f = listOf(s.next[0]);
        if (t == f) {
            std::memcpy(lists.data() + t * room + counts[t], in, count * sizeof(std::uint32_t));
            counts[t] += count;
            continue;
        }
        // Each record is written to both lists and kept in the one its
        // answer names: no branch on the answer.
        std::uint32_t* onTrue = lists.data() + t * room + counts[t];
        std::uint32_t* onFalse = lists.data() + f * room + counts[f];
        std::uint32_t trues = 0;
        const auto run = [&](auto&& holds) {
            for (std::uint32_t k = 0; k < count; ++k) {
                const std::uint32_t place = in[k];
                const bool p = holds(base + std::size_t(at[place]) * stride);
                onTrue[trues] = place;
                onFalse[k - trues] = place;
                trues += p ? 1 : 0;
            }
        };
        if (s.kind == FieldTextStep && s.wordText) {
            run([&s](const char* rec) { return passesByTextWord(s, rec); });
        } else if (s.kind == FieldNumberStep && s.wordNumber) {
            run([&s](const char* rec) { return passesByDigits(s, rec); });
        } else {
            run([&](const char* rec) { return passes(s, rec, memo); });
        }
        counts[t] += trues;
        counts[f] += count - trues;
    }
    if (pass)
        for (std::uint32_t k = 0; k < counts[yes]; ++k)
            pass[lists[yes * room + k]] = 1;
    return counts[yes];
}

bool Expression::testByTree(const char* record, const MemoLoader* memo) const {
    if (!m_root || m_root->type != Type::Logical) return false;
    Ctx cx{record, memo, {}};
    return eval(m_root.get(), cx).b;
}

KeyType Expression::keyType() const {
    switch (type()) {
    case Type::Char:
        return KeyType::Char;
    case Type::Numeric:
        return KeyType::Numeric;
    case Type::Date:
        return KeyType::Date;
    case Type::Logical:
        return KeyType::Logical;
    }
    return KeyType::Char;
}

int Expression::keySize() const {
    return m_keySize;
}

void Expression::key(const char* record, std::uint8_t* out) const {
    if (!m_root) return;
    if (m_sliceKey) {
        int left = m_keySize;
        std::uint8_t* o = out;
        for (const Slice& s : m_slices) {
            const int n = std::min(left, s.length);
            std::memcpy(o, record + s.offset, std::size_t(n));
            o += n;
            left -= n;
            if (!left) break;
        }
        if (left > 0) std::memset(o, ' ', std::size_t(left));
        return;
    }
    Ctx cx{record, nullptr, {}};
    const Val v = eval(m_root.get(), cx);
    switch (m_root->type) {
    case Type::Char: {
        const int n = int(std::min<qsizetype>(v.s.size(), m_keySize));
        if (n) std::memcpy(out, v.s.data(), std::size_t(n));
        if (n < m_keySize) std::memset(out + n, ' ', std::size_t(m_keySize - n));
        break;
    }
    case Type::Numeric:
    case Type::Date:
        encodeNumberKey(v.n, out);
        break;
    case Type::Logical:
        out[0] = v.b ? 'T' : 'F';
        break;
    }
}

QByteArray Expression::key(const char* record) const {
    QByteArray k(m_keySize, '\0');
    key(record, reinterpret_cast<std::uint8_t*>(k.data()));
    return k;
}

} // namespace qb::xbase
