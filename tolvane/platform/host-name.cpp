/*
 * Finds a display name for the computer, trying the machine-info text first and the kernel's host
 * name second. The parser walks the text line by line and hands what follows the key to a small
 * shell-style unquoter. An empty name from the first source counts as none, so an empty assignment
 * leads to the host name just as an unreadable file does.
 */
#include "tolvane/platform/host-name.h"

#include "tolvane/platform/file-io.h"

#include <climits>
#include <unistd.h>

namespace {

/// The value of a shell-style assignment: quotes removed, escapes applied.
std::string shellValue(std::string_view text)
{
    std::string out;
    char quote = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = '\0';
            else
                out.push_back(c);
        } else if (c == '\\' && i + 1 < text.size()) {
            // Inside double quotes and in bare text a backslash takes the next character
            // literally; one at the very end is kept.
            out.push_back(text[++i]);
        } else if (quote == '"') {
            if (c == '"')
                quote = '\0';
            else
                out.push_back(c);
        } else if (c == '"' || c == '\'') {
            // Quotes may open in mid-value: ab"c d"e gives abc de.
            quote = c;
        } else if (c == ' ' || c == '\t' || c == '#') {
            break; // the end of a bare value
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string hostPrettyNameParse(std::string_view machineInfo)
{
    constexpr std::string_view kKey = "PRETTY_HOSTNAME=";
    std::string found;
    while (!machineInfo.empty()) {
        const std::size_t end = machineInfo.find('\n');
        std::string_view line = machineInfo.substr(0, end);
        machineInfo = end == std::string_view::npos ? std::string_view() : machineInfo.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // A later assignment replaces an earlier one, even with an empty value.
        if (line.substr(0, kKey.size()) == kKey)
            found = shellValue(line.substr(kKey.size()));
    }
    return found;
}

std::string hostPrettyName()
{
    if (const std::optional<std::string> info = fileReadAll("/etc/machine-info")) {
        std::string pretty = hostPrettyNameParse(*info);
        if (!pretty.empty())
            return pretty;
    }
    // The last byte stays zero and is withheld from the call, so the name is terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}
