#pragma once
// The maker's web endpoints the delivery window posts to: the tracking relay
// that finds a delivery's waybill number at the courier, and the membership
// report sent after the courier settings are saved. Both are form posts with
// the services' content type and user agent, bounded by a time-out; a request
// that fails counts as the endpoint's fixed failure reply.

#include <QString>

#include <chrono>
#include <optional>

namespace qb::orders {

inline constexpr std::chrono::seconds kCourierWebTimeout{10};

// The relay's reply for a delivery (userID, userPwd, fixTakeNo = the line key
// trimmed, posted in UTF-8 to <host>/tarvo/trace.asp); "-1|접속오류" when the
// request fails.
QString TrackDelivery(const QString& host, const QString& userId, const QString& password,
                      const QString& deliveryKey);
QString trackingFailedReply();

// What a tracking reply means for the delivery. A reply beginning "-1" is the
// relay's refusal; anything else is a waybill number only when it is shaped
// like one (waybillNumberOf). No number: the delivery's stored number stays
// and the user reads trackingReplyText.
std::optional<QString> trackedWaybillNumber(const QString& reply);
// What went wrong with a reply that gave no number and what to do, in Korean,
// the reply itself following in brackets.
QString trackingReplyText(const QString& reply);

// The membership report: MODE "GUEST", SERI the installation identifier,
// OTAKIS "L", OTAKID the courier user id (SERI and OTAKID through the URL
// encoder), to <host>/call/csprogram/csMemCall.asp. The reply tells the
// program nothing; false when the request failed. Nothing else is touched.
bool ReportTarvoMember(const QString& host, const QString& seri, const QString& userId);

} // namespace qb::orders
