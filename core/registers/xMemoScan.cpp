// The entry of the memo search and its runner.
#include "core/registers/xMemoScan.h"

#include <utility>

namespace {

TMemoScanRunner& memoScanRunner() {
    static TMemoScanRunner runner;
    return runner;
}

} // namespace

TMemoScanRunner setMemoScanRunner(TMemoScanRunner runner) {
    return std::exchange(memoScanRunner(), std::move(runner));
}

bool xMemoScanReady() {
    return bool(memoScanRunner());
}

bool xShowMemoScan(const TMemoScanOwners& owners) {
    // A copy: the window may replace the runner while it runs.
    const TMemoScanRunner run = memoScanRunner();
    if (!run) return false;
    run(owners);
    return true;
}
