/*
 * Turns the start-up context into what the shell is built from, moving its parts out; the
 * permission table becomes a shared gate tied to the builder's invoke key, local origin and the
 * app's identity.
 */
#include "app/shell_setup.hpp"

#include <memory>
#include <utility>

#include "app/build_hosts.hpp"
#include "permissions/permission_gate.hpp"

namespace velmorant {

namespace {

std::optional<shell::TrustedCertificate> test_certificate() {
    // A production build has no certificate file, so no certificate reaches the shell.
    auto file = test_certificate_file();
    if (!file) {
        return std::nullopt;
    }
    return shell::TrustedCertificate{std::string(*file),
                                     {std::string(app_host()), std::string(backend_host())}};
}

}  // namespace

shell::ShellSetup make_shell_setup(ApplicationContext context,
                                   const shell::ApplicationBuilder& builder) {
    // The identity is built before the identifier is moved into the setup below; the reverse order
    // would leave it reading a moved-from value.
    permissions::AppIdentity identity{context.config.product_name, context.config.version,
                                      context.config.identifier};
    auto gate = std::make_shared<permissions::PermissionGate>(
        std::move(context.permissions), builder.invoke_key(), builder.local_origin(),
        std::move(identity));
    return {
        .identifier = std::move(context.config.identifier),
        .windows = std::move(context.config.windows),
        .assets = std::move(context.assets),
        .default_window_icon = std::move(context.default_window_icon),
        .gate = std::move(gate),
        .test_certificate = test_certificate(),
    };
}

}  // namespace velmorant
