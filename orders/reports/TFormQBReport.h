#pragma once
// The settings window of an order report (TFormQBRep31 to TFormQBRep34): the
// range of dates ("일  별", "월  별", "기간별", "전체 ..."), for the reports by
// customer the customer chosen through the customer search, the sort order,
// the layout and the separator choice, and "보고서 인쇄[F12]". The window
// stays open for further prints; its choices of order, layout and separator
// are kept in QBTYPE.INI under its section and offered again at its next
// opening.
//
// A report window is created per use, shown modally and freed by its opener.

#include "core/kit/TxForm.h"
#include "orders/reports/OrderReports.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFormQBReportSort;
class TxEdit;

class TFormQBReport : public qb::kit::TxForm {
    Q_OBJECT
  public:
    // The range and customer as the boxes hold them.
    qb::orders::OrderReportScope Scope() const;
    // The print right and, for a report by customer, a customer chosen.
    bool CanPrint() const;

    QGroupBox* GroupBoxRange = nullptr;
    QRadioButton* RadioButtonDay = nullptr;
    QRadioButton* RadioButtonMonth = nullptr;
    QRadioButton* RadioButtonTerm = nullptr;
    QRadioButton* RadioButtonAll = nullptr;
    TxEdit* xEditDay = nullptr;
    TxEdit* xEditMonth = nullptr;
    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    // Reports by customer only.
    QGroupBox* GroupBoxGuest = nullptr;
    TxEdit* xEditGuestNo = nullptr;
    TxEdit* xEditGuestName = nullptr;
    QPushButton* ButtonGuest = nullptr; // "고객검색[F5]"
    // The report's form.
    QGroupBox* GroupBoxForm = nullptr;
    TxEdit* xEditSort = nullptr;       // the sort's name
    QPushButton* ButtonSort = nullptr; // "테이블"
    QComboBox* ComboBoxForm = nullptr; // "2.양식선택"
    QCheckBox* CheckBoxNoLine = nullptr;
    QPushButton* ButtonPrint = nullptr; // "보고서 인쇄[F12]"
    QPushButton* ButtonClose = nullptr; // "완료[Esc]"

    // The sort item chosen (SORT), the chosen customer's header texts.
    int SortNo() const { return m_sortNo; }
    const TQBPrtGuest& Guest() const { return m_guest; }

  protected:
    struct Kind {
        const char* name;         // "QBRep31": object name "Form" + name, section "Rep31"
        QString caption;          // " 보고서 (거래처별 오더현황)"
        QString titlePrefix;      // "거래처별 오더현황 "
        const char* templateName; // "QBPRT#311": the layout offered
        bool byGuest = false;     // 31, 32
        bool deliveries = false;  // 34: ranges of delivery dates
        std::function<TFormQBReportSort*(QWidget*)> makeSort;
    };
    TFormQBReport(QWidget* parent, Kind kind);

    // Runs the report's print class over the filter with the fields set.
    virtual void PrintReport(const QString& title, const TQBPrtFields& fields) = 0;

    void FormShow() override;
    void FormClose() override;

  private:
    void buildRange();
    void buildGuest();
    void buildForm();
    void layOut();
    void wire();
    // Shows the boxes of the checked range and focuses the first of them.
    void followRange();
    void pickGuest();
    void chooseSort();
    void showSort();
    void print();
    QString section() const;

    Kind m_kind;
    QLabel* m_tilde = nullptr; // between the period's dates
    int m_sortNo = 1;
    TQBPrtGuest m_guest;
    QString m_guestNo; // as stored; empty until one is chosen
};
