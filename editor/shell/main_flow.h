// The editor's program entry and its start and stop order.
#pragma once

namespace shell {

// Runs the whole edit and ends the process; never returns.
[[noreturn]] void main_flow(int argc, char** argv);

}  // namespace shell
