// Attached documents: stored names, the copy into the document folder, the
// owner's packed row and the document folder setting.
#include "../company_support.h"

#include "common/files.h"
#include "company/papers/DocumentRecords.h"
#include "core/tables/uLibZN.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFileInfo>

using namespace qb::company;

TEST(DocumentNames, AreTheCleanedOwnerNameAndThePickedName) {
    struct Case {
        const char* owner;
        const char* picked;
        const char* stored;
    };
    for (const Case& c : {Case{"(주) 가나", "계약서.hwp", "(주)가나_계약서.hwp"},
                          Case{"(주) 가나", "(주)가나_계약서.hwp", "(주)가나_계약서.hwp"},
                          Case{"Han Sol", "HANSOL_견적.xls", "HanSol_견적.xls"},
                          Case{"a\\b/c:d*e?f\"g<h>i|j", "x.txt", "abcdefghij_x.txt"},
                          Case{"", "메모.txt", "_메모.txt"}}) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(StoredDocumentName(QString::fromUtf8(c.owner), QString::fromUtf8(c.picked)),
                  QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(DocumentDescription("계약서.hwp"), "계약서");
    EXPECT_EQ(DocumentDescription("사진.2024.jpg"), "사진");
    EXPECT_EQ(DocumentDescription("README"), "");
}

namespace {

struct Documents : ::testing::Test, CompanyFixture {
    QString folder() const { return path("DOCRUN"); }
    QString picked(const QString& name, const QByteArray& bytes, const QString& from = "picked") {
        QDir().mkpath(path(from));
        const QString file = path(from + "/") + name;
        writeFile(file, bytes);
        return file;
    }
    QStringList asked;
    bool answer = false;
    DocumentAttach attach(const QString& owner, const QString& file) {
        return AttachDocument(folder(), owner, file, [this](const QString& q) {
            asked << q;
            return answer;
        });
    }
};

} // namespace

// The file is copied under its stored name, the folder made when missing;
// attaching the stored file again from the folder copies nothing and asks
// nothing.
TEST_F(Documents, AttachCopiesOnceAndNotOntoItself) {
    const DocumentAttach a = attach("(주) 가나", picked("계약서.hwp", "contract"));
    EXPECT_TRUE(a.attached);
    EXPECT_EQ(a.FileName, "(주)가나_계약서.hwp");
    EXPECT_EQ(a.Message, "");
    const QString stored = folder() + "/(주)가나_계약서.hwp";
    EXPECT_EQ(fileBytes(stored), "contract");

    const QDateTime before = QFileInfo(stored).lastModified();
    const DocumentAttach again = attach("(주) 가나", stored);
    EXPECT_TRUE(again.attached);
    EXPECT_EQ(again.FileName, "(주)가나_계약서.hwp");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(QFileInfo(stored).lastModified(), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({"(주)가나_계약서.hwp"}));

    // A stored name longer than the row's field would name no file once cut: refused.
    const DocumentAttach tooLong =
        AttachDocument(folder(), "(주) 가나", picked("매우긴이름의계약서.hwp", "x"), {}, 24);
    EXPECT_FALSE(tooLong.attached);
    EXPECT_TRUE(tooLong.Message.startsWith("문서파일의 이름이 너무 깁니다.")) << qPrintable(tooLong.Message);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(AttachDocument(folder(), "(주) 가나", picked("매우긴이름의계약서.hwp", "x"), {}, 40).attached);
}

// Another file under the same stored name (another owner of the same cleaned
// name, another picked file) is replaced only after a yes.
TEST_F(Documents, AnotherFileOfTheSameNameIsReplacedOnlyAfterAsking) {
    attach("가나", picked("계약서.hwp", "first owner's"));
    const QString stored = folder() + "/가나_계약서.hwp";
    const QString second = picked("계약서.hwp", "second", "other");
    answer = false;
    const DocumentAttach declined = attach("가 나", second);
    EXPECT_FALSE(declined.attached);
    EXPECT_EQ(declined.Message, "");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("가나_계약서.hwp"));
    EXPECT_EQ(fileBytes(stored), "first owner's");

    answer = true;
    EXPECT_TRUE(attach("가 나", second).attached);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(fileBytes(stored), "second");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"가나_계약서.hwp"}));
}

// A folder that cannot be written: the copy fails with the message and
// attaches nothing; a file of that name already there stays whole.
TEST_F(Documents, AFailedCopySaysSoAndAttachesNothing) {
    attach("가나", picked("계약서.hwp", "kept"));
    ReadOnlyFolder locked(folder());
    if (!locked.ready) GTEST_SKIP() << "no read-only folder can be made here";
    answer = true;
    const DocumentAttach a = attach("가나", picked("계약서.hwp", "new"));
    EXPECT_FALSE(a.attached);
    EXPECT_TRUE(a.Message.startsWith("문서파일을 복사할 수 없습니다.")) << qPrintable(a.Message);
    EXPECT_TRUE(a.Message.contains("가나_계약서.hwp"));
    EXPECT_EQ(fileBytes(folder() + "/가나_계약서.hwp"), "kept");
    const DocumentAttach b = attach("가나", picked("견적서.xls", "x"));
    EXPECT_FALSE(b.attached);
    EXPECT_FALSE(b.Message.isEmpty());
}

// Rows 2 and 5 are stored as documents 1 and 2 with the count 2; a row with
// a description and no file is dropped; another owner's row is not touched.
TEST_F(Documents, RowsArePackedFromTheFirstDocument) {
    DocumentRows other;
    other[0] = {"남의것", "x.hwp"};
    DocumentRecords(data(), "C         7").Save(other);

    DocumentRows rows;
    rows[1] = {"계약서", "가나_계약서.hwp"};
    rows[3] = {"설명만", ""};
    rows[4] = {"", "가나_사진.jpg"};
    DocumentRecords records(data(), "M         7");
    EXPECT_EQ(records.Save(rows), 2);

    DataSet ds;
    OpenZNDOC(data(), ds, false, false);
    ds.setOrderTag("ZNDOC01");
    ASSERT_TRUE(ds.seek("M         7"));
    EXPECT_EQ(ds.integer("ZNDOC02"), 2);
    EXPECT_EQ(ds.fieldTrim("ZNDOC11"), "계약서");
    EXPECT_EQ(ds.fieldTrim("ZNDOC12"), "가나_계약서.hwp");
    EXPECT_EQ(ds.fieldTrim("ZNDOC21"), "");
    EXPECT_EQ(ds.fieldTrim("ZNDOC22"), "가나_사진.jpg");
    EXPECT_EQ(ds.fieldTrim("ZNDOC32"), "");
    EXPECT_EQ(ds.count(), 2);

    const DocumentRows loaded = records.Load();
    EXPECT_EQ(loaded[0], (DocumentRow{"계약서", "가나_계약서.hwp"}));
    EXPECT_EQ(loaded[1], (DocumentRow{"", "가나_사진.jpg"}));
    EXPECT_EQ(loaded[2], DocumentRow{});
    EXPECT_EQ(DocumentRecords(data(), "C         7").Load()[0], (DocumentRow{"남의것", "x.hwp"}));
    EXPECT_EQ(DocumentRecords(data(), "M         8").Load()[0], DocumentRow{});

    // Saved again with fewer rows: the rest are emptied.
    DocumentRows fewer;
    fewer[8] = {"끝", "끝.txt"};
    EXPECT_EQ(records.Save(fewer), 1);
    EXPECT_EQ(records.Load()[0], (DocumentRow{"끝", "끝.txt"}));
    EXPECT_EQ(records.Load()[1], DocumentRow{});
    EXPECT_EQ(ds.count(), 2);
}

// The folder of the documents and what the folder window offers.
TEST_F(Documents, TheFolderAndItsProposal) {
    struct Case {
        const char* data;
        const char* folder;
        const char* proposal;
    };
    for (const Case& c : {Case{"\\\\SERVER\\DATA\\SHOP", "\\\\SERVER\\DATA\\SHOP\\DOCRUN", "\\\\SERVER\\DOCRUN"},
                          Case{"\\\\SERVER", "\\\\SERVER\\DOCRUN", "\\\\SERVER\\DOCRUN"},
                          Case{"//nas/data/shop/", "//nas/data/shop/DOCRUN", "//nas/DOCRUN"},
                          Case{"/HOME/SHOP/DATA/", "/HOME/SHOP/DATA/DOCRUN", "/HOME/SHOP/DATA/DOCRUN"}}) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(DocumentFolder(c.data), c.folder);
        EXPECT_EQ(ProposedDocumentFolder(c.data), c.proposal);
        EXPECT_EQ(DocumentPathSetting(c.data), c.proposal);
    }
    ASSERT_TRUE(SetDocumentPath("/SRV/DOCS"));
    EXPECT_EQ(qb::IniFile(path("LOG/ZNDOC.INI")).readString("ZNDOC", "PATH"), "/SRV/DOCS");
    EXPECT_EQ(DocumentFolder("\\\\SERVER\\DATA\\SHOP"), "/SRV/DOCS");
    EXPECT_EQ(DocumentPathSetting("\\\\SERVER\\DATA\\SHOP"), "/SRV/DOCS");
}
