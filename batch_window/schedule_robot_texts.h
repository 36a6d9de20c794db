// The 定时查询 dialog's texts for the office robot told of the daily run and for a schedule that
// points at a program or list no longer there. GBK, as the rest of the window's texts.
#pragma once

#include "text/text.h"

namespace vq::batch {

[[nodiscard]] Text RobotAddressLabel();  // 群机器人地址（企业微信、钉钉、飞书；可不填）
[[nodiscard]] Text RobotSecretLabel();  // 加签密钥（钉钉、飞书）
[[nodiscard]] Text SecretSavedText();   // 已保存: shown in the secret's empty box
// The address no robot has: 群机器人地址不可用：…; nothing was registered.
[[nodiscard]] Text RobotRefusedText(const Text& reason);
[[nodiscard]] Text RobotNeedsSecretText(const Text& robot);  // 钉钉机器人需要加签密钥。
[[nodiscard]] Text RobotNotSavedText(const Text& reason);  // 定时已保存，但群机器人没能保存：…

[[nodiscard]] Text BrokenProgramText();         // 定时已失效：程序已移动或删除
[[nodiscard]] Text BrokenListText();            // 定时已失效：名单已移动或删除
[[nodiscard]] Text RepairScheduleText();        // 修复
[[nodiscard]] Text RemoveBrokenScheduleText();  // 删除
// The status line's word on the open list's broken daily run: the state above, and where to mend
// it: 定时已失效：程序已移动或删除（点“定时查询…”修复或删除）.
[[nodiscard]] Text BrokenScheduleStatusText(const Text& state);

}  // namespace vq::batch
