/*
 * Builds the log text for an exception caught by an update pass, rethrowing it to learn its
 * message and type.
 */
#include "framework/update/UpdateRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace UpdateSys {
namespace {
std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

std::string DescribeUpdateFailure(const char* prefix, std::exception_ptr error) {
  // C++ exceptions carry no stack trace; the exception's type stands in for it.
  std::string message;
  std::string stack;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    message = ex.what();
    stack = "at " + Demangle(typeid(ex).name());
  } catch (...) {
    message = "unknown exception";
    // Reaches the type of a thrown value that is not a std::exception, such as an int; it works
    // only while the exception is being handled.
    const std::type_info* t = abi::__cxa_current_exception_type();
    stack = "at " + (t ? Demangle(t->name()) : std::string("?"));
  }
  return std::string(prefix) + message + " Stack: " + stack;
}

}  // namespace UpdateSys
