#pragma once

#include <QString>

namespace karvista::richtext {

// The one place that knows where embedded social-network buttons and videos come from.
// The text macros, the embed wizard and the mobile preview all read these.

// Plug-in page of the social network's like button.
inline const QString kSocialLikeButtonUrl =
    QStringLiteral("https://www.facebook.com/plugins/like.php");
// Plug-in page of the social network's like box.
inline const QString kSocialLikeBoxUrl =
    QStringLiteral("https://www.facebook.com/plugins/likebox.php");
// Host of the social network, for navigation checks.
inline const QString kSocialNetworkHost = QStringLiteral("www.facebook.com");

// The video service: scheme and host, the embed path, and the short-link host.
inline const QString kVideoHost = QStringLiteral("www.youtube.com");
inline const QString kVideoEmbedUrl = QStringLiteral("https://www.youtube.com/embed/");
inline const QString kVideoShortHost = QStringLiteral("youtu.be");

}  // namespace karvista::richtext
