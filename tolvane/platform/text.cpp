/*
 * Handles UTF-8 byte strings through ICU: validation, case mapping, locale-aware ordering,
 * grapheme counting, trimming and cleaning for display. The work runs largely over two walkers,
 * forEachGrapheme for user-perceived characters and forEachCodePoint for single code points, with
 * a lambda collecting the result. Break iterators, case maps and collator clones are made once per
 * thread on first use, so callers need no lock. Comparison and sort keys both go through
 * threadCollator and settle ties by raw bytes, which keeps the two orders in agreement. ICU errors
 * are not passed on to callers.
 */
#include "tolvane/platform/text.h"

#include "tolvane/platform/locale.h"

#include <unicode/ubrk.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

// ICU's UTF-8 macros (U8_NEXT, U8_PREV) expand to C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace {

/// The collator shared by every thread is only a template: each thread compares with its
/// own clone, because ICU collators keep per-call state when comparing UTF-8.
struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorDeleter>;

const UCollator* collatorTemplate()
{
    static const CollatorPtr s_collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        const std::string locale = localeForCollation();
        UCollator* c = ucol_open(locale.c_str(), &status);
        if (U_FAILURE(status)) {
            // ICU calls return at once when the status already holds a failure, so it must be
            // cleared before the second open.
            status = U_ZERO_ERROR;
            c = ucol_open("", &status);
        }
        // Digit runs compare by value, so "file9" comes before "file10". Tertiary strength below
        // lets letter case decide only when base letters and accents tie.
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(c, UCOL_STRENGTH, UCOL_TERTIARY, &status);
        return CollatorPtr(c);
    }();
    return s_collator.get();
}

UCollator* threadCollator()
{
    // Cloned on a thread's first comparison and closed when that thread ends; the template itself
    // is never used to compare.
    thread_local const CollatorPtr s_clone = [] {
        UErrorCode status = U_ZERO_ERROR;
        return CollatorPtr(ucol_clone(collatorTemplate(), &status));
    }();
    return s_clone.get();
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

int byteCompare(std::string_view a, std::string_view b)
{
    // string_view compares chars as unsigned bytes, as memcmp does, so this tie-breaker matches
    // the raw name at the end of a sort key.
    return sign(a.compare(b));
}

struct BreakIterDeleter {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

/// Calls `visit(start, end)` with the byte range of each grapheme cluster of `text` until
/// it returns false. Ill-formed bytes form clusters of their own.
template <typename Visit> void forEachGrapheme(std::string_view text, Visit visit)
{
    if (text.empty())
        return;
    // Printable ASCII is one character per byte: spare the break iterator.
    bool printableAscii = true;
    // Bytes from 0x80 up fail one of the two bounds whether char is signed or not. Control
    // characters must fail too, because CR LF is a single cluster of two bytes.
    for (char ch : text)
        printableAscii = printableAscii && ch >= 0x20 && ch < 0x7F;
    if (printableAscii) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!visit(i, i + 1))
                break;
        return;
    }
    thread_local std::unique_ptr<UBreakIterator, BreakIterDeleter> s_iter = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UBreakIterator, BreakIterDeleter>(
            ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    // Without a usable iterator each byte counts as one cluster, so visitors still cover the whole
    // text.
    if (U_FAILURE(status) || !s_iter) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!visit(i, i + 1))
                break;
        utext_close(ut);
        return;
    }
    ubrk_setUText(s_iter.get(), ut, &status);
    int32_t start = ubrk_first(s_iter.get());
    // Boundaries are byte offsets because the UText wraps UTF-8. Each end becomes the next start,
    // so the ranges leave no gaps: "e", U+0301, "x" (bytes 65 CC 81 78) gives (0,3) and (3,4).
    for (int32_t end = ubrk_next(s_iter.get()); end != UBRK_DONE; end = ubrk_next(s_iter.get())) {
        if (!visit(static_cast<std::size_t>(start), static_cast<std::size_t>(end)))
            break;
        start = end;
    }
    // The iterator keeps a shallow clone of `ut`, which the next call replaces.
    utext_close(ut);
}

bool isControl(UChar32 c)
{
    // A negative code point passes the first test, so callers must deal with ill-formed input
    // before asking.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

/// The bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
/// U+2069): on a terminal they would reorder the rest of the line, so that a name shows
/// as another ("rtl\u202Efdp.exe" as "rtlexe.pdf").
bool isBidiControl(UChar32 c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

/// Walks `text` code point by code point; ill-formed sequences give c < 0.
template <typename Visit> void forEachCodePoint(std::string_view text, Visit visit)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i forward by at least one byte even on ill-formed input, so the loop ends
        // and the visited pieces joined together give back the text.
        U8_NEXT(s, i, length, c);
        visit(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
}

} // namespace

bool textIsValidUtf8(std::string_view text)
{
    bool valid = true;
    forEachCodePoint(text, [&](UChar32 c, std::string_view) { valid = valid && c >= 0; });
    return valid;
}

namespace {

using CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string mapCase(std::string_view text, bool lower, CaseFunction function)
{
    bool ascii = true;
    for (char ch : text)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (ascii) {
        std::string out(text);
        const char from = lower ? 'A' : 'a';
        const char to = lower ? 'a' : 'A';
        // ASCII letters shift by a fixed distance: lower-casing "Q" gives 81 - 65 + 97 = 113,
        // which is "q". Other bytes stay as they are.
        for (char& ch : out)
            if (ch >= from && ch <= from + 25)
                ch = static_cast<char>(ch - from + to);
        return out;
    }
    thread_local std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> s_map(
        [] {
            UErrorCode status = U_ZERO_ERROR;
            return ucasemap_open("", 0, &status);
        }(),
        &ucasemap_close);
    // A mapping can grow a text (İ lower-cases to i and a combining dot): retry with the
    // length ICU asks for.
    std::string out(text.size() + 8, '\0');
    // On overflow ICU returns the full length needed, so the second try fits exactly. A result
    // that fills the buffer with no room for a terminator is only a warning, not a failure. Any
    // other error ends the loop and the text is returned unmapped.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = function(s_map.get(), out.data(), static_cast<int32_t>(out.size()),
                                        text.data(), static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status))
            break;
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::string(text);
}

} // namespace

std::string textLower(std::string_view text)
{
    return mapCase(text, true, ucasemap_utf8ToLower);
}

std::string textUpper(std::string_view text)
{
    return mapCase(text, false, ucasemap_utf8ToUpper);
}

int textStandardCompare(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    // Differently encoded but equivalent names can collate as equal, such as "é" as one code point
    // or as "e" with U+0301. Their bytes then decide, here 0x65 before 0xC3.
    const UCollationResult r = ucol_strcollUTF8(threadCollator(), a.data(), static_cast<int32_t>(a.size()),
                                                b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status) || r == UCOL_EQUAL)
        return byteCompare(a, b);
    return r == UCOL_LESS ? -1 : 1;
}

std::string textStandardSortKey(std::string_view text)
{
    std::string key;
    textAppendStandardSortKey(key, text);
    return key;
}

// Bytes already in the buffer are kept. Nothing marks the end of the appended key, so a caller
// packing several keys must note the buffer's size around each call.
void textAppendStandardSortKey(std::string& out, std::string_view text)
{
    thread_local std::u16string s_utf16;
    // UTF-16 never needs more units than UTF-8 has bytes: one to three bytes give one unit, four
    // bytes give two. The extra unit leaves room for the terminator, and the buffer keeps its
    // capacity between calls.
    s_utf16.resize(text.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length16 = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(s_utf16.data()), static_cast<int32_t>(s_utf16.size()),
                         &length16, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        length16 = 0;
    const auto* src = reinterpret_cast<const UChar*>(s_utf16.data());
    const std::size_t start = out.size();
    // A first guess meant to avoid a second call: ten UTF-16 units reserve 10 * 4 + 16 = 56 bytes.
    std::size_t room = static_cast<std::size_t>(length16) * 4 + 16;
    out.resize(start + room);
    int32_t length =
        ucol_getSortKey(threadCollator(), src, length16, reinterpret_cast<uint8_t*>(out.data() + start),
                        static_cast<int32_t>(room));
    // ucol_getSortKey returns the length it needs, terminator included, even when the room is too
    // small. The destination is worked out again after the resize because the buffer may have
    // moved.
    if (length > static_cast<int32_t>(room)) {
        room = static_cast<std::size_t>(length);
        out.resize(start + room);
        length = ucol_getSortKey(threadCollator(), src, length16,
                                 reinterpret_cast<uint8_t*>(out.data() + start), static_cast<int32_t>(room));
    }
    // The collation key ends with a zero byte, which sorts below every byte of the raw name
    // appended after it: equal keys then fall back to byte order.
    out.resize(start + static_cast<std::size_t>(length > 0 ? length : 0));
    // The size test comes first because, if no key was written, back() would look at a byte of the
    // preceding content, or at nothing in an empty buffer.
    if (out.size() == start || out.back() != '\0')
        out.push_back('\0');
    out.append(text);
}

std::size_t textGraphemeCount(std::string_view text)
{
    std::size_t count = 0;
    forEachGrapheme(text, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string textFitColumn(std::string_view text, std::size_t width)
{
    std::size_t count = 0;
    std::size_t cut = 0;
    forEachGrapheme(text, [&](std::size_t, std::size_t end) {
        // Tested before counting, so count never passes width and the subtraction below cannot
        // wrap. With width 3, "abcd" is cut to "abc" and "ab" gains one blank. The width counts
        // clusters, not terminal cells.
        if (count == width)
            return false;
        ++count;
        cut = end;
        return true;
    });
    std::string out(text.substr(0, cut));
    out.append(width - count, ' ');
    return out;
}

std::string textPadRight(std::string_view text, std::size_t width)
{
    std::string out(text);
    const std::size_t count = textGraphemeCount(text);
    // Both values are unsigned, so the subtraction is made only when text is missing.
    if (count < width)
        out.append(width - count, ' ');
    return out;
}

std::string_view textTrimBlanks(std::string_view text)
{
    // Tab needs its own test because Unicode classes it as a control, not a space separator.
    // Longer pieces are decoded, which catches U+00A0 and U+3000; ill-formed bytes are not blank
    // and stop the trimming.
    auto isBlankAt = [&](std::size_t begin, std::size_t end) {
        const std::string_view piece = text.substr(begin, end - begin);
        if (piece.size() == 1)
            return piece[0] == ' ' || piece[0] == '\t';
        const auto* s = reinterpret_cast<const uint8_t*>(piece.data());
        int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT(s, i, static_cast<int32_t>(piece.size()), c);
        return c >= 0 && u_charType(c) == U_SPACE_SEPARATOR;
    };
    // Leading blanks, code point by code point.
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        int32_t i = static_cast<int32_t>(begin);
        UChar32 c = 0;
        U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
        if (!isBlankAt(begin, static_cast<std::size_t>(i)))
            break;
        begin = static_cast<std::size_t>(i);
    }
    std::size_t end = text.size();
    // Walks backwards but never below begin, so text made up wholly of blanks yields an empty
    // view. For tab, blank, "ab", U+00A0, begin is 2 and end drops from 6 to 4. The result points
    // into the caller's bytes.
    while (end > begin) {
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        int32_t i = static_cast<int32_t>(end);
        UChar32 c = 0;
        U8_PREV(s, static_cast<int32_t>(begin), i, c);
        if (!isBlankAt(static_cast<std::size_t>(i), end))
            break;
        end = static_cast<std::size_t>(i);
    }
    return text.substr(begin, end - begin);
}

namespace {

/// `text` with ill-formed sequences as U+FFFD and, when asked, control characters as "?".
std::string withReplacements(std::string_view text, bool controlsToo)
{
    std::string out;
    out.reserve(text.size());
    // Ill-formed input is tested first. With controls included, line feeds and tabs become "?"
    // too, so "a\nb" gives "a?b".
    forEachCodePoint(text, [&](UChar32 c, std::string_view bytes) {
        if (c < 0)
            out.append("\xEF\xBF\xBD");
        else if (controlsToo && (isControl(c) || isBidiControl(c)))
            out.push_back('?');
        else
            out.append(bytes);
    });
    return out;
}

} // namespace

std::string textForTerminal(std::string_view text)
{
    return withReplacements(text, true);
}

std::string textValidUtf8(std::string_view text)
{
    return withReplacements(text, false);
}

std::u32string textScalars(std::string_view text)
{
    std::u32string out;
    // Each scalar takes at least one byte, so this reservation is always enough.
    out.reserve(text.size());
    forEachCodePoint(text, [&](UChar32 c, std::string_view) {
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    });
    return out;
}

std::vector<std::string> textLetterDigitRuns(std::string_view text)
{
    std::vector<std::string> runs;
    std::string run;
    forEachCodePoint(text, [&](UChar32 c, std::string_view bytes) {
        // Letters and digits share a run, and marks keep decomposed letters whole. "IMG_0042
        // (2).jpg" gives "IMG", "0042", "2" and "jpg".
        if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0) {
            run.append(bytes);
        } else if (!run.empty()) {
            runs.push_back(std::move(run));
            run.clear();
        }
    });
    // A run that reaches the end of the text has no separator after it to store it.
    if (!run.empty())
        runs.push_back(std::move(run));
    return runs;
}
