/*
 * Shows messages, notices and yes/no questions, and holds the shared texts built on them. Each of
 * the basic calls tries three ways in order: the installed handler, the log when there is no
 * widget application, and last a real window. MessageScript occupies the handler slot for its
 * lifetime and restores the previous one, so scripts must end in reverse order. saveShown turns
 * record conflicts raised by a save into these dialogs and reports the outcome.
 */
#include "core/kit/xMessage.h"

#include "core/kit/error.h"
#include "core/kit/uZNMessage.h"
#include "core/kit/uZNMessageYN.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ini/inierror.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace qb::kit {
namespace {
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}
// Windows need a widget application; without one (a console tool, a test
// without widgets) the text goes to the log and a question counts as no.
bool canShowWindows() {
    // Also false before any application object exists, as the cast of a null instance gives null.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

MessageHandler setMessageHandler(MessageHandler h) {
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

MessageScript::MessageScript() {
    m_previous = setMessageHandler([this](BoxKind kind, const QString& text) {
        m_shown.append({kind, text});
        // Plain messages use up no answer; only questions take from the queue. A question that
        // finds it empty is counted and answered no.
        if (kind == BoxKind::Message) return true;
        if (m_answers.isEmpty()) {
            ++m_unanswered;
            return false;
        }
        return m_answers.takeFirst();
    });
}

MessageScript::~MessageScript() {
    setMessageHandler(std::move(m_previous));
}

MessageScript& MessageScript::answer(bool yes) {
    m_answers.append(yes);
    return *this;
}

MessageScript& MessageScript::answers(std::initializer_list<bool> list) {
    for (bool b : list)
        m_answers.append(b);
    return *this;
}

QStringList MessageScript::texts() const {
    QStringList out;
    for (const Shown& s : m_shown)
        out.append(s.text);
    return out;
}

void MessageScript::clear() {
    m_answers.clear();
    m_shown.clear();
    m_unanswered = 0;
}

} // namespace qb::kit

using qb::kit::BoxKind;
using qb::kit::handler;

bool xMessage(const QString& text) {
    QString shown = text;
    // Backslashes are shown as slashes, "C:\data" as "C:/data". Handlers get the changed text as
    // well; xMessageYN and xSystemMessage pass theirs on as given.
    shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (handler()) {
        handler()(BoxKind::Message, shown);
        return true;
    }
    if (!qb::kit::canShowWindows()) {
        qWarning().noquote() << "xMessage:" << shown;
        return true;
    }
    TFormZNMessage form;
    form.Message = shown;
    form.exec();
    return true;
}

namespace {
// The notice open now and its number.
QPointer<TFormZNMessage>& openNotice() {
    // The notice deletes itself on closing, and the QPointer then turns null instead of dangling.
    static QPointer<TFormZNMessage> open;
    return open;
}
int& openNoticeId() {
    static int id = 0;
    return id;
}
} // namespace

int xNotice(const QString& text) {
    static int last = 0;
    // Numbers start at 1, which leaves 0 free to mean no notice in xCloseNotice.
    const int id = ++last;
    QString shown = text;
    shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (handler()) {
        handler()(BoxKind::Message, shown);
        return id;
    }
    if (!qb::kit::canShowWindows()) {
        qWarning().noquote() << "xNotice:" << shown;
        return id;
    }
    // One notice at a time: a new one closes the one before it.
    if (openNotice()) openNotice()->close();
    auto* form = new TFormZNMessage;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setModal(false);
    form->Message = shown;
    // The window that takes the keys next (the list being opened when it
    // came) would cover it, in its own layer: it is put in front of that one,
    // once; later the user chooses what stands in front. Never in front of a
    // modal window, which has the keys of the whole program, the notice's
    // close button included.
    auto* watch = new QObject(form);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watch, [form, watch](QWindow* focus) {
        if (!focus || focus == form->windowHandle()) return;
        if (form->isVisible() && !QApplication::activeModalWidget()) form->raise();
        // Removing the watcher is what limits this to one time. deleteLater lets the running slot
        // finish before its connection is destroyed.
        watch->deleteLater();
    });
    form->show();
    openNotice() = form;
    openNoticeId() = id;
    return id;
}

void xCloseNotice(int id) {
    // The number must match the open notice: once notice 2 has replaced notice 1, closing 1 does
    // nothing.
    if (id != 0 && id == openNoticeId() && openNotice()) openNotice()->close();
}

bool xMessageYN(const QString& text) {
    if (handler()) return handler()(BoxKind::Question, text);
    if (!qb::kit::canShowWindows()) {
        qWarning().noquote() << "xMessageYN (answered no):" << text;
        return false;
    }
    TFormZNMessageYN form;
    form.Message = text;
    // Any result other than ResultYes counts as no.
    return form.exec() == TFormZNMessageYN::ResultYes;
}

void xSystemMessage(const QString& text, const QString& caption) {
    if (handler()) {
        handler()(BoxKind::Message, text);
        return;
    }
    if (!qb::kit::canShowWindows()) {
        qWarning().noquote() << caption << ":" << text;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString xDBErrorText() {
    return QStringLiteral("데이타베이스파일의 조작에 문제가 발생하였습니다.\r"
                          "\r"
                          "임의의 자료가 강제로 삭제되었거나 다른 원인으로 인하여 찾지를 못합니다.\r"
                          "현재 작업중이던 내용을 기록하시어 고객지원팀 홈페이지(www.haesoldam.co.kr)에\r"
                          "문의하십시오\r"
                          "\r"
                          "프로그램이 설치되어있는 폴더자체를 압축하여 홈페이지-수리센터로\r"
                          "보내주시면 신속한 문제해결이 가능합니다.\r"
                          "\r");
}

bool xDBErrorMessage(bool ask) {
    if (!ask) return xMessage(xDBErrorText());
    // The answer is inverted: yes to carrying on returns false, no returns true. Without the
    // question the result is xMessage's constant true.
    return !xMessageYN(xDBErrorText() + QStringLiteral("문제발생을 무시하고 계속작업을 하시겠습니까 ?"));
}

QString xRecordChangedText() {
    return QStringLiteral("다른 사용자가 그 사이에 이 자료를 고쳤으므로 저장하지 않았습니다.\r\r"
                          "저장된 자료를 불러오시겠습니까 ?\r\r"
                          "\"예\"를 선택하면 저장된 자료를 불러오고 입력하신 내용은 버려집니다.\r"
                          "\"아니오\"를 선택하면 입력하신 내용을 그대로 두고 창에 남습니다.");
}

bool xRecordChangedReload() {
    return xMessageYN(xRecordChangedText());
}

QString xRecordDeletedText() {
    return QStringLiteral("다른 사용자가 이 자료를 삭제하였습니다");
}

bool xRecordDeletedMessage() {
    return xMessage(xRecordDeletedText());
}

QString xChangedActText(const QString& act) {
    // The act is joined directly to "하시겠습니까?", so it must be a noun that takes that ending, such
    // as "삭제".
    return QStringLiteral("다른 사용자가 그 사이에 이 자료를 고쳤습니다. 그래도 ") + act +
           QStringLiteral("하시겠습니까?");
}

QString xChangedDeleteText() {
    return xChangedActText(QStringLiteral("삭제"));
}

bool xChangedDeleteQuestion() {
    return xMessageYN(xChangedDeleteText());
}

bool xChangedActQuestion(const QString& act) {
    return xMessageYN(xChangedActText(act));
}

namespace qb::kit {

ShownSave saveShown(const std::function<void()>& save) {
    // Only the two record conflicts are handled here; any other exception passes on to the caller.
    try {
        save();
    } catch (const RecordDeleted&) {
        xRecordDeletedMessage();
        return ShownSave::Deleted;
    } catch (const RecordChanged&) {
        return xRecordChangedReload() ? ShownSave::Reload : ShownSave::Keep;
    }
    return ShownSave::Saved;
}

bool saveShown(const std::function<void()>& save, const std::function<void()>& reload) {
    const ShownSave outcome = saveShown(save);
    // A reload still returns false, because the user's input was not saved. An exception from
    // reload reaches the caller.
    if (outcome == ShownSave::Reload) reload();
    return outcome == ShownSave::Saved;
}

} // namespace qb::kit

QString xNoSupText() {
    return QStringLiteral("관리자 권한이 없습니다. 전산관리자에게 문의하여 관리자 권한여부를\r"
                          "확인하십시오.  시스템에 영향을 미치는 중요한 기능에 대해서는\r"
                          "관리자만이 조작이 가능합니다");
}

QString xNoCosText() {
    return QStringLiteral("금전관리 사용권한이 없습니다.\r"
                          "전산관리자에게 문의하여 권한여부를 확인하십시오.");
}

QString xSettingsNotWrittenText(const QString& file) {
    // The folders as they are spelt on disk, not as the settings keep them.
    QString text = QStringLiteral("설정을 저장할 수 없습니다.\r\r") + QDir::cleanPath(qb::paths::native(file));
    // An error of 0 leaves the reason line out.
    if (const int error = qb::iniWriteError()) text += QStringLiteral("\r사유 : ") + qb::fileio::failureReason(error);
    return text + QStringLiteral("\r\r파일이 읽기전용은 아닌지, 폴더에 쓰기 권한이 있는지 확인하세요.");
}

bool xSettingsWritten(bool written, const QString& file) {
    // The result is passed through unchanged, so a caller can wrap the write itself and still act
    // on a failure.
    if (!written) xMessage(xSettingsNotWrittenText(file));
    return written;
}

bool xNoSupMessage() {
    // This returns xMessage's constant true, which says nothing about the user's rights.
    return xMessage(xNoSupText());
}
bool xNoCosMessage() {
    return xMessage(xNoCosText());
}
