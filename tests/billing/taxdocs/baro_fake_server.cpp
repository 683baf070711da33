// The fake electronic tax-invoice service on its own, for trying the e-tax
// window by hand: prints "HOST=http://127.0.0.1:PORT" (the value of
// <data>\LOG\ZNETAX.INI [ETAX] HOST) and serves until its input closes; then
// lists the calls it got on stderr.
// Usage: sleep 600 | baro_fake_server
#include "fake_baro_service.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    qbtest::FakeBaroService baro;
    baro.setMember("2148612345", 1);
    std::printf("HOST=%s\n", baro.url().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    for (const auto& c : baro.calls())
        std::fprintf(stderr, "%s\n", c.operation.c_str());
    return 0;
}
