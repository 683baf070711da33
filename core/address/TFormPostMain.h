#pragma once
// TFormPostMain: the lot-number postcode table POSTCODE.DBF (" 전국우편번호"),
// a list window: browse, new, change, delete, the jump through the address
// search, the order by postcode or address, and "자료구성[F7]", which rebuilds
// every record's search text and area code. "자동입력기능" presets a new
// record from the current one; "자동수정기능" moves on to the next record
// after each change. Created, shown modally and freed by the main window.

#include "core/address/TxPostcodeForm.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormPostMain : public TxPostcodeForm {
    Q_OBJECT
  public:
    explicit TFormPostMain(QWidget* parent = nullptr);
    ~TFormPostMain() override;

    TxEdit* xEditZIPCODE = nullptr;
    TxEdit* xEditSIDO = nullptr;
    TxEdit* xEditGUGUN = nullptr;
    TxEdit* xEditDONG = nullptr;
    TxEdit* xEditBUNJI = nullptr;
    TxEdit* xEditDDD = nullptr;
    QCheckBox* CheckBoxAuto = nullptr;   // "자동입력기능"
    QCheckBox* CheckBoxModify = nullptr; // "자동수정기능"
    QGroupBox* RadioGroupSort = nullptr;
    QRadioButton* RadioButtonZip = nullptr;
    QRadioButton* RadioButtonEtc = nullptr;
    QPushButton* ButtonRebuild = nullptr; // "자료구성[F7]"
    QAction* ItemExcel = nullptr;

    // Telephone area code of a short province name and a district.
    static QString AreaCodeShort(const QString& province, const QString& district);
    // Where POSTCODE.DBF belongs, and what the window says when it is not there.
    static QString PostTablePath();
    static QString NoPostTableText();

    // The sort group: order 1 (postcode) or 2 (address), then the colours.
    void SortBy(int order);
    void ColourPostSort();
    // "자료구성[F7]": after the question, every record's ETC and DDD anew.
    void RebuildRecords();

  protected:
    void OpenTables() override;
    void ClearEntry() override;
    QWidget* FirstEntryInput() const override;
    void WriteEntry() override;
    void AfterSave() override;
    void StateEntered() override;
    void FormShow() override;
    void FormClose() override;

  private:
    bool m_preset = false; // the new record was preset from the current one
};
