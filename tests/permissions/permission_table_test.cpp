/*
 * Builds the permission authority once for a fixed application host and checks all of its content:
 * which keys it grants, to which origins and windows, and that its other tables are empty.
 * describe flattens each entry to one line of text. It also asserts that no entry carries webview
 * patterns or a scope, so comparing vectors of these lines checks the order and count of the
 * entries under each key.
 */
#include <gtest/gtest.h>

#include "commands/command_names.hpp"
#include "permissions/authority.hpp"
#include "permissions/grant_keys.hpp"

namespace velmorant::permissions {
namespace {

constexpr const char* APP_HOST = "app.velmorant.example";

const PermissionAuthority& authority() {
    // Built on the first call and reused by every test, so all tests read one shared authority and
    // must not change it.
    static const PermissionAuthority built = build_permission_authority(APP_HOST);
    return built;
}

// "local main" or "remote <pattern text> main", one word per window pattern.
std::string describe(const PermissionEntry& entry) {
    // Any origin other than LocalEntryOrigin is read as RemoteEntryOrigin and printed with its
    // pattern text.
    std::string text = std::holds_alternative<LocalEntryOrigin>(entry.origin)
                           ? "local"
                           : "remote " + std::get<RemoteEntryOrigin>(entry.origin).text;
    for (const url::LabelPattern& pattern : entry.window_patterns) {
        text += " " + pattern.text();
    }
    EXPECT_TRUE(entry.webview_patterns.empty());
    EXPECT_FALSE(entry.scope.has_value());
    return text;
}

std::vector<std::string> describe(const std::vector<PermissionEntry>& entries) {
    std::vector<std::string> texts;
    for (const PermissionEntry& entry : entries) {
        texts.push_back(describe(entry));
    }
    return texts;
}

TEST(PermissionTable, GrantsEachOperationToLocalPagesTwiceAndTheApplicationHostOnce) {
    // Every key from granted_operation_keys must hold three entries in this order: two local ones,
    // then one for the application host over https with any path, each limited to the main window.
    const std::vector<std::string> expected = {"local main", "local main",
                                               "remote https://app.velmorant.example/* main"};
    for (std::string_view key : granted_operation_keys()) {
        const auto found = authority().grants.find(key);
        ASSERT_NE(found, authority().grants.end()) << key;
        EXPECT_EQ(describe(found->second), expected) << key;
    }
}

TEST(PermissionTable, GrantsTheTillsCommandsToTheApplicationHostOnly) {
    const std::vector<std::string> expected = {"remote https://app.velmorant.example/* main"};
    for (commands::CommandId command : commands_granted_to_app_host()) {
        const auto found = authority().grants.find(commands::command_name(command));
        ASSERT_NE(found, authority().grants.end()) << commands::command_name(command);
        EXPECT_EQ(describe(found->second), expected);
    }
    // The update commands are absent from the table altogether, not merely kept from the
    // application host.
    EXPECT_FALSE(authority().grants.contains("check_update"));
    EXPECT_FALSE(authority().grants.contains("install_update"));
}

TEST(PermissionTable, HoldsNothingElse) {
    // The total number of keys is pinned, so adding or removing any grant means changing this
    // count too.
    EXPECT_EQ(authority().grants.size(), 92u + 6u);
    EXPECT_TRUE(authority().refusals.empty());
    EXPECT_TRUE(authority().command_scopes.empty());
    EXPECT_TRUE(authority().global_scopes.empty());
    EXPECT_FALSE(authority().app_manifest_declared);
    EXPECT_EQ(authority().catalogue.size(), 10u);
}

TEST(PermissionTable, RemoteEntriesOfOneKeyShareTheirCompiledPattern) {
    const auto& entries = authority().grants.at("plugin:app|version");
    // Copying the entries keeps the pattern equal, while another key's remote pattern compares
    // unequal even though it is built from the same host. The comparison therefore tells one
    // compiled pattern from another instead of comparing pattern text.
    const std::vector<PermissionEntry> copies = entries;
    EXPECT_EQ(std::get<RemoteEntryOrigin>(copies[2].origin).pattern,
              std::get<RemoteEntryOrigin>(entries[2].origin).pattern);
    EXPECT_NE(
        std::get<RemoteEntryOrigin>(authority().grants.at("plugin:app|name")[2].origin).pattern,
        std::get<RemoteEntryOrigin>(entries[2].origin).pattern);
}

TEST(PermissionTable, PatternTextNamesTheHostAsConfigured) {
    EXPECT_EQ(remote_url_pattern("localhost:8443").text, "https://localhost:8443/*");
    EXPECT_EQ(main_window_pattern().text(), "main");
}

}  // namespace
}  // namespace velmorant::permissions
