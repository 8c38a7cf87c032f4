#pragma once

#include "tolvane/core/class-registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A coarse kind group of items (Drives, Folders, Apps, Images, Media, Documents,
/// Archives, Other): an order, a title, a colour hue and a rule on whether an item is a
/// folder and on its type (a MIME type name, none when unknown). Members are stateless
/// final subclasses, each in a file of its own that registers it; the base class is no
/// member. Any thread.
class LabGroupKind {
public:
    virtual ~LabGroupKind() = default;

    /// The position among the groups.
    virtual std::int64_t order() const { return 50; }
    /// The title the views show.
    virtual std::string title() const { return {}; }
    /// The colour hue, 0 to 1.
    virtual std::optional<double> hue() const { return std::nullopt; }
    /// True when an item that is a folder or not, of type `type`, belongs to the group.
    virtual bool matches(bool isDir, const std::optional<std::string>& type) const;

    /// The registry the groups add themselves to.
    static ClassRegistry<LabGroupKind>& registry();
};

/// Every group, ascending by order (equal orders in registration order); made once, on
/// first use.
const std::vector<const LabGroupKind*>& labGroupKinds();

/// The title of the first group of `labGroupKinds` that the item matches, "Other" when
/// none does.
std::string labGroup(bool isDir, const std::optional<std::string>& type);
