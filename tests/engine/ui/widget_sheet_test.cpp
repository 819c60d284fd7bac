// Renders a sheet of every widget in the game's look (a mock settings popup over the background)
// headless to ui_widget_sheet.png in the working directory, and checks the picture is there.
#include <SDL.h>

#include <filesystem>
#include <set>

#include "engine/render/renderer.hpp"
#include "ui_fixture.hpp"
#include "widget_sheet.hpp"

using namespace engine;

namespace {

using ui_test::Sheet;

struct SheetFixture : ui_test::UiFixture {
    std::unique_ptr<HeadlessRenderer> renderer;
    void SetUp() override {
        UiFixture::SetUp();
        renderer = HeadlessRenderer::Create(720, 1280);
        ASSERT_NE(renderer, nullptr);
        Ui::SetRenderer(renderer.get());
        Ui::SetDrawingEnabled(false);
    }
    void TearDown() override {
        Ui::SetRenderer(nullptr);
        // The renderer goes before the engine: nothing may draw into it any more.
    }
    std::uint32_t At(Vector2 p) const { return renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

TEST_F(SheetFixture, RendersTheWidgetSheet) {
    Canvas* canvas = MakeCanvas();
    Sheet s = ui_test::BuildSheet(canvas);
    Frames(2);
    // Focus the field and type into it, scroll the list a little, as a player would.
    ScriptedInput::Tap(CenterOf(s.name->rectTransform()));
    Frames(2);
    ScriptedInput::Type("Screw Master");
    Frames(1);
    s.list->SetVerticalNormalizedPosition(1.0f);
    Frames(1);

    Ui::SetDrawingEnabled(true);
    Frames(1);
    const std::string path = "ui_widget_sheet.png";
    ASSERT_TRUE(renderer->SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
    EXPECT_GT(Ui::LastDrawCount(), 60);
    EXPECT_EQ(s.name->GetText(), "Screw Master");

    // Not blank: many colours, and the right ones in the right places.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 1280; y += 7)
        for (int x = 0; x < 720; x += 7) colours.insert(renderer->PixelAt(x, y));
    EXPECT_GT(colours.size(), 300u);

    const std::uint32_t panel = At(s.panel->rectTransform()->ScreenRect().At(0.5f, 0.985f));
    EXPECT_GT(Red(panel), 245);
    EXPECT_GT(Green(panel), 245);
    EXPECT_GT(Blue(panel), 245);
    const std::uint32_t play = At(s.play->rectTransform()->ScreenRect().At(0.12f, 0.3f));
    EXPECT_GT(Green(play), Red(play) + 60);
    EXPECT_GT(Green(play), Blue(play) + 30);
    const std::uint32_t later = At(s.later->rectTransform()->ScreenRect().At(0.12f, 0.3f));
    EXPECT_GT(Blue(later), Red(later) + 80);
    const Rect header = s.title->gameObject()->Parent()->GetComponent<RectTransform>()->ScreenRect();
    const std::uint32_t orange = At(header.At(0.06f, 0.5f));
    EXPECT_GT(Red(orange), 200);
    EXPECT_LT(Blue(orange), 120);
    const std::uint32_t corner = At({2, 1278});
    EXPECT_GT(Blue(corner), Red(corner));  // the blue-violet background
}

}  // namespace
