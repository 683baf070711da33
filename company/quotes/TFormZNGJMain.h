#pragma once
// TFormZNGJMain (" 견적서 문서관리"): the list of the quotations (ZNGJ.DBF)
// with the item rows of the current one (ZNGJS.DBF) below it. Every change
// goes through the editor TFormZNGJItem: new (F2), change (F3, a double
// click), copy under a new number (F7); F4 deletes a quotation with its
// rows, F5 finds one (TFormZNGJFound), F6 sorts (TFormZNGJSort), F9 prints
// it (TZNPrtE0) and "환경설정" edits the print settings (TFormZNGJSet).
//
// Created at start and kept for the run, on top of the other windows; the
// main menu fills OnPickGood (the product list) and shows it. Every show
// opens both tables and goes to the last quotation in the order kept in
// ZNSTRING.INI [ZNGJMain2] SORT; every close keeps the order, the grid
// layout and the place.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"

class QLabel;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::company {

class TFormZNGJMain : public kit::TxListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormZNGJMain(QWidget* parent = nullptr);
    ~TFormZNGJMain() override;

    // What the buttons and keys do.
    void NewQuote();
    void ChangeQuote();
    void CopyQuote();
    void FindQuote();
    void PrintQuote();
    // The settings window on page `page` (0 layout, 1 supplier); its result.
    int EditSettings(int page = 0);

    tables::DataSet& Quotes() { return m_quotes; }
    tables::DataSet& Rows() { return m_rows; }

    QLabel* LabelHint = nullptr; // "마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"
    QLabel* LabelCount = nullptr;          // position / records
    kit::TxDBGrid* DBGrid1 = nullptr;      // the quotations
    kit::TxDBGrid* DBGrid2 = nullptr;      // the rows of the current one
    QPushButton* ButtonNew = nullptr;      // "신규입력[F2]"
    QPushButton* ButtonChange = nullptr;   // "자료수정[F3]"
    QPushButton* ButtonDelete = nullptr;   // "자료삭제[F4]"
    QPushButton* ButtonFind = nullptr;     // "자료찾기[F5]"
    QPushButton* ButtonSort = nullptr;     // "정렬순서[F6]"
    QPushButton* ButtonCopy = nullptr;     // "복사신규[F7]"
    QPushButton* ButtonPrint = nullptr;    // "견적서출력[F9]"
    QPushButton* ButtonSettings = nullptr; // "환경설정"
    QPushButton* ButtonClose = nullptr;    // "완료[Esc]"

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void LoadEntry() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    void SortTable() override;

  private:
    // The rows stored with the current quotation as they stand now, one text
    // a row (its record number and fields).
    QStringList storedRows();
    QStringList m_shownRows; // those the list showed with the quotation
    void runEditor(const QString& mode);
    // The list again after the editor or a print wrote or queried.
    void reload();

    tables::DataSet m_quotes;
    tables::DataSet m_rows;
};

} // namespace qb::company
