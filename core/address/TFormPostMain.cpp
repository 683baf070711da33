/*
 * A list window for postcodes by lot-number address, with entry, search, two sort orders and a
 * rebuild of derived fields. Grid, entry boxes and rebuild share m_table, which stays closed when
 * the postcode file is absent, so the methods that work on it test that it is active. Two check
 * boxes change the entry work: one lets ClearEntry start a new record from the current one, the
 * other lets AfterSave go on to the next record. Their state is read in FormShow and written in
 * FormClose. ETC is derived from the other address fields, in WriteEntry for one record and in
 * RebuildRecords for the whole table.
 */
#include "core/address/TFormPostMain.h"

#include "core/address/ZipCodeTables.h"
#include "core/address/xModuleAddress.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xProgress.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

using qb::kit::ListButton;
using qb::kit::TxColumn;
using qb::tables::DataSet;

namespace {
// The area-code column keeps a light blue.
const QColor kLightBlue(0xA6, 0xCA, 0xF0);
} // namespace

TFormPostMain::TFormPostMain(QWidget* parent) : TxPostcodeForm(false, parent) {
    setObjectName(QStringLiteral("FormPostMain"));
    setWindowTitle(QStringLiteral(" 전국우편번호"));

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("PostMain");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.startAtLast = false;
    configure(s);

    // Grid comes ready made from the base form, as does the entry group; only the columns are set
    // here.
    Grid->setColumns({{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호"), 60},
                      {QStringLiteral("SIDO"), QStringLiteral("시도"), 40},
                      TxColumn(QStringLiteral("DDD"), QStringLiteral("지역번호"), 50).colored(kLightBlue),
                      {QStringLiteral("GUGUN"), QStringLiteral("시군구"), 100},
                      {QStringLiteral("DONG"), QStringLiteral("읍면동"), 180},
                      {QStringLiteral("BUNJI"), QStringLiteral("번지"), 80},
                      {QStringLiteral("ETC"), QStringLiteral("주소"), 300}});
    // The export has a field list of its own, so a change to the grid's columns does not carry
    // over to it.
    ItemExcel = xAddExcelItem(
        Grid, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
        QStringLiteral("postcode"),
        {{QStringLiteral("ZIPCODE"), QStringLiteral("우편번호")},
         {QStringLiteral("SIDO"), QStringLiteral("시도")},
         {QStringLiteral("GUGUN"), QStringLiteral("구군")},
         {QStringLiteral("DONG"), QStringLiteral("동")},
         {QStringLiteral("BUNJI"), QStringLiteral("번지")},
         {QStringLiteral("DDD"), QStringLiteral("지역번호")},
         {QStringLiteral("ETC"), QStringLiteral("주소")}});
    Grid->addFontItem(qb::kit::TxGridView::fontItemCaption(2));

    xEditZIPCODE = addBox("ZIPCODE", QStringLiteral("우편번호"), 7);
    xPostCodeBox(xEditZIPCODE);
    xEditSIDO = addBox("SIDO", QStringLiteral("시도"), 4);
    xEditGUGUN = addBox("GUGUN", QStringLiteral("시군구"), 17);
    xEditDONG = addBox("DONG", QStringLiteral("읍면동"), 52);
    xEditBUNJI = addBox("BUNJI", QStringLiteral("번지"), 17);
    xEditDDD = addBox("DDD", QStringLiteral("지역번호"), 3);

    CheckBoxAuto = new QCheckBox(QStringLiteral("자동입력기능"), this);
    CheckBoxAuto->setObjectName(QStringLiteral("CheckBoxAuto"));
    CheckBoxModify = new QCheckBox(QStringLiteral("자동수정기능"), this);
    CheckBoxModify->setObjectName(QStringLiteral("CheckBoxModify"));

    RadioGroupSort = new QGroupBox(QStringLiteral("정렬순서"), this);
    RadioGroupSort->setObjectName(QStringLiteral("RadioGroupSort"));
    // Both buttons have the group box as parent, which makes Qt treat them as exclusive.
    RadioButtonZip = new QRadioButton(QStringLiteral("우편번호순"), RadioGroupSort);
    RadioButtonEtc = new QRadioButton(QStringLiteral("주소순"), RadioGroupSort);
    auto* sortLayout = new QHBoxLayout(RadioGroupSort);
    sortLayout->addWidget(RadioButtonZip);
    sortLayout->addWidget(RadioButtonEtc);
    // The numbers are the table's orders, 1 by postcode and 2 by address; ColourPostSort relies on
    // the same pair.
    onClick(RadioButtonZip, [this] { SortBy(1); });
    onClick(RadioButtonEtc, [this] { SortBy(2); });
    followBrowse(RadioGroupSort);

    addButton(ListButton::New, QStringLiteral("신규[F2]"));
    addButton(ListButton::Change, QStringLiteral("수정[F3]"));
    addButton(ListButton::Delete, QStringLiteral("삭제[F4]"));
    addButton(ListButton::Search, QStringLiteral("검색[F5]"));
    ButtonRebuild = new QPushButton(QStringLiteral("자료구성[F7]"), this);
    ButtonRebuild->setObjectName(QStringLiteral("ButtonRebuild"));
    // In a dialog an auto-default button can be pressed by Enter, which must not start a rebuild
    // by chance.
    ButtonRebuild->setAutoDefault(false);
    // The rebuild has no ListButton role, so its click, its key and its rights are set up by hand.
    onClick(ButtonRebuild, [this] { RebuildRecords(); });
    bindKey(Qt::Key_F7, ButtonRebuild);
    followBrowse(ButtonRebuild, qb::kit::Right::Sup);
    addButton(ListButton::Save, QStringLiteral("자료저장[F12]"));
    addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    addButton(ListButton::Close, QStringLiteral("완료[Esc]"));

    layOut({CheckBoxAuto, CheckBoxModify, RadioGroupSort},
           {button(ListButton::New), button(ListButton::Change), button(ListButton::Delete),
            button(ListButton::Search), ButtonRebuild, button(ListButton::Save), button(ListButton::Cancel),
            button(ListButton::Close)});
}

TFormPostMain::~TFormPostMain() = default;

// Expects the short province form, such as "서울", which is how this table holds SIDO.
QString TFormPostMain::AreaCodeShort(const QString& province, const QString& district) {
    return qb::zip::AreaCodeShort(province, district);
}

QString TFormPostMain::PostTablePath() {
    // The existence test and the message both take the path from here, so the user is told the
    // very place that was looked at.
    return qb::tables::tablePath(qb::tables::table(u"POSTCODE"), xServerName()).path();
}

QString TFormPostMain::NoPostTableText() {
    return QStringLiteral("자료실에서 전국우편번호(지번주소) 자료를 다운받아 설치하셔야 합니다\r\r%1")
        .arg(qb::paths::toNative(PostTablePath()));
}

void TFormPostMain::OpenTables() {
    // The postcodes are shipped data, never made empty: without them the
    // window shows nothing and says where they belong.
    if (!qb::paths::exists(PostTablePath())) {
        // The list lets go of its table before the message appears, so the window behind it has
        // nothing to draw from.
        setTable(nullptr);
        xMessage(NoPostTableText());
        return;
    }
    OpenPOSTCODE(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormPostMain::FormShow() {
    // Only a stored 1 ticks the box; other values leave it clear.
    CheckBoxAuto->setChecked(xReadFound(QStringLiteral("POSTAUTO")) == 1);
    CheckBoxModify->setChecked(xReadFound(QStringLiteral("POSTMODI")) == 1);
    TxListForm::FormShow();
    // The marks depend on the table's order, so they are set after the base step has shown the
    // list.
    ColourPostSort();
}

void TFormPostMain::FormClose() {
    xWriteFound(QStringLiteral("POSTAUTO"), CheckBoxAuto->isChecked() ? 1 : 0);
    xWriteFound(QStringLiteral("POSTMODI"), CheckBoxModify->isChecked() ? 1 : 0);
    TxListForm::FormClose();
}

void TFormPostMain::ClearEntry() {
    // A preset needs a current record to copy, so an empty or closed table falls back to the
    // base's blank entry. The result is kept because FirstEntryInput must know which way was
    // taken.
    m_preset = CheckBoxAuto->isChecked() && m_table.active() && !m_table.eof();
    if (!m_preset) {
        TxListForm::ClearEntry();
        return;
    }
    // From the current record, the postcode's last three places left open.
    LoadEntry();
    // "110-034" becomes "110-" and three blanks, which keep the box at its full seven places.
    xEditZIPCODE->SetText(xTrim(m_table.field(QStringLiteral("ZIPCODE"))).left(3) + QStringLiteral("-   "));
    xEditZIPCODE->setFocus();
    // Selects the three blanks after the hyphen (positions 4 to 6, from 0), so that typing
    // replaces them.
    xEditZIPCODE->setSelection(4, 3);
}

// The null result keeps the selection made by ClearEntry from being disturbed. The preset counts
// only while editing; otherwise the postcode box is named.
QWidget* TFormPostMain::FirstEntryInput() const {
    // A preset postcode box already has its caret where typing goes on.
    return m_preset && editing() ? nullptr : xEditZIPCODE;
}

void TFormPostMain::WriteEntry() {
    TxListForm::WriteEntry();
    // ETC has no box, so it is composed from the four address boxes after the base step. The area
    // code is not looked up here; RebuildRecords does that.
    m_table.setField(QStringLiteral("ETC"), qb::zip::postEtc(xEditSIDO->Text(), xEditGUGUN->Text(),
                                                             xEditDONG->Text(), xEditBUNJI->Text()));
}

void TFormPostMain::StateEntered() {
    // A flag left over from an earlier entry would make FirstEntryInput hold back the postcode
    // box.
    m_preset = false;
}

void TFormPostMain::AfterSave() {
    m_preset = false;
    // Only a saved change moves on; after a new record, or with the box unticked, the table stays
    // where it is.
    if (state() != qb::kit::ListState::Change || !CheckBoxModify->isChecked()) return;
    // Change after change: on to the next record (the last stays on itself).
    m_table.skip(1);
    // Moving past the last record leaves no current one, so the table goes back to the last.
    if (m_table.eof()) m_table.goBottom();
}

void TFormPostMain::SortBy(int order) {
    if (!m_table.active()) return;
    // The order is set first, because the marks and the list drawn after it depend on it.
    m_table.setOrder(order);
    ColourPostSort();
    RefreshList();
    ShowCurrent();
}

void TFormPostMain::ColourPostSort() {
    // With no table, or in an order other than 2, the postcode button is marked. In Qt setChecked
    // sends no clicked signal, so marking a button does not sort again.
    const bool byZip = !m_table.active() || m_table.order() != 2;
    RadioButtonZip->setChecked(byZip);
    RadioButtonEtc->setChecked(!byZip);
    Grid->markSortColumn();
}

void TFormPostMain::RebuildRecords() {
    if (!m_table.active()) {
        xMessage(QStringLiteral("우편번호 자료가 없으므로 재구성할 자료가 없습니다.\r\r") + NoPostTableText());
        return;
    }
    // The question comes before the cursor, the grid or the table is touched, so a refusal has
    // nothing to undo.
    if (!xMessageYN(QStringLiteral("이 작업은 지역번호(DDD)와 행정단위주소를 재구성합니다.\r"
                                   "평상시는 이 작업을 하실 필요가 없습니다\r\r확실히 실행하겠습니까?")))
        return;
    GroupBoxInput->setTitle(QStringLiteral("자료정리"));
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    TFormProgress progress(this);
    progress.SetTitle(QStringLiteral("우편번호 지역번호 재구성작업"));
    progress.SetMax(int(m_table.recCount()));
    progress.show();
    // Order and record number are noted before the rebuild changes both, so that the user returns
    // to the same place.
    const int order = m_table.order();
    const qint64 recNo = m_table.recNo();
    Grid->freeze();
    // Puts everything back after success and after failure. Order and record are restored while
    // the grid is still frozen, so it does not show the places in between. The override cursor set
    // above is restored once here, on either path.
    auto done = [&] {
        progress.close();
        m_table.setOrder(order);
        m_table.go(recNo);
        Grid->unfreeze();
        QApplication::restoreOverrideCursor();
        EnterBrowse();
        RefreshList();
        ShowCurrent();
    };
    try {
        // Order 0 is the plain record order, as in xBase tables, so the record number rises
        // steadily and can serve as the progress position. It also keeps the pass independent of
        // the sort order chosen.
        m_table.setOrder(0);
        m_table.bulkChange(QString(), [&](DataSet& d) {
            const qint64 rec = d.recNo();
            // Moves the bar at records 1, 100, 199 and so on, since redrawing it for each record
            // would slow the pass.
            if (rec % 99 == 1) progress.SetPosition(int(rec));
            const QString sido = d.field(QStringLiteral("SIDO"));
            const QString gugun = d.field(QStringLiteral("GUGUN"));
            // Both derived fields come from fields this pass leaves alone, so running it again
            // gives the same result.
            d.setField(QStringLiteral("ETC"), qb::zip::postEtc(sido, gugun, d.field(QStringLiteral("DONG")),
                                                               d.field(QStringLiteral("BUNJI"))));
            d.setField(QStringLiteral("DDD"), AreaCodeShort(sido, gugun));
        });
    } catch (...) {
        // The window and the table's place are restored before the exception goes on to the
        // caller.
        done();
        throw;
    }
    done();
}
