/*
 * Hands every caller the same settings object, built with its defaults on first call.
 */
#include "platform/xbase/environment.h"

namespace qb::xbase {

Environment& environment() {
    static Environment env;
    return env;
}

} // namespace qb::xbase
