/*
 * Runs a prepared job of waybill parcels through a control and keeps the answers in a result file.
 * The constructor builds the two buttons and the control, and a control that could not be made is
 * reported only when Send is pressed. Send reads and checks the job, opens the result file and
 * then loops over the parcels, passing each to PrintStart and stopping at the first one that
 * fails. m_running is set for the length of that loop, and the slots and the close handler test it
 * before acting. srcFileName, tagFileName and recordNumber have to be set before Send is pressed.
 */
#include "courier/control/FormTarvo.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "platform/fs/paths.h"

#include <QCloseEvent>
#include <QFile>
#include <QPushButton>

namespace qb::courier {
namespace {

// Turns twips into whole pixels at 15 to the pixel: the 4890 by 690 dialog becomes 326 by 46.
constexpr int twips(int t) {
    return t / 15;
}

WaybillControlMaker& controlMaker() {
    static WaybillControlMaker maker;
    return maker;
}

} // namespace

// Takes effect for dialogs built afterwards; one that already exists keeps the control it made.
void setWaybillControlMaker(WaybillControlMaker maker) {
    controlMaker() = std::move(maker);
}

FormTarvo::FormTarvo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTarvo"));
    setWindowTitle(QStringLiteral(" 타르보택배"));
    setFixedSize(twips(4890), twips(690));

    CommandSend = new QPushButton(QStringLiteral("타르보서버로 전송시작"), this);
    CommandSend->setObjectName(QStringLiteral("CommandSend"));
    CommandSend->setGeometry(twips(120), twips(120), twips(3375), twips(495));
    // QDialog makes its push buttons auto-default, so Enter would press one; with this off a stray
    // Enter sends nothing.
    CommandSend->setAutoDefault(false);
    CommandClose = new QPushButton(QStringLiteral("취소[Esc]"), this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandClose->setGeometry(twips(3600), twips(120), twips(1215), twips(495));
    CommandClose->setAutoDefault(false);
    setTabOrder(CommandSend, CommandClose);
    CommandSend->setFocus();

    connect(CommandSend, &QPushButton::clicked, this, [this] { CommandSendClick(); });
    connect(CommandClose, &QPushButton::clicked, this, [this] { reject(); });

    try {
        // The first pair of brackets fetches the stored maker, the second calls it.
        Waybiller1 = controlMaker() ? controlMaker()() : std::make_unique<Waybiller>();
        if (!Waybiller1) m_controlError = QStringLiteral("컨트롤이 만들어지지 않았습니다");
    } catch (...) {
        m_controlError = kit::errorText(std::current_exception());
    }
    // The control sits on the dialog unseen; it goes before the dialog does.
    if (auto* face = dynamic_cast<QWidget*>(Waybiller1.get())) {
        // The dialog becomes the Qt parent while the unique_ptr still owns the control. The member
        // is destroyed before the QWidget base deletes its children, and a deleted child leaves
        // its parent's list, so it is deleted once.
        face->setParent(this);
        // A child that was not hidden explicitly would appear when the dialog is shown.
        face->hide();
    }
}

FormTarvo::~FormTarvo() = default;

QString FormTarvo::missingJobText(const QString& path) {
    return QStringLiteral("파일이 존재하지 않습니다 : ") + path;
}

void FormTarvo::message(const QString& text) {
    xSystemMessage(text, windowTitle().trimmed());
}

// Esc and the close button both arrive here, so this one test covers them.
void FormTarvo::reject() {
    if (m_running) return;
    QDialog::reject();
}

void FormTarvo::closeEvent(QCloseEvent* event) {
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FormTarvo::CommandSendClick() {
    if (m_running) return;
    if (!Waybiller1) {
        message(QStringLiteral("운송장 컨트롤을 만들 수 없습니다.\n") + m_controlError);
        return;
    }
    const QString jobPath = paths::native(srcFileName);
    if (srcFileName.isEmpty() || !QFile::exists(jobPath)) {
        message(missingJobText(srcFileName));
        return;
    }
    QFile job(jobPath);
    if (!job.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("작업 파일을 읽을 수 없습니다 : %1\n%2").arg(srcFileName, job.errorString()));
        return;
    }
    const WaybillJobFile::Lines lines = WaybillJobFile::parse(job.readAll());
    job.close();
    QString why;
    std::optional<WaybillJobHeader> header = WaybillJobHeader::read(lines.header, &why);
    if (!header) {
        message(why + QStringLiteral("\n") + srcFileName);
        return;
    }
    // Truncate wipes the results of an earlier run, so the file is opened only after the job has
    // passed its checks.
    QFile result(paths::native(tagFileName));
    if (tagFileName.isEmpty() || !result.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        message(
            QStringLiteral("결과 파일을 만들 수 없습니다 : %1\n%2").arg(tagFileName, result.errorString()));
        return;
    }

    m_running = true;
    CommandSend->setEnabled(false);
    CommandClose->setEnabled(false);
    WaybillJobHeader& h = *header;
    for (const QString& line : lines.parcels) {
        const QString key = line.left(kWaybillKeyWidth);
        // PrintStart takes its arguments by non-const reference, hence a local copy of the record;
        // the header fields in h are shared by all parcels of the run.
        QString record = line.mid(kWaybillKeyWidth);
        QString number;
        try {
            number = Waybiller1->PrintStart(h.strPrtGb, h.strPrtNm, h.strEdiComCd, h.strUserId, h.strPwd,
                                            h.iCnt, h.pTop, h.pLeft, record, h.printType, h.printName);
        } catch (...) {
            number.clear(); // a control that raises has failed the parcel
        }
        // An issued number is stored with its delivery first; the result file
        // is the run's record of it.
        QString notStored;
        if (recordNumber && !number.trimmed().isEmpty()) {
            try {
                // The recorder gets the key without its padding, while the result line below is
                // built from the key at full width.
                recordNumber(key.trimmed(), number);
            } catch (...) {
                notStored = kit::errorText(std::current_exception());
            }
        }
        const QByteArray out = WaybillResultFile::line(key, number);
        // The flush hands the line to the system before the next parcel starts; without it the
        // line could sit in QFile's buffer and be lost in a crash.
        if (result.write(out) != out.size() || !result.flush()) {
            // The parcel may be registered: its number must not vanish unseen.
            message(QStringLiteral("결과 파일에 쓸 수 없습니다 : %1\n%2 - %3").arg(tagFileName, key, number) +
                    (recordNumber && notStored.isEmpty() && !number.trimmed().isEmpty()
                         ? QStringLiteral("\n운송장번호는 배송에 저장되었습니다")
                         : QString()) +
                    QStringLiteral("\n나머지 자료는 전송하지 않았습니다"));
            break;
        }
        if (!notStored.isEmpty()) {
            message(QStringLiteral("운송장번호를 배송에 저장할 수 없습니다 : %1 - %2\n%3\n나머지 자료는 전송하지 "
                                   "않았습니다")
                        .arg(key.trimmed(), number, notStored));
            break;
        }
        if (number.trimmed().isEmpty()) break;
    }
    result.close();
    m_running = false;
    CommandSend->setEnabled(true);
    CommandClose->setEnabled(true);
    // Reached after an early break too, so an accepted dialog does not mean that every parcel went
    // out; the result file shows how far the run came.
    accept();
}

} // namespace qb::courier
