#pragma once

#include <string>

#include "permissions/builtin_operations.hpp"
#include "permissions/lookup.hpp"
#include "shell/call_gate.hpp"
#include "shell/local_origin.hpp"

namespace velmorant::permissions {

// The permission table as the shell's gate: every call is admitted by the
// table, and the calls of the shell's built-in operation groups are answered
// here.
class PermissionGate final : public shell::CallGate {
  public:
    PermissionGate(PermissionAuthority authority, std::string run_key,
                   shell::LocalOrigin local_origin, AppIdentity identity)
        : authority_(std::move(authority)),
          run_key_(std::move(run_key)),
          local_origin_(local_origin),
          identity_(std::move(identity)) {}

    shell::CallVerdict admit(const shell::IncomingCall& call) const override;

  private:
    GuardedAuthority authority_;
    std::string run_key_;
    shell::LocalOrigin local_origin_;
    AppIdentity identity_;
};

}  // namespace velmorant::permissions
