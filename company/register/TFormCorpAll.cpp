/*
 * Shows the companies in a grid by handing the base form a column list, three buttons and the
 * caller's data set. The base calls back into the overrides for searching, sorting and printing,
 * and these open a dialog or a card print. The form works on the same records as its caller, so
 * moving through them here moves the caller's position too.
 */
#include "company/register/TFormCorpAll.h"

#include "company/register/CorpPrints.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TFormCorpSort.h"
#include "core/tables/DataSet.h"

using qb::kit::ListButton;
using qb::kit::TxColumn;

namespace {

// The order of the entries is the order of the columns. Each holds a field, its caption and a
// width.
QList<TxColumn> corpColumns() {
    QList<TxColumn> columns;
    const std::initializer_list<std::tuple<const char*, const char*, int>> fields = {
        {"ZNM01", "업 체 명", 160},    {"ZNM04", "고객분류", 70},     {"ZNM05", "업체번호", 70},
        {"ZNC06", "구분코드", 56},     {"ZNM07", "구분일자", 80},     {"ZNC08", "대표자명", 90},
        {"ZNC18", "담당자명", 90},     {"ZNC19", "직    책", 70},     {"ZNM12", "휴대폰#2", 100},
        {"ZNM17", "D.M우편", 56},      {"ZNM21", "사업우편", 56},     {"ZNM22", "사업주소(1)", 180},
        {"ZNM23", "사업주소(2)", 180}, {"ZNM27", "사업전화", 100},    {"ZNM28", "사업팩스", 100},
        {"ZNM31", "본사우편", 56},     {"ZNM32", "본사주소(1)", 180}, {"ZNM33", "본사주소(2)", 180},
        {"ZNM34", "본사전화", 100},    {"ZNM35", "본사팩스", 100},    {"ZNC41", "기타사항(1)", 120},
        {"ZNC42", "기타사항(3)", 120}, {"ZNC43", "기타사항(2)", 120}, {"ZNC44", "기타사항(4)", 120}};
    for (const auto& [field, caption, width] : fields)
        columns.append(TxColumn(QLatin1String(field), QString::fromUtf8(caption), width));
    return columns;
}

} // namespace

TFormCorpAll::TFormCorpAll(qb::tables::DataSet& corps, QWidget* parent)
    : TxAllRecordsForm(corps,
                       {QStringLiteral("FormCorpAll"),
                        QStringLiteral(" 전체자료보기"),
                        QStringLiteral("ZNCorpAll"),
                        QStringLiteral("CorpAll"),
                        corpColumns(),
                        {{ListButton::Search, "ButtonSearch", QStringLiteral("자료검색[F5]"),
                          QStringLiteral("업체명,전화번호등으로 특정업체를 검색합니다.")},
                         {ListButton::Sort, "ButtonSort", QStringLiteral("정렬순서[F6]"),
                          QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다.")},
                         {ListButton::Print, "ButtonPrint", QStringLiteral("업체카드[F9]"),
                          QStringLiteral("신상카드를 인쇄합니다.")}}},
                       parent) {
    // The base constructor has built the buttons by now, so the pointer can be fetched; the base
    // keeps the button.
    ButtonPrint = button(ListButton::Print);
}

// Returns the record number the user picked, or 0 when the dialog is cancelled.
qint64 TFormCorpAll::SearchRecord() {
    TFormCorpSeek seek(this);
    return seek.exec() == QDialog::Accepted ? seek.ResultRecNo : 0;
}

void TFormCorpAll::SortTable() {
    TFormCorpSort sort(this);
    runSortDialog(sort);
}

// The print works directly on records() and may leave it on another company, so ShowCurrent()
// comes last to bring the form back in step. ListMode 1 with FromFirst left false lets the user
// choose the range.
void TFormCorpAll::PrintRecords() {
    TZNPrt21 print(records());
    print.ListMode = 1;
    print.Execute(QStringLiteral("업체카드 인쇄"));
    ShowCurrent();
}
