/*
 * Prints the rows of the caller's cursor through a text template and keeps running sums while it
 * does so. Print chooses and loads the template, prepares the title and the closing line and hands
 * over to run; start, header, record and footer are the overrides that fill the page. Record both
 * prints a row and adds it to the sums, and footer reads those sums, so they share the m_sum
 * fields and m_balance. The cursor's own position supplies the current row and, through eof, the
 * sign that the last page is reached.
 */
#include "company/transactions/TZNPrtR0.h"

#include "company/transactions/LstRecords.h"
#include "core/kit/TxCursor.h"
#include "core/module/xModule.h"

namespace {

const QString kPrtR0Wide = QStringLiteral("9,999,999,999,999");

// The first `bytes` CP949 bytes of a text, never half a character.
QString prtR0Cut(const QString& text, int bytes) {
    QString rest;
    QString first;
    // The text is trimmed before the cut, so leading blanks use up none of the bytes. What follows
    // the cut comes back in `rest` and is dropped.
    xSplitText(xTrim(text), 0, bytes, rest, first);
    return first;
}

} // namespace

void TZNPrtR0::Print(const QString& title) {
    // The other methods use Table without a test of their own and rely on this one.
    if (!Table) return;
    const qb::company::LstPrintSettings settings = qb::company::LstPrintSettings::Read();
    QString name = settings.TemplateName();
    if (name.isEmpty()) {
        // No such layout: the loader says that its file is missing.
        QString form;
        // Only letters and digits go into the name: a form of " 2." gives "ZNPRT#R2".
        for (QChar c : xTrim(settings.form))
            if (c.isLetterOrNumber()) form += c;
        name = QStringLiteral("ZNPRT#R") + form;
    }
    if (!loadForm(name, 11)) return;
    m_title = xCenter(title, xLength(form().value(3)));
    m_line = settings.lineOn ? settings.PrintedLine() : QString();
    run(*Table, {title, name, 8, AskRange});
}

void TZNPrtR0::start() {
    // Without this a second run of the same object would add to the sums of the first.
    m_sum04 = m_sum05 = m_sum06 = m_sum11 = m_sum10 = m_sum12 = 0;
    m_balance.clear();
}

void TZNPrtR0::header() {
    printHeader(6, headerFields(".TITLE", m_title));
}

// Reads the cursor's current row and changes nothing. The order of the list matters: if ".LST03"
// were replaced before ".LST03_20", the longer placeholder would lose its beginning and leave
// "_20" in the print.
aReplaceItems TZNPrtR0::RowFields(int seq) const {
    const qb::kit::TxCursor& t = *Table;
    auto f = [&t](const char* field) { return t.field(QLatin1String(field)); };
    auto money = [&t](const char* field, const QString& mask) {
        // toLongLong gives 0 for a blank field, so an empty amount counts as zero.
        return qb::company::LstMoney(xTrim(t.field(QLatin1String(field))).toLongLong(), mask);
    };
    const QString content = f("ZNLST03");
    const QString note = f("ZNLST09");
    // The cut forms come before the whole field that begins them.
    return {xSeqItem(seq, 3),
            {QStringLiteral(".LST02"), f("ZNLST02"), QStringLiteral("적요일자")},
            {QStringLiteral(".LST03_20"), prtR0Cut(content, 20), QStringLiteral("거래내용")},
            {QStringLiteral(".LST03_30"), prtR0Cut(content, 30), QStringLiteral("거래내용")},
            {QStringLiteral(".LST03_40"), prtR0Cut(content, 40), QStringLiteral("거래내용")},
            {QStringLiteral(".LST03"), xTrim(content), QStringLiteral("거래내용")},
            {QStringLiteral(".LST04"), money("ZNLST04", kPrtR0Wide), QStringLiteral("거래금액")},
            {QStringLiteral(".LST05"), money("ZNLST05", kPrtR0Wide), QStringLiteral("외상금액")},
            {QStringLiteral(".LST06"), money("ZNLST06", kPrtR0Wide), QStringLiteral("입금금액")},
            {QStringLiteral(".LST07"), money("ZNLST07", kPrtR0Wide), QStringLiteral("미수잔액")},
            {QStringLiteral(".LST09_20"), prtR0Cut(note, 20), QStringLiteral("비고1")},
            {QStringLiteral(".LST09_30"), prtR0Cut(note, 30), QStringLiteral("비고2")},
            {QStringLiteral(".LST09_40"), prtR0Cut(note, 40), QStringLiteral("비고3")},
            {QStringLiteral(".LST09"), xTrim(note), QStringLiteral("비고4")},
            {QStringLiteral(".LST10"), money("ZNLST10", QStringLiteral("999,999,999")), QStringLiteral("거래단가")},
            {QStringLiteral(".LST11"), money("ZNLST11", QStringLiteral("999,999")), QStringLiteral("거래수량")},
            {QStringLiteral(".LST12"), money("ZNLST12", QStringLiteral("99,999,999")), QStringLiteral("부 가 세")}};
}

void TZNPrtR0::record() {
    printRecord(7, 8, 8, RowFields(++m_seq));
    auto value = [this](const char* field) { return xTrim(Table->field(QLatin1String(field))).toLongLong(); };
    // The sums grow after the row is printed, so a footer printed on the way to this row would
    // still show the earlier rows only.
    m_sum04 += value("ZNLST04");
    m_sum05 += value("ZNLST05");
    m_sum06 += value("ZNLST06");
    m_sum11 += value("ZNLST11");
    m_sum10 += value("ZNLST10");
    m_sum12 += value("ZNLST12");
    // The balance is replaced, not added up: after rows with 500 and 300 the footer shows 300.
    m_balance = qb::company::LstMoney(value("ZNLST07"), kPrtR0Wide);
}

void TZNPrtR0::footer() {
    const bool ended = Table->eof();
    using qb::company::LstMoney;
    const aReplaceItems fields = {
        {QStringLiteral(".SUM04"), LstMoney(m_sum04, kPrtR0Wide), {}},
        {QStringLiteral(".SUM05"), LstMoney(m_sum05, kPrtR0Wide), {}},
        {QStringLiteral(".SUM06"), LstMoney(m_sum06, kPrtR0Wide), {}},
        {QStringLiteral(".SUM07"), m_balance, {}},
        {QStringLiteral(".SUM11"), LstMoney(m_sum11, QStringLiteral("999,999")), {}},
        {QStringLiteral(".SUM10"), LstMoney(m_sum10, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".SUM12"), LstMoney(m_sum12, QStringLiteral("99,999,999")), {}},
        {QStringLiteral(".LINE"), ended ? m_line : QString(), {}}};
    if (ended) {
        printLine(9, fields);
        printLine(10, fields);
    }
    printLine(11, fields);
    printLine(12, fields);
}
