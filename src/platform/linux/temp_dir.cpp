#include "platform/temp_dir.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

namespace fs = std::filesystem;

// The variable's value when it names something, else none.
const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool is_folder(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Where the private folder goes: the session's runtime folder is the user's
// alone already; the shared temporary folder needs a name per user.
fs::path private_folder_path() {
    if (const char* runtime = variable("XDG_RUNTIME_DIR");
        runtime != nullptr && is_folder(runtime)) {
        return fs::path(runtime) / "velmorant";
    }
    const char* shared = variable("TMPDIR");
    return fs::path(shared != nullptr ? shared : "/tmp") /
           ("velmorant-" + std::to_string(::geteuid()));
}

// 0 when `folder` is a real folder, not a link, owned by this user and
// closed to everyone else; else the error that says why not.
int check_private(const fs::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return errno;
    }
    if (!S_ISDIR(status.st_mode)) {
        return S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
    }
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return EPERM;
    }
    return 0;
}

}  // namespace

Result<fs::path> temporary_folder() {
    fs::path folder = private_folder_path();
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return fail(last_system_error_text());
    }
    if (int refused = check_private(folder)) {
        return fail(system_error_text(refused));
    }
    return folder;
}

}  // namespace velmorant::platform
