/*
 * Keeps the user's favorites in a small text file of titled sections, each with paths and an
 * optional colour. Reading parses the file line by line into sections; each change goes through
 * one helper that reads, edits and rewrites the file under its lock, and an edit that answers
 * false leaves it unwritten. Titles are converted to their storable form before they are compared,
 * because that is the form the file holds. Paths are stored with a tilde where possible and
 * expanded for comparison.
 */
#include "tolvane/core/pinned-file.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kDefaultHeader = "# Tolvane favorites \xE2\x80\x94 edit freely.\n";
constexpr std::string_view kSectionLine = "[[section]]";

/// The texts between pairs of double quotes: the second, fourth, … pieces of the line
/// split at every double quote.
std::vector<std::string> quotedTexts(std::string_view line)
{
    std::vector<std::string> texts;
    std::size_t start = 0;
    std::size_t piece = 0;
    while (true) {
        const auto quote = line.find('"', start);
        // Odd pieces lie inside quotes: a "b" c "d gives b and d, since an unclosed quote runs to
        // the end of the line.
        if (piece % 2 == 1)
            texts.emplace_back(
                line.substr(start, quote == std::string_view::npos ? line.npos : quote - start));
        if (quote == std::string_view::npos)
            return texts;
        start = quote + 1;
        ++piece;
    }
}

/// The colour of a "color" line: the text after its last "=", which must be a number.
std::optional<double> colorValue(std::string_view line)
{
    // The last non-empty piece of the line split at "=".
    std::size_t end = line.size();
    // Works backwards past trailing equals signs: "color = 0.5=" first finds an empty piece after
    // the last sign, then moves left and parses 0.5. A line without a sign is parsed whole.
    while (true) {
        // The test for 0 keeps `end - 1` from wrapping round when the line is used up.
        const auto eq = end == 0 ? std::string_view::npos : line.rfind('=', end - 1);
        if (eq == std::string_view::npos)
            return configParseDouble(textTrimBlanks(line.substr(0, end)));
        if (eq + 1 < end)
            return configParseDouble(textTrimBlanks(line.substr(eq + 1, end - eq - 1)));
        end = eq;
    }
}

/// The width of the line break that `text` starts with (or ends with, when `atEnd`):
/// LF, CR, VT, FF, U+0085, U+2028 or U+2029; 0 when there is none.
std::size_t lineBreakWidth(std::string_view text, bool atEnd)
{
    // The marks differ in length (one to three bytes in UTF-8), so the caller removes the width
    // returned here and does not cut a character in half.
    for (const std::string_view mark : {"\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        if (atEnd ? text.ends_with(mark) : text.starts_with(mark))
            return mark.size();
    return 0;
}

std::string_view trimLineBreaks(std::string_view text)
{
    while (const std::size_t width = lineBreakWidth(text, false))
        text.remove_prefix(width);
    while (const std::size_t width = lineBreakWidth(text, true))
        text.remove_suffix(width);
    return text;
}

// Lines before the first section marker form the header; later lines belong to the section opened
// last. Comment lines are therefore kept only in the header.
PinnedFile parse(std::string_view text)
{
    PinnedFile file;
    std::vector<std::string_view> headerLines;
    for (const std::string_view line : configLines(text)) {
        const std::string_view trimmed = textTrimBlanks(line);
        if (trimmed == kSectionLine) {
            file.secs.emplace_back();
            continue;
        }
        if (file.secs.empty()) {
            headerLines.push_back(line);
            continue;
        }
        PinnedSec& sec = file.secs.back();
        // A path on its own line starts with a quote, so a path beginning with "title" or "color"
        // is not mistaken for a setting.
        if (trimmed.starts_with("title")) {
            const auto texts = quotedTexts(trimmed);
            sec.title = texts.empty() ? std::string() : texts.front();
        } else if (trimmed.starts_with("color")) {
            sec.color = colorValue(trimmed);
        } else if (!trimmed.starts_with('#')) {
            // Needs no bracket tracking: the opening and closing lines of a list hold no quoted
            // text and add nothing, while a list written on one line gives all its paths.
            for (std::string& path : quotedTexts(trimmed))
                sec.paths.push_back(std::move(path));
        }
    }
    std::string header;
    for (std::size_t i = 0; i < headerLines.size(); ++i) {
        if (i > 0)
            header += '\n';
        header += headerLines[i];
    }
    // Exactly one line break ends the header, and pinnedText puts another before each section.
    // Without the trim, each save would add a blank line.
    file.header = std::string(trimLineBreaks(header)) + "\n";
    return file;
}

/// True when `path` can stand between double quotes on one line and read back unchanged.
bool storable(std::string_view path)
{
    return path.find_first_of("\"\n") == std::string_view::npos;
}

std::string pinnedText(const std::string& header, const std::vector<PinnedSec>& secs)
{
    std::string text = header;
    for (const PinnedSec& sec : secs) {
        text += "\n[[section]]\n";
        text += "title = \"" + configQuotable(sec.title) + "\"\n";
        // An absent colour writes no line, so it reads back as absent.
        if (sec.color)
            text += "color = " + configDoubleText(*sec.color) + "\n";
        text += "paths = [\n";
        for (const std::string& path : sec.paths) {
            // The format has no escape for a quote: a"b would be split into other texts on the
            // next read, so such a path is left out.
            if (storable(path))
                text += "  \"" + path + "\",\n";
        }
        text += "]\n";
    }
    return text;
}

/// Reads the file under its lock, lets `edit` change the sections and writes them back
/// when it answers true. A file that exists but cannot be read is left alone, so an edit
/// never replaces favorites it could not see. True when the change was saved.
bool editSections(const std::function<bool(std::vector<PinnedSec>&)>& edit)
{
    // Tells an accepted edit from a declined one; the file result tells whether the operation
    // worked. Success needs both.
    bool changed = false;
    // Paths are bytes as the file system gave them, so the text need not be UTF-8.
    const FileResult result = configEditFile(
        pinnedFilePath(),
        [&](const std::optional<std::string>& text) -> std::optional<std::string> {
            // Without text the edit starts from the default header and no sections, so the first
            // favorite also creates the content around it.
            PinnedFile file = text ? parse(*text) : PinnedFile{std::string(kDefaultHeader), {}};
            if (!edit(file.secs))
                return std::nullopt;
            changed = true;
            return pinnedText(file.header, file.secs);
        },
        false);
    return changed && result.ok();
}

// Lets a stored "~/Music" match the full path of the same folder. Just the tilde is expanded:
// symbolic links are not followed, and two spellings of a path stay different.
bool samePath(const std::string& a, const std::string& b)
{
    return a == b || pathExpandTilde(a) == pathExpandTilde(b);
}

// Finds the first section with this title, or the end. `title` must already have passed through
// configQuotable. Adding or erasing sections can invalidate the iterator.
std::vector<PinnedSec>::iterator findTitle(std::vector<PinnedSec>& secs, const std::string& title)
{
    return std::find_if(secs.begin(), secs.end(), [&](const PinnedSec& s) { return s.title == title; });
}

} // namespace

std::string pinnedFilePath()
{
    return configFilePath("TOLVANE_PINNED", "pinned.toml");
}

PinnedFile pinnedRead()
{
    const auto text = fileReadAll(pinnedFilePath());
    // Gives the same starting point as an edit without text, so callers need no separate case for
    // a file that gave none.
    if (!text)
        return PinnedFile{std::string(kDefaultHeader), {}};
    return parse(*text);
}

FileResult pinnedWrite(const std::string& header, const std::vector<PinnedSec>& secs)
{
    return configWriteFile(pinnedFilePath(), pinnedText(header, secs));
}

bool pinnedAdd(const std::string& path, const std::string& section)
{
    // Refused up front, because pinnedText would leave the path out while the edit still counted
    // as saved.
    if (!storable(path))
        return false;
    const std::string title = configQuotable(section);
    return editSections([&](std::vector<PinnedSec>& secs) {
        // The search covers all sections, not just the wanted one, so adding a path that is
        // already in another section changes nothing and returns false.
        for (const PinnedSec& sec : secs)
            for (const std::string& p : sec.paths)
                if (samePath(p, path))
                    return false;
        const auto it = findTitle(secs, title);
        if (it != secs.end())
            it->paths.push_back(pathAbbreviateTilde(path));
        else
            secs.push_back(PinnedSec{title, {pathAbbreviateTilde(path)}, std::nullopt});
        return true;
    });
}

bool pinnedRemove(const std::string& path)
{
    return editSections([&](std::vector<PinnedSec>& secs) {
        bool removed = false;
        for (PinnedSec& sec : secs) {
            const auto before = sec.paths.size();
            // Takes out each match in each section, so a path listed twice is gone after one call.
            // The sizes before and after show whether anything matched.
            std::erase_if(sec.paths, [&](const std::string& p) { return samePath(p, path); });
            removed = removed || sec.paths.size() != before;
        }
        return removed;
    });
}

void pinnedShift(const std::string& path, int delta)
{
    editSections([&](std::vector<PinnedSec>& secs) {
        for (PinnedSec& sec : secs) {
            const auto it = std::find_if(sec.paths.begin(), sec.paths.end(),
                                         [&](const std::string& p) { return samePath(p, path); });
            // The first section that holds the path decides; later sections are not looked at once
            // it is found.
            if (it == sec.paths.end())
                continue;
            const auto index = static_cast<long long>(it - sec.paths.begin());
            // Signed, so that a step up from index 0 gives -1 and is refused rather than wrapping
            // to a huge index. With three paths, index 2 and delta 1 give 3, which is refused too.
            const long long target = index + delta;
            if (target < 0 || target >= static_cast<long long>(sec.paths.size()))
                return false;
            std::swap(sec.paths[static_cast<std::size_t>(index)],
                      sec.paths[static_cast<std::size_t>(target)]);
            return true;
        }
        return false;
    });
}

std::optional<std::string> pinnedSectionOf(const std::string& path)
{
    // Binding the loop to the member keeps the temporary PinnedFile alive until the loop ends.
    for (const PinnedSec& sec : pinnedRead().secs)
        for (const std::string& p : sec.paths)
            if (samePath(p, path))
                return sec.title;
    return std::nullopt;
}

std::vector<std::string> pinnedSectionTitles()
{
    std::vector<std::string> titles;
    for (const PinnedSec& sec : pinnedRead().secs)
        if (!sec.title.empty())
            titles.push_back(sec.title);
    // Added at the end when absent, so the result has at least one title even for an empty file.
    if (std::find(titles.begin(), titles.end(), "Favorites") == titles.end())
        titles.emplace_back("Favorites");
    return titles;
}

void pinnedSetColor(const std::string& title, std::optional<double> hue)
{
    const std::string wanted = configQuotable(title);
    editSections([&](std::vector<PinnedSec>& secs) {
        const auto it = findTitle(secs, wanted);
        if (it == secs.end())
            return false;
        // An empty `hue` clears the colour, and the next text has no colour line for the section.
        it->color = hue;
        return true;
    });
}

bool pinnedAddSection(const std::string& title)
{
    const std::string wanted = configQuotable(title);
    // Tested after the conversion, so a title that it leaves empty is refused as well.
    if (wanted.empty())
        return false;
    return editSections([&](std::vector<PinnedSec>& secs) {
        if (findTitle(secs, wanted) != secs.end())
            return false;
        secs.push_back(PinnedSec{wanted, {}, std::nullopt});
        return true;
    });
}

void pinnedRenameSection(const std::string& oldTitle, const std::string& newTitle)
{
    const std::string from = configQuotable(oldTitle);
    const std::string to = configQuotable(newTitle);
    if (to.empty())
        return;
    editSections([&](std::vector<PinnedSec>& secs) {
        const auto old = findTitle(secs, from);
        if (old == secs.end())
            return false;
        // Compares addresses to pass over the section being renamed; otherwise renaming it to its
        // present title would find itself and merge it into itself.
        const auto other = std::find_if(secs.begin(), secs.end(),
                                        [&](const PinnedSec& s) { return &s != &*old && s.title == to; });
        if (other == secs.end()) {
            old->title = to;
            return true;
        }
        // Merges into the section that already has the title, which keeps its colour and place: A
        // with path 1 renamed to B with path 2 leaves B with 2, 1. The paths are copied before the
        // erase, which would invalidate these iterators.
        other->paths.insert(other->paths.end(), old->paths.begin(), old->paths.end());
        secs.erase(old);
        return true;
    });
}

void pinnedRemoveSection(const std::string& title)
{
    const std::string wanted = configQuotable(title);
    editSections([&](std::vector<PinnedSec>& secs) {
        // Removes each section with this title together with its paths, not just the first.
        std::erase_if(secs, [&](const PinnedSec& s) { return s.title == wanted; });
        return true;
    });
}

void pinnedShiftSection(const std::string& title, int delta)
{
    const std::string wanted = configQuotable(title);
    editSections([&](std::vector<PinnedSec>& secs) {
        const auto it = findTitle(secs, wanted);
        if (it == secs.end())
            return false;
        const auto index = static_cast<long long>(it - secs.begin());
        const long long target = index + delta;
        // A section at either end stays where it is: with two sections, index 1 and delta 1 give
        // 2, which is out of range.
        if (target < 0 || target >= static_cast<long long>(secs.size()))
            return false;
        // Exchanges the whole sections, so title, colour and paths move together. A step larger
        // than one swaps the two ends and leaves the sections between them in place.
        std::swap(secs[static_cast<std::size_t>(index)], secs[static_cast<std::size_t>(target)]);
        return true;
    });
}
