// The counselling window as the operator drives it: the 3-second refresh
// against another process appending, the new record, the customer lookup,
// the state and same-number filters, the quick search, the multi-condition
// and sort dialogs, the bulk delete, and the sheet import and export.
#include "front_support.h"

#include "company/counselling/FrontDialogs.h"
#include "company/counselling/TFormZNFront.h"
#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace front_test;

namespace {

// The digits of a number box.
QString digitsOf(const QString& text) {
    QString d;
    for (QChar c : text)
        if (c.isDigit()) d += c;
    return d;
}

// A box given a value as the user leaves it typed.
void xEditSet(TxEdit* box, const QString& text) {
    box->setFocus();
    box->SetText(text);
}

struct FrontWindow : FrontFixture {
    std::unique_ptr<TFormZNFront> w;

    void show() {
        if (!w) w = std::make_unique<TFormZNFront>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~FrontWindow() override {
        if (w) w->close();
    }
    QString current(const char* field) { return w->Table().eof() ? QString() : w->Table().fieldTrim(field); }
    QString stateWord() {
        return qb::IniFile(xProgramLogFile("ZNSTRING.INI")).readString(qb::company::FrontSection, "FRONT77");
    }
    // Another program on the same data folder appends a record.
    void appendElsewhere(const QString& customer) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 1;
            try {
                DataSet ds;
                OpenZNFRONT(data(), ds, false, false);
                ds.append([&](DataSet& t) {
                    t.setField("ZNFRONT01", "2024.03.09");
                    t.setField("ZNFRONT04", customer);
                });
                ds.close();
                rc = 0;
            } catch (...) {
            }
            ::_exit(rc);
        }
        int status = -1;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    void three() {
        add({{{"ZNFRONT01", "2024.03.01"}, {"ZNFRONT04", "가"}, {"ZNFRONT03", "김갑을"}},
             {{"ZNFRONT01", "2024.03.02"}, {"ZNFRONT04", "나"}, {"ZNFRONT03", "이을병"}},
             {{"ZNFRONT01", "2024.03.03"}, {"ZNFRONT04", "다"}, {"ZNFRONT03", "김병정"}}});
    }
};

} // namespace

// A record appended by another process moves the list to its last record at
// the next tick; nothing moves while editing, with the clock stopped, after
// this window's own save, or after a delete elsewhere.
TEST_F(FrontWindow, RefreshFollowsRecordsAddedElsewhere) {
    three();
    show();
    EXPECT_EQ(current("ZNFRONT04"), "다");
    EXPECT_TRUE(w->TimerFront->isActive());
    EXPECT_EQ(w->TimerFront->interval(), 3000);
    w->GoFirst();
    appendElsewhere("라");
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "라");
    EXPECT_EQ(w->KnownRecCount(), 4);
    EXPECT_TRUE(w->ButtonClock->text().startsWith("【 2024.03.05/화 】 14:30:15"));

    // Editing: the timer stops and a tick moves nothing.
    w->GoFirst();
    w->ChangeRecord();
    EXPECT_FALSE(w->TimerFront->isActive());
    appendElsewhere("마");
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "가");
    w->CancelEdit();
    EXPECT_TRUE(w->TimerFront->isActive());
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "마");

    // The clock stopped: red, no timer, no move.
    w->ToggleClock();
    EXPECT_TRUE(w->ClockStopped());
    EXPECT_TRUE(w->ButtonClock->styleSheet().contains("#ff0000"));
    EXPECT_FALSE(w->TimerFront->isActive());
    w->GoFirst();
    appendElsewhere("바");
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "가");
    w->ToggleClock();
    EXPECT_TRUE(w->ButtonClock->styleSheet().isEmpty());
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "바");

    // This window's own save, then a delete by another user.
    w->NewRecord();
    w->SaveRecord();
    w->GoFirst();
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "가");
    {
        DataSet other;
        open(other);
        other.setOrder(0);
        other.goBottom();
        other.writeRecord(false, [&] { other.remove(); });
    }
    w->TimerTick();
    EXPECT_EQ(current("ZNFRONT04"), "가");
}

// A new record proposes today, now, the last counsellor and the caller's
// details; the save keeps the counsellor for the next one.
TEST_F(FrontWindow, NewRecordWithTheCallersDetails) {
    show();
    w->NewRecord();
    EXPECT_EQ(w->xEditZNFront01->Text(), "2024.03.05");
    EXPECT_EQ(w->xEditZNFront02->Text(), "14:30");
    EXPECT_EQ(w->xEditZNFront03->Text(), ""); // a fresh installation proposes none
    xEditSet(w->xEditZNFront03, "kim");
    w->SaveRecord();
    EXPECT_EQ(w->LastCounsellor(), "kim");
    w->close();

    const QList<std::tuple<const char*, const char*, const char*>> cases = {
        {"0105557777", "", "0105557777"}, {"0315557777", "0315557777", "01"}};
    for (const auto& [phone, tel, mobile] : cases) {
        show();
        w->SetCallerInfo("        42", "홍길동", phone);
        w->NewRecord();
        EXPECT_EQ(w->xEditZNFront03->Text(), "kim"); // as stored, not upper-cased
        EXPECT_EQ(w->xEditZNFront04->Text(), "홍길동");
        EXPECT_EQ(w->xEditZNFront10->Text(), "        42");
        EXPECT_EQ(digitsOf(w->xEditZNFront05->Text()), QString(tel)) << phone << qPrintable(w->xEditZNFront05->Text());
        EXPECT_EQ(digitsOf(w->xEditZNFront12->EditText()), QString(mobile)) << phone; // a preset "01" shows
        w->CancelEdit();
        w->close();
    }
}

// The customer lookup fills the customer, its number and numbers; a lookup
// that is cancelled changes nothing; typing a name keeps the number.
TEST_F(FrontWindow, CustomerLookup) {
    bool answer = true;
    int calls = 0;
    w = std::make_unique<TFormZNFront>();
    w->OnPickGuest = [&](const TPickGuestContext&, TPickGuestResult& out) {
        ++calls;
        if (!answer) return false;
        out.GuestNo = "        15";
        out.Name = " 홍길동 ";
        out.Name2 = "본점";
        out.Phone = " 02-555-1234 ";
        out.Mobile = "010-1111-2222";
        return true;
    };
    show();
    EXPECT_EQ(w->StaticText04->text(), "*고객정보");
    w->NewRecord();
    w->PickGuest();
    EXPECT_EQ(w->xEditZNFront04->Text(), "홍길동/본점");
    EXPECT_EQ(w->xEditZNFront10->Text(), "        15");
    EXPECT_EQ(digitsOf(w->xEditZNFront05->Text()), "025551234");
    EXPECT_EQ(digitsOf(w->xEditZNFront12->Text()), "01011112222");
    answer = false;
    xEditSet(w->xEditZNFront04, "손으로 입력");
    w->PickGuest();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(w->xEditZNFront04->Text(), "손으로 입력");
    w->SaveRecord();
    EXPECT_EQ(stored("ZNFRONT10"), QStringList({"        15"}));
    EXPECT_EQ(stored("ZNFRONT04"), QStringList({"손으로 입력"}));

    // The first pop-up item opens that customer.
    QList<TOpenRecordArgs> opened;
    w->OnOpenRecord = [&](QObject* sender, const TOpenRecordArgs& args) {
        EXPECT_EQ(sender, w.get());
        opened << args;
        return true;
    };
    w->ActionGuest->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].Number, "        15");
    EXPECT_TRUE(opened[0].Kind.isEmpty());
}

// A date box holding only part of a date ("22" typed into an emptied box) is
// refused at the save with the date message; nothing is written and the box
// keeps what was typed, the focus in it.
TEST_F(FrontWindow, APartOfADateIsNotSaved) {
    show();
    pressKey(w.get(), Qt::Key_F2);
    ASSERT_TRUE(w->editing());
    xEditSet(w->xEditZNFront04, "고객");
    typeInto(w->xEditZNFront01, "22");
    EXPECT_EQ(w->xEditZNFront01->Text(), "22  .  .  ");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(stored("ZNFRONT01"), QStringList());
    ASSERT_EQ(messages.count(), 1) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(messages.last().startsWith("날짜를 확인하세요.")) << qPrintable(messages.last());
    EXPECT_EQ(w->focusWidget(), w->xEditZNFront01);
    EXPECT_EQ(w->xEditZNFront01->Text(), "22  .  .  ");
    typeInto(w->xEditZNFront01, "20240306");
    pressKey(w.get(), Qt::Key_F12);
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.03.06"}));
}

// Each state button filters and counts; closing keeps its word, and after
// "동일한 전화번호" the word is "NOT".
TEST_F(FrontWindow, StateButtonsAndTheirWords) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT77", "완료"}, {"ZNFRONT05", "031 -555-7890"}},
         {{"ZNFRONT04", "나"}, {"ZNFRONT05", "031 -555-7890"}},
         {{"ZNFRONT04", "다"}}});
    struct Case {
        QPushButton* TFormZNFront::*button;
        const char* word;
        qint64 count;
        const char* filter;
    };
    const QList<Case> cases = {{&TFormZNFront::ButtonOpen, "NOT", 2, "ZNFRONT77 <> \"완료\""},
                               {&TFormZNFront::ButtonFinished, "YES", 1, "ZNFRONT77 = \"완료\""},
                               {&TFormZNFront::ButtonAll, "ALL", 0, ""}};
    for (const Case& c : cases) {
        show();
        ((*w).*c.button)->click();
        EXPECT_EQ(w->FilterCount(), c.count) << c.word;
        EXPECT_EQ(w->FilterText(), c.filter);
        EXPECT_EQ(w->LabelCount->text(), (c.count ? QString::number(c.count) : QString("3")) + " / 3");
        w->close();
        EXPECT_EQ(stateWord(), c.word);
        show(); // the next showing starts with that state
        EXPECT_EQ(w->FilterCount(), c.count);
        w->close();
    }

    show();
    w->GoLast(); // "나" (all records)
    w->MoveBy(-1);
    EXPECT_EQ(current("ZNFRONT04"), "나");
    w->ButtonSamePhone->click();
    EXPECT_TRUE(w->ButtonSameGuest->isChecked());
    EXPECT_EQ(w->Table().count(), 2);
    EXPECT_EQ(w->FilterCount(), 0); // unchanged
    w->close();
    EXPECT_EQ(stateWord(), "NOT");
}

// The same-number buttons' messages; a failed one returns to all records at
// the same record. A record with only a mobile finds its earlier records.
TEST_F(FrontWindow, SameNumberMessages) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT12", "010-555-7777"}, {"ZNFRONT10", "         9"}},
         {{"ZNFRONT04", "나"}},
         {{"ZNFRONT04", "다"}, {"ZNFRONT12", "010-555-7777"}},
         {{"ZNFRONT04", "라"}, {"ZNFRONT05", "02-1"}}});
    show();
    w->ButtonSameGuest->click(); // "라": no customer number
    w->ButtonSamePhone->click(); // "02-1" and "01" are too short
    EXPECT_TRUE(w->ButtonAll->isChecked());
    EXPECT_EQ(current("ZNFRONT04"), "라");
    w->MoveBy(-1); // "다": only a mobile
    w->ButtonSamePhone->click();
    EXPECT_EQ(w->Table().count(), 2);
    EXPECT_EQ(current("ZNFRONT04"), "다");
    w->ButtonAll->click();
    w->GoFirst(); // "가": its number is on no other record
    w->ButtonSameGuest->click();
    EXPECT_EQ(current("ZNFRONT04"), "가");
    EXPECT_EQ(w->Table().count(), 4);
    ASSERT_EQ(messages.count(), 3);
    EXPECT_TRUE(messages.texts()[0].startsWith("현재 위치의 고객번호가 공백이므로"));
    EXPECT_TRUE(messages.texts()[1].startsWith("현재 위치의 전화번호가 비정상적이므로"));
    EXPECT_EQ(messages.texts()[2], "동일한 고객번호의 이전 상담자료를 찾을 수 가 없습니다.");
}

// The quick search: "02 555" over the key, within the list in progress; one
// hit closes the dialog at once and the list moves to that record.
TEST_F(FrontWindow, QuickSearch) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT05", "02-555-7890"}},
         {{"ZNFRONT04", "나"}, {"ZNFRONT05", "02 5551 234"}, {"ZNFRONT77", "완료"}},
         {{"ZNFRONT04", "다"}, {"ZNFRONT05", "031-555-0000"}}});
    show();
    struct Case {
        QPushButton* state;
        const char* text;
        qint64 hits; // 1: chosen at once
        const char* lands;
    };
    const QList<Case> cases = {{w->ButtonAll, "02 555", 2, "다"},
                               {w->ButtonOpen, "02 555", 1, "가"},
                               {w->ButtonAll, "5551", 1, "나"}};
    for (const Case& c : cases) {
        c.state->click();
        bool closed = false;
        whenModalOf<TFormZNFrontSeek>([&](TFormZNFrontSeek* d) {
            typeInto(d->xEditSeek, c.text);
            QTest::keyClick(d->xEditSeek, Qt::Key_Return);
            closed = !d->isVisible();
            if (d->isVisible()) {
                EXPECT_EQ(d->LabelResult->text(), QString("해당자료가 %1개 존재합니다.").arg(c.hits));
                d->reject();
            }
        });
        w->ButtonSearch->click();
        EXPECT_EQ(closed, c.hits == 1) << c.text;
        EXPECT_EQ(current("ZNFRONT04"), c.lands) << c.text;
    }
}

// The multi-condition dialog: the day alone gives its condition; the
// counsellor begins with the text; a cancelled dialog keeps what was typed.
TEST_F(FrontWindow, MultiConditionDialog) {
    three();
    show();
    auto run = [&](std::function<void(TFormZNFrontScope*)> fill, bool ok) {
        whenModalOf<TFormZNFrontScope>([&, fill, ok](TFormZNFrontScope* d) {
            for (QCheckBox* b : d->TickBoxes)
                b->setChecked(false);
            fill(d);
            QTest::keyClick(d, ok ? Qt::Key_F12 : Qt::Key_Escape);
        });
        w->ButtonScope->click();
    };
    TFormZNFrontScope probe;
    const int day = 0, counsellor = 1;
    run(
        [&](TFormZNFrontScope* d) {
            d->TickBoxes[day]->setChecked(true);
            xEditSet(d->FromBoxes[day], "2024.01.01");
            xEditSet(d->ToBoxes[day], "2024.01.31");
        },
        true);
    EXPECT_EQ(w->FilterText(), " ( ZNFRONT01 >= \"2024.01.01\" ) .and. ( ZNFRONT01 <= \"2024.01.31\")");
    EXPECT_EQ(w->FilterCount(), 0);

    run(
        [&](TFormZNFrontScope* d) {
            d->TickBoxes[counsellor]->setChecked(true);
            xEditSet(d->FromBoxes[counsellor], "김");
        },
        true);
    EXPECT_EQ(w->FilterCount(), 2);
    EXPECT_EQ(columnOf(w->Table(), "ZNFRONT04"), QStringList({"가", "다"}));
    EXPECT_EQ(messages.last(), "전체 3개중에\r\r2개의 자료가 선택되었습니다.\r");

    run(
        [&](TFormZNFrontScope* d) {
            d->TickBoxes[counsellor]->setChecked(true);
            xEditSet(d->FromBoxes[counsellor], "이");
        },
        false);
    EXPECT_EQ(w->FilterCount(), 2); // unchanged
    const qb::IniFile ini(xProgramLogFile("ZNFRONT.INI"));
    EXPECT_EQ(ini.readString("ZNFront", "CF03"), "Y");
    EXPECT_EQ(ini.readString("ZNFront", "FF03"), "이");
    EXPECT_EQ(ini.readString("ZNFront", "CF01"), "N");
}

// The sort dialog: the key "3" orders by customer number and closes.
TEST_F(FrontWindow, SortKeyThree) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT10", "         3"}},
         {{"ZNFRONT04", "나"}, {"ZNFRONT10", "         1"}},
         {{"ZNFRONT04", "다"}, {"ZNFRONT10", "         2"}}});
    show();
    whenModalOf<TFormZNFrontSort>([](TFormZNFrontSort* d) { QTest::keyClick(d, Qt::Key_3); });
    w->ButtonSort->click();
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNFRONT10");
    EXPECT_EQ(columnOf(w->Table(), "ZNFRONT04"), QStringList({"나", "다", "가"}));
    w->close();
    EXPECT_EQ(qb::IniFile(xProgramLogFile("ZNSTRING.INI")).readString(qb::company::FrontSection, "SORT"), "3");
}

// The bulk delete from the grid's pop-up: "확인[F12]" names the range and how
// many records it holds, deletes them once the user agrees and says how many
// went; a "no" deletes nothing.
TEST_F(FrontWindow, BulkDeleteDialog) {
    add({{{"ZNFRONT01", "2024.03.01"}, {"ZNFRONT04", "가"}},
         {{"ZNFRONT01", "2024.03.01"}, {"ZNFRONT04", "나"}},
         {{"ZNFRONT01", "2024.03.04"}, {"ZNFRONT04", "다"}}});
    show();
    const QString asked = "상담일자 2024.03.01 범위의 상담자료 2건을 삭제합니다.\r\r확실히 삭제하겠습니까 ?";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        messages.clear();
        messages.answer(yes);
        whenModalOf<TFormZNFrontComp>([](TFormZNFrontComp* d) {
            xEditSet(d->xEditFrom, "2024.03.01"); // the end day left blank
            QTest::keyClick(d, Qt::Key_F12);
            if (d->isVisible()) d->reject();
        });
        w->ActionDelete->trigger();
        EXPECT_EQ(messages.texts(), yes ? QStringList({asked, "2건의 상담자료가 삭제되었습니다."}) : QStringList{asked});
        EXPECT_EQ(stored("ZNFRONT04"), yes ? QStringList({"다"}) : QStringList({"가", "나", "다"}));
    }
    EXPECT_EQ(current("ZNFRONT04"), "다");
}

// A sheet another program wrote, imported twice with "skip", stores its rows
// once; exported and read back with "over" it changes nothing.
TEST_F(FrontWindow, SheetImportAndExport) {
    const QString sheet = path("front.xls");
    QProcess maker;
    maker.start("/usr/bin/python3", {QStringLiteral(QB_FIXTURES_DIR "/xls/make_front_sheet.py"), sheet});
    ASSERT_TRUE(maker.waitForFinished(30000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    qb::kit::FileDialogScript dialogs;
    show();
    auto importSheet = [&](const QString& file, const char* choice) {
        dialogs.answer(file);
        whenModal([choice](QWidget* window) {
            QTimer::singleShot(20, window, [window, choice] {
                whenModalOf<TFormExcel2Stat>([choice](TFormExcel2Stat* stat) {
                    (QByteArray(choice) == "over" ? stat->RadioButtonOver : stat->RadioButtonSkip)->setChecked(true);
                    QTest::keyClick(stat, Qt::Key_F12);
                });
                QTest::keyClick(window, Qt::Key_F12);
            });
        });
        w->ActionImport->trigger();
    };
    importSheet(sheet, "skip");
    importSheet(sheet, "skip");
    EXPECT_EQ(stored("ZNFRONT04"), QStringList({"가나 상사", "다라", "마바"}));
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.03.05", "2024.03.05", "2024.03.07"}));
    EXPECT_EQ(stored("ZNFRONT10"), QStringList({"        77", "", "      1234"}));
    EXPECT_EQ(stored("ZNFRONT88").first(), "첫줄\r\n둘째줄");
    EXPECT_TRUE(messages.texts().last().contains("기존에 존재하는 자료라서 제외된 자료가 3개"));

    // The quick search finds an imported record by its key.
    whenModalOf<TFormZNFrontSeek>([](TFormZNFrontSeek* d) {
        typeInto(d->xEditSeek, "1234-5678");
        QTest::keyClick(d->xEditSeek, Qt::Key_Return);
    });
    w->ButtonSearch->click();
    EXPECT_EQ(current("ZNFRONT04"), "다라");

    // Every field, the search key and the marker the sheet does not carry too.
    auto snapshot = [&] {
        QStringList all;
        for (const auto& c : qb::company::FrontExcelColumns())
            all << stored(c.field.toLatin1().constData()).join('|');
        return all << stored("ZNFRONT65").join('|') << stored("ZNFRONT99").join('|');
    };
    const QStringList before = snapshot();
    const QString out = path("out.xls");
    dialogs.answer(out);
    whenModal([](QWidget* x) {
        QTest::keyClick(x, Qt::Key_F6);
        QTest::keyClick(x, Qt::Key_Escape);
    });
    messages.answer(false); // not opened afterwards
    w->ActionExport->trigger();
    ASSERT_TRUE(QFile::exists(out));
    importSheet(out, "over");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stored("ZNFRONT04").size(), 3);
}
