/*
 * Edits a UTF-8 string at a caret held as a byte offset, and draws that caret. Typed text is
 * decoded by typeText and handed on to insert or backspace; every edit that alters the text ends
 * in changed(), which updates the child Text and the placeholder before listeners hear of it. The
 * caret has to rest on a character's first byte or at the end, because edits cut the string there
 * and draw looks for a layout stop at exactly that byte.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: the
// bytes C3 A9 are one.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
std::size_t countCharacters(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += isContinuation(c) ? 0 : 1;
  return n;
}
// Bytes of the first `limit` characters.
std::size_t bytesOf(std::string_view s, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < s.size() && n < limit; ++n) nextCodepoint(s, i);
  return i;
}
}  // namespace

std::size_t InputField::characters() const { return countCharacters(text_); }

void InputField::changed() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
  onValueChanged.invoke(text_);
}

void InputField::setText(std::string_view s) {
  std::string next(s);
  if (characterLimit > 0) next.resize(bytesOf(next, static_cast<std::size_t>(characterLimit)));
  // The old offset may now lie past the end or inside one of the new characters, so it is cut to
  // the size and then stepped back to a first byte.
  caret_ = std::min(caret_, next.size());
  while (caret_ > 0 && caret_ < next.size() && isContinuation(next[caret_])) --caret_;
  // Equal text fires nothing, so a listener that sets the same text again does not loop.
  if (next == text_) return;
  text_ = std::move(next);
  changed();
}

void InputField::activate() {
  if (!isInteractable()) return;
  // Activating a field that is already focused keeps the old time, so the blink does not restart.
  if (!focused_) focusTime_ = Engine::hasCurrent() ? Engine::current().unscaledTime() : 0.0f;
  focused_ = true;
  caretToEnd();
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls deactivate() again returns at once.
  focused_ = false;
  onEndEdit.invoke(text_);
}

void InputField::insert(std::string_view utf8) {
  // Text that would pass the limit is refused whole. typeText inserts one character at a time, so
  // those that still fit go in.
  if (characterLimit > 0 && characters() + countCharacters(utf8) > static_cast<std::size_t>(characterLimit)) return;
  text_.insert(caret_, utf8);
  caret_ += utf8.size();
  changed();
}

void InputField::typeText(std::string_view chars) {
  if (!focused_) return;
  for (std::size_t i = 0; i < chars.size();) {
    const std::size_t at = i;
    const char32_t c = nextCodepoint(chars, i);
    if (c == U'\b') backspace();
    else if (c == U'\n' || c == U'\r') {
      // Submitting ends the loop: characters after the line break are dropped.
      deactivate();
      return;
    } else if (c >= 32 && c != 127 && c != 0xFFFD) insert(chars.substr(at, i - at));
  }
}

void InputField::backspace() {
  if (caret_ == 0) return;
  // Steps back to the first byte so that a whole character goes: after C3 A9 the caret is 2 and
  // from ends at 0.
  std::size_t from = caret_ - 1;
  while (from > 0 && isContinuation(text_[from])) --from;
  text_.erase(from, caret_ - from);
  caret_ = from;
  changed();
}

void InputField::deleteForward() {
  if (caret_ >= text_.size()) return;
  std::size_t to = caret_;
  nextCodepoint(text_, to);
  text_.erase(caret_, to - caret_);
  changed();
}

void InputField::moveCaret(int n) {
  for (; n > 0 && caret_ < text_.size(); --n) nextCodepoint(text_, caret_);
  for (; n < 0 && caret_ > 0; ++n)
    do --caret_;
    while (caret_ > 0 && isContinuation(text_[caret_]));
}

void InputField::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  activate();
}

void InputField::onDisable() {
  Selectable::onDisable();
  deactivate();
}

void InputField::onWake() {
  Selectable::onWake();
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::draw(DrawContext& ctx) {
  Text* t = textComponent.get();
  if (!focused_ || !t || !t->isActiveAndEnabled()) return;
  // The caret blinks at about two beats a second, on first when the field is focused.
  const float since = (Engine::hasCurrent() ? Engine::current().unscaledTime() : 0.0f) - focusTime_;
  // Drawn in the first half of each second: 1.3 s after focus leaves 0.3 and shows, 1.7 s leaves
  // 0.7 and hides.
  if (std::fmod(std::max(since, 0.0f), 1.0f) >= 0.5f) return;
  const UIRect* r = t->gameObject().getComponent<UIRect>();
  const Rect area = r ? r->screenRect() : ctx.screenRect;
  const TextLayout l = t->layoutIn(area, ctx.pixelsPerUnit);
  for (const TextLayout::Stop& s : l.stops) {
    if (s.byte != caret_) continue;
    OverlayQuad q;
    // At least one screen pixel, so a small canvas scale cannot make the caret vanish.
    const float w = std::max(1.0f, caretWidth * ctx.pixelsPerUnit);
    q.min = {s.x, s.top};
    q.max = {s.x + w, s.bottom};
    q.color = caretColor;
    q.color.a *= ctx.alpha;
    ctx.out.push_back(std::move(q));
    return;
  }
}

}  // namespace engine
