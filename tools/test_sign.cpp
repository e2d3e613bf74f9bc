// Test tool, never installed: makes Ed25519 key pairs and signs documents the way the vendor's
// server side does, so tests and end-to-end runs can publish documents the test build trusts.
//
//   vesk_test_sign keygen <secret-file> <public-file>
//       writes a fresh key pair: the secret file holds the 32-byte seed, the public file the
//       32-byte public key, each as 64 lower-case hex digits and a line feed.
//   vesk_test_sign sign <secret-file> <context> <name> <document> [<signature-file>]
//       signs context, LF, name, LF, document bytes; writes the base64 signature with a line feed
//       to the signature file, or to standard output.
//   vesk_test_sign recovery <secret-file> <context> <request-code>
//       the response code for a PIN recovery request code: the request code's bytes (base32,
//       hyphens and case ignored) signed behind the context, printed as unpadded base32.
#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string to_hex(const unsigned char* bytes, std::size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.resize(n * 2);
  return out;
}

// The seed file's 64 hex digits; surrounding white space is ignored.
bool read_seed(const std::string& path, unsigned char seed[crypto_sign_SEEDBYTES]) {
  auto text = read_file(path);
  if (!text) return false;
  std::size_t len = 0;
  const char* end = nullptr;
  return sodium_hex2bin(seed, crypto_sign_SEEDBYTES, text->data(), text->size(), " \t\r\n", &len, &end) == 0 &&
         len == crypto_sign_SEEDBYTES;
}

constexpr char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

std::string base32_encode(const unsigned char* bytes, std::size_t n) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < n; ++i) {
    buffer = (buffer << 8) | bytes[i];
    bits += 8;
    while (bits >= 5) {
      out += kBase32[(buffer >> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  if (bits > 0) out += kBase32[(buffer << (5 - bits)) & 31];
  return out;
}

// Letters and digits only, either case; nothing when a character is outside the alphabet.
std::optional<std::string> base32_decode(const std::string& code) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : code) {
    if (c == '-' || c == ' ' || c == '\n' || c == '\r') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const char* at = std::char_traits<char>::find(kBase32, 32, c);
    if (!at) return std::nullopt;
    buffer = (buffer << 5) | static_cast<unsigned>(at - kBase32);
    bits += 5;
    if (bits >= 8) {
      out += static_cast<char>((buffer >> (bits - 8)) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

int usage() {
  std::cerr << "usage: vesk_test_sign keygen <secret-file> <public-file>\n"
               "       vesk_test_sign sign <secret-file> <context> <name> <document> [<signature-file>]\n"
               "       vesk_test_sign recovery <secret-file> <context> <request-code>\n";
  return 2;
}

int keygen(const std::string& secret_path, const std::string& public_path) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  randombytes_buf(seed, sizeof seed);
  crypto_sign_seed_keypair(pk, sk, seed);
  if (!write_file(secret_path, to_hex(seed, sizeof seed) + "\n") || !write_file(public_path, to_hex(pk, sizeof pk) + "\n")) {
    std::cerr << "cannot write the key files\n";
    return 1;
  }
  return 0;
}

int sign(const std::string& secret_path, const std::string& context, const std::string& name,
         const std::string& document_path, const std::optional<std::string>& signature_path) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  if (!read_seed(secret_path, seed)) {
    std::cerr << "cannot read the secret key " << secret_path << "\n";
    return 1;
  }
  auto body = read_file(document_path);
  if (!body) {
    std::cerr << "cannot read " << document_path << "\n";
    return 1;
  }
  crypto_sign_seed_keypair(pk, sk, seed);
  const std::string message = context + "\n" + name + "\n" + *body;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
  std::string b64(sodium_base64_ENCODED_LEN(sizeof sig, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), sig, sizeof sig, sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.find('\0'));
  sodium_memzero(sk, sizeof sk);
  sodium_memzero(seed, sizeof seed);
  if (!signature_path) {
    std::cout << b64 << "\n";
    return 0;
  }
  if (!write_file(*signature_path, b64 + "\n")) {
    std::cerr << "cannot write " << *signature_path << "\n";
    return 1;
  }
  return 0;
}

int recovery(const std::string& secret_path, const std::string& context, const std::string& request_code) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  if (!read_seed(secret_path, seed)) {
    std::cerr << "cannot read the secret key " << secret_path << "\n";
    return 1;
  }
  const auto request = base32_decode(request_code);
  if (!request || request->empty()) {
    std::cerr << "the request code is not base32\n";
    return 1;
  }
  crypto_sign_seed_keypair(pk, sk, seed);
  const std::string message = context + *request;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
  sodium_memzero(sk, sizeof sk);
  sodium_memzero(seed, sizeof seed);
  std::cout << base32_encode(sig, sizeof sig) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 3 && a[0] == "keygen") return keygen(a[1], a[2]);
  if ((a.size() == 5 || a.size() == 6) && a[0] == "sign")
    return sign(a[1], a[2], a[3], a[4], a.size() == 6 ? std::optional<std::string>(a[5]) : std::nullopt);
  if (a.size() == 4 && a[0] == "recovery") return recovery(a[1], a[2], a[3]);
  return usage();
}
