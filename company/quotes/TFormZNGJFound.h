#pragma once
// TFormZNGJFound (" 자료찾기"): the quotation list's text search, on the kit's
// record search. The text of a quotation is its number, day, buyer and person
// as stored (ZNGJ01 + ZNGJ02 + ZNGJ04 + ZNGJ05, trimmed); the result line
// shows the buyer and, in brackets, the number. It starts with
// "중간문자검색" on and "대소문자구분" off.

#include "core/kit/TxFindDialog.h"

namespace qb::company {

class TFormZNGJFound : public kit::TxFindDialog {
    Q_OBJECT
  public:
    explicit TFormZNGJFound(QWidget* parent = nullptr);
};

} // namespace qb::company
