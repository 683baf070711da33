// E-mail templates in ZNMAIL.DBF: the list hands the current one to the
// e-mail window, the editor adds and changes them, the e-mail window saves
// its own letter as one.
#include "mail_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "outreach/mail/TFormZNMailMessage.h"
#include "outreach/mail/TFormZNMailMsgGet.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

struct MailTemplates : MailFixture {
    DataSet templates;
    MailTemplates() {
        create(u"ZNMAIL");
        OpenZNMAIL(data(), templates, true, false);
    }
    void add(const QString& group, const QString& subject, const QString& text) {
        templates.append([&](DataSet& t) {
            t.setField("MAILGRP", group);
            t.setField("MAILMSG", subject);
            t.setField("MAILMEM", text);
        });
    }
    // Group, subject and text of every template in the list's order.
    QStringList stored() {
        QStringList list;
        for (templates.goTop(); !templates.eof(); templates.skip(1))
            list << templates.fieldTrim("MAILGRP") + "|" + templates.fieldTrim("MAILMSG") + "|" +
                        templates.field("MAILMEM");
        return list;
    }
};

} // namespace

// The list ends with the OK result on Esc as on "선택[F12]": the e-mail window
// takes the current template either way; only the frame's close keeps its letter.
TEST_F(MailTemplates, TheListHandsTheCurrentTemplateToTheMailWindow) {
    add(QStringLiteral("인사"), QStringLiteral("새해 인사"), QStringLiteral("<p>복 많이 받으세요</p>"));
    add(QStringLiteral("특가"), QStringLiteral("  한라봉 특가  "), QStringLiteral("<p>한라봉 10% 할인</p>"));
    Window w(*this);
    struct Case {
        const char* what;
        std::function<void(TFormZNMailMessage*)> act;
        QString subject, text;
    };
    const Case cases[] = {
        {"Esc on the second",
         [](TFormZNMailMessage* l) {
             l->GoLast();
             QTest::keyClick(l, Qt::Key_Escape);
         },
         QStringLiteral("한라봉 특가"), QStringLiteral("<p>한라봉 10% 할인</p>")},
        {"Enter on the first",
         [](TFormZNMailMessage* l) {
             EXPECT_EQ(l->findChild<QLabel*>("LabelCount")->text(), QStringLiteral("1 / 2"));
             EXPECT_EQ(l->MemoPreview->toPlainText(), QStringLiteral("<p>복 많이 받으세요</p>"));
             QTest::keyClick(l->Grid, Qt::Key_Return);
         },
         QStringLiteral("새해 인사"), QStringLiteral("<p>복 많이 받으세요</p>")},
        {"the frame", [](TFormZNMailMessage* l) { l->close(); }, QStringLiteral("새해 인사"),
         QStringLiteral("<p>복 많이 받으세요</p>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        whenModal([&](QWidget* m) { c.act(qobject_cast<TFormZNMailMessage*>(m)); });
        w->ButtonLoadTemplate->click();
        EXPECT_EQ(w->EditTitle->Text(), c.subject);
        EXPECT_EQ(w->MemoText->toPlainText(), c.text);
    }

    // An empty table hands over an empty letter.
    for (templates.goTop(); !templates.eof(); templates.goTop())
        templates.writeRecord(false, [&] { templates.remove(); });
    whenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    w->ButtonLoadTemplate->click();
    EXPECT_EQ(w->EditTitle->Text(), QString());
    EXPECT_EQ(w->MemoText->toPlainText(), QString());
}

TEST_F(MailTemplates, TheMailWindowSavesItsLetterWithoutAGroup) {
    add(QStringLiteral("가족"), QStringLiteral("생일 축하"), QStringLiteral("<p>생일 축하합니다</p>"));
    Window w(*this);
    w->EditTitle->SetText(QStringLiteral("한라봉 입고"));
    w->MemoText->setPlainText(QStringLiteral("<p>입고 안내</p>"));
    w->ButtonSaveTemplate->click();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("|한라봉 입고|<p>입고 안내</p>"),
                                     QStringLiteral("가족|생일 축하|<p>생일 축하합니다</p>")}));

    // A blank text is not saved.
    for (const QString& blank : {QString(), QStringLiteral("  \n ")}) {
        w->MemoText->setPlainText(blank);
        w->ButtonSaveTemplate->click();
        EXPECT_EQ(messages.last(), QStringLiteral("메모창의 내용이 비워있으므로 저장이 안됩니다."));
    }
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(MailTemplates, TheEditorAddsAndChangesAndTheListDeletes) {
    TFormZNMailMessage list;
    list.show();
    // Nothing to delete in an empty table.
    QTest::keyClick(&list, Qt::Key_F4);
    EXPECT_EQ(messages.last(), QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));

    // F2: a new template; the group takes at most 20 bytes (ten Hangul syllables).
    whenModal([](QWidget* m) {
        auto* e = qobject_cast<TFormZNMailMsgGet*>(m);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Mode, QStringLiteral("ADD"));
        typeText(e->EditGroup, QStringLiteral("가나다라마바사아자차카"));
        e->EditTitle->SetText(QStringLiteral("첫 양식"));
        e->MemoText->setPlainText(QStringLiteral("<p>첫</p>"));
        QTest::keyClick(e, Qt::Key_F12);
    });
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("가나다라마바사아자차|첫 양식|<p>첫</p>")});
    EXPECT_EQ(list.MemoPreview->toPlainText(), QStringLiteral("<p>첫</p>"));

    // Esc in the editor keeps the table as it was.
    whenModal([](QWidget* m) {
        auto* e = qobject_cast<TFormZNMailMsgGet*>(m);
        e->EditTitle->SetText(QStringLiteral("버릴 양식"));
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(stored().size(), 1);

    // F3 shows the current template and writes the change; nothing is checked.
    whenModal([](QWidget* m) {
        auto* e = qobject_cast<TFormZNMailMsgGet*>(m);
        EXPECT_EQ(e->EditGroup->Text(), QStringLiteral("가나다라마바사아자차"));
        EXPECT_EQ(e->EditTitle->Text(), QStringLiteral("첫 양식"));
        EXPECT_EQ(e->MemoText->toPlainText(), QStringLiteral("<p>첫</p>"));
        e->EditGroup->SetText(QString());
        e->EditTitle->SetText(QString());
        e->MemoText->setPlainText(QStringLiteral("<p>바뀐 글</p>"));
        QTest::keyClick(e, Qt::Key_F12);
    });
    QTest::keyClick(&list, Qt::Key_F3);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("||<p>바뀐 글</p>")});
    EXPECT_EQ(list.MemoPreview->toPlainText(), QStringLiteral("<p>바뀐 글</p>"));

    // F4 asks; no keeps it, yes deletes it.
    messages.answer(false);
    QTest::keyClick(&list, Qt::Key_F4);
    EXPECT_EQ(messages.last(),
              QStringLiteral("메시지 그룹 : \r\r메시지 내용 : \r\r\r 확실히 삭제하겠습니까 ?"));
    EXPECT_EQ(stored().size(), 1);
    messages.answer(true);
    QTest::keyClick(&list, Qt::Key_F4);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(list.MemoPreview->toPlainText(), QString());
    list.close();
    EXPECT_EQ(list.ChosenTitle, QString());
    EXPECT_EQ(list.ChosenText, QString());
}
