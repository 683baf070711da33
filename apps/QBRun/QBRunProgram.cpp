/*
 * Sets up the windows of one run of the order desk and takes them down again. StartWindows pairs
 * class names with makers; CreateWindows registers those makers under the names without their
 * leading T and then looks up the first one, which makes the main window. After the shared wiring,
 * the main window is handed links and dialog factories, so it can open what lies above its layer
 * without knowing those classes. Windows made by the registered makers collect in m_windows, which
 * the destructor empties from the back after withdrawing the makers.
 */
#include "apps/QBRun/QBRunProgram.h"

#include "apps/common/ProgramWiring.h"

#include "billing/cashreceipts/TFormZNECash.h"
#include "billing/cashreceipts/TFormZNECashKT.h"
#include "billing/cashreceipts/TFormZNECashPri.h"
#include "billing/receivables/TFormQBCashSend.h"
#include "billing/receivables/TFormQBMisu.h"
#include "billing/taxdocs/TFormZNTaxBaro.h"
#include "billing/taxdocs/TFormZNTaxMain.h"
#include "billing/taxdocs/TFormZNTaxPri.h"
#include "company/Company.h"
#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpMain.h"
#include "company/register/TFormCorpRep.h"
#include "company/counselling/TFormZNFront.h"
#include "company/quotes/TFormZNGJMain.h"
#include "company/papers/TFormZNImage.h"
#include "company/memos/TFormZNMemoScan.h"
#include "company/papers/TFormZNSaupSeek.h"
#include "core/main/TFormMainQB.h"
#include "core/admin/TFormZNBackDisk.h"
#include "core/admin/TFormZNBackHard.h"
#include "core/admin/TFormZNSystem.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/requests/xMailSend.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/requests/xSMSRequest.h"
#include "orders/customers/GuestRecall.h"
#include "ledgers/bank/TFormBankMain.h"
#include "ledgers/bank/TFormCardMain.h"
#include "ledgers/cashbook/TFormCoinMain.h"
#include "ledgers/bank/TFormLentMain.h"
#include "ledgers/planner/TFormYearData.h"
#include "ledgers/planner/TFormYearMain.h"
#include "orders/codes/TFormQBBank.h"
#include "orders/codes/TFormQBCorp.h"
#include "orders/customers/GuestRecords.h"
#include "orders/codes/TFormQBGood.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/summaries/TFormQBGuestSum.h"
#include "orders/desk/TFormDVBoard.h"
#include "orders/customers/TFormQBHuman.h"
#include "orders/desk/TFormQBOrder.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/codes/TFormQBPart.h"
#include "orders/reports/TFormQBRep31.h"
#include "orders/reports/TFormQBRep32.h"
#include "orders/reports/TFormQBRep33.h"
#include "orders/reports/TFormQBRep34.h"
#include "orders/summaries/TFormQBQueryShow.h"
#include "orders/summaries/TFormQBResvShow.h"
#include "orders/summaries/TFormQBSongResv.h"
#include "orders/summaries/TFormQBSumOrder.h"
#include "orders/codes/TFormQBStat.h"
#include "orders/customers/TFormQBWoosu.h"
#include "orders/customers/uLibQBPrt.h"
#include "outreach/anniversaries/TFormDMMake.h"
#include "outreach/mail/TFormZNMailSend.h"
#include "outreach/messages/TFormZNSmsNamooCall.h"
#include "outreach/messages/TFormZNSmsSuremCall.h"
#include "outreach/mail/TFormZNinitHelp.h"
#include "outreach/messages/TFormZNSmsHelp.h"
#include "outreach/messages/TFormZNSmsMSoftCall.h"
#include "outreach/messages/TFormZNSmsMunjane.h"

namespace qbrun {

namespace {

// The maker passes no parent, so the window belongs to the Program that runs the maker: it goes
// into m_windows and is deleted by ~Program.
template <typename T> std::function<QWidget*()> make() {
    return [] { return new T; };
}

// Unlike make(), this gives a new T at every call and hands it the caller's widget as owner. Such
// dialogs never enter m_windows, so ~Program does not delete them.
template <typename T> TFormMainQB::TDialogFactory dialog() {
    return [](QWidget* owner) { return new T(owner); };
}

// The audit-log browser's restore of a deleted record: customers and companies.
bool RecallRecord(const QString& key, const QString& module) {
    // The module code picks the table owner: "ZNC" restores a company, "QBM" a customer. The code
    // is trimmed before both tests, while the key is passed on as it came.
    if (xTrim(module) == QLatin1String("ZNC")) {
        const qb::company::CorpRecall r = qb::company::RecallCorp(xServerName(), key);
        // The text is shown whether or not the restore worked; the caller learns the outcome from
        // the returned flag alone.
        xMessage(r.text);
        return r.restored;
    }
    // Any other module restores nothing and returns false without a message.
    if (xTrim(module) != QLatin1String("QBM")) return false;
    const qb::orders::GuestRecall r = qb::orders::RecallGuest(xServerName(), key);
    xMessage(r.text);
    return r.restored;
}

// A window that a later step of the build adds: it has no maker yet.
StartWindow later(const char* className) {
    // The empty maker is what CreateWindows and ~Program test for: such a row keeps its place in
    // the list but registers no name.
    return {QString::fromLatin1(className), {}};
}

} // namespace

// The list is built anew at each call, and ~Program calls it again to learn which names to
// withdraw, so its content must not change during a run. The first row that has a maker becomes
// the main window. Every class name needs its one-letter prefix, since mid(1) cuts it off:
// "TFormQBGuest" is registered as "FormQBGuest", the name under which the shared wiring looks for
// the customer card. A row renamed here would no longer match there.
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
        {QStringLiteral("TFormCorpRep"), make<TFormCorpRep>()},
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

// The makers capture this Program, so they must be gone from the registry before its members are.
// Withdrawing them first also keeps m_windows from growing while the loop below walks it.
Program::~Program() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // No window of the run is made any more while they go.
    for (const StartWindow& w : StartWindows())
        if (w.create) registry.removeMaker(w.className.mid(1));
    // The windows of the run go before the main window, whose hooks they hold.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        // The registry lets go of the window before the delete; the other way round it would hold
        // a dangling pointer in between.
        registry.remove(*it);
        // m_windows holds plain pointers, so a window of the run must not be deleted elsewhere,
        // for instance by deleting itself on close: it would be deleted a second time here.
        delete *it;
    }
}

// The order matters: first the makers, then the main window, then the shared wiring, and last the
// links and factories, which need the main window to exist.
void Program::CreateWindows() {
    qb::kit::WindowRegistry& registry = qb::kit::WindowRegistry::instance();
    // Each window of the run is made at its first use; only the main window now.
    QString mainName;
    for (const StartWindow& w : StartWindows()) {
        if (!w.create) continue;
        const QString name = w.className.mid(1);
        // Set once, by the first row with a maker: "TFormMainQB" gives "FormMainQB", and later
        // rows leave it alone.
        if (mainName.isEmpty()) mainName = name;
        // The name and the maker are captured by value because the maker runs long after this
        // loop, when the list that w refers to is gone.
        registry.addMaker(name, [this, name, create = w.create] {
            QWidget* window = create();
            window->setObjectName(name);
            // Appended after create() has returned, so the list follows the order in which windows
            // were finished; ~Program relies on it when it goes backwards.
            m_windows.append(window);
            return window;
        });
    }
    // This lookup is the first use of the main window and so runs its maker. All the other names
    // are registered by then, whatever the main window may look up.
    m_main = registry.find<TFormMainQB>(mainName);
    // What QBCaller wires the same way.
    qb::apps::WireSharedWindows();
    // The dialogs and links of the subsystems above the main window's layer are
    // handed to it here as those subsystems are built (SetDialogFactory, SetLinks).
    if (!m_main) return;
    // Starts from an empty set, so a link not filled in below reaches the main window empty.
    // Whether texts can be sent is asked once, here: a gateway window that becomes ready later in
    // the run does not add the link.
    TFormMainQB::TMainLinks links;
    // Texts go out only through a gateway window; without one the item stays disabled.
    if (xSMSReady())
        links.SendSmsNew = [] {
            // No receiver is filled in, unlike the customer card's link, which starts from a
            // person's name and mobile number.
            TxSMS request;
            request.Mode = QStringLiteral("N");
            xSMSSend(request);
        };
    // The e-mail window with an empty list.
    links.ShowMailNew = [] { xMailSend(xMailNone()); };
    links.PickGuestRecord = PickGuestRecord;
    links.PickGoodItem = PickGoodItem;
    links.FillGuestDMRecord = qb::orders::FillGuestDMRecord;
    // The set is moved away here, so further links must be filled in above this line.
    m_main->SetLinks(std::move(links));
    // Factories go under the full class name with its T, unlike the registry's names. The text and
    // the template type are paired by hand; the compiler does not notice a mismatch.
    m_main->SetDialogFactory(QStringLiteral("TFormQBGood"), dialog<TFormQBGood>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBStat"), dialog<TFormQBStat>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBPart"), dialog<TFormQBPart>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBCorp"), dialog<TFormQBCorp>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBBank"), dialog<TFormQBBank>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNSystem"), [](QWidget* owner) {
        auto* check = new TFormZNSystem(owner);
        // dialog<T>() cannot set members, hence the maker of its own: the audit-log browser
        // reaches the company and customer restores through this callback.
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
    // The best and dormant customers and the reports by customer and by period.
    m_main->SetDialogFactory(QStringLiteral("TFormQBWoosu"), dialog<TFormQBWoosu>());
    // This class is also a window of the run. The factory makes a separate one for the owner
    // given, while the registry keeps its own "FormQBHuman".
    m_main->SetDialogFactory(QStringLiteral("TFormQBHuman"), dialog<TFormQBHuman>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep31"), dialog<TFormQBRep31>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep32"), dialog<TFormQBRep32>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep33"), dialog<TFormQBRep33>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBRep34"), dialog<TFormQBRep34>());
    // The cash-receipt service window from the menu: the merchant page, no send.
    m_main->SetDialogFactory(QStringLiteral("TFormZNECashKT"), [](QWidget* owner) {
        auto* w = new TFormZNECashKT(owner);
        // Set after construction, so the constructor still sees the default; the mode holds for
        // the windows opened through this factory.
        w->HelpMode = true;
        return w;
    });
    // The e-tax window from the menu: sign-up and member pages, no send.
    m_main->SetDialogFactory(QStringLiteral("TFormZNTaxBaro"), [](QWidget* owner) {
        auto* w = new TFormZNTaxBaro(owner);
        // Applies to this instance alone. The run's own "FormZNTaxBaro" comes from make() and
        // keeps the default mode.
        w->HelpMode = true;
        return w;
    });
}

} // namespace qbrun
