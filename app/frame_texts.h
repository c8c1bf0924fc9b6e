// The frame's own texts, as GBK bytes with every byte escaped.
#pragma once

#include <string_view>

namespace app {

// 载入窗口模板数据段出错!
inline constexpr std::string_view kDefinitionUnreadableMessage
    = "\xd4\xd8\xc8\xeb\xb4\xb0\xbf\xda\xc4\xa3\xb0\xe5\xca\xfd\xbe\xdd\xb6\xce\xb3\xf6"
      "\xb4\xed\x21";
// 载入启动窗口失败
inline constexpr std::string_view kStartWindowFailedMessage
    = "\xd4\xd8\xc8\xeb\xc6\xf4\xb6\xaf\xb4\xb0\xbf\xda\xca\xa7\xb0\xdc";
// 未找到引发事件的窗口
inline constexpr std::string_view kEventWindowNotFoundMessage
    = "\xce\xb4\xd5\xd2\xb5\xbd\xd2\xfd\xb7\xa2\xca\xc2\xbc\xfe\xb5\xc4\xb4\xb0\xbf\xda";
// 未找到引发事件的窗口组件
inline constexpr std::string_view kEventUnitNotFoundMessage
    = "\xce\xb4\xd5\xd2\xb5\xbd\xd2\xfd\xb7\xa2\xca\xc2\xbc\xfe\xb5\xc4\xb4\xb0\xbf\xda"
      "\xd7\xe9\xbc\xfe";
// 引发事件的窗口组件无效
inline constexpr std::string_view kEventUnitInvalidMessage
    = "\xd2\xfd\xb7\xa2\xca\xc2\xbc\xfe\xb5\xc4\xb4\xb0\xbf\xda\xd7\xe9\xbc\xfe\xce\xde"
      "\xd0\xa7";
// 内存不足!
inline constexpr std::string_view kOutOfMemoryMessage = "\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\x21";
// 运行时出错!
inline constexpr std::string_view kReportHeading = "\xd4\xcb\xd0\xd0\xca\xb1\xb3\xf6\xb4\xed\x21";
// 错误代码：
inline constexpr std::string_view kReportCodeLabel = "\xb4\xed\xce\xf3\xb4\xfa\xc2\xeb\xa3\xba";
// 错误信息：
inline constexpr std::string_view kReportMessageLabel = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2\xa3\xba";
// 错误
inline constexpr std::string_view kReportTitle = "\xb4\xed\xce\xf3";

} // namespace app
