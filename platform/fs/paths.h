#pragma once
// Folders and file names. Stored settings and the program's own names use the
// Windows forms ("<program>\LOG\ZNUSER.INI", upper-cased data folders); here
// they become native paths, and a name whose exact spelling is missing is
// found case-insensitively, one path component at a time.

#include <QString>

namespace qb::paths {

// The folder of the running program, with its trailing separator. Tests point
// it elsewhere with setProgramDir (an empty text restores the real one).
QString programDir();
void setProgramDir(const QString& dir);

// Backslashes become slashes; nothing else changes.
QString toNative(const QString& path);

// The existing file or folder that `path` names, matching each component
// case-insensitively when the exact spelling is missing. Components that do
// not exist at all are kept as given, so the result also serves to create.
QString resolve(const QString& path);

// toNative + resolve.
QString native(const QString& path);

// folder + separator + name, as plain concatenation (a folder that already ends
// in a separator gives a doubled one, which the file system accepts).
QString join(const QString& folder, const QString& name);

bool exists(const QString& path);
bool isDir(const QString& path);
// Creates the folder and its parents when missing; true when it exists afterwards.
bool makeDir(const QString& path);

// A data folder on another computer: a path written "\\server\share" or
// "//server/share", or one that lies on a network file system (NFS, CIFS/SMB,
// and the like) mounted here. A path that does not exist yet is judged by its
// nearest existing parent folder.
bool isNetworkPath(const QString& path);

// An open file that other computers may change underneath this one: it lies
// on a network file system (as above) or on a FUSE mount, which may be one.
// There a memory map of the file, and pages cached from it, need not show
// what another computer wrote.
bool isSharedAcrossComputers(int fd);
// The same for the file at `path` (false where it cannot be looked at).
bool isSharedAcrossComputers(const QString& path);

} // namespace qb::paths
