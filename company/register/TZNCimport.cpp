/*
 * Moves companies between ZNC.DBF and a spreadsheet, with one column list serving both directions.
 * ExportCorps() hands CorpExportColumns() to the export window; TZNCimport::Run() opens the import
 * window on the same table with ImportRow() as its row callback. ImportRow() finds its cells by
 * position, converts them first and then leaves the storing to the run, which gets a key and a
 * function that fills the record. The table is shared with the caller, so Run() puts its order
 * back afterwards.
 */
#include "company/register/TZNCimport.h"

#include "company/card/CorpRecords.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QScopeGuard>

using qb::company::CorpRecords;
using qb::tables::DataSet;

namespace {

const QString kCimportNumber = QStringLiteral("ZNM05");

// n counts from 1, as the sheet's columns do: corpCell(cells, 4) is cells[3], the company name.
// Direct uses of cells[] below count from 0, so cells[19] is column 20.
QString corpCell(const TFormExcel2DBF::Cells& cells, int n) {
    return cells[size_t(n - 1)];
}

} // namespace

// The order here is the layout of the sheet, and ImportRow() relies on it by number: ZNM22 is
// entry 21 and is read as cell 21. An entry added, removed or moved shifts the cells behind it, so
// both must change together.
QList<TFormDBF2Excel::FieldPair> CorpExportColumns() {
    QList<TFormDBF2Excel::FieldPair> out;
    // Only the first entry names std::pair; the element type is deduced from it and the bare
    // braces convert to it.
    for (const auto& [field, caption] :
         {std::pair{"ZNM05", "업체번호"}, {"ZNM07", "구분일자"}, {"ZNM04", "고객분류"}, {"ZNM01", "업 체 명"},
          {"ZNC08", "대표자명"}, {"ZNM13", "휴대폰#1"}, {"ZNC18", "담당자명"}, {"ZNM12", "휴대폰#2"},
          {"ZNC19", "직    책"}, {"ZNC06", "구분코드"}, {"ZNM18", "E - Mail"}, {"ZNM40", "HomePage"},
          {"ZNC09", "개업일자"}, {"ZNC12", "년매출액"}, {"ZNC13", "종업원수"}, {"ZNC41", "기타사항(1)"},
          {"ZNC43", "기타사항(2)"}, {"ZNC42", "기타사항(3)"}, {"ZNC44", "기타사항(4)"}, {"ZNM21", "사업우편"},
          {"ZNM22", "사업주소(1)"}, {"ZNM23", "사업주소(2)"}, {"ZNM27", "사업전화"}, {"ZNM29", "사업전화2"},
          {"ZNM28", "사업팩스"}, {"ZNM31", "본사우편"}, {"ZNM32", "본사주소(1)"}, {"ZNM33", "본사주소(2)"},
          {"ZNM34", "본사전화"}, {"ZNM36", "본사전화2"}, {"ZNM35", "본사팩스"}, {"UDF-01", "예비"},
          {"ZNM39", "D.M(1사업2본사3모두0제외)"}, {"ZNM49", "문자(1.발송 0.제외)"}})
        out.append({QString::fromLatin1(field), QString::fromUtf8(caption)});
    return out;
}

void ExportCorps(QWidget* parent, DataSet& table, const QString& section) {
    TFormDBF2Excel w(parent);
    w.SourceKind = QStringLiteral("DBF");
    // The window borrows the table by pointer; w is local and exec() is modal, so the pointer does
    // not outlive the reference.
    w.DataSet = &table;
    w.FieldList = CorpExportColumns();
    w.Section = section;
    // The spare column stays empty.
    w.UserFieldProc = [](const QString&, int, qb::kit::TxCursor&, QString& value, int) { value.clear(); };
    w.exec();
}

TZNCimport::TZNCimport(DataSet& table, qb::kit::TxDBGrid* grid) : m_table(table), m_grid(grid) {}

void TZNCimport::Run(QWidget* parent) {
    const int order = m_table.order();
    m_table.setOrderTag(kCimportNumber);
    if (m_grid) m_grid->freeze();
    // Runs on every way out, an exception included. The import window is declared later and so is
    // destroyed before the old order returns. A position past the last record moves to the last
    // one.
    const auto restore = qScopeGuard([&] {
        if (!m_table.active()) return;
        m_table.setOrder(order);
        if (m_table.eof()) m_table.goBottom();
        if (m_grid) m_grid->unfreeze();
    });
    TFormExcel2DBF import(parent);
    import.Title = QStringLiteral("표준 엑셀포맷을 지원합니다.");
    import.Table = &m_table;
    import.OnImportRow = [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return ImportRow(run, cells);
    };
    import.exec();
}

qb::excel::RowOutcome TZNCimport::ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    using qb::excel::MaskedValue;
    // Built once from the export's columns, so that run.caption() can answer with the sheet's own
    // headings; handed to the run before the first conversion below asks for one.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> out;
        for (const auto& [field, caption] : CorpExportColumns())
            out.insert(field, caption);
        return out;
    }();
    run.setCaptions(captions);
    // A row with a class date but no number is not blank: it goes on, with the last member of its
    // key false.
    if (xIsBlank(corpCell(cells, 1) + corpCell(cells, 2))) return run.blank();
    run.nameRow(xTrim(corpCell(cells, 1)) + QLatin1Char(' ') + xTrim(corpCell(cells, 4)));
    const QString number = CorpRecords::CorpNo(corpCell(cells, 1));
    // Dates and telephones as the card's boxes keep them, an empty one included.
    const QString date = QStringLiteral("9999.99.99");
    const QString classDate = MaskedValue(qb::excel::DateCell(cells[1], QStringLiteral("구분일자")), date);
    const QString opened = MaskedValue(qb::excel::DateCell(cells[12], QStringLiteral("개업일자")), date);
    // Pairs a field with its telephone cell, converted to the mask; n counts from 1. The
    // conversions run before run.store() is called, so no field has been set by then.
    const auto phone = [&](const char* field, int n, const char* mask) {
        const QString f = QLatin1String(field);
        return std::pair{field, qb::excel::MaskedPhone(run, qb::excel::PhoneCell(cells[size_t(n - 1)], run.caption(f)),
                                                        QLatin1String(mask), f)};
    };
    const char* const mobileMask = "###-##########";
    const char* const phoneMask = "####-#########";
    const QList<std::pair<const char*, QString>> phones = {
        phone("ZNM13", 6, mobileMask),  phone("ZNM12", 8, mobileMask),  phone("ZNM27", 23, phoneMask),
        phone("ZNM29", 24, phoneMask),  phone("ZNM28", 25, phoneMask),  phone("ZNM34", 29, phoneMask),
        phone("ZNM36", 30, phoneMask),  phone("ZNM35", 31, phoneMask)};
    // The two lines of an address as the sheet has them; a whole address in
    // the first cell, too long for its line, is split as the card splits it.
    const auto lines = [&](int n) {
        const QString first = xTrim(corpCell(cells, n)), second = xTrim(corpCell(cells, n + 1));
        // A filled second line, or a first one that fits, is kept as written. The width of ZNM22
        // is the measure for the head-office address too, since lines(27) passes through the same
        // test.
        if (!second.isEmpty() || xLength(first) <= m_table.fieldWidth(QStringLiteral("ZNM22"))) return std::pair{first, second};
        return std::pair{xSplitAddress(first, 1), xSplitAddress(first, 2)};
    };
    const QString unitPost = qb::excel::PostcodeCell(cells[19], run.caption(QStringLiteral("ZNM21")));
    const QString headPost = qb::excel::PostcodeCell(cells[25], run.caption(QStringLiteral("ZNM31")));
    const auto units = lines(21);
    // Plain references, because a lambda cannot capture a structured binding in C++17 and the
    // write function below needs these values.
    const QString& unit1 = units.first;
    const QString& unit2 = units.second;
    const auto heads = lines(27);
    const QString& head1 = heads.first;
    const QString& head2 = heads.second;
    const qb::excel::RowKey key{kCimportNumber, 1, {{kCimportNumber, corpCell(cells, 1), true, true, ' ', QStringLiteral("업체번호")}},
                                !xIsBlank(corpCell(cells, 1))};
    // Fills the current record. It captures the locals by reference, so it may be called only
    // until ImportRow() returns. The order of the steps counts: the fields derived at the end read
    // back what the earlier lines have set.
    const auto write = [&] {
        DataSet& d = m_table;
        const auto text = [&](const char* field, int n) { d.setField(QLatin1String(field), xTrim(corpCell(cells, n))); };
        d.setField(kCimportNumber, number);
        d.setField(QStringLiteral("ZNM07"), classDate);
        text("ZNM04", 3);
        text("ZNM01", 4);
        text("ZNC08", 5);
        text("ZNC18", 7);
        text("ZNC19", 9);
        text("ZNC06", 10);
        text("ZNM18", 11);
        text("ZNM40", 12);
        d.setField(QStringLiteral("ZNC09"), opened);
        // Sales and staff are texts on the card ("1.5억", "약 20명"): read back as written.
        text("ZNC12", 14);
        text("ZNC13", 15);
        text("ZNC41", 16);
        text("ZNC43", 17);
        text("ZNC42", 18);
        text("ZNC44", 19);
        d.setField(QStringLiteral("ZNM21"), unitPost);
        d.setField(QStringLiteral("ZNM22"), unit1);
        d.setField(QStringLiteral("ZNM23"), unit2);
        d.setField(QStringLiteral("ZNM31"), headPost);
        d.setField(QStringLiteral("ZNM32"), head1);
        d.setField(QStringLiteral("ZNM33"), head2);
        for (const auto& [field, value] : phones)
            d.setField(QLatin1String(field), value);
        // Cell 32 is the empty column and is passed over, which makes the two flags cells 33 and
        // 34.
        text("ZNM39", 33);
        text("ZNM49", 34);
        // The sheet has no road-name switch: a new company takes it from its address.
        if (run.adding()) {
            d.setField(QStringLiteral("ZNM80"), xIsRoadAddress(unit1) ? QStringLiteral("Y") : QString());
            d.setField(QStringLiteral("ZNM90"), xIsRoadAddress(head1) ? QStringLiteral("Y") : QString());
        }
        // The labels' postcode follows the direct-mail choice, as the card keeps it.
        d.setField(QStringLiteral("ZNM17"),
                   qb::company::DirectMailPostCode(xTrim(d.field(QStringLiteral("ZNM39"))),
                                                   d.field(QStringLiteral("ZNM21")), d.field(QStringLiteral("ZNM31"))));
        // Comes last because the keys are built from the record as it now stands, not from the
        // cells. Built earlier, they would hold the former name or address of a company being
        // rewritten.
        const qb::company::CorpKeys keys =
            qb::company::BuildCorpKeys([&d](const QString& field) { return d.shownField(field); });
        d.setField(QStringLiteral("ZNM64"), keys.Other);
        d.setField(QStringLiteral("ZNM65"), keys.People);
        d.setField(QStringLiteral("ZNM66"), keys.Address);
    };
    return run.store(m_table, key, write, xTrim(corpCell(cells, 1)) + QLatin1Char(' ') + xTrim(corpCell(cells, 4)));
}
