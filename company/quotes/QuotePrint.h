#pragma once
// QuotePrint: what a printed quotation says, apart from how it is drawn.
//
// The settings of this PC (<program>\LOG\ZNGJ.INI [ZNGJ]): the layout and
// the supplier block. The supplier starts blank; a key that is missing, or
// holds a sample word an earlier version wrote ("업체명", "000-00-00000"),
// reads blank, so that what the window shows is what prints.
//
// Layouts "0" to "2" are text templates (ZNPRT#E0.TXT ... #E2.TXT) filled
// through placeholders; "3" and "4" are our own A4 pages, whose labels are
// filled here and drawn by TFormZNGJQuick. Every amount prints whole.

#include "company/quotes/QuoteRecords.h"
#include "core/report/xPrintForm.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace qb::company {

struct QuoteSettings {
    QString form = QStringLiteral("0"); // SGS_GFORM
    QString frNo, frComp, frName, frAddr1, frAddr2, frUp, frJong, frTel, frFax, frDam;
};

// The keys of [ZNGJ] with the window's defaults, in the window's order.
struct QuoteSettingKey {
    const char* key;
    const char* caption; // on the supplier page
    int length;
    const char* def;
};
const QList<QuoteSettingKey>& QuoteSupplierKeys();
QString QuoteSettingsFile();
QuoteSettings LoadQuoteSettings();
// Writes every key; false when the file cannot be written.
bool SaveQuoteSettings(const QuoteSettings& s);
// The supplier values in key order (SGS_FRNO ... SGS_FRDAM).
QStringList QuoteSupplierValues(const QuoteSettings& s);
void SetQuoteSupplierValues(QuoteSettings& s, const QStringList& values);
// True while neither the supplier's number nor its name is saved.
bool QuoteSupplierMissing(const QuoteSettings& s);

// The captions of the layout list, item n for SGS_GFORM n.
QStringList QuoteLayoutCaptions();
// The template of a text layout ("0" to "2"), and the one layout "4" wants
// present; empty for any other value.
QString QuoteTemplateName(const QString& form);

// The current quotation's header as the text layouts and pages read it.
struct QuoteHeader {
    QString number; // ZNGJ01 as stored
    QString date;   // ZNGJ02
    QString buyer;  // ZNGJ04 as stored
    QString person; // ZNGJ05 as stored
    qint64 net = 0, vat = 0, total = 0;
    qint64 rate = 0; // ZNGJ09
    QString rule;    // ZNGJ12, trimmed
    QString note;    // ZNGJ88
};
QuoteHeader QuoteHeaderOf(const tables::DataSet& quotes);
// Lines 1 to `count` of a note (missing lines blank).
QStringList QuoteNoteLines(const QString& note, int count);

// The placeholders of the text layouts for a quotation and its printed rows.
aReplaceItems QuoteTextItems(const QuoteHeader& h, const QList<QuotePrintRow>& rows, const QuoteSettings& s);
// The template lines of a quotation: lines up to the first holding ".EOF",
// each filled.
QStringList QuoteTextLines(const QStringList& form, const aReplaceItems& items);

// The labels of the A4 layouts ("3" and "4"): name to caption, one map per
// page. Rows past a page's room go to further pages, each repeating the
// heading.
inline constexpr int kQuoteRowsE3 = 11;
inline constexpr int kQuoteRowsE4 = 12;
using QuoteLabels = QMap<QString, QString>;
QList<QuoteLabels> QuoteFormPages(const QString& form, const QuoteHeader& h, const QList<QuotePrintRow>& rows,
                                  const QuoteSettings& s);
// The fixed supplier and remark texts of layout "4".
QStringList QuoteE4Remarks();

} // namespace qb::company
