#pragma once
// TFormQBGuestRep (" 거래처 관리대장"): the customer register. Every customer
// of QBM.DBF in a list, where the user picks a group of customers (by
// conditions, F11, or one by one with Space) and acts on it: customer cards
// (F8), the register report (F9), e-mail (F10), labels, text messages and the
// Excel export; besides, the renumbering of customers (F2, F3), the import of
// customers from Excel, the deletion of a customer with everything kept under
// its number, the search (F5), the sort (F6) and the customer card (F7 or a
// double click). The group and its actions are the register base's
// (core/registers/TxRegisterForm.h).
//
// It lives for the run; the main window fills its OnOpenRecord hook before
// showing it, and the customer card asks it to read its list again
// (RefreshRegister) after a save or a delete.

#include "core/registers/TxRegisterForm.h"
#include "core/main/xModuleHooks.h"

class QAction;
class QLabel;
class QPushButton;

class TFormQBGuestRep : public TxRegisterForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormQBGuestRep(QWidget* parent = nullptr);
    ~TFormQBGuestRep() override;

    // The callback of the renumbering: the customer's orders, deliveries,
    // documents, family and anniversary rows, picture and memo follow the new
    // number. Returns the notes on what had to stay.
    QStringList MoveGuestLinks(const QString& OldNo, const QString& NewNo);

    // The import layout read on show and after the settings ("1" or "2").
    const QString& ImportFormat() const { return m_format; }

    // The 18 columns of the Excel export.
    static QList<std::pair<QString, QString>> ExportColumns();

    // ---- what the buttons and pop-up items do
    void ShowGuestCard();   // F7
    void PrintCards();      // F8
    void PrintRegister();   // F9
    void SendMails();       // F10
    void PrintLabels();     // "우편라벨(D.M)"
    void SendTexts();       // "단체문자(SMS)"
    void EditSettings();    // "환경설정"
    void ExportToExcel();   // pop-up 2
    void ImportFromExcel(); // pop-up 3
    void ScanMemos();       // pop-up 1: the memo search over the customers

    QLabel* LabelHint = nullptr;
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonChangeNo = nullptr; // "고객번호변경[F2]"
    QPushButton* ButtonAutoNo = nullptr;   // "고객번호자동[F3]"
    QPushButton* ButtonSearch = nullptr;   // "자료검색[F5]"
    QPushButton* ButtonSort = nullptr;     // "정렬순서[F6]"
    QPushButton* ButtonInfo = nullptr;     // "상세정보[F7]"
    QPushButton* ButtonCard = nullptr;     // "신상카드[F8]"
    QPushButton* ButtonReport = nullptr;   // "보 고 서[F9]"
    QPushButton* ButtonMail = nullptr;     // " e-메일전송[F10]"
    QPushButton* ButtonScope = nullptr;    // "다중선택[F11]"
    QPushButton* ButtonAll = nullptr;      // "전체자료[F12]"
    QPushButton* ButtonLabels = nullptr;   // "우편라벨(D.M)"
    QPushButton* ButtonSms = nullptr;      // "단체문자(SMS)"
    QPushButton* ButtonSettings = nullptr; // "환경설정"
    QPushButton* ButtonClose = nullptr;    // "완료[Esc]"
    QAction* ActionMemoScan = nullptr;
    QAction* ActionExcel = nullptr;
    QAction* ActionImport = nullptr;
    QAction* ActionDelete = nullptr;

  protected:
    void OpenRegisterTable(const QString& folder, qb::tables::DataSet& ds) override;
    bool ChooseConditions(QString& filter) override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void StateEntered() override;
    void FormShow() override;

  private:
    void buildGrid();
    void buildButtons();
    void layOut();

    QString m_format = QStringLiteral("1");
};
