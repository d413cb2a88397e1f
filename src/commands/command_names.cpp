/*
 * Builds, at compile time, a table indexed by name length whose slots list the commands of that
 * length. match_command then does one bounds test and compares only the names of the same length.
 */
#include "commands/command_names.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace velmorant::commands {

namespace {

// 17 today, from print_raw_printer and set_offline_ready, which gives BY_LENGTH 18 slots.
constexpr std::size_t LONGEST_NAME = [] {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < COMMAND_COUNT; ++i) {
        longest = std::max(longest, command_name(static_cast<CommandId>(i)).size());
    }
    return longest;
}();

// The commands of one name length.
struct Candidates {
    std::array<CommandId, COMMAND_COUNT> ids{};
    std::size_t count = 0;
};

constexpr std::array<Candidates, LONGEST_NAME + 1> BY_LENGTH = [] {
    std::array<Candidates, LONGEST_NAME + 1> table{};
    for (std::size_t i = 0; i < COMMAND_COUNT; ++i) {
        auto id = static_cast<CommandId>(i);
        Candidates& same_length = table[command_name(id).size()];
        // Each id is placed once, so no slot's count can exceed COMMAND_COUNT.
        same_length.ids[same_length.count++] = id;
    }
    return table;
}();

}  // namespace

std::optional<CommandId> match_command(std::string_view name) {
    // Rejects names longer than every command before indexing. Length 0 indexes an empty slot.
    if (name.size() >= BY_LENGTH.size()) {
        return std::nullopt;
    }
    const Candidates& candidates = BY_LENGTH[name.size()];
    for (CommandId id : std::span(candidates.ids.data(), candidates.count)) {
        if (command_name(id) == name) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace velmorant::commands
