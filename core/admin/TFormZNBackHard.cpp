/*
 * Lets the user pick a backup archive, look through its entries and put its files back into the
 * data folder. LoadArchive is the gate: only after an archive has been listed does it set
 * m_archive and allow the restore button, and Restore does nothing while m_archive is empty. The
 * newest entry's time, gathered during the listing, later goes into the question asked before the
 * restore. The dialog's result code tells the caller whether files were restored or the dialog was
 * merely closed.
 */
#include "core/admin/TFormZNBackHard.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/BackupRestore.h"
#include "core/admin/SystemCheck.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/zip/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each string becomes a label of its own in the notice box, in this order.
QStringList noticeLines() {
    return {
        QStringLiteral("1. 백업(압축보관)해 둔 파일로부터 고객자료 등의 자료를 복구합니다."),
        QStringLiteral("2. 잃어버린 자료만이 아니라 백업할 당시의 모든 자료로 되돌아갑니다."),
        QStringLiteral("3. 네트웍으로 사용하는 경우에는 서버 컴퓨터에서만 복구할 수 있습니다."),
        QStringLiteral("4. 모든 창을 닫고 네트웍상의 다른 사용자가 프로그램을 쓰지 않을 때 복구하십시오."),
        QStringLiteral("5. 복구가 끝나면 반드시 시스템점검을 하십시오."),
        QStringLiteral("6. 여러 장의 디스켓에 나뉘어 백업된 파일은 복구할 수 없습니다."),
    };
}

} // namespace

TFormZNBackHard::TFormZNBackHard(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNBackHard"));
    setWindowTitle(QStringLiteral(" 자료복구"));
    setModal(true);
    setPositionKey(QStringLiteral("uBackHard"), 200, 200);

    LabelPath = new QLabel(this);
    LabelPath->setObjectName(QStringLiteral("LabelPath"));
    LabelFile = new QLabel(this);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    GridEntries = new qb::kit::TxStringGrid(this);
    GridEntries->setObjectName(QStringLiteral("GridEntries"));
    GridEntries->setColumns({{QStringLiteral("NAME"), QStringLiteral("화일명"), 150},
                             {QStringLiteral("DATE"), QStringLiteral("작성일자"), 80},
                             {QStringLiteral("TIME"), QStringLiteral("시간"), 45},
                             {QStringLiteral("SIZE"), QStringLiteral("화일크기"), 90, 'R'},
                             {QStringLiteral("PATH"), QStringLiteral("경로"), 80}});
    // The grid only shows what the archive holds; editing a cell would change nothing in it.
    GridEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);

    GroupNotice = new QGroupBox(QStringLiteral(" 주의사항 "), this);
    GroupNotice->setObjectName(QStringLiteral("GroupNotice"));
    auto* nl = new QVBoxLayout(GroupNotice);
    for (const QString& line : noticeLines())
        nl->addWidget(new QLabel(line, GroupNotice));

    ButtonOpen = new QPushButton(QStringLiteral("백업파일 열기[F5]"), this);
    ButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    ButtonRestore = new QPushButton(QStringLiteral("복구하기[F12]"), this);
    ButtonRestore->setObjectName(QStringLiteral("ButtonRestore"));
    ButtonClose = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them, the restore button included.
    for (QPushButton* b : {ButtonOpen, ButtonRestore, ButtonClose})
        b->setAutoDefault(false);
    onClick(ButtonOpen, [this] { OpenArchive(); });
    onClick(ButtonRestore, [this] { Restore(); });
    onClick(ButtonClose, [this] { done(ResultClosed); });
    bindKey(Qt::Key_F5, ButtonOpen);
    bindKey(Qt::Key_F12, ButtonRestore);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("백업위치 :"), this));
    top->addWidget(LabelPath, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOpen);
    buttons->addStretch(1);
    buttons->addWidget(ButtonRestore);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(LabelFile);
    l->addWidget(GridEntries, 1);
    l->addWidget(ProgressBar1);
    l->addWidget(GroupNotice);
    l->addLayout(buttons);
    setFixedSize(600, 520);
}

TFormZNBackHard::~TFormZNBackHard() = default;

// Puts the dialog back to its empty state each time it is shown, so an archive from an earlier
// showing cannot be restored without being opened again. m_made needs no reset here, because
// LoadArchive sets it before m_archive.
void TFormZNBackHard::FormShow() {
    LabelPath->setText(qb::paths::native(qb::admin::backupDirectory(xServerName())));
    GridEntries->clearRows();
    ButtonRestore->setEnabled(false);
    LabelFile->clear();
    m_archive.clear();
}

void TFormZNBackHard::OpenArchive() {
    const QString folder =
        qb::paths::native(qb::admin::folderPart(qb::admin::backupDirectory(xServerName())));
    const QString chosen =
        xOpenFileDialog(this, folder, QStringLiteral("zip"), QStringLiteral("백업화일|*.ZIP"));
    // A cancelled dialog leaves an archive that was loaded before, with its list, as it was.
    if (chosen.isEmpty()) return;
    LoadArchive(chosen);
}

// Everything from the former archive is cleared before the new one is read. When the listing
// fails, m_archive stays empty and the button disabled, so the old archive cannot be restored
// under the new file's name.
bool TFormZNBackHard::LoadArchive(const QString& path) {
    GridEntries->clearRows();
    ButtonRestore->setEnabled(false);
    m_archive.clear();
    LabelFile->setText(QFileInfo(path).fileName());
    const qb::zip::Listing listing = qb::zip::list(path);
    if (!listing.status) {
        // An archive split over several disks gets its own message, since it need not be damaged;
        // any other failure is reported as a damaged or foreign file.
        const bool split = listing.status.code == qb::zip::Code::MultiDisk;
        xMessage(QFileInfo(path).fileName() + QStringLiteral("\r\r") +
                 (split ? QStringLiteral("여러 장의 디스켓에 나뉘어 저장된 백업파일은 복구할 수 없습니다.")
                        : QStringLiteral("백업파일이 손상되었거나 압축파일이 아닙니다.")));
        return false;
    }
    QList<QStringList> rows;
    // Starts invalid, so the first file entry is taken whatever its time, and later ones only when
    // newer: entries of 03.01 09:00 and 03.05 18:20 leave 03.05 18:20. An archive with folders
    // alone leaves it invalid, and the question then omits the date.
    m_made = QDateTime();
    for (const qb::zip::Entry& e : listing.entries) {
        if (e.isDir) continue;
        if (!m_made.isValid() || e.modified > m_made) m_made = e.modified;
        QString name = e.name;
        // Entry names may use either slash, so they are made alike before the split.
        // "IMAGE\A\1.JPG" shows as file 1.JPG with path IMAGE/A; a name without a slash gives -1,
        // which keeps the whole name and an empty path.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        rows.append({name.mid(slash + 1), e.modified.toString(QStringLiteral("yyyy.MM.dd")),
                     e.modified.toString(QStringLiteral("HH:mm")),
                     qb::kit::formatDisplay(QString::number(e.size), QStringLiteral("###,###,##0")),
                     slash < 0 ? QString() : name.left(slash)});
    }
    GridEntries->loadRows(rows);
    // Set only now that the listing has succeeded, because a filled m_archive is what lets Restore
    // go on.
    m_archive = path;
    // Looking into an archive is open to users without this right; for them the button simply
    // stays disabled.
    ButtonRestore->setEnabled(xRightSup());
    return true;
}

QString TFormZNBackHard::RestoreQuestion(const QString& archive, const QDateTime& made,
                                         const QString& folder) {
    const QString when = made.isValid()
                             ? made.toString(QStringLiteral("yyyy.MM.dd HH:mm")) + QStringLiteral("에 ")
                             : QString();
    // The three values are filled in by one arg() call, so a "%1" or "%2" inside a folder or file
    // name is not taken for a placeholder. An unknown backup time leaves its place empty.
    return QStringLiteral("자료폴더 %1 의 자료를 모두\r%2백업한 파일 %3 의 자료로 바꿉니다.\r"
                          "백업한 뒤에 입력하거나 고친 자료는 모두 없어집니다.\r\r복구하시겠습니까 ?")
        .arg(QDir::cleanPath(qb::paths::toNative(folder)), when, QFileInfo(archive).fileName());
}

void TFormZNBackHard::Restore() {
    // Nothing has been loaded, so there is nothing to ask or report.
    if (m_archive.isEmpty()) return;
    const QString folder = xServerName();
    // Checked before the question, so the user is not asked to confirm a restore that this
    // computer would refuse anyway.
    if (qb::admin::SystemCheck::isClientPath(folder)) {
        xMessage(qb::admin::SystemCheck::serverOnlyText(folder, QStringLiteral("복구작업을")));
        return;
    }
    // Every table of the folder is replaced: one key must not do it unasked.
    if (!xMessageYN(RestoreQuestion(m_archive, m_made, xServerFolder()))) return;
    // Declared outside the block because the messages below need it. The block itself ends the
    // wait cursor before any of them appears.
    qb::admin::RestoreResult result;
    {
        qb::kit::WaitCursor wait;
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
        // The callback turns the fraction done into a bar value from 0 to 100 and processes
        // events, without which the bar would not move during the restore.
        result = qb::admin::restoreArchive(m_archive, folder, [this](double done) {
            ProgressBar1->setValue(int(done * 100));
            QCoreApplication::processEvents();
            return true;
        });
        ProgressBar1->setVisible(false);
    }
    // An earlier restore that had stopped half-way was ended first.
    if (!result.recovered.isEmpty() && !result.message.contains(result.recovered)) xMessage(result.recovered);
    // The dialog stays open with the archive still loaded, so the user can try again once the
    // cause in the message is removed.
    if (!result.restored) {
        xMessage(result.message);
        return;
    }
    const QString name = QFileInfo(m_archive).fileName();
    const QString count = QString::number(result.files);
    LabelFile->setText(name + QStringLiteral("  파일복구 갯수:  ") + count + QStringLiteral("개"));
    xMessage(name + QStringLiteral("으로부터 \r") + count + QStringLiteral("개의 파일을 복구하였습니다.\r"));
    GridEntries->setFocus();
    // Closes with a code other than that of the close button, so the caller can tell that the data
    // files were replaced.
    done(ResultRestored);
}
