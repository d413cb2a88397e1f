#pragma once

#include <filesystem>

namespace velmorant::testing {

// A new empty folder in the system's temporary folder, removed with
// everything in it when the test is done.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace velmorant::testing
