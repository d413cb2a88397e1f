// One installation's download, check and file write, everything that comes
// before the installer is started, by one of two roads:
//   install_download_probe project URL CERTIFICATE SIZE SHA256
//       the project's: download_installer, check_installer, write_installer
//       (into the temporary folder that $TMPDIR leads to);
//   install_download_probe single-pass URL CERTIFICATE SIZE SHA256
//       the baseline: libcurl, the SHA-256 updated in the write callback as
//       the bytes arrive into a buffer of the announced size (on large
//       pages, as the project's), then the file
//       written from that buffer into the same temporary folder.
// Prints the process's peak resident memory in KiB once the bytes checked
// and the file is written; exits 1 with the failure text otherwise.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/hex_digit.hpp"
#include "platform/large_pages.hpp"
#include "platform/sha256.hpp"
#include "platform/temp_dir.hpp"
#include "process_memory.hpp"
#include "updater/installer_check.hpp"
#include "updater/installer_download.hpp"
#include "updater/installer_file.hpp"

namespace {

int fail(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

int project_road(const velmorant::updater::Release& release, const char* certificate) {
    auto installer =
        velmorant::updater::download_installer(release, std::filesystem::path(certificate));
    if (!installer) {
        return fail(installer.error());
    }
    if (auto checked = velmorant::updater::check_installer(*installer, release); !checked) {
        return fail(checked.error());
    }
    if (auto file = velmorant::updater::write_installer(release.version, installer->bytes); !file) {
        return fail(file.error());
    }
    return 0;
}

struct Download {
    std::string bytes;
    velmorant::platform::Sha256 digest;
};

std::size_t take(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    download->bytes.append(data, size * count);
    download->digest.update(std::string_view(data, size * count));
    return size * count;
}

int single_pass(const velmorant::updater::Release& release, const char* certificate) {
    Download download;
    download.bytes.reserve(release.size);
    // Large pages for the buffer, as the project's download asks for them.
    velmorant::platform::prefer_large_pages(download.bytes.data(), download.bytes.capacity());
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, release.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, certificate);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    const std::string hex = velmorant::hex_lower(download.digest.finish());
    if (code != CURLE_OK) {
        return fail(curl_easy_strerror(code));
    }
    if (download.bytes.size() != release.size || hex != release.sha256) {
        return fail("other bytes than announced");
    }
    auto folder = velmorant::platform::temporary_folder();
    if (!folder) {
        return fail(folder.error());
    }
    const int fd =
        open((*folder / "single-pass.exe").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    std::size_t written = 0;
    while (fd >= 0 && written < download.bytes.size()) {
        const ssize_t n =
            write(fd, download.bytes.data() + written, download.bytes.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (fd >= 0) {
        close(fd);
    }
    return written == download.bytes.size() ? 0 : fail("the file cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string road = argc > 1 ? argv[1] : "";
    if (argc != 6 || (road != "project" && road != "single-pass")) {
        std::fputs(
            "usage: install_download_probe project|single-pass URL CERTIFICATE SIZE "
            "SHA256\n",
            stderr);
        return 2;
    }
    velmorant::updater::Release release;
    release.version = "0.4.0";
    release.url = argv[2];
    release.size = std::strtoull(argv[4], nullptr, 10);
    release.sha256 = argv[5];
    const int status =
        road == "project" ? project_road(release, argv[3]) : single_pass(release, argv[3]);
    if (status == 0) {
        std::printf("%ld\n", velmorant::bench::status_kib("VmHWM:"));
    }
    return status;
}
