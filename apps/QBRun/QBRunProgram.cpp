#include "apps/QBRun/QBRunProgram.h"

#include "core/TFormMainQB.h"
#include "core/kit/WindowRegistry.h"
#include "orders/TFormQBBank.h"
#include "orders/TFormQBCorp.h"
#include "orders/TFormQBGood.h"
#include "orders/TFormQBPart.h"
#include "orders/TFormQBStat.h"
#include "core/xMailSend.h"
#include "outreach/Outreach.h"
#include "outreach/TFormZNMailSend.h"
#include "outreach/TFormZNinitHelp.h"

namespace qbrun {

namespace {

template <typename T> std::function<QWidget*()> make() {
    return [] { return new T; };
}

template <typename T> TFormMainQB::TDialogFactory dialog() {
    return [](QWidget* owner) { return new T(owner); };
}

// A window that a later step of the build adds: it has no maker yet.
StartWindow later(const char* className) {
    return {QString::fromLatin1(className), {}};
}

} // namespace

QList<StartWindow> StartWindows() {
    return {
        {QStringLiteral("TFormMainQB"), make<TFormMainQB>()},
        later("TFormZNFront"),
        {QStringLiteral("TFormZNMailSend"), make<TFormZNMailSend>()},
        later("TFormZNTaxMain"),
        later("TFormZNSmsNamooCall"),
        later("TFormZNSmsSuremCall"),
        later("TFormZNSmsMSoftCall"),
        later("TFormZNTaxPri"),
        later("TFormQBOrder"),
        later("TFormQBOrderData"),
        later("TFormQBGuest"),
        later("TFormZNImage"),
        later("TFormQBGuestRep"),
        later("TFormQBGuestSum"),
        later("TFormZNECash"),
        later("TFormZNECashPri"),
        later("TFormCorpMain"),
        later("TFormCorpRep"),
        later("TFormYearData"),
        later("TFormYearMain"),
        later("TFormCoinMain"),
        later("TFormBankMain"),
        later("TFormCardMain"),
        later("TFormLentMain"),
        later("TFormDMMake"),
        later("TFormQBCashSend"),
        later("TFormQBSong"),
        later("TFormQBSumOrder"),
        later("TFormQBQueryShow"),
        later("TFormQBHuman"),
        later("TFormZNGJMain"),
        later("TFormZNSmsMunjane"),
        later("TFormQBSongResv"),
        later("TFormQBResvShow"),
        later("TFormDVBoard"),
        later("TFormQBMisu"),
        later("TFormZNMemoScan"),
        later("TFormZNTaxBaro"),
    };
}

Program::~Program() {
    // The windows of the run go before the main window, whose hooks they hold.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        qb::kit::WindowRegistry::instance().remove(*it);
        delete *it;
    }
}

void Program::CreateWindows() {
    for (const StartWindow& w : StartWindows()) {
        if (!w.create) continue;
        QWidget* window = w.create();
        window->setObjectName(w.className.mid(1));
        qb::kit::WindowRegistry::instance().add(window);
        m_windows.append(window);
        if (!m_main) m_main = qobject_cast<TFormMainQB*>(window);
    }
    // The windows that the registers open through the core's requests.
    qb::outreach::install();
    // The dialogs and links of the subsystems above the main window's layer are
    // handed to it here as those subsystems are built (SetDialogFactory, SetLinks).
    if (!m_main) return;
    m_main->SetDialogFactory(QStringLiteral("TFormQBGood"), dialog<TFormQBGood>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBStat"), dialog<TFormQBStat>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBPart"), dialog<TFormQBPart>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBCorp"), dialog<TFormQBCorp>());
    m_main->SetDialogFactory(QStringLiteral("TFormQBBank"), dialog<TFormQBBank>());
    m_main->SetDialogFactory(QStringLiteral("TFormZNinitHelp"), dialog<TFormZNinitHelp>());
    // The e-mail window with an empty list.
    TFormMainQB::TMainLinks links = m_main->Links();
    links.ShowMailNew = [] { xMailSend(xMailNone()); };
    m_main->SetLinks(std::move(links));
}

} // namespace qbrun
