/*
 * Assembles the configuration record from constants compiled into the program, with helpers that
 * parse and order versions, split addresses and join the content security policy.
 * build_app_context_on_thread hands the assets to a new thread through a ContextJob; there
 * generate_app_context fills the record, and the finished value moves back to the caller after the
 * join. A compiled-in version or development address that does not parse throws, which the thread
 * turns into an empty result and the caller into exit code 101.
 */
#include "config/app_config.h"

#include <pthread.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "config/plugins.h"

namespace vesk {

namespace {

constexpr std::uint8_t kIconRgba[] = {
#include "config/window_icon.inc"
};
// 32 by 32 pixels at 4 bytes each make 4096 bytes; builtin_window_icon states the same size, so an
// icon of another size needs both changed.
static_assert(sizeof kIconRgba == 32 * 32 * 4);

struct Directive {
  const char* name;
  std::string sources;
};

// Puts the separator before each directive except the first, so the text starts "default-src
// 'self'; script-src" and has no trailing semicolon.
std::string join_policy(const std::vector<Directive>& ds) {
  std::string out;
  for (const auto& d : ds) {
    if (!out.empty()) out += "; ";
    out += d.name;
    out += ' ';
    out += d.sources;
  }
  return out;
}

// Both policies come from this one table; the development variant differs only by allowing inline
// scripts and the development server's socket.
std::vector<Directive> policy_directives(bool dev) {
  std::string connect = std::string("'self' ipc: ") + kIpcOrigin;
  if (dev) connect += std::string(" ") + kDevSocketOrigin;
  return {
      {"default-src", "'self'"},
      {"script-src", dev ? "'self' 'unsafe-inline'" : "'self'"},
      {"style-src", "'self' 'unsafe-inline'"},
      {"img-src", "'self' data: blob:"},
      {"font-src", "'self' data:"},
      {"connect-src", connect},
      {"frame-src", "'self' blob:"},
      {"object-src", "'self' blob:"},
      {"base-uri", "'self'"},
      {"form-action", "'none'"},
      {"frame-ancestors", "'none'"},
  };
}

// Takes the whole text or nothing: "0" passes, while "", "01", "1a" and 18446744073709551616, one
// past the 64-bit range, fail.
bool parse_number(std::string_view s, std::uint64_t& out) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at dots and refuses an empty part, so "rc.1" passes but "rc..1" and "rc." fail.
bool valid_ident_list(std::string_view s) {
  if (s.empty()) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    std::string_view part = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty()) return false;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::string production_csp() { return join_policy(policy_directives(false)); }
std::string development_csp() { return join_policy(policy_directives(true)); }

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  std::string_view rest = text;
  // The build part is cut off first because it may hold a dash itself: in "1.2.3+a-b" the dash
  // search would otherwise take "b" for a pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    v.build = std::string(rest.substr(plus + 1));
    if (!valid_ident_list(v.build)) return std::nullopt;
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(rest.substr(dash + 1));
    if (!valid_ident_list(v.pre)) return std::nullopt;
    rest = rest.substr(0, dash);
  }
  auto d1 = rest.find('.');
  if (d1 == std::string_view::npos) return std::nullopt;
  auto d2 = rest.find('.', d1 + 1);
  if (d2 == std::string_view::npos) return std::nullopt;
  if (!parse_number(rest.substr(0, d1), v.major) || !parse_number(rest.substr(d1 + 1, d2 - d1 - 1), v.minor) ||
      !parse_number(rest.substr(d2 + 1), v.patch))
    return std::nullopt;
  return v;
}

int compare_semver(const SemVer& a, const SemVer& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  if (a.pre == b.pre) return 0;
  if (a.pre.empty()) return 1;  // a release outranks its pre-releases
  if (b.pre.empty()) return -1;
  std::string_view x = a.pre, y = b.pre;
  while (true) {
    auto dx = x.find('.'), dy = y.find('.');
    std::string_view px = x.substr(0, dx), py = y.substr(0, dy);
    std::uint64_t nx = 0, ny = 0;
    bool numx = parse_number(px, nx) || px == "0", numy = parse_number(py, ny) || py == "0";
    // Two numeric parts compare as numbers, so "rc.9" comes before "rc.10"; a numeric part ranks
    // below one with letters.
    if (numx && numy) {
      if (nx != ny) return nx < ny ? -1 : 1;
    } else if (numx != numy) {
      return numx ? -1 : 1;
    } else if (px != py) {
      return px < py ? -1 : 1;
    }
    // With all shared parts equal, the list that runs out first ranks lower: "rc" comes before
    // "rc.1".
    if (dx == std::string_view::npos || dy == std::string_view::npos) {
      if (dx == dy) return 0;
      return dx == std::string_view::npos ? -1 : 1;
    }
    x = x.substr(dx + 1);
    y = y.substr(dy + 1);
  }
}

std::optional<DevUrl> parse_url(std::string_view text) {
  DevUrl u;
  u.text = std::string(text);
  auto sep = text.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  u.scheme = std::string(text.substr(0, sep));
  std::string_view rest = text.substr(sep + 3);
  auto slash = rest.find('/');
  std::string_view hostport = rest.substr(0, slash);
  u.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  auto colon = hostport.rfind(':');
  if (colon != std::string_view::npos) {
    std::uint64_t port = 0;
    if (!parse_number(hostport.substr(colon + 1), port) || port > 65535) return std::nullopt;
    u.port = static_cast<int>(port);
    hostport = hostport.substr(0, colon);
  } else {
    // Without a port, "https" means 443 and any other scheme 80.
    u.port = u.scheme == "https" ? 443 : 80;
  }
  if (hostport.empty()) return std::nullopt;
  u.host = std::string(hostport);
  return u;
}

WindowIcon builtin_window_icon() {
  return WindowIcon{32, 32, std::vector<std::uint8_t>(std::begin(kIconRgba), std::end(kIconRgba))};
}

AppContext generate_app_context(std::unique_ptr<EmbeddedAssetTable> assets) {
  AppContext ctx;
  auto& c = ctx.config;
  c.product_name = kProductName;
  c.version = kVersion;
  c.identifier = kIdentifier;

  MainWindowSettings w;
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = kProductName;
  w.width = 1280.0;
  w.height = 720.0;
  w.maximized = true;
  w.decorations = false;
  c.windows.push_back(w);

  c.security.csp = production_csp();
  c.security.dev_csp = development_csp();
  c.security.kept_directives = {"style-src"};

  auto dev = parse_url(kDevServerUrl);
  if (!dev) throw std::runtime_error("development server address does not parse");
  c.dev_url = *dev;
  c.frontend_dist = "../dist";
  c.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
  c.plugins = build_plugin_settings();

  auto version = parse_semver(kVersion);
  if (!version) throw std::runtime_error("version does not parse");
  ctx.identity = AppIdentity{kProductName, *version, kCompanyName, kProductName, kProductWord};
  ctx.access = build_access_tables();
  ctx.default_window_icon = builtin_window_icon();
  ctx.assets = std::move(assets);
  return ctx;
}

namespace {
// Lives on the caller's stack and reaches the thread by pointer, which holds only because the
// caller joins before it leaves.
struct ContextJob {
  std::unique_ptr<EmbeddedAssetTable> assets;
  std::optional<AppContext> result;
};

void* context_thread(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  // An exception that left a thread's start function would terminate the process, so it ends here
  // as an empty result.
  try {
    job->result = generate_app_context(std::move(job->assets));
  } catch (const std::exception&) {
    job->result.reset();
  }
  return nullptr;
}
}  // namespace

AppContext build_app_context_on_thread(std::unique_ptr<EmbeddedAssetTable> assets) {
  ContextJob job{std::move(assets), std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t th;
  int rc = pthread_create(&th, &attr, context_thread, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    std::abort();
  }
  pthread_setname_np(th, "ctx-creation");
  // The result may be read only after the join, which makes the thread's writes visible here.
  pthread_join(th, nullptr);
  if (!job.result) {
    std::fprintf(stderr, "the generated context failed during creation\n");
    std::exit(101);
  }
  return std::move(*job.result);
}

}  // namespace vesk
