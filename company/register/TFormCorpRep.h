#pragma once
// TFormCorpRep (" 업체자료 관리대장"): the company register. Every company of
// ZNC.DBF in a list, where the user picks a group of companies (by
// conditions, F11, or one by one with Space) and acts on it: company cards
// (F8), the company list (F9), labels, text messages, e-mail and the Excel
// export; besides, the renumbering of companies (F2, F3) with everything kept
// under their numbers, the import of companies from Excel, the deletion of a
// company (its audit row lets the audit browser bring it back), the search
// (F5), the sort (F6), the company card (F7 or a double click) and the memo
// search over the companies' memos. The group and its actions are the
// register base's (core/registers/TxRegisterForm.h).
//
// It lives for the run; the main window fills its OnOpenRecord hook, which
// the memo search opens a hit with.

#include "core/registers/TxRegisterForm.h"
#include "core/main/xModuleHooks.h"

class QAction;
class QLabel;
class QPushButton;

class TFormCorpRep : public TxRegisterForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormCorpRep(QWidget* parent = nullptr);
    ~TFormCorpRep() override;

    // The renumbering's callback: what hangs on the old number follows the
    // new one (CorpRecords::MoveCorpLinks). Returns the notes on what stayed.
    QStringList MoveCorpLinks(const QString& OldNo, const QString& NewNo);

    // The text of the "우편" column for a direct-mail choice (ZNM39).
    static QString MailWord(const QString& choice);

    // ---- what the buttons and pop-up items do
    void ShowCorpCard();    // F7
    void PrintCards();      // F8
    void PrintRegister();   // F9
    void PrintLabels();     // "우편라벨(D.M)인쇄"
    void SendTexts();       // "문자메시지(S M S)"
    void SendMails();       // " e-메일전송"
    void EditSettings();    // "환경설정"
    void ExportToExcel();   // pop-up 2
    void ImportFromExcel(); // pop-up 3
    void ScanMemos();       // pop-up 1

    QLabel* LabelHint = nullptr;
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* BitBtnSeq = nullptr;        // "관리번호변경[F2]"
    QPushButton* BitBtnAuto = nullptr;       // "관리번호자동[F3]"
    QPushButton* BitBtnDel = nullptr;        // " 자료삭제[F4]"
    QPushButton* BitBtnSeek = nullptr;       // "자료검색[F5]"
    QPushButton* BitBtnSrt = nullptr;        // "정렬순서[F6]"
    QPushButton* BitBtnInfo = nullptr;       // "고객정보[F7]"
    QPushButton* BitBtnCard = nullptr;       // "업체카드[F8]"
    QPushButton* BitBtnReport = nullptr;     // "관리대장[F9]"
    QPushButton* BitBtnScope = nullptr;      // "다중선택[F11]"
    QPushButton* BitBtnScopeClear = nullptr; // "전체자료[F12]"
    QPushButton* BitBtnPrtDM = nullptr;      // "우편라벨(D.M)인쇄"
    QPushButton* BitBtnSMS = nullptr;        // "문자메시지(S M S)"
    QPushButton* BitBtnMail = nullptr;       // " e-메일전송"
    QPushButton* BitBtnSet = nullptr;        // "환경설정"
    QPushButton* BitBtnClose = nullptr;      // "완료[Esc]"
    QAction* ActionMemoScan = nullptr;
    QAction* ActionExcel = nullptr;
    QAction* ActionImport = nullptr;

  protected:
    void OpenRegisterTable(const QString& folder, qb::tables::DataSet& ds) override;
    bool ChooseConditions(QString& filter) override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void StateEntered() override;

  private:
    void buildGrid();
    void buildButtons();
    void layOut();
    void renumber(bool automatic);
};
