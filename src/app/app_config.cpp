#include "app/app_config.hpp"

namespace velmorant {

namespace {

shell::WindowSettings main_window() {
    shell::WindowSettings window;
    window.label = "main";
    window.center = true;
    window.width = 1280.0;
    window.height = 800.0;
    window.min_width = 900.0;
    window.min_height = 600.0;
    window.title = PRODUCT_NAME;
    return window;
}

}  // namespace

ApplicationConfig make_application_config() {
    ApplicationConfig config;
    config.product_name = PRODUCT_NAME;
    config.version = VERSION_TEXT;
    config.identifier = APP_IDENTIFIER;
    config.windows.push_back(main_window());
    // Both are read when the program is built or packaged, never at run time.
    config.frontend_dist = "../ui";
    config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                           "icons/icon.icns", "icons/icon.ico"};
    return config;
}

}  // namespace velmorant
