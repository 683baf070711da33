#pragma once
// Why the last write of an INI file (IniFile, writeIniEntries) on this thread
// failed: an errno value, 0 when it went through. The settings messages give
// it as the reason (qb::fileio::failureReason).

namespace qb {

int iniWriteError();

} // namespace qb
