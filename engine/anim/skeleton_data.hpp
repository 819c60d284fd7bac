#pragma once
// A skeleton template: named parts (each a bone with what it draws), named animations that key
// the parts' transforms, and skins that recolour the drawing or hide parts. Shared by every
// SkeletonAnimation that shows it.
//
// Coordinates are pixels with y down, like the renderer's; a part's position is its pivot in its
// parent's space, and its drawing is made around that pivot.
//
//   auto box = SkeletonData::Builder("box")
//       .Part("body").Draw(DrawBody)
//       .Part("lid", "body", {{0, -60}}).Draw(DrawLid)
//       .Skin("pink", {Palette::ScrewPink, Palette::ScrewYellow})
//       .Animation("burst", 1.0f, false)
//           .Timeline("lid", PartProperty::Position).Key(0, Vector2{0, -60}).Key(0.4f, Vector2{0, -260}, Ease::OutCubic)
//           .Event(0.2f, "pop")
//       .Build();
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/key_track.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Renderer;

enum class PartProperty : std::uint8_t { Position, Rotation, Scale, Alpha };

struct PartPose {
    Vector2 position{};
    float rotation = 0;  // degrees, clockwise on screen
    Vector2 scale{1, 1};
    float alpha = 1;
};

struct SkeletonSkin {
    std::string name;
    std::vector<Color> colors;  // read by the part drawings by slot
    std::vector<int> hiddenParts;

    Color ColorAt(int slot, Color fallback) const {
        return slot >= 0 && slot < static_cast<int>(colors.size()) ? colors[static_cast<std::size_t>(slot)] : fallback;
    }
    bool Hides(int part) const {
        for (int p : hiddenParts)
            if (p == part) return true;
        return false;
    }
};

// What a part's drawing gets: the skin, the tint (white at the part's alpha times the
// skeleton's colour) and a running clock for shimmer that needs no keys.
struct PartDrawContext {
    const SkeletonSkin* skin = nullptr;
    Color tint = Color::White();
    float time = 0;

    Color Tinted(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
    Color SkinColor(int slot, Color fallback = Color::White()) const {
        return Tinted(skin ? skin->ColorAt(slot, fallback) : fallback);
    }
};

using PartDrawFn = std::function<void(Renderer&, const PartDrawContext&)>;

struct SkeletonPart {
    std::string name;
    int parent = -1;  // always before the part itself, so one pass in order poses them all
    PartPose setup;
    PartDrawFn draw;
    std::string drawable;  // or a named drawable of this size, centred on the pivot
    Vector2 drawableSize{};
};

struct SkeletonTimeline {
    int part = 0;
    PartProperty property = PartProperty::Position;
    KeyTrack keys;
};

struct SkeletonEventData {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    bool loop = false;  // how it plays when no loop flag is given
    std::vector<SkeletonTimeline> timelines;
    std::vector<SkeletonEventData> events;  // in time order
};

class SkeletonData {
public:
    class Builder;

    const std::string& Name() const { return name_; }
    const std::vector<SkeletonPart>& Parts() const { return parts_; }
    const std::vector<SkeletonAnimationData>& Animations() const { return animations_; }
    const std::vector<SkeletonSkin>& Skins() const { return skins_; }
    // -1 when unknown.
    int FindPart(std::string_view name) const;
    int FindAnimation(std::string_view name) const;
    int FindSkin(std::string_view name) const;
    const SkeletonAnimationData* Animation(std::string_view name) const;

    // A copy of `base` whose skins and animations answer to other names, given as (old, new)
    // pairs; names not listed keep theirs. For content that expects its own names on stock art.
    using Rename = std::pair<std::string_view, std::string_view>;
    static std::shared_ptr<const SkeletonData> Renamed(const SkeletonData& base, std::string name,
                                                       std::span<const Rename> skins,
                                                       std::span<const Rename> animations);

private:
    std::string name_;
    std::vector<SkeletonPart> parts_;
    std::vector<SkeletonAnimationData> animations_;
    std::vector<SkeletonSkin> skins_;
};

// Each call adds to the part, skin, animation or timeline begun last.
class SkeletonData::Builder {
public:
    explicit Builder(std::string name);

    // `parent` must already be a part ("" for none).
    Builder& Part(std::string name, std::string_view parent = {}, PartPose setup = {});
    Builder& Draw(PartDrawFn draw);
    Builder& Drawable(std::string name, Vector2 size);

    Builder& Skin(std::string name, std::vector<Color> colors);
    // The current skin does not show this part (nor its drawing; children still show).
    Builder& Hide(std::string_view part);

    Builder& Animation(std::string name, float duration, bool loop);
    Builder& Timeline(std::string_view part, PartProperty property);
    Builder& Key(float time, float value, KeyCurve curve = {});
    Builder& Key(float time, Vector2 value, KeyCurve curve = {});
    Builder& Event(float time, std::string name, int intValue = 0, float floatValue = 0);

    std::shared_ptr<const SkeletonData> Build();

private:
    SkeletonPart* CurrentPart();
    SkeletonAnimationData* CurrentAnimation();

    std::unique_ptr<SkeletonData> data_;
    int timeline_ = -1;
};

}  // namespace engine
