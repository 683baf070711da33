/*
 * Drives a card window that browses, enters, changes and deletes one record at a time over its own
 * table, with a second table telling whether documents exist. Showing the window fixes the data
 * folder, opens both tables and loads the current record into the boxes; each state change then
 * decides which boxes can be typed in. A save checks the number, lets the derived card write the
 * record and returns to browse. The boxes must be handed over with setCardBoxes before a record is
 * loaded, since loading, saving and locating all go through them. The key of a received call is
 * shared state: Locate and NewFromPhone set it, a save consumes it, and loading another record
 * drops it.
 */
#include "core/registers/TxCardForm.h"

#include "core/address/xModuleAddress.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "core/tables/uLibZN.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace qb::kit;

namespace {
constexpr quint32 kEditColor = 0xFFFFFF;
constexpr quint32 kBrowseColor = 0xEBEBEB;
constexpr quint32 kCallerPhone = 0xF8E4D8; // the telephone a caller rang from
} // namespace

// The definition is moved into m_def, so the body has to read m_def and not the emptied parameter.
TxCardForm::TxCardForm(CardDef def, QWidget* parent) : TxListForm(parent), m_def(std::move(def)) {
    setObjectName(m_def.Name);
    setWindowTitle(m_def.Title);
    // Qt::Widget has the value 0, so a card that does not stay on top simply adds no flag here.
    setWindowFlags(Qt::Window | (m_def.StaysOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget) |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ListSettings s;
    s.positionKey = m_def.PositionKey;
    s.defaultTop = 100;
    s.defaultLeft = m_def.DefaultLeft;
    s.sortSection = m_def.SortSection;
    s.startAtLast = true;
    s.browseWord = QStringLiteral("조회");
    s.newWord = QStringLiteral("입력");
    s.changeWord = QStringLiteral("수정");
    configure(s);
}

TxCardForm::~TxCardForm() = default;

// ---------------------------------------------------------------- construction

void TxCardForm::buildSortLabels() {
    LabelSort1 = new QLabel(QStringLiteral("정렬순서"), this);
    LabelSort1->setObjectName(QStringLiteral("LabelSort1"));
    LabelSort2 = new QLabel(this);
    LabelSort2->setObjectName(QStringLiteral("LabelSort2"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
}

void TxCardForm::buildCardButtons() {
    if (m_def.NewFollowsRights) {
        ButtonNew = addButton(ListButton::New, QStringLiteral("신규등록[F2]"));
    } else {
        // Built by hand, the button is tied to browse without a right being named, so its key and
        // its click have to be wired here as well.
        ButtonNew = new QPushButton(QStringLiteral("신규등록[F2]"), this);
        ButtonNew->setAutoDefault(false);
        followBrowse(ButtonNew);
        bindKey(Qt::Key_F2, ButtonNew);
        onClick(ButtonNew, [this] { NewRecord(); });
    }
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    ButtonDelete = addButton(ListButton::Delete, m_def.DeleteCaption, m_def.DeleteKey);
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬[F6]"));
    ButtonAll = addButton(ListButton::All, QStringLiteral("전체[F7]"));
    ButtonPrint = addButton(ListButton::Print, QStringLiteral("출력[F9]"));
    // Save has no list role here: it follows the editing state and calls SaveClick directly, for
    // the F12 key and the mouse alike.
    ButtonSave = new QPushButton(QStringLiteral("저장[F12]"), this);
    ButtonSave->setAutoDefault(false);
    followEdit(ButtonSave);
    bindKey(Qt::Key_F12, ButtonSave);
    onClick(ButtonSave, [this] { SaveClick(); });
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    // The order of this table is the order of CardDef::Hints: index 0 is New, 7 is Save, 9 is
    // Close. Moving a row gives its button another one's hint. A list shorter than ten is fine,
    // because value(i) yields an empty string past its end.
    const std::pair<QPushButton*, const char*> named[] = {
        {ButtonNew, "ButtonNew"},       {ButtonChange, "ButtonChange"}, {ButtonDelete, "ButtonDelete"},
        {ButtonSearch, "ButtonSearch"}, {ButtonSort, "ButtonSort"},     {ButtonAll, "ButtonAll"},
        {ButtonPrint, "ButtonPrint"},   {ButtonSave, "ButtonSave"},     {ButtonCancel, "ButtonCancel"},
        {ButtonClose, "ButtonClose"}};
    for (int i = 0; i < int(std::size(named)); ++i) {
        named[i].first->setObjectName(QLatin1String(named[i].second));
        named[i].first->setToolTip(m_def.Hints.value(i));
    }
}

QToolButton* TxCardForm::speedButton(const char* name, const QString& caption, const QString& hint,
                                     Right right) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(m_def.SpeedWidth);
    followBrowse(b, right);
    return b;
}

TxAddressGroup* TxCardForm::addressGroup(const AddressFields& fields, QWidget* parent) {
    auto* group = new TxAddressGroup(fields, parent);
    for (TxEdit* e : {group->PostCode, group->Address, group->Detail})
        e->SetKeyEnter(true);
    return group;
}

void TxCardForm::setCardBoxes(CardBoxes boxes) {
    m_cardBoxes = std::move(boxes);
    // Registering the number here is what lets RequiredInputsFilled refuse a save with a blank
    // number, using the caption from the definition.
    requireInput(m_cardBoxes.Number, m_def.NumberCaption, false);
}

void TxCardForm::setTableLinks(TableLink sort, TableLink all, TableLink print) {
    m_sort = std::move(sort);
    m_all = std::move(all);
    m_print = std::move(print);
    // The buttons follow at once: rights and links again.
    if (!editing()) EnterBrowse();
}

// ---------------------------------------------------------------- tables and show

void TxCardForm::FormShow() {
    // The folder has to be set before the base shows the window, because OpenTables builds on it.
    // Resetting m_shownRec makes the first record loaded count as another one, so a call key left
    // from an earlier showing is dropped.
    m_folder = xServerName();
    m_shownRec = 0;
    PrepareShow();
    TxListForm::FormShow();
}

void TxCardForm::OpenTables() {
    OpenZNDOC(m_folder, m_doc, false, false);
    // updateFileCaptions seeks by owner key, which needs this order to be the active one.
    m_doc.setOrderTag(QStringLiteral("ZNDOC01"));
    m_def.OpenTable(m_folder, m_table, true, false);
    setTable(&m_table);
}

void TxCardForm::CloseTables() {
    m_table.close();
    m_doc.close();
}

void TxCardForm::FormClose() {
    TxListForm::FormClose();
    m_doc.close();
    // ReturnForm is a QPointer, so it reads as null if that window was destroyed while the card
    // was open.
    if (ReturnForm && ReturnForm->isVisible()) ReturnForm->activateWindow();
}

QString TxCardForm::number() const {
    return m_cardBoxes.Number->Text();
}

QString TxCardForm::name() const {
    return m_cardBoxes.Name->Text();
}

QStringList TxCardForm::ChangeFiles() const {
    // The memo lives in a file outside the table, found by the number in the box, so a change
    // concerns that file as well as the record.
    return {m_def.Records.MemoPath(m_folder, number())};
}

void TxCardForm::LoadEntry() {
    TxListForm::LoadEntry();
    const bool none = !table() || m_table.eof();
    // The memo and the file captions below take the number from the number box, so the box must
    // hold this record's number by the time they run.
    LoadOwnEntry(none);
    for (const auto& [group, fields] : std::as_const(m_cardBoxes.Addresses)) {
        group->SetStored(none ? AddressForm() : xReadAddressForm(m_table, fields));
        // A five-digit postcode an old mask broke up is shown whole.
        group->PostCode->SetText(xPostCodeForm(group->PostCode->Text()));
    }
    if (none)
        m_cardBoxes.Memo->clear();
    else
        xLoadMemo(m_cardBoxes.Memo, m_def.Records.MemoPath(m_folder, number()));
    // Both labels are written again because NextNumber uses them for the last number during a new
    // record.
    if (table()) {
        LabelSort1->setText(QStringLiteral("정렬순서"));
        LabelSort2->setText(m_def.OrderName(m_table.order()));
    }
    // This wipes the highlight of a caller's telephone; Locate therefore colours its box only
    // after ShowCurrent.
    for (TxEdit* phone : std::as_const(m_cardBoxes.Phones))
        phone->SetColor(kBrowseColor);
    updateFileCaptions();
    // The call that located this record stays with it while it is read again
    // (a change reads it afresh).
    const qint64 shown = none ? 0 : m_table.recNo();
    // Record 12 loaded again after 12 keeps the call key; going from 12 to 13 clears it. An empty
    // table gives 0, which right after FormShow equals m_shownRec and so does not count as another
    // record.
    const bool other = shown != m_shownRec;
    if (other) m_cidKey.clear();
    m_shownRec = shown;
    EntryShown(other);
}

void TxCardForm::updateFileCaptions() {
    const bool none = !table() || m_table.eof();
    const QString no = none ? QString() : number();
    const bool picture = !none && QFileInfo::exists(m_def.Records.ImagePath(m_folder, no));
    SpeedButtonImage->setText(picture ? QStringLiteral("그림있음") : QStringLiteral("그림참조"));
    bool documents = false;
    if (!none && m_doc.active()) {
        const QString key = m_def.Records.OwnerKey(no);
        // The field is compared with the key after the seek, so only a row belonging to exactly
        // this number counts, and then only if its ZNDOC02 is above zero.
        documents = m_doc.seek(key) && !m_doc.eof() && m_doc.field(QStringLiteral("ZNDOC01")) == key &&
                    m_doc.integer(QStringLiteral("ZNDOC02")) > 0;
    }
    SpeedButtonDoc->setText(documents ? QStringLiteral("문서있음") : QStringLiteral("문서파일"));
}

// ---------------------------------------------------------------- states

void TxCardForm::StateEntered() {
    const bool isNew = state() == ListState::New;
    const TxAddressGroup::Mode mode = state() == ListState::Browse ? TxAddressGroup::Mode::Browse
                                      : isNew                      ? TxAddressGroup::Mode::New
                                                                   : TxAddressGroup::Mode::Change;
    for (const auto& address : std::as_const(m_cardBoxes.Addresses))
        address.first->SetMode(mode);
    // The number can be typed only in a new record. In a change it stays locked, as the memo file
    // and the document rows are looked up by it.
    m_cardBoxes.Number->setReadOnly(!isNew);
    m_cardBoxes.Number->SetColor(isNew ? kEditColor : kBrowseColor);
    m_cardBoxes.Memo->setReadOnly(!editing());
    if (editing()) return;
    // A window that is not part of the program yet, or a service the run does
    // not have: its button stays off.
    QList<std::pair<QObject*, bool>> linked = {
        {ButtonSort, bool(m_sort)}, {ButtonAll, bool(m_all)}, {ButtonPrint, bool(m_print)}};
    linked += LinkedControls();
    // This loop only switches off, never on: a control whose link exists keeps whatever state the
    // rights gave it.
    for (const auto& [control, there] : std::as_const(linked)) {
        if (there) continue;
        // A linked control may be a button or a menu action; qobject_cast gives null for the kind
        // it is not.
        if (auto* w = qobject_cast<QWidget*>(control)) w->setEnabled(false);
        if (auto* a = qobject_cast<QAction*>(control)) a->setEnabled(false);
    }
}

QWidget* TxCardForm::FirstEntryInput() const {
    return state() == ListState::New ? m_cardBoxes.FirstNew : m_cardBoxes.FirstChange;
}

void TxCardForm::ClearEntry() {
    TxListForm::ClearEntry();
    for (TxEdit* mobile : std::as_const(m_cardBoxes.Mobiles))
        mobile->SetText(QStringLiteral("01"));
    m_cardBoxes.Memo->clear();
    for (const auto& address : std::as_const(m_cardBoxes.Addresses))
        address.first->SetStored(AddressForm());
    NextNumber();
    m_cardBoxes.Date->SetText(xDateStr(qb::Clock::today()));
}

void TxCardForm::NextNumber() {
    // The last number is read from the folder on each call, so calling this again after a clash
    // takes account of records stored in the meantime.
    const QString last = m_def.Records.LastNumber(m_folder);
    LabelSort1->setText(QStringLiteral("LastNo"));
    LabelSort2->setText(xTrim(last));
    m_cardBoxes.Number->SetText(m_def.Records.NumberAfter(last));
    // A card whose new record starts in the number box goes back there.
    if (m_cardBoxes.FirstNew == m_cardBoxes.Number && isVisible()) m_cardBoxes.Number->setFocus();
}

bool TxCardForm::ConfirmCancel() {
    return xMessageYN(m_def.Records.CancelQuestion);
}

// ---------------------------------------------------------------- save and delete

bool TxCardForm::SaveClick() {
    // False means nothing was stored and, if an input was open, that it is still pending. Locate
    // and NewFromPhone rely on this to leave the card where it is.
    if (!table() || !editing()) return false;
    if (!leaveFocusedBox()) return false;
    // What lists the records shows what the card did, saved or not.
    const auto refresh = qScopeGuard([this] { RecordsChanged(); });
    const bool isNew = state() == ListState::New;
    // Tidying comes before the required check, so a number that becomes blank through it is still
    // refused.
    if (isNew) TidyNumber();
    if (!RequiredInputsFilled()) return false;
    if (isNew) {
        // Sought right before the append: another PC may have taken the number meanwhile.
        while (m_def.Records.NumberTaken(m_folder, number())) {
            if (!xMessageYN(m_def.Records.DuplicateNumberQuestion)) return false;
            NextNumber();
        }
    }
    const bool saved = SaveShown([&] {
        WaitCursor wait;
        StoreRecord(isNew, m_cidKey);
    });
    if (!saved) return false;
    // The key is cleared only after a successful store, so a failed save can be repeated and still
    // link the call.
    m_cidKey.clear();
    RecordStored();
    EnterBrowse();
    ShowCurrent();
    return true;
}

void TxCardForm::DeleteCurrent() {
    {
        // The inner block ends the wait cursor before RecordsChanged runs. If RemoveRecord throws,
        // RecordsChanged is not reached.
        WaitCursor wait;
        RemoveRecord(number());
    }
    RecordsChanged();
}

// ---------------------------------------------------------------- what other windows call

void TxCardForm::Locate(QObject* sender, const TOpenRecordArgs& args) {
    // Set before any early return, so the sender becomes the window to go back to even when no
    // record is located. A sender that is not a widget leaves it null.
    ReturnForm = qobject_cast<QWidget*>(sender);
    if (!table()) return;
    if (editing()) {
        // Starting at false means a save that breaks off inside guarded counts as not saved, and
        // the pending input is kept.
        bool saved = false;
        guarded([&] { saved = SaveClick(); });
        if (!saved) return;
    }
    const QString wanted = xTrim(args.Number);
    // A blank number or "none" in any letter case skips the search: the card stays on its record
    // but still takes the call key and the telephone.
    if (!wanted.isEmpty() && wanted.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        // The search borrows the number order, so the user's order and position are noted first. A
        // miss goes back to the noted record, or to the last one in number order if there was
        // none; the order is put back in either case.
        const int order = m_table.order();
        const qint64 current = m_table.eof() ? 0 : m_table.recNo();
        m_table.setOrderTag(m_def.NumberField);
        const QString key = m_def.Records.NumberKey(wanted);
        if (!m_table.seek(key) || m_table.eof() || m_table.field(m_def.NumberField) != key) {
            if (current > 0)
                m_table.go(current);
            else
                m_table.goBottom();
        }
        m_table.setOrder(order);
    }
    ShowCurrent();
    // Must follow ShowCurrent: loading a different record clears m_cidKey, so a key set earlier
    // would be lost.
    m_cidKey = args.CidKey;
    if (xIsBlank(args.Phone)) return;
    // Only digits are compared, so "02-123-4567" matches a box holding "021234567". The first
    // matching box is coloured and the search ends.
    const QString digits = xDigits(args.Phone);
    for (TxEdit* phone : std::as_const(m_cardBoxes.Phones)) {
        if (xDigits(phone->Text()) == digits) {
            phone->SetColor(kCallerPhone);
            break;
        }
    }
}

void TxCardForm::NewFromPhone(const QString& phone, const QString& cidKey) {
    if (!table()) return;
    if (editing()) {
        bool saved = false;
        guarded([&] { saved = SaveClick(); });
        if (!saved) return;
    }
    NewRecord();
    // A withheld call ("발신자표시제한") has no number, and the telephone boxes
    // hold digits only: they stay empty rather than take a cut word. A number
    // longer than the box holds stays out too: cut, it would be another one.
    if (std::any_of(phone.begin(), phone.end(), [](QChar c) { return c.isDigit(); })) {
        const QString typed = xTrim(phone);
        // The first two digits choose the box: "010..." goes to the mobile box, "02..." to the
        // other telephone.
        TxEdit* box =
            typed.startsWith(QLatin1String("01")) ? m_cardBoxes.CallerMobile : m_cardBoxes.CallerPhone;
        const QString before = box->Text();
        box->SetText(xPhoneFormat(typed));
        // Reading the box back shows whether it cut the number: if 12 digits went in and 11 come
        // out, the strings differ and the earlier text is restored, which in a mobile box may be
        // the "01" that ClearEntry put there.
        if (xDigits(box->Text()) != xDigits(typed)) {
            box->SetText(before);
            // The call is still linked although its number is left out, and the key is in place
            // before the message opens.
            m_cidKey = cidKey;
            xMessage(PhoneLeftOutText(xPhoneFormat(typed)));
            // The message belonged to the window that was active when it came
            // (the caller's pop-up): the operator types into the card.
            raise();
            activateWindow();
            return;
        }
    }
    // Set after NewRecord, so that nothing done while the new record is prepared can clear the
    // key.
    m_cidKey = cidKey;
}

bool TxCardForm::ShowStored() {
    if (!table() || editing() || m_table.eof()) return false;
    // Read again where it lies: a renumbered record keeps its place.
    if (!m_table.go(m_table.recNo()) || m_table.deleted()) {
        xRecordDeletedMessage();
        // The card goes on to the record after it, or the last one.
        m_table.skip(1);
        if (m_table.eof()) m_table.goBottom();
        RefreshList();
        ShowCurrent();
        return false;
    }
    ShowCurrent();
    return true;
}

QString TxCardForm::PhoneLeftOutText(const QString& number) {
    return QStringLiteral("발신번호 %1 은(는) 전화번호 칸보다 길어서 넣지 않았습니다.\r"
                          "번호를 확인하여 직접 입력하십시오.")
        .arg(number);
}

// ---------------------------------------------------------------- the buttons

void TxCardForm::SortTable() {
    if (!m_sort) return;
    m_sort(this, m_table);
    // Shown again so that LabelSort2 names the order just chosen.
    ShowCurrent();
}

void TxCardForm::AllRecords() {
    // The link works on the card's own table, not a copy, so the record it leaves current is the
    // one the card then stands on.
    if (m_all) m_all(this, m_table);
}

void TxCardForm::PrintRecords() {
    if (!m_print) return;
    m_print(this, m_table);
    activateWindow();
}

// ---------------------------------------------------------------- keys

bool TxCardForm::FormKeyDown(QKeyEvent* e) {
    const int key = e->key();
    // Paging works only in browse and only while the New button is enabled. PageUp steps one
    // record back, PageDown one forward, and true marks the key as used up.
    if (!editing() && (key == Qt::Key_PageUp || key == Qt::Key_PageDown) && ButtonNew->isEnabled()) {
        MoveBy(key == Qt::Key_PageUp ? -1 : 1);
        return true;
    }
    return false;
}
