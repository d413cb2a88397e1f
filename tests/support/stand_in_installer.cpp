#include "support/stand_in_installer.hpp"

#include <chrono>
#include <fstream>
#include <thread>

#include "support/read_file.hpp"
#include "support/utf8_path.hpp"

#ifdef _WIN32
#include "windows/child_process.hpp"
#endif

namespace velmorant::testing {

namespace fs = std::filesystem;

#ifdef _WIN32

void make_stand_in_installer(const fs::path& installer) {
    // copy_file with default options fails if installer already exists.
    fs::copy_file(fs::path(this_program()).parent_path() / L"command_line_recorder.exe", installer);
}

std::string record_of_update_start(const fs::path& installer, const fs::path& working_folder) {
    std::string record = "\"";
    record += utf8(installer);
    // The Windows form is a single command line, the quoted program path followed by the
    // arguments, then the working folder on its own line.
    record += "\" /P /UPDATE /R\n";
    record += utf8(working_folder);
    record += '\n';
    return record;
}

#else

void make_stand_in_installer(const fs::path& installer) {
    // The script writes $0 and then each argument in brackets, one per line, then pwd, into a
    // .part file. It then renames that file, so the record appears only when complete.
    std::ofstream(installer) << "#!/bin/sh\n"
                                "{ for a in \"$0\" \"$@\"; do echo \"[$a]\"; done; pwd; } "
                                "> \"$VELMORANT_RECORD.part\"\n"
                                "mv \"$VELMORANT_RECORD.part\" \"$VELMORANT_RECORD\"\n";
    // Replaces the mode with read, write and execute for the owner only; execute is what lets the
    // update start it.
    fs::permissions(installer, fs::perms::owner_all);
}

std::string record_of_update_start(const fs::path& installer, const fs::path& working_folder) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a chain of +.
    std::string record = "[";
    record += utf8(installer);
    // Each argument is bracketed on its own line, matching the script's output: "[installer]",
    // "[/P]", "[/UPDATE]", "[/R]", then the working folder.
    record += "]\n[/P]\n[/UPDATE]\n[/R]\n";
    record += utf8(working_folder);
    record += '\n';
    return record;
}

#endif

std::string wait_for_record(const fs::path& record) {
    // 500 tries at 20 ms give the 10 s limit; because of the rename, a record that exists is
    // complete.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return file_contents(record);
}

}  // namespace velmorant::testing
