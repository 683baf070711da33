#pragma once
// TFormZNDM: the direct-mail label window. It prints address labels, band
// wrappers, envelopes and postcards for the rows of any data set, in one of
// 22 stocks. The opener fills the request fields (the data set, the filter
// of its selected rows and the names of the fields a label needs: see
// core/requests/xDMLabels.h), shows the window modally and frees it.
//
// Each stock keeps its margins, honorifics, eight options and the fonts of
// its eight text lines in ZNDM.INI; the edits reach the stock when another
// stock is chosen, before each print and on close, which writes all 22.
// "현재위치 하나만 인쇄[F7]", "현재위치 밑으로 인쇄[F8]" and "선택된 자료만
// 인쇄[F9]" run the print-job dialog, print, and close the window, also when
// the dialog was cancelled; a print that put out no label says why first.
// "환경설정[F10]" edits the sender block and
// "완료[Esc]" closes.

#include "core/kit/TxForm.h"
#include "core/kit/xEdit.h"
#include "core/requests/xDMLabels.h"
#include "outreach/labels/DMLabelPrint.h"
#include "outreach/labels/DMLabelStock.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

class TFormZNDM : public qb::kit::TxForm, public TDMLabelRequest {
    Q_OBJECT
  public:
    explicit TFormZNDM(QWidget* parent = nullptr);

    // The stocks as loaded on show, and the one shown (1 to 22).
    std::array<qb::outreach::TPaperData, qb::outreach::DMStockCount> Papers;
    int PaperNo = 1;
    qb::outreach::DMSender Sender;

    // Shows a stock: its preview page, its values in the edits and boxes,
    // and the controls it allows. ChoosePaper first keeps the edits in the
    // stock being left.
    void ShowPaper(int paperNo);
    void ChoosePaper(int paperNo);
    // The edits and boxes into the shown stock (edits as typed, boxes "Y"/"N").
    void StorePaper();
    // The font dialog for a text line of the shown stock.
    void ChangeLineFont(qb::outreach::DMLine line);
    // The sample line of a stock's preview page; null where the page has none.
    QLabel* SampleLine(int paperNo, qb::outreach::DMLine line) const;

    QListWidget* ListBoxPaper = nullptr;
    QStackedWidget* NotebookPaper = nullptr;
    TxEdit* EditTopMargin = nullptr;
    TxEdit* EditLeftMargin = nullptr;
    TxEdit* EditRowMargin = nullptr;
    TxEdit* EditColMargin = nullptr;
    TxEdit* EditCRowMargin = nullptr;
    TxEdit* EditPColMargin = nullptr;
    TxEdit* EditNameColMargin = nullptr;
    TxEdit* EditPostColMargin = nullptr;
    TxEdit* EditToIs = nullptr;
    TxEdit* EditFromIs = nullptr;
    // Options 1 to 8.
    std::array<QCheckBox*, 8> CheckBoxOption{};
    QPushButton* ButtonPrintCurrent = nullptr;
    QPushButton* ButtonPrintRange = nullptr;
    QPushButton* ButtonPrintSelected = nullptr;
    QPushButton* ButtonSetUp = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    enum class PrintKind { Current, Range, Selected };
    void buildPages();
    void bindControls();
    void runPrint(PrintKind kind);
    static QString nothingPrintedText(PrintKind kind, qb::outreach::DMPrintOutcome outcome);
    void editSender();
    void showLineFonts(int paperNo);
    qb::outreach::TPaperData& paper() { return Papers[size_t(PaperNo - 1)]; }

    struct EditKey {
        TxEdit* edit;
        qb::outreach::DMKey key;
    };
    std::array<EditKey, 10> m_edits{};
    std::array<std::array<QLabel*, 8>, qb::outreach::DMStockCount> m_lines{};
};
