#pragma once

#include "shell/asset_table.hpp"

namespace velmorant::shell {

// The files packed into the executable when it was built.
AssetTable make_packaged_assets();

}  // namespace velmorant::shell
