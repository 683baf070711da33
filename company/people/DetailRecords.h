#pragma once
// DetailRecords: the other details of a company (ZNCOM.DBF, one row of twenty
// values under the company's number + "C"), the captions the shop gives them
// (<data>\LOG\ZNCOM.INI [FORM], shared by every PC) and the pick lists of the
// first twelve values (ZNCOMT.DBF, one column per value, edited as a code list).

#include <QString>
#include <QStringList>

namespace qb::tables {
struct RecordImage;
}

namespace qb::company {

inline constexpr int kDetailCount = 20;
inline constexpr int kDetailPickCount = 12;
inline constexpr int kDetailWidth = 20;

// The INI key of value n (1 to 20): "FLD02" to "FLD21".
QString detailCaptionKey(int n);
// The caption value n has out of the box.
QString detailDefaultCaption(int n);
// The field of value n in ZNCOM.DBF ("ZNCOM02" ...), and the column of its
// pick list in ZNCOMT.DBF ("ZNCOMT02" ...; values 1 to 12 only).
QString detailField(int n);
QString detailPickColumn(int n);

// The twenty captions as ZNCOM.INI holds them (a key present but empty gives
// an empty caption), and their save; the LOG folder is made when missing.
QStringList LoadDetailCaptions(const QString& dataFolder);
bool SaveDetailCaptions(const QString& dataFolder, const QStringList& captions);

// The twenty values of a company, trimmed; twenty blanks without a live row.
// `shown` takes the row as read, the start of a change of it (none: recNo 0).
QStringList LoadDetails(const QString& dataFolder, const QString& corpKey,
                        tables::RecordImage* shown = nullptr);
// Writes the twenty values into the company's row, appending it when there
// is none. With the row as it was shown, another user's change of it since,
// or its deletion, writes nothing (kit::RecordChanged, kit::RecordDeleted).
void SaveDetails(const QString& dataFolder, const QString& corpKey, const QStringList& values,
                 const tables::RecordImage* shown = nullptr);

// A pick for a value's box: the entry's first twenty bytes, never cutting a
// double-byte character, trailing blanks dropped.
QString detailPick(const QString& entry);

} // namespace qb::company
