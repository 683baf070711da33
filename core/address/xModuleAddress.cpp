// xModule, addresses typed by the user.
#include "core/address/xModuleAddress.h"

#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/kit/TxCursor.h"
#include "core/kit/xEdit.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Only the ten ASCII digits count. QChar::isDigit would also take digits of other scripts, and a
// lot number could then start at one of them.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool beginsWithDigit(const QString& s) {
    return !s.isEmpty() && isAsciiDigit(s.front());
}

QString withoutDigits(QString s) {
    s.removeIf([](QChar c) { return isAsciiDigit(c); });
    return s;
}

// The words of an address; runs of blanks count as one.
QStringList wordsOf(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// At most `n` words: the last one keeps the rest of the text, so nothing the
// user typed is lost from the detail.
void capWords(QStringList& words, int n) {
    // With n = 3, the words "a b c d e" become "a", "b" and "c d e". A list that is short enough
    // stays as it is.
    if (words.size() <= n) return;
    const QString rest = words.mid(n - 1).join(QLatin1Char(' '));
    words = words.mid(0, n - 1);
    words.append(rest);
}

// An index outside the list gives an empty text, so zipMatchPlan can ask for a word that a short
// address does not have.
QString word(const QStringList& words, int i) {
    return i >= 0 && i < words.size() ? words[i] : QString();
}

// `to` is included and is cut back to the last word; a `from` past the end gives an empty text.
QString joinWords(const QStringList& words, int from, int to) {
    QStringList out;
    for (int i = from; i <= to && i < words.size(); ++i)
        out.append(words[i]);
    return out.join(QLatin1Char(' '));
}

} // namespace

// ---------------------------------------------------------------- xSplitAddress

bool xIsRoadAddress(const QString& address) {
    // "종로 5가" is a district, not a building number.
    static const QRegularExpression road(QStringLiteral("\\S(로|길)\\s*\\d+(-\\d+)?(?![\\d가])"));
    // "테헤란로 123" matches, "종로 5가" does not. The digit in the lookahead is needed too: without it
    // "종로 15가" would match by giving back the 5 and stopping at "1".
    return road.match(address).hasMatch();
}

QString xSplitAddress(const QString& address, int part) {
    // Administrative words, each with its trailing blank, tried in this order.
    static const std::array<std::array<const char*, 3>, 12> patterns = {{
        {"시", "구", "동"},
        {"구", "동", nullptr},
        {"시", "구", "가"},
        {"구", "가", nullptr},
        {"도", "시", "읍"},
        {"시", "읍", nullptr},
        {"도", "시", "군"},
        {"시", "군", nullptr},
        {"시", "동", nullptr},
        {"시", "면", nullptr},
        {"군", "읍", "리"},
        {"군", "면", "리"},
    }};

    QString district;
    QString rest;
    bool fitted = false;
    // The first list whose words all occur wins, so the order of the lists matters: an address
    // that fits 시/구/동 also fits 구/동 and 시/동 further down. A syllable counts only with a blank
    // behind it, so an address that ends at its 동 does not fit through that word.
    for (const auto& p : patterns) {
        const int n = p[2] ? 3 : 2;
        bool fits = true;
        for (int i = 0; i < n && fits; ++i)
            fits = address.contains(QString::fromUtf8(p[i]) + QLatin1Char(' '));
        if (!fits) continue;

        // Cut after the first occurrence of each word's syllable; the blank
        // stays with what remains.
        QString remainder = address;
        // "서울시 강남구 역삼동 123" is cut into "서울시", " 강남구" and " 역삼동", which join to the district; "
        // 123" remains and is trimmed to "123". Each search starts where the last cut ended, so
        // the pieces keep the order and the blanks of the address.
        QString pieces;
        for (int i = 0; i < n; ++i) {
            const qsizetype at = remainder.indexOf(QString::fromUtf8(p[i]));
            if (at < 0) continue;
            pieces += remainder.left(at + 1);
            remainder = remainder.mid(at + 1);
        }
        if (n == 2) remainder = remainder.mid(1);
        district = xTrim(pieces);
        rest = xTrim(remainder);
        fitted = true;
        break;
    }
    if (!fitted) xSplitText(address, 1, 40, rest, district);
    return part == 1 ? district : rest;
}

// ---------------------------------------------------------------- xSplitCounts

void xSplitCounts(const QString& text, bool keepBlanks, aPairs200& pairs) {
    pairs.fill(QString());
    // The added blank ends the last entry when blanks separate entries; without it a final name
    // with no ")" or "," behind it would never be stored.
    const QString walk = text + QLatin1Char(' ');
    QString name;
    QString count;
    bool inParens = false;
    int stored = 0;
    auto endEntry = [&] {
        // The test for an empty name makes "),"  count as one end: in "김(2),곶감(3)" the ")" stores
        // 김 and 2, and the "," right after it finds no name and stores nothing. Entries past the
        // hundredth are dropped, which keeps the index within the 200 texts.
        if (!name.isEmpty() && stored < 100) {
            pairs[size_t(2 * stored)] = name;
            pairs[size_t(2 * stored + 1)] = count;
            ++stored;
        }
        name.clear();
        count.clear();
        inParens = false;
    };
    for (QChar c : walk) {
        // Digits go to the count only after a "("; outside parentheses they belong to the name, so
        // "A4(3)" gives "A4" and "3".
        if (c == QLatin1Char('(')) {
            inParens = true;
            count.clear();
        } else if (isAsciiDigit(c)) {
            (inParens ? count : name) += c;
        } else if (c == QLatin1Char(' ')) {
            // With keepBlanks a blank is part of the name, which can then have several words;
            // otherwise it separates entries just as a comma does.
            if (keepBlanks)
                name += c;
            else
                endEntry();
        } else if (c == QLatin1Char(')') || c == QLatin1Char(',')) {
            endEntry();
        } else {
            name += c;
        }
    }
}

// ---------------------------------------------------------------- road-name matching

namespace qb::address {

QString provinceTable(const QString& address) {
    // The address only has to begin with the word, so "서울" also covers "서울특별시". The long forms
    // such as "충청북도" need their own entries because they do not begin with "충북".
    static const std::array<std::pair<const char*, const char*>, 22> provinces = {{
        {"서울", "ZIPSW"},     {"부산", "ZIPBS"}, {"대구", "ZIPDG"},     {"인천", "ZIPIC"},
        {"광주", "ZIPKJ"},     {"대전", "ZIPDJ"}, {"울산", "ZIPUS"},     {"경기", "ZIPGG"},
        {"강원", "ZIPKW"},     {"충북", "ZIPCB"}, {"충청북도", "ZIPCB"}, {"충남", "ZIPCN"},
        {"충청남도", "ZIPCN"}, {"전북", "ZIPJB"}, {"전라북도", "ZIPJB"}, {"전남", "ZIPJN"},
        {"전라남도", "ZIPJN"}, {"경북", "ZIPKB"}, {"경상북도", "ZIPKB"}, {"경남", "ZIPKN"},
        {"경상남도", "ZIPKN"}, {"제주", "ZIPJJ"},
    }};
    const QString trimmed = xTrim(address);
    for (const auto& [word, table] : provinces)
        if (trimmed.startsWith(QString::fromUtf8(word))) return QString::fromLatin1(table);
    return {};
}

std::optional<ZipMatchPlan> zipMatchPlan(const QString& address) {
    ZipMatchPlan plan;
    plan.table = provinceTable(address);
    if (plan.table.isEmpty()) return std::nullopt;

    // The lot-number words: "번지" counts as a blank; the first word that
    // begins with a digit is the lot number, split into its main number and
    // sub-number ("123-4" -> 123 4; "123" followed by more words -> 123 0).
    QString text = xTrim(address);
    // Without this, "123-4번지" would give the sub-number "4번지", and the key made from it would not
    // fit a plain "123 4".
    text.replace(QStringLiteral("번지"), QStringLiteral(" "));
    QStringList w = wordsOf(text);
    for (int i = 0; i < w.size(); ++i) {
        if (!beginsWithDigit(w[i])) continue;
        const qsizetype dash = w[i].indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            QString sub = w[i].mid(dash + 1);
            if (sub.isEmpty()) sub = QStringLiteral("0");
            w[i] = w[i].left(dash);
            w.insert(i + 1, sub);
        } else if (i + 1 < w.size()) {
            // A lot number that is the last word gets no "0". Its key then ends with the main
            // number, and matchInTable takes the first record of that lot whatever its sub-number
            // is.
            w.insert(i + 1, QStringLiteral("0"));
        }
        break;
    }
    // The cap comes after the sub-number is inserted, since that adds a word. From here index 7 is
    // the last one, and it holds all the remaining text, which is why the joins below stop at 7.
    capWords(w, 8);
    // A numbered administrative dong (역삼1동) is looked up as its named dong.
    if (w.size() > 2 && !beginsWithDigit(w[2])) w[2] = withoutDigits(w[2]);

    // Word 0 is the province, which the choice of the table already covers, so the search and the
    // key both start at word 1.
    int lot = -1;
    for (int i = 1; i < w.size(); ++i)
        if (beginsWithDigit(w[i])) {
            lot = i;
            break;
        }
    if (lot > 0) {
        // "서울시 강남구 역삼1동 123-4 2층" has become the words 서울시, 강남구, 역삼동, 123, 4, 2층. The lot is at
        // index 3, the key is "강남구 역삼동 123 4" and the detail "2층".
        plan.key = joinWords(w, 1, lot + 1);
        plan.detail = joinWords(w, lot + 2, 7);
    } else {
        plan.key = joinWords(w, 1, 4);
        plan.detail = joinWords(w, 5, 7);
    }

    // The second try reads the address as typed, without "아파트".
    QString building = xTrim(address);
    building.remove(QStringLiteral("아파트"));
    // "서울시 강남구 역삼동 한빛아파트 3동 201호" gives the key "강남구 역삼동", the name "한빛" and the detail " 3동
    // 201호". The position alone decides: word 3 is taken as the building name whatever it is.
    QStringList b = wordsOf(building);
    capWords(b, 8);
    if (b.size() > 2) plan.buildingKey = word(b, 1) + QLatin1Char(' ') + word(b, 2);
    plan.buildingName = word(b, 3);
    for (int i = 4; i < b.size() && i <= 7; ++i)
        plan.buildingDetail += QLatin1Char(' ') + b[i];
    return plan;
}

namespace {

QString trimmedField(const kit::TxCursor& t, const char* name) {
    return xTrim(t.field(QLatin1String(name)));
}

// Called only for a record that matched, so a failed lookup leaves the caller's three texts
// untouched.
void fillMatch(const kit::TxCursor& t, const QString& detail, QString& address1, QString& address2,
               QString& postCode) {
    address1 = QStringList{trimmedField(t, "SIDO"), trimmedField(t, "GUGUN"), trimmedField(t, "DNAME"),
                           trimmedField(t, "KBON")}
                   .join(QLatin1Char(' '));
    const QString sub = trimmedField(t, "KBU");
    // KBON "152" with KBU "3" gives "152-3"; with KBU empty or "0" it stays "152".
    if (!sub.isEmpty() && sub != QLatin1String("0")) address1 += QLatin1Char('-') + sub;
    address2 = detail + QStringLiteral(" (") + trimmedField(t, "DONG");
    const QString building = trimmedField(t, "KNAME");
    if (!building.isEmpty()) address2 += QLatin1Char(',') + building;
    address2 += QLatin1Char(')');
    postCode = xPostCodeForm(t.field(QStringLiteral("ZIPCODE")));
}

} // namespace

bool matchInTable(kit::TxCursor& t, const ZipMatchPlan& plan, QString& address1, QString& address2,
                  QString& postCode) {
    // The key ends with the lot's sub-number: a record matches when its ETC
    // is the key or goes on after a blank, so lot 12-3 never takes 12-34.
    if (!plan.key.isEmpty() && t.seek(plan.key)) {
        // The table must be ordered by ETC: records with the same beginning then lie together, and
        // the first one that does not begin with the key ends the search. Deleted records are
        // passed over without ending it.
        for (; !t.eof(); t.skip(1)) {
            const QString etc = xTrimRight(t.field(QStringLiteral("ETC")));
            if (!etc.startsWith(plan.key)) break;
            if (t.deleted()) continue;
            // The padding was trimmed off above, so equal sizes mean that the record ends with the
            // key. If it is longer, startsWith has already shown that the index is in range.
            if (etc.size() == plan.key.size() || etc[plan.key.size()] == QLatin1Char(' ')) {
                fillMatch(t, plan.detail, address1, address2, postCode);
                return true;
            }
        }
    }
    // The name must not be empty, because every KNAME contains an empty text and the first record
    // of the district would match.
    if (plan.buildingKey.isEmpty() || plan.buildingName.isEmpty()) return false;
    // The result of the seek is not needed: if nothing begins with the key, the first test in the
    // loop ends it.
    t.seek(plan.buildingKey);
    for (; !t.eof(); t.skip(1)) {
        if (!t.field(QStringLiteral("ETC")).startsWith(plan.buildingKey)) break;
        if (t.deleted()) continue;
        if (t.field(QStringLiteral("KNAME")).contains(plan.buildingName)) {
            fillMatch(t, plan.buildingDetail, address1, address2, postCode);
            return true;
        }
    }
    return false;
}

} // namespace qb::address

namespace {

// An empty text passes, so the callers check the length themselves.
bool allPostDigits(QStringView text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

QString xPostCodeForm(const QString& text) {
    const QString code = xTrim(text);
    // The length is compared first, which keeps code[head] within the text.
    const auto dashed = [&](int head, int tail) {
        return code.size() == head + 1 + tail && code[head] == QLatin1Char('-') &&
               allPostDigits(QStringView(code).left(head)) && allPostDigits(QStringView(code).mid(head + 1));
    };
    // "123456" becomes "123-456" and "164-89" becomes "16489". Both results come back unchanged
    // from a second call, so the function can be used on typed and on stored codes alike.
    if (code.size() == 6 && allPostDigits(code)) return code.left(3) + QLatin1Char('-') + code.mid(3);
    if (dashed(3, 2)) return code.left(3) + code.mid(4);
    return code;
}

bool xIsPostCode(const QString& text) {
    const QString code = xTrim(text);
    // Six digits without their hyphen are not complete here; they pass only after xPostCodeForm
    // has made "123-456" of them.
    if (code.size() == 5) return allPostDigits(code);
    return code.size() == 7 && code[3] == QLatin1Char('-') && allPostDigits(QStringView(code).left(3)) &&
           allPostDigits(QStringView(code).mid(4));
}

void xPostCodeBox(TxEdit* box) {
    box->SetTextFormat(QString());
    box->SetMaxLength(7);
    box->SetImeMode(TxEdit::ImeMode::Alpha);
    box->OnKeyPress = [](QChar& c) {
        // Characters below 0x20, such as Backspace and Enter, must get through; any other refused
        // character is replaced by a null one.
        if (c.unicode() >= 0x20 && !c.isDigit() && c != QLatin1Char('-')) c = QChar();
    };
    box->OnExit = [box] {
        const QString form = xPostCodeForm(box->Text());
        if (form != box->Text()) box->SetText(form);
    };
}

bool xMatchZipCode(const QString& folder, const QString& address, QString& address1, QString& address2,
                   QString& postCode) {
    const auto plan = qb::address::zipMatchPlan(address);
    if (!plan) return false;
    // A province whose table is not installed is no match; its open routine
    // would otherwise fail on the missing file.
    if (!qb::paths::exists(qb::tables::tablePath(qb::tables::table(plan->table), folder).path()))
        return false;
    qb::tables::DataSet ds(plan->table + QStringLiteral(".DBF"));
    OpenZIPAREA(folder, ds, false, false);
    // matchInTable stops at the first record that does not begin with its key, so the order must
    // be set before the call.
    ds.setOrderTag(QStringLiteral("ETC"));
    return qb::address::matchInTable(ds, *plan, address1, address2, postCode);
}
