#pragma once
// xModule, file utilities: memo and list files, directory listings and the
// check of the component libraries (the help pages are in xModuleShell.h).
//
// Memo and list files are text files in code page 949 with CR LF line ends,
// as every PC of a shop writes them; file names may be given in the Windows
// form and are found case-insensitively.

#include "platform/fs/wholefile.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// One entry of a directory listing.
struct aDirectoryRecord {
    QString Name; // the entry's name, padded or cut to 32 (CP949 bytes, never inside a character)
    QString Kind; // "D" folder, "F" file
    qint64 Size = 0;
    QString Date; // last write, "YYYY.MM.DD"
    QString Time; // last write, "HH:MM"
    QString FullName; // the whole name, for a caller that opens the entry
};
using aDirectory = QList<aDirectoryRecord>;

// Saves the memo's lines into the file, creating its folder (one level) when
// missing. An empty memo writes nothing and leaves an existing file as it is:
// false. A file that cannot be written is false too.
bool xSaveMemo(QPlainTextEdit* memo, const QString& fileName);
// The same for a memo's text (lines ended by LF, CR LF or CR).
bool xSaveMemoText(const QString& text, const QString& fileName);
// A card's memo as the user left it: the text written as xSaveMemoText
// writes it, and a memo the user cleared empties its existing file (without
// one nothing is written). A file that holds the memo already is not
// written again. A file that cannot be written stays as it was; the outcome
// names it and why.
qb::fileio::Written xStoreMemo(const QString& text, const QString& fileName);
// Loads the file into the memo, or empties the memo when there is no file.
bool xLoadMemo(QPlainTextEdit* memo, const QString& fileName);
// Loads the file's lines; true when there is at least one. No file: empty, false.
bool xLoadList(QStringList& list, const QString& fileName);

// The entries matching a mask ("<folder>\*.DBF", "<folder>\*.*"), folders and
// hidden entries included, "." and ".." too when the mask matches them. Empty
// files are left out, and so are the new files of the whole-file writer
// (".NAME.<hex>.new"). Names are matched without regard to case, as the shops'
// file names were written on Windows.
void xReadDirectory(const QString& mask, aDirectory& list);

// Makes a component library usable. On this platform the component is served
// by the program itself (platform/seams/components.h): the file must be in
// place, and the component must be one this build serves. Tells the user the
// outcome; true when it is usable.
bool xRegisterDll(const QString& fileName);
// The same without a word: empty when the component is usable, otherwise why
// not, in the words xRegisterDll shows.
QString xRegisterDllFailure(const QString& fileName);
