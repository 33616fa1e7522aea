#pragma once
// A dynamic_cast between component types that remembers its answer per dynamic type: whether an object
// of a given class is a T, and where the T sits in it, is the same for every object of that class,
// while a dynamic_cast walks the class hierarchy each time (most dearly when it misses, as looking
// for one kind of component among an object's others mostly does).
//
//   if (auto* image = engine::ComponentCast<Image>(component.get())) ...   // as dynamic_cast<Image*>
//
// The remembered answers are the frame loop's: components are cast on the main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
struct CastAnswer {
    const std::type_info* type = nullptr;  // the dynamic type asked about; null: a free slot
    std::ptrdiff_t offset = 0;             // from the component to its T
    bool is = false;
};
inline constexpr std::size_t kCastSlots = 64;
// One table per target type and static type cast from (the offset is from that type's part of the
// object); a dynamic type's slot is found from its type_info's address.
template <class Target, class Source>
inline CastAnswer castAnswers[kCastSlots];
}  // namespace detail

template <class T, class C>
T* ComponentCast(C* component) {
    using Target = std::remove_cv_t<T>;
    using Source = std::remove_cv_t<C>;
    if (!component) return nullptr;
    Source* from = const_cast<Source*>(component);
    const std::type_info* type = &typeid(*from);
    auto& table = detail::castAnswers<Target, Source>;
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % detail::kCastSlots;
    for (std::size_t probes = 0; probes < detail::kCastSlots; ++probes, i = (i + 1) % detail::kCastSlots) {
        detail::CastAnswer& answer = table[i];
        if (answer.type == type)
            return answer.is ? reinterpret_cast<Target*>(reinterpret_cast<char*>(from) + answer.offset)
                             : nullptr;
        if (!answer.type) {
            Target* cast = dynamic_cast<Target*>(from);
            answer = {type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(from) : 0,
                      cast != nullptr};
            return cast;
        }
    }
    return dynamic_cast<Target*>(from);  // more classes asked about than the table holds
}

}  // namespace engine
