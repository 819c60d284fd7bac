/*
 * Builds the skeletons that SkeletonAnimation plays, and finds their parts, animations and skins
 * by name. The builder is chained and order matters: drawings go to the last part added, Hide to
 * the last skin, and keys and events to the last animation, with keys also needing a Timeline call
 * first. Parents and hidden or keyed parts must already be defined, as names become indices at
 * once. Mistakes in the chain are logged and it goes on; Build then hands over the finished data.
 */
#include "engine/anim/skeleton_data.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The first match wins, so a later item with the same name can be reached only by its index.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::FindPart(std::string_view name) const { return IndexByName(parts_, name); }
int SkeletonData::FindAnimation(std::string_view name) const { return IndexByName(animations_, name); }
int SkeletonData::FindSkin(std::string_view name) const { return IndexByName(skins_, name); }

// Only names change in the copy, so the indices that timelines and hidden parts hold stay right.
// Pairs are applied in turn to the current names: a to b and then b to c ends with c. A name that
// matches nothing is skipped in silence.
std::shared_ptr<const SkeletonData> SkeletonData::Renamed(const SkeletonData& base, std::string name,
                                                          std::span<const Rename> skins,
                                                          std::span<const Rename> animations) {
    auto copy = std::make_shared<SkeletonData>(base);
    copy->name_ = std::move(name);
    for (const Rename& r : skins)
        for (SkeletonSkin& skin : copy->skins_)
            if (skin.name == r.first) skin.name = std::string(r.second);
    for (const Rename& r : animations)
        for (SkeletonAnimationData& animation : copy->animations_)
            if (animation.name == r.first) animation.name = std::string(r.second);
    return copy;
}

const SkeletonAnimationData* SkeletonData::Animation(std::string_view name) const {
    const int i = FindAnimation(name);
    return i < 0 ? nullptr : &animations_[static_cast<std::size_t>(i)];
}

// ---- builder ----

SkeletonData::Builder::Builder(std::string name) : data_(std::make_unique<SkeletonData>()) {
    data_->name_ = std::move(name);
}

SkeletonPart* SkeletonData::Builder::CurrentPart() {
    if (data_->parts_.empty()) {
        Log::Error("Skeleton '" + data_->name_ + "': a drawing came before any part; it was left out");
        return nullptr;
    }
    return &data_->parts_.back();
}

SkeletonAnimationData* SkeletonData::Builder::CurrentAnimation() {
    if (data_->animations_.empty()) {
        Log::Error("Skeleton '" + data_->name_ + "': a key or event came before any animation; it was left out");
        return nullptr;
    }
    return &data_->animations_.back();
}

SkeletonData::Builder& SkeletonData::Builder::Part(std::string name, std::string_view parent, PartPose setup) {
    SkeletonPart p;
    p.name = std::move(name);
    p.setup = setup;
    if (!parent.empty()) {
        // Looked up before the part is added, so a parent's index is lower than its child's, which
        // ComputeWorld depends on.
        p.parent = data_->FindPart(parent);
        if (p.parent < 0)
            Log::Error("Skeleton '" + data_->name_ + "': part '" + p.name + "' has unknown parent '" +
                       std::string(parent) + "'; it hangs from the root");
    }
    if (data_->FindPart(p.name) >= 0) Log::Error("Skeleton '" + data_->name_ + "': part '" + p.name + "' is defined twice");
    data_->parts_.push_back(std::move(p));
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Draw(PartDrawFn draw) {
    if (SkeletonPart* p = CurrentPart()) p->draw = std::move(draw);
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Drawable(std::string name, Vector2 size) {
    if (SkeletonPart* p = CurrentPart()) {
        p->drawable = std::move(name);
        p->drawableSize = size;
    }
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Skin(std::string name, std::vector<Color> colors) {
    data_->skins_.push_back({std::move(name), std::move(colors), {}});
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Hide(std::string_view part) {
    if (data_->skins_.empty()) {
        Log::Error("Skeleton '" + data_->name_ + "': Hide came before any skin; it was left out");
        return *this;
    }
    const int i = data_->FindPart(part);
    if (i < 0) Log::Error("Skeleton '" + data_->name_ + "': a skin hides unknown part '" + std::string(part) + "'");
    else data_->skins_.back().hiddenParts.push_back(i);
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Animation(std::string name, float duration, bool loop) {
    // A repeated name is still added and takes the keys that follow, but lookups find the first
    // one.
    if (data_->FindAnimation(name) >= 0)
        Log::Error("Skeleton '" + data_->name_ + "': animation '" + name + "' is defined twice");
    SkeletonAnimationData a;
    a.name = std::move(name);
    a.duration = std::max(0.0f, duration);
    a.loop = loop;
    data_->animations_.push_back(std::move(a));
    // Keys need a new Timeline call now; the old index belongs to the previous animation's list.
    timeline_ = -1;
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Timeline(std::string_view part, PartProperty property) {
    SkeletonAnimationData* a = CurrentAnimation();
    if (!a) return *this;
    const int p = data_->FindPart(part);
    if (p < 0) {
        Log::Error("Skeleton '" + data_->name_ + "': animation '" + a->name + "' keys unknown part '" +
                   std::string(part) + "'; its keys are left out");
        // Keeps the keys that follow out of the timeline chosen before.
        timeline_ = -1;
        return *this;
    }
    // Choosing the same part and property again adds to the same timeline; with two, the later
    // would overwrite the earlier in ApplyEntry.
    for (std::size_t i = 0; i < a->timelines.size(); ++i)
        if (a->timelines[i].part == p && a->timelines[i].property == property) {
            timeline_ = static_cast<int>(i);
            return *this;
        }
    a->timelines.push_back({p, property, {}});
    timeline_ = static_cast<int>(a->timelines.size()) - 1;
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Key(float time, Vector2 value, KeyCurve curve) {
    SkeletonAnimationData* a = CurrentAnimation();
    if (!a || timeline_ < 0) return *this;
    // Times below 0 are raised to 0, but those past the animation's duration are kept.
    a->timelines[static_cast<std::size_t>(timeline_)].keys.Add(std::max(0.0f, time), Vector3(value), curve);
    return *this;
}

SkeletonData::Builder& SkeletonData::Builder::Key(float time, float value, KeyCurve curve) {
    // Both axes get the value: scale becomes uniform, and rotation and alpha read only x.
    return Key(time, Vector2{value, value}, curve);
}

SkeletonData::Builder& SkeletonData::Builder::Event(float time, std::string name, int intValue, float floatValue) {
    if (SkeletonAnimationData* a = CurrentAnimation()) {
        // With a duration of 1, an event at 1.3 moves to 1 and fires at the end of the pass, where
        // it would otherwise never be reached.
        const float t = std::clamp(time, 0.0f, a->duration);
        // Keeps the list sorted, which FireEvents needs to stop early. Events with equal times
        // stay in the order they were added.
        auto at = std::upper_bound(a->events.begin(), a->events.end(), t,
                                   [](float v, const SkeletonEventData& e) { return v < e.time; });
        a->events.insert(at, SkeletonEventData{t, std::move(name), intValue, floatValue});
    }
    return *this;
}

// Moves the data out, so this is the builder's last call; building again logs an error and gives
// null.
std::shared_ptr<const SkeletonData> SkeletonData::Builder::Build() {
    if (!data_) {
        Log::Error("A skeleton builder was built twice");
        return nullptr;
    }
    // A skeleton always has a skin to draw with.
    if (data_->skins_.empty()) data_->skins_.push_back({"default", {}, {}});
    return std::shared_ptr<const SkeletonData>(std::move(data_));
}

}  // namespace engine
