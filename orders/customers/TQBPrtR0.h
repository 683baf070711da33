#pragma once
// TQBPrtR0: the customer list, from a layout template (QBPRT#R0, job of the
// same name): lines 1 to 7 the page header, 8 the line between customers, 9
// and 10 one customer, 11 and 12 the page's end. ".HEAD" is the title centred
// over the width of line 4, ".DATE" today, ".PG" the page; ".SEQ" numbers the
// customers. Every customer also goes to the Excel target as a row of 19:
// "순번", the customer's values, then title, date and page.

#include <QString>

namespace qb::kit {
class TxCursor;
}

class TQBPrtR0 {
  public:
    explicit TQBPrtR0(qb::kit::TxCursor& guests) : Table(guests) {}

    qb::kit::TxCursor& Table;
    bool RangeFree = false;
    bool FromStart = false;
    QString LayoutId = QStringLiteral("QBPRT#R0");
    bool NoLine = false;  // no line between customers

    // Through the print dialog; nothing when the layout is missing.
    void Run(const QString& title);
};
