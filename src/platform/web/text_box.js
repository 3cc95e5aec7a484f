// The page's text box for the game's text fields (the player's name), run before the game's code.
// A phone raises its on-screen keyboard only for a focused editable element of the page, and only
// when that element is focused inside the player's own tap, while the game's fields are drawn on
// the canvas. So when a tap ends on a field the game would give the focus to (the game's own hit
// test answers at once), this touchend handler focuses a hidden text box, and the keyboard comes up.
//
// While the game's field has the focus the box holds the field's text (the game sends it after
// each frame that typed into the field or changed it), so the keyboard edits it as its own text:
// characters, deletions, a word the keyboard corrects or a composition as it goes. Whatever the
// box's text becomes is sent to the game as the deletions and characters that turn the old text
// into the new (platform/core/input.h: a backspace character deletes); a paste as its first line,
// and Enter as Return, as on the desktop. The box losing its focus (the keyboard put away) ends the
// field's editing, and the field losing its focus in the game puts the keyboard away. A hardware
// keyboard's keys still reach the game through the window: SDL takes their characters and keeps
// them out of the box, so nothing arrives twice.
(function () {
  "use strict";
  var DELETE = "\b";
  var box = null;
  var shown = "";         // the box's text as last sent or set: what the game's field holds
  var fieldText = "";     // the field's text as the game last sent it
  var composing = false;
  var active = false;     // the game's field has the focus
  var quiet = false;      // a blur the page makes itself, which ends nothing

  function call(name, types, args) {
    return Module.calledRun ? Module.ccall(name, types ? "number" : null, types || [], args || []) : 0;
  }

  function make() {
    box = document.createElement("input");
    box.id = "mz-text-box";
    box.type = "text";
    [["autocomplete", "off"], ["autocapitalize", "off"], ["autocorrect", "off"], ["spellcheck", "false"],
     ["enterkeyhint", "done"], ["aria-label", "Text entry"]].forEach(function (a) { box.setAttribute(a[0], a[1]); });
    // Over the field (where the keyboard's suggestions belong) but unseen and untouchable: the
    // canvas keeps every tap. 16 px text, so a phone does not zoom in on focus.
    box.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;" +
      "opacity:0;color:transparent;background:transparent;caret-color:transparent;font-size:16px;" +
      "pointer-events:none;outline:none";
    box.addEventListener("input", send);
    box.addEventListener("compositionstart", function () { composing = true; });
    box.addEventListener("compositionend", function () {
      composing = false;
      if (!send()) apply(fieldText);  // the field may have cut what the box still shows
    });
    box.addEventListener("paste", function (e) {
      e.preventDefault();
      var text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
      var line = text.split(/[\r\n]/)[0];
      if (active && line) call("mz_text_typed", ["string"], [line]);
    });
    box.addEventListener("keydown", function (e) {
      // A hardware Enter (its key code is the Enter key's) reaches the game through the window; an
      // on-screen keyboard's carries no such code.
      if (e.key !== "Enter" || e.isComposing || composing || e.code === "Enter" || e.code === "NumpadEnter") return;
      e.preventDefault();
      if (active) call("mz_text_return");
    });
    box.addEventListener("blur", function () {
      if (quiet || !active) return;
      active = false;
      call("mz_text_closed");
    });
    document.body.appendChild(box);
  }

  // Sends the box's edit since `shown`; true when there was one.
  function send() {
    if (!active) return false;
    var was = Array.from(shown), now = Array.from(box.value), same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) same++;
    var edit = DELETE.repeat(was.length - same) + now.slice(same).join("");
    shown = box.value;
    if (edit) call("mz_text_typed", ["string"], [edit]);
    return edit !== "";
  }

  // Puts the field's text in the box (never inside a composition, which that would break).
  function apply(text) {
    fieldText = text;
    if (!box || composing) return;
    if (box.value !== text) box.value = text;
    shown = text;
    if (document.activeElement === box) box.setSelectionRange(text.length, text.length);
  }

  function blurQuietly() {
    if (!box || document.activeElement !== box) return;
    quiet = true;
    box.blur();
    quiet = false;
  }

  Module.mzTextBox = {
    // A field took the focus: its text, and its place in drawable pixels from the top left.
    begin: function (text, x, y, w, h) {
      if (!box) make();
      var c = Module.canvas, r = c.getBoundingClientRect(), k = r.width / c.width;
      box.style.left = (r.left + x * k) + "px";
      box.style.top = (r.top + y * k) + "px";
      box.style.width = Math.max(1, w * k) + "px";
      box.style.height = Math.max(1, h * k) + "px";
      active = true;
      apply(text);
    },
    show: apply,
    end: function () {
      active = false;
      blurQuietly();
    },
  };

  document.addEventListener("touchend", function (e) {
    var t = e.changedTouches && e.changedTouches[0], c = Module.canvas;
    if (!t || !c || t.target !== c) return;
    var r = c.getBoundingClientRect();
    if (!r.width || !r.height) return;
    var x = (t.clientX - r.left) * c.width / r.width, y = (t.clientY - r.top) * c.height / r.height;
    if (!call("mz_text_field_at", ["number", "number"], [x, y])) return;
    if (!box) make();
    // Focused already, the keyboard may have been put away without a blur: focusing anew brings
    // it back.
    blurQuietly();
    box.focus({ preventScroll: true });
    // The game takes the focus in the frame after the tap; if it did not (something came over the
    // field meanwhile), the keyboard goes away again.
    setTimeout(function () { if (!active) blurQuietly(); }, 1000);
  }, true);
})();
