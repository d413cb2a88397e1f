#pragma once

// The tests' scratch folder; scratch_folder.cpp here makes it with the
// Windows calls.
#include "support/scratch_folder.hpp"
