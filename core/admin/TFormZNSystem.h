#pragma once
// TFormZNSystem (" 시스템점검"): repairs the data folder after a power failure
// or a crash (qb::admin::SystemCheck), opens the audit log with its restore of
// deleted records, and deletes all data behind an access code. The main
// window creates it, hands it the product's tables and the data folder, shows
// it modally and frees it; after a restore it uses RemoveAllIndexFiles alone.

#include "core/admin/SystemCheck.h"
#include "core/kit/TxForm.h"

#include <QTime>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

class TFormZNSystem : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNSystem(QWidget* parent = nullptr);
    ~TFormZNSystem() override;

    // The data folder as the main window knows it (empty: xServerName).
    QString ServerName;
    // Set: the check stops after the table list (nothing sets it).
    bool TablesOnly = false;
    // Restores a deleted record for the audit-log browser (key, module code).
    std::function<bool(const QString& key, const QString& module)> OnRecall;

    // Appends a table to the list, after the family's own.
    void AddTable(const QString& fileName, qb::admin::OpenRoutine open);
    qb::admin::SystemCheck& Check() { return m_check; }

    // "일반검사진행": the check, its elapsed time and its outcome.
    void RunCheck();
    // "작업이력 / 삭제자료복구": the audit-log browser, modally.
    void ShowEvents();
    // "모든자료삭제": the deletion of all data; the window then closes with 1.
    void DeleteAllData();
    // After a restore: every index file of the data folder goes (those of
    // tables in use stay).
    void RemoveAllIndexFiles();

    QTabWidget* PageControl1 = nullptr;
    QPushButton* ButtonCheck = nullptr;
    QPushButton* ButtonEvent = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* LabelTime = nullptr;
    QLabel* LabelTable = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* EditCode = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

  protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QString dataFolder() const;
    void showElapsed();
    // The server message when `remote`; true then.
    bool refusedHere(bool remote);
    // Work under the hourglass; the window cannot be closed meanwhile.
    bool runBusy(const std::function<bool()>& work);

    qb::admin::SystemCheck m_check;
    QTimer* m_clock = nullptr;
    QTime m_start;
    bool m_busy = false;
};
