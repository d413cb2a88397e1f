#pragma once

#include <mutex>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "permissions/authority.hpp"
#include "url/url.hpp"

namespace velmorant::permissions {

// A call from a page of the local origin.
struct LocalCall {};
// A call from any other page; no address when the page's address could not
// be parsed with certainty, which no pattern matches.
struct RemoteCall {
    std::optional<url::Url> address;
};
using CallOrigin = std::variant<LocalCall, RemoteCall>;

struct LookupResult {
    std::optional<std::vector<PermissionEntry>> entries;  // copies, in table order
    bool app_manifest_declared = false;
};

// The authority behind its one lock, as the shell keeps it once the
// application is built. Only `lookup_call` takes the lock.
class GuardedAuthority {
  public:
    explicit GuardedAuthority(PermissionAuthority authority) : authority_(std::move(authority)) {}

  private:
    friend LookupResult lookup_call(const GuardedAuthority& authority, std::string_view name,
                                    std::string_view window_label, std::string_view webview_label,
                                    const CallOrigin& origin);

    mutable std::mutex mutex_;
    PermissionAuthority authority_;
};

// The entries that admit a call: none when a refusal matches its origin,
// when the name has no grant, or when no grant entry matches both its origin
// and its window or web view. The lock is held for this lookup alone.
LookupResult lookup_call(const GuardedAuthority& authority, std::string_view name,
                         std::string_view window_label, std::string_view webview_label,
                         const CallOrigin& origin);

}  // namespace velmorant::permissions
