#pragma once
// TFormQBGuestSeek (" 거래처 검색"): the modal customer search. The caller sets
// AllowNew and SeekText, runs it and reads the answer: Action "FND" with the
// chosen customer's particulars, "NEW" (a new customer, with the next number
// and the search text as its mobile, telephone or name), "CAN", or empty when
// the dialog was closed otherwise.
//
// The search text decides the search: "/" and a number the customer with that
// number; a digit first the customers whose telephone key holds the digits;
// "?" and a text those whose name holds it; anything else those whose name
// begins with it.

#include "core/kit/TxForm.h"
#include "core/main/xModuleHooks.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBGuestSeek : public qb::kit::TxForm, public TGuestSeekDialog {
    Q_OBJECT
  public:
    explicit TFormQBGuestSeek(QWidget* parent = nullptr);
    ~TFormQBGuestSeek() override;

    // Set by the caller.
    bool AllowNew = false;
    QString SeekText;

    // The answer.
    QString Action() const override { return m_action; }
    qint64 RecNo() const { return m_recNo; }
    QString GuestNo() const override { return m_answer.GuestNo; }
    QString RegDate() const { return m_answer.RegDate; }
    QString GuestName() const { return m_answer.GuestName; }
    QString Grade() const { return m_answer.Grade; }
    QString PostCode() const { return m_answer.PostCode; }
    QString Address() const { return m_answer.Address; }
    QString AddressDetail() const { return m_answer.AddressDetail; }
    QString RoadName() const { return m_answer.RoadName; }
    QString Phone() const { return m_answer.Phone; }
    QString Mobile1() const { return m_answer.Mobile1; }
    QString Mobile2() const { return m_answer.Mobile2; }
    void SetAllowNew(bool allow) override { AllowNew = allow; }

    // The controls, for the keys and the tests.
    QLabel* LabelSeek = nullptr;
    QLineEdit* EditSeek = nullptr;
    QPushButton* ButtonSeek = nullptr;   // "▷F5"
    QPushButton* ButtonSelect = nullptr; // "고객선택[F12]"
    QPushButton* ButtonNew = nullptr;    // "신규고객[F11]"
    QPushButton* ButtonCancel = nullptr; // "취소Esc]"
    QLabel* LabelMessage = nullptr;
    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QAction* ActionExcel = nullptr;

    // What the buttons do.
    void Search();
    // byButton: "고객선택[F12]" (the grade trimmed); false: a double click.
    void Pick(bool byButton = true);
    void NewGuest();
    void Cancel();

    static QString blankText();
    static QString notFoundText();

  protected:
    void FormShow() override;

  private:
    struct Answer {
        QString GuestNo, RegDate, GuestName, Grade, PostCode, Address, AddressDetail, RoadName, Phone, Mobile1,
            Mobile2;
    };
    // The search's filter for a trimmed text (not "/").
    static QString filterFor(const QString& text);

    QString m_action;
    qint64 m_recNo = 0;
    Answer m_answer;
};
