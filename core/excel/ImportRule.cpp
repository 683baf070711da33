/*
 * Turns the cells of a sheet row into values the tables can hold, and decides whether the row is
 * added, rewritten, left out or refused. An importer wraps each row in row(); the body reads cells
 * through the cell functions and answers with an outcome, mostly from store(), while a cell that
 * cannot be taken throws RowRefused, which row() turns into a counted refusal. store() builds the
 * key as the fields hold it, looks up the earlier records with matches() and writes. Log lines
 * gather in memory and reach the disk only in finish(), so a run dropped without it leaves no log.
 */
#include "core/excel/ImportRule.h"

#include "core/kit/xEdit.h"
#include "core/kit/xEditLib.h"
#include "core/module/xModule.h"
#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "platform/text/cp949.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace qb::excel {

namespace {

// Indexed by int(RowOutcome), so the order must follow the enum: Skipped is 3, Refused 4,
// DiskRefused 5. The other outcomes never look up a kind here.
const char* const kLogKinds[] = {"", "", "", "중복", "오류", "저장실패"};
const char* const kCutKind = "잘림";
const char* const kDoubtKind = "중복의심";
// Refused rows named in the closing message; the log has them all.
constexpr int kShownRefusals = 10;

bool hasDigit(const QString& text) {
    for (QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

QString named(const QString& caption, const QString& cell) {
    return caption + QStringLiteral(" \"") + xTrim(cell) + QStringLiteral("\"");
}

// The whole table while a row finds its records and is written: a window's
// filter (one account, one state) would hide records that hold the key.
class AllRecords {
  public:
    explicit AllRecords(tables::DataSet& table) : m_table(table), m_query(table.query()) {
        if (!m_query.isEmpty()) m_table.setQuery(QString());
    }
    // Runs on every way out of store() and storedBefore(), thrown errors included, so the window
    // gets its filter back after a refused row too.
    ~AllRecords() {
        if (!m_query.isEmpty() && m_table.active()) m_table.setQuery(m_query);
    }
    AllRecords(const AllRecords&) = delete;
    AllRecords& operator=(const AllRecords&) = delete;

  private:
    tables::DataSet& m_table;
    QString m_query;
};

} // namespace

// The width is checked after trimming, so blanks around a number do not get it refused. A
// left-padded part loses blanks on both sides, any other part only those at its end, so leading
// blanks of a text stay part of the key. With width 5, padLeft and fill '0', " 42 " becomes
// "00042".
std::optional<QString> StoredKey(const KeyPart& part, int width) {
    const QString value = part.padLeft ? xTrim(part.value) : xTrimRight(part.value);
    if (part.refuseLonger && cp949::byteLength(value) > width) return std::nullopt;
    const QString cut = cp949::left(value, width);
    return part.padLeft ? xPadLeft(cut, width, part.fill) : cp949::fit(cut, width, part.fill);
}

namespace {

// Refuses a cell that holds an error or a formula without a value.
void refuseFlagged(const SheetCell& cell, const QString& caption) {
    // Uses shown(), because text() would itself throw for an error cell. A formula with an empty
    // value is refused here although text() lets it through; a boolean passes, so a caller that
    // cannot take one must check for it.
    if (const QString why = FlagReason(cell); !why.isEmpty())
        throw RowRefused(named(caption, cell.shown()) + QStringLiteral(" : ") + why);
}

// Takes 0 to 9 only, unlike hasDigit(), whose isDigit() also accepts the digits of other scripts.
// An empty text is not a number.
bool allDigits(QStringView t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits with their leading 0 that make a Korean number with an area,
// mobile or service code.
bool withAreaCode(const QString& d) {
    const qsizetype n = d.size();
    // The length test comes first, as it makes the reads of d[1] and d[2] valid.
    if (n < 9 || d[0] != u'0') return false;
    const QChar a = d[1], b = d[2];
    // The two-digit code 02 is followed by seven or eight digits; the three-digit codes below take
    // the same, hence 10 or 11, and 050x has four digits of code, hence 11 or 12.
    if (a == u'2') return n == 9 || n == 10;                                             // Seoul
    if (a >= u'3' && a <= u'6' && b >= u'1' && b <= u'5') return n == 10 || n == 11;     // other areas
    if (a == u'1' && QStringView(u"016789").contains(b)) return n == 10 || n == 11;      // mobiles
    if ((a == u'7' || a == u'8') && b == u'0') return n == 10 || n == 11;                // 070, 080
    if (a == u'5' && b == u'0') return n == 11 || n == 12;                               // 050x
    return false;
}

// Digits that make a number as they stand: a local number without its area
// code, or a nationwide one such as 1588-xxxx.
bool withoutAreaCode(const QString& d) {
    if (d.size() == 8 && (d.startsWith(u"15") || d.startsWith(u"16") || d.startsWith(u"18"))) return true;
    // The size is tested before d[0] is read, so an empty text is simply no number.
    return (d.size() == 7 || d.size() == 8) && d[0] >= u'2' && d[0] <= u'9';
}

} // namespace

QString UnreadableSheetText(const xls::ReadResult& read) {
    return QStringLiteral("엑셀파일을 열 수 없습니다.\r\r") + read.error;
}

QString ByteLimitText(int width) {
    return QStringLiteral("%1바이트까지입니다 (한글은 2바이트)").arg(width);
}

// The conversion to QString, isEmpty() and both comparisons go through here, so even comparing an
// error cell with a text refuses the row.
const QString& SheetCell::text() const {
    if (!readable()) {
        const QString why = FlagReason(*this);
        throw RowRefused(m_caption.isEmpty() ? why : named(m_caption, m_text) + QStringLiteral(" : ") + why);
    }
    return m_text;
}

// Must read the cell through shown(): text() calls this function for its reason, and calling it
// back would never end. A boolean gets no reason.
QString FlagReason(const SheetCell& cell) {
    switch (cell.flag()) {
    case xls::CellFlag::Error:
        return QStringLiteral("오류 값 ") + cell.shown();
    case xls::CellFlag::Empty:
        return QStringLiteral("수식의 값이 없습니다");
    case xls::CellFlag::NoValue:
        return QStringLiteral("수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)");
    default:
        return QString();
    }
}

QString DateCell(const SheetCell& cell, const QString& caption) {
    refuseFlagged(cell, caption);
    // A boolean's text may hold no digit, and the next check would then take it for an empty date.
    if (cell.flag() == xls::CellFlag::Boolean)
        throw RowRefused(named(caption, cell.shown()) + QStringLiteral(" : 날짜가 아닙니다"));
    if (!hasDigit(cell)) return QString();
    QString d = xParseDate(cell);
    // Both separators must be the same: "2024-01-02" becomes "2024.01.02", while a mixed
    // "2024-01/02" is left as it is and fails the check below.
    if (d.size() >= 10 && (d[4] == QLatin1Char('-') || d[4] == QLatin1Char('/')) && d[7] == d[4]) {
        d[4] = QLatin1Char('.');
        d[7] = QLatin1Char('.');
    }
    // A date cell of a sheet may carry its time ("2024-01-02 13:45:00").
    if (d.size() > 10 && d[10] == QLatin1Char(' ')) d.truncate(10);
    // Also catches days that do not exist, such as 2023.02.30, which have the right shape.
    if (!QDate::fromString(d, QStringLiteral("yyyy.MM.dd")).isValid())
        throw RowRefused(named(caption, cell) + QStringLiteral(" : 날짜가 아닙니다"));
    return d;
}

qint64 NumberCell(const SheetCell& cell, const QString& caption) {
    refuseFlagged(cell, caption);
    const auto refuse = [&] { return RowRefused(named(caption, cell) + QStringLiteral(" : 숫자가 아닙니다")); };
    QString t = xTrim(cell.text());
    // A whole number written by a spreadsheet may end in ".0".
    if (const qsizetype dot = t.indexOf(QLatin1Char('.')); dot >= 0) {
        const QStringView decimals = QStringView(t).mid(dot + 1);
        // "12.0" becomes "12". "12.5" and "12." keep their point and are refused by the digit
        // check below.
        if (!decimals.isEmpty() && std::all_of(decimals.begin(), decimals.end(), [](QChar c) { return c == u'0'; }))
            t.truncate(dot);
    }
    if (t.isEmpty()) return 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    // The sign is taken off first, so "-1,200" gives the groups "1" and "200". A lone "-" gives
    // one empty group, which allDigits() refuses.
    const QStringList groups = QStringView(t).mid(negative ? 1 : 0).toString().split(QLatin1Char(','));
    // Commas only between thousands: "1,200,000", never "1,2,3" or "12,34".
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!allDigits(groups[i])) throw refuse();
        if (groups.size() > 1 && (i == 0 ? groups[i].size() > 3 : groups[i].size() != 3)) throw refuse();
    }
    const QString digits = groups.join(QString());
    // Any 18 digits fit a qint64, so the conversion below cannot overflow. Leading zeros count
    // towards the 18.
    if (digits.size() > 18) throw refuse();
    return negative ? -digits.toLongLong() : digits.toLongLong();
}

QString CodeCell(const SheetCell& cell, int width, const QString& caption) {
    refuseFlagged(cell, caption);
    const QString t = xTrim(cell.text());
    // The width is in CP949 bytes, so six Hangul syllables, 12 bytes, are refused for a field of
    // 10.
    if (cp949::byteLength(t) > width) throw RowRefused(named(caption, cell) + QStringLiteral(" : ") + ByteLimitText(width));
    return t;
}

QString PhoneCell(const SheetCell& cell, const QString& caption) {
    refuseFlagged(cell, caption);
    const QString t = xTrim(cell.text());
    // A plain cell that is empty, has dashes or starts with 0 lost no digit to the spreadsheet and
    // goes back as typed, untrimmed.
    if (cell.flag() == xls::CellFlag::None && (!allDigits(t) || t.startsWith(u'0'))) return cell.text();
    if (allDigits(t)) {
        // The lost 0 is tried before the local reading, and the order decides: "21234567" becomes
        // "021234567", not "2123-4567". "1012345678" becomes "01012345678".
        if (withAreaCode(QLatin1Char('0') + t)) return QLatin1Char('0') + t;
        // The dash goes before the last four digits: "15881234" gives "1588-1234" and "2345678"
        // gives "234-5678".
        if (withoutAreaCode(t)) return t.left(t.size() - 4) + QLatin1Char('-') + t.right(4);
    }
    throw RowRefused(named(caption, cell) + QStringLiteral(" : 전화번호가 아닙니다"));
}

QString PostcodeCell(const SheetCell& cell, const QString& caption) {
    refuseFlagged(cell, caption);
    const QString t = xTrim(cell.text());
    return t.size() == 4 && allDigits(t) ? QLatin1Char('0') + t : t;
}

QString MaskedPhone(ImportRun& run, const QString& typed, const QString& mask, const QString& field) {
    if (xDigits(typed).isEmpty()) return MaskedValue(QString(), mask);
    const QString shaped = xPhoneFormat(typed);
    const QString stored = MaskedValue(shaped, mask);
    // Comparing the number of digits shows whether the mask dropped some, whatever dashes or
    // blanks it added.
    if (xDigits(stored).size() >= xDigits(typed).size()) return stored;
    // A first group longer than the box's (1588-1234 in a mobile's box of
    // three): the number as written keeps every digit where it fits the
    // field, which is as wide as the box.
    const QString whole = xTrim(shaped);
    if (cp949::byteLength(whole) <= mask.size()) return whole;
    // The cut is only noted here; store() or written() logs it once the row is stored, so this
    // must run while that row is being handled.
    run.noteCut(field, typed);
    return stored;
}

QString MaskedValue(const QString& value, const QString& mask) {
    const xEditLib::EditMask m(mask);
    // The mask works on CP949 bytes, so the value is encoded before it is laid into the mask and
    // decoded afterwards.
    const QString text = cp949::decode(m.valueText(m.layValue(cp949::encode(value))));
    // A telephone box without a number gives none (TxEdit::Text).
    return TxEdit::IsPhoneFormat(mask) ? xPhoneValue(text) : text;
}

ImportRun::ImportRun(QString choice, QString logFile)
    : m_choice(std::move(choice)), m_logFile(std::move(logFile)) {}

ImportRun::~ImportRun() = default;

QString ImportRun::defaultLogFile() {
    return QDir::home().filePath(QStringLiteral("DVERR.TXT"));
}

int ImportRun::rows() const {
    int n = 0;
    for (int c : m_counts)
        n += c;
    return n;
}

RowOutcome ImportRun::row(int sheetRow, const std::function<RowOutcome()>& body) {
    // Name and cuts belong to one row; left standing, they would be listed under the next one.
    m_sheetRow = sheetRow;
    m_rowName.clear();
    m_cuts.clear();
    RowOutcome outcome;
    // DiskRefused is caught ahead of qb::Error so that a disk failure is counted apart from rows
    // that do not fit. RowRefused is a qb::Error and ends in refuse().
    try {
        outcome = body();
    } catch (const tables::DiskRefused& e) {
        outcome = diskRefused(QString(), e.text());
    } catch (const qb::Error& e) {
        outcome = refuse(QString(), e.text());
    } catch (const std::exception& e) {
        outcome = refuse(QString(), QString::fromUtf8(e.what()));
    }
    // The only place that counts. refuse(), skip() and store() log and return an outcome, so the
    // body must hand that outcome back for the totals to agree with the log.
    ++m_counts[int(outcome)];
    return outcome;
}

RowOutcome ImportRun::refuse(const QString& name, const QString& reason) {
    const QString what = name.isEmpty() ? m_rowName : name;
    log(QString::fromUtf8(kLogKinds[int(RowOutcome::Refused)]), what, reason);
    // A \r in the reason becomes a blank, so that it does not break the refusal's line in the
    // closing text.
    if (m_refusals.size() <= kShownRefusals)
        m_refusals << QString::number(m_sheetRow) + QStringLiteral("행 ") + (what.isEmpty() ? QString() : what + QStringLiteral(" - ")) +
                          QString(reason).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return RowOutcome::Refused;
}

RowOutcome ImportRun::diskRefused(const QString& name, const QString& text) {
    const QString what = name.isEmpty() ? m_rowName : name;
    log(QString::fromUtf8(kLogKinds[int(RowOutcome::DiskRefused)]), what,
        QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    if (m_diskText.isEmpty()) m_diskText = text;
    return RowOutcome::DiskRefused;
}

RowOutcome ImportRun::skip(const QString& what) {
    log(QString::fromUtf8(kLogKinds[int(RowOutcome::Skipped)]), what, QStringLiteral("이미 있는 자료입니다"));
    return RowOutcome::Skipped;
}

void ImportRun::noteDoubt(const QString& what, const QString& reason) {
    log(QString::fromUtf8(kDoubtKind), what.isEmpty() ? m_rowName : what, reason);
    // Each doubt is logged, but a row with several counts once. m_doubtRow starts at 0, so this
    // relies on sheet rows being numbered from 1.
    if (m_doubtRow == m_sheetRow) return;
    m_doubtRow = m_sheetRow;
    ++m_doubtRows;
}

void ImportRun::log(const QString& kind, const QString& what, const QString& reason) {
    // Kept until the run finishes: an import without a line leaves the file alone.
    ++m_logged;
    QString line = xIntToStrPad(m_logged, 4) + QStringLiteral("  [") + kind + QStringLiteral("] ");
    // The row number is still 0 before the first call of row(), and such a line goes without one.
    if (m_sheetRow > 0) line += QString::number(m_sheetRow) + QStringLiteral("행 ");
    if (!what.isEmpty()) line += what + QStringLiteral(" - ");
    line += QString(reason).replace(QLatin1Char('\r'), QLatin1Char(' ')) + QStringLiteral("\r\n\r\n");
    m_log += cp949::encode(line);
}

ImportRun::Resolved ImportRun::resolve(tables::DataSet& table, const RowKey& key) const {
    Resolved r;
    // The id is built from the stored forms, so cells that differ only in padding are the same
    // key: "42" and "042" in a field of 5 filled with '0' both give "00042".
    r.id = table.tableName() + QLatin1Char('|') + key.tag;
    // Rows that meet stored records ("over", "skip") never meet them by a cut
    // text: a text cut to its field could be another record's key. Rows that
    // are only added keep the text cut, listed as such.
    const bool matching = m_choice != QLatin1String("init");
    for (const KeyPart& part : key.parts) {
        const int width = table.fieldWidth(part.field);
        const std::optional<QString> stored =
            StoredKey(matching ? KeyPart(part.field, part.value, true, part.padLeft, part.fill, part.caption) : part,
                      width);
        // Nothing of the run has changed yet, so a row refused here takes no place among the rows
        // of its key.
        if (!stored)
            throw RowRefused(named(part.caption.isEmpty() ? m_captions.value(part.field, part.field) : part.caption,
                                   part.value) +
                             QStringLiteral(" : ") + ByteLimitText(width));
        r.stored << *stored;
        r.id += QLatin1Char('|') + *stored;
    }
    return r;
}

// The caller must hold an AllRecords, or a filter would falsify both the count and the search. The
// table is left on the key's tag and at the record where the scan stopped.
QList<qint64> ImportRun::matches(tables::DataSet& table, const RowKey& key, const Resolved& r) {
    // Records appended by this run lie beyond the count taken at its first touch.
    const auto it = m_before.constFind(&table);
    // Kept by the address of the DataSet, so a table must stay the same object through the run.
    // Records an importer appends before its first store() or storedBefore() on the table would
    // count as stored earlier.
    const qint64 before = it != m_before.cend() ? *it : *m_before.insert(&table, table.recCount());
    if (table.tagName(table.order()).compare(key.tag, Qt::CaseInsensitive) != 0) table.setOrderTag(key.tag);
    QString seek;
    // Needs tagParts to be no more than the number of parts.
    for (int i = 0; i < key.tagParts; ++i)
        seek += r.stored[i];
    QList<qint64> out;
    if (before == 0) return out;
    table.seek(seek);
    for (; !table.eof(); table.skip(1)) {
        bool inTag = true, all = true;
        // A difference in a tag part means the scan has left the key's stretch of the index and
        // ends it; a difference in a later part only passes over the record. With tagParts 2 of 3
        // parts, a differing third part lets the scan go on.
        for (qsizetype i = 0; i < key.parts.size(); ++i) {
            if (table.field(key.parts[i].field) == r.stored[i]) continue;
            all = false;
            if (i < key.tagParts) inTag = false;
        }
        if (!inTag) break;
        if (all && !table.deleted() && table.recNo() <= before) out << table.recNo();
    }
    return out;
}

QString ImportRun::updateKey(const KeyPart& part, int width) {
    const QString caption = part.caption.isEmpty() ? m_captions.value(part.field, part.field) : part.caption;
    const std::optional<QString> stored = StoredKey(part, width);
    if (!stored) throw RowRefused(named(caption, part.value) + QStringLiteral(" : ") + ByteLimitText(width));
    // The id holds the field but not the table, so equal field names share their numbers within a
    // run.
    const QString id = QStringLiteral("update|") + part.field + QLatin1Char('|') + *stored;
    if (const auto it = m_seenRow.constFind(id); it != m_seenRow.cend())
        throw RowRefused(named(caption, part.value) + QStringLiteral(" : %1행과 같은 번호입니다").arg(*it));
    // Entered before anything is written, so a later row with this number is refused even if the
    // present row fails afterwards. The refusal names the first row that had it.
    m_seenRow.insert(id, m_sheetRow);
    return *stored;
}

QList<qint64> ImportRun::storedBefore(tables::DataSet& table, const RowKey& key) {
    // Asking does not add to m_seen, so a store() of the same key afterwards still meets the first
    // record.
    const AllRecords all(table);
    return matches(table, key, resolve(table, key));
}

RowOutcome ImportRun::store(tables::DataSet& table, const RowKey& key, const std::function<void()>& write,
                            const QString& what) {
    QString name = what;
    // A row without a name is called by its key, the parts joined as in "A01 / 17".
    if (name.isEmpty())
        for (const KeyPart& part : key.parts)
            name += (name.isEmpty() ? QString() : QStringLiteral(" / ")) + xTrim(part.value);
    Resolved r;
    try {
        r = resolve(table, key);
    } catch (const RowRefused& e) {
        // Refused here rather than left to row(), which does not know the name built from the key.
        return refuse(name, e.text());
    }
    // nth counts the earlier rows of this key, from 0. With stored records 5 and 9 under "over",
    // the first row rewrites 5, the second 9, and the third, nth being 2, is added. The place is
    // taken before the write, so a row whose write fails still uses up its record.
    const int nth = m_seen.value(r.id);
    m_seen.insert(r.id, nth + 1);
    if (key.unique && nth > 0)
        return refuse(name, QStringLiteral("%1행과 같은 번호입니다").arg(m_seenRow.value(r.id)));
    // For a unique key only its first row gets this far, which is the row the refusal above names.
    m_seenRow.insert(r.id, m_sheetRow);
    const AllRecords all(table);
    const QList<qint64> stored = matches(table, key, r);
    const bool present = nth < stored.size();
    // Any choice other than "over" leaves a present record alone.
    if (present && m_choice != QLatin1String("over")) return skip(name);
    // matches() has moved the table, so the record must be found again by its number before it is
    // rewritten.
    if (present) table.go(stored[nth]);
    m_adding = !present;
    // The sheet's texts the fields cut, listed once the record is written.
    table.setCutWatch([this](const QString& field, const QString& text) { noteCut(field, text); });
    // The watch holds a pointer to this run and must not stay on the table after the call,
    // whichever way it ends.
    const auto unwatch = qScopeGuard([&] { table.setCutWatch({}); });
    try {
        table.writeRecord(!present, write);
    } catch (const tables::UnfitValue& e) {
        // Captions are looked up by the trimmed field name; a field without one is called by a
        // general word, so that its own name is not shown to the user.
        const QString caption = m_captions.value(e.where.field.trimmed(), QStringLiteral("값"));
        return refuse(name, named(caption, e.where.value) +
                                (e.notNumber ? QStringLiteral(" : 숫자가 아닙니다")
                                             : QStringLiteral(" : %1자리까지입니다").arg(e.where.width)));
    } catch (const tables::DiskRefused& e) {
        return diskRefused(name, e.text());
    } catch (const qb::Error& e) {
        return refuse(name, e.text());
    }
    // Reached only after the write went through, so a refused row lists no cuts.
    return written(table, !present, name);
}

RowOutcome ImportRun::written(const tables::DataSet& table, bool added, const QString& what) {
    for (const auto& [field, text] : std::as_const(m_cuts))
        log(QString::fromUtf8(kCutKind), what,
            named(m_captions.value(field), text) + QStringLiteral(" : ") +
                QStringLiteral("%1바이트까지만 저장되었습니다 (한글은 2바이트)").arg(table.fieldWidth(field)));
    // A row counts once, however many of its texts were cut.
    if (!m_cuts.isEmpty()) ++m_cutRows;
    return added ? RowOutcome::Added : RowOutcome::Updated;
}

void ImportRun::noteCut(const QString& field, const QString& text) {
    if (!m_captions.contains(field)) return;
    // The first text noted for a field wins, so a telephone noted by MaskedPhone() as typed is not
    // replaced by the shaped text if the field reports a cut as well.
    for (const auto& cut : std::as_const(m_cuts))
        if (cut.first == field) return;
    m_cuts.append({field, text});
}

QString ImportRun::closingText() const {
    return closing(m_logged > 0);
}

QString ImportRun::finish() {
    // The log holds this run's lines only: the lines of an earlier run would read as this
    // one's, so a clean run leaves it empty.
    if (m_logged == 0 && !QFileInfo::exists(m_logFile)) return closing(false);
    // Also runs for a clean run when the file already exists: m_log is empty then and clears the
    // earlier lines.
    const fileio::Written written = fileio::writeWhole(m_logFile, m_log, fileio::Sync::Flushed);
    if (written) return closing(m_logged > 0);
    // The place of the log is left out here, since the file does not hold this run's lines.
    return closing(false) + QStringLiteral("\r\r제외된 자료와 그 사유를 저장할 수 없습니다.\r") +
           written.detail();
}

QString ImportRun::closing(bool withLog) const {
    const QString cr = QStringLiteral("\r");
    const int added = count(RowOutcome::Added), updated = count(RowOutcome::Updated);
    QString text = QStringLiteral("전체 자료갯수 %1중에 ").arg(rows()) + cr +
                   QStringLiteral("자료가 공백이라서 제외된 자료가 %1개 이고").arg(count(RowOutcome::Blank)) + cr +
                   QStringLiteral("자료가 맞지 않아 제외된 자료가 %1개 이고").arg(count(RowOutcome::Refused)) + cr +
                   QStringLiteral("기존에 존재하는 자료라서 제외된 자료가 %1개 입니다.").arg(count(RowOutcome::Skipped)) +
                   cr + cr + QStringLiteral("새로 추가된 자료가 %1개, 덮어쓴 자료가 %2개로").arg(added).arg(updated) +
                   cr;
    // Rows the disk refused are no rows that do not fit, and such a run is no normal one.
    const int disk = count(RowOutcome::DiskRefused);
    // The number handled is added plus updated; the cut and doubtful rows named below are part of
    // it, not further rows.
    text += disk ? QStringLiteral("%1개의 자료만 처리되었습니다.").arg(added + updated)
                 : QStringLiteral("정상적으로 %1개의 자료가 처리되었습니다.").arg(added + updated);
    if (m_cutRows > 0)
        text += cr + QStringLiteral("그 중 %1개는 글자가 칸보다 길어서 잘린 채 저장되었습니다 (잘림).").arg(m_cutRows);
    if (m_doubtRows > 0)
        text += cr + QStringLiteral("그 중 %1개는 이미 있는 자료와 같을 수 있으니 확인하십시오 (중복의심).").arg(m_doubtRows);
    if (disk)
        text += cr + cr + QStringLiteral("디스크에 저장하지 못하여 제외된 자료가 %1개 있습니다.").arg(disk) + cr +
                m_diskText;
    if (!m_refusals.isEmpty()) {
        text += cr;
        for (qsizetype i = 0; i < std::min<qsizetype>(m_refusals.size(), kShownRefusals); ++i)
            text += cr + m_refusals[i];
        // Counts refused rows rather than the kept texts, which are limited: with 25 refused, ten
        // are named and the line says 15 more.
        if (count(RowOutcome::Refused) > kShownRefusals)
            text += cr + QStringLiteral("... 외 %1개").arg(count(RowOutcome::Refused) - kShownRefusals);
    }
    if (withLog)
        text += cr + cr + QStringLiteral("제외된 자료와 그 사유는 ") + QDir::toNativeSeparators(logFile()) +
                QStringLiteral(" 에 있습니다.");
    return text;
}

} // namespace qb::excel
