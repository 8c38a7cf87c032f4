#include "tolvane/platform/user-defaults.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/text.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cctype>
#include <unicode/utf8.h>
#include <utility>
#include <vector>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/// The control characters with an escape letter of their own ("\\n" and the like).
constexpr std::pair<char, char> kEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};

/// The control character of the escape letter `letter`, else 0.
char escapeControl(char letter)
{
    for (const auto& [l, control] : kEscapes)
        if (l == letter)
            return control;
    return 0;
}

/// The escape letter of the control character `control`, else 0.
char escapeLetter(char control)
{
    for (const auto& [letter, c] : kEscapes)
        if (c == control)
            return letter;
    return 0;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(cp));
    out.append(bytes, static_cast<std::size_t>(length));
}

/// A key as the file spells it: "%XX" and "%UXXXX" stand for one character, a backslash
/// for the "/" between group and key.
std::string keyUnescaped(std::string_view raw)
{
    std::string key;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (ch == '\\') {
            key += '/';
            continue;
        }
        if (ch == '%') {
            const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
            const std::size_t digits = wide ? 4 : 2;
            const std::size_t start = i + (wide ? 2 : 1);
            char32_t cp = 0;
            bool valid = start + digits <= raw.size();
            for (std::size_t d = 0; valid && d < digits; ++d) {
                const int v = hexValue(raw[start + d]);
                valid = v >= 0;
                cp = cp * 16 + static_cast<char32_t>(v);
            }
            if (valid) {
                appendUtf8(key, cp);
                i = start + digits - 1;
                continue;
            }
        }
        key += ch;
    }
    return key;
}

/// A value as the file spells it: blanks around it and after a closing quote dropped,
/// double quotes around any part of it, C-style backslash escapes, a backslash before a
/// line break carrying the value over to the next line, a ";" outside quotes ending it. A ","
/// outside quotes makes it a list and "@Type(" another kind of value: neither is text.
std::optional<std::string> valueUnescaped(std::string_view raw)
{
    raw = trimmed(raw);
    std::string value;
    std::size_t kept = 0; // the length without the unquoted blanks at the end
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (ch == '"') {
            quoted = !quoted;
            kept = value.size();
            // Blanks after a closing quote are dropped, as QSettings drops them.
            while (!quoted && i + 1 < raw.size() && isBlank(raw[i + 1]))
                ++i;
            continue;
        }
        if (ch == '\\' && i + 1 == raw.size()) {
            kept = value.size(); // a backslash at the end stands for nothing
            continue;
        }
        if (ch == '\\') {
            const char next = raw[++i];
            if (const char control = escapeControl(next)) {
                value += control;
            } else if (next == '\'' || next == '"' || next == '?' || next == '\\') {
                value += next;
            } else if (next == 'x') {
                char32_t cp = 0;
                while (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0 && cp <= 0x10FFFF)
                    cp = cp * 16 + static_cast<char32_t>(hexValue(raw[++i]));
                appendUtf8(value, cp);
            } else if (next >= '0' && next <= '7') {
                char32_t cp = static_cast<char32_t>(next - '0');
                while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7' && cp <= 0x10FFFF)
                    cp = cp * 8 + static_cast<char32_t>(raw[++i] - '0');
                appendUtf8(value, cp);
            } else if ((next == '\n' || next == '\r') && i + 1 < raw.size() &&
                       (raw[i + 1] == '\n' || raw[i + 1] == '\r') && raw[i + 1] != next) {
                ++i; // a line carried over a "\r\n" or "\n\r" line break
            }
            // Any other escape, a line break carried over among them, stands for nothing.
            kept = value.size();
            continue;
        }
        if (!quoted && ch == ';')
            break;
        if (!quoted && ch == ',')
            return std::nullopt;
        value += ch;
        if (quoted || !isBlank(ch))
            kept = value.size();
    }
    value.resize(kept);
    if (value.starts_with("@@"))
        return value.substr(1);
    if (value.starts_with('@')) {
        std::size_t letters = 1;
        while (letters < value.size() && std::isalpha(static_cast<unsigned char>(value[letters])))
            ++letters;
        if (letters > 1 && letters < value.size() && value[letters] == '(')
            return std::nullopt;
    }
    return value;
}

/// `value` spelt so that the file gives it back unchanged: "@" doubled at the start,
/// quotes and backslashes escaped, control characters as escapes, and the whole in
/// double quotes when it holds ";", "," or "=" or begins or ends with a blank.
std::string valueEscaped(std::string_view value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = value.starts_with('@') ? "@" : "";
    bool needsQuotes = false;
    bool afterHexEscape = false;
    for (const char ch : value) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A hex digit right after a "\x" escape would be read as part of it.
        if (afterHexEscape && hexValue(ch) >= 0) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            continue;
        }
        afterHexEscape = false;
        if (const char letter = escapeLetter(ch)) {
            out += '\\';
            out += letter;
        } else if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            if (byte >= 0x10)
                out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            afterHexEscape = true;
        } else {
            out += ch;
        }
    }
    if (needsQuotes || value.starts_with(' ') || value.ends_with(' '))
        out = '"' + out + '"';
    return out;
}

/// A UTF-8 byte-order mark, which QSettings skips at the start of the file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// One line of the file as QSettings reads it. Such a line may run over several lines of
/// text: a backslash carries it over a line break, and so do double quotes around one.
/// A ";" outside quotes ends it, and the rest of its line of text is a comment.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    bool general = false;       ///< a section header of the general section
    std::string key;            ///< an entry's key, unescaped
    std::string_view value;     ///< an entry's value as written
    std::size_t begin = 0;      ///< where its first line of text begins, indentation included
    std::size_t end = 0;        ///< where its last line of text ends, before the line break
    std::size_t next = 0;       ///< after its line break ("\r\n" as one)
    std::string_view lineBreak; ///< that line break; empty at the end of the text
    bool open = false;          ///< ends the text inside quotes or after a lone backslash, so
                                ///< that a line added after it would become part of it
};

bool isLineBreak(char ch)
{
    return ch == '\n' || ch == '\r';
}

/// Reads the line that starts at `content` (after its indentation) in `text`.
Line lineRead(std::string_view text, std::size_t begin, std::size_t content)
{
    Line line;
    line.begin = begin;
    bool quoted = false;
    std::optional<std::size_t> equals;
    std::size_t i = content;
    // A comment line is never carried over: it ends with its line of text.
    if (text[content] != ';') {
        while (i < text.size()) {
            const char ch = text[i];
            if (ch == '\\') {
                if (i + 1 == text.size()) {
                    line.open = true;
                    ++i;
                    break;
                }
                i += 2;
                // "\r\n" and "\n\r" after a backslash are one line break.
                if (isLineBreak(text[i - 1]) && i < text.size() && isLineBreak(text[i]) &&
                    text[i] != text[i - 1])
                    ++i;
                continue;
            }
            if (ch == '"')
                quoted = !quoted;
            else if (!quoted && ch == '=' && !equals)
                equals = i;
            else if (!quoted && (isLineBreak(ch) || ch == ';'))
                break;
            ++i;
        }
        line.open = line.open || (quoted && i == text.size());
    }
    const std::size_t contentEnd = i;
    line.end = contentEnd;
    while (line.end < text.size() && !isLineBreak(text[line.end]))
        ++line.end; // the comment after a ";"
    line.next = line.end;
    if (line.next < text.size()) {
        const bool crlf =
            text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n';
        line.next += crlf ? 2 : 1;
    }
    line.lineBreak = text.substr(line.end, line.next - line.end);

    const std::string_view body = text.substr(content, contentEnd - content);
    if (body.empty())
        return line;
    if (body.front() == '[') {
        line.kind = Line::Kind::Section;
        std::string_view name = body.substr(1);
        name = name.substr(0, name.find(']'));
        // QSettings' name for the keys outside any group, in any letter case.
        line.general =
            name.size() == 7 && std::equal(name.begin(), name.end(), "general", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            });
        return line;
    }
    if (!equals)
        return line;
    line.kind = Line::Kind::Entry;
    line.key = keyUnescaped(trimmed(text.substr(content, *equals - content)));
    line.value = text.substr(*equals + 1, contentEnd - *equals - 1);
    return line;
}

/// Where the file's text starts: after a byte-order mark.
std::size_t textStart(std::string_view text)
{
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

/// The lines of a user-defaults file, as QSettings reads them.
std::vector<Line> linesRead(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = textStart(text);
    while (pos < text.size()) {
        // Blanks, tabs and empty lines before a line are skipped.
        std::size_t begin = pos;
        std::size_t content = pos;
        while (content < text.size() && (isBlank(text[content]) || isLineBreak(text[content]))) {
            if (isLineBreak(text[content]))
                begin = content + 1;
            ++content;
        }
        if (content == text.size())
            break;
        lines.push_back(lineRead(text, begin, content));
        pos = lines.back().next;
    }
    return lines;
}

} // namespace

std::string userDefaultsPath()
{
    // Asked of Qt, which also decides where QSettings keeps the file: the same folder
    // for the same environment, whatever it holds.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFile::encodeName(folder).toStdString() + "/tolvane/tolvane.conf";
}

std::optional<std::string> userDefaultsString(const std::string& key)
{
    const std::optional<std::string> text = fileReadAll(userDefaultsPath());
    if (!text || !textIsValidUtf8(*text))
        return std::nullopt;
    return userDefaultsTextValue(*text, key);
}

std::optional<std::string> userDefaultsTextValue(std::string_view text, std::string_view key)
{
    std::optional<std::string> found;
    bool general = true; // the lines before any section header are in it too
    for (const Line& line : linesRead(text)) {
        if (line.kind == Line::Kind::Section)
            general = line.general;
        else if (line.kind == Line::Kind::Entry && general && line.key == key)
            found = valueUnescaped(line.value);
    }
    return found;
}

std::string userDefaultsTextWith(std::string_view text, std::string_view key,
                                 const std::optional<std::string>& value)
{
    // Where the key stands now, and the general section's last line.
    const std::vector<Line> lines = linesRead(text);
    std::vector<const Line*> entries;
    const Line* generalLast = nullptr;
    bool general = true;
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Section) {
            general = line.general;
            if (general)
                generalLast = &line;
        } else if (line.kind == Line::Kind::Entry && general) {
            generalLast = &line;
            if (line.key == key)
                entries.push_back(&line);
        }
    }

    // The changes, each a span of `text` and what takes its place, in the order of the text.
    struct Change {
        std::size_t from;
        std::size_t to;
        std::string with;
    };
    std::vector<Change> changes;
    std::optional<std::string> entry;
    if (value)
        entry = std::string(key) + "=" + valueEscaped(*value);
    if (!entries.empty()) {
        // The last line of the key holds the value; earlier ones would only shadow it.
        for (const Line* line : entries) {
            if (line == entries.back() && entry)
                changes.push_back({line->begin, line->end, *entry + (line->lineBreak.empty() ? "\n" : "")});
            else
                changes.push_back({line->begin, line->next, {}});
        }
    } else if (entry && generalLast && !generalLast->open) {
        const std::string lineBreak =
            generalLast->lineBreak.empty() ? "\n" : std::string(generalLast->lineBreak);
        changes.push_back({generalLast->next, generalLast->next,
                           (generalLast->lineBreak.empty() ? "\n" : "") + *entry + lineBreak});
    } else if (entry) {
        // QSettings writes the general section first; a blank line parts it from the rest.
        const std::size_t start = textStart(text);
        changes.push_back({start, start, "[General]\n" + *entry + (start == text.size() ? "\n" : "\n\n")});
    }
    if (changes.empty())
        return std::string(text);

    // QSettings writes no byte-order mark, and one before a section header makes it
    // report the file malformed; the text after it reads the same without it.
    std::string out;
    std::size_t pos = textStart(text);
    for (const Change& change : changes) {
        out.append(text.substr(pos, change.from - pos));
        out += change.with;
        pos = change.to;
    }
    out.append(text.substr(pos));
    return out;
}
