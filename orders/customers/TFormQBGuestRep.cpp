/*
 * Describes the customer register to its base class as one definition, then fills in the actions
 * that differ for customers. The base calls the overrides, which pass the register's table on to
 * the printing, Excel and GuestRecords code. The import layout is the one piece of state held
 * here: it is read from the settings on show, read again after the settings dialog is confirmed,
 * and used by the import. Whether any customers are marked decides how the two print actions
 * start.
 */
#include "orders/customers/TFormQBGuestRep.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/WindowRegistry.h"
#include "core/tables/uLibQB.h"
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

using qb::kit::Right;
using qb::kit::TxColumn;
using qb::orders::GuestRecords;
using Act = RegisterAction;

namespace {

// Shared by the register definition, the printed list and the Excel export, so a change here
// reaches all three.
const QString kKey = QStringLiteral("QBGuestRep2");
const QString kNumber = QStringLiteral("QBM01");

// Builds everything the base needs to know about customers: table, number field, memo fields, list
// columns, buttons with their rights and keys, and the functions for texts, mails and labels. It
// is called once per window, from the constructor.
RegisterDef guestRegister() {
    // The two exclusion columns come first, so the columns borrowed from the full list sit two
    // places further right here: the customer number is index 0 there and index 2 here. Code that
    // addresses columns by position has to allow for this.
    QList<TxColumn> columns = {
        TxRegisterForm::excludedColumn(QStringLiteral("문자"), QStringLiteral("ZNM49")),
        TxRegisterForm::excludedColumn(QStringLiteral("우편"), QStringLiteral("ZNM39"))};
    // Taken from the full list rather than repeated, so a column added there also appears in the
    // register.
    columns += TFormQBGuestAll::Columns();
    columns.append(TxColumn(QStringLiteral("QBM07"), QStringLiteral("영수증"), 64));
    return {
        .Name = QStringLiteral("FormQBGuestRep"),
        .Title = QStringLiteral(" 거래처 관리대장"),
        .Key = kKey,
        .OpenTable = OpenQBM,
        .Commit = true,
        .NumberField = kNumber,
        .MemoPrefix = QStringLiteral("QBM"),
        .MemoFields = {"QBM01", "QBM03", "QBM04", "QBM24", "QBM25", "QBM22", "QBM23"},
        .Columns = columns,
        .DeleteItem = QStringLiteral("&4. 현재위치삭제 - 현재위치의 고객정보와 관련된 정보를 삭제합니다."),
        .Rows =
            {{{Act::ChangeNo, "ButtonChangeNo", QStringLiteral("고객번호변경[F2]"), Right::Sup, Qt::Key_F2},
              {Act::AutoNo, "ButtonAutoNo", QStringLiteral("고객번호자동[F3]"), Right::Sup, Qt::Key_F3},
              {Act::Search, "ButtonSearch", QStringLiteral("자료검색[F5]")},
              {Act::Sort, "ButtonSort", QStringLiteral("정렬순서[F6]")},
              {Act::Card, "ButtonInfo", QStringLiteral("상세정보[F7]"), Right::None, Qt::Key_F7},
              {Act::PrintCards, "ButtonCard", QStringLiteral("신상카드[F8]"), Right::Prt, Qt::Key_F8},
              {Act::PrintRegister, "ButtonReport", QStringLiteral("보 고 서[F9]"), Right::Prt, Qt::Key_F9}},
             {{Act::Mail, "ButtonMail", QStringLiteral(" e-메일전송[F10]"), Right::None, Qt::Key_F10},
              {Act::Scope, "ButtonScope", QStringLiteral("다중선택[F11]"), Right::None, Qt::Key_F11},
              {Act::All, "ButtonAll", QStringLiteral("전체자료[F12]"), Right::None, Qt::Key_F12},
              {Act::Labels, "ButtonLabels", QStringLiteral("우편라벨(D.M)"), Right::Prt},
              {Act::Texts, "ButtonSms", QStringLiteral("단체문자(SMS)")},
              {Act::Settings, "ButtonSettings", QStringLiteral("환경설정")},
              {Act::Close, "ButtonClose", QStringLiteral("완료[Esc]")}}},
        .Texts = xSMSCustomers,
        .Mails = xMailCustomers,
        .Labels = xDMCustomerLabels,
    };
}

} // namespace

// Pairs each field with its heading, in sheet order. The order is the same as that of the first
// import layout described in the settings dialog, so an exported sheet lines up with that layout;
// keep the two in step when a column is added or moved.
QList<std::pair<QString, QString>> TFormQBGuestRep::ExportColumns() {
    QList<std::pair<QString, QString>> out;
    // The first element names std::pair because the loop's type is deduced from it; the plain
    // braces after it could not be deduced alone. Captions are Korean and need the UTF-8
    // conversion, while field names are plain ASCII.
    for (const auto& [field, caption] : {std::pair{"QBM01", "고객번호"},
                                         {"QBM02", "등록일자"},
                                         {"QBM03", "고객명"},
                                         {"QBM04", "고객등급"},
                                         {"QBM05", "최근거래일"},
                                         {"QBM06", "소개처고객번호"},
                                         {"QBM21", "우편번호"},
                                         {"QBM22", "주소(행정구역)"},
                                         {"QBM23", "주소(상세주소)"},
                                         {"QBM24", "전화번호"},
                                         {"QBM25", "휴대폰1"},
                                         {"QBM26", "휴대폰2"},
                                         {"QBM41", "판매금액"},
                                         {"QBM42", "판매횟수"},
                                         {"ZNM18", "E-Mail"},
                                         {"ZNM80", "도로명"},
                                         {"ZNM39", "DM발송"},
                                         {"ZNM49", "SMS발송"}})
        out.append({QString::fromLatin1(field), QString::fromUtf8(caption)});
    return out;
}

TFormQBGuestRep::TFormQBGuestRep(QWidget* parent) : TxRegisterForm(guestRegister(), parent) {}

TFormQBGuestRep::~TFormQBGuestRep() = default;

// The layout is read before the base shows the window, so the import already has the stored choice
// by the time the user can start it.
void TFormQBGuestRep::FormShow() {
    m_format = TFormQBGuestRepSet::ImportFormat();
    TxRegisterForm::FormShow();
}

std::unique_ptr<TxScopeDialog> TFormQBGuestRep::ConditionDialog() {
    return std::make_unique<TFormQBGuestScope>(this);
}

// Returns 0 when nothing was picked; otherwise the record number of the customer found.
qint64 TFormQBGuestRep::SearchRecord() {
    TPickGuestResult found;
    return PickGuestRecord({}, found) ? found.RecNo : 0;
}

void TFormQBGuestRep::SortTable() {
    TFormQBGuestSort sort(this);
    runSortDialog(sort);
}

// Does nothing when no customer card window is registered. Otherwise the card is brought up first
// and then moved to the customer, with this window passed along as the caller.
void TFormQBGuestRep::OpenCard(const QString& number) {
    auto& windows = qb::kit::WindowRegistry::instance();
    auto* card = windows.find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
    if (!card) return;
    windows.showWindow(QStringLiteral("FormQBGuest"));
    TOpenRecordArgs args;
    args.Number = number;
    card->LocateGuest(this, args);
}

// FromStart is true only when at least one customer is marked. With three marked it is true; with
// none it stays false.
void TFormQBGuestRep::PrintGroupCards() {
    TQBPrt01 print(registerTable());
    print.RangeFree = true;
    print.FromStart = MarkedCount() > 0;
    print.Run(QStringLiteral("거래처카드 인쇄"));
}

// Follows the same rule as the cards: the flag after the table is true only when customers are
// marked.
void TFormQBGuestRep::PrintGroupRegister() {
    PrintGuestList(kKey, QStringLiteral("거래처 관리대장"), QString(), registerTable(), MarkedCount() > 0,
                   true);
}

// The layout is read back from the settings file only after a confirmed save, so a cancelled
// dialog leaves the current one in force.
void TFormQBGuestRep::RunSettings() {
    TFormQBGuestRepSet set(this);
    if (set.exec() == TFormQBGuestRepSet::ResultOK) m_format = TFormQBGuestRepSet::ImportFormat();
}

void TFormQBGuestRep::ExportGroup() {
    QList<TFormDBF2Excel::FieldPair> fields;
    for (const auto& [field, caption] : ExportColumns())
        fields.append({field, caption});
    xExcelFromTable(this, &registerTable(), fields, kKey);
}

void TFormQBGuestRep::ImportRecords() {
    // The layout is handed over at this moment; a later change in the settings affects the next
    // import only.
    TQBMimport import(registerTable(), m_format, DBGrid1);
    import.Run(this);
}

// ---------------------------------------------------------------- renumbering and delete

QStringList TFormQBGuestRep::MoveNumberLinks(const QString& OldNo, const QString& NewNo) {
    return GuestRecords(xServerName()).MoveGuestLinks(OldNo, NewNo);
}

QString TFormQBGuestRep::DeleteQuestion() const {
    return QStringLiteral("확실히 삭제하겠습니까 ? (") + table()->field(kNumber) +
           QStringLiteral(" )\r\r삭제를 할 경우 거래처 정보와 관련된 모든 자료가 삭제됩니다\r\r") +
           GuestRecords(xServerName()).DeletionNote(table()->field(kNumber));
}

// Works on the number passed in, not on the current row, and hands over the register's own table
// for the deletion.
void TFormQBGuestRep::RemoveRecord(const QString& number) {
    GuestRecords(xServerName()).DeleteGuestCascade(registerTable(), number);
}
