/*
 * Prepares the builder and runs the application: the pending-update state and command handler are
 * registered first, the context is built on a thread with a larger stack, then the shell is built
 * from that context and run.
 */
#include "app/run_with_builder.hpp"

#include <memory>
#include <optional>
#include <string>

#include "app/program_commands.hpp"
#include "app/shell_setup.hpp"
#include "platform/fatal_stop.hpp"
#include "platform/thread.hpp"
#include "shell/packaged_assets.hpp"
#include "updater/pending_update.hpp"

namespace velmorant {

namespace {

ApplicationContext build_context_on_own_thread(shell::AssetTable assets) {
    std::optional<ApplicationContext> context;
    auto started = platform::run_on_thread_with_stack(
        CONTEXT_THREAD_STACK_SIZE, [&] { context.emplace(build_app_context(std::move(assets))); });
    if (!started) {
        VELMORANT_FATAL("unable to create thread with 8MiB stack: " + started.error());
    }
    return std::move(*context);
}

}  // namespace

int run_with_builder(shell::ApplicationBuilder& builder) {
    builder.managed_state().manage(std::make_shared<updater::PendingUpdate>());
    builder.set_invoke_handler(dispatch_command);
    ApplicationContext context = build_context_on_own_thread(shell::make_packaged_assets());
    shell::BuildResult built = builder.build(make_shell_setup(std::move(context), builder));
    if (!built) {
        shell::stop_startup(built.error());
    }
    // The event handler ignores every shell event.
    return (*built)->run([](const shell::ShellEvent&) {});
}

}  // namespace velmorant
