/*
 * Returns the 定时查询 dialog's fixed labels and messages as Text. Where a caller supplies a reason,
 * robot name or state, TextJoin sets it into a fixed frame. No function keeps state.
 */
#include "batch_window/schedule_robot_texts.h"

#include "text/text_ops.h"

namespace vq::batch {

Text RobotAddressLabel() {
  return "群机器人地址（企业微信、钉钉、飞书；可不填）";
}
Text RobotSecretLabel() {
  return "加签密钥（钉钉、飞书）";
}
Text SecretSavedText() {
  return "已保存";
}
Text RobotRefusedText(const Text& reason) {
  return TextJoin({"群机器人地址不可用：", reason});
}
Text RobotNeedsSecretText(const Text& robot) {
  return TextJoin({robot, "机器人需要加签密钥。"});
}
Text RobotNotSavedText(const Text& reason) {
  return TextJoin({"定时已保存，但群机器人没能保存：", reason});
}

// The caller's state comes first, then where to mend it.
Text BrokenScheduleStatusText(const Text& state) {
  return TextJoin({state, "（点“定时查询…”修复或删除）"});
}
Text BrokenProgramText() {
  return "定时已失效：程序已移动或删除";
}
Text BrokenListText() {
  return "定时已失效：名单已移动或删除";
}
Text RepairScheduleText() {
  return "修复";
}
Text RemoveBrokenScheduleText() {
  return "删除";
}

}  // namespace vq::batch
