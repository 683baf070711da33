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
// Index files are not restored: the index of every restored table goes, with
// the engine's intent log beside it (".NSJ"), and the table rebuilds it at its
// next open.
//
// A restore that stops half-way (the PC loses power, the program is killed)
// is ended by the next restore or the next start of the program: before the
// first move the restore writes every move it will make, and how to undo it,
// to a journal in its staging folder ".qb-restore-*" and syncs it. A journal
// found later is undone (the folder as it was before that restore) or, when
// every restored file is already in place, finished; either way the user is
// told what was done.

#include "platform/zip/zip.h"

#include <QString>

#include <functional>

namespace qb::admin {

struct RestoreResult {
    bool restored = false;
    int files = 0;     // the files put in place
    QString message;   // why nothing was restored
    QString recovered; // an earlier, interrupted restore ended first (see recoverRestores)
};

RestoreResult restoreArchive(const QString& archive, const QString& dataFolder,
                             const zip::Progress& progress = {});

// Ends the restores of the data folder that stopped before their end. A
// staging folder whose restore still runs (here or on another PC) is left
// alone (`busy`); one without a journal stopped before its first move and is
// removed. `message` says in Korean what was done (empty: nothing was
// found); when a folder could not be put back (`failed`), its originals stay
// in the staging folder with the journal for the next try.
struct RestoreRecovery {
    bool undone = false;
    bool finished = false;
    bool failed = false;
    bool busy = false;
    QString message;
};
RestoreRecovery recoverRestores(const QString& dataFolder);

// Tests stop a restore at a chosen move: called with -1 before the journal
// is written, with each move's number (from 0) before it is made, and with
// the number of moves after the last.
void setRestoreMoveHook(std::function<void(int)> hook);

} // namespace qb::admin
