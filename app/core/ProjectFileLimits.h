#pragma once

#include <cstdint>

// What one project file may cost. A small damaged or hostile file must not make the reader
// allocate gigabytes or spend minutes on the GUI thread: each kind has a cap on its decoded size
// (for the plain files, the file size), well above any real project, and every "|"-list a cap on
// its entries. A file beyond a cap is refused with a loading error; nothing is truncated.
// docs/file-formats.md lists the same numbers.
namespace ProjectFileLimits {

constexpr int64_t kMiB = 1024 * 1024;

// Decoded XML of "simpnl.cfg" and "simio.cfg" (real panels stay below a megabyte).
constexpr int64_t kPanelBytes = 16 * kMiB;
constexpr int64_t kIoBytes = 16 * kMiB;
// The plain settings file "QORV.cfg".
constexpr int64_t kSettingsBytes = 1 * kMiB;
// Decoded data stream of "simlaunch.dat" (a name and a dozen launch entries).
constexpr int64_t kLaunchBytes = 1 * kMiB;
// The plain data stream "sim_db.dat" (lookup tables of a model).
constexpr int64_t kDataBaseBytes = 256 * kMiB;

// Entries of one "|"-list of a record in the XML files, repeated elements counted together.
constexpr int kListEntries = 65536;
// Entries of the launch list.
constexpr int kLaunchEntries = 4096;

} // namespace ProjectFileLimits
