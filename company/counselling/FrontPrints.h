#pragma once
// The counselling log's two prints.
//
// TZNPrt3F: the list as a text report from <data>\sys\ZNPRT#F1.TXT (layout
// "1": header lines 1-10, separator 11, record lines 12-17, end and page-break
// line 18, last line 19) or ZNPRT#F2.TXT (any other layout: header 1-6,
// separator 7, record lines 8-9, end and page-break line 10, last line 11).
// The first record of a page has no separator above it. Layout "1" prints a
// memo's seventh and later lines each on a further copy of its line 17.
//
// TZNPrt3L: the records of the range chosen ("처음부터" every record of the
// list in its order, "현재위치" the current one) as slips on the receipt
// printer at LPT1 (core/module/xDevicePorts.h), from ZNPRT#L1.TXT: ESC/POS
// double strike and font A, lines 1 to 13 filled with their size codes
// (".R2C2" ...) turned into GS ! commands, each ended by CR LF, five more CR
// LF and a partial cut. The text goes out in CP949, the slips of one output
// in one write. A printer that cannot be reached is reported once and
// nothing further is sent. A PDF or text file named in the print dialog gets
// the slips' lines without their size codes, a page each.

#include "core/report/xFormReport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace qb::kit {
class TxCursor;
}

class TZNPrt3F : public qb::report::TxFormReport {
  public:
    qb::kit::TxCursor* Table = nullptr;
    bool AskRange = false;
    QString Form = QStringLiteral("1");
    std::function<bool(const QString& guestNo, QString& addr1, QString& addr2)> OnGuestAddress;

    void Execute(const QString& title);

    // The placeholders of the current record, its memo lines given.
    aReplaceItems RecordFields(int seq, const QStringList& memo) const;

  protected:
    void header() override;
    void record() override;
    void footer() override;

  private:
    struct Lines {
        int header, separator, recordFirst, recordLast, end, pageBreak, last;
    };
    Lines m_lines{};
};

class TZNPrt3L {
  public:
    qb::kit::TxCursor* Table = nullptr;
    bool AskRange = false;

    void Execute(const QString& title);

    // The placeholders of the current record.
    aReplaceItems SlipFields() const;
    // The bytes of one slip from the template's lines and the placeholders.
    static QByteArray SlipBytes(const QStringList& form, const aReplaceItems& fields);
    // A filled line as it reads: the size codes taken out.
    static QString SlipText(const QString& line);
    static constexpr const char* FormName = "ZNPRT#L1.TXT";

  private:
    QStringList m_form;
    bool m_failed = false;
};
