// What a draw's set-up makes from a format or a channel mask (decoding and encoding tables,
// the checks of the vector spans), made once per thread and key and copied from then on: a
// frame sets up dozens of draws over the same few formats. Internal to platform/.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::detail {

// The value `make(key)` gives, remembered for the keys this call site last saw. `make` is a
// lambda written at the call site: its type, unique to the site, keeps each site's store apart.
template <class Key, class Make>
auto rememberedFor(const Key& key, Make make) {
  using Value = decltype(make(key));
  struct Entry {
    Key key;
    Value value;
  };
  constexpr std::size_t kKept = 16;  // a set-up sees a handful of formats; past these, start again
  thread_local std::vector<Entry> entries;
  for (const Entry& entry : entries)
    if (entry.key == key) return entry.value;
  if (entries.size() == kKept) entries.clear();
  entries.push_back(Entry{key, make(key)});
  return entries.back().value;
}

}  // namespace platform::detail
