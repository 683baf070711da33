#pragma once
// Helpers of the table-layer tests: a program folder of its own, the table
// environment the program runs with, settings of ZNUSER.INI.
#include "common/tempdir.h"
#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableOpen.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

// The program's folder in a scratch directory, which is also the data folder;
// the table environment as the main window sets it, with a short lock wait.
struct TablesFixture : ProgramDirFixture {
    qb::xbase::Environment saved = qb::xbase::environment();
    TablesFixture() {
        qb::xbase::Environment& env = qb::xbase::environment();
        env.hideDeleted = true;
        env.softSeek = true;
        env.lockWait = std::chrono::milliseconds(150);
    }
    ~TablesFixture() { qb::xbase::environment() = saved; }

    QString data() const { return dir.path(); }

    // <program>\LOG\ZNUSER.INI [SERVER] AutoSaveMode.
    void setAutoSave(const char* mode) {
        QDir().mkpath(path("LOG"));
        QFile f(path("LOG/ZNUSER.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[SERVER]\r\nAutoSaveMode=") + mode + "\r\n");
    }

    // Creates the empty table of a catalogue row in `folder` (the data folder
    // when empty).
    void create(QStringView name, const QString& folder = QString()) {
        const qb::tables::TableDef& def = qb::tables::table(name);
        const QString where = folder.isEmpty() ? data() : folder;
        QDir().mkpath(where);
        qb::tables::createTableFile(def, where + '/' + def.fileName());
    }
};

// A field of every record the data set lets through, in its current order,
// trailing blanks dropped.
inline QStringList columnOf(qb::tables::DataSet& ds, const QString& field) {
    QStringList list;
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        list << ds.fieldTrim(field);
    return list;
}

// The text of the error an action raises; empty when it raises none.
inline QString errorOf(const std::function<void()>& act) {
    try {
        act();
    } catch (const qb::Error& e) {
        return e.text();
    }
    return QString();
}

// The tags of a data set's index, in order, as "NAME=EXPR" with " desc".
inline QStringList tagList(qb::tables::DataSet& ds) {
    QStringList list;
    for (int i = 1; i <= ds.orders().tagCount(); ++i) {
        const qb::xbase::TagDesc t = ds.orders().tagDesc(i);
        list << QString::fromLatin1(t.name + '=' + t.keyExpr + (t.descending ? " desc" : ""));
    }
    return list;
}
