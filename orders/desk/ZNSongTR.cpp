#include "orders/desk/ZNSongTR.h"

#include "core/tables/DataSet.h"
#include "core/tables/TableOpen.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

namespace qb::orders {
namespace {

// A text literal of the query language. The words come from what the user
// typed: a double quote inside must not end the literal early.
QString literal(const QString& text) {
    if (!text.contains(QLatin1Char('"'))) return QLatin1Char('"') + text + QLatin1Char('"');
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Takes the next word off `rest`: the text up to the first blank, the rest
// going on trimmed. Without a blank the first word is empty and the rest stays;
// a later word is then the whole remaining text.
QString nextWord(QString& rest, bool first) {
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    if (blank < 0) return first ? QString() : rest;
    const QString word = xTrim(rest.left(blank));
    rest = xTrim(rest.mid(blank + 1));
    return word;
}

BranchCode current(tables::DataSet& ds) {
    if (ds.eof()) return {};
    return {xTrim(ds.field(QStringLiteral("BCODE"))), xTrim(ds.field(QStringLiteral("TNAME"))),
            xTrim(ds.field(QStringLiteral("TCODE"))), xTrim(ds.field(QStringLiteral("TCODE2"))),
            xTrim(ds.field(QStringLiteral("TCODE3")))};
}

} // namespace

void OpenZNSONGTR(const QString& dataFolder, tables::DataSet& ds, bool commit) {
    tables::openTable(tables::table(u"ZNSONGTR"), dataFolder, ds, commit, false);
    ds.setOrderTag(QStringLiteral("POST"));
}

bool HasZNSONGTR(const QString& dataFolder) {
    return paths::exists(tables::tablePath(tables::table(u"ZNSONGTR"), dataFolder).path());
}

bool DestinationCodesLoaded(const QString& dataFolder) {
    if (!HasZNSONGTR(dataFolder)) return false;
    tables::DataSet ds;
    OpenZNSONGTR(dataFolder, ds, false);
    ds.goTop();
    const bool any = !ds.eof();
    ds.close();
    return any;
}

QString destinationCodesMissingText() {
    return QStringLiteral(
        "타르보택배 도착점 코드가 설치되어 있지 않아 도착점을 채울 수 없습니다.\r"
        "도착점이 없는 배송은 택배 전송에서 제외됩니다.\r\r"
        "배송관리 > [4.타르보택배 로그인 및 회원가입] 탭의 [타르보택배 도착점 코드관리]에서\r"
        "택배사의 도착점 코드 엑셀파일을 [엑셀을 붙여넣기]로 불러오십시오");
}

QString destinationCodesMissingNote() {
    return QStringLiteral(
        "도착점 코드 미설치 : 배송관리 4번 탭의 [타르보택배 도착점 코드관리]에서 불러오십시오");
}

void CreateZNSONGTR(const QString& dataFolder) {
    if (HasZNSONGTR(dataFolder)) return;
    const tables::TableDef& def = tables::table(u"ZNSONGTR");
    tables::createTableFile(def, paths::join(paths::native(dataFolder), def.fileName()));
    // Opening builds the index with its tags.
    tables::DataSet ds;
    OpenZNSONGTR(dataFolder, ds, false);
}

AddressWords splitAddressWords(const QString& address) {
    QString rest = xTrim(address);
    AddressWords w;
    w.w1 = nextWord(rest, true);
    w.w2 = nextWord(rest, false);
    w.w3 = nextWord(rest, false);
    w.w4 = nextWord(rest, false);
    return w;
}

BranchCode LookupBranch(const QString& dataFolder, const QString& postcode, const QString& address) {
    if (!HasZNSONGTR(dataFolder)) return {};
    const QString post = xTrim(postcode).remove(QLatin1Char('-'));
    const AddressWords words = splitAddressWords(address);

    tables::DataSet ds;
    OpenZNSONGTR(dataFolder, ds, false);
    ds.setOrderTag(QStringLiteral("ETC"));
    ds.setQuery(literal(post) + QStringLiteral(" $ ETC"));
    if (ds.eof())
        ds.setQuery(literal(words.w3) + QStringLiteral(" $ ETC .and. ") + literal(words.w2) +
                    QStringLiteral(" $ ETC"));
    const BranchCode found = current(ds);
    ds.close();
    return found;
}

} // namespace qb::orders
