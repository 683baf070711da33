#pragma once
// The delivery side of a courier run that needs no table: the courier
// settings it uses, the parcel lines of one delivery, the run's stamp-named
// files and the made-up result of the test mode. The record module
// (OrderRecords.h) feeds it from the tables and applies what comes back.

#include "courier/service/WaybillFiles.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QHash>
#include <QString>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::orders {

// ZNTARVO.INI [TARVO] as the delivery window loads it (every value trimmed).
struct TarvoSettings {
    QString PrtGb, PrtNm, EdiComCd, UserID, UserPwd;
    QString PrintTop, PrintLeft, PrintType, PrintName;
    QString FromName, FromTele, FromMobile, FromAddr1, FromAddr2, FromGood;
    QString TackName, TackMobile, TackCode, TackCorp;
    QString Mode, TCode;
    // Exactly "TEST", case and all; anything else is a real run.
    bool testMode() const { return Mode == QLatin1String("TEST"); }
    // Exactly "Y": an order's deliveries take their destination codes from the courier's list.
    bool destinationCodes() const { return TCode == QLatin1String("Y"); }
};

// <folder>\LOG\ZNTARVO.INI [TARVO] with the shipped defaults, every value
// trimmed. The folder is the program folder (this PC's settings), or the data
// folder for the settings kept on the server; the LOG folder is created when
// missing. What only the shop can know starts blank and is typed by the shop:
// its courier account, pickup agent and branch, telephone and address.
TarvoSettings LoadTarvoSettings(const QString& folder);
// Writes every key of the settings to <folder>\LOG\ZNTARVO.INI [TARVO]
// (creating the LOG folder); the other lines of the file stay. False when the
// file cannot be written.
bool SaveTarvoSettings(const QString& folder, const TarvoSettings& settings);

// QBTYPE.INI [SONG]: the delivery notice (every value trimmed).
struct SongSettings {
    QString MessageOK; // "Y": the notice goes with the template below
    QString Message;   // the template, with ".고객명", ".송장번호", ".품목명", ".고객주소"
    QString MobileK;   // the sender number; blank: this PC's default sender
    bool messageOn() const { return MessageOK == QLatin1String("Y"); }
};
// <folder>\LOG\QBTYPE.INI [SONG] with the shipped defaults ("N", "메시지",
// no sender number: the shop types its own); the LOG folder is created when
// missing.
SongSettings LoadSongSettings(const QString& folder);
bool SaveSongSettings(const QString& folder, const SongSettings& settings);

// A record's fields as read (padded to their widths), by field name.
struct FieldRow {
    qint64 recNo = 0;
    QHash<QString, QString> values;
    QString operator[](const QString& name) const { return values.value(name); }
};

// The order and orderer behind a delivery, as the job needs them to choose
// the sender: the order's customer QBH05 when the order exists, and the
// orderer's customer record (QBM03, QBM22 ... QBM25) when that exists.
struct SenderSource {
    std::optional<QString> orderCustomer;
    std::optional<FieldRow> orderer;
};

// The parcel lines of one delivery row: one per box with the same key, none
// for a bundle count of 0 or less.
QList<courier::WaybillParcel> waybillParcels(const FieldRow& delivery, const SenderSource& sender,
                                             const TarvoSettings& settings, const QDate& today);

// One row of the pending list: the delivery as listed and its exclusion box.
struct PendingRow {
    FieldRow delivery;
    bool excluded = false;
};

// Why rows of the pending list stay back from the courier: ticked for want
// of a destination code, ticked otherwise (on hold), or not ticked but of no
// box at all.
struct HeldBack {
    int noCode = 0, onHold = 0, noBoxes = 0;
    int total() const { return noCode + onHold + noBoxes; }
};
HeldBack heldBackRows(const QList<PendingRow>& rows);
// The rows that go to the courier: not ticked, with at least one box.
int sendableRows(const QList<PendingRow>& rows);
// "전송 제외 3건 : 도착점 코드 없음 2건, 보류 1건"; empty when none stays back.
QString heldBackText(const HeldBack& held);
// The answer of a run with nothing to send: why, and what to do about it
// (`codesLoaded`: the courier's destination codes are there).
QString nothingToSendText(const HeldBack& held, bool codesLoaded);

// A delivery as a message names it: the recipient, the address and the goods.
QString deliveryName(const FieldRow& delivery);
// Before a run sends anything: the rows whose parcel the courier would refuse
// for a gap of the delivery itself (courier::deliveryGaps: no address line 2,
// no destination code ...) are left out of the run (excluded), and the text
// names each with what it lacks, together with the rows held back for want of
// a destination code. Empty when no row is either.
QString refusedDeliveriesText(QList<PendingRow>& rows, const TarvoSettings& settings, const QDate& today);

// Before a real run: the courier settings the shop must have typed (account,
// pickup branch, sender's telephone and address) and a pickup branch the
// courier would refuse for the account. Nothing when the run may go.
std::optional<QString> courierSettingsProblem(const TarvoSettings& settings);

// The courier's standard sheet: its 17 headings, and the cells of one
// delivery as row `number` of the sheet (the shop sends, or for a gift the
// orderer, or the sender typed on the delivery).
inline constexpr int kCourierSheetColumns = 17;
QStringList courierSheetHeadings();
QStringList courierSheetRow(int number, const FieldRow& delivery, const SenderSource& sender,
                            const TarvoSettings& settings);

// A waybill number as the courier hands it back (a tracking reply, a cell of
// its sheet): the text trimmed, its hyphens dropped, taken only when the
// digits left are as many as the courier's numbers have (10 or 11). Anything
// else ("Not Found", "조회불가", an error page) is no number and must not
// replace one.
std::optional<QString> waybillNumberOf(const QString& text);

// The job of a run: the header, then the parcels of every row whose box is
// not ticked, in list order. `senderOf` looks up the order and orderer of a
// delivery.
courier::WaybillJobFile
composeWaybillJob(const QList<PendingRow>& rows,
                  const std::function<SenderSource(const FieldRow& delivery)>& senderOf,
                  const TarvoSettings& settings, const QDate& today);

// The job's ten header lines.
std::array<QString, courier::WaybillJobFile::HeaderLines> waybillJobHeader(const TarvoSettings& settings);

// The deliveries a courier run is sending, held against the runs of the
// other PCs and against changes from before its job is written until its
// results are stored: a run file <data>\TARVO\<name>.RUN with their keys,
// one a line, kept open with the engine's exclusive open-mode lock while the
// run lasts. Runs look at each other's files, and write their own, one at a
// time under the write lock of <data>\TARVO\RUN.LCK; a save of deliveries
// holds that lock shared (CourierRunGate).
//
// A run file nobody holds was left by a run that ended without an answer (a
// program killed, a PC switched off): the courier may have registered some
// of its parcels without their numbers being stored. The file stays, and its
// deliveries still without a number are held back from later runs until the
// user, having checked with the courier, sends them again (or they are
// settled otherwise: a number stored, cancelled, gone).
struct DeadRun {
    QString file;      // the run file
    QDateTime started; // from the file's name (its modification time where the name holds none)
    QStringList keys;
};
struct OtherRuns {
    QSet<QString> sending; // the keys runs going on now hold
    QList<DeadRun> dead;
};
// What a run takes: the keys it sends, and the keys of dead runs it frees
// (sent again now, or settled), which leave their files.
struct RunChoice {
    QStringList send;
    QSet<QString> freed;
};

class CourierRunHold {
  public:
    CourierRunHold() = default;
    ~CourierRunHold() { release(); }
    CourierRunHold(const CourierRunHold&) = delete;
    CourierRunHold& operator=(const CourierRunHold&) = delete;

    // The other runs as they stand now (read under the folder's run lock).
    // Nothing when the folder has no courier runs at all.
    static OtherRuns look(const QString& dataFolder);
    // Under the folder's run lock: `choose` is given the other runs and
    // returns what this run takes; its keys are then held under a name of the
    // run's own, made from `stamp` (the name of every file of the run, even
    // where two PCs start in the same millisecond), and the freed keys leave
    // the dead runs' files (a file left without keys goes). Raises qb::Error,
    // holding nothing, when the run lock is not had within the lock wait or
    // the run file cannot be written (a full disk).
    void claim(const QString& dataFolder, const QString& stamp,
               const std::function<RunChoice(const OtherRuns& others)>& choose);
    // The run's name, the stem of its files (empty before a claim).
    const QString& name() const { return m_name; }
    // The keys are free again: the run file is closed and removed.
    void release();

  private:
    int m_fd = -1;
    QString m_path, m_name;
};

// A save of deliveries while runs may start: the folder's run lock held
// shared for as long as this lives, so that no run chooses its deliveries
// while the save writes them (a run sees a save whole, the save sees every
// run that chose before it). Raises qb::Error when the lock is not had within
// the lock wait. A folder where no run can be made (one that cannot be
// written) holds nothing.
class CourierRunGate {
  public:
    explicit CourierRunGate(const QString& dataFolder);
    ~CourierRunGate();
    CourierRunGate(const CourierRunGate&) = delete;
    CourierRunGate& operator=(const CourierRunGate&) = delete;
    // A run going on now sends the delivery.
    bool sending(const QString& key);

  private:
    int m_fd = -1;
    QString m_folder;
    std::optional<QSet<QString>> m_sending;
};

// The stamp of a run's file names: "YYYYMMDD-HHMMSSZZZ".
QString formatRunStamp(const QDateTime& when);

// The test mode in place of the bridge: one result line per parcel line of
// the job, numbered with the time of writing "HHMM-SS-ZZZ" (qb::Clock).
// Raises qb::Error when a file cannot be read or written.
void writeWaybillTestResult(const QString& jobPath, const QString& resultPath);

} // namespace qb::orders
