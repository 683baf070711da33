#include "orders/desk/CourierRun.h"

#include "core/kit/error.h"
#include "core/module/xModule.h"
#include "courier/service/TarvoEdi.h"
#include "orders/desk/OrderRules.h"
#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/seams/clock.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/locks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace qb::orders {
namespace {

QString noBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// A telephone as it goes to the courier: without blanks, and nothing at all
// when it holds no number (an empty mask box keeps its "-" or "01 -").
QString courierPhone(const QString& text) {
    const QString phone = noBlanks(xPhoneValue(text));
    for (const QChar c : phone)
        if (c.isDigit()) return phone;
    return QString();
}

// The sender typed on a gift counts only with both its name and a telephone.
bool typedGiftSender(const FieldRow& d) {
    return !xIsBlank(d["QBD51"]) && !courierPhone(d["QBD52"]).isEmpty();
}

QString courierDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

const QString kFreightMask = QStringLiteral("999,999");

// A gift: the delivery goes to someone other than the order's customer.
bool isGift(const FieldRow& d, const SenderSource& sender) {
    return sender.orderCustomer && xTrim(d["QBD05"]) != xTrim(*sender.orderCustomer);
}

// A telephone of the sheet: kept only when it has more than six characters.
QString sheetPhone(const QString& phone) {
    return phone.size() > 6 ? phone : QString();
}
// Every box after the first of a delivery goes at this freight.
constexpr qint64 kFurtherBoxFreight = 5000;

} // namespace

std::array<QString, courier::WaybillJobFile::HeaderLines> waybillJobHeader(const TarvoSettings& s) {
    return {xTrim(s.PrtGb),     xTrim(s.PrtNm),      xTrim(s.EdiComCd), xTrim(s.UserID),
            xTrim(s.UserPwd),   QStringLiteral("1"), xTrim(s.PrintTop), xTrim(s.PrintLeft),
            xTrim(s.PrintType), xTrim(s.PrintName)};
}

QList<courier::WaybillParcel> waybillParcels(const FieldRow& d, const SenderSource& sender,
                                             const TarvoSettings& s, const QDate& today) {
    const int boxes = xStrToInt(d["QBD32"]);
    if (boxes <= 0) return {};

    const QString kind =
        xTrim(d["QBD35"]).startsWith(state::Collect) ? state::Collect : QStringLiteral("신용");
    const QString freight = xTrim(xFormat(d["QBD34"], kFreightMask));

    // The shop sends, unless the parcel goes to someone other than the
    // orderer: then the orderer does, with his mobile first, or the sender
    // typed on the delivery when both its name and telephone are there.
    QString name = xTrim(s.FromName), phone = xTrim(s.FromTele), mobile = xTrim(s.FromMobile);
    QString addr1 = xTrim(s.FromAddr1), addr2 = xTrim(s.FromAddr2);
    if (isGift(d, sender)) {
        if (sender.orderer) {
            const FieldRow& m = *sender.orderer;
            name = xTrim(m["QBM03"]);
            phone = xTrim(m["QBM25"]);
            mobile = xTrim(m["QBM24"]);
            addr1 = xTrim(m["QBM22"]);
            addr2 = xTrim(m["QBM23"]);
        }
        if (typedGiftSender(d)) {
            name = xTrim(d["QBD51"]);
            phone = mobile = xTrim(d["QBD52"]);
        }
    }
    phone = courierPhone(phone);
    mobile = courierPhone(mobile);
    if (mobile.size() < 7) mobile = phone;
    if (phone.size() < 7) phone = mobile;

    // A usual mobile number (more than ten characters with its dashes) goes first.
    QString recipient1 = courierPhone(d["QBD24"]), recipient2 = courierPhone(d["QBD25"]);
    if (recipient2.size() > 10) std::swap(recipient1, recipient2);

    courier::WaybillRecord r;
    r.setAt(1, courierDate(today));
    r.setAt(4, kind);
    r.setAt(10, s.FromGood);
    r.setAt(11, xTrim(d["QBD03"]));
    r.setAt(12, recipient1);
    r.setAt(13, recipient2);
    r.setAt(14, xTrim(d["QBD22"]));
    r.setAt(15, xTrim(d["QBD23"]));
    r.setAt(16, name);
    r.setAt(17, phone);
    r.setAt(18, mobile);
    r.setAt(19, addr1);
    r.setAt(20, addr2);
    r.setAt(24, s.TackName);
    r.setAt(25, s.TackMobile);
    r.setAt(26, xTrim(d["QBD31"]));
    r.setAt(27, xTrim(d["QBD41"]));
    r.setAt(28, courierDate(today.addDays(1)));
    r.setAt(29, s.TackCode);
    r.setAt(30, s.TackCorp);
    r.setAt(31, xTrim(d["QBD36"]));

    QList<courier::WaybillParcel> parcels;
    const QString key = d["QBD77"];
    if (boxes == 1) {
        r.setAt(5, freight);
        r.setAt(22, QStringLiteral("1"));
        parcels << courier::WaybillParcel{key, r};
        return parcels;
    }
    // The further boxes go at a fixed freight; the first carries the rest,
    // right-aligned in the mask's seven characters. When the delivery's
    // freight does not cover the fixed part, the first box carries it all and
    // the others nothing: the total stays and no box goes out negative.
    const qint64 total = xStrToInt(freight);
    qint64 first = total - (boxes - 1) * kFurtherBoxFreight;
    QString further = QStringLiteral("5,000");
    if (first < 0) {
        first = total;
        further = QStringLiteral("0");
    }
    for (int i = 1; i <= boxes; ++i) {
        r.setAt(5, i == 1 ? xFormat(QString::number(first), kFreightMask) : further);
        r.setAt(22, QStringLiteral("%1-%2").arg(boxes).arg(i));
        parcels << courier::WaybillParcel{key, r};
    }
    return parcels;
}

HeldBack heldBackRows(const QList<PendingRow>& rows) {
    HeldBack h;
    for (const PendingRow& row : rows) {
        if (row.excluded) {
            if (xIsBlank(row.delivery["QBD36"]))
                ++h.noCode;
            else
                ++h.onHold;
        } else if (xStrToInt(row.delivery["QBD32"]) <= 0) {
            ++h.noBoxes;
        }
    }
    return h;
}

int sendableRows(const QList<PendingRow>& rows) {
    int n = 0;
    for (const PendingRow& row : rows)
        if (!row.excluded && xStrToInt(row.delivery["QBD32"]) > 0) ++n;
    return n;
}

QString heldBackText(const HeldBack& h) {
    if (h.total() == 0) return QString();
    QStringList why;
    if (h.noCode > 0) why << QStringLiteral("도착점 코드 없음 %1건").arg(h.noCode);
    if (h.onHold > 0) why << QStringLiteral("보류 %1건").arg(h.onHold);
    if (h.noBoxes > 0) why << QStringLiteral("묶음 0개 %1건").arg(h.noBoxes);
    return QStringLiteral("전송 제외 %1건 : ").arg(h.total()) + why.join(QStringLiteral(", "));
}

QString nothingToSendText(const HeldBack& h, bool codesLoaded) {
    QString text = QStringLiteral("택배사로 전송할 배송자료가 없습니다.");
    if (h.total() > 0) text += QStringLiteral("\r\r") + heldBackText(h);
    if (h.noCode > 0)
        text += codesLoaded
                    ? QStringLiteral("\r\r도착점 코드는 오더관리의 배송지에서 [*도착점]을 눌러 찾습니다")
                    : QStringLiteral("\r\r타르보택배 도착점 코드가 설치되어 있지 않습니다.\r"
                                     "[4.타르보택배 로그인 및 회원가입] 탭의 [타르보택배 도착점 "
                                     "코드관리]에서 택배사의 엑셀파일을 불러오십시오");
    if (h.onHold > 0) text += QStringLiteral("\r\r보류된 배송은 [승인] 칸의 제외 표시를 풀면 전송됩니다");
    if (h.noBoxes > 0) text += QStringLiteral("\r\r묶음이 0개인 배송은 묶음을 고친 뒤에 전송됩니다");
    return text;
}

QString deliveryName(const FieldRow& d) {
    const QString name = xTrim(d["QBD03"]);
    const QString address = xTrim(xTrim(d["QBD22"]) + QLatin1Char(' ') + xTrim(d["QBD23"]));
    QString text = name.isEmpty() ? QStringLiteral("(받는 분 없음)") : name;
    if (!address.isEmpty()) text += QStringLiteral(" - ") + address;
    if (!xIsBlank(d["QBD31"])) text += QStringLiteral(" [") + xTrim(d["QBD31"]) + QLatin1Char(']');
    return text;
}

QString refusedDeliveriesText(QList<PendingRow>& rows, const TarvoSettings& settings, const QDate& today) {
    QStringList refused, noCode;
    for (PendingRow& row : rows) {
        const FieldRow& d = row.delivery;
        if (row.excluded) {
            if (xIsBlank(d["QBD36"]) && !isState(d["QBD43"], state::Hold)) noCode << deliveryName(d);
            continue;
        }
        const QList<courier::WaybillParcel> parcels = waybillParcels(d, {}, settings, today);
        if (parcels.isEmpty()) continue;
        const QStringList gaps = courier::deliveryGaps(parcels.first().record);
        if (gaps.isEmpty()) continue;
        row.excluded = true;
        refused << deliveryName(d) + QStringLiteral(" : ") + gaps.join(QStringLiteral(", ")) +
                       QStringLiteral(" 없음");
    }
    QStringList parts;
    if (!refused.isEmpty())
        parts << QStringLiteral("택배사가 받지 않는 배송 %1건은 전송하지 않습니다.\r"
                                "오더관리에서 배송지를 고친 뒤에 다시 전송하십시오.\r")
                         .arg(refused.size()) +
                     refused.join(QStringLiteral("\r"));
    if (!noCode.isEmpty())
        parts << QStringLiteral("도착점 코드가 없어 제외된 배송 %1건 (주소로 도착점을 찾지 못했습니다):\r")
                         .arg(noCode.size()) +
                     noCode.join(QStringLiteral("\r"));
    return parts.join(QStringLiteral("\r\r"));
}

std::optional<QString> courierSettingsProblem(const TarvoSettings& s) {
    const QList<std::pair<QString, const char*>> required = {
        {s.EdiComCd, "거래처 주관코드"}, {s.UserID, "거래처 코드"}, {s.UserPwd, "거래처 비밀번호"},
        {s.TackCode, "집하점코드"},      {s.TackCorp, "집하점명"},  {s.FromName, "보내는분"},
        {s.FromTele, "전화번호"},        {s.FromAddr1, "주소1"},
    };
    QStringList missing;
    for (const auto& [value, caption] : required)
        if (xIsBlank(value)) missing << QString::fromUtf8(caption);
    const QString where = QStringLiteral("[4.타르보택배 로그인 및 회원가입] 탭");
    if (!missing.isEmpty())
        return QStringLiteral("실시간 승인작업을 하기 전에 %1에서 다음 설정을 입력하고 저장하십시오\r\r")
                   .arg(where) +
               missing.join(QStringLiteral(", "));
    // The courier takes a pickup branch only with an account of that branch.
    if (xTrim(s.TackCode) != xTrim(s.UserID).left(3))
        return QStringLiteral("집하점코드(%1)가 거래처 코드(%2)의 앞 세 글자와 다릅니다.\r"
                              "%3에서 집하점코드를 확인하십시오")
            .arg(xTrim(s.TackCode), xTrim(s.UserID), where);
    return std::nullopt;
}

QStringList courierSheetHeadings() {
    return {QStringLiteral("순번"),     QStringLiteral("빈칸"),      QStringLiteral("빈칸"),
            QStringLiteral("품목수량"), QStringLiteral("묶음"),      QStringLiteral("배송비"),
            QStringLiteral("빈칸"),     QStringLiteral("빈칸"),      QStringLiteral("받는이"),
            QStringLiteral("주소"),     QStringLiteral("빈칸"),      QStringLiteral("전화번호"),
            QStringLiteral("휴대폰"),   QStringLiteral("배송메시지"), QStringLiteral("보내는이"),
            QStringLiteral("주문자주소"), QStringLiteral("주문자전화")};
}

QStringList courierSheetRow(int number, const FieldRow& d, const SenderSource& sender,
                            const TarvoSettings& s) {
    // The orderer's mobile goes first when it looks like one (more than
    // seven characters); the sender typed on a gift delivery wins.
    QString name = s.FromName, addr = s.FromAddr1 + QLatin1Char(' ') + s.FromAddr2, phone = s.FromTele;
    if (isGift(d, sender)) {
        if (sender.orderer) {
            const FieldRow& m = *sender.orderer;
            name = xTrim(m["QBM03"]);
            addr = xTrim(m["QBM22"]) + QLatin1Char(' ') + xTrim(m["QBM23"]);
            phone = xTrim(m["QBM25"]).size() > 7 ? m["QBM25"] : m["QBM24"];
        }
        if (typedGiftSender(d)) {
            name = xTrim(d["QBD51"]);
            phone = xTrim(d["QBD52"]);
        }
    }
    // The freight as the pending list shows it, kind and amount, read back as a number.
    const int freight = xStrToInt(d["QBD35"] + xFormatNumber(d["QBD34"], kFreightMask));
    QStringList cells(kCourierSheetColumns);
    cells[0] = xPadLeft(QString::number(number), 4);
    cells[3] = xTrimRight(d["QBD31"]);
    cells[4] = xPadLeft(xTrim(d["QBD32"]), 3);
    cells[5] = xPadLeft(QString::number(freight), 9);
    cells[8] = xTrimRight(d["QBD03"]);
    cells[9] = xTrim(d["QBD22"]) + xTrim(d["QBD23"]);
    cells[11] = sheetPhone(courierPhone(d["QBD24"]));
    cells[12] = sheetPhone(courierPhone(d["QBD25"]));
    cells[13] = xTrimRight(d["QBD41"]);
    cells[14] = name;
    cells[15] = addr;
    cells[16] = sheetPhone(xTrim(phone));
    return cells;
}

std::optional<QString> waybillNumberOf(const QString& text) {
    QString number = text.trimmed();
    number.remove(QLatin1Char('-'));
    if (!courier::isCourierNumber(number)) return std::nullopt;
    return number;
}

courier::WaybillJobFile
composeWaybillJob(const QList<PendingRow>& rows,
                  const std::function<SenderSource(const FieldRow& delivery)>& senderOf,
                  const TarvoSettings& settings, const QDate& today) {
    courier::WaybillJobFile job;
    job.header = waybillJobHeader(settings);
    for (const PendingRow& row : rows) {
        if (row.excluded || xStrToInt(row.delivery["QBD32"]) <= 0) continue;
        job.parcels += waybillParcels(row.delivery, senderOf(row.delivery), settings, today);
    }
    return job;
}

namespace {

// A file descriptor closed however the scope ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

int openFile(const QString& path, int flags) {
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
}

QString runFolder(const QString& dataFolder) {
    return paths::native(paths::join(dataFolder, QStringLiteral("TARVO")));
}

// The folder's run lock, held for reading or writing until the scope ends.
struct RunLock {
    Fd file;
    bool held = false;
    ~RunLock() {
        if (held) xbase::locks::unlockRange(file.fd, 0, 1);
    }
    // Waits up to the lock wait; false when the wait ran out.
    bool take(xbase::locks::Kind kind, const QString& busy) {
        held = xbase::locks::lockRange(file.fd, 0, 1, kind, xbase::environment().lockWait, [&] { return busy; })
                   .isOk();
        return held;
    }
};

QString runLockPath(const QString& folder) {
    return paths::join(folder, QStringLiteral("RUN.LCK"));
}

QStringList keysOf(const QByteArray& text) {
    QStringList keys;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty()) keys << QString::fromLatin1(line.trimmed());
    return keys;
}

QByteArray textOf(const QStringList& keys) {
    QByteArray text;
    for (const QString& key : keys)
        text += key.toLatin1() + '\n';
    return text;
}

QByteArray readAll(int fd) {
    QByteArray bytes(4096, '\0'), all;
    for (qint64 at = 0;;) {
        const qint64 n = fileio::readFully(fd, bytes.data(), bytes.size(), at);
        if (n <= 0) break;
        all += bytes.left(n);
        at += n;
    }
    return all;
}

// When a run began, from its file's name ("YYYYMMDD-HHMMSSZZZ..."), or
// from the file when its name holds no time.
QDateTime runStart(const QString& name, const QString& path) {
    const QDateTime named =
        QDateTime::fromString(name.left(18), QStringLiteral("yyyyMMdd-HHmmsszzz"));
    return named.isValid() ? named : QFileInfo(path).lastModified();
}

// The run files of the folder as they stand: the keys of those a run
// holds, and those nobody holds. Nothing is changed.
OtherRuns readRuns(const QString& folder) {
    OtherRuns runs;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.RUN")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        Fd file{openFile(path, O_RDONLY)};
        if (file.fd < 0) continue;
        const bool held = !xbase::locks::lockOpenMode(file.fd, false).isOk();
        if (!held) xbase::locks::unlockOpenMode(file.fd);
        const QStringList keys = keysOf(readAll(file.fd));
        if (held) {
            for (const QString& key : keys)
                runs.sending.insert(key);
        } else {
            runs.dead << DeadRun{path, runStart(name, path), keys};
        }
    }
    return runs;
}

} // namespace

OtherRuns CourierRunHold::look(const QString& dataFolder) {
    const QString folder = runFolder(dataFolder);
    if (!QFileInfo(folder).isDir()) return {};
    return readRuns(folder);
}

void CourierRunHold::claim(const QString& dataFolder, const QString& stamp,
                           const std::function<RunChoice(const OtherRuns&)>& choose) {
    release();
    const QString folder = runFolder(dataFolder);
    if (!paths::makeDir(folder)) throw Error(QStringLiteral("폴더를 만들 수 없습니다 : %1").arg(folder));
    const QString guardPath = runLockPath(folder);
    RunLock guard{{openFile(guardPath, O_RDWR | O_CREAT)}};
    if (guard.file.fd < 0)
        throw Error(QStringLiteral("%1\n%2").arg(guardPath, fileio::failureReason(errno)));
    const QString busy = QStringLiteral("다른 PC에서 택배 승인작업을 준비하고 있습니다. 잠시 후에 다시 하십시오");
    if (!guard.take(xbase::locks::Kind::Write, busy)) throw Error(busy);

    const OtherRuns others = readRuns(folder);
    const RunChoice choice = choose(others);
    // A name of its own, even where two PCs start in the same millisecond:
    // no run file, job or result of another run has it.
    QString name, path;
    Fd run;
    const auto taken = [&](const QString& n) {
        const courier::WaybillRunFiles files = courier::waybillRunFiles(folder, n);
        return QFileInfo::exists(files.job) || QFileInfo::exists(files.result);
    };
    for (int n = 0; n < 100 && run.fd < 0; ++n) {
        name = stamp + (n ? QStringLiteral("-%1").arg(n) : QString());
        path = paths::join(folder, name + QStringLiteral(".RUN"));
        if (taken(name)) continue;
        run.fd = openFile(path, O_RDWR | O_CREAT | O_EXCL);
        if (run.fd < 0 && errno != EEXIST) break;
    }
    const auto fail = [&](int error) {
        if (run.fd >= 0) QFile::remove(path);
        throw Error(QStringLiteral("택배 전송 목록을 저장할 수 없습니다.\n%1\n%2\n\n아무 자료도 전송하지 않았습니다")
                        .arg(path, fileio::failureReason(error)));
    };
    if (run.fd < 0) fail(errno ? errno : EEXIST);
    if (!xbase::locks::lockOpenMode(run.fd, true).isOk()) fail(EBUSY);
    const QByteArray text = textOf(choice.send);
    if (!fileio::writeFully(run.fd, text.constData(), text.size(), 0) || ::fsync(run.fd) != 0) fail(errno);

    // The dead runs' files keep only what is still held back. One that
    // cannot be written keeps its keys: they stay held, which is the safe side.
    for (const DeadRun& dead : others.dead) {
        QStringList left;
        for (const QString& key : dead.keys)
            if (!choice.freed.contains(key) && !choice.send.contains(key)) left << key;
        if (left.isEmpty())
            QFile::remove(dead.file);
        else if (left.size() < dead.keys.size())
            (void)fileio::writeWhole(dead.file, textOf(left));
    }
    m_fd = std::exchange(run.fd, -1);
    m_path = path;
    m_name = name;
}

void CourierRunHold::release() {
    if (m_fd < 0) return;
    QFile::remove(m_path);
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_name.clear();
}

CourierRunGate::CourierRunGate(const QString& dataFolder) : m_folder(runFolder(dataFolder)) {
    // Where no run file can be made, no run holds anything.
    if (!paths::makeDir(m_folder)) return;
    const QString path = runLockPath(m_folder);
    m_fd = openFile(path, O_RDWR | O_CREAT);
    if (m_fd < 0) m_fd = openFile(path, O_RDONLY);
    if (m_fd < 0) return;
    const QString busy =
        QStringLiteral("다른 PC에서 택배 승인작업을 준비하고 있어 지금은 배송을 저장할 수 없습니다.\r"
                       "잠시 후에 다시 하십시오");
    if (!xbase::locks::lockRange(m_fd, 0, 1, xbase::locks::Kind::Read, xbase::environment().lockWait,
                                 [&] { return busy; })
             .isOk()) {
        ::close(m_fd);
        m_fd = -1;
        throw Error(busy);
    }
}

CourierRunGate::~CourierRunGate() {
    if (m_fd < 0) return;
    xbase::locks::unlockRange(m_fd, 0, 1);
    ::close(m_fd);
}

bool CourierRunGate::sending(const QString& key) {
    if (m_fd < 0) return false;
    if (!m_sending) m_sending = readRuns(m_folder).sending;
    return m_sending->contains(xTrim(key));
}

QString formatRunStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
}

void writeWaybillTestResult(const QString& jobPath, const QString& resultPath) {
    QFile job(paths::native(jobPath));
    if (!job.open(QIODevice::ReadOnly)) throw Error(job.errorString() + QStringLiteral(": ") + jobPath);
    const courier::WaybillJobFile::Lines lines = courier::WaybillJobFile::parse(job.readAll());
    job.close();

    QByteArray out;
    for (const QString& line : lines.parcels) {
        const QString number = Clock::now().toString(QStringLiteral("HHmm-ss-zzz"));
        out += courier::WaybillResultFile::line(xTrim(line).left(courier::kWaybillKeyWidth), number);
    }
    raiseIfNotWritten(fileio::writeWhole(paths::native(resultPath), out));
}

} // namespace qb::orders
