#pragma once
// The tax-document tables with the fake e-tax service: the member settings
// pointing at it, a clock that moves on a millisecond with every reading (so
// that management keys differ), documents in a given e-tax state, and the
// fields of a document read back.
#include "billing_support.h"
#include "taxdocs/fake_baro_service.h"

#include "billing/taxdocs/TaxBaroService.h"
#include "platform/ini/inifile.h"

#include <memory>

using qb::billing::TaxBaroService;
using qb::billing::TTaxBaro;

struct EtaxFixture : TaxFixture {
    qbtest::FakeBaroService baro;

    EtaxFixture() {
        auto ms = std::make_shared<qint64>(0);
        qb::Clock::setSource([ms] { return QDateTime(QDate(2013, 5, 20), QTime(10, 0)).addMSecs((*ms)++); });
        // TIMEOUT: a stalled call gives up after it; a sanitized build on a busy machine
        // may need more than a second for the first call (the description read first).
        etax({{"MODE", "OK"},
              {"NO", "214-86-12345"},
              {"COMP", "(주)한들농산"},
              {"NAME", "김한들"},
              {"ADDR1", "경상북도 청송군 청송읍 중앙로 10"},
              {"ADDR2", "2층"},
              {"UP", "도소매"},
              {"JONG", "농산물"},
              {"CONTACT", "박담당"},
              {"TEL1", "054-870-1234"},
              {"MOBILE", "010-2222-3333"},
              {"EMAIL", "tax@handeul.example"},
              {"ID", "handeul"},
              {"PW", "pw3961"},
              {"HOST", QString::fromStdString(baro.url())},
              {"TIMEOUT", "5"}});
    }

    // Keys of <data>\LOG\ZNETAX.INI [ETAX].
    void etax(const QList<QPair<QString, QString>>& keys) {
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(path("LOG/ZNETAX.INI"));
        for (const auto& [k, v] : keys)
            ini.writeString("ETAX", k, v);
    }

    // A document with the state and lines "사과", "배", "감" (or none), amounts summed.
    void addDoc(const QString& number, const QString& state, int lineCount = 3, const QString& key = {}) {
        const QStringList names = {"사과", "배", "감"};
        QList<TaxLine> rows;
        for (int i = 0; i < lineCount; ++i)
            rows << line(names[i % 3], 1000 * (i + 1), 2, 200 * (i + 1));
        TaxDocument d = document(number, rows);
        d.state = state;
        d.party.representative = QStringLiteral("이대한");
        d.party.addr1 = QStringLiteral("서울 중구 세종대로 110");
        d.party.addr2 = QStringLiteral("3층");
        d.party.businessType = QStringLiteral("소매");
        d.party.businessItem = QStringLiteral("식료품");
        d.party.note1 = QStringLiteral("  첫째 메모 ");
        d.party.note2 = QStringLiteral("  둘째 메모 ");
        d.party.contact = QStringLiteral("최구매");
        d.party.mobile = QStringLiteral("010-9999-8888");
        d.party.email = QStringLiteral("buy@daehan.example");
        const qb::billing::TaxTotals t = qb::billing::SumTaxLines(rows);
        d.supply = t.supply;
        d.vat = t.vat;
        d.total = t.total;
        add(d);
        if (!key.isEmpty()) setDoc(number, {{"ZNTAX28", key}});
    }
    // Fields of a document written directly.
    void setDoc(const QString& number, const QList<QPair<QString, QString>>& fields) {
        ASSERT_TRUE(go(number)) << qPrintable(number);
        header.change([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
    // The e-tax fields of a document: "ZNTAX29|ZNTAX28|ZNTAX27".
    QString etaxOf(const QString& number) {
        return doc(number, "ZNTAX29") + '|' + doc(number, "ZNTAX28") + '|' + doc(number, "ZNTAX27");
    }
};

// Today as the fixture's clock has it.
inline QString fixtureToday() {
    return QStringLiteral("2013.05.20");
}
