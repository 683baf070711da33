// The label settings file, the page measurement, the positions of a sheet and
// the addressee texts of the three registers' rows.
#include "labels_support.h"

#include "outreach/labels/DMLabelPrint.h"

using dm::DMKey;

namespace {

struct Labels : LabelsFixture {
    // The report path's page when no printer answers: 600 dpi, 6744 x 4676 dots.
    dm::DMPageMeasure page = dm::DMPageMeasure::of(qb::report::PrtPage{});
};

} // namespace

// ---------------------------------------------------------------- ZNDM.INI

TEST_F(Labels, PaperNoOutsideTheStocksOpensTheFirst) {
    EXPECT_EQ(dm::loadPaperNo(), 1); // no file
    for (const auto& [stored, expected] :
         QList<QPair<QString, int>>{{"0", 1}, {"23", 1}, {"-3", 1}, {"x", 1}, {"22", 22}, {"12", 12}}) {
        settings("[SET]\nPAPERNO=" + stored);
        EXPECT_EQ(dm::loadPaperNo(), expected) << stored.toStdString();
    }
}

TEST_F(Labels, StocksReadTheirDefaultsAndComeBackUnchanged) {
    auto papers = dm::loadPapers();
    ASSERT_EQ(papers.size(), 22u);
    EXPECT_EQ(papers[0].stock->key, "L25");
    EXPECT_EQ(papers[21].stock->key, "TIN");
    EXPECT_EQ(papers[0][DMKey::TOIS], " 귀하");
    EXPECT_EQ(papers[0][DMKey::FROMIS], " 보냄");
    // Labels on the stock's grid; on a stock with the sender block the
    // addressee block below and right of it.
    EXPECT_EQ(papers[0][DMKey::ROWMARGIN], "0");
    EXPECT_EQ(papers[0][DMKey::COLMARGIN], "0");
    EXPECT_EQ(papers[11].stock->key, "D21");
    EXPECT_EQ(papers[11][DMKey::ROWMARGIN], "5");
    EXPECT_EQ(papers[11][DMKey::COLMARGIN], "10");
    EXPECT_EQ(papers[0].font(dm::DMLine::T4), (qb::report::PrtFont{"굴림체", 12}));
    EXPECT_EQ(papers[0].font(dm::DMLine::F2), (qb::report::PrtFont{"굴림체", 10}));

    // Every value of every stock distinct, blanks at the ends and quotes included.
    for (size_t n = 0; n < papers.size(); ++n)
        for (int k = 0; k < dm::DMKeyCount; ++k)
            papers[n].values[size_t(k)] = QStringLiteral("%1-%2").arg(n).arg(k);
    papers[3][DMKey::TOIS] = " 님 ";
    papers[4][DMKey::FROMIS] = "\"올림\"";
    ASSERT_TRUE(dm::savePapers(papers));
    ASSERT_TRUE(dm::savePaperNo(5));

    const auto back = dm::loadPapers();
    for (size_t n = 0; n < papers.size(); ++n)
        EXPECT_EQ(back[n].values, papers[n].values) << papers[n].stock->key.toStdString();
    EXPECT_EQ(dm::loadPaperNo(), 5);
    QStringList sections = qb::IniFile(dm::dmSettingsFile()).sections();
    EXPECT_EQ(sections.size(), 23);
    EXPECT_EQ(qb::IniFile(dm::dmSettingsFile()).keys("L3A").size(), dm::DMKeyCount);
}

TEST_F(Labels, SenderBlockReadsUnsetLinesAsUnderscores) {
    const dm::DMSender none = dm::DMSender::load();
    EXPECT_EQ(QStringList({none.UserAddr1, none.UserAddr2, none.UserAddr3, none.UserCall}),
              QStringList({"_", "_", "_", "_"}));
    EXPECT_EQ(none.UserTele, "02-xxx-xxxx");

    // Written under its own spelling, read in capitals.
    dm::DMSender s{"해솔 상점", "가나시 다라구", "마바로 1", "123-456", "02-123-4567"};
    ASSERT_TRUE(s.save());
    EXPECT_EQ(setting("DMINFO", "UserAddr1"), "해솔 상점");
    EXPECT_TRUE(fileBytes(qb::paths::native(dm::dmSettingsFile())).contains("UserCall=123-456"));
    const dm::DMSender back = dm::DMSender::load();
    EXPECT_EQ(back.UserAddr2, "가나시 다라구");
    EXPECT_EQ(back.UserTele, "02-123-4567");

    EXPECT_EQ(dm::senderLines(s, false),
              (std::array<QString, 4>{"해솔 상점", "가나시 다라구", "마바로 1", "123-456"}));
    EXPECT_EQ(dm::senderLines(s, true),
              (std::array<QString, 4>{"123-456", "가나시 다라구", "해솔 상점 마바로 1", ""}));
}

// ---------------------------------------------------------------- geometry

TEST_F(Labels, PageMeasuresInWholeMillimetres) {
    EXPECT_EQ(page.heightMm, 285);
    EXPECT_EQ(page.widthMm, 198);
    EXPECT_EQ(dm::pageMillimetres(6814, 600), 288); // 11.357 inches
    EXPECT_EQ(page.fontHeight(10), 83);             // 10 x 600 / 72 = 83.3
    EXPECT_EQ(page.fontHeight(12), 100);
}

TEST_F(Labels, StocksPlaceTheirRowsAndColumns) {
    struct Case {
        const char* key;
        QList<QPair<DMKey, QString>> values;
        QList<int> rowY, colX;
    };
    const QList<Case> cases = {
        // On the sheet's grid (A4: 4961 x 7016 dots, the printable area 142
        // and 136 dots in): the sheet divided by the rows and the columns, a
        // position above or left of the printable area moved into it.
        {"L25", {}, {0, 1267, 2670, 4073, 5476}, {0, 2338}},
        // A band wrapper spaces its columns by the sheet gap, not by COLMARGIN.
        {"D21", {}, {0}, {0, 2338}},
        {"D21", {{DMKey::PCOLMARGIN, "3"}}, {0}, {0, 2338 + 70}},
        // Margins are whole millimetres; a top margin below zero counts 0.
        {"L25",
         {{DMKey::TOPMARGIN, "-5"}, {DMKey::ROWMARGIN, "2.7"}},
         {0, 1314, 2764, 4214, 5664},
         {0, 2338}},
        {"L25",
         {{DMKey::TOPMARGIN, "10"}, {DMKey::LEFTMARGIN, "5"}, {DMKey::COLMARGIN, "0"}},
         {100, 1503, 2906, 4309, 5712},
         {0, 2456}},
        // A row gap set by the user shortens the row pitch.
        {"L25", {{DMKey::ROWMARGIN, "-2"}}, {0, 1220, 2576, 3932, 5288}, {0, 2338}},
        {"B16", {{DMKey::ROWMARGIN, "0"}}, {0, 1033, 2202, 3372, 4541, 5710}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto o = dm::sheetOrigins(paperOf(c.key, c.values), page);
        EXPECT_EQ(o.rowY, c.rowY);
        EXPECT_EQ(o.colX, c.colX);
    }
    // The labels themselves, clipped to the printable area: stock 1's five
    // rows start every 1403 dots (a fifth of the sheet), not of the area.
    const auto l25 = dm::sheetOrigins(paperOf("L25"), page);
    EXPECT_EQ(l25.labelY, (QList<int>{-136, 1267, 2670, 4073, 5476}));
    EXPECT_EQ(l25.labelHeight, 1403);
    EXPECT_EQ(l25.label(0, 0), QRect(0, 0, 2338, 1267));
    EXPECT_EQ(l25.label(4, 1), QRect(2338, 5476, 2338, 1268));
    const auto l3a = dm::sheetOrigins(paperOf("L3A"), page);
    EXPECT_EQ(l3a.rowY.size(), 10);
    EXPECT_EQ(l3a.colX.size(), 3);
}

// ---------------------------------------------------------------- addressees

TEST_F(Labels, AddresseeTextsOfTheThreeRegisters) {
    customer("1", "고객갑", "2");
    anniversary("고객을", "3");
    company("3");
    struct Case {
        const char* what;
        TDMLabelRequest request;
        QList<QPair<DMKey, QString>> values;
        QString mode;
        dm::LabelTexts texts;
    };
    const auto customerSet = xDMCustomerLabels(customers, "0001");
    const auto anniversarySet = xDMAnniversaryLabels(anniversaries, "0001");
    const auto companySet = xDMCompanyLabels(companies, "0001");
    const QList<Case> cases = {
        {"customer",
         customerSet,
         {},
         "1",
         {"서울시 가나구 다라동", "12번지 고객갑", " ", "고객갑  귀하", "1 2 3 - 4 5 6"}},
        {"customer numbered",
         customerSet,
         {{DMKey::SEQOK, "Y"}},
         "1",
         {"서울시 가나구 다라동", "12번지 고객갑", " ", "고객갑 ( 1 )   귀하", "1 2 3 - 4 5 6"}},
        {"customer american",
         customerSet,
         {{DMKey::AIROK, "Y"}},
         "1",
         {"고객갑  귀하", "12번지 고객갑", "서울시 가나구 다라동 123-456", "", ""}},
        {"anniversary workplace",
         anniversarySet,
         {},
         "1",
         {"직장시 일터구", "직장빌딩 3층", "가나상사 영업부", "과장 고객을  귀하", "1 1 1 - 2 2 2"}},
        {"anniversary name first",
         anniversarySet,
         {{DMKey::REVEOK, "Y"}},
         "1",
         {"직장시 일터구", "직장빌딩 3층", "가나상사 영업부", "고객을 과장  귀하", "1 1 1 - 2 2 2"}},
        {"anniversary home",
         anniversarySet,
         {},
         "2",
         {"자택시 쉼터구", "아파트 101호", " ", "고객을  귀하", "3 3 3 - 4 4 4"}},
        {"company representative",
         companySet,
         {},
         "1",
         {"사업시 지점구", "지점로 5", "다라물산 ", "대표갑  귀하", "5 5 5 - 6 6 6"}},
        {"company contact",
         companySet,
         {{DMKey::DAMDANGOK, "Y"}},
         "1",
         {"사업시 지점구", "지점로 5", "다라물산 ", "대리 담당을  귀하", "5 5 5 - 6 6 6"}},
        // The head office keeps the company line.
        {"company head office",
         companySet,
         {{DMKey::DAMDANGOK, "Y"}, {DMKey::TOIS, " 앞"}},
         "2",
         {"본사시 본점구", "본점로 9", "다라물산 ", "대리 담당을  앞", "7 7 7 - 8 8 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request.SourceTable->goTop();
        const dm::TPaperData paper = paperOf("L25", c.values);
        EXPECT_EQ(dm::labelTexts(dm::BuildPostData(c.request, paper, c.mode), paper), c.texts);
    }
}

TEST_F(Labels, InfoFieldReplacesOrLeadsTheName) {
    customer("1", "고객갑", "1");
    customers.goTop();
    auto request = xDMCustomerLabels(customers, "0001");
    request.InfoField = "QBM23"; // any field: the opener names it
    const auto nameOf = [&](const QList<QPair<DMKey, QString>>& values) {
        return dm::BuildPostData(request, paperOf("L25", values), "1").Name;
    };
    EXPECT_EQ(nameOf({}), "고객갑");
    EXPECT_EQ(nameOf({{DMKey::CHANINFOOK, "Y"}}), "12번지 고객갑");
    EXPECT_EQ(nameOf({{DMKey::INFOOK, "Y"}}), "12번지 고객갑 고객갑");
}

TEST_F(Labels, OldPostcodesAreSpacedOutFiveDigitsStayWhole) {
    EXPECT_EQ(dm::spacedPostNo("123-456"), "1 2 3 - 4 5 6");
    EXPECT_EQ(dm::spacedPostNo("123456"), "1 2 3 - 4 5 6");
    EXPECT_EQ(dm::spacedPostNo(""), "      ");
    EXPECT_EQ(dm::spacedPostNo("123-4567"), "1 2 3 - 4 5 6");
    for (const char* five : {"16489", " 16489", "164-89"})
        EXPECT_EQ(dm::spacedPostNo(five), "16489") << five;
    // The addressee of a customer with a five-digit postcode, Korean layout.
    customer("1", "고객갑", "1");
    customers.goTop();
    customers.change([](DataSet& d) { d.setField("QBM21", "06300"); });
    const auto request = xDMCustomerLabels(customers, "0001");
    const dm::TPaperData paper = paperOf("L25");
    EXPECT_EQ(dm::labelTexts(dm::BuildPostData(request, paper, "1"), paper)[4], "06300");
}
