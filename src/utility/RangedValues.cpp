/*
 * Both rolls pass their bounds to one overloaded random call, where the argument type decides
 * whether the upper bound can come up.
 */
#include "platform/core/Random.h"
#include "utility/RangedFloat.h"
#include "utility/RangedInt.h"

namespace EditorExtensions::Data {

float RangedFloat::Roll() const { return Platform::Random::Range(MinValue, MaxValue); }

float RangedInt::Roll() const { return static_cast<float>(Platform::Random::Range(MinValue, MaxValue)); }

}  // namespace EditorExtensions::Data
