#pragma once
// A data folder that goes away while the program runs (a network share that
// drops, a folder renamed) and comes back, for the tests of what the windows
// do meanwhile. Files the program holds open stay open, as they do then.
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

class GoneFolder {
  public:
    explicit GoneFolder(QString folder)
        : m_folder(std::move(folder)), m_away(m_folder + QStringLiteral("-away")) {
        EXPECT_TRUE(QDir().rename(m_folder, m_away)) << m_folder.toStdString();
    }
    ~GoneFolder() { back(); }
    // The folder is there again.
    void back() {
        if (m_back) return;
        m_back = true;
        EXPECT_TRUE(QDir().rename(m_away, m_folder)) << m_folder.toStdString();
    }

  private:
    QString m_folder;
    QString m_away;
    bool m_back = false;
};
