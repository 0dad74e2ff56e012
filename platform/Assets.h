#pragma once

#include <QString>

// The "assets:" folder of the application package. On the desktop it is one writable folder:
// the launcher's first argument (which the launcher passes on as QORV_ASSETS), else the
// QORV_ASSETS environment setting, else the current folder. Stateless and thread-safe: every
// library that links the platform layer answers the same.
namespace QorvPlatform {

inline constexpr const char* kAssetsPrefix = "assets:";
inline constexpr const char* kAssetsEnv = "QORV_ASSETS";

// Absolute path of the assets folder, without a trailing "/".
QString AssetsFolder();

// True when the path starts with "assets:".
bool IsAssetsPath(const QString& path);

// "assets:" or "assets:/x/y" becomes the assets folder, or that folder + "/x/y"; any other path
// is returned unchanged.
QString ResolveAssetsPath(const QString& path);

} // namespace QorvPlatform
