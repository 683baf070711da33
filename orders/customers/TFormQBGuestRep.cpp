#include "orders/customers/TFormQBGuestRep.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibQB.h"
#include "core/registers/xMemoScan.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestAll.h"
#include "orders/customers/TFormQBGuestRepSet.h"
#include "orders/customers/TFormQBGuestScope.h"
#include "orders/customers/TFormQBGuestSort.h"
#include "orders/customers/TQBMimport.h"
#include "orders/customers/TQBPrt01.h"
#include "orders/customers/uLibQBPrt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;
using qb::orders::GuestRecords;

namespace {
const QString kKey = QStringLiteral("QBGuestRep2");
const QString kNumber = QStringLiteral("QBM01");
} // namespace

QList<std::pair<QString, QString>> TFormQBGuestRep::ExportColumns() {
    QList<std::pair<QString, QString>> out;
    for (const auto& [field, caption] :
         {std::pair{"QBM01", "고객번호"}, {"QBM02", "등록일자"}, {"QBM03", "고객명"}, {"QBM04", "고객등급"},
          {"QBM05", "최근거래일"}, {"QBM06", "소개처고객번호"}, {"QBM21", "우편번호"}, {"QBM22", "주소(행정구역)"},
          {"QBM23", "주소(상세주소)"}, {"QBM24", "전화번호"}, {"QBM25", "휴대폰1"}, {"QBM26", "휴대폰2"},
          {"QBM41", "판매금액"}, {"QBM42", "판매횟수"}, {"ZNM18", "E-Mail"}, {"ZNM80", "도로명"},
          {"ZNM39", "DM발송"}, {"ZNM49", "SMS발송"}})
        out.append({QString::fromLatin1(field), QString::fromUtf8(caption)});
    return out;
}

TFormQBGuestRep::TFormQBGuestRep(QWidget* parent) : TxRegisterForm(parent) {
    setObjectName(QStringLiteral("FormQBGuestRep"));
    setWindowTitle(QStringLiteral(" 거래처 관리대장"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    configureRegister(kKey);

    buildGrid();
    buildButtons();
    layOut();
}

TFormQBGuestRep::~TFormQBGuestRep() = default;

// ---------------------------------------------------------------- construction

void TFormQBGuestRep::buildGrid() {
    createRegisterLabels(LabelHint, LabelCount);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<TxColumn> columns = {markColumn(QStringLiteral("선택")),
                               excludedColumn(QStringLiteral("문자"), QStringLiteral("ZNM49")),
                               excludedColumn(QStringLiteral("우편"), QStringLiteral("ZNM39"))};
    columns += TFormQBGuestAll::Columns();
    columns.append(TxColumn(QStringLiteral("QBM07"), QStringLiteral("영수증"), 64));
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonInfo); });

    const auto item = [this](const char* caption, Right right, std::function<void()> act) {
        QAction* a = DBGrid1->addPopupItem(QString::fromUtf8(caption), std::move(act));
        followBrowse(a, right);
        return a;
    };
    // The memo search over the customers' memos; it opens a hit's card through this register's hook.
    ActionMemoScan = DBGrid1->addPopupItem(QStringLiteral("&1. 메모장검색 - 특정 단어가 들어간 메모장을 검색합니다"),
                                           [this] { ScanMemos(); });
    ActionExcel = item("&2. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다", Right::Rep,
                       [this] { ExportToExcel(); });
    ActionImport =
        item("&3. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다", Right::Rep, [this] { ImportFromExcel(); });
    ActionDelete = item("&4. 현재위치삭제 - 현재위치의 고객정보와 관련된 정보를 삭제합니다.", Right::Del,
                        [this] { DeleteRecord(); });
    DBGrid1->addLayoutItems(5);
}

void TFormQBGuestRep::buildButtons() {
    const auto button = [this](const char* name, const char* caption, Right right, QKeyCombination key,
                               std::function<void()> act) {
        return actionButton(name, QString::fromUtf8(caption), right, key, std::move(act));
    };
    ButtonChangeNo = button("ButtonChangeNo", "고객번호변경[F2]", Right::Sup, Qt::Key_F2, [this] {
        ChangeNumbers(false, kNumber, [this](const QString& o, const QString& n) { return MoveGuestLinks(o, n); });
    });
    ButtonAutoNo = button("ButtonAutoNo", "고객번호자동[F3]", Right::Sup, Qt::Key_F3, [this] {
        ChangeNumbers(true, kNumber, [this](const QString& o, const QString& n) { return MoveGuestLinks(o, n); });
    });
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonInfo = button("ButtonInfo", "상세정보[F7]", Right::None, Qt::Key_F7, [this] { ShowGuestCard(); });
    ButtonCard = button("ButtonCard", "신상카드[F8]", Right::Prt, Qt::Key_F8, [this] { PrintCards(); });
    ButtonReport = button("ButtonReport", "보 고 서[F9]", Right::Prt, Qt::Key_F9, [this] { PrintRegister(); });
    ButtonMail = button("ButtonMail", " e-메일전송[F10]", Right::None, Qt::Key_F10, [this] { SendMails(); });
    ButtonScope = button("ButtonScope", "다중선택[F11]", Right::None, Qt::Key_F11, [this] { SelectByConditions(); });
    ButtonAll = button("ButtonAll", "전체자료[F12]", Right::None, Qt::Key_F12, [this] { ClearSelection(); });
    ButtonLabels = button("ButtonLabels", "우편라벨(D.M)", Right::Prt, Qt::Key_unknown, [this] { PrintLabels(); });
    ButtonSms = button("ButtonSms", "단체문자(SMS)", Right::None, Qt::Key_unknown, [this] { SendTexts(); });
    ButtonSettings = button("ButtonSettings", "환경설정", Right::None, Qt::Key_unknown, [this] { EditSettings(); });
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    const QList<std::pair<QPushButton*, const char*>> named = {
        {ButtonSearch, "ButtonSearch"}, {ButtonSort, "ButtonSort"}, {ButtonClose, "ButtonClose"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
    }
}

void TFormQBGuestRep::layOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {ButtonChangeNo, ButtonAutoNo, ButtonSearch, ButtonSort, ButtonInfo, ButtonCard, ButtonReport})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {ButtonMail, ButtonScope, ButtonAll, ButtonLabels, ButtonSms, ButtonSettings, ButtonClose})
        row2->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(row1);
    l->addLayout(row2);
    resize(1022, 640);
}

// ---------------------------------------------------------------- show

void TFormQBGuestRep::OpenRegisterTable(const QString& folder, qb::tables::DataSet& ds) {
    OpenQBM(folder, ds, true, false);
}

void TFormQBGuestRep::FormShow() {
    m_format = TFormQBGuestRepSet::ImportFormat();
    TxRegisterForm::FormShow();
}

void TFormQBGuestRep::StateEntered() {
    // Texts go out only through a gateway window.
    if (!xSMSReady()) ButtonSms->setEnabled(false);
    ActionMemoScan->setEnabled(xMemoScanReady());
}

// ---------------------------------------------------------------- the buttons

void TFormQBGuestRep::ScanMemos() {
    TMemoScanOwners owners;
    owners.OpenMasterTable = OpenQBM;
    owners.MemoPrefix = QStringLiteral("QBM");
    owners.ScanFields = {QStringLiteral("QBM01"), QStringLiteral("QBM03"), QStringLiteral("QBM04"),
                         QStringLiteral("QBM24"), QStringLiteral("QBM25"), QStringLiteral("QBM22"),
                         QStringLiteral("QBM23")};
    owners.OnOpenRecord = OnOpenRecord;
    xShowMemoScan(owners);
}

bool TFormQBGuestRep::ChooseConditions(QString& filter) {
    TFormQBGuestScope scope(this);
    if (scope.exec() != TFormQBGuestScope::ResultOK) return false;
    filter = scope.Filter;
    return true;
}

qint64 TFormQBGuestRep::SearchRecord() {
    TPickGuestResult found;
    return PickGuestRecord({}, found) ? found.RecNo : 0;
}

void TFormQBGuestRep::SortTable() {
    TFormQBGuestSort sort(this);
    runSortDialog(sort);
}

void TFormQBGuestRep::ShowGuestCard() {
    if (!table() || registerTable().eof()) return;
    auto& windows = qb::kit::WindowRegistry::instance();
    auto* card = windows.find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
    if (!card) return;
    windows.showWindow(QStringLiteral("FormQBGuest"));
    TOpenRecordArgs args;
    args.Number = registerTable().field(kNumber);
    card->LocateGuest(this, args);
}

void TFormQBGuestRep::PrintCards() {
    OnSelection([this] {
        TQBPrt01 print(registerTable());
        print.RangeFree = true;
        print.FromStart = MarkedCount() > 0;
        print.Run(QStringLiteral("거래처카드 인쇄"));
    });
}

void TFormQBGuestRep::PrintRegister() {
    OnSelection([this] {
        PrintGuestList(kKey, QStringLiteral("거래처 관리대장"), QString(), registerTable(), MarkedCount() > 0, true);
    });
}

void TFormQBGuestRep::SendMails() {
    SendGroupMail(xMailCustomers);
}

void TFormQBGuestRep::PrintLabels() {
    PrintGroupLabels(xDMCustomerLabels);
}

void TFormQBGuestRep::SendTexts() {
    SendGroupText(xSMSCustomers);
}

void TFormQBGuestRep::EditSettings() {
    TFormQBGuestRepSet set(this);
    if (set.exec() == TFormQBGuestRepSet::ResultOK) m_format = TFormQBGuestRepSet::ImportFormat();
}

void TFormQBGuestRep::ExportToExcel() {
    QList<TFormDBF2Excel::FieldPair> fields;
    for (const auto& [field, caption] : ExportColumns())
        fields.append({field, caption});
    OnSelection([&] { xExcelFromTable(this, &registerTable(), fields, kKey); });
}

void TFormQBGuestRep::ImportFromExcel() {
    if (!table()) return;
    TQBMimport import(registerTable(), m_format, DBGrid1);
    import.Run(this);
    RefreshRegister();
}

// ---------------------------------------------------------------- renumbering and delete

QStringList TFormQBGuestRep::MoveGuestLinks(const QString& OldNo, const QString& NewNo) {
    return GuestRecords(xServerName()).MoveGuestLinks(OldNo, NewNo);
}

QString TFormQBGuestRep::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ? (") + table()->field(kNumber) +
           QStringLiteral(" )\r\r삭제를 할 경우 거래처 정보와 관련된 모든 자료가 삭제됩니다\r\r") +
           GuestRecords(xServerName()).DeletionNote(table()->field(kNumber));
}

void TFormQBGuestRep::DeleteCurrent() {
    const bool marked = currentMarked();
    {
        qb::kit::WaitCursor wait;
        GuestRecords(xServerName()).DeleteGuestCascade(registerTable(), registerTable().field(kNumber));
    }
    forgetDeleted(marked);
}
