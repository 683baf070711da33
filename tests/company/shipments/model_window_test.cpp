// The shipment windows as the operator drives them: a company's rows with
// its captions, search, rebooking, sort and keys; the card's "일련번호"; the
// window of every dealer's rows with the sheet import and export.
#include "model_support.h"
#include "common/elsewhere.h"
#include "company/card/CorpRecords.h"

#include "company/Company.h"
#include "company/shipments/ModelDialogs.h"
#include "company/card/TFormCorpMain.h"
#include "company/card/TFormCorpSeek.h"
#include "company/shipments/TFormZNModelAll.h"
#include "company/shipments/TFormZNModelMain.h"
#include "company/shipments/TFormZNScope44.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xWindowState.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace model_test;

namespace {

const QString kDealer = QStringLiteral("        12");

struct ModelWindow : ModelFixture {
    std::unique_ptr<TFormZNModelMain> w;

    ModelWindow() {
        addCorp(kDealer, "다라 상사");
        addCorp("         7", "가나 물산");
        add({{{1, "K-1"}, {2, "K-9"}, {3, "2024.02.01"}, {4, "프린터"}, {7, "         7"}, {8, "가나 물산"}},
             {{1, "S 100 A"}, {2, "S 199"}, {3, "2024.03.01"}, {4, "LED 모니터"}, {5, "24 인치"}, {6, "한빛"},
              {7, kDealer}, {8, "다라 상사"}, {9, "MAP 1"}}});
    }
    ~ModelWindow() override {
        if (w) w->close();
    }
    void show(const QString& corpNo = kDealer, const QString& name = "다라 상사") {
        w = std::make_unique<TFormZNModelMain>();
        w->CorpNo = corpNo;
        w->CorpName = name;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QString current(const char* field) { return w->Table().eof() ? QString() : w->Table().fieldTrim(field); }
    int gridRows() { return w->DBGrid1->model()->rowCount(); }
    QString gridTitle(const char* field) {
        for (const auto& c : w->DBGrid1->columns())
            if (c.field == QLatin1String(field)) return c.title;
        return {};
    }
    // Searches with the window's "검색[F5]": one hit closes the dialog, else
    // it is cancelled. The dialog's message after the search.
    QString search(const QString& text) {
        QString said;
        whenModalOf<TFormZNModelSeek>([text, &said](TFormZNModelSeek* d) {
            typeInto(d->xEditSeek, text);
            QTest::keyClick(d->xEditSeek, Qt::Key_Return);
            said = d->LabelResult->text();
            if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
        });
        w->ButtonSearch->click();
        return said;
    }
};

} // namespace

// A company without rows: an empty grid, a counter of 0, and a search that
// starts over every dealer's rows; a blank text keeps them all.
TEST_F(ModelWindow, ACompanyWithoutRows) {
    addCorp("        99", "빈 업체");
    show("        99", "빈 업체  ");
    EXPECT_EQ(w->windowTitle(), " 일련번호 출고현황 - 빈 업체");
    EXPECT_EQ(w->LabelCount->text(), "0");
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(w->GroupBoxEntry->title(), "자료조회");
    qint64 shown = -1;
    QString rest;
    whenModalOf<TFormZNModelSeek>([&](TFormZNModelSeek* d) {
        shown = d->Table().count();
        rest = d->LabelResult->text();
        typeInto(d->xEditSeek, "  ");
        QTest::keyClick(d->xEditSeek, Qt::Key_Return);
        EXPECT_EQ(d->Table().count(), 2);
        EXPECT_EQ(d->LabelResult->text(), "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w->ButtonSearch->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(rest, TFormZNModelSeek::RestText());
}

// The captions and grid titles follow ZNMODEL.INI: CHK05 "Y" takes FLD05,
// "N" keeps the usual caption whatever FLD05 holds; the settings window
// writes the keys and the window takes them at once.
TEST_F(ModelWindow, CaptionsFromTheSettings) {
    for (const auto& [chk, caption, title] :
         {std::tuple{"Y", "*제조회사", "제조회사"}, std::tuple{"N", "*제품사양", "제품사양"}}) {
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(xProgramLogFile("ZNMODEL.INI"));
        ini.writeString("FORM", "CHK05", chk);
        ini.writeString("FORM", "FLD05", "제조회사");
        show();
        EXPECT_EQ(w->StaticText05->text(), caption);
        EXPECT_EQ(gridTitle("ZNMODEL05"), title);
        EXPECT_EQ(w->StaticText04->text(), "*모 델 명");
        w->close();
    }
    show();
    whenModalOf<TFormZNModelSet>([](TFormZNModelSet* d) {
        EXPECT_EQ(d->xEditCaption[0]->Text(), "기 기 명");
        d->CheckBoxOwn[0]->setChecked(true);
        QTest::keyClick(d, Qt::Key_F12);
    });
    w->ButtonSet->click();
    EXPECT_EQ(w->StaticText04->text(), "*기 기 명");
    EXPECT_EQ(gridTitle("ZNMODEL04"), "기 기 명");
    EXPECT_EQ(qb::IniFile(xProgramLogFile("ZNMODEL.INI")).readString("FORM", "CHK04"), "Y");
}

// A new row typed with blanks in its serial number and model is found by the
// text run together; a row of another dealer is found too and shown in the
// boxes while the grid keeps the company's rows.
TEST_F(ModelWindow, NewRowSearchAndAnotherDealersRow) {
    show();
    EXPECT_EQ(w->LabelCount->text(), "1");
    pressKey(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxEntry->title(), "신규입력");
    EXPECT_TRUE(w->xEditZNModel01->hasFocus());
    EXPECT_EQ(w->xEditZNModel03->Text(), "2024.03.05");
    EXPECT_EQ(w->xEditZNModel07->Text(), kDealer);
    EXPECT_EQ(w->xEditZNModel08->Text(), "다라 상사");
    typeInto(w->xEditZNModel01, "AB 12 C");
    typeInto(w->xEditZNModel04, "스마트 TV 55");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w->GroupBoxEntry->title(), "자료조회");
    EXPECT_EQ(w->LabelCount->text(), "2");
    EXPECT_EQ(stored("ZNMODEL66").last(), "AB12C스마트TV55다라상사");

    w->GoLast();
    EXPECT_EQ(search("12C 스마트 TV 77"), "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
    EXPECT_EQ(current("ZNMODEL01"), "S 100 A");
    search("AB12C스마트TV");
    EXPECT_EQ(current("ZNMODEL01"), "AB 12 C");
    EXPECT_EQ(w->xEditZNModel04->Text(), "스마트 TV 55");

    search("프린터");
    EXPECT_EQ(current("ZNMODEL01"), "K-1");
    EXPECT_EQ(w->xEditZNModel01->Text(), "K-1");
    EXPECT_EQ(w->xEditZNModel08->Text(), "가나 물산");
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(w->LabelCount->text(), "2");
}

// Rebooking a row to another company through the company search: the row
// leaves this company's list as soon as it is saved.
TEST_F(ModelWindow, RebookingToAnotherCompany) {
    show();
    pressKey(w.get(), Qt::Key_F3);
    EXPECT_EQ(w->GroupBoxEntry->title(), "자료수정");
    whenModalOf<TFormCorpSeek>([](TFormCorpSeek* d) {
        typeInto(d->EditSeek, "가나물산");
        QTest::keyClick(d->EditSeek, Qt::Key_Return);
    });
    w->ButtonCorpSeek->click();
    EXPECT_EQ(w->xEditZNModel07->Text(), "         7");
    EXPECT_EQ(w->xEditZNModel08->Text(), "가나 물산");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_EQ(stored("ZNMODEL07"), QStringList({"         7", "         7"}));
    EXPECT_EQ(w->LabelCount->text(), "0");
    EXPECT_EQ(gridRows(), 0);
}

// Another PC renumbers the dealer (12 to 40) while its shipments are open:
// a refresh shows its row and count under 40; a row typed meanwhile is not
// written under 12, and after the message the next one goes under 40.
TEST_F(ModelWindow, ADealerRenumberedElsewhereKeepsItsRowsInViewAndGetsNoneUnderItsOldNumber) {
    for (const char16_t* t : {u"ZNLST", u"ZNCOM", u"ZNCMEM", u"ZNREL", u"ZNTAX", u"ZNCIDT", u"ZNCID"})
        create(t);
    const auto renumber = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(runElsewhere([&] {
            qb::company::CorpRecords(data()).MoveCorpLinks(from, to);
            DataSet corps;
            OpenZNC(data(), corps, false, false);
            corps.setOrderTag("ZNM05");
            if (!corps.seek(from)) throw 1;
            corps.change([&](DataSet& d) { d.setField("ZNM05", to); });
        }));
    };
    show();
    renumber(kDealer, "        40");
    w->findChild<QToolButton*>("NavRefresh")->click();
    EXPECT_EQ(w->CorpNo, "        40");
    EXPECT_EQ(w->LabelCount->text(), "1");
    EXPECT_EQ(current("ZNMODEL01"), "S 100 A");

    pressKey(w.get(), Qt::Key_F2);
    typeInto(w->xEditZNModel01, "N-1");
    renumber("        40", "        41");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList({xOwnerRenumberedText("업체", {"        40", "        41"})}));
    EXPECT_EQ(stored("ZNMODEL07"), QStringList({"         7", "        41"}));
    EXPECT_EQ(w->GroupBoxEntry->title(), "자료조회");
    pressKey(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->xEditZNModel07->Text(), "        41");
    typeInto(w->xEditZNModel01, "N-1");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_EQ(stored("ZNMODEL07"), QStringList({"         7", "        41", "        41"}));
    EXPECT_EQ(w->LabelCount->text(), "2");
}

// Keys: F6 and F7 do nothing while a row is edited, F5 is no key here; Esc
// leaves the edit, then closes. The delete question names the row.
TEST_F(ModelWindow, KeysByState) {
    show();
    // Any dialog over the window is noted and closed.
    {
        ModalsClosed closed(w.get());
        for (int k : {Qt::Key_F2, Qt::Key_F6, Qt::Key_F7, Qt::Key_F5})
            pressKey(w.get(), k);
        EXPECT_EQ(closed.opened(), QStringList());
    }
    pressKey(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->GroupBoxEntry->title(), "자료조회");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->xEditZNModel01->Text(), "S 100 A");

    messages.answer(false);
    pressKey(w.get(), Qt::Key_F4);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.texts()[0], "S 100 A~S 199\r2024.03.01\r\r 확실히 삭제하겠습니까 ?");
    EXPECT_EQ(stored("ZNMODEL01").size(), 2);
    pressKey(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// The sort dialog: "3" chooses the model order and closes; the order is kept
// for the next opening.
TEST_F(ModelWindow, SortOrderSurvivesAReopen) {
    show();
    int items = 0;
    whenModalOf<TFormZNModelSort>([&items](TFormZNModelSort* d) {
        items = d->choiceCount();
        EXPECT_EQ(d->selectedItem(), 0);
        QTest::keyClick(d, Qt::Key_3);
    });
    pressKey(w.get(), Qt::Key_F6);
    EXPECT_EQ(items, 7);
    EXPECT_EQ(w->Table().order(), 3);
    EXPECT_EQ(w->Table().tagName(3), "ZNMODEL04");
    w->close();
    EXPECT_EQ(qb::IniFile(xProgramLogFile("ZNSTRING.INI")).readString("ZNModelMain", "SORT"), "3");
    show();
    EXPECT_EQ(w->Table().order(), 3);
}

// The window and every dialog it opens lie on a laptop's screen.
TEST_F(ModelWindow, WindowsFitALaptopScreen) {
    show();
    const QRect screen(0, 0, 1366, 768);
    QStringList checked;
    const auto fits = [&](QWidget* x) {
        const QRect r = qb::kit::frameRect(x);
        EXPECT_TRUE(screen.contains(r)) << qPrintable(x->objectName()) << " " << r.x() << "," << r.y() << " "
                                        << r.width() << "x" << r.height();
        checked << x->objectName();
        QTest::keyClick(x, Qt::Key_Escape);
    };
    fits(w.get());
    show();
    const auto through = [&](auto* type, const std::function<void()>& open) {
        using T = std::remove_pointer_t<decltype(type)>;
        whenModalOf<T>([&](T* d) { fits(d); });
        open();
    };
    through((TFormZNModelSeek*)nullptr, [&] { w->ButtonSearch->click(); });
    through((TFormZNModelSort*)nullptr, [&] { pressKey(w.get(), Qt::Key_F6); });
    through((TFormZNModelSet*)nullptr, [&] { w->ButtonSet->click(); });
    through((TFormZNModelAll*)nullptr, [&] { pressKey(w.get(), Qt::Key_F7); });
    through((TFormZNScope44*)nullptr, [&] { pressKey(w.get(), Qt::Key_F9); });
    EXPECT_EQ(checked, QStringList({"FormZNModelMain", "FormZNModelSeek", "FormZNModelSort", "FormZNModelSet",
                                    "FormZNModelAll", "FormZNScope44"}));
}

// The window of all rows counts the rows it shows: a deleted row is gone from the count.
TEST_F(ModelWindow, TheAllRowsCounterCountsLiveRows) {
    show();
    QString before, after;
    whenModalOf<TFormZNModelAll>([&](TFormZNModelAll* all) {
        before = all->LabelPlace->text();
        messages.answer(true);
        pressKey(all, Qt::Key_F4);
        after = all->LabelPlace->text();
        QTest::keyClick(all, Qt::Key_Escape);
    });
    pressKey(w.get(), Qt::Key_F7);
    EXPECT_EQ(before, "2 / 2");
    EXPECT_EQ(after, "1 / 1");
}

// The company card's "일련번호" opens the company's window with its number and name.
TEST_F(ModelWindow, TheCardOpensTheCompanysRows) {
    TFormCorpMain card;
    qb::company::linkCorpCard(card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.GoToRecord(1);
    ASSERT_TRUE(card.SpeedButtonSerial->isEnabled());
    QString opened;
    qint64 count = -1;
    whenModalOf<TFormZNModelMain>([&](TFormZNModelMain* m) {
        opened = m->windowTitle();
        count = m->RowCount();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    card.SpeedButtonSerial->click();
    EXPECT_EQ(opened, " 일련번호 출고현황 - 다라 상사");
    EXPECT_EQ(count, 1);
    card.close();
}

namespace {

struct ModelSheets : ModelWindow {
    qb::kit::FileDialogScript dialogs;
    QString sheet = path("model.xls");
    ModelSheets() {
        QProcess maker;
        maker.start("/usr/bin/python3", {QStringLiteral(QB_FIXTURES_DIR "/xls/make_model_sheet.py"), sheet});
        EXPECT_TRUE(maker.waitForFinished(30000));
        EXPECT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    }
    // Imports a file from the window of all rows with a choice.
    void importSheet(TFormZNModelAll& all, const QString& file, const char* choice) {
        dialogs.answer(file);
        whenModal([choice](QWidget* window) {
            QTimer::singleShot(20, window, [window, choice] {
                whenModalOf<TFormExcel2Stat>([choice](TFormExcel2Stat* stat) {
                    const QByteArray c(choice);
                    (c == "over" ? stat->RadioButtonOver : c == "init" ? stat->RadioButtonInit : stat->RadioButtonSkip)
                        ->setChecked(true);
                    QTest::keyClick(stat, Qt::Key_F12);
                });
                QTest::keyClick(window, Qt::Key_F12);
                // A sheet that was not stored leaves the window open.
                if (window->isVisible()) window->close();
            });
        });
        all.ButtonImport->click();
    }
    // Runs the window of all rows from the company window's F7.
    void allRows(const std::function<void(TFormZNModelAll&)>& act) {
        whenModalOf<TFormZNModelAll>([act](TFormZNModelAll* all) {
            act(*all);
            QTest::keyClick(all, Qt::Key_Escape);
        });
        pressKey(w.get(), Qt::Key_F7);
    }
    QStringList snapshot() {
        QStringList all;
        for (const auto& c : qb::company::ModelExcelColumns())
            all << stored(c.field.toLatin1().constData()).join('|');
        all << stored("ZNMODEL66").join('|');
        return all;
    }
};

} // namespace

// "skip" keeps the stored row and counts it; "over" replaces it; the blank
// row is counted as blank; the company window shows its own rows again
// afterwards; an export read back with "over" changes nothing.
TEST_F(ModelSheets, ImportAndExport) {
    show();
    allRows([&](TFormZNModelAll& all) {
        EXPECT_EQ(all.LabelPlace->text(), "2 / 2");
        importSheet(all, sheet, "skip");
        EXPECT_TRUE(messages.texts().last().contains("자료가 공백이라서 제외된 자료가 1개")) << messages.texts().last().toStdString();
        EXPECT_TRUE(messages.texts().last().contains("기존에 존재하는 자료라서 제외된 자료가 0개"));
        importSheet(all, sheet, "skip");
        EXPECT_TRUE(messages.texts().last().contains("기존에 존재하는 자료라서 제외된 자료가 2개"));
        EXPECT_EQ(all.Table().recCount(), 4);
    });
    EXPECT_EQ(w->LabelCount->text(), "3");
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(current("ZNMODEL01"), "S-200"); // the last row of the company's order

    // A row changed here comes back from the sheet with "over".
    pressKey(w.get(), Qt::Key_F3);
    typeInto(w->xEditZNModel04, "고친 키보드");
    pressKey(w.get(), Qt::Key_F12);
    allRows([&](TFormZNModelAll& all) { importSheet(all, sheet, "over"); });
    EXPECT_EQ(stored("ZNMODEL04"), QStringList({"프린터", "LED 모니터", "LED 모니터 24", "무선 키보드"}));
    EXPECT_EQ(stored("ZNMODEL03").mid(2), QStringList({"2024.03.05", "2024.03.06"}));
    EXPECT_EQ(stored("ZNMODEL07").mid(2), QStringList({kDealer, kDealer}));

    const QStringList before = snapshot();
    const QString out = path("out.xls");
    allRows([&](TFormZNModelAll& all) {
        dialogs.answer(out);
        whenModal([](QWidget* x) {
            QTest::keyClick(x, Qt::Key_F6);
            QTest::keyClick(x, Qt::Key_Escape);
        });
        messages.answer(false); // not opened afterwards
        pressKey(&all, Qt::Key_F7);
        ASSERT_TRUE(QFile::exists(out));
        importSheet(all, out, "over");
    });
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->LabelCount->text(), "3");

    // "init" empties the table, the company window's data set included, and
    // fills it from the sheet; the company window is back on its rows.
    messages.answer(true);
    allRows([&](TFormZNModelAll& all) { importSheet(all, sheet, "init"); });
    EXPECT_EQ(stored("ZNMODEL01"), QStringList({"S-100", "S-200"}));
    EXPECT_EQ(w->LabelCount->text(), "2");
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(w->Table().order(), 1);
}

// "init" while another process has the table open: nothing is emptied and
// nothing written, and the company window is back on its rows.
TEST_F(ModelSheets, InitWhileAnotherProcessHoldsTheTable) {
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            DataSet ds;
            OpenZNMODEL(data(), ds, false, false);
            char c = 1;
            if (::write(ready[1], &c, 1) == 1 && ::read(release[0], &c, 1) >= 0) rc = 0;
            ds.close();
        } catch (...) {
        }
        ::_exit(rc);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const QStringList before = snapshot();
    show();
    messages.answer(true); // empty the table first
    allRows([&](TFormZNModelAll& all) { importSheet(all, sheet, "init"); });
    ASSERT_EQ(::write(release[1], &c, 1), 1);
    int status = -1;
    ::waitpid(pid, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList said = messages.texts();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& t) {
        return t.startsWith("데이타베이스를 다른곳에서 사용중이라 실패하였습니다.");
    })) << said.join('|').toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->LabelCount->text(), "1");
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(w->xEditZNModel01->Text(), "S 100 A");
}
