#pragma once
// TFormZNMailMessage (" 메일보내기-양식"): the e-mail templates of ZNMAIL.DBF,
// shared by every PC of the shop, with a preview of the current text. It
// hands the current template back: "선택[F12]", Enter, a double-click and
// "닫기[Esc]" all end it with the OK result; closing through the frame is the
// cancel result. "신규[F2]" and "수정[F3]" open the editor TFormZNMailMsgGet,
// "삭제[F4]" deletes after a question. Created by the e-mail window, shown
// modally and freed.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

class QPlainTextEdit;
class QPushButton;

class TFormZNMailMessage : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNMailMessage(QWidget* parent = nullptr);

    // The current template when the list closed (trimmed subject, text);
    // empty when the table is empty.
    QString ChosenTitle;
    QString ChosenText;

    // The preview of the current template's text.
    void ShowTemplateInfo();
    void SetTemplateRights();
    // "신규[F2]" and "수정[F3]": the editor, then the list again.
    void EditTemplate(const QString& mode);

    qb::tables::DataSet& Table() { return m_table; }

    qb::kit::TxDBGrid* Grid = nullptr;
    QPlainTextEdit* MemoPreview = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSelect = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void LoadEntry() override;
    QString DeleteQuestion() const override;
    void FormShow() override;
    void FormClose() override;

  private:
    qb::tables::DataSet m_table;
};
