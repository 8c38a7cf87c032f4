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
/// double quotes around any part of it, C-style backslash escapes, a ";" outside quotes ending it. A ","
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
        if (ch == '\\' && i + 1 < raw.size()) {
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
            }
            // Any other escape stands for nothing.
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

/// What one line of the file is.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    bool general = false;   ///< a section header of the general section
    std::string key;        ///< an entry's key, unescaped
    std::string_view value; ///< an entry's value as written
};

Line lineRead(std::string_view raw)
{
    Line line;
    const std::string_view text = trimmed(raw);
    if (text.empty() || text.front() == ';' || text.front() == '#')
        return line;
    if (text.front() == '[') {
        line.kind = Line::Kind::Section;
        std::string_view name = text.substr(1);
        name = name.substr(0, name.find(']'));
        // QSettings' name for the keys outside any group, in any letter case.
        line.general =
            name.size() == 7 && std::equal(name.begin(), name.end(), "general", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            });
        return line;
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Line::Kind::Entry;
    line.key = keyUnescaped(trimmed(text.substr(0, eq)));
    line.value = text.substr(eq + 1);
    return line;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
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
    for (const std::string_view raw : linesOf(text)) {
        const Line line = lineRead(raw);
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
    std::vector<std::string> lines;
    for (const std::string_view raw : linesOf(text))
        lines.emplace_back(raw);
    if (text.empty())
        lines.clear();
    else if (!text.ends_with('\n'))
        lines.emplace_back(); // the new text ends its last line

    // Where the key stands now, and where the general section's last entry is.
    std::vector<std::size_t> entries;
    std::optional<std::size_t> generalEnd;
    bool general = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = lineRead(lines[i]);
        if (line.kind == Line::Kind::Section) {
            general = line.general;
            if (general)
                generalEnd = i + 1;
        } else if (line.kind == Line::Kind::Entry && general) {
            generalEnd = i + 1;
            if (line.key == key)
                entries.push_back(i);
        }
    }

    std::optional<std::string> entry;
    if (value)
        entry = std::string(key) + "=" + valueEscaped(*value);
    if (!entries.empty()) {
        // The last line of the key holds the value; earlier ones would only shadow it.
        const std::size_t last = entries.back();
        if (entry)
            lines[last] = *entry + (lines[last].ends_with('\r') ? "\r" : "");
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!entry || *it != last)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*it));
    } else if (entry && generalEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*generalEnd), *entry);
    } else if (entry) {
        // QSettings writes the general section first; a blank line parts it from the rest,
        // or the empty last line ends the new file.
        const std::vector<std::string> head = {"[General]", *entry, ""};
        lines.insert(lines.begin(), head.begin(), head.end());
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}
