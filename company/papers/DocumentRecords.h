#pragma once
// DocumentRecords: the documents attached to one owner (a customer: owner key
// "M" + number; a company: "C" + number). Up to nine files are copied into
// the one document folder of the shop and listed, each with a short
// description, in the owner's row of ZNDOC.DBF, packed from document 1 on.
//
// The document folder is this PC's setting <program>\LOG\ZNDOC.INI [ZNDOC]
// PATH; without it the documents lie in the data folder's DOCRUN. A stored
// file is named after its owner: the owner name without blanks and the
// characters a file name cannot hold, "_", then the picked file's name.

#include <QString>

#include <array>
#include <functional>

namespace qb::company {

inline constexpr int kDocumentRows = 9;

// One row of the document window.
struct DocumentRow {
    QString Desc; // ZNDOC<n>1
    QString File; // ZNDOC<n>2, the name inside the document folder
    bool operator==(const DocumentRow&) const = default;
};
using DocumentRows = std::array<DocumentRow, kDocumentRows>;

// <program>\LOG\ZNDOC.INI.
QString DocumentIniFile();
// The folder the documents are kept in: PATH, or the data folder + "\DOCRUN".
QString DocumentFolder(const QString& dataFolder);
// What the folder window offers when PATH is not set: on a data folder named
// "\\server\..." (or "//server/...") the server's DOCRUN, "\\server\DOCRUN";
// elsewhere the data folder's own DOCRUN.
QString ProposedDocumentFolder(const QString& dataFolder);
// PATH with the proposal as its default, trimmed.
QString DocumentPathSetting(const QString& dataFolder);
// Writes PATH (creating the LOG folder); false when the file cannot be written.
bool SetDocumentPath(const QString& folder);
// The file of a document as the file system names it (found case-insensitively).
QString DocumentFilePath(const QString& folder, const QString& fileName);

// The owner part of a stored name: the owner name without blanks, "\", "/",
// ":", "*", "?", double quotes, "<", ">" and "|", followed by "_".
QString DocumentPrefix(const QString& ownerName);
// The stored name of a picked file: the prefix, then the picked name with
// every occurrence of the prefix removed (case-insensitive), so a file
// attached again from the document folder keeps its name.
QString StoredDocumentName(const QString& ownerName, const QString& pickedName);
// The description a document takes when its row has none: the picked name up
// to its first "."; empty for a name without one.
QString DocumentDescription(const QString& pickedName);

// Attaching a file to an owner: the copy into the document folder.
struct DocumentAttach {
    bool attached = false; // the row takes FileName
    QString FileName;      // the stored name
    QString Message;       // when the copy failed: the text to show
};
// Copies `picked` (a path) into `folder` under its stored name, creating the
// folder (one level) when missing. Nothing is copied when the stored file is
// the picked file itself. A file of that name that is another file is
// replaced only when `askReplace` (given the question) answers yes; declined,
// nothing changes. A failed copy leaves any earlier file of that name as it
// was and says "문서파일을 복사할 수 없습니다." with the file. A stored name longer
// than `nameWidth` CP949 bytes (the table's field; 0: no limit) would be cut
// in the row and name no file: it is refused with a message, nothing copied.
DocumentAttach AttachDocument(const QString& folder, const QString& ownerName, const QString& picked,
                              const std::function<bool(const QString& question)>& askReplace, int nameWidth = 0);

class DocumentRecords {
  public:
    DocumentRecords(QString dataFolder, QString ownerKey);

    // The owner's rows as stored, trimmed; all empty when the owner has no row.
    DocumentRows Load() const;
    // Writes the rows that have a file name, in order, as documents 1, 2, ...,
    // empties the rest and sets ZNDOC02 to their number; the owner's row is
    // appended when missing. A row with a description and no file is dropped.
    // Returns the number written. A row another user holds locked raises the
    // engine's error; nothing is written then.
    int Save(const DocumentRows& rows) const;
    // The width of the file-name fields, in CP949 bytes.
    int FileNameWidth() const;

  private:
    QString m_folder;
    QString m_owner;
};

} // namespace qb::company
