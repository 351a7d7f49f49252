// Linked into the page's build after emscripten's own libraries: the pixel
// ratio the game's canvas is made with is the page's (capped), not the
// screen's own.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    if (Module.dashersPixelRatio) return Module.dashersPixelRatio();
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});
