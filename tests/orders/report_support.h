#pragma once
// A data folder with customers, orders over two months and their deliveries
// for the order reports and the customer lists, and the windows driven as
// the operator drives them: modal windows answered from a timer, keys
// pressed, text typed.
#include "guest_support.h"

#include "common/files.h"
#include "core/kit/kit_test_util.h"

#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

// A golden file of tests/fixtures/orders; a differing output is written to
// the temporary folder for a look.
inline void expectGolden(const QString& out, const char* name) {
    const QString file = QStringLiteral(QB_FIXTURES_DIR "/orders/") + QLatin1String(name);
    const QString golden = QString::fromUtf8(fileBytes(file));
    if (out != golden) {
        QFile f(QDir::temp().filePath(QLatin1String(name)));
        if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
    }
    EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(QLatin1String(name)));
}

struct ReportFixture : GuestFixture {
    // Three customers (the third never ordered), six orders of November and
    // December (one of a customer the table lacks), nine deliveries.
    void sample() {
        addGuest("         1", {{"QBM02", "2026.01.02"},
                                {"QBM03", "홍길동"},
                                {"QBM04", "VIP"},
                                {"QBM05", "2026.12.10"},
                                {"QBM06", "S1"},
                                {"QBM07", "전자세금"},
                                {"QBM21", "135-080"},
                                {"QBM22", "서울 강남구 역삼동"},
                                {"QBM23", "100번지"},
                                {"QBM24", "02-1234-5678"},
                                {"QBM25", "010-3333-4444"},
                                {"QBM26", "010-9999-0000"},
                                {"ZNM18", "hong@example.kr"}});
        addGuest("         2", {{"QBM02", "2026.03.04"},
                                {"QBM03", "김영희"},
                                {"QBM07", "현금영수"},
                                {"QBM22", "경기 수원시 팔달구"},
                                {"QBM23", "2층"},
                                {"QBM24", "031-555-1234"},
                                {"QBM25", "010-1111-2222"}});
        addGuest("         3", {{"QBM02", "2026.05.06"}, {"QBM03", "박철수"}, {"QBM25", "010-7777-8888"}});
        order("261201-090000001", "         1", "2026.12.01", "완결", "절임배추 20kg", 2, 60000, 6000,
              {{"QBH41", "2026.12.01"},
               {"QBH42", "농협"},
               {"QBH43", "홍길동"},
               {"QBH07", "현금영수"},
               {"QBH08", "A-1001"},
               {"QBH10", "발행"},
               {"QBH09", "승인 12345678"}});
        order("261205-101500002", "         2", "2026.12.05", "입금", "곶감 선물세트", 1, 45000, 3000,
              {{"QBH41", "2026.12.05"}, {"QBH42", "국민"}, {"QBH43", "김영희"}});
        order("261210-143000003", "         1", "2026.12.10", "접수", "김 100매", 3, 30000, 3000);
        order("261130-120000004", "         1", "2026.11.30", "취소", "양파 10kg", 1, 20000, 3000);
        order("261211-080000005", "         9", "2026.12.11", "후불", "들기름 2병", 1, 25000, 0);
        order("261212-110000006", "         2", "2026.12.12", "접수", "고춧가루 1kg", 1, 38000, 3000);
        delivery("261201-090000101", "261201-090000001", "완료", "홍길동", "         1", "2026.12.02",
                 "2026.12.02", "6001-2000-0003", "절임배추 10kg", 30000, 3000);
        delivery("261201-090000102", "261201-090000001", "완료", "이순자", "         1", "2026.12.03",
                 "2026.12.01", "6001-2000-0001", "절임배추 10kg", 30000, 3000);
        delivery("261205-101500103", "261205-101500002", "완료", "김영희", "         2", "2026.12.06",
                 "2026.12.06", "6001-2000-0002", "곶감 선물세트", 45000, 3000);
        delivery("261210-143000104", "261210-143000003", "접수", "홍길동", "         1", "", "2026.12.14", "",
                 "김 50매", 15000, 1500);
        delivery("261210-143000105", "261210-143000003", "접수", "최민수", "         1", "", "2026.12.13", "",
                 "김 50매", 15000, 1500);
        delivery("261130-120000106", "261130-120000004", "취소", "홍길동", "         1", "", "2026.12.01", "",
                 "양파 10kg", 20000, 3000);
        delivery("261211-080000107", "261211-080000005", "완료", "정다운", "         9", "2026.12.11",
                 "2026.12.15", "6001-2000-0009", "들기름 2병", 25000, 0);
        delivery("261212-110000108", "261212-110000006", "완료", "김영희", "         2", "2026.12.12",
                 "2026.12.12", "6001-2000-0005", "고춧가루 1kg", 19000, 1500);
        delivery("261212-110000109", "261212-110000006", "완료", "강하늘", "         2", "2026.12.12",
                 "2026.12.11", "6001-2000-0004", "고춧가루 1kg", 19000, 1500);
    }
    void order(const QString& key, const QString& guest, const QString& date, const QString& state,
               const QString& goods, int bundles, int amount, int freight, const Fields& more = {}) {
        Fields f = {{"QBH01", key},
                    {"QBH02", state},
                    {"QBH03", date},
                    {"QBH04", key.mid(7, 2) + ":" + key.mid(9, 2)},
                    {"QBH05", guest},
                    {"QBH06", "김직원"},
                    {"QBH31", goods},
                    {"QBH32", QString::number(bundles)},
                    {"QBH33", QString::number(amount)},
                    {"QBH34", QString::number(freight)}};
        add(OpenQBH, f + more);
    }
    void delivery(const QString& key, const QString& order, const QString& state, const QString& to,
                  const QString& guest, const QString& sent, const QString& due, const QString& waybill,
                  const QString& goods, int amount, int freight) {
        add(OpenQBD, {{"QBD77", key},
                      {"QBD01", order},
                      {"QBD02", state},
                      {"QBD03", to},
                      {"QBD05", guest},
                      {"QBD38", sent},
                      {"QBD42", due},
                      {"QBD37", waybill},
                      {"QBD31", goods},
                      {"QBD32", "1"},
                      {"QBD33", QString::number(amount)},
                      {"QBD34", QString::number(freight)},
                      {"QBD35", freight ? "선불" : ""},
                      {"QBD36", "A1"},
                      {"QBD21", "135-080"},
                      {"QBD22", "서울 강남구 역삼동"},
                      {"QBD23", to + "님 댁"},
                      {"QBD24", "02-1234-5678"},
                      {"QBD25", "010-3333-4444"},
                      {"QBD41", "문 앞에 놓아 주세요"}});
    }
};
