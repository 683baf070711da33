#pragma once
// TFormYearFound (" 자료찾기"): the yearly-events list's text search, on the
// kit's record search. The text of an event is its day, content, remark and
// note as stored (ZNMS02M + ZNMS04 + ZNMS06 + ZNMS08, trimmed); a hit shows
// the day and, in brackets, the content.

#include "core/kit/TxFindDialog.h"

namespace qb::ledgers {

class TFormYearFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormYearFound(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
