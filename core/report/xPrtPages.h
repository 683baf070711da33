#pragma once
// TFormPrtPages: the screen preview of a form printed at fixed places (the
// invoice, the statement). It shows the pages the printer would get: what
// the report drew on a recording canvas, drawn again on the chosen printer's
// pages, so that every field stands where it will be printed.

#include "core/kit/TxForm.h"
#include "core/report/xPrtCanvas.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

class TFormPrtPages : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormPrtPages(QWidget* parent = nullptr);
    ~TFormPrtPages() override;

    // Set before showing: what was drawn, and the printer it was drawn for.
    QList<qb::report::RecordingCanvas::Op> Ops;
    qb::report::PrtDevice Device;

    // The page shown, from 1, and the number of pages.
    int CurrentPage() const;
    int PageCount() const;
    void ShowPage(int page);

    QLabel* LabelPage = nullptr;
    QPrintPreviewWidget* PreviewWidget = nullptr;
    QPushButton* ButtonPrevious = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonSmaller = nullptr;
    QPushButton* ButtonLarger = nullptr;
    QPushButton* ButtonDone = nullptr;

  protected:
    void FormShow() override;

  private:
    void showCount();
    std::unique_ptr<QPrinter> m_printer;
};
