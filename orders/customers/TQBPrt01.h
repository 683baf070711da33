#pragma once
// TQBPrt01: the customer card print, one page per customer, from the
// template QBPRT#01 (job "QBPRT#01"): lines 1 to 18 the card, line 19 one
// order, lines 20 and 21 the card's end. The customer's orders follow the
// card newest first, as many as fit the page with five lines to spare.
//
// The customer card prints the customer it shows (RangeFree off: the range is
// "현재위치"); the register lets the user choose, from the first marked
// customer when some are marked (FromStart).

#include <QString>

namespace qb::tables {
class DataSet;
}

class TQBPrt01 {
  public:
    explicit TQBPrt01(qb::tables::DataSet& guests) : Table(guests) {}

    qb::tables::DataSet& Table;
    bool RangeFree = false;
    bool FromStart = false;

    // Through the print dialog; nothing when the template is missing.
    void Run(const QString& title);

    static constexpr const char* JobName = "QBPRT#01";
};
