// The runners and openers of the company part.
#include "company/Company.h"

#include "company/register/CorpPrints.h"
#include "company/papers/OwnerImage.h"
#include "company/register/TFormCorpAll.h"
#include "company/card/TFormCorpMain.h"
#include "company/register/TFormCorpSort.h"
#include "company/people/TFormZNCom.h"
#include "company/people/TFormZNCorpMember.h"
#include "company/papers/TFormZNDoc.h"
#include "company/papers/TFormZNImage.h"
#include "company/transactions/TFormZNLstMain.h"
#include "company/memos/TFormZNMemoScan.h"
#include "company/shipments/TFormZNModelMain.h"
#include "company/people/TFormZNRelMain.h"
#include "company/papers/TFormZNSaup.h"
#include "core/kit/WindowRegistry.h"
#include "core/registers/xMemoScan.h"
#include "core/requests/xOwnerPictures.h"
#include "core/module/xModule.h"
#include "orders/customers/TFormQBGuest.h"

#include <QCheckBox>
#include <QFile>

namespace qb::company {

namespace {

// Brings a window of the run up front, showing it when it is hidden.
void bringUp(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

bool runMemoScan(const TMemoScanOwners& owners) {
    auto* window = kit::WindowRegistry::instance().find<TFormZNMemoScan>(QStringLiteral("FormZNMemoScan"));
    if (!window) return false;
    window->OpenMasterTable = owners.OpenMasterTable;
    window->MemoPrefix = owners.MemoPrefix;
    window->ScanFields = owners.ScanFields;
    window->OnOpenRecord = owners.OnOpenRecord;
    // A search that runs keeps its owners; the window comes to the front.
    bringUp(window);
    return true;
}

// An owner's picture through a picture window of its own that is never
// shown: its reading, editor hand-off and save, for the caller pop-up.
class CorpOwnerPicture : public TOwnerPicture {
  public:
    explicit CorpOwnerPicture(const QString& imageNo) {
        m_window.ImageNo = imageNo;
        m_window.LoadOwnerImage();
    }
    QImage Picture() override {
        m_window.TakeEditedImage();
        return m_window.Picture();
    }
    bool Fitted() override { return m_window.CheckBoxFit->isChecked(); }
    void Edit() override { m_window.EditImage(); }
    bool Save() override { return m_window.SaveImage(); }
    void Reload() override { m_window.LoadOwnerImage(); }

  private:
    TFormZNImage m_window;
};

std::unique_ptr<TOwnerPicture> openOwnerPicture(const QString& imageNo) {
    if (xIsBlank(imageNo) || !QFile::exists(OwnerImagePath(xServerName(), imageNo))) return nullptr;
    return std::make_unique<CorpOwnerPicture>(imageNo);
}

} // namespace

void install() {
    setMemoScanRunner([](const TMemoScanOwners& owners) { runMemoScan(owners); });
    setOwnerPictureOpener(openOwnerPicture);
    // The card's links reach it when it is made (at its first use in QBRun).
    kit::WindowRegistry::instance().whenMade<TFormCorpMain>(QStringLiteral("FormCorpMain"),
                                                            [](TFormCorpMain* card) { linkCorpCard(*card); });
}

void linkCorpCard(TFormCorpMain& card) {
    TCorpCardLinks links = card.Links();
    // The sort, the all-records view and the card print on the card's data set.
    links.SortCorps = [](QWidget* owner, TCorpCardLinks::Table& corps) {
        TFormCorpSort sort(owner);
        sort.setTable(&corps);
        sort.exec();
    };
    links.AllCorps = [](QWidget* owner, TCorpCardLinks::Table& corps) {
        TFormCorpAll all(corps, owner);
        all.exec();
    };
    links.PrintCorpCard = [](QWidget*, TCorpCardLinks::Table& corps) {
        TZNPrt21 print(corps);
        print.Execute(QStringLiteral("업체카드 인쇄"));
    };
    links.ShowSerialNumbers = [](QWidget* owner, const QString& number, const QString& name) {
        TFormZNModelMain window(owner);
        window.CorpNo = number;
        window.CorpName = name;
        window.exec();
    };
    links.ShowTransactions = OpenTransactions;
    links.ShowMembers = [](QWidget* owner, const TCorpMemberArgs& args) { OpenMembers(owner, args); };
    links.ShowOtherDetails = [](QWidget* owner, const QString& key, const QString& name) {
        OpenOtherDetails(owner, key, name);
    };
    links.ShowRelations = [](QWidget* owner, const QString& key) { OpenRelations(owner, key); };
    card.SetLinks(std::move(links));
}

void OpenTransactions(QWidget* owner, const QString& number, const QString& name) {
    if (xIsBlank(number)) return;
    TFormZNLstMain window(owner);
    window.OwnerNo = number;
    window.OwnerName = name;
    window.OwnerKind = QStringLiteral("C");
    window.exec();
}

void OpenMembers(QWidget* owner, const TCorpMemberArgs& args) {
    if (xIsBlank(args.CorpNo)) return;
    TFormZNCorpMember window(owner);
    window.SetCorp(args);
    window.exec();
}

void OpenOtherDetails(QWidget* owner, const QString& corpKey, const QString& corpName) {
    // The key's last character is the kind: without a number there is no company.
    if (xIsBlank(corpKey.chopped(std::min<qsizetype>(1, corpKey.size())))) return;
    TFormZNCom window(owner);
    window.CorpKey = corpKey;
    window.CorpName = corpName;
    window.exec();
}

void OpenRelations(QWidget* owner, const QString& relKey) {
    if (xIsBlank(relKey.chopped(std::min<qsizetype>(1, relKey.size())))) return;
    TFormZNRelMain window(owner);
    window.RelKey = relKey;
    window.exec();
}

void OpenBusinessInfo(QWidget* owner, const TSaupDefaults& d) {
    if (xIsBlank(d.OwnerNo)) return;
    TFormZNSaup window(owner);
    window.OwnerNo = d.OwnerNo;
    window.OwnerKind = d.OwnerKind;
    window.DefCompany = d.TradeName;
    window.DefOwner = d.Representative;
    window.DefAddr1 = d.Address;
    window.DefAddr2 = d.Detail;
    window.DefContact = d.Contact;
    window.DefMobile = d.Mobile;
    window.DefMail = d.Email;
    window.exec();
}

void OpenDocuments(QWidget* owner, const QString& ownerKey, const QString& ownerName) {
    // The key's first character is the kind: without a number there is no owner.
    if (xIsBlank(ownerKey.mid(1))) return;
    TFormZNDoc window(owner);
    window.OwnerKey = ownerKey;
    window.OwnerName = ownerName;
    window.exec();
}

bool ShowOwnerImage(const QString& imageNo, const QString& name, const QString& address, const QString& detail) {
    if (xIsBlank(imageNo)) return false;
    auto* window = kit::WindowRegistry::instance().find<TFormZNImage>(QStringLiteral("FormZNImage"));
    if (!window) return false;
    window->ImageNo = imageNo;
    window->ImageName = name;
    window->ImageAddr1 = address;
    window->ImageAddr2 = detail;
    // Showing a hidden window loads the owner; a shown one loads it here.
    const bool shown = window->isVisible();
    bringUp(window);
    if (shown) window->LoadOwnerImage();
    return true;
}

} // namespace qb::company
