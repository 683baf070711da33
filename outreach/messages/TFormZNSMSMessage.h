#pragma once
// TFormZNSMSMessage (" 문자메시지 - 이모티콘"): the list of text-message
// templates (ZNSMS.DBF, by group and text) from which a gateway window takes
// its message. The opener creates it, shows it modally and, when it closed
// with "자료선택", takes ChosenText. Beside the grid six previews show the
// current template and the five after it in full; new and changed templates
// are written in the editor TFormZNSMSMsgGet.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNSMSMessage : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormZNSMSMessage(QWidget* parent = nullptr);
    ~TFormZNSMSMessage() override;

    // The full text of the template current when the list closed.
    QString ChosenText;

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    std::array<QPlainTextEdit*, 6> MemoMessageF{}; // MemoMessageF1 .. F6
    QLabel* StaticTextRec = nullptr;               // "8 / 10"
    QPushButton* SpeedButtonAdd = nullptr;         // "신규입력[F2]"
    QPushButton* SpeedButtonRep = nullptr;         // "자료수정[F3]"
    QPushButton* SpeedButtonDel = nullptr;         // "자료삭제[F4]"
    QPushButton* BitBtnOK = nullptr;               // "자료선택[F12]"
    QPushButton* BitBtnExit = nullptr;             // "작업완료[Esc]"

    // The counter and the previews of the current template.
    void ShowTemplateInfo();
    // The editor for a new ("ADD") or the current ("REP") template.
    void EditTemplate(const QString& mode);

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void LoadEntry() override;
    QString CounterText() const override;
    QString DeleteQuestion() const override;
    void FormClose() override;

  private:
    qb::tables::DataSet m_table;
    qb::tables::DataSet m_preview; // walks ahead of the grid for the previews
};
