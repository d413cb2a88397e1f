#pragma once

#include "app/app_context.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant {

// What the shell is built from: the context's configuration, files and icon,
// its permission table as the shell's gate (with the builder's run key and
// local origin), and a test build's certificate for the two server hosts.
shell::ShellSetup make_shell_setup(ApplicationContext context,
                                   const shell::ApplicationBuilder& builder);

}  // namespace velmorant
