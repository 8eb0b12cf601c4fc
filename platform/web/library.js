// The page's side of the browser backend (platform/web/): the calls the C++ sources make,
// handed on to the page's own object (Module.page, web/page.js), which owns every element.
// The calls that wait (the question, the next frame, the next event) sleep through
// Asyncify: the program's loop stays the desktop's loop, and the browser runs between.
mergeInto(LibraryManager.library, {
  zentrivo_page_ask: function(text, title, flags) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.ask(UTF8ToString(text), UTF8ToString(title), flags, wakeUp);
    });
  },
  zentrivo_page_gesture: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.gesture(wakeUp); });
  },
  zentrivo_page_next_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.nextFrame(wakeUp); });
  },
  zentrivo_page_wait: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.waitForEvent(wakeUp); });
  },
  zentrivo_page_wake: function() { Module.page.wake(); },
  zentrivo_page_fullscreen: function(on) { Module.page.fullscreen(!!on); },
  zentrivo_page_cursor: function(shown) { Module.page.cursor(!!shown); },
  zentrivo_page_keep_awake: function(on) { Module.page.keepAwake(!!on); },
  zentrivo_page_hold_still: function() { Module.page.holdStill(); },
  zentrivo_page_ending: function(text) { Module.page.ending(UTF8ToString(text)); },
  zentrivo_page_run_ended: function(status) { Module.page.runEnded(status); },
  zentrivo_page_link__deps: ['malloc'],
  zentrivo_page_link: function() { var text = Module.page.link();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy; },
});
