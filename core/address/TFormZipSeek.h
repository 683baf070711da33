#pragma once
// TFormZipSeek: the address search (" 주소찾기") over the road-name table
// ZIPCODE.DBF (tab " 도로명 ") and the lot-number table POSTCODE.DBF (tab
// " 지번주소 "). A search text of digits (a "-" aside) is a postcode, sought
// in postcode order, and the list runs on from there; any other text lists
// the records whose ETC contains it. At most 1,000 rows. Callers go through
// TxZipCode (core/TxZipCode.h).

#include "core/kit/TxForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qb::kit {
class TxStringGrid;
}

// What a choice hands back: the address built from the row and its detail.
struct ZipChoice {
    QString Address;
    QString Detail;
    QString PostCode;
    QString AreaCode;
    bool RoadName = false;
    qint64 RecNo = 0;
};

class TFormZipSeek : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int kMaxRows = 1000;

    explicit TFormZipSeek(QWidget* parent = nullptr);

    // Set before showing.
    bool RoadMode = true;
    QString SeekWord;
    QString CallerDetail;
    // Set by the choice (the window then closes with OK).
    QString ChosenAddress;
    QString ChosenDetail;
    QString ChosenPostCode;
    QString ChosenAreaCode;
    bool ChosenRoadName = false;
    qint64 ChosenRecNo = 0;

    QTabWidget* PageControl1 = nullptr;
    qb::kit::TxStringGrid* GridRoad = nullptr;
    qb::kit::TxStringGrid* GridLot = nullptr;
    QLineEdit* EditSeek = nullptr;
    QLabel* LabelHint = nullptr;
    QPushButton* ButtonSeek = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void SearchRoad();
    void SearchLot();
    // The search of the active tab; " ▷F5" refuses a blank text.
    void Search();
    void SearchButtonClick();
    // Takes the row under the cursor of the active tab and closes with OK.
    void Choose();
    // Rows of a grid as the choice reads them.
    ZipChoice PickRoad(int row) const;
    ZipChoice PickLot(int row, const QString& callerDetail) const;
    void SetupRoadGrid();
    void SetupLotGrid();
    qb::kit::TxStringGrid* ActiveGrid() const;

    // Direct postcode lookup in index order 1 of the table: false when the
    // code is not there (or marked deleted).
    static bool LookupRoad(const QString& postCode, ZipChoice& choice);
    static bool LookupLot(const QString& postCode, ZipChoice& choice);
    // The address of a row as PickRoad and PickLot build it (no 40-byte cut).
    static QString RoadAddress(const QString& sido, const QString& gugun, const QString& dong,
                               const QString& road);
    static QString RoadDetail(const QString& legalDong, const QString& bulk);
    static QString LotAddress(const QString& sido, const QString& gugun, const QString& dong);

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void fill(bool road);
};
