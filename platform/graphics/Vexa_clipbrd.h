#pragma once
/// @file
/// The in-process clipboard: it holds one content at a time, text or a
/// bitmap. Exchange with other programs belongs to the control framework:
/// a window-system backend serves the content to other programs and may
/// install a foreign source, which then answers the text queries (HasFormat
/// of CF_TEXT, AsText) while another program owns the clipboard.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"

namespace vexa {

/// Clipboard formats.
enum TClipboardFormat : uint8_t { CF_TEXT = 1, CF_BITMAP = 2 };

/// The clipboard: one content, text or a bitmap (see the file's notes).
class VEXA_API TClipboard : public TPersistent {
public:
  TClipboard();
  ~TClipboard() override;

  /// True when the clipboard holds content of that format (for CF_TEXT:
  /// another program's text while it owns the clipboard).
  bool HasFormat(TClipboardFormat Format) const;
  /// Empties the clipboard.
  void Clear();
  /// The text held ("" when it holds no text); another program's text
  /// while it owns the clipboard.
  std::string AsText() const;
  /// The in-process text (nullopt when the content is not text), never
  /// another program's: what a backend serves to other programs.
  std::optional<std::string> LocalText() const;
  /// Counts the changes of the in-process content (SetAsText, Assign, Clear).
  uint64_t ChangeCount() const { return FChangeCount; }
  /// Replaces the content with text.
  void SetAsText(const std::string& Text);
  /// Replaces the content with a copy of a bitmap (or a picture that can be
  /// assigned to one).
  void Assign(const TPersistent& Source) override;
  /// Copies the bitmap held into Dest; EConvertError when there is none.
  void CopyBitmapTo(TBitmap& Dest) const;

protected:
  /// Lets a bitmap take the clipboard's picture: Bitmap.Assign(Clipboard()).
  /// EConvertError when the clipboard holds no bitmap.
  void AssignTo(TPersistent& Dest) const override;

private:
  std::string FText;
  std::unique_ptr<TBitmap> FBitmap;
  TClipboardFormat FFormat = static_cast<TClipboardFormat>(0);
  uint64_t FChangeCount = 0;
};

/// Another program's clipboard: returns true when another program owns the
/// clipboard, Text then holding its text (nullopt when it offers none that
/// could be read); false lets the in-process content answer.
using TForeignClipboard = std::function<bool(std::optional<std::string>& Text)>;
/// Installs (or, with an empty function, removes) the foreign source.
VEXA_API void SetForeignClipboard(TForeignClipboard Source);

/// The process-wide clipboard.
VEXA_API TClipboard& Clipboard();

}  // namespace vexa
