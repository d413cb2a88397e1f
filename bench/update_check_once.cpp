// One update check against a loopback manifest server, as one process:
// update_check_once HOST CERTIFICATE. Prints the answer or the failure and
// exits 0 only when the check succeeded.
#include <cstdio>

#include "json/writer.hpp"
#include "updater/update_check.hpp"

int main(int argc, char** argv) {
    using namespace velmorant::updater;
    if (argc != 3) {
        std::fprintf(stderr, "usage: update_check_once HOST CERTIFICATE\n");
        return 2;
    }
    PendingUpdate pending;
    const UpdateServers servers{argv[1], "backend.test", std::filesystem::path(argv[2]),
                                std::nullopt};
    auto checked = check_for_update(pending, servers);
    if (!checked) {
        std::fprintf(stderr, "%s\n", checked.error().c_str());
        return 1;
    }
    const auto answer = *checked ? (*checked)->to_json() : velmorant::json::Value();
    std::printf("%s\n", velmorant::json::write(answer).c_str());
    return 0;
}
