#pragma once
// The printers a waybill goes to, and the A4 printer object the laser layout
// draws on.
//
// A waybill prints on the default printer (the A4 sheet) or on the printer a
// label layout names. The PDF target "PDF 파일" counts as a printer: the A4
// sheet goes there when no printer is installed, a label only when its name
// is named. Each sheet or label there is one file <program>\DOC\WAYBILL-
// <number>-<layout key>.PDF; a name already taken is kept and the new file
// gets "-2", "-3" and so on.
//
// A document is begun only once there is something to draw on it, so that a
// layout that fails before drawing leaves no empty sheet and no file.

#include "core/report/xPrtCanvas.h"
#include "courier/service/TarvoEdi.h"
#include "courier/printing/WaybillFit.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qb::courier {

// A failure inside a layout: the error number and description its message
// shows, as the control's other steps report theirs; the layouts' own
// numbers start at 201.
using PrintFailure = TarvoFailure;

enum class PrintError : int {
    BarcodeText = 201,     // a barcode text with a character its code cannot take
    MarkNotNumber = 202,   // a tick box number that is no whole number
    CoordinateRange = 203, // a label position outside 16 bits
    NoSuchPrinter = 204,   // no installed printer of the name asked
    PrinterUnusable = 205, // the printer cannot start a document
};
PrintFailure printFailure(PrintError code, const QString& description);

// The printers a user may choose for the labels: the installed ones, then the PDF target.
QStringList waybillPrinterNames();

// The printer a label names: the installed printer of that name, case
// ignored, or the PDF target. Nothing for an empty name or one no printer has.
std::optional<QString> labelPrinterName(const QString& printName);
// The default printer, or the PDF target when none is installed or it is the default.
QString defaultWaybillPrinterName();
// The device of a printer of those two (the PDF target's name gives a PDF file).
report::PrtDevice waybillDevice(const QString& printerName);

// "WAYBILL-<number>-<layout key>": the printer job's title and the PDF's name.
QString waybillDocName(const QString& number, const QString& layoutKey);

// Begins the document of one sheet or label on the device (a PDF target gets
// the first free file name of the document). Null when it cannot start.
std::unique_ptr<report::PrtCanvas> beginWaybillDoc(report::PrtDevice device, const QString& docName);

// The printer object of the A4 layout: one document on one device, addressed
// in twips from the printable area's corner. The first thing drawn begins
// the document; a page break waits until something is drawn after it, so
// that the document's end never adds a blank sheet. What a page holds goes
// to paper at its break or the document's end, its texts fitted to their
// room on the printable area (WaybillFit.h).
class WaybillPrinter {
  public:
    WaybillPrinter(report::PrtDevice device, QString docName);
    ~WaybillPrinter(); // a document still open is given up
    WaybillPrinter(const WaybillPrinter&) = delete;
    WaybillPrinter& operator=(const WaybillPrinter&) = delete;

    // The font of the texts: its name, bold, its size in points.
    report::PrtFont font;

    // Both fail when the printer cannot start the document.
    PrintFailure fillRect(const QRectF& twips);
    // The text's top-left corner at (x, y) twips, as one line.
    PrintFailure print(double x, double y, const QString& text);
    void NewPage();
    // Ends the document, when one was begun.
    void EndDoc();
    bool hasDocument() const { return bool(m_canvas); }

  private:
    PrintFailure canvas(report::PrtCanvas*& out);
    // Fits and draws the items of the page.
    void flushPage();

    report::PrtDevice m_device;
    QString m_docName;
    std::unique_ptr<report::PrtCanvas> m_canvas;
    bool m_failed = false;
    bool m_pageDue = false;
    QList<WaybillItem> m_items; // the page's, in the canvas's dots
};

} // namespace qb::courier
