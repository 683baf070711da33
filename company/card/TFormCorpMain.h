#pragma once
// TFormCorpMain (" 업체 자료관리"): the company card. One company at a time is
// viewed, entered, changed and deleted; the company's memo, picture,
// documents, business registration, received calls, text message and e-mail
// open from it. It lives for the whole run and stays on top; other windows
// show it and call LocateCorp (go to a company, highlight a telephone, link a
// received call on the next save).
//
// The record work is CorpRecords'; the card binds the boxes. What it does
// as the customer card does (the buttons, the save, the locate, the address,
// memo and file captions) is the card base's (core/registers/TxCardForm.h);
// the card adds its two addresses, the settings of CORPMAIN.INI, the
// duplicate check and the notepad. The windows of
// the company's sub-ledgers and the register's sort, list and print reach it
// through TCorpCardLinks: a button whose link is not set stays disabled.

#include "company/card/CorpCardSettings.h"
#include "company/card/CorpRecords.h"
#include "company/people/PersonRecords.h"
#include "core/registers/TxCardForm.h"

#include <QHash>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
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

class TFormCorpMain : public TxCardForm, public TCorpCard {
    Q_OBJECT
  public:
    explicit TFormCorpMain(QWidget* parent = nullptr);
    ~TFormCorpMain() override;

    void SetLinks(TCorpCardLinks links);
    const TCorpCardLinks& Links() const { return m_links; }

    // ---- what other windows call (show the window first)
    void LocateCorp(QObject* Sender, const TOpenRecordArgs& args) override;
    void NewCorpFromPhone(const QString& Phone, const QString& CidKey) override {
        NewFromPhone(Phone, CidKey);
    }
    // True after LocateCorp, false after every show.
    bool OpenedByLocate = false;
    // The after-sales status viewer (number, name); "A/S현황" is enabled only while it is set.
    std::function<void(const QString& number, const QString& name)> OnServiceStatus;

    // ---- the card's own operations
    // The next number into the number box, the last one into the labels.
    void NextCorpNo() { NextNumber(); }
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

    // ---- controls (the card base holds the buttons, labels and file buttons)
    QGroupBox* GroupBoxUnit = nullptr;   // "사업부주소"
    QGroupBox* GroupBoxHead = nullptr;   // "본사주소"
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

    QToolButton* SpeedButtonMemo = nullptr;    // "메 모 장"
    QToolButton* SpeedButtonMember = nullptr;  // "사원정보"
    QToolButton* SpeedButtonTrade = nullptr;   // "거래내역"
    QToolButton* SpeedButtonOther = nullptr;   // "기타내역"
    QToolButton* SpeedButtonSerial = nullptr;  // "일련번호"
    QToolButton* SpeedButtonRelation = nullptr; // "관계인자료"
    QToolButton* SpeedButtonSms = nullptr;     // "개별문자"
    QToolButton* SpeedButtonMail = nullptr;    // "e-메일전송"
    QToolButton* SpeedButtonTel = nullptr;     // "수신내역"
    QToolButton* SpeedButtonSaup = nullptr;    // "사업자정보"
    QToolButton* SpeedButtonService = nullptr; // "A/S현황"
    QToolButton* SpeedButtonSetup = nullptr;   // "환경설정"

  protected:
    QList<std::pair<QObject*, bool>> LinkedControls() const override;
    // CORPMAIN.INI before the tables open.
    void PrepareShow() override;
    void FormShow() override;
    // The direct-mail checks of the two addresses.
    void LoadOwnEntry(bool none) override;
    // The picture of another company, when the settings ask for it.
    void EntryShown(bool other) override;
    // The memo's colours follow the state.
    void StateEntered() override;
    // The road-name marks stay; the mail checks of the last save.
    void ClearEntry() override;
    // The number typed is padded before it is checked.
    void TidyNumber() override;
    void StoreRecord(bool isNew, const QString& cidKey) override;
    // The mail choice kept for the next company.
    void RecordStored() override;
    // The company alone; what hangs on its number stays.
    QString DeleteQuestion() const override;
    void RemoveRecord(const QString& number) override;
    qint64 SearchRecord() override;

  private:
    TxEdit* addBox(QWidget* parent, const QString& field, int length, const QString& format = QString());
    void buildBoxes();
    void buildButtons();
    void layOut();
    void wire();
    void wireEnterKeys();
    qb::company::CorpInput input() const;
    void showPicture();
    void openMemo();
    void openSettings();
    void pickCode(TxEdit* box, const QString& code, int width);

    qb::company::CorpCardSettings m_settings;
    QHash<QString, TxEdit*> m_boxes;
    QHash<QString, QWidget*> m_captions;
    QHash<QString, QLabel*> m_dupCaptions;
    TCorpCardLinks m_links;
};
