// The file of the unattended runs' log beside a list's results (fleet.txt -> fleet.results.log):
// appended to by each run, kept short, its last entry read back by the window. Blocks on the file
// system; any thread.
#pragma once

#include <optional>
#include <string>

#include "batch_window/run_log.h"

namespace vq::batch {

// fleet.txt -> fleet.results.log, beside the results.
[[nodiscard]] std::string RunLogPathFor(const std::string& list_path_utf8);

// Appends the entry's line (UTF-8, CR LF, a byte order mark first in a new file, so that Notepad
// shows it). A log grown past a quarter of a mebibyte keeps its newer half. False when it could
// not be written (the folder is gone, say).
bool AppendRunLog(const std::string& log_path_utf8, const RunLogEntry& entry);

// The log's last entry; nothing when there is no log or no entry in its last few kibibytes.
[[nodiscard]] std::optional<RunLogEntry> LastRunLogEntry(const std::string& log_path_utf8);

}  // namespace vq::batch
