#pragma once
// Our modules: small shared libraries of this build that carry what only some
// features need (the internet clients on libcurl, zip archives, spreadsheet
// reading, barcodes, the web engine), loaded at their first use so that a
// program's start loads none of their libraries.
//
// A module "name" is the file libname.so beside the running program, else in
// the build's folder of programs (tests and programs run from the build tree).
// It exports one C function, its entry, that hands out what it offers.

#include <QString>

namespace qb::modules {

// The entry `symbol` of module `name`, the module loaded at the first call and
// kept for the process; safe from any thread. Null when the module cannot be
// loaded or lacks the entry; `error` then gets missingText().
void* entry(const char* name, const char* symbol, QString* error = nullptr);

// The operator's message for a module that cannot be loaded.
QString missingText(const QString& name, const QString& reason);

// entry() as the entry's function type: the entry `symbol` called once and its
// answer kept, e.g. `const Calls* c = table<Calls>("qbzip", "qbZipCalls", &error)`.
template <typename T> const T* table(const char* name, const char* symbol, QString* error = nullptr) {
    using Entry = const T* (*)();
    auto* e = reinterpret_cast<Entry>(entry(name, symbol, error));
    return e ? e() : nullptr;
}

} // namespace qb::modules
