#pragma once
// The update's install step. Installer packages of this product are MSI files for Windows
// Installer; this system has no Windows Installer, so the step reports that plainly.
#include "shell/updater.h"

namespace vesk {

class UnavailablePackageInstaller : public PackageInstaller {
 public:
  Result<void> install(const std::vector<std::uint8_t>&, const std::string&) override {
    return make_error("Installing the update package is not possible on this system: it needs Windows Installer");
  }
};

}  // namespace vesk
