/*
 * Looks up and stores the business registration of an owner, and turns typed search text into a
 * seek or a query. Find and Save build the same key from number and kind, seek it, and let
 * standsOnOwner decide whether the record reached is really the owner's. Find can hand out the
 * record as read; given back to Save, it guards against overwriting a change made in between. The
 * search text written by Save and the text prepared by SaupSeekOf must drop the same characters,
 * or searches would miss.
 */
#include "company/papers/SaupRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

namespace qb::company {

using tables::DataSet;

namespace {

const QString kSaupTag = QStringLiteral("HJDOC01");

// The data set stands on the owner's live record.
bool standsOnOwner(const DataSet& hjdoc, const QString& no, const QString& kind) {
    // Number and kind are both compared, so a neighbouring record is not taken for the owner's.
    // The kind is padded to one character because a customer's blank may come back as empty text.
    return !hjdoc.eof() && !hjdoc.deleted() && hjdoc.field(QStringLiteral("HJDOC01")) == no &&
           xPadRight(hjdoc.field(QStringLiteral("HJDOC35")), 1) == kind;
}

} // namespace

QString SaupOwnerNo(const QString& ownerNo) {
    // "123" becomes seven blanks and "123", the form in which HJDOC01 is stored and compared.
    return xPadLeft(xTrim(ownerNo), 10);
}

QString SaupOwnerKind(const QString& ownerKind) {
    return xTrim(ownerKind) == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral(" ");
}

QString SaupKey(const QString& ownerNo, const QString& ownerKind) {
    return SaupOwnerNo(ownerNo) + SaupOwnerKind(ownerKind);
}

QString SaupSearchText(const TSaupRecord& v) {
    // "123-45-67890", "Kim", "A Shop" and "010-1" give "1234567890,Kim,AShop,0101". The commas
    // keep the end of one value from running into the start of the next.
    QString text = v.HJDOC12 + QLatin1Char(',') + v.HJDOC04 + QLatin1Char(',') + v.HJDOC03 + QLatin1Char(',') + v.HJDOC32;
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('-'));
    return text;
}

TSaupRecord SaupValues(const DataSet& d) {
    // Two ways of reading: stored leaves the field's text as it comes, trimmed cuts the blanks
    // around it.
    const auto stored = [&](const char* name) { return d.field(QLatin1String(name)); };
    const auto trimmed = [&](const char* name) { return xTrim(d.field(QLatin1String(name))); };
    TSaupRecord r;
    r.HJDOC01 = stored("HJDOC01");
    r.HJDOC12 = stored("HJDOC12");
    r.HJDOC34 = stored("HJDOC34");
    r.HJDOC04 = trimmed("HJDOC04");
    r.HJDOC03 = trimmed("HJDOC03");
    r.HJDOC05 = trimmed("HJDOC05");
    r.HJDOC06 = trimmed("HJDOC06");
    r.HJDOC07 = trimmed("HJDOC07");
    r.HJDOC09 = trimmed("HJDOC09");
    r.HJDOC24 = trimmed("HJDOC24");
    r.HJDOC25 = d.shownField(QStringLiteral("HJDOC25"));
    r.HJDOC26 = trimmed("HJDOC26");
    r.HJDOC31 = stored("HJDOC31");
    r.HJDOC32 = trimmed("HJDOC32");
    return r;
}

SaupRecords::SaupRecords(QString dataFolder) : m_folder(std::move(dataFolder)) {}

std::optional<TSaupRecord> SaupRecords::Find(const QString& ownerNo, const QString& ownerKind,
                                             tables::RecordImage* shown) const {
    const QString no = SaupOwnerNo(ownerNo);
    const QString kind = SaupOwnerKind(ownerKind);
    DataSet hjdoc;
    OpenHJDOC(m_folder, hjdoc, false, false);
    hjdoc.setOrderTag(kSaupTag);
    // The result of the seek is not used; standsOnOwner judges the record instead.
    hjdoc.seek(no + kind);
    const bool found = standsOnOwner(hjdoc, no, kind);
    // The image is set in either case, so a caller reusing the variable is not left with another
    // owner's record.
    if (shown) *shown = found ? hjdoc.image() : tables::RecordImage();
    if (!found) return std::nullopt;
    return SaupValues(hjdoc);
}

bool SaupRecords::Save(const QString& ownerNo, const QString& ownerKind, const TSaupRecord& v,
                       const tables::RecordImage* shown) const {
    // Tested before padding, since a blank number would otherwise become a regular-looking key of
    // ten blanks.
    if (xIsBlank(ownerNo)) return false;
    const QString no = SaupOwnerNo(ownerNo);
    const QString kind = SaupOwnerKind(ownerKind);
    const QString search = SaupSearchText(v);
    DataSet hjdoc;
    OpenHJDOC(m_folder, hjdoc, xAutoSave(), false);
    hjdoc.setOrderTag(kSaupTag);
    // The owner's record is sought again, and keepShownRow learns both what the user saw and
    // whether the record still stands. This has to come before the save.
    if (shown) {
        hjdoc.seek(no + kind);
        hjdoc.keepShownRow(*shown, standsOnOwner(hjdoc, no, kind));
    }
    // The key is the whole of the tag's key, so the save finds the owner's own record only.
    return hjdoc.save(no + kind, [&](DataSet& d) {
        const auto set = [&](const char* name, const QString& value) { d.setField(QLatin1String(name), value); };
        set("HJDOC01", no);
        set("HJDOC03", v.HJDOC03);
        set("HJDOC04", v.HJDOC04);
        set("HJDOC05", v.HJDOC05);
        set("HJDOC06", v.HJDOC06);
        set("HJDOC07", v.HJDOC07);
        set("HJDOC09", v.HJDOC09);
        set("HJDOC12", v.HJDOC12);
        set("HJDOC24", v.HJDOC24);
        set("HJDOC25", v.HJDOC25);
        set("HJDOC26", v.HJDOC26);
        set("HJDOC31", v.HJDOC31);
        set("HJDOC32", v.HJDOC32);
        set("HJDOC34", v.HJDOC34);
        set("HJDOC35", kind);
        set("HJDOC65", search);
    });
}

SaupSeek SaupSeekOf(const QString& typed) {
    QString text = typed;
    // Blanks go first, so " / 12" is still recognised as the number 12.
    text.remove(QLatin1Char(' '));
    if (text.startsWith(QLatin1Char('/'))) {
        // A number goes to a seek, never into a query.
        if (text.size() == 1) return {};
        return {SaupSeek::Kind::Number, SaupOwnerNo(text.mid(1))};
    }
    // HJDOC65 holds no hyphens, so "123-45" has to be sought as "12345". A number after "/" has
    // already left above with its hyphens kept.
    text.remove(QLatin1Char('-'));
    if (xNoQuotes(text).isEmpty()) return {};
    // "$" is the xBase test for "contained in", so the text is found anywhere in HJDOC65.
    return {SaupSeek::Kind::Text, xQuoted(text) + QStringLiteral(" $ HJDOC65")};
}

} // namespace qb::company
