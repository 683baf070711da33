#pragma once
// The modal dialogs of the serial-number shipment windows, each created by
// its opener, shown and freed:
//  - TFormZNModelSet (" 환경설정"): this PC's own captions and input modes of
//    the model, product details (사양) and importer fields (ZNMODEL.INI [FORM]);
//  - TFormZNModelSort (" 정렬순서"): the list's order, one of seven tags in
//    two columns; a key from "1" chooses and closes;
//  - TFormZNModelSeek (" 업체자료-일련번호검색"): finds rows of every dealer by
//    a piece of their serial number, model, product details (사양), importer, dealer
//    or map serial, and hands back the chosen row's record number.

#include "company/shipments/ModelRecords.h"
#include "core/kit/TxForm.h"
#include "core/kit/TxSortDialog.h"
#include "core/kit/xSeekRow.h"
#include "core/tables/DataSet.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
struct TxColumn;
} // namespace qb::kit

// The grid columns of the shipment windows with the captions of `labels`:
// the model column light blue in every order.
QList<qb::kit::TxColumn> ModelGridColumns(const qb::company::ModelLabels& labels);

class TFormZNModelSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNModelSet(QWidget* parent = nullptr);

    // The boxes as a save writes them; "저장[F12]" writes and closes with OK.
    qb::company::ModelLabels Entered() const;
    void Save();

    std::array<QCheckBox*, 3> CheckBoxOwn{};     // "1.모 델 명" ...
    std::array<TxEdit*, 3> xEditCaption{};       // 8 bytes each
    std::array<QCheckBox*, 3> CheckBoxEnglish{}; // "영문으로 입력합니다."
    QPushButton* ButtonOK = nullptr;             // "저장[F12]"
    QPushButton* ButtonCancel = nullptr;         // "취소[Esc]"

  protected:
    void FormShow() override;
};

class TFormZNModelSort : public qb::kit::TxSortDialog {
    Q_OBJECT
  public:
    explicit TFormZNModelSort(QWidget* parent = nullptr);
};

class TFormZNModelSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNModelSeek(QWidget* parent = nullptr);
    ~TFormZNModelSeek() override;

    // Set by the opener: the rows it shows and its query; a count of 0 means
    // no query. The query holds while the search text is blank.
    qint64 CallerCount = 0;
    QString CallerFilter;
    // The record chosen (with ResultOK).
    qint64 PickedRecNo = 0;

    void Search();
    void Choose();
    qb::tables::DataSet& Table() { return m_table; }
    // The message line's text at rest.
    static QString RestText();

    TxEdit* xEditSeek = nullptr;
    QPushButton* ButtonSeek = nullptr;
    QLabel* LabelResult = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    QString callerQuery() const;
    void rest();

    qb::kit::SeekRow m_seek;
    qb::tables::DataSet m_table;
};
