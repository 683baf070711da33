#include "core/registers/xOwnerCheck.h"

#include "core/module/xModule.h"
#include "core/registers/xChangeNo.h"
#include "core/tables/DataSet.h"

using qb::tables::DataSet;

xOwnerCheck::xOwnerCheck(Opener open, QString numberField)
    : m_open(std::move(open)), m_field(std::move(numberField)) {}

void xOwnerCheck::watch(const QString& number) {
    m_number.clear();
    m_recNo = 0;
    if (!m_open || xIsBlank(number)) return;
    const QString key = xChangeNoText(number);
    DataSet owners;
    m_open(owners);
    if (!owners.seek(key) || owners.eof() || owners.deleted() || owners.field(m_field) != key) return;
    m_number = key;
    m_recNo = owners.recNo();
}

void xOwnerCheck::check() const {
    if (m_recNo == 0) return;
    DataSet owners;
    m_open(owners);
    if (!owners.go(m_recNo) || owners.deleted()) return;
    const QString now = owners.field(m_field);
    if (xTrim(now) != xTrim(m_number)) throw OwnerRenumbered{m_number, now};
}

QString xOwnerRenumberedText(const QString& owner, const OwnerRenumbered& r) {
    return QStringLiteral("다른 사용자가 이 %1의 번호를 %2에서 %3(으)로 변경하였습니다.\r"
                          "자료가 삭제된 것은 아닙니다. 입력한 내용은 저장하지 않았습니다.\r"
                          "새 번호로 다시 엽니다.")
        .arg(owner, xTrim(r.oldNo), xTrim(r.newNo));
}
