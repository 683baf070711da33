#pragma once
// TFormZNMailMsgGet (" 메일보내기-등록"): adds an e-mail template or changes
// the current one of the template list's table. "자료저장[F12]" writes it and
// ends with the OK result, "저장취소[Esc]" with the cancel result. Nothing is
// checked: an empty template is saved too. Created by the template list,
// shown modally and freed.

#include "core/kit/TxForm.h"

class QPlainTextEdit;
class QPushButton;
class TxEdit;

namespace qb::tables {
class DataSet;
}

class TFormZNMailMsgGet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNMailMsgGet(QWidget* parent = nullptr);

    // "ADD" a new template, "REP" the current one of Table.
    QString Mode = QStringLiteral("ADD");
    qb::tables::DataSet* Table = nullptr;

    // "자료저장[F12]": writes the template and ends with the OK result.
    void SaveTemplate();

    TxEdit* EditGroup = nullptr;
    TxEdit* EditTitle = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
};
