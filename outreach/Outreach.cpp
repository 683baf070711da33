// The runners the outreach part installs.
#include "outreach/Outreach.h"

#include "core/kit/WindowRegistry.h"
#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/requests/xDMLabels.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xOutreachWindows.h"
#include "outreach/labels/TFormZNDM.h"
#include "outreach/anniversaries/TFormZNDays.h"
#include "outreach/mail/TFormZNMailSend.h"
#include "outreach/anniversaries/TFormZNStatYang.h"
#include "outreach/anniversaries/TFormZNTel.h"
#include "outreach/messages/xSMS.h"

namespace qb::outreach {

namespace {

// The label window for a request: the field names are checked against the
// data set first, so that a wrong name is one clear error, not a failure in
// the middle of a print.
void runLabels(const TDMLabelRequest& request) {
    if (!request.SourceTable || !request.SourceTable->active())
        throw Error(QStringLiteral("우편라벨: 인쇄할 자료가 열려있지 않습니다."));
    for (const QString& field : request.fieldNames())
        if (!request.SourceTable->hasField(field))
            throw Error(QStringLiteral("우편라벨: %1 에 %2 항목이 없습니다.")
                            .arg(request.SourceTable->tableName(), field));
    TFormZNDM window;
    static_cast<TDMLabelRequest&>(window) = request;
    window.exec();
}

// The e-mail window of the run takes the request; an open one only comes to
// the front and keeps its list.
bool runMail(const TMailRequest& request) {
    auto* window = kit::WindowRegistry::instance().find<TFormZNMailSend>(QStringLiteral("FormZNMailSend"));
    if (!window) return false;
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        return true;
    }
    static_cast<TMailRequest&>(*window) = request;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

void install() {
    setDMLabelRunner(runLabels);
    setMailRunner(runMail);
    setSmsDispatcher(std::make_unique<SmsDispatcher>());
    setAnniversaryRunner(ShowAnniversaries);
    setCallListRunner(ShowCalls);
    setSolarLunarChoice(TFormZNStatYang::Ask);
}

} // namespace qb::outreach
