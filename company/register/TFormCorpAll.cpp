#include "company/register/TFormCorpAll.h"

#include "company/register/CorpPrints.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TFormCorpSort.h"
#include "core/tables/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::TxColumn;

TFormCorpAll::TFormCorpAll(qb::tables::DataSet& corps, QWidget* parent) : TxListForm(parent), m_corps(corps) {
    setObjectName(QStringLiteral("FormCorpAll"));
    setWindowTitle(QStringLiteral(" 전체자료보기"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("ZNCorpAll");
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = QStringLiteral("CorpAll");
    configure(s);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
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
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonClose); });

    ButtonSearch = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonPrint = addButton(ListButton::Print, QStringLiteral("업체카드[F9]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<std::tuple<QPushButton*, const char*, const char*>> names = {
        {ButtonSearch, "ButtonSearch", "업체명,전화번호등으로 특정업체를 검색합니다."},
        {ButtonSort, "ButtonSort", "화면에 나타나는 자료의 정렬순서를 변경합니다."},
        {ButtonPrint, "ButtonPrint", "신상카드를 인쇄합니다."},
        {ButtonClose, "ButtonClose", ""}};
    for (const auto& [b, name, hint] : names) {
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addStretch(1);
    top->addWidget(LabelCount);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonSearch, ButtonSort, ButtonPrint})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    resize(1022, 640);
}

void TFormCorpAll::OpenTables() {
    // The card's data set: opened by the card, left open when the list closes.
    if (!m_corps.active()) return;
    m_start = m_corps.eof() ? 0 : m_corps.recNo();
    setTable(&m_corps);
}

void TFormCorpAll::FormShow() {
    TxListForm::FormShow();
    // The list opens on the company the card shows.
    if (table() && m_start > 0 && m_corps.go(m_start)) ShowCurrent();
}

qint64 TFormCorpAll::SearchRecord() {
    TFormCorpSeek seek(this);
    return seek.exec() == QDialog::Accepted ? seek.ResultRecNo : 0;
}

void TFormCorpAll::SortTable() {
    TFormCorpSort sort(this);
    runSortDialog(sort);
}

void TFormCorpAll::PrintRecords() {
    TZNPrt21 print(m_corps);
    print.ListMode = 1;
    print.Execute(QStringLiteral("업체카드 인쇄"));
    ShowCurrent();
}
