/*
 * Runs run_with_builder with a recording builder, checks the stack size of the context thread and
 * shows that a build failure or fatal_stop ends the process. RecordingBuilder keeps the
 * ApplicationContext it receives. It then either returns a BuildError or a Loop that fires one
 * Ready event and returns a chosen exit code. After the run, the test inspects the managed state
 * and the invoke handler held by the builder's base class.
 */
#include <gtest/gtest.h>

#include "fatal_stop.hpp"
#include "platform/thread.hpp"
#include "run_application.hpp"
#include "support/headless_invoke.hpp"
#include "updater/pending_update.hpp"

namespace velmorant {
namespace {

class RecordingBuilder : public shell::ApplicationBuilder {
  public:
    struct Loop : shell::Application {
        int code;
        explicit Loop(int c) : code(c) {}
        // One Ready event, then the preset code, so run_with_builder's result must be exactly
        // exit_code.
        int run(shell::EventCallback on_event) override {
            on_event({shell::ShellEvent::Kind::Ready});
            return code;
        }
    };

    shell::BuildResult build(ApplicationContext c) override {
        // The context is stored before the error check, so it is recorded even when the build
        // fails.
        context = std::move(c);
        if (!error.empty()) {
            return shell::BuildError{error};
        }
        return std::make_unique<Loop>(exit_code);
    }

    // handler_ is not declared here, so it comes from ApplicationBuilder and is whatever
    // run_with_builder installed.
    const shell::InvokeHandler& handler() const { return handler_; }

    std::optional<ApplicationContext> context;
    int exit_code = 0;
    std::string error;
};

TEST(RunApplication, HandsStateHandlerAndContextToTheShell) {
    RecordingBuilder builder;
    builder.exit_code = 3;
    EXPECT_EQ(run_with_builder(builder), 3);

    // The run leaves a PendingUpdate in the managed state with no release yet.
    EXPECT_FALSE(builder.managed_state().get<updater::PendingUpdate>()->release.has_value());
    auto answer = testing::invoke(builder.handler(), "app_version");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, shell::Answer::success("0.3.0"));
    ASSERT_TRUE(builder.context);
    EXPECT_EQ(builder.context->config.product_name, "Velmorant");
    EXPECT_TRUE(builder.context->assets.get("/index.html"));
}

TEST(RunApplication, ContextThreadHasExactlyEightMebibytesOfStack) {
    std::size_t seen = 0;
    auto failure = platform::run_on_thread_with_stack(
        CONTEXT_THREAD_STACK_SIZE, [&] { seen = platform::current_thread_stack_size(); });
    EXPECT_FALSE(failure);
    // 8 × 1024 × 1024 = 8388608 bytes, the value CONTEXT_THREAD_STACK_SIZE must request.
    EXPECT_EQ(seen, 8u * 1024 * 1024);
}

TEST(RunApplication, ThreadThatCannotStartReportsTheSystemError) {
    // A one-byte stack cannot start a thread, and the failure text must carry the system's " (os
    // error N)" suffix.
    auto failure = platform::run_on_thread_with_stack(1, [] {});
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(" (os error "), std::string::npos) << *failure;
}

using RunApplicationDeathTest = ::testing::Test;

TEST(RunApplicationDeathTest, BuildFailureIsAFatalStop) {
    // The "threadsafe" style makes gtest re-run the test binary for each death test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingBuilder builder;
    builder.error = "no display";
    // The build error is appended after the fixed French prefix.
    EXPECT_DEATH(run_with_builder(builder), "erreur au lancement de Velmorant: no display");
}

TEST(RunApplicationDeathTest, FatalStopNamesThreadAndPosition) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regex: the thread name, then file:line:column of the call, a newline
    // and the message.
    EXPECT_DEATH(fatal_stop("broken invariant"),
                 "thread 'main' stopped at .*run_application_test.cpp:[0-9]+:[0-9]+:\n"
                 "broken invariant");
}

}  // namespace
}  // namespace velmorant
