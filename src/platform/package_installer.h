#pragma once
// The update's install step. Installer packages of this product are MSI files for Windows
// Installer; this system has no Windows Installer, so the step reports that plainly, and before
// any download (the page names the code to the user).
#include "shell/updater.h"

namespace vesk {

inline constexpr const char* kUpdateNotInstallable =
    "ERR_UPDATE_NOT_INSTALLABLE: the update is a Windows Installer package, which this system cannot run";

class UnavailablePackageInstaller : public PackageInstaller {
 public:
  Result<void> installable() const override { return make_error(kUpdateNotInstallable); }
  Result<void> install(const std::vector<std::uint8_t>&, const std::string&) override {
    return make_error(kUpdateNotInstallable);
  }
};

}  // namespace vesk
