/*
 * Defines the conditions by which a group of companies can be selected and turns the user's
 * entries into a filter. Rows() is the single description of the conditions: the dialog builds its
 * input lines from it and FilterOf reads the entries against it, so the two agree as long as both
 * use it.
 */
#include "company/register/TFormCorpScope.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Sets what the rows have in common: each searches the one field that also serves as its key.
// Options such as trimming are added by Rows().
TScopeRow corpScopeRow(const char* caption, const char* key, TScopeRow::Kind kind, int length) {
    TScopeRow r;
    r.caption = QString::fromUtf8(caption);
    r.key = QString::fromLatin1(key);
    r.kind = kind;
    r.fields = {r.key};
    r.length = length;
    return r;
}

} // namespace

// The signs in the captions have to match the settings, since the hint label explains them: %
// marks the Contains rows, and * the row with a pickCode. The date passes length 0 and has a mask
// instead.
QList<TScopeRow> TFormCorpScope::Rows() {
    using Kind = TScopeRow::Kind;
    TScopeRow number = corpScopeRow("관리번호", "ZNM05", Kind::Range, 10);
    number.alignRight = true;
    TScopeRow name = corpScopeRow("업체명%", "ZNM01", Kind::Contains, 30);
    name.trimmed = true;
    name.hangul = true;
    TScopeRow group = corpScopeRow("고객분류*", "ZNM04", Kind::BeginsWith, 10);
    group.hangul = true;
    group.pickCode = QStringLiteral("ZNM04");
    TScopeRow code = corpScopeRow("구분코드", "ZNC06", Kind::BeginsWith, 24);
    TScopeRow date = corpScopeRow("구분일자", "ZNM07", Kind::Range, 0);
    date.mask = QStringLiteral("9999.99.99");
    TScopeRow unit = corpScopeRow("사업부주소%", "ZNM22", Kind::Contains, 34);
    unit.trimmed = true;
    unit.hangul = true;
    TScopeRow head = corpScopeRow("본사주소%", "ZNM32", Kind::Contains, 22);
    head.trimmed = true;
    head.hangul = true;
    return {number, name, group, code, date, unit, head};
}

QString TFormCorpScope::FilterOf(const QList<TScopeCondition>& conditions) {
    return xScopeFilter(Rows(), conditions);
}

TFormCorpScope::TFormCorpScope(QWidget* parent) : TxScopeDialog(parent) {
    setObjectName(QStringLiteral("FormCorpScope"));
    setWindowTitle(QStringLiteral(" 다중선택 조건 ( ...이면서 ...인 )"));
    setPositionKey(QStringLiteral("ZNCorpScope"), 220, 300);
    setRows(Rows(), QStringLiteral("ZNSCOPE.INI"), QStringLiteral("CORPSCOPE"));
    auto* hints = new QLabel(QStringLiteral("검색항목에 별(*)표가 있는것은 공백상태에서\n"
                                            "엔터(Enter)를 치면 테이블이 나타납니다.\n"
                                            "검색항목에 퍼센트(%)표시가 있는것은 문자열\n"
                                            "의 일부분만 입력하여도 검색이 가능합니다."),
                             this);
    hints->setObjectName(QStringLiteral("LabelHints"));
    // Position 1 puts the hints after the first item of the base's layout, which therefore has to
    // exist already.
    if (auto* l = qobject_cast<QVBoxLayout*>(layout())) l->insertWidget(1, hints);
}
