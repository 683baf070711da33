/*
 * Builds numbered documents whose totals are summed from their lines, runs a print class through
 * its scripted dialog, and returns the decoded output for comparison with a stored text. The
 * constructor installs the printer and file dialog handlers, which the destructor clears again.
 * Settings are handed to the print at each run, so a test changes them in the fixture before
 * calling printText.
 */
#pragma once
// Four trade documents for the prints, the supplier's settings, and prints
// run through their dialog to a text file (or a recording printer), compared
// with golden files under fixtures/billing.
#include "../billing_support.h"
#include "common/files.h"
#include "core/report/report_script.h"

#include "core/kit/xFileDialog.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QDir>

struct TaxPrintFixture : TaxFixture {
    ReportScript script;
    TSGSet settings;
    QString chosenFile;

    TaxPrintFixture() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        // The handler reads chosenFile when a dialog asks, so the path may change between prints.
        // It holds this, so it must be removed before the fixture goes away.
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosenFile; });
        settings = LoadSgsSettings();
        settings.SGS_FRNO() = "214-86-12345";
        settings.SGS_FRCOMP() = "(주)한들농산";
        settings.SGS_FRNAME() = "김한들";
        settings.SGS_FRADDR1() = "경상북도 청송군 청송읍 중앙로 10";
        settings.SGS_FRADDR2() = "2층";
        settings.SGS_FRUP() = "도소매";
        settings.SGS_FRJONG() = "농산물 및 가공식품 도매";
        settings.SGS_SLINE() = "감사합니다";
    }
    ~TaxPrintFixture() {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }

    static QStringList fruits() {
        return {"사과", "배",   "감귤",     "단감", "포도",   "복숭아", "자두", "참외",
                "수박", "딸기", "블루베리", "키위", "청매실", "대추",   "밤",   "호두"};
    }
    // A document of `n` lines: the first VAT-inclusive when `included`.
    static TaxDocument sample(const QString& number, int n, const QString& word, bool included = false) {
        TaxDocument d = document(number);
        // Only the last digit of the number enters the day: 1000-00004 is dated 2013.05.24.
        d.date = QStringLiteral("2013.05.2") + number.right(1);
        d.issueKind = word;
        d.party.name = QStringLiteral("대한상사");
        d.party.representative = QStringLiteral("이대한");
        d.party.addr1 = QStringLiteral("서울특별시 중구 세종대로 110");
        d.party.businessType = QStringLiteral("소매");
        d.party.businessItem = QStringLiteral("식료품");
        for (int i = 0; i < n; ++i) {
            // Prices and quantities both rise, so amounts differ: 1000 x 2, 2000 x 3, 3000 x 4.
            // Past sixteen lines the names repeat.
            TaxLine l = line(fruits()[i % fruits().size()], 1000 * (i + 1), i + 2);
            l.date = QStringLiteral("2013.05.%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            l.spec = i % 3 == 0 ? QStringLiteral("5kg") : QString();
            l.unit = QStringLiteral("BOX");
            l.vat = l.amount / 10;
            if (included && i == 0) {
                l.vatIncluded = true;
                // The tax is taken out of the amount instead of added to it. Three lines with the
                // first inclusive total 2000 + 6600 + 13200 = 21800, the sum the printer test
                // looks for.
                l.vat = xVatOfTotal(l.amount);
            }
            d.lines << l;
        }
        const qb::billing::TaxTotals t = qb::billing::SumTaxLines(d.lines);
        d.supply = t.supply;
        d.vat = t.vat;
        d.total = t.total;
        return d;
    }
    // 14, 15 and 16 lines ("영수", "청구", "제외") and a short one of three
    // lines with a VAT-inclusive line, a previous receivable and a balance.
    void addFour() {
        TaxDocument a = sample("1000-00001", 14, "영수");
        a.party.addr2 = QStringLiteral("3층 301호");
        add(a);
        add(sample("1000-00002", 15, "청구"));
        TaxDocument c = sample("1000-00003", 16, "제외");
        c.party.bizNo = QStringLiteral("987-65-43210");
        // Too long for its box on the statement, so the prints also cover cutting; the preview
        // test expects it without its last syllable.
        c.party.name = QStringLiteral("푸른들영농조합법인 청송지점");
        c.party.businessType = QStringLiteral("농업 및 농산물 유통 가공업 도매");
        add(c);
        TaxDocument d = sample("1000-00004", 3, "청구", true);
        d.previous = 50000;
        d.paid = 20000;
        // 21800 + 50000 - 20000 = 51800, distinct from the total, so the receivable modes can be
        // told apart.
        d.balance = d.total + d.previous - d.paid;
        add(d);
        header.setOrderTag("ZNTAX01");
        header.goTop();
    }

    // A print of every document through its dialog to a text file; the
    // file's text, CR LF as LF.
    template <typename Print> QString printText(Print& print, const QString& title) {
        chosenFile = path("print.txt");
        // Without this, a print that writes nothing would return the text of the print before it.
        QFile::remove(chosenFile);
        script.steps = {ReportScript::answer(Qt::Key_F7, QStringLiteral("처음부터"))};
        print.DocTable = &header;
        print.LineTable = &lines;
        print.NoRangeDefault = true;
        print.Settings = settings;
        print.Execute(title);
        return qb::cp949::decode(fileBytes(chosenFile)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
};

// Compares with fixtures/billing/<name> (UTF-8); QB_UPDATE_GOLDEN=1 writes it.
inline void expectGolden(const QString& name, const QString& actual) {
    const QString file = QStringLiteral(QB_FIXTURES_DIR "/billing/") + name;
    // Any value counts as set, even 0. The file just written is then read back and compared like
    // any other.
    if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(QB_FIXTURES_DIR "/billing"));
        writeFile(file, actual.toUtf8());
    }
    const QString golden = QString::fromUtf8(fileBytes(file));
    // A missing or empty golden file fails here, so an empty print cannot match it. The assertion
    // leaves only this function; the calling test goes on.
    ASSERT_FALSE(golden.isEmpty()) << qPrintable(file);
    if (actual != golden) {
        const QString mine = QDir::temp().filePath(name + QStringLiteral(".actual"));
        writeFile(mine, actual.toUtf8());
        ADD_FAILURE() << qPrintable(name) << " differs; written to " << qPrintable(mine);
    }
}
