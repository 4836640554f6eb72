#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace karvista::publish {

// The page shown for everything the mobile preview does not show, below SiteDirectory.
inline const QString kNoExternPage = QStringLiteral("mobil/noextern.htm");

// The two outside hosts whose pages the mobile preview lets through: the video platform and
// the social network, the same the text macros embed.
QStringList PreviewPassingHosts();

// True when the mobile preview may go to this address: it contains "mobil" or "javascript"
// or one of the passing hosts (letter case does not matter).
bool IsMobilePreviewTarget(const QString& address);

enum class NavigationVerdict {
  kAllow,
  kReplace,  // cancel, and show noextern.htm instead
  kRefuse,   // cancel only (an embedded frame: its page stays)
};

// The decision for a navigation request. An address outside the mobile site is replaced by
// noextern.htm when the page itself would leave; an embedded frame that would load such an
// address is only refused, so that the page around it stays in view.
NavigationVerdict DecideNavigation(const QString& address, bool main_frame);

// A file address below the site directory ("file:///.../site/mobil/index.htm").
QUrl SiteFileUrl(const QString& site_directory, const QString& relative);
QUrl NoExternUrl(const QString& site_directory);

// After a page has loaded: true when its body lacks the sentence every mobile page carries,
// so that the window shows noextern.htm instead. noextern.htm itself is never replaced, or
// the window would load it forever.
bool ShouldReplaceLoadedPage(const QUrl& url, const QString& body_text,
                             const QString& site_directory);

// The address list of the mobile preview: each address once, in the order first visited.
class AddressHistory {
 public:
  // True when the address was new and has been added.
  bool Record(const QString& address);
  const QStringList& entries() const { return entries_; }

 private:
  QStringList entries_;
};

}  // namespace karvista::publish
