// A CSV of an earlier version (five columns of 1.0.0, or nine without a failure's reason) made one
// with every column before new records go into it: the header names all columns and each old row
// gets the empty cells of the new ones, so that the file stays one valid CSV. Written whole to a
// file beside it, then renamed over it, so that a kill or a full disk leaves either the old file
// or the new one, never a part.
#pragma once

#include <string>

namespace vq::list {

// `bytes` is the file at `path_utf8`, read as a CSV with an earlier header and no problem; on
// success it is the file as rewritten. False with `error` set to the system's words (the file
// untouched) when it cannot be done.
[[nodiscard]] bool UpgradeEarlierCsv(const std::string& path_utf8, std::string& bytes,
                                     std::string& error);

}  // namespace vq::list
