#pragma once
// Owning pointers for GObject and GLib values, so no unref path is forgotten.
#include <glib-object.h>

#include <functional>
#include <memory>

namespace vesk {

struct GObjectUnref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* e) const {
    if (e) g_error_free(e);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// Posts `fn` to the GTK main loop; safe from any thread.
void post_to_main(std::function<void()> fn);

}  // namespace vesk
