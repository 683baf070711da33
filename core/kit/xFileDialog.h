#pragma once
// The file dialogs: choosing a file to read or a name to save under. Tests
// answer them through FileDialogScript, so no test waits on a dialog.
//
// Filters are given the way the program states them, "Excel Files
// (*.XLS)|*.XLS" (description and pattern pairs separated by "|"); patterns
// match names whatever their case.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The file chosen to read, starting in `folder`; empty when cancelled. The
// dialog starts on the filter described `startFilter` ("모든문서"), or on the first.
QString xOpenFileDialog(QWidget* parent, const QString& folder, const QString& defaultExt,
                        const QString& filter, const QString& startFilter = QString());
// The name chosen to save under, proposed as `fileName` in `folder`; empty
// when cancelled. A name typed without an extension gets `defaultExt`. The
// dialog does not ask about an existing file: the caller does.
QString xSaveFileDialog(QWidget* parent, const QString& folder, const QString& fileName,
                        const QString& defaultExt, const QString& filter);

namespace qb::kit {

struct FileDialogRequest {
    bool save = false;
    QString folder;
    QString fileName; // the proposed name (save dialogs)
    QString defaultExt;
    QString filter;
    QString startFilter; // the description of the filter shown first; empty: the first
};

// Answers a dialog in place of the real one: the chosen path, or empty.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

// For tests: queued answers (an empty one cancels), the requests seen. A
// dialog with no answer left is cancelled. It installs itself for its lifetime.
class FileDialogScript {
  public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    FileDialogScript& answer(const QString& path);
    const QList<FileDialogRequest>& requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }

  private:
    QList<QString> m_answers;
    QList<FileDialogRequest> m_requests;
    FileDialogHandler m_previous;
};

} // namespace qb::kit
