#pragma once
// TFormZNDoc (" 문서관리"): the documents attached to one owner, up to nine
// rows of description and file name (DocumentRecords). "첨부" copies a picked
// file into the document folder under the owner's name, "삭제" clears a row
// (the file stays), "보기" hands the file to the desktop. A row whose file is
// not in the folder shows red, its "보기" off; on a network data folder the
// check waits for "상태검사". "자료저장[F12]" writes the rows, packed, and
// closes with 1; "저장취소[Esc]" closes with 2 and writes nothing (a file
// copied meanwhile stays in the folder). "환경설정" (right "SUP") chooses the
// folder. Modal; the opener sets OwnerKey and OwnerName. A save after
// another PC renumbered the owner stores nothing, says so and shows the
// owner's documents under the new number; one after the owner was deleted
// stores nothing.

#include "company/papers/DocumentRecords.h"
#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"

#include <array>

class QLabel;
class QPushButton;
class TxEdit;

class TFormZNDoc : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNDoc(QWidget* parent = nullptr);
    ~TFormZNDoc() override;

    // ---- set by the opener before showing
    QString OwnerKey; // "M" + customer number, "C" + company number
    QString OwnerName;

    // The folder the file dialog starts in: the document folder at first,
    // then the folder of the file picked last.
    QString LastFolder;
    // The document folder as shown.
    QString Folder() const;

    // ---- what the buttons do (rows 1 to 9)
    void Attach(int row);
    void ClearRow(int row);
    void ViewRow(int row);
    // "상태검사": each row with a file name black when the file is there, else red with "보기" off.
    void CheckFiles();
    // "환경설정": the folder window; after OK the folder is read again and checked.
    void EditSettings();
    // "자료저장[F12]".
    void SaveDocs();

    // The rows as the boxes hold them.
    qb::company::DocumentRows Rows() const;
    // Whether a row shows its file as missing (red).
    bool RowMissing(int row) const;

    std::array<TxEdit*, qb::company::kDocumentRows> xEditDesc{};
    std::array<TxEdit*, qb::company::kDocumentRows> xEditFile{};
    std::array<QPushButton*, qb::company::kDocumentRows> ButtonAttach{}; // "첨부"
    std::array<QPushButton*, qb::company::kDocumentRows> ButtonClear{};  // "삭제"
    std::array<QPushButton*, qb::company::kDocumentRows> ButtonView{};   // "보기"
    QLabel* LabelFolder = nullptr;
    QPushButton* ButtonSettings = nullptr; // "환경설정"
    QPushButton* ButtonCheck = nullptr;    // "상태검사"
    QPushButton* ButtonSave = nullptr;     // "자료저장[F12]"
    QPushButton* ButtonCancel = nullptr;   // "저장취소[Esc]"

  protected:
    void FormShow() override;

  private:
    void build();
    // The owner's rows as stored, and the folder.
    void showRows();
    void showRow(int row, bool missing);

    QString m_data;
    xOwnerCheck m_owner;
    std::array<bool, qb::company::kDocumentRows> m_missing{};
};
