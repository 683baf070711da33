/*
 * Runs the modal list window over the road-name postcode table. The constructor hands the grid
 * columns, entry boxes and buttons to the base classes, and the overrides add what is particular
 * to this table, such as the ETC text rebuilt on every save. Two pop-up items import text files
 * and report through callbacks into the status line and the counter. The postal import works on
 * the very table the grid shows, so the grid is frozen first and attached again afterwards, also
 * on failure.
 */
#include "core/address/TFormZipMain.h"

#include "core/address/TFormZipSort.h"
#include "core/address/ZipCodeTables.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

using qb::kit::ListButton;

namespace {

// The last part of a path that fits the status line.
QString pathEnd(const QString& path) {
    // A path of 80 characters becomes three dots and its last 57, 60 in all; one of exactly 60 is
    // shown whole.
    return path.size() > 60 ? QStringLiteral("...") + path.right(57) : path;
}

} // namespace

TFormZipMain::TFormZipMain(QWidget* parent) : TxPostcodeForm(true, parent) {
    setObjectName(QStringLiteral("FormZipMain"));
    setWindowTitle(QStringLiteral(" 전국도로명주소"));

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("zipmain3");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = QStringLiteral("zipmain3");
    s.startAtLast = false;
    configure(s);

    Grid->setColumns({{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호"), 60},
                      {QStringLiteral("SIDO"), QStringLiteral("시도"), 80},
                      {QStringLiteral("GUGUN"), QStringLiteral("구군"), 90},
                      {QStringLiteral("DONG"), QStringLiteral("읍면"), 60},
                      {QStringLiteral("DNAME"), QStringLiteral("도로명"), 120},
                      {QStringLiteral("DR"), QStringLiteral("대량배달처명"), 150},
                      {QStringLiteral("BNAME"), QStringLiteral("법정동명"), 70},
                      {QStringLiteral("DDD"), QStringLiteral("DDD"), 40},
                      {QStringLiteral("DCODE"), QStringLiteral("도로명코드"), 90},
                      {QStringLiteral("ETC"), QStringLiteral("도로명주소"), 300}});
    ItemPostal =
        Grid->addPopupItem(QStringLiteral("&1. 우정사업본부 TXT파일불러오기 - 각 항목은 |로 구분되어있음"),
                           [this] { ImportPostal(); });
    ItemMatch =
        Grid->addPopupItem(QStringLiteral("&2. 주소매칭자료 TXT파일불러오기 - 16개 시도별로 자료생성함"),
                           [this] { ImportMatch(); });
    followBrowse(ItemPostal);
    followBrowse(ItemMatch);
    Grid->addLayoutItems(3);

    xEditZIPCODE = addBox("ZIPCODE", QStringLiteral("우편번호"), 7);
    xPostCodeBox(xEditZIPCODE);
    xEditSIDO = addBox("SIDO", QStringLiteral("시도"), 14);
    xEditGUGUN = addBox("GUGUN", QStringLiteral("구군"), 18);
    xEditDONG = addBox("DONG", QStringLiteral("읍면"), 8);
    xEditDCODE = addBox("DCODE", QStringLiteral("도로명코드"), 12);
    xEditDNAME = addBox("DNAME", QStringLiteral("도로명"), 22);
    xEditDR = addBox("DR", QStringLiteral("대량배달처명"), 40);
    xEditBNAME = addBox("BNAME", QStringLiteral("법정동명"), 12);
    xEditDDD = addBox("DDD", QStringLiteral("DDD"), 3);

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("StatusBar1"));

    // layOut places the buttons two to a row in this order: New and Change make the first row,
    // Sort and Save the third. The captions are narrow literals, hence the fromUtf8 below.
    const QList<std::pair<ListButton, const char*>> buttons = {
        {ListButton::New, "신규[F2]"},         {ListButton::Change, "수정[F3]"},
        {ListButton::Delete, "삭제[F4]"},      {ListButton::Search, "검색[F5]"},
        {ListButton::Sort, "정렬[F6]"},        {ListButton::Save, "자료저장[F12]"},
        {ListButton::Cancel, "저장취소[Esc]"}, {ListButton::Close, "완료[Esc]"}};
    QList<QPushButton*> pushButtons;
    for (const auto& [role, caption] : buttons)
        pushButtons << addButton(role, QString::fromUtf8(caption));
    layOut({}, pushButtons, LabelStatus);
}

TFormZipMain::~TFormZipMain() = default;

QString TFormZipMain::AreaCodeFull(const QString& province, const QString& district) {
    return qb::zip::AreaCodeFull(province, district);
}

void TFormZipMain::OpenTables() {
    OpenZIPCODE(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormZipMain::ClearEntry() {
    // A new record starts from the values shown.
}

void TFormZipMain::WriteEntry() {
    TxListForm::WriteEntry();
    // ETC has no entry box, so it is composed here from the district, town and road name as typed.
    // The address search finds text by looking inside ETC, so a record saved with an old ETC would
    // still be found under its former address.
    m_table.setField(QStringLiteral("ETC"),
                     qb::zip::zipEtc(xEditGUGUN->Text(), xEditDONG->Text(), xEditDNAME->Text()));
}

void TFormZipMain::SortTable() {
    TFormZipSort sort(this);
    runSortDialog(sort);
}

void TFormZipMain::ColourZipSort() {
    Grid->markSortColumn();
}

// The callbacks capture this window, so the returned object must not outlive it; both imports keep
// it as a local for the length of one run.
qb::zip::ImportProgress TFormZipMain::importProgress() {
    qb::zip::ImportProgress progress;
    progress.onFile = [this](int n, int files, const QString& path) { showFile(n, files, path); };
    progress.onLine = [this](qint64 line) { showLine(line); };
    return progress;
}

void TFormZipMain::showFile(int n, int files, const QString& path) {
    LabelStatus->setText(QString::number(n) + QStringLiteral("/ ") + QString::number(files) +
                         QLatin1Char(' ') + pathEnd(path));
    // The import runs on the window's own thread, so the label would not repaint before the end
    // unless pending events were handled here.
    QCoreApplication::processEvents();
}

void TFormZipMain::showLine(qint64 line) {
    LabelCount->setText(QString::number(line));
    QCoreApplication::processEvents();
}

void TFormZipMain::ImportPostal() {
    if (!xMessageYN(
            QStringLiteral("우정사업본부(www.epost.go.kr)에서 제공하는 텍스트파일을 읽어들여 데이타베이스로 "
                           "전환합니다\r이 작업을 하시면 기존 자료가 모두 삭제되고 새로 생성됩니다\r\r"
                           "확실히 이 작업을 하시겠습니까 ?")))
        return;
    const qb::zip::ImportProgress progress = importProgress();
    Grid->freeze();
    // Shared by the normal and the failing way out, so the grid never stays frozen. An import that
    // broke off may leave the table closed, and then the grid gets no table at all.
    auto resume = [this] {
        // The import reopens the table; the grid reads it anew.
        setTable(m_table.active() ? &m_table : nullptr);
        Grid->unfreeze();
        ColourZipSort();
        RefreshList();
        ShowCurrent();
    };
    try {
        // Lives inside the try block, so the wait cursor is gone before either call of resume,
        // also when an exception unwinds.
        qb::kit::WaitCursor wait;
        qb::zip::ImportPostalFiles(m_table, qb::zip::importFolder(), progress);
    } catch (...) {
        // The window is made usable again before the exception travels on to whoever reports it.
        resume();
        throw;
    }
    resume();
}

void TFormZipMain::ImportMatch() {
    if (!xMessageYN(
            QStringLiteral("도로명주소(www.juso.go.kr)에서 제공하는 텍스트파일을 읽어들여 데이타베이스로 "
                           "전환합니다\r확실히 이 작업을 하시겠습니까 ?")))
        return;
    const qb::zip::ImportProgress progress = importProgress();
    {
        qb::kit::WaitCursor wait;
        // This import is given the program folder and not m_table, so the grid needs neither
        // freezing nor a new table.
        qb::zip::ImportMatchFiles(xProgramDir(), qb::zip::importFolder(), progress);
    }
    ShowCurrent();
}
