// The runners the outreach part installs.
#include "outreach/Outreach.h"

#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/xDMLabels.h"
#include "outreach/TFormZNDM.h"
#include "outreach/xSMS.h"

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

} // namespace

void install() {
    setDMLabelRunner(runLabels);
    setSmsDispatcher(std::make_unique<SmsDispatcher>());
}

} // namespace qb::outreach
