#pragma once
// The three text formats of a courier run: the parcel record, the job file
// the delivery window hands to the bridge and the result file that comes back.
// The delivery window writes jobs and reads results; the bridge reads jobs and
// writes results. Both go through here, so the formats live in one place.
//
// Files are code page 949 with CR LF line ends. Keys and numbers are cut by
// character position on the decoded text, as the bridge takes them.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qb::courier {

// The field separator of a parcel record: U+039E, bytes A5 CE in code page 949.
inline constexpr char16_t kWaybillSeparator = u'\u039E';
// The last line of a job file.
inline constexpr const char* kJobEnd = ".EOF";
// Width of the key that heads a parcel line and a result line.
inline constexpr int kWaybillKeyWidth = 16;

// One parcel: 31 text fields, numbered 0 to 30, joined by the separator.
struct WaybillRecord {
    static constexpr int FieldCount = 31;
    std::array<QString, FieldCount> fields;

    // The fields by name, numbered from 0 as the waybill control reads them.
    enum Field {
        AcceptDate,
        WaybillNo,
        LabelNote,
        FreightKind,
        Fare,
        AirFreightKind,
        SeaArea,
        SurchargeLabel,
        Surcharge,
        GoodsCategory,
        ReceiverName,
        ReceiverPhone,
        ReceiverMobile,
        ReceiverAddr1,
        ReceiverAddr2,
        SenderName,
        SenderPhone,
        SenderMobile,
        SenderAddr1,
        SenderAddr2,
        MarkNo,
        BoxLabel,
        OrderRef,
        PickupName,
        PickupPhone,
        GoodsName,
        Note,
        DeliveryDate,
        BranchCode,
        BranchName,
        SortCode
    };
    QString& operator[](Field f) { return fields[size_t(f)]; }
    const QString& operator[](Field f) const { return fields[size_t(f)]; }

    // Sets a field by its 1-based position (1..31), as the delivery window
    // numbers them.
    void setAt(int position, const QString& value) { fields.at(size_t(position - 1)) = value; }
    const QString& at(int position) const { return fields.at(size_t(position - 1)); }

    // The fields joined: no separator before the first or after the last. The
    // format has no quoting, so a separator, CR or LF typed inside a field
    // becomes a blank; otherwise it would split the field or the line.
    QString text() const;
    static QString cleanField(const QString& value);
    // A record as the waybill control takes it: the text split at the
    // separator, fields 0 to 30 (any beyond are ignored). Nothing when it has
    // fewer than 31 fields.
    static std::optional<WaybillRecord> split(const QString& text);
};

// One parcel line of a job: the key, cut or padded to 16 characters, then the record.
struct WaybillParcel {
    QString key;
    WaybillRecord record;
};

// A job: ten header lines, the parcels, ".EOF".
struct WaybillJobFile {
    static constexpr int HeaderLines = 10;
    std::array<QString, HeaderLines> header;
    QList<WaybillParcel> parcels;

    // The key trimmed, then cut or padded with blanks on the right to 16 characters.
    static QString lineKey(const QString& key);
    // The whole file as it is written.
    QByteArray encode() const;
    // Writes (or overwrites) the file. False with the reason when it cannot.
    bool write(const QString& path, QString* error = nullptr) const;

    // A job as read back: the header lines there are, and the parcel lines up
    // to the end of the file or a line that trims to ".EOF", as they stand
    // (not trimmed). A file of fewer than ten lines has no parcels.
    struct Lines {
        QStringList header;
        QStringList parcels;
    };
    static Lines parse(QByteArrayView bytes);
};

// The leading number of a header line: blanks skipped, then a sign, digits, a
// decimal point with digits and an exponent, read as far as they continue a
// number ("1.5" 1.5, " 3x" 3, "abc" 0, "2e3" 2000). Infinite when too large.
double leadingNumber(QStringView text);

// The ten header lines converted as the waybill control takes them.
struct WaybillJobHeader {
    QString strPrtGb, strPrtNm, strEdiComCd, strUserId, strPwd;
    qint16 iCnt = 0;           // line 6 rounded to the nearest integer, halves to the even one
    float pTop = 0, pLeft = 0; // lines 7 and 8
    QString printType, printName;

    // Nothing, with the reason in `error`, when the header has fewer than ten
    // lines, line 6 lies outside 16 bits or line 7 or 8 is not a finite
    // single-precision number.
    static std::optional<WaybillJobHeader> read(const QStringList& lines, QString* error = nullptr);
};

// The stamp-named pair of files of one run in the courier folder:
// <folder>/<YYYYMMDD-HHMMSSZZZ>S.TXT and ...R.TXT.
struct WaybillRunFiles {
    QString job;
    QString result;
};
WaybillRunFiles waybillRunFiles(const QString& folder, const QString& stamp);

// Stores a waybill number the courier issued with the delivery of the job
// line's key, as soon as it is issued and before its result line is written:
// the result file is the run's record, not the only place the number lives.
// Raises (qb::Error, with the reason) when it cannot be stored; the run then
// registers nothing more.
using WaybillRecorder = std::function<void(const QString& key, const QString& number)>;

// One line of a result file: the key of the job line and the waybill number.
struct WaybillResultLine {
    QString key;    // characters 2 to 17
    QString number; // characters 21 up to the last but one, as cut
};

struct WaybillResultFile {
    // One result line: a double quote, the 16-character key, " - ", the number,
    // a double quote, CR LF.
    static QByteArray line(const QString& key, const QString& number);
    // The lines to apply, in file order: reading stops at the end or at a line
    // that trims to ".EOF"; lines whose key or number is blank are left out
    // (the bridge writes a failed parcel with an empty number and stops).
    static QList<WaybillResultLine> parse(QByteArrayView bytes);
    // The file read and parsed. A missing file means the run was cancelled;
    // one that exists but cannot be read gives the reason in `error`.
    struct Read {
        bool found = false;
        QList<WaybillResultLine> lines;
        QString error;
    };
    static Read read(const QString& path);
};

} // namespace qb::courier
