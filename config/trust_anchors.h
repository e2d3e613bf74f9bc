#pragma once
// Trust anchors compiled into the program. A normal build links config/trust/production.cpp;
// the test binaries link their own definitions with throwaway test keys.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {
// Signed remote documents: one Ed25519 public key (64 lower-case hex digits) for the bank and
// printer profile lists, and the one for the user guide (the same key in the shipped program).
std::string profiles_public_key();
std::string guide_public_key();
// The texts mixed into every signed document of each family; the signing side uses the same.
std::string profiles_context();
std::string guide_context();
// The vendor's server ("host" or "host:port") for the signed documents, always over HTTPS.
std::string vendor_host();
// PEM certificates that alone are trusted for the vendor's server; empty: the system's store.
std::string vendor_tls_ca_pem();

// Base64 of the two-line minisign public key file that signs the installer packages.
std::string updater_public_key();
// The update manifest address.
std::string update_endpoint();

// PIN recovery: one key-id byte, then a 32-byte Ed25519 public key; tried in table order.
using RecoveryKeyRecord = std::array<std::uint8_t, 33>;
std::vector<RecoveryKeyRecord> recovery_key_records();
// The 20-character text in front of every signed recovery message; the signing side uses the same.
std::string recovery_context();
}
