/*
 * Holds one in-process clipboard content, either text or an owned bitmap, with FFormat recording
 * which one is valid and FChangeCount counting the changes. SetAsText and Assign both build the
 * new content first, then call Clear, then store it, so every replacement bumps the count once,
 * through Clear. A foreign source installed with SetForeignClipboard is consulted first by the
 * text queries; the bitmap calls and LocalText use only the in-process content.
 */
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

namespace {

TForeignClipboard& ForeignSource() {
  static TForeignClipboard source;
  return source;
}

/// True when another program owns the clipboard (Text: what it offers).
bool AskForeign(std::optional<std::string>& Text) {
  const TForeignClipboard& source = ForeignSource();
  // An empty function counts as no foreign owner, so the in-process content answers; Text is only
  // filled when the source is called.
  return source && source(Text);
}

}  // namespace

void SetForeignClipboard(TForeignClipboard Source) { ForeignSource() = std::move(Source); }

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

bool TClipboard::HasFormat(TClipboardFormat Format) const {
  // While another program owns the clipboard, its answer decides CF_TEXT even if in-process text
  // exists; an unreadable offer (nullopt) gives false.
  if (std::optional<std::string> text; Format == CF_TEXT && AskForeign(text)) return text.has_value();
  return FFormat == Format;
}

void TClipboard::Clear() {
  FText.clear();
  FBitmap.reset();
  FFormat = static_cast<TClipboardFormat>(0);
  ++FChangeCount;
}

std::string TClipboard::AsText() const {
  // A foreign owner with unreadable text yields "", not the in-process text.
  if (std::optional<std::string> text; AskForeign(text)) return text.value_or(std::string());
  return FFormat == CF_TEXT ? FText : std::string();
}

std::optional<std::string> TClipboard::LocalText() const {
  if (FFormat != CF_TEXT) return std::nullopt;
  return FText;
}

void TClipboard::SetAsText(const std::string& Text) {
  // Copied before Clear, so a Text that refers to FText itself survives the clearing.
  std::string copy = Text;
  Clear();
  FText.swap(copy);
  FFormat = CF_TEXT;
}

void TClipboard::Assign(const TPersistent& Source) {
  // Convert first, so that a failure leaves the old content in place.
  auto picture = std::make_unique<TBitmap>();
  picture->Assign(Source);
  Clear();
  FBitmap = std::move(picture);
  FFormat = CF_BITMAP;
}

void TClipboard::CopyBitmapTo(TBitmap& Dest) const {
  // FFormat == CF_BITMAP is only set together with a non-null FBitmap in Assign, so the
  // dereference below follows from this check.
  if (FFormat != CF_BITMAP) throw EConvertError("The clipboard holds no bitmap");
  Dest.Assign(*FBitmap);
}

void TClipboard::AssignTo(TPersistent& Dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(&Dest); bitmap && FFormat == CF_BITMAP) {
    bitmap->Assign(*FBitmap);
    return;
  }
  TPersistent::AssignTo(Dest);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace vexa
