// The address search: TxZipCode and its window over small postcode tables.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/kit_test_util.h"

#include "core/address/TFormZipSeek.h"
#include "core/address/TxZipCode.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

struct ZipSeek : TablesFixture {
    qb::kit::MessageScript messages;
    DataSet road;
    DataSet lot;

    ZipSeek() {
        create(u"ZIPCODE", path("ZIPCODE"));
        create(u"POSTCODE", path("ZIPCODE"));
        OpenZIPCODE(data(), road, true, false);
        OpenPOSTCODE(data(), lot, true, false);
        addRoad("135-080", "서울특별시", "강남구", "", "테헤란로", "강남파이낸스센터", "역삼동", "02");
        addRoad("135-081", "서울특별시", "강남구", "", "논현로", "", "역삼동", "02");
        addRoad("445-894", "경기도", "화성시", "봉담읍", "동화길", "", "", "031");
        addRoad("100-011", "서울특별시", "중구", "", "세종대로", "", "", "02");
        addLot("135-080", "서울", "강남구", "역삼동", "1~100", "02");
        // 46 bytes of address: province, district and a long building name.
        addLot("445-895", "경기", "화성시", "봉담읍 동화리 가나다라마바사아자차카타", "", "031");
    }
    void addRoad(const char* zip, const char* sido, const char* gugun, const char* dong, const char* dname,
                 const char* dr, const char* bname, const char* ddd) {
        road.append([&](DataSet& d) {
            d.setField("ZIPCODE", zip);
            d.setField("SIDO", QString::fromUtf8(sido));
            d.setField("GUGUN", QString::fromUtf8(gugun));
            d.setField("DONG", QString::fromUtf8(dong));
            d.setField("DNAME", QString::fromUtf8(dname));
            d.setField("DR", QString::fromUtf8(dr));
            d.setField("BNAME", QString::fromUtf8(bname));
            d.setField("DDD", ddd);
            QString etc = QString::fromUtf8(gugun);
            if (*dong) etc += ' ' + QString::fromUtf8(dong);
            etc += ' ' + QString::fromUtf8(dname);
            d.setField("ETC", etc);
        });
    }
    void addLot(const char* zip, const char* sido, const char* gugun, const char* dong, const char* bunji,
                const char* ddd) {
        lot.append([&](DataSet& d) {
            d.setField("ZIPCODE", zip);
            d.setField("SIDO", QString::fromUtf8(sido));
            d.setField("GUGUN", QString::fromUtf8(gugun));
            d.setField("DONG", QString::fromUtf8(dong));
            d.setField("BUNJI", QString::fromUtf8(bunji));
            d.setField("DDD", ddd);
            d.setField("ETC", QString::fromUtf8(sido) + ' ' + QString::fromUtf8(gugun) + ' ' +
                                  QString::fromUtf8(dong));
        });
    }
    // The grid's column of every data row.
    static QStringList column(qb::kit::TxStringGrid* g, int col) {
        QStringList list;
        for (int r = 1; r < g->rowCount(); ++r)
            list << g->cell(r, col);
        return list;
    }
};

} // namespace

TEST(ZipSeekWindow, WordAndPostcodeSearches) {
    ZipSeek z;
    TFormZipSeek w;
    w.RoadMode = true;
    w.SeekWord = QStringLiteral(" 강남구 ");
    w.show();
    // Shown with a word: searched at once, the first row current.
    EXPECT_EQ(w.EditSeek->text(), QStringLiteral("강남구"));
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 2),
              (QStringList{QStringLiteral("강남구 논현로"), QStringLiteral("강남구 테헤란로")}));
    EXPECT_EQ(w.GridRoad->currentDataRow(), 1);
    EXPECT_EQ(w.GridRoad->cell(1, 0), "   1");
    EXPECT_EQ(w.GridRoad->cell(1, 3), "2") << "the record number";

    // A quote typed into the text cannot break out of the filter's literal.
    w.EditSeek->setText(QStringLiteral("테헤\"란로"));
    w.SearchRoad();
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 2), QStringList{QStringLiteral("강남구 테헤란로")});
    w.EditSeek->setText(QStringLiteral("\" .or. \"x"));
    w.SearchRoad();
    EXPECT_EQ(w.GridRoad->rowCount(), 1) << "no record holds the text, quotes removed";

    // Digits with a dash: sought as typed in postcode order, the list runs on from there.
    w.EditSeek->setText(QStringLiteral("135-081"));
    w.SearchRoad();
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 1), (QStringList{"135-081", "445-894"}));
    w.EditSeek->setText(QStringLiteral("2"));
    w.SearchRoad();
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 1), QStringList{"445-894"}) << "the next greater key";

    // " ▷F5" refuses a blank box; Enter searches it (the postcode order from its start).
    w.EditSeek->setText(QStringLiteral("  "));
    w.SearchButtonClick();
    EXPECT_EQ(w.LabelHint->text(), QStringLiteral("공백으로는 검색이 안됩니다"));
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 1), QStringList{"445-894"});
    w.EditSeek->setFocus();
    QTest::keyClick(w.EditSeek, Qt::Key_Return);
    EXPECT_EQ(ZipSeek::column(w.GridRoad, 1), (QStringList{"100-011", "135-080", "135-081", "445-894"}));

    // The other tab searches the lot-number table.
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.GridLot->rowCount(), 1) << "a tab's grid starts afresh";
    w.EditSeek->setText(QStringLiteral("역삼"));
    w.Search();
    EXPECT_EQ(ZipSeek::column(w.GridLot, 2), QStringList{QStringLiteral("서울 강남구 역삼동")});
    w.close();
}

TEST(ZipSeekWindow, AtMostAThousandRows) {
    ZipSeek z;
    z.road.setSpeedMode(true);
    for (int i = 0; i < 1005; ++i)
        z.addRoad("200-000", "강원도", "춘천시", "", "공지로", "", "", "033");
    z.road.setSpeedMode(false);
    TFormZipSeek w;
    w.SeekWord = QStringLiteral("공지로");
    w.show();
    EXPECT_EQ(w.GridRoad->rowCount(), 1001);
    EXPECT_EQ(w.GridRoad->cell(1000, 0), "1000");
    w.close();
}

TEST(ZipSeek, ChoosingARoadNameAddress) {
    ZipSeek z;
    TxZipCode zip;
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->PageControl1->currentIndex(), 0);
        // Row 2 of "강남구": 테헤란로, with its legal dong and bulk addressee.
        w->GridRoad->setCurrentIndex(w->GridRoad->model()->index(1, 0));
        QTest::keyClick(w, Qt::Key_F12);
    });
    ASSERT_TRUE(zip.Seek(QStringLiteral("강남구"), QStringLiteral("3층"), true));
    EXPECT_TRUE(zip.RoadName);
    EXPECT_EQ(zip.Address, QStringLiteral("서울특별시 강남구 테헤란로 "));
    EXPECT_EQ(zip.Detail, QStringLiteral("  (역삼동,강남파이낸스센터)"));
    EXPECT_EQ(zip.PostCode, "135-080");
    EXPECT_EQ(zip.AreaCode, "02");

    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        w->GridRoad->setCurrentIndex(w->GridRoad->model()->index(0, 0));
        QTest::keyClick(w->GridRoad, Qt::Key_Return);
    });
    ASSERT_TRUE(zip.Seek(QStringLiteral("동화길"), QString(), true));
    EXPECT_EQ(zip.Address, QStringLiteral("경기도 화성시 봉담읍 동화길 "));
    EXPECT_EQ(zip.Detail, QString());

    // Closed without a choice, or a choice from an empty list: false.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        w->ButtonOK->click(); // nothing listed: the window stays
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(zip.Seek(QStringLiteral("없는길"), QString(), true));
}

TEST(ZipSeek, LotAddressLongerThanTheBoxOpensTheDetail) {
    ZipSeek z;
    TxZipCode zip;
    auto pickFirst = [](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->PageControl1->currentIndex(), 1);
        QTest::keyClick(w, Qt::Key_F12);
    };
    whenModal(pickFirst);
    ASSERT_TRUE(zip.Seek(QStringLiteral("동화리"), QStringLiteral("101호"), false));
    EXPECT_FALSE(zip.RoadName);
    // "경기 화성시 봉담읍 동화리 가나다라마바사아자차카타 " is 46 bytes; byte 40 falls inside a syllable.
    EXPECT_EQ(zip.Address, QStringLiteral("경기 화성시 봉담읍 동화리 가나다라마바사"));
    EXPECT_EQ(zip.Detail, QStringLiteral("아자차카타 101호"));
    EXPECT_EQ(zip.PostCode, "445-895");

    // Searched again with that detail: the rest is not repeated.
    whenModal(pickFirst);
    ASSERT_TRUE(zip.Seek(QStringLiteral("동화리"), zip.Detail, false));
    EXPECT_EQ(zip.Detail, QStringLiteral("아자차카타 101호"));
}

TEST(ZipSeek, PostcodeLookupAndRecordChoice) {
    ZipSeek z;
    TxZipCode zip;
    // Seven characters: no window.
    ASSERT_TRUE(zip.SeekCode(QStringLiteral("135-080"), QString(), QStringLiteral("5층"), true));
    EXPECT_EQ(zip.Address, QStringLiteral("서울특별시 강남구 테헤란로 "));
    EXPECT_EQ(zip.Detail, QStringLiteral("5층"));
    EXPECT_EQ(zip.AreaCode, "02");
    ASSERT_TRUE(zip.SeekCode(QStringLiteral("135-080"), QString(), QString(), false));
    EXPECT_EQ(zip.Address, QStringLiteral("서울 강남구 역삼동 "));
    EXPECT_FALSE(zip.RoadName);
    EXPECT_FALSE(zip.SeekCode(QStringLiteral("999-999"), QString(), QString(), true));

    // Five digits, the form in use since 2015, also as an old "999-999" box
    // broke them up: no window, the code as it is.
    z.addRoad("16489", "경기도", "수원시 팔달구", "", "효원로", "", "인계동", "031");
    for (const char* typed : {"16489", " 16489 ", "164-89"}) {
        ASSERT_TRUE(zip.SeekCode(QString::fromUtf8(typed), QString(), QString(), true)) << typed;
        EXPECT_EQ(zip.PostCode, "16489");
        EXPECT_EQ(zip.Address, QStringLiteral("경기도 수원시 팔달구 효원로 "));
        EXPECT_EQ(zip.AreaCode, "031");
    }
    EXPECT_FALSE(zip.SeekCode(QStringLiteral("99999"), QString(), QString(), true));

    // A code not yet whole: the window searches it; the caller's detail stays.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        EXPECT_EQ(w->EditSeek->text(), "445-8");
        QTest::keyClick(w, Qt::Key_F12);
        if (w->isVisible()) w->reject();
    });
    ASSERT_TRUE(zip.SeekCode(QStringLiteral("445-8"), QString(), QStringLiteral("내 상세"), true));
    EXPECT_EQ(zip.PostCode, "445-894");
    EXPECT_EQ(zip.Detail, QStringLiteral("내 상세"));

    // The maintenance windows' jump: the record number of the chosen row.
    whenModal([](QWidget* m) {
        auto* w = qobject_cast<TFormZipSeek*>(m);
        EXPECT_TRUE(w->EditSeek->text().isEmpty());
        w->EditSeek->setText(QStringLiteral("세종대로"));
        w->Search();
        QTest::keyClick(w, Qt::Key_F12);
    });
    EXPECT_EQ(zip.SeekRecord(true), 4);
    whenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    EXPECT_EQ(zip.SeekRecord(false), 0);
}

// A fresh install: no postcodes at all. The search says they are not loaded
// and how to load them, and opens no window.
TEST(ZipSeek, PostcodesNotLoaded) {
    ZipSeek z;
    z.road.close();
    z.lot.close();
    QDir(z.path("ZIPCODE")).removeRecursively();
    TxZipCode zip;
    int windows = 0;
    whenModal([&](QWidget* m) {
        ++windows;
        m->close();
    });
    EXPECT_FALSE(zip.Seek(QStringLiteral("강남구"), QString(), true));
    EXPECT_FALSE(zip.SeekCode(QStringLiteral("16489"), QString(), QString(), true));
    EXPECT_FALSE(zip.Seek(QStringLiteral("역삼동"), QString(), false));
    EXPECT_FALSE(zip.SeekCode(QString(), QString(), QString(), false));
    EXPECT_EQ(windows, 0);
    // The watch for a window ends on a window of its own.
    QDialog sink;
    sink.exec();
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(z.messages.count(), 4);
    const QStringList texts = z.messages.texts();
    for (int i : {0, 1}) {
        EXPECT_EQ(texts[i], TxZipCode::NotLoadedText(true));
        for (const char* piece : {"도로명주소 우편번호 자료가 설치되어 있지 않아", "ZIPCODE.DBF",
                                  "[2. 전국도로명주소관리 (ZipCode)]", "[1. 우정사업본부 TXT파일불러오기]"})
            EXPECT_TRUE(texts[i].contains(QString::fromUtf8(piece))) << piece;
    }
    for (int i : {2, 3}) {
        EXPECT_EQ(texts[i], TxZipCode::NotLoadedText(false));
        EXPECT_TRUE(texts[i].contains(QStringLiteral("지번주소 우편번호 자료가 설치되어 있지 않아")));
        EXPECT_TRUE(texts[i].contains(QStringLiteral("POSTCODE.DBF")));
    }

    // The empty road-name table the maintenance window imports into.
    TxZipCode::CreateRoadTable();
    EXPECT_TRUE(TxZipCode::RoadTableInstalled());
    DataSet made;
    OpenZIPCODE(z.data(), made, false, false);
    made.goTop();
    EXPECT_TRUE(made.eof());
}
