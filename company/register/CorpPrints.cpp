/*
 * Fills print templates with the fields of the company the table stands on, either as one card or
 * as rows of a list. The card print loads its template and draws from a callback the report runs
 * for a company. The lists share one class driven by a set of template line numbers, plus a level
 * that decides which items a row carries. A stored text picks among the lists at print time. The
 * data set stays the caller's and has to live until the print call returns.
 */
#include "company/register/CorpPrints.h"

#include "company/card/CorpRecords.h"
#include "core/report/xDBReport2.h"
#include "core/report/xPrtOn.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"


using qb::tables::DataSet;

namespace {

constexpr int kCardLines = 33;
constexpr int kMemoHeading = 34; // line 35
constexpr int kMemoLine = 35;    // line 36
constexpr int kCardLast = 37;    // lines 37 and 38 close the card

QString corpPrintField(const DataSet& t, const char* field) {
    return t.shownField(QLatin1String(field));
}

// ZNM33 is the longest address part: 40 bytes of it, no character cut.
QString corpPrintHeadDetail(const DataSet& t) {
    return qb::cp949::left(corpPrintField(t, "ZNM33"), 40);
}

const QString kFormIni = QStringLiteral("ZNFORM.INI");
const QString kFormSection = QStringLiteral("CORPREP");
const QString kFormKey = QStringLiteral("REP_FORM");

} // namespace

// ---------------------------------------------------------------- the card

aReplaceItems TZNPrt21::CardFields(const DataSet& t) {
    // These two stand apart because their text is altered: ZNM05 is trimmed and ZNM33 cut. The
    // loop below takes the other fields as shown, each under a dot plus its name (ZNC08 fills
    // .ZNC08), so a new placeholder in the template needs its field added there. The third member,
    // a caption in the lists, stays empty for the card.
    aReplaceItems items = {{QStringLiteral(".ZNM05"), xTrim(corpPrintField(t, "ZNM05")), {}},
                           {QStringLiteral(".ZNM33"), corpPrintHeadDetail(t), {}}};
    for (const char* f : {"ZNM01", "ZNM04", "ZNM07", "ZNC06", "ZNC08", "ZNC09", "ZNC12", "ZNC13", "ZNC16",
                          "ZNC17", "ZNC18", "ZNC19", "ZNC41", "ZNC42", "ZNC43", "ZNC44", "ZNM12", "ZNM13",
                          "ZNM18", "ZNM40", "ZNM21", "ZNM22", "ZNM23", "ZNM27", "ZNM28", "ZNM29", "ZNM31",
                          "ZNM32", "ZNM34", "ZNM35", "ZNM36"})
        items.append({QLatin1Char('.') + QLatin1String(f), corpPrintField(t, f), {}});
    return items;
}

void TZNPrt21::Execute(const QString& title) {
    // kCardLast is the highest index read from m_form below, so a failed load has to end the call
    // before anything is drawn.
    if (!xLoadPrintForm(xPrintFormPath(QStringLiteral("ZNPRT#21.TXT")), m_form, kCardLast)) return;
    const qb::company::CorpRecords records(xServerName());

    TxDBReport2 r;
    r.Title = title;
    r.JobName = QStringLiteral("ZNPRT#21");
    r.Table = &Table;
    // True only for a list call without a selection: ListMode 1 with FromFirst false. ListMode 0,
    // or FromFirst true, gives false.
    r.RangeFree = ListMode == 1 && !FromFirst;
    r.FromStart = FromFirst;
    // The callback refers to r and records, which are locals, so it may run only while r.Execute()
    // below is still active.
    r.OnPrint = [&] {
        TxPrtOn& p = *r.PrtOn;
        // Built inside the callback, because Table may stand on another company at each call.
        const aReplaceItems fields = CardFields(Table);
        for (int i = 0; i < kCardLines; ++i)
            p.PrtText(i + 1, 1, xReplaceFields(m_form[i], fields));
        // The memo has no fixed length, so from here on each line is placed after the current one.
        // A memo of three lines adds four, heading included. If no memo loads, the closing lines
        // follow the card directly.
        QStringList memo;
        if (xLoadList(memo, records.MemoPath(corpPrintField(Table, "ZNM05")))) {
            p.PrtText(p.CurLine() + 1, 1, m_form[kMemoHeading]);
            for (const QString& text : std::as_const(memo))
                p.PrtText(p.CurLine() + 1, 1,
                          xReplaceFields(m_form[kMemoLine], {{QStringLiteral(".MEMO"), qb::cp949::left(text, MemoWidth), {}}}));
        }
        for (int i = kCardLast - 1; i <= kCardLast; ++i)
            p.PrtText(p.CurLine() + 1, 1, m_form[i]);
    };
    r.Execute();
}

// ---------------------------------------------------------------- the lists

TZNPrtC0::TZNPrtC0() : TZNPrtCorpList({"ZNPRT#C0", 12, 6, 7, 8, 9, 10, 0}) {}
TZNPrtC1::TZNPrtC1() : TZNPrtCorpList({"ZNPRT#C1", 19, 10, 11, 12, 16, 17, 1}) {}
// Same line numbers as TZNPrtC1; level 2 alone changes what RowFields returns.
TZNPrtC2::TZNPrtC2() : TZNPrtCorpList({"ZNPRT#C2", 19, 10, 11, 12, 16, 17, 2}) {}

// Builds the items in steps by level: level 0 returns early with its short set, levels 1 and 2
// share the long middle part and differ in a caption, the order of the other items and two extra
// fields at the end.
aReplaceItems TZNPrtCorpList::RowFields(const DataSet& t, int seq) const {
    const auto f = [&t](const char* field) { return corpPrintField(t, field); };
    const auto item = [&](const char* placeholder, const QString& value, const char* caption) {
        return aReplaceItem{QString::fromLatin1(placeholder), value, QString::fromUtf8(caption)};
    };
    const int level = m_layout.level;
    aReplaceItems items = {xSeqItem(seq, 4)};
    if (level == 0) {
        items << item(".ZNM05", f("ZNM05"), "업체번호") << item(".ZNM01", f("ZNM01"), "업체명")
              << item(".ZNC08", f("ZNC08"), "대표자명") << item(".ZNM27", f("ZNM27"), "전화번호")
              << item(".ZNM28", f("ZNM28"), "팩스번호")
              << item(".JUSO", xTrim(f("ZNM22")) + xTrim(f("ZNM23")), "주소");
        return items;
    }
    items << item(".ZNM05", xTrim(f("ZNM05")), level == 1 ? "업체번호" : "관리번호")
          << item(".ZNM07", f("ZNM07"), "구분일자") << item(".ZNM01", f("ZNM01"), "업체명")
          << item(".ZNC08", f("ZNC08"), "대표자명") << item(".ZNC06", f("ZNC06"), "구분코드")
          << item(".ZNC18", f("ZNC18"), "담당자명") << item(".ZNC19", f("ZNC19"), "담당직책")
          << item(".ZNC09", f("ZNC09"), "개업일자") << item(".ZNC12", f("ZNC12"), "년매출액")
          << item(".ZNC13", f("ZNC13"), "종업원수") << item(".ZNM21", f("ZNM21"), "사업부:우편번호")
          << item(".ZNM22", f("ZNM22"), "사업부:시,구,동") << item(".ZNM23", f("ZNM23"), "사업부:번지,호")
          << item(".ZNM27", f("ZNM27"), "사업부:전화번호") << item(".ZNM28", f("ZNM28"), "사업부:팩스번호")
          << item(".ZNM31", f("ZNM31"), "본  사:우편번호") << item(".ZNM32", f("ZNM32"), "본  사:시,구,동")
          << item(".ZNM33", corpPrintHeadDetail(t), "본  사:번지,호")
          << item(".ZNM34", f("ZNM34"), "본  사:전화번호") << item(".ZNM35", f("ZNM35"), "본  사:팩스번호")
          << item(".ZNM04", f("ZNM04"), "분류");
    // The second layout names the other items in the card's order (1, 3, 2, 4).
    if (level == 1)
        items << item(".ZNC41", f("ZNC41"), "기타(1)") << item(".ZNC43", f("ZNC43"), "기타(2)")
              << item(".ZNC42", f("ZNC42"), "기타(3)") << item(".ZNC44", f("ZNC44"), "기타(4)");
    else
        items << item(".ZNC41", f("ZNC41"), "기타(1)") << item(".ZNC42", f("ZNC42"), "기타(2)")
              << item(".ZNC43", f("ZNC43"), "기타(3)") << item(".ZNC44", f("ZNC44"), "기타(4)");
    // A single space joins the address parts, so an empty middle part leaves two spaces in a row.
    // ADDR2_ takes the whole trimmed ZNM33, whereas .ZNM33 above is cut to 40 bytes.
    items << item(".ZNM12", f("ZNM12"), "휴대폰#1") << item(".ZNM13", f("ZNM13"), "휴대폰#2")
          << item(".ADDR1_", f("ZNM21") + QLatin1Char(' ') + xTrim(f("ZNM22")) + QLatin1Char(' ') + xTrim(f("ZNM23")),
                  "사업부주소")
          << item(".ADDR2_", f("ZNM31") + QLatin1Char(' ') + xTrim(f("ZNM32")) + QLatin1Char(' ') + xTrim(f("ZNM33")),
                  "본사주소");
    if (level == 2) items << item(".ZNM18", f("ZNM18"), "E-Mail") << item(".ZNM40", f("ZNM40"), "HomePage");
    return items;
}

// Table, RangeFree and FromStart have to be set before this call, as the flags are handed to run()
// here and header() and record() rely on what is prepared first.
void TZNPrtCorpList::Print(const QString& title) {
    if (!Table) return;
    const QString name = QString::fromLatin1(m_layout.name);
    if (!loadForm(name, m_layout.lines - 1)) return;
    m_title = xCenter(title, xLength(form().value(0)) - 4);
    run(*Table, {title, name, 10, RangeFree, FromStart});
}

void TZNPrtCorpList::header() {
    printHeader(m_layout.header, headerFields(".TITLE", m_title));
}

// The counter is raised before use, so it numbers the companies in the order they are printed.
void TZNPrtCorpList::record() {
    printRecord(m_layout.separator, m_layout.rowFirst, m_layout.rowLast, RowFields(*Table, ++m_seq));
}

void TZNPrtCorpList::footer() {
    printLine(m_layout.footer);
    printLine(m_layout.footer + 1);
}

// ---------------------------------------------------------------- the choice

QString ReadCorpRepForm() {
    return xTrim(qb::IniFile(xProgramLogFile(kFormIni)).readString(kFormSection, kFormKey, QStringLiteral("0")));
}

// The folder is made first so that the write has somewhere to go on a first run.
void WriteCorpRepForm(const QString& form) {
    qb::paths::makeDir(xProgramLogDir());
    qb::IniFile(xProgramLogFile(kFormIni)).writeString(kFormSection, kFormKey, form);
}

// The stored text is compared exactly after trimming: "1" picks TZNPrtC1, while "01" or an empty
// value prints nothing. The list object lives only for this call.
void PrintCorpRegister(bool rangeFree, bool fromStart, DataSet& table) {
    const QString form = ReadCorpRepForm();
    std::unique_ptr<TZNPrtCorpList> print;
    if (form == QLatin1String("0"))
        print = std::make_unique<TZNPrtC0>();
    else if (form == QLatin1String("1"))
        print = std::make_unique<TZNPrtC1>();
    else if (form == QLatin1String("2"))
        print = std::make_unique<TZNPrtC2>();
    else
        return;
    print->Table = &table;
    print->RangeFree = rangeFree;
    print->FromStart = fromStart;
    print->Print(QStringLiteral("업체명부"));
}
