#include "tolvane/peek/styles/peek-order.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"
#include "tolvane/platform/user-defaults.h"

std::string peekOrderPath()
{
    return configFilePath(nullptr, "peek-order.toml");
}

std::vector<std::string> peekOrderLoad()
{
    const auto text = fileReadAll(peekOrderPath());
    // A file that can't be read or isn't valid UTF-8 counts as no saved order, which leaves the
    // default one.
    if (!text || !textIsValidUtf8(*text))
        return {};
    // The search takes the first occurrence anywhere, comments included; the heading that
    // peekOrderText writes doesn't contain the word.
    const auto names = text->find("names");
    if (names == std::string::npos)
        return {};
    // The pieces between the quotes are the odd pieces of a split at every quote; an
    // unpaired last quote runs to the end of the text.
    std::vector<std::string> titles;
    // From names = ["A", "B"] this takes A and B; commas, brackets and line breaks between the
    // quotes are skipped.
    std::size_t open = text->find('"', names);
    while (open != std::string::npos) {
        const std::size_t close = text->find('"', open + 1);
        titles.push_back(
            text->substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        if (close == std::string::npos)
            break;
        open = text->find('"', close + 1);
    }
    return titles;
}

std::string peekOrderText(const std::vector<std::string>& names)
{
    std::string text =
        "# Tolvane Cmd+4 Peek style order \xE2\x80\x94 written by Rearrange \xE2\x86\x92 Done.\n"
        "# Styles not listed appear after these, in default order.\n"
        "names = [\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += "  \"" + names[i] + "\",";
    }
    text += "\n]\n";
    return text;
}

FileResult peekOrderSave(const std::vector<std::string>& names)
{
    // An edit rather than a plain write: a file that is there but cannot be read (one a
    // user wrote in another encoding, say) reads as the default order, and saving that
    // order over it would lose what the user had.
    const std::string text = peekOrderText(names);
    return configEditFile(peekOrderPath(), [&text](const std::optional<std::string>&) { return text; });
}

std::vector<const LabVariant*> peekOrderedTypes()
{
    const std::vector<const LabVariant*>& registry = labVariantTypes();
    std::vector<const LabVariant*> ordered;
    std::vector<bool> placed(registry.size(), false);
    // With styles A, B and C and a file listing C and X, C comes first, X matches nothing and is
    // dropped, and A and B follow.
    for (const std::string& title : peekOrderLoad()) {
        for (std::size_t i = 0; i < registry.size(); ++i) {
            if (registry[i]->title() == title) {
                ordered.push_back(registry[i]);
                placed[i] = true;
                break;
            }
        }
    }
    // Styles the file doesn't list keep their registry order, so a new style shows up without a
    // change to the file.
    for (std::size_t i = 0; i < registry.size(); ++i)
        if (!placed[i])
            ordered.push_back(registry[i]);
    return ordered;
}

std::optional<std::string> peekStyleChosen()
{
    return userDefaultsString(kPeekStyleKey);
}

namespace {

/// Sets or removes the chosen style in the user-defaults file, which may hold other
/// values: a locked edit, so nothing of the file is lost and a file that cannot be read
/// is left as it is.
FileResult peekStyleStore(const std::optional<std::string>& title)
{
    return configEditFile(
        userDefaultsPath(),
        [&title](const std::optional<std::string>& text) {
            return userDefaultsTextWith(text.value_or(std::string()), kPeekStyleKey, title);
        },
        true, kUserDefaultsLock);
}

} // namespace

FileResult peekStyleChoose(const std::string& title)
{
    return peekStyleStore(title);
}

FileResult peekStyleForget()
{
    return peekStyleStore(std::nullopt);
}
