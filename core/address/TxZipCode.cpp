#include "core/address/TxZipCode.h"

#include "core/address/TFormZipSeek.h"
#include "core/tables/TableCatalogue.h"
#include "core/kit/xMessage.h"
#include "core/xModule.h"
#include "platform/fs/paths.h"

bool TxZipCode::RoadTableInstalled() {
    return qb::paths::exists(qb::tables::tablePath(qb::tables::table(u"ZIPCODE"), xServerName()).path());
}

bool TxZipCode::RoadTableReady(bool roadName) {
    if (!roadName || RoadTableInstalled()) return true;
    xMessage(QStringLiteral("자료실에서 전국도로명주소 우편번호를 다운받아 설치하셔야 합니다"));
    return false;
}

bool TxZipCode::choose(const QString& word, const QString& detail, bool roadName, bool keepDetail) {
    TFormZipSeek form;
    form.RoadMode = roadName;
    form.SeekWord = word;
    form.CallerDetail = detail;
    if (form.exec() != QDialog::Accepted) return false;
    RoadName = form.ChosenRoadName;
    PostCode = form.ChosenPostCode;
    Address = form.ChosenAddress;
    Detail = keepDetail ? detail : form.ChosenDetail;
    AreaCode = form.ChosenAreaCode;
    return true;
}

bool TxZipCode::Seek(const QString& word, const QString& detail, bool roadName) {
    if (!RoadTableReady(roadName)) return false;
    return choose(xTrim(word), detail, roadName, false);
}

bool TxZipCode::SeekCode(const QString& postCode, const QString& /*address*/, const QString& detail,
                         bool roadName) {
    if (!RoadTableReady(roadName)) return false;
    const QString code = xTrim(postCode);
    if (code.size() != 7)
        return choose(code == QLatin1String("-") ? QString() : code, detail, roadName, true);
    ZipChoice c;
    const bool found = roadName ? TFormZipSeek::LookupRoad(code, c) : TFormZipSeek::LookupLot(code, c);
    if (!found) return false;
    RoadName = roadName;
    PostCode = c.PostCode;
    Address = c.Address;
    Detail = detail;
    AreaCode = c.AreaCode;
    return true;
}

qint64 TxZipCode::SeekRecord(bool roadName) {
    TFormZipSeek form;
    form.RoadMode = roadName;
    if (form.exec() != QDialog::Accepted) return 0;
    return form.ChosenRecNo;
}
