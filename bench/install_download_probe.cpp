// One installation's download and check, everything that comes before the
// installer is written: install_download_probe URL CERTIFICATE SIZE SHA256.
// Prints the process's peak resident memory in KiB once the check passed;
// exits 1 with the failure text otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "updater/installer_check.hpp"
#include "updater/installer_download.hpp"

namespace {

long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: install_download_probe URL CERTIFICATE SIZE SHA256\n", stderr);
        return 2;
    }
    velmorant::updater::Release release;
    release.version = "0.4.0";
    release.url = argv[1];
    release.size = std::strtoull(argv[3], nullptr, 10);
    release.sha256 = argv[4];
    auto bytes = velmorant::updater::download_installer(release, std::filesystem::path(argv[2]));
    if (!bytes) {
        std::fprintf(stderr, "%s\n", bytes.error().c_str());
        return 1;
    }
    if (auto checked = velmorant::updater::check_installer(*bytes, release); !checked) {
        std::fprintf(stderr, "%s\n", checked.error().c_str());
        return 1;
    }
    std::printf("%ld\n", peak_resident_kib());
    return 0;
}
