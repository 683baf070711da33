/*
 * Describes the company register to its base class and supplies the actions that are particular to
 * companies. The constructor passes columns, buttons and functions in one structure; the base then
 * calls the overrides when a button or key asks for an action. Most overrides open a dialog or
 * build a short-lived helper over registerTable(), the data set they share. The state of the
 * group, such as the marks and the condition, stays in the base and is read afresh at each action.
 */
#include "company/register/TFormCorpRep.h"

#include "company/register/CorpPrints.h"
#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpMain.h"
#include "company/register/TFormCorpRepForm.h"
#include "company/register/TFormCorpScope.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TFormCorpSort.h"
#include "company/register/TZNCimport.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

using qb::company::CorpRecords;
using qb::kit::Right;
using qb::kit::TxColumn;
using Act = RegisterAction;

namespace {

// Shared by the base's Key and by ExportCorps, so both have to go on using the same text.
const QString kCorpRepKey = QStringLiteral("CorpRepx1");

// Builds the grid's columns: two made specially, whose text is not simply a field's value, then
// the plain fields in display order.
QList<TxColumn> corpColumns() {
    QList<TxColumn> columns = {
        TxColumn(QStringLiteral("ZNM39X"), QStringLiteral("우편"), 36, 'C')
            .computed([](const qb::kit::TxCursor& c) {
                return TFormCorpRep::MailWord(c.field(QStringLiteral("ZNM39")));
            }),
        TxRegisterForm::excludedColumn(QStringLiteral("문자"), QStringLiteral("ZNM49"))};
    // The order matters beyond display. Two columns precede this list, so columns[11] below is the
    // entry at index 9 here, ZNM12. Inserting or removing a column before it moves the colour to
    // another field.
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
    // The thirteenth column of the grid (after "선택") stands out in the shop's light blue ($FAEDDA).
    columns[11].colored(QColor(0xDA, 0xED, 0xFA));
    return columns;
}

// Each button with its hint, row by row.
QList<QList<RegisterButton>> corpButtons() {
    // Turns the UTF-8 literals into QString once, so that each entry below can stay plain text.
    const auto b = [](Act act, const char* name, const char* caption, Right right, QKeyCombination key,
                      const char* hint) {
        return RegisterButton{act, name, QString::fromUtf8(caption), right, key, QString::fromUtf8(hint)};
    };
    // Stands for "no key given". The captions with [F4], [F5], [F6] and [Esc] belong to entries
    // that pass it, so this table does not supply those keys; the caption is only text and has to
    // be kept in step by hand.
    const Qt::Key none = Qt::Key_unknown;
    return {{b(Act::ChangeNo, "BitBtnSeq", "관리번호변경[F2]", Right::Sup, Qt::Key_F2,
               "현재 커저위치의 관리번호를 변경합니다."),
             b(Act::AutoNo, "BitBtnAuto", "관리번호자동[F3]", Right::Sup, Qt::Key_F3,
               "전체관리번호를 자동으로 변경합니다."),
             b(Act::Delete, "BitBtnDel", " 자료삭제[F4]", Right::Del, none,
               "현재 커저위치의 고객정보를 삭제합니다."),
             b(Act::Search, "BitBtnSeek", "자료검색[F5]", Right::None, none, "특정고객을 빠르게 검색합니다."),
             b(Act::Sort, "BitBtnSrt", "정렬순서[F6]", Right::None, none,
               "화면에 나타나는 자료의 정렬순서를 변경합니다."),
             b(Act::Card, "BitBtnInfo", "고객정보[F7]", Right::None, Qt::Key_F7,
               "현재 위치의 고객상세정보로 이동합니다."),
             b(Act::PrintCards, "BitBtnCard", "업체카드[F8]", Right::Prt, Qt::Key_F8,
               "선택이 인쇄로 되어있는 자료만을 고객카드를 인쇄합니다."),
             b(Act::PrintRegister, "BitBtnReport", "관리대장[F9]", Right::Prt, Qt::Key_F9,
               "선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다.")},
            {b(Act::Scope, "BitBtnScope", "다중선택[F11]", Right::None, Qt::Key_F11,
               "..부터...까지 조건으로 선택합니다."),
             b(Act::All, "BitBtnScopeClear", "전체자료[F12]", Right::None, Qt::Key_F12,
               "설정한 범위를 해지합니다."),
             b(Act::Labels, "BitBtnPrtDM", "우편라벨(D.M)인쇄", Right::None, none,
               "선택이 인쇄로 되어있는 자료만을 D.M'을 인쇄합니다."),
             b(Act::Texts, "BitBtnSMS", "문자메시지(S M S)", Right::None, none,
               "선택된 자료만을 문자메세지로 보냅니다."),
             b(Act::Mail, "BitBtnMail", " e-메일전송", Right::None, none,
               "선택이 인쇄로 되어있는 자료로 메일을 보냅니다."),
             b(Act::Settings, "BitBtnSet", "환경설정", Right::Sup, none, "관리대장의 양식설정등을 합니다."),
             b(Act::Close, "BitBtnClose", "완료[Esc]", Right::None, none, "")}};
}

} // namespace

// The value is trimmed before comparing, so "1 " still gives "사업". An empty or unknown value falls
// through to "오류", which makes it visible in the grid. It is static because the column's lambda
// has no form to call it on.
QString TFormCorpRep::MailWord(const QString& choice) {
    const QString c = xTrim(choice);
    if (c == QLatin1String("0")) return QStringLiteral("제외");
    if (c == QLatin1String("1")) return QStringLiteral("사업");
    if (c == QLatin1String("2")) return QStringLiteral("본사");
    if (c == QLatin1String("3")) return QStringLiteral("모두");
    return QStringLiteral("오류");
}

// The designated initialisers must follow the order in which the base's structure declares its
// members. OpenTable, Texts, Mails and Labels are given as functions, for the base to call when
// needed.
TFormCorpRep::TFormCorpRep(QWidget* parent)
    : TxRegisterForm({.Name = QStringLiteral("FormCorpRep"),
                      .Title = QStringLiteral(" 업체자료 관리대장"),
                      .StaysOnTop = true,
                      .Key = kCorpRepKey,
                      .OpenTable = OpenZNC,
                      .NumberField = QStringLiteral("ZNM05"),
                      .MemoPrefix = QStringLiteral("ZNC"),
                      .MemoFields = {"ZNM05", "ZNM01", "ZNC08", "ZNM27", "ZNM13", "ZNM22", "ZNM23"},
                      .Columns = corpColumns(),
                      .Navigator = true,
                      .Rows = corpButtons(),
                      .Texts = xSMSCompanies,
                      .Mails = xMailCompanies,
                      .Labels = xDMCompanyLabels},
                     parent) {}

TFormCorpRep::~TFormCorpRep() = default;

std::unique_ptr<TxScopeDialog> TFormCorpRep::ConditionDialog() {
    return std::make_unique<TFormCorpScope>(this);
}

// The search dialog gets both the condition and a number for FilterOn, where 0 is passed when no
// condition is in force. A condition with no hits would also give 0, so the count is raised to at
// least 1: 0 hits pass 1, 25 hits pass 25. The result is 0 when the user cancels.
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

// Reuses the one registered card window. It goes on when the card is hidden or was itself opened
// by a locate, and otherwise shows the message and leaves the card as it is. With no such window
// registered it does nothing.
void TFormCorpRep::OpenCard(const QString& number) {
    auto& windows = qb::kit::WindowRegistry::instance();
    auto* card = windows.find<TFormCorpMain>(QStringLiteral("FormCorpMain"));
    if (!card) return;
    if (card->isVisible() && !card->OpenedByLocate) {
        xMessage(
            QStringLiteral("{ 업체관리-업체자료 고객관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 닫으셔야 "
                           "합니다. 창이 닫힌 상태에서만 이 기능을 지원합니다."));
        return;
    }
    // The window is shown before the record is located, and this form is passed along as the one
    // asking.
    windows.showWindow(QStringLiteral("FormCorpMain"));
    TOpenRecordArgs args;
    args.Number = number;
    card->LocateCorp(this, args);
}

// With marks set, say 3, FromFirst is true and the card print fixes its range to start at the
// first company. Without marks it is false, and ListMode 1 leaves the range to the user.
void TFormCorpRep::PrintGroupCards() {
    TZNPrt21 print(registerTable());
    print.ListMode = 1;
    print.FromFirst = MarkedCount() > 0;
    print.Execute(QStringLiteral("업체카드 인쇄"));
}

// Unlike the card print, the range stays free here even when companies are marked; the marks only
// decide whether it starts at the first company. The layout is read from the settings at this
// moment.
void TFormCorpRep::PrintGroupRegister() {
    PrintCorpRegister(true, MarkedCount() > 0, registerTable());
}

// The dialog's result is not needed: it stores the choice itself, and PrintGroupRegister reads it
// at the next print, so nothing has to be refreshed here.
void TFormCorpRep::RunSettings() {
    TFormCorpRepForm form(this);
    form.exec();
}

void TFormCorpRep::ExportGroup() {
    ExportCorps(this, registerTable(), kCorpRepKey);
}

// The importer gets the grid as well as the table and exists only for this call.
void TFormCorpRep::ImportRecords() {
    TZNCimport import(registerTable(), DBGrid1);
    import.Run(this);
}

// ---------------------------------------------------------------- renumbering and delete

QStringList TFormCorpRep::MoveNumberLinks(const QString& OldNo, const QString& NewNo) {
    return CorpRecords(xServerName()).MoveCorpLinks(OldNo, NewNo);
}

// Supplies the text only; the deletion itself is in RemoveRecord. The text promises that related
// data stays, so a change to what is deleted has to change it too.
QString TFormCorpRep::DeleteQuestion() const {
    return QStringLiteral(
        "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r정보는 변동이 없습니다.\r\r");
}

void TFormCorpRep::RemoveRecord(const QString& number) {
    CorpRecords(xServerName()).DeleteCorp(registerTable(), number);
}
