#pragma once
// TFormZNSMSMsgGet (" 이모티콘-등록"): the editor of one text-message
// template. The template list sets Mode ("ADD" a new template, "REP" the
// current one) and Table (its open ZNSMS.DBF), shows it modally and frees it.
// "자료저장[F12]" writes the group, the text as one line and the full text;
// "저장취소[Esc]" leaves the table as it was.

#include "core/kit/TxForm.h"

class QPlainTextEdit;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxCursor;
}

class TFormZNSMSMsgGet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNSMSMsgGet(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("ADD");
    qb::kit::TxCursor* Table = nullptr;

    TxEdit* xEditGroup = nullptr; // at most 20 bytes
    QPlainTextEdit* MemoMessage = nullptr;
    QPushButton* BitBtnOk = nullptr;     // "자료저장[F12]"
    QPushButton* BitBtnCancel = nullptr; // "저장취소[Esc]"

    void BitBtnOkClick();

  protected:
    void FormShow() override;
    void FormClose() override;
};
