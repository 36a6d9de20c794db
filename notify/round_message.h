// The round's news as one robot's message: the plates whose count rose, with both counts and
// dates, and the plates that failed, in the robot's own JSON within its size limit. Pure
// functions; any thread.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "list_engine/round_summary.h"
#include "notify/robot_address.h"

namespace vq::notify {

// 企业微信 takes markdown content of at most this many UTF-8 bytes.
inline constexpr std::size_t kWeComContentLimit = 4096;
// 钉钉 takes a request body of at most 20000 bytes, 飞书 one of at most 20 KB.
inline constexpr std::size_t kDingTalkBodyLimit = 20000;
inline constexpr std::size_t kFeishuBodyLimit = 20 * 1024;

// Whether the round has anything to tell: a plate that rose or one that failed.
[[nodiscard]] bool HasNews(const list::RoundSummary& summary);

// One risen plate: 京A12345：2 → 4（12月01日 → 12月13日）.
[[nodiscard]] std::string RiseLine(const list::PlateRise& rise);

// The whole JSON body for `robot`. `round`: the round's start (ISO 8601). `extra_fields`: string
// fields beside the message (飞书's timestamp and sign), counted in the limit. Plates that do not
// fit are left out, counted in a last line "……另有 N 辆".
[[nodiscard]] std::string RoundMessageBody(Robot robot, const list::RoundSummary& summary,
                                           const std::string& round,
                                           const std::map<std::string, std::string>& extra_fields);

}  // namespace vq::notify
