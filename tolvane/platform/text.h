#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Text services over UTF-8 byte strings. Every function accepts any bytes: ill-formed
/// UTF-8 is tolerated (kept, or shown as U+FFFD where the text is for display).
/// All functions are safe to call from any thread.

/// True when `text` is well-formed UTF-8.
bool textIsValidUtf8(std::string_view text);

/// The Unicode lower-case mapping of `text`; ill-formed byte sequences are copied unchanged.
std::string textLower(std::string_view text);

/// The Unicode upper-case mapping of `text`; ill-formed byte sequences are copied unchanged.
std::string textUpper(std::string_view text);

/// The order in which a file viewer lists names: the user's locale, letter case ignored
/// except as the last tie-breaker, runs of digits compared by value. Names that the
/// collator finds equal fall back to byte order, so only identical bytes compare equal.
/// Returns -1, 0 or 1.
int textStandardCompare(std::string_view a, std::string_view b);

/// A byte string whose plain byte order (memcmp) is the order of `textStandardCompare`.
/// Building keys once and comparing them is much faster than comparing names
/// repeatedly during a sort.
std::string textStandardSortKey(std::string_view text);

/// Appends the key of `textStandardSortKey(text)` to `out`, without allocating per call
/// once `out` has grown: the form for building the keys of a whole list in one buffer.
void textAppendStandardSortKey(std::string& out, std::string_view text);

/// Number of user-perceived characters (extended grapheme clusters) in `text`.
std::size_t textGraphemeCount(std::string_view text);

/// `text` cut to `width` user-perceived characters, or filled up with blanks on the
/// right to that width.
std::string textFitColumn(std::string_view text, std::size_t width);

/// `text` filled up with blanks on the right to `width` user-perceived characters;
/// longer text is left whole.
std::string textPadRight(std::string_view text, std::size_t width);

/// `text` without blanks (Unicode space separators) and tabs at both ends. Carriage
/// returns and line feeds are not trimmed.
std::string_view textTrimBlanks(std::string_view text);

/// `text` made safe to show on a terminal: ill-formed sequences become U+FFFD, and
/// control characters (C0, DEL, C1) and the bidirectional formatting characters
/// (U+202A to U+202E, U+2066 to U+2069) become "?".
std::string textForTerminal(std::string_view text);

/// The maximal runs of letters and digits in `text`, in order: every other character
/// (blanks, punctuation, symbols, ill-formed bytes) separates two runs and belongs to
/// none. Letters are the Unicode letters with their combining marks, digits the Unicode
/// decimal digits.
std::vector<std::string> textLetterDigitRuns(std::string_view text);

/// `text` with ill-formed sequences replaced by U+FFFD; everything else unchanged.
std::string textValidUtf8(std::string_view text);

/// The Unicode scalar values of `text` in order; each ill-formed sequence gives U+FFFD.
std::u32string textScalars(std::string_view text);
