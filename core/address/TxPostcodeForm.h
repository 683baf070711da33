#pragma once
// TxPostcodeForm: what the two postcode list windows share, TFormPostMain
// (lot numbers, POSTCODE.DBF) and TFormZipMain (road names, ZIPCODE.DBF): the
// table, the grid, the entry box with its inputs, the counter, the layout, the
// delete question and the jump through the address search.

#include "core/tables/DataSet.h"
#include "core/kit/TxListForm.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TxPostcodeForm : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    ~TxPostcodeForm() override;

    qb::kit::TxDBGrid* Grid = nullptr;
    QGroupBox* GroupBoxInput = nullptr;
    QLabel* LabelCount = nullptr;

    qb::tables::DataSet& Table() { return m_table; }

  protected:
    // roadNames: the address search looks in ZIPCODE.DBF, else in POSTCODE.DBF.
    TxPostcodeForm(bool roadNames, QWidget* parent);

    // An input "xEdit<field>" of `width` bytes in the entry box, under its
    // caption, showing the field trimmed.
    TxEdit* addBox(const char* field, const QString& caption, int width);
    // The navigator and the counter above the grid; beside them the entry
    // box, `extras` and the buttons two to a row; `statusLine` below all.
    void layOut(const QList<QWidget*>& extras, const QList<QPushButton*>& buttons,
                QWidget* statusLine = nullptr);

    void CloseTables() override;
    QString DeleteQuestion() const override;
    qint64 SearchRecord() override;

    qb::tables::DataSet m_table;

  private:
    bool m_roadNames;
    QFormLayout* m_entryForm = nullptr;
};
