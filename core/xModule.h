#pragma once
// xModule: the shared procedure library. Settings stores, user rights and the
// text, number and date procedures every window relies on.
//
// Texts are QStrings in memory; where a procedure counts lengths, positions or
// widths it counts bytes of code page 949 (a Hangul syllable is two bytes) and
// it never cuts a double-byte character in two. Positions are 1-based.

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

using aString99 = std::array<QString, 99>;

// Two address strings.
struct aGuestData {
    QString Addr1;
    QString Addr2;
};

// ---------------------------------------------------------------- folders
// <program> with its trailing separator, and files of its LOG folder.
QString xProgramDir();
QString xProgramLogDir();
QString xProgramLogFile(const QString& name);
// <data>\LOG and its files.
QString xDataLogDir();
QString xDataLogFile(const QString& name);

// ---------------------------------------------------------------- settings
// The data folder, upper-cased (names are found without regard to case).
QString xServerName();
// The same folder as the settings hold it, in the case it was typed: the name
// a data folder is created under.
QString xServerFolder();
bool xAutoSave();
bool xPassNoUse();
QString xUserName();
QString xUserID();
bool xRightAdd();
bool xRightRep();
bool xRightDel();
bool xRightPrt();
bool xRightSup();
bool xRightCos();

// Per-window strings in <program>\LOG\ZNSTRING.INI. Reads are upper-cased; a
// blank default reads as "_"; a stored SORT of "0" reads as "1".
QString xReadString(const QString& section, const QString& key, const QString& def);
bool xWriteString(const QString& section, const QString& key, const QString& value);
// Per-window integers in <program>\LOG\ZNFOUND.INI [SET].
int xReadFound(const QString& key);
bool xWriteFound(const QString& key, int value);

// A window's background colour as a Windows colour value ($BBGGRR).
quint32 xReadColor();
// The twelve automatic colours and the fixed grey.
extern const std::array<quint32, 12> xAutoColors;
constexpr quint32 xFixedColor = 0xEBEBEB;

// Window placement. The stored record is read by xReadPositionRecord and
// corrected for the screen by xCorrectPosition; the window kit applies it.
struct PositionRecord {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};
// Reads ZNPOSITION.INI [key]; without <program>\LOG the defaults and the
// window's present size (the folder is not created).
PositionRecord xReadPositionRecord(const QString& key, int defTop, int defLeft, QSize present);
// The off-screen correction: top 100 when top + 40 passes the screen height,
// left 10 when left + 10 passes its width, then negatives become 0.
PositionRecord xCorrectPosition(PositionRecord rec, QSize screen);
// Writes TOP, LEFT, HEIGHT, WIDTH under [key] of ZNPOSITION.INI.
bool xWritePositionRecord(const QString& key, const PositionRecord& rec);

// Grid column layouts in <program>\LOG\<name>.INI, as data.
struct GridColumnLayout {
    QString field;
    int width = 0;
    char align = 'L'; // 'L', 'R' or 'C'
};
struct GridLayout {
    QList<GridColumnLayout> columns;
    int fontSize = 9;
    QString fontName;
};
// Applies the stored layout (when [VAR] STA is "GO") to the grid's present
// one, marks the file "GO" and reads the font; the result is what the grid
// shows afterwards.
GridLayout xLoadGridLayout(const QString& name, const GridLayout& present);
bool xSaveGridLayout(const QString& name, const GridLayout& layout);
bool xResetGrid(const QString& name);

// ---------------------------------------------------------------- text
// Fill characters of code 0 mean a blank.
QString xCenter(const QString& text, int width);
QString xPadRight(const QString& text, int length, char fill = ' ');
QString xPadLeft(const QString& text, int length, char fill = ' ');
template <typename T> T xIfThen(bool condition, const T& ifTrue, const T& ifFalse) {
    return condition ? ifTrue : ifFalse;
}
QString xSpace(int count);
QString xRepeat(const QString& text, int count);
bool xIsBlank(const QString& text);
QString xIntToStrPad(qint64 number, int length, char fill = ' ');
QString xFloatToStrPad(int length, char fill, double value);
// Splits off a first piece of at most `count` bytes from position `from`;
// line breaks in it do not count toward the length.
void xSplitText(const QString& text, int from, int count, QString& rest, QString& first);
QString xCopyPad(const QString& text, int from, int count);
QString xReplace(const QString& text, const QString& oldText, const QString& newText);
QString xDigits(const QString& text, bool keepSign = false);
QString xFormat(const QString& text, const QString& mask);
QString xFormatNumber(const QString& text, const QString& mask);
QString xFormatMask(const QString& text, const QString& mask);
int xStrToInt(const QString& text);
double xStrToFloat(const QString& text);
inline int xMax(int a, int b) { return a > b ? a : b; }
QString xNextNo(const QString& text);
QString xWrap(const QString& text, int width);
QString xWrapLines(const QString& text, int width);
QString xBrToLines(const QString& text, int width);
// The lines of a memo, each trimmed, joined, then wrapped to `width`.
QString xLinesText(const QStringList& lines, int width);
QString xMemoToText(const QString& text, int width);
QString xControlText(const QString& text);
int xLength(const QString& text);
bool xIsDigits(const QString& text);
int xCount99(const aString99& list);
QString xNumberToHangul(qint64 n);
QString xPhoneFormat(const QString& text);
bool xCheckBizNo(const QString& text);
qint64 xVatOfTotal(qint64 amount);
QString xWinVersion();

// ---------------------------------------------------------------- dates
QString xWeekday(const QDate& date);
QString xDateStr(const QDate& date);
// "YYYY.MM.DD" to a date; an impossible date gives the current date and time.
QDateTime xStrToDate(const QString& text);
int xYearOf(const QDate& date);
int xMonthOf(const QDate& date);
int xDayOf(const QDate& date);
QString xDaysInMonth(const QString& text);
QString xPrevMonth(const QString& text);
QString xNextMonth(const QString& text);
QString xElapsed(const QString& start, const QString& end);
QString xTimeDiff(const QString& time1, const QString& time2);
QString xParseDate(const QString& text);

// Trim as the program has always trimmed: blanks and control characters.
QString xTrim(const QString& text);
QString xTrimRight(const QString& text);
// Upper-cases the letters a to z only.
QString xUpperAscii(const QString& text);
