/*
 * Gives callers an address for a word or postcode, through the search window or by direct lookup,
 * and leaves the result in the object's own fields. Seek and SeekCode first check that the table
 * file exists and tell the user how to get it if not. A false return leaves the result fields as
 * they were. SeekRecord returns just a record number, for jumping within a list.
 */
#include "core/address/TxZipCode.h"

#include "core/address/TFormZipSeek.h"
#include "core/address/xModuleAddress.h"
#include "core/address/ZipCodeTables.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibZN.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

// Looks only for the file at its place; the table is not opened, so its content is not checked.
bool TxZipCode::RoadTableInstalled() {
    return qb::paths::exists(qb::tables::tablePath(qb::tables::table(u"ZIPCODE"), xServerName()).path());
}

bool TxZipCode::TableReady(bool roadName) {
    const bool there =
        roadName
            ? RoadTableInstalled()
            : qb::paths::exists(qb::tables::tablePath(qb::tables::table(u"POSTCODE"), xServerName()).path());
    if (there) return true;
    xMessage(NotLoadedText(roadName));
    return false;
}

QString TxZipCode::NotLoadedText(bool roadName) {
    // The road table's import instructions are put together first but used only for the road-name
    // text; the lot-number text names its own file and points to the road-name search instead.
    const QString roadFolder =
        qb::paths::toNative(qb::tables::tablePath(qb::tables::table(u"ZIPCODE"), xServerName()).folder);
    const QString howRoad =
        QStringLiteral("불러오는 방법 : 우정사업본부(www.epost.go.kr) 자료실에서 전국 도로명주소 우편번호 "
                       "텍스트파일을 내려받아 %1 폴더에 넣은 뒤,\r"
                       "메뉴 [부가서비스] > [2. 전국도로명주소관리 (ZipCode)]를 열고 목록의 오른쪽 단추 메뉴 "
                       "[1. 우정사업본부 TXT파일불러오기]를 실행하십시오")
            .arg(qb::paths::toNative(qb::paths::join(qb::zip::importFolder(), QStringLiteral("우편번호"))));
    if (roadName)
        return QStringLiteral(
                   "도로명주소 우편번호 자료가 설치되어 있지 않아 주소를 찾을 수 없습니다 (%1)\r\r")
                   .arg(qb::paths::toNative(qb::paths::join(roadFolder, QStringLiteral("ZIPCODE.DBF")))) +
               howRoad;
    const QString lot =
        qb::paths::toNative(qb::tables::tablePath(qb::tables::table(u"POSTCODE"), xServerName()).path());
    return QStringLiteral(
               "지번주소 우편번호 자료가 설치되어 있지 않아 주소를 찾을 수 없습니다 (%1)\r\r"
               "자료실에서 전국우편번호(지번주소) 자료를 내려받아 그 자리에 넣거나, [도로명]을 체크하고 "
               "도로명주소로 찾으십시오")
        .arg(lot);
}

void TxZipCode::CreateRoadTable() {
    if (RoadTableInstalled()) return;
    const qb::tables::TableDef& def = qb::tables::table(u"ZIPCODE");
    const qb::tables::TablePath where = qb::tables::tablePath(def, xServerName());
    // The order matters: the folder must exist before the file is created in it, and the file
    // before it is opened. An existing table is never overwritten, because of the test at the top.
    qb::paths::makeDir(where.folder);
    qb::tables::createTableFile(def, where.path());
    // Opening builds its index.
    qb::tables::DataSet ds;
    OpenZIPCODE(xServerName(), ds, false, false);
}

bool TxZipCode::choose(const QString& word, const QString& detail, bool roadName, bool keepDetail) {
    TFormZipSeek form;
    form.RoadMode = roadName;
    form.SeekWord = word;
    form.CallerDetail = detail;
    // Cancelling returns before any result field is written, so the caller keeps its former
    // address.
    if (form.exec() != QDialog::Accepted) return false;
    RoadName = form.ChosenRoadName;
    PostCode = form.ChosenPostCode;
    Address = form.ChosenAddress;
    // With keepDetail the caller's detail survives even where the window would have put the tail
    // of a long lot address in front of it.
    Detail = keepDetail ? detail : form.ChosenDetail;
    AreaCode = form.ChosenAreaCode;
    return true;
}

bool TxZipCode::Seek(const QString& word, const QString& detail, bool roadName) {
    if (!TableReady(roadName)) return false;
    return choose(xTrim(word), detail, roadName, false);
}

bool TxZipCode::SeekCode(const QString& postCode, const QString& /*address*/, const QString& detail,
                         bool roadName) {
    if (!TableReady(roadName)) return false;
    // A whole postcode of either form is looked up at once.
    const QString code = xPostCodeForm(postCode);
    // Anything that is not a complete postcode opens the search window with it as the word.
    // "135-080" has 7 characters and is looked up directly, "135" opens the window, and a lone "-"
    // counts as no word.
    if (code.size() != 7 && !xIsPostCode(code))
        return choose(code == QLatin1String("-") ? QString() : code, detail, roadName, true);
    ZipChoice c;
    const bool found = roadName ? TFormZipSeek::LookupRoad(code, c) : TFormZipSeek::LookupLot(code, c);
    // A complete but unknown postcode gives false without a window or a message.
    if (!found) return false;
    RoadName = roadName;
    PostCode = c.PostCode;
    Address = c.Address;
    Detail = detail;
    AreaCode = c.AreaCode;
    return true;
}

// Opens the window without a word and writes none of the result fields. DBF record numbers start
// at 1, so 0 can stand for a cancelled search.
qint64 TxZipCode::SeekRecord(bool roadName) {
    TFormZipSeek form;
    form.RoadMode = roadName;
    if (form.exec() != QDialog::Accepted) return 0;
    return form.ChosenRecNo;
}
