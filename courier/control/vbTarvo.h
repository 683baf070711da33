#pragma once
// dvTarvo, the bridge between the delivery window and the waybill control:
// its one class vbTarvo with its one method MyForm, and the bridge as the
// delivery window calls it.

#include "courier/service/WaybillFiles.h"

#include <QString>

#include <functional>

namespace qb::courier {

// The library file the program serves in place of the bridge's COM server;
// the bridge is offered while platform/seams/components.h provides it.
inline constexpr const char* kTarvoLibrary = "dvTarvo.dll";

class vbTarvo {
  public:
    // Shows the bridge's dialog for the job file pSrc and the result file
    // pTag, and returns 0 once it has closed. Whether a run took place is told
    // only by the result file. A control that cannot be made is shown with
    // its reason, and the dialog does not open. `record` stores each issued
    // number with its delivery (FormTarvo::recordNumber).
    qint16 MyForm(QString pSrc, QString pTag, WaybillRecorder record = {});
};

// The delivery window's bridge: MyForm on a new vbTarvo for (job file,
// result file, recorder). Empty while the library is not provided; a call after it was
// withdrawn raises qb::Error with the reason.
std::function<void(const QString& jobFile, const QString& resultFile, const WaybillRecorder& record)>
dvTarvoBridge();

} // namespace qb::courier
