/*
 * Holds a callback that makes a file's bytes, together with the file's name, and saves the result
 * as a browser download in an Emscripten build.
 */
#include "platform/replay/ReplayOffer.h"

#include <utility>

#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform {
namespace {
struct OfferState {
  std::function<std::vector<std::uint8_t>()> source;
  std::string fileName;
};
OfferState& TheOffer() {
  static OfferState s;
  return s;
}
}  // namespace

// Asked of the page once and remembered; a script run without a window and a document counts as no
// page.
bool ReplayOffer::offered() {
#ifdef __EMSCRIPTEN__
  // clang-format off
  static const bool page = EM_ASM_INT({ return typeof window !== "undefined" && typeof document !== "undefined"; }) != 0;
  // clang-format on
  return page;
#else
  return false;
#endif
}

void ReplayOffer::SetSource(std::function<std::vector<std::uint8_t>()> source, std::string fileName) {
  TheOffer().source = std::move(source);
  TheOffer().fileName = std::move(fileName);
}

bool ReplayOffer::Download() {
  // The source is called on each Download, so the bytes are made afresh, and one not set counts as
  // empty. The script below copies them with slice, so the download does not depend on this
  // vector.
  const std::vector<std::uint8_t> bytes = TheOffer().source ? TheOffer().source() : std::vector<std::uint8_t>{};
  if (bytes.empty()) {
    Log::Warning("ReplayOffer:: no match has ended yet; there is no replay to download");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // clang-format off
  EM_ASM({
    var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {type: "application/octet-stream"});
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString($2);
    document.body.appendChild(link);
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
  }, bytes.data(), bytes.size(), TheOffer().fileName.c_str());
  // clang-format on
  return true;
#else
  return false;
#endif
}

void ReplayOffer::Reset() { TheOffer() = OfferState{}; }

}  // namespace Platform
