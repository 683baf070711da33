#pragma once
// TFormZNBackDisk (" 자료보관(백업)"): the backup dialog. It lists the past
// backups (ZNBACK.DBF, newest first), keeps the two options ("마지막 저장위치에
// 백업을 합니다", "웹서버에 백업을 합니다") in ZNSTRING.INI [uBackDiskette] and
// runs one backup (TFormZNBackDone) on "작업진행[F12]". A stored backup says
// what it did (TFormZNBackDone::DoneText) and closes the dialog; one that
// failed or was cancelled leaves it open with the status line telling why.

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qb::admin {
class BackupTransport;
}
namespace qb::kit {
class TxDBGrid;
}

class TFormZNBackDisk : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNBackDisk(QWidget* parent = nullptr);
    ~TFormZNBackDisk() override;

    // The outside services of a web backup (the program's by default).
    qb::admin::BackupTransport* Transport = nullptr;

    // "작업진행[F12]".
    void RunBackup();
    // Pop-up item 1: deletes the current history record after a yes.
    void DeleteHistory();

    qb::tables::DataSet& Table() { return m_table; }

    qb::kit::TxDBGrid* Grid = nullptr;
    QCheckBox* CheckBoxSkip = nullptr;
    QCheckBox* CheckBoxWeb = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonRun = nullptr;
    QPushButton* ButtonClose = nullptr;
    QAction* ItemDelete = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    qb::tables::DataSet m_table;
};
