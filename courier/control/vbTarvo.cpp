/*
 * Runs the waybill dialog modally for one job file and one result file, and offers that run as a
 * callable while the bridge's library is provided. MyForm sets up a local FormTarvo, and each call
 * of the bridge makes a new vbTarvo.
 */
#include "courier/control/vbTarvo.h"

#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "courier/control/FormTarvo.h"
#include "platform/seams/components.h"

#include <QApplication>

namespace qb::courier {

qint16 vbTarvo::MyForm(QString pSrc, QString pTag, WaybillRecorder record) {
    FormTarvo form(QApplication::activeWindow());
    form.srcFileName = pSrc;
    form.tagFileName = pTag;
    // The names and the recorder must be in place before exec, which blocks until the dialog
    // closes.
    form.recordNumber = std::move(record);
    if (!form.Waybiller1) {
        xSystemMessage(QStringLiteral("운송장 컨트롤을 만들 수 없습니다.\n") + form.controlError(),
                       form.windowTitle().trimmed());
        return 0;
    }
    form.exec();
    return 0;
}

std::function<void(const QString&, const QString&, const WaybillRecorder&)> dvTarvoBridge() {
    if (!components::provided(QString::fromLatin1(kTarvoLibrary))) return {};
    return [](const QString& jobFile, const QString& resultFile, const WaybillRecorder& record) {
        // Asked again here because a caller may keep the function after the library is withdrawn.
        if (!components::provided(QString::fromLatin1(kTarvoLibrary)))
            throw Error(QStringLiteral("dvTarvo.vbTarvo 클래스가 등록되어 있지 않습니다 (%1)")
                            .arg(QString::fromLatin1(kTarvoLibrary)));
        vbTarvo().MyForm(jobFile, resultFile, record);
    };
}

} // namespace qb::courier
