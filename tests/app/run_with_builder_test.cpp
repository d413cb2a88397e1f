/*
 * Drives run_with_builder through a builder that records the shell setup it receives and returns a
 * loop that sends one Ready event and exits with a chosen code. The tests check the state, command
 * handler and setup handed to the shell, the gate's admission rules, the context thread's stack
 * size, and that a build failure stops the process.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "app/run_with_builder.hpp"
#include "platform/thread.hpp"
#include "support/headless_invoke.hpp"
#include "updater/pending_update.hpp"

namespace velmorant {
namespace {

class RecordingBuilder : public shell::ApplicationBuilder {
  public:
    struct Loop : shell::Application {
        int code;
        explicit Loop(int c) : code(c) {}
        // The Ready event goes out before returning, so the run path sees the loop start.
        int run(shell::EventCallback on_event) override {
            on_event({shell::ShellEvent::Kind::Ready});
            return code;
        }
    };

    shell::LocalOrigin local_origin() const override {
        static constexpr std::array SCHEMES = {std::string_view("test")};
        return {SCHEMES, "localhost"};
    }

    shell::BuildResult build(shell::ShellSetup s) override {
        // The setup is stored before any failure, so a test can inspect it in either case.
        setup = std::move(s);
        if (!error.empty()) {
            return fail(error);
        }
        return std::unique_ptr<shell::Application>(std::make_unique<Loop>(exit_code));
    }

    const shell::InvokeHandler& handler() const { return handler_; }

    std::optional<shell::ShellSetup> setup;
    int exit_code = 0;
    std::string error;
};

TEST(RunApplication, HandsStateHandlerAndContextToTheShell) {
    RecordingBuilder builder;
    builder.exit_code = 3;
    // The loop's exit code must come back through run_with_builder unchanged.
    EXPECT_EQ(run_with_builder(builder), 3);

    // A fresh pending-update state is managed with no release recorded.
    EXPECT_FALSE(builder.managed_state().get<updater::PendingUpdate>()->release.has_value());
    auto answer = testing::invoke(builder.handler(), "app_version");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, shell::Answer::success("0.3.0"));
    ASSERT_TRUE(builder.setup);
    EXPECT_EQ(builder.setup->identifier, "net.orvek.quenda");
    ASSERT_EQ(builder.setup->windows.size(), 1u);
    EXPECT_EQ(builder.setup->windows[0].label, "main");
    EXPECT_TRUE(builder.setup->assets.get("/index.html"));
    EXPECT_FALSE(builder.setup->test_certificate);
}

// The gate holds the builder's run key and local origin: the start page's
// call reaches the handler, the same call with another key or from another
// origin does not.
TEST(RunApplication, GivesTheShellThePermissionTableAsItsGate) {
    RecordingBuilder builder;
    run_with_builder(builder);
    ASSERT_TRUE(builder.setup && builder.setup->gate);
    const auto& gate = *builder.setup->gate;
    const std::string& key = builder.invoke_key();
    auto admit = [&](std::string_view page, std::string_view call_key) {
        return gate.admit({"app_version", call_key, page, "main", "main"});
    };
    // The right key from the builder's own origin reaches the handler.
    EXPECT_TRUE(std::holds_alternative<shell::verdict::ToHandler>(admit("test://localhost", key)));
    // A wrong key is dropped with no answer, while a foreign origin with the right key gets an
    // explicit refusal.
    EXPECT_TRUE(std::holds_alternative<shell::verdict::Dropped>(
        admit("test://localhost", "wrong-key-0123456789")));
    const auto refused = admit("velmorant://localhost", key);
    ASSERT_TRUE(std::holds_alternative<shell::verdict::Answered>(refused));
    EXPECT_EQ(std::get<shell::verdict::Answered>(refused).answer,
              shell::Answer::fail("Command app_version not allowed by ACL"));
}

TEST(RunApplication, ContextThreadHasExactlyEightMebibytesOfStack) {
    std::size_t seen = 0;
    auto started = platform::run_on_thread_with_stack(
        CONTEXT_THREAD_STACK_SIZE, [&] { seen = platform::current_thread_stack_size(); });
    EXPECT_TRUE(started);
    // Eight mebibytes is 8 * 1024 * 1024 = 8388608 bytes.
    EXPECT_EQ(seen, 8u * 1024 * 1024);
}

TEST(RunApplication, ThreadThatCannotStartReportsTheSystemError) {
    // A one-byte stack is expected to fail to start, and the error text must include the system's
    // error code.
    auto started = platform::run_on_thread_with_stack(1, [] {});
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find(" (os error "), std::string::npos) << started.error();
}

using RunApplicationDeathTest = ::testing::Test;

TEST(RunApplicationDeathTest, BuildFailureIsAFatalStop) {
    // This style runs the death test in a fresh process, so threads of the test process do not
    // interfere with it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingBuilder builder;
    builder.error = "no display";
    EXPECT_DEATH(run_with_builder(builder), "erreur au lancement de Velmorant: no display");
}

}  // namespace
}  // namespace velmorant
