#pragma once
// The installed printers, read afresh from the operating system on every call.
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

struct PrinterInfo {
  std::string name;
  bool is_default = false;
  bool operator==(const PrinterInfo&) const = default;
};

// What the operating system reports, in its own order; the default printer's name is empty
// when there is none.
struct PrinterListing {
  std::vector<std::string> names;
  std::string default_name;
};

class PrinterLister {
 public:
  virtual ~PrinterLister() = default;
  virtual Result<PrinterListing> read_printers() = 0;
};

// The desktop installs its lister at start; without one the list is empty.
void set_printer_lister(std::shared_ptr<PrinterLister> lister);

// Marks the default and orders the list: the default first, then plain byte order of the
// UTF-8 names; equal entries keep the reported order.
std::vector<PrinterInfo> order_printers(const PrinterListing& listing);

// The ordered list from the installed lister, or its error text. Takes no lock.
Result<std::vector<PrinterInfo>> list_windows_printers();

// JSON array text: [{"name":..., "isDefault":...}, ...] in list order.
std::string serialize_printer_infos(const std::vector<PrinterInfo>& printers);

}  // namespace vesk
