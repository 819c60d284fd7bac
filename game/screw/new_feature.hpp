#pragma once
// The win popup's progress toward the next feature: how many levels of the stretch up to the
// next feature unlock are done, as "{0}/{1}" and a bar, with the feature's icon.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace glasspin {

class NewFeature : public engine::Component {
public:
    engine::Handle<engine::Text> progressTmp;
    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::GameObject> parentobject;
    int nextFeatureIndex = -1;
    int max = 0;
    int progress = 0;

    // For the level just won (the record's level index, not raised yet).
    void Initialize();
    void Initialize(int levelIndex);
};

}  // namespace glasspin
