// xModule, record queries.
#include "core/xModuleQuery.h"

QString xNoQuotes(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

// Inner quotes go first: a"b gives "ab", and an empty text gives "".
QString xQuoted(const QString& text) {
    return QLatin1Char('"') + xNoQuotes(text) + QLatin1Char('"');
}
