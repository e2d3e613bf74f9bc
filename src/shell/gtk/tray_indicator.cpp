/*
 * Puts an icon with a menu in the system tray. TrayIndicator::create checks the picture, writes it
 * as a PNG, builds a menu from kTrayMenu and only then makes the indicator that ties them
 * together. An activated item goes to handle_tray_menu with its id and the app, so `app` must
 * outlive the menu. On failure create returns an error and no tray; otherwise the TrayIndicator
 * holds a reference to both the indicator and the menu until it is destroyed.
 */
#include "shell/gtk/tray_indicator.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "app/tray.h"
#include "shell/gtk/gobject_ptr.h"

namespace vesk {

namespace {

struct ItemData {
  ShellApp* app;
  std::string id;
};

}  // namespace

Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(ShellApp& app, const WindowIcon& icon,
                                                             const std::filesystem::path& icon_dir,
                                                             const std::string& tooltip) {
  // Four bytes per pixel, so 32 x 32 needs 4096 bytes; a shorter buffer would be read past its end
  // below.
  if (icon.rgba.size() != 4u * icon.width_px * icon.height_px || icon.width_px == 0)
    return make_error("the tray icon's picture is not a valid RGBA image");
  // The pixbuf borrows `icon.rgba` without copying, which holds because it is gone before this
  // function returns.
  GObjectPtr<GdkPixbuf> pix(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                     static_cast<int>(icon.width_px), static_cast<int>(icon.height_px),
                                                     static_cast<int>(icon.width_px * 4), nullptr, nullptr));
  // The file's base name has to equal the icon name given to the indicator, which looks it up in
  // `icon_dir`.
  const std::filesystem::path file = icon_dir / (std::string(kTrayId) + ".png");
  GError* err = nullptr;
  if (!gdk_pixbuf_save(pix.get(), file.c_str(), "png", &err, nullptr)) {
    GErrorPtr owned(err);
    return make_error(std::string("the tray icon could not be written: ") + (err ? err->message : "unknown error"));
  }

  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : kTrayMenu) {
    GtkWidget* mi = gtk_menu_item_new_with_label(item.text);
    auto* data = new ItemData{&app, item.id};
    g_signal_connect_data(
        mi, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer p) {
          auto* d = static_cast<ItemData*>(p);
          handle_tray_menu(*d->app, TrayMenuEvent{d->id});
        }),
        data, [](gpointer p, GClosure*) { delete static_cast<ItemData*>(p); }, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), mi);
  }
  gtk_widget_show_all(menu);

  AppIndicator* ind = app_indicator_new_with_path(kTrayId, kTrayId, APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                  icon_dir.c_str());
  if (!ind) {
    gtk_widget_destroy(menu);
    return make_error("the tray icon could not be created");
  }
  app_indicator_set_title(ind, tooltip.c_str());
  app_indicator_set_menu(ind, GTK_MENU(menu));
  app_indicator_set_status(ind, APP_INDICATOR_STATUS_ACTIVE);

  std::unique_ptr<TrayIndicator> tray(new TrayIndicator());
  tray->indicator_ = ind;
  tray->menu_ = g_object_ref_sink(menu);
  return tray;
}

TrayIndicator::~TrayIndicator() {
  if (indicator_) g_object_unref(indicator_);
  if (menu_) g_object_unref(menu_);
}

}  // namespace vesk
