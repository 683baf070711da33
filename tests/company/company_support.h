#pragma once
// A data folder (the program's folder) with the tables the company windows
// use, the messages scripted, and windows driven as the operator drives them.
#include "core/kit/kit_test_util.h"
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using qb::tables::DataSet;

struct CompanyFixture : TablesFixture {
    qb::kit::MessageScript messages;
    CompanyFixture() {
        for (const char* table : {"HJDOC", "ZNDOC", "QBM", "ZNC"})
            create(QString::fromLatin1(table));
    }
};

// A box emptied and filled as the user types it.
inline void typeInto(TxEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// Runs a modal window: `act` runs once it is shown; a window `act` left open is
// closed. Returns what exec() returned.
template <typename W> int runModal(W& window, const std::function<void(W&)>& act) {
    QTimer::singleShot(0, [&] {
        activate(&window);
        act(window);
        if (window.isVisible()) window.reject();
    });
    return window.exec();
}

// A folder that nobody may write into, root included (the immutable flag where
// the tests run as root). Skips the test where neither can be had.
struct ReadOnlyFolder {
    QString path;
    bool immutable = false;
    bool ready = false;
    explicit ReadOnlyFolder(const QString& folder) : path(folder) {
        QDir().mkpath(path);
        if (::geteuid() != 0) {
            ready = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        immutable = setFlag(true);
        ready = immutable;
    }
    ~ReadOnlyFolder() {
        if (immutable) setFlag(false);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool setFlag(bool on) const {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
};
