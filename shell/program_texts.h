// The program's own texts, in GBK.
#pragma once

namespace tesvarov::shell {

inline constexpr char kWindowTitle[] = "Tesvarov1.0  ";
// "更多"
inline constexpr char kMoreLinkText[] = "\xB8\xFC\xB6\xE0";
// "提取的ico文件保存在文件同目录"
inline constexpr char kHintText[] =
    "\xCC\xE1\xC8\xA1\xB5\xC4ico\xCE\xC4\xBC\xFE\xB1\xA3\xB4\xE6\xD4\xDA\xCE\xC4\xBC\xFE\xCD\xAC"
    "\xC4\xBF\xC2\xBC";
// "特此声明"
inline constexpr char kNoticeText[] = "\xCC\xD8\xB4\xCB\xC9\xF9\xC3\xF7";
// "【qq：" and "】" around the contact number.
inline constexpr char kContactTextBefore[] = "\xA1\xBEqq\xA3\xBA";
inline constexpr char kContactTextAfter[] = "\xA1\xBF";
// "点击选择文件图标"
inline constexpr char kPickButtonText[] =
    "\xB5\xE3\xBB\xF7\xD1\xA1\xD4\xF1\xCE\xC4\xBC\xFE\xCD\xBC\xB1\xEA";

// "资源文件|*.exe;*.dll;*.ico;*.icl"
inline constexpr char kSourceFilter[] = "\xD7\xCA\xD4\xB4\xCE\xC4\xBC\xFE|*.exe;*.dll;*.ico;*.icl";
// "文件已保存为", directly followed by the path.
inline constexpr char kSavedAsText[] = "\xCE\xC4\xBC\xFE\xD2\xD1\xB1\xA3\xB4\xE6\xCE\xAA";
// "文件保存失败：", directly followed by the path.
inline constexpr char kSaveFailedText[] =
    "\xCE\xC4\xBC\xFE\xB1\xA3\xB4\xE6\xCA\xA7\xB0\xDC\xA3\xBA";
// "确定退出软件"
inline constexpr char kConfirmQuitText[] = "\xC8\xB7\xB6\xA8\xCD\xCB\xB3\xF6\xC8\xED\xBC\xFE";
// "无法打开程序的窗口"
inline constexpr char kCannotBuildWindowText[] =
    "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xB3\xCC\xD0\xF2\xB5\xC4\xB4\xB0\xBF\xDA";
// "无法确定程序所在的目录"
inline constexpr char kNoProgramDirectoryText[] =
    "\xCE\xDE\xB7\xA8\xC8\xB7\xB6\xA8\xB3\xCC\xD0\xF2\xCB\xF9\xD4\xDA\xB5\xC4\xC4\xBF\xC2\xBC";

}  // namespace tesvarov::shell
