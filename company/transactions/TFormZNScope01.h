#pragma once
// TFormZNScope01 (" 범위설정"): the range of a company's transaction
// statement. The day, month or period of the common range dialog or "전  체"
// (all dates), the content the rows must hold exactly ("테이블" or Enter in
// the blank box picks it from the ZNLST03 list, "공 백" clears it) and a text
// the note must contain. "설정[F12]" closes with 1 and fills the answers;
// "취소[Esc]" closes with 2 and ScopeMode 0.

#include "company/transactions/LstRecords.h"
#include "core/kit/xZNScope92.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormZNScope01 : public TFormZNScope92 {
    Q_OBJECT
  public:
    explicit TFormZNScope01(QWidget* parent = nullptr);

    // 0 cancelled, 1 day, 2 month, 3 period, 4 all.
    int ScopeMode = 0;
    QString ScopeFrom;
    QString ScopeTo;
    QString ScopeContent;
    QString ScopeNote;
    // The answers as the record module takes them.
    qb::company::LstScope Scope() const { return {ScopeMode, ScopeFrom, ScopeTo, ScopeContent, ScopeNote}; }

    QRadioButton* RadioButtonAll = nullptr; // "전  체"
    QGroupBox* GroupBoxContent = nullptr;   // "거래내용*"
    TxEdit* xEditContent = nullptr;
    QPushButton* ButtonTable = nullptr; // "테이블"
    QPushButton* ButtonBlank = nullptr; // "공 백"
    QGroupBox* GroupBoxNote = nullptr;  // "비고사항%"
    TxEdit* xEditNote = nullptr;

    // "테이블": the content from the pick list.
    void PickContent();
    void done(int result) override;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
};
