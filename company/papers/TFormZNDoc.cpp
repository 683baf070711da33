/*
 * Shows the documents of one owner in a window of numbered rows, where files are attached, removed
 * from the list, opened and checked for existence. FormShow takes the data folder and the owner
 * and fills the rows; the buttons then change only the edit boxes, and SaveDocs writes what the
 * boxes hold. Attach is the exception, as it copies the file at once. The folder label doubles as
 * the state that Folder() reads, so it must be set before files are looked for. Both OwnerKey and
 * OwnerName belong to the caller's input.
 */
#include "company/papers/TFormZNDoc.h"

#include "company/papers/TFormZNDocPath.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::company;

namespace {

// Labels and patterns alternate, parted by "|". Attach passes the last label again as text, so the
// two have to be changed together.
const QString kDocFilter = QStringLiteral(
    "엑셀문서(*.xls)|*.xls|파워포인트문서(*.ppt)|*.ppt|한글워드문서(*.hwp)|*.hwp|MS워드문서(*.doc)|*.doc|"
    "텍스트문서(*.txt)|*.txt|모든문서|*.*");

QString docRowName(const char* prefix, int row) {
    // Row 3 gives "xEditDesc03": the number is padded with a zero to two digits.
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(row, 2, 10, QLatin1Char('0'));
}

} // namespace

TFormZNDoc::TFormZNDoc(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNDoc"));
    setWindowTitle(QStringLiteral(" 문서관리"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNDoc"), 120, 300);
    build();
}

TFormZNDoc::~TFormZNDoc() = default;

void TFormZNDoc::build() {
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("설     명"), this), 0, 1, Qt::AlignCenter);
    rows->addWidget(new QLabel(QStringLiteral("파 일 명"), this), 0, 2, Qt::AlignCenter);
    for (int i = 0; i < kDocumentRows; ++i) {
        // Two counts run side by side: i indexes the arrays from 0, while n from 1 names the
        // widgets, goes to the row methods and is the grid row, row 0 being the headings.
        const int n = i + 1;
        xEditDesc[i] = new TxEdit(this);
        xEditDesc[i]->setObjectName(docRowName("xEditDesc", n));
        xEditDesc[i]->SetMaxLength(20);
        xEditDesc[i]->SetImeMode(TxEdit::ImeMode::Hangul);
        xEditDesc[i]->setFixedWidth(170);
        xEditFile[i] = new TxEdit(this);
        xEditFile[i]->setObjectName(docRowName("xEditFile", n));
        // The name comes from the file attached.
        xEditFile[i]->setReadOnly(true);
        // Without focus here and on the buttons, Tab moves from one description to the next.
        xEditFile[i]->setFocusPolicy(Qt::NoFocus);
        xEditFile[i]->setMinimumWidth(330);
        ButtonAttach[i] = newButton(qPrintable(docRowName("ButtonAttach", n)), QStringLiteral("첨부"));
        ButtonClear[i] = newButton(qPrintable(docRowName("ButtonClear", n)), QStringLiteral("삭제"));
        ButtonView[i] = newButton(qPrintable(docRowName("ButtonView", n)), QStringLiteral("보기"));
        rows->addWidget(new QLabel(QString::number(n), this), n, 0);
        rows->addWidget(xEditDesc[i], n, 1);
        rows->addWidget(xEditFile[i], n, 2);
        for (int b = 0; b < 3; ++b) {
            // The array only lets the three buttons share their settings; they land in grid
            // columns 3, 4 and 5.
            QPushButton* button = std::array{ButtonAttach[i], ButtonClear[i], ButtonView[i]}[b];
            button->setFixedWidth(48);
            button->setFocusPolicy(Qt::NoFocus);
            rows->addWidget(button, n, 3 + b);
        }
        // The row number is captured by value. A reference to n would dangle once the loop moves
        // on.
        onClick(ButtonAttach[i], [this, n] { Attach(n); });
        onClick(ButtonClear[i], [this, n] { ClearRow(n); });
        onClick(ButtonView[i], [this, n] { ViewRow(n); });
    }
    rows->setColumnStretch(2, 1);

    LabelFolder = new QLabel(this);
    LabelFolder->setObjectName(QStringLiteral("LabelFolder"));
    LabelFolder->setFrameShape(QFrame::Panel);
    LabelFolder->setFrameShadow(QFrame::Sunken);
    LabelFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("문서파일이 저장되는 경로는 아래와 같습니다."), this));
    notes->addWidget(LabelFolder);
    for (const char* note :
         {"문서파일이 보관되는 위치는 환경설정에서 지정하셔야 합니다.",
          "빨간색으로 표시된 내용은 문서파일이 존재하지 않는 경우입니다.",
          "네크워크 버전의 경우 서버의 공유폴더에 문서파일이 보관됩니다.",
          "클라이언트에서는 [ 상태검사]를 해야 확인됩니다."})
        notes->addWidget(new QLabel(QString::fromUtf8(note), this));

    ButtonSettings = newButton("ButtonSettings", QStringLiteral("환경설정"),
                               QStringLiteral("사용자 업무환경에 맞게끔 조정합니다."));
    ButtonCheck = newButton("ButtonCheck", QStringLiteral("상태검사"),
                            QStringLiteral("문서파일이 정상적인 상태인지 검사합니다"));
    ButtonSave = newButton("ButtonSave", QStringLiteral("자료저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("저장취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonSettings, ButtonCheck, ButtonSave, ButtonCancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        // The stretch before the save button pushes saving and cancelling to the right edge, away
        // from the other two.
        if (b == ButtonSave) buttons->addStretch(1);
        buttons->addWidget(b);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(rows);
    l->addSpacing(6);
    l->addLayout(notes);
    l->addLayout(buttons);
    // Comes after the layouts are filled, because the size hint depends on their content. The
    // width is at least 720; the height is what the rows need.
    setFixedSize(sizeHint().expandedTo(QSize(720, 0)));

    onClick(ButtonSettings, [this] { EditSettings(); });
    onClick(ButtonCheck, [this] { CheckFiles(); });
    onClick(ButtonSave, [this] { SaveDocs(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// The label is the one place where the folder in use is kept, so what the user reads is also where
// files are copied, checked and opened.
QString TFormZNDoc::Folder() const {
    return LabelFolder->text();
}

// OwnerKey must be set before the window is shown. The owner check is made here, at opening, and
// used again by SaveDocs.
void TFormZNDoc::FormShow() {
    m_data = xServerName();
    m_owner = xOwnerCheck::ofKey(m_data, OwnerKey);
    showRows();
}

void TFormZNDoc::showRows() {
    // The label comes first: LastFolder below and CheckFiles both take the folder from it.
    LabelFolder->setText(DocumentFolder(m_data));
    ButtonSettings->setEnabled(xRightSup());
    LastFolder = Folder();
    // A table that cannot be read is reported; the window shows empty rows.
    DocumentRows rows;
    qb::kit::guarded([&] { rows = DocumentRecords(m_data, OwnerKey).Load(); });
    for (int i = 0; i < kDocumentRows; ++i) {
        xEditDesc[i]->SetText(rows[i].Desc);
        xEditFile[i]->SetText(rows[i].File);
        // Rows start unmarked; a red row is the result of a check, not of loading.
        showRow(i + 1, false);
    }
    // Files on another computer are looked for only when asked.
    if (!qb::paths::isNetworkPath(m_data)) CheckFiles();
    xEditDesc[0]->setFocus();
}

// Keeps the mark, the red text and the view button of a row in step, so change them only through
// here. The row counts from 1 and is not checked; callers have to pass one in range. An empty
// style sheet restores the normal colour.
void TFormZNDoc::showRow(int row, bool missing) {
    const int i = row - 1;
    m_missing[i] = missing;
    for (TxEdit* e : {xEditDesc[i], xEditFile[i]})
        e->setStyleSheet(missing ? QStringLiteral("color: #FF0000;") : QString());
    ButtonView[i]->setEnabled(!missing);
}

bool TFormZNDoc::RowMissing(int row) const {
    // The range is tested before the array is read, so a row outside it simply counts as not
    // missing.
    return row >= 1 && row <= kDocumentRows && m_missing[row - 1];
}

void TFormZNDoc::CheckFiles() {
    qb::kit::WaitCursor wait;
    const QString folder = Folder();
    for (int n = 1; n <= kDocumentRows; ++n) {
        const QString name = xEditFile[n - 1]->Text();
        // A row without a file is skipped, as there is nothing to look for; it keeps the state it
        // had.
        if (xIsBlank(name)) continue;
        // Set in both directions, so a file that has come back loses its red and can be viewed
        // again.
        showRow(n, !QFileInfo::exists(DocumentFilePath(folder, xTrim(name))));
    }
}

void TFormZNDoc::Attach(int row) {
    if (row < 1 || row > kDocumentRows) return;
    const int i = row - 1;
    // An empty answer means no file was chosen, and the row stays as it is.
    const QString picked = xOpenFileDialog(this, LastFolder, QString(), kDocFilter, QStringLiteral("모든문서"));
    if (picked.isEmpty()) return;
    // The copy is made now, but the row reaches the table only through SaveDocs. Cancelling the
    // window afterwards leaves the copied file in the folder.
    const DocumentAttach done =
        AttachDocument(Folder(), OwnerName, picked, [](const QString& question) { return xMessageYN(question); },
                       DocumentRecords(m_data, OwnerKey).FileNameWidth());
    // Message and attached are tested apart because a declined replacement has neither: the row
    // then stays unchanged without a further message.
    if (!done.Message.isEmpty()) xMessage(done.Message);
    if (!done.attached) return;
    const QFileInfo source(picked);
    xEditFile[i]->SetText(done.FileName);
    // The next pick starts in the folder this file came from.
    LastFolder = source.absolutePath();
    // A description already typed is kept; only a blank one is filled from the file name.
    if (xIsBlank(xEditDesc[i]->Text())) xEditDesc[i]->SetText(DocumentDescription(source.fileName()));
    showRow(row, false);
    returnToBox(xEditDesc[i], false);
}

// Empties the boxes only: the file stays in the document folder and the table is unchanged until
// SaveDocs. Later rows do not move up here; the packing is done by DocumentRecords::Save. The red
// mark is taken off, since no file name is left.
void TFormZNDoc::ClearRow(int row) {
    if (row < 1 || row > kDocumentRows) return;
    xEditDesc[row - 1]->SetText(QString());
    xEditFile[row - 1]->SetText(QString());
    showRow(row, false);
}

void TFormZNDoc::ViewRow(int row) {
    if (row < 1 || row > kDocumentRows) return;
    const QString name = xTrim(xEditFile[row - 1]->Text());
    // The view button stays enabled on an empty row, so the click has to be ignored here.
    if (name.isEmpty()) return;
    xShellOpen(DocumentFilePath(Folder(), name));
}

void TFormZNDoc::EditSettings() {
    TFormZNDocPath settings(this);
    if (settings.exec() != TFormZNDocPath::ResultOK) return;
    // The setting is read again rather than taken from the dialog, and the label must change
    // before the check. Unlike at opening, the check also runs when the data folder is on a
    // network path.
    LabelFolder->setText(DocumentFolder(m_data));
    CheckFiles();
}

// Hands over the boxes as they stand, gaps and rows without a file included; DocumentRecords::Save
// sorts those out.
DocumentRows TFormZNDoc::Rows() const {
    DocumentRows rows;
    for (int i = 0; i < kDocumentRows; ++i)
        rows[i] = {xEditDesc[i]->Text(), xEditFile[i]->Text()};
    return rows;
}

void TFormZNDoc::SaveDocs() {
    // Nothing is stored under a number the owner no longer has.
    const bool saved = m_owner.save([&] { DocumentRecords(m_data, OwnerKey).Save(Rows()); },
                                    [this](const QString& no) {
                                        // The first letter tells customer from company and is
                                        // kept, while the number is replaced: "M12" with the new
                                        // number "15" becomes "M15". The rows are then loaded for
                                        // the new key, replacing what was in the boxes.
                                        OwnerKey = OwnerKey.left(1) + no;
                                        showRows();
                                    });
    // Without a save the window stays open, so the user can go on from the rows shown.
    if (saved) done(ResultOK);
}
