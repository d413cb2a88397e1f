#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/source_position.hpp"
#include "platform/window_icon.hpp"
#include "shell/asset_table.hpp"
#include "shell/call.hpp"
#include "shell/call_gate.hpp"
#include "shell/local_origin.hpp"
#include "shell/managed_state.hpp"
#include "shell/window_settings.hpp"

namespace velmorant::shell {

// Takes charge of a call and returns true, or leaves it untouched and returns
// false so that the shell answers it.
using InvokeHandler = std::function<bool(CommandCall&)>;

struct ShellEvent {
    enum class Kind { Ready, WindowCloseRequested, WindowDestroyed, ExitRequested, Exit };
    Kind kind;
};
using EventCallback = std::function<void(const ShellEvent&)>;

// Test builds only: a certificate that the web view trusts for these hosts
// alone (a host may carry a port, which does not count).
struct TrustedCertificate {
    std::string file;
    std::vector<std::string> hosts;
};

// What the program gives the shell to build its application from; the
// shell owns it from then on.
struct ShellSetup {
    // Names the folders of the web view's data.
    std::string identifier;
    std::vector<WindowSettings> windows;
    AssetTable assets;
    // Without one the windows show the system's own icon.
    std::optional<platform::WindowIcon> default_window_icon;
    std::shared_ptr<const CallGate> gate;
    std::optional<TrustedCertificate> test_certificate;
};

class Application {
  public:
    virtual ~Application() = default;
    // Runs the event loop, creating the configured windows when it starts;
    // returns the loop's exit code once the last window has closed.
    virtual int run(EventCallback on_event) = 0;
};

// The head of the fatal stop's message when the application cannot be built,
// by start-up, or its window and web view cannot be made once the loop runs,
// by the shell. The cause follows after ": ".
inline constexpr std::string_view STARTUP_FAILURE = "erreur au lancement de Velmorant";

// Ends the process with STARTUP_FAILURE, ": " and the cause; the report names
// the caller's position.
[[noreturn]] void stop_startup(std::string_view cause,
                               SourcePosition where = SourcePosition::current());

// The application, or the text of what stopped the shell from building it.
using BuildResult = Result<std::unique_ptr<Application>>;

// Collects what the program contributes before the application is built.
class ApplicationBuilder {
  public:
    virtual ~ApplicationBuilder() = default;

    ManagedState& managed_state() { return *state_; }
    void set_invoke_handler(InvokeHandler handler) { handler_ = std::move(handler); }
    // The per-run key every bridge call must carry; made when the builder is.
    const std::string& invoke_key() const { return invoke_key_; }
    // Where this shell serves the packaged files.
    virtual LocalOrigin local_origin() const = 0;

    virtual BuildResult build(ShellSetup setup) = 0;

  protected:
    ApplicationBuilder();

    // Shared with every call's application handle, so that a task may
    // outlive the application.
    std::shared_ptr<ManagedState> state_ = std::make_shared<ManagedState>();
    InvokeHandler handler_;
    std::string invoke_key_;
};

// The builder of the shell this executable is linked with, with its defaults.
std::unique_ptr<ApplicationBuilder> create_application_builder();

}  // namespace velmorant::shell
