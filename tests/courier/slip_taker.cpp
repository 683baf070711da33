// Takes waybill numbers one by one as the control does and prints them, one
// a line: two of these at once show that two programs never share one.
// Usage: slip_taker <settings folder> <count> <user id> <password>
#include "courier/service/TarvoService.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    qb::courier::TarvoIni ini(QString::fromLocal8Bit(argv[1]));
    const qb::courier::TarvoEdiService edi(ini.descriptionUrl(), ini.timeout());
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const qb::courier::SlipResult r = qb::courier::takeWaybillNumber(
            ini, edi, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        if (r.failure.failed()) {
            std::fprintf(stderr, "%d %s\n", r.failure.code, r.failure.description.toUtf8().constData());
            return 1;
        }
        std::printf("%s\n", r.number.toLatin1().constData());
    }
    return 0;
}
