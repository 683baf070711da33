/*
 * Keeps two tables in step: the employee rows of companies and the person cards that registered
 * employees have. SaveEmployee is the entry for a whole save: it checks the number, lets
 * SaveMember create, update or delete the card, and writes the employee row last. The row's old
 * contents decide what may happen to the card, so they are read before the row is overwritten.
 * Numbers pass through PersonNo before they are compared or stored, because lookups match the
 * padded form exactly.
 */
#include "company/people/PersonRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

namespace qb::company {

using tables::DataSet;

namespace {

const QString kPersonNoField = QStringLiteral("ZNM05");
const QString kMemberKeyTag = QStringLiteral("ZNCMEM05");

void openPersons(const QString& folder, DataSet& ds) {
    OpenZNM(folder, ds, false, false);
    ds.setOrderTag(kPersonNoField);
}

// The live card of a number: the data set stands on it.
bool seekPerson(DataSet& znm, const QString& number) {
    // A seek may stop on a neighbour, the end or a deleted record, so each is ruled out before the
    // card counts as found.
    return znm.seek(number) && !znm.eof() && !znm.deleted() && znm.field(kPersonNoField) == number;
}

// Blanks go in both cases, dashes on request: "02-123 4567" becomes "021234567" with dashes set
// and "02-1234567" without.
QString personWithout(const QString& text, bool dashes) {
    const QString t = xReplace(text, QStringLiteral(" "), QString());
    return dashes ? xReplace(t, QStringLiteral("-"), QString()) : t;
}

// The search keys of the card the writer stands on, from its fields as they now are.
void writePersonKeys(DataSet& d) {
    const auto join = [&d](std::initializer_list<const char*> fields, const QString& between) {
        QStringList parts;
        for (const char* f : fields)
            parts << d.shownField(QLatin1String(f));
        return parts.join(between);
    };
    // The first six fields run together without a separator, then a comma, then seven fields with
    // commas between them. The commas survive the stripping below, so text cannot match across two
    // of those later fields.
    const QString people = join({"ZNM07", "ZNM01", "ZNM02", "ZNM24", "ZNM04", "ZNM27"}, {}) + QLatin1Char(',') +
                           join({"ZNM29", "ZNM34", "ZNM36", "ZNM12", "ZNM13", "ZNM28", "ZNM35"}, QStringLiteral(","));
    d.setField(QStringLiteral("ZNM65"), personWithout(people, true));
    // The address key keeps its dashes, so a lot number such as "12-3" stays distinct from "123".
    d.setField(QStringLiteral("ZNM66"), personWithout(join({"ZNM22", "ZNM23", "ZNM32", "ZNM33"}, {}), false));
}

} // namespace

QString memberRegistered() {
    return QStringLiteral("등록");
}

QString memberNotRegistered() {
    return QStringLiteral("안함");
}

PersonRecords::PersonRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

QString PersonRecords::PersonNo(const QString& typed) {
    // Typed "123" is stored as seven blanks and "123", so that numbers of different lengths sort
    // by value as text.
    return xPadLeft(xTrim(typed), kPersonNoWidth);
}

QString PersonRecords::LastPersonNo() {
    DataSet znm;
    openPersons(m_folder, znm);
    znm.goBottom();
    return znm.eof() ? PersonNo(QStringLiteral("0")) : znm.field(kPersonNoField);
}

QString PersonRecords::NextPersonNo(const QString& last) {
    return PersonNo(xNextNo(last));
}

bool PersonRecords::NumberTaken(const QString& number, qint64 exceptRec) {
    // A blank number belongs to nobody, so it never counts as taken.
    if (xIsBlank(number)) return false;
    DataSet members;
    OpenZNCMEM(m_folder, members, false, false);
    members.setOrderTag(kMemberKeyTag);
    // The key is the flag followed by the padded number, and the scope starts and ends on it, so
    // the loop meets registered rows with this number and no others.
    const QString key = memberRegistered() + PersonNo(number);
    members.setScope(key, key);
    // The loop goes on past the excepted record, because a second row with the same number may
    // follow it.
    for (members.goTop(); !members.eof(); members.skip(1))
        if (members.recNo() != exceptRec) return true;
    return false;
}

void PersonRecords::SaveMember(const TCorpMemberArgs& corp, const MemberInput& input, qint64 exceptRec) {
    const QString number = xIsBlank(input.PersonNo) ? QString() : PersonNo(input.PersonNo);
    DataSet znm;
    openPersons(m_folder, znm);
    if (xTrimRight(input.Flag) != memberRegistered()) {
        // The card stays when the box holds no number or when another registered row still uses
        // it; the check comes before the removal.
        if (number.isEmpty() || NumberTaken(number, exceptRec)) return;
        if (seekPerson(znm, number)) znm.change([](DataSet& d) { d.remove(); });
        return;
    }
    const bool found = seekPerson(znm, number);
    const QString today = xDateStr(Clock::today());
    const DataSet::Writer write = [&](DataSet& d) {
        // A card that already exists keeps its ZNM07; the date is set when the card is first
        // appended.
        if (!found) d.setField(QStringLiteral("ZNM07"), today);
        d.setField(QStringLiteral("ZNM01"), input.Name);
        d.setField(kPersonNoField, number);
        d.setField(QStringLiteral("ZNM24"), corp.CorpName);
        d.setField(QStringLiteral("ZNM25"), input.Department);
        d.setField(QStringLiteral("ZNM26"), input.Title);
        d.setField(QStringLiteral("ZNM21"), corp.CorpZip);
        d.setField(QStringLiteral("ZNM22"), corp.CorpAddr1);
        d.setField(QStringLiteral("ZNM23"), corp.CorpAddr2);
        d.setField(QStringLiteral("ZNM27"), corp.CorpTel);
        d.setField(QStringLiteral("ZNM28"), corp.CorpFax);
        d.setField(QStringLiteral("ZNM39"), QStringLiteral("1"));
        // In the same write: the card never stands without its search keys.
        writePersonKeys(d);
    };
    if (found)
        znm.change(write);
    else
        znm.append(write);
}

MemberSave PersonRecords::SaveEmployee(DataSet& members, bool isNew, const TCorpMemberArgs& corp,
                                       const MemberInput& input) {
    MemberInput in = input;
    in.PersonNo = xIsBlank(input.PersonNo) ? QString() : PersonNo(input.PersonNo);
    // Zero stands for no stored row, which is the case for a new employee or a cursor at the end.
    // The tests below rely on it before they read a field of members.
    const qint64 own = isNew || members.eof() ? 0 : members.recNo();
    if (xTrimRight(in.Flag) == memberRegistered()) {
        if (in.PersonNo.isEmpty()) return {false, blankNumberText()};
        // A row keeps its own number; any other one must be free in every company.
        const bool kept = own != 0 && members.field(QStringLiteral("ZNCMEM01")) == in.PersonNo &&
                          xTrimRight(members.field(QStringLiteral("ZNCMEM05"))) == memberRegistered();
        if (!kept && NumberTaken(in.PersonNo, own)) return {false, duplicateNumberText()};
    }
    const DataSet::Writer write = [&](DataSet& d) {
        d.setField(QStringLiteral("ZNCMEM01"), in.PersonNo);
        d.setField(QStringLiteral("ZNCMEM02"), in.Department);
        d.setField(QStringLiteral("ZNCMEM03"), in.Title);
        d.setField(QStringLiteral("ZNCMEM04"), in.Name);
        d.setField(QStringLiteral("ZNCMEM05"), in.Flag);
        d.setField(QStringLiteral("ZNCMEM06"), corp.CorpNo);
    };
    // A row another user changed or deleted since its change began stops
    // the save before the person card follows it.
    if (own != 0) {
        members.lockForWrite(write);
        members.unlock();
    }
    // An unregistered row deletes at most the card it had itself: a number
    // typed into a new row, or one its registered row did not carry, names
    // another person's card.
    MemberInput card = in;
    // This compares with the row as stored, so it must run before the write below replaces the old
    // number and flag.
    const bool hadIt = own != 0 && members.field(QStringLiteral("ZNCMEM01")) == in.PersonNo &&
                       xTrimRight(members.field(QStringLiteral("ZNCMEM05"))) == memberRegistered();
    // The number is cleared in the copy alone: SaveMember then leaves the cards untouched, while
    // the employee row still stores the number that was typed.
    if (xTrimRight(in.Flag) != memberRegistered() && !hadIt) card.PersonNo.clear();
    // The stored row may still be flagged registered at this point, so its record number goes
    // along; without it NumberTaken would find the row itself and the card would not be deleted.
    SaveMember(corp, card, own);
    if (isNew)
        members.append(write);
    else
        members.change(write);
    return {true, QString()};
}

QString PersonRecords::blankNumberText() {
    return QStringLiteral("관리번호는 공백이서는 안됩니다");
}

QString PersonRecords::duplicateNumberText() {
    return QStringLiteral("관리번호는\r중복되어서는 안됩니다.!");
}

} // namespace qb::company
