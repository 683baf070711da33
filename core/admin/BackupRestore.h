#pragma once
// The restore of a backup archive into the data folder: all or nothing.
//
// Before anything in the data folder changes, every entry is checked and
// decrypted into a staging folder beside the data (same file system): an
// archive that cannot be read, a wrong password, a damaged entry, a name that
// would land outside the data folder (absolute, a drive, "..", "\" counting
// as a separator, or a folder that is a link leading out) or a link entry
// refuses the whole archive; so does a table of the archive that another PC
// or window has open. Then the files move into place, each landing on the
// file or folder of the same name whatever its case ("SYS" on "sys"); the
// files they replace are kept until all are in and put back on any failure.
//
// Index files are not restored: the index of every restored table goes, and
// the table rebuilds it at its next open.

#include "platform/zip/zip.h"

#include <QString>

namespace qb::admin {

struct RestoreResult {
    bool restored = false;
    int files = 0;   // the files put in place
    QString message; // why nothing was restored
};

RestoreResult restoreArchive(const QString& archive, const QString& dataFolder,
                             const zip::Progress& progress = {});

} // namespace qb::admin
