#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

namespace velmorant::testing {

// Points the calling user's roaming application-data folder elsewhere for a
// test, and back to where it was afterwards. The system reports that folder
// only while it exists. Meant for the test run's own Wine prefix: on a real
// Windows account it changes the user's setting for the test's duration.
class RoamingFolderOverride {
  public:
    explicit RoamingFolderOverride(const std::filesystem::path& folder);
    ~RoamingFolderOverride();
    RoamingFolderOverride(const RoamingFolderOverride&) = delete;
    RoamingFolderOverride& operator=(const RoamingFolderOverride&) = delete;

  private:
    HKEY key_ = nullptr;
    bool had_value_ = false;
    DWORD old_type_ = 0;
    std::vector<BYTE> old_value_;
};

}  // namespace velmorant::testing
