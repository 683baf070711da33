#pragma once
// TFormZipMain: the road-name postcode table ZIPCODE.DBF (" 전국도로명주소"),
// a list window like TFormPostMain, with the order dialog TFormZipSort and the
// imports of the postal service's and the road-name service's text files (the
// latter into the sixteen province matching tables). Created, shown modally
// and freed by the main window, which opens it only when the program's
// ZIPCODE folder holds ZIPCODE.DBF.

#include "core/address/TxPostcodeForm.h"
#include "core/address/ZipCodeTables.h"

class QAction;
class QLabel;
class TxEdit;

class TFormZipMain : public TxPostcodeForm {
    Q_OBJECT
  public:
    explicit TFormZipMain(QWidget* parent = nullptr);
    ~TFormZipMain() override;

    TxEdit* xEditZIPCODE = nullptr;
    TxEdit* xEditSIDO = nullptr;
    TxEdit* xEditGUGUN = nullptr;
    TxEdit* xEditDONG = nullptr;
    TxEdit* xEditDCODE = nullptr;
    TxEdit* xEditDNAME = nullptr;
    TxEdit* xEditDR = nullptr;
    TxEdit* xEditBNAME = nullptr;
    TxEdit* xEditDDD = nullptr;
    QLabel* LabelStatus = nullptr;
    QAction* ItemPostal = nullptr;
    QAction* ItemMatch = nullptr;

    // Telephone area code of a full province name and a district.
    static QString AreaCodeFull(const QString& province, const QString& district);

    void ColourZipSort();
    // Pop-up item 1: the postal service's files into ZIPCODE.DBF.
    void ImportPostal();
    // Pop-up item 2: the road-name service's files into the province tables.
    void ImportMatch();

  protected:
    void OpenTables() override;
    void ClearEntry() override;
    void WriteEntry() override;
    void SortTable() override;

  private:
    // The status line and the counter follow an import.
    qb::zip::ImportProgress importProgress();
    void showFile(int n, int files, const QString& path);
    void showLine(qint64 line);
};
