// The fake courier EDI service on its own, for trying the waybill control and
// the bridge by hand: prints "EdiHost=127.0.0.1:PORT" and serves the test
// account (56214930 / 3961) until its input closes.
// Usage: tarvo_fake_server < /dev/tty   (or: sleep 600 | tarvo_fake_server)
#include "courier/fake_tarvo_service.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    qbtest::FakeTarvoService edi;
    edi.addAccount("56214930", "3961", "56214930");
    edi.setTraceAnswer("TRUE\xCE\x9E"
                       "60000000012\xCE\x9E"
                       "배송완료");
    std::printf("EdiHost=%s\n", edi.host().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    for (const auto& c : edi.calls())
        std::fprintf(stderr, "%s (%zu arguments)\n", c.operation.c_str(), c.args.size());
    return 0;
}
