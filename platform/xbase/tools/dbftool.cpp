// dbftool: looks into the tables of a data folder.
//   dbftool dump [--password=PW] TABLE.DBF
//   dbftool index TABLE.DBF [-]NAME=EXPR ...
//   dbftool check [--memo] TABLE.DBF

#include "platform/xbase/dump.h"
#include "platform/xbase/index_dump.h"
#include "platform/xbase/memo_check.h"
#include "platform/xbase/table_orders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Runs one of three commands on xbase tables and turns the outcome into the exit status. main
// takes the command word off the arguments and hands the rest to dump, index or check, whose
// return value becomes the status: 0 for success, 1 for a failure or a problem found in a table, 2
// for wrong usage. Each command reads all its arguments before it opens a table, so a mistyped one
// leaves the files untouched. Errors go to stderr through usage and fail, results to stdout
// through write.
const char* kUsage = "usage: dbftool dump [--password=PW] TABLE.DBF\n"
                     "       dbftool index TABLE.DBF [-]NAME=EXPR ...\n"
                     "       dbftool check [--memo] TABLE.DBF ...\n"
                     "\n"
                     "  dump   prints the table's header ([dbf-header]), every record ([records]),\n"
                     "         memos as length and MD5, text as escaped CP949 bytes, and each tag of\n"
                     "         its index ([tag i]): every key in order and a set of seeks\n"
                     "  index  builds tags into the table's index file (TABLE.NSX, created when\n"
                     "         missing); EXPR is a field or fields joined by \"+\"; a \"-\" before\n"
                     "         NAME makes the tag descending. The table is opened exclusively.\n"
                     "  check  walks every tag of each table's index and compares it with the\n"
                     "         records, and its free page list with the pages in use; exit status 1\n"
                     "         when they differ, the index file is damaged or has no tags, a tag's\n"
                     "         expression cannot be evaluated, or the header counts more records\n"
                     "         than the file holds, for any of the tables. Nothing is written.\n"
                     "\n"
                     "  --password=PW   the password of an encrypted table\n"
                     "  --memo          check also looks at the memo file: memos of records in its\n"
                     "                  free list, memos past its end, blocks two records share\n";

// A null `problem` means that help was asked for, so the text goes to stdout; otherwise it follows
// the complaint on stderr. The status is 2 either way, apart from the 1 of fail.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "dbftool: %s\n\n", problem);
    std::fputs(kUsage, problem ? stderr : stdout);
    return 2;
}

int fail(const QString& message) {
    std::fprintf(stderr, "dbftool: %s\n", qPrintable(message));
    return 1;
}

// The length is passed along, so zero bytes in the output do not cut it short. Flushing here, not
// at exit, lets a flush that fails still become status 1.
int write(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int dump(const QStringList& args) {
    QByteArray password;
    QString file;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--password="))) {
            // 11 is the length of "--password=", so "--password=abc" leaves "abc". When the option
            // is repeated, the last one counts.
            password = a.mid(11).toLocal8Bit();
        } else if (a.startsWith(QLatin1Char('-'))) {
            // A table whose name starts with "-" ends up here too; it can be given with a folder,
            // as in "./-A.DBF". The temporary behind qPrintable lives until usage has returned.
            return usage(qPrintable(QStringLiteral("unknown option '%1'").arg(a)));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage("dump takes one table");
        }
    }
    if (file.isEmpty()) return usage("dump needs a table file");
    qb::xbase::Result<QByteArray> out = qb::xbase::dump::table(file, password);
    if (!out) return fail(out.status().message());
    // Nothing is printed until both parts are there, so a failure in the tags leaves stdout empty
    // instead of half a dump.
    qb::xbase::Result<QByteArray> tags = qb::xbase::dump::tags(file, password);
    if (!tags) return fail(tags.status().message());
    return write(out.value() + tags.value());
}

int index(const QStringList& args) {
    if (args.size() < 2) return usage("index needs a table file and at least one NAME=EXPR");
    QList<qb::xbase::TagDesc> tags;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString a = args[i];
        qb::xbase::TagDesc t;
        // Only the copy `a` loses its "-"; args[i] keeps it for the message below.
        if (a.startsWith(QLatin1Char('-'))) {
            t.descending = true;
            a.remove(0, 1);
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // The first "=" splits, and later ones stay in the expression. "A=B" has eq 1 and size 3
        // and passes; "=B" (eq 0), "AB" (eq -1) and "A=" (eq 1, the last place) are refused.
        if (eq <= 0 || eq == a.size() - 1)
            return usage(qPrintable(QStringLiteral("'%1' is not NAME=EXPR").arg(args[i])));
        t.name = a.left(eq).toLatin1();
        t.keyExpr = a.mid(eq + 1).toLatin1();
        tags.append(t);
    }
    const QFileInfo fi(args[0]);
    qb::xbase::Table table;
    qb::xbase::Status s = table.open(fi.path(), fi.fileName(), qb::xbase::OpenMode::Exclusive);
    if (!s) return fail(s.message());
    qb::xbase::TableOrders orders(table);
    s = orders.createTags(tags);
    // Both closes run even when createTags failed, the index before the table it belongs to. The
    // statuses are looked at only afterwards, and the earliest failure is the one reported.
    qb::xbase::Status c = orders.closeIndex();
    qb::xbase::Status t = table.close();
    if (!s) return fail(s.message());
    if (!c) return fail(c.message());
    if (!t) return fail(t.message());
    return 0;
}

// `named`: several tables are checked, and each problem says which it is.
int checkTable(const QString& file, bool memo, bool named) {
    const QFileInfo fi(file);
    qb::xbase::Table table;
    qb::xbase::Status s = table.open(fi.path(), fi.fileName(), qb::xbase::OpenMode::Shared);
    if (!s) return fail(s.message());
    qb::xbase::TableOrders orders(table);
    qb::xbase::Result<QStringList> r = orders.check();
    if (!r) return fail(r.status().message());
    QStringList problems = r.value();
    // A file cut short under its header: the next append is refused.
    qb::xbase::Result<QString> counted = table.recordCountProblem();
    if (!counted) return fail(counted.status().message());
    // The problem gets the table's path here, so the loop that prints the lines does not add it
    // again.
    if (!counted.value().isEmpty()) problems.prepend(table.path() + QStringLiteral(": ") + counted.value());
    QByteArray out;
    if (problems.isEmpty())
        out = QByteArray::number(orders.tagCount()) + " tags of " + orders.indexPath().toUtf8() +
              " match the records\n";
    // The line about matching tags is already in `out`, so it still appears when only the memos
    // have problems.
    if (memo) {
        qb::xbase::Result<QStringList> m = qb::xbase::checkMemos(table);
        if (!m) return fail(m.status().message());
        if (m.value().isEmpty() && !table.memoPath().isEmpty())
            out += "the memos of " + table.memoPath().toUtf8() + " agree with the records\n";
        problems << m.value();
    }
    for (const QString& line : problems)
        out += (named && !line.startsWith(table.path()) ? table.path() + QStringLiteral(": ") + line : line)
                   .toUtf8() +
               '\n';
    const int w = write(out);
    return problems.isEmpty() ? w : 1;
}

// Each table in turn, all of them even after one that fails.
int check(const QStringList& args) {
    // Options are gathered before any table is checked, so --memo applies to every table wherever
    // it stands.
    bool memo = false;
    QStringList files;
    for (const QString& a : args) {
        if (a == QLatin1String("--memo"))
            memo = true;
        else if (a.startsWith(QLatin1Char('-')))
            return usage(qPrintable(QStringLiteral("unknown option '%1'").arg(a)));
        else
            files << a;
    }
    if (files.isEmpty()) return usage("check needs a table file");
    int status = 0;
    // The worst status is kept: 0, 1, 0 gives 1.
    for (const QString& file : files)
        status = std::max(status, checkTable(file, memo, files.size() > 1));
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // This has to come before args[0] is read, which an empty list does not have.
    if (args.isEmpty()) return usage("no command given");
    // Help is known only as the first word; "dump --help" reaches dump, which refuses it as an
    // unknown option.
    if (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help")) return usage(nullptr);
    const QString command = args.takeFirst();
    if (command == QLatin1String("dump")) return dump(args);
    if (command == QLatin1String("index")) return index(args);
    if (command == QLatin1String("check")) return check(args);
    return usage(qPrintable(QStringLiteral("unknown command '%1'").arg(command)));
}
