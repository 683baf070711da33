/*
 * Guards rows stored under an owner's number against that number changing, or the owner going,
 * while a window is open. watch() remembers the number and the record it was found in; check()
 * later reads that same record and throws when the two no longer agree. follow(), refused() and
 * save() catch or take that exception and move the watch to the new number. A default-built object
 * has no opener, so it watches nothing and its check() passes.
 */
#include "core/registers/xOwnerCheck.h"

#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/registers/xChangeNo.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"

using qb::tables::DataSet;

xOwnerCheck::xOwnerCheck(Opener open, QString numberField, QString kind)
    : m_open(std::move(open)), m_field(std::move(numberField)), m_kind(std::move(kind)) {}

namespace {

// The owners of one table by their number's tag, the owner of `number` watched.
xOwnerCheck ownersOf(const QString& folder, const QString& number, void (*open)(const QString&, DataSet&, bool, bool),
                     const QString& field, const QString& kind) {
    // The opener is kept in m_open and run again at later checks, long after this function has
    // returned, so it captures its values by copy.
    xOwnerCheck owner(
        [folder, open, field](DataSet& ds) {
            open(folder, ds, false, false);
            // find() seeks by the current order, so the tag has to be set before the table is
            // handed over.
            ds.setOrderTag(field);
        },
        field, kind);
    owner.watch(number);
    return owner;
}

} // namespace

xOwnerCheck xOwnerCheck::customer(const QString& folder, const QString& number) {
    return ownersOf(folder, number, OpenQBM, QStringLiteral("QBM01"), QStringLiteral("고객"));
}

xOwnerCheck xOwnerCheck::company(const QString& folder, const QString& number) {
    return ownersOf(folder, number, OpenZNC, QStringLiteral("ZNM05"), QStringLiteral("업체"));
}

xOwnerCheck xOwnerCheck::ofKey(const QString& folder, const QString& ownerKey) {
    // The first letter picks the table and the rest is the number: "M00012" watches customer
    // "00012". The match is case-sensitive, so "m00012" watches nothing.
    if (ownerKey.startsWith(QLatin1Char('M'))) return customer(folder, ownerKey.mid(1));
    if (ownerKey.startsWith(QLatin1Char('C'))) return company(folder, ownerKey.mid(1));
    return xOwnerCheck();
}

qint64 xOwnerCheck::find() const {
    DataSet owners;
    m_open(owners);
    // The stored field must equal m_number exactly, without trimming, which is why watch() first
    // puts the number through xChangeNoText.
    if (!owners.seek(m_number) || owners.eof() || owners.deleted() || owners.field(m_field) != m_number) return 0;
    return owners.recNo();
}

// Both members are cleared first, so a blank number leaves nothing watched. A number without an
// owner is still kept, with m_recNo 0, and check() then searches again instead of passing.
void xOwnerCheck::watch(const QString& number) {
    m_number.clear();
    m_recNo = 0;
    if (!m_open || xIsBlank(number)) return;
    m_number = xChangeNoText(number);
    m_recNo = find();
}

void xOwnerCheck::check() const {
    if (m_number.isEmpty()) return;
    if (m_recNo > 0) {
        DataSet owners;
        m_open(owners);
        // Goes by record number, since a search for the old number could not tell a renumbered
        // owner from a deleted one.
        if (owners.go(m_recNo) && !owners.deleted()) {
            const QString now = owners.field(m_field);
            // Compared trimmed, so padding alone does not count as a new number.
            if (xTrim(now) != xTrim(m_number)) throw OwnerRenumbered{m_number, now};
            return;
        }
    }
    // Not found when the window opened, or deleted since: another record may
    // hold the number now (a company brought back from the audit log).
    m_recNo = find();
    // A hit stays in m_recNo, which is mutable for this, and later checks read that record
    // directly.
    if (m_recNo == 0) throw OwnerRenumbered{m_number, QString()};
}

// False covers both an unchanged owner and one that is gone; a caller that must tell them apart
// has to use check().
bool xOwnerCheck::follow() {
    try {
        check();
    } catch (const OwnerRenumbered& r) {
        if (r.gone()) return false;
        watch(r.newNo);
        return true;
    }
    return false;
}

// For a gone owner the old watch stays, so the next save is refused too unless a record holds the
// number by then.
QString xOwnerCheck::refused(const OwnerRenumbered& r) {
    xMessage(xOwnerRenumberedText(m_kind, r));
    if (r.gone()) return QString();
    watch(r.newNo);
    return m_number;
}

bool xOwnerCheck::save(const std::function<void()>& save,
                       const std::function<void(const QString& newNo)>& reopen) {
    try {
        check();
        // An OwnerRenumbered thrown by the writer's own check is handled below as well; other
        // exceptions go on to the caller.
        save();
        return true;
    } catch (const OwnerRenumbered& r) {
        const QString now = refused(r);
        if (!now.isEmpty() && reopen) reopen(now);
        return false;
    }
}

QString xOwnerMissingText(const QString& owner, const QString& number) {
    return QStringLiteral("번호 %2의 %1 자료가 없습니다.\r"
                          "다른 사용자가 이 %1 자료를 삭제하였거나 번호를 변경하였습니다.")
        .arg(owner, xTrim(number));
}

QString xOwnerRenumberedText(const QString& owner, const OwnerRenumbered& r) {
    if (r.gone()) return xOwnerMissingText(owner, r.oldNo) + QStringLiteral("\r입력한 내용은 저장하지 않았습니다.");
    return QStringLiteral("다른 사용자가 이 %1의 번호를 %2에서 %3(으)로 변경하였습니다.\r"
                          "자료가 삭제된 것은 아닙니다. 입력한 내용은 저장하지 않았습니다.\r"
                          "새 번호로 다시 엽니다.")
        .arg(owner, xTrim(r.oldNo), xTrim(r.newNo));
}
