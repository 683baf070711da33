/*
 * Stores, numbers, deletes and recalls companies in the company table, and builds the search keys
 * and file paths that go with them. SaveCorp() turns the card's input into one record: number,
 * text fields, mail choice, addresses, three search keys and the memo, followed by an audit row
 * and the link to a received call. The number helpers share one stored form, padded to a fixed
 * width, so that comparing text also compares numbers. Searches must clean their text with
 * CorpSearchText() to match the keys built here. Failures of the table are raised as errors, which
 * ends a save or delete before its audit row.
 */
#include "company/card/CorpRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "orders/customers/GuestRecall.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"

namespace qb::company {

using tables::DataSet;

namespace {

const QString kCorpNoField = QStringLiteral("ZNM05");
const QString kCorpModule = QStringLiteral("ZNC");

// Sets the number order right after opening; goBottom() in LastCorpNo() and seek() in
// NumberTaken() depend on it.
void openCorps(const QString& folder, DataSet& ds, bool commit) {
    OpenZNC(folder, ds, commit, false);
    ds.setOrderTag(kCorpNoField);
}

QString corpWithoutBlanks(const QString& text) {
    return xReplace(text, QStringLiteral(" "), QString());
}

} // namespace

const AddressFields& corpUnitAddressFields() {
    static const AddressFields fields{QStringLiteral("ZNM80"), QStringLiteral("ZNM21"), QStringLiteral("ZNM22"),
                                      QStringLiteral("ZNM23"), QStringLiteral("ZNM81"), QStringLiteral("ZNM82"),
                                      QStringLiteral("ZNM83")};
    return fields;
}

const AddressFields& corpHeadAddressFields() {
    static const AddressFields fields{QStringLiteral("ZNM90"), QStringLiteral("ZNM31"), QStringLiteral("ZNM32"),
                                      QStringLiteral("ZNM33"), QStringLiteral("ZNM91"), QStringLiteral("ZNM92"),
                                      QStringLiteral("ZNM93")};
    return fields;
}

const QStringList& corpTextFields() {
    static const QStringList fields = {
        "ZNM07", "ZNM04", "ZNM01", "ZNC08", "ZNM13", "ZNC18", "ZNM12", "ZNC19", "ZNC06", "ZNM18", "ZNM40",
        "ZNC09", "ZNC12", "ZNC13", "ZNC20", "ZNC14", "ZNC15", "ZNC41", "ZNC43", "ZNC42", "ZNC44", "ZNM27",
        "ZNM29", "ZNM28", "ZNM34", "ZNM36", "ZNM35"};
    return fields;
}

// Asks for each field through `value`, so the keys can be built from boxes or from any other
// source. An empty field still keeps its place between the separators.
CorpKeys BuildCorpKeys(const std::function<QString(const QString& field)>& value) {
    const auto join = [&](std::initializer_list<const char*> fields, const QString& between) {
        QStringList parts;
        for (const char* f : fields)
            parts << value(QLatin1String(f));
        return parts.join(between);
    };
    CorpKeys keys;
    keys.Other = corpWithoutBlanks(join({"ZNC41", "ZNC42", "ZNC43", "ZNC44"}, {}));
    // Date and names run together; the telephones follow, each behind a ",".
    const QString people = join({"ZNM07", "ZNM01", "ZNC08", "ZNC18", "ZNM13"}, {}) + QLatin1Char(',') +
                           join({"ZNM12", "ZNM27", "ZNM28", "ZNM29", "ZNM34", "ZNM36", "ZNM35"}, QStringLiteral(","));
    // With only ZNM01 "A B" and ZNM12 "010-1234-5678" filled, the key becomes
    // "AB,01012345678,,,,,,". The commas keep a search from matching across the end of one
    // telephone and the start of the next.
    keys.People = CorpSearchText(people, true);
    keys.Address = corpWithoutBlanks(join({"ZNM22", "ZNM23", "ZNM32", "ZNM33"}, {}));
    return keys;
}

// Used for the keys and for what is searched in them, so both sides lose the same characters:
// "010-12 34" becomes "0101234" with dropDashes and "010-1234" without.
QString CorpSearchText(const QString& typed, bool dropDashes) {
    const QString text = corpWithoutBlanks(typed);
    return dropDashes ? xReplace(text, QStringLiteral("-"), QString()) : text;
}

QString DirectMailChoice(bool unit, bool head) {
    // The case with both boxes has to be tested first, otherwise the single test for `unit` would
    // answer "1" for it.
    if (unit && head) return QStringLiteral("3");
    if (unit) return QStringLiteral("1");
    if (head) return QStringLiteral("2");
    return QStringLiteral("0");
}

QString DirectMailPostCode(const QString& choice, const QString& unitPostCode, const QString& headPostCode) {
    // Only "1" takes the business unit's postcode; with both boxes ticked the choice is "3" and
    // the head office's is used, as it is for "0".
    return xTrim(choice) == QLatin1String("1") ? unitPostCode : headPostCode;
}

CorpRecords::CorpRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

QString CorpRecords::CorpNo(const QString& typed) {
    // "12" is stored as eight blanks and "12". A blank sorts before a digit, so 9 comes before 10
    // in text order as well.
    return xPadLeft(xTrim(typed), kCorpNoWidth);
}

// Takes the highest live number from the index, then goes through the records themselves for a
// higher deleted one. The result is the starting point for NextCorpNo().
QString CorpRecords::LastCorpNo() {
    DataSet znc;
    openCorps(m_folder, znc, false);
    znc.goBottom();
    // Encoded to CP949 because the scan below compares it with the raw bytes of the records.
    QByteArray last = znc.eof() ? QByteArray() : cp949::encode(znc.field(kCorpNoField));
    // A deleted company keeps its files and rows under its number: a new
    // company must not take it over, so deleted numbers count as well.
    const xbase::Schema& schema = znc.table().schema();
    const xbase::FieldDesc& f = schema.fields[znc.table().fieldIndex("ZNM05")];
    const xbase::Status s = znc.table().forEachRecord([&](std::uint32_t, QByteArrayView record) {
        // The first byte of a record is its deletion mark. Live records are passed over, since
        // goBottom() has already given the highest of them; returning true keeps the scan going.
        if (record.at(0) != '*') return true;
        const QByteArray number = record.sliced(f.offset, f.length).toByteArray();
        // Both sides are right-aligned in the same width, so comparing bytes finds the higher
        // number.
        if (number > last) last = number;
        return true;
    });
    if (!s) tables::raiseEngineError(s, znc.path());
    // An empty table gives "0" in stored form, from which NextCorpNo() makes 1 as the first
    // number.
    return last.isEmpty() ? CorpNo(QStringLiteral("0")) : cp949::decode(last);
}

QString CorpRecords::NextCorpNo(const QString& last) {
    return CorpNo(xNextNo(last));
}

QString CorpRecords::NextCorpNo() {
    return NextCorpNo(LastCorpNo());
}

bool CorpRecords::NumberTaken(const QString& number) {
    DataSet znc;
    openCorps(m_folder, znc, false);
    const QString key = CorpNo(number);
    // A successful seek alone is not taken as proof: the record must also be live and hold the
    // whole padded key. A number held only by a deleted company therefore counts as free here,
    // although LastCorpNo() counts past it.
    return znc.seek(key) && !znc.eof() && !znc.deleted() && znc.field(kCorpNoField) == key;
}

QString CorpRecords::MemoPath(const QString& number) const {
    // File names use the trimmed number, so company 12 has ZNC-12.TXT, whereas the table and
    // OwnerKey() use the padded form.
    return paths::native(paths::join(paths::join(m_folder, QStringLiteral("MEMO")),
                                     QStringLiteral("ZNC-") + xTrim(number) + QStringLiteral(".TXT")));
}

QString CorpRecords::ImagePath(const QString& number) const {
    return paths::native(paths::join(paths::join(m_folder, QStringLiteral("IMAGE")),
                                     QStringLiteral("MC") + xTrim(number) + QStringLiteral(".OLE")));
}

QString CorpRecords::OwnerKey(const QString& number) {
    return QLatin1Char('C') + CorpNo(number);
}

void CorpRecords::SaveCorp(DataSet& znc, SaveMode mode, const CorpInput& in, const QString& cidKey) {
    const bool isNew = mode == SaveMode::New;
    const QString number = CorpNo(in.value(kCorpNoField));
    const QString mail = DirectMailChoice(in.UnitMail, in.HeadMail);
    // The four address parts come from the address forms, because CorpInput::Text does not hold
    // them; every other field is read from the box texts.
    const CorpKeys keys = BuildCorpKeys([&](const QString& field) {
        if (field == QLatin1String("ZNM22")) return in.Unit.Address;
        if (field == QLatin1String("ZNM23")) return in.Unit.Detail;
        if (field == QLatin1String("ZNM32")) return in.Head.Address;
        if (field == QLatin1String("ZNM33")) return in.Head.Detail;
        return in.value(field);
    });
    // One routine fills the record for both a new and a changed company, so the two cannot drift
    // apart.
    const auto write = [&](DataSet& d) {
        d.setField(kCorpNoField, number);
        for (const QString& field : corpTextFields())
            d.setField(field, in.value(field));
        d.setField(QStringLiteral("ZNM17"), DirectMailPostCode(mail, in.Unit.PostCode, in.Head.PostCode));
        d.setField(QStringLiteral("ZNM39"), mail);
        d.setField(QStringLiteral("ZNM49"), in.TextMessage ? QStringLiteral("1") : QStringLiteral("0"));
        xStoreAddressForm(d, corpUnitAddressFields(), in.Unit);
        xStoreAddressForm(d, corpHeadAddressFields(), in.Head);
        d.setField(QStringLiteral("ZNM64"), keys.Other);
        d.setField(QStringLiteral("ZNM65"), keys.People);
        d.setField(QStringLiteral("ZNM66"), keys.Address);
        // The memo goes with the record: one that cannot be written leaves the record as it was.
        d.writeBeside([&] { return xStoreMemo(in.Memo, MemoPath(number)); });
    };
    if (isNew)
        znc.append(write);
    else
        znc.change(write);

    // The audit row follows the stored record: a refused lock leaves none.
    {
        // The block ends the life of the audit table before the call log is handled.
        DataSet log;
        OpenZNEVENT(m_folder, log, true, false);
        AddZNEvent(kCorpModule, isNew ? QStringLiteral("입력") : QStringLiteral("수정"), number, log);
    }
    // Comes last, so a call is linked only after the company and its audit row have been written.
    xLinkCallLog(m_folder, cidKey, QStringLiteral("C"), number, in.value(QStringLiteral("ZNM01")),
                 in.Unit.Address, in.Unit.Detail);
}

void CorpRecords::DeleteCorp(DataSet& znc, const QString& number) {
    // Deletes the record `znc` stands on; `number` only names the company in the audit row, so the
    // caller must have the table on that same company.
    znc.writeRecord(false, [&] { znc.remove(); });
    DataSet log;
    OpenZNEVENT(m_folder, log, true, false);
    AddZNEvent(kCorpModule, QStringLiteral("삭제"), CorpNo(number), log);
}

QString CorpRecords::duplicateNumberQuestion() {
    return QStringLiteral(
        "관리번호는\r중복되어서는 안됩니다.!\r\r새로운 관리번호를 자동으로 부여한 후\r저장하겠습니까 ?");
}

QString CorpRecords::deleteQuestion() {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고 사원정보,거래내역등의\r"
                          "관련된 정보는 삭제되지 않는점에 유의하십시오.\r\r");
}

QString CorpRecords::cancelQuestion() {
    return QStringLiteral("확실히 저장을 취소하시겠습니까 ?\r\r\"예\"를 선택하면 저장이 취소됩니다");
}

CorpRecall RecallCorp(const QString& dataFolder, const QString& corpNo) {
    const QString number = CorpRecords::CorpNo(corpNo);
    DataSet znc;
    openCorps(dataFolder, znc, true);
    // Live and Missing return at once with restored = false and the reason; only Restored goes on
    // to the success text at the end.
    switch (orders::RecallDeletedRecord(znc, kCorpNoField, number)) {
    case orders::RecallOutcome::Live:
        return {false, QStringLiteral("관리번호 ") + xTrim(number) +
                           QStringLiteral(" 의 업체자료가 이미 있으므로 복구할 수 없습니다.")};
    case orders::RecallOutcome::Missing:
        return {false, QStringLiteral("복구할 업체자료가 없습니다.\r\r시스템점검을 한 뒤에는 삭제된 자료가 "
                                      "완전히 지워지므로 복구할 수 없습니다.")};
    case orders::RecallOutcome::Restored:
        break;
    }
    return {true, QStringLiteral("관리번호 ") + xTrim(number) +
                      QStringLiteral(" 의 업체자료를 복구하였습니다.\r\r업체의 메모, 그림, 문서와 거래내역 등은 "
                                     "삭제되지 않았으므로 그대로 이어집니다.")};
}

} // namespace qb::company
