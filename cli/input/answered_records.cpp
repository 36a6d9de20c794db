/*
 * Returns an empty AnsweredRecords, whatever bytes and format it is given.
 */
#include "cli/input/answered_records.h"

namespace vq::cli {

AnsweredRecords ReadAnsweredRecords(std::string_view file_bytes, RecordFormat format) {
  (void)file_bytes;
  (void)format;
  return {};
}

}  // namespace vq::cli
