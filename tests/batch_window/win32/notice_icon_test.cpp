// An unattended run's word in the notification area: the balloon's data as the shell is handed
// it (its title and text, cut to what the shell takes), then the real call under Wine.
#include "batch_window/win32/notice_icon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "batch_window/desktop_notice.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

TEST(NoticeIcon, TheBalloonCarriesTheNewsAsTheShellTakesIt) {
  batch::DesktopNews news{Gbk(u8"2 辆车有新违章"), Gbk(u8"京A12345 (+2)、京B67890 (+1)")};
  NOTIFYICONDATAW data = batch::NoticeIconData(news, nullptr);
  EXPECT_EQ(data.uFlags & NIF_INFO, static_cast<UINT>(NIF_INFO));
  EXPECT_EQ(data.uCallbackMessage, batch::kNoticeIconMessage);
  EXPECT_NE(data.hIcon, nullptr);
  EXPECT_EQ(std::wstring(data.szInfoTitle), L"2 \u8f86\u8f66\u6709\u65b0\u8fdd\u7ae0");
  EXPECT_EQ(std::wstring(data.szInfo), L"\u4eacA12345 (+2)\u3001\u4eacB67890 (+1)");

  // A long body is cut to the 255 characters the shell shows.
  std::u8string many;
  for (int i = 0; i < 100; ++i) many += u8"京A12345 (+2)、";
  news.body = Gbk(many);
  data = batch::NoticeIconData(news, nullptr);
  EXPECT_EQ(std::wstring(data.szInfo).size(), 255u);
}

TEST(NoticeIcon, TheNotificationAreaTakesTheBalloon) {
  const batch::DesktopNews news{Gbk(u8"1 辆车有新违章"), Gbk(u8"京A12345 (+1)")};
  EXPECT_TRUE(batch::ShowDesktopNotice(news, "fleet.txt", std::chrono::seconds(0)));
}

}  // namespace
}  // namespace vq::test
