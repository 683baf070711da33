#pragma once
// The company card's settings of this PC: <program>\LOG\CORPMAIN.INI [SET].
// The card reads them with its own defaults; the settings window shows and
// stores them with defaults of its own (a club's words), so that saving an
// untouched window keeps those words without using them until ticked.
//
// Fields are named by the two digits of their field: "07" ZNM07, "04" ZNM04,
// "01" ZNM01, "09" ZNC09, "12" ZNC12, "13" ZNC13, "20" ZNC20, "14" ZNC14,
// "15" ZNC15, "41" ZNC41, "43" ZNC43, "42" ZNC42, "44" ZNC44.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qb::company {

struct CorpCardSettings {
    enum class Defaults { Card, Window };

    bool NoZip = false;  // NOZIP: postcode boxes without their mask
    bool GoMemo = false; // GoMemo: Alt+M and the notepad start on a new first line
    bool AddPic = false; // AddPic: the picture window follows every record shown
    bool CorpMode = false;  // CCorpMode: the main window uses CorpWord
    QString CorpWord;       // FCorpMode
    QHash<QString, bool> Own;        // CHKxx: the field's caption is its own word
    QHash<QString, QString> Word;    // FLDxx
    QHash<QString, bool> Hangul;     // HANxx: the box starts in Hangul
    QHash<QString, bool> Duplicates; // DUPxx: checked on a new company

    static CorpCardSettings Read(Defaults defaults);
    // Every key, check boxes as "Y" or "N". False when the file cannot be written.
    bool Write() const;

    // The caption a field's label shows.
    QString Caption(const QString& field) const;

    // The field digits of the caption rows (07 .. 44), of the input-mode rows
    // (09 .. 44) and of the duplicate checks (01 13 12 27 28 34 35).
    static const QStringList& CaptionFields();
    static const QStringList& HangulFields();
    static const QStringList& DuplicateFields();
    // A field's caption when it has none of its own.
    static QString DefaultCaption(const QString& field);
    // The field's full name ("ZNC09") for its two digits.
    static QString FieldName(const QString& field);
};

} // namespace qb::company
