// Text ids of the wallpaper program's shell (its words text holds them).
#pragma once

#include <cstdint>

namespace vorn::Texts {

// The tray menu, in its order.
inline constexpr uint32_t MenuOpen = 0x50B01;
inline constexpr uint32_t MenuJournals = 0x50B02;
inline constexpr uint32_t MenuQuickNote = 0x50B03;
inline constexpr uint32_t MenuMyImages = 0x50B04;
inline constexpr uint32_t MenuVQY = 0x50B05;
inline constexpr uint32_t MenuPrint = 0x50B06;
inline constexpr uint32_t MenuSlideShowOptions = 0x50B07;
inline constexpr uint32_t MenuStartSlideShow = 0x50B08;
inline constexpr uint32_t MenuStopSlideShow = 0x50B09;
inline constexpr uint32_t MenuHideDesktopIcons = 0x50B0A;
inline constexpr uint32_t MenuRestoreDesktopIcons = 0x50B0B;
inline constexpr uint32_t MenuRunAtStartupOptions = 0x50B0C;
inline constexpr uint32_t MenuRunEnable = 0x50B0D;
inline constexpr uint32_t MenuLanguages = 0x50B0E;
inline constexpr uint32_t MenuSubscribeEditions = 0x50B0F;
inline constexpr uint32_t MenuCheckUpdates = 0x50B10;
inline constexpr uint32_t MenuPluginsPage = 0x50B11;
inline constexpr uint32_t MenuHelp = 0x50B12;
inline constexpr uint32_t MenuAbout = 0x50B13;
inline constexpr uint32_t MenuExit = 0x50B14;

// Messages and the about box.
inline constexpr uint32_t UpdatesQuestion = 0x50B20;
inline constexpr uint32_t RecoveryMissing = 0x50B21;
inline constexpr uint32_t RecoveryName = 0x50B22;
inline constexpr uint32_t GetPlugin = 0x50B23;
inline constexpr uint32_t LicenseAgreement = 0x50B24;
inline constexpr uint32_t Version = 0x50B25;
inline constexpr uint32_t IconCredits = 0x50B26;
inline constexpr uint32_t IconCreditsLine = 0x50B27;

}  // namespace vorn::Texts
