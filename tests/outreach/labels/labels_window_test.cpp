// The label window driven by its keys over real tables, its print-job dialog
// and sender block, and the sheets it draws on a recording printer.
#include "labels_script.h"
#include "labels_support.h"

#include "common/unwritable_file.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "outreach/labels/DMLabelPrint.h"
#include "outreach/Outreach.h"
#include "outreach/anniversaries/TFormDMMakePSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>

using dm::DMKey;
using dm::DMLine;
using Kind = qb::report::RecordingCanvas::Kind;

namespace {

// Compared as a whole, so the wording and the \r line breaks must match the window's message
// exactly.
const QString NothingSelected = QStringLiteral(
    "인쇄로 선택된 자료가 하나도 없으므로\r라벨을 인쇄할 수 없습니다.\r\r확인후 다시 작업하십시요.!");

// The script is a member so that its timer runs for the whole test. Dialogs opened by a key press
// are modal and hold up the test's own code until the script answers them.
struct LabelWindow : LabelsFixture {
    LabelScript script;

    // Shows a label window for the request, presses the key and returns the
    // window's result once it closed (-1 while it stays open).
    int press(const TDMLabelRequest& request, Qt::Key key,
              const std::function<void(TFormZNDM&)>& before = {}) {
        // The window is itself a request, so the cast fills just that base part, and it does so
        // before `show()`.
        TFormZNDM form;
        static_cast<TDMLabelRequest&>(form) = request;
        form.show();
        if (before) before(form);
        // Comes back only after the key's whole work is done, the modal dialogs included.
        QTest::keyClick(&form, key);
        // -1 is neither Accepted (1) nor Rejected (0), so a window left open fails either
        // comparison.
        return form.isVisible() ? -1 : form.result();
    }
    // The addressee lines drawn (they end with the honorific).
    QStringList addressees() const { return drawn().filter(QRegularExpression("귀하$")); }
    int pages() const {
        // The first page has no NewPage operation of its own: one NewPage means two pages. The
        // count holds for a single job, so `rec.ops` must be cleared between jobs.
        int n = rec.ops.isEmpty() ? 0 : 1;
        for (const auto& op : rec.ops)
            n += op.kind == Kind::NewPage;
        return n;
    }
};

} // namespace

// ---------------------------------------------------------------- the prints

TEST_F(LabelWindow, F7FillsOneSheetWithTheCurrentRow) {
    // Without a settings file the stock is L25, two columns of five rows, hence the ten labels
    // expected below.
    customer("1", "고객갑", "1");
    const auto request = xDMCustomerLabels(customers, "0001");
    struct Case {
        const char* flag;
        int begins, labels;
    };
    // On F7 a blank flag prints like "1"; only "0" holds the label back. F8 and F9 treat a blank
    // flag as no label.
    for (const Case& c : {Case{"1", 1, 10}, Case{"", 1, 10}, Case{"0", 0, 0}}) {
        SCOPED_TRACE(c.flag);
        // The canvas keeps the operations of the case before.
        rec.ops.clear();
        customers.goTop();
        customers.change([&](DataSet& d) { d.setField("ZNM39", c.flag); });
        // The window closes as accepted even when flag "0" left nothing to print.
        EXPECT_EQ(press(request, Qt::Key_F7), QDialog::Accepted);
        EXPECT_EQ(begins(), c.begins);
        // The count constructor gives that many copies, and an empty list for 0.
        EXPECT_EQ(addressees(), QStringList(c.labels, "고객갑  귀하"));
        EXPECT_EQ(drawn().count("서울시 가나구 다라동"), c.labels);
        EXPECT_EQ(pages(), c.begins ? 1 : 0);
        // Filling the sheet repeats the row without moving the table.
        EXPECT_EQ(customers.recNo(), 1);
    }
    // Three titles for three presses: the print-job dialog also opens for the row of flag "0".
    EXPECT_EQ(script.setUpTitles, QStringList(3, " 인쇄작업 ( L25 )"));

    // No current row: nothing to label.
    customers.goBottom();
    // One step beyond the last row leaves the table without a current row.
    customers.skip(1);
    rec.ops.clear();
    EXPECT_EQ(press(request, Qt::Key_F7), QDialog::Accepted);
    EXPECT_EQ(begins(), 0);
}

TEST_F(LabelWindow, F7AlternatesBothAddressesOfAFlagThree) {
    // Flag "3" asks for both addresses, so the ten positions of L25 hold five pairs, the workplace
    // first.
    anniversary("고객을", "3");
    anniversaries.goTop();
    ASSERT_EQ(press(xDMAnniversaryLabels(anniversaries, "0001"), Qt::Key_F7), QDialog::Accepted);
    // The job title belongs to the workplace only, so the home line has the bare name.
    const QStringList workplace = {"과장 고객을  귀하"}, home = {"고객을  귀하"};
    EXPECT_EQ(addressees(),
              workplace + home + workplace + home + workplace + home + workplace + home + workplace + home);
}

// F8 runs from the current row to the end of the table. The flags decide per row: "1" and "4" give
// the workplace, "2" the home, "3" both, "0" and blank no label.
TEST_F(LabelWindow, F8PrintsFromTheCurrentRowByEachRowsFlag) {
    for (const auto& [name, flag] : QList<QPair<QString, QString>>{
             {"일번", "1"}, {"이번", "4"}, {"삼번", "0"}, {"사번", "2"}, {"오번", "3"}, {"육번", " "}})
        anniversary(name, flag);
    anniversaries.goTop();
    // Starts on the second row, so the first one must be missing although its flag is "1".
    anniversaries.skip(1);
    // A customer row of flag "2" has one address: the first.
    customer("1", "고객갑", "2");
    customers.goTop();

    ASSERT_EQ(press(xDMAnniversaryLabels(anniversaries, "0001"), Qt::Key_F8), QDialog::Accepted);
    // Four labels from five rows: one for flag "4", none for "0", one for "2", two for "3", none
    // for the blank.
    EXPECT_EQ(addressees(), QStringList({"과장 이번  귀하", "사번  귀하", "과장 오번  귀하", "오번  귀하"}));
    // Only the first address lines contain this syllable, so they show which address each label
    // took.
    EXPECT_EQ(drawn().filter("시").first(4),
              QStringList({"직장시 일터구", "자택시 쉼터구", "직장시 일터구", "자택시 쉼터구"}));
    // The run leaves the table past its last row, which is the starting point of the next press.
    EXPECT_TRUE(anniversaries.eof());

    // Nothing left to print, or only rows that want no label: no print job at all.
    rec.ops.clear();
    ASSERT_EQ(press(xDMAnniversaryLabels(anniversaries, "0001"), Qt::Key_F8), QDialog::Accepted);
    anniversaries.goTop();
    anniversaries.skip(5); // the last row, whose flag is blank
    ASSERT_EQ(press(xDMAnniversaryLabels(anniversaries, "0001"), Qt::Key_F8), QDialog::Accepted);
    EXPECT_EQ(begins(), 0);

    rec.ops.clear();
    ASSERT_EQ(press(xDMCustomerLabels(customers, "0001"), Qt::Key_F8), QDialog::Accepted);
    // The blank company line of a customer is not drawn at all, so four texts remain of the five.
    EXPECT_EQ(drawn(),
              QStringList({"서울시 가나구 다라동", "12번지 고객갑", "고객갑  귀하", "1 2 3 - 4 5 6"}));
}

// A print that puts out no label says why before the window closes: no row
// to start from, or rows that want no label (a blank flag on F8 and F9).
TEST_F(LabelWindow, APrintThatPrintsNothingSaysWhy) {
    // Both rows have the mark that the request asks for, so F9 finds marked rows and fails on
    // their flags. That is a different message from the one for no marked row.
    customer("1", "발송안함", "0", "0042");
    customer("2", "표시없음", "", "0042");
    const auto request = xDMCustomerLabels(customers, "0042");
    struct Case {
        const char* what;
        Qt::Key key;
        // With two rows, a skip of 2 from the top passes the end.
        int skip; // rows from the top; past the last: no current row
        const char* says;
    };
    const Case cases[] = {
        {"F7 on a row of flag 0", Qt::Key_F7, 0, "현재위치의 자료는 D.M 발송 대상이 아니므로"},
        {"F8 over rows of flags 0 and blank", Qt::Key_F8, 0, "현재위치부터 마지막 자료까지 D.M 발송 대상인 자료가 없으므로"},
        {"F8 past the last row", Qt::Key_F8, 2, "현재위치에 자료가 없으므로"},
        {"F7 past the last row", Qt::Key_F7, 2, "현재위치에 자료가 없으므로"},
        {"F9 over marked rows of flags 0 and blank", Qt::Key_F9, 0, "선택된 자료중에 D.M 발송 대상인 자료가 없으므로"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves only this case's message to be counted.
        messages.clear();
        customers.goTop();
        customers.skip(c.skip);
        EXPECT_EQ(press(request, c.key), QDialog::Accepted);
        EXPECT_EQ(begins(), 0);
        // An assertion, because `last()` below needs a message to be there.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.says))) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains("다시 작업하십시요")) << "says what to do";
    }
}

TEST_F(LabelWindow, F9WithNothingMarkedPrintsNothingAndPutsTheTableBack) {
    // All rows have the mark "0007" while the request asks for "0042", so no row is selected.
    for (const char* name : {"가", "나", "다"})
        customer("1", name, "1", "0007");
    customers.goTop();
    // Record 2 is neither the first nor the last, so a table left at either end by the search
    // would show.
    customers.skip(1);
    EXPECT_EQ(press(xDMCustomerLabels(customers, "0042"), Qt::Key_F9), QDialog::Accepted);
    EXPECT_EQ(messages.texts(), QStringList{NothingSelected});
    EXPECT_EQ(begins(), 0);
    // The search for marked rows must leave neither its own query nor its own position behind.
    EXPECT_EQ(customers.query(), "");
    EXPECT_EQ(customers.recNo(), 2);

    // The register's own query comes back too, not only the record.
    customers.setQuery("ZNM99 = \"0007\"");
    // All three rows match this query, so the bottom is record 3, another place than in the first
    // pass.
    customers.goBottom();
    EXPECT_EQ(press(xDMCustomerLabels(customers, "0042"), Qt::Key_F9), QDialog::Accepted);
    EXPECT_EQ(customers.query(), "ZNM99 = \"0007\"");
    EXPECT_EQ(customers.recNo(), 3);
}

TEST_F(LabelWindow, CustomerRegistersMarkedRowsPrintThroughTheRequest) {
    // Installs the runner that `xDMLabelPrint` hands its request to; without one it returns false.
    qb::outreach::install();
    for (const auto& [name, mark] : QList<QPair<QString, QString>>{
             {"가객", "0042"}, {"나객", ""}, {"다객", "0042"}, {"라객", "0007"}, {"마객", "0042"}})
        customer("1", name, "1", mark);
    customers.goTop();
    // Stands on the row marked "0007", which is not printed itself. F9 takes the marked rows of
    // the whole table, also those above the current one.
    customers.skip(3);
    // The runner shows the window modally, so the key has to come from the script while the call
    // below is still waiting.
    script.onLabelWindow = [](TFormZNDM* f) { QTest::keyClick(f, Qt::Key_F9); };
    EXPECT_TRUE(xDMLabelPrint(xDMCustomerLabels(customers, "0042")));
    // The runner outlives the test body unless it is taken out here.
    setDMLabelRunner({});
    EXPECT_EQ(script.setUps, 1);
    EXPECT_EQ(addressees(), QStringList({"가객  귀하", "다객  귀하", "마객  귀하"}));
    EXPECT_EQ(pages(), 1);
    // Back on the row the print was started from, though the run went on to the fifth.
    EXPECT_EQ(customers.recNo(), 4);
    EXPECT_EQ(customers.query(), "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// No handler for the label window is set, so the refusal has to come before the window is shown:
// nothing here would close it.
TEST_F(LabelWindow, RequestNamingAFieldTheTableLacksIsRefused) {
    qb::outreach::install();
    auto request = xDMCustomerLabels(customers, "0042");
    // One wrong field name is enough, and the error has to name it.
    request.TitleField = "QBM99";
    const QString error = errorOf([&] { xDMLabelPrint(request); });
    // Must come before the last check, which expects false because no runner is left.
    setDMLabelRunner({});
    EXPECT_TRUE(error.contains("QBM99")) << error.toStdString();
    EXPECT_EQ(script.setUps, 0);
    EXPECT_FALSE(xDMLabelPrint(request)); // nothing installed
}

TEST_F(LabelWindow, CancelStopsBeforeTheNextRowAndPrintsThePartialSheet) {
    // 25 rows would fill two and a half sheets of L25, so the cancel falls well before the end.
    for (int i = 1; i <= 25; ++i)
        customer(QString::number(i), QStringLiteral("고객%1").arg(i), "1");
    customers.goTop();
    // The script presses the button as soon as the status window is visible.
    script.cancelPrinting = true;
    ASSERT_EQ(press(xDMCustomerLabels(customers, "0001"), Qt::Key_F8), QDialog::Accepted);
    // The first sheet is drawn when the eleventh label needs a page; the
    // cancel pressed meanwhile is seen before the twelfth row.
    EXPECT_EQ(pages(), 2);
    // Ten labels on the first sheet and one on the second.
    EXPECT_EQ(addressees().size(), 11);
    EXPECT_EQ(addressees().last(), "고객11  귀하");
    // The job is ended in the regular way, so the sheet begun is still put out.
    EXPECT_EQ(rec.ops.last().kind, Kind::End);
    EXPECT_TRUE(messages.texts().contains("인쇄가 취소되었습니다."));
    // The table stays on the first row not printed, record 12 after eleven labels.
    EXPECT_EQ(customers.recNo(), 12);
}

// The row has no mark, yet F9 gives no message about a missing selection: the print-job dialog
// comes first, and cancelling it ends the print there.
TEST_F(LabelWindow, CancelledPrintJobDialogPrintsNothingButClosesTheWindow) {
    customer("1", "고객갑", "1");
    customers.goTop();
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
        // Each dialog uses up one step, so the Escape is queued anew for every key; with an empty
        // queue the script would press F5 and print.
        script.setUpSteps = {LabelScript::key(Qt::Key_Escape)};
        EXPECT_EQ(press(xDMCustomerLabels(customers, "0001"), key), QDialog::Accepted);
    }
    EXPECT_EQ(script.setUps, 3);
    EXPECT_TRUE(rec.ops.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A band wrapper carries the sender block on every position, the last sheet's
// empty position too; the addressee block sits below it, shifted right by
// COLMARGIN.
TEST_F(LabelWindow, BandWrapperDrawsTheSenderAboveEveryAddressee) {
    // D21 has two positions on a sheet, so three rows take two sheets and leave the fourth
    // position without an addressee.
    for (const char* name : {"가객", "나객", "다객"})
        customer("1", name, "1");
    customers.goTop();
    const auto request = xDMCustomerLabels(customers, "0001");
    // 20 mm differs from the stock's default of 10, so the shift measured below comes from the
    // setting.
    const dm::TPaperData paper = paperOf("D21", {{DMKey::SENDOK, "Y"}, {DMKey::COLMARGIN, "20"}});
    const dm::DMPageMeasure page = dm::DMPageMeasure::of({});
    qb::report::PrtDevice device;
    device.printerName = "LBP-2";
    // Printing runs without the window here, so the paper, page and sender lines are exactly those
    // given.
    dm::DMLabelPrint print(request, paper, page, device, {"보내는곳1", "보내는곳2", "보내는곳3", "654-321"});
    print.PrintRange();
    ASSERT_EQ(print.PageCount(), 2);

    struct Drawn {
        int page, x, y;
        QString text;
        int size;
        // Lets the two lists be compared as a whole: page, place, text, font size and order.
        bool operator==(const Drawn&) const = default;
    };
    QList<Drawn> ops;
    for (const auto& op : rec.texts())
        ops.append({op.page, op.x, op.y, op.text, op.font.size});
    const auto position = [](int page, int x, const QString& name) {
        // Lines of 10 points are 83 dots high (10 x 600 / 72), which gives 0, 83 and 166. The
        // empty line takes up 249, so the postcode lands at 332.
        QList<Drawn> list = {{page, x, 0, "보내는곳1", 10},
                             {page, x, 83, "보내는곳2", 10},
                             {page, x, 166, "보내는곳3", 10},
                             {page, x, 332, "654-321", 12}}; // after an empty line
        // An empty name stands for a position without an addressee, where only the sender is
        // drawn.
        if (name.isEmpty()) return list;
        // 100 + ROWMARGIN (5 mm, 118 dots) below the postcode, 20 mm (472 dots) right.
        return list + QList<Drawn>{{page, x + 472, 550, "서울시 가나구 다라동", 10},
                                   {page, x + 472, 633, "12번지 " + name, 10},
                                   {page, x + 472, 799, name + "  귀하", 10},
                                   {page, x + 472, 965, "1 2 3 - 4 5 6", 12}};
    };
    // The second column starts at 2338 dots. The last position has the sender block alone.
    EXPECT_EQ(ops, position(1, 0, "가객") + position(1, 2338, "나객") + position(2, 0, "다객") +
                       position(2, 2338, ""));
    // The job's title is the first operation but not a drawn text, so it is absent from the list
    // compared above.
    EXPECT_EQ(rec.ops.first().text, "DM");
}

// ---------------------------------------------------------------- stocks and settings

TEST_F(LabelWindow, ClosingWritesEveryStockAndTheStockShown) {
    // Stock 12 is D21, and only one of its values is stored; the others come from the defaults.
    settings("[SET]\nPAPERNO=12\n[D21]\nTOPMARGIN=4");
    customer("1", "고객갑", "1");
    ASSERT_EQ(press(xDMCustomerLabels(customers, "0001"), Qt::Key_Escape,
                    [](TFormZNDM& f) {
                        // The list counts from 0, the stored stock number from 1.
                        EXPECT_EQ(f.ListBoxPaper->currentRow(), 11);
                        EXPECT_EQ(f.EditTopMargin->text(), "4");
                        f.EditToIs->setText(" 님");
                        // This box is stored as SENDOK, as the check after closing shows.
                        f.CheckBoxOption[1]->setChecked(true);
                        f.ListBoxPaper->setCurrentRow(0); // to L25: D21 keeps the edits
                        EXPECT_EQ(f.EditToIs->text(), " 귀하");
                        EXPECT_FALSE(f.CheckBoxOption[1]->isChecked());
                        // Typed after the change of stock, so it belongs to L25.
                        f.EditRowMargin->setText("1.5");
                    }),
              QDialog::Rejected);
    // Read anew from the file: Escape rejects the window but still saves the edits of both stocks.
    const auto papers = dm::loadPapers();
    EXPECT_EQ(papers[11][DMKey::TOIS], " 님");
    EXPECT_EQ(papers[11][DMKey::SENDOK], "Y");
    EXPECT_EQ(papers[11][DMKey::TOPMARGIN], "4");
    EXPECT_EQ(papers[0][DMKey::ROWMARGIN], "1.5");
    // The stock shown at closing is kept, not the 12 the window opened with.
    EXPECT_EQ(dm::loadPaperNo(), 1);
    const qb::IniFile ini(dm::dmSettingsFile());
    // The file began with one key in one stock's section and now has a full section for each
    // stock.
    for (const dm::DMStock& s : dm::dmStocks())
        EXPECT_EQ(ini.keys(s.key).size(), dm::DMKeyCount) << s.key.toStdString();
}

TEST_F(LabelWindow, ControlsFollowTheRequestAndTheStock) {
    TFormZNDM form;
    static_cast<TDMLabelRequest&>(form) = xDMCustomerLabels(customers, "0001");
    // Set before `show()`; it turns off printing of marked rows although a customer request
    // otherwise allows it.
    form.NoSelectedPrint = true;
    form.show();
    const auto enabled = [&](std::initializer_list<QWidget*> list) {
        QList<bool> out;
        for (QWidget* w : list)
            out << w->isEnabled();
        return out;
    };
    auto& o = form.CheckBoxOption;
    // The four options switched off do not apply to a customer request; the company request below
    // gets two of them.
    EXPECT_EQ(enabled({o[3], o[4], o[5], o[6], form.ButtonPrintSelected, form.ButtonPrintRange}),
              QList<bool>({false, false, false, false, false, true}));
    struct Case {
        int paperNo;
        // In the order of the controls checked below: the sender's suffix, the sheet's column gap
        // and the sender block option.
        QList<bool> fromIsPColOption2;
    };
    // Stock 12 uses all three controls, stock 14 has no column gap to set, and the plain labels of
    // stock 1 use none of them.
    for (const Case& c :
         {Case{12, {true, true, true}}, Case{14, {true, false, true}}, Case{1, {false, false, false}}}) {
        form.ListBoxPaper->setCurrentRow(c.paperNo - 1);
        EXPECT_EQ(form.NotebookPaper->currentIndex(), c.paperNo - 1);
        EXPECT_EQ(enabled({form.EditFromIs, form.EditPColMargin, o[1]}), c.fromIsPColOption2) << c.paperNo;
    }
    form.close();

    TFormZNDM corp;
    static_cast<TDMLabelRequest&>(corp) = xDMCompanyLabels(companies, "0001");
    corp.show();
    // This request does not set `NoSelectedPrint`, so the button for marked rows stays enabled.
    EXPECT_EQ(enabled({corp.CheckBoxOption[3], corp.CheckBoxOption[4], corp.CheckBoxOption[5],
                       corp.ButtonPrintSelected}),
              QList<bool>({true, true, false, true}));
    corp.close();
}

TEST_F(LabelWindow, RightClickOnASampleLineChangesItsFont) {
    settings("[SET]\nPAPERNO=12");
    QString title;
    // Runs from the script's timer while the right click below is still waiting for the font
    // dialog to close.
    script.onFont = [&](TFormFontChange* f) {
        title = f->windowTitle();
        // The dialog opens with the line's present font, here the stock's default.
        EXPECT_EQ(f->FontName, "굴림체");
        EXPECT_EQ(f->FontSize, "10");
        f->ComboBoxFName->setEditText("NanumGothic");
        f->SpinEditFSize->setValue(14);
        QTest::keyClick(f, Qt::Key_F12);
    };
    ASSERT_EQ(press(xDMCustomerLabels(customers, "0001"), Qt::Key_Escape,
                    [](TFormZNDM& f) {
                        // The sample lines are found by the stock number counted from 1, unlike
                        // the rows of the list.
                        QLabel* line = f.SampleLine(12, DMLine::F2);
                        ASSERT_NE(line, nullptr);
                        EXPECT_EQ(f.SampleLine(1, DMLine::F2), nullptr); // no sender on plain labels
                        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                                line->mapToGlobal(QPoint(2, 2)));
                        // Returns after the font dialog has closed, so the new size can be checked
                        // right away.
                        QApplication::sendEvent(line, &click);
                        EXPECT_EQ(line->font().pointSize(), 14);
                    }),
              QDialog::Rejected);
    // The title names the line clicked, the second one of the sender.
    EXPECT_TRUE(title.endsWith("보내는곳 두번째줄"));
    EXPECT_EQ(setting("D21", "FONTNAMEF2"), "NanumGothic");
    EXPECT_EQ(setting("D21", "FONTSIZEF2"), "14");
    // The neighbouring line keeps its default: a change applies to one line of one stock.
    EXPECT_EQ(setting("D21", "FONTSIZEF1"), "10");
}

TEST_F(LabelWindow, F10EditsTheSenderBlockTheNextPrintUses) {
    // The sender block is drawn only with SENDOK on a stock that carries it, so both are set here.
    settings("[SET]\nPAPERNO=14\n[FRE]\nSENDOK=Y");
    customer("1", "고객갑", "1");
    customers.goTop();
    script.onSender = [](TFormZNDMSet* f) {
        // No sender is stored yet, so the address lines show their placeholder.
        EXPECT_EQ(f->EditUserAddr1->text(), "_");
        EXPECT_EQ(f->EditUserTele->text(), "02-xxx-xxxx");
        f->EditUserAddr1->setText("해솔 상점");
        f->EditUserCall->setText("654-321");
        QTest::keyClick(f, Qt::Key_F12);
    };
    ASSERT_EQ(press(xDMCustomerLabels(customers, "0001"), Qt::Key_F7,
                    [](TFormZNDM& f) {
                        // F10 and the F7 that follows go to the same window, so the print has to
                        // use the new block without a reopening.
                        QTest::keyClick(&f, Qt::Key_F10);
                        EXPECT_EQ(f.Sender.UserAddr1, "해솔 상점");
                    }),
              QDialog::Accepted);
    EXPECT_EQ(setting("DMINFO", "UserAddr1"), "해솔 상점");
    // The sender is drawn before the addressee. The two lines left alone print their underscore.
    EXPECT_EQ(drawn().first(4), QStringList({"해솔 상점", "_", "_", "654-321"}));
}

// ---------------------------------------------------------------- the print-job dialog

TEST_F(LabelWindow, PrintJobDialogKeepsThePrinterAndMeasuresThePage) {
    struct Case {
        const char* stored;
        QString shown;
        int kept;
    };
    // 0 to 2 are the printers and 3 is the PDF target. 5 and -1 lie outside, so the default
    // printer is shown and -1 is kept.
    for (const Case& c : {Case{"5", "LBP-2", -1}, Case{"-1", "LBP-2", -1}, Case{"0", "LBP-1", 0},
                          Case{"3", qb::report::pdfTargetName(), 3}}) {
        SCOPED_TRACE(c.stored);
        settings(QStringLiteral("[DMPRINT]\nPRINTERINDEX=%1\nORIENTATIONS=1").arg(c.stored));
        TFormZNDMPageSetUp dialog;
        dialog.show();
        EXPECT_EQ(dialog.ComboBoxPrinter->currentText(), c.shown);
        // The three printers and the PDF target.
        EXPECT_EQ(dialog.ComboBoxPrinter->count(), 4);
        // The printer's page as the report path measures it; the PDF target's
        // is A4 less 6 mm on each side at 600 dpi.
        const auto page = dm::DMPageMeasure::of(qb::report::printerPage(dialog.Device()));
        EXPECT_EQ(
            QList<int>({dialog.PageHeightPx, dialog.PageWidthPx, dialog.PageHeightMm, dialog.PageWidthMm}),
            QList<int>({page.heightPx, page.widthPx, page.heightMm, page.widthMm}));
        if (c.kept == 3) {
            EXPECT_EQ(QList<int>(
                          {dialog.PageHeightPx, dialog.PageWidthPx, dialog.PageHeightMm, dialog.PageWidthMm}),
                      QList<int>({6733, 4674, 285, 198}));
            // 6733 dots / 600 dpi = 11.2217 inches, shown with two decimals.
            EXPECT_EQ(dialog.LabelHeightInch->text(), "11.22");
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The index is stored although the dialog was cancelled, an unusable one as -1.
        EXPECT_EQ(setting("DMPRINT", "PRINTERINDEX"), QString::number(c.kept));
    }
}

TEST_F(LabelWindow, CancelledPrintJobDialogStillStoresTheOrientation) {
    TFormZNDMPageSetUp dialog;
    dialog.show();
    EXPECT_FALSE(dialog.CheckBoxLandscape->isChecked());
    dialog.CheckBoxLandscape->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // 0 stands for landscape and 1 for portrait.
    EXPECT_EQ(setting("DMPRINT", "ORIENTATIONS"), "0");
    EXPECT_TRUE(dialog.Device().landscape);

    // Stored landscape ticks the box; unticking it stores portrait.
    TFormZNDMPageSetUp again;
    // A second dialog has only the file to learn the orientation from.
    again.show();
    EXPECT_TRUE(again.CheckBoxLandscape->isChecked());
    again.CheckBoxLandscape->setChecked(false);
    QTest::keyClick(&again, Qt::Key_F5);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(setting("DMPRINT", "ORIENTATIONS"), "1");
}

// A print's choices that cannot be kept (the settings file not writable)
// still serve the print at hand, and the user is told that they were not kept.
TEST_F(LabelWindow, PrintChoicesThatCannotBeKeptAreSaidAndThePrintGoesOn) {
    struct Case {
        const char* name;
        QString file;
        // Returns the common base of the two dialogs, so that one loop can drive both.
        std::function<std::unique_ptr<qb::kit::TxForm>()> open; // shown, a choice made
        Qt::Key key;                                            // the print key
    };
    const QList<Case> cases = {
        {"label print job", path("LOG/ZNDM.INI"),
         [] {
             auto d = std::make_unique<TFormZNDMPageSetUp>();
             d->show();
             d->CheckBoxLandscape->setChecked(true);
             return d;
         },
         Qt::Key_F5},
        {"anniversary report options", path("LOG/DMMakePSet.INI"),
         [] {
             auto d = std::make_unique<qb::outreach::TFormDMMakePSet>();
             d->show();
             d->CheckBoxNoLine->setChecked(true);
             return d;
         },
         Qt::Key_F12},
    };
    QDir().mkpath(path("LOG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file has to exist before it can be locked, and its bytes are the measure for the
        // check at the end.
        writeFile(c.file, "[X]\r\nY=1\r\n");
        const QByteArray before = fileBytes(c.file);
        // Declared before the dialog, so the file stays locked until the dialog is gone.
        UnwritableFile lock(c.file);
        if (!lock.ok()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
        std::unique_ptr<qb::kit::TxForm> d = c.open();
        // Drops whatever opening the dialog may have said, so the one message expected comes from
        // the print key.
        messages.clear();
        QTest::keyClick(d.get(), c.key);
        EXPECT_EQ(messages.texts(), QStringList({xSettingsNotWrittenText(c.file)}));
        // Accepted means that the print goes ahead despite the failed write.
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(fileBytes(c.file), before);
    }
}

TEST_F(LabelWindow, PdfTargetAsksForTheFileAndStaysOpenWithoutOne) {
    settings("[DMPRINT]\nPRINTERINDEX=3");
    qb::kit::FileDialogScript files;
    // The empty answer stands for a file dialog closed without a choice; the second one names a
    // file.
    files.answer("").answer(path("labels.pdf"));
    TFormZNDMPageSetUp dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F5);
    // Without a file there is nothing to print into, so F5 leaves the dialog open for another try.
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_F5);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Device().pdf);
    EXPECT_EQ(dialog.Device().pdfFileName, path("labels.pdf"));
    // One question for each F5, so the empty answer was not followed by a second question on its
    // own.
    EXPECT_EQ(files.count(), 2);
}
