// The e-mail window: lists typed or filled from a table, letters sent to a
// mail sink one addressee per connection, the error list and its summary,
// the mail-program link, the address list through .XLS and the kept text.
#include "mail_support.h"

#include "core/kit/WindowRegistry.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/tables/uLibQB.h"
#include "outreach/Outreach.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>

using qbtest::decodeHeader;

namespace {

// The body that letter() uses when a test gives none. Its Hangul fits code page 949, so a test
// using it with a subject and names that fit too can expect the "euc-kr" label.
const QString Html = QStringLiteral("<p>안녕하세요, 한라봉 <b>입고</b> 안내입니다.</p>");

// Both helpers write straight into the controls without key events. Tests about typing itself use
// typeCell and commitCell from the fixture instead.
struct MailWindow : MailFixture {
    // The letter of the test in the window.
    static void letter(TFormZNMailSend& w, const QString& subject, const QString& body = Html) {
        w.EditTitle->SetText(subject);
        w.MemoText->setPlainText(body);
    }
    // Row r counts the heading as row 0, so the first addressee is r = 1, the same number
    // Address(), Name() and the error list use. Column 1 is the address, column 2 the name.
    static void row(TFormZNMailSend& w, int r, const QString& address, const QString& name) {
        w.Grid->setCell(r, 1, address);
        w.Grid->setCell(r, 2, name);
    }
};

} // namespace

TEST_F(MailWindow, TypedListSendsEachAddresseeAloneAndListsTheRefusedOne) {
    // The first argument lists the recipients the sink refuses; the second is the password it asks
    // for, here none.
    qbtest::SmtpSink sink({{"bad@example.com"}, std::nullopt});
    ASSERT_TRUE(sink.ready()) << sink.log();
    account(sink.port());
    Window w(*this);
    // RowCount() includes the heading row, so 999 means that the last addressee row is 998.
    ASSERT_EQ(w->RowCount(), 999); // 998 rows, numbered
    EXPECT_EQ(w->Grid->cell(998, 0), QStringLiteral("  998"));
    letter(w.form, QStringLiteral("한라봉 입고 안내"));
    const QStringList names = {QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박똠")};
    const QStringList addresses = {"kim@example.com", "bad@example.com", "park@example.com"};
    // The first two names arrive as single key events, the third as one input-method commit, so
    // both ways into a cell are covered by the same send.
    for (int i = 0; i < 3; ++i) {
        typeCell(w.form, i + 1, 1, addresses[i]);
        if (i < 2)
            typeCell(w.form, i + 1, 2, names[i]);
        else
            commitCell(w.form, i + 1, 2, names[i]);
    }
    // Checked before the send, so that a fault in typing shows up here and not as a wrong letter
    // further down.
    ASSERT_EQ(w->Name(3), names[2]);
    ASSERT_EQ(w->Address(3), addresses[2]);
    ASSERT_EQ(w->Name(2), names[1]);
    // Enter after the name went on to the next row's address.
    EXPECT_EQ(w->Grid->currentIndex().row(), 3);
    // The model counts from 0 without the heading: model row 3 is the fourth addressee, the one
    // after the name just entered.
    EXPECT_EQ(w->Grid->currentIndex().column(), 1);

    // The results are read right after the click, so the whole send has to be finished when
    // click() returns.
    w->ButtonSmtp->click();

    const auto stored = sink.messages();
    ASSERT_EQ(stored.size(), 2u) << sink.log();
    EXPECT_NE(stored[0].peerPort, stored[1].peerPort); // a connection each
    const std::vector<qbtest::ReadMessage> read = readAll(sink);
    // Maps stored letters to addressees: the sink keeps nothing for index 1, the refused one, so
    // letter 0 belongs to index 0 and letter 1 to index 2.
    const int sent[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        const QString address = addresses[sent[i]];
        EXPECT_EQ(stored[i].from, "shop@example.com");
        EXPECT_EQ(stored[i].to, std::vector<std::string>{address.toStdString()});
        const qbtest::ReadMessage& m = read[i];
        EXPECT_EQ(m.headers.at("Content-Type"), "text/html; charset=euc-kr");
        EXPECT_EQ(decodeHeader(m.headers.at("To")), names[sent[i]] + " <" + address + ">");
        EXPECT_EQ(decodeHeader(m.headers.at("Subject")), QStringLiteral("한라봉 입고 안내"));
        EXPECT_EQ(m.headers.at("From"), "shop@example.com");
        EXPECT_EQ(qbtest::bodyText(m), Html);
        // Nobody sees the other addressees.
        for (const QString& other : addresses)
            EXPECT_EQ(stored[i].data.find(other.toStdString()) != std::string::npos, other == address)
                << other.toStdString();
    }
    // The number in a failure line is the row in the list, right-aligned to five characters. The
    // counts cover the 998 rows: 2 sent + 1 failed + 995 blank. The file is in code page 949 with
    // CRLF line ends.
    EXPECT_EQ(errorList(), cp949(QStringLiteral(
                               "[실패]     2 이영희 - bad@example.com\r\n\r\n"
                               "2명에게 성공적으로 메일을 보냈습니다\r\n실패 : 1\r\n공백 : 995\r\n\r\n")));
    EXPECT_EQ(launched.opened(), QStringList{path("DVERR.TXT")});
    EXPECT_EQ(messages.count(), 0); // the error list speaks instead
    EXPECT_TRUE(w->isVisible());
}

// A subject that code page 949 carries goes labelled "euc-kr" (똠 is one of
// its extended syllables); one it cannot carry sends the whole letter in UTF-8.
// Without failures the summary is shown, and the window closes by itself when
// that was asked for.
TEST_F(MailWindow, CharsetFollowsTheTextAndASendWithoutFailuresSaysSo) {
    qbtest::SmtpSink sink;
    ASSERT_TRUE(sink.ready()) << sink.log();
    account(sink.port());
    struct Case {
        QString subject, name, body, charset;
        bool closeAfter;
    };
    // The first case fits code page 949 throughout. The other three put one emoji in the subject,
    // the name and the body in turn: any one of them is enough to move the letter to UTF-8.
    const Case cases[] = {
        {QStringLiteral("똠양꿍 소스 특가"), QStringLiteral("박똠"), QStringLiteral("<p>똠 인사</p>"),
         "euc-kr", false},
        {QStringLiteral("감사 인사 😀"), QStringLiteral("김철수"), QStringLiteral("<p>똠 인사</p>"), "UTF-8",
         true},
        {QStringLiteral("감사 인사"), QStringLiteral("김😀수"), QStringLiteral("<p>똠 인사</p>"), "UTF-8",
         false},
        {QStringLiteral("감사 인사"), QStringLiteral("김철수"), QStringLiteral("<p>똠 😀 인사</p>"), "UTF-8",
         false},
    };
    // The sink lives across the cases and keeps what it stored, so the total grows by one per case
    // and the newest letter is read.back().
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        // texts() is compared as a whole below, so the summary of the previous case must be gone.
        messages.clear();
        Window w(*this);
        w->CheckBoxDown->setChecked(c.closeAfter);
        letter(w.form, c.subject, c.body);
        // Row 5 leaves four blank rows in front: they are passed over without ending the send and
        // count as blank, 998 - 1 = 997.
        row(w.form, 5, "kim@example.com", c.name);
        w->ButtonSmtp->click();
        const auto read = readAll(sink);
        ASSERT_EQ(read.size(), ++n);
        const qbtest::ReadMessage& m = read.back();
        EXPECT_EQ(m.headers.at("Content-Type"), "text/html; charset=" + c.charset.toStdString());
        EXPECT_EQ(decodeHeader(m.headers.at("Subject")), c.subject);
        EXPECT_EQ(decodeHeader(m.headers.at("To")), c.name + " <kim@example.com>");
        EXPECT_EQ(qbtest::bodyText(m), c.body);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("1명에게 성공적으로 메일을 보냈습니다\r\n공백 : 997")});
        EXPECT_TRUE(launched.opened().isEmpty());
        EXPECT_EQ(w->isVisible(), !c.closeAfter);
        // The list is written even when nothing failed, and it is started afresh for each send: an
        // appended file would hold two summaries from the second case on. It ends with an extra
        // blank line that the message does not have.
        EXPECT_EQ(errorList(),
                  cp949(QStringLiteral("1명에게 성공적으로 메일을 보냈습니다\r\n공백 : 997\r\n\r\n")));
    }
}

// A refused login, nobody on the port, a server that never answers: every
// addressee fails within the time-out, each has its line, the send goes on.
TEST_F(MailWindow, ALoginRefusedOrADeadServerFailsEveryAddressee) {
    // This sink refuses no recipient but wants the password 6385. The other two cases carry the
    // right password, so only the port makes them fail.
    qbtest::SmtpSink sink({{}, std::string("6385")});
    ASSERT_TRUE(sink.ready()) << sink.log();
    qbtest::SilentServer silent;
    struct Case {
        const char* what;
        int port;
        QString pass;
    };
    const Case cases[] = {{"wrong password", sink.port(), "6384"},
                          {"closed port", qbtest::unusedPort(), "6385"},
                          {"silent server", silent.port(), "6385"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account(c.port, "shop", c.pass);
        Window w(*this);
        // Replaces the five seconds set by Window, after it is built and before the send, to keep
        // the silent server case short.
        w->SendTimeout = std::chrono::milliseconds(1500);
        letter(w.form, QStringLiteral("안내"));
        // Rows 1 and 3 with a gap between them show that the error list gives the row number and
        // not a running count; 이영희 is listed as 3, not 2.
        row(w.form, 1, "kim@example.com", QStringLiteral("김철수"));
        row(w.form, 3, "lee@example.com", QStringLiteral("이영희"));
        QElapsedTimer clock;
        clock.start();
        w->SendSmtp();
        // Two addressees at 1,500 ms each plus 1,500 ms of slack gives 4,500 ms. The time-out
        // therefore has to hold for the whole attempt at one addressee.
        EXPECT_LT(clock.elapsed(), 2 * 1500 + 1500);
        // A line for the second addressee proves that the send went on after the first failure.
        // The counts again add up to 998: 0 + 2 + 996.
        EXPECT_EQ(errorList(), cp949(QStringLiteral("[실패]     1 김철수 - kim@example.com\r\n\r\n"
                                                    "[실패]     3 이영희 - lee@example.com\r\n\r\n"
                                                    "0명에게 성공적으로 메일을 보냈습니다\r\n실패 : 2\r\n"
                                                    "공백 : 996\r\n\r\n")));
        // The launcher script gathers the opened files over the cases, hence last().
        EXPECT_EQ(launched.opened().last(), path("DVERR.TXT"));
    }
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_EQ(messages.count(), 0);
}

// An error list that cannot be written stops the send before anything goes out.
TEST_F(MailWindow, NoErrorListNoSend) {
    qbtest::SmtpSink sink;
    ASSERT_TRUE(sink.ready()) << sink.log();
    account(sink.port());
    Window w(*this);
    // The folders do not exist and are not created for the list, so opening the file for writing
    // fails.
    w->ErrorListFile = path("missing/folder/DVERR.TXT");
    // With a usable addressee in place, the empty sink below is due to the error list and not to
    // an empty address list.
    row(w.form, 1, "kim@example.com", QStringLiteral("김철수"));
    w->ButtonSmtp->click();
    EXPECT_TRUE(sink.messages().empty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("오류목록 파일을 만들 수 없습니다.")))
        << messages.last().toStdString();
}

// ---------------------------------------------------------------- filling the list

TEST_F(MailWindow, TheOpenersFillTheList) {
    create(u"QBM");
    create(u"ZNC");
    DataSet customers, companies;
    OpenQBM(data(), customers, false, false);
    customers.setSpeedMode(true);
    // 1,600 customers: 1,500 selected, 1,200 of them with an address.
    for (int i = 1; i <= 1600; ++i)
        customers.append([&](DataSet& d) {
            // Padded with blanks to ten characters, the numbers sort as text in numeric order: "2"
            // would otherwise come after "10".
            d.setField("QBM01", QString::number(i).rightJustified(10));
            d.setField("QBM03", QStringLiteral("고객%1").arg(i));
            // Every fifth customer has a text that is no address instead of an empty field. That
            // drops 300 of the 1,500 selected and leaves 1,200.
            d.setField("ZNM18",
                       i % 5 == 0 ? QStringLiteral("없음") : QStringLiteral("g%1@example.com").arg(i));
            d.setField("ZNM99", i <= 1500 ? QStringLiteral("0001") : QString());
        });
    customers.setSpeedMode(false);
    // Customers 1501 to 1600 fall outside this query; the list must follow the query and not read
    // the whole table.
    customers.setQuery(QStringLiteral("ZNM99 = \"0001\""));
    customers.goTop();
    // Moves to the seventh record of the selection, so that a fill that walked the table and did
    // not come back would show in recNo() afterwards.
    customers.skip(6);
    const qint64 at = customers.recNo();

    OpenZNC(data(), companies, false, false);
    // The middle company has no address and gets no row, which moves 마바유통 from third in the table
    // to row 2 of the list.
    for (const auto& company :
         {std::pair{"가나물산", "ga@example.com"}, {"다라상사", ""}, {"마바유통", "ma@example.com"}})
        companies.append([&](DataSet& d) {
            d.setField("ZNM01", QString::fromUtf8(company.first));
            d.setField("ZNM18", QString::fromUtf8(company.second));
        });

    {
        // The request is set before the window is shown, and showing it fills the list; the checks
        // can follow directly.
        Window w(*this, xMailCustomers(customers));
        // 1,200 addressees plus the heading. Skipped customers leave no gap: row 5 holds customer
        // 6, and the last row holds 1499 because 1500 is a multiple of five.
        ASSERT_EQ(w->RowCount(), 1201); // past the 998 the list always offers
        EXPECT_EQ(w->Grid->cell(1, 0), QStringLiteral("    1"));
        EXPECT_EQ(w->Address(1).trimmed(), QStringLiteral("g1@example.com"));
        EXPECT_EQ(w->Name(1).trimmed(), QStringLiteral("고객1"));
        EXPECT_EQ(w->Grid->cell(1200, 0), QStringLiteral(" 1200"));
        EXPECT_EQ(w->Address(1200).trimmed(), QStringLiteral("g1499@example.com"));
        EXPECT_EQ(w->Address(4).trimmed(), QStringLiteral("g4@example.com"));
        EXPECT_EQ(w->Address(5).trimmed(), QStringLiteral("g6@example.com"));
        EXPECT_EQ(w.form.MailTable, nullptr); // the opener's data set is not kept
    }
    EXPECT_EQ(customers.recNo(), at); // the register stands where it stood

    {
        Window w(*this, xMailCompanies(companies));
        // Two addressees do not shrink the list: the 998 rows stay, numbered and empty after the
        // last one.
        EXPECT_EQ(w->RowCount(), 999);
        EXPECT_EQ(w->Address(2).trimmed(), QStringLiteral("ma@example.com"));
        EXPECT_EQ(w->Name(2).trimmed(), QStringLiteral("마바유통"));
        EXPECT_EQ(w->Address(3), QString());
        EXPECT_EQ(w->Grid->cell(3, 0), QStringLiteral("    3"));
    }
    {
        Window w(*this, xMailOne(QStringLiteral("김철수"), "kim@example.com"));
        EXPECT_EQ(w->RowCount(), 999);
        EXPECT_EQ(w->Address(1), QStringLiteral("kim@example.com"));
        EXPECT_EQ(w->Name(1), QStringLiteral("김철수"));
    }
    // A field the data set lacks is one clear message; the list stays empty.
    TMailRequest wrong = xMailCustomers(customers);
    // Only the address field is changed, to a name that QBM lacks; the message has to name both
    // the table and the field.
    wrong.MailAddr = QStringLiteral("ZNM19");
    {
        Window w(*this, wrong);
        EXPECT_EQ(w->Address(1), QString());
        EXPECT_EQ(w->RowCount(), 999);
    }
    EXPECT_EQ(messages.last(), QStringLiteral("이메일: QBM.DBF 에 ZNM19 항목이 없습니다."));
}

// The openers reach the window of the run through the core's request; an open
// window only comes to the front and keeps its list.
TEST_F(MailWindow, TheRequestShowsTheWindowOfTheRun) {
    // The registry is shared by the whole process, so windows left by earlier tests are cleared
    // before the first request.
    auto& registry = qb::kit::WindowRegistry::instance();
    registry.clear();
    qb::outreach::install();
    EXPECT_FALSE(xMailSend(xMailNone())); // QBCaller: no e-mail window

    // Built without the Window helper, which would show it: here xMailSend has to do that.
    TFormZNMailSend window;
    window.ErrorListFile = path("DVERR.TXT");
    registry.add(&window);
    ASSERT_TRUE(xMailSend(xMailOne(QStringLiteral("김철수"), "kim@example.com")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Address(1), QStringLiteral("kim@example.com"));
    // An entry made by hand marks the list. The second request is accepted, yet neither row 1 nor
    // this entry may change while the window is open.
    window.Grid->setCell(2, 1, "typed@example.com");
    ASSERT_TRUE(xMailSend(xMailOne(QStringLiteral("이영희"), "lee@example.com")));
    EXPECT_EQ(window.Address(1), QStringLiteral("kim@example.com"));
    EXPECT_EQ(window.Address(2), QStringLiteral("typed@example.com"));

    // Once closed, the window takes the next request afresh; an empty request clears the old list.
    window.close();
    ASSERT_TRUE(xMailSend(xMailNone()));
    EXPECT_EQ(window.Address(1), QString());
    window.close();
    // The registry holds a pointer to a window on this test's stack, so it is emptied before that
    // window goes out of scope.
    registry.clear();
    setMailRunner({});
}

// ---------------------------------------------------------------- the mail program

TEST_F(MailWindow, TheMailProgramGetsNinetyEncodedAddressesAndTheWholeText) {
    account(25, {}, {}, QStringLiteral("shop@example.com"));
    Window w(*this);
    // 150 addressees exceed the 90 that go into the link. The blanks around each address must be
    // gone in the result.
    for (int r = 1; r <= 150; ++r)
        row(w.form, r, QStringLiteral(" k%1@example.com ").arg(r), QStringLiteral("고객"));
    // Unencoded, the "&bcc=" in this text would start another item of the link and the "%" would
    // break decoding. Exactly three items below show that the text stayed in one piece.
    const QString body = QStringLiteral("<p>가격 & 수량</p>\n&bcc=evil@example.com 100%");
    letter(w.form, QStringLiteral("특가 & 안내?"), body);
    w->ButtonOutlook->click();

    ASSERT_EQ(launched.opened().size(), 1);
    const QString link = launched.opened().first();
    ASSERT_TRUE(link.startsWith(QStringLiteral("mailto:shop@example.com?subject="))) << link.toStdString();
    // Skips the seven characters of "mailto:". What follows must be plain ASCII without blanks, so
    // Hangul and spaces have to be percent-encoded.
    for (QChar c : link.mid(7))
        EXPECT_TRUE(c.unicode() < 128 && c != ' ') << link.toStdString();
    const QUrlQuery query(link.mid(link.indexOf('?') + 1));
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("subject"), QStringLiteral("특가 & 안내?")));
    EXPECT_EQ(items[1].first, QStringLiteral("Body"));
    // The text box separates lines with LF, the link carries them as CRLF.
    EXPECT_EQ(items[1].second, QString(body).replace("\n", "\r\n"));
    EXPECT_EQ(items[2].first, QStringLiteral("bcc"));
    const QStringList bcc = items[2].second.split(';');
    ASSERT_EQ(bcc.size(), 91); // each of the 90 followed by ";"
    EXPECT_EQ(bcc[0], QStringLiteral("k1@example.com"));
    EXPECT_EQ(bcc[89], QStringLiteral("k90@example.com"));
    EXPECT_EQ(bcc[90], QString());
}

// ---------------------------------------------------------------- Excel

TEST_F(MailWindow, TheAddressListGoesToExcelAndComesBack) {
    // The suggested file name contains the day, so the clock is fixed: 1 March 2025 gives
    // 25-03-01.
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
    qb::kit::FileDialogScript dialogs;
    const QString file = path("DOC/MAIL--25-03-01.XLS");
    // Two answers are queued, used in order: the first by the save, the second by the load.
    dialogs.answer(file).answer(file);
    Window w(*this);
    row(w.form, 1, "kim@example.com", QStringLiteral("김철수"));
    // An address with leading zeros has to come back from the workbook character for character.
    row(w.form, 2, "0001@example.com", QStringLiteral("이영희"));
    row(w.form, 999, "late@example.com", QStringLiteral("끝줄")); // a row past the 998
    QList<QStringList> before;
    // Starts at row 0, so the headings and row numbers are compared after the load as well.
    for (int r = 0; r < w->RowCount(); ++r)
        before.append({w->Grid->cell(r, 0), w->Address(r), w->Name(r)});

    messages.answer(false); // not opened now
    w->ButtonSaveExcel->click();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.requests()[0].save);
    EXPECT_EQ(dialogs.requests()[0].fileName, QStringLiteral("MAIL--25-03-01.XLS"));
    EXPECT_TRUE(dialogs.requests()[0].folder.endsWith(QStringLiteral("/DOC")));
    EXPECT_EQ(messages.last(), QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") + file +
                                   QStringLiteral(" 엑셀파일을 지금 열어보겠습니끼 ?"));

    // Another list, then the file: the grid is as it was.
    row(w.form, 1, "other@example.com", QString());
    w->ButtonLoadExcel->click();
    ASSERT_EQ(w->RowCount(), before.size());
    for (int r = 0; r < w->RowCount(); ++r)
        ASSERT_EQ((QStringList{w->Grid->cell(r, 0), w->Address(r), w->Name(r)}), before[r]) << r;

    // Saving again over the file asks first; no keeps the file.
    const QByteArray saved = fileBytes(file);
    dialogs.answer(file);
    messages.answer(false);
    w->ButtonSaveExcel->click();
    // The overwrite question is the last message: after "no" there is no report of a finished
    // save.
    EXPECT_EQ(messages.last(), QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(file));
    EXPECT_EQ(fileBytes(file), saved);

    // A file that is no workbook changes nothing.
    writeFile(path("DOC/BAD.XLS"), "not a workbook");
    dialogs.answer(path("DOC/BAD.XLS"));
    w->ButtonLoadExcel->click();
    EXPECT_EQ(messages.last(), QStringLiteral("엑셀(Excel)이 설치되어있지 않거나 파일을 열수 없습니다."));
    // Row 999 came from the earlier load, so finding it shows that the failed load did not clear
    // or shorten the list.
    EXPECT_EQ(w->Address(999), QStringLiteral("late@example.com"));
}

// ---------------------------------------------------------------- kept text and rights

TEST_F(MailWindow, TheTextIsKeptForTheNextRunWhenAsked) {
    {
        // Each block stands for one run of the program: the window is destroyed at its end, and
        // what the next one knows comes from the files in LOG.
        Window w(*this);
        // The first show of a run offers a sample letter.
        EXPECT_FALSE(w->EditTitle->Text().isEmpty());
        EXPECT_FALSE(w->MemoText->toPlainText().isEmpty());
        EXPECT_FALSE(w->CheckBoxSave->isChecked());
        w->CheckBoxSave->setChecked(true);
        w->CheckBoxDown->setChecked(true);
        letter(w.form, QStringLiteral("설 선물 안내"), QStringLiteral("<p>첫 줄</p>\n<p>둘째 줄</p>"));
        w->ButtonClose->click();
        EXPECT_FALSE(w->isVisible());
    }
    // LF becomes CRLF and the last line gets an end of its own. Reading drops that last end again,
    // so the text does not grow by an empty line per run.
    EXPECT_EQ(fileBytes(path("LOG/ZNMAIL.TXT")), cp949(QStringLiteral("<p>첫 줄</p>\r\n<p>둘째 줄</p>\r\n")));
    EXPECT_EQ(stringIni().readString("ZNMailSend", "MailSave"), QStringLiteral("Y"));
    EXPECT_EQ(stringIni().readString("ZNMailSend", "MailDown"), QStringLiteral("Y"));
    {
        Window w(*this); // the next run
        EXPECT_TRUE(w->CheckBoxSave->isChecked());
        EXPECT_TRUE(w->CheckBoxDown->isChecked());
        EXPECT_EQ(w->EditTitle->Text(), QStringLiteral("설 선물 안내"));
        EXPECT_EQ(w->MemoText->toPlainText(), QStringLiteral("<p>첫 줄</p>\n<p>둘째 줄</p>"));
        // Emptied, the box leaves an empty file: the next run does not bring the old text back.
        w->MemoText->clear();
        // Closing the window saves just as ButtonClose does in the first run.
        w->close();
    }
    EXPECT_EQ(fileBytes(path("LOG/ZNMAIL.TXT")), QByteArray());
    {
        Window w(*this);
        // An empty kept file counts as a kept text: the box stays empty and the sample letter does
        // not return.
        EXPECT_EQ(w->MemoText->toPlainText(), QString());
        // Cleared before closing, the check box keeps the new text out of the file, which stays as
        // the run before left it: empty.
        w->CheckBoxSave->setChecked(false);
        w->MemoText->setPlainText(QStringLiteral("남기지 않는 글"));
        w->close();
    }
    EXPECT_EQ(stringIni().readString("ZNMailSend", "MailSave"), QStringLiteral("N"));
    EXPECT_EQ(fileBytes(path("LOG/ZNMAIL.TXT")), QByteArray());
}

TEST_F(MailWindow, ButtonsFollowTheUsersRights) {
    // Logins on: the rights of the user in ZNSTRING.INI [PASS].
    userIni().writeString("PASS", "PassNoUse", "N");
    struct Case {
        const char *sup, *rep, *prt;
    };
    // Each case grants one right and withholds the other two, so a button tied to the wrong right
    // fails in at least one case.
    for (const Case& c : {Case{"Y", "N", "N"}, Case{"N", "Y", "N"}, Case{"N", "N", "Y"}}) {
        stringIni().writeString("PASS", "SUP", c.sup);
        stringIni().writeString("PASS", "REP", c.rep);
        stringIni().writeString("PASS", "PRT", c.prt);
        // Built only after the rights are written, since the buttons are checked as soon as the
        // window is shown.
        Window w(*this);
        EXPECT_EQ(w->ButtonSetup->isEnabled(), *c.sup == 'Y');
        EXPECT_EQ(w->ButtonSaveTemplate->isEnabled(), *c.rep == 'Y');
        EXPECT_EQ(w->ButtonSmtp->isEnabled(), *c.prt == 'Y');
        // These buttons depend on none of the three rights and stay enabled in each case.
        for (QPushButton* b : {w->ButtonOutlook, w->ButtonLoadTemplate, w->ButtonLoadExcel,
                               w->ButtonSaveExcel, w->ButtonClose})
            EXPECT_TRUE(b->isEnabled());
    }
}
