/*
 * Gives telephone lines their display names: the constructor fills two tables with defaults, and
 * LineName picks by index between those tables, a composed name and the caller's own text.
 */
#include "callerid/CallerSettings.h"

namespace qb::callerid {

TCallerSettings::TCallerSettings() {
    for (int port = 1; port <= 5; ++port)
        for (int line = 1; line <= 5; ++line)
            CIDN[port - 1][line - 1] = QStringLiteral("회선%1x%2").arg(port).arg(line);
    for (int i = 6; i <= 20; ++i)
        CIDx[i - 6] = QStringLiteral("회선%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Group 2 with index 21 gives "회선2x21"; index 6 reads CIDx[0]; index 0 or less returns lineName.
QString TCallerSettings::LineName(int group, int index, const QString& lineName) const {
    if (index >= 21) return QStringLiteral("회선%1x%2").arg(group).arg(index, 2, 10, QLatin1Char('0'));
    if (index >= 6) return CIDx[index - 6];
    if (index >= 1) {
        // A service reports no port; its lines 1..5 take the first port's names.
        const int port = group >= 1 && group <= 5 ? group : 1;
        return CIDN[port - 1][index - 1];
    }
    return lineName;
}

} // namespace qb::callerid
