#pragma once
// INI files with the behaviour of the Windows profile functions the program was
// written against: CP949 text, section and key names compared without regard
// to case, values trimmed and a pair of surrounding quotes stripped on read,
// a missing file, section or key reading as the default, and a write that
// keeps every other line of the file byte for byte.
//
// Nothing is cached: every call reads the file as it is now (the shared
// <data>\LOG files are written by several PCs), and a write reaches the file
// before the call returns. A write holds an exclusive lock over its read-modify-
// write, so two processes changing one file lose neither change.

#include <QString>
#include <QStringList>

namespace qb {

class IniFile {
public:
    // The path may use either separator; it is found case-insensitively.
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Integer as Delphi reads it: decimal with an optional sign, or hex as
    // "$FF" / "0xFF"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    // False when the file cannot be written (its folder is missing, no rights).
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

private:
    QString m_path;
};

// Several keys of one section in one pass, with one lock.
struct IniEntry {
    QString key;
    QString value;
};
bool writeIniEntries(const QString& path, const QString& section, const QList<IniEntry>& entries);

} // namespace qb
