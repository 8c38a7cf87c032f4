/*
 * Handles paths mostly as plain text, asking the system only for home folders, the current folder
 * and symbolic links. The component functions strip trailing slashes and then cut at the last
 * slash. pathResolveSymlinks starts from the form that pathStandardize gives and uses the
 * component functions to shorten it until realpath succeeds. pathIsUnder compares text as given,
 * so its callers must resolve dot segments and links beforehand where these matter.
 */
#include "tolvane/platform/paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The size test keeps a single slash, so /// ends as / and not as an empty path.
std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// A null user means the real user of the process. The entry's strings lie in the local buffer, so
// the folder is copied into the result before the buffer goes.
std::string passwdHome(const char* user)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    const int rc = user == nullptr ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                                   : getpwnam_r(user, &entry, buffer.data(), buffer.size(), &found);
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

std::string currentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means that the buffer is too small, so it is doubled and tried again. Other
        // errors, such as a deleted current folder, give the root.
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string pathHome()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    std::string fromPasswd = passwdHome(nullptr);
    return fromPasswd.empty() ? std::string("/") : fromPasswd;
}

std::string pathExpandTilde(std::string_view path)
{
    if (path.empty() || path.front() != '~')
        return std::string(path);
    const auto slash = path.find('/');
    // For ~user/docs the slash is at 5, so the name is the 4 characters from index 1, and the rest
    // is /docs with its slash.
    const std::string_view user = path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    std::string home = user.empty() ? pathHome() : passwdHome(std::string(user).c_str());
    if (home.empty())
        return std::string(path);
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // With / as the home folder, ~/x must become /x and not //x.
    if (home == "/" && !rest.empty())
        return std::string(rest);
    return home + std::string(rest);
}

std::string pathAbbreviateTilde(std::string_view path)
{
    const std::string homeFolder = pathHome();
    const std::string_view home = withoutTrailingSlashes(homeFolder);
    // The slash test keeps /home/ab from matching a home of /home/a. A home of / is left out
    // because it has no slash of its own to compare after the prefix.
    if (home != "/" && path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return "~" + std::string(path.substr(home.size()));
    return std::string(path);
}

std::string pathLastComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (path == "/")
        return "/";
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string pathDeletingLastComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (path == "/")
        return "/";
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    // Repeated slashes before the last component go too: /a//b is cut to /a/ and then to /a.
    return std::string(withoutTrailingSlashes(path.substr(0, slash)));
}

std::string pathExtension(std::string_view path)
{
    const std::string last = pathLastComponent(path);
    const auto dot = last.rfind('.');
    // So .profile has no extension, and a.tar.gz gives gz.
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size())
        return {};
    return last.substr(dot + 1);
}

std::string pathStandardize(std::string_view path)
{
    std::string absolute = (!path.empty() && path.front() == '/') ? std::string(path)
                                                                   : currentFolder() + "/" + std::string(path);
    // These views point into the absolute string, which must stay unchanged until the result is
    // built.
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to remove, so /../a gives /a. The step works on text
            // alone and looks at no links.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string_view part : parts) {
        out.push_back('/');
        out.append(part);
    }
    return out.empty() ? std::string("/") : out;
}

std::string pathResolveSymlinks(std::string_view path)
{
    std::string standard = pathStandardize(path);
    // Resolve the longest existing prefix, then append what does not exist.
    std::string head = standard;
    std::string tail;
    while (true) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved) != nullptr) {
            std::string out = resolved;
            // The tail begins with a slash, so a resolved root adds nothing in front of it.
            if (!tail.empty())
                out = (out == "/" ? std::string() : out) + tail;
            return out;
        }
        // The parent of / is / again, so the walk has to end here.
        if (head == "/")
            return standard;
        const std::string last = pathLastComponent(head);
        // When only /a exists of /a/x/y, the tail grows from /y to /x/y while the head shrinks to
        // /a.
        tail = "/" + last + tail;
        head = pathDeletingLastComponent(head);
    }
}

bool pathIsUnder(std::string_view path, std::string_view folder)
{
    // The general test below would look for a second slash after the root's own and reject /a.
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    folder = withoutTrailingSlashes(folder);
    if (path.substr(0, folder.size()) != folder)
        return false;
    // The size is tested first, which keeps the index in range. /ab starts with /a but has b at
    // index 2, so it is not under it.
    return path.size() == folder.size() || path[folder.size()] == '/';
}
