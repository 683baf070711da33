/*
 * Holds the grid columns and the three modal dialogs of the shipment windows. The captions come
 * from LoadModelLabels(): the settings dialog edits and saves them, and the grid columns take them
 * over when they are built. The search dialog opens a data set of its own in FormShow(), narrows
 * it with queries in Search() and closes it in FormClose(). What it hands back is a record number,
 * so the opener needs nothing from the dialog's table once it has closed.
 */
#include "company/shipments/ModelDialogs.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::TxColumn;

// The columns are not in field order: ZNMODEL09 stands before ZNMODEL07 and ZNMODEL08. Titles 0, 1
// and 2 belong to ZNMODEL04, 05 and 06. The captions are copied in as they are at the call, so a
// grid needs new columns after the labels change.
QList<TxColumn> ModelGridColumns(const qb::company::ModelLabels& labels) {
    const QColor lightBlue(218, 237, 250);
    return {
        {QStringLiteral("ZNMODEL01"), QStringLiteral("일련번호(부터)"), 115},
        {QStringLiteral("ZNMODEL02"), QStringLiteral("일련번호(까지)"), 115},
        {QStringLiteral("ZNMODEL03"), QStringLiteral("출고일자"), 76, 'C'},
        TxColumn(QStringLiteral("ZNMODEL04"), labels.title(0), 180).colored(lightBlue),
        {QStringLiteral("ZNMODEL05"), labels.title(1), 95},
        {QStringLiteral("ZNMODEL06"), labels.title(2), 95},
        {QStringLiteral("ZNMODEL09"), QStringLiteral("맵시리얼"), 90},
        {QStringLiteral("ZNMODEL07"), QStringLiteral("판매점코드"), 72, 'R'},
        {QStringLiteral("ZNMODEL08"), QStringLiteral("판 매 점"), 120},
    };
}

// ---------------------------------------------------------------- settings

TFormZNModelSet::TFormZNModelSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNModelSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNModelSet"), 120, 100);

    auto* group = new QGroupBox(QStringLiteral(" 화면에 표시되는 내용을 변경합니다 "), this);
    auto* g = new QGridLayout(group);
    const std::array<const char*, 3> captions = {"1.모 델 명", "2.제품사양 ", "3.수 입 원 "};
    for (size_t i = 0; i < 3; ++i) {
        // Row i stands for field i + 4, so the first row's boxes are CheckBoxChk04, xEditFld04 and
        // CheckBoxEng04. The same two digits end the INI keys of that row.
        const int n = int(i) + 4;
        CheckBoxOwn[i] = new QCheckBox(QString::fromUtf8(captions[i]), group);
        CheckBoxOwn[i]->setObjectName(QStringLiteral("CheckBoxChk%1").arg(n, 2, 10, QLatin1Char('0')));
        xEditCaption[i] = new TxEdit(group);
        xEditCaption[i]->setObjectName(QStringLiteral("xEditFld%1").arg(n, 2, 10, QLatin1Char('0')));
        // Eight bytes hold four Hangul syllables in code page 949, or three with two spaces
        // between them: "모 델 명" is 2 + 1 + 2 + 1 + 2 = 8.
        xEditCaption[i]->SetMaxLength(8);
        xEditCaption[i]->SetImeMode(TxEdit::ImeMode::Hangul);
        xEditCaption[i]->setFixedWidth(90);
        CheckBoxEnglish[i] = new QCheckBox(QStringLiteral("영문으로 입력합니다."), group);
        CheckBoxEnglish[i]->setObjectName(QStringLiteral("CheckBoxEng%1").arg(n, 2, 10, QLatin1Char('0')));
        g->addWidget(CheckBoxOwn[i], int(i), 0);
        g->addWidget(xEditCaption[i], int(i), 1);
        g->addWidget(CheckBoxEnglish[i], int(i), 2);
    }

    ButtonOK = newButton("ButtonOK", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addLayout(buttons);
    // The window keeps the size its contents ask for, and the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonOK, [this] { Save(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// Reads the settings again at each showing, so entries left by a cancelled one do not come back.
void TFormZNModelSet::FormShow() {
    const qb::company::ModelLabels l = qb::company::LoadModelLabels();
    for (size_t i = 0; i < 3; ++i) {
        CheckBoxOwn[i]->setChecked(l.own[i]);
        xEditCaption[i]->SetText(l.text[i]);
        CheckBoxEnglish[i]->setChecked(l.english[i]);
    }
    CheckBoxOwn[0]->setFocus();
}

// The text is taken even where its box is not ticked, so a caption of one's own survives being
// switched off and is there when it is switched on again.
qb::company::ModelLabels TFormZNModelSet::Entered() const {
    qb::company::ModelLabels l;
    for (size_t i = 0; i < 3; ++i) {
        l.own[i] = CheckBoxOwn[i]->isChecked();
        l.text[i] = xEditCaption[i]->Text();
        l.english[i] = CheckBoxEnglish[i]->isChecked();
    }
    return l;
}

void TFormZNModelSet::Save() {
    qb::company::SaveModelLabels(Entered());
    // OK is reported only after the labels are written, so an opener that loads them on ResultOK
    // gets the new ones.
    done(ResultOK);
}

// ---------------------------------------------------------------- sort

TFormZNModelSort::TFormZNModelSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZNModelSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    setChoices(qb::company::ModelSortChoices(), 2);
    ButtonOK->setText(QStringLiteral("확인[F12]"));
    bindKey(Qt::Key_F12, ButtonOK);
    // Follows setChoices(), which decides the hint. The width is at least 300 and the height is
    // the hint's: 250 by 180 becomes 300 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    setPositionKey(QStringLiteral("ZNModelSort"), 320, 370);
}

// ---------------------------------------------------------------- search

namespace {
// One key for both the window's position and the grid's layout.
const QString kModelSeekKey = QStringLiteral("ZNModelSeek1");
}

TFormZNModelSeek::TFormZNModelSeek(QWidget* parent)
    : TxForm(parent), m_seek(this, {QStringLiteral("xEditSeek"), 0, QStringLiteral("red")}) {
    setObjectName(QStringLiteral("FormZNModelSeek"));
    setWindowTitle(QStringLiteral(" 업체자료-일련번호검색"));
    setModal(true);
    setPositionKey(kModelSeekKey, 230, 30);

    m_seek.Caption->setText(QStringLiteral(" 찾을 자료는 [F8] "));
    // The box, the button and the message label belong to the search row; these members are other
    // names for them, not further widgets.
    xEditSeek = m_seek.Box;
    xEditSeek->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonSeek = m_seek.Button;
    LabelResult = m_seek.Result;

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kModelSeekKey);
    DBGrid1->setColumns(ModelGridColumns(qb::company::LoadModelLabels()));
    DBGrid1->addLayoutItems(1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    m_seek.layOutWindow(nullptr, DBGrid1, ButtonOK, ButtonCancel);
    resize(1180, 520);

    // Must come before the F8 lines below: they take away the binding in place by then and set
    // their own.
    m_seek.serve(DBGrid1, [this] { Search(); }, [this] { Choose(); });
    // F8 also puts the message at rest back.
    unbindKey(Qt::Key_F8);
    bindKey(Qt::Key_F8, [this] {
        rest();
        return true;
    });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

TFormZNModelSeek::~TFormZNModelSeek() = default;

QString TFormZNModelSeek::RestText() {
    return QStringLiteral(
        "일련번호,모델명,제품사양,수입원,판매점상호,맬시리얼을 입력하고 [Enter]를 누르면 검색을 시작합니다");
}

// The count decides, not the text: with CallerCount 0 a filter left in CallerFilter is ignored and
// the whole file is shown.
QString TFormZNModelSeek::callerQuery() const {
    return CallerCount > 0 ? CallerFilter : QString();
}

// The text is set after reset(), so it is what the label shows in the end.
void TFormZNModelSeek::rest() {
    m_seek.reset();
    LabelResult->setText(RestText());
}

void TFormZNModelSeek::FormShow() {
    PickedRecNo = 0;
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    // If opening fails, the table stays inactive: the grid then gets no cursor below, and Search()
    // and Choose() return at once.
    qb::kit::guarded([this] {
        OpenZNMODEL(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("ZNMODEL01"));
        // Set before goTop(), so that the first row shown is the first one of the opener's query.
        if (!callerQuery().isEmpty()) m_table.setQuery(callerQuery());
        m_table.goTop();
    });
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
    DBGrid1->refresh();
    m_seek.start();
    LabelResult->setText(RestText());
}

// The layout is saved while the grid still has its table. The cursor is taken away before the
// table closes, because the grid, a child widget, outlives the member m_table and would keep a
// pointer to it.
void TFormZNModelSeek::FormClose() {
    if (!m_table.active()) return;
    DBGrid1->saveLayout();
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

void TFormZNModelSeek::Search() {
    if (!m_table.active()) return;
    const QString query = qb::company::ModelSeekQuery(xEditSeek->Text());
    // Also reached with a text of nothing but spaces or quotes, as ModelSeekQuery() drops both.
    if (query.isEmpty()) {
        // A blank text shows the opener's rows again.
        m_table.setQuery(callerQuery());
        m_table.goTop();
        DBGrid1->refresh();
        m_seek.sayBlank();
        m_seek.focus();
        return;
    }
    const qb::kit::WaitCursor wait;
    LabelResult->clear();
    // Takes the place of the opener's query instead of adding to it, so a search started from one
    // company's list finds rows of every company.
    m_table.setQuery(query);
    const qint64 hits = m_table.count();
    // Goes to the first hit after the counting, so that Choose() can take it without a further
    // move.
    m_table.goTop();
    DBGrid1->refresh();
    m_seek.showHits(hits);
}

void TFormZNModelSeek::Choose() {
    // At the end of the file no row is current, as after a search without hits; the dialog then
    // stays open.
    if (!m_table.active() || m_table.eof()) return;
    // Read before done(), while the table is still open. A record number depends on neither order
    // nor query, so it finds the same row in the opener's table.
    PickedRecNo = m_table.recNo();
    done(ResultOK);
}

bool TFormZNModelSeek::FormKeyDown(QKeyEvent* e) {
    return m_seek.keyDown(e);
}
