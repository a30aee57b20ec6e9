#pragma once
// Every web address the wizard opens on its own (the recorder's web interface comes
// from the recorder): the maker's and the cloud service's pages.

namespace WebAddress {
// The maker's home page: where the desktop shortcut leads when the recorder names no
// address of its own.
inline constexpr char kHome[] = "https://www.vexaro.com/";
// The cloud service's troubleshooting tips.
inline constexpr char kTroubleshooting[] = "https://www.orbnest.com/faq";
// The maker's support offices world-wide.
inline constexpr char kSupport[] = "https://www.vexaro.com/corporate/worldwideoffices/";
// The maker's download page: the CMS manual and the Fleetview installer live there.
inline constexpr char kDownloads[] = "https://www.vexaro.com/support/downloads/";
// The multi-recorder viewer (NVR CMS) itself.
inline constexpr char kCmsDownload[] = "https://download.vexaro.com/software/Vexaro_CMS_VQC-480_V1.00.08.rar";
} // namespace WebAddress
