/*
 * Checks the table definitions of catalogue() against the limits of the table and index files,
 * against literal lists of what the callers expect, and against the paths they resolve to. The
 * general tests walk every definition and check names, fields, tags and starting rows, so a new
 * table is covered as soon as it is listed. Other tests pin chosen entries word for word, so a
 * deliberate change of the catalogue needs the same change in their lists. The path tests work in
 * a program folder set up by a fixture and create files step by step, so the order of their checks
 * matters. No test here opens a table; they read definitions, names and folders only.
 */
#include "core/tables/TableCatalogue.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"

#include "common/tempdir.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace qb::tables;

namespace {

// What a DBF header can describe: a two-byte record length, one-byte widths
// (a C field above 255 needs a trick of one engine), and what the compound
// index keeps of a tag.
constexpr int kMaxRecordLength = 65535;
constexpr int kMaxFields = 255;
constexpr int kMaxTagsPerIndex = 50;
// Upper limit for the widths of all fields joined in one tag, summed in bytes by the tag test
// below.
constexpr int kMaxKeyBytes = 250;

// Both names are needed in a failure: period tables carry a pattern as their name, and some tables
// share a routine, so either one alone may not point to the entry.
QString where(const TableDef& def) {
    return def.name + QStringLiteral(" (") + def.routine + u')';
}

// Splits a key expression at each plus sign, so "QBT01+QBT02+QBT04" gives three names and a single
// field gives a list of one. It knows no functions: an expression with a call in it would come
// back as a name that def.field() does not find, and the tag test would report it.
QList<QByteArray> keyFields(const TagDef& tag) {
    QList<QByteArray> names;
    for (const QByteArray& part : tag.expression.split('+'))
        names.append(part.trimmed());
    return names;
}

// Accepts 1 to 10 bytes, a letter first, then letters, digits or underscores; ten is the longest
// name a DBF field descriptor holds. The casts matter because std::isalpha and std::isalnum are
// undefined for negative values, which a plain char above 127 can be.
bool isIdentifier(const QByteArray& name) {
    if (name.isEmpty() || name.size() > 10) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Creates an empty file together with its missing parent folders; a file already there is emptied.
// ASSERT_TRUE returns from this helper only, so a test that calls it runs on after a failed open,
// though it is marked as failed.
void writeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(TableCatalogue, TableNamesAndRoutinesAreUnique) {
    // Table names are compared in upper case because lookups ignore case: "qbm" and "QBM" would be
    // the same table. Routines are compared as spelled.
    QSet<QString> names, routines;
    for (const TableDef& def : catalogue()) {
        // Period tables are known by their routine; their names are patterns.
        if (!def.kind.perPeriod) {
            EXPECT_FALSE(names.contains(def.name.toUpper())) << qPrintable(where(def));
            names.insert(def.name.toUpper());
        }
        // The province tables share one routine that takes the name from its data set.
        if (def.kind.nameFromDataSet && def.routine == QLatin1String("OpenZIPAREA")) continue;
        // Reached by period tables as well, since the routine is the one name they can be looked
        // up by.
        EXPECT_FALSE(routines.contains(def.routine)) << qPrintable(where(def));
        routines.insert(def.routine);
    }
}

TEST(TableCatalogue, FieldsFitTheTableFile) {
    for (const TableDef& def : catalogue()) {
        SCOPED_TRACE(where(def).toStdString());
        // An assertion rather than an expectation: a definition without fields ends the whole
        // test, and the tables after it are not looked at in that run.
        ASSERT_FALSE(def.fields.isEmpty());
        EXPECT_LE(def.fields.size(), kMaxFields);
        QSet<QByteArray> seen;
        for (const qb::xbase::FieldDesc& f : def.fields) {
            SCOPED_TRACE(f.name.toStdString());
            EXPECT_TRUE(isIdentifier(f.name));
            EXPECT_EQ(f.name, f.name.toUpper()) << "stored upper case";
            EXPECT_FALSE(seen.contains(f.name)) << "field twice";
            seen.insert(f.name);
            switch (f.type) {
            case 'C':
                EXPECT_GE(f.length, 1);
                EXPECT_LE(f.length, 254);
                EXPECT_EQ(f.decimals, 0);
                break;
            case 'N':
                EXPECT_GE(f.length, 1);
                EXPECT_LE(f.length, 19);
                // A number with decimals needs room for the point and at least one digit before
                // it. A width of 3 therefore allows one decimal, as in "1.5", and a width of 2
                // allows none.
                EXPECT_TRUE(f.decimals == 0 || f.decimals <= f.length - 2);
                break;
            case 'M':
                // The record holds only the ten-character number of the memo's block; the text
                // itself lies in the memo file.
                EXPECT_EQ(f.length, 10);
                break;
            case 'L':
                EXPECT_EQ(f.length, 1);
                break;
            case 'D':
                // Dates are stored as eight digits, year, month and day without separators.
                EXPECT_EQ(f.length, 8);
                break;
            default:
                ADD_FAILURE() << "type " << f.type;
            }
        }
        // The schema is derived from the definition, so the record length and the offsets are
        // checked on what the file layer gets and not on the list of fields alone.
        const qb::xbase::Schema schema = def.schema();
        EXPECT_LE(schema.recordLength, kMaxRecordLength);
        // Offsets follow the file order, after the deletion byte.
        int offset = 1;
        for (const qb::xbase::FieldDesc& f : schema.fields) {
            EXPECT_EQ(f.offset, offset);
            offset += f.length;
        }
        // The running offset ends at the record length because it started at 1 for the deletion
        // byte. Fields of 3 and 14 bytes lie at offsets 1 and 4, and the record is 18 bytes long.
        EXPECT_EQ(schema.recordLength, offset);
    }
}

TEST(TableCatalogue, EveryTagKeysOnFieldsTheTableHas) {
    for (const TableDef& def : catalogue()) {
        SCOPED_TRACE(where(def).toStdString());
        EXPECT_LE(def.tags.size(), kMaxTagsPerIndex);
        // Collected in upper case, since tag names may be written in mixed case, such as DAut02,
        // and two that differ only in case would count as the same tag.
        QSet<QByteArray> tagNames;
        for (const TagDef& tag : def.tags) {
            SCOPED_TRACE(tag.name.toStdString());
            EXPECT_TRUE(isIdentifier(tag.name));
            EXPECT_FALSE(tagNames.contains(tag.name.toUpper())) << "tag twice";
            tagNames.insert(tag.name.toUpper());
            const QList<QByteArray> parts = keyFields(tag);
            int keyBytes = 0;
            for (const QByteArray& part : parts) {
                const qb::xbase::FieldDesc* f = def.field(part);
                if (!f) {
                    // Reported without ending the test, so that one run lists every unknown field;
                    // the continue keeps the null pointer from being used below.
                    ADD_FAILURE() << "key names " << part.toStdString() << ", which the table lacks";
                    continue;
                }
                EXPECT_NE(f->type, 'M') << "a memo cannot be a key";
                // Joined keys are text: "+" of a number and a text is no key.
                if (parts.size() > 1) {
                    EXPECT_EQ(f->type, 'C') << part.toStdString();
                }
                // A text field adds its full width to the key, any other type eight bytes. The sum
                // is taken over all parts, so a joined key can pass the limit although each of its
                // fields is short.
                keyBytes += f->type == 'C' ? f->length : 8;
            }
            EXPECT_LE(keyBytes, kMaxKeyBytes);
        }
    }
}

// A telephone is named by its field alone (isPhoneField): it must be a text
// field of its table, and a table with a field of that name holds a telephone
// there too.
TEST(TableCatalogue, TelephoneFieldsAreTextsAndTelephonesWhereverTheirNameIs) {
    for (const TableDef& def : catalogue()) {
        SCOPED_TRACE(where(def).toStdString());
        for (const QByteArray& name : def.phones) {
            const qb::xbase::FieldDesc* f = def.field(name);
            // Must be an assertion, because the two checks after it read through the pointer.
            ASSERT_NE(f, nullptr) << name.toStdString() << ", which the table lacks";
            EXPECT_EQ(f->type, 'C') << name.toStdString();
            EXPECT_GE(f->length, 14) << name.toStdString();
        }
        // Compares in both directions. If one table lists a field as a telephone and another has a
        // field of the same name without listing it, isPhoneField() says yes for both, and the
        // second table fails here.
        for (const qb::xbase::FieldDesc& f : def.fields)
            EXPECT_EQ(isPhoneField(QString::fromLatin1(f.name)), def.phones.contains(f.name))
                << f.name.toStdString();
    }
    // Given in lower case on purpose: the lookup by field name has to ignore case.
    EXPECT_TRUE(isPhoneField(u"qbm25"));
    EXPECT_FALSE(isPhoneField(u"QBM03"));
}

TEST(TableCatalogue, DefaultOrdersAndOpenOnlyTables) {
    for (const TableDef& def : catalogue()) {
        SCOPED_TRACE(where(def).toStdString());
        if (def.kind.openOnly) {
            EXPECT_TRUE(def.tags.isEmpty()) << "open-only routines build no index";
            // Orders count from 1 in the order of the tags, so 0 means that no index order is
            // active.
            EXPECT_EQ(def.defaultOrder, 0);
        } else if (def.name == QLatin1String("ZNC")) {
            // The one table that does not start in its first order: 3 is the third tag, found at
            // position 2 of the list.
            EXPECT_EQ(def.defaultOrder, 3);
            EXPECT_EQ(def.tags.at(def.defaultOrder - 1).name, "ZNM05");
        } else {
            EXPECT_EQ(def.defaultOrder, 1);
            EXPECT_FALSE(def.tags.isEmpty());
        }
    }
    QStringList openOnly;
    for (const TableDef& def : catalogue())
        if (def.kind.openOnly) openOnly << def.name;
    // The comparison includes the sequence, so moving one of these tables within the catalogue
    // fails here as well.
    EXPECT_EQ(openOnly, QStringList({"ZNWITH", "ZNPASS21", "ZNCOMT"}));
}

// Readers compare state fields as read, blanks included: a field wider or
// narrower than its words would never match them.
TEST(TableCatalogue, StateFieldsAreExactlyAsWideAsTheirWords) {
    const struct {
        const char* table;
        const char* field;
        QStringList words;
    } cases[] = {
        {"QBH", "QBH02", {"접수", "입금", "후불", "완결", "미결", "취소"}},
        {"QBH", "QBH07", {"발행안함", "전자세금", "현금영수"}},
        {"QBH", "QBH10", {"승인대기", "승인완료", "승인실패", "승인제외", "승인취소"}},
        {"QBD", "QBD02", {"접수", "완료", "취소"}},
        {"QBD", "QBD35", {"선불", "착불", "무료", "항공", "본사"}},
        {"QBD", "QBD43", {"보류"}},
        {"QBM", "QBM07", {"발행안함", "전자세금", "현금영수"}},
        {"QBS", "STAT", {"접수", "입금", "후불", "완결", "미결", "취소"}},
        {"QBT", "QBT02", {"배송", "미결", "부분"}},
        {"QBG", "QBG04", {"품절"}},
        {"ZNEVENT", "ZNEVENT03", {"QBM", "ZNC", "ONE", "ALL"}},
        {"ZNEVENT", "ZNEVENT04", {"입력", "수정", "삭제", "변경", "자동", "정리"}},
        {"ZNPASS21", "USERADD", {"가능", "불가"}},
        {"ZNPASS21", "USERSUP", {"가능", "불가"}},
        {"ZNPASS21", "USERENA", {"사용", "중지"}},
        {"ZNECASH", "ZNEC03", {"개인", "사업"}},
        {"ZNECASH", "ZNEC10", {"승인완료", "승인실패", "승인취소", "취소예정"}},
        {"ZNTAX", "ZNTAX21", {"영수", "청구", "제외"}},
        {"ZNTAX", "ZNTAX23", {"현금", "수표", "어음", "외상"}},
        {"ZNTAX", "ZNTAX29", {"연동예정", "수정예정", "연동완료", "발행완료", "발행안함", "연동취소"}},
        {"HJDOC", "HJDOC31", {"개인", "사업"}},
        {"ZNCMEM", "ZNCMEM05", {"등록", "안함"}},
        {"ZNFRONT", "ZNFRONT77", {"완료"}},
        {"ZNGJ", "ZNGJ12", {"포함", "별도", "없음"}},
        {"ZNFAM", "ZNFAM05", {"양", "음"}},
        {"ZNMS", "ZNMS03", {"양", "음"}},
        {"ZNCIDT", "CIDMODE", {"M", "C", "P"}},
        {"OpenCOINDB", "ZNB05", {"VAT"}},
    };
    for (const auto& c : cases) {
        // Looked up with findTable() and not table(), so a name that is not found gives a null
        // pointer and a readable failure. A period table such as OpenCOINDB is given by its
        // routine.
        const TableDef* def = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(def, nullptr) << c.table;
        const qb::xbase::FieldDesc* f = def->field(c.field);
        ASSERT_NE(f, nullptr) << c.table << "." << c.field;
        // Widths are counted in CP949 bytes, where a Hangul syllable takes two: "접수" needs a field
        // of 4 and "발행안함" one of 8. All words of one field must therefore have the same byte
        // length, and a new word of another length fails here.
        for (const QString& word : c.words)
            EXPECT_EQ(f->length, qb::cp949::byteLength(word))
                << c.table << "." << c.field << " " << qPrintable(word);
    }
    // Order and delivery keys are time stamps of exactly 16 characters.
    for (const auto& [t, f] : {std::pair{"QBH", "QBH01"}, {"QBD", "QBD01"}, {"QBD", "QBD77"}})
        EXPECT_EQ(table(QString::fromLatin1(t)).field(f)->length, 16) << f;
}

TEST(TableCatalogue, TagsInCreationOrderAsListed) {
    const TableDef& qbm = table(u"QBM");
    ASSERT_EQ(qbm.tags.size(), 12);
    QList<QByteArray> names;
    for (const TagDef& tag : qbm.tags)
        names << tag.name;
    // The sequence counts, not only the set: code selects an order by its number, so a tag
    // inserted in the middle would shift the meaning of every number after it.
    EXPECT_EQ(names, QList<QByteArray>({"QBM01", "QBM02", "QBM03", "QBM04", "QBM05", "QBM21", "QBM22",
                                        "QBM24", "QBM25", "QBM41", "QBM42", "ZNM55"}));
    for (const TagDef& tag : qbm.tags)
        EXPECT_EQ(tag.descending, tag.name == "QBM41" || tag.name == "QBM42") << tag.name.toStdString();

    // Expressions that differ from the tag name, and descending compound keys.
    const struct {
        const char* table;
        int order;
        const char* name;
        const char* expression;
        bool descending;
    } cases[] = {
        {"QBH", 3, "QBH05", "QBH05+QBH03", false},
        {"QBT", 1, "QBT01", "QBT01+QBT02+QBT04", false},
        {"ZNC", 9, "ZNC41", "ZNM64", false},
        {"ZNBACK", 1, "ZNBACK01", "ZNBACK01+ZNBACK02", true},
        {"ZNSONG", 3, "ZNSON411", "ZNSONG41", false},
        {"ZNCMSP", 5, "ZNCMSP08", "ZNCMSP03+ZNCMSP08", false},
        {"ZNMS", 9, "ZNMS01", "ZNMS01+ZNMS04+ZNMS07", false},
        {"ZNCIDT", 2, "CIDSERI", "CIDSERI+CIDDATE+CIDTIME", false},
        {"OpenDOCAUT", 1, "DAut02", "DAut02+DAut01", true},
        {"OpenDOCPAY", 2, "DPay02", "DPay02+DPAY07+DPAY08", false},
    };
    for (const auto& c : cases) {
        const TableDef& def = table(QString::fromLatin1(c.table));
        // Guards the access below, which would be out of range if the table had fewer tags than
        // the order asked for.
        ASSERT_GE(def.tags.size(), c.order) << c.table;
        // The order counts from 1 and the list from 0: order 3 of QBH is the tag at position 2,
        // QBH05, keyed on QBH05+QBH03.
        const TagDef& tag = def.tags.at(c.order - 1);
        EXPECT_EQ(tag.name, c.name) << c.table;
        EXPECT_EQ(tag.expression, c.expression) << c.table;
        EXPECT_EQ(tag.descending, c.descending) << c.table;
    }
    EXPECT_EQ(table(u"ZNM").tags.size(), 18);
    EXPECT_EQ(table(u"ZNM").tags.last().name, "ZNM00");
}

TEST(TableCatalogue, KindsOfTheOpenRoutines) {
    // The text is compared exactly. A table of more than one kind has them joined by a comma and a
    // blank in a fixed sequence, as ZIPJJ with "FF, DN".
    const struct {
        const char* table;
        const char* kind;
    } cases[] = {
        {"QBM", "S"},         {"ZNEVENT", "DN"},      {"ZNWITH", "OO"},
        {"ZNPASS21", "OO"},   {"ZNC", "SR"},          {"ZNFRONT", "S"},
        {"ZIPCODE", "FF"},    {"ZIPJJ", "FF, DN"},    {"OpenCOINDB", "PP, SR"},
        {"OpenTIMEZN", "PP"}, {"OpenBILL", "PP, SR"}, {"ZNCMSBK", "SR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table(QString::fromLatin1(c.table)).kindText(), c.kind) << c.table;
}

TEST(TableCatalogue, WhatANewDataFolderGets) {
    // Shipped data is never created empty: an empty table would hide that it is missing.
    QStringList shippedNames;
    for (const TableDef& def : catalogue())
        if (def.provision == Provision::Shipped) shippedNames << def.name;
    // Pins the total of 19, while the names below are only samples. A table newly marked as
    // shipped, or no longer marked so, fails here even if it is not among the samples.
    EXPECT_EQ(shippedNames.size(), 2 + 16 + 1);
    for (const char* name : {"ZIPCODE", "POSTCODE", "ZIPSW", "ZIPCB", "ZNSONGTR"})
        EXPECT_TRUE(shippedNames.contains(QLatin1String(name))) << name;

    // Every table the system check reopens from the data folder must be there.
    const char* checked[] = {
        "HJDOC",  "HJDOCLST", "ZNBACK",  "ZNBANK",  "ZNCARD", "ZNC",     "ZNCCM",   "ZNCID", "ZNCIDT",
        "ZNCMEM", "ZNCMS",    "ZNCMSH",  "ZNCMSB",  "ZNCMSP", "ZNCMSD",  "ZNCMSBK", "ZNCOM", "ZNCOMT",
        "ZND",    "ZNDOC",    "ZNECASH", "ZNEVENT", "ZNFAM",  "ZNFRONT", "ZNG",     "ZNGJ",  "ZNGJS",
        "ZNL",    "ZNLENT",   "ZNLST",   "ZNM",     "ZNMAIL", "ZNMODEL", "ZNMS",    "ZNREL", "ZNRASA",
        "ZNSMS",  "ZNSONG",   "ZNTAX",   "ZNTAXB",  "ZNWITH", "ZNTRANS", "ZNSYNC",  "QBB",   "QBC",
        "QBD",    "QBG",      "QBH",     "QBM",     "QBP",    "QBS",     "QBT"};
    QSet<QString> dataFolder;
    for (const TableDef* def : dataFolderTables()) {
        dataFolder.insert(def->name);
        // These tables lie in the folder the caller passes, not in a fixed one; otherwise a new
        // data folder would be set up with files somewhere else.
        EXPECT_EQ(def->folder, FolderRule::Argument) << qPrintable(def->name);
        EXPECT_FALSE(def->kind.perPeriod);
    }
    for (const char* name : checked)
        EXPECT_TRUE(dataFolder.contains(QLatin1String(name))) << name;
    // Together with the loop above this closes the list: the 52 names are all found, and a size of
    // 53 leaves room for one more and no other. A table added to the data folder has to be added
    // to the list too.
    EXPECT_EQ(dataFolder.size(), int(std::size(checked)) + 1); // and the product's own ZNPASS21

    // Only the users table is encrypted, with its fixed password.
    for (const TableDef& def : catalogue()) {
        EXPECT_EQ(def.encrypted(), def.name == QLatin1String("ZNPASS21")) << qPrintable(def.name);
        // The two properties must go together: a definition with only one of them fails.
        EXPECT_EQ(def.commitFollowsAutoSave, def.encrypted()) << qPrintable(def.name);
    }
    EXPECT_EQ(table(u"ZNPASS21").password, "70395142");
}

// Whatever a new table starts with must fit its fields, or the write would cut it.
TEST(TableCatalogue, InitialRowsFitTheirFields) {
    for (const TableDef& def : catalogue()) {
        for (const FixedRow& row : def.initialRows) {
            for (const FieldValue& v : row) {
                const qb::xbase::FieldDesc* f = def.field(v.field);
                // Ends the test before the null pointer is read when a starting row names a field
                // the table lacks.
                ASSERT_NE(f, nullptr) << qPrintable(def.name) << "." << v.field.toStdString();
                // Texts are measured in CP949 bytes, not characters, so "접수" fills a field of 4.
                // Other values are written out as whole numbers and counted with their sign: -1
                // needs a width of 2.
                if (f->type == 'C')
                    EXPECT_LE(qb::cp949::byteLength(v.value.toString()), f->length) << v.field.toStdString();
                else
                    EXPECT_LE(QByteArray::number(v.value.toLongLong()).size(), f->length)
                        << v.field.toStdString();
            }
        }
    }
    // The order statuses: the six states the order rules rely on, numbered in
    // order, each with its own colours.
    const TableDef& qbs = table(u"QBS");
    // The loop below indexes six rows, so any other number has to stop the test here.
    ASSERT_EQ(qbs.initialRows.size(), 6);
    const QStringList words = {"접수", "입금", "후불", "완결", "미결", "취소"};
    QSet<QPair<qint64, qint64>> colours;
    for (int i = 0; i < 6; ++i) {
        // A row is a list of field and value pairs; the hash gives access by name. A field the row
        // does not set yields an empty value, which fails the checks of SEQ, STAT and BIGO below.
        QHash<QByteArray, QVariant> values;
        for (const FieldValue& v : qbs.initialRows[i])
            values.insert(v.field, v.value);
        // Gives "0001" for the first row up to "0006" for the last. The three fixed zeros suffice
        // because the number has a single digit.
        EXPECT_EQ(values.value("SEQ").toString(), QStringLiteral("000%1").arg(i + 1));
        EXPECT_EQ(values.value("STAT").toString(), words[i]);
        EXPECT_FALSE(values.value("BIGO").toString().isEmpty());
        colours.insert({values.value("COLOR").toLongLong(), values.value("FCOLOR").toLongLong()});
        EXPECT_NE(values.value("COLOR"), values.value("FCOLOR")) << "text must show on its background";
    }
    // Counts pairs of background and text colour: two states may share one of the two, but not
    // both, or the set would be smaller than six.
    EXPECT_EQ(colours.size(), 6);
}

TEST(TableCatalogue, PeriodTables) {
    const struct {
        const char* routine;
        int fields;
        const char* folder;
        const char* period;
        const char* file;
    } cases[] = {
        {"OpenCOINDB", 10, "COIN", "200610", "DB200610.DBF"},
        {"OpenBILL", 24, "BILL", "200610", "M200610.DBF"},
        {"OpenDOCPAY", 11, "DOCPAY", "20061001", "p20061001.DBF"},
        {"OpenDOCMEM", 13, "DOCMEM", "20061001", "m20061001.DBF"},
        {"OpenDOCAUT", 12, "DOCAUT", "123", "a123.DBF"},
    };
    ProgramDirFixture fx;
    const QString data = fx.path("DATA");
    for (const auto& c : cases) {
        const TableDef& def = table(QString::fromLatin1(c.routine));
        EXPECT_EQ(def.provision, Provision::PerPeriod);
        EXPECT_EQ(def.fields.size(), c.fields) << c.routine;
        const auto path = periodPath(def, data, QString::fromLatin1(c.period));
        // The result is optional, so it must be known to hold a path before it is read below.
        ASSERT_TRUE(path) << c.routine;
        // The folder and file appear in the catalogue's own spelling here. The mixed-case DocPay
        // folder is written only at the end of the test, since it would change what OpenDOCPAY
        // resolves to.
        EXPECT_EQ(path->folder, data + "/" + c.folder);
        EXPECT_EQ(path->file, c.file);
        EXPECT_EQ(path->path(), data + "/" + c.folder + "/" + c.file);
    }
    const TableDef& year = table(u"OpenTIMEZN");
    EXPECT_EQ(year.fields.size(), 65);
    const auto planner = periodPath(year, data, 2006);
    ASSERT_TRUE(planner);
    EXPECT_EQ(planner->path(), data + "/TIME/ZN2006.DBF");
    // The index lies beside its table under the same base name, with NSX in place of DBF.
    EXPECT_EQ(planner->indexPath(), data + "/TIME/ZN2006.NSX");

    // A period is digits only, of the family's length: nothing else can name a
    // file outside the sub-folder.
    const TableDef& coin = table(u"OpenCOINDB");
    // The list covers empty, one digit too short, one too long, separators, a leading blank that
    // is not trimmed away, and full-width digits. Those last ones count as digits for
    // QChar::isDigit(), so the check has to accept ASCII digits only.
    for (const char* bad : {"", "20061", "2006100", "2006-1", "../../x", "2006/1", " 200610", "２００６１０"})
        EXPECT_FALSE(periodPath(coin, data, QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(periodPath(table(u"OpenDOCAUT"), data, u"1/2"));
    // The year comes as a number, so its range is checked instead of its length: zero, negative
    // and five-digit years give no path.
    EXPECT_FALSE(periodPath(year, data, 0));
    EXPECT_FALSE(periodPath(year, data, -2006));
    EXPECT_FALSE(periodPath(year, data, 10000));
    EXPECT_FALSE(periodPath(year, data, u"2006")) << "the year table takes a number";
    EXPECT_FALSE(periodPath(coin, data, 2006)) << "the month table takes a text";
    // A well-formed month does not help a table that has no period.
    EXPECT_FALSE(periodPath(table(u"QBM"), data, u"200610"));

    // Folders and files written by other hands are found whatever their case.
    writeFile(data + "/DocPay/P20061001.dbf");
    const auto existing = periodPath(table(u"OpenDOCPAY"), data, u"20061001");
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->folder, data + "/DocPay");
    // Both parts come back as they are spelled on disk. On a file system that tells case apart,
    // DOCPAY/p20061001.DBF would name a different file, and the existing records would not be
    // found.
    EXPECT_EQ(existing->path(), data + "/DocPay/P20061001.dbf");
}

TEST(TableCatalogue, FixedFolders) {
    ProgramDirFixture fx;
    const QString program = qb::paths::programDir();
    const QString data = fx.path("DATA");
    QDir().mkpath(data);
    const QString zip = QDir::cleanPath(program + "/ZIPCODE");

    // The first checks run before any ZIPCODE file exists and show where the tables go by default;
    // the files written further down change the answers, so the order must stay.
    EXPECT_EQ(tableFolder(table(u"QBM"), data), data);
    EXPECT_EQ(tableFolder(table(u"ZIPCODE"), data), zip) << "the folder argument is not used";
    EXPECT_EQ(tableFolder(table(u"ZIPSW"), program), zip) << "callers pass the program folder";

    // The lot-number postcodes and the courier codes come from the program's
    // ZIPCODE folder only when their file lies there.
    EXPECT_EQ(tableFolder(table(u"POSTCODE"), data), data);
    EXPECT_EQ(tableFolder(table(u"ZNSONGTR"), data), data);
    writeFile(fx.path("zipcode/ZipCode.dbf"));
    const QString realZip = fx.path("zipcode");
    // The file written above is ZipCode.dbf, in a folder spelled in lower case: it is enough to
    // move POSTCODE to that folder, and the folder keeps its spelling on disk.
    EXPECT_EQ(tableFolder(table(u"POSTCODE"), data), realZip);
    EXPECT_EQ(tableFolder(table(u"ZNSONGTR"), data), data) << "its own file is not there yet";
    writeFile(fx.path("zipcode/ZNSONGTR.DBF"));
    EXPECT_EQ(tablePath(table(u"ZNSONGTR"), data).path(), realZip + "/ZNSONGTR.DBF");
}

TEST(TableCatalogue, Lookups) {
    // Compares addresses: findTable() and table() must lead to the same catalogue entry, not to an
    // equal copy. Case, surrounding blanks and a ".DBF" ending make no difference to the lookup.
    EXPECT_EQ(findTable(u"qbm.dbf"), &table(u"QBM"));
    EXPECT_EQ(findTable(u" znc "), &table(u"ZNC.DBF"));
    EXPECT_EQ(table(u"QBM").fileName(), "QBM.DBF");
    EXPECT_EQ(table(u"ZNLST").memoFileName(), "ZNLST.SMT");
    EXPECT_TRUE(table(u"ZNLST").hasMemo());
    EXPECT_FALSE(table(u"QBM").hasMemo());
    // An unknown name gives a null pointer, so callers of findTable() have to check the result
    // before using it.
    EXPECT_EQ(findTable(u"NOSUCH"), nullptr);
    EXPECT_EQ(findTable(u"DB<yyyymm>"), nullptr) << "period tables are found by their routine";
    EXPECT_EQ(table(u"OpenCOINDB").period.creator, "CreateCOINDB");
}
