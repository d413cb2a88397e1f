#pragma once

namespace velmorant {

// The whole life of the process: never returns.
[[noreturn]] void run_application();

}  // namespace velmorant
