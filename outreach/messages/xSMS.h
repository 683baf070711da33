#pragma once
// xSMS: the dispatcher of text-message requests. xSMSSend (core/requests/xSMSRequest.h)
// reaches it once the program block has called qb::outreach::install(): it
// takes this PC's default sender and gateway from ZNUSER.INI [SMS], fills that
// gateway's send window from the request (one receiver, or a group built from
// the caller's table), shows it and, for an automatic request, sends at once
// and writes the outcome back into the request.
//
// The gateway windows are the TFormZNSmsCall windows registered in the window
// registry under their names ("FormZNSmsMunjane"); a gateway without a window
// shows nothing.

#include "core/requests/xSMSRequest.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb::outreach {

class TFormZNSmsCall;

// The chosen gateway: "0" when <program>\LOG does not exist, otherwise
// ZNUSER.INI [SMS] SMS as stored (default "5").
QString xSMSGateway();
// The default sender: ZNUSER.INI [SMS] UserTele when OKTele is "Y", else empty.
QString xSMSDefaultSender();

// The registered window of a gateway code; null when the code names no
// gateway or its window is not there.
TFormZNSmsCall* xSmsWindow(const QString& code);
// True when any gateway's window is registered.
bool xSmsWindowsReady();

// Marks the request's newest entry "*" (and counts it) when an earlier entry
// has the same number; `numbers` holds the numbers of the earlier entries and
// gets the new one.
void MarkDuplicate(TxSMS& request, QSet<QString>& numbers);

// Builds the entries of a mode "A" request from its table in one pass (with
// a progress window the user may stop; the entries so far are kept), and
// returns their list lines. Rows without a mobile number beginning "01" of at
// least 10 characters, and rows whose SMS flag is "0", are skipped. At most
// 69,999 entries: a further usable row stops the scan with a message through
// `note`. The table is left after its last row (or where the scan stopped).
QStringList BuildGroupList(TxSMS& request, const std::function<void(const QString&)>& note);
// Builds the group and hands it to the window.
void FillGroupList(TxSMS& request, TFormZNSmsCall& window);

// Copies a request into a gateway window, shows it and runs its automatic
// send; the outcome goes back into the request. (The four gateways' fills:
// their differences are the window's traits.)
void FillSmsWindow(TFormZNSmsCall& window, TxSMS& request, const QString& defaultSender, const QString& code);

// The dispatcher that install() puts behind xSMSSend.
class SmsDispatcher : public TSmsDispatcher {
  public:
    bool Ready() const override;
    void Send(TxSMS& request) override;
    void Show() override;
};

} // namespace qb::outreach
