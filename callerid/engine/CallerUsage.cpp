#include "callerid/engine/CallerUsage.h"

#include "platform/net/form_encoding.h"

#include <QThreadPool>

namespace qb::callerid {

std::vector<std::pair<QString, QString>> CallerUsageFields(const TCallerSettings& s, const QString& seri,
                                                           const QDate& today) {
    return {{QStringLiteral("MODE"), QStringLiteral("GUEST")},
            {QStringLiteral("SERI"), seri},
            {QStringLiteral("PCIDIS"), s.CIDNO ? QStringLiteral("X") : s.CIDIS},
            {QStringLiteral("KTOAIS"), s.KTOn ? QStringLiteral("H") : QStringLiteral("X")},
            {QStringLiteral("KTOALM"), today.toString(QStringLiteral("yyyy.MM.dd"))},
            {QStringLiteral("KTOAID"), s.KTUserID}};
}

namespace {

// Posts the fields to <host><path> on a pool thread; false when no host is set.
bool postCallerReport(const QString& host, const QString& path,
                      const std::vector<std::pair<QString, QString>>& fields) {
    if (host.trimmed().isEmpty()) return false;
    net::FormPost post;
    post.url = (host + path).toStdString();
    for (const auto& [name, value] : fields) {
        // The identifier and the user id go through the services' URL encoder.
        const bool encoded = name == QLatin1String("SERI") || name == QLatin1String("KTOAID");
        post.fields.push_back({name.toStdString(), value.toStdString(), encoded});
    }
    // The reply, or the fixed failure reply, tells the program nothing.
    QThreadPool::globalInstance()->start([post = std::move(post)] { (void)net::postForm(post, kCallerUsageTimeout); });
    return true;
}

} // namespace

bool PostCallerUsage(const QString& host, const TCallerSettings& s, const QString& seri, const QDate& today) {
    return postCallerReport(host, QStringLiteral("/call/csprogram/csMemCall.asp"),
                            CallerUsageFields(s, seri, today));
}

bool PostKtLines(const QString& host, const QString& seri, const QStringList& lines) {
    return postCallerReport(host, QStringLiteral("/call/csprogram/csMemCallQook.asp"),
                            {{QStringLiteral("MODE"), QStringLiteral("GUEST")},
                             {QStringLiteral("SERI"), seri},
                             {QStringLiteral("KTOATL"), lines.join(QLatin1Char(','))}});
}

} // namespace qb::callerid
