#pragma once

#include <span>
#include <string_view>

namespace velmorant::permissions {

// One operation group of the shell as compiled in: its operations in
// catalogue order and the members of its default set in their stored order.
struct OperationGroupData {
    std::string_view name;  // "app"; its key in the catalogue is "core:app"
    std::span<const std::string_view> operations;
    std::span<const std::string_view> default_members;
};

// The nine operation groups, in catalogue order.
std::span<const OperationGroupData> operation_groups();

// The members of the core group's default set: one group default set each.
std::span<const std::string_view> core_default_members();

}  // namespace velmorant::permissions
