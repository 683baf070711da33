#pragma once
// Why the last write of an INI file (IniFile, writeIniEntries) on this thread
// that failed did fail: an errno value (0 while none has). The settings
// messages give it as the reason (qb::fileio::failureReason) right after the
// write they speak of failed.

namespace qb {

int iniWriteError();

} // namespace qb
