#pragma once

#include <filesystem>
#include <string>

namespace velmorant::testing {

// The variable that tells a started stand-in installer where to write its
// record, so that a record also shows that the environment was inherited.
inline constexpr const char* RECORD_VARIABLE = "VELMORANT_RECORD";

// Puts a stand-in for the update's installer at `installer`. Once started,
// it writes how it was started, then its working folder, one per line in
// UTF-8, to the file that RECORD_VARIABLE names; the record takes that name
// only once it is complete. On Linux it is a script that writes each of
// its arguments in brackets; on Windows the command_line_recorder program
// beside the tests, which writes its command line as the system gave it.
void make_stand_in_installer(const std::filesystem::path& installer);

// What the stand-in at `installer` records when started as the update
// starts it, from `working_folder`.
std::string record_of_update_start(const std::filesystem::path& installer,
                                   const std::filesystem::path& working_folder);

// The record once complete; empty if it never comes within 10 s.
std::string wait_for_record(const std::filesystem::path& record);

}  // namespace velmorant::testing
