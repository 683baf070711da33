#pragma once
// TFormZNModelMain (" 일련번호 출고현황 - <company>"): the serial-number
// shipments of one dealer company (ModelRecords.h), opened modally from the
// company card's "일련번호" with the company's number and name as stored.
//
// F2 new (today's date, booked to this company), F3 change, F4 delete, F9 the
// report of a day, month or period (TFormZNScope44, TZNPrt3A), F12 save, Esc
// cancels an edit or closes. "검색[F5]" (its button only: the key is not
// bound here) searches every dealer's rows (TFormZNModelSeek); a row of
// another dealer it picks is shown in the boxes while the grid keeps this
// company's rows. F6 sorts (TFormZNModelSort), F7 shows every dealer's rows
// (TFormZNModelAll, with the Excel export and import); both only in browse.
// "업체관리에서 검색" books the row being edited to another company.
// "환경설정" (TFormZNModelSet) renames the model, product details (사양) and importer.

#include "company/CompanyList.h"
#include "company/shipments/ModelRecords.h"

class QGroupBox;
class QToolButton;
class TxEdit;

class TFormZNModelMain : public qb::company::TxCompanyList {
    Q_OBJECT
  public:
    explicit TFormZNModelMain(QWidget* parent = nullptr);
    ~TFormZNModelMain() override;

    // Set by the company card: ZNM05 and ZNM01 as stored.
    QString CorpNo;
    QString CorpName;

    // The company's query and the number of its rows (what the search gets).
    QString CompanyQuery() const { return m_query; }
    qint64 RowCount() const { return m_count; }
    const qb::company::ModelLabels& Labels() const { return m_labels; }

    // The boxes as a save writes them, and shown.
    qb::company::ModelEntry Input() const;
    void ShowEntry(const qb::company::ModelEntry& entry);

    // What the captions and buttons do.
    void PickDate();
    void PickCode(TxEdit* box, const QString& code);
    void PickCorp();
    void Settings();
    // The settings of ZNMODEL.INI on the captions, titles and input modes.
    void ApplyLabels();
    // The company's query set again, at its last row.
    void SetCompanyQuery();

    QGroupBox* GroupBoxEntry = nullptr; // its caption is the state word
    TxEdit* xEditZNModel01 = nullptr;   // 일련번호 부터
    TxEdit* xEditZNModel02 = nullptr;   // 까지
    TxEdit* xEditZNModel03 = nullptr;   // 출고일자
    TxEdit* xEditZNModel04 = nullptr;   // 모델명
    TxEdit* xEditZNModel05 = nullptr;   // 제품사양
    TxEdit* xEditZNModel06 = nullptr;   // 수입원
    TxEdit* xEditZNModel09 = nullptr;   // 맵시리얼
    TxEdit* xEditZNModel07 = nullptr;   // 판매점코드, read only
    TxEdit* xEditZNModel08 = nullptr;   // 판 매 점, read only
    QToolButton* StaticText03 = nullptr; // "*출고일자"
    QToolButton* StaticText04 = nullptr; // "*모 델 명"
    QToolButton* StaticText05 = nullptr; // "*제품사양"
    QToolButton* StaticText06 = nullptr; // "*수 입 원"
    QToolButton* StaticText09 = nullptr; // "맵시리얼"
    QPushButton* ButtonCorpSeek = nullptr; // "업체관리에서 검색"

    QPushButton* ButtonAll = nullptr;

    void RefreshList() override;

  protected:
    void OpenTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    void ReopenOnOwner(const QString& newNo) override;
    QString DeleteQuestion() const override;
    qint64 SearchRecord() override;
    void AllRecords() override;
    void PrintRecords() override;
    QString CounterText() const override;
    void FormShow() override;

  private:
    void buildEntry();
    void buildButtons();
    void layOut(QWidget* navigator);

    QString m_folder;
    QString m_query;
    qint64 m_count = 0;
    qb::company::ModelLabels m_labels;
};
