#pragma once
// The dictionary of saved and configuration records: entries in the order they were added,
// stored as the two parallel lists "keys" and "values". A record read back is filled pairwise up
// to the shorter list; a key found twice keeps its later value.
#include "engine/storage/serialized_dictionary.hpp"

namespace glasspin {

template <class K, class V>
using SerializedDictionary = engine::SerializedDictionary<K, V>;

}  // namespace glasspin
