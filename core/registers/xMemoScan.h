#pragma once
// The memo search (the company part's window) as the customer register opens
// it. The window lies above the register's layer, so the register calls the
// entry below; the company part installs what runs it when the program starts
// (qb::company::install). Without an installed runner the register's item
// stays disabled.

#include "core/main/xModuleHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

// Which memos to search and whose: the owners' table (its open routine), the
// three-letter prefix of the memo files, which is also the table's name, the
// seven fields shown with a hit (number, which is also the tag to seek, name,
// information, telephone 1, telephone 2, address 1, address 2), and the hook
// that opens an owner's card from a hit.
struct TMemoScanOwners {
    TOpenMasterTableProc OpenMasterTable = nullptr;
    QString MemoPrefix;
    QStringList ScanFields;
    TOpenRecordEvent OnOpenRecord;
};

// Shows the memo search over the owners (non-modal).
using TMemoScanRunner = std::function<void(const TMemoScanOwners& owners)>;

// Installs the runner; returns the one it replaces (an empty one removes it).
TMemoScanRunner setMemoScanRunner(TMemoScanRunner runner);
bool xMemoScanReady();
// Runs the installed runner; false when none is installed.
bool xShowMemoScan(const TMemoScanOwners& owners);
