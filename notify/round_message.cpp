#include "notify/round_message.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace vq::notify {
namespace {

using nlohmann::json;

constexpr std::string_view kTitle = "违章查询";

bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2026-12-01T22:30:05+08:00" as 12月01日; a time of another shape is shown as it is.
std::string MonthDay(const std::string& iso) {
  const std::string_view text(iso);
  if (text.size() < 10 || !Digits(text.substr(5, 2)) || !Digits(text.substr(8, 2))) return iso;
  return std::string(text.substr(5, 2)) + "月" + std::string(text.substr(8, 2)) + "日";
}

// The round's start as 12月13日 06:30.
std::string RoundStart(const std::string& round) {
  const std::string_view text(round);
  const bool has_time = text.size() >= 16 && text[10] == 'T' && Digits(text.substr(11, 2)) &&
                        Digits(text.substr(14, 2));
  return has_time ? MonthDay(round) + " " + std::string(text.substr(11, 5)) : MonthDay(round);
}

std::string Count(std::size_t count) {
  return std::to_string(count) + " 辆";
}

// The message's lines: a head, then one line per plate (the failed ones under a heading of their
// own), so that a message cut short leaves out whole plates.
struct NewsLines {
  std::string head;
  std::vector<std::string> plates;
  std::size_t first_failed = 0;  // where the failed plates begin in `plates`

  [[nodiscard]] std::string Joined(std::size_t shown, bool markdown) const {
    std::string text = markdown ? "**" + head + "**" : head;
    for (std::size_t i = 0; i < shown; ++i) {
      if (i == first_failed) text += "\n查询失败：";
      text += "\n" + plates[i];
    }
    if (shown < plates.size()) text += "\n……另有 " + Count(plates.size() - shown);
    return text;
  }
};

NewsLines LinesOf(const list::RoundSummary& summary, const std::string& round) {
  NewsLines lines;
  const std::size_t risen = summary.risen.size();
  const std::size_t failed = summary.failed_plates.size();
  lines.head = std::string(kTitle) + " " + RoundStart(round) + "：";
  if (risen > 0) lines.head += Count(risen) + "违章增加";
  if (risen > 0 && failed > 0) lines.head += "，";
  if (failed > 0) lines.head += Count(failed) + "查询失败";
  for (const list::PlateRise& rise : summary.risen) lines.plates.push_back(RiseLine(rise));
  lines.first_failed = lines.plates.size();
  for (const list::FailedPlate& failed_plate : summary.failed_plates) {
    lines.plates.push_back(list::PlateAndWho(failed_plate.plate, failed_plate.who));
  }
  return lines;
}

// Bytes that are not UTF-8 (from a damaged file) become U+FFFD instead of failing the message.
std::string Serialized(const json& body) {
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Body(Robot robot, const std::string& text,
          const std::map<std::string, std::string>& extra_fields) {
  json body;
  switch (robot) {
    case Robot::kWeCom:
      body = {{"msgtype", "markdown"}, {"markdown", {{"content", text}}}};
      break;
    case Robot::kDingTalk:
      body = {{"msgtype", "text"}, {"text", {{"content", text}}}};
      break;
    case Robot::kFeishu:
      body = {{"msg_type", "text"}, {"content", {{"text", text}}}};
      break;
  }
  for (const auto& [name, value] : extra_fields) body[name] = value;
  return body;
}

// The bytes the robot's limit counts: 企业微信 the markdown content, the others the whole body.
bool Fits(Robot robot, const std::string& text, const std::string& body) {
  switch (robot) {
    case Robot::kWeCom:
      return text.size() <= kWeComContentLimit;
    case Robot::kDingTalk:
      return body.size() <= kDingTalkBodyLimit;
    case Robot::kFeishu:
      return body.size() <= kFeishuBodyLimit;
  }
  return false;
}

}  // namespace

bool HasNews(const list::RoundSummary& summary) {
  return !summary.risen.empty() || !summary.failed_plates.empty();
}

std::string RiseLine(const list::PlateRise& rise) {
  return list::PlateAndWho(rise.plate, rise.who) + "：" + std::to_string(rise.previous.count) +
         " → " + std::to_string(rise.now.count) + "（" + MonthDay(rise.previous.at) + " → " +
         MonthDay(rise.now.at) + "）";
}

std::string RoundMessageBody(Robot robot, const list::RoundSummary& summary,
                             const std::string& round,
                             const std::map<std::string, std::string>& extra_fields) {
  const NewsLines lines = LinesOf(summary, round);
  const bool markdown = robot == Robot::kWeCom;
  // The most plates that fit with the tail that counts the rest; each try is at most one limit
  // long, and the search stops at the first that does not fit.
  std::string fitting = Serialized(Body(robot, lines.Joined(0, markdown), extra_fields));
  for (std::size_t shown = 1; shown <= lines.plates.size(); ++shown) {
    const std::string text = lines.Joined(shown, markdown);
    std::string body = Serialized(Body(robot, text, extra_fields));
    if (!Fits(robot, text, body)) break;
    fitting = std::move(body);
  }
  return fitting;
}

}  // namespace vq::notify
