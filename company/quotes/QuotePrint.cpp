/*
 * Turns one quotation into the text that is printed and keeps this PC's layout and supplier
 * settings. The settings travel between the INI file and QuoteSettings through supplierSlot, which
 * ties a key's position in QuoteSupplierKeys to a member. For printing, QuoteHeaderOf copies the
 * current record. That header, the printed rows and the settings then go either to QuoteTextItems,
 * whose placeholders QuoteTextLines fills into a template, or to QuoteFormPages, which builds one
 * label map per A4 page. Callers choose the path by the layout value.
 */
#include "company/quotes/QuotePrint.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

namespace qb::company {

namespace {

const QString kQuoteSection = QStringLiteral("ZNGJ");
// Twelve digit places, one more than the eleven that QuoteRecords lets an amount have.
const QString kQuoteWholeMask = QStringLiteral("999,999,999,999");

// The result keeps whatever padding the mask gives. The row columns of the text layouts use it as
// it is, while quoteWon and the A4 labels trim it.
QString quoteWhole(qint64 v) {
    return xFormat(QString::number(v), kQuoteWholeMask);
}

QString quoteWon(qint64 v) {
    return xTrim(quoteWhole(v)) + QStringLiteral(" 원");
}

// 7 becomes "07" and 12 stays "12", matching the numbered placeholder and label names.
QString quoteTwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The pointer leads into s and is good only while s lives. The index is not checked and must be 0
// to 9.
QString* supplierSlot(QuoteSettings& s, int i) {
    // This order must stay the same as in QuoteSupplierKeys and in the name lists of
    // QuoteTextItems and QuoteFormPages. Moving one entry alone would print a value under
    // another's heading.
    QString* quoteFields[] = {&s.frNo, &s.frComp, &s.frName, &s.frAddr1, &s.frAddr2,
                              &s.frUp, &s.frJong, &s.frTel,  &s.frFax,   &s.frDam};
    return quoteFields[i];
}

} // namespace

// ---------------------------------------------------------------- settings

const QList<QuoteSettingKey>& QuoteSupplierKeys() {
    // The supplier starts blank, as the tax invoice's does: sample words would
    // print as the shop's own data.
    static const QList<QuoteSettingKey> keys = {
        {"SGS_FRNO", "등록번호", 24, ""},    {"SGS_FRCOMP", "업 체 명", 24, ""}, {"SGS_FRNAME", "대표자명", 10, ""},
        {"SGS_FRADDR1", "사업장주소1", 32, ""}, {"SGS_FRADDR2", "주소2", 32, ""},  {"SGS_FRUP", "업    태", 40, ""},
        {"SGS_FRJONG", "종    목", 40, ""},  {"SGS_FRTEL", "전화번호", 40, ""}, {"SGS_FRFAX", "팩스번호", 40, ""},
        {"SGS_FRDAM", "견적담당", 40, ""},
    };
    // The list is static, so the reference stays valid after the call.
    return keys;
}

QString QuoteSettingsFile() {
    return xProgramLogFile(QStringLiteral("ZNGJ.INI"));
}

QuoteSettings LoadQuoteSettings() {
    paths::makeDir(xProgramLogDir());
    const IniFile ini(QuoteSettingsFile());
    QuoteSettings s;
    // A missing key means layout "0", the first text template.
    s.form = ini.readString(kQuoteSection, QStringLiteral("SGS_GFORM"), QStringLiteral("0"));
    const QList<QuoteSettingKey>& keys = QuoteSupplierKeys();
    for (int i = 0; i < keys.size(); ++i)
        *supplierSlot(s, i) = xSgsStored(QLatin1String(keys[i].key),
                                         ini.readString(kQuoteSection, QLatin1String(keys[i].key),
                                                        QString::fromUtf8(keys[i].def)));
    return s;
}

// Values and keys are paired by index, so both lists must have the same length and order.
bool SaveQuoteSettings(const QuoteSettings& s) {
    QList<IniEntry> entries = {{QStringLiteral("SGS_GFORM"), s.form}};
    const QStringList values = QuoteSupplierValues(s);
    const QList<QuoteSettingKey>& keys = QuoteSupplierKeys();
    for (int i = 0; i < keys.size(); ++i)
        entries.append({QLatin1String(keys[i].key), values[i]});
    paths::makeDir(xProgramLogDir());
    return writeIniEntries(QuoteSettingsFile(), kQuoteSection, entries);
}

bool QuoteSupplierMissing(const QuoteSettings& s) {
    return xSupplierMissing(s.frNo, s.frComp);
}

QStringList QuoteSupplierValues(const QuoteSettings& s) {
    // supplierSlot hands out writable pointers, so it works on a copy and the caller's settings
    // stay const.
    QuoteSettings copy = s;
    QStringList out;
    for (int i = 0; i < QuoteSupplierKeys().size(); ++i)
        out << *supplierSlot(copy, i);
    return out;
}

// A list that is too short leaves the remaining fields as they were, and surplus values are
// ignored.
void SetQuoteSupplierValues(QuoteSettings& s, const QStringList& values) {
    for (int i = 0; i < QuoteSupplierKeys().size() && i < values.size(); ++i)
        *supplierSlot(s, i) = values[i];
}

// The number in a caption is one higher than the stored value: "1." stands for layout "0", "5."
// for layout "4".
QStringList QuoteLayoutCaptions() {
    return {QStringLiteral("1.자사제공 샘플양식(A4)"), QStringLiteral("2.자사제공 변경양식(A4)"),
            QStringLiteral("3.한빛식품 전용양식(A4)"), QStringLiteral("4.자사제공 레포트양식"),
            QStringLiteral("5.한빛식품 레포트양식")};
}

// " 2 " gives "ZNPRT#E2.TXT", while "3" gives an empty name because that layout is built without a
// template.
QString QuoteTemplateName(const QString& form) {
    const QString f = xTrim(form);
    if (f == QLatin1String("0") || f == QLatin1String("1") || f == QLatin1String("2") ||
        f == QLatin1String("4"))
        return QStringLiteral("ZNPRT#E") + f + QStringLiteral(".TXT");
    return {};
}

// ---------------------------------------------------------------- header and note

QuoteHeader QuoteHeaderOf(const tables::DataSet& q) {
    // Reads the record the table stands on, so the caller must have placed it on the wanted
    // quotation.
    QuoteHeader h;
    h.number = q.field(QStringLiteral("ZNGJ01"));
    h.date = q.field(QStringLiteral("ZNGJ02"));
    h.buyer = q.field(QStringLiteral("ZNGJ04"));
    h.person = q.field(QStringLiteral("ZNGJ05"));
    h.net = q.integer(QStringLiteral("ZNGJ07"));
    h.rate = q.integer(QStringLiteral("ZNGJ09"));
    h.vat = q.integer(QStringLiteral("ZNGJ10"));
    h.total = q.integer(QStringLiteral("ZNGJ11"));
    h.rule = xTrim(q.field(QStringLiteral("ZNGJ12")));
    h.note = q.field(QStringLiteral("ZNGJ88"));
    return h;
}

QStringList QuoteNoteLines(const QString& note, int count) {
    // Dropping the carriage returns first lets both kinds of line end split alike. With a count of
    // 3, "a\r\nb" gives "a", "b" and a blank line.
    QStringList lines = QString(note).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (lines.size() > count) lines = lines.mid(0, count);
    while (lines.size() < count)
        lines << QString();
    return lines;
}

// ---------------------------------------------------------------- text layouts

aReplaceItems QuoteTextItems(const QuoteHeader& h, const QList<QuotePrintRow>& rows, const QuoteSettings& s) {
    aReplaceItems items = {
        {QStringLiteral(".ZNGJ01"), h.number, {}},
        {QStringLiteral(".ZNGJ02"), h.date, {}},
        {QStringLiteral(".ZNGJ04"), h.buyer, {}},
        {QStringLiteral(".ZNGJ05"), h.person, {}},
        {QStringLiteral(".ZNGJ07"), quoteWon(h.net), {}},
        {QStringLiteral(".ZNGJ09"),
         xTrim(xFormat(QString::number(h.rate), QStringLiteral("99"))) + QStringLiteral(" % "),
         {}},
        {QStringLiteral(".ZNGJ10"), quoteWon(h.vat), {}},
        {QStringLiteral(".ZNGJ11"), quoteWon(h.total), {}},
        {QStringLiteral(".ZNGJ12"), QStringLiteral("부가세 ") + h.rule, {}},
    };
    // Same order as supplierSlot, all ten fields.
    const char* supplier[] = {".FRNO", ".FRCOMP", ".FRNAME", ".FRADDR1", ".FRADDR2",
                              ".FRUP", ".FRJONG", ".FRTEL",  ".FRFAX",   ".FRDAM"};
    const QStringList values = QuoteSupplierValues(s);
    for (int i = 0; i < 10; ++i)
        items.append({QLatin1String(supplier[i]), values[i], {}});
    qint64 qtyTotal = 0;
    // Runs over every row a form can hold, not just those present, so that unused placeholders are
    // replaced by blanks instead of being printed. Rows beyond kQuoteRows are neither printed nor
    // counted in the quantity.
    for (int n = 1; n <= kQuoteRows; ++n) {
        const bool has = n <= rows.size();
        const QuotePrintRow r = has ? rows[n - 1] : QuotePrintRow();
        if (has) qtyTotal += r.qty;
        const QString nn = quoteTwoDigits(n);
        items.append({QStringLiteral(".NAME_") + nn, has ? r.name : QString(), QStringLiteral("제품명")});
        items.append({QStringLiteral(".SPEC_") + nn, has ? r.spec : QString(), QStringLiteral("제품규격")});
        items.append({QStringLiteral(".DANS_") + nn, has ? quoteWhole(r.price) : QString(),
                      QStringLiteral("판매단가")});
        items.append(
            {QStringLiteral(".SUEA_") + nn, has ? quoteWhole(r.qty) : QString(), QStringLiteral("판매수량")});
        items.append(
            {QStringLiteral(".COST_") + nn, has ? quoteWhole(r.amount) : QString(), QStringLiteral("합계")});
    }
    const QStringList memo = QuoteNoteLines(h.note, 10);
    for (int i = 0; i < 10; ++i)
        items.append({QStringLiteral(".MEMO_") + quoteTwoDigits(i + 1), memo[i], {}});
    items.append({QStringLiteral(".TotSUEA"), quoteWhole(qtyTotal), {}});
    // The total comes from the header, not from adding the rows up. With VAT added, rows worth
    // 10,000 stand above a total of 11,000.
    items.append({QStringLiteral(".TotCOST"), quoteWhole(h.total), {}});
    return items;
}

QStringList QuoteTextLines(const QStringList& form, const aReplaceItems& items) {
    QStringList out;
    for (const QString& line : form) {
        // The marker line itself is left out too. A form without one is filled to its end.
        if (line.contains(QLatin1String(".EOF"))) break;
        out << xReplaceFields(line, items);
    }
    return out;
}

// ---------------------------------------------------------------- A4 layouts

QStringList QuoteE4Remarks() {
    return {QStringLiteral("1. 견적 유효기간은 견적일로부터 30일입니다."),
            QStringLiteral("2. 납품은 발주 후 3일 이내에 산지에서 직송합니다."),
            QStringLiteral("3. 운송비는 별도 협의합니다."),
            QStringLiteral("4. 결제는 납품 후 익월 10일까지 현금으로 합니다."),
            QStringLiteral("5. 기타 문의는 견적담당자에게 연락 바랍니다.")};
}

QList<QuoteLabels> QuoteFormPages(const QString& form, const QuoteHeader& h, const QList<QuotePrintRow>& rows,
                                  const QuoteSettings& s) {
    // Any value other than "3" is laid out as "4".
    const bool e3 = xTrim(form) == QLatin1String("3");
    const int room = e3 ? kQuoteRowsE3 : kQuoteRowsE4;
    QuoteLabels head;
    // The date is cut by position, skipping the separators at offsets 4 and 7: "2024-05-07" gives
    // the parts 2024, 05 and 07.
    head[QStringLiteral("Date")] = h.date.mid(0, 4) + QStringLiteral("년  ") + h.date.mid(5, 2) +
                                   QStringLiteral("월  ") + h.date.mid(8, 2) + QStringLiteral("일");
    head[QStringLiteral("Buyer")] = h.buyer;
    head[QStringLiteral("AmountWords")] = xNumberToHangul(h.total) + QStringLiteral(" 원정");
    head[QStringLiteral("Total1")] = xTrim(quoteWhole(h.total));
    head[QStringLiteral("Total2")] = xTrim(quoteWhole(h.total));
    // Only layout "3" takes the supplier, the VAT rule and the note from the data. The labels of
    // layout "4" leave them out.
    if (e3) {
        head[QStringLiteral("Vat")] = QStringLiteral("부가세") + h.rule;
        // The first nine supplier fields in supplierSlot order. The tenth, frDam, has no label
        // here.
        const char* names[] = {"FrNo", "FrComp", "FrName", "FrAddr1", "FrAddr2",
                               "FrUp", "FrJong", "FrTel",  "FrFax"};
        const QStringList values = QuoteSupplierValues(s);
        for (int i = 0; i < 9; ++i)
            head[QLatin1String(names[i])] = values[i];
        const QStringList memo = QuoteNoteLines(h.note, 6);
        for (int i = 0; i < 6; ++i)
            head[QStringLiteral("Memo%1").arg(i + 1)] = memo[i];
    }
    // Rounds up: with room for 11, 11 rows give (11 + 10) / 11 = 1 page and 12 rows give 2. No
    // rows still give one page with the heading.
    const int pageCount = std::max<int>(1, int((rows.size() + room - 1) / room));
    QList<QuoteLabels> pages;
    for (int p = 0; p < pageCount; ++p) {
        QuoteLabels labels = head;
        if (pageCount > 1)
            labels[QStringLiteral("Page")] = QStringLiteral("- %1 / %2 -").arg(p + 1).arg(pageCount);
        for (int k = 0; k < room; ++k) {
            // n counts through the whole quotation while k starts again on each page. With room
            // for 11, the first row of page two is n = 12, shown in the label "Seq01".
            const int n = p * room + k + 1;
            // Places left over on the last page get no label at all, rather than a blank one.
            if (n > rows.size()) break;
            const QuotePrintRow& r = rows[n - 1];
            const QString nn = quoteTwoDigits(k + 1);
            labels[QStringLiteral("Seq") + nn] = xIntToStrPad(n, 2, ' ');
            labels[QStringLiteral("Name") + nn] = xTrim(r.name);
            labels[QStringLiteral("Spec") + nn] = e3 ? xTrim(r.spec) : QStringLiteral("대");
            labels[QStringLiteral("Price") + nn] = xTrim(quoteWhole(r.price));
            labels[QStringLiteral("Qty") + nn] = xTrim(quoteWhole(r.qty));
            labels[QStringLiteral("Amount") + nn] = xTrim(quoteWhole(r.amount));
        }
        pages << labels;
    }
    return pages;
}

} // namespace qb::company
