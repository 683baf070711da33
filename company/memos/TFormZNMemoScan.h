#pragma once
// TFormZNMemoScan (" 메모장 검색"): finds every memo file of one kind of owner
// that holds all the words typed (separated by ","), and lists each with its
// owner, the words red in the memo (MemoScan). The opener names the owners'
// table, the memo prefix, the seven fields and the hook that opens an owner's
// card, then shows it; one window serves customers and companies in turn.
// " 고객정보[F3]" (or a double click) opens the hit's owner; " 엑셀로
// 저장[F7]" (right "PRT") exports the list; Esc stops a search that runs
// (the hits so far stay), else closes. Lives for the run, non-modal, on top.

#include "company/memos/MemoScan.h"
#include "core/kit/TxForm.h"
#include "core/main/xModuleHooks.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

class TFormZNMemoScan : public qb::kit::TxForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormZNMemoScan(QWidget* parent = nullptr);
    ~TFormZNMemoScan() override;

    // ---- set by the opener before showing (OpenMasterTable and OnOpenRecord
    // are the hooks' fields)
    QString MemoPrefix;     // "QBM", "ZNC": the memo files' prefix and the owners' table
    QStringList ScanFields; // number (also the tag), name, information, telephone 1 and 2, address 1 and 2

    // " ▷F5": the search of the words typed (nothing while the text is blank).
    void Search();
    // " 고객정보[F3]": the owner of the selected hit through OnOpenRecord.
    void OpenOwner();
    // " 엑셀로 저장[F7]".
    void ExportExcel();
    // Esc: a running search stops before its next file; else the window closes.
    void CloseOrCancel();

    bool Searching() const { return m_searching; }
    // The hits of the last search, in grid order.
    const QList<qb::company::MemoHit>& Hits() const { return m_hits; }

    TxEdit* xEditWords = nullptr;        // "찾을 단어를 입력하세요(,로 구분) [F10]"
    QPushButton* ButtonSearch = nullptr; // " ▷F5"
    QPushButton* ButtonInfo = nullptr;   // " 고객정보[F3]"
    QPushButton* ButtonExcel = nullptr;  // " 엑셀로 저장[F7]"
    QPushButton* ButtonClose = nullptr;  // " 닫기[Esc]  "
    QProgressBar* ProgressBar1 = nullptr;
    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void showHits();

    QList<qb::company::MemoHit> m_hits;
    QString m_hitsPrefix; // the kind of owner the hits are of
    bool m_searching = false;
    bool m_cancel = false;
    int m_lastRow = 0; // the row last opened
};
