// The document window of an owner and its folder window.
#include "../company_support.h"

#include "common/elsewhere.h"
#include "common/files.h"
#include "company/Company.h"
#include "company/papers/DocumentRecords.h"
#include "company/papers/TFormZNDoc.h"
#include "company/papers/TFormZNDocPath.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "orders/customers/TFormQBGuest.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace qb::company;

namespace {

struct DocWindow : ::testing::Test, CompanyFixture {
    qb::kit::FileDialogScript dialogs;
    // Company 7, which owns the documents.
    DocWindow() {
        DataSet corps;
        OpenZNC(data(), corps, false, false);
        corps.append([](DataSet& d) {
            d.setField("ZNM05", "         7");
            d.setField("ZNM01", "(주) 가나");
        });
    }
    // The owner's document row.
    QStringList stored() {
        DataSet doc;
        OpenZNDOC(data(), doc, false, false);
        return columnOf(doc, "ZNDOC01");
    }
    QString docs() const { return path("DOCRUN"); }
    QString picked(const QString& name, const QByteArray& bytes = "x") {
        QDir().mkpath(path("picked"));
        writeFile(path("picked/") + name, bytes);
        return path("picked/") + name;
    }
    // The window of the company "(주) 가나"; `act` runs in it.
    int open(const std::function<void(TFormZNDoc&)>& act) {
        TFormZNDoc w;
        w.OwnerKey = "C         7";
        w.OwnerName = "(주) 가나";
        return runModal<TFormZNDoc>(w, act);
    }
};

} // namespace

// Another PC renumbers the company (7 to 8, its document row going along)
// while its documents are open: F12 stores nothing and says so, the window
// shows the row under 8, where the next F12 stores. Once the company is
// deleted F12 stores nothing.
TEST_F(DocWindow, NothingIsStoredUnderANumberTheOwnerNoLongerHas) {
    {
        DataSet doc;
        OpenZNDOC(data(), doc, false, false);
        doc.append([](DataSet& d) {
            d.setField("ZNDOC01", "C         7");
            d.setField("ZNDOC11", "계약서");
            d.setField("ZNDOC12", "(주)가나_계약서.hwp");
            d.setInteger("ZNDOC02", 1);
        });
    }
    const int result = open([&](TFormZNDoc& w) {
        ASSERT_TRUE(runElsewhere([&] {
            for (const auto& [open, field, to] : {std::tuple{&OpenZNDOC, "ZNDOC01", "C         8"},
                                                  std::tuple{&OpenZNC, "ZNM05", "         8"}}) {
                DataSet ds;
                open(data(), ds, false, false);
                ds.go(1);
                const QString name = field, value = to;
                ds.change([&](DataSet& d) { d.setField(name, value); });
            }
        }));
        w.xEditDesc[1]->SetText("견적서");
        w.xEditFile[1]->SetText("(주)가나_견적.xls");
        pressKey(&w, Qt::Key_F12);
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(messages.texts(), QStringList({xOwnerRenumberedText("업체", {"         7", "         8"})}));
        EXPECT_EQ(w.OwnerKey, "C         8");
        EXPECT_EQ(w.xEditDesc[0]->Text(), "계약서");
        EXPECT_EQ(w.xEditFile[1]->Text(), "");
        w.xEditDesc[1]->SetText("견적서");
        w.xEditFile[1]->SetText("(주)가나_견적.xls");
        pressKey(&w, Qt::Key_F12);
    });
    EXPECT_EQ(result, TFormZNDoc::ResultOK);
    EXPECT_EQ(stored(), QStringList({"C         8"}));
    EXPECT_EQ(DocumentRecords(data(), "C         8").Load()[1].File, "(주)가나_견적.xls");

    messages.clear();
    ASSERT_TRUE(runElsewhere([&] {
        DataSet corps;
        OpenZNC(data(), corps, false, false);
        corps.go(1);
        corps.change([](DataSet& d) { d.remove(); });
    }));
    TFormZNDoc gone;
    gone.OwnerKey = "C         8";
    EXPECT_NE(runModal<TFormZNDoc>(gone,
                                   [](TFormZNDoc& w) {
                                       w.xEditDesc[2]->SetText("지운 뒤");
                                       w.xEditFile[2]->SetText("지운뒤.txt");
                                       pressKey(&w, Qt::Key_F12);
                                   }),
              TFormZNDoc::ResultOK);
    EXPECT_EQ(messages.texts(), QStringList({xOwnerRenumberedText("업체", {"         8", ""})}));
    EXPECT_EQ(DocumentRecords(data(), "C         8").Load()[2].File, "");
}

// "첨부" copies the picked file under the owner's name and takes its name as
// the description; F12 stores the rows packed.
TEST_F(DocWindow, AttachAndSave) {
    dialogs.answer(picked("계약서.hwp", "contract")).answer(picked("견적.xls"));
    const int result = open([&](TFormZNDoc& w) {
        EXPECT_EQ(w.Folder(), DocumentFolder(xServerName()));
        EXPECT_EQ(w.LastFolder, w.Folder());
        w.ButtonAttach[1]->click();
        EXPECT_EQ(w.xEditFile[1]->Text(), "(주)가나_계약서.hwp");
        EXPECT_EQ(w.xEditDesc[1]->Text(), "계약서");
        EXPECT_EQ(w.LastFolder, path("picked"));
        // A row with a description keeps it.
        typeInto(w.xEditDesc[4], "견적서");
        w.ButtonAttach[4]->click();
        EXPECT_EQ(w.xEditDesc[4]->Text(), "견적서");
        EXPECT_FALSE(w.RowMissing(2));
        pressKey(&w, Qt::Key_F12);
    });
    EXPECT_EQ(result, TFormZNDoc::ResultOK);
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.requests()[0].startFilter, "모든문서");
    EXPECT_TRUE(dialogs.requests()[0].filter.endsWith("모든문서|*.*"));
    EXPECT_EQ(fileBytes(docs() + "/(주)가나_계약서.hwp"), "contract");
    const DocumentRows rows = DocumentRecords(data(), "C         7").Load();
    EXPECT_EQ(rows[0], (DocumentRow{"계약서", "(주)가나_계약서.hwp"}));
    EXPECT_EQ(rows[1], (DocumentRow{"견적서", "(주)가나_견적.xls"}));
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}

// Another owner's file of the same name is replaced only after a yes: no
// leaves the row as it was. A missing file shows red with "보기" off; "보기"
// hands the file to the desktop; "삭제" empties the row and keeps the file.
TEST_F(DocWindow, AskBeforeReplacingShowMissingFilesAndView) {
    QDir().mkpath(docs());
    writeFile(docs() + "/(주)가나_계약서.hwp", "another owner's");
    DocumentRows rows;
    rows[0] = {"계약서", "(주)가나_계약서.hwp"};
    rows[1] = {"사진", "(주)가나_없는파일.jpg"};
    DocumentRecords(data(), "C         7").Save(rows);
    dialogs.answer(picked("계약서.hwp", "mine"));
    messages.answer(false);
    qb::kit::LaunchScript launched;
    const int result = open([&](TFormZNDoc& w) {
        EXPECT_FALSE(w.RowMissing(1));
        EXPECT_TRUE(w.RowMissing(2));
        EXPECT_FALSE(w.ButtonView[1]->isEnabled());
        EXPECT_TRUE(w.xEditFile[1]->styleSheet().contains("#FF0000"));
        w.ButtonAttach[2]->click();
        EXPECT_EQ(w.xEditFile[2]->Text(), "");
        w.ButtonView[0]->click();
        w.ButtonClear[1]->click();
        EXPECT_EQ(w.xEditFile[1]->Text(), "");
        EXPECT_FALSE(w.RowMissing(2));
        pressKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TFormZNDoc::ResultCancel);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("같은 이름의 문서파일이 이미 있습니다."));
    EXPECT_EQ(fileBytes(docs() + "/(주)가나_계약서.hwp"), "another owner's");
    ASSERT_EQ(launched.opened().size(), 1);
    EXPECT_EQ(launched.opened()[0], docs() + "/(주)가나_계약서.hwp");
    // Cancelled: the rows are as stored.
    EXPECT_EQ(DocumentRecords(data(), "C         7").Load()[1].File, "(주)가나_없는파일.jpg");
}

// A data folder on a server, "//server/share/..." (here the scratch folder
// named that way): the documents lie in its DOCRUN unless PATH says
// otherwise, the folder window offers the server's DOCRUN, and the rows are
// shown black until "상태검사".
TEST_F(DocWindow, OnANetworkDataFolder) {
    DocumentRows rows;
    rows[0] = {"계약서", "(주)가나_계약서.hwp"};
    DocumentRecords(data(), "C         7").Save(rows);
    QDir().mkpath(path("LOG"));
    const QString server = "/" + QDir(data()).absolutePath();
    qb::IniFile(path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", server);
    const QString shown = xUpperAscii(server);
    open([&](TFormZNDoc& w) {
        EXPECT_EQ(w.Folder(), shown + "/DOCRUN");
        EXPECT_EQ(w.xEditFile[0]->Text(), "(주)가나_계약서.hwp");
        EXPECT_FALSE(w.RowMissing(1));
        EXPECT_TRUE(w.ButtonView[0]->isEnabled());
        w.ButtonCheck->click();
        EXPECT_TRUE(w.RowMissing(1));
        whenModalOf<TFormZNDocPath>([&](TFormZNDocPath* p) {
            EXPECT_EQ(p->LabelData->text(), "→ " + shown);
            EXPECT_EQ(p->xEditPath->Text(), "//" + shown.section('/', 2, 2) + "/DOCRUN");
            pressKey(p, Qt::Key_Escape);
        });
        w.EditSettings();
        EXPECT_EQ(w.Folder(), shown + "/DOCRUN");
        pressKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
}

// The folder window writes PATH; the document window then uses it and checks
// the rows against it.
TEST_F(DocWindow, TheFolderWindowSetsTheFolder) {
    QDir().mkpath(path("elsewhere"));
    writeFile(path("elsewhere/(주)가나_계약서.hwp"), "x");
    DocumentRows rows;
    rows[0] = {"계약서", "(주)가나_계약서.hwp"};
    DocumentRecords(data(), "C         7").Save(rows);
    dialogs.answer(path("elsewhere/(주)가나_계약서.hwp"));
    open([&](TFormZNDoc& w) {
        EXPECT_TRUE(w.RowMissing(1));
        whenModalOf<TFormZNDocPath>([](TFormZNDocPath* p) {
            p->ButtonChoose->click();
            pressKey(p, Qt::Key_F12);
        });
        w.EditSettings();
        EXPECT_EQ(w.Folder(), path("elsewhere"));
        EXPECT_FALSE(w.RowMissing(1));
        EXPECT_TRUE(w.ButtonView[0]->isEnabled());
        pressKey(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(qb::IniFile(path("LOG/ZNDOC.INI")).readString("ZNDOC", "PATH"), path("elsewhere"));
}

// An empty card has no owner: its documents, registration and picture open
// nothing, so no row or file is kept under a blank number.
TEST_F(DocWindow, ABlankOwnerOpensNothing) {
    ModalsClosed closed;
    OpenDocuments(nullptr, "M          ", "홍길동");
    TSaupDefaults none;
    none.OwnerNo = "          ";
    OpenBusinessInfo(nullptr, none);
    EXPECT_FALSE(ShowOwnerImage("          ", "홍길동", {}, {}));
    EXPECT_EQ(closed.opened(), QStringList());
}
