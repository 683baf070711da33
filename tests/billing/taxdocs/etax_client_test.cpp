// The electronic tax-invoice client against the fake service: the invoice as
// it goes over the wire, the key search, the update's line rules, the lines
// read from ZNTAXB.DBF, the state refresh, the statement attached by FTP, the
// send of the pending documents, and failures at every level.
#include "../etax_support.h"

#include "billing/taxdocs/TaxBaroReplies.h"
#include "common/files.h"
#include "common/ftp_server.h"
#include "common/loopback.h"
#include "core/print_qstring.h"
#include "platform/text/cp949.h"

#include <QFile>

#include <gtest/gtest.h>

using qb::billing::TaxBaroOutcome;
using qb::net::SoapElement;

namespace {

std::string text(const SoapElement* e, const char* name) {
    return e ? e->childText(name) : std::string("<none>");
}

// The trade lines of a request's invoice.
std::vector<SoapElement> linesOf(const qbtest::FakeBaroService::Call& c) {
    const SoapElement* items = c.element("Invoice")->child("TaxInvoiceTradeLineItems");
    return items ? items->children : std::vector<SoapElement>{};
}

struct Etax : ::testing::Test, EtaxFixture {
    // The document's record as the e-tax window reads it.
    TTaxBaro recordOf(TaxBaroService& s, const QString& number) {
        EXPECT_TRUE(go(number));
        return s.RecordOf(header, lines);
    }
};

} // namespace

// A three-line document sent as one summary line: the key is asked first,
// then the invoice goes with the shop's and the buyer's data, "영수" as
// purpose 1, note 2 alone as the remark, the total under "외상" only, the
// date without dots. With SGS_DETOK "Y" the next goes with its three lines.
TEST_F(Etax, RegisterSendsTheInvoiceAsMapped) {
    etax({{"ETC1", "N"}, {"ETC2", "Y"}});
    addDoc("1000-00001", "연동예정");
    setDoc("1000-00001", {{"ZNTAX21", "영수"}, {"ZNTAX23", "외상"}});
    TaxBaroService s(data());
    s.Settings.SGS_DETOK() = "N";
    const TaxBaroOutcome r = s.RegisterInvoice(recordOf(s, "1000-00001"));

    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.registered);
    EXPECT_EQ(r.Text, fixtureToday());
    EXPECT_EQ(r.IssueDate, "2013.05.20");
    EXPECT_TRUE(r.MgtKey.startsWith("dv13052010000")) << r.MgtKey.toStdString();
    EXPECT_EQ(r.MgtKey.size(), 17);
    EXPECT_EQ(baro.operations(), std::vector<std::string>({"CheckMgtNumIsExists", "RegistTaxInvoice"}));

    const auto check = baro.calls("CheckMgtNumIsExists")[0];
    EXPECT_EQ(check.names(), std::vector<std::string>({"CERTKEY", "CorpNum", "MgtKey"}));
    EXPECT_EQ(check.arg("CERTKEY"), qb::billing::kBaroCertKey);
    EXPECT_EQ(check.arg("CorpNum"), "2148612345");
    EXPECT_EQ(check.arg("MgtKey"), r.MgtKey.toStdString());

    const auto reg = baro.calls("RegistTaxInvoice")[0];
    EXPECT_EQ(reg.soapAction, "\"" + baro.ns() + "RegistTaxInvoice\"");
    const SoapElement* inv = reg.element("Invoice");
    ASSERT_NE(inv, nullptr);
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"InvoiceKey", ""},      {"IssueDirection", "1"}, {"TaxInvoiceType", "1"}, {"TaxType", "1"},
        {"TaxCalcType", "1"},    {"PurposeType", "1"},    {"ModifyCode", ""},      {"Kwon", ""},
        {"Ho", ""},              {"SerialNum", "1000-00001"}, {"Cash", ""},       {"ChkBill", ""},
        {"Note", ""},            {"Credit", "13200"},     {"WriteDate", "20130520"}, {"AmountTotal", "12000"},
        {"TaxTotal", "1200"},    {"TotalAmount", "13200"}, {"Remark1", "둘째 메모"}, {"Remark2", ""},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(inv->childText(name), value) << name;
    EXPECT_EQ(inv->child("BrokerParty"), nullptr);

    const SoapElement* me = inv->child("InvoicerParty");
    EXPECT_EQ(text(me, "ContactID"), "handeul");
    EXPECT_EQ(text(me, "CorpNum"), "2148612345");
    EXPECT_EQ(text(me, "MgtNum"), r.MgtKey.toStdString());
    EXPECT_EQ(text(me, "Addr"), "경상북도 청송군 청송읍 중앙로 10 2층");
    EXPECT_EQ(text(me, "BizClass"), "농산물");
    EXPECT_EQ(text(me, "BizType"), "도소매");
    EXPECT_EQ(text(me, "TEL"), "054-870-1234");
    const SoapElement* buyer = inv->child("InvoiceeParty");
    EXPECT_EQ(text(buyer, "CorpNum"), "1234567890");
    EXPECT_EQ(text(buyer, "CorpName"), "대한 상사");
    EXPECT_EQ(text(buyer, "CEOName"), "이대한");
    EXPECT_EQ(text(buyer, "Addr"), "서울 중구 세종대로 110 3층");
    EXPECT_EQ(text(buyer, "BizClass"), "식료품");
    EXPECT_EQ(text(buyer, "ContactName"), "최구매");
    EXPECT_EQ(text(buyer, "HP"), "010-9999-8888");
    EXPECT_EQ(text(buyer, "MgtNum"), "");

    const std::vector<SoapElement> summary = linesOf(reg);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].childText("PurchaseExpiry"), "20130520");
    EXPECT_EQ(summary[0].childText("Name"), "사과 외2건");
    EXPECT_EQ(summary[0].childText("Information"), "");
    EXPECT_EQ(summary[0].childText("ChargeableUnit"), "1");
    EXPECT_EQ(summary[0].childText("UnitPrice"), "12000");
    EXPECT_EQ(summary[0].childText("Amount"), "12000");
    EXPECT_EQ(summary[0].childText("Tax"), "1200");

    // Each line, then, and the other payment kinds.
    addDoc("1000-00002", "연동예정");
    setDoc("1000-00002", {{"ZNTAX21", "청구"}, {"ZNTAX23", "현금"}});
    s.Settings.SGS_DETOK() = "Y";
    baro.clearCalls();
    ASSERT_TRUE(s.RegisterInvoice(recordOf(s, "1000-00002")).ok);
    const auto second = baro.calls("RegistTaxInvoice")[0];
    EXPECT_EQ(second.element("Invoice")->childText("PurposeType"), "2");
    EXPECT_EQ(second.element("Invoice")->childText("Cash"), "13200");
    EXPECT_EQ(second.element("Invoice")->childText("Credit"), "");
    QStringList shown;
    for (const SoapElement& l : linesOf(second))
        shown << QString::fromStdString(l.childText("Name") + ":" + l.childText("ChargeableUnit") + "x" +
                                        l.childText("UnitPrice") + "=" + l.childText("Amount") + "+" +
                                        l.childText("Tax"));
    EXPECT_EQ(shown, QStringList({"사과:2x1000=2000+200", "배:2x2000=4000+400", "감:2x3000=6000+600"}));
}

// Remarks and payment kinds, and the item column under SGS_DANOK.
TEST_F(Etax, RemarkPaymentAndItemColumn) {
    struct Case {
        const char* etc1;
        const char* etc2;
        const char* pay;
        std::string remark;
        const char* filled; // the payment property that holds the total
    };
    const std::vector<Case> cases = {
        {"Y", "N", "수표", "첫째 메모", "ChkBill"},
        {"Y", "Y", "어음", "첫째 메모 둘째 메모", "Note"},
        {"N", "N", "기타", "", nullptr},
        {"N", "N", "", "", nullptr},
    };
    addDoc("1000-00001", "연동예정", 1);
    TaxBaroService s(data());
    for (const Case& c : cases) {
        etax({{"ETC1", c.etc1}, {"ETC2", c.etc2}});
        s.LoadEtaxSettings();
        TTaxBaro r = recordOf(s, "1000-00001");
        r.PayKind = QString::fromUtf8(c.pay);
        const qb::billing::BaroTaxInvoice v = s.BuildInvoice(r, "k", false);
        EXPECT_EQ(v.Remark1.toStdString(), c.remark) << c.etc1 << c.etc2;
        const QStringList pays = {v.Cash, v.ChkBill, v.Note, v.Credit};
        const QString expect = !c.filled                            ? "|||"
                               : c.filled == std::string("ChkBill") ? "|2200||"
                                                                    : "||2200|";
        EXPECT_EQ(pays.join('|'), expect)
            << c.pay;
    }
    TTaxBaro r = recordOf(s, "1000-00001");
    // Amounts past 32 bits go as they are.
    r.SupplyTotal = 3'000'000'000;
    r.GrandTotal = 3'300'000'000;
    EXPECT_EQ(s.BuildInvoice(r, "k", false).AmountTotal, "3000000000");
    EXPECT_EQ(s.BuildInvoice(r, "k", false).TotalAmount, "3300000000");
    r.Lines[0].Spec = "5kg";
    r.Summary.Spec = "5kg";
    s.Settings.SGS_DANOK() = "Y";
    EXPECT_EQ(s.BuildInvoice(r, "k", false).Lines[0].Name, "사과,5kg");
    EXPECT_EQ(s.BuildInvoice(r, "k", false).Lines[0].Information, "");
    s.Settings.SGS_DANOK() = "N";
    EXPECT_EQ(s.BuildInvoice(r, "k", false).Lines[0].Information, "5kg");
}

// The update goes on only for a key the service holds; it leaves out the
// figures the printed invoice would not show.
TEST_F(Etax, UpdateKeyCheckAndLineRules) {
    addDoc("1000-00001", "수정예정", 2, "dvKNOWN");
    TaxBaroService s(data());
    s.Settings.SGS_DETOK() = "Y";
    TTaxBaro r = recordOf(s, "1000-00001");

    TaxBaroOutcome none = s.UpdateInvoice(r, "dvUNKNOWN   ");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.Text, "연동문서번호없음");
    EXPECT_EQ(none.MgtKey, "");
    EXPECT_EQ(baro.operations(), std::vector<std::string>({"CheckMgtNumIsExists"}));
    EXPECT_EQ(baro.calls()[0].arg("MgtKey"), "dvUNKNOWN");

    baro.addInvoice("dvKNOWN");
    baro.clearCalls();
    r.Lines[1].Tax = 0;
    s.Settings.SGS_ZEROBUGA() = "Y";
    TaxBaroOutcome done = s.UpdateInvoice(r, "dvKNOWN ");
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.MgtKey, "dvKNOWN");
    EXPECT_EQ(baro.operations(), std::vector<std::string>({"CheckMgtNumIsExists", "UpdateTaxInvoice"}));
    const auto lines = linesOf(baro.calls("UpdateTaxInvoice")[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].childText("Amount"), "2000");
    EXPECT_EQ(lines[0].childText("Tax"), "200");
    EXPECT_EQ(lines[1].child("Amount"), nullptr);
    EXPECT_EQ(lines[1].child("Tax"), nullptr);
    EXPECT_EQ(baro.invoice("dvKNOWN")->invoice.child("InvoicerParty")->childText("MgtNum"), "dvKNOWN");

    // Quantity and unit price of a line: (settings, quantity, price, name) -> shown.
    struct Case {
        const char* zerohide;
        const char* detok;
        const char* nodans;
        qint64 qty, price;
        const char* name;
        bool qtyShown, priceShown;
    };
    const std::vector<Case> cases = {
        {"N", "Y", "N", 0, 0, "사과", true, true},       {"Y", "Y", "N", 0, 500, "사과", false, true},
        {"Y", "Y", "N", 3, 0, "사과", true, false},      {"N", "Y", "Y", 3, 500, "사과", false, false},
        {"N", "N", "N", 1, 500, "사과 외2건", false, false}, {"N", "N", "N", 1, 500, "사과", true, true},
    };
    for (const Case& c : cases) {
        s.Settings.SGS_ZEROHIDE() = c.zerohide;
        s.Settings.SGS_DETOK() = c.detok;
        s.Settings.SGS_NODANS() = c.nodans;
        TTaxBaro one = r;
        one.Summary.Qty = one.Lines[0].Qty = c.qty;
        one.Summary.Price = one.Lines[0].Price = c.price;
        one.Summary.Name = one.Lines[0].Name = c.name;
        const auto line = s.BuildInvoice(one, "k", true).Lines[0];
        EXPECT_EQ(line.ChargeableUnit.has_value(), c.qtyShown) << c.zerohide << c.detok << c.nodans << c.name;
        EXPECT_EQ(line.UnitPrice.has_value(), c.priceShown) << c.zerohide << c.detok << c.nodans << c.name;
        // The register sends them all.
        EXPECT_TRUE(s.BuildInvoice(one, "k", false).Lines[0].ChargeableUnit.has_value());
    }
}

// Lines are found by their codes and packed; VAT-inclusive amounts give the
// supply and, under the two unit-price rules, the price; a quantity of 0
// keeps the stored price. The summary line follows the count of lines.
TEST_F(Etax, FillTaxLines) {
    add(document("1000-00001"));
    ASSERT_TRUE(go("1000-00001"));
    header.change([](DataSet& d) {
        d.setInteger("ZNTAX13", 31000);
        d.setInteger("ZNTAX14", 3100);
    });
    auto line = [&](const char* code, const char* item, qint64 price, qint64 qty, qint64 amount, bool incl,
                    qint64 vat) {
        lines.append([&](DataSet& d) {
            d.setField("ZNTAXB01", qb::billing::TaxNumberKey("1000-00001"));
            d.setField("ZNTAXB02", code);
            d.setField("ZNTAXB03", "2013.05.01");
            d.setField("ZNTAXB04", item);
            d.setField("ZNTAXB05", "  상 ");
            d.setInteger("ZNTAXB06", price);
            d.setInteger("ZNTAXB07", qty);
            d.setInteger("ZNTAXB08", amount);
            d.setField("ZNTAXB09", incl ? "Y" : "N");
            d.setInteger("ZNTAXB10", vat);
        });
    };
    line("1", "사과", 3667, 3, 11000, true, 1000);
    line("3", "배", 500, 0, 10000, true, 1000);
    line("7", "감", 1000, 10, 10000, false, 1000);

    struct Case {
        const char* orgdan;
        const char* newdan;
        qint64 price1, price2;
    };
    for (const Case& c : {Case{"N", "N", 3667, 500}, Case{"Y", "N", 3333, 500}, Case{"Y", "Y", 3666, 500},
                          Case{"N", "Y", 3666, 500}}) {
        TaxBaroService s(data());
        s.Settings.SGS_ORGDAN() = c.orgdan;
        s.Settings.SGS_NEWDAN() = c.newdan;
        const TTaxBaro r = recordOf(s, "1000-00001");
        ASSERT_EQ(r.Lines.size(), 3) << "codes 1, 3 and 7 fill entries 1 to 3";
        EXPECT_EQ(r.Lines[0].Name, "사과");
        EXPECT_EQ(r.Lines[0].Spec, "상");
        EXPECT_EQ(r.Lines[0].Date, "20130520") << "the document's date";
        EXPECT_EQ(r.Lines[0].Supply, 10000);
        EXPECT_EQ(r.Lines[0].Tax, 1000);
        EXPECT_EQ(r.Lines[0].Price, c.price1) << c.orgdan << c.newdan;
        EXPECT_EQ(r.Lines[1].Price, c.price2) << "quantity 0 keeps the price";
        EXPECT_EQ(r.Lines[2].Name, "감");
        EXPECT_EQ(r.Lines[2].Price, std::string(c.newdan) == "Y" ? 1100 : 1000);
        EXPECT_EQ(r.SupplyTotal, 10000 + 9000 + 10000);
        EXPECT_EQ(r.TaxTotal, 3000);
        EXPECT_EQ(r.GrandTotal, 32000);
        EXPECT_EQ(r.Summary.Name, "사과 외2건");
        EXPECT_EQ(r.Summary.Spec, "");
        EXPECT_EQ(r.Summary.Qty, 1);
        EXPECT_EQ(r.Summary.Price, 31000);
        EXPECT_EQ(r.Summary.Supply, 31000);
        EXPECT_EQ(r.Summary.Tax, 3100);
    }

    // One line: its name and specification; none: empty ones.
    add(document("1000-00002", {TaxFixture::line("배", 100)}));
    add(document("1000-00003"));
    TaxBaroService s(data());
    TTaxBaro one = recordOf(s, "1000-00002");
    EXPECT_EQ(one.Summary.Name, "배");
    TTaxBaro empty = recordOf(s, "1000-00003");
    EXPECT_EQ(empty.Lines.size(), 0);
    EXPECT_EQ(empty.Summary.Name, "");
    EXPECT_EQ(empty.Summary.Qty, 1);
    s.Settings.SGS_DETOK() = "Y";
    EXPECT_EQ(s.BuildInvoice(empty, "k", false).Lines.size(), 0) << "sent in detail: no line";
    s.Settings.SGS_DETOK() = "N";
    EXPECT_EQ(s.BuildInvoice(empty, "k", false).Lines.size(), 1) << "sent as summary: one";
}

TEST(EtaxStateText, DateAndTheWordOfTheFirstDigit) {
    ProgramDirFixture f;
    qb::Clock::setFixed(QDateTime(QDate(2013, 5, 20), QTime(10, 0)));
    const std::vector<std::pair<int, QString>> cases = {
        {1010, "임시저장"}, {2010, "발행진행"}, {3010, "발행완료"}, {4010, "발행거부"},
        {5011, "발행취소"}, {0, ""},           {6000, ""},         {-31002, ""},
    };
    for (const auto& [code, word] : cases)
        EXPECT_EQ(TaxBaroService::StateText(code), "2013.05.20" + word) << code;
}

// Three registered documents learn their states; a 3000 code makes one
// "발행완료"; the others keep "연동완료"; documents in other states are not
// asked. The key goes without the field's blanks.
TEST_F(Etax, RefreshStatesWritesStateAndText) {
    addDoc("1000-00001", "연동완료", 1, "dvA");
    addDoc("1000-00002", "연동완료", 1, "dvB");
    addDoc("1000-00003", "연동완료", 1, "dvC");
    addDoc("1000-00004", "연동예정", 1);
    addDoc("1000-00005", "발행완료", 1, "dvE");
    baro.addInvoice("dvA", 3010);
    baro.addInvoice("dvB", 2010);
    baro.addInvoice("dvC", 4010);
    TaxBaroService s(data());
    s.RefreshStates(header);
    EXPECT_EQ(etaxOf("1000-00001"), "발행완료|dvA|2013.05.20발행완료");
    EXPECT_EQ(etaxOf("1000-00002"), "연동완료|dvB|2013.05.20발행진행");
    EXPECT_EQ(etaxOf("1000-00003"), "연동완료|dvC|2013.05.20발행거부");
    EXPECT_EQ(etaxOf("1000-00004"), "연동예정||");
    EXPECT_EQ(etaxOf("1000-00005"), "발행완료|dvE|");
    QStringList asked;
    for (const auto& c : baro.calls("GetTaxInvoiceState"))
        asked << QString::fromStdString(c.arg("MgtKey"));
    EXPECT_EQ(asked, QStringList({"dvA", "dvB", "dvC"}));
    EXPECT_EQ(header.order(), 0);
    EXPECT_EQ(header.query(), "ZNTAX29 = \"연동완료\"");
}

// Negative answers become the service's error texts; a key the service
// never lets go ends the search after 100 tries; without an address nothing
// is sent.
TEST_F(Etax, RefusalsAndTheKeySearch) {
    addDoc("1000-00001", "연동예정");
    TaxBaroService s(data());
    const TTaxBaro r = recordOf(s, "1000-00001");

    baro.setErrString(-31005, "공급받는자 사업자번호 오류");
    baro.scriptCall("RegistTaxInvoice", 1, {qbtest::FakeBaroService::Scripted::Answer, "-31005"});
    TaxBaroOutcome refused = s.RegisterInvoice(r);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.registered);
    EXPECT_EQ(refused.Text, "공급받는자 사업자번호 오류");
    EXPECT_EQ(baro.calls("GetErrString")[0].arg("ErrCode"), "-31005");
    EXPECT_EQ(baro.calls("GetErrString")[0].names(), std::vector<std::string>({"CERTKEY", "ErrCode"}));

    const TaxBaroOutcome deleted = s.DeleteInvoice(" dvNONE ");
    EXPECT_FALSE(deleted.ok);
    EXPECT_EQ(deleted.MgtKey, "dvNONE");
    EXPECT_EQ(deleted.Text, "연동문서를 찾을 수 없습니다");

    baro.clearCalls();
    baro.takeEveryKey(true);
    const TaxBaroOutcome noKey = s.RegisterInvoice(r);
    EXPECT_FALSE(noKey.ok);
    EXPECT_EQ(noKey.Text, "연동번호오류(1)");
    EXPECT_EQ(noKey.MgtKey, "");
    EXPECT_EQ(noKey.IssueDate, "");
    EXPECT_EQ(baro.calls("CheckMgtNumIsExists").size(), 100u);
    EXPECT_EQ(baro.calls().size(), 100u);

    baro.clearCalls();
    etax({{"HOST", ""}});
    for (const TaxBaroOutcome& o : {s.RegisterInvoice(r), s.UpdateInvoice(r, "dvA"), s.DeleteInvoice("dvA")}) {
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.Text, "전자세금계산서 서버주소가 지정되지 않았습니다");
    }
    EXPECT_EQ(baro.calls().size(), 0u);
    EXPECT_EQ(errorOf([&] { (void)s.Client().GetBalanceCostAmount("1"); }),
              "전자세금계산서 서버주소가 지정되지 않았습니다");
}

// Every failure below the service's answer is raised, with its cause in words.
TEST_F(Etax, FailuresBelowTheServiceAreRaised) {
    using K = qbtest::FakeBaroService::Scripted;
    struct Case {
        K::Kind kind;
        const char* shows;
    };
    TaxBaroService s(data());
    for (const Case& c : {Case{K::Http500, "오류로 응답"}, Case{K::SoapFault, "서버 처리 오류"},
                          Case{K::NotXml, "읽을 수 없습니다"}, Case{K::Stall, "제한 시간"},
                          Case{K::Answer, "읽을 수 없습니다"}}) {
        baro.clearScripts();
        baro.scriptCall("DeleteTaxInvoice", 0, {c.kind, c.kind == K::Answer ? "abc" : ""});
        const QString e = errorOf([&] { (void)s.DeleteInvoice("dvA"); });
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.shows))) << int(c.kind) << ": " << e.toStdString();
    }
    etax({{"HOST", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl())}});
    EXPECT_TRUE(errorOf([&] { (void)s.DeleteInvoice("dvA"); }).contains("통신할 수 없습니다"));
}

// Answers that are no answer of their operation fail with the reply shown,
// never pass as another value: a number past 32 bits (which would read as
// a success cut to fit), an empty text (a refusal with no reason), a page
// that is no web address.
TEST_F(Etax, AnswersOutOfTheirOperationsRangeFail) {
    using K = qbtest::FakeBaroService::Scripted;
    TaxBaroService s(data());
    const auto c = [&] { return s.Client(); };
    struct Case {
        const char* operation;
        std::string reply;
        std::function<void()> call;
        const char* shows;
    };
    const std::vector<Case> cases = {
        {"DeleteTaxInvoice", "-4294967295", [&] { (void)s.DeleteInvoice("dvA"); }, "\"-4294967295\""},
        {"DeleteTaxInvoice", "4294967297", [&] { (void)s.DeleteInvoice("dvA"); }, "\"4294967297\""},
        {"CheckMgtNumIsExists", "", [&] { (void)s.UpdateInvoice(TTaxBaro(), "dvA"); }, "비어 있습니다"},
        {"GetChargeUnitCost", "1e3", [&] { (void)c().GetChargeUnitCost("1", 1); }, "\"1e3\""},
        {"GetErrString", "", [&] { (void)s.ErrorText(-31002); }, "비어 있습니다"},
        {"GetErrString", " \r\n", [&] { (void)s.ErrorText(-31002); }, "비어 있습니다"},
        {"GetCertificateExpireDate", "", [&] { (void)c().GetCertificateExpireDate("1"); }, "비어 있습니다"},
        {"GetLoginURL", "", [&] { (void)c().GetLoginURL("1", "a", "b"); }, "비어 있습니다"},
        {"GetLoginURL", "12abc", [&] { (void)c().GetLoginURL("1", "a", "b"); }, "\"12abc\""},
        {"GetLoginURL", "12", [&] { (void)c().GetLoginURL("1", "a", "b"); }, "\"12\""},
        {"GetLoginURL", "-99999999999", [&] { (void)c().GetLoginURL("1", "a", "b"); }, "\"-99999999999\""},
        {"GetLoginURL", "javascript:alert(1)", [&] { (void)c().GetLoginURL("1", "a", "b"); }, "javascript"},
        {"GetCashChargeURL", "file:///etc/passwd", [&] { (void)c().GetCashChargeURL("1", "a", "b"); },
         "file:"},
        {"GetJicInRegistURL", "http://", [&] { (void)c().GetJicInRegistURL("1", "a", "b"); }, "\"http://\""},
        {"GetBaroBillURL", "www.barobill.example/box",
         [&] { (void)c().GetBaroBillURL("1", "a", "b", "SALESBOX"); }, "www.barobill"},
    };
    for (const Case& t : cases) {
        baro.clearScripts();
        baro.scriptCall(t.operation, 0, {K::Answer, t.reply});
        const QString e = errorOf(t.call);
        EXPECT_TRUE(e.contains(t.operation) && e.contains(QString::fromUtf8(t.shows)))
            << t.operation << " \"" << t.reply << "\": " << e.toStdString();
    }
    // What each answers when it answers within its range.
    baro.clearScripts();
    const struct {
        const char* operation;
        std::string reply;
        std::function<QString()> call;
        QString got;
    } fine[] = {
        {"GetLoginURL", " https://www.barobill.example/a?b=1 ",
         [&] { return c().GetLoginURL("1", "a", "b"); }, "https://www.barobill.example/a?b=1"},
        {"GetLoginURL", "-10002", [&] { return c().GetLoginURL("1", "a", "b"); }, "-10002"},
        {"DeleteTaxInvoice", " -2147483648 ",
         [&] { return QString::number(c().DeleteTaxInvoice("1", "dvA")); }, "-2147483648"},
        {"GetBalanceCostAmount", "9000000000", [&] { return QString::number(c().GetBalanceCostAmount("1")); },
         "9000000000"},
        {"GetCertificateExpireDate", "-31100", [&] { return c().GetCertificateExpireDate("1"); }, "-31100"},
    };
    for (const auto& t : fine) {
        baro.clearScripts();
        baro.scriptCall(t.operation, 0, {K::Answer, t.reply});
        EXPECT_EQ(t.call(), t.got) << t.operation << " \"" << t.reply << "\"";
    }
}

// The readers of the answers, the result element as the reply gave it (an
// empty one for a reply without result): what each takes, and what fails.
TEST(EtaxReplies, WhatEachReaderTakes) {
    using qb::billing::BaroAnswer;
    enum Reader { Int, Text, Page, State };
    const auto read = [](Reader r, const SoapElement& e) -> BaroAnswer {
        switch (r) {
        case Int:
            return qb::billing::ReadBaroNumber("Op", e, qb::billing::kBaroIntMin, qb::billing::kBaroIntMax);
        case Text:
            return qb::billing::ReadBaroText("Op", e);
        case Page:
            return qb::billing::ReadBaroPage("Op", e);
        case State:
            return qb::billing::ReadBaroState(e);
        }
        return {};
    };
    const auto result = [](const std::string& text) { return qb::net::soapValue("OpResult", text); };
    const auto state = [](const std::string& code) {
        return qb::net::soapGroup("GetTaxInvoiceStateResult", {qb::net::soapValue("BarobillState", code)});
    };
    struct Case {
        Reader reader;
        SoapElement reply;
        bool ok;
        qint64 number;
        QString text; // what is taken; "" for a number
    };
    const std::vector<Case> cases = {
        {Int, result(" -31002 "), true, -31002, ""},
        {Int, result("-2147483648"), true, -2147483648LL, ""},
        {Int, result("2147483648"), false, 0, ""},
        {Int, result("-4294967295"), false, 0, ""},
        {Int, result("1.0"), false, 0, ""},
        {Int, result("0x10"), false, 0, ""},
        {Int, SoapElement(), false, 0, ""},
        {Text, result("연동문서를 찾을 수 없습니다"), true, 0, "연동문서를 찾을 수 없습니다"},
        {Text, result(" \t"), false, 0, ""},
        {Text, SoapElement(), false, 0, ""},
        {Page, result("http://127.0.0.1:9/Web?x=1"), true, 0, "http://127.0.0.1:9/Web?x=1"},
        {Page, result("HTTPS://Barobill.example"), true, 0, "HTTPS://Barobill.example"},
        {Page, result("-31001"), true, -31001, "-31001"},
        {Page, result("0"), false, 0, ""},
        {Page, result("ftp://barobill.example/a"), false, 0, ""},
        {Page, result("http:///a"), false, 0, ""},
        {Page, result("//barobill.example/a"), false, 0, ""},
        {Page, SoapElement(), false, 0, ""},
        {State, state("3010"), true, 3010, ""},
        {State, state("99999999999"), false, 0, ""},
        {State, result("3010"), false, 0, ""},
    };
    for (const Case& c : cases) {
        const BaroAnswer a = read(c.reader, c.reply);
        const std::string what = std::to_string(c.reader) + " \"" + c.reply.text + "\"";
        EXPECT_EQ(a.ok, c.ok) << what << ": " << a.text.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(a.text.startsWith("전자세금계산서 서버의 응답")) << what;
            continue;
        }
        EXPECT_EQ(a.number, c.number) << what;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(a.text, c.text) << what;
        }
    }
}

// A service that moved: one redirect to the same scheme is followed for the
// description and the call alike; one to another scheme is told as such,
// not read as an answer. An answer in EUC-KR reads as its declaration says.
TEST_F(Etax, RedirectsAndTheDeclaredEncoding) {
    TaxBaroService s(data());
    baro.addInvoice("dvA");
    baro.redirect(301);
    EXPECT_TRUE(s.DeleteInvoice("dvA").ok);
    EXPECT_FALSE(baro.has("dvA"));
    EXPECT_EQ(baro.calls("DeleteTaxInvoice").size(), 1u);

    baro.redirect(301, "https://127.0.0.1:1");
    const QString e = errorOf([&] { (void)s.DeleteInvoice("dvA"); });
    EXPECT_TRUE(e.contains("다른 주소로 보냈습니다") && e.contains("https://127.0.0.1:1/Moved/TI.asmx?WSDL"))
        << e.toStdString();
    baro.redirect(0);

    baro.answerIn("euc-kr");
    baro.setErrString(-31005, "공급받는자 사업자번호 오류 (똠)");
    EXPECT_EQ(s.ErrorText(-31005), "공급받는자 사업자번호 오류 (똠)");
    baro.answerIn("ks_c_5601-1987");
    EXPECT_EQ(s.ErrorText(-31005), "공급받는자 사업자번호 오류 (똠)");
}

// With FILE "Y" the statement of the document is written from the data
// folder's template, stored on the FTP server under the key and attached. A
// template without ".EOF" is written up to its 60th line.
TEST_F(Etax, StatementIsWrittenUploadedAndAttached) {
    qbtest::FtpServer ftp("handeul", "pw3961");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    baro.setFtpFolder(ftp.root());
    etax({{"FILE", "Y"}, {"FTPHOST", "127.0.0.1"}, {"FTPPORT", QString::number(ftp.port())}});
    QDir().mkpath(path("sys"));
    QFile::copy(QStringLiteral(QB_FIXTURES_DIR "/billing/etax_template.TXT"), path("sys/ZNPRT#T5.TXT"));
    addDoc("1000-00001", "연동예정");
    setDoc("1000-00001", {{"ZNTAX05", "아주 긴 이름의 농산물 유통 주식회사"}});
    TaxBaroService s(data());
    s.Settings.SGS_FRNO() = "214-86-12345";
    s.Settings.SGS_FRCOMP() = "(주)한들농산";
    s.Settings.SGS_FRNAME() = "홍길동";
    s.Settings.SGS_FRADDR1() = "서울특별시 중구";
    s.Settings.SGS_FRUP() = "서비스";
    s.Settings.SGS_FRJONG() = "소프트웨어개발";
    s.Settings.SGS_GLINEOK() = "Y";
    s.Settings.SGS_GLINE() = "감사합니다";
    const TaxBaroOutcome r = s.RegisterInvoice(recordOf(s, "1000-00001"));
    ASSERT_TRUE(r.ok) << r.Text.toStdString();
    EXPECT_EQ(baro.operations(),
              std::vector<std::string>({"CheckMgtNumIsExists", "RegistTaxInvoice", "AttachFileByFTP"}));
    const auto attach = baro.calls("AttachFileByFTP")[0];
    EXPECT_EQ(attach.arg("FileName"), r.MgtKey.toStdString());
    EXPECT_EQ(attach.arg("DisplayFileName"), "거래내역서.txt");

    const QByteArray written = fileBytes(path("DOC/" + r.MgtKey + ".TXT"));
    const QString goldenFile = QStringLiteral(QB_FIXTURES_DIR "/billing/etax_statement.TXT");
    if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) writeFile(goldenFile, written);
    const QByteArray golden = fileBytes(goldenFile);
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(written, golden) << qb::cp949::decode(written).toStdString();
    EXPECT_EQ(QByteArray::fromStdString(qbtest::readWholeFile(ftp.root() + "/" + r.MgtKey.toStdString())),
              written);
    EXPECT_EQ(baro.invoice(r.MgtKey.toStdString())->attachments.size(), 1u);

    // An order's invoice: its summary is line 1.
    TTaxBaro order;
    order.IssueDate = "2013.05.20";
    order.SummaryOnly = true;
    order.Summary = {"20130520", "절임배추 20kg", "", 1, 10000, 10000, 1000};
    s.WriteStatement(order, "dvORDER");
    const QString orderText = qb::cp949::decode(fileBytes(path("DOC/dvORDER.TXT")));
    EXPECT_TRUE(orderText.contains("|0520| 절임배추 20kg       |              |     1 |     10,000 |      10,000 |     1,000 |")) << orderText.toStdString();

    // Sixty lines at most when the template has no end mark.
    QStringList numbered;
    for (int i = 1; i <= 70; ++i)
        numbered << QString("줄 %1").arg(i);
    s.Statement = numbered;
    s.WriteStatement(order, "dvLONG");
    const QStringList longLines = qb::cp949::decode(fileBytes(path("DOC/dvLONG.TXT"))).split("\r\n");
    EXPECT_EQ(longLines.size(), 61); // 60 lines and the end after the last line break
    EXPECT_EQ(longLines[59], "줄 60");
}

// The send: documents to register and to replace, in the list's order, with
// those in other states passed over. A statement that cannot be stored stops
// the send before its invoice goes; a document registered whose attachment
// the service refuses keeps its key as "수정예정" and the next send replaces
// it and attaches again, so the service never holds it twice.
TEST_F(Etax, SendRegistersReplacesAndKeepsTheKeyOfAFailedAttachment) {
    auto ftp = std::make_unique<qbtest::FtpServer>("handeul", "pw3961");
    ASSERT_TRUE(ftp->ready()) << ftp->log();
    baro.setFtpFolder(ftp->root());
    etax({{"FILE", "Y"}, {"FTPPORT", QString::number(ftp->port())}});
    addDoc("1000-00001", "연동예정");
    addDoc("1000-00002", "수정예정", 2, "dvOLD");
    addDoc("1000-00003", "발행안함");
    addDoc("1000-00004", "연동예정", 0);
    baro.addInvoice("dvOLD");
    TaxBaroService s(data());
    header.setOrderTag("ZNTAX01");
    header.setQuery("ZNTAX29 = \"연동예정\" .or. ZNTAX29 = \"수정예정\" .or. ZNTAX29 = \"발행안함\"");
    go("1000-00002");
    int before = 0;
    const TaxBaroService::SendCounts n = s.Send(header, lines, [&] { ++before; });
    EXPECT_EQ(n.sent, 3);
    EXPECT_EQ(n.failed, 0);
    EXPECT_EQ(before, 4);
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동완료");
    EXPECT_EQ(doc("1000-00001", "ZNTAX27"), "2013.05.20");
    EXPECT_TRUE(doc("1000-00001", "ZNTAX28").startsWith("dv130520"));
    EXPECT_EQ(etaxOf("1000-00002"), "연동완료|dvOLD|2013.05.20");
    EXPECT_EQ(etaxOf("1000-00003"), "발행안함||");
    EXPECT_EQ(doc("1000-00004", "ZNTAX29"), "연동완료");
    EXPECT_EQ(header.query(), "ZNTAX29 = \"연동예정\" .or. ZNTAX29 = \"수정예정\" .or. ZNTAX29 = \"발행안함\"");
    EXPECT_EQ(header.fieldTrim("ZNTAX01"), "1000-00002") << "the record is put back";
    EXPECT_EQ(baro.calls("UpdateTaxInvoice").size(), 1u);

    // A statement that cannot be stored stops the send before its invoice:
    // the document stays as it was and the service holds nothing new, with
    // the FTP server gone as with a wrong password.
    addDoc("1000-00005", "연동예정");
    header.setQuery("ZNTAX29 = \"연동예정\" .or. ZNTAX29 = \"수정예정\"");
    const auto uploadRefused = [&](const char* what) {
        baro.clearCalls();
        const QString e = errorOf([&] { (void)s.Send(header, lines); });
        EXPECT_TRUE(e.startsWith("거래명세서를 전자세금계산서 서버에 올릴 수 없습니다"))
            << what << ": " << e.toStdString();
        EXPECT_EQ(etaxOf("1000-00005"), "연동예정||") << what;
        EXPECT_EQ(baro.operations(), std::vector<std::string>({"CheckMgtNumIsExists"})) << what;
        EXPECT_EQ(baro.keys().size(), 3u) << what;
    };
    ftp.reset();
    etax({{"FTPPORT", QString::number(qbtest::unusedPort())}});
    uploadRefused("the server gone");
    ftp = std::make_unique<qbtest::FtpServer>("handeul", "pw3961");
    ASSERT_TRUE(ftp->ready()) << ftp->log();
    baro.setFtpFolder(ftp->root());
    etax({{"PW", "wrong"}, {"FTPPORT", QString::number(ftp->port())}});
    uploadRefused("a wrong password");

    // Stored, but the service refuses the attachment: the invoice stands, so
    // the document keeps its key as "수정예정" with the refusal.
    etax({{"PW", "pw3961"}});
    baro.scriptCall(
        "AttachFileByFTP", 1,
        {qbtest::FakeBaroService::Scripted::Answer, std::to_string(qbtest::FakeBaroService::kNoFile)});
    const TaxBaroService::SendCounts m = s.Send(header, lines);
    EXPECT_EQ(m.sent, 0);
    EXPECT_EQ(m.failed, 1);
    const QString key = doc("1000-00005", "ZNTAX28");
    EXPECT_EQ(doc("1000-00005", "ZNTAX29"), "수정예정");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(doc("1000-00005", "ZNTAX27"), "첨부할 파일을 찾을 수 없습니다");
    EXPECT_TRUE(baro.has(key.toStdString()));

    baro.clearScripts();
    baro.clearCalls();
    EXPECT_EQ(s.Send(header, lines).sent, 1);
    EXPECT_EQ(etaxOf("1000-00005"), "연동완료|" + key + "|2013.05.20");
    EXPECT_EQ(baro.operations(),
              std::vector<std::string>({"CheckMgtNumIsExists", "UpdateTaxInvoice", "AttachFileByFTP"}));
    EXPECT_EQ(baro.keys().size(), 4u); // 1, OLD, 4 and 5: nothing registered twice
}

// A stalled or refused service ends the send at that document: those before
// it are written, it and those after it are not.
TEST_F(Etax, FailureStopsTheSendAtItsDocument) {
    for (const char* number : {"1000-00001", "1000-00002", "1000-00003"})
        addDoc(number, "연동예정");
    baro.scriptCall("RegistTaxInvoice", 2, {qbtest::FakeBaroService::Scripted::Stall, ""});
    TaxBaroService s(data());
    header.setOrderTag("ZNTAX01");
    header.setQuery("ZNTAX29 = \"연동예정\"");
    EXPECT_TRUE(errorOf([&] { (void)s.Send(header, lines); }).contains("RegistTaxInvoice"));
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동완료");
    EXPECT_EQ(etaxOf("1000-00002"), "연동예정||");
    EXPECT_EQ(etaxOf("1000-00003"), "연동예정||");
    EXPECT_EQ(header.query(), "ZNTAX29 = \"연동예정\"");
    // Nothing is left locked: the next send takes them.
    baro.clearScripts();
    etax({{"HOST", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl())}});
    EXPECT_FALSE(errorOf([&] { (void)s.Send(header, lines); }).isEmpty());
    EXPECT_EQ(etaxOf("1000-00002"), "연동예정||");
    etax({{"HOST", QString::fromStdString(baro.url())}});
    EXPECT_EQ(s.Send(header, lines).sent, 2);
}

// The cancellation of a registered document writes its outcome; other
// states are not sent.
TEST_F(Etax, CancelRecord) {
    addDoc("1000-00001", "연동완료", 1, "dvA");
    addDoc("1000-00002", "연동완료", 1, "dvB");
    addDoc("1000-00003", "연동예정", 1);
    baro.addInvoice("dvA");
    TaxBaroService s(data());
    go("1000-00001");
    ASSERT_TRUE(s.CancelRecord(header).has_value());
    EXPECT_EQ(etaxOf("1000-00001"), "연동취소|dvA|2013.05.20");
    go("1000-00002");
    EXPECT_FALSE(s.CancelRecord(header)->ok);
    EXPECT_EQ(etaxOf("1000-00002"), "연동완료|dvB|연동문서를 찾을 수 없습니다");
    go("1000-00003");
    baro.clearCalls();
    EXPECT_FALSE(s.CancelRecord(header).has_value());
    EXPECT_EQ(baro.calls().size(), 0u);
}

// A statement file that cannot be written stops the send before its
// invoice: nothing registered, the document as it was. A failure after the
// registration (the attachment's call stalls) keeps the key as "수정예정"
// with the error, and the send stops with the error shown.
TEST_F(Etax, AFailureAfterTheRegistrationKeepsTheKey) {
    etax({{"FILE", "Y"}});
    writeFile(path("DOC"), "not a folder");
    addDoc("1000-00001", "연동예정");
    addDoc("1000-00002", "연동예정");
    TaxBaroService s(data());
    header.setOrderTag("ZNTAX01");
    header.setQuery("ZNTAX29 = \"연동예정\"");
    EXPECT_TRUE(errorOf([&] { (void)s.Send(header, lines); }).startsWith("거래명세서 파일을 만들 수 없습니다"));
    EXPECT_EQ(etaxOf("1000-00001"), "연동예정||");
    EXPECT_TRUE(baro.calls("RegistTaxInvoice").empty());

    QFile::remove(path("DOC"));
    qbtest::FtpServer ftp("handeul", "pw3961");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    etax({{"FTPHOST", "127.0.0.1"}, {"FTPPORT", QString::number(ftp.port())}});
    baro.scriptCall("AttachFileByFTP", 1, {qbtest::FakeBaroService::Scripted::Stall, ""});
    EXPECT_TRUE(errorOf([&] { (void)s.Send(header, lines); }).contains("AttachFileByFTP"));
    const QString key = doc("1000-00001", "ZNTAX28");
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "수정예정");
    EXPECT_TRUE(baro.has(key.toStdString()));
    EXPECT_EQ(etaxOf("1000-00002"), "연동예정||");
}

// A document another PC holds locked is passed over by the send, with no
// request; its cancellation reports the lock.
TEST_F(Etax, ALockedDocumentSendsNothing) {
    addDoc("1000-00001", "연동예정");
    addDoc("1000-00002", "연동완료", 1, "dvB");
    DataSet other;
    OpenZNTAX(data(), other, false, false);
    other.setOrderTag("ZNTAX01");
    ASSERT_TRUE(other.seek(qb::billing::TaxNumberKey("1000-00001")));
    other.lock();
    TaxBaroService s(data());
    header.setOrderTag("ZNTAX01");
    header.setQuery("ZNTAX29 = \"연동예정\"");
    const TaxBaroService::SendCounts n = s.Send(header, lines);
    EXPECT_EQ(n.sent + n.failed, 0);
    EXPECT_TRUE(baro.calls().empty());
    other.unlock();
    ASSERT_TRUE(other.seek(qb::billing::TaxNumberKey("1000-00002")));
    other.lock();
    header.setQuery("");
    go("1000-00002");
    EXPECT_FALSE(errorOf([&] { (void)s.CancelRecord(header); }).isEmpty());
    EXPECT_TRUE(baro.calls().empty());
    other.unlock();
}
