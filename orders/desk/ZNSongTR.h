#pragma once
// The courier's destination codes (ZNSONGTR.DBF): the table's open routine and
// the lookup that gives a delivery its destination code from its postcode or,
// failing that, from the words of its address. The table is shipped with the
// program: it is read from <program>\ZIPCODE when it lies there, else from the
// data folder.

#include <QString>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

// Binds the data set to ZNSONGTR.DBF (building its tags POST and ETC when the
// index is missing), opens it shared and selects POST.
void OpenZNSONGTR(const QString& dataFolder, tables::DataSet& ds, bool commit);

// True when ZNSONGTR.DBF lies beside the program or in the data folder.
bool HasZNSONGTR(const QString& dataFolder);
// A shop that has no courier's list yet gets an empty one in the data folder,
// with its two tags, to import the courier's sheet into. A table present in
// either place is left alone.
void CreateZNSONGTR(const QString& dataFolder);

// True when the courier's list is there and holds at least one code (a list
// made empty for an import holds none yet).
bool DestinationCodesLoaded(const QString& dataFolder);
// What the order and delivery windows say while no list is loaded: that the
// courier's codes are missing, and where to load them.
QString destinationCodesMissingText();
// The same on one line, for a note beside the boxes.
QString destinationCodesMissingNote();

// What a lookup finds, each trimmed; all blank when nothing matches.
struct BranchCode {
    QString sortCode;   // BCODE: the destination code of the delivery (QBD36)
    QString branchName; // TNAME
    QString branchCode; // TCODE
    QString air;        // TCODE2
    QString island;     // TCODE3
};

// The first record (in ETC order) whose search text contains the postcode
// without its "-"; without one, the first whose search text contains both the
// third and the second word of the address. An empty postcode or word is
// contained in nothing, so a delivery with neither gets no code. A shop
// without the courier's list (no ZNSONGTR.DBF in either place) gets no code
// either, and no error: every new shop's first deliveries look codes up.
BranchCode LookupBranch(const QString& dataFolder, const QString& postcode, const QString& address);

// The four leading words of an address as the lookup splits it.
struct AddressWords {
    QString w1, w2, w3, w4;
};
AddressWords splitAddressWords(const QString& address);

} // namespace qb::orders
