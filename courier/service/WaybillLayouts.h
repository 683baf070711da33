#pragma once
// The printing side of the waybill control: once a parcel is registered, the
// control hands it to the layout its run names ("LaserC", "LabelTECB",
// "LabelTECSV4B", "LabelTSC") and then ends the printer's document. The
// layouts themselves live elsewhere and are installed at start; a control
// made before (or without) that knows no layout, and says so for every key.

#include "courier/service/WaybillFiles.h"

#include <QString>

#include <functional>
#include <memory>

namespace qb::courier {

// One waybill to print: the run's print settings and the parcel as it was
// registered (the recipient's address as the courier returned it, the fare
// in its display form).
struct WaybillPrint {
    QString strPrtGb; // print group; "NH" prints the caption of that group
    qint16 iCnt = 1;  // position on an A4 sheet
    float pTop = 0;   // offsets as each layout reads them
    float pLeft = 0;
    QString printName; // the label printer's name
    WaybillRecord record;
};

// The layouts of one control and the printer document they share. A layout
// shows its own failure message and returns; nothing raises to the control.
class WaybillLayouts {
  public:
    virtual ~WaybillLayouts() = default;
    // Prints the waybill in the layout of that key. False when there is no
    // such layout: nothing is printed.
    virtual bool print(const QString& printType, const WaybillPrint& waybill) = 0;
    // Ends the printer's document, when a layout began one.
    virtual void endDocument() = 0;
};

// The layouts each new control gets. An empty maker (the default) gives a
// set that knows no key.
using WaybillLayoutsMaker = std::function<std::unique_ptr<WaybillLayouts>()>;
void setWaybillLayoutsMaker(WaybillLayoutsMaker maker);
std::unique_ptr<WaybillLayouts> makeWaybillLayouts();

} // namespace qb::courier
