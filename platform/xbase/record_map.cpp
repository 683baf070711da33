#include "platform/xbase/record_map.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

// A fault inside a guarded stretch (the file was cut short under it) reads
// zeros from then on; faults elsewhere go to whatever handled them before.
// The innermost guard of this thread's pass, if one runs.
thread_local MappingGuard* t_guard = nullptr;
struct sigaction g_previous;
std::once_flag g_installed;

void onBusFault(int sig, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MappingGuard* g = t_guard; g; g = g->outer()) {
        // Returning retries the read, which now finds zeros.
        if (g->covers(address) && g->zeroPageAt(address)) return;
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    // The default action: returning retries the access, which now ends the process.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
}

void installHandler() {
    std::call_once(g_installed, [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusFault;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        ::sigaction(SIGBUS, &sa, &g_previous);
    });
}

} // namespace

MappingGuard::MappingGuard(const char* begin, std::size_t length)
    : m_begin(reinterpret_cast<std::uintptr_t>(begin)), m_end(m_begin + length),
      m_page(std::uintptr_t(::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096)), m_outer(t_guard) {
    installHandler();
    t_guard = this;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

MappingGuard::~MappingGuard() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_guard = m_outer;
}

bool MappingGuard::zeroPageAt(std::uintptr_t address) {
    // mmap is a plain system call, safe in a handler.
    void* page = reinterpret_cast<void*>(address & ~(m_page - 1));
    if (::mmap(page, m_page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) return false;
    m_faulted = 1;
    return true;
}

} // namespace qb::xbase
