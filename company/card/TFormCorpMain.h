#pragma once
// TFormCorpMain (" 업체 자료관리"): the company card. One company at a time is
// viewed, entered, changed and deleted; the company's memo, picture,
// documents, business registration, received calls, text message and e-mail
// open from it. It lives for the whole run and stays on top; other windows
// show it and call LocateCorp (go to a company, highlight a telephone, link a
// received call on the next save).
//
// The record work is CorpRecords'; the card binds the boxes. The windows of
// the company's sub-ledgers and the register's sort, list and print reach it
// through TCorpCardLinks: a button whose link is not set stays disabled.

#include "company/card/CorpCardSettings.h"
#include "company/card/CorpRecords.h"
#include "company/people/PersonRecords.h"
#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TxAddressGroup;
class TxEdit;

// The windows of other parts of the program that the card opens.
struct TCorpCardLinks {
    using Table = qb::tables::DataSet;
    // The sort dialog, the all-records grid and the card print on the card's data set.
    std::function<void(QWidget* owner, Table& corps)> SortCorps;
    std::function<void(QWidget* owner, Table& corps)> AllCorps;
    std::function<void(QWidget* owner, Table& corps)> PrintCorpCard;
    // "거래내역": the transactions of the company (number, name as stored).
    std::function<void(QWidget* owner, const QString& number, const QString& name)> ShowTransactions;
    // "사원정보".
    std::function<void(QWidget* owner, const TCorpMemberArgs& args)> ShowMembers;
    // "기타내역" (key = number + "C", name).
    std::function<void(QWidget* owner, const QString& key, const QString& name)> ShowOtherDetails;
    // "일련번호" (number, name).
    std::function<void(QWidget* owner, const QString& number, const QString& name)> ShowSerialNumbers;
    // "관계인자료" (key = number + "C").
    std::function<void(QWidget* owner, const QString& key)> ShowRelations;
};

class TFormCorpMain : public qb::kit::TxListForm, public TCorpCard {
    Q_OBJECT
  public:
    explicit TFormCorpMain(QWidget* parent = nullptr);
    ~TFormCorpMain() override;

    void SetLinks(TCorpCardLinks links);
    const TCorpCardLinks& Links() const { return m_links; }

    // ---- what other windows call (show the window first)
    void LocateCorp(QObject* Sender, const TOpenRecordArgs& args) override;
    void NewCorpFromPhone(const QString& Phone, const QString& CidKey) override;
    // Key CIDSNUM of the received call the next save links to the company.
    QString CidKey;
    // The window that last called LocateCorp; focused again when the card closes.
    QPointer<QWidget> ReturnForm;
    // True after LocateCorp, false after every show.
    bool OpenedByLocate = false;
    // The after-sales status viewer (number, name); "A/S현황" is enabled only while it is set.
    std::function<void(const QString& number, const QString& name)> OnServiceStatus;

    // ---- the card's own operations
    // "저장[F12]": true when the company was stored.
    bool SaveClick();
    // The next number into the number box, the last one into the labels.
    void NextCorpNo();
    // The settings of CORPMAIN.INI into the captions, input modes and checks.
    void LoadCardSettings();
    const qb::company::CorpCardSettings& CardSettings() const { return m_settings; }
    // The duplicate list of a value typed into a new company.
    void CheckDuplicate(const QString& Value);
    // Alt+M: into the memo on a fresh line.
    void JumpToMemo();
    // The index orders' names (1 to 9).
    static QString OrderName(int order);

    // The box of a field ("ZNM01"; the address parts too).
    TxEdit* Box(const QString& field) const { return m_boxes.value(field); }
    // The caption of a field that the settings rename, by its two digits ("01").
    QWidget* Caption(const QString& digits) const { return m_captions.value(digits); }
    // The captions the duplicate options paint, by their two digits.
    QLabel* DuplicateCaption(const QString& digits) const { return m_dupCaptions.value(digits); }

    // ---- controls
    QGroupBox* GroupBoxFields = nullptr; // its caption is the state word
    QGroupBox* GroupBoxUnit = nullptr;   // "사업부주소"
    QGroupBox* GroupBoxHead = nullptr;   // "본사주소"
    QLabel* LabelSort1 = nullptr;        // "정렬순서" / "LastNo"
    QLabel* LabelSort2 = nullptr;        // the order's name / the last number
    QLabel* LabelCount = nullptr;
    TxEdit* xEditZNM05 = nullptr;
    QToolButton* StaticTextZNM07 = nullptr; // "*구분일자"
    QToolButton* StaticTextZNM04 = nullptr; // "*고객분류"
    QToolButton* StaticTextZNC19 = nullptr; // "*직    책"
    TxAddressGroup* Unit = nullptr;         // ZNM21, ZNM22, CheckBoxZNM80, ZNM23
    TxAddressGroup* Head = nullptr;         // ZNM31, ZNM32, CheckBoxZNM90, ZNM33
    QCheckBox* CheckBoxZNM49 = nullptr;     // "문자발송"
    QCheckBox* CheckBoxUnitMail = nullptr;  // "D.M 발송" of the business unit
    QCheckBox* CheckBoxHeadMail = nullptr;  // of the head office
    QPlainTextEdit* MemoCorp = nullptr;

    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;

    QToolButton* SpeedButtonMemo = nullptr;    // "메 모 장"
    QToolButton* SpeedButtonImage = nullptr;   // "그림참조" / "그림있음"
    QToolButton* SpeedButtonMember = nullptr;  // "사원정보"
    QToolButton* SpeedButtonTrade = nullptr;   // "거래내역"
    QToolButton* SpeedButtonOther = nullptr;   // "기타내역"
    QToolButton* SpeedButtonSerial = nullptr;  // "일련번호"
    QToolButton* SpeedButtonRelation = nullptr; // "관계인자료"
    QToolButton* SpeedButtonDoc = nullptr;     // "문서파일" / "문서있음"
    QToolButton* SpeedButtonSms = nullptr;     // "개별문자"
    QToolButton* SpeedButtonMail = nullptr;    // "e-메일전송"
    QToolButton* SpeedButtonTel = nullptr;     // "수신내역"
    QToolButton* SpeedButtonSaup = nullptr;    // "사업자정보"
    QToolButton* SpeedButtonService = nullptr; // "A/S현황"
    QToolButton* SpeedButtonSetup = nullptr;   // "환경설정"

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    QWidget* FirstEntryInput() const override;
    QStringList ChangeFiles() const override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    bool ConfirmCancel() override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void AllRecords() override;
    void PrintRecords() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void StateEntered() override;
    void FormShow() override;
    void FormClose() override;

  private:
    TxEdit* addBox(QWidget* parent, const QString& field, int length, const QString& format = QString());
    void buildBoxes();
    void buildButtons();
    void layOut();
    void wire();
    void wireEnterKeys();
    qb::company::CorpInput input() const;
    void updateLinkedControls();
    void updateFileCaptions();
    void showPicture();
    void openMemo();
    void openSettings();
    void pickCode(TxEdit* box, const QString& code, int width);
    QString number() const;
    QString name() const;

    qb::tables::DataSet m_table;
    qb::tables::DataSet m_doc;
    QString m_folder;
    qint64 m_shownRec = 0; // the record the card shows; a reload of it keeps CidKey
    qb::company::CorpCardSettings m_settings;
    QHash<QString, TxEdit*> m_boxes;
    QHash<QString, QWidget*> m_captions;
    QHash<QString, QLabel*> m_dupCaptions;
    TCorpCardLinks m_links;
};
