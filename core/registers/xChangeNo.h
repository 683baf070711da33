#pragma once
// xChangeNo: the change of a record's unique number. Customers (QBM01) and
// companies (ZNM05) are known elsewhere by a number of ten characters,
// right-aligned with blanks; the registers change it for one record
// (xChangeNo) or number a run of records anew (xChangeNoAuto). The caller's
// callback moves what other tables and files hold under the old number.
//
//   TLibProcChange change;
//   change.DataSet = &customers;    // standing on the record, in the user's order
//   change.EventSet = &auditLog;    // ZNEVENT.DBF, opened by the caller
//   change.NoField = "QBM01";
//   change.OnChangeNo = [&](const QString& oldNo, const QString& newNo) {
//       notes += records.MoveGuestLinks(oldNo, newNo);
//   };
//   xChangeNo(change);              // or xChangeNoAuto(change)
//
// One change is one piece of work: the record is locked, the callback runs
// while it is held (it locks every row it moves before it moves the first,
// and raises with nothing moved when another user holds one), then the new
// number is written and the lock let go. The callback and the audit row take
// the number the record holds under the lock: another PC may have renumbered
// it since the list showed it, and what hangs on it follows from where it
// lies. A callback that raises, or a record another user holds, leaves the
// record, its rows and the audit log as they were, and the error goes on to
// the default handler. An audit row ("ONE"
// "변경", old number, new number) follows each stored number; an automatic
// run writes one "ALL" "자동" row before the first. The data set's grids are
// held still while a change runs.

#include "core/kit/TxForm.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::tables {
class DataSet;
}

class TLibProcChange {
  public:
    // (old number, new number), both as stored.
    using ChangeNoEvent = std::function<void(const QString& OldNo, const QString& NewNo)>;
    // (old number, old name, name written, new name, new number).
    using ChangeNoNameEvent =
        std::function<void(const QString& OldNo, const QString& OldName, bool NameWritten,
                           const QString& NewName, const QString& NewNo)>;

    // The open table whose current record is renumbered, in the user's order;
    // it has an index tag named after the number field.
    qb::tables::DataSet* DataSet = nullptr;
    // The open audit log (ZNEVENT.DBF).
    qb::tables::DataSet* EventSet = nullptr;
    // Moves the dependent rows; runs under the record's lock, before the new
    // number is written (see above).
    ChangeNoEvent OnChangeNo;
    // Used by xChangeNo in place of OnChangeNo when set.
    ChangeNoNameEvent OnChangeNoName;
    QString NoField;
    // A name field changed together with the number by xChangeNo; empty: none.
    QString NameField;
};

// A number as stored: trimmed and right-aligned with blanks to ten characters.
QString xChangeNoText(const QString& typed);

// Changes the number of the current record through TFormChangeNo. True when
// a number was changed. A cancelled dialog leaves the data set on the record
// it stood on; with the box "고유번호 변경후에 변경이전의 다음위치로 이동" the
// data set goes on to the record that followed the changed one before.
bool xChangeNo(TLibProcChange& change);

// Numbers the records from the current one to the end of the data set's
// order anew, from the first new number that TFormChangeNoAuto asks for, each
// the one after the last (xNextNo). The records are chosen before the first
// is changed, so each changes exactly once. The run stops at a number in use
// (before that record), when the user stops it, at a lock another user holds
// (the error is raised), or at the end; records done keep their new numbers.
// Returns the number of records changed.
int xChangeNoAuto(TLibProcChange& change);

// The two dialogs' common part: the number boxes "변경전" and "변경후", the
// message line and "확인[F12]" / "취소[Esc]". exec() returns 1 with NewNo
// when confirmed, 2 when cancelled.
class TxChangeNoDialog : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TxChangeNoDialog(QWidget* parent = nullptr);

    // Set before show: the number as stored.
    QString OldNo;
    // The answer: the new number as stored.
    QString NewNo;

    TxEdit* xEditOldNo = nullptr;
    TxEdit* xEditNewNo = nullptr;
    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // "확인[F12]": a blank number, or one the field cannot hold whole (longer
    // than ten bytes, with a blank or a character no file name holds), is
    // refused on the message line.
    void OkClick();

    static QString blankText();
    static QString unfitText();

  protected:
    void FormShow() override;
    // A last check of the new number; false keeps the dialog open.
    virtual bool AcceptNumber() { return true; }
    // The layouts: the number boxes under their labels (name boxes beside
    // them when given), and the two buttons at the right.
    QGridLayout* numberRows(QWidget* oldName = nullptr, QWidget* newName = nullptr);
    QHBoxLayout* buttonRow();
};

// TFormChangeNo (" 고유번호(관리번호,고객번호,접수번호)변경"): the number of one
// record. A number that another record (not deleted) holds is refused.
class TFormChangeNo : public TxChangeNoDialog {
    Q_OBJECT
  public:
    explicit TFormChangeNo(QWidget* parent = nullptr);
    ~TFormChangeNo() override;

    // Set before show.
    qb::tables::DataSet* DataSet = nullptr;
    QString NoField;
    bool UsesName = false;
    QString OldName;

    // Noted on show: the record changed and the one after it (the record
    // itself when it is the last).
    qint64 CurrentRec = 0;
    qint64 NextRec = 0;
    // The answer: the new name, trimmed.
    QString NewName;

    TxEdit* xEditOldName = nullptr;
    TxEdit* xEditNewName = nullptr;
    QCheckBox* CheckBoxNext = nullptr;

    static QString takenText();

  protected:
    void FormShow() override;
    void FormClose() override;
    bool AcceptNumber() override;

  private:
    struct Still;
    std::unique_ptr<Still> m_still; // the data set's grids, held while shown
};

// TFormChangeNoAuto (" 고유번호 자동변경(관리번호,고객번호,접수번호)변경"): the
// first new number of an automatic run, with the notes on how the run goes.
class TFormChangeNoAuto : public TxChangeNoDialog {
    Q_OBJECT
  public:
    explicit TFormChangeNoAuto(QWidget* parent = nullptr);
};
