#include "apps/QBCaller/QBCallerProgram.h"

#include "apps/QBCaller/TFormMainQBCaller.h"
#include "apps/common/ProgramWiring.h"
#include "billing/receivables/TFormQBCashSend.h"
#include "billing/receivables/TFormQBMisu.h"
#include "billing/cashreceipts/TFormZNECash.h"
#include "billing/cashreceipts/TFormZNECashPri.h"
#include "billing/taxdocs/TFormZNTaxBaro.h"
#include "billing/taxdocs/TFormZNTaxMain.h"
#include "billing/taxdocs/TFormZNTaxPri.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "callerid/windows/TFormZNCallerBig.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/windows/TFormZNCallerYN.h"
#include "company/card/TFormCorpMain.h"
#include "company/counselling/TFormZNFront.h"
#include "company/papers/TFormZNImage.h"
#include "company/memos/TFormZNMemoScan.h"
#include "core/kit/WindowRegistry.h"
#include "orders/desk/TFormDVBoard.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/summaries/TFormQBGuestSum.h"
#include "orders/customers/TFormQBHuman.h"
#include "orders/desk/TFormQBOrder.h"
#include "orders/summaries/TFormQBQueryShow.h"
#include "orders/summaries/TFormQBResvShow.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/summaries/TFormQBSongResv.h"
#include "orders/customers/uLibQBPrt.h"
#include "outreach/messages/TFormZNSmsMSoftCall.h"
#include "outreach/messages/TFormZNSmsMunjane.h"
#include "outreach/messages/TFormZNSmsNamooCall.h"
#include "outreach/messages/TFormZNSmsSuremCall.h"

namespace qbcaller {

namespace {

template <typename T> std::function<QWidget*()> make() {
    return [] { return new T; };
}

// A window its user makes each time (as QBRun does): the row creates none.
StartWindow perUse(const char* className) {
    return {QString::fromLatin1(className), {}};
}

} // namespace

QList<StartWindow> StartWindows() {
    return {
        {QStringLiteral("TFormMainQBCaller"), make<TFormMainQBCaller>()},
        {QStringLiteral("TFormZNFront"), make<TFormZNFront>()},
        {QStringLiteral("TFormZNSmsNamooCall"), make<qb::outreach::TFormZNSmsNamooCall>()},
        {QStringLiteral("TFormZNSmsSuremCall"), make<qb::outreach::TFormZNSmsSuremCall>()},
        {QStringLiteral("TFormZNSmsMSoftCall"), make<qb::outreach::TFormZNSmsMSoftCall>()},
        {QStringLiteral("TFormZNTaxMain"), make<TFormZNTaxMain>()},
        {QStringLiteral("TFormZNCallerMain"), make<qb::callerid::TFormZNCallerMain>()},
        {QStringLiteral("TFormZNCallerBig"), make<qb::callerid::TFormZNCallerBig>()},
        {QStringLiteral("TFormZNCallerAll"), make<qb::callerid::TFormZNCallerAll>()},
        {QStringLiteral("TFormZNCallerYN"), make<qb::callerid::TFormZNCallerYN>()},
        // The pop-up prints through the report path: no print form of its own.
        perUse("TFormZNQuickPrt"),
        {QStringLiteral("TFormZNTaxPri"), make<TFormZNTaxPri>()},
        {QStringLiteral("TFormZNSmsMunjane"), make<qb::outreach::TFormZNSmsMunjane>()},
        {QStringLiteral("TFormCorpMain"), make<TFormCorpMain>()},
        {QStringLiteral("TFormZNImage"), make<TFormZNImage>()},
        perUse("TFormQBGuestSeek"),
        {QStringLiteral("TFormQBGuest"), make<TFormQBGuest>()},
        {QStringLiteral("TFormDVBoard"), make<TFormDVBoard>()},
        // Order windows are made per use (OpenOrderWindow).
        perUse("TFormQBOrderData"),
        {QStringLiteral("TFormQBOrder"), make<TFormQBOrder>()},
        {QStringLiteral("TFormQBGuestSum"), make<TFormQBGuestSum>()},
        {QStringLiteral("TFormQBSongResv"), make<TFormQBSongResv>()},
        {QStringLiteral("TFormQBSong"), make<TFormQBSong>()},
        {QStringLiteral("TFormQBGuestRep"), make<TFormQBGuestRep>()},
        {QStringLiteral("TFormQBResvShow"), make<TFormQBResvShow>()},
        {QStringLiteral("TFormQBQueryShow"), make<TFormQBQueryShow>()},
        {QStringLiteral("TFormQBMisu"), make<TFormQBMisu>()},
        {QStringLiteral("TFormQBCashSend"), make<TFormQBCashSend>()},
        {QStringLiteral("TFormZNECash"), make<TFormZNECash>()},
        {QStringLiteral("TFormZNECashPri"), make<TFormZNECashPri>()},
        perUse("TFormQBWoosu"),
        {QStringLiteral("TFormQBHuman"), make<TFormQBHuman>()},
        {QStringLiteral("TFormZNMemoScan"), make<TFormZNMemoScan>()},
        {QStringLiteral("TFormZNTaxBaro"), make<TFormZNTaxBaro>()},
    };
}

Program::~Program() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // No window of the run is made any more while they go.
    for (const StartWindow& w : StartWindows())
        if (w.create) registry.removeMaker(w.className.mid(1));
    // The windows of the run go before the bar, whose hooks they hold.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        registry.remove(*it);
        delete *it;
    }
}

void Program::CreateWindows() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // Each window of the run is made at its first use, as QBRun's are: only the
    // bar now. The engine and the pop-ups it binds follow when the bar has
    // shown, the cards and lists when a call or a menu opens them.
    QStringList names;
    for (const StartWindow& w : StartWindows()) {
        if (!w.create) continue;
        const QString name = w.className.mid(1);
        names << name;
        registry.addMaker(name, [this, name, create = w.create] {
            QWidget* window = create();
            window->setObjectName(name);
            m_windows.append(window);
            return window;
        });
    }
    m_main = names.isEmpty() ? nullptr : registry.find<TFormMainQBCaller>(names.first());
    if (m_main) m_main->StartWindowNames = names;
    // What QBRun wires the same way.
    qb::apps::WireSharedWindows();
    // The counselling window's customer search, and its records' owners open
    // through the bar as a call's do.
    registry.whenMade<TFormZNFront>(QStringLiteral("FormZNFront"), [bar = m_main](TFormZNFront* front) {
        front->OnPickGuest = PickGuestRecord;
        if (bar)
            front->OnOpenRecord = [bar](QObject* sender, const TOpenRecordArgs& args) {
                return bar->OpenCallerRecord(sender, args);
            };
    });
}

} // namespace qbcaller
