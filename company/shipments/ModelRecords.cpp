/*
 * Defines how a shipment row of ZNMODEL is read, written, searched, imported and reported, and
 * keeps the captions of three of its fields. A ModelEntry carries the nine input fields by number;
 * WriteModelEntry() stores them together with a joined search text, which ModelSeekQuery() later
 * looks into. ImportModelRow() fills such an entry from a sheet laid out as ModelExcelColumns()
 * and stores it through the same writer. The query functions only build filter text, which the
 * caller sets on its data set. The labels live in an INI file that the first load creates.
 */
#include "company/shipments/ModelRecords.h"

#include "core/kit/TxSortDialog.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>

namespace qb::company {

namespace {

// The widths of ZNMODEL01 to ZNMODEL09.
constexpr std::array<int, 9> kModelWidths = {22, 22, 10, 44, 22, 22, 10, 40, 22};
const QString kModelFirstTag = QStringLiteral("ZNMODEL01");
const QString kModelSearchField = QStringLiteral("ZNMODEL66");

// Two digits with a leading zero: modelField(7) is "ZNMODEL07".
QString modelField(int n) {
    return QStringLiteral("ZNMODEL%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The fields the window shows trimmed: model, product details (사양), importer.
bool modelShownTrimmed(int n) {
    return n >= 4 && n <= 6;
}

const QString kModelIni = QStringLiteral("ZNMODEL.INI");
const QString kModelIniSection = QStringLiteral("FORM");
// Entry i belongs to field i + 4 and ends the three INI keys of that field, as in CHK04, FLD04 and
// ENG04.
const std::array<const char*, 3> kModelLabelDigits = {"04", "05", "06"};
// Shown while a field's own caption is switched off. The array below only supplies the first text
// of the own captions.
const std::array<const char*, 3> kModelUsualCaptions = {"모 델 명", "제품사양", "수 입 원"};
const std::array<const char*, 3> kModelOwnDefaults = {"기 기 명", "제조회사", "수 입 상"};

QString modelYesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The left side may be an expression as well as a field, as in the month query of ModelReportOf().
QString modelQuotedEquals(const QString& left, const QString& value) {
    return left + QStringLiteral(" = ") + xQuoted(value);
}

} // namespace

const QStringList& ModelInputFields() {
    static const QStringList fields = [] {
        QStringList f;
        for (int n = 1; n <= 9; ++n)
            f << modelField(n);
        return f;
    }();
    return fields;
}

// Joins the first serial number, model, product details, importer, dealer name and map serial; the
// end of the range, the date and the dealer code cannot be found this way. Each part is cut to its
// width in bytes, so the whole is at most 22 + 44 + 22 + 22 + 40 + 22 = 172 bytes. Then the spaces
// go: "AB 12" and "X 100" give "AB12X100".
QString ModelSearchText(const ModelEntry& entry) {
    QString text;
    for (int n : {1, 4, 5, 6, 8, 9})
        text += qb::cp949::left(entry.value(n), kModelWidths[size_t(n - 1)]);
    text.remove(QLatin1Char(' '));
    return text;
}

// The search text is written along with the fields it is made of. A change to one of them by
// another way would leave the row to be found by its old text.
void WriteModelEntry(tables::DataSet& table, const ModelEntry& entry) {
    for (int n = 1; n <= 9; ++n)
        table.setField(modelField(n), entry.value(n));
    table.setField(kModelSearchField, ModelSearchText(entry));
}

ModelEntry ReadModelEntry(const tables::DataSet& table) {
    ModelEntry e;
    // Numbers 4 to 6 lose blanks on both sides, the others only at the end. A dealer code stored
    // as six blanks and "1234" keeps its ten characters and still matches ModelCompanyQuery().
    for (int n = 1; n <= 9; ++n) {
        const QString v = table.field(modelField(n));
        // The rest keep their leading blanks (the dealer code's); the field's
        // padding would only fill a box up to its length.
        e.set(n, modelShownTrimmed(n) ? xTrim(v) : xTrimRight(v));
    }
    return e;
}

// The number goes into the comparison as given, so it must come in the form the field stores,
// leading blanks included.
QString ModelCompanyQuery(const QString& corpNo) {
    return modelQuotedEquals(QStringLiteral("ZNMODEL07"), corpNo);
}

QString ModelSeekQuery(const QString& text) {
    // Quotes cannot be part of a literal: what is left of the text is searched.
    QString t = xNoQuotes(text);
    // The stored search text has no spaces, so the sought text must lose its own: "AB 12" becomes
    // "AB12" in quotes, followed by $ ZNMODEL66. In xBase, $ asks whether the left text occurs
    // anywhere in the right one. Letter case is left as typed.
    t.remove(QLatin1Char(' '));
    // An empty result means that there is nothing to search for; TFormZNModelSeek::Search() then
    // shows the opener's rows.
    if (xIsBlank(t)) return QString();
    return xQuoted(t) + QStringLiteral(" $ ") + kModelSearchField;
}

QList<kit::SortChoice> ModelSortChoices() {
    return {{QStringLiteral("1.일련번호순"), 1}, {QStringLiteral("2.출고일자순"), 2},
            {QStringLiteral("3.모델명순"), 3},   {QStringLiteral("4.제품사양순"), 4},
            {QStringLiteral("5.수입원순"), 5},   {QStringLiteral("6.맵시리얼순"), 6},
            {QStringLiteral("7.판매점코드순"), 7}};
}

// The order is the sheet's layout, and ImportModelRow() reads by it. The map serial, field 9,
// comes seventh, ahead of the dealer's code and name.
const QList<TFormDBF2Excel::FieldPair>& ModelExcelColumns() {
    static const QList<TFormDBF2Excel::FieldPair> columns = {
        {QStringLiteral("ZNMODEL01"), QStringLiteral("일련번호(부터)")},
        {QStringLiteral("ZNMODEL02"), QStringLiteral("일련번호(까지)")},
        {QStringLiteral("ZNMODEL03"), QStringLiteral("출고일자")},
        {QStringLiteral("ZNMODEL04"), QStringLiteral("모델명")},
        {QStringLiteral("ZNMODEL05"), QStringLiteral("제품사양")},
        {QStringLiteral("ZNMODEL06"), QStringLiteral("수입원")},
        {QStringLiteral("ZNMODEL09"), QStringLiteral("맵시리얼")},
        {QStringLiteral("ZNMODEL07"), QStringLiteral("판매처코드")},
        {QStringLiteral("ZNMODEL08"), QStringLiteral("판매처명")},
    };
    return columns;
}

qb::excel::RowOutcome ImportModelRow(qb::excel::ImportRun& run, tables::DataSet& table,
                                     const TFormExcel2DBF::Cells& cells) {
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> out;
        for (const TFormDBF2Excel::FieldPair& column : ModelExcelColumns())
            out.insert(column.field, column.caption);
        return out;
    }();
    run.setCaptions(captions);
    // The first serial number alone decides: without it the row counts as blank, whatever its
    // other cells hold.
    if (xIsBlank(cells[0])) return run.blank();
    const QString first = xTrim(cells[0]);
    run.nameRow(first);
    // A serial number cut to its field would name another range.
    const auto serial = [&](int n) {
        // One n serves as cell position and field number, which agree for cells 1 to 6 but not for
        // 7 to 9.
        const QString field = QStringLiteral("ZNMODEL0%1").arg(n);
        return qb::excel::CodeCell(cells[size_t(n - 1)], table.fieldWidth(field), run.caption(field));
    };
    ModelEntry e;
    e.set(1, serial(1));
    e.set(2, serial(2));
    e.set(3, qb::excel::DateCell(cells[2], QStringLiteral("출고일자")));
    e.set(4, xTrim(cells[3]));
    e.set(5, xTrim(cells[4]));
    e.set(6, xTrim(cells[5]));
    // Cells 7, 8 and 9 go to fields 9, 7 and 8. The dealer code is checked against its field's
    // width first and padded to ten places after that.
    e.set(9, xTrim(cells[6]));
    // The number as a company stores it, so that the company's query finds the row.
    e.set(7, xPadLeft(qb::excel::CodeCell(cells[7], table.fieldWidth(QStringLiteral("ZNMODEL07")),
                                          QStringLiteral("판매처코드")),
                      10));
    e.set(8, xTrim(cells[8]));
    // The entry is complete before store() is called, so the conversions are over when the first
    // field is written. The key is the first serial number alone.
    return run.store(table, {kModelFirstTag, 1, {{kModelFirstTag, first, true}}}, [&] { WriteModelEntry(table, e); });
}

// Builds a report's title and its filter side by side, so that both name the same span: kind 1 is
// a day, 2 a month, 3 a period. The title's bracket stays open here and each case closes it. Only
// kind 3 uses `to`.
ModelReportRange ModelReportOf(const QString& corpNo, const QString& corpName, int kind, const QString& from,
                               const QString& to) {
    ModelReportRange r;
    r.title = QStringLiteral("모델출고현황 ( ") + xTrim(corpName);
    r.query = QStringLiteral("( ") + ModelCompanyQuery(corpNo) + QStringLiteral(" )");
    switch (kind) {
    case 1:
        r.title += QStringLiteral(", 일별:") + from + QStringLiteral(" )");
        r.query += QStringLiteral(" .and. ( ") + modelQuotedEquals(QStringLiteral("ZNMODEL03"), from) +
                   QStringLiteral(" )");
        break;
    case 2:
        r.title += QStringLiteral(", 월별:") + from + QStringLiteral(" )");
        // `from` must be the first seven characters of a date: with dates kept as YYYY.MM.DD that
        // is YYYY.MM.
        r.query += QStringLiteral(" .and. ( ") +
                   modelQuotedEquals(QStringLiteral("substr(ZNMODEL03,1,7)"), from) + QStringLiteral(" )");
        break;
    case 3:
        r.title += QStringLiteral(", 기간별:") + from + QStringLiteral(" ~ ") + to + QStringLiteral(" )");
        // Both ends belong to the period. The dates are compared as texts, which follows the
        // calendar as long as they are written year first at a fixed length.
        r.query += QStringLiteral(" .and. ( ZNMODEL03 >= ") + xQuoted(from) + QStringLiteral(" .and. ZNMODEL03 <= ") +
                   xQuoted(to) + QStringLiteral(" )");
        break;
    default:
        // An unknown kind gives an empty title and query; what was begun above is dropped.
        return {};
    }
    return r;
}

QString ModelLabels::caption(int i) const {
    return QStringLiteral("*") + title(i);
}

// i runs from 0 to 2. With own[1] set, title(1) is text[1], even an empty one; otherwise it is
// "제품사양".
QString ModelLabels::title(int i) const {
    return own[size_t(i)] ? text[size_t(i)] : QString::fromUtf8(kModelUsualCaptions[size_t(i)]);
}

ModelLabels LoadModelLabels() {
    QDir().mkpath(xProgramLogDir());
    const QString path = xProgramLogFile(kModelIni);
    // The first load writes the file with all switches off, so the usual captions still show while
    // the texts for own captions stand ready. This comes before the file is opened for reading
    // below.
    if (!QFile::exists(path)) SaveModelLabels(ModelLabels{{}, {QString::fromUtf8(kModelOwnDefaults[0]),
                                                                QString::fromUtf8(kModelOwnDefaults[1]),
                                                                QString::fromUtf8(kModelOwnDefaults[2])},
                                                           {}});
    const IniFile ini(path);
    ModelLabels l;
    for (size_t i = 0; i < 3; ++i) {
        const QString digits = QLatin1String(kModelLabelDigits[i]);
        // A missing key counts as "N". Case and surrounding blanks do not matter, so " y "
        // switches on and anything but Y is off.
        auto yes = [&](const char* prefix) {
            return xTrim(ini.readString(kModelIniSection, QLatin1String(prefix) + digits, QStringLiteral("N")))
                       .toUpper() == QLatin1String("Y");
        };
        l.own[i] = yes("CHK");
        l.english[i] = yes("ENG");
        // The default stands in only where the key is missing, and the text is not trimmed.
        l.text[i] = ini.readString(kModelIniSection, QStringLiteral("FLD") + digits,
                                   QString::fromUtf8(kModelOwnDefaults[i]));
    }
    return l;
}

void SaveModelLabels(const ModelLabels& labels) {
    // Made here as well, since a save does not depend on an earlier load.
    QDir().mkpath(xProgramLogDir());
    IniFile ini(xProgramLogFile(kModelIni));
    for (size_t i = 0; i < 3; ++i) {
        const QString digits = QLatin1String(kModelLabelDigits[i]);
        // All three keys of a field are written each time, the own text too when its switch is
        // off, so that LoadModelLabels() gives back the same labels.
        ini.writeString(kModelIniSection, QStringLiteral("CHK") + digits, modelYesNo(labels.own[i]));
        ini.writeString(kModelIniSection, QStringLiteral("FLD") + digits, labels.text[i]);
        ini.writeString(kModelIniSection, QStringLiteral("ENG") + digits, modelYesNo(labels.english[i]));
    }
}

} // namespace qb::company
