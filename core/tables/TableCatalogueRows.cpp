// The rows of the table catalogue. Field lists are in file order; text widths
// count CP949 bytes, and a field that holds state words is exactly as wide as
// its words, because readers compare the field as read, blanks included.

#include "core/tables/TableCatalogue.h"

namespace qb::tables {

namespace {

using xbase::FieldDesc;

// Width is in bytes, and a Hangul syllable takes two in CP949, so C("STAT", 4) holds a
// two-syllable word with no blanks left over.
FieldDesc C(const char* name, int width) {
    return FieldDesc{name, 'C', width, 0, 0};
}
// In an xBase number the width covers the sign, the point and the decimals as well: N("ZNM53", 12,
// 2) leaves nine places before the point. Without a third argument the field holds whole numbers.
FieldDesc N(const char* name, int width, int decimals = 0) {
    return FieldDesc{name, 'N', width, decimals, 0};
}
// The width is fixed at 10 because an xBase memo column keeps only a reference to the text; the
// text itself lies in the separate memo file, so its length is not limited here.
FieldDesc M(const char* name) {
    return FieldDesc{name, 'M', 10, 0, 0};
}

// A run of numbered fields: prefix + first..last written with `digits` digits.
QList<FieldDesc> run(const char* prefix, int first, int last, int digits, char type, int width) {
    QList<FieldDesc> list;
    // Both ends are included: run("ZNCOM", 2, 21, 2, 'C', 20) gives ZNCOM02 to ZNCOM21, twenty
    // fields of the same type and width. If first is greater than last the list stays empty. A
    // number with more digits than asked for is written in full, since rightJustified only pads
    // here.
    for (int n = first; n <= last; ++n)
        list.append(FieldDesc{QByteArray(prefix) + QByteArray::number(n).rightJustified(digits, '0'), type,
                              width, 0, 0});
    return list;
}

// A tag keyed on the field of its name, or on an expression.
TagDef T(const char* name) {
    return TagDef{name, name, false};
}
// An expression such as QBH05+QBH03 joins the fields at their full widths, blanks included, here
// 10 + 10 = 20 bytes. Records therefore sort by the first field and then by the second, and a
// search value must pad the first part to its width before the second is added.
TagDef T(const char* name, const char* expression) {
    return TagDef{name, expression, false};
}
// The third member of TagDef is the only difference from T: true turns the order round, so the
// highest key comes first.
TagDef Desc(const char* name) {
    return TagDef{name, name, true};
}
// The flag covers the whole joined key, so each part of the expression runs downwards; one part
// cannot go up while another goes down.
TagDef Desc(const char* name, const char* expression) {
    return TagDef{name, expression, true};
}

// Sets only what every table has. The kind flags, folder, provision, period and default order keep
// the values TableDef gives them until one of the wrappers below, or the caller, changes them. The
// order of the tags matters, because defaultOrder refers to a tag by its place in this list.
TableDef row(const char* name, const char* routine, const char* unit, int subsystem, QList<TagDef> tags,
             QList<FieldDesc> fields) {
    TableDef def;
    def.name = QString::fromLatin1(name);
    def.routine = QString::fromLatin1(routine);
    def.unit = QString::fromLatin1(unit);
    def.subsystem = subsystem;
    // Both lists arrive by value, so they can be moved into the definition; a caller that passes a
    // shared constant list keeps its own copy intact.
    def.tags = std::move(tags);
    def.fields = std::move(fields);
    return def;
}

// The fields of a table that hold telephone numbers.
TableDef phones(TableDef def, QList<QByteArray> fields) {
    // Replaces any earlier list. The names must be spelled exactly as in the table's own field
    // list, so renaming a telephone field means changing it in both places.
    def.phones = std::move(fields);
    return def;
}

// Takes and returns the definition by value, as the other wrappers do, so that calls can be
// nested, as in phones(rebuild(row(...))). Do not put it inside perPeriod, which writes the same
// flag again and would overwrite it.
TableDef rebuild(TableDef def) {
    def.kind.rebuild = true;
    return def;
}

// This flag lies on the definition itself and not in kind, so it can be combined with rebuild or
// perPeriod without either disturbing the other.
TableDef checkOnly(TableDef def) {
    def.checkOnly = true;
    return def;
}

TableDef openOnly(TableDef def) {
    def.kind.openOnly = true;
    // Tags count from 1, so 0 selects none of them and records come in the order they were
    // written. The tables wrapped this way have no tags at all.
    def.defaultOrder = 0;
    return def;
}

// The folder rule is an argument because shipped tables are not all looked for in the same way:
// the postal tables, the province tables and the courier codes each pass their own.
TableDef shipped(TableDef def, FolderRule folder) {
    def.kind.fixedFolder = true;
    def.folder = folder;
    def.provision = Provision::Shipped;
    return def;
}

TableDef perPeriod(TableDef def, PeriodRule period, bool honoursRebuild) {
    def.kind.perPeriod = true;
    // Assigned, not just switched on: honoursRebuild decides the flag whatever the definition
    // carried before. ZN<yyyy> is the one period table that passes false.
    def.kind.rebuild = honoursRebuild;
    def.folder = FolderRule::PeriodSubfolder;
    def.provision = Provision::PerPeriod;
    // The rule's values stand in the order of PeriodRule's members. For the first two period
    // tables the third value agrees with the digits in the row's name: 6 for DB<yyyymm>, 4 for
    // ZN<yyyy>.
    def.period = std::move(period);
    def.closesOpenDataSet = true;
    return def;
}

// ---------------------------------------------------------------- the product's tables

QList<FieldDesc> qbmFields() {
    // The ZNM fields mostly match the company and person tables in width, for instance ZNM82 with
    // 40 and ZNM83 with 50. ZNM55 does not: here it is 60 bytes of text, while ZNC and ZNM have a
    // three-digit number under that name, so values must not be copied between them by name alone.
    return {C("QBM01", 10), C("QBM02", 10), C("QBM03", 20), C("QBM04", 8),  C("QBM05", 10), C("QBM06", 10),
            C("QBM07", 8),  C("QBM21", 7),  C("QBM22", 40), C("QBM23", 50), C("QBM24", 14), C("QBM25", 14),
            C("QBM26", 14), N("QBM41", 10), N("QBM42", 6),  C("ZNM18", 34), C("ZNM39", 1),  C("ZNM49", 1),
            C("ZNM55", 60), C("ZNM80", 1),  C("ZNM81", 7),  C("ZNM82", 40), C("ZNM83", 50), C("ZNM99", 4)};
}

// QBH02 is exactly four bytes wide, the size of a state word in QBS, so an order's state compares
// equal without trimming. QBH01 has the same 16 bytes as QBD01.
QList<FieldDesc> qbhFields() {
    return {C("QBH01", 16), C("QBH02", 4),  C("QBH03", 10), C("QBH04", 5),  C("QBH05", 10), C("QBH06", 20),
            C("QBH07", 8),  C("QBH08", 10), C("QBH09", 60), C("QBH10", 8),  C("QBH31", 40), N("QBH32", 3),
            N("QBH33", 9),  N("QBH34", 7),  C("QBH41", 10), C("QBH42", 10), C("QBH43", 32), N("QBH44", 9)};
}

// The numbers in the names have gaps, such as no QBD04 and no QBD06 to QBD19, so a field's
// position must be taken from this list and never worked out from its name.
QList<FieldDesc> qbdFields() {
    return {C("QBD01", 16), C("QBD02", 4),  C("QBD03", 20), C("QBD05", 10), C("QBD20", 1),  C("QBD21", 7),
            C("QBD22", 40), C("QBD23", 50), C("QBD24", 14), C("QBD25", 14), C("QBD26", 14), C("QBD31", 40),
            N("QBD32", 3),  N("QBD33", 9),  N("QBD34", 6),  C("QBD35", 4),  C("QBD36", 6),  C("QBD37", 16),
            C("QBD38", 10), C("QBD41", 50), C("QBD42", 10), C("QBD43", 4),  C("QBD44", 50), C("QBD51", 20),
            C("QBD52", 14), C("QBD77", 16)};
}

// The six states the order rules rely on, with the window's notes and
// colours (Windows values, $BBGGRR) that tell them apart in the lists.
QList<FixedRow> qbsStates() {
    struct State {
        const char* seq;
        // Must take exactly four bytes in CP949, the width of STAT. A longer word would not fit
        // the column, and a shorter one would be read back with blanks behind it.
        QString word;
        QString note;
        // The lowest byte is red: 0xC0FFFF means blue C0, green FF and red FF, a pale yellow. Read
        // as $RRGGBB it would come out pale cyan.
        int background;
        int font;
    };
    // The longest notes take 19 bytes, five syllables, a blank and four syllables (10 + 1 + 8), so
    // they just fit the 20 bytes of BIGO. The largest colour, 0xFFE5CC, is 16770508 in decimal,
    // eight digits in a column of ten.
    const State states[] = {
        {"0001", QStringLiteral("접수"), QStringLiteral("접수상태 배송제외"), 0xC0FFFF, 0x000000},
        {"0002", QStringLiteral("입금"), QStringLiteral("입금상태 배송대상"), 0xCCFFCC, 0x000000},
        {"0003", QStringLiteral("후불"), QStringLiteral("미입금상태 배송대상"), 0xC0E0FF, 0x000000},
        {"0004", QStringLiteral("완결"), QStringLiteral("입금완료 배송완료"), 0xFFE5CC, 0x800000},
        {"0005", QStringLiteral("미결"), QStringLiteral("미입금상태 배송완료"), 0xE5CCFF, 0x000080},
        {"0006", QStringLiteral("취소"), QStringLiteral("주문취소"), 0xE0E0E0, 0x0000FF},
    };
    QList<FixedRow> rows;
    // Appended in SEQ order, so the order of the records and that of the SEQ tag agree. The keys
    // used here are the field names of QBS and must change along with them.
    for (const State& s : states)
        rows.append({{"SEQ", QString::fromLatin1(s.seq)},
                     {"STAT", s.word},
                     {"BIGO", s.note},
                     {"COLOR", s.background},
                     {"FCOLOR", s.font}});
    return rows;
}

void addProductTables(QList<TableDef>& list) {
    // Twelve tags, numbered by their place in the list. QBM41 and QBM42 are numbers sorted from
    // the highest down. A new tag belongs at the end, or the tags after it change their numbers.
    list << phones(row("QBM", "OpenQBM", "uLibQB", 2,
                       {T("QBM01"), T("QBM02"), T("QBM03"), T("QBM04"), T("QBM05"), T("QBM21"), T("QBM22"),
                        T("QBM24"), T("QBM25"), Desc("QBM41"), Desc("QBM42"), T("ZNM55")},
                       qbmFields()),
                   {"QBM24", "QBM25", "QBM26"});
    // QBH02 last: the receivables lists find the few orders of a state
    // through it; the tags before it keep their numbers.
    list << row("QBH", "OpenQBH", "uLibQB", 2,
                {T("QBH01"), T("QBH03"), T("QBH05", "QBH05+QBH03"), T("QBH08"), T("QBH41"), T("QBH02")},
                qbhFields());
    // Four telephone fields, all 14 bytes wide. QBD52 lies far from the other three in the record,
    // so the set has to be named and cannot be taken as a range.
    list << phones(row("QBD", "OpenQBD", "uLibQB", 2,
                       {T("QBD01"), T("QBD05"), T("QBD37"), T("QBD38"), T("QBD42"), T("QBD77")}, qbdFields()),
                   {"QBD24", "QBD25", "QBD26", "QBD52"});
    // Built in a local variable because initialRows has no wrapper of its own and must be set
    // before the definition is copied into the list.
    TableDef qbs = row("QBS", "OpenQBS", "uLibQB", 2, {T("SEQ"), T("STAT")},
                       {C("SEQ", 4), C("STAT", 4), C("BIGO", 20), N("COLOR", 10), N("FCOLOR", 10)});
    qbs.initialRows = qbsStates();
    list << qbs;
    // QBG and the three tables after it have the same shape: a three-byte code that is also a tag,
    // then a short text. QBG adds a number and a four-byte field.
    list << row("QBG", "OpenQBG", "uLibQB", 2, {T("QBG01"), T("QBG02")},
                {C("QBG01", 3), C("QBG02", 14), N("QBG03", 9), C("QBG04", 4)});
    list << row("QBC", "OpenQBC", "uLibQB", 2, {T("QBC01")}, {C("QBC01", 3), C("QBC02", 14)});
    list << row("QBB", "OpenQBB", "uLibQB", 2, {T("QBB01")}, {C("QBB01", 3), C("QBB02", 10)});
    list << row("QBP", "OpenQBP", "uLibQB", 2, {T("QBP01")}, {C("QBP01", 3), C("QBP02", 8)});
    // The first key is 10 + 4 + 10 = 24 bytes and skips QBT03; the second is 10 + 5 = 15 bytes.
    // QBT04 closes one key and opens the other, so a change to its width alters both.
    list << row("QBT", "OpenQBT", "uLibQB", 2, {T("QBT01", "QBT01+QBT02+QBT04"), T("QBT04", "QBT04+QBT05")},
                {C("QBT01", 10), C("QBT02", 4), C("QBT03", 14), C("QBT04", 10), C("QBT05", 5)});
}

// ---------------------------------------------------------------- the core's tables

void addCoreTables(QList<TableDef>& list) {
    // ZNEVENT belongs to unit uZNEvent, not uLibZN like the other rows here. Its tags stand on the
    // first and fifth fields, both 10 bytes wide.
    TableDef event = row("ZNEVENT", "OpenZNEVENT", "uZNEvent", 1, {T("ZNEVENT01"), T("ZNEVENT05")},
                         {C("ZNEVENT01", 10), C("ZNEVENT02", 5), C("ZNEVENT03", 3), C("ZNEVENT04", 4),
                          C("ZNEVENT05", 10), C("ZNEVENT06", 10), C("ZNEVENT07", 14)});
    event.kind.nameFromDataSet = true;
    list << event;

    // One column per code list; the n-th record holds the n-th entry of every list.
    list << openOnly(row(
        "ZNWITH", "OpenZNWITH", "uLibZN", 1, {},
        {C("HJM03", 44),     C("HJM04", 22),     C("HJM08", 22),     C("HJM10", 36),     C("HJM11", 36),
         C("HJM13", 36),     C("HJM14", 36),     C("HJM17", 8),      C("HJM19", 10),     C("HJM21", 36),
         C("HJM51", 24),     C("HJM52", 22),     C("ZNB0211", 12),   C("ZNB0212", 4),    C("ZNB022", 12),
         C("ZNC14", 40),     C("ZNC15", 40),     C("ZNM04", 10),     C("ZNM26", 14),     C("ZNLST03", 52),
         C("ZNMS04", 20),    C("XJ032", 6),      C("ZNFRONT06", 40), C("ZNFRONT09", 10), C("ZNFRONT11", 40),
         C("ZNFRONT13", 40), C("ZNFRONT14", 40), C("ZNFRONT15", 40), C("ZNFRONT16", 40), C("ZNCCM21", 20)}));

    // Users and their switches, encrypted by the engine with a fixed password.
    TableDef pass = openOnly(row("ZNPASS21", "OpenZNPASS21", "uLibZN", 1, {},
                                 {C("USERNAME", 10), C("USERID", 14), C("USERPASS", 14), C("USERADD", 4),
                                  C("USERREP", 4), C("USERDEL", 4), C("USERPRT", 4), C("USERCOS", 4),
                                  C("USERCMS", 4), C("USERSUP", 4), C("USERENA", 4)}));
    // Must be on the definition before it goes into the list, since the list receives a copy and a
    // later change to pass would not reach it.
    pass.password = "70395142";
    // No other row in the catalogue sets this flag.
    pass.commitFollowsAutoSave = true;
    list << pass;

    // The key is 10 + 5 = 15 bytes and runs downwards as a whole: the highest ZNBACK01 comes
    // first, and within it the highest ZNBACK02.
    list << row("ZNBACK", "OpenZNBACK", "uLibZN", 1, {Desc("ZNBACK01", "ZNBACK01+ZNBACK02")},
                {C("ZNBACK01", 10), C("ZNBACK02", 5), C("ZNBACK03", 30), C("ZNBACK04", 50), C("ZNBACK05", 8),
                 N("ZNBACK11", 8)});

    // ZIPCODE and POSTCODE have the same tags and many of the same field names, but not the same
    // widths: SIDO is 14 here and 4 there, DONG 8 here and 52 there. Each therefore has its own
    // field list.
    list << shipped(row("ZIPCODE", "OpenZIPCODE", "uLibZN", 1, {T("ZIPCODE"), T("ETC")},
                        {C("ZIPCODE", 7), C("SIDO", 14), C("GUGUN", 18), C("DONG", 8), C("DCODE", 12),
                         C("DNAME", 22), C("DR", 40), C("BNAME", 12), C("DDD", 3), C("ETC", 70)}),
                    FolderRule::ProgramZipcode);
    // Has a folder rule of its own, different from the one ZIPCODE uses.
    list << shipped(row("POSTCODE", "OpenPOSTCODE", "uLibZN", 1, {T("ZIPCODE"), T("ETC")},
                        {C("ZIPCODE", 7), C("SIDO", 4), C("GUGUN", 17), C("DONG", 52), C("BUNJI", 17),
                         C("DDD", 3), C("ETC", 70)}),
                    FolderRule::ProgramZipcodeIfZipcode);

    // The province tables that match a lot-number address to its road-name
    // address; all share the structure of ZIPSW.DBF.
    const QList<FieldDesc> province = {C("SIDO", 14),   C("GUGUN", 20), C("DONG", 20), C("RI", 20),
                                       C("SAN", 1),     C("GBON", 4),   C("GBU", 4),   C("DNAME", 40),
                                       C("SUB", 1),     C("KBON", 5),   C("KBU", 5),   C("KNAME", 40),
                                       C("ZIPCODE", 7), C("ETC", 70)};
    // All sixteen tables carry the same routine, OpenZIPAREA, so a routine name does not always
    // lead to a single row; the table name has to be used to tell them apart.
    for (const char* name : {"ZIPSW", "ZIPKW", "ZIPGG", "ZIPKN", "ZIPKB", "ZIPKJ", "ZIPDG", "ZIPDJ", "ZIPBS",
                             "ZIPUS", "ZIPIC", "ZIPJN", "ZIPJB", "ZIPJJ", "ZIPCN", "ZIPCB"}) {
        TableDef def =
            shipped(row(name, "OpenZIPAREA", "uLibZN", 1, {T("ETC")}, province), FolderRule::ArgumentZipcode);
        // The flag is set after shipped has returned, which is fine because shipped changes only
        // fixedFolder within kind.
        def.kind.nameFromDataSet = true;
        list << def;
    }
}

// ---------------------------------------------------------------- company records (subsystem 6)

QList<FieldDesc> zncFields() {
    // The list does not follow the numbers in the names: ZNM05 comes first, ZNM01 second. Several
    // fields share a name with the person card but not its width: ZNM01 is 30 here and 22 there,
    // ZNM24 is 1 and 30, ZNM65 is 170 and 160, ZNM93 is 40 and 50.
    return {
        C("ZNM05", 10),  C("ZNM01", 30),  C("ZNM04", 10), C("ZNM07", 10),    C("ZNC06", 2),  C("ZNC08", 18),
        C("ZNM13", 14),  C("ZNC18", 18),  C("ZNM12", 14), C("ZNC19", 10),    C("ZNM18", 34), C("ZNM40", 34),
        C("ZNC09", 10),  C("ZNC12", 18),  C("ZNC13", 18), C("ZNC20", 40),    C("ZNC14", 40), C("ZNC15", 40),
        C("ZNC41", 30),  C("ZNC43", 30),  C("ZNC42", 30), C("ZNC44", 30),    C("ZNC16", 30), C("ZNC17", 20),
        C("ZNM21", 7),   C("ZNM22", 40),  C("ZNM23", 50), C("ZNM27", 14),    C("ZNM29", 14), C("ZNM28", 14),
        C("ZNM80", 1),   C("ZNM81", 7),   C("ZNM82", 40), C("ZNM83", 50),    C("ZNM31", 7),  C("ZNM32", 40),
        C("ZNM33", 50),  C("ZNM34", 14),  C("ZNM36", 14), C("ZNM35", 14),    C("ZNM90", 1),  C("ZNM91", 7),
        C("ZNM92", 40),  C("ZNM93", 40),  C("ZNM39", 1),  C("ZNM17", 7),     C("ZNM49", 1),  C("ZNM64", 100),
        C("ZNM65", 170), C("ZNM66", 100), C("ZNM99", 4),  C("ZNM24", 1),     C("ZNM25", 1),  C("ZNM26", 1),
        C("ZNM54", 1),   C("ZNM51", 10),  C("ZNM52", 10), N("ZNM53", 12, 2), N("ZNM55", 3),  N("ZNM56", 3)};
}

// The family's person card.
QList<FieldDesc> znmFields() {
    return {
        C("ZNM00", 16), C("ZNM01", 22), C("ZNM02", 22),  C("ZNM03", 2),     C("ZNM04", 10),  C("ZNM05", 10),
        C("ZNM06", 2),  C("ZNM07", 10), C("ZNM08", 14),  C("ZNM09", 14),    C("ZNM10", 30),  C("ZNM11", 20),
        C("ZNM15", 30), C("ZNM16", 20), C("ZNM41", 30),  C("ZNM42", 20),    C("ZNM43", 30),  C("ZNM44", 20),
        C("ZNM12", 14), C("ZNM13", 14), C("ZNM14", 4),   C("ZNM17", 7),     C("ZNM18", 34),  C("ZNM19", 20),
        C("ZNM20", 20), C("ZNM21", 7),  C("ZNM22", 40),  C("ZNM23", 50),    C("ZNM24", 30),  C("ZNM25", 14),
        C("ZNM26", 14), C("ZNM27", 14), C("ZNM28", 14),  C("ZNM29", 14),    C("ZNM31", 7),   C("ZNM32", 40),
        C("ZNM33", 50), C("ZNM34", 14), C("ZNM35", 14),  C("ZNM36", 14),    C("ZNM39", 1),   C("ZNM40", 34),
        C("ZNM49", 1),  C("ZNM51", 10), C("ZNM52", 10),  N("ZNM53", 12, 2), C("ZNM54", 1),   N("ZNM55", 3),
        N("ZNM56", 3),  N("ZNM57", 10), C("ZNM58", 30),  C("ZNM59", 14),    C("ZNM60", 30),  C("ZNM61", 14),
        C("ZNM62", 10), C("ZNM63", 20), C("ZNM65", 160), C("ZNM66", 100),   C("ZNM67", 200), C("ZNM71", 46),
        C("ZNM72", 46), C("ZNM73", 46), C("ZNM74", 46),  C("ZNM75", 46),    C("ZNM80", 1),   C("ZNM81", 7),
        C("ZNM82", 40), C("ZNM83", 50), C("ZNM90", 1),   C("ZNM91", 7),     C("ZNM92", 40),  C("ZNM93", 50),
        C("ZNM98", 1),  C("ZNM99", 4)};
}

// Gives twenty fields: the key, a two-digit number, and nine slots of two texts each, ZNDOC11 and
// ZNDOC12 up to ZNDOC91 and ZNDOC92.
QList<FieldDesc> zndocFields() {
    QList<FieldDesc> list = {C("ZNDOC01", 11), N("ZNDOC02", 2)};
    // Slots must start at 1. A slot 0 would produce ZNDOC01 and ZNDOC02, the names of the two
    // fields already in the list.
    for (int n = 1; n <= 9; ++n) {
        const QByteArray slot = "ZNDOC" + QByteArray::number(n);
        // The suffix is a character added to the name, not a number: slot 3 gives ZNDOC31 with 20
        // bytes and ZNDOC32 with 80.
        list << FieldDesc{slot + '1', 'C', 20, 0, 0} << FieldDesc{slot + '2', 'C', 80, 0, 0};
    }
    return list;
}

void addCompanyTables(QList<TableDef>& list) {
    // Companies and persons keep their telephones in the same fields.
    const QList<QByteArray> personPhones = {"ZNM12", "ZNM13", "ZNM27", "ZNM28",
                                            "ZNM29", "ZNM34", "ZNM35", "ZNM36"};
    // The tag ZNC41 is keyed on ZNM64, although the table also has a field named ZNC41. Searching
    // that tag with a value of the field ZNC41 would look among the wrong keys.
    TableDef znc = rebuild(row("ZNC", "OpenZNC", "uLibZN", 6,
                               {T("ZNM01"), T("ZNM04"), T("ZNM05"), T("ZNC06"), T("ZNM07"), T("ZNM17"),
                                T("ZNM21"), T("ZNM31"), T("ZNC41", "ZNM64"), T("ZNM65"), T("ZNM66")},
                               zncFields()));
    // Counted from 1 in the tag list above, so a tag put in before ZNM05 would silently move the
    // default to its neighbour.
    znc.defaultOrder = 3; // ZNM05, the company number
    list << phones(znc, personPhones);
    // Eighteen tags. ZNM00 is the first field of the record but the last tag, so the place of a
    // field says nothing about the number of its tag.
    list << phones(rebuild(row("ZNM", "OpenZNM", "uLibZN", 6,
                               {T("ZNM01"), T("ZNM02"), T("ZNM04"), T("ZNM05"), T("ZNM06"), T("ZNM07"),
                                T("ZNM08"), T("ZNM09"), T("ZNM17"), T("ZNM19"), T("ZNM20"), T("ZNM21"),
                                T("ZNM24"), T("ZNM31"), T("ZNM65"), T("ZNM66"), T("ZNM67"), T("ZNM00")},
                               znmFields())),
                   personPhones);
    // All three keys end in ZNLST08, which orders records that agree in the fields before it.
    // Their lengths are 11 + 10 + 5 = 26, 10 + 5 = 15 and, for the two long texts followed by the
    // first key, 52 + 52 + 26 = 130 bytes.
    list << rebuild(
        row("ZNLST", "OpenZNLST", "uLibZN", 6,
            {T("ZNLST01", "ZNLST01+ZNLST02+ZNLST08"), T("ZNLST02", "ZNLST02+ZNLST08"),
             T("ZNLST03", "ZNLST03+ZNLST09+ZNLST01+ZNLST02+ZNLST08")},
            {C("ZNLST01", 11), C("ZNLST02", 10), C("ZNLST03", 52), N("ZNLST04", 14), N("ZNLST05", 14),
             N("ZNLST06", 14), N("ZNLST07", 14), C("ZNLST08", 5), C("ZNLST09", 52), N("ZNLST10", 9),
             N("ZNLST11", 7), N("ZNLST12", 8), C("ZNLST13", 1), M("ZNLST88")}));
    // The key field is joined with ZNCOM02 to ZNCOM21, which makes 21 fields. The type is written
    // out before the braces because a bare braced list cannot stand on the left of a plus.
    list << rebuild(row("ZNCOM", "OpenZNCOM", "uLibZN", 6, {T("ZNCOM01")},
                        QList<FieldDesc>{C("ZNCOM01", 11)} + run("ZNCOM", 2, 21, 2, 'C', 20)));
    // Twelve fields, ZNCOMT02 to ZNCOMT13, with no key field and no tag, so a record can be told
    // only by its position.
    TableDef comt = openOnly(row("ZNCOMT", "OpenZNCOMT", "uLibZN", 6, {}, run("ZNCOMT", 2, 13, 2, 'C', 20)));
    list << comt;
    // HJDOC35 is a single byte that splits the records of one HJDOC01, giving a key of 10 + 1 = 11
    // bytes.
    list << phones(
        rebuild(row("HJDOC", "OpenHJDOC", "uLibZN", 6, {T("HJDOC01", "HJDOC01+HJDOC35"), T("HJDOC03")},
                    {C("HJDOC01", 10), C("HJDOC02", 10), C("HJDOC03", 32), C("HJDOC04", 16), C("HJDOC05", 50),
                     C("HJDOC06", 50), C("HJDOC07", 32), C("HJDOC09", 32), C("HJDOC12", 12), C("HJDOC24", 30),
                     C("HJDOC25", 20), C("HJDOC26", 40), C("HJDOC31", 4), C("HJDOC32", 20), C("HJDOC34", 12),
                     C("HJDOC35", 1), C("HJDOC65", 54), M("HJDOC88")})),
        {"HJDOC25"});
    // The first tag groups by the four bytes of ZNCMEM05 and orders each group by ZNCMEM01, a key
    // of 14 bytes.
    list << row("ZNCMEM", "OpenZNCMEM", "uLibZN", 6, {T("ZNCMEM05", "ZNCMEM05+ZNCMEM01"), T("ZNCMEM06")},
                {C("ZNCMEM01", 10), C("ZNCMEM02", 14), C("ZNCMEM03", 14), C("ZNCMEM04", 10), C("ZNCMEM05", 4),
                 C("ZNCMEM06", 10)});
    // Tags ZNFRONT01 and ZNFRONT03 join the same three fields, 25 bytes in all, but one leads with
    // ZNFRONT01 and the other with ZNFRONT03. A search on a leading part only works with the tag
    // that starts with the field in hand.
    list << phones(
        row("ZNFRONT", "OpenZNFRONT", "uLibZN", 6,
            {T("ZNFRONT01", "ZNFRONT01+ZNFRONT02+ZNFRONT03"), T("ZNFRONT03", "ZNFRONT03+ZNFRONT01+ZNFRONT02"),
             T("ZNFRONT10"), T("ZNFRONT04"), T("ZNFRONT09", "ZNFRONT09+ZNFRONT07+ZNFRONT08"), T("ZNFRONT77")},
            {C("ZNFRONT01", 10), C("ZNFRONT02", 5),  C("ZNFRONT03", 10), C("ZNFRONT04", 30),
             C("ZNFRONT05", 14), C("ZNFRONT06", 40), C("ZNFRONT07", 10), C("ZNFRONT08", 5),
             C("ZNFRONT09", 10), C("ZNFRONT10", 10), C("ZNFRONT11", 40), C("ZNFRONT12", 14),
             C("ZNFRONT13", 40), C("ZNFRONT14", 40), C("ZNFRONT15", 40), C("ZNFRONT16", 40),
             C("ZNFRONT65", 99), C("ZNFRONT77", 4),  M("ZNFRONT88"),     C("ZNFRONT99", 4)}),
        {"ZNFRONT05", "ZNFRONT12"});
    // The tags ZNMODEL04, ZNMODEL05 and ZNMODEL06 add ZNMODEL01 to their keys, so records with
    // equal values there still come out in the order of ZNMODEL01; the longest of these keys is 44
    // + 22 = 66 bytes.
    list << row("ZNMODEL", "OpenZNMODEL", "uLibZN", 6,
                {T("ZNMODEL01"), T("ZNMODEL03"), T("ZNMODEL04", "ZNMODEL04+ZNMODEL01"),
                 T("ZNMODEL05", "ZNMODEL05+ZNMODEL01"), T("ZNMODEL06", "ZNMODEL06+ZNMODEL01"), T("ZNMODEL09"),
                 T("ZNMODEL07", "ZNMODEL07+ZNMODEL03"), T("ZNMODEL66")},
                {C("ZNMODEL01", 22), C("ZNMODEL02", 22), C("ZNMODEL03", 10), C("ZNMODEL04", 44),
                 C("ZNMODEL05", 22), C("ZNMODEL06", 22), C("ZNMODEL07", 10), C("ZNMODEL08", 40),
                 C("ZNMODEL09", 22), C("ZNMODEL66", 170)});
    // A width of 14 does not mark a telephone: ZNREL05, ZNREL06, ZNREL07, ZNREL25 and ZNREL26 are
    // as wide as the five listed fields but are not among them.
    list << phones(
        row("ZNREL", "OpenZNREL", "uLibZN", 6, {T("ZNREL01")},
            {C("ZNREL01", 11), C("ZNREL02", 10), C("ZNREL03", 22), C("ZNREL04", 22), C("ZNREL05", 14),
             C("ZNREL06", 14), C("ZNREL07", 14), C("ZNREL12", 14), C("ZNREL22", 40), C("ZNREL23", 40),
             C("ZNREL24", 30), C("ZNREL25", 14), C("ZNREL26", 14), C("ZNREL27", 14), C("ZNREL29", 14),
             C("ZNREL32", 40), C("ZNREL33", 40), C("ZNREL34", 14), C("ZNREL36", 14)}),
        {"ZNREL12", "ZNREL27", "ZNREL29", "ZNREL34", "ZNREL36"});
    list << row("ZNDOC", "OpenZNDOC", "uLibZN", 6, {T("ZNDOC01")}, zndocFields());
    list << row("ZNGJ", "OpenZNGJ", "uLibZN", 6, {T("ZNGJ01"), T("ZNGJ02"), T("ZNGJ04")},
                {C("ZNGJ01", 10), C("ZNGJ02", 10), C("ZNGJ03", 4), C("ZNGJ04", 24), C("ZNGJ05", 10),
                 C("ZNGJ06", 8), N("ZNGJ07", 11), N("ZNGJ09", 3), N("ZNGJ10", 11), N("ZNGJ11", 11),
                 C("ZNGJ12", 4), M("ZNGJ88")});
    // ZNGJS01 has the width of ZNGJ01, and the one byte of ZNGJS07 orders the records that share
    // it, for a key of 11 bytes.
    list << row("ZNGJS", "OpenZNGJS", "uLibZN", 6, {T("ZNGJS01", "ZNGJS01+ZNGJS07")},
                {C("ZNGJS01", 10), C("ZNGJS02", 22), C("ZNGJS03", 22), N("ZNGJS04", 11), N("ZNGJS05", 11),
                 N("ZNGJS06", 11), C("ZNGJS07", 1)});
}

// ---------------------------------------------------------------- customers' family and outreach

void addOutreachTables(QList<TableDef>& list) {
    // Key of 11 + 1 = 12 bytes: the one-byte ZNFAM02 separates the records under one ZNFAM01. This
    // is the only row of the group in subsystem 2; the others are in 5.
    list << rebuild(row("ZNFAM", "OpenZNFAM", "uLibZN", 2, {T("ZNFAM01", "ZNFAM01+ZNFAM02")},
                        {C("ZNFAM01", 11), C("ZNFAM02", 1), C("ZNFAM03", 6), C("ZNFAM04", 10),
                         C("ZNFAM05", 2), C("ZNFAM06", 14), C("ZNFAM07", 20)}));
    // An anniversary copies its owner's telephones.
    list << phones(row("ZNMS", "OpenZNMS", "uLibZN", 5,
                       {T("ZNMS00"), T("ZNMS02"), T("ZNMS06"), T("ZNMS04"), T("ZNMS08"), T("ZNDM12"),
                        T("ZNDM05"), T("ZNMS02M"), T("ZNMS01", "ZNMS01+ZNMS04+ZNMS07")},
                       {C("ZNMS00", 10), C("ZNMS01", 11), C("ZNMS02", 10), C("ZNMS02M", 5), C("ZNMS03", 2),
                        C("ZNMS04", 20), C("ZNMS05", 1),  C("ZNMS06", 30), C("ZNMS07", 1),  C("ZNMS08", 16),
                        C("ZNDM02", 2),  C("ZNDM04", 3),  C("ZNDM05", 10), C("ZNDM06", 10), C("ZNDM08", 14),
                        C("ZNDM09", 14), C("ZNDM11", 14), C("ZNDM12", 10), C("ZNDM13", 1),  C("ZNDM21", 7),
                        C("ZNDM22", 40), C("ZNDM23", 50), C("ZNDM24", 30), C("ZNDM25", 14), C("ZNDM26", 14),
                        C("ZNDM31", 7),  C("ZNDM32", 40), C("ZNDM33", 50), C("ZNDM39", 1),  C("ZNDM49", 1),
                        C("ZNDM99", 4)}),
                   {"ZNDM08", "ZNDM09", "ZNDM11"});
    // The key joins both text fields, 20 + 84 = 104 bytes, so messages sort within their group by
    // their own text. ZNMAIL does the same with 20 + 50 = 70 bytes. In both, the memo is left out
    // of the key.
    list << row("ZNSMS", "OpenZNSMS", "uLibZN", 5, {T("SMSGRP", "SMSGRP+SMSMSG")},
                {C("SMSGRP", 20), C("SMSMSG", 84), M("SMSMEM")});
    list << row("ZNMAIL", "OpenZNMAIL", "uLibZN", 5, {T("MAILGRP", "MAILGRP+MAILMSG")},
                {C("MAILGRP", 20), C("MAILMSG", 50), M("MAILMEM")});
}

// ---------------------------------------------------------------- billing (subsystem 4)

void addBillingTables(QList<TableDef>& list) {
    // The first tag is ZNEC18, not the first field. ZNEC05 is nine bytes of text while ZNEC06 to
    // ZNEC09 are numbers of the same width, so it has to be converted before it is added to them.
    list << row("ZNECASH", "OpenZNECASH", "uLibZN", 4, {T("ZNEC18"), T("ZNEC01"), T("ZNEC04"), T("ZNEC65")},
                {C("ZNEC01", 10), C("ZNEC02", 7),  C("ZNEC03", 4),  C("ZNEC04", 20), C("ZNEC05", 9),
                 N("ZNEC06", 9),  N("ZNEC07", 9),  N("ZNEC08", 9),  N("ZNEC09", 9),  C("ZNEC10", 8),
                 C("ZNEC11", 9),  C("ZNEC12", 10), C("ZNEC13", 20), C("ZNEC14", 10), C("ZNEC15", 30),
                 C("ZNEC16", 1),  C("ZNEC17", 20), C("ZNEC18", 10), C("ZNEC21", 10), C("ZNEC22", 9),
                 C("ZNEC23", 20), C("ZNEC24", 14), C("ZNEC65", 70), C("ZNEC99", 4)});
    // The fourth tag puts ZNTAX04 before ZNTAX02 and ZNTAX03, 12 + 10 + 10 = 32 bytes, and so
    // groups the records by ZNTAX04.
    list << row("ZNTAX", "OpenZNTAX", "uLibZN", 4,
                {T("ZNTAX01"), T("ZNTAX02"), T("ZNTAX03"), T("ZNTAX04", "ZNTAX04+ZNTAX02+ZNTAX03"),
                 T("ZNTAX05"), T("ZNTAX29")},
                {C("ZNTAX01", 10), C("ZNTAX02", 10), C("ZNTAX03", 10), C("ZNTAX04", 12), C("ZNTAX05", 26),
                 C("ZNTAX06", 16), C("ZNTAX07", 40), C("ZNTAX08", 40), C("ZNTAX09", 32), C("ZNTAX10", 32),
                 N("ZNTAX13", 11), N("ZNTAX14", 11), N("ZNTAX15", 11), N("ZNTAX16", 11), N("ZNTAX17", 11),
                 N("ZNTAX18", 11), C("ZNTAX19", 42), C("ZNTAX20", 42), C("ZNTAX21", 4),  C("ZNTAX22", 1),
                 C("ZNTAX23", 4),  C("ZNTAX24", 30), C("ZNTAX25", 20), C("ZNTAX26", 40), C("ZNTAX27", 30),
                 C("ZNTAX28", 24), C("ZNTAX29", 8),  C("ZNTAX34", 12), C("ZNTAX65", 48), C("ZNTAX99", 4)});
    // ZNTAXB01 is as wide as ZNTAX01, and the one byte of ZNTAXB02 orders the records below it: 10
    // + 1 = 11 bytes.
    list << row("ZNTAXB", "OpenZNTAXB", "uLibZN", 4, {T("ZNTAXB01", "ZNTAXB01+ZNTAXB02")},
                {C("ZNTAXB01", 10), C("ZNTAXB02", 1), C("ZNTAXB03", 10), C("ZNTAXB04", 20), C("ZNTAXB05", 12),
                 N("ZNTAXB06", 11), N("ZNTAXB07", 11), N("ZNTAXB08", 11), C("ZNTAXB09", 1), N("ZNTAXB10", 11),
                 C("ZNTAXB11", 6)});
}

// ---------------------------------------------------------------- the call log (subsystem 8)

void addCallLogTables(QList<TableDef>& list) {
    // One list serves both call tables, so a change here alters ZNCIDT and ZNCID together and
    // their records stay alike field by field.
    const QList<FieldDesc> fields = {C("CIDDATE", 10), C("CIDTIME", 5),  C("CIDTELE", 20), C("CIDLINE", 20),
                                     C("CIDNAME", 30), C("CIDADDR", 91), C("CIDSERI", 10), C("CIDSNUM", 30),
                                     C("CIDDATA", 20), C("CIDMODE", 1),  C("CIDBUFF", 1),  C("CIDSTAT", 1),
                                     M("CIDMEMO")};
    // The second key puts CIDSERI before the date and time, 10 + 10 + 5 = 25 bytes, which lists
    // the calls of one CIDSERI in order of time.
    const QList<TagDef> tags = {T("CIDDATE", "CIDDATE+CIDTIME"), T("CIDSERI", "CIDSERI+CIDDATE+CIDTIME"),
                                T("CIDSNUM")};
    const std::pair<const char*, const char*> tables[] = {{"ZNCIDT", "OpenZNCIDT"}, {"ZNCID", "OpenZNCID"}};
    for (const auto& [name, routine] : tables) {
        // The constant tags and fields are copied into the definition, so the second pass of the
        // loop still finds them whole.
        TableDef def = row(name, routine, "uLibZN", 8, tags, fields);
        def.closesOpenDataSet = true;
        list << def;
    }
}

// ---------------------------------------------------------------- money ledgers (subsystem 7)

void addLedgerTables(QList<TableDef>& list) {
    // ZNBANK, ZNLENT and ZNCARD use the same ZNB field names with different widths: ZNB02 is 12
    // bytes here and 7 in the other two, ZNB03 is 20, 18 and 14. Code that works on more than one
    // of them must take the width from the row, not from the name.
    list << rebuild(row("ZNBANK", "OpenZNBANK", "uLibZN", 7,
                        {T("ZNB01"), T("ZNB02", "ZNB02+ZNB01"), T("ZNB03")},
                        {C("ZNB01", 10), C("ZNB02", 12), C("ZNB03", 20), C("ZNB04", 26), C("ZNB05", 26),
                         M("ZNB09"), N("ZNB11", 9), N("ZNB12", 9), N("ZNB13", 10)}));
    list << rebuild(row("ZNG", "OpenZNG", "uLibZN", 7, {T("ZNG01")},
                        {C("ZNG01", 20), C("ZNG02", 20), C("ZNG03", 20), C("ZNG04", 20), C("ZNG05", 10),
                         C("ZNG06", 20), C("ZNG07", 20)}));
    list << rebuild(
        row("ZNLENT", "OpenZNLENT", "uLibZN", 7, {T("ZNB01"), T("ZNB03")},
            {C("ZNB01", 10), C("ZNB02", 7), C("ZNB03", 18), M("ZNB09"), N("ZNB11", 9), N("ZNB12", 9)}));
    list << rebuild(
        row("ZNL", "OpenZNL", "uLibZN", 7, {T("ZNL01")},
            {C("ZNL01", 12), C("ZNL02", 10), C("ZNL03", 10), C("ZNL04", 4), N("ZNL05", 10), N("ZNL06", 10)}));
    // Has the tags of ZNLENT but more fields. ZNB13 has nine digits here against ten in ZNBANK, so
    // a large value from there may not fit.
    list << rebuild(row("ZNCARD", "OpenZNCARD", "uLibZN", 7, {T("ZNB01"), T("ZNB03")},
                        {C("ZNB01", 10), C("ZNB02", 7), C("ZNB03", 14), C("ZNB04", 26), C("ZNB05", 26),
                         M("ZNB09"), N("ZNB11", 9), N("ZNB12", 9), N("ZNB13", 9), N("ZNB14", 9)}));
    list << rebuild(row("ZND", "OpenZND", "uLibZN", 7, {T("ZND01")},
                        {C("ZND01", 14), C("ZND02", 20), C("ZND03", 20), C("ZND04", 20), C("ZND05", 20),
                         C("ZND06", 10), C("ZND07", 10)}));
}

// ---------------------------------------------------------------- period tables

void addPeriodTables(QList<TableDef>& list) {
    // Here ZNB01 is only two bytes, not ten as in the ledgers. The second key is 12 + 26 + 2 = 40
    // bytes and sorts by ZNB02, then ZNB03, then ZNB01.
    list << perPeriod(
        row("DB<yyyymm>", "OpenCOINDB", "uLibZN", 7,
            {T("ZNB01"), T("ZNB02", "ZNB02+ZNB03+ZNB01"), T("ZNB03")},
            {C("ZNB01", 2), C("ZNB02", 12), C("ZNB03", 26), C("ZNB04", 26), C("ZNB05", 3), M("ZNB09"),
             N("ZNB11", 9), N("ZNB12", 9), N("ZNB13", 9), N("ZNB14", 8)}),
        {QStringLiteral("COIN"), QStringLiteral("DB"), 6, false, QStringLiteral("CreateCOINDB")}, true);
    // Five named fields, then H01 to H30 with 5 bytes and T01 to T30 with 40, which makes 65
    // fields. All the H fields come before all the T fields, so the two of one number lie thirty
    // places apart in the record.
    list << perPeriod(
        row("ZN<yyyy>", "OpenTIMEZN", "uLibZN", 7, {T("DATE")},
            QList<FieldDesc>{C("DATE", 10), C("LUNAR", 10), C("ZNM99", 4), C("STR1", 46), M("MEMO1")} +
                run("H", 1, 30, 2, 'C', 5) + run("T", 1, 30, 2, 'C', 40)),
        {QStringLiteral("TIME"), QStringLiteral("ZN"), 4, true, QStringLiteral("CreateTIMEZN")}, false);
    // BCMS52 to BCMS55 stand at the end, after BCMS98, and BCMS51 lies among the earlier fields.
    // The list keeps the order in the file, so they must not be sorted back by number.
    list << checkOnly(perPeriod(
        row("M<period>", "OpenBILL", "uLibZN", 1,
            {T("BCMS01", "BCMS01+BCMS32"), T("BCMS06", "BCMS06+BCMS02"), T("BCMS02", "BCMS02+BCMS23"),
             T("BCMS21"), T("BCMS51")},
            {C("BCMS01", 10), C("BCMS02", 11), C("BCMS06", 2),  N("BCMS07", 7),  N("BCMS13", 7),
             C("BCMS20", 1),  C("BCMS21", 2),  C("BCMS22", 10), C("BCMS23", 6),  C("BCMS31", 7),
             C("BCMS32", 1),  C("BCMS51", 1),  C("BCMS78", 30), C("BCMS79", 20), C("BCMS80", 4),
             C("BCMS91", 16), C("BCMS92", 10), N("BCMS96", 7),  N("BCMS97", 7),  N("BCMS98", 7),
             C("BCMS52", 1),  C("BCMS53", 10), C("BCMS54", 20), C("BCMS55", 1)}),
        {QStringLiteral("BILL"), QStringLiteral("M"), 6, false, QStringLiteral("CreateBILL")}, true));
    // The tags are written DPay and the fields DPAY. xBase treats names without regard to case, so
    // any code that matches a tag's expression to the field list must do the same.
    list << checkOnly(perPeriod(
        row("p<period>", "OpenDOCPAY", "uLibZN", 1,
            {T("DPay01"), T("DPay02", "DPay02+DPAY07+DPAY08"), T("DPay04")},
            {C("DPAY01", 10), C("DPAY02", 11), C("DPAY03", 20), C("DPAY04", 4), N("DPAY05", 7),
             C("DPAY06", 2), C("DPAY07", 6), C("DPAY08", 6), C("DPAY11", 2), C("DPAY12", 26),
             C("DPAY13", 4)}),
        {QStringLiteral("DOCPAY"), QStringLiteral("p"), 8, false, QStringLiteral("CreateDOCPAY")}, true));
    // This row's name differs from M<period> only in the case of its first letter, so a lookup by
    // name must respect case or it will find the other table. The rules differ too: BILL with 6,
    // DOCMEM with 8.
    list << checkOnly(perPeriod(
        row("m<period>", "OpenDOCMEM", "uLibZN", 1, {T("DMem01"), T("DMem02")},
            {C("DMEM01", 10), C("DMEM02", 11), C("DMEM03", 30), N("DMEM04", 6), N("DMEM05", 7),
             C("DMEM07", 20), C("DMEM08", 20), C("DMEM09", 20), C("DMEM10", 14), C("DMEM11", 2),
             C("DMEM12", 26), C("DMEM13", 1), C("DMEM14", 4)}),
        {QStringLiteral("DOCMEM"), QStringLiteral("m"), 8, false, QStringLiteral("CreateDOCMEM")}, true));
    // One tag only, keyed on 16 + 5 = 21 bytes and running downwards, so the highest DAUT02 comes
    // first.
    list << checkOnly(perPeriod(
        row("a<period>", "OpenDOCAUT", "uLibZN", 1, {Desc("DAut02", "DAut02+DAut01")},
            {C("DAUT01", 5), C("DAUT02", 16), C("DAUT03", 12), C("DAUT04", 32), N("DAUT05", 10),
             C("DAUT06", 16), C("DAUT07", 4), C("DAUT11", 10), C("DAUT12", 14), C("DAUT13", 10),
             C("DAUT21", 4), C("DAUT22", 10)}),
        {QStringLiteral("DOCAUT"), QStringLiteral("a"), 0, false, QStringLiteral("CreateDOCAUT")}, true));
}

// ---------------------------------------------------------------- tables of the system check only

// Tables of the family's other products that only the system check reopens.
// Of their fields only those of the key expressions are known; a new data
// folder gets them with these, so that the check finds every table it lists.
void addCheckOnlyTables(QList<TableDef>& list) {
    // The second key joins four fields of 10 bytes, 40 in all, and starts with LST02, the field
    // that closes the first key.
    list << checkOnly(row(
        "HJDOCLST", "OpenHJDOCLST", "uLibZN", 1,
        {T("LST01", "LST01+LST02"), T("LST02", "LST02+LST10+LST11+LST12")},
        {C("LST01", 10), C("LST02", 10), C("LST06", 10), C("LST10", 10), C("LST11", 10), C("LST12", 10)}));
    list << checkOnly(row("ZNRASA", "OpenZNRASA", "uLibZN", 1, {T("ZNRASA00")}, {C("ZNRASA00", 10)}));
    // ZNCCM21 is in no key; it has the same 20 bytes as the ZNCCM21 column of ZNWITH.
    list << checkOnly(
        row("ZNCCM", "OpenZNCCM", "uLibZN", 1, {T("ZNCCM01")}, {C("ZNCCM01", 10), C("ZNCCM21", 20)}));
    // The third tag's name is eight characters, not its field's name.
    list << checkOnly(row("ZNSONG", "OpenZNSONG", "uLibZN", 1,
                          {T("ZNSONG01"), T("ZNSONG11"), T("ZNSON411", "ZNSONG41")},
                          {C("ZNSONG01", 10), C("ZNSONG11", 10), C("ZNSONG41", 10)}));

    // The ZNCMS family's routines close an open data set first.
    auto cms = [&list](TableDef def) {
        // The definition is moved into the wrappers and the result assigned back, so def is whole
        // again before the next line sets its flag. list is captured by reference, so the rows
        // reach the caller's list.
        def = checkOnly(rebuild(std::move(def)));
        def.closesOpenDataSet = true;
        list << def;
    };
    cms(row("ZNCMS", "OpenZNCMS", "uLibZN", 1,
            {T("ZNCMS01"), T("ZNCMS21"), T("ZNCMS02"), T("ZNCMS51"), T("ZNCMS91")},
            {C("ZNCMS01", 10), C("ZNCMS02", 10), C("ZNCMS21", 10), C("ZNCMS51", 10), C("ZNCMS91", 10)}));
    cms(row("ZNCMSH", "OpenZNCMSH", "uLibZN", 1, {Desc("ZNCMSH01")}, {C("ZNCMSH01", 10)}));
    cms(row("ZNCMSB", "OpenZNCMSB", "uLibZN", 1, {Desc("ZNCMSB01")}, {C("ZNCMSB01", 10)}));
    // The tag ZNCMSP08 is keyed on ZNCMSP03+ZNCMSP08, so a search through it must begin with
    // ZNCMSP03 and not with the field the tag is named after.
    cms(row("ZNCMSP", "OpenZNCMSP", "uLibZN", 1,
            {T("ZNCMSP01", "ZNCMSP01+ZNCMSP07"), T("ZNCMSP02", "ZNCMSP02+ZNCMSP03+ZNCMSP08"),
             T("ZNCMSP03", "ZNCMSP03+ZNCMSP01"), T("ZNCMSP04"), T("ZNCMSP08", "ZNCMSP03+ZNCMSP08"),
             T("ZNCMSP51")},
            {C("ZNCMSP01", 10), C("ZNCMSP02", 10), C("ZNCMSP03", 10), C("ZNCMSP04", 10), C("ZNCMSP07", 10),
             C("ZNCMSP08", 10), C("ZNCMSP51", 10)}));
    cms(row("ZNCMSD", "OpenZNCMSD", "uLibZN", 1,
            {T("ZNCMSD01", "ZNCMSD01+ZNCMSD02"), T("ZNCMSD02", "ZNCMSD02+ZNCMSD10")},
            {C("ZNCMSD01", 10), C("ZNCMSD02", 10), C("ZNCMSD10", 10)}));
    // Tag and field are named CMSBK01, without the ZN that the table name carries.
    cms(row("ZNCMSBK", "OpenZNCMSBK", "uLibZN", 1, {T("CMSBK01")}, {C("CMSBK01", 10)}));

    // Rebuilt like the ZNCMS tables but not passed through cms, because that would also set
    // closesOpenDataSet. The first key joins four fields into 40 bytes, with ZNTR04 last.
    list << checkOnly(rebuild(row("ZNTRANS", "OpenZNTRANS", "uLibZN", 1,
                                  {T("ZNTR02", "ZNTR02+ZNTR11+ZNTR12+ZNTR04"), T("ZNTR06", "ZNTR06+ZNTR07"),
                                   T("ZNTR10", "ZNTR10+ZNTR02")},
                                  {C("ZNTR02", 10), C("ZNTR04", 10), C("ZNTR06", 10), C("ZNTR07", 10),
                                   C("ZNTR10", 10), C("ZNTR11", 10), C("ZNTR12", 10)})));
    list << checkOnly(row("ZNSYNC", "OpenZNSYNC", "uLibZN", 1, {T("SYNC01"), T("SYNC09"), T("SYNC12")},
                          {C("SYNC01", 10), C("SYNC09", 10), C("SYNC12", 10)}));
}

// The courier's destination codes: shipped with the program, opened by the
// courier-code window from <program>\ZIPCODE when the file lies there.
void addCourierCodes(QList<TableDef>& list) {
    // POST is six bytes wide while the postal tables use seven for ZIPCODE, so a code from one
    // cannot be looked up in the other as it stands.
    list << shipped(row("ZNSONGTR", "OpenZNSONGTR", "uZNSongTR", 2, {T("POST"), T("ETC")},
                        {C("POST", 6), C("DONG", 60), C("TCODE", 3), C("TNAME", 10), C("ETC", 80),
                         C("BCODE", 4), C("TCODE2", 1), C("TCODE3", 1)}),
                    FolderRule::ProgramZipcodeIfPresent);
}

} // namespace

const QList<TableDef>& catalogue() {
    // Built on the first call and kept until the program ends; C++ guarantees that this happens
    // once even when several threads call at the same time. Callers may hold the reference, and
    // since it is const the rows cannot be changed after they are built.
    static const QList<TableDef> rows = [] {
        QList<TableDef> list;
        // The order of these calls is the order of the rows for anyone who walks the list,
        // starting with the product's own tables. Each function only appends, so none depends on
        // rows that another has added.
        addProductTables(list);
        addCoreTables(list);
        addCompanyTables(list);
        addOutreachTables(list);
        addBillingTables(list);
        addCallLogTables(list);
        addLedgerTables(list);
        addPeriodTables(list);
        addCheckOnlyTables(list);
        addCourierCodes(list);
        return list;
    }();
    return rows;
}

} // namespace qb::tables
