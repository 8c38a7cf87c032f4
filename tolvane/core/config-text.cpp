/*
 * Parses the lines and values of small configuration files and carries out changes to whole files.
 * An edit takes the file lock, reads and checks the text, lets the callback answer a new one and
 * writes it, all before the lock goes. Both ways of saving share one write step and one reporting
 * step, which passes the outcome to a process-wide observer after the lock is released. The
 * parsing functions share no state with the saving ones.
 */
#include "tolvane/core/config-text.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/file-lock.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <mutex>

// The views point into `text`, which must outlive them. The result is never empty: empty text
// gives one empty line, and "a\n" gives "a" and "", so joining the lines with line feeds restores
// the text exactly.
std::vector<std::string_view> configLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// The key is a view into `rawLine`, while the value is a copy. An empty key is let through: "= 5"
// gives "" and "5".
std::optional<ConfigPair> configKeyValue(std::string_view rawLine)
{
    const std::string_view line = textTrimBlanks(rawLine);
    if (line.starts_with('#'))
        return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    ConfigPair pair;
    pair.key = textTrimBlanks(line.substr(0, eq));
    const std::string_view raw = textTrimBlanks(line.substr(eq + 1));
    if (raw.starts_with('"')) {
        const auto close = raw.find('"', 1);
        // Without a closing quote the value counts as unquoted and keeps its opening quote: "abc #
        // d after an opening quote ends before the "#".
        if (close != std::string_view::npos) {
            pair.value = std::string(raw.substr(1, close - 1));
            pair.quoted = true;
            return pair;
        }
    }
    const auto hash = raw.find('#');
    pair.value = std::string(textTrimBlanks(raw.substr(0, hash)));
    return pair;
}

std::optional<std::int64_t> configParseInteger(std::string_view text)
{
    const bool negative = text.starts_with('-');
    // Only one sign is taken off, so "+-5" fails the digit check below. A "+" must go because
    // `std::from_chars` does not accept it.
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Parse the digits with their sign, so that the most negative value still fits.
    std::string digits = negative ? "-" : "";
    digits.append(text);
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // Digits beyond 64 bits end here: 9223372036854775808 is refused, while the same number with a
    // minus sign is the smallest value and passes.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> configParseDouble(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(text.front());
    if (first <= 0x20 || first == 0x7F)
        return std::nullopt;
    // strtod skips leading white space and follows the process locale; the text is
    // checked above, and the C locale keeps the decimal point a point.
    static const locale_t s_cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    // `strtod_l` needs a terminating null, which a view does not promise. A null byte inside the
    // text stops the parse early and so fails the length check below.
    const std::string copy(text);
    char* end = nullptr;
    const double value = ::strtod_l(copy.c_str(), &end, s_cLocale);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return value;
}

std::string configDoubleText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 1.0 comes out as "1" and gets ".0"; 1e+20 already has an exponent, and infinities and NaN
    // stay as they are.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string configQuotable(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        // Compared as unsigned, because bytes of multi-byte UTF-8 characters are negative where
        // `char` is signed and would be blanked as control characters.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"')
            ch = '\'';
        else if (byte < 0x20 || byte == 0x7F)
            ch = ' ';
    }
    return out;
}

std::string configFilePath(const char* envName, std::string_view fileName)
{
    if (const char* env = envName != nullptr ? std::getenv(envName) : nullptr)
        return env;
    return pathHome() + "/.tolvane/" + std::string(fileName);
}

namespace {

struct SaveObserver {
    std::mutex mutex;
    ConfigSaveObserver observer;
};

SaveObserver& saveObserver()
{
    static SaveObserver s_observer;
    return s_observer;
}

// Copies the observer under the mutex but calls it outside, so an observer may save again or
// replace itself without deadlocking.
FileResult reported(const std::string& path, FileResult result)
{
    ConfigSaveObserver observer;
    {
        std::lock_guard lock(saveObserver().mutex);
        observer = saveObserver().observer;
    }
    if (observer)
        observer(path, result);
    return result;
}

// The caller holds the file's lock; taking it here as well would nest it.
FileResult writeLocked(const std::string& path, std::string_view text)
{
    const std::string folder = pathDeletingLastComponent(path);
    if (!folder.empty())
        dirCreateAll(folder);
    return fileWriteAtomic(path, text);
}

} // namespace

FileResult configWriteFile(const std::string& path, std::string_view text)
{
    if (path.empty())
        return reported(path, FileResult{"no file to save to (its variable is set empty)"});
    FileResult result;
    {
        const FileLock lock(path);
        result = writeLocked(path, text);
    }
    // Told once the lock is let go, so the observer may touch the file itself.
    return reported(path, std::move(result));
}

namespace {

/// The edit of `configEditFile` while the lock is held: nothing when the file stays as
/// it is without a fault, else the outcome of the write or the refusal.
std::optional<FileResult> editLocked(const std::string& path, const ConfigEdit& edit, bool utf8)
{
    FileRead read = fileRead(path);
    if (read.status == FileRead::Status::Read && utf8 && !textIsValidUtf8(read.data)) {
        read.status = FileRead::Status::Unreadable;
        read.error = "not UTF-8 text";
    }
    if (read.status == FileRead::Status::Unreadable)
        return FileResult::failure(path, "cannot be read (" + read.error + "), so it was left as it is");
    std::optional<std::string> text;
    if (read.status == FileRead::Status::Read)
        text = std::move(read.data);
    const std::optional<std::string> changed = edit(text);
    // A missing file differs from an empty one: if `text` is nothing and the edit answers "", the
    // two are unequal and an empty file is created.
    if (!changed || changed == text)
        return std::nullopt;
    if (utf8 && !textIsValidUtf8(*changed))
        return FileResult::failure(path, "the new text is not UTF-8, so nothing was written");
    return writeLocked(path, *changed);
}

} // namespace

FileResult configEditFile(const std::string& path, const ConfigEdit& edit, bool utf8, FileLock::Kind lockKind)
{
    if (path.empty())
        return reported(path, FileResult{"no file to save to (its variable is set empty)"});
    std::optional<FileResult> outcome;
    {
        const FileLock lock(path, lockKind);
        outcome = editLocked(path, edit, utf8);
    }
    // An unchanged file counts as success, and the observer hears nothing of it.
    if (!outcome)
        return {};
    // Told once the lock is let go, so the observer may touch the file itself.
    return reported(path, std::move(*outcome));
}

// A save under way on another thread may already have copied the previous observer and can still
// call it after this returns.
void configSetSaveObserver(ConfigSaveObserver observer)
{
    std::lock_guard lock(saveObserver().mutex);
    saveObserver().observer = std::move(observer);
}
