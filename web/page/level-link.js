// A level carried in a page address: "#level=DATA", DATA being the level file's JSON as
// base64url without padding. The fragment never reaches a server, and the game checks what it
// decodes as it checks content, so a link can only ever be a level or a refusal.
var StackSiegeLevelLink = (function () {
  'use strict';

  // Far above any level the editor makes (a 1,000-floor tower is about 100 kB); the game's
  // content check holds every file to 16 MB.
  var MAX_DATA_CHARACTERS = 24 * 1024 * 1024;

  function refusal(why) {
    return new Error('stacksiege: #level: ' + why);
  }

  // The bytes of DATA, or an error naming what is wrong with it.
  function decode(data) {
    if (data.length > MAX_DATA_CHARACTERS) throw refusal('the link is too long to be a level');
    var bad = data.search(/[^A-Za-z0-9_-]/);
    if (bad >= 0) {
      throw refusal("'" + data.charAt(bad).replace(/[^\x21-\x7e]/, '?') + "' at " + (bad + 1) +
                    ' is not base64url');
    }
    if (data.length % 4 === 1) throw refusal('the text stops in the middle of a character');
    if (data.length === 0) throw refusal('the link holds no level');
    var text = atob(data.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // DATA for the text of a level file (UTF-8).
  function encode(text) {
    var bytes = new TextEncoder().encode(text);
    var binary = '';
    var CHUNK = 0x8000;
    for (var i = 0; i < bytes.length; i += CHUNK)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The level's bytes when a page address's fragment carries one, null when it carries none.
  function fromFragment(hash) {
    var fragment = (hash || '').replace(/^#/, '');
    if (!fragment) return null;
    var found = null;
    fragment.split('&').forEach(function (part) {
      if (part.startsWith('level=')) found = part.slice('level='.length);
    });
    return found === null ? null : decode(found);
  }

  return { decode: decode, encode: encode, fromFragment: fromFragment };
})();
