/*
 * Writes a whole text to a file handle with WriteFile, looping because one call takes at most
 * MAXDWORD bytes and may write fewer than asked; each call resumes after what the last one wrote.
 */
#include "platform/windows/write_all.hpp"

#include <algorithm>

namespace velmorant::platform::windows {

DWORD write_all(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), MAXDWORD));
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr)) {
            return GetLastError();
        }
        contents.remove_prefix(written);
    }
    return 0;
}

}  // namespace velmorant::platform::windows
