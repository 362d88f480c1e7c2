#pragma once

namespace n6sbc {

// Checks the command line "N6SBC <index> <source> <destination>", prints the banner, codes
// the source and decodes the result back. Returns the run's status code.
int RunCommand(int argc, const char* const* argv);

// The console entry: the run's status mapped to an 8-bit exit code; 255 when the run fails
// with a fault that no status code covers.
int SbcMain(int argc, const char* const* argv);

} // namespace n6sbc
