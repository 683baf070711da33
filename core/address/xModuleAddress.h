#pragma once
// xModule, addresses typed by the user: the district part and the rest of a
// Korean address, the road-name address of a lot-number address, and lists of
// names with counts ("김(2),곶감(3)").

#include <QString>

#include <array>
#include <optional>

namespace qb::kit {
class TxCursor;
}

// Part 1: the district part (시/구/동 and their kin); any other part: the rest.
// Without administrative words the district part is the first 40 bytes.
QString xSplitAddress(const QString& address, int part);
// Whether an address is in its road-name form: a road ("…로", "…길", "…번길")
// followed by its building number ("테헤란로 123", "삼평로12번길 5-1").
bool xIsRoadAddress(const QString& address);

// Up to 100 (name, count) pairs at indexes 2k and 2k + 1; unused texts empty.
using aPairs200 = std::array<QString, 200>;
void xSplitCounts(const QString& text, bool keepBlanks, aPairs200& pairs);

class TxEdit;

// Postcodes come in two forms: the five digits in use since 2015, stored as
// typed ("16489"), and the old six digits with their hyphen ("123-456"). Both
// fit the seven characters of every postcode field.
// The stored form of a postcode as typed or as read: five digits as they are;
// six digits get their hyphen; a five-digit code that an old six-digit mask
// broke up ("164-89") becomes whole again. Anything else comes back trimmed.
QString xPostCodeForm(const QString& text);
// True for a complete postcode of either form.
bool xIsPostCode(const QString& text);
// A postcode box: seven characters, digits and "-" only; leaving it puts the
// postcode into its stored form.
void xPostCodeBox(TxEdit* box);

// The road-name address, detail and postcode of a lot-number
// address, from the province's matching table in <folder>\ZIPCODE (callers
// pass the program folder). False when the address names no province, the
// table is missing or nothing matches; the outputs are then left unchanged.
bool xMatchZipCode(const QString& folder, const QString& address, QString& address1, QString& address2,
                   QString& postCode);

namespace qb::address {

// What xMatchZipCode looks for, read from the typed address alone.
struct ZipMatchPlan {
    QString table;  // the province's matching table, "ZIPSW"
    QString key;    // district words, lot main number and sub-number, for the tag ETC
    QString detail; // the words after the lot number
    // The second try, by building name: ETC beginning with buildingKey whose
    // KNAME holds buildingName; the detail then is buildingDetail.
    QString buildingKey;
    QString buildingName;
    QString buildingDetail;
};

// The province's table for an address ("서울 ..." -> "ZIPSW"); empty when the
// address begins with no province word.
QString provinceTable(const QString& address);
std::optional<ZipMatchPlan> zipMatchPlan(const QString& address);

// The lookup itself, on an open matching table ordered by ETC.
bool matchInTable(kit::TxCursor& table, const ZipMatchPlan& plan, QString& address1, QString& address2,
                  QString& postCode);

} // namespace qb::address
