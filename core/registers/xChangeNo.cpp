/*
 * Renumbers one record or a run of records, with the dialogs that ask for the new number. Both
 * entry points take the new number from a dialog, which pads and checks it, and hand it to
 * storeNumber, which moves the dependent data and writes the field under the record's lock; the
 * audit row follows only once that has succeeded. Looking up a number moves the data set, so
 * callers note the record number first and go back to it before they write. The single change
 * looks the number up while its dialog is open, the automatic run before each record.
 */
#include "core/registers/xChangeNo.h"

#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xProgressTerm.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using qb::tables::DataSet;

namespace {

constexpr int kNoWidth = 10;
const QString kFoundKey = QStringLiteral("xChangeNo");

// True when a record that is not deleted holds `number` in `field`, looked up
// through the tag of that name. The data set's order comes back; its position
// does not.
bool numberTaken(DataSet& ds, const QString& field, const QString& number) {
    // The seek works on the active order, so the user's order is set aside for the lookup and put
    // back. The final comparison accepts only the identical stored text, so `number` must already
    // be padded as xChangeNoText does it.
    const int order = ds.order();
    ds.setOrderTag(field);
    const bool taken = ds.seek(number) && !ds.eof() && !ds.deleted() && ds.field(field) == number;
    ds.setOrder(order);
    return taken;
}

// Both entry points call this first, because everything after it dereferences the two tables
// without a further test.
void needTables(const TLibProcChange& change) {
    if (!change.DataSet || !change.EventSet || change.NoField.isEmpty())
        throw qb::Error(QStringLiteral("고유번호를 변경할 자료가 지정되지 않았습니다."));
}

// Writes the new number into the current record; `links` runs first, under
// the record's lock, and a failure there leaves the record as it was. The
// links move from the number the record holds under the lock, which another
// PC may have changed since the list showed it; that number is returned.
QString storeNumber(DataSet& ds, const TLibProcChange& change, const QString& newNo,
                    const std::function<void(const QString& oldNo)>& links, const QString* newName = nullptr) {
    // Filled inside the change, so the caller's audit row names the number that was really
    // replaced, not the one read before the lock.
    QString stored;
    ds.change([&](DataSet& d) {
        stored = d.field(change.NoField);
        // When the record already holds the new number under the lock there is nothing to move, so
        // the callback is skipped; blanks around the numbers do not count as a difference.
        if (links && xTrim(stored) != xTrim(newNo)) links(stored);
        d.setField(change.NoField, newNo);
        if (newName) d.setField(change.NameField, *newName);
    });
    return stored;
}

TxEdit* numberBox(QWidget* parent, const char* name, bool readOnly) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetMaxLength(kNoWidth);
    e->SetImeMode(TxEdit::ImeMode::Alpha);
    e->setReadOnly(readOnly);
    e->setFixedWidth(120);
    return e;
}

QLabel* note(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(false);
    return l;
}

} // namespace

// "123" becomes seven blanks followed by "123". Blank input gives a text of blanks only, which
// OkClick refuses.
QString xChangeNoText(const QString& typed) {
    return xPadLeft(xTrim(typed), kNoWidth);
}

// ---------------------------------------------------------------- dialogs

TxChangeNoDialog::TxChangeNoDialog(QWidget* parent) : TxForm(parent) {
    setModal(true);
    xEditOldNo = numberBox(this, "xEditOldNo", true);
    xEditNewNo = numberBox(this, "xEditNewNo", false);
    // A longer text is told, not cut into another number.
    xEditNewNo->SetMaxLength(0);
    LabelMessage = new QLabel(this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setStyleSheet(QStringLiteral("color: red"));
    ButtonOK = new QPushButton(QStringLiteral("확인[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a dialog, Qt would otherwise let Enter in a number box press one of these buttons;
    // confirming is left to F12 or a click.
    for (QPushButton* b : {ButtonOK, ButtonCancel})
        b->setAutoDefault(false);
    onClick(ButtonOK, [this] { OkClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// The returned layout has no parent yet; the calling constructor adds it to its own layout, which
// takes it over. The empty fourth column takes the spare width, so the boxes stay at the left.
QGridLayout* TxChangeNoDialog::numberRows(QWidget* oldName, QWidget* newName) {
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("변경전"), this), 0, 0);
    boxes->addWidget(xEditOldNo, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("변경후"), this), 1, 0);
    boxes->addWidget(xEditNewNo, 1, 1);
    if (oldName) boxes->addWidget(oldName, 0, 2);
    if (newName) boxes->addWidget(newName, 1, 2);
    boxes->setColumnStretch(3, 1);
    return boxes;
}

QHBoxLayout* TxChangeNoDialog::buttonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    return buttons;
}

QString TxChangeNoDialog::blankText() {
    return QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다.");
}

void TxChangeNoDialog::FormShow() {
    LabelMessage->clear();
    xEditOldNo->SetText(OldNo);
    xEditNewNo->SetText(QString());
    xEditNewNo->setFocus();
}

QString TxChangeNoDialog::unfitText() {
    return QStringLiteral("고유번호는 빈칸이나 \\ / : * ? \" < > | 없이 %1바이트까지입니다 (한글은 2바이트).")
        .arg(kNoWidth);
}

// The checks run on the trimmed text, so blanks around the number are harmless but one inside it,
// as in "12 3", is refused. A refusal only sets the message and leaves the dialog open.
void TxChangeNoDialog::OkClick() {
    const QString number = xChangeNoText(xEditNewNo->Text());
    if (xIsBlank(number)) {
        LabelMessage->setText(blankText());
        return;
    }
    // Only a number the field holds whole; the memo and picture files are named after it.
    const QString typed = xTrim(xEditNewNo->Text());
    static const QString unfit = QStringLiteral("\\/:*?\"<>|");
    // The width counts CP949 bytes, not characters: five Hangul syllables take ten bytes and pass,
    // six take twelve and are refused.
    if (qb::cp949::byteLength(typed) > kNoWidth ||
        std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isSpace() || c.unicode() < 0x20 || unfit.contains(c); })) {
        LabelMessage->setText(unfitText());
        return;
    }
    // Set before AcceptNumber, whose override looks this value up. It therefore also holds a
    // number that was refused there; only ResultOK makes it an answer.
    NewNo = number;
    if (!AcceptNumber()) return;
    done(ResultOK);
}

// Defined here so that the header needs only the name; holding the object keeps the grids still,
// and destroying it lets them go.
struct TFormChangeNo::Still {
    explicit Still(qb::tables::DataSet& ds) : held(ds) {}
    qb::kit::ControlsDisabled held;
};

TFormChangeNo::TFormChangeNo(QWidget* parent) : TxChangeNoDialog(parent) {
    setObjectName(QStringLiteral("FormChangeNo"));
    setWindowTitle(QStringLiteral(" 고유번호(관리번호,고객번호,접수번호)변경"));
    setPositionKey(QStringLiteral("xChangeNo"), 200, 200);
    xEditOldName = new TxEdit(this);
    xEditOldName->setObjectName(QStringLiteral("xEditOldName"));
    xEditOldName->setReadOnly(true);
    xEditNewName = new TxEdit(this);
    xEditNewName->setObjectName(QStringLiteral("xEditNewName"));
    xEditNewName->SetImeMode(TxEdit::ImeMode::Hangul);
    CheckBoxNext = new QCheckBox(QStringLiteral("고유번호 변경후에 변경이전의 다음위치로 이동"), this);
    CheckBoxNext->setObjectName(QStringLiteral("CheckBoxNext"));

    auto* l = new QVBoxLayout(this);
    l->addLayout(numberRows(xEditOldName, xEditNewName));
    l->addWidget(CheckBoxNext);
    l->addWidget(note(this, QStringLiteral("현재위치 한건의 자료에 대해서만 변경작업을 합니다.")));
    l->addWidget(LabelMessage);
    l->addLayout(buttonRow());
    setFixedSize(460, 200);
}

// Defaulted here, where Still is complete, because unique_ptr needs the full type to delete it.
TFormChangeNo::~TFormChangeNo() = default;

QString TFormChangeNo::takenText() {
    return QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
}

void TFormChangeNo::FormShow() {
    if (DataSet) {
        // Taken before the first skip, so the grids do not follow the moves made here and by the
        // later lookup.
        m_still = std::make_unique<Still>(*DataSet);
        CurrentRec = DataSet->recNo();
        DataSet->skip(1);
        // On the last record the skip runs past the end and goBottom returns to it, so NextRec
        // equals CurrentRec. The data set is left on the following record; xChangeNo goes back
        // through CurrentRec.
        if (DataSet->eof()) DataSet->goBottom();
        NextRec = DataSet->eof() ? CurrentRec : DataSet->recNo();
    }
    TxChangeNoDialog::FormShow();
    CheckBoxNext->setChecked(xReadFound(kFoundKey) == 1);
    xEditOldName->setVisible(UsesName);
    xEditNewName->setVisible(UsesName);
    xEditOldName->SetText(OldName);
    // Starts from the old name, so a user who changes only the number writes the same name back,
    // trimmed.
    xEditNewName->SetText(xTrim(OldName));
}

void TFormChangeNo::FormClose() {
    // The tick is stored without regard to the answer, so a cancelled dialog keeps it too.
    xWriteFound(kFoundKey, CheckBoxNext->isChecked() ? 1 : 0);
    m_still.reset();
}

bool TFormChangeNo::AcceptNumber() {
    if (DataSet && numberTaken(*DataSet, NoField, NewNo)) {
        LabelMessage->setText(takenText());
        return false;
    }
    NewName = xTrim(xEditNewName->Text());
    return true;
}

// Adds no check of its own to AcceptNumber: a first number already in use is found only by the
// run, which then stops with nothing changed.
TFormChangeNoAuto::TFormChangeNoAuto(QWidget* parent) : TxChangeNoDialog(parent) {
    setObjectName(QStringLiteral("FormChangeNoAuto"));
    setWindowTitle(QStringLiteral(" 고유번호 자동변경(관리번호,고객번호,접수번호)변경"));
    setPositionKey(QStringLiteral("xChangeNoAuto"), 200, 200);

    auto* notes = new QVBoxLayout;
    notes->setSpacing(1);
    for (const QString& line :
         {QStringLiteral("1. 고유번호를 개별적으로 하나씩 변경하는 작업을 한꺼번에 "),
          QStringLiteral("    변경하는 기능을 제공합니다."),
          QStringLiteral("2. 순차적으로 변경하다가 동일한 관리번호를 만나면 작업을"),
          QStringLiteral("    중단합니다. 중단위치부터 다시 작업을 진행하면 됩니다."),
          QStringLiteral("3. 처음부터가 아닌 현재위치부터 변경작업을 하는것에 유의하십시오."),
          QStringLiteral("4. 현재자료의 정렬순서로 순번이 부여되므로 원하는 정렬순서를"),
          QStringLiteral("     지정하고 작업을 하십시오.")})
        notes->addWidget(note(this, line));
    auto* warning = note(this, QStringLiteral("작업전에 반드시 확인하십시오."));
    warning->setStyleSheet(QStringLiteral("color: blue"));
    auto* l = new QVBoxLayout(this);
    l->addLayout(numberRows());
    l->addLayout(notes);
    l->addWidget(warning);
    l->addWidget(LabelMessage);
    l->addLayout(buttonRow());
    setFixedSize(460, 320);
}

// ---------------------------------------------------------------- the changes

bool xChangeNo(TLibProcChange& change) {
    needTables(change);
    if (!change.OnChangeNo && !change.OnChangeNoName)
        throw qb::Error(QStringLiteral("고유번호를 변경한 뒤 관련자료를 옮길 곳이 지정되지 않았습니다."));
    DataSet& ds = *change.DataSet;
    if (ds.eof()) return false;
    const bool usesName = !change.NameField.isEmpty();
    // Read before the dialog opens, because showing it moves the data set off this record.
    const QString oldNo = ds.field(change.NoField);
    const QString oldName = usesName ? ds.field(change.NameField) : QString();

    TFormChangeNo dialog;
    dialog.DataSet = &ds;
    dialog.NoField = change.NoField;
    dialog.OldNo = oldNo;
    dialog.UsesName = usesName;
    dialog.OldName = oldName;
    const int result = dialog.exec();
    // Back on the record, whatever the answer.
    ds.go(dialog.CurrentRec);
    if (result != TxChangeNoDialog::ResultOK) return false;

    const QString newNo = dialog.NewNo;
    const QString newName = dialog.NewName;
    {
        qb::kit::WaitCursor wait;
        qb::kit::ControlsDisabled still(ds);
        // An error raised in here leaves the block before the audit row is written, and the wait
        // cursor and the grids are released on the way out.
        const QString storedNo = storeNumber(
            ds, change, newNo,
            [&](const QString& fromNo) {
                if (change.OnChangeNoName)
                    change.OnChangeNoName(fromNo, oldName, usesName, newName, newNo);
                else
                    change.OnChangeNo(fromNo, newNo);
            },
            usesName ? &newName : nullptr);
        AddZNEvent(QStringLiteral("ONE"), QStringLiteral("변경"), storedNo, *change.EventSet, newNo);
        // NextRec was noted before the change; skipping from here instead could lead elsewhere,
        // since a new number can move the record in number order.
        if (dialog.CheckBoxNext->isChecked()) ds.go(dialog.NextRec);
    }
    return true;
}

// Returns 0 when the data set is at its end, when the dialog is cancelled, or when the run stops
// before its first store.
int xChangeNoAuto(TLibProcChange& change) {
    needTables(change);
    DataSet& ds = *change.DataSet;
    if (ds.eof()) return 0;
    QString newNo;
    {
        TFormChangeNoAuto dialog;
        dialog.OldNo = ds.field(change.NoField);
        if (dialog.exec() != TxChangeNoDialog::ResultOK) return 0;
        newNo = dialog.NewNo;
    }

    qb::kit::ControlsDisabled still(ds);
    // The records from here to the end, chosen before any changes: a new
    // number moves its record in number order, where a walk would meet it again.
    const qint64 position = ds.position();
    const qint64 start = ds.recNo();
    QList<qint64> records;
    for (; !ds.eof(); ds.skip(1))
        records << ds.recNo();
    ds.go(start);

    // Whatever ends the run closes the progress window (and lets the grids go).
    TFormProgressTerm progress;
    progress.show();
    progress.SetTitle(QStringLiteral("관리번호 자동변경"));
    progress.SetMax(int(ds.count()));
    // The records ahead of the start count as done: a position of 5 sets the count to 4.
    progress.SetCount(int(position) - 1);

    int changed = 0;
    for (int i = 0; i < records.size(); ++i) {
        ds.go(records[i]);
        const bool taken = numberTaken(ds, change.NoField, newNo);
        // numberTaken leaves the data set wherever its seek ended, so the record is selected again
        // before it is written.
        ds.go(records[i]);
        progress.Step();
        // Tested before the store, so the record at hand keeps its old number when the user stops
        // the run.
        if (progress.Cancelled) {
            progress.hide();
            xMessage(QStringLiteral("사용자가 작업을 중단시켰습니다."));
            break;
        }
        // Earlier changes stand: if the second number is in use, the first record keeps its new
        // one and the result is 1.
        if (taken) {
            progress.hide();
            xMessage(QStringLiteral("작업을 중단합니다.\r\r동일한 관리번호가 발견되어 작업을 중단합니다.\r"
                                    "중단위치에서 관리번호를 다시 부여하여 작업을 진행하면 됩니다"));
            break;
        }
        const QString storedNo = storeNumber(ds, change, newNo, [&](const QString& fromNo) {
            if (change.OnChangeNo) change.OnChangeNo(fromNo, newNo);
        });
        // Written only after the first store has succeeded, so a run that fails on its first
        // record logs nothing.
        if (changed == 0)
            AddZNEvent(QStringLiteral("ALL"), QStringLiteral("자동"), storedNo, *change.EventSet, newNo);
        AddZNEvent(QStringLiteral("ONE"), QStringLiteral("변경"), storedNo, *change.EventSet, newNo);
        ++changed;
        // Lets the progress window repaint and take the user's click, which the next pass sees in
        // Cancelled.
        QCoreApplication::processEvents();
        if (i + 1 == records.size()) {
            progress.hide();
            xMessage(QStringLiteral("작업을 중단합니다.\r\r자료의 마지막에 도달하였습니다."));
            break;
        }
        // Reached only after a store with records still to come, and padded again so that the next
        // lookup compares the stored form.
        newNo = xChangeNoText(xNextNo(newNo));
    }
    return changed;
}
