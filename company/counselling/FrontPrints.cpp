/*
 * Prints the records of a table in two ways, as a paged text report and as receipt slips sent to
 * the printer as raw bytes. Both fill the placeholders of a template from the table's current
 * record. For the report, Execute chooses the template and its line map, and header, record and
 * footer then print by that map. For the slips, each printed record adds its bytes to a list, and
 * the end of a pass sends the whole list in one write.
 */
#include "company/counselling/FrontPrints.h"

#include "company/counselling/FrontRecords.h"
#include "core/kit/TxCursor.h"
#include "core/kit/xMessage.h"
#include "core/report/xDBReport2.h"
#include "core/report/xPrtOn.h"
#include "core/module/xDevicePorts.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <utility>

namespace {

// The record lines' widest texts: subject and notes are cut to 40 bytes.
QString frontCut40(const qb::kit::TxCursor& table, const char* field) {
    // The limit counts CP949 bytes, where a Hangul syllable takes two: 40 bytes hold 20 syllables
    // or 40 ASCII characters.
    return qb::cp949::left(table.field(QLatin1String(field)), 40);
}

QString frontMemoLine(const QStringList& memo, int n) {
    // n counts from 1. Past the memo's last line value() gives an empty string, so the placeholder
    // is blanked.
    return memo.value(n - 1);
}

} // namespace

// ---------------------------------------------------------------- report

void TZNPrt3F::Execute(const QString& title) {
    if (!Table) return;
    const bool first = Form == QLatin1String("1");
    const QString job = first ? QStringLiteral("ZNPRT#F1") : QStringLiteral("ZNPRT#F2");
    if (!loadForm(job + QStringLiteral(".TXT"), 18)) return;
    // The values follow the declaration order of Lines; moving a member there would shift the
    // template lines used here.
    m_lines = first ? Lines{10, 11, 12, 17, 18, 18, 19} : Lines{6, 7, 8, 9, 10, 10, 11};
    // Needs the loaded form: the title is centred to the length of the form's entry 3.
    m_title = xCenter(title, xLength(form().value(3)));
    run(*Table, {title, job, 10, AskRange});
}

void TZNPrt3F::header() {
    printHeader(m_lines.header, headerFields(".TITLE", m_title));
}

aReplaceItems TZNPrt3F::RecordFields(int seq, const QStringList& memo) const {
    const qb::kit::TxCursor& t = *Table;
    auto f = [&t](const char* field) { return t.shownField(QLatin1String(field)); };
    QString addr1;
    QString addr2;
    const QString guestNo = f("ZNFRONT10");
    // Without a customer number no address is looked up, and both texts stay empty.
    if (OnGuestAddress && !xIsBlank(guestNo)) OnGuestAddress(guestNo, addr1, addr2);
    aReplaceItems items = {
        xSeqItem(seq, 4),
        {QStringLiteral(".F01"), f("ZNFRONT01"), QStringLiteral("상담일자")},
        {QStringLiteral(".F02"), f("ZNFRONT02"), QStringLiteral("상담시간")},
        {QStringLiteral(".F03"), f("ZNFRONT03"), QStringLiteral("상 담 자")},
        {QStringLiteral(".F10"), f("ZNFRONT10"), QStringLiteral("고객번호")},
        {QStringLiteral(".F04"), f("ZNFRONT04"), QStringLiteral("고객정보")},
        {QStringLiteral(".F05"), f("ZNFRONT05"), QStringLiteral("전화번호")},
        {QStringLiteral(".F12"), f("ZNFRONT12"), QStringLiteral("휴 대 폰")},
        {QStringLiteral(".F06"), frontCut40(t, "ZNFRONT06"), QStringLiteral("상담제목")},
        {QStringLiteral(".F11"), frontCut40(t, "ZNFRONT11"), QStringLiteral("기타사항1")},
        {QStringLiteral(".F13"), frontCut40(t, "ZNFRONT13"), QStringLiteral("기타사항2")},
        {QStringLiteral(".F14"), frontCut40(t, "ZNFRONT14"), QStringLiteral("기타사항3")},
        {QStringLiteral(".F15"), frontCut40(t, "ZNFRONT15"), QStringLiteral("기타사항4")},
        {QStringLiteral(".F16"), frontCut40(t, "ZNFRONT16"), QStringLiteral("기타사항5")},
        {QStringLiteral(".F07"), f("ZNFRONT07"), QStringLiteral("처리일자")},
        {QStringLiteral(".F08"), f("ZNFRONT08"), QStringLiteral("처리시간")},
        {QStringLiteral(".F09"), f("ZNFRONT09"), QStringLiteral("처 리 자")},
    };
    // All six placeholders are supplied even for a short memo: with two lines, .MEMO3 to .MEMO6
    // become empty text.
    for (int n = 1; n <= 6; ++n)
        items.append({QStringLiteral(".MEMO%1").arg(n), frontMemoLine(memo, n), QStringLiteral("상담내용%1").arg(n)});
    items.append({QStringLiteral(".ADD1"), addr1, QStringLiteral("주소(행정구역)")});
    items.append({QStringLiteral(".ADD2"), addr2, QStringLiteral("주소(상세주소)")});
    return items;
}

void TZNPrt3F::record() {
    const QStringList memo = qb::company::FrontMemoLines(Table->field(QStringLiteral("ZNFRONT88")));
    printRecord(m_lines.separator, m_lines.recordFirst, m_lines.recordLast, RecordFields(++m_seq, memo));
    // Only the first layout has room for more: its line 17 carries the
    // memo's seventh line on, one per further line.
    if (m_lines.recordLast == 17)
        for (int n = 7; n <= memo.size(); ++n)
            printLine(17, {{QStringLiteral(".MEMO6"), memo[n - 1], {}}});
}

void TZNPrt3F::footer() {
    // At the end of the table the closing line is due, otherwise the page-break line. Both layouts
    // map the two to the same template line, so the test matters only once a layout separates
    // them.
    printLine(Table->eof() ? m_lines.end : m_lines.pageBreak);
    printLine(m_lines.last);
}

// ---------------------------------------------------------------- slip

aReplaceItems TZNPrt3L::SlipFields() const {
    aReplaceItems items = {{QStringLiteral(".SEQ"), QString(), {}}};
    for (int n = 1; n <= 12; ++n) {
        const QString suffix = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // Takes the text as stored, where the report takes most fields as shown. For n = 3 the
        // suffix is "03", pairing .F03 with ZNFRONT03.
        items.append({QStringLiteral(".F") + suffix, Table->field(QStringLiteral("ZNFRONT") + suffix), {}});
    }
    const QStringList memo = qb::company::FrontMemoLines(Table->field(QStringLiteral("ZNFRONT88")));
    // A slip has room for five memo lines; the sixth and later ones are not printed.
    for (int n = 1; n <= 5; ++n)
        items.append({QStringLiteral(".MEMO%1").arg(n), frontMemoLine(memo, n), {}});
    return items;
}

namespace {

const QList<std::pair<QByteArray, QByteArray>>& slipSizeCodes() {
    // The lengths are given because the last command contains a zero byte, at which a plain C
    // string would end after two bytes. SlipText and SlipBytes share this list, so a new code
    // belongs here alone.
    static const QList<std::pair<QByteArray, QByteArray>> sizes = {{".R2C2", QByteArray("\x1D\x21\x12", 3)},
                                                                   {".R2C1", QByteArray("\x1D\x21\x02", 3)},
                                                                   {".R1C2", QByteArray("\x1D\x21\x10", 3)},
                                                                   {".R1C1", QByteArray("\x1D\x21\x00", 3)}};
    return sizes;
}

} // namespace

QString TZNPrt3L::SlipText(const QString& line) {
    QString text = line;
    for (const auto& entry : slipSizeCodes())
        text.remove(QString::fromLatin1(entry.first));
    return text;
}

QByteArray TZNPrt3L::SlipBytes(const QStringList& form, const aReplaceItems& fields) {
    const QList<std::pair<QByteArray, QByteArray>>& sizes = slipSizeCodes();
    QByteArray out("\x1B\x47\x01\x1B\x4D\x30", 6);
    // A template with fewer than 13 lines still gives 13, the absent ones empty.
    for (int n = 1; n <= 13; ++n) {
        // The codes are ASCII after a "." that no CP949 character ends with:
        // replacing them in the bytes never touches a double-byte character.
        QByteArray line = qb::cp949::encode(xReplaceFields(form.value(n - 1), fields));
        for (const auto& [code, bytes] : sizes)
            line.replace(code, bytes);
        out += line + "\r\n";
    }
    for (int n = 0; n < 5; ++n)
        out += "\r\n";
    out += QByteArray("\x1D\x56\x01", 3);
    return out;
}

void TZNPrt3L::Execute(const QString& title) {
    if (!Table) return;
    if (!xLoadPrintForm(xPrintFormPath(QLatin1String(FormName)), m_form, 97)) return;
    m_failed = false;
    QList<QByteArray> slips;
    qb::report::TxDBReport2 r;
    r.Title = title;
    r.JobName = QLatin1String(FormName);
    r.Table = Table;
    r.RangeFree = AskRange;
    r.NoPreview = true;
    r.PassMode = true;
    r.OnPrint = [&] {
        // Built once per record, so the printer's bytes and the document's text carry the same
        // values.
        const aReplaceItems fields = SlipFields();
        slips << SlipBytes(m_form, fields);
        // A file named in the dialog gets the slip's lines as they read.
        if (!r.PassDocument) return;
        qb::report::TxPrtOn& p = *r.PrtOn;
        for (int n = 1; n <= 13; ++n)
            p.PrtText(p.CurLine() + 1, 1, SlipText(xReplaceFields(m_form.value(n - 1), fields)));
    };
    // The slips of an output go to the printer in one piece: a port that is
    // a file keeps them all.
    r.OnPassEnd = [&] {
        // Empties the list before sending, so that a further pass of the same output does not send
        // these slips again.
        const QList<QByteArray> out = std::exchange(slips, {});
        if (m_failed || out.isEmpty()) return;
        if (xWriteLpt(xLptDevice(), out).written()) return;
        // Stops later passes of this Execute from writing or reporting again; the next Execute
        // clears it.
        m_failed = true;
        xMessage(xLptNotConnectedText());
    };
    r.Execute();
}
