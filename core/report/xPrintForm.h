#pragma once
// Report templates: the text layouts <data>\sys\<name>.TXT (code page 949)
// that every text report prints from, and the filling of their placeholders.
//
// A template line holds dot keywords (".DATE", ".H01" ...) where a value goes;
// xReplaceFields puts the values in while keeping the columns of the layout.
// Widths are counted in CP949 bytes and a double-byte character is never cut.

#include <QList>
#include <QString>
#include <QStringList>

// One replacement entry: the keyword as written in the template, the text to
// put in its place, and the column caption used when the row goes to Excel.
struct aReplaceItem {
    QString Placeholder;
    QString Value;
    QString Caption;
    // A number grown wider than its keyword (a sequence number past its
    // column) keeps one blank before the text right after it, rather than
    // taking the last blank and running into that text.
    bool Apart = false;
};
using aReplaceItems = QList<aReplaceItem>;

// The ".SEQ" entry of a list's row: the number right-aligned in `width`
// columns, and as wide as it needs to be beyond them (Apart).
aReplaceItem xSeqItem(qint64 seq, int width);

// The longest template line kept from the file, and the longest line after a
// directive code was appended to it (bytes).
constexpr int PrintFormReadWidth = 254;
constexpr int PrintFormLineWidth = 255;

// <data>\sys\<name>, with ".TXT" appended when the name holds no ".".
QString xPrintFormPath(const QString& name);

// The widest of the lines last loaded from the template file by
// xLoadPrintForm (CP949 bytes, trailing blanks left out); 0 when none was.
// The print dialog measures the page against it before anything is printed.
int xPrintFormWidth(const QString& fileName);

// Fills lines[0 .. lastIndex] from the template file (the list is resized to
// lastIndex + 1 entries). Missing lines become empty texts; lines past the
// last entry are not read. ".FCUT" and ".WCUT" directives are moved to later
// lines as "#FCUT" / "#WCUT". When the file is missing, and no template of the
// program's own by that name can be installed, the user is told how to get it
// and the result is false with the list left as it was.
bool xLoadPrintForm(const QString& fileName, QStringList& lines, int lastIndex);

// The template line with the entries applied in order (case-insensitive
// keywords). A shorter value is padded to the keyword's width; a longer one
// takes the blanks after the keyword when there are enough (all but one
// before text for an entry kept Apart), else the rest of the line shifts
// right. With `blank` every keyword becomes blanks.
QString xReplaceFields(const QString& line, const aReplaceItems& entries, bool blank = false);

// Templates of the program's own live as resources under PrintFormResources;
// each is copied (as CP949) into the data folder's sys folder only when that
// file is missing: a shop's own layouts are never overwritten. True when the
// file exists afterwards.
inline constexpr const char* PrintFormResources = ":/printforms/";
bool xInstallPrintForm(const QString& fileName);
