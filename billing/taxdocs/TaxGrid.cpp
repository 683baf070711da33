/*
 * Gives the grids of ZNTAX.DBF documents their columns and stops amount columns from becoming too
 * narrow for their figures. TaxColumn takes its heading from TaxCaption and gives amount columns
 * kTaxAmountFormat; that format is later the mark by which the width keeper tells amounts from
 * texts. KeepTaxAmountsWhole hangs one keeper on a grid, which works out the widest text from the
 * field's length in the table catalogue and widens a column when it is resized or the font
 * changes.
 */
#include "billing/taxdocs/TaxGrid.h"

#include "core/tables/TableCatalogue.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QStyle>

namespace qb::billing {

QString TaxCaption(const QString& field) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ZNTAX01"), QStringLiteral("영수증번호")}, {QStringLiteral("ZNTAX02"), QStringLiteral("발행일자")},
        {QStringLiteral("ZNTAX03"), QStringLiteral("업체번호")},   {QStringLiteral("ZNTAX04"), QStringLiteral("사업자번호")},
        {QStringLiteral("ZNTAX05"), QStringLiteral("업체상호")},   {QStringLiteral("ZNTAX06"), QStringLiteral("대표자명")},
        {QStringLiteral("ZNTAX07"), QStringLiteral("주소1")},      {QStringLiteral("ZNTAX08"), QStringLiteral("주소2")},
        {QStringLiteral("ZNTAX09"), QStringLiteral("업태")},       {QStringLiteral("ZNTAX10"), QStringLiteral("종목")},
        {QStringLiteral("ZNTAX13"), QStringLiteral("공급가")},     {QStringLiteral("ZNTAX14"), QStringLiteral("부가세")},
        {QStringLiteral("ZNTAX15"), QStringLiteral("합계금액")},   {QStringLiteral("ZNTAX16"), QStringLiteral("이전미수")},
        {QStringLiteral("ZNTAX17"), QStringLiteral("입금금액")},   {QStringLiteral("ZNTAX18"), QStringLiteral("결제잔액")},
        {QStringLiteral("ZNTAX19"), QStringLiteral("기타사항1")},  {QStringLiteral("ZNTAX20"), QStringLiteral("기타사항2")},
        {QStringLiteral("ZNTAX21"), QStringLiteral(" 발행")},      {QStringLiteral("ZNTAX23"), QStringLiteral("결제")},
        {QStringLiteral("ZNTAX24"), QStringLiteral("담당자명")},   {QStringLiteral("ZNTAX25"), QStringLiteral("휴대폰")},
        {QStringLiteral("ZNTAX26"), QStringLiteral("이메일")},     {QStringLiteral("ZNTAX27"), QStringLiteral("전송결과")},
        {QStringLiteral("ZNTAX28"), QStringLiteral("연동문서번호")}, {QStringLiteral("ZNTAX29"), QStringLiteral("발행상태")},
        {QStringLiteral("ZNTAX34"), QStringLiteral("종사업장")},
    };
    return captions.value(field, field);
}

kit::TxColumn TaxColumn(const char* field, int width, bool amount) {
    const QString f = QLatin1String(field);
    // The format does double duty: needed() compares it with kTaxAmountFormat, so an amount column
    // built with another format would no longer be kept wide.
    return amount ? kit::TxColumn(f, TaxCaption(f), width, 'R', kTaxAmountFormat)
                  : kit::TxColumn(f, TaxCaption(f), width);
}

namespace {

// The widest texts an amount column shows for its ZNTAX.DBF field: all
// nines, and a minus before one nine fewer.
QStringList widestTaxAmounts(const kit::TxColumn& column) {
    const tables::TableDef* def = tables::findTable(u"ZNTAX");
    const xbase::FieldDesc* f = def ? def->field(column.field.toLatin1()) : nullptr;
    // A field of one place has no room for a minus and a digit; the empty list makes needed()
    // answer 0, and the column is left alone.
    if (!f || f->length < 2) return {};
    // The field length counts the decimal point: length 12 with 2 decimals leaves 9 digits before
    // the point.
    const int digits = f->length - (f->decimals > 0 ? f->decimals + 1 : 0);
    QString nines(digits, QLatin1Char('9'));
    if (f->decimals > 0) nines += QLatin1Char('.') + QString(f->decimals, QLatin1Char('9'));
    // The minus takes a place of the field, so one nine goes: eleven digits give "99,999,999,999"
    // and "-9,999,999,999". Both are measured because either may be wider in a proportional font.
    return {kit::formatDisplay(nines, column.format),
            kit::formatDisplay(QLatin1Char('-') + nines.mid(1), column.format)};
}

class TaxAmountWidths : public QObject {
  public:
    static constexpr const char* kName = "TaxAmountWidths";

    explicit TaxAmountWidths(kit::TxGridView* grid) : QObject(grid), m_grid(grid) {
        // The name is how KeepTaxAmountsWhole recognises a grid that has its keeper already.
        setObjectName(QLatin1String(kName));
        grid->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int logical, int, int size) { widen(logical, size); });
        widenAll();
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FontChange) widenAll();
        // False lets the grid handle the event itself as well.
        return false;
    }

  private:
    int needed(int logical) const {
        const QList<kit::TxColumn>& columns = m_grid->columns();
        if (logical < 0 || logical >= columns.size() || columns[logical].format != kTaxAmountFormat) return 0;
        int widest = 0;
        for (const QString& text : widestTaxAmounts(columns[logical]))
            widest = std::max(widest, m_grid->fontMetrics().horizontalAdvance(text));
        // The item's text margins on both sides, and the grid line.
        const int margin = m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
        // 0 means no demand on the width. With a text of 90 pixels and a style margin of 2, margin
        // is 3 and the column needs 98.
        return widest == 0 ? 0 : widest + 2 * margin + 2;
    }
    void widen(int logical, int size) {
        const int want = needed(logical);
        // resizeSection emits sectionResized, which leads back here; the size then equals the
        // wanted width, so the second pass changes nothing.
        if (want > size) m_grid->horizontalHeader()->resizeSection(logical, want);
    }
    void widenAll() {
        for (int i = 0; i < m_grid->horizontalHeader()->count(); ++i)
            widen(i, m_grid->horizontalHeader()->sectionSize(i));
    }

    kit::TxGridView* m_grid;
};

} // namespace

void KeepTaxAmountsWhole(kit::TxGridView* grid) {
    if (!grid || grid->findChild<QObject*>(QLatin1String(TaxAmountWidths::kName), Qt::FindDirectChildrenOnly))
        return;
    // The grid is the keeper's parent and deletes it.
    new TaxAmountWidths(grid);
}

} // namespace qb::billing
