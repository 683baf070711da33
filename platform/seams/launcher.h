#pragma once
// Opening things outside the program: a web page or a document in the desktop's
// own application (the shell's "open"), or another program of ours. Tests put a
// recorder in place of the desktop here, so nothing is really started.

#include <QString>
#include <QStringList>

#include <functional>

namespace qb {

class Launcher {
  public:
    // A web address or a file, in the application the desktop chooses for it.
    // False when it could not be handed over.
    static bool open(const QString& target);
    // A program, detached, with the given arguments and the current folder as
    // its working folder. False when it could not be started.
    static bool start(const QString& program, const QStringList& arguments = {});
    // A text file in the desktop's text editor (report templates, text reports).
    static bool edit(const QString& file);

    enum class Kind { Open, Start, Edit };
    // Tests: every request goes to `source` instead, which answers success.
    using Source = std::function<bool(Kind kind, const QString& target, const QStringList& arguments)>;
    static void setSource(Source source);
    static void reset();
};

} // namespace qb
