#pragma once
// TFormCoinFound (" 자료찾기"): the money ledger's text search, on the kit's
// record search. The text of an entry is its summary and remark as stored
// (ZNB02 + ZNB03, trimmed); the result line shows both trimmed. It starts
// with "중간문자검색" on and "대소문자구분" off.

#include "core/kit/TxFindDialog.h"

namespace qb::ledgers {

class TFormCoinFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormCoinFound(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
