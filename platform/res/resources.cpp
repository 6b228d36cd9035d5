#include "platform/res/resources.h"

#include <map>
#include <utility>

namespace tavro::res {

namespace {
// Function-local so that registrations from static initialisers of any
// translation unit find it constructed.
std::map<std::pair<Type, std::uint16_t>, std::span<const std::uint8_t>>& Table() {
  static std::map<std::pair<Type, std::uint16_t>, std::span<const std::uint8_t>> table;
  return table;
}
}  // namespace

void Register(Type type, std::uint16_t id, std::span<const std::uint8_t> data) { Table()[{type, id}] = data; }

std::span<const std::uint8_t> Find(Type type, std::uint16_t id) {
  auto it = Table().find({type, id});
  return it == Table().end() ? std::span<const std::uint8_t>{} : it->second;
}

}  // namespace tavro::res
