// The code lists of ZNWITH.DBF: the pick dialog, the list editor and the
// import from a sheet, driven with keys on a real table.
#include "core/tables/tables_support.h"

#include "core/excel/ImportRule.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "common/files.h"
#include "common/sheet_rows.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlswriter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using qb::kit::ListState;
using qb::tables::DataSet;

namespace {

const QString kDeleteQuestion = "확실히 삭제하겠습니까 ?";
const QString kCodeListsUnreadable = "엑셀(Excel)이 설치되어있지 않거나 화일을 열수 없습니다.";

// Two lists of different lengths side by side, and a third list column that
// no test edits: the family relations (three entries), the money-ledger
// descriptions with their kinds (five), the classes (one).
struct CodeListFixture : TablesFixture {
    qb::kit::MessageScript messages;
    qb::kit::FileDialogScript dialogs;
    CodeListFixture(bool filled = true) {
        create(u"ZNWITH");
        if (!filled) return;
        add({"아버지", "식대", "지출", "거래처"});
        add({"어머니", "매출", "수입", ""});
        add({"아들", "교통비", "지출", ""});
        add({"", "이자", "수입", ""});
        add({"", "임대료", "지출", ""});
    }
    // A record: XJ032, ZNB0211, ZNB0212, ZNM04.
    void add(const QStringList& v) {
        DataSet ds;
        OpenZNWITH(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("XJ032", v[0]);
            d.setField("ZNB0211", v[1]);
            d.setField("ZNB0212", v[2]);
            d.setField("ZNM04", v[3]);
        });
    }
    // The named columns of every record in record order, trailing blanks
    // dropped, joined by "|".
    QStringList rows(const QStringList& fields) {
        DataSet ds;
        OpenZNWITH(data(), ds, false, false);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList values;
            for (const QString& f : fields)
                values << ds.fieldTrim(f);
            out << values.join('|');
        }
        return out;
    }
    QString folder() const { return xServerName(); }
    QStringList relations() { return rows({"XJ032"}); }
    QStringList ledger() { return rows({"ZNB0211", "ZNB0212"}); }
    QStringList everything() { return rows({"XJ032", "ZNB0211", "ZNB0212", "ZNM04"}); }
};

// A data set over the list table, standing on a record.
struct OpenList {
    DataSet ds;
    qb::CodeList list;
    OpenList(const QString& folder, const QStringList& columns, qint64 recNo = 1)
        : list((OpenZNWITH(folder, ds, true, false), ds), columns) {
        ds.go(recNo);
    }
};

// Another user holding a record of the list table locked.
struct Holder {
    DataSet ds;
    Holder(const QString& folder, qint64 recNo) {
        OpenZNWITH(folder, ds, false, false);
        ds.go(recNo);
        ds.lock();
    }
    ~Holder() { ds.unlock(); }
};

} // namespace

TEST(CodeLists, EveryCodeShowsItsListUnderItsCaption) {
    CodeListFixture f;
    // A few of the captions as the windows expect them.
    EXPECT_EQ(qb::xCodeList("XJ032").caption, " 가족관계");
    EXPECT_EQ(qb::xCodeList("ZNB021").columns, QStringList({"ZNB0211", "ZNB0212"}));
    EXPECT_EQ(qb::xCodeList("ZNFRONT09").caption, " 처 리 자");
    EXPECT_EQ(qb::xCodeList("HJM08").caption, " 테이블");
    EXPECT_EQ(qb::xCodeList("xj032").caption, " 테이블"); // codes are compared exactly

    // Every list opens on the real table, under its caption, with its record numbers.
    for (const qb::CodeListDef& def : qb::xCodeLists()) {
        SCOPED_TRACE(def.code.toStdString());
        QStringList shown;
        QString title, firstSeq;
        whenModalOf<TFormZNTable>([&](TFormZNTable* d) {
            title = d->windowTitle();
            for (const qb::kit::TxColumn& c : d->Grid->columns())
                shown << c.field;
            firstSeq = d->Grid->model()->index(0, 0).data().toString();
            pressKey(d, Qt::Key_Escape);
        });
        TxTable pick;
        pick.Value = "그대로";
        EXPECT_FALSE(pick.Execute(def.code));
        EXPECT_EQ(pick.Value, "그대로"); // a cancelled pick leaves the caller's value alone
        EXPECT_EQ(title, def.caption);
        EXPECT_EQ(shown, QStringList{"SEQ"} + def.columns);
        EXPECT_EQ(firstSeq, "   1");
    }
    // A list the table has no column for is reported, naming it.
    TxTable pick;
    EXPECT_TRUE(errorOf([&] { pick.Execute("ZNX99"); }).contains("ZNX99"));
}

TEST(CodeLists, PickingAnEntryByKeys) {
    CodeListFixture f;
    // The second relation: the arrow moves the list from the search box.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        EXPECT_TRUE(d->EditSeek->hasFocus());
        EXPECT_EQ(d->EditSeek->text(), " ");
        EXPECT_EQ(d->LabelHelp->text(), "[자료관리]를 사용하여 테이블의 내용을 변경할 수 있습니다");
        pressKey(d, Qt::Key_Down);
        EXPECT_TRUE(d->Grid->hasFocus());
        pressKey(d, Qt::Key_Down);
        EXPECT_EQ(d->Table().recNo(), 3);
        pressKey(d, Qt::Key_Up);
        pressKey(d, Qt::Key_Return);
    });
    TxTable pick;
    EXPECT_TRUE(pick.Execute("XJ032"));
    EXPECT_EQ(pick.Value, "어머니");

    // The two-column list gives the entry and its kind; Enter in the empty
    // search box picks the current one.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        typeText(d->EditSeek, "/3");
        pressKey(d, Qt::Key_Return);
        pressKey(d, Qt::Key_F8);
        d->EditSeek->clear();
        pressKey(d, Qt::Key_Return);
    });
    TxTable ledger;
    EXPECT_TRUE(ledger.Execute("ZNB021"));
    EXPECT_EQ(ledger.Value, "교통비");
    EXPECT_EQ(ledger.Value2, "지출");

    // A double click picks too.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        const QModelIndex third = d->Grid->model()->index(2, 1);
        d->Grid->setCurrentIndex(third);
        emit d->Grid->doubleClicked(third);
    });
    TxTable again;
    EXPECT_TRUE(again.Execute("XJ032"));
    EXPECT_EQ(again.Value, "아들");
}

TEST(CodeLists, SearchByBeginningOrContentsOrRecordNumber) {
    CodeListFixture f;
    struct Case {
        const char* text;
        qint64 from; // the record the table stands on
        bool next;   // "▷": from the record after it
        bool beginning;
        qint64 lands; // 0: at the end, nothing found
    } cases[] = {
        {"어", 3, false, true, 2},      {"머니", 1, false, false, 2}, {"머니", 1, false, true, 0},
        {"  아들 ", 1, false, true, 3}, {"아", 1, true, true, 3},     {"아", 3, true, true, 0},
        {"/3", 1, false, true, 3},      {"/ 4", 1, false, false, 4},  {"/", 2, false, true, 2},
        {"/9", 1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        OpenList l(f.folder(), {"XJ032"}, c.from);
        l.list.Search(c.text, c.next, c.beginning);
        EXPECT_EQ(l.ds.eof() ? 0 : l.ds.recNo(), c.lands);
    }

    // In the dialog: F8, Enter from the first, "▷" from the next; the box
    // "중간문자검색을 하지 않습니다" is kept per PC.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        EXPECT_FALSE(d->CheckBoxNoSeek->isChecked());
        pressKey(d, Qt::Key_Down);
        pressKey(d, Qt::Key_F8);
        EXPECT_TRUE(d->EditSeek->hasFocus());
        typeText(d->EditSeek, "머니");
        pressKey(d, Qt::Key_Return);
        EXPECT_EQ(d->Table().recNo(), 2);
        d->EditSeek->setText("아");
        d->ButtonSeekNext->click();
        EXPECT_EQ(d->Table().recNo(), 3);
        d->CheckBoxNoSeek->setChecked(true);
        pressKey(d, Qt::Key_Escape);
    });
    TxTable pick;
    EXPECT_FALSE(pick.Execute("XJ032"));
    EXPECT_EQ(xReadString("ZNTable", "NOSEEK", "N"), "Y");
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        EXPECT_TRUE(d->CheckBoxNoSeek->isChecked());
        typeText(d->EditSeek, "머니");
        pressKey(d, Qt::Key_Return);
        EXPECT_TRUE(d->Table().eof()); // only beginnings now
        pressKey(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(pick.Execute("XJ032"));
}

TEST(CodeLists, InsertAndDeleteShiftOnlyTheEditedList) {
    const QStringList ledger = {"식대|지출", "매출|수입", "교통비|지출", "이자|수입", "임대료|지출"};
    const QStringList relations = {"아버지", "어머니", "아들", "", ""};
    struct Case {
        const char* what;
        QStringList columns;
        qint64 at;
        bool insert;
        QStringList relations; // XJ032 afterwards
        QStringList ledger;    // ZNB0211|ZNB0212 afterwards
        qint64 standsOn;
    } cases[] = {
        {"relation inserted in the middle",
         {"XJ032"},
         2,
         true,
         {"아버지", "어머니", "", "아들", "", ""},
         ledger + QStringList{"|"},
         3},
        {"relation inserted after the last record",
         {"XJ032"},
         5,
         true,
         relations + QStringList{""},
         ledger + QStringList{"|"},
         6},
        {"ledger entry deleted in the middle",
         {"ZNB0211", "ZNB0212"},
         2,
         false,
         relations,
         {"식대|지출", "교통비|지출", "이자|수입", "임대료|지출", "|"},
         2},
        {"ledger entry deleted on the last record",
         {"ZNB0211", "ZNB0212"},
         5,
         false,
         relations,
         {"식대|지출", "매출|수입", "교통비|지출", "이자|수입", "|"},
         5},
        {"ledger entry inserted after the first",
         {"ZNB0211", "ZNB0212"},
         1,
         true,
         relations + QStringList{""},
         {"식대|지출", "|", "매출|수입", "교통비|지출", "이자|수입", "임대료|지출"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeListFixture f;
        {
            OpenList l(f.folder(), c.columns, c.at);
            if (c.insert)
                l.list.InsertBlank();
            else
                l.list.DeleteEntry();
            EXPECT_EQ(l.ds.recNo(), c.standsOn);
        }
        EXPECT_EQ(f.relations(), c.relations);
        EXPECT_EQ(f.ledger(), c.ledger);
        EXPECT_EQ(f.rows({"ZNM04"}).first(), "거래처");
    }

    // The first entry of an empty table.
    CodeListFixture empty(false);
    {
        OpenList l(empty.folder(), {"XJ032"});
        l.list.InsertBlank();
        EXPECT_EQ(l.ds.recNo(), 1);
    }
    EXPECT_EQ(empty.relations(), QStringList({""}));
}

TEST(CodeLists, ARecordHeldByAnotherUserStopsInsertAndDeleteBeforeAnyChange) {
    CodeListFixture f;
    const QStringList before = f.everything();
    const QString lockError = qb::recordLockFailureText();
    for (const qint64 held : {qint64(3), qint64(5)}) {
        SCOPED_TRACE(held);
        Holder other(f.folder(), held);
        OpenList l(f.folder(), {"XJ032"}, 2);
        EXPECT_EQ(errorOf([&] { l.list.InsertBlank(); }), lockError);
        EXPECT_EQ(errorOf([&] { l.list.DeleteEntry(); }), lockError);
        EXPECT_EQ(f.everything(), before); // no entry doubled or lost, no record added
    }
    // A record before the edited one does not stand in the way, and nothing stayed locked.
    Holder other(f.folder(), 1);
    OpenList l(f.folder(), {"XJ032"}, 2);
    l.list.DeleteEntry();
    EXPECT_EQ(f.relations(), QStringList({"아버지", "아들", "", "", ""}));
}

TEST(CodeListEditor, KeysInsertChangeAndDelete) {
    CodeListFixture f;
    TFormZNTableData w({"XJ032"});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), " 테이블 등록");
    EXPECT_EQ(w.GroupBoxInput->title(), "자료조회");
    EXPECT_EQ(w.xEdit1->Text(), "아버지");
    EXPECT_EQ(w.xEdit2, nullptr);
    EXPECT_FALSE(w.ButtonSave->isEnabled());

    // F2 after the second entry: a blank entry in edit, saved with Enter, then the next one.
    pressKey(&w, Qt::Key_Down);
    pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(w.GroupBoxInput->title(), "신규입력");
    EXPECT_TRUE(w.xEdit1->hasFocus());
    EXPECT_FALSE(w.Grid->isEnabled());
    EXPECT_FALSE(w.ButtonInsert->isEnabled());
    typeText(w.xEdit1, "딸");
    pressKey(&w, Qt::Key_Return);
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(f.relations(), QStringList({"아버지", "어머니", "딸", "아들", "", ""}));
    EXPECT_EQ(w.Table().recNo(), 4);
    EXPECT_EQ(w.xEdit1->Text(), "아들");

    // F3 and Esc drop a change; F3 and F12 keep one.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(w.GroupBoxInput->title(), "자료수정");
    typeText(w.xEdit1, "XX");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.xEdit1->Text(), "아들");
    EXPECT_TRUE(w.isVisible());
    pressKey(&w, Qt::Key_F3);
    w.xEdit1->SetText("장남");
    pressKey(&w, Qt::Key_F12);
    EXPECT_EQ(f.relations().at(3), "장남");

    // F4 asks: no keeps it, yes moves the later entries up; the list stays on record 3.
    w.GoToRecord(3);
    f.messages.answers({false, true});
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.relations().size(), 6);
    EXPECT_EQ(f.relations().at(2), "딸");
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.messages.texts(), QStringList({kDeleteQuestion, kDeleteQuestion}));
    EXPECT_EQ(f.relations(), QStringList({"아버지", "어머니", "장남", "", "", ""}));
    EXPECT_EQ(w.Table().recNo(), 3);
    EXPECT_EQ(w.xEdit1->Text(), "장남");
    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());

    // An empty table has nothing to delete.
    CodeListFixture empty(false);
    TFormZNTableData e({"XJ032"});
    e.show();
    pressKey(&e, Qt::Key_F4);
    EXPECT_EQ(empty.messages.last(), "삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
}

TEST(CodeListEditor, TheTwoColumnListEditsBothAndTheDialogShowsTheChange) {
    CodeListFixture f;
    // From the pick dialog: F5 opens the editor on the dialog's list.
    whenModalOf<TFormZNTable>([](TFormZNTable* d) {
        whenModalOf<TFormZNTableData>([](TFormZNTableData* e) {
            ASSERT_NE(e->xEdit2, nullptr);
            EXPECT_EQ(e->xEdit2->Text(), "지출");
            pressKey(e, Qt::Key_F3);
            e->xEdit1->SetText("점심식대");
            e->xEdit2->SetText("경비");
            pressKey(e, Qt::Key_F12);
            pressKey(e, Qt::Key_Escape);
        });
        pressKey(d, Qt::Key_F5);
        EXPECT_EQ(d->Grid->model()->index(0, 1).data().toString().trimmed(), "점심식대");
        pressKey(d, Qt::Key_Return);
    });
    TxTable pick;
    EXPECT_TRUE(pick.Execute("ZNB021"));
    EXPECT_EQ(pick.Value, "점심식대");
    EXPECT_EQ(pick.Value2, "경비");
    EXPECT_EQ(f.ledger().first(), "점심식대|경비");
    EXPECT_EQ(f.relations().first(), "아버지");
}

namespace {

// The editor's "엑셀붙여넣기" on a file, answering the file dialog.
void importFile(CodeListFixture& f, TFormZNTableData& w, const QString& path) {
    f.dialogs.answer(path);
    w.ImportList();
}

} // namespace

TEST(CodeListImport, AtMost3000RowsOfASheetFromAnotherProgram) {
    CodeListFixture f;
    const QString sheet = f.path("list4000.xls");
    QProcess maker;
    maker.start("/usr/bin/python3", {QStringLiteral(QB_FIXTURES_DIR "/xls/make_code_list.py"), sheet});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    TFormZNTableData w({"ZNB0211", "ZNB0212"});
    w.show();
    whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) {
        EXPECT_EQ(i->windowTitle(), " 엑셀(EXCEL)에서 불러오기");
        EXPECT_EQ(i->Grid->rowCount(), 4001); // the headings and every row of the sheet
        EXPECT_EQ(i->Grid->cell(1, 0), "항목0001");
        pressKey(i, Qt::Key_F12);
    });
    importFile(f, w, sheet);
    // The file dialog starts in the home folder and lists .xls in any case.
    ASSERT_EQ(f.dialogs.count(), 1);
    EXPECT_EQ(f.dialogs.requests().first().folder, QDir::homePath());
    EXPECT_EQ(f.dialogs.requests().first().filter, "Excel Files (*.XLS)|*.XLS");

    const QStringList ledger = f.ledger();
    ASSERT_EQ(ledger.size(), 3000);
    EXPECT_EQ(ledger.first(), "항목0001|수입");
    EXPECT_EQ(ledger.last(), "항목3000|지출");
    // The rows past the list's limit are counted and named, never dropped unseen.
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().startsWith("전체 자료갯수 4000중에")) << qPrintable(f.messages.last());
    EXPECT_TRUE(f.messages.last().contains("자료가 맞지 않아 제외된 자료가 1000개"));
    EXPECT_TRUE(f.messages.last().contains("3001행 항목3001 - 목록은 3000개까지입니다: 3001행부터는 저장되지 않았습니다"))
        << qPrintable(f.messages.last());
    // The other lists keep their entries; the records added for the rows are blank there.
    const QStringList relations = f.relations();
    EXPECT_EQ(relations.mid(0, 3), QStringList({"아버지", "어머니", "아들"}));
    EXPECT_EQ(relations.at(2999), "");
    EXPECT_EQ(w.state(), ListState::Browse);
    EXPECT_EQ(w.Table().recNo(), 1);
}

// An error value is no entry: its row is refused as in every import, and the
// entries after it move up; the first row past the limit is named.
TEST(CodeListImport, ErrorValuesAreRefusedAndEveryRowIsCounted) {
    CodeListFixture f;
    const QString sheet = f.path("codes.xls");
    makeCellKindsSheet("codes", sheet);
    TFormZNTableData w({"ZNB0211", "ZNB0212"});
    w.show();
    whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) { pressKey(i, Qt::Key_F12); });
    f.messages.clear();
    importFile(f, w, sheet);
    const QStringList list = f.ledger();
    ASSERT_EQ(list.size(), 3000);
    EXPECT_EQ(list.mid(0, 3), QStringList({"항목0001|", "항목0002|", "항목0004|"}));
    EXPECT_EQ(list.last(), "항목3001|");
    ASSERT_EQ(f.messages.count(), 1);
    const QString text = f.messages.last();
    EXPECT_TRUE(text.startsWith("전체 자료갯수 3005중에")) << qPrintable(text);
    EXPECT_TRUE(text.contains("자료가 맞지 않아 제외된 자료가 5개")) << qPrintable(text);
    EXPECT_TRUE(text.contains("\r3행 내용 \"#DIV/0!\" : 오류 값 #DIV/0!\r")) << qPrintable(text);
    EXPECT_TRUE(text.contains("3002행 항목3002 - 목록은 3000개까지입니다: 3002행부터는 저장되지 않았습니다"))
        << qPrintable(text);
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): an entry joined of constants is
// worked out, one by CONCATENATE is no entry and is refused as in every
// import; no "0" is written.
TEST(CodeListImport, ASheetSavedAgainWithoutItsFormulasValues) {
    CodeListFixture f(false);
    TFormZNTableData w({"ZNB0211", "ZNB0212"});
    w.show();
    whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) { pressKey(i, Qt::Key_F12); });
    f.messages.clear();
    importFile(f, w, QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_codes.xls"));
    EXPECT_EQ(f.ledger(), QStringList({"항목1|", "점심|", "항목4|"}));
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains(
        "\r3행 내용 \"\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)"))
        << qPrintable(f.messages.last());
}

TEST(CodeListImport, ADamagedOrForeignFileChangesNothing) {
    CodeListFixture f;
    const QStringList before = f.everything();
    for (const QByteArray& content :
         {QByteArray("이것은 엑셀이 아닙니다"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                                           "broken",
                                                           14)}) {
        const QString path = f.path("bad.xls");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        TFormZNTableData w({"XJ032"});
        w.show();
        f.messages.clear();
        importFile(f, w, path); // the window reports, closes itself, and exec returns
        EXPECT_EQ(f.messages.texts(), QStringList({kCodeListsUnreadable}));
        EXPECT_EQ(f.everything(), before);
        EXPECT_EQ(w.state(), ListState::Browse);
    }
}

TEST(CodeListImport, ExportThenImportGivesTheSameList) {
    for (const QStringList& columns : {QStringList{"XJ032"}, QStringList{"ZNB0211", "ZNB0212"}}) {
        SCOPED_TRACE(columns.join('+').toStdString());
        CodeListFixture f;
        const QString sheet = f.path("list.xls");
        TFormZNTableData w(columns);
        w.show();
        const QStringList before = f.everything();
        f.dialogs.answer(sheet);
        whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
            x->ButtonSave->click();
            x->ButtonClose->click();
        });
        w.ExportList();
        ASSERT_TRUE(QFile::exists(sheet));

        // The list in the table changes; the sheet brings it back.
        w.GoToRecord(1);
        qb::CodeList(w.Table(), columns).DeleteEntry();
        ASSERT_NE(f.everything(), before);
        whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) { pressKey(i, Qt::Key_F12); });
        importFile(f, w, sheet);
        EXPECT_EQ(f.everything(), before);
    }
}

TEST(CodeListImport, ATextLongerThanItsColumnIsListedInTheLogAndTheUserIsTold) {
    CodeListFixture f;
    // Below a blank first row (as our export's): an entry longer than its 12
    // bytes, a kind longer than its 4; they go over the first two entries.
    const QString sheet = f.path("ledger.xls");
    qb::xls::Sheet rows;
    rows.rows = {{"", ""}, {"점심식사비용지원금", "지출"}, {"교통비", "기타지출"}};
    ASSERT_TRUE(qb::xls::writeXls(sheet, rows).ok());
    TFormZNTableData w({"ZNB0211", "ZNB0212"});
    w.show();

    whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) { pressKey(i, Qt::Key_F12); });
    f.messages.clear();
    importFile(f, w, sheet);
    EXPECT_EQ(f.ledger().mid(0, 3), QStringList({"점심식사비용|지출", "교통비|기타", "교통비|지출"}));
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().contains("그 중 2개는 글자가 칸보다 길어서 잘린 채 저장되었습니다"))
        << qPrintable(f.messages.last());
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    for (const char* line :
         {"2행 점심식사비용지원금 - 내용 \"점심식사비용지원금\" : 12바이트까지만 저장되었습니다",
          "3행 교통비 - 구분 \"기타지출\" : 4바이트까지만 저장되었습니다"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << qPrintable(log);

    // An import that cuts nothing says nothing and leaves the log alone.
    const QString clean = f.path("clean.xls");
    f.dialogs.answer(clean);
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        x->ButtonSave->click();
        x->ButtonClose->click();
    });
    w.ExportList();
    f.messages.clear();
    whenModalOf<TFormZNTableImport>([](TFormZNTableImport* i) { pressKey(i, Qt::Key_F12); });
    importFile(f, w, clean);
    EXPECT_EQ(f.messages.count(), 0);
    EXPECT_EQ(qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile())), log);
}
