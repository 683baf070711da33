// The default handler: an error raised in an event handler is shown and
// abandons that event; the window goes on.
#include "kit_test_util.h"

#include "core/kit/TxForm.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"

#include <gtest/gtest.h>

#include <QPushButton>

using qb::kit::MessageScript;

namespace {

// Form with two buttons, each reachable by mouse and by a bound key; the counters show how far
// each handler ran, and FormShow can be made to throw as well.
class ThrowingForm : public qb::kit::TxForm {
  public:
    ThrowingForm() {
        fail = new QPushButton(QStringLiteral("저장[F12]"), this);
        fine = new QPushButton(QStringLiteral("다음[F2]"), this);
        // Both buttons start at the form's origin; without the move one would cover the other.
        fine->move(0, 40);
        onClick(fail, [this] {
            ++started;
            throw qb::Error(qb::recordLockFailureText());
            ++finished; // never reached: the event is abandoned
        });
        onClick(fine, [this] { ++fineClicks; });
        bindKey(Qt::Key_F12, fail);
        bindKey(Qt::Key_F2, fine);
    }
    QPushButton* fail;
    QPushButton* fine;
    int started = 0, finished = 0, fineClicks = 0;
    // Must be set before show(), which is what runs FormShow.
    bool throwOnShow = false;

  protected:
    void FormShow() override {
        // A standard exception rather than qb::Error, so its what() text has to reach the message
        // unchanged.
        if (throwOnShow) throw std::runtime_error("Unable to open table QBM.DBF");
    }
};

} // namespace

TEST(DefaultHandler, AnEngineErrorInAButtonHandlerIsShownAndTheWindowStaysUsable) {
    MessageScript script;
    ThrowingForm form;
    form.show();
    QTest::mouseClick(form.fail, Qt::LeftButton);
    EXPECT_EQ(form.started, 1);
    EXPECT_EQ(form.finished, 0);
    EXPECT_EQ(script.texts(), QStringList{qb::recordLockFailureText()});

    // The same through its key, and the window still answers afterwards.
    QTest::keyClick(form.fine, Qt::Key_F12);
    EXPECT_EQ(form.started, 2);
    // Each key goes to the button it is not bound to, so the binding has to work form-wide and not
    // through the focused button.
    QTest::keyClick(form.fail, Qt::Key_F2);
    QTest::mouseClick(form.fine, Qt::LeftButton);
    // One from F2 and one from the click.
    EXPECT_EQ(form.fineClicks, 2);
    EXPECT_TRUE(form.isVisible());
    // Two failures, by click and by F12, give one message each; the F2 and click on the other
    // button add none.
    EXPECT_EQ(script.count(), 2);
}

TEST(DefaultHandler, AnErrorOnShowIsShownAndTheWindowOpens) {
    MessageScript script;
    ThrowingForm form;
    form.throwOnShow = true;
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Unable to open table QBM.DBF")});
}

TEST(DefaultHandler, ShowsTheTextOfEveryKindOfError) {
    MessageScript script;
    EXPECT_FALSE(qb::kit::guarded([] { throw qb::Error(QStringLiteral("레코드 잠금 실패")); }));
    EXPECT_FALSE(qb::kit::guarded([] { throw std::runtime_error("disk full"); }));
    // An int carries no text, so below only a non-empty message is required.
    EXPECT_FALSE(qb::kit::guarded([] { throw 42; }));
    EXPECT_TRUE(qb::kit::guarded([] {}));
    // Stops here on a wrong count, since the lines below index three entries; the callable that
    // returns normally adds none.
    ASSERT_EQ(script.count(), 3);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("레코드 잠금 실패"));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("disk full"));
    EXPECT_FALSE(script.shown()[2].text.isEmpty());
}

TEST(DefaultHandler, KeysActOnlyThroughEnabledButtons) {
    MessageScript script;
    ThrowingForm form;
    form.show();
    form.fine->setEnabled(false);
    QTest::keyClick(form.fail, Qt::Key_F2);
    EXPECT_EQ(form.fineClicks, 0);
    form.fine->setEnabled(true);
    // The same key works again without a new bindKey, so disabling only suspends the binding.
    QTest::keyClick(form.fail, Qt::Key_F2);
    EXPECT_EQ(form.fineClicks, 1);
}
