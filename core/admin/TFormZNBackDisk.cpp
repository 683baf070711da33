/*
 * Runs a backup from a window that also lists the history of earlier ones. The history table is
 * opened when the window is shown and lent to the grid as its cursor until the window closes. The
 * backup itself is done by a TFormZNBackDone object, which gets the options and borrows this
 * window's progress bar and status line. The two check boxes are remembered between sessions under
 * the same key as the grid and the window position.
 */
#include "core/admin/TFormZNBackDisk.h"

#include "core/admin/BackupTransport.h"
#include "core/admin/TFormZNBackDone.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kBackDiskKey = QStringLiteral("uBackDiskette");

QString backDiskFlag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TFormZNBackDisk::TFormZNBackDisk(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNBackDisk"));
    setWindowTitle(QStringLiteral(" 자료보관(백업)"));
    setModal(true);
    setPositionKey(kBackDiskKey, 200, 200);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setGridName(kBackDiskKey);
    Grid->setColumns(
        {{QStringLiteral("ZNBACK01"), QStringLiteral("보관일자"), 80},
         {QStringLiteral("ZNBACK02"), QStringLiteral("시간"), 45},
         {QStringLiteral("ZNBACK03"), QStringLiteral("컴퓨터이름"), 110},
         {QStringLiteral("ZNBACK04"), QStringLiteral("저장위치"), 250},
         {QStringLiteral("ZNBACK05"), QStringLiteral("용량(MB)"), 60, 'R'},
         {QStringLiteral("ZNBACK11"), QStringLiteral(" 고객자료"), 65, 'R', QStringLiteral("###,###,##0")}});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemDelete = Grid->addPopupItem(QStringLiteral("&1. 자료삭제 - 현재위치의 자료를 삭제합니다"),
                                    [this] { DeleteHistory(); });
    Grid->addLayoutItems(2);

    CheckBoxSkip = new QCheckBox(QStringLiteral("마지막 저장위치에 백업을 합니다"), this);
    CheckBoxSkip->setObjectName(QStringLiteral("CheckBoxSkip"));
    CheckBoxWeb = new QCheckBox(QStringLiteral("웹서버에 백업을 합니다"), this);
    CheckBoxWeb->setObjectName(QStringLiteral("CheckBoxWeb"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    ButtonRun = new QPushButton(QStringLiteral("작업진행[F12]"), this);
    ButtonRun->setObjectName(QStringLiteral("ButtonRun"));
    ButtonClose = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    for (QPushButton* b : {ButtonRun, ButtonClose})
        b->setAutoDefault(false);
    onClick(ButtonRun, [this] { RunBackup(); });
    // Closing by hand ends with result 2, a stored backup with result 1, so the opener can tell
    // them apart.
    onClick(ButtonClose, [this] { done(2); });
    bindKey(Qt::Key_F12, ButtonRun);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* options = new QHBoxLayout;
    options->addWidget(CheckBoxSkip);
    options->addWidget(CheckBoxWeb);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonRun);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Grid, 1);
    l->addLayout(options);
    l->addWidget(ProgressBar1);
    l->addWidget(LabelStatus);
    l->addLayout(buttons);
    setFixedSize(680, 440);
}

TFormZNBackDisk::~TFormZNBackDisk() = default;

void TFormZNBackDisk::FormShow() {
    Grid->setFixedColor(qb::kit::toQColor(formColor()));
    Grid->loadLayout();
    // A history that cannot be opened has been reported; the backup still runs.
    qb::kit::guarded([this] {
        // The flags are commit and rebuild, both off. If the open fails, the order and the move to
        // the top are skipped as well, and the table stays inactive.
        OpenZNBACK(xServerName(), m_table, false, false);
        m_table.setOrderTag(QStringLiteral("ZNBACK01"));
        m_table.goTop();
    });
    // An inactive table is not given to the grid, which then shows no rows instead of reading from
    // a table that is not open.
    Grid->setCursor(m_table.active() ? &m_table : nullptr);
    Grid->markSortColumn();
    Grid->refresh();
    // Only a stored "Y" ticks the box; a missing entry falls back to "N".
    CheckBoxSkip->setChecked(xReadString(kBackDiskKey, QStringLiteral("SKIP"), QStringLiteral("N")) ==
                             QLatin1String("Y"));
    CheckBoxWeb->setChecked(xReadString(kBackDiskKey, QStringLiteral("WEB"), QStringLiteral("N")) ==
                            QLatin1String("Y"));
    LabelStatus->clear();
}

void TFormZNBackDisk::FormClose() {
    Grid->saveLayout();
    // The grid must let go of the table before it is closed, since it holds a plain pointer to it.
    Grid->setCursor(nullptr);
    m_table.close();
    xWriteString(kBackDiskKey, QStringLiteral("SKIP"), backDiskFlag(CheckBoxSkip));
    xWriteString(kBackDiskKey, QStringLiteral("WEB"), backDiskFlag(CheckBoxWeb));
}

void TFormZNBackDisk::RunBackup() {
    // Lives only for this call. It borrows the bar and the label by pointer, which works because
    // both belong to the window and outlive it.
    TFormZNBackDone backup(this);
    backup.SkipDialog = CheckBoxSkip->isChecked();
    backup.WebBackup = CheckBoxWeb->isChecked();
    backup.WithImages = true;
    backup.ProgressBar = ProgressBar1;
    backup.StatusLine = LabelStatus;
    // Without a transport set on this window, the backup object keeps the one it came with.
    if (Transport) backup.Transport = Transport;
    // A disabled button keeps a further click from starting a second backup inside the first.
    ButtonRun->setEnabled(false);
    TFormZNBackDone::Outcome outcome = TFormZNBackDone::Outcome::Failed;
    try {
        outcome = backup.RunBackup();
    } catch (...) {
        // An exception may leave the bar visible, so the window is put back into its resting state
        // before the error travels on.
        ProgressBar1->setVisible(false);
        ButtonRun->setEnabled(true);
        throw;
    }
    ButtonRun->setEnabled(true);
    // Any other outcome leaves the window open with its status line, so the user can read it and
    // try again.
    if (outcome != TFormZNBackDone::Outcome::Stored) return;
    // The dialog goes with its status line: the closing word says what was done.
    xMessage(backup.DoneText());
    done(1);
}

void TFormZNBackDisk::DeleteHistory() {
    // Covers both an empty history and one that could not be opened.
    if (!m_table.active() || m_table.eof()) {
        xMessage(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
        return;
    }
    if (!xMessageYN(QStringLiteral("확실히 삭제하겠습니까 ?"))) return;
    m_table.writeRecord(false, [this] { m_table.remove(); });
    // Moves off the removed row to the next one. If it was the last, the skip runs past the end
    // and the cursor goes back to the bottom, so that the grid does not stand behind the final
    // row.
    m_table.skip(1);
    if (m_table.eof()) m_table.goBottom();
    Grid->refresh();
}
