#pragma once
// The modal dialogs of the counselling window (TFormZNFront), each created by
// the window, shown and freed:
//  - TFormZNFrontSort (" 정렬순서"): the list's order, one of its first five tags;
//  - TFormZNFrontSeek (" 빠른검색"): finds records by a piece of their text,
//    within the list's condition when it has one, and hands back the chosen
//    record's number;
//  - TFormZNFrontScope (" 다중선택 조건 ( ...이면서 ...인 )"): up to nine
//    conditions become one condition for the list (ZNFRONT.INI [ZNFront]);
//  - TFormZNFrontComp (" 일괄삭제", the kit's bulk delete by days): deletes
//    every record of a range of days (a blank end: the start day);
//  - TFormZNFrontSet (" 환경설정"): the report layout (ZNFRONT.INI RFORM).
// TZNFrontImport reads an Excel sheet into the log through TFormExcel2DBF.

#include "core/registers/TxScopeDialog.h"
#include "core/kit/TxDaysDeleteDialog.h"
#include "core/kit/TxForm.h"
#include "core/kit/TxSortDialog.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/DataSet.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNFrontSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZNFrontSort(QWidget* parent = nullptr);
};

class TFormZNFrontSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNFrontSeek(QWidget* parent = nullptr);
    ~TFormZNFrontSeek() override;

    // The list's condition and its match count: with a count above 0 the
    // search stays within the condition.
    QString FilterText;
    qint64 FilterCount = 0;
    // The record chosen (with ResultOK).
    qint64 FoundRecNo = 0;

    // The search item, 1 to 4.
    int SearchItem() const;
    void SetSearchItem(int item);
    void Search();
    void Choose();
    qb::tables::DataSet& Table() { return m_table; }

    TxEdit* xEditSeek = nullptr;
    QPushButton* ButtonSeek = nullptr;
    QLabel* LabelResult = nullptr;
    QList<QRadioButton*> RadioItems;
    QButtonGroup* ItemGroup = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "자료선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "작업취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    QString within() const;
    qb::kit::SeekRow m_seek;
    qb::tables::DataSet m_table;
};

class TFormZNFrontScope : public TxScopeDialog {
    Q_OBJECT
  public:
    explicit TFormZNFrontScope(QWidget* parent = nullptr);
    // The nine rows: day, counsellor, customer, telephone, subject, note 1,
    // content, handling day, handler.
    static QList<TScopeRow> Rows();
};

class TFormZNFrontComp : public qb::kit::TxDaysDeleteDialog {
    Q_OBJECT
  public:
    explicit TFormZNFrontComp(QWidget* parent = nullptr);

    qb::tables::DataSet* Table = nullptr;

  protected:
    qint64 countDays(const QString& from, const QString& to) override;
    qint64 deleteDays(const QString& from, const QString& to) override;
};

class TFormZNFrontSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNFrontSet(QWidget* parent = nullptr);
    void Save();

    QRadioButton* RadioForm1 = nullptr;
    QRadioButton* RadioForm2 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
};

class TZNFrontImport {
  public:
    qb::tables::DataSet* Table = nullptr;
    // Runs the import window modally over Table in day order; the order and
    // the list come back afterwards.
    void Execute(QWidget* parent);
    static QString Title() { return QStringLiteral(" 엑셀포맷을 지원합니다."); }
};
