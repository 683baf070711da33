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
// <data>\DOC, made when missing: where the files a user saves from a print
// (a text report, a PDF) are proposed, beside the data they come from.
QString xDataDocDir();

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
// blank default reads as "_"; a stored SORT of "0" reads as "1". The writes
// answer false when the file cannot be written.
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

// ---------------------------------------------------------------- tax-invoice settings
// TSGSet: the tax-invoice and statement settings of this PC (section [SGS] of
// <program>\LOG\ZNTYPE.INI) as the tax-document register reads them and hands
// copies to the entry window, the prints and the e-tax client. 48 text slots;
// 36 are read from the file, the others stay empty. Flags hold "Y" or "N".
struct TSGSet {
    std::array<QString, 48> Slots;

    // A slot by the name of its key.
#define QB_SGS_SLOT(key, n)                                                                                  \
    QString& key() { return Slots[n]; }                                                                      \
    const QString& key() const { return Slots[n]; }
    QB_SGS_SLOT(SGS_FRNO, 0)       // supplier's business registration number
    QB_SGS_SLOT(SGS_FRNOJONG, 1)   // supplier's sub-workplace number
    QB_SGS_SLOT(SGS_FRCOMP, 2)     // supplier's trade name
    QB_SGS_SLOT(SGS_FRNAME, 3)     // representative
    QB_SGS_SLOT(SGS_FRADDR1, 4)    // address, first part
    QB_SGS_SLOT(SGS_FRADDR2, 5)    // address, second part
    QB_SGS_SLOT(SGS_FRUP, 6)       // business type
    QB_SGS_SLOT(SGS_FRJONG, 7)     // business item
    QB_SGS_SLOT(SGS_FRCONTACT, 8)  // contact person
    QB_SGS_SLOT(SGS_FRMOBILE, 9)   // contact's mobile
    QB_SGS_SLOT(SGS_FREMAIL, 10)   // contact's e-mail
    QB_SGS_SLOT(SGS_HANName, 11)   // item names typed in Korean
    QB_SGS_SLOT(SGS_HANSpec, 12)   // specifications typed in Korean
    QB_SGS_SLOT(SGS_SFORM, 13)     // tax-invoice layout "1" to "5"
    QB_SGS_SLOT(SGS_GFORM, 14)     // statement layout "1" to "4"
    QB_SGS_SLOT(SGS_NODANS, 16)    // never print unit price and quantity
    QB_SGS_SLOT(SGS_ZEROHIDE, 17)  // a zero unit price or quantity printed blank
    QB_SGS_SLOT(SGS_ZEROBUGA, 18)  // a zero amount or VAT printed blank
    QB_SGS_SLOT(SGS_ORGDAN, 19)    // unit price printed as amount / quantity
    QB_SGS_SLOT(SGS_NEWDAN, 20)    // unit price printed as (amount + VAT) / quantity
    QB_SGS_SLOT(SGS_GDATE, 21)     // statement: trade date in the item column too
    QB_SGS_SLOT(SGS_DANOK, 22)     // tax invoice: item and specification in one column
    QB_SGS_SLOT(SGS_SEQOK, 23)     // tax invoice: document number not printed
    QB_SGS_SLOT(SGS_SLINEOK, 24)   // tax invoice: bottom-margin text printed
    QB_SGS_SLOT(SGS_SLINE, 25)     // tax invoice: bottom-margin text
    QB_SGS_SLOT(SGS_GLINEOK, 26)   // statement: bottom-margin text printed
    QB_SGS_SLOT(SGS_GLINE, 27)     // statement: bottom-margin text
    QB_SGS_SLOT(SGS_BUGAOK, 28)    // VAT is used
    QB_SGS_SLOT(SGS_BUGAPER, 29)   // VAT rate in per cent
    QB_SGS_SLOT(SGS_ChangeNo, 30)  // a saved document keeps its number
    QB_SGS_SLOT(SGS_DETOK, 32)     // several items: "Y" each line, "N" one summed line
    QB_SGS_SLOT(SGS_FRTEL1, 33)    // supplier's telephone
    QB_SGS_SLOT(SGS_GMISMODE, 42)  // statement: previous receivable and balance "0", "1", "2"
    QB_SGS_SLOT(SGS_GSPCOK, 43)    // statement: marker line after the last item
    QB_SGS_SLOT(SGS_SSPCOK, 44)    // tax invoice: marker line after the last item
    QB_SGS_SLOT(SGS_GTrmOK, 45)    // statement: item and specification close together
#undef QB_SGS_SLOT
};

// One key of [SGS] the register reads: its slot and the register's default.
struct TSGSetKey {
    int slot;
    const char* key;
    QString def;
};
// The 36 keys in slot order.
const QList<TSGSetKey>& xSgsKeys();
// Reads the 36 keys of <program>\LOG\ZNTYPE.INI [SGS] (keys without regard to
// case) with the register's defaults; creates <program>\LOG when missing.
TSGSet LoadSgsSettings();
// A text setting as the prints show it: a key left at its blank default reads
// "_", which stands for nothing and is printed as nothing.
QString xSgsPrinted(const QString& value);
// A stored text setting, read as blank when it holds a placeholder that an
// earlier version wrote in place of a typed value (a box's caption such as
// "담당자명", the sample number "000-00-00000").
QString xSgsStored(const QString& key, const QString& value);
// True while neither the supplier's registration number nor its name is
// saved: an invoice, statement or quotation would carry no supplier.
bool xSupplierMissing(const QString& number, const QString& company);
bool xSgsSupplierMissing(const TSGSet& settings);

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
// An amount typed into a box: its digits (separators, blanks and other characters
// dropped) with a leading "-" kept; 0 when none; clamped to 64 bits.
qint64 xStrToInt64(const QString& text);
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
// A telephone number read as a value: blank when it holds no digit after its
// area code or mobile prefix ("01 -", "01-", "    -", "02  -", "01"), as a
// box's mask leaves it when nothing was typed; else the text unchanged.
QString xPhoneValue(const QString& text);
bool xCheckBizNo(const QString& text);
// The VAT within a gross amount at ten per cent; a negative amount (a return)
// gives the negative of its magnitude's.
qint64 xVatOfTotal(qint64 amount);
// A gross amount entered alone (supply and VAT both still 0): the VAT within
// it (xVatOfTotal) and the supply the rest. False, nothing changed, when
// either was entered or the total is not above 0.
bool xSplitGross(qint64 total, qint64& supply, qint64& vat);
// Empty when the supply and the VAT add up to the total; otherwise the words
// of the difference, the amounts named by their boxes' captions.
QString xAmountsMismatch(qint64 supply, qint64 vat, qint64 total, const QString& supplyCaption,
                         const QString& vatCaption, const QString& totalCaption);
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
// The days of a month, for a date refused: "2026년 2월은 1일부터 28일까지입니다."
// (year 0: the month of any year, "2월은 1일부터 29일까지입니다.").
QString xMonthDaysText(int year, int month, int lastDay);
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
