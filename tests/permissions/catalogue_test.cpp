#include "permissions/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "permissions/grant_keys.hpp"

namespace velmorant::permissions {
namespace {

const PermissionCatalogue& catalogue() {
    static const PermissionCatalogue built = make_permission_catalogue();
    return built;
}

struct GroupSize {
    std::string key;
    std::size_t permissions;
    std::size_t default_members;
};

TEST(PermissionCatalogue, WalksItsTenGroupsInByteOrderWithTheirSizes) {
    const std::vector<GroupSize> expected = {
        {"core", 0, 9},           {"core:app", 32, 8},   {"core:event", 8, 4},
        {"core:image", 10, 5},    {"core:menu", 44, 22}, {"core:path", 16, 8},
        {"core:resources", 2, 1}, {"core:tray", 24, 12}, {"core:webview", 36, 4},
        {"core:window", 158, 28},
    };
    std::vector<GroupSize> walked;
    std::size_t permissions = 0;
    for (const auto& [key, group] : catalogue()) {
        ASSERT_TRUE(group.default_set.has_value()) << key;
        walked.push_back({key, group.permissions.size(), group.default_set->members.size()});
        permissions += group.permissions.size();
    }
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(walked[i].key, expected[i].key);
        EXPECT_EQ(walked[i].permissions, expected[i].permissions) << expected[i].key;
        EXPECT_EQ(walked[i].default_members, expected[i].default_members) << expected[i].key;
    }
    EXPECT_EQ(permissions, 330u);
}

// "allow-" or "deny-" and the operation with "-" for "_", naming exactly
// that operation on its own side; all allow- before all deny-.
TEST(PermissionCatalogue, EveryPermissionFollowsTheIdentifierRules) {
    std::size_t operations = 0;
    for (const auto& [key, group] : catalogue()) {
        bool deny_seen = false;
        std::size_t allows = 0;
        for (const auto& [identifier, permission] : group.permissions) {
            EXPECT_EQ(identifier, permission.identifier);
            const bool allow = identifier.starts_with("allow-");
            ASSERT_TRUE(allow || identifier.starts_with("deny-")) << identifier;
            EXPECT_FALSE(allow && deny_seen) << key << ": " << identifier << " after a deny-";
            deny_seen = deny_seen || !allow;
            allows += allow ? 1 : 0;

            const auto& named =
                allow ? permission.allowed_operations : permission.denied_operations;
            const auto& other =
                allow ? permission.denied_operations : permission.allowed_operations;
            ASSERT_EQ(named.size(), 1u) << identifier;
            EXPECT_TRUE(other.empty()) << identifier;
            EXPECT_EQ(named.front().find('-'), std::string::npos) << named.front();
            std::string mapped = named.front();
            std::replace(mapped.begin(), mapped.end(), '_', '-');
            EXPECT_EQ(identifier, (allow ? "allow-" : "deny-") + mapped);
        }
        EXPECT_EQ(allows * 2, group.permissions.size()) << key;
        operations += allows;
    }
    EXPECT_EQ(operations, 165u);
}

TEST(PermissionCatalogue, LooksUpSinglePermissions) {
    const auto& app = catalogue().at("core:app").permissions;
    EXPECT_EQ(app.at("allow-shell-version").allowed_operations,
              std::vector<std::string>{"shell_version"});
    EXPECT_TRUE(app.at("allow-shell-version").denied_operations.empty());
    EXPECT_EQ(app.at("deny-shell-version").denied_operations,
              std::vector<std::string>{"shell_version"});
    EXPECT_TRUE(app.at("deny-shell-version").allowed_operations.empty());

    EXPECT_EQ(catalogue()
                  .at("core:menu")
                  .permissions.at("allow-set-as-windows-menu-for-nsapp")
                  .allowed_operations,
              std::vector<std::string>{"set_as_windows_menu_for_nsapp"});

    EXPECT_TRUE(catalogue().at("core").permissions.empty());
    EXPECT_FALSE(catalogue().at("core").permissions.contains("allow-version"));

    std::vector<std::string> resources;
    for (const auto& entry : catalogue().at("core:resources").permissions) {
        resources.push_back(entry.first);
    }
    EXPECT_EQ(resources, (std::vector<std::string>{"allow-close", "deny-close"}));
}

TEST(PermissionCatalogue, DefaultSetsNameTheirOwnGroupsAllowPermissions) {
    for (const auto& [key, group] : catalogue()) {
        EXPECT_EQ(group.default_set->identifier, "default");
        EXPECT_EQ(group.default_set->description, "");
        for (const std::string& member : group.default_set->members) {
            if (key == "core") {
                EXPECT_TRUE(catalogue().contains(member.substr(0, member.rfind(':')))) << member;
                EXPECT_TRUE(member.ends_with(":default")) << member;
            } else {
                EXPECT_TRUE(member.starts_with("allow-")) << member;
                EXPECT_TRUE(group.permissions.contains(member)) << key << ": " << member;
            }
        }
    }
    EXPECT_EQ(catalogue().at("core").default_set->members,
              (std::vector<std::string>{
                  "core:path:default", "core:event:default", "core:window:default",
                  "core:webview:default", "core:app:default", "core:image:default",
                  "core:resources:default", "core:menu:default", "core:tray:default"}));
}

// The compiled-in table keys must be exactly what the core default set
// reaches through the catalogue.
TEST(PermissionCatalogue, CoreDefaultSetExpandsToTheTablesKeys) {
    std::set<std::string> reached;
    std::size_t denied = 0;
    for (const std::string& qualified : catalogue().at("core").default_set->members) {
        const std::string group_key = qualified.substr(0, qualified.rfind(':'));
        const PermissionGroup& group = catalogue().at(group_key);
        for (const std::string& member : group.default_set->members) {
            const PermissionDefinition& permission = group.permissions.at(member);
            denied += permission.denied_operations.size();
            for (const std::string& operation : permission.allowed_operations) {
                EXPECT_TRUE(
                    reached.insert("plugin:" + group_key.substr(5) + "|" + operation).second)
                    << operation << " reached twice";
            }
        }
    }
    EXPECT_EQ(denied, 0u);
    const auto keys = granted_operation_keys();
    EXPECT_EQ(std::vector<std::string>(reached.begin(), reached.end()),
              std::vector<std::string>(keys.begin(), keys.end()));
    EXPECT_EQ(reached.size(), 92u);
    for (const char* outside :
         {"plugin:window|close", "plugin:webview|create_webview", "plugin:app|exit"}) {
        EXPECT_FALSE(reached.contains(outside)) << outside;
    }
}

}  // namespace
}  // namespace velmorant::permissions
