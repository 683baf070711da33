/*
 * Reads and writes a company's row of detail values, and the captions that go with them in an INI
 * file. Value n maps to a caption key, a table field and a pick column through one two-digit
 * suffix, so the three stay in step. Loading and saving each open their own DataSet and find the
 * row with seekDetails; the RecordImage filled by LoadDetails is meant to come back to
 * SaveDetails, which uses it to notice that the row has changed in between.
 */
#include "company/people/DetailRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"


namespace qb::company {

using tables::DataSet;

namespace {

const QString kDetailSection = QStringLiteral("FORM");
const QString kDetailKeyField = QStringLiteral("ZNCOM01");

QString detailLogDir(const QString& dataFolder) {
    return paths::join(dataFolder, QStringLiteral("LOG"));
}

QString detailIniPath(const QString& dataFolder) {
    return paths::join(detailLogDir(dataFolder), QStringLiteral("ZNCOM.INI"));
}

// The suffix runs one ahead of the value, because field 01 is the company key: value 1 gives "02"
// and value 20 gives "21".
QString detailTwoDigits(int n) {
    return QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
}

// The live row of a company: the data set stands on it.
bool seekDetails(DataSet& ds, const QString& corpKey) {
    return ds.seek(corpKey) && !ds.eof() && !ds.deleted() && ds.field(kDetailKeyField) == corpKey;
}

void openDetails(const QString& dataFolder, DataSet& ds) {
    OpenZNCOM(dataFolder, ds, false, false);
    // seekDetails looks up the company key, so the order on that field must be selected before it
    // is called.
    ds.setOrderTag(kDetailKeyField);
}

} // namespace

QString detailCaptionKey(int n) {
    return QStringLiteral("FLD") + detailTwoDigits(n);
}

QString detailDefaultCaption(int n) {
    static const QStringList named = {"Computer",  "MainBoard", "HardDisk", "VideoCard", "Monitor",
                                      "I/O Card",  "Modem/Lan", "SoundCard", "CD Drive", "Printer"};
    if (n >= 1 && n <= named.size()) return named[n - 1];
    // Values past the ten named ones count from 1 again, padded with a blank: 11 gives "ETC( 1)"
    // and 20 gives "ETC(10)".
    return QStringLiteral("ETC(%1)").arg(n - named.size(), 2, 10, QLatin1Char(' '));
}

QString detailField(int n) {
    return QStringLiteral("ZNCOM") + detailTwoDigits(n);
}

QString detailPickColumn(int n) {
    return QStringLiteral("ZNCOMT") + detailTwoDigits(n);
}

QStringList LoadDetailCaptions(const QString& dataFolder) {
    const IniFile ini(detailIniPath(dataFolder));
    QStringList captions;
    for (int n = 1; n <= kDetailCount; ++n)
        captions << ini.readString(kDetailSection, detailCaptionKey(n), detailDefaultCaption(n));
    return captions;
}

bool SaveDetailCaptions(const QString& dataFolder, const QStringList& captions) {
    paths::makeDir(detailLogDir(dataFolder));
    QList<IniEntry> entries;
    for (int n = 1; n <= kDetailCount; ++n)
        entries.append({detailCaptionKey(n), captions.value(n - 1)});
    return writeIniEntries(detailIniPath(dataFolder), kDetailSection, entries);
}

QStringList LoadDetails(const QString& dataFolder, const QString& corpKey, tables::RecordImage* shown) {
    DataSet ds;
    openDetails(dataFolder, ds);
    const bool found = seekDetails(ds, corpKey);
    // Without a live row the caller's image is reset, so nothing of an earlier company stays in
    // it.
    if (shown) *shown = found ? ds.image() : tables::RecordImage();
    QStringList values;
    for (int n = 1; n <= kDetailCount; ++n)
        values << (found ? detailPick(xTrim(ds.field(detailField(n)))) : QString());
    return values;
}

void SaveDetails(const QString& dataFolder, const QString& corpKey, const QStringList& values,
                 const tables::RecordImage* shown) {
    DataSet ds;
    openDetails(dataFolder, ds);
    const bool found = seekDetails(ds, corpKey);
    // The image is handed over before the write, together with whether the row still exists, so
    // that a change or a deletion since it was shown can stop the save.
    if (shown) ds.keepShownRow(*shown, found);
    const DataSet::Writer write = [&](DataSet& d) {
        // The key is written along with the values, since an appended row has none yet. A list
        // shorter than the count stores blanks for the rest.
        d.setField(kDetailKeyField, corpKey);
        for (int n = 1; n <= kDetailCount; ++n)
            d.setField(detailField(n), values.value(n - 1));
    };
    if (found)
        ds.change(write);
    else
        ds.append(write);
}

QString detailPick(const QString& entry) {
    QString rest, first;
    xSplitText(entry, 0, kDetailWidth, rest, first);
    return xTrimRight(first);
}

} // namespace qb::company
