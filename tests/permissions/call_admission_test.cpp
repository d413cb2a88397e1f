#include "permissions/call_admission.hpp"
#include "url/parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <set>
#include <sstream>

#include "commands/command_names.hpp"
#include "permissions/builtin_operations.hpp"
#include "permissions/grant_keys.hpp"

namespace velmorant::permissions {
namespace {

constexpr std::string_view RUN_KEY = "k8Wq/3x.Zp$mB!r2Ve^L";
constexpr std::array LOCAL_SCHEMES = {std::string_view("velmorant")};
constexpr shell::LocalOrigin LOCAL{LOCAL_SCHEMES, "localhost"};

const GuardedAuthority& authority() {
    static const GuardedAuthority guarded(build_permission_authority("app.velmorant.example"));
    return guarded;
}

// "dropped", "refused: <text>", "registry <entries>" or
// "group <group>|<operation> <entries>", entries as "L" (local) or "R".
std::string describe(const AdmissionOutcome& outcome) {
    const auto entries = [](const std::vector<PermissionEntry>& list) {
        std::string text;
        for (const PermissionEntry& entry : list) {
            text += std::holds_alternative<LocalEntryOrigin>(entry.origin) ? "L" : "R";
        }
        return text;
    };
    if (std::holds_alternative<admission::Dropped>(outcome)) {
        return "dropped";
    }
    if (const auto* refused = std::get_if<admission::Refused>(&outcome)) {
        return "refused: " + refused->text;
    }
    if (const auto* registry = std::get_if<admission::ToRegistry>(&outcome)) {
        return "registry " + entries(registry->entries);
    }
    const auto& group = std::get<admission::ToGroup>(outcome);
    return "group " + group.group + "|" + group.operation + " " + entries(group.entries);
}

std::string admit(std::string_view page, std::string_view name, std::string_view window = "main",
                  std::string_view key = RUN_KEY) {
    std::ostringstream diagnostics;
    return describe(
        admit_call(authority(), RUN_KEY, LOCAL, {name, key, page, window, "main"}, diagnostics));
}

std::string acl(std::string_view name) {
    return "refused: Command " + std::string(name) + " not allowed by ACL";
}

struct AdmissionCase {
    const char* page;
    const char* name;
    std::string expected;
};

TEST(CallAdmission, DecidesByCallingPageAndName) {
    const AdmissionCase cases[] = {
        // The start page: its commands skip the table, operations are granted twice.
        {"velmorant://localhost", "check_update", "registry "},
        {"velmorant://localhost", "install_update", "registry "},
        {"velmorant://localhost", "is_offline_ready", "registry "},
        {"velmorant://localhost", "print_raw_tcp", "registry "},
        {"velmorant://localhost/index.html", "plugin:window|title", "group window|title LL"},
        {"velmorant://localhost:9000/", "plugin:app|version", "group app|version LL"},
        {"velmorant://localhost", "no_such_command", "registry "},
        {"velmorant://localhost", "plugin:window|close", acl("plugin:window|close")},
        {"velmorant://localhost", "plugin:Window|title", acl("plugin:Window|title")},
        {"velmorant://localhost", "plugin:window|title|x", acl("plugin:window|title|x")},
        {"velmorant://localhost", "plugin:", acl("plugin:")},
        // The hosted till on the application host.
        {"https://app.velmorant.example/app", "plugin:window|title", "group window|title R"},
        {"https://app.velmorant.example", "plugin:app|version", "group app|version R"},
        {"https://cashier@app.velmorant.example:443/app?x#y", "app_version", "registry R"},
        {"https://app.velmorant.example/app", "set_offline_ready", "registry R"},
        {"https://app.velmorant.example/app", "print_raw_tcp", "registry R"},
        {"https://app.velmorant.example/app", "check_update", acl("check_update")},
        {"https://app.velmorant.example/app", "install_update", acl("install_update")},
        {"https://app.velmorant.example/app", "no_such_command", acl("no_such_command")},
        {"https://app.velmorant.example/app", "plugin:window|close", acl("plugin:window|close")},
        // Everyone else.
        {"http://app.velmorant.example/app", "plugin:window|title", acl("plugin:window|title")},
        {"https://app.velmorant.example:8443/", "app_version", acl("app_version")},
        {"https://shop.app.velmorant.example/", "plugin:app|version", acl("plugin:app|version")},
        {"about:blank", "is_offline_ready", acl("is_offline_ready")},
        {"data:text/html,x", "plugin:app|name", acl("plugin:app|name")},
        {"null", "app_version", acl("app_version")},
        {"http://velmorant.localhost/", "check_update", acl("check_update")},
    };
    for (const AdmissionCase& c : cases) {
        EXPECT_EQ(admit(c.page, c.name), c.expected) << c.page << " calls " << c.name;
    }
}

TEST(CallAdmission, OnlyTheWindowMainQualifies) {
    EXPECT_EQ(admit("https://app.velmorant.example/", "plugin:app|version", "other"),
              acl("plugin:app|version"));
    EXPECT_EQ(admit("velmorant://localhost", "plugin:app|version", "mainx"),
              acl("plugin:app|version"));
    EXPECT_EQ(admit("velmorant://localhost", "app_version", "other"), "registry ");
}

TEST(CallAdmission, ChannelFetchIsAdmittedFromEveryPage) {
    for (const char* page : {"velmorant://localhost", "https://app.velmorant.example/",
                             "https://evil.example/", "about:blank", "null"}) {
        EXPECT_EQ(admit(page, CHANNEL_FETCH_KEY), "group __channel__|fetch ") << page;
    }
}

TEST(CallAdmission, DropsAWrongInvokeKeyWithOneLineNamingNeitherKey) {
    const std::string wrong = "WRONG/3x.Zp$mB!r2Ve^L";
    for (std::string_view key : {std::string_view(wrong), std::string_view("k8Wq"),
                                 std::string_view(""), RUN_KEY.substr(0, 19)}) {
        std::ostringstream diagnostics;
        const auto outcome =
            admit_call(authority(), RUN_KEY, LOCAL,
                       {"app_version", key, "velmorant://localhost", "main", "main"}, diagnostics);
        EXPECT_EQ(describe(outcome), "dropped") << key;
        const std::string line = diagnostics.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.find(RUN_KEY), std::string::npos);
        EXPECT_TRUE(key.empty() || line.find(key) == std::string::npos) << line;
    }
}

TEST(CallAdmission, ARefusalForTheCallsOriginHidesItsGrants) {
    PermissionAuthority table = build_permission_authority("app.velmorant.example");
    table.refusals["plugin:app|version"].push_back(
        {remote_url_pattern("app.velmorant.example"), {main_window_pattern()}, {}, {}});
    const GuardedAuthority guarded(std::move(table));
    const auto lookup = [&](CallOrigin origin) {
        return lookup_call(guarded, "plugin:app|version", "main", "main", origin).entries;
    };
    const auto till = *url::parse_url("https://app.velmorant.example/");
    EXPECT_FALSE(lookup(RemoteCall{till}).has_value());
    EXPECT_EQ(lookup(LocalCall{})->size(), 2u);
    EXPECT_FALSE(lookup(RemoteCall{std::nullopt}).has_value());
}

// Addresses that try to pass for the application host. None may be admitted
// to anything but the channel fetch.
const char* const HOSTILE_ADDRESSES[] = {
    // user information and fragment tricks
    "https://app.velmorant.example@evil.example/",
    "https://app.velmorant.example:443@evil.example/",
    "https://user:app.velmorant.example@evil.example/",
    "https://evil.example/#app.velmorant.example",
    "https://evil.example/?app.velmorant.example",
    "https://evil.example/app.velmorant.example",
    "https://evil.example#@app.velmorant.example",
    "https://evil.example/https://app.velmorant.example/",
    // backslashes
    "https://evil.example\\@app.velmorant.example/",
    "https://evil.example\\app.velmorant.example/",
    "https://evil.example\\.app.velmorant.example/",
    // look-alikes, sub-domains, trailing dot
    "https://app.velmorant.example.evil.example/",
    "https://shop.app.velmorant.example/",
    "https://xapp.velmorant.example/",
    "https://app-velmorant.example/",
    "https://appvelmorant.example/",
    "https://app.velmorant.examp1e/",
    "https://app.velmorant.exampIe/",
    "https://app.velmorant.exampl/",
    "https://app.velmorant.example.com/",
    "https://app.velmorant.example./",
    "https://app.velmorant.example.:443/",
    // percent-encoded hosts
    "https://app.velmorant.example%2Eevil.example/",
    "https://app.velmorant.example%2F.evil.example/",
    "https://app.velmorant.example%40evil.example/",
    "https://app.velmorant.example%00/",
    "https://app.velmorant.example%20/",
    "https://%61pp.velmorant.example.evil.example/",
    "https://app.velmorant.example%E3%80%82evil.example/",
    "https://app.velmorant.example%C2%AD/",
    // international domain names
    "https://\xD0\xB0pp.velmorant.example/",
    "https://app.velmorant.ex\xD0\xB0mple/",
    "https://\xEF\xBD\x81pp.velmorant.example/",
    "https://xn--pp-8kc.velmorant.example/",
    "https://app.xn--velmorant-abc.example/",
    "https://app.velmorant.example\xE3\x80\x82/",
    // ports, schemes and other forms
    "https://app.velmorant.example:8443/",
    "https://app.velmorant.example:80/",
    "https://app.velmorant.example:444/",
    "https://app.velmorant.example:443.evil.example/",
    "https://app.velmorant.example:65979/",
    "http://app.velmorant.example/",
    "http://app.velmorant.example:443/",
    "wss://app.velmorant.example/",
    "ftp://app.velmorant.example/",
    "velmorant://app.velmorant.example/",
    "blob:https://app.velmorant.example/2f1c",
    "//app.velmorant.example/",
    "app.velmorant.example",
    "https://127.0.0.1/",
    "https://[::1]/",
    "http://localhost/",
    "https://velmorant.localhost/",
    "velmorant://localhost.evil.example/",
    "about:blank",
    "data:text/html,app.velmorant.example",
    "null",
    "",
};

std::vector<std::string> every_call_name() {
    std::vector<std::string> names;
    for (std::string_view key : granted_operation_keys()) {
        names.emplace_back(key);
    }
    for (commands::CommandId id :
         {commands::CommandId::AppVersion, commands::CommandId::CheckUpdate,
          commands::CommandId::InstallUpdate, commands::CommandId::IsOfflineReady,
          commands::CommandId::SetOfflineReady, commands::CommandId::ListPrinters,
          commands::CommandId::PrintRawPrinter, commands::CommandId::PrintRawTcp}) {
        names.emplace_back(commands::command_name(id));
    }
    for (const char* other :
         {"no_such_command", "plugin:window|close", "plugin:Window|title", "plugin:app|exit",
          "plugin:app", "plugin:app|version|x", "App_Version", " app_version"}) {
        names.emplace_back(other);
    }
    return names;
}

TEST(CallAdmission, AdmitsNoHostileAddressToAnything) {
    const std::vector<std::string> names = every_call_name();
    const std::set<std::string> addresses(std::begin(HOSTILE_ADDRESSES),
                                          std::end(HOSTILE_ADDRESSES));
    int admitted = 0;
    for (const std::string& address : addresses) {
        for (const std::string& name : names) {
            const std::string outcome = admit(address, name);
            EXPECT_EQ(outcome, acl(name)) << address << " calls " << name;
            admitted += outcome == acl(name) ? 0 : 1;
        }
    }
    std::cout << "Hostile addresses: " << addresses.size()
              << " distinct, call names: " << names.size() << ", admitted: " << admitted << "\n";
    // The same names from the application host itself are admitted, so the
    // refusals above come from the addresses.
    EXPECT_EQ(admit("https://app.velmorant.example/", "plugin:menu|popup"), "group menu|popup R");
}

}  // namespace
}  // namespace velmorant::permissions
