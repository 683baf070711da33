#pragma once
// TFormZNMemo (" 메 모 장"): a modal notepad on one memo file. The caller sets
// the file, the width and font size of its own memo box and where the cursor
// starts, shows it, and reads its own memo again afterwards. Checked,
// "앱페이지에서 보여지는 상태" shows the text unwrapped on a fixed width;
// unchecked, wrapped as the caller's box shows it. The box's state is kept per
// PC (<program>\LOG\ZNMemo.INI [SET] SYNC). "  자료저장[F12]" writes the file
// and closes with OK; " 저장취소[Esc]" closes without writing. The memo of an
// owner (a company's) names it: a save after another PC renumbered the owner
// writes nothing, says so and shows the owner's memo under its new number;
// one after the owner was deleted writes nothing.

#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TFormZNMemo : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNMemo(QWidget* parent = nullptr);
    ~TFormZNMemo() override;

    QString MemoFile;
    int MemoWidth = 0;    // pixels; 0: none
    int MemoFontSize = 0; // points; 0: none
    bool NewLineAtTop = false;
    // The owner whose memo it is (watched), and its memo file by number; none: a file alone.
    xOwnerCheck Owner;
    std::function<QString(const QString& number)> MemoOf;

    QPlainTextEdit* Memo = nullptr;
    QCheckBox* CheckBoxSync = nullptr; // "앱페이지에서 보여지는 상태"
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The wrapping and width for the check box's state.
    void ApplyLayout();
    void Save();

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    int m_fontSize = 0;
    QByteArray m_shown; // the file as the notepad showed it
};
