#pragma once

#include <QColor>
#include <QIcon>

namespace karvista::gui {

// The pictures of the command bar and the assistants. They are drawn rather than loaded, so
// they look the same on every desktop theme and stay sharp at any scale.
enum class CommandIcon {
  kFirst,
  kPrior,
  kNext,
  kLast,
  kInsert,
  kDelete,
  kPost,
  kCancel,
  kSave,
  kUp,
  kDown,
  kPreview,
  kMobile,
  kSend,
  kQr,
  kCut,
  kCopy,
  kPaste,
  kBold,
  kItalic,
  kUnderline,
  kStrikeOut,
  kSmaller,
  kLarger,
  kSuperscript,
  kSubscript,
  kTextColour,
  kHighlight,
  kTable,
  kOptions,
  kHelp,
  kInfo,
  kNews,
  kBranch,
  kExit,
};

QIcon MakeCommandIcon(CommandIcon icon);
// The text-colour button shows the colour of the current text style.
QIcon MakeTextColourIcon(const QColor& colour);
// The program's own symbol (window icon).
QIcon MakeApplicationIcon();

}  // namespace karvista::gui
