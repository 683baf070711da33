/*
 * Asks, in a window that stays on top, whether the work windows may be closed for a ringing
 * caller. Confirm keeps the call's fields and shows its text; YesClick later hands those fields to
 * OnOpenRecord, while NoClick just closes. A new Confirm before the answer overwrites the fields,
 * so the answer applies to the latest call.
 */
#include "callerid/windows/TFormZNCallerYN.h"

#include "callerid/windows/CallerWorkWindows.h"
#include "core/module/xModule.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qb::callerid {

TFormZNCallerYN::TFormZNCallerYN(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerYN"));
    setWindowTitle(QStringLiteral(" 자동닫기-확인"));
    // This replaces the whole set of window flags, so a button or hint not named here is absent.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    MemoCID2 = new QPlainTextEdit(this);
    MemoCID2->setObjectName(QStringLiteral("MemoCID2"));
    MemoCID2->setReadOnly(true);
    AdvSmoothButtonYes =
        newButton("AdvSmoothButtonYes",
                  QStringLiteral("    작업중이던 창들을 닫고 전화가 걸려온 고객정보로 이동합니다. ( &Y )"),
                  QStringLiteral("작업중이던 창들을 강제로 닫고 전화가 걸려온 고객정보로 이동합니다.   작업중이던 내용은 "
                                 "저장하지만 일부 내용은 저장이 안될 수 도 있습니다."));
    AdvSmoothButtonNo =
        newButton("AdvSmoothButtonNo", QStringLiteral("  아니오( &N )"),
                  QStringLiteral("작업중이던 창들을 그대로 둔채 수신내역만 보여줍니다.  작업중이던 내용은 수작업으로 "
                                 "마감하고 고객정보로 이동해야만 문제가 발생하지 않습니다."));
    for (QPushButton* b : {AdvSmoothButtonYes, AdvSmoothButtonNo})
        b->setMinimumHeight(40);
    auto* l = new QVBoxLayout(this);
    l->addWidget(MemoCID2, 1);
    l->addWidget(AdvSmoothButtonYes);
    l->addWidget(AdvSmoothButtonNo);
    resize(520, 300);

    onClick(AdvSmoothButtonYes, [this] { YesClick(); });
    onClick(AdvSmoothButtonNo, [this] { NoClick(); });
    bindKey(Qt::Key_Y, AdvSmoothButtonYes);
    bindKey(Qt::Key_N, AdvSmoothButtonNo);
}

void TFormZNCallerYN::Confirm(const TCallerPopupArgs& a) {
    OwnerNo = a.OwnerNo;
    OwnerKind = a.OwnerKind;
    Line = a.Line;
    CidKey = a.CidKey;
    OnOpenRecord = a.OnOpenRecord;
    MemoCID2->setPlainText(a.Text);
    // Only a hidden window is centred; one already on screen stays where the user put it. On a
    // 1920 x 1080 screen at the origin, a 520 x 300 window moves to 959 - 259 = 700 and 539 - 149
    // = 390.
    if (!isVisible())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    // Shown without waiting, but until it is answered it takes the keys: a
    // "y" meant for it never reaches the window behind. (Set at each show:
    // the move over a running dialog makes it a new window.)
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    ShowCallerWindow(this);
    AdvSmoothButtonYes->setFocus();
}

void TFormZNCallerYN::YesClick() {
    // Answered: the dialogs it waited over can be closed now.
    hide();
    // Must come before OnOpenRecord, or the record's window could be closed along with the others.
    CloseWorkWindows(this);
    if (OnOpenRecord) {
        TOpenRecordArgs a;
        // Trimmed before padding, so blanks around the stored number do not count towards the ten
        // places.
        a.Number = xPadLeft(xTrim(OwnerNo), 10);
        a.Kind = OwnerKind;
        a.Line = Line;
        a.CidKey = CidKey;
        OnOpenRecord(nullptr, a);
    }
    close();
}

void TFormZNCallerYN::NoClick() {
    close();
}

} // namespace qb::callerid
