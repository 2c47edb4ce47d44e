#pragma once

#include "platform/ports/Ports.h"

namespace lumicord {

/// Returns the full set of ports on Qt and the desktop, as the program uses them.
Ports makeQtPorts();

} // namespace lumicord
