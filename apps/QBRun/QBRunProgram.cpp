#include "apps/QBRun/QBRunProgram.h"

#include "billing/TFormZNECash.h"
#include "billing/TFormZNECashKT.h"
#include "billing/TFormZNECashPri.h"
#include "billing/TFormQBCashSend.h"
#include "billing/TFormQBMisu.h"
#include "billing/TFormZNTaxBaro.h"
#include "billing/TFormZNTaxMain.h"
#include "billing/TFormZNTaxPri.h"
#include "company/Company.h"
#include "company/CorpRecords.h"
#include "company/TFormCorpMain.h"
#include "company/TFormZNFront.h"
#include "company/TFormZNGJMain.h"
#include "company/TFormZNImage.h"
#include "company/TFormZNMemoScan.h"
#include "company/TFormZNSaupSeek.h"
#include "core/TFormMainQB.h"
#include "core/admin/TFormZNBackDisk.h"
#include "core/admin/TFormZNBackHard.h"
#include "core/admin/TFormZNSystem.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/xMailSend.h"
#include "core/tables/uLibQB.h"
#include "core/xModule.h"
#include "core/xOutreachWindows.h"
#include "core/xSMSRequest.h"
#include "orders/GuestRecall.h"
#include "courier/WaybillPrints.h"
#include "courier/vbTarvo.h"
#include "ledgers/TFormBankMain.h"
#include "ledgers/TFormCardMain.h"
#include "ledgers/TFormCoinMain.h"
#include "ledgers/TFormLentMain.h"
#include "ledgers/TFormYearData.h"
#include "ledgers/TFormYearMain.h"
#include "orders/TFormQBBank.h"
#include "orders/TFormQBCorp.h"
#include "orders/GuestRecords.h"
#include "orders/TFormQBGood.h"
#include "orders/TFormQBGuest.h"
#include "orders/TFormQBGuestAll.h"
#include "orders/TFormQBGuestRep.h"
#include "orders/TFormQBGuestSeek.h"
#include "orders/TFormQBGuestSum.h"
#include "orders/TFormQBGuestSort.h"
#include "orders/TQBPrt01.h"
#include "orders/TFormDVBoard.h"
#include "orders/TFormQBHuman.h"
#include "orders/TFormQBOrder.h"
#include "orders/TFormQBOrderData.h"
#include "orders/TFormQBSong.h"
#include "orders/TFormQBPart.h"
#include "orders/TFormQBRep31.h"
#include "orders/TFormQBRep32.h"
#include "orders/TFormQBRep33.h"
#include "orders/TFormQBRep34.h"
#include "orders/TFormQBQueryShow.h"
#include "orders/TFormQBResvShow.h"
#include "orders/TFormQBSongResv.h"
#include "orders/TFormQBSumOrder.h"
#include "orders/TFormQBStat.h"
#include "orders/TFormQBWoosu.h"
#include "orders/uLibQBPrt.h"
#include "outreach/Outreach.h"
#include "outreach/TFormDMMake.h"
#include "outreach/TFormZNMailSend.h"
#include "outreach/TFormZNSmsNamooCall.h"
#include "outreach/TFormZNSmsSuremCall.h"
#include "outreach/TFormZNinitHelp.h"
#include "platform/seams/components.h"
#include "outreach/TFormZNSmsHelp.h"
#include "outreach/TFormZNSmsMSoftCall.h"
#include "outreach/TFormZNSmsMunjane.h"

namespace qbrun {

namespace {

template <typename T> std::function<QWidget*()> make() {
    return [] { return new T; };
}

template <typename T> TFormMainQB::TDialogFactory dialog() {
    return [](QWidget* owner) { return new T(owner); };
}

// The audit-log browser's restore of a deleted record: customers and companies.
bool RecallRecord(const QString& key, const QString& module) {
    if (xTrim(module) == QLatin1String("ZNC")) {
        const qb::company::CorpRecall r = qb::company::RecallCorp(xServerName(), key);
        xMessage(r.text);
        return r.restored;
    }
    if (xTrim(module) != QLatin1String("QBM")) return false;
    const qb::orders::GuestRecall r = qb::orders::RecallGuest(xServerName(), key);
    xMessage(r.text);
    return r.restored;
}

// A window that a later step of the build adds: it has no maker yet.
StartWindow later(const char* className) {
    return {QString::fromLatin1(className), {}};
}

} // namespace

QList<StartWindow> StartWindows() {
    return {
        {QStringLiteral("TFormMainQB"), make<TFormMainQB>()},
        {QStringLiteral("TFormZNFront"), make<TFormZNFront>()},
        {QStringLiteral("TFormZNMailSend"), make<TFormZNMailSend>()},
        {QStringLiteral("TFormZNTaxMain"), make<TFormZNTaxMain>()},
        {QStringLiteral("TFormZNSmsNamooCall"), make<qb::outreach::TFormZNSmsNamooCall>()},
        {QStringLiteral("TFormZNSmsSuremCall"), make<qb::outreach::TFormZNSmsSuremCall>()},
        {QStringLiteral("TFormZNSmsMSoftCall"), make<qb::outreach::TFormZNSmsMSoftCall>()},
        {QStringLiteral("TFormZNTaxPri"), make<TFormZNTaxPri>()},
        {QStringLiteral("TFormQBOrder"), make<TFormQBOrder>()},
        // Order windows are made per use (OpenOrderWindow): their row creates none.
        later("TFormQBOrderData"),
        {QStringLiteral("TFormQBGuest"), make<TFormQBGuest>()},
        {QStringLiteral("TFormZNImage"), make<TFormZNImage>()},
        {QStringLiteral("TFormQBGuestRep"), make<TFormQBGuestRep>()},
        {QStringLiteral("TFormQBGuestSum"), make<TFormQBGuestSum>()},
        {QStringLiteral("TFormZNECash"), make<TFormZNECash>()},
        {QStringLiteral("TFormZNECashPri"), make<TFormZNECashPri>()},
        {QStringLiteral("TFormCorpMain"), make<TFormCorpMain>()},
        later("TFormCorpRep"),
        {QStringLiteral("TFormYearData"), make<qb::ledgers::TFormYearData>()},
        {QStringLiteral("TFormYearMain"), make<qb::ledgers::TFormYearMain>()},
        {QStringLiteral("TFormCoinMain"), make<qb::ledgers::TFormCoinMain>()},
        {QStringLiteral("TFormBankMain"), make<qb::ledgers::TFormBankMain>()},
        {QStringLiteral("TFormCardMain"), make<qb::ledgers::TFormCardMain>()},
        {QStringLiteral("TFormLentMain"), make<qb::ledgers::TFormLentMain>()},
        {QStringLiteral("TFormDMMake"), make<qb::outreach::TFormDMMake>()},
        {QStringLiteral("TFormQBCashSend"), make<TFormQBCashSend>()},
        {QStringLiteral("TFormQBSong"), make<TFormQBSong>()},
        {QStringLiteral("TFormQBSumOrder"), make<TFormQBSumOrder>()},
        {QStringLiteral("TFormQBQueryShow"), make<TFormQBQueryShow>()},
        {QStringLiteral("TFormQBHuman"), make<TFormQBHuman>()},
        {QStringLiteral("TFormZNGJMain"), make<qb::company::TFormZNGJMain>()},
        {QStringLiteral("TFormZNSmsMunjane"), make<qb::outreach::TFormZNSmsMunjane>()},
        {QStringLiteral("TFormQBSongResv"), make<TFormQBSongResv>()},
        {QStringLiteral("TFormQBResvShow"), make<TFormQBResvShow>()},
        {QStringLiteral("TFormDVBoard"), make<TFormDVBoard>()},
        {QStringLiteral("TFormQBMisu"), make<TFormQBMisu>()},
        {QStringLiteral("TFormZNMemoScan"), make<TFormZNMemoScan>()},
        {QStringLiteral("TFormZNTaxBaro"), make<TFormZNTaxBaro>()},
    };
}

Program::~Program() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // No window of the run is made any more while they go.
    for (const StartWindow& w : StartWindows())
        if (w.create) registry.removeMaker(w.className.mid(1));
    // The windows of the run go before the main window, whose hooks they hold.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        registry.remove(*it);
        delete *it;
    }
}

void Program::CreateWindows() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // Each window of the run is made at its first use; only the main window now.
    QString mainName;
    for (const StartWindow& w : StartWindows()) {
        if (!w.create) continue;
        const QString name = w.className.mid(1);
        if (mainName.isEmpty()) mainName = name;
        registry.addMaker(name, [this, name, create = w.create] {
            QWidget* window = create();
            window->setObjectName(name);
            m_windows.append(window);
            return window;
        });
    }
    m_main = registry.find<TFormMainQB>(mainName);
    // The windows that the registers open through the core's requests.
    qb::outreach::install();
    qb::company::install();
    // The courier's bridge is served by this build (courier/vbTarvo.h); the
    // delivery window takes it from qb::courier::dvTarvoBridge().
    qb::components::provide(QString::fromLatin1(qb::courier::kTarvoLibrary));
    registry.whenMade<TFormQBSong>(QStringLiteral("FormQBSong"),
                                   [](TFormQBSong* song) { song->SetBridge(qb::courier::dvTarvoBridge()); });
    // Its waybill control prints with the layouts of this program's printers.
    qb::courier::installWaybillPrinting();
    // The text-message services' component classes (outreach/SmsComponents.h)
    // are not served by this build: a client of one registers its class entry
    // here (qb::components::registerClass), and the Surem and Namoonet windows
    // take it up. Without one they tell the user the class is not registered.
    // The dialogs and links of the subsystems above the main window's layer are
    // handed to it here as those subsystems are built (SetDialogFactory, SetLinks).
    if (!m_main) return;
    TFormMainQB::TMainLinks links;
    // Texts go out only through a gateway window; without one the item stays disabled.
    if (xSMSReady())
        links.SendSmsNew = [] {
            TxSMS request;
            request.Mode = QStringLiteral("N");
            xSMSSend(request);
        };
    // The e-mail window with an empty list.
    links.ShowMailNew = [] { xMailSend(xMailNone()); };
    links.PickGuestRecord = PickGuestRecord;
    links.PickGoodItem = PickGoodItem;
    links.FillGuestDMRecord = qb::orders::FillGuestDMRecord;
    m_main->SetLinks(std::move(links));
    m_main->SetDialogFactory(QStringLiteral("TFormQBGood"), dialog<TFormQBGood>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBStat"), dialog<TFormQBStat>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBPart"), dialog<TFormQBPart>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBCorp"), dialog<TFormQBCorp>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBBank"), dialog<TFormQBBank>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNSystem"), [](QWidget* owner) {
        auto* check = new TFormZNSystem(owner);
        check->OnRecall = RecallRecord;
        return check;
    });
    m_main->SetDialogFactory(QStringLiteral("TFormZNBackDisk"), dialog<TFormZNBackDisk>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNBackHard"), dialog<TFormZNBackHard>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNSmsHelp"), dialog<qb::outreach::TFormZNSmsHelp>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBGuestSeek"), dialog<TFormQBGuestSeek>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNinitHelp"), dialog<TFormZNinitHelp>());
    // The business-registration picker of PickSaupRecord (tax invoices, cash receipts).
    m_main->SetDialogFactory(QStringLiteral("TFormZNSaupSeek"), dialog<TFormZNSaupSeek>());
    // The order windows' " 영수증정보[F4]": the orderer's business registration.
    TOrderWindowLinks orderLinks = TFormQBOrderData::Links();
    orderLinks.OpenBusinessInfo = qb::company::OpenBusinessInfo;
    TFormQBOrderData::SetLinks(std::move(orderLinks));
    WireGuestCardTexts();
    // The best and dormant customers and the reports by customer and by period.
    m_main->SetDialogFactory(QStringLiteral("TFormQBWoosu"), dialog<TFormQBWoosu>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBHuman"), dialog<TFormQBHuman>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep31"), dialog<TFormQBRep31>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep32"), dialog<TFormQBRep32>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep33"), dialog<TFormQBRep33>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep34"), dialog<TFormQBRep34>());
    // The cash-receipt service window from the menu: the merchant page, no send.
    m_main->SetDialogFactory(QStringLiteral("TFormZNECashKT"), [](QWidget* owner) {
        auto* w = new TFormZNECashKT(owner);
        w->HelpMode = true;
        return w;
    });
    // The e-tax window from the menu: sign-up and member pages, no send.
    m_main->SetDialogFactory(QStringLiteral("TFormZNTaxBaro"), [](QWidget* owner) {
        auto* w = new TFormZNTaxBaro(owner);
        w->HelpMode = true;
        return w;
    });
    // The customer card's windows of other parts (TGuestCardLinks) are set here as they are built.
    registry.whenMade<TFormQBGuest>(QStringLiteral("FormQBGuest"), [](TFormQBGuest* card) {
        TGuestCardLinks cardLinks = card->Links();
        cardLinks.OpenOrderWindow = [](QWidget* owner, const TOrderWindowArgs& a) {
            qb::orders::OpenOrderWindow(owner, a.Caller, a.Mode, a.GuestNo, a.OrderNo);
        };
        // " 오더관리[F12]": the customer's order history, shown first and then loaded.
        cardLinks.ShowGuestOrders = [](const QString& number, const QString& name) {
            auto* history =
                qb::kit::WindowRegistry::instance().find<TFormQBGuestSum>(QStringLiteral("FormQBGuestSum"));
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
        cardLinks.SendMail = [](const QString& name, const QString& address) {
            xMailSend(xMailOne(name, address));
        };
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
    });
}

void Program::WireGuestCardTexts() {
    // Without a gateway window the card's "개별문자" stays disabled.
    if (!xSMSReady()) return;
    qb::kit::WindowRegistry::instance().whenMade<TFormQBGuest>(QStringLiteral("FormQBGuest"), [](TFormQBGuest* guest) {
        TGuestCardLinks links = guest->Links();
        links.SendSms = [](TGuestCardLinks::Table&, const QString& name, const QString& mobile) {
            TxSMS request = xSMSPerson(name, mobile);
            xSMSSend(request);
        };
        guest->SetLinks(std::move(links));
    });
}

} // namespace qbrun
