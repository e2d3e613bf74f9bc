#pragma once
// Trust anchors compiled into the program. A normal build links config/trust/production.cpp;
// the test binaries link their own definitions with throwaway test keys.
#include <string>

namespace vesk {
// Base64 of the two-line minisign public key file that signs the installer packages.
std::string updater_public_key();
// The update manifest address.
std::string update_endpoint();
}
