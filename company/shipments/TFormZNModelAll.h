#pragma once
// TFormZNModelAll (" 전체 일련번호 출고현황 "): the serial-number shipments of
// every dealer, opened from a company's shipment window. F4 deletes a row,
// F5 searches (TFormZNModelSeek, over every row), F6 sorts
// (TFormZNModelSort), F7 exports the nine columns to an Excel file, F8 fills
// the table from a sheet of the same nine columns (ImportModelRow); Esc, or a
// double click on the grid, closes. The opener's data set (CallerTable) is
// closed while an import empties the table and opened again afterwards; the
// opener sets its query again once this window has closed.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QLabel;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNModelAll : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNModelAll(QWidget* parent = nullptr);
    ~TFormZNModelAll() override;

    // The opener's data set over the same table; may be null.
    qb::tables::DataSet* CallerTable = nullptr;

    qb::tables::DataSet& Table() { return m_table; }
    void ExportExcel();
    void ImportExcel();
    static QString ImportTitle() { return QStringLiteral("표준 엑셀포맷을 지원합니다."); }

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QLabel* LabelPlace = nullptr;
    QPushButton* ButtonDelete = nullptr; // "자료삭제[F4]"
    QPushButton* ButtonSearch = nullptr; // "자료검색[F5]"
    QPushButton* ButtonSort = nullptr;   // "정렬순서[F6]"
    QPushButton* ButtonExport = nullptr; // "엑셀로 저장하기[F7]"
    QPushButton* ButtonImport = nullptr; // "엑셀을 붙여넣기[F8]"
    QPushButton* ButtonClose = nullptr;  // "작업완료[Esc]"

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString DeleteQuestion() const override;
    qint64 SearchRecord() override;
    void SortTable() override;

  private:
    qb::tables::DataSet m_table;
};
