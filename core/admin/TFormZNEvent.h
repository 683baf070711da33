#pragma once
// TFormZNEvent (unit uZNEvent): the audit-log browser (" 이벤트관리자") over
// ZNEVENT.DBF. It lists every change of customers and companies, exports a
// range of days to Excel and restores a deleted record through the opener's
// hook. Created by its opener (the system check), shown modally and freed.

#include "core/tables/DataSet.h"
#include "core/kit/TxForm.h"

#include <QColor>

#include <functional>

class QAction;
class QPushButton;

namespace qb::kit {
class TxCursor;
class TxDBGrid;
} // namespace qb::kit

class TFormZNEvent : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNEvent(QWidget* parent = nullptr);
    ~TFormZNEvent() override;

    // Restores the record named by the key (ZNEVENT05) of the module
    // (ZNEVENT03); true when it was restored. The opener sets it before show.
    std::function<bool(const QString& key, const QString& module)> OnRecall;
    // Writes the audit log, as the window has narrowed it, to a workbook:
    // TFormDBF2Excel over the columns of ExportColumns(), titled "ZNEVENT".
    // Tests put a recorder here; the range export is offered while it is set.
    std::function<void(QWidget* owner, qb::kit::TxCursor& table)> OnExport;

    qb::kit::TxDBGrid* Grid = nullptr;
    QPushButton* ButtonRecall = nullptr;
    QPushButton* ButtonClose = nullptr;
    QAction* ItemOrderDate = nullptr;
    QAction* ItemOrderKey = nullptr;
    QAction* ItemExport = nullptr;

    qb::tables::DataSet& Table() { return m_table; }

    // The pop-up's orders: by date (ZNEVENT01) or by key (ZNEVENT05).
    void OrderBy(const QString& tag);
    // F2: the restore of the current record (only while it records a deletion
    // that was not restored yet).
    void RecallRecord();
    // Item 3: the range dialog, then the export of that range.
    void ExportRange();
    // The query of a range as the dialog gives it: 1 a day, 2 a month
    // ("YYYY.MM"), 3 a period from `from` to `to`, both ends included.
    static QString RangeQuery(int kind, const QString& from, const QString& to);
    // The text colour of a cell of the field in a row of that action; invalid
    // for the grid's own colour.
    static QColor TextColour(const QString& field, const QString& action, bool selected);
    // The columns of the export, field and caption.
    static QList<QPair<QString, QString>> ExportColumns();

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void followRecord();
    bool recallable() const;

    qb::tables::DataSet m_table;
};
