#pragma once
// xModule, record queries: user text inside a filter, and (with the table
// layer) the selection marks.
//
// Text literals of the engine's query language are double-quoted and know no
// escape. Every text a user typed that goes between the quotes of a filter
// passes through xNoQuotes, so that a quote typed by the user can never end
// the literal early and widen or break the filter.

#include <QString>

// The text without its double quotes.
QString xNoQuotes(const QString& text);
// The text as a literal of the query language: in double quotes, its own removed.
QString xQuoted(const QString& text);
