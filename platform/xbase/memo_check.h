#pragma once
// A look at a table's memo file against its records, for `dbftool check
// --memo` and the crash test: memos of records (deleted ones included, which a
// recall brings back) that lie in the free list, point into the header, run
// past the memo file's end or its next free block, or share blocks with
// another record's memo; free-list runs that overlap each other. Only reads.

#include "platform/xbase/status.h"

#include <QStringList>

namespace qb::xbase {

class Table;

// One line per problem; empty when the memo file agrees with the records (or
// the table has no memo file).
Result<QStringList> checkMemos(Table& table);

} // namespace qb::xbase
