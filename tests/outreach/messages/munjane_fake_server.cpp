// The Munjane text-message service on its own, for trying the text windows by
// hand: prints "MunjaneHost=http://127.0.0.1:PORT" (the value of
// <program>\LOG\ZNUSER.INI [SMS] MunjaneHost) and serves until its input
// closes; then lists on stderr the texts it took. Any account logs in, the
// balance is 100,000 won, and every receiver of a send is taken.
// Usage: sleep 600 | munjane_fake_server
#include "common/fake_http_server.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The number of receivers in a send's form body: the "|"-separated numbers of sRecv.
int receivers(const std::string& body) {
    const std::string key = "sRecv=";
    std::size_t at = body.find(key);
    if (at != 0) at = body.find("&" + key);
    if (at == std::string::npos) return 0;
    at = body.find('=', at) + 1;
    const std::string value = body.substr(at, body.find('&', at) - at);
    if (value.empty()) return 0;
    int count = 1;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '|') ++count;
        if (value.compare(i, 3, "%7C") == 0 || value.compare(i, 3, "%7c") == 0) ++count;
    }
    return count;
}

} // namespace

int main() {
    qbtest::FakeHttpServer web;
    web.reply("/csmember/Login_proc.asp", {200, "1|C0001"});
    web.reply("/csmember/CashCheck_proc.asp", {200, "1|100000|18.00|45.00|110.00|0"});
    web.reply("/csmember/csUpload.asp", {200, "1|picture.jpg"});
    for (const char* route : {"/csmember/SendMsg_Proc.asp", "/csmember/SendGroupMsg_Proc.asp"})
        web.handle(route, [](const qbtest::RecordedRequest& r) {
            const int n = std::max(1, receivers(r.body));
            return qbtest::HttpReply{200, "1|" + std::to_string(n) + "|0"};
        });
    std::printf("MunjaneHost=%s\n", web.url().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    for (const qbtest::RecordedRequest& r : web.requests())
        std::fprintf(stderr, "%s %s\n", r.path.c_str(), r.body.c_str());
    return 0;
}
