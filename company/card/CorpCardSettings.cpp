/*
 * Keeps the company card's options in the [SET] section of CORPMAIN.INI and works out the caption
 * each label shows. One table of caption rows drives the rest: the field lists, the default
 * captions and the keys that Read() and Write() go through. Read() fills a settings object with
 * either the card's or the settings window's default words, and Write() puts every key back.
 * Caption() then picks between a field's default caption and its own word, depending on the
 * field's check box.
 */
#include "company/card/CorpCardSettings.h"

#include "core/module/xModule.h"
#include "platform/ini/inifile.h"

#include <QDir>

namespace qb::company {

namespace {

const QString kCorpSetSection = QStringLiteral("SET");

struct CorpCaptionRow {
    const char* field;
    const char* caption;    // without a word of its own
    const char* cardWord;   // FLD default of the card
    const char* windowWord; // FLD default of the settings window
};

// Row order matters: CaptionFields() returns the digits in this order, and HangulFields() drops
// the first three rows by position. A new row belongs after "01" unless it is to have no
// input-mode setting, and then that count must change too.
const CorpCaptionRow kCorpCaptionRows[] = {
    {"07", "*구분일자", "구분일자", "가입일자"}, {"04", "*고객분류", "고객분류", "회원분류"},
    {"01", "업 체 명", "업 체 명", "클 럽 명"},  {"09", "개업일자", "개업일자", "개업일자"},
    {"12", "년매출액", "년매출액", "년매출액"},  {"13", "종업원수", "종업원수", "종업원수"},
    {"20", "비고 - 1", "비고 - 1", "비고 - 1"},  {"14", "비고 - 2", "비고 - 2", "비고 - 2"},
    {"15", "비고 - 3", "비고 - 3", "비고 - 3"},  {"41", "기타 - 1", "기타 - 1", "기타 - 1"},
    {"43", "기타 - 2", "기타 - 2", "기타 - 2"},  {"42", "기타 - 3", "기타 - 3", "기타 - 3"},
    {"44", "기타 - 4", "기타 - 4", "기타 - 4"},
};

// A plain search through the rows; digits without a row, such as "27", give nullptr, which
// DefaultCaption() turns into an empty string.
const CorpCaptionRow* corpCaptionRow(const QString& field) {
    for (const CorpCaptionRow& r : kCorpCaptionRows)
        if (field == QLatin1String(r.field)) return &r;
    return nullptr;
}

IniFile corpSettingsFile() {
    // The folder is made before each use, for reading too, so that the first Write() on a PC has a
    // place for the file.
    QDir().mkpath(xProgramLogDir());
    return IniFile(xProgramLogFile(QStringLiteral("CORPMAIN.INI")));
}

QString corpYesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

const QStringList& CorpCardSettings::CaptionFields() {
    static const QStringList fields = [] {
        QStringList l;
        for (const CorpCaptionRow& r : kCorpCaptionRows)
            l << QLatin1String(r.field);
        return l;
    }();
    return fields;
}

const QStringList& CorpCardSettings::HangulFields() {
    // Leaves out "07", "04" and "01", the first three of the thirteen rows, so ten fields from
    // "09" to "44" keep an input-mode setting.
    static const QStringList fields = CaptionFields().mid(3);
    return fields;
}

const QStringList& CorpCardSettings::DuplicateFields() {
    // The digits stand for ZNM boxes here: "13" and "12" are the mobiles ZNM13 and ZNM12, while
    // the caption rows use the same digits for ZNC13 and ZNC12.
    static const QStringList fields = {"01", "13", "12", "27", "28", "34", "35"};
    return fields;
}

QString CorpCardSettings::DefaultCaption(const QString& field) {
    const CorpCaptionRow* r = corpCaptionRow(field);
    return r ? QString::fromUtf8(r->caption) : QString();
}

QString CorpCardSettings::FieldName(const QString& field) {
    static const QStringList own = {"07", "04", "01", "13", "12", "27", "28", "34", "35"};
    return (own.contains(field) ? QStringLiteral("ZNM") : QStringLiteral("ZNC")) + field;
}

CorpCardSettings CorpCardSettings::Read(Defaults defaults) {
    const IniFile ini = corpSettingsFile();
    const bool window = defaults == Defaults::Window;
    // Only an exact "Y" switches an option on; "N", "1" or a small "y" all read as off. `def` is
    // the answer for a key the file does not have.
    const auto on = [&](const QString& key, const char* def) {
        return ini.readString(kCorpSetSection, key, QLatin1String(def)) == QLatin1String("Y");
    };
    CorpCardSettings s;
    s.NoZip = on(QStringLiteral("NOZIP"), "N");
    s.GoMemo = on(QStringLiteral("GoMemo"), "N");
    s.AddPic = on(QStringLiteral("AddPic"), "N");
    s.CorpMode = on(QStringLiteral("CCorpMode"), "N");
    s.CorpWord = ini.readString(kCorpSetSection, QStringLiteral("FCorpMode"),
                                window ? QStringLiteral("병원") : QStringLiteral("업체"));
    for (const CorpCaptionRow& r : kCorpCaptionRows) {
        const QString f = QLatin1String(r.field);
        // Off by default, so a word that comes from the window's defaults stays unused until its
        // box is ticked.
        s.Own[f] = on(QStringLiteral("CHK") + f, "N");
        s.Word[f] = ini.readString(kCorpSetSection, QStringLiteral("FLD") + f,
                                   QString::fromUtf8(window ? r.windowWord : r.cardWord));
    }
    // Input mode and duplicate checks start as "Y", unlike the options above: without a file they
    // are on.
    for (const QString& f : HangulFields())
        s.Hangul[f] = on(QStringLiteral("HAN") + f, "Y");
    for (const QString& f : DuplicateFields())
        s.Duplicates[f] = on(QStringLiteral("DUP") + f, "Y");
    return s;
}

bool CorpCardSettings::Write() const {
    IniFile ini = corpSettingsFile();
    bool ok = ini.writeString(kCorpSetSection, QStringLiteral("NOZIP"), corpYesNo(NoZip));
    // The write stands before `&& ok`, so the remaining keys are still written after one has
    // failed, and a single failure still makes the result false.
    ok = ini.writeString(kCorpSetSection, QStringLiteral("GoMemo"), corpYesNo(GoMemo)) && ok;
    ok = ini.writeString(kCorpSetSection, QStringLiteral("AddPic"), corpYesNo(AddPic)) && ok;
    ok = ini.writeString(kCorpSetSection, QStringLiteral("CCorpMode"), corpYesNo(CorpMode)) && ok;
    ok = ini.writeString(kCorpSetSection, QStringLiteral("FCorpMode"), CorpWord) && ok;
    for (const QString& f : CaptionFields()) {
        ok = ini.writeString(kCorpSetSection, QStringLiteral("CHK") + f, corpYesNo(Own.value(f))) && ok;
        ok = ini.writeString(kCorpSetSection, QStringLiteral("FLD") + f, Word.value(f)) && ok;
    }
    // The fallback is true here and for the duplicate checks, as in Read(), so an object that was
    // never filled writes "Y" for these keys.
    for (const QString& f : HangulFields())
        ok = ini.writeString(kCorpSetSection, QStringLiteral("HAN") + f, corpYesNo(Hangul.value(f, true))) && ok;
    for (const QString& f : DuplicateFields())
        ok = ini.writeString(kCorpSetSection, QStringLiteral("DUP") + f, corpYesNo(Duplicates.value(f, true))) && ok;
    return ok;
}

QString CorpCardSettings::Caption(const QString& field) const {
    if (!Own.value(field)) return DefaultCaption(field);
    // The starred captions open their pickers whatever they are called.
    const bool picker = field == QLatin1String("07") || field == QLatin1String("04");
    // The star is put in front again because the stored word has none: "07" with its own word
    // "가입일자" shows "*가입일자", and "09" shows its word alone. A blank word leaves an empty caption,
    // or just the star.
    return (picker ? QStringLiteral("*") : QString()) + xTrim(Word.value(field));
}

} // namespace qb::company
