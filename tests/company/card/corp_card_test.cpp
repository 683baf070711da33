// The company card driven with keys on a complete data folder, with its
// boxes, settings, quick search, duplicate check and notepad.
#include "orders/guest_support.h"

#include "common/files.h"
#include "common/full_disk.h"
#include "common/gone_folder.h"

#include "company/card/CorpCardSettings.h"
#include "company/card/TFormCorpDupe.h"
#include "company/card/TFormCorpMain.h"
#include "company/card/TFormCorpMainSet.h"
#include "company/card/TFormCorpSeek.h"
#include "company/memos/TFormZNMemo.h"
#include "company/papers/TFormZNDoc.h"
#include "core/module/xModuleFiles.h"
#include "core/main/TFormMainQB.h"
#include "core/address/xAddressGroup.h"
#include "core/kit/TFormZNCalendar.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qb::kit;
using namespace qb::company;

namespace {

struct CorpCardFixture : GuestFixture {
    std::unique_ptr<TFormCorpMain> card;
    void open() {
        card = std::make_unique<TFormCorpMain>();
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    }
    void addCorp(const QString& number, const Fields& more = {}) {
        add(OpenZNC, Fields{{"ZNM05", number}} + more);
    }
    // Two companies as a save leaves them (their search keys built).
    void sample() {
        addCorp("         1", {{"ZNM01", "가나상사"}, {"ZNC08", "홍대표"}, {"ZNM13", "010-1111-2222"},
                               {"ZNM27", "02  -123-4567"}, {"ZNM22", "서울 강남구 역삼동"}, {"ZNM39", "1"},
                               {"ZNM65", "2026.01.02가나상사홍대표01011112222,,021234567,,,,,"},
                               {"ZNM66", "서울강남구역삼동"}, {"ZNM64", "부품납품"}});
        addCorp("         2", {{"ZNM01", "다라물산"}, {"ZNM12", "010-7777-8888"}, {"ZNM34", "031 -555-6666"},
                               {"ZNM32", "경기 성남시 Bundang"}, {"ZNM39", "3"},
                               {"ZNM65", "2026.02.03다라물산,01077778888,,,,0315556666,,"},
                               {"ZNM66", "경기성남시Bundang"}, {"ZNM64", "완제품"}});
    }
    QString field(int recNo, const char* name) {
        DataSet ds;
        OpenZNC(data(), ds, false, false);
        ds.go(recNo);
        return xTrimRight(ds.field(QLatin1String(name)));
    }
};

QString corpBoxColor(TxEdit* e) {
    return QString::number(e->Color(), 16);
}

} // namespace

TEST(CorpCard, ANewCompanyIsEnteredSavedChangedAndDeleted) {
    CorpCardFixture f;
    xWriteFound("ZNC", 3);
    f.open();
    TFormCorpMain& w = *f.card;
    EXPECT_EQ(w.windowTitle(), " 업체 자료관리");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_FALSE(w.GroupBoxUnit->isEnabled());

    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxFields->title(), "입력");
    EXPECT_EQ(w.xEditZNM05->Text(), "         1");
    EXPECT_TRUE(w.xEditZNM05->hasFocus());
    EXPECT_EQ(w.LabelSort1->text(), "LastNo");
    // The mobiles show their "01" to type after; it is no number yet.
    EXPECT_EQ(xDigits(w.Box("ZNM13")->EditText()), "01");
    EXPECT_EQ(xDigits(w.Box("ZNM12")->EditText()), "01");
    EXPECT_EQ(w.Box("ZNM13")->Text(), "");
    EXPECT_EQ(w.Box("ZNM07")->Text(), "2026.12.12");
    EXPECT_TRUE(w.CheckBoxUnitMail->isChecked() && w.CheckBoxHeadMail->isChecked());
    EXPECT_TRUE(w.CheckBoxZNM49->isChecked());
    EXPECT_FALSE(w.ButtonSearch->isEnabled());

    typeText(w.Box("ZNM01"), "가나 상사");
    w.Unit->PostCode->SetText("135-080");
    w.Unit->Address->SetText("서울 강남구 역삼동");
    w.Head->PostCode->SetText("463-400");
    w.MemoCorp->setFocus();
    typeText(w.MemoCorp, "첫 거래");
    w.CheckBoxUnitMail->setChecked(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01", "ZNM39", "ZNM17", "ZNM49", "ZNM07"}),
              QStringList({"         1|가나 상사|2|463-400|1|2026.12.12"}));
    EXPECT_EQ(f.events(), QStringList({"ZNC|입력|         1"}));
    EXPECT_EQ(f.fileText("MEMO/ZNC-1.TXT"), "첫 거래\r\n");
    EXPECT_EQ(xReadFound("ZNC"), 2); // the next company starts with the same choice
    EXPECT_EQ(w.LabelCount->text(), "1 / 1");
    EXPECT_EQ(w.LabelSort2->text(), "업체명순");

    // A change, and Esc with its question: "no" keeps the input, "yes" drops it.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    EXPECT_TRUE(w.Box("ZNM07")->hasFocus());
    EXPECT_TRUE(w.xEditZNM05->isReadOnly());
    w.Box("ZNM01")->SetText("바뀐 상사");
    // Alt+M: on a new last line of the memo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(w.MemoCorp->hasFocus());
    EXPECT_EQ(w.MemoCorp->toPlainText(), "첫 거래\n");
    EXPECT_EQ(w.MemoCorp->textCursor().blockNumber(), 1);
    f.messages.answer(false);
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(f.messages.last(), "확실히 저장을 취소하시겠습니까 ?\r\r\"예\"를 선택하면 저장이 취소됩니다");
    EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    EXPECT_EQ(w.Box("ZNM01")->Text(), "바뀐 상사");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나 상사");

    // Page Up and Page Down move through the companies.
    f.addCorp("         2", {{"ZNM01", "다라물산"}});
    w.GoFirst();
    pressKey(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.Box("ZNM01")->Text(), "다라물산");
    pressKey(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나 상사");

    // F4 asks with its text; the company goes, its memo stays.
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    EXPECT_TRUE(f.messages.last().startsWith("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고"));
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05"}), QStringList({"         2"}));
    EXPECT_EQ(f.events().last(), "ZNC|삭제|         1");
    EXPECT_EQ(f.fileText("MEMO/ZNC-1.TXT"), "첫 거래\r\n");
    // The next new company does not take the deleted number.
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.xEditZNM05->Text(), "         3");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
}

TEST(CorpCard, ANumberAnotherCompanyTookAsksForTheNextOne) {
    CorpCardFixture f;
    f.open();
    TFormCorpMain& w = *f.card;
    pressKey(&w, Qt::Key_F2);
    typeText(w.Box("ZNM01"), "새 업체");
    f.addCorp("         1", {{"ZNM01", "다른 PC"}}); // saved elsewhere meanwhile
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_TRUE(f.messages.last().startsWith("관리번호는\r중복되어서는 안됩니다.!"));
    EXPECT_EQ(w.GroupBoxFields->title(), "입력");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01"}), QStringList({"         1|다른 PC", "         2|새 업체"}));
    w.close();
}

TEST(CorpCard, LocateCorpSavesFirstMarksTheCallersPhoneAndLinksTheCall) {
    CorpCardFixture f;
    f.sample();
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030400-12345"}, {"CIDMODE", "P"}});
    f.open();
    TFormCorpMain& w = *f.card;
    EXPECT_FALSE(w.OpenedByLocate);
    pressKey(&w, Qt::Key_F3);
    w.Box("ZNC08")->SetText("새 대표");
    TOpenRecordArgs args;
    args.Number = "         1";
    args.Phone = "0212345 67";
    args.CidKey = "c261212-102030400-12345";
    w.LocateCorp(nullptr, args);
    EXPECT_TRUE(w.OpenedByLocate);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.field(2, "ZNC08"), "새 대표"); // the pending change was saved
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나상사");
    EXPECT_EQ(corpBoxColor(w.Box("ZNM27")), "f8e4d8");
    EXPECT_EQ(corpBoxColor(w.Box("ZNM13")), "ebebeb");
    EXPECT_EQ(w.CidKey(), "c261212-102030400-12345");
    pressKey(&w, Qt::Key_F3);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI", "CIDMODE", "CIDNAME"}), QStringList({"         1|C|가나상사"}));
    EXPECT_TRUE(w.CidKey().isEmpty());

    // An input whose save is refused stays, and the card does not move.
    pressKey(&w, Qt::Key_F2);
    w.xEditZNM05->SetText("         2");
    typeText(w.Box("ZNM01"), "입력중");
    f.messages.answer(false);
    args.Number = "         2";
    w.LocateCorp(nullptr, args);
    EXPECT_EQ(w.GroupBoxFields->title(), "입력");
    EXPECT_EQ(w.Box("ZNM01")->Text(), "입력중");
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05"}).size(), 2);
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
    w.show();
    EXPECT_FALSE(w.OpenedByLocate);
    w.close();
}

TEST(CorpCard, ANewCompanyFromACallTakesItsNumberButNeverAWithheldCallsWord) {
    CorpCardFixture f;
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    struct Case {
        const char* phone;
        const char* mobile; // ZNM12, digits
        const char* other;  // ZNM27, digits
    };
    const auto digits = [](TxEdit* box) {
        QString d = box->Text();
        d.removeIf([](QChar c) { return !c.isDigit(); });
        return d;
    };
    // A box with only the preset "01" of a new company gives no number.
    const Case cases[] = {{"01012345678", "01012345678", ""},
                          {"0212345678", "", "0212345678"},
                          // The telephone boxes take digits only: they stay as a new company has them.
                          {"발신자표시제한", "", ""},
                          // Longer than the box holds: left out rather than cut to another number, and said.
                          {"010123456789012", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        f.messages.clear();
        w.NewCorpFromPhone(QString::fromUtf8(c.phone), "c1");
        const QStringList said = QString(c.phone).size() > 11
                                     ? QStringList({TxCardForm::PhoneLeftOutText("010-1234-56789012")})
                                     : QStringList();
        EXPECT_EQ(f.messages.texts(), said);
        EXPECT_EQ(w.GroupBoxFields->title(), "입력");
        EXPECT_EQ(digits(w.Box("ZNM12")), QString::fromUtf8(c.mobile));
        EXPECT_EQ(digits(w.Box("ZNM27")), QString::fromUtf8(c.other));
        EXPECT_FALSE(w.Box("ZNM27")->EditText().contains(QStringLiteral("발신"))); // no cut "발신-"
        EXPECT_EQ(w.CidKey(), "c1");
        f.messages.answer(true);
        pressKey(&w, Qt::Key_Escape);
        ASSERT_EQ(w.GroupBoxFields->title(), "조회");
    }
    w.close();
}

TEST(CorpCard, TheMenuAndTheMainWindowsHookReachTheCard) {
    CorpCardFixture f;
    f.sample();
    TFormMainQB main;
    auto* card = new TFormCorpMain;
    card->setObjectName("FormCorpMain");
    WindowRegistry::instance().add(card);
    const auto gone = qScopeGuard([card] {
        WindowRegistry::instance().remove(card);
        delete card;
    });
    TOpenRecordArgs args;
    args.Kind = "C";
    args.Number = "2";
    main.OpenGuestOrCorp(&main, args);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->Box("ZNM01")->Text(), "다라물산");
    EXPECT_TRUE(card->OpenedByLocate);
    EXPECT_FALSE(card->SpeedButtonService->isEnabled()); // no after-sales viewer in this program
    EXPECT_FALSE(card->ButtonSort->isEnabled());
    EXPECT_TRUE(card->SpeedButtonSaup->isEnabled());
    card->close();
    QAction* item = main.MenuAction("&1. 업체자료 고 객 관 리");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(card->OpenedByLocate);
    card->close();
}

TEST(CorpCard, AnAddressPickReplacesTheAreaCodesAndTheRoadBoxWaitsForAnEdit) {
    CorpCardFixture f;
    f.create(u"ZIPCODE", f.path("ZIPCODE"));
    f.create(u"POSTCODE", f.path("ZIPCODE"));
    f.add([](const QString& folder, DataSet& ds, bool c, bool r) { OpenPOSTCODE(folder, ds, c, r); },
          {{"ZIPCODE", "445-380"}, {"SIDO", "경기"}, {"GUGUN", "화성시"}, {"DONG", "봉담읍"}, {"DDD", "031"},
           {"ETC", "경기 화성시 봉담읍"}});
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    // Browse: the road-name box does nothing.
    w.GoFirst();
    w.Unit->RoadName->click();
    EXPECT_FALSE(w.Unit->RoadName->isChecked());
    EXPECT_EQ(w.Unit->Address->Text(), "서울 강남구 역삼동");

    pressKey(&w, Qt::Key_F2);
    w.Box("ZNM27")->SetText("02  -123-4567");
    w.Unit->PostCode->setFocus();
    typeText(w.Unit->PostCode, "445380");
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Unit->PostCode->Text(), "445-380");
    EXPECT_EQ(xTrim(w.Box("ZNM27")->Text()), "031 -123-4567");
    // With address part 1 filled, Enter in the postcode searches no more.
    w.Unit->PostCode->setFocus();
    w.Unit->PostCode->SetText("135080");
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.Unit->Address->Text().left(2), "경기");
    EXPECT_EQ(f.messages.count(), 0);
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
}

TEST(CorpCard, TheSettingsRenameCaptionsSwitchInputModesAndChecks) {
    CorpCardFixture f;
    f.sample();
    {
        QDir().mkpath(xProgramLogDir());
        qb::IniFile ini(xProgramLogFile("CORPMAIN.INI"));
        ini.writeString("SET", "CHK01", "Y");
        ini.writeString("SET", "FLD01", "클 럽 명 ");
        ini.writeString("SET", "CHK07", "Y");
        ini.writeString("SET", "FLD07", "가입일자");
        ini.writeString("SET", "HAN43", "N");
        ini.writeString("SET", "DUP27", "N");
    }
    f.open();
    TFormCorpMain& w = *f.card;
    EXPECT_EQ(w.DuplicateCaption("01")->text(), "클 럽 명");
    EXPECT_EQ(w.StaticTextZNM07->text(), "*가입일자");
    EXPECT_EQ(w.StaticTextZNM04->text(), "*고객분류");
    EXPECT_TRUE(w.Box("ZNC43")->inputMethodHints() & Qt::ImhPreferLatin);
    EXPECT_FALSE(w.Box("ZNC42")->inputMethodHints() & Qt::ImhPreferLatin);
    EXPECT_TRUE(w.DuplicateCaption("27")->styleSheet().contains("black"));
    EXPECT_TRUE(w.DuplicateCaption("28")->styleSheet().contains("red"));

    pressKey(&w, Qt::Key_F2);
    // The renamed date caption still opens the calendar.
    bool calendar = false;
    whenModal([&](QWidget* m) {
        calendar = qobject_cast<TFormZNCalendar*>(m) != nullptr;
        m->close();
    });
    w.StaticTextZNM07->click();
    EXPECT_TRUE(calendar);
    // DUP27 off: Enter in either business-unit telephone checks nothing,
    // though another company has the number.
    for (const char* box : {"ZNM27", "ZNM29"}) {
        w.Box(box)->setFocus();
        w.Box(box)->SetText("02  -123-4567");
        pressKey(&w, Qt::Key_Return);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);

    // The settings window shows its own defaults and stores every key.
    QFile::remove(xProgramLogFile("CORPMAIN.INI"));
    TFormCorpMainSet set(&w);
    whenModalOf<TFormCorpMainSet>([](TFormCorpMainSet* s) {
        EXPECT_EQ(s->EditWord["01"]->text(), "클 럽 명");
        EXPECT_EQ(s->EditWord["07"]->text(), "가입일자");
        EXPECT_EQ(s->EditCorpWord->text(), "병원");
        EXPECT_FALSE(s->CheckBoxOwn["01"]->isChecked());
        EXPECT_TRUE(s->CheckBoxHangul["43"]->isChecked());
        s->CheckBoxHangul["43"]->setChecked(false);
        pressKey(s, Qt::Key_F12);
    });
    EXPECT_EQ(set.exec(), QDialog::Accepted);
    const CorpCardSettings stored = CorpCardSettings::Read(CorpCardSettings::Defaults::Card);
    EXPECT_EQ(stored.Word["01"], "클 럽 명");
    EXPECT_FALSE(stored.Own["01"]);
    EXPECT_FALSE(stored.Hangul["43"]);
    EXPECT_TRUE(stored.Hangul["42"]);
    EXPECT_EQ(stored.Caption("01"), "업 체 명");
    w.close();
}

TEST(CorpCard, TypingANameAnotherCompanyHoldsOffersToMoveThere) {
    CorpCardFixture f;
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    pressKey(&w, Qt::Key_F2);
    w.Box("ZNM01")->setFocus();
    typeText(w.Box("ZNM01"), "다라 물산");
    int listed = -1;
    whenModalOf<TFormCorpDupe>([&](TFormCorpDupe* d) {
        listed = int(d->DBGrid1->model()->rowCount());
        pressKey(d, Qt::Key_F12);
    });
    f.messages.answer(true); // drop the input
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(w.Box("ZNM01")->Text(), "다라물산");
    // The navigation shows every company again.
    EXPECT_EQ(w.LabelCount->text().section(" / ", 1), "2");
    w.GoFirst();
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나상사");
    // A mobile still holding only its "01" is nothing to look for.
    pressKey(&w, Qt::Key_F2);
    w.Box("ZNM13")->setFocus();
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
}

TEST(CorpSeek, EachKindFindsItsCompaniesWithinTheCallersCondition) {
    CorpCardFixture f;
    f.sample();
    f.addCorp("        58", {{"ZNM01", "오팔상회"}, {"ZNM65", "오팔상회"}});
    struct Case {
        int kind;
        bool next;
        const char* text;
        const char* filter;
        int hits;            // -1: chosen at once
        const char* chosen;  // the number chosen, or the query kept
    } cases[] = {
        {1, false, "/58", "", -1, "        58"},
        {1, false, "/99", "", 0, ""},
        {1, false, "010-7777", "", -1, "         2"},
        {1, false, "역삼", "", 0, "\"역삼\" $ ZNM65"},
        // The continued search: the address, the other items, then the number.
        {1, true, "역삼", "", -1, "         1"},
        {1, true, "완 제품", "", -1, "         2"},
        {1, true, "58", "", -1, "        58"},
        {2, false, "Bundang", "", -1, "         2"},
        {2, false, "bundang", "", 0, "\"bundang\" $ ZNM66"},
        {3, false, "부품", "", -1, "         1"},
        {1, false, "", "", 3, ""},
        {1, false, "", "ZNM39 = \"3\"", -1, "         2"},
        {1, false, "상사", "ZNM39 = \"3\"", 0, "\"상사\" $ ZNM65  .and. ZNM39 = \"3\""},
        {1, false, "a\"b", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        TFormCorpSeek seek;
        if (*c.filter) {
            seek.FilterOn = 1;
            seek.Filter = c.filter;
        }
        QString result;
        whenModalOf<TFormCorpSeek>([&](TFormCorpSeek* s) {
            s->RadioKind[c.kind - 1]->setChecked(true);
            s->CheckBoxNext->setChecked(c.next);
            s->EditSeek->SetText(c.text);
            s->RunSearch();
            if (s->isVisible()) {
                result = s->LabelResult->text() + "|" + s->Table().query();
                s->reject();
            }
        });
        const int r = seek.exec();
        if (c.hits < 0) {
            EXPECT_EQ(r, QDialog::Accepted);
            EXPECT_EQ(seek.ResultNo, c.chosen);
        } else {
            EXPECT_EQ(r, QDialog::Rejected);
            if (c.hits == 0) {
                EXPECT_TRUE(result.startsWith("해당자료가 없습니다") || result.startsWith("관리번호가 없습니다"))
                    << result.toStdString();
            } else {
                EXPECT_TRUE(result.startsWith(QString("해당자료가 %1개 존재합니다.").arg(c.hits))) << result.toStdString();
            }
            if (*c.chosen) {
                EXPECT_TRUE(result.endsWith(c.chosen)) << result.toStdString();
            }
        }
    }
}

TEST(CorpSeek, ARestartRestoresTheLastSearchAsTyped) {
    CorpCardFixture f;
    f.sample();
    {
        TFormCorpSeek seek;
        whenModalOf<TFormCorpSeek>([](TFormCorpSeek* s) {
            s->RadioKind[1]->setChecked(true);
            s->EditSeek->SetText("Bundang");
            s->RunSearch();
        });
        EXPECT_EQ(seek.exec(), QDialog::Accepted);
        EXPECT_EQ(seek.ResultName, "다라물산");
    }
    EXPECT_EQ(xReadFound("CorpSeek"), 1);
    TFormCorpSeek again;
    QString query, text;
    qint64 count = 0;
    whenModalOf<TFormCorpSeek>([&](TFormCorpSeek* s) {
        query = s->Table().query();
        text = s->EditSeek->Text();
        count = s->Table().count();
        EXPECT_TRUE(s->RadioKind[1]->isChecked());
        s->reject();
    });
    again.exec();
    EXPECT_EQ(query, "\"Bundang\" $ ZNM66");
    EXPECT_EQ(text.trimmed(), "Bundang");
    EXPECT_EQ(count, 1);
}

TEST(CorpCard, F5GoesToTheCompanyTheQuickSearchChose) {
    CorpCardFixture f;
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    w.GoLast();
    whenModalOf<TFormCorpSeek>([](TFormCorpSeek* s) {
        s->EditSeek->SetText("/1");
        QTest::keyClick(s->EditSeek, Qt::Key_Return);
    });
    pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나상사");
    w.close();
}

TEST(ZNMemo, TheNotepadOpensWritesAndKeepsItsLayoutChoice) {
    CorpCardFixture f;
    const QString file = f.path("MEMO/ZNC-5.TXT");
    // A missing file: an empty box; saving creates the folder and the file.
    {
        TFormZNMemo memo;
        memo.MemoFile = file;
        whenModalOf<TFormZNMemo>([](TFormZNMemo* m) {
            EXPECT_TRUE(m->Memo->toPlainText().isEmpty());
            EXPECT_TRUE(m->CheckBoxSync->isChecked());
            EXPECT_EQ(m->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
            typeText(m->Memo, "첫줄");
            pressKey(m, Qt::Key_F12);
        });
        EXPECT_EQ(memo.exec(), QDialog::Accepted);
        EXPECT_EQ(f.fileText("MEMO/ZNC-5.TXT"), "첫줄\r\n");
    }
    // At the top: a new first line; cancelling writes nothing. The box
    // unticked is kept for the next time.
    {
        TFormZNMemo memo;
        memo.MemoFile = file;
        memo.NewLineAtTop = true;
        memo.MemoWidth = 400;
        whenModalOf<TFormZNMemo>([](TFormZNMemo* m) {
            EXPECT_EQ(m->Memo->toPlainText(), "\n첫줄");
            EXPECT_EQ(m->Memo->textCursor().position(), 0);
            m->CheckBoxSync->click();
            EXPECT_EQ(m->Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            EXPECT_EQ(m->width(), 425);
            pressKey(m, Qt::Key_Escape);
        });
        EXPECT_EQ(memo.exec(), QDialog::Rejected);
        EXPECT_EQ(f.fileText("MEMO/ZNC-5.TXT"), "첫줄\r\n");
    }
    EXPECT_EQ(qb::IniFile(xProgramLogFile("ZNMemo.INI")).readString("SET", "SYNC"), "N");
    // At the end: a new last line to type on, and the layout as kept.
    TFormZNMemo memo;
    memo.MemoFile = file;
    whenModalOf<TFormZNMemo>([](TFormZNMemo* m) {
        EXPECT_FALSE(m->CheckBoxSync->isChecked());
        EXPECT_EQ(m->Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(m->Memo->toPlainText(), "첫줄\n");
        EXPECT_EQ(m->Memo->textCursor().blockNumber(), 1);
        m->reject();
    });
    memo.exec();
}

// The notepad open on one PC while another PC writes the same memo: F12 writes
// nothing and asks; "예" shows the other PC's memo, which the next F12 keeps.
TEST(ZNMemo, AMemoAnotherPCWroteMeanwhileIsNotWrittenOver) {
    CorpCardFixture f;
    const QString file = f.path("MEMO/ZNC-5.TXT");
    QDir().mkpath(f.path("MEMO"));
    ASSERT_TRUE(xStoreMemo("첫줄", file));
    TFormZNMemo memo;
    memo.MemoFile = file;
    whenModalOf<TFormZNMemo>([&](TFormZNMemo* m) {
        ASSERT_TRUE(runElsewhere([&] {
            if (!xStoreMemo("첫줄\n다른 PC", file)) throw std::runtime_error("memo not written");
        }));
        typeText(m->Memo, "이 PC");
        f.messages.answer(false);
        pressKey(m, Qt::Key_F12);
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(f.fileText("MEMO/ZNC-5.TXT"), "첫줄\r\n다른 PC\r\n");
        f.messages.answer(true);
        pressKey(m, Qt::Key_F12);
        EXPECT_EQ(m->Memo->toPlainText(), "첫줄\n다른 PC\n");
        typeText(m->Memo, "이 PC");
        pressKey(m, Qt::Key_F12);
    });
    EXPECT_EQ(memo.exec(), QDialog::Accepted);
    EXPECT_EQ(f.messages.texts(), QStringList(2, xRecordChangedText()));
    EXPECT_EQ(f.fileText("MEMO/ZNC-5.TXT"), "첫줄\r\n다른 PC\r\n이 PC\r\n");
}

// Two PCs on one company. "자료수정[F3]" on a card shown before the other PC
// changed the company reads it again; a save over the other PC's change of
// the name, or of the memo, writes nothing and asks: "아니오" keeps the input,
// "예" shows what is stored and the change goes on from it.
TEST(CorpCard, AChangeNeverWritesOverWhatAnotherPCChanged) {
    CorpCardFixture f;
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    w.GoFirst();
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나상사");
    f.changeElsewhere(OpenZNC, 1, {{"ZNM01", "가나상사(주)"}});
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나상사(주)");

    // The other PC changes the name again while this card changes the phone.
    f.changeElsewhere(OpenZNC, 1, {{"ZNM01", "가나무역"}});
    w.Box("ZNM12")->SetText("010-2222-3333");
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    EXPECT_EQ(xDigits(w.Box("ZNM12")->Text()), "01022223333");
    EXPECT_EQ(f.field(1, "ZNM01"), "가나무역");
    EXPECT_EQ(f.field(1, "ZNM12"), "");
    EXPECT_EQ(f.events(), QStringList()) << "nothing saved, nothing logged";

    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w.GroupBoxFields->title(), "수정");
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나무역");
    EXPECT_NE(xDigits(w.Box("ZNM12")->Text()), "01022223333");
    // The number, read only in a change, still looks it.
    EXPECT_TRUE(w.xEditZNM05->isReadOnly());
    EXPECT_EQ(corpBoxColor(w.xEditZNM05), "ebebeb");
    w.Box("ZNM12")->SetText("010-2222-3333");
    f.messages.clear();
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.field(1, "ZNM01"), "가나무역");
    EXPECT_EQ(xDigits(f.field(1, "ZNM12")), "01022223333");

    // The memo file counts with the record: another PC's note stays.
    pressKey(&w, Qt::Key_F3);
    QDir().mkpath(f.path("MEMO"));
    ASSERT_TRUE(runElsewhere([&] {
        if (!xStoreMemo("다른 PC의 메모", f.path("MEMO/ZNC-1.TXT"))) throw std::runtime_error("memo not written");
    }));
    w.MemoCorp->setPlainText("이 PC의 메모");
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(f.fileText("MEMO/ZNC-1.TXT"), "다른 PC의 메모\r\n");
    f.messages.answer(true);
    pressKey(&w, Qt::Key_Escape);
    w.close();
}

// Two PCs on one company, deleting. A company another PC changed since the
// card showed it is deleted only when asked again: "아니오" keeps it and
// shows it as stored, "예" deletes it. One another PC deleted meanwhile is
// reported as such.
TEST(CorpCard, ADeleteOfACompanyAnotherPCChangedAsksAgain) {
    CorpCardFixture f;
    f.sample();
    f.open();
    TFormCorpMain& w = *f.card;
    w.GoFirst();
    ASSERT_EQ(w.Box("ZNM01")->Text(), "가나상사");
    f.changeElsewhere(OpenZNC, 1, {{"ZNM01", "가나무역"}});
    f.messages.answers({true, false});
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(), QStringList({CorpRecords::deleteQuestion(), xChangedDeleteText()}));
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01"}), QStringList({"         1|가나무역", "         2|다라물산"}));
    EXPECT_EQ(w.Box("ZNM01")->Text(), "가나무역");
    EXPECT_EQ(f.events(), QStringList());

    f.changeElsewhere(OpenZNC, 1, {{"ZNM01", "가나상회"}});
    f.messages.clear();
    f.messages.answers({true, true});
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(), QStringList({CorpRecords::deleteQuestion(), xChangedDeleteText()}));
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01"}), QStringList({"         2|다라물산"}));
    EXPECT_EQ(f.events(), QStringList({"ZNC|삭제|         1"}));

    // Deleted meanwhile.
    ASSERT_EQ(w.Box("ZNM01")->Text(), "다라물산");
    f.changeElsewhere(OpenZNC, 2, {});
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(), QStringList({CorpRecords::deleteQuestion(), xRecordDeletedText()}));
    EXPECT_EQ(f.events(), QStringList({"ZNC|삭제|         1"}));
    EXPECT_EQ(w.LabelCount->text(), "0 / 0");
    w.close();
}

// Another PC renumbers the company (its transactions move with it): a card
// that showed the old number neither writes it back from its change, nor
// after "자료수정" reads the company again, which then has the new number.
TEST(CorpCard, ARenumberingElsewhereIsNeverUndoneByAStaleCard) {
    CorpCardFixture f;
    f.addCorp("        50", {{"ZNM01", "오십상사"}});
    f.add(OpenZNLST, {{"ZNLST01", "        50C"}, {"ZNLST02", "2026.12.01"}, {"ZNLST03", "납품"}});
    f.open();
    TFormCorpMain& w = *f.card;
    w.GoFirst();
    pressKey(&w, Qt::Key_F3);
    const auto renumber = [&] {
        ASSERT_TRUE(runElsewhere([&] {
            CorpRecords records(f.folder());
            records.MoveCorpLinks(CorpRecords::CorpNo("50"), CorpRecords::CorpNo("60"));
            DataSet znc;
            OpenZNC(f.data(), znc, false, false);
            znc.go(1);
            znc.change([](DataSet& d) { d.setField("ZNM05", CorpRecords::CorpNo("60")); });
        }));
    };
    renumber();
    w.Box("ZNM12")->SetText("010-5050-5050");
    f.messages.answer(false);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(f.field(1, "ZNM05"), "        60");
    EXPECT_EQ(f.rows(OpenZNLST, {"ZNLST01"}), QStringList{"        60C"});

    // Loaded again, the card is the renumbered company and its save keeps it so.
    f.messages.clear();
    f.messages.answer(true);
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.xEditZNM05->Text(), "        60");
    w.Box("ZNM12")->SetText("010-5050-5050");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.field(1, "ZNM05"), "        60");
    EXPECT_EQ(xDigits(f.field(1, "ZNM12")), "01050505050");
    EXPECT_EQ(f.rows(OpenZNLST, {"ZNLST01"}), QStringList{"        60C"});
    w.close();
}

// The card showed company 50 before another PC gave it number 60: each of
// its windows opens on 60, the number it holds now, and the card shows it;
// a memo and a document saved there are stored under 60. Once another PC
// deleted it, its windows say so and open nothing.
TEST(CorpCard, ItsWindowsOpenOnTheNumberTheCompanyHoldsNow) {
    CorpCardFixture f;
    f.addCorp("        50", {{"ZNM01", "오십상사"}});
    f.add(OpenZNLST, {{"ZNLST01", "        50C"}, {"ZNLST02", "2026.12.01"}, {"ZNLST03", "납품"}});
    f.open();
    TFormCorpMain& w = *f.card;
    QStringList opened;
    TCorpCardLinks links;
    links.ShowTransactions = [&](QWidget*, const QString& no, const QString&) { opened << "trade:" + no; };
    links.ShowMembers = [&](QWidget*, const TCorpMemberArgs& a) { opened << "members:" + a.CorpNo; };
    links.ShowOtherDetails = [&](QWidget*, const QString& key, const QString&) { opened << "other:" + key; };
    links.ShowSerialNumbers = [&](QWidget*, const QString& no, const QString&) { opened << "serial:" + no; };
    links.ShowRelations = [&](QWidget*, const QString& key) { opened << "relations:" + key; };
    w.OnServiceStatus = [&](const QString& no, const QString&) { opened << "service:" + no; };
    w.SetLinks(links);

    f.renumberElsewhere(OpenZNC, "ZNM05", "50", "60", [&] {
        CorpRecords(f.folder()).MoveCorpLinks(CorpRecords::CorpNo("50"), CorpRecords::CorpNo("60"));
    });
    const QList<std::pair<const char*, QToolButton*>> windows = {
        {"trade:        60", w.SpeedButtonTrade},     {"members:        60", w.SpeedButtonMember},
        {"other:        60C", w.SpeedButtonOther},    {"serial:        60", w.SpeedButtonSerial},
        {"relations:        60C", w.SpeedButtonRelation}, {"service:        60", w.SpeedButtonService},
    };
    for (const auto& [window, button] : windows) {
        SCOPED_TRACE(window);
        opened.clear();
        button->click();
        EXPECT_EQ(opened, QStringList{window});
        EXPECT_EQ(w.xEditZNM05->Text(), "        60");
    }
    whenModalOf<TFormZNMemo>([](TFormZNMemo* m) {
        typeText(m->Memo, "메모");
        pressKey(m, Qt::Key_F12);
    });
    w.SpeedButtonMemo->click();
    EXPECT_EQ(f.fileText("MEMO/ZNC-60.TXT"), "메모\r\n");
    EXPECT_EQ(f.fileText("MEMO/ZNC-50.TXT"), "<none>");
    QString owner;
    whenModalOf<TFormZNDoc>([&](TFormZNDoc* d) {
        owner = d->OwnerKey;
        d->xEditDesc[0]->SetText("계약서");
        d->xEditFile[0]->SetText("오십상사_계약서.pdf");
        pressKey(d, Qt::Key_F12);
    });
    w.SpeedButtonDoc->click();
    EXPECT_EQ(owner, "C        60");
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01", "ZNDOC11"}), QStringList({"C        60|계약서"}));
    EXPECT_EQ(f.messages.count(), 0) << f.messages.texts().join('|').toStdString();

    // Deleted meanwhile.
    f.changeElsewhere(OpenZNC, 1, {});
    const auto memo = rejectIfModal<TFormZNMemo>(&w);
    w.SpeedButtonMemo->click();
    EXPECT_FALSE(*memo);
    EXPECT_EQ(f.messages.texts(), QStringList{xRecordDeletedText()});
    opened.clear();
    w.SpeedButtonTrade->click();
    EXPECT_EQ(opened, QStringList());
    EXPECT_EQ(f.fileText("MEMO/ZNC-60.TXT"), "메모\r\n");
}

// The notepad of company 5 open while another PC renumbers it to 6: F12
// writes nothing and says so, the notepad shows the company's memo under 6,
// where the next F12 writes; once the company is deleted F12 writes nothing.
TEST(ZNMemo, TheMemoOfACompanyRenumberedMeanwhileIsWrittenUnderItsNewNumber) {
    CorpCardFixture f;
    f.addCorp("         5", {{"ZNM01", "오상사"}});
    QDir().mkpath(f.path("MEMO"));
    ASSERT_TRUE(xStoreMemo("첫줄", f.path("MEMO/ZNC-5.TXT")));
    TFormZNMemo memo;
    memo.MemoFile = f.path("MEMO/ZNC-5.TXT");
    memo.Owner = xOwnerCheck::company(f.folder(), "5");
    memo.MemoOf = [&](const QString& no) { return CorpRecords(f.folder()).MemoPath(no); };
    whenModalOf<TFormZNMemo>([&](TFormZNMemo* m) {
        f.renumberElsewhere(OpenZNC, "ZNM05", "5", "6", [&] {
            CorpRecords(f.folder()).MoveCorpLinks(CorpRecords::CorpNo("5"), CorpRecords::CorpNo("6"));
        });
        typeText(m->Memo, "이 PC");
        pressKey(m, Qt::Key_F12);
        ASSERT_TRUE(m->isVisible());
        EXPECT_EQ(f.messages.texts(), QStringList({xOwnerRenumberedText("업체", {"         5", "         6"})}));
        EXPECT_EQ(f.fileText("MEMO/ZNC-5.TXT"), "<none>");
        EXPECT_EQ(m->Memo->toPlainText(), "첫줄\n");
        typeText(m->Memo, "새 번호");
        pressKey(m, Qt::Key_F12);
    });
    EXPECT_EQ(memo.exec(), QDialog::Accepted);
    EXPECT_EQ(f.fileText("MEMO/ZNC-6.TXT"), "첫줄\r\n새 번호\r\n");

    f.messages.clear();
    f.changeElsewhere(OpenZNC, 1, {});
    TFormZNMemo gone;
    gone.MemoFile = f.path("MEMO/ZNC-6.TXT");
    gone.Owner = xOwnerCheck::company(f.folder(), "6");
    whenModalOf<TFormZNMemo>([&](TFormZNMemo* m) {
        typeText(m->Memo, "지운 뒤");
        pressKey(m, Qt::Key_F12);
        EXPECT_TRUE(m->isVisible());
        m->reject();
    });
    EXPECT_EQ(gone.exec(), QDialog::Rejected);
    EXPECT_EQ(f.messages.texts(), QStringList({xOwnerRenumberedText("업체", {"         6", ""})}));
    EXPECT_EQ(f.fileText("MEMO/ZNC-6.TXT"), "첫줄\r\n새 번호\r\n");
}

// ---------------------------------------------------------------- a full disk, a folder that goes away

// A changed memo on a full disk: the file and the reason are said, the input
// stays, the memo the shop had is kept byte for byte; with space the same F12 saves.
TEST(CorpCard, AMemoOnAFullDiskIsNeitherLostNorEmptied) {
    QB_ON_FULL_DISK();
    CorpCardFixture f;
    f.sample();
    const QByteArray memo = qb::cp949::encode(u"거래처 메모\r\n");
    QDir().mkpath(f.path("MEMO"));
    writeFile(f.path("MEMO/ZNC-2.TXT"), memo);
    f.open();
    TFormCorpMain& w = *f.card;
    ASSERT_EQ(w.xEditZNM05->Text(), "         2");
    pressKey(&w, Qt::Key_F3);
    w.Box("ZNM01")->SetText("바뀐 물산");
    w.MemoCorp->setFocus();
    w.MemoCorp->moveCursor(QTextCursor::End);
    w.MemoCorp->insertPlainText("더함");
    const QString typed = w.MemoCorp->toPlainText();
    {
        fulldisk::Full full(f.path("MEMO"));
        pressKey(&w, Qt::Key_F12);
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_TRUE(f.messages.last().contains(f.path("MEMO/ZNC-2.TXT"))) << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().contains("디스크 공간 부족")) << f.messages.last().toStdString();
        EXPECT_EQ(w.GroupBoxFields->title(), "수정");
        EXPECT_EQ(fileBytes(f.path("MEMO/ZNC-2.TXT")), memo);
        EXPECT_EQ(f.field(2, "ZNM01"), "다라물산");
    }
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(w.GroupBoxFields->title(), "조회");
    EXPECT_EQ(f.field(2, "ZNM01"), "바뀐 물산");
    ASSERT_TRUE(typed.contains("거래처 메모")) << typed.toStdString();
    EXPECT_EQ(f.fileText("MEMO/ZNC-2.TXT"), QString(typed).replace("\n", "\r\n") + "\r\n");
}

// The data folder goes away while the card is open: New and Change cannot
// begin, a save begun before it went keeps the input until it is back, and no
// company is stored without its number.
TEST(CorpCard, ADataFolderThatGoesAwayNeverGetsACompanyWithoutANumber) {
    CorpCardFixture f;
    const QString server = f.path("SERVER");
    f.messages.answer(true);
    ASSERT_FALSE(xPrepareDataFolder(server).isEmpty());
    QDir().mkpath(f.path("LOG"));
    ASSERT_TRUE(qb::IniFile(f.path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", server));
    const auto companies = [&] {
        DataSet znc;
        OpenZNC(server, znc, false, false);
        QStringList out;
        for (qint64 rec = 1; rec <= znc.recCount(); ++rec) {
            znc.go(rec);
            out << (znc.deleted() ? "*" : "") + znc.field("ZNM05") + "|" + xTrim(znc.field("ZNM01"));
        }
        return out;
    };
    f.open();
    TFormCorpMain& w = *f.card;
    pressKey(&w, Qt::Key_F2);
    typeText(w.Box("ZNM01"), "가나상사");
    pressKey(&w, Qt::Key_F12);
    ASSERT_EQ(companies(), QStringList{"         1|가나상사"});
    f.messages.clear();

    for (const int key : {Qt::Key_F2, Qt::Key_F3}) {
        SCOPED_TRACE(key == Qt::Key_F2 ? "new" : "change");
        {
            GoneFolder gone(server);
            pressKey(&w, key);
            ASSERT_EQ(f.messages.count(), 1);
            EXPECT_TRUE(f.messages.last().startsWith("자료파일이 없습니다."))
                << f.messages.last().toStdString();
            EXPECT_EQ(w.GroupBoxFields->title(), "조회");
        }
        pressKey(&w, Qt::Key_F12);
        f.messages.clear();
    }
    for (const int key : {Qt::Key_F3, Qt::Key_F2}) {
        SCOPED_TRACE(key == Qt::Key_F2 ? "new, saved while away" : "change, saved while away");
        pressKey(&w, key);
        w.Box("ZNM01")->SetText("다라물산");
        {
            GoneFolder gone(server);
            pressKey(&w, Qt::Key_F12);
            ASSERT_EQ(f.messages.count(), 1);
            EXPECT_TRUE(f.messages.last().startsWith("자료파일이 없습니다."))
                << f.messages.last().toStdString();
            EXPECT_EQ(w.GroupBoxFields->title(), key == Qt::Key_F2 ? "입력" : "수정");
        }
        pressKey(&w, Qt::Key_F12);
        EXPECT_EQ(w.GroupBoxFields->title(), "조회");
        f.messages.clear();
    }
    EXPECT_EQ(companies(), QStringList({"         1|다라물산", "         2|다라물산"}));
}
