#include "company/register/TZNCimport.h"

#include "company/card/CorpRecords.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/desk/OrderRecords.h"
#include "orders/customers/TQBMimport.h"

#include <QScopeGuard>

using qb::company::CorpRecords;
using qb::tables::DataSet;

namespace {

const QString kCimportNumber = QStringLiteral("ZNM05");

QString corpCell(const TFormExcel2DBF::Cells& cells, int n) {
    return cells[size_t(n - 1)];
}

} // namespace

QList<TFormDBF2Excel::FieldPair> CorpExportColumns() {
    QList<TFormDBF2Excel::FieldPair> out;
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
    const auto restore = qScopeGuard([&] {
        if (!m_table.active()) return;
        m_table.setOrder(order);
        if (m_table.eof()) m_table.goBottom();
        if (m_grid) m_grid->unfreeze();
    });
    TFormExcel2DBF import(parent);
    import.Title = QStringLiteral("표준 엑셀포맷을 지원합니다.");
    import.Table = &m_table;
    import.OnImportRow = [this](const QString& mode, const TFormExcel2DBF::Cells& cells, QString& result) {
        ImportRow(mode, cells, result);
    };
    import.exec();
}

void TZNCimport::ImportRow(const QString& mode, const TFormExcel2DBF::Cells& cells, QString& result) {
    if (xIsBlank(corpCell(cells, 1) + corpCell(cells, 2))) {
        result = QStringLiteral("E");
        return;
    }
    const QString number = CorpRecords::CorpNo(corpCell(cells, 1));
    // Emptying the table ("init") opens it anew in its first order.
    if (m_table.tagName(m_table.order()).compare(kCimportNumber, Qt::CaseInsensitive) != 0)
        m_table.setOrderTag(kCimportNumber);
    const bool present = qb::orders::seekExact(m_table, kCimportNumber, number);
    if (present && mode != QLatin1String("over")) {
        result = QStringLiteral("D");
        return;
    }
    const QString unit = xTrim(corpCell(cells, 21)) + QLatin1Char(' ') + xTrim(corpCell(cells, 22));
    const QString head = xTrim(corpCell(cells, 27)) + QLatin1Char(' ') + xTrim(corpCell(cells, 28));
    const auto text = [&](DataSet& d, const char* field, int n) {
        d.setField(QLatin1String(field), xTrim(corpCell(cells, n)));
    };
    const auto phone = [&](DataSet& d, const char* field, int n) {
        d.setField(QLatin1String(field), xPhoneFormat(corpCell(cells, n)));
    };
    // A blank amount stays blank; a typed one keeps its digits ("1,200,000" is 1200000).
    const auto whole = [&](DataSet& d, const char* field, int n) {
        const QString typed = corpCell(cells, n);
        d.setField(QLatin1String(field), xIsBlank(typed) ? QString() : QString::number(xStrToInt(typed)));
    };
    const auto write = [&](DataSet& d) {
        d.setField(kCimportNumber, number);
        d.setField(QStringLiteral("ZNM07"), TQBMimport::DateCell(corpCell(cells, 2)));
        text(d, "ZNM04", 3);
        text(d, "ZNM01", 4);
        text(d, "ZNC08", 5);
        phone(d, "ZNM13", 6);
        text(d, "ZNC18", 7);
        phone(d, "ZNM12", 8);
        text(d, "ZNC19", 9);
        text(d, "ZNC06", 10);
        text(d, "ZNM18", 11);
        text(d, "ZNM40", 12);
        text(d, "ZNC09", 13);
        whole(d, "ZNC12", 14);
        whole(d, "ZNC13", 15);
        text(d, "ZNC41", 16);
        text(d, "ZNC43", 17);
        text(d, "ZNC42", 18);
        text(d, "ZNC44", 19);
        text(d, "ZNM21", 20);
        d.setField(QStringLiteral("ZNM22"), xSplitAddress(unit, 1));
        d.setField(QStringLiteral("ZNM23"), xSplitAddress(unit, 2));
        phone(d, "ZNM27", 23);
        phone(d, "ZNM29", 24);
        phone(d, "ZNM28", 25);
        text(d, "ZNM31", 26);
        d.setField(QStringLiteral("ZNM32"), xSplitAddress(head, 1));
        d.setField(QStringLiteral("ZNM33"), xSplitAddress(head, 2));
        phone(d, "ZNM34", 29);
        phone(d, "ZNM36", 30);
        phone(d, "ZNM35", 31);
        text(d, "ZNM39", 33);
        text(d, "ZNM49", 34);
        // The labels' postcode follows the direct-mail choice, as the card keeps it.
        d.setField(QStringLiteral("ZNM17"),
                   qb::company::DirectMailPostCode(xTrim(d.field(QStringLiteral("ZNM39"))),
                                                   d.field(QStringLiteral("ZNM21")), d.field(QStringLiteral("ZNM31"))));
        const qb::company::CorpKeys keys =
            qb::company::BuildCorpKeys([&d](const QString& field) { return d.field(field); });
        d.setField(QStringLiteral("ZNM64"), keys.Other);
        d.setField(QStringLiteral("ZNM65"), keys.People);
        d.setField(QStringLiteral("ZNM66"), keys.Address);
    };
    if (present)
        m_table.change(write);
    else
        m_table.append(write);
    result = QStringLiteral("N");
}
