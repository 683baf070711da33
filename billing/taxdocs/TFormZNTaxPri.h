#pragma once
// TFormZNTaxPri (" 개별 발행이력"): every document issued to one business
// registration number, oldest issue date first, beside the register. Created
// at start and kept for the run; the register sets CorpName and CorpNo, shows
// it and calls ShowCompany, also while it is open (the new company's
// documents replace the old). The pop-up exports the list to Excel.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QAction;
class QLabel;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNTaxPri : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNTaxPri(QWidget* parent = nullptr);
    ~TFormZNTaxPri() override;

    // The register's ZNTAX05 and ZNTAX04, as stored.
    QString CorpName;
    QString CorpNo;

    // The caption with the name, the documents of the number, their count.
    void ShowCompany();

    qb::tables::DataSet& Table() { return m_table; }

    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QAction* ActionExcel = nullptr;
    QPushButton* ButtonClose = nullptr; // "확인[Esc]"

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;

  private:
    qb::tables::DataSet m_table;
    qint64 m_count = 0; // documents listed
};
