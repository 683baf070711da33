#include "apps/common/ProgramWiring.h"

#include "company/Company.h"
#include "core/kit/WindowRegistry.h"
#include "core/tables/uLibQB.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xOutreachWindows.h"
#include "core/requests/xSMSRequest.h"
#include "courier/printing/WaybillPrints.h"
#include "courier/control/vbTarvo.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestAll.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/customers/TFormQBGuestSort.h"
#include "orders/summaries/TFormQBGuestSum.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/customers/TQBPrt01.h"
#include "orders/customers/uLibQBPrt.h"
#include "outreach/Outreach.h"
#include "platform/seams/components.h"


#include <cstdlib>
#include <unistd.h>

namespace qb::apps {

namespace {

// The customer card's "개별문자": one receiver, to this PC's gateway window.
void wireGuestCardTexts(TFormQBGuest* guest) {
    // Without a gateway window the card's "개별문자" stays disabled.
    if (!xSMSReady()) return;
    TGuestCardLinks links = guest->Links();
    links.SendSms = [](TGuestCardLinks::Table&, const QString& name, const QString& mobile) {
        TxSMS request = xSMSPerson(name, mobile);
        xSMSSend(request);
    };
    guest->SetLinks(std::move(links));
}

// The customer card's windows of other parts.
void wireGuestCard(TFormQBGuest* card) {
    TGuestCardLinks cardLinks = card->Links();
    cardLinks.OpenOrderWindow = [](QWidget* owner, const TOrderWindowArgs& a) {
        qb::orders::OpenOrderWindow(owner, a.Caller, a.Mode, a.GuestNo, a.OrderNo);
    };
    // " 오더관리[F12]": the customer's order history, shown first and then loaded.
    cardLinks.ShowGuestOrders = [](const QString& number, const QString& name) {
        auto* history = qb::kit::WindowRegistry::instance().find<TFormQBGuestSum>(QStringLiteral("FormQBGuestSum"));
        if (!history) return;
        history->show();
        history->raise();
        history->activateWindow();
        history->LoadGuestOrders(number, name);
    };
    // The customer's documents, picture and business registration.
    cardLinks.OpenDocuments = qb::company::OpenDocuments;
    cardLinks.ShowImage = [](const QString& number, const QString& name, const QString& address,
                             const QString& detail) { qb::company::ShowOwnerImage(number, name, address, detail); };
    cardLinks.OpenBusinessInfo = qb::company::OpenBusinessInfo;
    cardLinks.SendMail = [](const QString& name, const QString& address) { xMailSend(xMailOne(name, address)); };
    // A customer's anniversaries copy the customer's addressee data (found by number).
    if (xAnniversariesReady())
        cardLinks.OpenAnniversaries = [](QWidget* owner, const QString& ownerKey, const QString& ownerName) {
            xShowAnniversaries(owner, {ownerKey, ownerName, OpenQBM, QStringLiteral("QBM01"),
                                       qb::orders::FillGuestDMRecord});
        };
    if (xCallsReady())
        cardLinks.ShowCalls = [](QWidget* owner, const QString& kind, const QString& number) {
            xShowCalls(owner, kind, number);
        };
    // The register's sort and full list, and the card print of the customer shown.
    cardLinks.SortGuests = [](QWidget* owner, TGuestCardLinks::Table& guests) {
        TFormQBGuestSort sort(owner);
        sort.setTable(&guests);
        sort.exec();
    };
    const auto refreshRegister = [] {
        // A register not made yet reads the customers when it is.
        if (auto* r = qobject_cast<TFormQBGuestRep*>(
                qb::kit::WindowRegistry::instance().findMade(QStringLiteral("FormQBGuestRep"))))
            r->RefreshRegister();
    };
    // The full list deletes customers too: the register follows.
    cardLinks.AllGuests = [refreshRegister](QWidget* owner, TGuestCardLinks::Table& guests) {
        TFormQBGuestAll all(guests, owner);
        all.exec();
        refreshRegister();
    };
    cardLinks.PrintGuestCard = [](QWidget*, TGuestCardLinks::Table& guests) {
        TQBPrt01 print(guests);
        print.Run(QStringLiteral("거래처카드 인쇄"));
    };
    cardLinks.RefreshRegister = refreshRegister;
    card->SetLinks(std::move(cardLinks));
}

} // namespace

void PrepareWebPages() {
    // Chromium's sandbox refuses to run as root; the embedded pages need it off then.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // The web engine's module loads after the application exists (at the first web page),
    // which then makes the shared graphics context the engine draws with (TFormDVBoard).
}

void WireSharedWindows() {
    // The windows that the registers open through the core's requests.
    qb::outreach::install();
    qb::company::install();
    // The courier's bridge is served by this build (courier/control/vbTarvo.h); the
    // delivery window takes it from qb::courier::dvTarvoBridge().
    qb::components::provide(QString::fromLatin1(qb::courier::kTarvoLibrary));
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    registry.whenMade<TFormQBSong>(QStringLiteral("FormQBSong"),
                                   [](TFormQBSong* song) { song->SetBridge(qb::courier::dvTarvoBridge()); });
    // Its waybill control prints with the layouts of this program's printers.
    qb::courier::installWaybillPrinting();
    // The text-message services' component classes (outreach/messages/SmsComponents.h)
    // are not served by this build: a client of one registers its class entry
    // here (qb::components::registerClass), and the Surem and Namoonet windows
    // take it up. Without one they tell the user the class is not registered.
    // The order windows' " 영수증정보[F4]": the orderer's business registration.
    TOrderWindowLinks orderLinks = TFormQBOrderData::Links();
    orderLinks.OpenBusinessInfo = qb::company::OpenBusinessInfo;
    TFormQBOrderData::SetLinks(std::move(orderLinks));
    // The customer card's links reach it when it is made (at its first use in QBRun).
    registry.whenMade<TFormQBGuest>(QStringLiteral("FormQBGuest"), [](TFormQBGuest* card) {
        wireGuestCardTexts(card);
        wireGuestCard(card);
    });
}

} // namespace qb::apps
