#pragma once
// For the UI's layout pass: what a layout group or content size fitter read and wrote when it
// last ran, kept so that it runs again only when something differs.
//
// A key is the run's inputs (or outputs) written out word by word, floats as their bits, so two
// keys are equal exactly when every value is. Game code writes the inputs (a text's string, a
// group's spacing, a layout element's sizes) as plain fields, so nothing marks them dirty: the
// pass builds the keys afresh and compares them instead.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::detail {

class LayoutKey {
public:
    void Clear() { words_.clear(); }
    void AddWord(std::uint32_t w) { words_.push_back(w); }
    void AddBool(bool b) { AddWord(b ? 1u : 0u); }
    void AddInt(int v) { AddWord(static_cast<std::uint32_t>(v)); }
    void AddFloat(float v) { AddWord(std::bit_cast<std::uint32_t>(v)); }
    void AddVector(Vector2 v) {
        AddFloat(v.x);
        AddFloat(v.y);
    }
    void AddPointer(const void* p) {
        const auto u = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        AddWord(static_cast<std::uint32_t>(u));
        AddWord(static_cast<std::uint32_t>(u >> 32));
    }
    void AddText(std::string_view s) {
        AddWord(static_cast<std::uint32_t>(s.size()));
        const std::size_t at = words_.size();
        words_.resize(at + (s.size() + 3) / 4);  // zeros, so the last word's spare bytes are 0
        if (!s.empty()) std::memcpy(words_.data() + at, s.data(), s.size());
    }
    // Reuses this key's memory: a key that stays the same length allocates nothing.
    void CopyFrom(const LayoutKey& other) { words_.assign(other.words_.begin(), other.words_.end()); }
    bool operator==(const LayoutKey& other) const = default;

private:
    std::vector<std::uint32_t> words_;
};

// Per axis: the inputs a run saw before it ran and what it had written when it was done. Both the
// same again means running it once more would write the same values over themselves.
struct LayoutMemo {
    LayoutKey in[2], out[2];
    std::uint64_t epoch[2] = {0, 0};  // the layout epoch of that run; 0: never ran
    std::uint64_t pass = 0;           // the last pass it ran in
};

}  // namespace engine::detail
