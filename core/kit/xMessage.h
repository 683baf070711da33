#pragma once
// The program's message box and yes/no question, and the fixed messages built
// on them. Every message of the system goes through here, so tests script
// them in one place (MessageScript below) and no test ever waits on a window.

#include <QList>
#include <QString>

#include <functional>

// Shows the text in the message window (every "\" shown as "/"); always true.
bool xMessage(const QString& text);
// Shows the text in the message window without waiting for it: the program
// goes on while it is open (the calls that come meanwhile are shown). One
// such window at a time; a later text takes the place of the one open.
// Tests script it as a message. Answers the notice's number.
int xNotice(const QString& text);
// Closes the notice of that number when it is still open: what it said no
// longer holds. A later notice in its place stays.
void xCloseNotice(int id);
// Asks the text in the yes/no window; true for yes. No and the close box are no.
bool xMessageYN(const QString& text);
// The table-problem message. With ask, the question to go on is appended and
// the result is true when the user answers no (stop the work).
bool xDBErrorMessage(bool ask);
// A save met a record that another user changed since this window began its
// change: says so and asks whether to load the stored record (true; what was
// typed is dropped) or to stay in the window with what was typed (false).
bool xRecordChangedReload();
// A record the window showed that another user deleted meanwhile; always true.
bool xRecordDeletedMessage();
// A delete of a record that another user changed since the window showed it:
// true when the user deletes it all the same.
bool xChangedDeleteQuestion();
// The same question for another act on such a record ("배송취소").
bool xChangedActQuestion(const QString& act);
// A settings file that could not be written: says so, naming the file, and
// answers `written`. A settings window that gets false stays open with what
// was typed; a print's choices still serve the print at hand.
bool xSettingsWritten(bool written, const QString& file);
// No administrator right; always true.
bool xNoSupMessage();
// No right to the money ledgers; always true.
bool xNoCosMessage();

// The system's own message box (OK only) with a caption, for the parts of the
// program that show their messages there rather than in the message window.
// Tests script it like any other message (MessageScript records its text).
void xSystemMessage(const QString& text, const QString& caption);

// The fixed texts, for callers and tests that compare them.
QString xDBErrorText();
QString xRecordChangedText();
QString xRecordDeletedText();
QString xChangedDeleteText();
QString xChangedActText(const QString& act);
QString xNoSupText();
QString xNoCosText();
QString xSettingsNotWrittenText(const QString& file);

namespace qb::kit {

enum class BoxKind { Message, Question };

// How the save of a record a window showed ended.
enum class ShownSave {
    Saved,
    Deleted, // another user deleted it: the deleted-record message was shown
    Reload,  // another user changed it, and the user chose the stored record
    Keep     // another user changed it, and the user stays with the input
};
// Runs a save (which raises RecordDeleted or RecordChanged, having written
// nothing, when another user deleted or changed the record meanwhile) and
// asks the user what the outcome calls for. Every window that saves a record
// it showed goes through here; other errors pass on.
ShownSave saveShown(const std::function<void()>& save);
// As above for a window that shows the stored record again through `reload`
// when the user chose it; true when the save went in.
bool saveShown(const std::function<void()>& save, const std::function<void()>& reload);

// Answers a box in place of the real window: the text is what the window
// would show; the result is the answer to a question (ignored for a message).
using MessageHandler = std::function<bool(BoxKind kind, const QString& text)>;

// Installs a handler and returns the one it replaces; an empty handler brings
// the real windows back.
MessageHandler setMessageHandler(MessageHandler handler);

// A script for tests: queue answers, read back what was shown. It installs
// itself for its lifetime. A question asked with no answer left is answered
// no and counted in unanswered().
class MessageScript {
  public:
    struct Shown {
        BoxKind kind;
        QString text;
    };

    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& answer(bool yes);
    MessageScript& answers(std::initializer_list<bool> list);

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    int count() const { return int(m_shown.size()); }
    int unanswered() const { return m_unanswered; }
    int pending() const { return int(m_answers.size()); }
    void clear();

  private:
    QList<bool> m_answers;
    QList<Shown> m_shown;
    int m_unanswered = 0;
    MessageHandler m_previous;
};

} // namespace qb::kit
