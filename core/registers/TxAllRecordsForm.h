#pragma once
// TxAllRecordsForm: the full list a card opens on its own data set ("전체[F7]"):
// every record in the card's order, opening on the record the card shows. The
// card shows the record the list stood on once it closes (Esc or a double
// click); the list leaves the data set open. F5 searches and F6 sorts; a list
// defines its window, columns and buttons (AllRecordsDef) and what its own
// buttons do (a delete, a print) through the list base's rules.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"

class QLabel;
class QPushButton;

namespace qb::tables {
class DataSet;
}

struct AllRecordsDef {
    struct Button {
        qb::kit::ListButton Role;
        const char* Name;
        QString Caption;
        QString Hint;
    };
    QString Name; // the window's object name
    QString Title;
    QString PositionKey; // ZNPOSITION.INI
    QString GridName;    // the grid's layout file
    QList<qb::kit::TxColumn> Columns;
    // Left to right; the close button "작업완료[Esc]" stands apart at the right.
    QList<Button> Buttons;
};

class TxAllRecordsForm : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonSearch = nullptr; // "자료검색[F5]"
    QPushButton* ButtonSort = nullptr;   // "정렬순서[F6]"
    QPushButton* ButtonClose = nullptr;  // "작업완료[Esc]"

  protected:
    TxAllRecordsForm(qb::tables::DataSet& records, const AllRecordsDef& def, QWidget* parent);

    qb::tables::DataSet& records() const { return m_records; }

    void OpenTables() override;
    void FormShow() override;

  private:
    qb::tables::DataSet& m_records;
    qint64 m_start = 0;
};
