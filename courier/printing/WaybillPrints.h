#pragma once
// The four waybill layouts, by their keys: "LaserC" on A4 waybill stock of
// three waybills a sheet, "LabelTECB" and "LabelTECSV4B" on the TEC label
// printer, "LabelTSC" on the TSC label printer. The courier's stock carries
// every caption and line; a layout prints the parcel's values and barcodes.
//
// Each takes the parcel as the waybill control registered it (its number
// set, the recipient's address as the courier returned it, the fare in its
// display form) and returns its failure message, empty when it printed. A
// layout that fails stops where it failed: the A4 sheet keeps what was drawn
// (the control still ends its document), a label is given up unprinted.

#include "courier/printing/TECB852.h"
#include "courier/printing/TSCTTP245.h"
#include "courier/service/WaybillFiles.h"
#include "courier/service/WaybillLayouts.h"
#include "courier/printing/WaybillPrinter.h"

#include <QString>

#include <memory>
#include <optional>

namespace qb::courier {

// The waybill number as printed: characters 1 to 3, "-", 4 to 7, "-", the last 4.
QString waybillNumberText(const QString& waybillNo);
// "농협(일반)" for the print group "NH", otherwise empty.
QString waybillGroupCaption(const QString& strPrtGb);

// Why the waybills of a run could not be printed, checked before the first
// parcel is registered: a layout key that names no layout, or a label
// printer that is not installed. Nothing when they can be printed.
std::optional<QString> waybillPrinterMissing(const QString& printType, const QString& printName);

// The A4 waybill into slot `iCnt` of the sheet (1, 2, 3, then 4 at the top
// again), `pTop` centimetres lower; the third slot breaks the page.
QString LaserC(WaybillPrinter& printer, const QString& strPrtGb, qint16 iCnt, float pTop,
               const WaybillRecord& record);

// The TEC labels, every item moved by `pLeft` across and `pTop` along the label.
QString LabelTECB(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                  float pLeft, const WaybillRecord& record);
QString LabelTECSV4B(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                     float pLeft, const WaybillRecord& record);

// The TSC label: `pTop` across it, `pLeft` along it.
QString LabelTSC(TscLib& lib, const QString& printName, float pTop, float pLeft, const WaybillRecord& record);

// The layouts on this program's printers, as the waybill control uses them:
// the A4 sheet on the default printer, each label through its printer's
// stand-in on the printer named. Each sheet or label is one document; the A4
// one stays open until endDocument, as the control ends it.
class PrintedLayouts : public WaybillLayouts {
  public:
    PrintedLayouts();
    ~PrintedLayouts() override;
    // Prints with the wait cursor; a layout's failure is shown in the
    // system's message box once the cursor is normal again.
    bool print(const QString& printType, const WaybillPrint& waybill) override;
    void endDocument() override;

    // The layout alone: nothing for a key that names no layout (nothing
    // printed), otherwise its failure message, empty when it printed.
    std::optional<QString> printLayout(const QString& printType, const WaybillPrint& waybill);

  private:
    std::unique_ptr<WaybillPrinter> m_sheet;
};

// Makes every waybill control made from now on print with PrintedLayouts.
void installWaybillPrinting();

} // namespace qb::courier
