#pragma once
// The command line of a benchmark, looked at before it does any work:
// --help (or -h) prints its usage on the standard output and ends it with
// status 0; an argument it does not know, a value it cannot take, or too many
// or too few of its plain arguments end it with a message and its usage on
// the standard error and status 2. Only the shape is checked here: what the
// values mean stays the program's own.
//
//   bench_args::check(argc, argv, {"usage: prog [N] [--only=ID,...]", {{"--only", Value::Joined}}, "n"});
//
// Plain arguments are described by one letter each, in their order: 'n' a
// whole number above 0, 't' any text not starting with '-'. With `rest`, what
// follows the last plain argument belongs to someone else (the command line
// of a program the benchmark starts) and is not looked at.
// Plain C++ (no Qt): startup_watch uses it too.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench_args {

enum class Value {
    None,     // a switch: "--exclusive"
    Joined,   // "--only=a,b"
    Separate, // "--timeout 5"
};

struct Option {
    const char* name; // with its dashes: "--only"
    Value value = Value::None;
};

struct Usage {
    const char* text;              // the usage lines, the first "usage: PROGRAM ..."
    std::vector<Option> options;   // every option the program takes, those it gives itself too
    const char* plain = "";        // the plain arguments: 'n' or 't' each
    int required = 0;              // how many of them must be given
    bool rest = false;             // what follows the last plain argument is not looked at
};

namespace detail {

inline bool wholeNumber(const std::string& s) {
    if (s.empty() || s.size() > 18 || s[0] == '0') return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

[[noreturn]] inline void refuse(const char* program, const std::string& why, const Usage& u) {
    std::fprintf(stderr, "%s: %s\n%s\n", program, why.c_str(), u.text);
    std::exit(2);
}

} // namespace detail

// `args` without the program's name.
inline void check(const char* program, const std::vector<std::string>& args, const Usage& u) {
    const std::size_t plainMax = std::strlen(u.plain);
    std::size_t plain = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s\n", u.text);
            std::fflush(stdout);
            std::exit(0);
        }
        if (a.size() > 1 && a[0] == '-') {
            const Option* found = nullptr;
            bool joined = false;
            for (const Option& o : u.options) {
                const std::size_t n = std::strlen(o.name);
                if (a.compare(0, n, o.name) != 0) continue;
                if (a.size() == n) {
                    found = &o;
                } else if (a[n] == '=') {
                    found = &o;
                    joined = true;
                } else {
                    continue;
                }
                break;
            }
            if (!found) detail::refuse(program, "unknown argument \"" + a + "\"", u);
            switch (found->value) {
            case Value::None:
                if (joined) detail::refuse(program, std::string(found->name) + " takes no value", u);
                break;
            case Value::Joined:
                if (!joined || a.size() == std::strlen(found->name) + 1)
                    detail::refuse(program, std::string(found->name) + " wants a value: " + found->name + "=...", u);
                break;
            case Value::Separate:
                if (joined || i + 1 >= args.size())
                    detail::refuse(program, std::string(found->name) + " wants a value after it", u);
                ++i;
                break;
            }
            continue;
        }
        if (plain >= plainMax) detail::refuse(program, "one argument too many: \"" + a + "\"", u);
        if (u.plain[plain] == 'n' && !detail::wholeNumber(a))
            detail::refuse(program, "\"" + a + "\" is no whole number above 0", u);
        ++plain;
        if (u.rest && plain == plainMax) break;
    }
    if (plain < std::size_t(u.required)) detail::refuse(program, "arguments missing", u);
}

inline void check(int argc, char** argv, const Usage& u) {
    const char* program = argc > 0 ? argv[0] : "benchmark";
    if (const char* slash = std::strrchr(program, '/')) program = slash + 1;
    check(program, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), u);
}

} // namespace bench_args
