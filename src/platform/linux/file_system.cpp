/*
 * Implements folder creation and whole-file replacement with POSIX calls, keeping errno codes
 * inside and turning them into text only at the public functions. replace_file_contents writes a
 * temporary file beside the target, syncs and closes it, renames it over the target and then syncs
 * the folder, so a reader sees either the old contents or the new ones.
 */
#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

bool is_folder(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The error of the failing mkdir, or 0 when the folder is there.
int make_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) {
        return 0;
    }
    int code = errno;
    // A mkdir that fails because the entry exists, even one another process just made, still
    // counts as success when the entry is a folder.
    return is_folder(folder) ? 0 : code;
}

int make_folder_tree(const std::filesystem::path& folder) {
    int code = make_folder(folder);
    // Only ENOENT, a missing parent, recurses, and the root is its own parent_path, which stops
    // it: for a/b/c with only a present, c fails, b is made, then c.
    if (code != ENOENT || folder == folder.parent_path()) {
        return code;
    }
    if (int parent = make_folder_tree(folder.parent_path())) {
        return parent;
    }
    return make_folder(folder);
}

// Writes and syncs the open temporary file, then closes it: the first error.
int fill_and_close(int fd, std::string_view contents) {
    int code = write_all(fd, contents);
    if (code == 0 && ::fsync(fd) != 0) {
        code = errno;
    }
    if (::close(fd) != 0 && code == 0) {
        code = errno;
    }
    return code;
}

// Makes a rename in `folder` reach the disk: until the folder itself is
// synced, a power cut can bring back its old entry.
int sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}

}  // namespace

Result<void> create_folder_tree(const std::filesystem::path& folder) {
    if (int code = make_folder_tree(folder)) {
        return fail(system_error_text(code));
    }
    return {};
}

Result<void> replace_file_contents(const std::filesystem::path& file, std::string_view contents) {
    std::string name = temporary_prefix(file).string();
    name += "XXXXXX";
    std::string temporary = (file.parent_path() / name).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return fail(last_system_error_text());
    }
    int code = fill_and_close(fd, contents);
    // The rename comes only after the data is synced and closed; on any failure the temporary is
    // removed and the target keeps its old contents.
    if (code == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(system_error_text(code));
    }
    if (int synced = sync_folder(file.parent_path())) {
        return fail(system_error_text(synced));
    }
    return {};
}

bool entry_exists(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

void remove_file_quietly(const std::filesystem::path& file) {
    ::unlink(file.c_str());
}

}  // namespace velmorant::platform
