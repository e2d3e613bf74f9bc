/*
 * Fetches printers through a replaceable lister, orders them and writes them as JSON.
 */
#include "platform/printers.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "common/shared_slot.h"

namespace vesk {

namespace {
SharedSlot<PrinterLister> g_lister;
}  // namespace

void set_printer_lister(std::shared_ptr<PrinterLister> lister) {
  g_lister.set(std::move(lister));
}

std::vector<PrinterInfo> order_printers(const PrinterListing& listing) {
  std::vector<PrinterInfo> out;
  out.reserve(listing.names.size());
  // The default is matched by name, so every entry with that name is marked; an empty default name
  // marks none.
  for (const auto& name : listing.names)
    out.push_back({name, !listing.default_name.empty() && name == listing.default_name});
  // std::string compares as unsigned bytes (char_traits<char>::compare is memcmp-like).
  std::stable_sort(out.begin(), out.end(), [](const PrinterInfo& a, const PrinterInfo& b) {
    // The default flag decides before the names do: b, a, B with default b becomes b, B, a.
    if (a.is_default != b.is_default) return a.is_default;
    return a.name.compare(b.name) < 0;
  });
  return out;
}

Result<std::vector<PrinterInfo>> list_windows_printers() {
  // The local shared_ptr keeps the lister alive through a slow read, even if set_printer_lister
  // replaces it meanwhile.
  std::shared_ptr<PrinterLister> lister = g_lister.get();
  if (!lister) return std::vector<PrinterInfo>{};
  auto listing = lister->read_printers();
  if (!listing) return make_error(listing.error());
  return order_printers(listing.value());
}

std::string serialize_printer_infos(const std::vector<PrinterInfo>& printers) {
  auto arr = nlohmann::ordered_json::array();
  for (const auto& p : printers) {
    nlohmann::ordered_json o;
    o["name"] = p.name;
    o["isDefault"] = p.is_default;
    arr.push_back(std::move(o));
  }
  return arr.dump();
}

}  // namespace vesk
