#pragma once
// TxRegisterForm: the base of the registers of customers and companies, the
// list windows from which the user picks a group of records and acts on it.
//
// The group. Every record carries a mark field (ZNM99); a record belongs to
// the group while that field holds the register's current mark, a random
// four-digit text. A new mark empties the group without touching a record,
// and a mark that some record still holds from an earlier selection is never
// drawn again (xNewMark, xMarkQuery). The group is built by:
//   - a multi-condition selection (F11): the register's condition dialog
//     gives a filter; every record that passes it is marked and the filter
//     stays in force as the condition query, so the list shows its hits;
//   - Space in the grid, which marks or unmarks the current record;
//   - "전체자료" (F12), which draws a new mark and drops the condition.
// On every show the register starts with a new mark and no condition.
//
// A condition that finds nothing stays in force, empty, until F12 or the next
// selection: the counter shows 0 and the group actions act on nobody. When
// another user holds a record locked while the records are marked, the
// engine's error is shown and the register draws a new mark as F12 does, so
// it is never left half marked.
//
// The group actions run on the marked records within the condition, or on
// every record shown when none is marked, and then give back the condition
// and the record that was current (xQueryValue, xQueryRestore): the texts,
// the mails, the prints and the export. The labels take the marked records
// through their own filter. The renumbering hands the current record to the
// number change with the subclass's callback that moves the dependents.
//
// The counter shows, while no condition is in force, the position in the
// current order and the number of records the list holds (those not deleted),
// counted on show and again whenever the list is read again (after an import,
// a save or a delete). While a condition is in force it shows only the number
// of hits.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/requests/xDMLabels.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xSMSRequest.h"

#include <QStringList>

class QLabel;

#include <functional>

class TxRegisterForm : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TxRegisterForm(QWidget* parent = nullptr);
    ~TxRegisterForm() override;

    // ---- the group
    const QString& Mark() const { return m_mark; }
    qint64 MarkedCount() const { return m_marked; }
    // The filter of the last multi-condition selection, while it is in force.
    const QString& Condition() const { return m_condition; }
    bool ConditionActive() const { return m_conditionActive; }
    qint64 Hits() const { return m_hits; }
    // The records the list holds, as counted last.
    qint64 ShownCount() const { return m_shownCount; }
    const QString& MarkField() const { return m_markField; }

    // F11: the condition dialog, then MarkByFilter with its filter.
    void SelectByConditions();
    // Marks the records that pass the filter with a new mark and keeps the
    // filter in force; tells the user how many were selected.
    void MarkByFilter(const QString& filter);
    // F12: a new mark, no condition, the last record.
    void ClearSelection();
    // Space: the current record marked or unmarked; on to the next one.
    void ToggleCurrentMark();

    // ---- group actions
    // Runs `action` on the group (see above); the condition and the current
    // record come back afterwards, also when the action fails.
    void OnSelection(const std::function<void()>& action);
    // The texts of the group, through the request the register's table takes;
    // the gateway window comes to the front once the condition is back.
    void SendGroupText(TxSMS (*request)(qb::kit::TxCursor& table));
    // The mails of the group; the mail window reads its addressees while it
    // is shown.
    void SendGroupMail(TMailRequest (*request)(qb::tables::DataSet& table));
    // The labels of the marked records: the label window filters on the mark itself.
    void PrintGroupLabels(TDMLabelRequest (*request)(qb::tables::DataSet& table, const QString& mark));

    // ---- renumbering
    // Moves what other tables and files keep under a number; returns the notes
    // to show once the change is done (rows it had to leave).
    using MoveLinks = std::function<QStringList(const QString& OldNo, const QString& NewNo)>;
    // The current record's number (F2), or the numbers from the current record
    // on (F3), through xChangeNo / xChangeNoAuto with the audit log.
    void ChangeNumbers(bool automatic, const QString& noField, const MoveLinks& moveLinks);

    // ---- what the register's grid and deletes use
    // The column "선택": its title when the record carries the current mark.
    qb::kit::TxColumn markColumn(const QString& title, int width = 36) const;
    // A column "제외" where the flag field holds "0".
    static qb::kit::TxColumn excludedColumn(const QString& title, const QString& flagField, int width = 36);
    // Reads the register again (after another window changed its table).
    void RefreshRegister();
    // Counts the records again, then reads the list.
    void RefreshList() override;

  protected:
    // The register's table, opened with its own routine and commit flag.
    virtual void OpenRegisterTable(const QString& folder, qb::tables::DataSet& ds) = 0;
    // The condition dialog; true with its filter when the user confirmed.
    virtual bool ChooseConditions(QString& filter) = 0;

    // A register's settings, all under one key: its placement (top 100, left
    // 2 by default), the grid's layout and the order kept; the list starts
    // at its last record.
    void configureRegister(const QString& key);
    // The line above the grid: the hint to the grid's pop-up menu and the counter.
    void createRegisterLabels(QLabel*& hint, QLabel*& counter);

    void setMarkField(const QString& field) { m_markField = field; }
    qb::tables::DataSet& registerTable() { return m_table; }
    qb::tables::DataSet& auditLog() { return m_events; }
    // Around a delete of the current record: the group and the hits lose it.
    bool currentMarked() const;
    void forgetDeleted(bool wasMarked);

    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void restart();
    void recount();
    void showList();

    qb::tables::DataSet m_table;
    qb::tables::DataSet m_events;
    QString m_markField = QStringLiteral("ZNM99");
    QString m_mark;
    qint64 m_marked = 0;
    QString m_condition;
    bool m_conditionActive = false;
    qint64 m_hits = 0;
    qint64 m_shownCount = 0;
};
