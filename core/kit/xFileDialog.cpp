/*
 * Both entry points fill a FileDialogRequest and pass it to ask(), which gives it to an installed
 * handler or else runs a QFileDialog. The handler lives in one static slot, so whoever replaces it
 * keeps the old one and puts it back. FileDialogScript does this in its constructor and
 * destructor, so nested scripts must end in reverse order.
 */
#include "core/kit/xFileDialog.h"

#include "core/kit/xDialogOwner.h"

#include <QFileDialog>

namespace qb::kit {

namespace {
FileDialogHandler& fileDialogHandler() {
    static FileDialogHandler h;
    return h;
}

// "Excel Files (*.XLS)|*.XLS" as Qt's name filters: "Excel Files (*.XLS *.xls)".
QStringList nameFilters(const QString& filter) {
    // Parts are taken in pairs, so a trailing description without a pattern is dropped and an
    // empty filter gives an empty list. "Data|*.XLS;*.csv" becomes "Data (*.XLS *.xls *.csv)": the
    // lower-case twin is added only where it differs.
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0) description = description.left(paren).trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns.append(p.trimmed());
            if (p.trimmed().toLower() != p.trimmed()) patterns.append(p.trimmed().toLower());
        }
        out.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

QString runDialog(QWidget* parent, const FileDialogRequest& r) {
    installDialogOwner();
    QFileDialog dialog(parent);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(r.folder);
    if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
    const QStringList filters = nameFilters(r.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // The " (" after the description makes the match cover the whole description: "Excel" does not
    // select "Excel Files (*.XLS *.xls)".
    for (const QString& f : filters)
        if (!r.startFilter.isEmpty() && f.startsWith(r.startFilter + QStringLiteral(" ("))) dialog.selectNameFilter(f);
    if (r.save && !r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString ask(QWidget* parent, const FileDialogRequest& r) {
    const FileDialogHandler& h = fileDialogHandler();
    return h ? h(r) : runDialog(parent, r);
}
} // namespace

FileDialogHandler setFileDialogHandler(FileDialogHandler h) {
    // The moved-from slot is assigned on the next line, before anything can call it.
    FileDialogHandler old = std::move(fileDialogHandler());
    fileDialogHandler() = std::move(h);
    return old;
}

FileDialogScript::FileDialogScript() {
    // The handler holds this object's address, which is why the class cannot be copied and the
    // destructor must take the handler out again.
    m_previous = setFileDialogHandler([this](const FileDialogRequest& r) {
        m_requests.append(r);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
}

FileDialogScript::~FileDialogScript() {
    setFileDialogHandler(std::move(m_previous));
}

FileDialogScript& FileDialogScript::answer(const QString& path) {
    m_answers.append(path);
    return *this;
}

} // namespace qb::kit

QString xOpenFileDialog(QWidget* parent, const QString& folder, const QString& defaultExt,
                        const QString& filter, const QString& startFilter) {
    qb::kit::FileDialogRequest r;
    r.folder = folder;
    r.defaultExt = defaultExt;
    r.filter = filter;
    r.startFilter = startFilter;
    return qb::kit::ask(parent, r);
}

QString xSaveFileDialog(QWidget* parent, const QString& folder, const QString& fileName,
                        const QString& defaultExt, const QString& filter) {
    // startFilter stays empty here, so no filter is preselected.
    qb::kit::FileDialogRequest r;
    r.save = true;
    r.folder = folder;
    r.fileName = fileName;
    r.defaultExt = defaultExt;
    r.filter = filter;
    return qb::kit::ask(parent, r);
}
