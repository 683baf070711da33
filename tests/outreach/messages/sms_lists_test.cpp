// What a gateway window takes from outside its message box: templates from
// ZNSMS.DBF and receiver lists from Excel files.
#include "sms_support.h"

#include "common/files.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xFileDialog.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "outreach/messages/TFormZNSMSExcel.h"
#include "outreach/messages/TFormZNSMSMessage.h"
#include "outreach/messages/TFormZNSMSMsgGet.h"
#include "platform/xls/xlswriter.h"

#include <QLabel>
#include <QPushButton>

using qb::tables::DataSet;

namespace {

struct TemplateTest : SmsFixture {
    TemplateTest() { create(u"ZNSMS"); }
    // Templates in the table: group, full text.
    void templates(const QList<QPair<QString, QString>>& rows) {
        DataSet t;
        OpenZNSMS(data(), t, true, false);
        for (const auto& row : rows)
            t.append([&](DataSet& d) {
                d.setField("SMSGRP", row.first);
                d.setField("SMSMSG", xMemoToText(row.second, 0));
                d.setField("SMSMEM", row.second);
            });
    }
    // The templates as stored, in the list's order: "group|line|full text".
    QStringList stored() {
        DataSet t;
        OpenZNSMS(data(), t, false, false);
        t.setOrderTag("SMSGRP");
        QStringList rows;
        for (t.goTop(); !t.eof(); t.skip(1))
            rows << t.fieldTrim("SMSGRP") + "|" + t.fieldTrim("SMSMSG") + "|" + t.field("SMSMEM");
        return rows;
    }
    static QStringList previews(const TFormZNSMSMessage& list) {
        QStringList texts;
        for (const QPlainTextEdit* m : list.MemoMessageF)
            texts << m->toPlainText();
        return texts;
    }
};

} // namespace

TEST_F(TemplateTest, CounterAndPreviewsFollowTheCurrentTemplate) {
    QList<QPair<QString, QString>> rows;
    for (int i = 10; i >= 1; --i) // written backwards: the list goes by group
        rows << qMakePair(QString("G%1").arg(i, 2, 10, QChar('0')), QString("문구 %1\r\n둘째 줄").arg(i));
    templates(rows);
    TFormZNSMSMessage list;
    list.show();
    EXPECT_EQ(list.StaticTextRec->text(), "1 / 10");
    list.MoveBy(7);
    EXPECT_EQ(list.StaticTextRec->text(), "8 / 10");
    EXPECT_EQ(previews(list),
              QStringList({"문구 8\n둘째 줄", "문구 9\n둘째 줄", "문구 10\n둘째 줄", "", "", ""}));
    list.GoFirst();
    EXPECT_EQ(previews(list).last(), "문구 6\n둘째 줄");
    list.MoveBy(1);
    list.BitBtnOK->click();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.ChosenText, "문구 2\r\n둘째 줄");
}

// The editor stores the non-blank lines as one line; the list's delete asks first.
TEST_F(TemplateTest, EditorWritesAndListDeletes) {
    TFormZNSMSMessage list;
    list.show();
    whenModal([](QWidget* w) {
        auto* editor = qobject_cast<TFormZNSMSMsgGet*>(w);
        ASSERT_NE(editor, nullptr);
        typeText(editor->xEditGroup, "인사");
        editor->MemoMessage->setPlainText("첫 줄\n   \n셋째 줄");
        pressKey(editor, Qt::Key_F12);
    });
    pressKey(&list, Qt::Key_F2);
    EXPECT_EQ(stored(), QStringList({"인사|첫 줄,셋째 줄|첫 줄\r\n   \r\n셋째 줄"}));
    EXPECT_EQ(list.StaticTextRec->text(), "1 / 1");
    EXPECT_EQ(list.MemoMessageF[0]->toPlainText(), "첫 줄\n   \n셋째 줄");

    whenModal([](QWidget* w) {
        auto* editor = qobject_cast<TFormZNSMSMsgGet*>(w);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->xEditGroup->Text(), "인사");
        editor->MemoMessage->setPlainText("고친 글");
        editor->BitBtnOk->click();
    });
    list.SpeedButtonRep->click();
    EXPECT_EQ(stored(), QStringList({"인사|고친 글|고친 글"}));

    messages.answer(true);
    pressKey(&list, Qt::Key_F4);
    EXPECT_EQ(messages.last(), "메시지 그룹 : 인사\r\r메시지 내용 : 고친 글\r\r\r 확실히 삭제하겠습니까 ?");
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(list.StaticTextRec->text(), "0 / 0");
}

// From the gateway window: the chosen template replaces the message (Surem
// also takes its start as the title); Esc leaves the message as it was.
TEST_F(TemplateTest, GatewayWindowTakesAndSavesTemplates) {
    templates({{"인사", "안녕하세요\r\n해솔담입니다"}});
    GatewayWindow surem(TSmsGateway::Surem);
    surem->SetMessageText("쓰던 글");
    whenModal([](QWidget* w) { pressKey(w, Qt::Key_Escape); });
    surem->SpeedButtonLoadClick();
    EXPECT_EQ(surem->MessageText(), "쓰던 글");

    whenModal([](QWidget* w) { pressKey(w, Qt::Key_F12); });
    surem->SpeedButtonLoadClick();
    EXPECT_EQ(surem->MessageText(), "안녕하세요\r\n해솔담입니다");
    EXPECT_EQ(surem->xEditHead->Text(), "안녕하세요해솔담입니다");

    // Saving: Surem keeps the text as one line trimmed on the right, the
    // others its non-blank lines joined.
    surem->SetMessageText("첫 줄\r\n\r\n셋째 줄  ");
    surem->SpeedButtonSaveClick();
    GatewayWindow munjane(TSmsGateway::Munjane);
    munjane->SetMessageText("첫 줄\r\n  \r\n셋째 줄");
    munjane->SpeedButtonSaveClick();
    munjane->SetMessageText("   ");
    munjane->SpeedButtonSaveClick();
    EXPECT_EQ(messages.last(), "메시지창에 내용이 비워있으므로 저장이 안됩니다.");
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.contains("|첫 줄\r\n\r\n셋째 줄|첫 줄\r\n\r\n셋째 줄  "));
    EXPECT_TRUE(rows.contains("|첫 줄,셋째 줄|첫 줄\r\n  \r\n셋째 줄"));
}

namespace {
struct ExcelTest : SmsFixture {
    const QString sheet = QStringLiteral(QB_FIXTURES_DIR "/xls/sms_receivers.xls");
    // Runs the Excel button of the window with the file chosen in the dialog;
    // then `after` on the dialog if it is still open.
    void loadExcel(TFormZNSmsCall& w, const QString& file, std::function<void(TFormZNSMSExcel*)> after = {}) {
        qb::kit::FileDialogScript files;
        files.answer(file);
        whenModal([after](QWidget* m) {
            auto* dialog = qobject_cast<TFormZNSMSExcel*>(m);
            ASSERT_NE(dialog, nullptr);
            pressKey(dialog, Qt::Key_F12);
            if (after && dialog->isVisible()) after(dialog);
        });
        w.SpeedButtonExcelClick();
    }
};
} // namespace

// A sheet read from its first row: the title row is an entry like any other,
// a row without mobile is skipped, and of one number the last row is sent.
TEST_F(ExcelTest, SheetBecomesTheReceiverTable) {
    GatewayWindow w(TSmsGateway::Munjane);
    loadExcel(*w, sheet);
    EXPECT_EQ(
        listLines(*w),
        QStringList({"     1)  휴대폰번호" + QString(11, ' ') + "고객명", "*    2)  010-1111-2222   김갑동",
                     "     3)  010-3333-4444   이을녀", "     4)  010-1111-2222   박병수"}));
    EXPECT_EQ(w->Count, 4);
    EXPECT_EQ(w->DupCount, 1);
    EXPECT_EQ(w->SkipCount, 0);
    EXPECT_EQ(w->xEditTo->Text(), "단체발송(4)");
}

TEST_F(ExcelTest, UnreadableFileKeepsTheTableAndTheDialogUsable) {
    GatewayWindow w(TSmsGateway::MSoft);
    loadExcel(*w, sheet);
    ASSERT_EQ(w->Count, 4);
    writeFile(path("damaged.xls"), QByteArray(3000, 'x'));
    bool buttonsUsable = false;
    loadExcel(*w, path("damaged.xls"), [&](TFormZNSMSExcel* d) {
        buttonsUsable = d->SpeedButtonOpen->isEnabled() && d->SpeedButtonExit->isEnabled();
        pressKey(d, Qt::Key_Escape);
    });
    EXPECT_EQ(messages.texts(), QStringList({TFormZNSMSExcel::UnreadableText()}));
    EXPECT_TRUE(buttonsUsable);
    EXPECT_EQ(w->Count, 4);
    EXPECT_EQ(w->ListBoxNames->count(), 4);
}

// Column A empty on every row: the names stay names, and no row has a mobile.
TEST_F(ExcelTest, ColumnsCountFromTheSheetNotFromTheFilledRange) {
    qb::xls::Sheet s;
    s.rows = {{"", "이름만"}, {"", "또 이름"}};
    ASSERT_TRUE(qb::xls::writeXls(path("names.xls"), s).ok());
    TFormZNSMSExcel dialog;
    qb::kit::FileDialogScript files;
    files.answer(path("names.xls"));
    dialog.show();
    dialog.SpeedButtonOpenClick();
    ASSERT_TRUE(dialog.Loaded);
    ASSERT_EQ(dialog.Rows.size(), 2);
    EXPECT_EQ(dialog.Rows[0].Mobile, "");
    EXPECT_EQ(dialog.Rows[0].Name, "이름만");
}

// The dialogs keep their designed size (a stored or default size of a
// sizeable window would not apply) and fit a 1366 x 768 screen where they open.
TEST_F(TemplateTest, DialogsKeepTheirSizeOnALaptopScreen) {
    TFormZNSMSMessage list;
    TFormZNSMSMsgGet editor;
    TFormZNSMSExcel excel;
    for (qb::kit::TxForm* d : std::initializer_list<qb::kit::TxForm*>{&list, &editor, &excel}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_LE(d->x() + d->width(), 1366);
        EXPECT_LE(d->y() + d->height(), 768);
        d->hide();
    }
}
