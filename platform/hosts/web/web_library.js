// The browser functions that the web backend calls (platform/hosts/web/web_page.h): each hands on to
// the page (web_page.js). The waits suspend the program until the page resolves them.
mergeInto(LibraryManager.library, {
  pellarune_show_frame: function (rgba, rects, count) { PellarunePage.showFrame(rgba, rects, count); },
  pellarune_wait_for_key: function (timeoutMs) {
    return Asyncify.handleAsync(function () { return PellarunePage.waitForKey(timeoutMs); });
  },
  pellarune_sleep: function (milliseconds) {
    return Asyncify.handleAsync(function () { return PellarunePage.sleep(milliseconds); });
  },
  pellarune_yield: function () {
    return Asyncify.handleAsync(function () { return PellarunePage.yieldToBrowser(); });
  },
  pellarune_yield_until_shown: function () {
    return Asyncify.handleAsync(function () { return PellarunePage.yieldUntilShown(); });
  },
  pellarune_audio_rate: function () { return PellarunePage.speaker.rate(); },
  pellarune_audio_rendered: function () { return PellarunePage.speaker.rendered(); },
  pellarune_audio_buffer: function () { return PellarunePage.speaker.bufferSamples(); },
  pellarune_audio_tone: function (stamp, hertz) { PellarunePage.speaker.tone(stamp, hertz); },
  pellarune_audio_silence: function () { PellarunePage.speaker.silence(); },
  pellarune_ended: function () { PellarunePage.ended(); },
  pellarune_mode: function (graphics) { PellarunePage.mode(graphics !== 0); },
  // Told at every key: copied as the typed array it is (an Array built from it costs more).
  pellarune_situation: function (situation) {
    PellarunePage.situation(HEAP32.slice(situation >> 2, (situation >> 2) + 9));
  },
  pellarune_news: function (news, boxes) { PellarunePage.news(news, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 8)); },
  pellarune_ask: function (question, length, milliseconds) {
    PellarunePage.ask(UTF8ToString(question, length), milliseconds);
  },
  pellarune_store_claim: function (name, why, whyBytes) {
    return Asyncify.handleAsync(function () {
      return PellarunePage.store.claim(UTF8ToString(name)).then(function (reason) {
        stringToUTF8(reason, why, whyBytes);
        return reason ? 1 : 0;
      });
    });
  },
  pellarune_sound_kept: function () { return PellarunePage.soundKept() ? 1 : 0; },
  pellarune_sound_changed: function (on) { PellarunePage.soundChanged(on !== 0); },
  pellarune_marks_changed: function (on) { PellarunePage.marksChanged(on !== 0); },
  pellarune_store_length: function () { return PellarunePage.store.length(); },
  pellarune_store_copy: function (bytes) { PellarunePage.store.copy(HEAPU8, bytes); },
  pellarune_store_write: function (bytes, length, why, whyBytes) {
    const reason = PellarunePage.store.write(UTF8ToString(bytes, length));
    stringToUTF8(reason, why, whyBytes);
    return reason ? 1 : 0;
  },
  pellarune_store_append: function (bytes, length, why, whyBytes) {
    const reason = PellarunePage.store.append(UTF8ToString(bytes, length));
    stringToUTF8(reason, why, whyBytes);
    return reason ? 1 : 0;
  },
  pellarune_store_discard: function () { PellarunePage.store.discard(); },
  pellarune_store_set_aside: function (kept, key, keyBytes) {
    const aside = PellarunePage.store.setAside(kept);
    stringToUTF8(aside.key || aside.reason, key, keyBytes);
    return aside.key ? 0 : 1;
  },
  pellarune_store_read_beside: function (name) { return PellarunePage.store.readBeside(UTF8ToString(name)); },
  pellarune_store_copy_beside: function (bytes) { PellarunePage.store.copyBeside(HEAPU8, bytes); },
  pellarune_store_write_beside: function (name, bytes, length, why, whyBytes) {
    const reason = PellarunePage.store.writeBeside(UTF8ToString(name), UTF8ToString(bytes, length));
    stringToUTF8(reason, why, whyBytes);
    return reason ? 1 : 0;
  },
  pellarune_show_status: function (before, playedMs, after) {
    PellarunePage.showStatus(UTF8ToString(before), playedMs, UTF8ToString(after));
  },
});
