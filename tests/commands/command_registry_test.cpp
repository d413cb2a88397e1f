/*
 * Tests how commands are matched by name and dispatched: match_command against exact names,
 * dispatch_command for unknown names and for app_version, and CommandRegistry holding task and
 * in-place commands. A task command first decodes its arguments into a TaskBody or a Failure, and
 * the registry answers the call either with the body's Answer or with the refusal text. The tests
 * check that decoding and bodies run off the calling thread and side by side, that a refusal skips
 * the body, that only commands reading arguments read the payload, and that exceptions become
 * failed answers. The last test forks one child per call and caps its address space, checking that
 * a body of bare commas is refused.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/program_commands.hpp"
#include "commands/command_registry.hpp"
#include "printing/print_raw_tcp_command.hpp"
#include "support/headless_invoke.hpp"
#include "support/json_body.hpp"

namespace velmorant::commands {
namespace {

using shell::Answer;
using testing::invoke;

TEST(CommandMatching, ComparesWholeNamesExactly) {
    struct Case {
        std::string_view name;
        std::optional<CommandId> id;
    };
    // Differences in case, a leading or trailing space, a prefix, a longer name, a name in another
    // naming scheme, the empty name and a name with an embedded NUL all fail to match. Matching
    // therefore compares the whole string_view, its length included.
    const Case cases[] = {
        {"app_version", CommandId::AppVersion},
        {"check_update", CommandId::CheckUpdate},
        {"install_update", CommandId::InstallUpdate},
        {"is_offline_ready", CommandId::IsOfflineReady},
        {"set_offline_ready", CommandId::SetOfflineReady},
        {"list_printers", CommandId::ListPrinters},
        {"print_raw_printer", CommandId::PrintRawPrinter},
        {"print_raw_tcp", CommandId::PrintRawTcp},
        {"App_Version", std::nullopt},
        {"app_version ", std::nullopt},
        {"app_versio", std::nullopt},
        {" app_version", std::nullopt},
        {"print_raw_tcpx", std::nullopt},
        {"print_raw_xxxxx", std::nullopt},  // 15 characters: no command has that length
        {"plugin:app|version", std::nullopt},
        {"", std::nullopt},
        {std::string_view("app_version\0", 12), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(match_command(c.name), c.id);
    }
}

TEST(CommandMatching, EveryCommandHasANameThatMatchesItAlone) {
    // Casting 0..COMMAND_COUNT-1 to CommandId relies on ids numbered from zero without gaps;
    // checking the count first makes any change in the number of commands show up here.
    EXPECT_EQ(COMMAND_COUNT, 8u);
    for (std::size_t i = 0; i < COMMAND_COUNT; ++i) {
        auto id = static_cast<CommandId>(i);
        EXPECT_EQ(match_command(command_name(id)), id) << command_name(id);
    }
}

TEST(CommandRegistry, UnknownNamesAreLeftToTheShell) {
    // An unknown name gets a failed answer "Command <name> not found" rather than no answer at
    // all.
    for (const char* name :
         {"App_Version", "app_versio", "print_raw_xxxxx", "nothing", ".", ".."}) {
        SCOPED_TRACE(name);
        auto answer = invoke(dispatch_command, name);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, Answer::fail(std::string("Command ") + name + " not found"));
    }
}

TEST(CommandRegistry, AppVersionAnswersWhateverThePayload) {
    // app_version answers the same for JSON of any shape and for raw bytes, so it never reads its
    // payload.
    const shell::Payload payloads[] = {
        json::Value(json::Object{}),    json::Value(nullptr),
        json::Value(json::Array{1, 2}), json::Value(json::Object{{"ready", "x"}}),
        shell::RawBytes{{0, 1, 2}},
    };
    for (const auto& payload : payloads) {
        auto answer = invoke(dispatch_command, "app_version", payload);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, Answer::success("0.3.0"));
    }
}

// A body the JSON reader refuses: a lone surrogate.
shell::CallBody unreadable_body() {
    return testing::json_body(R"({"s":"\ud800"})");
}

// Only a command that reads its arguments reads the payload.
TEST(CommandRegistry, MatchesTheNameBeforeReadingThePayload) {
    // With one unreadable body, app_version still answers its version and an unknown name still
    // gets its not-found text. Only set_offline_ready, which reads arguments, reports the JSON
    // error with its position.
    auto version = invoke(dispatch_command, "app_version", unreadable_body());
    ASSERT_TRUE(version);
    EXPECT_EQ(*version, Answer::success("0.3.0"));

    auto unknown = invoke(dispatch_command, "nothing", unreadable_body());
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, Answer::fail("Command nothing not found"));

    auto reads = invoke(dispatch_command, "set_offline_ready", unreadable_body());
    ASSERT_TRUE(reads);
    EXPECT_EQ(reads->failure,
              "invalid JSON arguments: unexpected end of hex escape at line 1 column 13");
}

// A body that records where it ran and waits until both bodies have started,
// so the test only passes when they run side by side.
struct Rendezvous {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;

    // Each caller counts itself, wakes the other and waits up to ten seconds for the count to
    // reach two. A timeout returns false, so a registry that ran the bodies one after another
    // makes the test fail instead of hang.
    bool meet() {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return started >= 2; });
    }
};

TEST(CommandRegistry, TaskBodiesRunSideBySideOffTheMainThread) {
    const auto main_thread = std::this_thread::get_id();
    Rendezvous rendezvous;
    std::atomic<bool> decoded_off_main{true};
    std::atomic<bool> ran_off_main{true};

    CommandRegistry registry;
    registry.add(
        CommandId::ListPrinters,
        TaskCommand([&](const shell::CallBody&, const shell::AppHandle&) -> Decoded<TaskBody> {
            // && keeps a false once it is set, so a single run on the main thread fails the test
            // even when the other run was elsewhere.
            decoded_off_main = decoded_off_main && std::this_thread::get_id() != main_thread;
            return TaskBody([&] {
                ran_off_main = ran_off_main && std::this_thread::get_id() != main_thread;
                return Answer::success(rendezvous.meet());
            });
        }));
    shell::InvokeHandler handler = [&](shell::CommandCall& call) {
        return registry.dispatch(call);
    };

    std::optional<Answer> first;
    // One call is made from a thread of its own while the main thread makes the other, so both
    // reach the registry at the same time.
    std::thread other([&] { first = invoke(handler, "list_printers"); });
    auto second = invoke(handler, "list_printers");
    other.join();

    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, Answer::success(true));
    EXPECT_EQ(*second, Answer::success(true));
    EXPECT_TRUE(decoded_off_main);
    EXPECT_TRUE(ran_off_main);
}

// The decoder refuses host=1 before it builds a body. The answer is that refusal text, and
// body_ran staying false shows the body was never started.
TEST(CommandRegistry, TaskRefusalAnswersWithoutRunningTheBody) {
    std::atomic<bool> body_ran{false};
    CommandRegistry registry;
    registry.add(
        CommandId::PrintRawTcp,
        TaskCommand([&](const shell::CallBody& body, const shell::AppHandle&) -> Decoded<TaskBody> {
            auto host = ArgumentReader("print_raw_tcp", body).text("host");
            if (!host) {
                return Failure{host.error()};
            }
            return TaskBody([&] {
                body_ran = true;
                return Answer::success(nullptr);
            });
        }));
    shell::InvokeHandler handler = [&](shell::CommandCall& call) {
        return registry.dispatch(call);
    };

    auto answer = invoke(handler, "print_raw_tcp", json::Value(json::Object{{"host", 1}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, Answer::fail("invalid args `host` for command `print_raw_tcp`: invalid "
                                    "type: integer `1`, expected a string"));
    EXPECT_FALSE(body_ran);
}

// A registry whose list_printers runs `command`.
shell::InvokeHandler handler_running(TaskCommand command) {
    // The shared_ptr captured in the returned handler keeps the registry alive for as long as the
    // handler is kept.
    auto registry = std::make_shared<CommandRegistry>();
    registry->add(CommandId::ListPrinters, std::move(command));
    return [registry](shell::CommandCall& call) { return registry->dispatch(call); };
}

// A registry whose app_version runs `command` in place.
shell::InvokeHandler handler_running(InPlaceCommand command) {
    auto registry = std::make_shared<CommandRegistry>();
    registry->add(CommandId::AppVersion, std::move(command));
    return [registry](shell::CommandCall& call) { return registry->dispatch(call); };
}

// A task that takes no arguments answers whatever the body; one that reads
// them is refused with the reader's text, on its worker thread.
TEST(CommandRegistry, TaskReadsThePayloadOnlyWhenItReadsItsArguments) {
    const auto main_thread = std::this_thread::get_id();
    std::atomic<bool> read_off_main{false};
    auto reads_host = handler_running(
        [&](const shell::CallBody& body, const shell::AppHandle&) -> Decoded<TaskBody> {
            // Recorded before the reader runs, so the thread is known even when the read is
            // refused.
            read_off_main = std::this_thread::get_id() != main_thread;
            auto host = ArgumentReader("list_printers", body).text("host");
            if (!host) {
                return Failure{host.error()};
            }
            return TaskBody([] { return Answer::success(nullptr); });
        });
    auto refused = invoke(reads_host, "list_printers", unreadable_body());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->failure,
              "invalid JSON arguments: unexpected end of hex escape at line 1 column 13");
    EXPECT_TRUE(read_off_main);

    auto takes_none = handler_running([](const shell::CallBody&, const shell::AppHandle&) {
        return Decoded<TaskBody>(TaskBody([] { return Answer::success(true); }));
    });
    auto answered = invoke(takes_none, "list_printers", unreadable_body());
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, Answer::success(true));
}

TEST(CommandRegistry, AnExceptionAnswersTheCallAndTheProcessGoesOn) {
    // A task can throw from its body, from its decoder, or with a value that is not a
    // std::exception. Each ends as "command list_printers failed: " followed by the exception's
    // message, or by "unknown error".
    const std::pair<const char*, TaskCommand> cases[] = {
        {"command list_printers failed: spooler gone",
         [](const shell::CallBody&, const shell::AppHandle&) -> Decoded<TaskBody> {
             return TaskBody([]() -> Answer { throw std::runtime_error("spooler gone"); });
         }},
        {"command list_printers failed: decoding gone",
         [](const shell::CallBody&, const shell::AppHandle&) -> Decoded<TaskBody> {
             throw std::runtime_error("decoding gone");
         }},
        {"command list_printers failed: unknown error",
         [](const shell::CallBody&, const shell::AppHandle&) -> Decoded<TaskBody> {
             return TaskBody([]() -> Answer { throw 42; });
         }},
    };
    for (const auto& [text, command] : cases) {
        SCOPED_TRACE(text);
        auto answer = invoke(handler_running(command), "list_printers");
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, Answer::fail(text));
    }
    // In-place commands are answered the same way when they throw.
    const std::pair<const char*, InPlaceCommand> in_place[] = {
        {"command app_version failed: std::bad_alloc",
         [](const shell::CommandCall&) -> Answer { throw std::bad_alloc(); }},
        {"command app_version failed: unknown error",
         [](const shell::CommandCall&) -> Answer { throw 42; }},
    };
    for (const auto& [text, command] : in_place) {
        SCOPED_TRACE(text);
        auto answer = invoke(handler_running(command), "app_version");
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, Answer::fail(text));
    }
    // After these failures dispatch_command still answers normally, so a throwing command neither
    // ended the process nor broke later calls.
    auto after = invoke(dispatch_command, "app_version");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, Answer::success("0.3.0"));
}

// The address space this process holds now, in bytes.
rlim_t address_space_now() {
    // The first field of /proc/self/statm is the program's total size in pages; multiplying it by
    // the page size gives bytes. This path exists only on Linux.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Commas without values between them reserve nothing: with room for the body
// a few times over, but not for 16 bytes per comma, set_offline_ready (in
// place, through the registry) and the decoding of a print_raw_tcp task both
// refuse such a body, and the process goes on. Each runs in a child process
// of its own, whose address space is capped.
TEST(CommandRegistry, BareCommasAreRefusedUnderACappedAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap allows";
#endif
    // 100 million commas make a body of about 100 MB, while 16 bytes per comma would need about
    // 1.6 GB, more than the 1 GiB of headroom below.
    constexpr std::size_t COMMAS = 100'000'000;
    using Run = std::function<std::optional<Answer>(shell::CallBody)>;
    const std::pair<std::string, Run> calls[] = {
        {R"({"ready":[1)",
         [](shell::CallBody body) {
             return invoke(dispatch_command, "set_offline_ready", std::move(body));
         }},
        {R"({"host":"127.0.0.1","bytes":[1)",
         [](shell::CallBody body) -> std::optional<Answer> {
             // Calls the print_raw_tcp decoder directly with an empty handle and turns its result
             // into an Answer, so one check covers both calls.
             auto decoded = printing::print_raw_tcp_command()(body, {});
             return decoded ? Answer::success(nullptr) : Answer::fail(decoded.error().text);
         }},
    };
    for (const auto& [head, run] : calls) {
        SCOPED_TRACE(head);
        // Each call runs in a child process, so the capped limit and any crash stay out of the
        // test process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            shell::CallBody body = testing::json_body(head);
            // The full size is reserved at once, so the body is allocated before the cap is taken
            // and is counted in address_space_now.
            body.bytes.reserve(head.size() + COMMAS + 2);
            body.bytes.resize(head.size() + COMMAS, ',');
            body.bytes.push_back(']');
            body.bytes.push_back('}');
            // The cap is what the process holds now plus 1 GiB, room for the body a few times over
            // but not for one reservation per comma.
            const rlim_t cap = address_space_now() + (rlim_t{1} << 30);
            const rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
            auto answer = run(std::move(body));
            // The child passes only on a failed answer carrying a JSON error that starts with
            // "expected". _Exit ends it without destructors or exit handlers, so it reports
            // through its exit status alone.
            const bool refused = answer && !answer->ok &&
                                 answer->failure.starts_with("invalid JSON arguments: expected");
            std::_Exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An uncaught exception or a crash ends the child by a signal, whose number is printed
        // with the failure.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace velmorant::commands
