// The page around the game: the canvas and its whole-factor size, full screen,
// level texts in DejaVu Sans through a canvas, the player's files in IndexedDB,
// user levels dropped on the page or chosen, a level from a #level= link, and
// the share button. The game's program (orvel.js) calls the `orvel` functions.
"use strict";

const FONT_PX = 8 * 96 / 72;  // an 8-point font on a 96 dpi screen, as the desktop game
const FONT_NAME = "OrvelDejaVuSans";
const PLAYER = "/player";
const LINKED = "/tmp/linked.map";
const SCREEN_INTRO = 12;  // the level intro, where a user level can be shared

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const note = document.getElementById("note");
const stage = document.getElementById("stage");

var orvel = {
  steppedClock: new URLSearchParams(location.search).has("test"),
  ready: false,
  ended_: false,

  showFrame(rgba) {
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), 320, 240), 0, 0);
    orvel.textRows = orvel.pendingTextRows;
    orvel.pendingTextRows = [];
  },
  // The rows of the level texts on the frame shown ([top, height] each): the
  // browser test compares the frame outside them.
  textRows: [],
  pendingTextRows: [],
  setFullScreen(on) {
    if (on && !document.fullscreenElement)
      stage.requestFullscreen().catch(() => Module._orvel_full_screen_left());
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  },
  showCursor(on) { canvas.style.cursor = on ? "" : "none"; },
  message(caption, text) {
    console.log("message: " + caption + ": " + text);
    if (!orvel.steppedClock) alert(text);
  },
  ended() {
    orvel.ended_ = true;
    syncFiles();
    note.textContent = "ORVEL has ended. Reload the page to play again.";
  },

  // Level texts: each glyph at its whole-pixel advance, ink where it covers at
  // least half a pixel.
  glyphs: new Map(),
  textContext: null,
  metrics: null,
  textSetUp() {
    if (orvel.textContext) return;
    const c = document.createElement("canvas");
    orvel.textContext = c.getContext("2d", { willReadFrequently: true });
    orvel.textContext.font = FONT_PX + "px " + FONT_NAME;
    const m = orvel.textContext.measureText("Jg");
    orvel.metrics = { ascent: Math.ceil(m.fontBoundingBoxAscent), descent: Math.ceil(m.fontBoundingBoxDescent) };
  },
  advance(ch) {
    let a = orvel.glyphs.get(ch);
    if (a === undefined) {
      // The desktop's hinted font rounds most advances up: ceil(w - 0.25) gives
      // its whole-pixel advance for nearly every glyph of DejaVu Sans (of the
      // level texts' lines, about two in three come out exactly as wide as on
      // the desktop and the rest within a pixel: the desktop also kerns).
      a = Math.max(0, Math.ceil(orvel.textContext.measureText(ch).width - 0.25));
      orvel.glyphs.set(ch, a);
    }
    return a;
  },
  textWidth(text) {
    orvel.textSetUp();
    let w = 0;
    for (const ch of text) w += orvel.advance(ch);
    return w;
  },
  textHeight() {
    orvel.textSetUp();
    return orvel.metrics.ascent + orvel.metrics.descent;
  },
  textMask(text, mask, width, height, y) {
    orvel.textSetUp();
    orvel.pendingTextRows.push([y, height]);
    const c = orvel.textContext.canvas;
    if (c.width < width || c.height < height) {
      c.width = Math.max(c.width, width);
      c.height = Math.max(c.height, height);
    }
    const t = orvel.textContext;
    t.font = FONT_PX + "px " + FONT_NAME;  // a resized canvas forgets its font
    t.clearRect(0, 0, c.width, c.height);
    t.fillStyle = "#000";
    t.textBaseline = "alphabetic";
    let x = 0;
    for (const ch of text) {
      t.fillText(ch, x, orvel.metrics.ascent);
      x += orvel.advance(ch);
    }
    const pixels = t.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) mask[i] = pixels[4 * i + 3] >= 128 ? 1 : 0;
  },
};

// --- sound ------------------------------------------------------------------------
// WebAudio: the samples at their volumes, the music as one looping piece per
// section (music/pieces.json). Browsers let a page sound only after the player
// has pressed a key or clicked: until then the page says so.

const MUSIC_CACHE = 4;  // decoded pieces kept (a decoded minute is about 20 MB)

orvel.audio = {
  context: null,
  pieces: [],          // from music/pieces.json: {order, loopStart, loopEnd}
  decoded: new Map(),  // order -> Promise of an AudioBuffer, the latest used last
  samples: new Map(),  // handle -> AudioBuffer (once decoded)
  playing: new Map(),  // handle -> the sample's source node now sounding
  music: null,         // {order, source}
  musicGain: null,
  wantedOrder: -1,

  open() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    if (!this.context) {
      this.context = new Context();
      this.musicGain = this.context.createGain();
      this.musicGain.connect(this.context.destination);
    }
    this.showNote();
    return true;
  },
  close() {
    this.stopMusic();
    for (const source of this.playing.values()) source.stop();
    this.playing.clear();
    this.samples.clear();
  },
  unlock() {
    if (this.context && this.context.state === "suspended") this.context.resume().then(() => this.showNote());
  },
  showNote() {
    const waiting = this.context && this.context.state === "suspended";
    if (waiting) note.textContent = "Sound starts with your first key or click.";
    else if (note.textContent.startsWith("Sound starts")) note.textContent = "";
  },
  pieceCount() { return this.pieces.length; },

  loadSample(handle, bytes) {
    if (!this.context) return;
    this.context.decodeAudioData(bytes.buffer).then((buffer) => {
      if (!this.samples.has(handle)) this.samples.set(handle, buffer);
    }, () => console.log("sample " + handle + " cannot be decoded"));
  },
  freeSample(handle) {
    const source = this.playing.get(handle);
    if (source) source.stop();
    this.playing.delete(handle);
    this.samples.delete(handle);
  },
  // One playback a sample: a new one takes over from the last.
  playSample(handle, volume, restart) {
    const buffer = this.samples.get(handle);
    if (!buffer || this.context.state !== "running") return;
    const old = this.playing.get(handle);
    if (old && !restart) return;
    if (old) old.stop();
    const source = this.context.createBufferSource(), gain = this.context.createGain();
    source.buffer = buffer;
    gain.gain.value = volume / 100;
    source.connect(gain).connect(this.context.destination);
    source.onended = () => { if (this.playing.get(handle) === source) this.playing.delete(handle); };
    this.playing.set(handle, source);
    source.start();
  },

  piece(order) {
    let p = this.decoded.get(order);
    if (p) this.decoded.delete(order);
    else p = fetch("music/order-" + order + ".ogg").then((r) => r.arrayBuffer())
      .then((bytes) => this.context.decodeAudioData(bytes));
    this.decoded.set(order, p);
    while (this.decoded.size > MUSIC_CACHE) this.decoded.delete(this.decoded.keys().next().value);
    return p;
  },
  stopMusic() {
    if (this.music) this.music.source.stop();
    this.music = null;
  },
  // The section `order` from its start, looping on itself.
  playMusic(order) {
    if (!this.context) return;
    this.wantedOrder = order;
    this.stopMusic();
    const info = this.pieces[order];
    if (!info) return;
    this.piece(order).then((buffer) => {
      if (this.wantedOrder !== order || (this.music && this.music.order === order)) return;
      this.stopMusic();
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.loopStart = info.loopStart;
      source.loopEnd = Math.min(info.loopEnd, buffer.duration);
      source.connect(this.musicGain);
      source.start();
      this.music = { order, source };
    }, () => console.log("music section " + order + " cannot be played"));
  },
  // The game fades by setting the volume tick by tick.
  musicVolume(volume) {
    if (this.musicGain) this.musicGain.gain.setValueAtTime(volume / 100, this.context.currentTime);
  },
};
for (const type of ["keydown", "mousedown", "touchstart"]) addEventListener(type, () => orvel.audio.unlock(), true);

// --- size and full screen ------------------------------------------------------

function fitCanvas() {
  const bar = document.fullscreenElement ? 0 : 40;
  const f = Math.max(1, Math.floor(Math.min(innerWidth / 320, (innerHeight - bar) / 240)));
  canvas.style.width = 320 * f + "px";
  canvas.style.height = 240 * f + "px";
}
addEventListener("resize", fitCanvas);
document.addEventListener("fullscreenchange", () => {
  fitCanvas();
  if (!document.fullscreenElement && orvel.ready) Module._orvel_full_screen_left();
});
document.getElementById("fullscreen").addEventListener("click", (e) => {
  e.currentTarget.blur();  // Space and Enter belong to the game, not to the button
  if (orvel.ready) Module._orvel_toggle_full_screen();
});
fitCanvas();

// --- the player's files ----------------------------------------------------------

let syncing = false;
function syncFiles() {
  if (syncing || !orvel.ready) return;
  syncing = true;
  FS.syncfs(false, () => { syncing = false; });
}
// Settings are saved when the page is hidden or left (a browser tab is never
// closed by the game); high scores and replays are written as the game goes.
function saveAll() {
  if (!orvel.ready || orvel.ended_) return;
  Module._orvel_save_settings();
  syncFiles();
}
document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") saveAll(); });
addEventListener("pagehide", saveAll);
setInterval(syncFiles, 3000);

function bytesFromBase64Url(text) {
  const b64 = text.replace(/-/g, "+").replace(/_/g, "/");
  const raw = atob(b64 + "===".slice((b64.length + 3) % 4));
  return Uint8Array.from(raw, (c) => c.charCodeAt(0));
}
function base64UrlFromBytes(bytes) {
  let raw = "";
  for (const b of bytes) raw += String.fromCharCode(b);
  return btoa(raw).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// A user level dropped or chosen joins the player's levels under its own name.
const MAX_LEVEL_BYTES = 1 << 20;  // level records are a few kilobytes
async function addLevel(file) {
  if (!orvel.ready || !/\.map$/i.test(file.name)) return;
  if (file.size > MAX_LEVEL_BYTES) {
    note.textContent = file.name + " is too large for a level.";
    return;
  }
  const name = file.name.replace(/[^A-Za-z0-9_.-]/g, "_").slice(-32);
  FS.writeFile(PLAYER + "/" + name, new Uint8Array(await file.arrayBuffer()));
  syncFiles();
  note.textContent = "Added " + name + ": find it under the user levels.";
}
stage.addEventListener("dragover", (e) => { e.preventDefault(); stage.classList.add("dropping"); });
stage.addEventListener("dragleave", () => stage.classList.remove("dropping"));
stage.addEventListener("drop", (e) => {
  e.preventDefault();
  stage.classList.remove("dropping");
  for (const f of e.dataTransfer.files) addLevel(f);
});
document.getElementById("levelfile").addEventListener("change", (e) => {
  for (const f of e.target.files) addLevel(f);
  e.target.value = "";
  canvas.focus();
});

// The share button shows on the intro of a user level and copies its link.
const share = document.getElementById("share");
// The file of the user level on screen, "" for a level of the pack.
function userLevelFile() {
  const size = 512, buffer = Module._malloc(size);
  const n = Module._orvel_user_level_file(buffer, size);
  const file = n > 0 ? UTF8ToString(buffer) : "";
  Module._free(buffer);
  return file;
}
setInterval(() => {
  const show = orvel.ready && !orvel.ended_ && Module._orvel_screen() === SCREEN_INTRO && userLevelFile() !== "";
  share.style.display = show ? "inline-block" : "none";
}, 250);
share.addEventListener("click", async (e) => {
  e.currentTarget.blur();
  const file = userLevelFile();
  let bytes = null;
  try { bytes = FS.readFile(file); } catch (err) { return; }
  const name = file.replace(/^.*\//, "");
  const link = location.origin + location.pathname + "#level=" + base64UrlFromBytes(bytes);
  try {
    await navigator.clipboard.writeText(link);
    note.textContent = "Link to " + name + " copied.";
  } catch (err) {
    prompt("Copy this link:", link);
  }
});

// --- the program -----------------------------------------------------------------

var Module = {
  noExitRuntime: true,
  preRun: [() => {
    FS.mkdir(PLAYER);
    FS.mount(IDBFS, {}, PLAYER);
    addRunDependency("player-files");
    FS.syncfs(true, (err) => {
      if (err) console.log("player's files not read: " + err);
      removeRunDependency("player-files");
    });
    const level = /[#&]level=([A-Za-z0-9_-]+)/.exec(location.hash);
    if (level) {
      try { FS.writeFile(LINKED, bytesFromBase64Url(level[1])); } catch (e) { console.log("bad level link"); }
    }
  }],
  postRun: [() => {
    orvel.ready = true;
    note.textContent = "";
    orvel.audio.showNote();
    canvas.focus();
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),
};

// The font and the music's list first: level texts are measured and sections
// counted as soon as the game starts.
(async () => {
  try {
    orvel.audio.pieces = await (await fetch("music/pieces.json")).json();
  } catch (e) {
    console.log("no music: " + e);
  }
  try {
    const face = new FontFace(FONT_NAME, "url(DejaVuSans.ttf)");
    document.fonts.add(await face.load());
  } catch (e) {
    console.log("DejaVu Sans not loaded: level texts use the browser's sans-serif");
  }
  const script = document.createElement("script");
  script.src = "orvel.js";
  document.body.appendChild(script);
})();
