#include "company/register/TFormCorpRep.h"

#include "company/register/CorpPrints.h"
#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpMain.h"
#include "company/register/TFormCorpRepForm.h"
#include "company/register/TFormCorpScope.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TFormCorpSort.h"
#include "company/register/TZNCimport.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/registers/xMemoScan.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::company::CorpRecords;
using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace {
const QString kCorpRepKey = QStringLiteral("CorpRepx1");
const QString kCorpRepNumber = QStringLiteral("ZNM05");
} // namespace

QString TFormCorpRep::MailWord(const QString& choice) {
    const QString c = xTrim(choice);
    if (c == QLatin1String("0")) return QStringLiteral("제외");
    if (c == QLatin1String("1")) return QStringLiteral("사업");
    if (c == QLatin1String("2")) return QStringLiteral("본사");
    if (c == QLatin1String("3")) return QStringLiteral("모두");
    return QStringLiteral("오류");
}

TFormCorpRep::TFormCorpRep(QWidget* parent) : TxRegisterForm(parent) {
    setObjectName(QStringLiteral("FormCorpRep"));
    setWindowTitle(QStringLiteral(" 업체자료 관리대장"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    configureRegister(kCorpRepKey);

    buildGrid();
    buildButtons();
    layOut();
}

TFormCorpRep::~TFormCorpRep() = default;

// ---------------------------------------------------------------- construction

void TFormCorpRep::buildGrid() {
    createRegisterLabels(LabelHint, LabelCount);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<TxColumn> columns = {
        markColumn(QStringLiteral("선택")),
        TxColumn(QStringLiteral("ZNM39X"), QStringLiteral("우편"), 36, 'C').computed([](const qb::kit::TxCursor& c) {
            return MailWord(c.field(QStringLiteral("ZNM39")));
        }),
        excludedColumn(QStringLiteral("문자"), QStringLiteral("ZNM49"))};
    const std::initializer_list<std::tuple<const char*, const char*, int>> fields = {
        {"ZNM05", "업체번호", 70},     {"ZNM01", "업 체 명", 160},    {"ZNM04", "고객분류", 70},
        {"ZNC06", "구분코드", 56},     {"ZNM07", "구분일자", 80},     {"ZNC08", "대표자명", 90},
        {"ZNM13", "휴대폰#1", 100},    {"ZNC18", "담당자명", 90},     {"ZNC19", "직    책", 70},
        {"ZNM12", "휴대폰#2", 100},    {"ZNM21", "사업우편", 56},     {"ZNM22", "사업주소(1)", 180},
        {"ZNM23", "사업주소(2)", 180}, {"ZNM27", "사업전화", 100},    {"ZNM29", "사업전화2", 100},
        {"ZNM28", "사업팩스", 100},    {"ZNM31", "본사우편", 56},     {"ZNM32", "본사주소(1)", 180},
        {"ZNM33", "본사주소(2)", 180}, {"ZNM34", "본사전화", 100},    {"ZNM36", "본사전화2", 100},
        {"ZNM35", "본사팩스", 100},    {"ZNC09", "개업일자", 80},     {"ZNC12", "년매출액", 90},
        {"ZNC13", "종업원수", 70},     {"ZNC14", "비고(1)", 160},     {"ZNC15", "비고(2)", 160},
        {"ZNM17", "D.M우편", 56},      {"ZNC41", "기타사항(1)", 120}, {"ZNC42", "기타사항(3)", 120},
        {"ZNC43", "기타사항(2)", 120}, {"ZNC44", "기타사항(4)", 120}, {"ZNC16", "기타(5)", 120},
        {"ZNC17", "기타(6)", 100}};
    for (const auto& [field, caption, width] : fields)
        columns.append(TxColumn(QLatin1String(field), QString::fromUtf8(caption), width));
    // The thirteenth column stands out in the shop's light blue ($FAEDDA).
    columns[12].colored(QColor(0xDA, 0xED, 0xFA));
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(BitBtnInfo); });

    ActionMemoScan = DBGrid1->addPopupItem(QStringLiteral("&1. 메모장검색 - 특정 단어가 들어간 메모장을 검색합니다"),
                                           [this] { ScanMemos(); });
    ActionExcel = DBGrid1->addPopupItem(QStringLiteral("&2. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                                        [this] { ExportToExcel(); });
    followBrowse(ActionExcel, Right::Rep);
    ActionImport = DBGrid1->addPopupItem(QStringLiteral("&3. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"),
                                         [this] { ImportFromExcel(); });
    followBrowse(ActionImport, Right::Rep);
    DBGrid1->addLayoutItems(4);
}

void TFormCorpRep::buildButtons() {
    const auto button = [this](const char* name, const char* caption, Right right, QKeyCombination key,
                               const char* hint, std::function<void()> act) {
        QPushButton* b = actionButton(name, QString::fromUtf8(caption), right, key, std::move(act));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    BitBtnSeq = button("BitBtnSeq", "관리번호변경[F2]", Right::Sup, Qt::Key_F2,
                       "현재 커저위치의 관리번호를 변경합니다.", [this] { renumber(false); });
    BitBtnAuto = button("BitBtnAuto", "관리번호자동[F3]", Right::Sup, Qt::Key_F3,
                        "전체관리번호를 자동으로 변경합니다.", [this] { renumber(true); });
    BitBtnDel = addButton(ListButton::Delete, QStringLiteral(" 자료삭제[F4]"));
    BitBtnSeek = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    BitBtnSrt = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    const QList<std::tuple<QPushButton*, const char*, const char*>> roles = {
        {BitBtnDel, "BitBtnDel", "현재 커저위치의 고객정보를 삭제합니다."},
        {BitBtnSeek, "BitBtnSeek", "특정고객을 빠르게 검색합니다."},
        {BitBtnSrt, "BitBtnSrt", "화면에 나타나는 자료의 정렬순서를 변경합니다."}};
    for (const auto& [b, name, hint] : roles) {
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
    }
    BitBtnInfo = button("BitBtnInfo", "고객정보[F7]", Right::None, Qt::Key_F7, "현재 위치의 고객상세정보로 이동합니다.",
                        [this] { ShowCorpCard(); });
    BitBtnCard = button("BitBtnCard", "업체카드[F8]", Right::Prt, Qt::Key_F8,
                        "선택이 인쇄로 되어있는 자료만을 고객카드를 인쇄합니다.", [this] { PrintCards(); });
    BitBtnReport = button("BitBtnReport", "관리대장[F9]", Right::Prt, Qt::Key_F9,
                          "선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다.", [this] { PrintRegister(); });
    BitBtnScope = button("BitBtnScope", "다중선택[F11]", Right::None, Qt::Key_F11, "..부터...까지 조건으로 선택합니다.",
                         [this] { SelectByConditions(); });
    BitBtnScopeClear = button("BitBtnScopeClear", "전체자료[F12]", Right::None, Qt::Key_F12,
                              "설정한 범위를 해지합니다.", [this] { ClearSelection(); });
    BitBtnPrtDM = button("BitBtnPrtDM", "우편라벨(D.M)인쇄", Right::None, Qt::Key_unknown,
                         "선택이 인쇄로 되어있는 자료만을 D.M'을 인쇄합니다.", [this] { PrintLabels(); });
    BitBtnSMS = button("BitBtnSMS", "문자메시지(S M S)", Right::None, Qt::Key_unknown,
                       "선택된 자료만을 문자메세지로 보냅니다.", [this] { SendTexts(); });
    BitBtnMail = button("BitBtnMail", " e-메일전송", Right::None, Qt::Key_unknown,
                        "선택이 인쇄로 되어있는 자료로 메일을 보냅니다.", [this] { SendMails(); });
    BitBtnSet = button("BitBtnSet", "환경설정", Right::Sup, Qt::Key_unknown, "관리대장의 양식설정등을 합니다.",
                       [this] { EditSettings(); });
    BitBtnClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    for (QPushButton* b : {BitBtnDel, BitBtnSeek, BitBtnSrt, BitBtnClose})
        b->setFocusPolicy(Qt::NoFocus);
}

void TFormCorpRep::layOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {BitBtnSeq, BitBtnAuto, BitBtnDel, BitBtnSeek, BitBtnSrt, BitBtnInfo, BitBtnCard, BitBtnReport})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {BitBtnScope, BitBtnScopeClear, BitBtnPrtDM, BitBtnSMS, BitBtnMail, BitBtnSet, BitBtnClose})
        row2->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(row1);
    l->addLayout(row2);
    resize(1022, 640);
}

// ---------------------------------------------------------------- show

void TFormCorpRep::OpenRegisterTable(const QString& folder, qb::tables::DataSet& ds) {
    OpenZNC(folder, ds, false, false);
}

void TFormCorpRep::StateEntered() {
    // Texts go out only through a gateway window.
    if (!xSMSReady()) BitBtnSMS->setEnabled(false);
    ActionMemoScan->setEnabled(xMemoScanReady());
}

// ---------------------------------------------------------------- the buttons

void TFormCorpRep::ScanMemos() {
    TMemoScanOwners owners;
    owners.OpenMasterTable = OpenZNC;
    owners.MemoPrefix = QStringLiteral("ZNC");
    owners.ScanFields = {QStringLiteral("ZNM05"), QStringLiteral("ZNM01"), QStringLiteral("ZNC08"),
                         QStringLiteral("ZNM27"), QStringLiteral("ZNM13"), QStringLiteral("ZNM22"),
                         QStringLiteral("ZNM23")};
    owners.OnOpenRecord = OnOpenRecord;
    xShowMemoScan(owners);
}

bool TFormCorpRep::ChooseConditions(QString& filter) {
    TFormCorpScope scope(this);
    if (scope.exec() != TFormCorpScope::ResultOK) return false;
    filter = scope.Filter;
    return true;
}

qint64 TFormCorpRep::SearchRecord() {
    TFormCorpSeek seek(this);
    // Within the selection in force.
    seek.FilterOn = ConditionActive() ? int(std::max<qint64>(Hits(), 1)) : 0;
    seek.Filter = ConditionActive() ? Condition() : QString();
    return seek.exec() == QDialog::Accepted ? seek.ResultRecNo : 0;
}

void TFormCorpRep::SortTable() {
    TFormCorpSort sort(this);
    runSortDialog(sort);
}

void TFormCorpRep::ShowCorpCard() {
    if (!table() || registerTable().eof()) return;
    auto& windows = qb::kit::WindowRegistry::instance();
    auto* card = windows.find<TFormCorpMain>(QStringLiteral("FormCorpMain"));
    if (!card) return;
    // The card open on its own holds the user's work: it is not moved.
    if (card->isVisible() && !card->OpenedByLocate) {
        xMessage(QStringLiteral("{ 업체관리-업체자료 고객관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 닫으셔야 "
                                "합니다. 창이 닫힌 상태에서만 이 기능을 지원합니다."));
        return;
    }
    windows.showWindow(QStringLiteral("FormCorpMain"));
    TOpenRecordArgs args;
    args.Number = registerTable().field(kCorpRepNumber);
    card->LocateCorp(this, args);
}

void TFormCorpRep::PrintCards() {
    OnSelection([this] {
        TZNPrt21 print(registerTable());
        print.ListMode = 1;
        print.FromFirst = MarkedCount() > 0;
        print.Execute(QStringLiteral("업체카드 인쇄"));
    });
}

void TFormCorpRep::PrintRegister() {
    OnSelection([this] { PrintCorpRegister(true, MarkedCount() > 0, registerTable()); });
}

void TFormCorpRep::PrintLabels() {
    PrintGroupLabels(xDMCompanyLabels);
}

void TFormCorpRep::SendTexts() {
    SendGroupText(xSMSCompanies);
}

void TFormCorpRep::SendMails() {
    SendGroupMail(xMailCompanies);
}

void TFormCorpRep::EditSettings() {
    TFormCorpRepForm form(this);
    form.exec();
}

void TFormCorpRep::ExportToExcel() {
    OnSelection([this] { ExportCorps(this, registerTable(), kCorpRepKey); });
}

void TFormCorpRep::ImportFromExcel() {
    if (!table()) return;
    TZNCimport import(registerTable(), DBGrid1);
    import.Run(this);
    RefreshRegister();
}

// ---------------------------------------------------------------- renumbering and delete

void TFormCorpRep::renumber(bool automatic) {
    ChangeNumbers(automatic, kCorpRepNumber, [this](const QString& o, const QString& n) { return MoveCorpLinks(o, n); });
}

QStringList TFormCorpRep::MoveCorpLinks(const QString& OldNo, const QString& NewNo) {
    return CorpRecords(xServerName()).MoveCorpLinks(OldNo, NewNo);
}

QString TFormCorpRep::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r정보는 변동이 없습니다.\r\r");
}

void TFormCorpRep::DeleteCurrent() {
    const bool marked = currentMarked();
    {
        qb::kit::WaitCursor wait;
        CorpRecords(xServerName()).DeleteCorp(registerTable(), registerTable().field(kCorpRepNumber));
    }
    forgetDeleted(marked);
}
