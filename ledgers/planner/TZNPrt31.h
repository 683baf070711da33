#pragma once
// TZNPrt31: the list of yearly events as the yearly-events window shows it
// (its data set, query and order), "ZNPRT#31.TXT" (10 lines), one line per
// event numbered from 1, the kind printed " 양" for a solar day and "*음"
// otherwise.
//
// Template lines: 1-6 the page header (".HEAD" the title, ".DATE", ".PG");
// 7 the separator between events (not under the header); 8 an event (".SEQ",
// ".S02" the day, ".S03" the kind, ".S04" the content, ".S06" the person,
// ".S08" the note); 9-10 the foot of every page.

#include "ledgers/cashbook/CoinReport.h"

namespace qb::kit {
class TxCursor;
}

namespace qb::ledgers {

class TZNPrt31 : public CoinReport {
  public:
    TZNPrt31();

    kit::TxCursor* Table = nullptr;

    void Execute(const QString& title);

  protected:
    void record() override;
    void footer() override;
};

} // namespace qb::ledgers
