#include "platform/temp_dir.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/linux/write_all.hpp"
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

bool is_link(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// 0 when the open folder is owned by this user and closed to everyone else;
// else the error that says why not.
int check_private(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        return errno;
    }
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return EPERM;
    }
    return 0;
}

// The private folder made if need be and opened: a link in its place is
// refused (ELOOP), and so is anything but a folder (ENOTDIR).
Result<int> open_private_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return fail(last_system_error_text());
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(system_error_text(code == ENOTDIR && is_link(folder) ? ELOOP : code));
    }
    if (int refused = check_private(fd)) {
        ::close(fd);
        return fail(system_error_text(refused));
    }
    return fd;
}

// Creates or empties `name` in the open `folder` and writes `contents`: 0 or
// the error.
int write_program_at(int folder, const fs::path& name, std::string_view contents) {
    const int fd = ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRWXU);
    if (fd < 0) {
        return errno;
    }
    // A file that was there keeps its mode through O_TRUNC.
    int code = ::fchmod(fd, S_IRWXU) == 0 ? write_all(fd, contents) : errno;
    if (::close(fd) != 0 && code == 0) {
        code = errno;
    }
    return code;
}

}  // namespace

Result<fs::path> temporary_folder() {
    fs::path folder = private_folder_path();
    return open_private_folder(folder).transform([&](int fd) {
        ::close(fd);
        return folder;
    });
}

Result<fs::path> write_temporary_program(const fs::path& name, std::string_view contents) {
    const fs::path folder = private_folder_path();
    return open_private_folder(folder).and_then([&](int fd) -> Result<fs::path> {
        const int code = write_program_at(fd, name, contents);
        ::close(fd);
        if (code != 0) {
            return fail(system_error_text(code));
        }
        return folder / name;
    });
}

}  // namespace velmorant::platform
