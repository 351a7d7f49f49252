/*
 * Builds the text that traces show for a signal's payload. One template picks the format by type
 * at compile time and calls itself for the parts of vectors and bounds, while two overloads join
 * the values of multi-value records. Everything is appended to the caller's string, so nested
 * calls build up one text.
 */
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/signals/NonAllocTruple.h"
#include "framework/signals/NonAllocTuple.h"
#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace Platform {
class Object;
}

namespace SignalsFramework {

// Text of a named object behind a pointer (its scene object's name), or a
// placeholder for plain data.
std::string DescribeObject(const void* address, const Platform::Object* object);

// Short text of a payload for traces. Game records can add overloads of
// `AppendSummary(std::string&, const T&)` in their own namespace.
template <class T>
void AppendSummary(std::string& out, const T& value) {
  // Must come before the integral test, since bool is an integral type and would print as 1 or 0.
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    char buf[32];
    // Gives "1.500" for 1.5; text beyond 31 characters is cut off, which takes a value of very
    // large magnitude.
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
    out += buf;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    out += '"';
    out += value;
    out += '"';
  } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
    AppendSummary(out, value.x);
    out += ',';
    AppendSummary(out, value.y);
  } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
    AppendSummary(out, value.x);
    out += ',';
    AppendSummary(out, value.y);
    out += ',';
    AppendSummary(out, value.z);
  } else if constexpr (std::is_same_v<T, Platform::Bounds>) {
    AppendSummary(out, value.center);
    out += '/';
    AppendSummary(out, value.extents);
  } else if constexpr (std::is_pointer_v<T>) {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    // A dynamic_cast needs a polymorphic source type, so pointers to other types pass a null
    // object and show as "object" or "null".
    if constexpr (std::is_polymorphic_v<Pointee>)
      out += DescribeObject(value, dynamic_cast<const Platform::Object*>(value));
    else
      out += DescribeObject(value, nullptr);
  } else {
    // Reached by a type that has neither a branch here nor an overload of its own.
    out += "{}";
  }
}

template <class T, class T1>
void AppendSummary(std::string& out, const NonAllocTuple<T, T1>& v) {
  AppendSummary(out, v.X1);
  out += "; ";
  AppendSummary(out, v.X2);
}

// Values true, 2 and 0.5 give "true; 2; 0.500".
template <class T, class T1, class T2>
void AppendSummary(std::string& out, const NonAllocTruple<T, T1, T2>& v) {
  AppendSummary(out, v.X1);
  out += "; ";
  AppendSummary(out, v.X2);
  out += "; ";
  AppendSummary(out, v.X3);
}

}  // namespace SignalsFramework
