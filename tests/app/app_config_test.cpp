/*
 * Checks the application configuration and the context built from it: identity strings, bundle
 * icon order, the single main window's settings, and that the context carries the same config, the
 * given assets, a decoded window icon and package information derived from the config.
 */
#include "app/app_config.hpp"

#include <gtest/gtest.h>

#include "app/app_context.hpp"

namespace velmorant {
namespace {

TEST(ApplicationConfig, CarriesTheApplicationIdentity) {
    ApplicationConfig config = make_application_config();
    EXPECT_EQ(config.product_name, "Velmorant");
    EXPECT_EQ(config.version, "0.3.0");
    EXPECT_EQ(config.identifier, "net.orvek.quenda");
    EXPECT_EQ(config.frontend_dist, "../ui");
    // Both flags are expected unset in this configuration.
    EXPECT_FALSE(config.content_security_policy);
    EXPECT_FALSE(config.global_scripting_interface);
}

// The comparison is on the whole vector, so both the entries and their order are checked.
TEST(ApplicationConfig, ListsTheBundleIconsInPackagingOrder) {
    EXPECT_EQ(
        make_application_config().bundle_icons,
        (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}));
}

TEST(ApplicationConfig, HasOneCentredResizableMainWindowWithAMinimumButNoMaximum) {
    ApplicationConfig config = make_application_config();
    ASSERT_EQ(config.windows.size(), 1u);
    const shell::WindowSettings& main = config.windows.front();

    EXPECT_EQ(main.label, "main");
    EXPECT_TRUE(main.create);
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.title, "Velmorant");
    EXPECT_TRUE(main.center);
    // The window is centred, so no explicit position is expected.
    EXPECT_FALSE(main.x.has_value());
    EXPECT_FALSE(main.y.has_value());
    EXPECT_EQ(main.width, 1280.0);
    EXPECT_EQ(main.height, 800.0);
    EXPECT_EQ(main.min_width, 900.0);
    EXPECT_EQ(main.min_height, 600.0);
    // A minimum size is set but no maximum, so resizing has no upper bound.
    EXPECT_FALSE(main.max_width.has_value());
    EXPECT_FALSE(main.max_height.has_value());

    EXPECT_TRUE(main.resizable);
    EXPECT_TRUE(main.decorations);
    EXPECT_TRUE(main.visible);
    EXPECT_TRUE(main.focus);
    EXPECT_FALSE(main.use_https_scheme);
    EXPECT_FALSE(main.incognito);
    EXPECT_FALSE(main.data_directory.has_value());
    EXPECT_FALSE(main.parent.has_value());
}

TEST(ApplicationContext, HoldsTheConfigTheAssetsAndThePackageInformation) {
    // The context should hold this exact asset table, so the lookup below must return the bytes
    // given here.
    shell::AssetTable assets({{"/index.html", {'o', 'k'}}});
    ApplicationContext context = build_app_context(std::move(assets));

    EXPECT_EQ(context.config.product_name, "Velmorant");
    EXPECT_EQ(context.assets.get("/index.html"), (std::vector<std::uint8_t>{'o', 'k'}));
    // The bundle's rounded 32 px icon: clear in the corner, opaque in the middle.
    ASSERT_TRUE(context.default_window_icon.has_value());
    const platform::WindowIcon& icon = *context.default_window_icon;
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    // Four bytes per pixel: 32 * 32 * 4 = 4096.
    ASSERT_EQ(icon.rgba.size(), 32u * 32 * 4);
    // Index 3 is the alpha byte of the first pixel, the top-left corner.
    EXPECT_EQ(icon.rgba[3], 0);
    // Pixel (16, 16) is 16 * 32 + 16 = 528; its alpha byte is at 528 * 4 + 3 = 2115.
    EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255);
    EXPECT_EQ(context.package_info.name, context.config.product_name);
    // The package version is expected to be the parse of the config's version text, so the two
    // cannot drift apart.
    EXPECT_EQ(parse_semantic_version(context.config.version), context.package_info.version);
    EXPECT_FALSE(context.permissions.app_manifest_declared);
}

}  // namespace
}  // namespace velmorant
