#pragma once
// TFormQBGuestRep (" 거래처 관리대장"): the customer register. Every customer
// of QBM.DBF in a list, where the user picks a group of customers (by
// conditions, F11, or one by one with Space) and acts on it: customer cards
// (F8), the register report (F9), e-mail (F10), labels, text messages and the
// Excel export; besides, the renumbering of customers (F2, F3), the import of
// customers from Excel, the deletion of a customer with everything kept under
// its number, the search (F5), the sort (F6) and the customer card (F7 or a
// double click). The window, the group and its actions are the register
// base's (core/registers/TxRegisterForm.h).
//
// It lives for the run; the main window fills its OnOpenRecord hook before
// showing it, and the customer card asks it to read its list again
// (RefreshRegister) after a save or a delete.

#include "core/registers/TxRegisterForm.h"

class TFormQBGuestRep : public TxRegisterForm {
    Q_OBJECT
  public:
    explicit TFormQBGuestRep(QWidget* parent = nullptr);
    ~TFormQBGuestRep() override;

    // The import layout read on show and after the settings ("1" or "2").
    const QString& ImportFormat() const { return m_format; }

    // The 18 columns of the Excel export.
    static QList<std::pair<QString, QString>> ExportColumns();

  protected:
    void FormShow() override;
    // TFormQBGuestScope.
    std::unique_ptr<TxScopeDialog> ConditionDialog() override;
    // The customer card, moved to the customer.
    void OpenCard(const QString& number) override;
    // The customer's orders, deliveries, documents, family and anniversary
    // rows, picture and memo follow the new number.
    QStringList MoveNumberLinks(const QString& OldNo, const QString& NewNo) override;
    // The customer with everything kept under the number.
    QString DeleteQuestion() const override;
    void RemoveRecord(const QString& number) override;
    qint64 SearchRecord() override;
    void SortTable() override;
    // TQBPrt01 (F8) and the customer list through QBPRT#R0.TXT (F9).
    void PrintGroupCards() override;
    void PrintGroupRegister() override;
    // The 18 columns into .XLS, and the import in the layout of the settings.
    void ExportGroup() override;
    void ImportRecords() override;
    // The import layout (TFormQBGuestRepSet).
    void RunSettings() override;

  private:
    QString m_format = QStringLiteral("1");
};
