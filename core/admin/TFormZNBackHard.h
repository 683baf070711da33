#pragma once
// TFormZNBackHard (" 자료복구"): the restore dialog. "백업파일 열기[F5]" chooses
// an archive and lists its entries; "복구하기[F12]" (administrators only)
// asks first, naming the data folder and when the backup was made (its newest
// entry), and on yes restores it into the data folder, all or nothing
// (qb::admin::restoreArchive), and closes the dialog with 1; "작업완료[Esc]"
// closes it with 2. After a restore the main window has every index file removed.

#include "core/kit/TxForm.h"

#include <QDateTime>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

class TFormZNBackHard : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultRestored = 1;
    static constexpr int ResultClosed = 2;

    explicit TFormZNBackHard(QWidget* parent = nullptr);
    ~TFormZNBackHard() override;

    // F5: the open dialog, then the archive's entries.
    void OpenArchive();
    // Lists the entries of an archive; false (with a message) when it cannot be read.
    bool LoadArchive(const QString& path);
    // F12: the restore, after the question.
    void Restore();
    static QString RestoreQuestion(const QString& archive, const QDateTime& made, const QString& folder);

    // The archive chosen, as a full path.
    const QString& ArchivePath() const { return m_archive; }

    QLabel* LabelPath = nullptr; // the folder of the last backup
    QLabel* LabelFile = nullptr; // the archive chosen, then the count restored
    qb::kit::TxStringGrid* GridEntries = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupNotice = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonRestore = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;

  private:
    QString m_archive;
    QDateTime m_made; // the newest entry's time: when the backup was made
};
