#pragma once
// The usage report the caller-ID engine sends to the maker at each start of
// the call sources: a form post to <host>/call/csprogram/csMemCall.asp. It
// leaves the PC only when the shop has set a report host, runs on a thread
// of its own within a 5-second limit, and its reply and failure are not used:
// the start never waits for it and never reports it.

#include "callerid/engine/CallerSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <utility>
#include <vector>

namespace qb::callerid {

inline constexpr std::chrono::seconds kCallerUsageTimeout{5};

// The report's fields in order: MODE, SERI, PCIDIS, KTOAIS, KTOALM, KTOAID.
std::vector<std::pair<QString, QString>> CallerUsageFields(const TCallerSettings& s, const QString& seri,
                                                           const QDate& today);

// Posts the report in the background when `host` is set; false when nothing was sent.
bool PostCallerUsage(const QString& host, const TCallerSettings& s, const QString& seri, const QDate& today);

// The KT subscriber's lines to <host>/call/csprogram/csMemCallQook.asp (MODE,
// SERI, KTOATL the lines joined by ","), in the same way.
bool PostKtLines(const QString& host, const QString& seri, const QStringList& lines);

} // namespace qb::callerid
