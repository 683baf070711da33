#pragma once
// The expression language of queries, FOR conditions and index keys.
//
//   field names      case-insensitive, C N L D M fields of the table
//   literals         "text" or 'text' ('' inside single quotes stands for one
//                    quote), numbers (12, -3.5), .T. and .F.
//   operators        = <> < <= > >= $ (contains), + (joins texts, adds numbers),
//                    .and. .or. and parentheses; keywords in any case
//   function         substr(text, start[, length]), start counted from 1
//
// Texts are CP949 bytes and compare byte by byte (the machine collation).
// Text comparison is the family's with exact matching off: an empty right
// side matches everything; otherwise only as many bytes as the right side has
// are compared, so "가나다" = "가나" is true. Where the right side is longer
// than the left, its blanks beyond the left's length are ignored (a padded
// field on the right compares by its content); anything else longer on the
// right makes the left side the smaller. <, <=, >, >= and <> follow the same
// comparison, so x > "" is false for every x.
//
// a $ b is true when the bytes of a occur in b starting on a character
// boundary of b, so a Latin letter is never found inside a double-byte
// character; an empty a is contained in nothing. A memo field on either side
// is read through the MemoLoader (without one it is empty).
//
// Parsing checks names and types against the table's fields; a bad
// expression is an ErrorCode::Syntax (ErrorCode::NoField for an unknown name)
// whose message quotes the expression. Evaluation never fails.

#include "platform/xbase/key.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qb::xbase {

// Reads the text of memo field `field` whose 10 record bytes are `pointer`.
using MemoLoader = std::function<QByteArray(int field, QByteArrayView pointer)>;

class Expression {
  public:
    enum class Type { Char, Numeric, Date, Logical };

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&);
    Expression& operator=(const Expression&);

    // Parses CP949 text against the fields of `schema`.
    static Result<Expression> parse(QByteArrayView text, const Schema& schema);
    // A logical expression (a query or a FOR condition).
    static Result<Expression> parseCondition(QByteArrayView text, const Schema& schema);
    // An index key: a text, number, date or logical expression without memo
    // fields, whose text width is fixed.
    static Result<Expression> parseKey(QByteArrayView text, const Schema& schema);

    bool isNull() const { return !m_root; }
    Type type() const;
    const QByteArray& text() const { return m_text; }
    // True when a memo field takes part (evaluation then needs a MemoLoader).
    bool usesMemo() const;
    // Record offsets of the fields that take part, ascending, once each (a
    // scan fetches these bytes of the records ahead).
    std::vector<int> fieldOffsets() const;
    // Width of a text result in bytes (the sum of the field widths of "A+B").
    int width() const;

    // True when the logical expression holds for the record (record bytes with
    // the deletion flag at 0). A non-logical expression is false.
    bool test(const char* record, const MemoLoader* memo = nullptr) const;
    // The same answer found by walking the whole tree with the general rules
    // of each operator, none of the direct tests of the common shapes (the
    // reference those tests are checked against).
    bool testByTree(const char* record, const MemoLoader* memo = nullptr) const;
    // test() for `n` records at once, the k-th of them at base + at[k] *
    // stride: how many it holds for, and, with `pass`, pass[k] for each. Each
    // step runs over every record that reaches it in one tight loop, instead
    // of one walk of the steps per record with a guess at each turn.
    std::uint32_t testMany(const char* base, std::size_t stride, const std::uint32_t* at, std::uint32_t n,
                           std::uint8_t* pass = nullptr, const MemoLoader* memo = nullptr) const;

    // The index key of the record: the key type and size of this expression.
    KeyType keyType() const;
    int keySize() const;
    void key(const char* record, std::uint8_t* out) const;
    QByteArray key(const char* record) const;

    struct Node;

  private:
    std::shared_ptr<const Node> m_root;
    QByteArray m_text;
    int m_keySize = 0;
    // The key is the concatenation of these record slices (the common "A+B" of
    // text fields): copied without evaluating the tree.
    struct Slice {
        int offset;
        int length;
    };
    std::vector<Slice> m_slices;
    bool m_sliceKey = false;
    // A condition runs as a list of steps, each one test of the record bytes
    // (a comparison of one of the common shapes, a logical field, or any other
    // part through the tree) that names the step to take next on true and on
    // false: .and. and .or. stop as soon as the answer is known, and constant
    // parts are decided once here.
    struct Step {
        std::uint8_t kind = 0;
        std::uint8_t accept = 0; // comparisons: bit 0 for less, 1 for equal, 2 for greater
        int offset = 0;          // the field
        int length = 0;
        int cmpLength = 0; // field against a text: bytes to compare, and the
        int cmpTail = 0;   // comparison when they are equal
        const char* text = nullptr;
        int textLength = 0;
        double number = 0;
        // A field against a text of 1 to 8 bytes: the text as a big-endian
        // word, compared with the field's bytes read as one.
        bool wordText = false;
        std::uint64_t word = 0;
        // A number field of 8 to 15 bytes against a whole number of at most 16
        // digits: the number's digits, zero-padded to 16, as two big-endian
        // words, compared with the field's digits read the same way.
        bool wordNumber = false;
        std::uint64_t digits[2] = {0, 0};
        const Node* node = nullptr; // the part the step evaluates through the tree
        int next[2] = {0, 0};       // on false, on true: a step, or kPass / kFail
    };
    static constexpr int kPass = -1, kFail = -2;
    std::vector<Step> m_steps;
    int m_entry = kFail;
    bool passes(const Step& s, const char* record, const MemoLoader* memo) const;
    static bool passesByTextWord(const Step& s, const char* record);
    static bool passesByDigits(const Step& s, const char* record);
    void compile();
    int compileStep(const Node* n, int onTrue, int onFalse);
};

// The family's text comparison described above: <0, 0 or >0.
int compareText(QByteArrayView left, QByteArrayView right);
// a $ b as described above.
bool containsText(QByteArrayView needle, QByteArrayView haystack);

} // namespace qb::xbase
