#pragma once

#include <string>
#include <string_view>

/// Path helpers over byte strings, following the conventions of the file viewer's path
/// handling: trailing slashes are ignored when taking components, and "/" is its own
/// last component.

/// The user's home folder: $HOME, else the home folder of the passwd entry.
std::string pathHome();

/// "~" and "~/…" use the home folder, "~user" and "~user/…" that user's home folder;
/// any other text, and an unknown user, is returned unchanged.
std::string pathExpandTilde(std::string_view path);

/// The stored form of a path in the configuration files: "~" and the rest when it lies
/// below the home folder (the home folder itself and paths elsewhere stay as they are).
std::string pathAbbreviateTilde(std::string_view path);

/// The last component: "/a/b/" gives "b", "/" gives "/", "" gives "".
std::string pathLastComponent(std::string_view path);

/// The path without its last component: "/a/b" gives "/a", "/a" gives "/", "a" gives "",
/// "/" gives "/".
std::string pathDeletingLastComponent(std::string_view path);

/// The extension of the last component: the text after its last ".", empty when there
/// is none, when the dot is the component's first character or when nothing follows it.
std::string pathExtension(std::string_view path);

/// An absolute path against the current folder, with "." and ".." segments resolved,
/// repeated slashes collapsed and no trailing slash (except for "/").
std::string pathStandardize(std::string_view path);

/// `pathStandardize` with every symbolic link of the existing leading part resolved;
/// components that do not exist are kept as they stand.
std::string pathResolveSymlinks(std::string_view path);

/// True when `path` equals `folder` or lies below it ("/a" is under "/a" and "/", not "/ab").
bool pathIsUnder(std::string_view path, std::string_view folder);
