/*
 * Shows the about box and turns a plain label into a link. The constructor builds the labels, and
 * the texts the opener has set are copied into them only when the window is shown, so later
 * changes to those strings do not appear. The form filters the link label's events to switch its
 * colour and to open the web site.
 */
#include "core/admin/TFormLogoVer.h"

#include "core/module/xModuleShell.h"
#include "platform/seams/launcher.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The picture on the left: the product's initial on a green tile.
QPixmap logo() {
    // The letter is drawn at a fixed pixel size into a fixed 96 by 96 pixmap, so the tile needs no
    // image file.
    QPixmap p(96, 96);
    p.fill(QColor(0x2E, 0x7D, 0x32));
    QPainter painter(&p);
    painter.setPen(Qt::white);
    QFont f;
    f.setFamilies({QStringLiteral("NanumGothic")});
    f.setPixelSize(48);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("해"));
    return p;
}

QLabel* centred(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TFormLogoVer::TFormLogoVer(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormLogoVer"));
    setWindowTitle(QStringLiteral(" 제작자정보"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setUsesColor(false);

    auto* picture = new QLabel(this);
    picture->setPixmap(logo());
    LabelDesc = centred(this, QStringLiteral("LabelDesc"));
    LabelProg = centred(this, QStringLiteral("LabelProg"));
    LabelVers = centred(this, QStringLiteral("LabelVers"));
    LabelVers->setStyleSheet(QStringLiteral("color: red;"));
    QFont big = LabelProg->font();
    big.setPixelSize(18);
    big.setBold(true);
    LabelProg->setFont(big);
    auto* maker = centred(this, QStringLiteral("LabelMaker"));
    maker->setText(xMakerName());
    auto* phone = centred(this, QStringLiteral("LabelPhone"));
    phone->setText(xMakerPhone());
    LabelLink = centred(this, QStringLiteral("LabelLink"));
    LabelLink->setText(QStringLiteral("고객지원 홈페이지로 이동하시려면 여기를 클릭하십시오"));
    LabelLink->setCursor(Qt::PointingHandCursor);
    // Without tracking, a label gets move events only while a mouse button is down; the filter
    // also uses moves to notice the pointer.
    LabelLink->setMouseTracking(true);
    LabelLink->installEventFilter(this);
    setMouseTracking(true);
    // The flag already starts as false, but this call gives the label its first blue, underlined
    // style.
    SetHot(false);

    ButtonOK = new QPushButton(QStringLiteral("    확인 [Esc]"), this);
    ButtonOK->setAutoDefault(false);

    auto* texts = new QVBoxLayout;
    for (QLabel* l : {LabelDesc, LabelProg, LabelVers, maker, phone, LabelLink})
        texts->addWidget(l);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ButtonOK, 0, Qt::AlignHCenter);
    setFixedSize(460, 230);

    onClick(ButtonOK, [this] { done(1); });
    bindKey(Qt::Key_Escape, ButtonOK);
}

void TFormLogoVer::FormShow() {
    LabelDesc->setText(DescText);
    LabelProg->setText(ProgText);
    LabelVers->setText(VersText);
    // Centres on the window's own screen, or the primary one if it has none; without any screen
    // the position stays. On a 1920 by 1080 screen at the origin, the 460 by 230 window goes to
    // 730, 425.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TFormLogoVer::SetHot(bool hot) {
    m_hot = hot;
    LabelLink->setStyleSheet(hot ? QStringLiteral("color: red; text-decoration: underline;")
                                 : QStringLiteral("color: blue; text-decoration: underline;"));
}

bool TFormLogoVer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == LabelLink) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            // Moves arrive in quick succession, so the style sheet is set only on the first one.
            if (!m_hot) SetHot(true);
        } else if (e->type() == QEvent::Leave) {
            SetHot(false);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            qb::Launcher::open(xMakerSite()); // a failure is not reported
            // The release is used up here and does not reach the label; the other events go on to
            // the base class.
            return true;
        }
    }
    return TxForm::eventFilter(watched, e);
}
