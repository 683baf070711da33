// dbftool: looks into the tables of a data folder.
//   dbftool dump [--password=PW] TABLE.DBF

#include "platform/xbase/dump.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* kUsage =
    "usage: dbftool dump [--password=PW] TABLE.DBF\n"
    "\n"
    "  dump   prints the table's header ([dbf-header]) and every record ([records]),\n"
    "         memos as length and MD5, text as escaped CP949 bytes\n"
    "\n"
    "  --password=PW   the password of an encrypted table\n";

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "dbftool: %s\n\n", problem);
    std::fputs(kUsage, problem ? stderr : stdout);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty()) return usage("no command given");
    if (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help")) return usage(nullptr);
    const QString command = args.takeFirst();
    if (command != QLatin1String("dump")) return usage(qPrintable(QStringLiteral("unknown command '%1'").arg(command)));
    QByteArray password;
    QString file;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--password="))) {
            password = a.mid(11).toLocal8Bit();
        } else if (a.startsWith(QLatin1Char('-'))) {
            return usage(qPrintable(QStringLiteral("unknown option '%1'").arg(a)));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage("dump takes one table");
        }
    }
    if (file.isEmpty()) return usage("dump needs a table file");
    qb::xbase::Result<QByteArray> out = qb::xbase::dump::table(file, password);
    if (!out) {
        std::fprintf(stderr, "dbftool: %s\n", qPrintable(out.status().message()));
        return 1;
    }
    std::fwrite(out.value().constData(), 1, size_t(out.value().size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
