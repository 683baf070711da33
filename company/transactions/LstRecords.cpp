/*
 * Keeps the transaction rows of an owner together with the running balance stored in each of them,
 * and prepares the lists, texts and filters built from them. A save or a deletion first changes
 * the row and then lets RecalcLstBalance walk the owner's rows from the first, so the balance
 * column is derived data. The owner key finds the rows of one owner, while the kind letter alone
 * selects the rows of a period. Sums and products are worked out in 128 bits and clamped to 64;
 * whether a balance fits its field is checked separately.
 */
#include "company/transactions/LstRecords.h"

#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <limits>

namespace qb::company {

namespace {

const QString kLstKeyField = QStringLiteral("ZNLST01");
const QString kLstBalanceField = QStringLiteral("ZNLST07");

// Only the length of a mask counts in LstMoney: these 14 characters put five blanks before
// "1,234,567".
const QString kLstAmountMask = QStringLiteral("99,999,999,999");

// Stops at the nearest 64-bit limit instead of wrapping round, so a huge debt can't turn into a
// credit.
qint64 lstClamp(__int128 v) {
    constexpr qint64 hi = std::numeric_limits<qint64>::max();
    constexpr qint64 lo = std::numeric_limits<qint64>::min();
    return v > hi ? hi : v < lo ? lo : qint64(v);
}

QString lstMoney(qint64 value, const QString& mask) {
    return LstMoney(value, mask);
}

// Whether a whole number fits a numeric field of `width` characters.
bool lstFits(qint64 value, int width) {
    // The minus sign takes a place too: -1234 needs a width of 5.
    return QString::number(value).size() <= width;
}

// The company columns both overviews show, from ZNM01 to ZNM28.
QStringList lstCompanyColumns(const tables::DataSet& corps) {
    auto t = [&corps](const char* f) { return xTrimRight(corps.shownField(QLatin1String(f))); };
    // "As stored": leading blanks kept, the field's padding not.
    auto s = t;
    // Thirteen values in the order of the captions. LstReceivableRows takes the first one out by
    // index and LstPeriodRows pads with thirteen blanks, so a column added or moved here has to be
    // followed in both and in the captions.
    return {xTrim(t("ZNM01")), xTrim(t("ZNM04")), s("ZNC08"),        s("ZNM13"),        s("ZNC18"),
            s("ZNM12"),        s("ZNC19"),        s("ZNM21"),        xTrim(t("ZNM22")), xTrim(t("ZNM23")),
            xTrim(t("ZNM27")), xTrim(t("ZNM29")), xTrim(t("ZNM28"))};
}

} // namespace

// The number is joined untrimmed: its padding keeps the kind letter at a fixed place, and
// LstPeriodRows cuts the number back out by length.
QString LstOwnerKey(const QString& ownerNo, const QString& kind) {
    return ownerNo + kind;
}

QString LstOwnerFilter(const QString& ownerKey) {
    return QStringLiteral("ZNLST01 = ") + xQuoted(ownerKey);
}

// Leaves ZNLST07 and ZNLST08 alone: the balance belongs to RecalcLstBalance, and SaveLstEntry sets
// the other for a new row.
void WriteLstEntry(tables::DataSet& table, const QString& ownerNo, const QString& kind, const LstEntry& e) {
    if (!ownerNo.isEmpty()) {
        table.setField(kLstKeyField, LstOwnerKey(ownerNo, kind));
        // The kind is stored a second time on its own, so that LstPeriodRows can test it without
        // taking the key apart.
        table.setField(QStringLiteral("ZNLST13"), kind);
    }
    table.setField(QStringLiteral("ZNLST02"), e.date);
    table.setField(QStringLiteral("ZNLST03"), e.content);
    table.setInteger(QStringLiteral("ZNLST04"), e.amount);
    table.setInteger(QStringLiteral("ZNLST05"), e.unpaid);
    table.setInteger(QStringLiteral("ZNLST06"), e.paid);
    table.setField(QStringLiteral("ZNLST09"), e.note);
    table.setInteger(QStringLiteral("ZNLST10"), e.price);
    table.setInteger(QStringLiteral("ZNLST11"), e.qty);
    table.setInteger(QStringLiteral("ZNLST12"), e.vat);
    table.setField(QStringLiteral("ZNLST88"), e.memo);
}

LstEntry ReadLstEntry(const tables::DataSet& table) {
    LstEntry e;
    e.date = table.fieldTrim(QStringLiteral("ZNLST02"));
    e.content = xTrim(table.field(QStringLiteral("ZNLST03")));
    e.note = xTrim(table.field(QStringLiteral("ZNLST09")));
    e.amount = table.integer(QStringLiteral("ZNLST04"));
    e.unpaid = table.integer(QStringLiteral("ZNLST05"));
    e.paid = table.integer(QStringLiteral("ZNLST06"));
    e.price = table.integer(QStringLiteral("ZNLST10"));
    e.qty = table.integer(QStringLiteral("ZNLST11"));
    e.vat = table.integer(QStringLiteral("ZNLST12"));
    // The memo is not trimmed here, unlike the content and the note: its blanks and line ends are
    // part of the text.
    e.memo = table.field(QStringLiteral("ZNLST88"));
    return e;
}

namespace {
// Turns a failed recompute into a message, because the row itself has been written or deleted by
// then and an exception would look like a failed save.
QString lstRecalcAfterWrite(const QString& dataFolder, const QString& ownerKey) {
    try {
        RecalcLstBalance(dataFolder, ownerKey);
    } catch (const qb::Error& e) {
        return e.text();
    }
    return QString();
}
} // namespace

QString SaveLstEntry(tables::DataSet& table, bool isNew, const QString& ownerNo, const QString& kind,
                     const LstEntry& typed, const std::function<void()>& ownerCheck) {
    LstEntry entry = typed;
    // Replaces whatever the caller carried: amount 1,000 and paid 300 store 700, and a row without
    // an amount stores 0.
    entry.unpaid = LstUnpaid(entry.amount, entry.paid).value_or(0);
    auto write = [&](tables::DataSet& t) {
        // Runs before the first field is set, so an owner that fails the check stops the write
        // with no field touched.
        if (ownerCheck) ownerCheck();
        // A change keeps the row's owner as stored.
        WriteLstEntry(t, isNew ? ownerNo : QString(), kind, entry);
        if (isNew) t.setField(QStringLiteral("ZNLST08"), QStringLiteral("99:99"));
    };
    if (isNew)
        table.append(write);
    else
        table.change(write);
    // For a change too, the key comes from the arguments while the row keeps its stored one. The
    // caller must therefore pass the owner the row belongs to, or another owner's balances would
    // be recomputed.
    return lstRecalcAfterWrite(table.databaseName(), LstOwnerKey(ownerNo, kind));
}

QString DeleteLstRow(tables::DataSet& table, const QString& ownerKey) {
    table.writeRecord(false, [&table] { table.remove(); });
    // The rows after the deleted one still count it in their balances until this walk has passed
    // them.
    return lstRecalcAfterWrite(table.databaseName(), ownerKey);
}

// From 1,000, a sale of 500 with 200 paid has 300 unpaid and gives 1,300; a payment alone of 400
// then gives 900.
qint64 LstBalanceAfter(qint64 before, qint64 amount, qint64 unpaid, qint64 paid) {
    __int128 b = __int128(before) + unpaid;
    // With an amount, the payment is already inside the unpaid figure, and taking it off again
    // would count it twice.
    if (amount == 0) b -= paid;
    return lstClamp(b);
}

// Works in two passes: the first only reads and collects the new balances, the second writes those
// that differ. An owner without rows gives 0.
int RecalcLstBalance(const QString& dataFolder, const QString& ownerKey) {
    tables::DataSet t;
    OpenZNLST(dataFolder, t, true, false);
    // The walk needs this order: it brings the owner's rows together, and the loop ends at the
    // first row with another key.
    t.setOrderTag(kLstKeyField);
    struct Step {
        qint64 recNo, balance, stored;
    };
    QList<Step> steps;
    qint64 balance = 0;
    t.seek(ownerKey);
    // The key is compared whole, so ownerKey must carry the same padding as the stored field.
    for (; !t.eof() && t.field(kLstKeyField) == ownerKey; t.skip(1)) {
        balance = LstBalanceAfter(balance, t.integer(QStringLiteral("ZNLST04")), t.integer(QStringLiteral("ZNLST05")),
                                  t.integer(QStringLiteral("ZNLST06")));
        // The old balance is kept beside the new one, so the second pass can tell which rows need
        // no write.
        steps.append({t.recNo(), balance, t.integer(kLstBalanceField)});
    }
    // A balance the field cannot hold would stop the walk half-way.
    const int width = t.fieldWidth(kLstBalanceField);
    // Checked for the whole list before the first write, so a balance that is too wide leaves the
    // stored ones as they were.
    for (const Step& s : std::as_const(steps))
        if (!lstFits(s.balance, width))
            throw qb::Error(QStringLiteral("미수잔액이 너무 커서 계산할 수 없습니다: ") + QString::number(s.balance));
    int written = 0;
    for (const Step& s : std::as_const(steps)) {
        if (s.balance == s.stored) continue;
        // A row that can't be reached again by its record number is passed over and not counted.
        if (!t.go(s.recNo)) continue;
        t.change([&s](tables::DataSet& d) { d.setInteger(kLstBalanceField, s.balance); });
        ++written;
    }
    return written;
}

// ---------------------------------------------------------------- entry aids

qint64 LstVat(qint64 price) {
    // Integer division drops the remainder: 15,555 gives 1,555.
    return price / 10;
}

qint64 LstAmount(qint64 qty, qint64 price, qint64 vat) {
    // Widened before the sum and the product, since an overflow in 64 bits would have happened
    // before lstClamp could see it. Quantity 3, price 10,000 and VAT 1,000 give 33,000.
    return lstClamp(__int128(qty) * (__int128(price) + vat));
}

std::optional<qint64> LstUnpaid(qint64 amount, qint64 paid) {
    // No value differs from 0: the window shows an empty box for it, while the save stores 0. A
    // payment above the amount gives a negative figure: 1,000 less 1,500 is -500.
    if (amount == 0) return std::nullopt;
    return lstClamp(__int128(amount) - paid);
}

QString LstMoney(qint64 value, const QString& mask) {
    // Negated as an unsigned number, because the smallest qint64 has no positive counterpart in 64
    // bits.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: in 1234567 before
        // index 1 (six left) and index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    if (value < 0) grouped.prepend(QLatin1Char('-'));
    // An empty mask adds no padding, which FiguresFit uses for the figures in its message.
    return grouped.size() >= mask.size() ? grouped : xPadLeft(grouped, int(mask.size()));
}

// ---------------------------------------------------------------- options

LstOptions LstOptions::Read() {
    auto on = [](const char* key) {
        // A missing key counts as "Y"; a stored text other than exactly "Y" switches the option
        // off.
        return xReadString(LstSection, QLatin1String(key), QStringLiteral("Y")) == QLatin1String("Y");
    };
    LstOptions o;
    o.lastDate = on("LST02");
    o.vat = on("LST12");
    o.paid = on("LST06");
    return o;
}

void LstOptions::Write() const {
    auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    xWriteString(LstSection, QStringLiteral("LST02"), yn(lastDate));
    xWriteString(LstSection, QStringLiteral("LST12"), yn(vat));
    xWriteString(LstSection, QStringLiteral("LST06"), yn(paid));
}

// ---------------------------------------------------------------- overviews

QStringList LstReceivableCaptions() {
    return {QStringLiteral("순번"),         QStringLiteral("고객번호"),     QStringLiteral("업체명"),
            QStringLiteral("최근거래일"),   QStringLiteral("미수잔액"),     QStringLiteral("고객분류"),
            QStringLiteral("대표자명"),     QStringLiteral("대표자휴대폰"), QStringLiteral("담당자명"),
            QStringLiteral("담장자휴대폰"), QStringLiteral("담당직책"),     QStringLiteral("우편번호"),
            QStringLiteral("주소(행정구역)"), QStringLiteral("주소(상세주소)"), QStringLiteral("전화번호1"),
            QStringLiteral("전화번호2"),    QStringLiteral("팩스번호"),     QStringLiteral("자료위치")};
}

// Walks the companies in number order and looks up the last transaction of each; a company without
// rows of this kind, or with a balance of 0, is left out.
QList<QStringList> LstReceivableRows(const QString& dataFolder, const QString& kind) {
    tables::DataSet corps;
    tables::DataSet rows;
    OpenZNC(dataFolder, corps, false, false);
    OpenZNLST(dataFolder, rows, false, false);
    corps.setOrderTag(QStringLiteral("ZNM05"));
    rows.setOrderTag(kLstKeyField);
    QList<QStringList> list;
    // The last row of a company's key holds its latest balance.
    for (corps.goTop(); !corps.eof(); corps.skip(1)) {
        const QString key = LstOwnerKey(corps.field(QStringLiteral("ZNM05")), kind);
        // The key is compared again after the seek, so a row of a neighbouring owner is not taken
        // for this company's.
        if (!rows.seekLast(key) || rows.eof() || rows.field(kLstKeyField) != key) continue;
        const qint64 balance = rows.integer(kLstBalanceField);
        if (balance == 0) continue;
        const QStringList c = lstCompanyColumns(corps);
        // Numbered by the rows listed so far, so companies passed over leave no gap.
        QStringList r = {xIntToStrPad(list.size() + 1, 4), corps.field(QStringLiteral("ZNM05")), c[0],
                         rows.fieldTrim(QStringLiteral("ZNLST02")), lstMoney(balance, kLstAmountMask)};
        // The name c[0] already stands third; the other twelve values and the company's record
        // number complete the 18 columns.
        r << c.mid(1) << QString::number(corps.recNo());
        list.append(r);
    }
    return list;
}

QStringList LstPeriodCaptions() {
    QStringList c = {QStringLiteral("순번"),     QStringLiteral("적요일자"), QStringLiteral("거래내용"),
                     QStringLiteral("비고사항"), QStringLiteral("거래단가"), QStringLiteral("부가세"),
                     QStringLiteral("수량"),     QStringLiteral("거래금액"), QStringLiteral("입금금액"),
                     QStringLiteral("미수금액"), QStringLiteral("미수잔액"), QStringLiteral("고객번호"),
                     QStringLiteral("업체명")};
    // From the sixth caption on, both overviews share the company columns, which makes 13 + 13 =
    // 26.
    c << LstReceivableCaptions().mid(5);
    return c;
}

QList<QStringList> LstPeriodRows(const QString& dataFolder, const QString& kind, const QString& from,
                                 const QString& to) {
    tables::DataSet corps;
    tables::DataSet rows;
    OpenZNC(dataFolder, corps, false, false);
    OpenZNLST(dataFolder, rows, false, false);
    corps.setOrderTag(QStringLiteral("ZNM05"));
    // Date order mixes the owners, so the kind is tested row by row and the company is looked up
    // for each row.
    rows.setOrderTag(QStringLiteral("ZNLST02"));
    QList<QStringList> list;
    // The soft seek stops on the first row dated on or after the start.
    rows.seek(from);
    for (; !rows.eof(); rows.skip(1)) {
        const QString date = rows.fieldTrim(QStringLiteral("ZNLST02"));
        // Year, month and day with fixed widths sort as text in date order, so the first later
        // date ends the walk.
        if (date > to) break;
        if (rows.field(QStringLiteral("ZNLST13")) != kind) continue;
        auto money = [&rows](const char* f, const QString& mask) {
            return lstMoney(rows.integer(QLatin1String(f)), mask);
        };
        const QString owner = rows.field(kLstKeyField);
        QStringList r = {xIntToStrPad(list.size() + 1, 4),
                         date,
                         xTrim(rows.field(QStringLiteral("ZNLST03"))),
                         xTrim(rows.field(QStringLiteral("ZNLST09"))),
                         money("ZNLST10", QStringLiteral("999,999,999")),
                         money("ZNLST12", QStringLiteral("99,999,999")),
                         money("ZNLST11", QStringLiteral("99,999,999")),
                         money("ZNLST04", kLstAmountMask),
                         money("ZNLST06", kLstAmountMask),
                         money("ZNLST05", kLstAmountMask),
                         money("ZNLST07", kLstAmountMask),
                         owner};
        // Takes the kind letter off again; this relies on a stored number of ten characters.
        const QString number = owner.left(10);
        if (corps.seek(number) && corps.field(QStringLiteral("ZNM05")) == number)
            r << lstCompanyColumns(corps);
        else
            for (int k = 0; k < 13; ++k)
                r << QString();
        // The transaction's own record number here, where the other overview gives the company's.
        // The blanks above keep it in the last column when no company is found.
        r << QString::number(rows.recNo());
        list.append(r);
    }
    return list;
}

// ---------------------------------------------------------------- statement

LstStatement LstStatementOf(const QString& ownerNo, const QString& ownerName, const QString& kind,
                            const LstScope& scope) {
    LstStatement s;
    s.title = QStringLiteral("거래내역서 ( ") + xTrim(ownerName);
    s.filter = QStringLiteral("( ") + LstOwnerFilter(LstOwnerKey(ownerNo, kind)) + QStringLiteral(" )");
    switch (scope.mode) {
    case 1:
        s.title += QStringLiteral(", 일별:") + scope.from + QStringLiteral(" )");
        s.filter += QStringLiteral(" .and. ( ZNLST02 = ") + xQuoted(scope.from) + QStringLiteral(" )");
        break;
    case 2:
        s.title += QStringLiteral(", 월별:") + scope.from + QStringLiteral(" )");
        // Compares the first seven characters, "YYYY.MM", so scope.from has to hold a month in
        // that form.
        s.filter += QStringLiteral(" .and. ( substr(ZNLST02,1,7) = ") + xQuoted(scope.from) + QStringLiteral(" )");
        break;
    case 3:
        s.title += QStringLiteral(", 기간별:") + scope.from + QStringLiteral(" ~ ") + scope.to + QStringLiteral(" )");
        s.filter += QStringLiteral(" .and. ( ZNLST02 >= ") + xQuoted(scope.from) + QStringLiteral(" .and. ZNLST02 <= ") +
                    xQuoted(scope.to) + QStringLiteral(" )");
        break;
    case 4:
        s.title += QStringLiteral(" )");
        break;
    default:
        // A mode outside 1 to 4 leaves before the content and note conditions are added.
        return s;
    }
    // The content matches exactly: padded to the field's width, so that a
    // longer content that begins with it does not match.
    if (!xIsBlank(scope.content))
        s.filter += QStringLiteral(" .and. ( ZNLST03 = ") + xQuoted(cp949::fit(scope.content, 52)) +
                    QStringLiteral(" )");
    // The $ operator asks whether the left text occurs in the right one, so the trimmed note may
    // stand anywhere in the field.
    if (!xIsBlank(scope.note))
        s.filter += QStringLiteral(" .and. ( ") + xQuoted(xTrim(scope.note)) + QStringLiteral(" $ ZNLST09 )");
    return s;
}

// ---------------------------------------------------------------- statement settings

namespace {
const QString kLstIniSection = QStringLiteral("ZNLST");
QString lstIniFile() {
    return xProgramLogFile(QStringLiteral("ZNLST.INI"));
}
} // namespace

LstPrintSettings LstPrintSettings::Read() {
    const IniFile ini(lstIniFile());
    LstPrintSettings s;
    s.form = ini.readString(kLstIniSection, QStringLiteral("FORM"), QStringLiteral("0"));
    s.line = ini.readString(kLstIniSection, QStringLiteral("GLINE"), QStringLiteral("_"));
    s.lineOn = ini.readString(kLstIniSection, QStringLiteral("GLineOK"), QStringLiteral("N")) == QLatin1String("Y");
    return s;
}

bool LstPrintSettings::Write() const {
    // Made first, because a file can't be created in a folder that does not exist.
    paths::makeDir(xProgramLogDir());
    return writeIniEntries(lstIniFile(), kLstIniSection,
                           {{QStringLiteral("FORM"), form},
                            {QStringLiteral("GLineOK"), lineOn ? QStringLiteral("Y") : QStringLiteral("N")},
                            {QStringLiteral("GLINE"), line}});
}

QString LstPrintSettings::PrintedLine() const {
    return line == QLatin1String("_") ? QString() : line;
}

QString LstPrintSettings::TemplateName() const {
    const QString f = xTrim(form);
    // Just one digit from 0 to 4 gets through, since it becomes part of the template's name: "2"
    // gives ZNPRT#R2, while "12" gives an empty name.
    if (f.size() != 1 || f[0] < QLatin1Char('0') || f[0] > QLatin1Char('4')) return QString();
    return QStringLiteral("ZNPRT#R") + f;
}

// The position of a name equals the layout number it starts with, so the order must not change.
QStringList LstFormNames() {
    return {QStringLiteral("0. A4 빈용지 - 부가세포함    "), QStringLiteral("1. A4 빈용지 - 부가세제외"),
            QStringLiteral("2. A4 빈용지 - 비고사항 길이 20자 부가세포함"),
            QStringLiteral("3. A4 빈용지 - 거래내용 30자,비고사항20자 부가세포함"),
            QStringLiteral("4. A4 빈용지 - 거래내용 40자.비고사항뒤에짧게")};
}

} // namespace qb::company
