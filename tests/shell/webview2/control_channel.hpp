#pragma once

namespace velmorant::testing::stand_in {

// The environment variable that names the loopback port of the test that
// drives the stand-in. Only the stand-in reads it.
inline constexpr wchar_t CONTROL_PORT_VARIABLE[] = L"VELMORANT_STAND_IN_PORT";

// Connects, once per process, to the test's port on 127.0.0.1 and serves its
// commands on a thread of its own: one JSON object per line each way.
// Without the variable there is no channel, and the engine raises nothing.
void start_control_channel();

}  // namespace velmorant::testing::stand_in
